// The distribution chart of a metric through the real wiring: the probe analyses a fixture
// project and saves its metrics database, the viewer's reader gives the metric's values, and the
// chart drawn of them is saved as pictures that other programs read.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "tallyscope/MTXRead.h"
#include "tallyscope/MetricDefinitions.h"
#include "tallyscope/charts/MetricChart.h"
#include "tallyscope/charts/TDistribution.h"
#include "tallyscope/charts/ui/CorrelationWindow.h"
#include "tallyscope/charts/ui/MetaForm.h"
#include "tallyscope/charts/ui/MetaView.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/RecordingDrawingSurface.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScopedServices.h"
#include "testsupport/TestTemp.h"
#include "toolkit/dialogs/FileDlg.h"

namespace codrovan {
namespace {

// Fonts need an application object: the widgets' one, for the chart view test.
class GuiEnvironment final : public ::testing::Environment {
  public:
    // Runs before the first test, so the application object exists by the time a chart measures
    // its texts or a widget is made.
    void SetUp() override { testing_qt::App(); }
};
::testing::Environment* const guiEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

using RunResult = testing::ProgramRun;

// The independent reader of our EMF files: FILE.svg beside it.
RunResult ConvertToSvg(const std::string& emf) {
    // The converter's error output is merged into the result, so a failed status check can print
    // the reason with it.
    return testing::RunProgram({"emf2svg-conv", "-i", emf, "-o", emf + ".svg"},
                               {.errors = testing::RunOptions::Errors::WithOutput});
}

// A file that can't be opened gives an empty string rather than an error; the searches for
// captions in the tests then fail.
std::string ReadText(const std::string& file) {
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// The values of a metric as the viewer charts them: with the count marker of its format and its
// theoretical bounds.
std::shared_ptr<CStats> MetricValues(MTXRead& reader, int32_t metric) {
    auto values = reader.GetSeries(metric);
    // A metric the database doesn't have gives a null pointer, which the callers check before they
    // draw.
    if (!values) return nullptr;
    auto series = std::make_shared<CStats>(std::move(*values));
    const int32_t format = MetricDefinitions::GetMetricFormat(metric);
    if (format == 1 || format == 2) series->SetDatatype(1);
    int32_t theorMin = 0, theorMax = 0;
    double theorMinValue = 0, theorMaxValue = 0;
    MetricDefinitions::GetMetricRange(metric, theorMin, theorMinValue, theorMax, theorMaxValue);
    series->SetTheorMin(theorMin);
    series->SetTheorMinValue(theorMinValue);
    // The statistics are worked out last, once the values, the data type and the lower bound are
    // in place.
    series->CalcStats();
    return series;
}

// The database the probe saves of a fixture project, open in the viewer's reader.
std::unique_ptr<MTXRead> OpenAnalysed(const std::string& project) {
    const std::string input = std::string(CODROVAN_SOURCE_ROOT) + "/testsupport/fixtures/" + project;
    // The database is named after the part before the slash: "Inventory/Inventory.vbg" gives
    // Inventory.mtx. Tests that open the same project therefore write to the same file name.
    const std::string database = testing::TestTempPath(project.substr(0, project.find('/')) + ".mtx");
    const RunResult probe = testing::RunProgram({CODROVAN_PROBE, "--metrics", "--save-mtx", database, input});
    // A failed run is recorded without leaving the function, because it returns a value. The open
    // below then decides whether the caller gets a reader or null.
    EXPECT_EQ(probe.status, 0);
    auto reader = std::make_unique<MTXRead>();
    std::u16string error;
    if (!reader->Open(FromUtf8(database), error) || !reader->ReadSeriesHeaders()) {
        ADD_FAILURE() << ToUtf8(error);
        return nullptr;
    }
    return reader;
}

// The project metric of that abbreviation; 0 when none.
int32_t ProjectMetric(const std::u16string& name) {
    MetricDefinitions definitions;
    // Searches the ids of project metrics in rising order and returns the first with that name.
    // The name alone wouldn't do without this range, as "LLOC" is also the abbreviation of a
    // procedure metric, 4012.
    for (int32_t id = 1000; id <= 1999; ++id)
        if (definitions.MetricSupported(id) && definitions.GetMetricName(id, 0) == name) return id;
    return 0;
}

// Returns format and size as Pillow prints them, line break included, for example "BMP (450, 336)"
// and a new line. The load call decodes the pixels, so a file with a good header but broken data
// gives an error text instead, and the comparison fails.
std::string PictureSize(const std::string& file) {
    return testing::RunProgram({"/usr/bin/python3", "-c",
                                "import sys; from PIL import Image; im = Image.open(sys.argv[1]); im.load(); "
                                "print(im.format, im.size)",
                                file},
                               {.errors = testing::RunOptions::Errors::WithOutput})
        .output;
}

TEST(ChartWiring, TheDistributionChartOfProcedureLinesOfInventory) {
    const std::unique_ptr<MTXRead> opened = OpenAnalysed("Inventory/Inventory.vbg");
    ASSERT_NE(opened, nullptr);
    MTXRead& reader = *opened;
    constexpr int32_t kProcedureLLOC = 4012;
    const std::shared_ptr<CStats> lloc = MetricValues(reader, kProcedureLLOC);
    ASSERT_NE(lloc, nullptr);
    // A distribution needs more than one value to spread over bars.
    ASSERT_GT(lloc->Count(), 1);
    const int32_t format = MetricDefinitions::GetMetricFormat(kProcedureLLOC);

    // On the recording surface: the counts printed on the bars add up to the procedures.
    auto recorded = MetricChart::CreateDistributionChart(
        format, u"LLOC", u"Inventory", lloc, nullptr,
        {[] { return std::make_unique<RecordingDrawingSurface>(); }, nullptr, u"Tallyscope"});
    // The cast is valid because the factory passed above makes nothing but recording surfaces. The
    // surface belongs to the chart, so the reference lasts as long as "recorded" does.
    const auto& surface = *static_cast<RecordingDrawingSurface*>(recorded->GetMetafile());
    int64_t counted = 0;
    size_t bars = 0;
    for (const SurfaceCall& c : surface.Of("Text")) {
        // The title, the footer and the value scale's labels are no counts.
        if (c.text == u"LLOC" || c.text == u"Inventory" || c.text.empty() || c.text.back() == u' ') continue;
        // What is left after the filter must be a number: stoll throws on other text, so a new
        // caption on the chart makes the test fail here until the filter knows it.
        counted += std::stoll(ToUtf8(c.text));
        ++bars;
    }
    // Each procedure falls into exactly one bar, so a lost or doubly counted value at a class
    // boundary shows as a wrong sum.
    EXPECT_EQ(counted, lloc->Count()) << surface.Dump();
    // Ties each printed count to one TextRect call, so a bar without its number, or a number
    // without its bar, is noticed.
    EXPECT_EQ(bars, surface.Of("TextRect").size());
    // No coordinate handed to the surface may be infinite or not a number, as a division by an
    // empty range would produce.
    EXPECT_EQ(surface.nonFinite, 0);

    // On the real surface: an EMF and a 450-pixel BMP.
    auto chart = MetricChart::CreateDistributionChart(format, u"LLOC", u"Inventory", lloc, nullptr);
    const std::string emf = testing::TestTempPath("lloc.emf");
    ASSERT_TRUE(chart->GetMetafile()->SaveEMF(FromUtf8(emf)));
    const RunResult converted = ConvertToSvg(emf);
    ASSERT_EQ(converted.status, 0) << converted.output;
    const std::string svg = ReadText(emf + ".svg");
    EXPECT_NE(svg.find("LLOC"), std::string::npos);
    EXPECT_NE(svg.find("Inventory"), std::string::npos);

    const std::string bmp = testing::TestTempPath("lloc.bmp");
    // Only the width is given and the height follows from the chart's proportions: 450 wide gives
    // 336 high.
    ASSERT_TRUE(chart->SaveBMP(FromUtf8(bmp), 0, 450));
    EXPECT_EQ(PictureSize(bmp), "BMP (450, 336)\n");
}

TEST(ChartWiring, TheKiviatOfTwoProjectsAndThePieOfTheLinesOfOne) {
    const std::unique_ptr<MTXRead> inventory = OpenAnalysed("Inventory/Inventory.vbg");
    const std::unique_ptr<MTXRead> ledger = OpenAnalysed("Ledger/Ledger.sln");
    ASSERT_NE(inventory, nullptr);
    ASSERT_NE(ledger, nullptr);
    const std::vector<std::u16string> names = {u"LLOC", u"LLOC'", u"LLOW", u"PROCS", u"VARS"};
    // Builds a series from the first "count" names in the order of the list, so value i belongs to
    // label i. The kiviat takes all five, the pie the first three.
    auto projectValues = [&](MTXRead& reader, size_t count) {
        auto series = std::make_shared<CStats>();
        series->Init(static_cast<int32_t>(count), false);
        for (size_t i = 0; i < count; ++i) {
            const int32_t id = ProjectMetric(names[i]);
            EXPECT_NE(id, 0) << ToUtf8(names[i]);
            const std::optional<double> value = reader.GetScalarValue(id);
            EXPECT_TRUE(value) << ToUtf8(names[i]);
            // A missing value is reported above and still added as 0. Skipping it would move the
            // later values to the wrong axes and bury the real failure under others.
            series->AddValue(value.value_or(0));
        }
        series->CalcStats();
        return series;
    };
    // The chart's lists count from 1, so the labels start with an empty entry, just as the series
    // lists start with a null pointer and the legend with an empty text.
    std::vector<std::u16string> labels = {u""};
    labels.insert(labels.end(), names.begin(), names.end());

    QuilChart kiviat;
    kiviat.SetChartType(8);
    kiviat.Title = u"Projects";
    kiviat.SetDataKiviat(2, {nullptr, projectValues(*inventory, 5), projectValues(*ledger, 5)}, labels,
                         false);
    kiviat.SetLegendData({u"", u"Inventory", u"Ledger"});
    kiviat.Draw(false);
    const std::string emf = testing::TestTempPath("kiviat.emf");
    ASSERT_TRUE(kiviat.GetMetafile()->SaveEMF(FromUtf8(emf)));
    const RunResult converted = ConvertToSvg(emf);
    ASSERT_EQ(converted.status, 0) << converted.output;
    const std::string svg = ReadText(emf + ".svg");
    // Looks for the axis captions, the scale text and a legend entry in the converted picture,
    // which shows that they reached the file and not merely the chart object.
    for (const char* caption : {"LLOC", "LLOW", "PROCS", "VARS", "Max = ", "Ledger"})
        EXPECT_NE(svg.find(caption), std::string::npos) << caption;

    QuilChart pie;
    pie.SetChartType(9);
    pie.SetData(1, {nullptr, projectValues(*inventory, 3)});
    // Four labels for three values: the empty entry at index 0 and the first three names.
    pie.SetDataLabels(std::vector<std::u16string>(labels.begin(), labels.begin() + 4));
    pie.HasLegend = true;
    pie.Draw(false);
    const std::string bmp = testing::TestTempPath("pie.bmp");
    ASSERT_TRUE(pie.SaveBMP(FromUtf8(bmp), 0, 450));
    // The same width as for the distribution chart gives a square here, so the height depends on
    // the type of chart.
    EXPECT_EQ(PictureSize(bmp), "BMP (450, 450)\n");
}

TEST(ChartWiring, TheRegressionWindowShowsLinesOfCodeAgainstComplexityOfInventory) {
    const std::unique_ptr<MTXRead> opened = OpenAnalysed("Inventory/Inventory.vbg");
    ASSERT_NE(opened, nullptr);
    constexpr int32_t kProcedureLLOC = 4012, kProcedureCC = 4120;
    MetricDefinitions definitions;
    // The main window's chart builder as the window gets it: the XY chart of the two metrics of
    // the procedures, titled with their abbreviations.
    QuilChart* made = nullptr;
    // Returns null when both axes name the same metric or one has no values. The caller owns the
    // chart returned; "made" keeps a plain pointer to the latest one for comparison and must not
    // be used once the window has replaced that chart.
    CorrelationChartMaker maker = [&](int32_t x, int32_t y) -> std::unique_ptr<QuilChart> {
        if (x == y) return nullptr;
        auto xs = MetricValues(*opened, x), ys = MetricValues(*opened, y);
        if (!xs || !ys) return nullptr;
        auto chart = std::make_unique<QuilChart>();
        chart->SetChartType(6);
        // The first series is the X axis and the second the Y axis. The number formats below are
        // passed the other way round, Y before X.
        chart->SetData(2, {nullptr, xs, ys});
        MetricChart::SetChartNumberFormat(*chart, MetricDefinitions::GetMetricFormat(y),
                                          MetricDefinitions::GetMetricFormat(x));
        chart->Title = u"Y=" + definitions.GetMetricName(y, 0) + u", X=" + definitions.GetMetricName(x, 0);
        chart->Draw(false);
        made = chart.get();
        return chart;
    };
    // The page's metric list as the main window gives it: LLOC and CC of the procedures.
    class Procedures final : public CorrelationMetricList {
      public:
        std::vector<MetricListEntry> PageMetrics() const override {
            return {{kProcedureLLOC, u"LLOC"}, {kProcedureCC, u"CC"}};
        }
    } procedures;
    QWidget owner;
    // The guarded pointer turns null when the window is destroyed, so it is safe to test even if
    // the window deletes itself on closing.
    QPointer<CorrelationWindow> window =
        CorrelationWindow::Display(procedures, maker, kProcedureLLOC, kProcedureCC, &owner);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->MetricList(CorrelationWindowModel::kX).currentText(), "LLOC");
    EXPECT_EQ(window->MetricList(CorrelationWindowModel::kY).currentText(), "CC");
    ASSERT_NE(made, nullptr);
    // The window must keep the very chart the maker built, and its view must show that chart's
    // metafile, with no second drawing in between.
    ASSERT_EQ(window->Model().Chart(), made);
    EXPECT_EQ(made->Title, u"Y=CC, X=LLOC");
    EXPECT_EQ(window->View().Model().Metafile(), made->GetMetafile());

    // What the chart must say of the pair, worked out from the same values.
    auto lloc = MetricValues(*opened, kProcedureLLOC), cc = MetricValues(*opened, kProcedureCC);
    ASSERT_NE(lloc, nullptr);
    ASSERT_NE(cc, nullptr);
    // With two points a line fits perfectly, so a correlation says something only from three on.
    ASSERT_GE(lloc->Count(), 3);
    double a = 0, b = 0, r = 0;
    int32_t n = 0;
    ASSERT_TRUE(lloc->Regression(*cc, a, b, r, n));
    const bool significant = TDistribution::IsCorrelationSignificant(r, n);

    const std::string emf = testing::TestTempPath("correlation.emf");
    ASSERT_TRUE(made->GetMetafile()->SaveEMF(FromUtf8(emf)));
    const RunResult converted = ConvertToSvg(emf);
    ASSERT_EQ(converted.status, 0) << converted.output;
    const std::string svg = ReadText(emf + ".svg");
    EXPECT_NE(svg.find("Y=CC, X=LLOC"), std::string::npos);
    // The two checks together allow one of two pictures: the equation of the line when the
    // correlation is significant, or the remark that it isn't. The expectation comes from the
    // values, so the test holds whichever way the project's figures fall.
    EXPECT_EQ(svg.find("Correlation not significant") != std::string::npos, !significant) << r << " " << n;
    EXPECT_EQ(svg.find("y = ") != std::string::npos, significant) << r << " " << n;

    // Swapping the axes draws the chart of LLOC against CC.
    QTest::mouseClick(&window->SwitchButton(), Qt::LeftButton);
    // Reads the chart from the model again, since the click has the maker build a new one with the
    // two metrics exchanged.
    EXPECT_EQ(window->Model().Chart()->Title, u"Y=LLOC, X=CC");
    const std::string shot = testing::TestTempPath("correlation.png");
    EXPECT_TRUE(window->grab().save(QString::fromStdString(shot)));
    window->close();
}

// The save dialog answering one file with one filter.
class OneFileDialog final : public FileDialogBackend {
  public:
    // Registers itself as the file dialog by building use_ from itself, so creating the object is
    // enough to have the next dialog answered.
    OneFileDialog(std::string path, int32_t filter) : path_(std::move(path)), filter_(filter), use_(*this) {}
    FileDialogOutcome Show(const FileDialogCall& call) override {
        flags = call.flags;
        return {0, FromUtf8(path_), filter_, call.flags};
    }
    // The flags of the last call, kept so that the test can check which options the viewer asked
    // for.
    uint32_t flags = 0;

  private:
    std::string path_;
    int32_t filter_;
    // Declared last on purpose: it is built after the answer is ready and destroyed before the
    // path goes, so the registration covers just the time in which Show can answer.
    ScopedFileDialogs use_;
};

TEST(ChartWiring, TheChartOfInventoryInAViewAndItsViewerWindow) {
    const std::unique_ptr<MTXRead> opened = OpenAnalysed("Inventory/Inventory.vbg");
    ASSERT_NE(opened, nullptr);
    constexpr int32_t kProcedureLLOC = 4012;
    const std::shared_ptr<CStats> lloc = MetricValues(*opened, kProcedureLLOC);
    ASSERT_NE(lloc, nullptr);
    // Declared before the owner widget and so destroyed after it. The view works on the chart's
    // metafile, which has to outlive the view.
    auto chart = MetricChart::CreateDistributionChart(MetricDefinitions::GetMetricFormat(kProcedureLLOC),
                                                      u"LLOC", u"Inventory", lloc, nullptr);
    QWidget owner;
    owner.resize(460, 360);
    // The owner widget deletes the view as its child, hence no delete here.
    auto* view = new MetaView(&owner);
    view->setGeometry(5, 5, 450, 350);
    view->Model().Metafile(chart->GetMetafile());
    owner.show();
    // A click zooms into a viewer window of the chart's size with its title.
    QTest::mouseClick(view, Qt::LeftButton);
    // The click returns no handle to the window it opens, so the viewer is looked up among the
    // visible top-level windows.
    MetaForm* form = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<MetaForm*>(w); f && f->isVisible()) form = f;
    ASSERT_NE(form, nullptr);
    QPointer<MetaForm> alive(form);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(chart->GetMetafile()->GetSize(w, h));
    // The toolbar takes its height in addition to the chart, so the picture itself is shown at
    // full size and isn't scaled down.
    EXPECT_EQ(form->frameGeometry().size(), QSize(w, h + form->Toolbar().height()));
    EXPECT_EQ(form->windowTitle(), "LLOC");
    const std::string shot = testing::TestTempPath("viewer.png");
    ASSERT_TRUE(form->grab().save(QString::fromStdString(shot)));
    EXPECT_EQ(PictureSize(shot),
              "PNG (" + std::to_string(form->width()) + ", " + std::to_string(form->height()) + ")\n");
    // Ctrl+S in the viewer saves the bitmap at the view's size, fitted to the chart.
    const std::string bmp = testing::TestTempPath("viewer.bmp");
    // Has to exist before the key press, because the save command asks for the dialog at once and
    // the answer must be waiting.
    OneFileDialog dialog(bmp, 3);
    QTest::keyClick(form, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialog.flags, 34822u);
    int32_t fitW = form->View().width(), fitH = form->View().height();
    // The size goes in as the space of the view and comes back reduced to the chart's proportions.
    // The bitmap must have this size rather than that of the view.
    chart->GetMetafile()->GetSizeFit(fitW, fitH);
    EXPECT_EQ(PictureSize(bmp), "BMP (" + std::to_string(fitW) + ", " + std::to_string(fitH) + ")\n");
    QTest::keyClick(form, Qt::Key_Escape);
    QApplication::processEvents();
    // Closing may delete the window or merely hide it, and both count. The events are processed
    // first so that a deletion put off to the event loop can take place.
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
}

}  // namespace
}  // namespace codrovan
