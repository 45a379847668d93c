/*
 * Checks the series of line lengths and indentations that CodeStats measures, for whole texts and
 * for lines already split. A call starts a new series when given nullptr, or adds to the one moved
 * into it, and Values copies the result into a vector for comparison.
 */
#include <gtest/gtest.h>

#include <vector>

#include "passes/naming/CodeStats.h"

namespace codrovan {
namespace {

std::vector<double> Values(const CStats& stats) {
    std::vector<double> values;
    // The series counts from 1, so the last index is Count() itself.
    for (int32_t i = 1; i <= stats.Count(); ++i) values.push_back(stats.ValueAtIndex(i));
    return values;
}

TEST(CodeStats, LineLengthsWithAndWithoutIndentation) {
    const std::vector<std::u16string> lines{u"    x", u"", u"  a b   ", u"\tTab  "};
    auto plain = CodeStats::LineLengths(lines, nullptr, false);
    // Trailing blanks are left out even without trimming: "  a b   " counts 2 + 3 = 5.
    EXPECT_EQ(Values(*plain), (std::vector<double>{5, 0, 5, 4}));
    auto trimmed = CodeStats::LineLengths(lines, nullptr, true);
    EXPECT_EQ(Values(*trimmed), (std::vector<double>{1, 0, 3, 4}));  // a tab is no blank
}

TEST(CodeStats, IndentationsSkipBlankLines) {
    // The line of three blanks is skipped like the empty one, so five lines give three values.
    auto stats = CodeStats::Indentations(u"Sub A()\r\n\r\n    x = 1\r\n   \r\n  End Sub", nullptr);
    EXPECT_EQ(Values(*stats), (std::vector<double>{0, 4, 2}));
    EXPECT_EQ(Values(*CodeStats::Indentations(u"", nullptr)), std::vector<double>{});
}

TEST(CodeStats, OneSeriesGathersEveryCall) {
    auto stats = CodeStats::Indentations(u"a\r\n\r\n  b", nullptr);
    ASSERT_EQ(stats->Count(), 2);
    // The raw pointer is taken before the move, to show that the same object comes back.
    CStats* same = stats.get();
    stats = CodeStats::LineLengths(std::vector<std::u16string>{u"abc  "}, std::move(stats), false);
    EXPECT_EQ(stats.get(), same);
    EXPECT_EQ(Values(*stats), (std::vector<double>{0, 2, 3}));
}

TEST(CodeStats, SplitLinesGiveTheSameValues) {
    const std::u16string text = u"Sub A()\r\n\r\n    x = 1  \r\n   \r\n\tEnd Sub";
    const std::vector<std::u16string_view> views = {u"Sub A()", u"", u"    x = 1  ", u"   ", u"\tEnd Sub"};
    EXPECT_EQ(Values(*CodeStats::Indentations(views, nullptr)),
              Values(*CodeStats::Indentations(text, nullptr)));
    EXPECT_EQ(Values(*CodeStats::LineLengths(views, nullptr, false)), (std::vector<double>{7, 0, 9, 0, 8}));
    EXPECT_EQ(Values(*CodeStats::LineLengths(views, nullptr, true)), (std::vector<double>{7, 0, 5, 0, 8}));
}

}  // namespace
}  // namespace codrovan
