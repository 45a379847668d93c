// The status bar offscreen: the stop button, the gauge's end of run, the panels and the up button.
#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "testsupport/QtTestApp.h"
#include "toolkit/widgets/CvStatusBar.h"

namespace codrovan {
namespace {

TEST(CvStatusBar, StopGaugePanelsAndUpButton) {
    testing_qt::App();
    auto bar = std::make_unique<CvStatusBar>();
    bar->resize(800, 30);
    bar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    int stops = 0, ups = 0;
    bar->Logic().RequestStop = [&] { ++stops; };
    bar->Logic().UpButtonClick = [&] { ++ups; };
    EXPECT_EQ(bar->StopButton()->toolTip(), QStringLiteral("Break analysis (Ctrl+Break)"));
    EXPECT_EQ(bar->UpButton()->toolTip(), QStringLiteral("Show the details panel again (Ctrl+D)"));
    EXPECT_FALSE(bar->StopButton()->isVisible());
    // Both buttons show their compiled-in icons.
    EXPECT_FALSE(bar->StopButton()->icon().isNull());
    EXPECT_FALSE(bar->UpButton()->icon().isNull());

    // Stop: nothing before EnableStop; one click after it, and the bar turns dark red.
    bar->StopButton()->click();
    EXPECT_EQ(stops, 0);
    bar->ShowPanelText(u"Starting analysis", u"");
    bar->EnableStop();
    EXPECT_TRUE(bar->StopButton()->isVisible());
    QuilGauge& gauge = bar->Gauge();
    gauge.ForeColor(0x5EAEFF);
    gauge.Max(10);
    gauge.Start();
    EXPECT_TRUE(bar->GaugeWidget()->isVisible());
    QTest::mouseClick(bar->StopButton(), Qt::LeftButton);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(gauge.ForeColor(), 0x000080u);
    EXPECT_FALSE(bar->StopButton()->isEnabled());
    bar->StopButton()->click();
    EXPECT_EQ(stops, 1);

    // The end of the run: the caption moves into the left panel, the gauge goes.
    bar->ShowPanelText(u"Phase 1/2 Module1.bas", u"right text");
    gauge.Caption(u"Analysis not completed.");
    gauge.Halt();
    bar->HideStop();
    bar->grab();
    EXPECT_FALSE(bar->GaugeWidget()->isVisible());
    EXPECT_FALSE(bar->StopButton()->isVisible());
    EXPECT_EQ(bar->PanelShown(1), QStringLiteral("Analysis not completed."));
    EXPECT_EQ(bar->PanelShown(2), QString());

    // A long text ends in an ellipsis; a bar too narrow draws no right panel.
    bar->ShowPanelText(std::u16string(300, u'x'), u"y");
    bar->grab();
    ASSERT_TRUE(bar->PanelShown(1).has_value());
    EXPECT_TRUE(bar->PanelShown(1)->endsWith(QChar(0x2026)));
    EXPECT_EQ(bar->PanelShown(2), QStringLiteral("y"));
    bar->resize(12, 30);
    bar->grab();
    EXPECT_FALSE(bar->PanelShown(2).has_value());
    bar->resize(800, 30);

    // A double click while the up button shows hides it and raises the event; a second does nothing.
    EXPECT_TRUE(bar->UpButton()->isVisible());
    QTest::mouseDClick(bar.get(), Qt::LeftButton, {}, QPoint(300, 10));
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(bar->UpButton()->isVisible());
    QTest::mouseDClick(bar.get(), Qt::LeftButton, {}, QPoint(300, 10));
    EXPECT_EQ(ups, 1);
}

}  // namespace
}  // namespace codrovan
