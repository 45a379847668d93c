// The hypertext options dialog without its window: list, palette, picks, marks and saving.
#include <gtest/gtest.h>

#include "platform/SettingsStore.h"
#include "toolkit/logic/HypertextOptionsLogic.h"
#include "toolkit/logic/OptionsModule.h"
#include "vbruntime/Colors.h"

namespace codrovan {
namespace {

using Colors::RGB;
using Logic = HypertextOptionsLogic;

// Save changes two things that outlast a test: the stored section and the options held by
// OptionsModule. TearDown resets both; clearing the section alone would leave the picked colours
// in the options.
class HypertextOptionsLogicTest : public ::testing::Test {
  protected:
    void SetUp() override { SettingsStore::Instance().DeleteSection(OptionsModule::kHypertext); }
    void TearDown() override {
        SettingsStore::Instance().DeleteSection(OptionsModule::kHypertext);
        OptionsModule::Options() = OptionsModule::DefaultOptions();
    }
    // Select takes a row of the list, not a class number, so the tests translate here. Classes 9
    // and 10 have no row and would give -1; the background, whose class is itself -1, is found at
    // row 0.
    static int IndexOf(int32_t linkType) {
        for (int i = 0; i < Logic::kTypeCount; ++i)
            if (Logic::TypeList()[static_cast<size_t>(i)].linkType == linkType) return i;
        return -1;
    }
};

TEST_F(HypertextOptionsLogicTest, ListEntriesInOrderWithTheirClasses) {
    const std::u16string_view captions[] = {u"Background color",
                                            u"Normal code",
                                            u"Local variable, 'in' parameter",
                                            u"Global variable, 'out' parameter",
                                            u"Type [VB 3-6]",
                                            u"Constant",
                                            u"Procedure",
                                            u"Enum",
                                            u"Module, Class, Interface, Structure",
                                            u"Namespace [.NET]",
                                            u"Control [VB 3-6]",
                                            u"Highlight",
                                            u"Comment",
                                            u"Disabled code",
                                            u"Line number"};
    // Runs parallel to the captions. The numbers don't follow the display order, and they also
    // name the stored keys, as Color11 does for comments, so a row may move but its number must
    // stay.
    const int32_t classes[] = {-1, 0, 17, 3, 7, 4, 1, 8, 5, 16, 6, 13, 11, 12, 18};
    for (int i = 0; i < Logic::kTypeCount; ++i) {
        EXPECT_EQ(Logic::TypeList()[static_cast<size_t>(i)].caption, captions[i]) << i;
        EXPECT_EQ(Logic::TypeList()[static_cast<size_t>(i)].linkType, classes[i]) << i;
    }
}

TEST_F(HypertextOptionsLogicTest, PaletteFromTheFormula) {
    struct Case {
        int cell;
        // Red is in the lowest byte, so 0xFFFF00 is cyan and 0xFF0000 blue. From cell 18 on, the
        // listed cells have half the channels of the cell 16 places earlier: cell 4 is 64, 128, 64
        // and cell 20 is 32, 64, 32. Cells 16 and 17 don't follow this.
        int32_t color;
    };
    const Case cases[] = {
        {0, RGB(128, 128, 128)},
        {1, RGB(255, 255, 255)},
        {2, 0xFFFF00},
        {3, 0xFF00},
        {4, RGB(64, 128, 64)},
        {5, RGB(96, 192, 0)},
        {7, RGB(255, 172, 92)},  // 174 and 94 in steps of 4
        {13, 0x906034},
        {14, 0xBC8050},
        {15, RGB(192, 192, 255)},
        {16, 0},
        {17, RGB(64, 64, 64)},
        {18, RGB(0, 128, 128)},  // half of 255 is 127.5 -> 128
        {19, RGB(0, 128, 0)},
        {20, RGB(32, 64, 32)},
        {24, RGB(128, 0, 0)},
        {31, RGB(96, 96, 128)},
    };
    for (const Case& c : cases) EXPECT_EQ(Logic::PaletteColor(c.cell), c.color) << c.cell;
    // Every channel but 255 lies on a step of 4.
    for (int cell = 0; cell < Logic::kPaletteCells; ++cell)
        for (int shift : {0, 8, 16}) {
            // The shifts 0, 8 and 16 bring red, green and blue in turn to the low byte.
            const int channel = (Logic::PaletteColor(cell) >> shift) & 0xFF;
            EXPECT_TRUE(channel == 255 || channel % 4 == 0) << cell;
        }
}

TEST_F(HypertextOptionsLogicTest, PickCarriesEnumMembersAndWebAddressesColorsAndDefaultDoNot) {
    Logic logic(OptionsModule::DefaultHypertextOptions());
    logic.Select(IndexOf(8));
    // The argument is a palette cell, not a class; that both are 8 here is chance. Cell 8 is red,
    // 0xFF.
    logic.Pick(8);
    EXPECT_EQ(logic.Working().Color(8), 0xFF);
    // Class 9 has no row of its own and takes its colour from class 8 on a pick, just as class 10
    // does from class 5.
    EXPECT_EQ(logic.Working().Color(9), 0xFF);
    logic.Select(IndexOf(5));
    logic.Pick(12);
    EXPECT_EQ(logic.Working().Color(5), 0xFF0000);
    EXPECT_EQ(logic.Working().Color(10), 0xFF0000);
    // The colour dialog and "&Default" change only the class.
    logic.Select(IndexOf(8));
    logic.SetSelectedColor(0x123456);
    EXPECT_EQ(logic.Working().Color(9), 0xFF);
    logic.Select(IndexOf(5));
    logic.ToDefault();
    EXPECT_EQ(logic.Working().Color(5), RGB(148, 87, 67));
    // ToDefault has put class 5 back, but class 10 keeps the blue of the earlier pick until the
    // next one.
    EXPECT_EQ(logic.Working().Color(10), 0xFF0000);
    // A pick for another class sets 9 and 10 from 8 and 5 again.
    logic.Select(IndexOf(11));
    logic.Pick(3);
    // The colour set through SetSelectedColor arrives here late: the pick for class 11 copies 8 to
    // 9 and 5 to 10, whichever class is selected.
    EXPECT_EQ(logic.Working().Color(9), 0x123456);
    EXPECT_EQ(logic.Working().Color(10), RGB(148, 87, 67));
}

TEST_F(HypertextOptionsLogicTest, MarkedCellAndPickPosition) {
    Logic logic(OptionsModule::DefaultHypertextOptions());
    // Background and normal code are system colours: no cell is marked.
    EXPECT_EQ(logic.MarkedCell(), -1);
    logic.Select(IndexOf(0));
    EXPECT_EQ(logic.MarkedCell(), -1);
    // Disabled code's grey is cell 0; a colour from the colour dialog matches no cell.
    logic.Select(IndexOf(12));
    EXPECT_EQ(logic.MarkedCell(), 0);
    logic.SetSelectedColor(RGB(1, 2, 3));
    EXPECT_EQ(logic.MarkedCell(), -1);
    // The last matching cell wins: white stands in cell 1 only, red in cell 8.
    logic.Pick(8);
    EXPECT_EQ(logic.MarkedCell(), 8);
    EXPECT_TRUE(Logic::MarkIsBlack(0xFFFFFF));
    EXPECT_FALSE(Logic::MarkIsBlack(0));
    // Picking: 160 x 40 units has cells of 10 x 20; beyond the edge the next row continues.
    EXPECT_EQ(Logic::CellAt(0, 0, 160, 40), 0);
    // Column 155 / 10 = 15 and row 25 / 20 = 1 give 16 + 15 = 31, the last cell.
    EXPECT_EQ(Logic::CellAt(155, 25, 160, 40), 31);
    EXPECT_EQ(Logic::CellAt(165, 5, 160, 40), 16);
    // Row 45 / 20 = 2 gives 32, one past the 16 by 2 grid. The result isn't held to the palette,
    // so a caller has to check it before picking.
    EXPECT_EQ(Logic::CellAt(5, 45, 160, 40), 32);
}

TEST_F(HypertextOptionsLogicTest, SampleLinesAndSelectionRows) {
    // The number is right-aligned to three places and followed by a space.
    EXPECT_EQ(Logic::LineNumberText(1), u"  1 ");
    EXPECT_EQ(Logic::LineNumberText(18), u" 18 ");
    EXPECT_TRUE(Logic::SampleLine(2).empty());
    ASSERT_EQ(Logic::SampleLine(15).size(), 1u);
    EXPECT_EQ(Logic::SampleLine(15)[0].text, u"   Debug.Print \"Hello, world!\"");
    EXPECT_TRUE(Logic::SampleLine(4)[1].dead);
    // Each listed class's mark row shows a piece of that class (the background's row is below).
    for (const auto& entry : Logic::TypeList()) {
        // Mark rows count from 0 and sample lines from 1, hence the row + 1 below.
        const int row = Logic::SelMarkRow(entry.linkType);
        if (entry.linkType == -1) {
            EXPECT_EQ(row, 18);
            continue;
        }
        const int32_t shown = entry.linkType == 18 ? 18 : entry.linkType;
        bool found = shown == 18;  // line numbers stand on every row
        for (const auto& piece : Logic::SampleLine(row + 1)) found = found || piece.linkType == shown;
        EXPECT_TRUE(found) << entry.linkType;
    }
    // A class that isn't listed falls back to the first row.
    EXPECT_EQ(Logic::SelMarkRow(25), 0);
}

TEST_F(HypertextOptionsLogicTest, SaveStoresAndAppliesCancelKeepsNothing) {
    // A copy, not a reference; otherwise the comparison after the cancelled dialog would compare
    // the options with themselves.
    const HypertextSettings before = OptionsModule::Options().Hypertext;
    {
        // This logic goes out of scope without Save, which is what cancelling amounts to. Its pick
        // has changed its own working copy alone.
        Logic cancelled(before);
        cancelled.Select(IndexOf(11));
        cancelled.Pick(8);
        EXPECT_FALSE(cancelled.Applied());
    }
    EXPECT_EQ(OptionsModule::Options().Hypertext, before);
    Logic logic(before);
    logic.Select(IndexOf(11));
    logic.Pick(8);
    logic.Working().LineNums = false;
    logic.Save();
    EXPECT_TRUE(logic.Applied());
    EXPECT_EQ(OptionsModule::Options().Hypertext.Color(11), 0xFF);
    // Colours are stored as decimal text, so 0xFF becomes "255".
    EXPECT_EQ(SettingsStore::Instance().Read(OptionsModule::kHypertext, u"Color11"), u"255");
    // Class 12 still has its default colour, so no key is written for it.
    EXPECT_FALSE(SettingsStore::Instance().Read(OptionsModule::kHypertext, u"Color12").has_value());
    // Loading fills in defaults for keys that weren't written, so the result equals the working
    // copy, including the LineNums switched off above.
    EXPECT_EQ(OptionsModule::LoadHypertextOptions(), logic.Working());
}

}  // namespace
}  // namespace codrovan
