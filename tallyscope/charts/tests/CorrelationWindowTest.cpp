// The regression analysis window: its model with a recording site, and the window offscreen.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <map>

#include "tallyscope/charts/CorrelationWindowModel.h"
#include "tallyscope/charts/tests/QuilChartInside.h"
#include "tallyscope/charts/ui/CorrelationWindow.h"
#include "tallyscope/charts/ui/MetaView.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/TestTemp.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {
namespace {

constexpr int32_t kLLOC = 4012, kCC = 4040, kVARS = 4060;

// The tests count on the order of the three entries: index 0 is LLOC, 1 is CC and 2 is VARS. The
// counter fills is mutable because PageMetrics is const, and tells how often the metrics were
// asked for.
class FakeMetrics final : public CorrelationMetricList {
  public:
    std::vector<MetricListEntry> PageMetrics() const override {
        ++fills;
        return {{kLLOC, u"LLOC"}, {kCC, u"CC"}, {kVARS, u"VARS"}};
    }
    mutable int fills = 0;
};

// The main window's chart builder as a fake: an XY chart of two small series titled as the
// real one titles it, on a recording surface or on the real one.
struct FakeCharts {
    bool recording = true;
    std::vector<std::pair<int32_t, int32_t>> calls;
    // The returned function keeps a pointer to this object, so the FakeCharts must outlive
    // whatever holds the maker. The call is noted before the test for equal metrics, so calls also
    // counts requests that yield no chart.
    CorrelationChartMaker Maker() {
        return [this](int32_t x, int32_t y) -> std::unique_ptr<QuilChart> {
            calls.emplace_back(x, y);
            if (x == y) return nullptr;
            // at() throws for an id outside the three, so a wrong id fails the test.
            static const std::map<int32_t, std::u16string> names = {
                {kLLOC, u"LLOC"}, {kCC, u"CC"}, {kVARS, u"VARS"}};
            QuilChartEnvironment environment;
            if (recording)
                environment.NewSurface = [] { return std::make_unique<RecordingDrawingSurface>(); };
            auto chart = std::make_unique<QuilChart>(environment);
            chart->SetChartType(6);
            chart->SetData(2, {nullptr, MakeSeries({1, 2, 3, 4, 5}), MakeSeries({2, 4, 5, 8, 10})});
            chart->Title = u"Y=" + names.at(y) + u", X=" + names.at(x);
            chart->Draw(false);
            return chart;
        };
    }
};

// Plays the window: it notes what the model asks for and answers with sizes the test can set. A
// null entry in pictures means the view was emptied.
class RecordingSite final : public CorrelationWindowSite {
  public:
    void ListsChanged() override { ++listChanges; }
    void ShowPicture(DrawingSurface* picture) override { pictures.push_back(picture); }
    void ApplyDialogFont() override { ++fonts; }
    void ShowModeless() override { ++shown; }
    void Close() override { ++closed; }
    int32_t InnerWidth() const override { return innerWidth; }
    int32_t InnerHeight() const override { return innerHeight; }
    void LimitSize(int32_t minWidth, int32_t minHeight) override { limits = {minWidth, minHeight}; }
    void ResizeView(int32_t width, int32_t height) override { view = {width, height}; }

    int listChanges = 0, fonts = 0, shown = 0, closed = 0;
    std::vector<DrawingSurface*> pictures;
    int32_t innerWidth = 8000, innerHeight = 6000;
    std::pair<int32_t, int32_t> limits, view;
};

// The model is declared last: it is built from the other three and destroyed before them, so the
// pointer inside the maker stays valid.
struct Fixture {
    RecordingSite site;
    FakeMetrics metrics;
    FakeCharts charts;
    CorrelationWindowModel model{site, metrics, charts.Maker()};
};

TEST(CorrelationWindowModel, DisplayFillsBothListsAndShowsTheChartOfTheTwoMetrics) {
    Fixture f;
    f.model.Load();
    EXPECT_EQ(f.site.fonts, 1);
    f.model.Display(kLLOC, kCC);
    EXPECT_EQ(f.metrics.fills, 2);
    EXPECT_EQ(f.site.shown, 1);
    EXPECT_EQ(f.model.List(CorrelationWindowModel::kX).Selected, 0);
    EXPECT_EQ(f.model.List(CorrelationWindowModel::kY).Selected, 1);
    EXPECT_EQ(f.model.List(CorrelationWindowModel::kY).Entries.size(), 3u);
    // The X list alone chosen asks nothing; the Y list then makes the one chart.
    ASSERT_EQ(f.charts.calls.size(), 1u);
    EXPECT_EQ(f.charts.calls[0], std::make_pair(kLLOC, kCC));
    ASSERT_NE(f.model.Chart(), nullptr);
    EXPECT_EQ(f.model.Chart()->Title, u"Y=CC, X=LLOC");
    ASSERT_EQ(f.site.pictures.size(), 1u);
    // The site gets the chart's own surface, not a copy.
    EXPECT_EQ(f.site.pictures[0], f.model.Chart()->GetMetafile());

    // A metric not listed chooses the first entry.
    Fixture other;
    other.model.Display(9999, kVARS);
    EXPECT_EQ(other.model.List(CorrelationWindowModel::kX).Selected, 0);
    EXPECT_EQ(other.model.Chart()->Title, u"Y=VARS, X=LLOC");
}

TEST(CorrelationWindowModel, TheSameMetricEmptiesTheViewAndSwitchSwapsTheAxes) {
    Fixture f;
    f.model.Display(kLLOC, kCC);
    // Entry 1 is CC, which Y already shows, so the maker returns null and the view is given a null
    // picture.
    f.model.Choose(CorrelationWindowModel::kX, 1);
    EXPECT_EQ(f.model.Chart(), nullptr);
    ASSERT_EQ(f.site.pictures.size(), 2u);
    EXPECT_EQ(f.site.pictures.back(), nullptr);
    // Swapping one metric with itself changes nothing.
    f.model.Switch();
    EXPECT_EQ(f.site.pictures.size(), 2u);
    // Choosing the chosen entry again is no change either.
    f.model.Choose(CorrelationWindowModel::kX, 1);
    EXPECT_EQ(f.site.pictures.size(), 2u);

    // X on VARS and Y on CC, two different metrics, bring a chart back for the swap below.
    f.model.Choose(CorrelationWindowModel::kX, 2);
    EXPECT_EQ(f.model.Chart()->Title, u"Y=CC, X=VARS");
    f.model.Switch();
    EXPECT_EQ(f.model.List(CorrelationWindowModel::kX).Selected, 1);
    EXPECT_EQ(f.model.List(CorrelationWindowModel::kY).Selected, 2);
    ASSERT_NE(f.model.Chart(), nullptr);
    EXPECT_EQ(f.model.Chart()->Title, u"Y=VARS, X=CC");
    EXPECT_EQ(f.site.pictures.back(), f.model.Chart()->GetMetafile());
    // Each list's change rebuilt the chart: first both on CC (empty), then the swapped pair.
    EXPECT_EQ(f.site.pictures[f.site.pictures.size() - 2], nullptr);
}

// Before Display neither list has a choice. Choosing in X alone leaves Y without one, so neither
// the maker nor ShowPicture is called.
TEST(CorrelationWindowModel, AListWithoutAChoiceLeavesTheViewAsItIs) {
    Fixture f;
    f.model.Choose(CorrelationWindowModel::kX, 0);
    EXPECT_TRUE(f.site.pictures.empty());
    EXPECT_TRUE(f.charts.calls.empty());
}

TEST(CorrelationWindowModel, EscapeClosesAndResizeKeepsTheMinimumAndEqualMargins) {
    Fixture f;
    // 13 is Enter and 27 Escape. The key goes by reference, and the model sets it to 0 once it has
    // used it.
    int16_t key = 13;
    f.model.KeyPress(key);
    EXPECT_EQ(f.site.closed, 0);
    key = 27;
    f.model.KeyPress(key);
    EXPECT_EQ(f.site.closed, 1);
    EXPECT_EQ(key, 0);

    f.model.Resize();
    // The smallest window is 6015 by 5000 twips.
    EXPECT_EQ(f.site.limits, std::make_pair(3480 + 2295 + 2 * 120, 5000));
    // The view loses 120 on each side, 540 above and 120 below: 7760 by 5340.
    EXPECT_EQ(f.site.view, std::make_pair(8000 - 240, 6000 - 540 - 120));
    // 100 - 240 and 300 - 660 are negative; the view's size stops at 0.
    f.site.innerWidth = 100;
    f.site.innerHeight = 300;
    f.model.Resize();
    EXPECT_EQ(f.site.view, std::make_pair(0, 0));
}

TEST(CorrelationWindowUi, TheWindowShowsTheListsAndTheChartAndFollowsTheUser) {
    // Qt needs the application object before the first widget.
    testing_qt::App();
    FakeMetrics metrics;
    FakeCharts charts;
    charts.recording = false;
    QWidget owner;
    // A QPointer turns null when the window is deleted, which lets the last check accept a deleted
    // window as well as one merely hidden.
    QPointer<CorrelationWindow> window =
        CorrelationWindow::Display(metrics, charts.Maker(), kLLOC, kCC, &owner);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Regression analysis");
    QComboBox& x = window->MetricList(CorrelationWindowModel::kX);
    QComboBox& y = window->MetricList(CorrelationWindowModel::kY);
    ASSERT_EQ(x.count(), 3);
    EXPECT_EQ(x.itemText(1), "CC");
    // The metric id travels with the entry as its data.
    EXPECT_EQ(x.itemData(1).toInt(), kCC);
    EXPECT_EQ(x.currentText(), "LLOC");
    EXPECT_EQ(y.currentText(), "CC");
    // The dialog font replaced the design font.
    EXPECT_NE(x.font().family(), "MS Sans Serif");
    ASSERT_NE(window->Model().Chart(), nullptr);
    // The view and the chart must name the same surface, here and again after the swap.
    EXPECT_EQ(window->View().Model().Metafile(), window->Model().Chart()->GetMetafile());
    // The lists stand as laid out: Y first, then the button, then X.
    EXPECT_LT(y.x(), window->SwitchButton().x());
    EXPECT_LT(window->SwitchButton().x(), x.x());

    const std::string shot = testing::TestTempPath("correlation.png");
    EXPECT_TRUE(window->grab().save(QString::fromStdString(shot)));

    // The user picks the Y metric in the X list: one metric against itself, an empty view.
    x.setCurrentIndex(1);
    EXPECT_EQ(window->View().Model().Metafile(), nullptr);
    x.setCurrentIndex(2);
    EXPECT_EQ(window->Model().Chart()->Title, u"Y=CC, X=VARS");
    QTest::mouseClick(&window->SwitchButton(), Qt::LeftButton);
    EXPECT_EQ(x.currentText(), "CC");
    EXPECT_EQ(y.currentText(), "VARS");
    EXPECT_EQ(window->Model().Chart()->Title, u"Y=VARS, X=CC");
    EXPECT_EQ(window->View().Model().Metafile(), window->Model().Chart()->GetMetafile());

    // Too small a window grows back; the view keeps equal margins left, right and below.
    window->resize(50, 50);
    QApplication::processEvents();
    // The limit holds for the frame, borders included; one pixel is allowed for rounding twips to
    // pixels.
    EXPECT_GE(window->frameGeometry().width(),
              VISUALFX::TwipsToPixelsX(CorrelationWindowModel::kMinimumWidth) - 1);
    EXPECT_GE(window->frameGeometry().height(), VISUALFX::TwipsToPixelsY(5000) - 1);
    window->resize(700, 500);
    QApplication::processEvents();
    const QRect view = window->View().geometry();
    // At 15 twips to the pixel, 120 is 8 pixels and 540 is 36. QRect's right() and bottom() give
    // the last pixel inside, hence the extra - 1 below.
    EXPECT_EQ(view.left(), 8);
    EXPECT_EQ(view.top(), 36);
    EXPECT_EQ(window->width() - view.right() - 1, 8);
    EXPECT_EQ(window->height() - view.bottom() - 1, 8);

    // Sent to a list, not to the window, so Escape must also work while a list has the focus.
    QTest::keyClick(&y, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(window.isNull() || !window->isVisible());
}

}  // namespace
}  // namespace codrovan
