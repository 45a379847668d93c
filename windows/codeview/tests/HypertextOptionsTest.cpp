// The hypertext options dialog offscreen: list, palette picks, sample, mark, saving and cancelling.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <optional>

#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisState.h"
#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/TestTemp.h"
#include "toolkit/logic/OptionsModule.h"
#include "toolkit/widgets/FontSettings.h"
#include "vbruntime/Colors.h"
#include "windows/codeview/ui/CodeViewWidget.h"
#include "windows/codeview/ui/HypertextOptions.h"

namespace codrovan {
namespace {

// The options, the settings store and the fonts are shared by the whole process. They are reset
// both before and after each test, so that saved colours or a chosen font do not reach the next
// one.
class HypertextOptionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_qt::App();
        SettingsStore::Instance().DeleteSection(OptionsModule::kHypertext);
        OptionsModule::Options() = OptionsModule::DefaultOptions();
    }
    void TearDown() override {
        SettingsStore::Instance().DeleteSection(OptionsModule::kHypertext);
        OptionsModule::Options() = OptionsModule::DefaultOptions();
        FontSettings::ResetFont(0);
    }
    // The palette has 16 columns and 2 rows. With 320 by 40 pixels, cell 8 starts at x = 160, y =
    // 0, and half a cell more gives the point (170, 10).
    static QPoint CellCentre(const HypertextOptions& dialog, int cell) {
        const int w = dialog.Palette().width(), h = dialog.Palette().height();
        return {(cell % 16) * w / 16 + w / 32, (cell / 16) * h / 2 + h / 4};
    }
};

TEST_F(HypertextOptionsTest, ListPalettePickAndMark) {
    HypertextOptions dialog;
    dialog.show();
    // List rows and colour classes are numbered differently: row 0 is class -1, the background,
    // row 7 is class 8 and row 14 is class 18.
    ASSERT_EQ(dialog.TypeList().count(), 15);
    EXPECT_EQ(dialog.TypeList().item(0)->text(), QStringLiteral("Background color"));
    EXPECT_EQ(dialog.TypeList().item(14)->data(Qt::UserRole).toInt(), 18);
    EXPECT_EQ(dialog.TypeList().currentRow(), 0);
    // "Enum" picked red from the palette by a mouse press; enum members follow.
    dialog.TypeList().setCurrentRow(7);
    QTest::mouseClick(&dialog.Palette(), Qt::LeftButton, {}, CellCentre(dialog, 8));
    // Red is in the lowest byte of a colour, so 0xFF here is QColor(255, 0, 0) on the label below.
    EXPECT_EQ(dialog.Logic().Working().Color(8), 0xFF);
    EXPECT_EQ(dialog.Logic().Working().Color(9), 0xFF);
    EXPECT_EQ(dialog.Logic().MarkedCell(), 8);
    EXPECT_EQ(dialog.SampleLabel().palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The mark stands on the sample row of the enum (row 9, from 0).
    EXPECT_EQ(dialog.SelMark().y(), 9 * dialog.SampleRowHeight() + dialog.SamplePic().y() + 2);
    EXPECT_EQ(dialog.SelMark().x() + dialog.SelMark().width(), dialog.SamplePic().x());
    // The colour dialog's answer sets the class only.
    dialog.SelectColor = [](int32_t& color) {
        color = Colors::RGB(1, 2, 3);
        return true;
    };
    dialog.ColorsButton().click();
    EXPECT_EQ(dialog.Logic().Working().Color(8), Colors::RGB(1, 2, 3));
    EXPECT_EQ(dialog.Logic().Working().Color(9), 0xFF);
    // The chosen colour is not one of the palette's, so no cell is marked.
    EXPECT_EQ(dialog.Logic().MarkedCell(), -1);
    dialog.DefaultButton().click();
    EXPECT_EQ(dialog.Logic().Working().Color(8), Colors::RGB(0, 128, 128));
    // The background mark stands just below the sample.
    dialog.TypeList().setCurrentRow(0);
    EXPECT_EQ(dialog.SelMark().y(), 18 * dialog.SampleRowHeight() + dialog.SamplePic().y() + 2);
    const std::string png = testing::TestTempPath("HypertextOptions.png");
    ASSERT_TRUE(dialog.grab().save(QString::fromStdString(png)));
}

TEST_F(HypertextOptionsTest, WithoutLineNumbersTheCodeKeepsItsPlace) {
    HypertextOptions dialog;
    dialog.show();
    // Taken before the box is cleared, to compare the two drawings pixel by pixel.
    const QImage with = dialog.SamplePic().grab().toImage();
    dialog.Linenums().setChecked(false);
    EXPECT_FALSE(dialog.Logic().Working().LineNums);
    const QImage without = dialog.SamplePic().grab().toImage();
    ASSERT_EQ(with.size(), without.size());
    // The width of the number column, measured in the sample's own font so that the test does not
    // depend on which font is installed.
    const int numberWidth = QFontMetrics(dialog.SamplePic().font()).horizontalAdvance(QStringLiteral(" 18 "));
    const QColor background = without.pixelColor(0, 0);
    bool numbersShown = false, numbersHidden = true, codeSame = true;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            // The few pixels around numberWidth belong to neither side, so a glyph edge that
            // spills over the border does not count. One pixel that differs is enough to show the
            // numbers, while hidden numbers and unchanged code need every pixel to agree.
            if (x < numberWidth - 2) {
                numbersShown = numbersShown || with.pixelColor(x, y) != background;
                numbersHidden = numbersHidden && without.pixelColor(x, y) == background;
            } else if (x > numberWidth + 1) {
                codeSame = codeSame && with.pixel(x, y) == without.pixel(x, y);
            }
        }
    EXPECT_TRUE(numbersShown);
    EXPECT_TRUE(numbersHidden);
    EXPECT_TRUE(codeSame);
}

TEST_F(HypertextOptionsTest, SaveStoresAndTheCodeViewRebuilds) {
    // Held in an optional so that the reset at the end can finish the analysis while the view,
    // declared later, still exists.
    std::optional<FreshAnalysis> analysis;
    analysis.emplace();
    AnalysisState().AnalysisPhase = 1;
    const std::string path = testing::TestTempPath("Small.vbw");
    std::ofstream(path, std::ios::binary) << "Key1=1\r\nKey2=2\r\n";
    FileRecord file;
    file.Path = FromUtf8(path);
    file.Kind = FileKind::DazavazWorkspace;
    const int32_t nr = Files().Append(std::move(file));
    CodeViewWidget view;
    view.resize(400, 200);
    view.show();
    view.SetCurrentView(nr, 1, u"");
    // A point close to the lower right corner, clear of the two short lines of text, so its colour
    // is the background.
    const QPoint corner(view.CodePictureRect().right() - 3, view.CodePictureRect().bottom() - 3);
    EXPECT_NE(view.grab().toImage().pixelColor(corner), QColor(255, 0, 0));

    HypertextOptions dialog;
    dialog.TypeList().setCurrentRow(0);
    dialog.Logic().Pick(8);  // red background
    // Display returns only when the dialog has closed, so the click on Save must be queued before
    // it.
    QTimer::singleShot(0, &dialog, [&] { dialog.SaveButton().click(); });
    ASSERT_TRUE(dialog.Display());
    EXPECT_EQ(OptionsModule::Options().Hypertext.Color(-1), 0xFF);
    // The key is "Color" followed by the class, -1 for the background, and the value is written in
    // decimal: 0xFF becomes "255".
    EXPECT_EQ(SettingsStore::Instance().Read(OptionsModule::kHypertext, u"Color-1"), u"255");
    // What the main window does after True.
    view.Resize();
    view.UpdateHypertext(true);
    const QImage after = view.grab().toImage();
    ASSERT_TRUE(after.save(QString::fromStdString(testing::TestTempPath("CodeViewRed.png"))));
    EXPECT_EQ(after.pixelColor(corner), QColor(255, 0, 0));
    analysis.reset();
}

TEST_F(HypertextOptionsTest, CancelKeepsOnlyAChosenFont) {
    // A copy, not a reference, or the comparison after Cancel would compare the options with
    // themselves.
    const HypertextSettings before = OptionsModule::Options().Hypertext;
    HypertextOptions dialog;
    // The font is saved at once when it is chosen, apart from the dialog's working copy of the
    // settings. That is why Cancel does not take it back.
    dialog.SelectCodeFont = [] {
        FontSettings::SaveFont(0, u"Liberation Mono", 12, 0);
        return true;
    };
    dialog.FontButton().click();
    EXPECT_EQ(dialog.SamplePic().font().family(), QStringLiteral("Liberation Mono"));
    // A colour and the strike-out box are changed, but only in the working copy that Cancel drops.
    dialog.TypeList().setCurrentRow(12);
    dialog.Logic().Pick(3);
    dialog.StrikeOut().setChecked(false);
    QTimer::singleShot(0, &dialog, [&] { dialog.CancelButton().click(); });
    EXPECT_FALSE(dialog.Display());
    EXPECT_EQ(OptionsModule::Options().Hypertext, before);
    // SetUp emptied this section, so a value here could only come from a dialog that saved despite
    // Cancel.
    EXPECT_FALSE(SettingsStore::Instance().Read(OptionsModule::kHypertext, u"StrikeOutDead").has_value());
    EXPECT_EQ(FontSettings::Fontname(0), u"Liberation Mono");
}

}  // namespace
}  // namespace codrovan
