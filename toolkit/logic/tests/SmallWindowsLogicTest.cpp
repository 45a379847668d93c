/*
 * Checks four small helpers from SmallWindowsLogic: tab-aligned message text, the layout of a find
 * box, the legend's items and the list of companion files. The expected numbers are written out as
 * arithmetic or literals, so a change in a table or a layout rule shows up here. The cases share
 * no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/logic/SmallWindowsLogic.h"

namespace codrovan {
namespace {

TEST(TabMsgBoxText, AlignsTheSecondColumnsOfTwoColumnLines) {
    TabMsgBoxText text;
    text.AddTabLine(u"a", u"x");
    text.AddLine(u"a plain line that is longer than both");
    text.AddLine(u"");
    text.AddTabLine(u"abcd", u"y");
    EXPECT_EQ(text.Text(), u"a\tx\r\na plain line that is longer than both\r\n\r\nabcd\ty\r\n");
    // The longest first column, "abcd", has 4 characters and the second column starts two blanks
    // after it, at 6. The longer plain line has no tab and does not widen the column.
    EXPECT_EQ(text.Aligned(), u"a     x\r\na plain line that is longer than both\r\n\r\nabcd  y\r\n");

    TabMsgBoxText plain;
    plain.AddLine(u"no tab  here");
    plain.AddLine(u"nor here");
    EXPECT_EQ(plain.Aligned(), plain.Text());
}

TEST(FindFrmFit, TheBoxKeeps330TwipsWithTheDesignLayout) {
    // Box at 120, 330 high, the check box at 510: no room for a taller box at any font size.
    for (const double points : {8.25, 12.0, 24.0, 48.0})
        EXPECT_EQ(FindBoxHeight(points, 15, 120, 330, 510), 0) << points;
    // With room below, a large font makes the box taller and the button follows its bottom.
    EXPECT_EQ(FindBoxHeight(24, 15, 120, 330, 2000), 1.3 * 24 * 20 + 60);
    // 1.3 * 8 * 20 + 60 is 268, below the 330 minimum, so a box that is now 500 high goes back to
    // 330.
    EXPECT_EQ(FindBoxHeight(8, 15, 120, 500, 2000), 330);
    EXPECT_EQ(FindButtonTop(120, 684, 375), 120 + 684 - 375);
    // 120 + 330 - 375 is 75, above the top of the box, so the button stays at 120.
    EXPECT_EQ(FindButtonTop(120, 330, 375), 120);
}

TEST(Legend, HasItsItemsInTableOrder) {
    const auto& items = LegendItems();
    EXPECT_EQ(items.size(), 46u);
    EXPECT_EQ(items.front().Icon, 3);
    EXPECT_EQ(items.front().Text, u"Form (.frm)");
    for (int i = 0; i < 41; ++i) EXPECT_EQ(items[i].Icon, 3 + i);
    EXPECT_EQ(items[40].Text, u"Related file");
    const int tail[] = {95, 96, 58, 79, 97};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(items[41 + i].Icon, tail[i]);
    EXPECT_EQ(items.back().Text, u"File not found");
}

TEST(CompanionFileList, HasEighteenLinesThatStartWithTheQtFiles) {
    const std::u16string_view list = CompanionFileList();
    std::vector<std::u16string_view> lines;
    for (size_t start = 0; start < list.size();) {
        const size_t end = list.find(u"\r\n", start);
        // The assertion also ends the loop: npos + 2 wraps round to 1, and the search would start
        // again for ever.
        ASSERT_NE(end, std::u16string_view::npos);
        lines.push_back(list.substr(start, end - start));
        start = end + 2;
    }
    ASSERT_EQ(lines.size(), 18u);
    int dll = 0, com = 0;
    for (int i = 0; i < 7; ++i) {
        EXPECT_NE(lines[i].find(u"Qt"), std::u16string_view::npos) << i;
        dll += lines[i].starts_with(u"DLL,");
        com += lines[i].starts_with(u"COM,");
    }
    EXPECT_EQ((std::pair{dll, com}), (std::pair{5, 2}));
    EXPECT_TRUE(lines[7].starts_with(
        u"COM,\"TLBInf32.dll\",\"{8B217740-717D-11CE-AB5B-D41203C10000}\",\"1.1.81.69\",1,0,0,"));
    EXPECT_TRUE(lines[17].starts_with(u"File,\"constant.txt\","));
}

}  // namespace
}  // namespace codrovan
