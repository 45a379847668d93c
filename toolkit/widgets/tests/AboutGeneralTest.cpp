// The about box of the viewer and the exporter: its controller (the OK colour for the screen's
// colours, the name's point size, the caption, the web address opened) and the box offscreen
// (texts, fitted name, band, logo placement, links through the recording launcher).
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "testsupport/QtTestApp.h"
#include "testsupport/RecordingLauncher.h"
#include "toolkit/widgets/AboutGeneral.h"
#include "toolkit/widgets/AboutGeneralLogic.h"
#include "toolkit/widgets/VISUALFX.h"
#include "toolkit/widgets/Zuzavezo.h"
#include "vbruntime/ProgramInfo.h"

namespace codrovan {
namespace {

// Shared by the logic test and the box test, so the texts expected in the labels are the ones
// given here.
const AboutGeneralRequest kRequest{u"Tallyscope", u"v4.2.02 for Codrovan v10.3", u"Reads metrics databases."};

TEST(AboutGeneralLogic, OkIsOrangeOnlyAboveTwoHundredFiftySixColours) {
    // The argument is the number of colours. 256 itself still gives the plain button face; only a
    // larger count gives the orange.
    EXPECT_EQ(AboutGeneralLogic(16).OkColour(), AboutGeneralLogic::kButtonFace);
    EXPECT_EQ(AboutGeneralLogic(256).OkColour(), AboutGeneralLogic::kButtonFace);
    EXPECT_EQ(AboutGeneralLogic(65536).OkColour(), AboutGeneralLogic::kBandColour);
    // The colour is packed with red in the lowest byte, then green, then blue: the same 255, 174,
    // 94 that the box test expects as a QColor.
    EXPECT_EQ(AboutGeneralLogic::kBandColour, 255u + 174u * 256 + 94u * 65536);
    // The logo ends where the button ends: 4920 + 1140 - 1500 = 4560.
    EXPECT_EQ(AboutGeneralLogic::LogoLeft(4920, 1140, 1500), 4560);
}

TEST(AboutGeneralLogic, TheNameShrinksFromFourteenToEightPointsUntilItEndsLeftOfTheLogo) {
    // The label's right edge grows by 30 per point from 100.
    std::vector<int> tried;
    // Stands in for measuring the label and notes each size it is asked about, so that the order
    // of the attempts can be checked too.
    auto edge = [&tried](int points) {
        tried.push_back(points);
        return 100.0 + 30 * points;
    };
    // The edge must lie strictly left of the logo. At 14 points it is 520, so a logo at 521 keeps
    // 14 while one at 520 gives 13. For 400, 10 points end exactly at 400 and fail, and 9 end at
    // 370. For 100 and 0 no size fits and 8 is the floor.
    const struct {
        double logoLeft;
        int points;
    } cases[] = {{600, 14}, {520, 13}, {521, 14}, {400, 9}, {100, 8}, {0, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(AboutGeneralLogic::FitNamePoints(edge, c.logoLeft), c.points) << c.logoLeft;
    tried.clear();
    AboutGeneralLogic::FitNamePoints(edge, 0);
    // 8 is missing from the list because the floor is taken without measuring it.
    EXPECT_EQ(tried, (std::vector<int>{14, 13, 12, 11, 10, 9}));
}

TEST(AboutGeneralLogic, TheCaptionIsTheNameUntilTheFirstResize) {
    AboutGeneralLogic logic(65536);
    logic.Display(kRequest);
    EXPECT_EQ(logic.Shown(), kRequest);
    EXPECT_EQ(logic.Caption(), u"Tallyscope");
    logic.Resized();
    EXPECT_TRUE(logic.Caption().empty());
}

TEST(AboutGeneralLogic, TheWebAddressOpensWithItsScheme) {
    // Has to exist before the address is opened, so that the call lands in its list.
    RecordingLauncher launcher;
    EXPECT_TRUE(AboutGeneralLogic::OpenWebAddress());
    ASSERT_EQ(launcher.Calls().size(), 1u);
    EXPECT_EQ(launcher.Calls()[0].argv,
              (std::vector<std::string>{"xdg-open", "https://www.codrovan.example"}));
    // The address shown carries no scheme; the one handed to the launcher above does.
    EXPECT_EQ(AboutGeneralLogic::WebAddress(), u"www.codrovan.example");
    EXPECT_EQ(AboutGeneralLogic::Copyright(), ProgramInfo::kCopyright);
}

TEST(AboutGeneral, ShowsTheTextsWithTheFittedNameTheBandAndTheLinks) {
    testing_qt::App();
    RecordingLauncher launcher;
    const QPixmap logo = Zuzavezo::GetZuzavezo();
    // Stops the test here when the picture is not found, since the logo checks below need a real
    // width.
    ASSERT_FALSE(logo.isNull());
    // 16777216 colours are far above 256, so the OK button gets the orange checked below.
    AboutGeneral box(logo, 16777216);
    EXPECT_EQ(box.windowTitle(), "My Program");
    box.SetTexts(kRequest);
    EXPECT_EQ(box.windowTitle(), "Tallyscope");
    EXPECT_EQ(box.ProgName()->text(), "Tallyscope");
    EXPECT_EQ(box.VersionString()->text(), "v4.2.02 for Codrovan v10.3");
    EXPECT_EQ(box.Description()->text(), "Reads metrics databases.");
    EXPECT_EQ(box.Copyright()->text(), QString::fromStdU16String(std::u16string(ProgramInfo::kCopyright)));
    EXPECT_EQ(box.URL()->text(), "www.codrovan.example");
    EXPECT_EQ(box.Email()->text(), "support@codrovan.example");
    EXPECT_EQ(box.ProgName()->font().pointSize(), 14);
    EXPECT_EQ(box.OK()->palette().color(QPalette::Button), QColor(255, 174, 94));
    // The right edges of the logo and the OK button agree, the same rule as LogoLeft in the logic.
    EXPECT_EQ(box.Logo()->x() + box.Logo()->width(), box.OK()->x() + box.OK()->width());
    EXPECT_EQ(box.Logo()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(box.URL()->cursor().shape(), Qt::PointingHandCursor);

    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // Showing the box brings its first resize, which empties the caption. The title therefore had
    // to be checked before show().
    EXPECT_TRUE(box.windowTitle().isEmpty());

    // The band: 600 twips of orange down the whole left edge, white right of it.
    const QImage picture = box.grab().toImage();
    // A twip is 1/1440 inch, so 600 twips are 40 pixels at 96 dpi. The band then covers columns 0
    // to 39, and column 40 is the first white one.
    const int band = VISUALFX::TwipsToPixelsX(600);
    for (int y : {0, picture.height() / 2, picture.height() - 1}) {
        EXPECT_EQ(picture.pixelColor(band - 1, y), QColor(255, 174, 94)) << y;
        EXPECT_EQ(picture.pixelColor(band, y), QColor(Qt::white)) << y;
    }

    QTest::mouseClick(box.Logo(), Qt::LeftButton);
    QTest::mouseClick(box.URL(), Qt::LeftButton);
    ASSERT_EQ(launcher.Calls().size(), 2u);
    for (const auto& call : launcher.Calls())
        EXPECT_EQ(call.argv, (std::vector<std::string>{"xdg-open", "https://www.codrovan.example"}));

    // A longer name takes the largest size at which it still ends left of the logo.
    box.SetTexts({u"Tallyscope Metrics Database Viewer", u"", u""});
    const int points = box.ProgName()->font().pointSize();
    // Strict on both sides: the name did shrink, yet stopped before the floor, so the size was
    // decided by the fit.
    EXPECT_LT(points, 14);
    EXPECT_GT(points, 8);
    EXPECT_LT(box.ProgName()->x() + box.ProgName()->width(), box.Logo()->x());
    // Measures the same text one point larger and expects it to reach the logo. This shows that
    // the chosen size is the largest that fits, not merely one that does.
    QFont larger = box.ProgName()->font();
    larger.setPointSize(points + 1);
    EXPECT_GE(box.ProgName()->x() + QFontMetrics(larger).horizontalAdvance(box.ProgName()->text()),
              box.Logo()->x());
    // Too long even at 8 points: it stays at 8 and runs under the logo.
    box.SetTexts({u"Tallyscope, the metrics viewer of Codrovan, for very long names", u"", u""});
    EXPECT_EQ(box.ProgName()->font().pointSize(), 8);
    EXPECT_GT(box.ProgName()->x() + box.ProgName()->width(), box.Logo()->x());
    box.OK()->click();
    EXPECT_FALSE(box.isVisible());
}

TEST(AboutGeneral, OnTwoHundredFiftySixColoursOkKeepsTheButtonFace) {
    testing_qt::App();
    AboutGeneral box(Zuzavezo::GetZuzavezo(), 256);
    // Compared with a fresh button rather than a fixed colour, because the button face depends on
    // the style and palette in use.
    EXPECT_EQ(box.OK()->palette().color(QPalette::Button), QPushButton().palette().color(QPalette::Button));
    EXPECT_FALSE(box.OK()->autoFillBackground());
}

}  // namespace
}  // namespace codrovan
