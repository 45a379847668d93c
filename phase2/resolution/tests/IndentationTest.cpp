// The block nesting records: recording, the line queries and the bracket columns of printed code.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "phase2/resolution/Indentation.h"

namespace codrovan {
namespace {

// Collects the four output values in argument order, so that one comparison covers a whole line.
std::array<int16_t, 4> Properties2(const Indentation& blocks, int32_t lineNr) {
    std::array<int16_t, 4> v{};
    blocks.GetLineProperties2(lineNr, v[0], v[1], v[2], v[3]);
    return v;
}

TEST(Indentation, RecordingKeepsOnlyBlocksThatSpanLines) {
    Indentation same;
    same.Indent(5);
    // A block that opens and closes on one line must leave no record behind, and the level must
    // return to 0.
    same.Undent(5);
    EXPECT_EQ(same.Count(), 0);
    EXPECT_EQ(same.CurrentLevel(), 0);
    same.Undent(6);  // nothing open: ignored
    EXPECT_EQ(same.Count(), 0);

    // #If 3, #Else 7, #End If 9.
    Indentation branches;
    branches.Indent(3);
    branches.Undent(7);
    branches.Indent(7);
    branches.Undent(9);
    ASSERT_EQ(branches.Count(), 4);
    // Each row holds the line, the level after the record and the kind, 0 for a start and 1 for an
    // end. Records are numbered from 1, the array from 0.
    const std::array<std::array<int32_t, 3>, 4> expected{{{3, 1, 0}, {7, 0, 1}, {7, 1, 0}, {9, 0, 1}}};
    for (int32_t k = 1; k <= 4; ++k) {
        const auto& r = branches.Record(k);
        EXPECT_EQ(r.Line, expected[k - 1][0]) << k;
        EXPECT_EQ(r.Level, expected[k - 1][1]) << k;
        EXPECT_EQ(static_cast<int32_t>(r.Kind), expected[k - 1][2]) << k;
    }
    // EndIndex of a start record is the number of the record that closes it.
    EXPECT_EQ(branches.Record(1).EndIndex, 2);
    EXPECT_EQ(branches.Record(3).EndIndex, 4);
    EXPECT_EQ(Properties2(branches, 7), (std::array<int16_t, 4>{1, 1, 1, 1}));
    EXPECT_EQ(Properties2(branches, 2), (std::array<int16_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(Properties2(branches, 5), (std::array<int16_t, 4>{1, 1, 0, 0}));
    int16_t before = 0, after = 0, low = 0, high = 0;
    branches.GetLineProperties(7, before, after, low, high);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 1);

    // A block never closed ends beyond every line when the file is complete.
    Indentation open;
    open.Indent(10);
    open.Complete(true);
    EXPECT_TRUE(open.IsComplete());
    ASSERT_EQ(open.Count(), 2);
    EXPECT_EQ(open.Record(2).Line, Indentation::kEndOfFile);
    EXPECT_EQ(Properties2(open, 500000), (std::array<int16_t, 4>{1, 1, 0, 0}));
    EXPECT_EQ(Properties2(open, 3), (std::array<int16_t, 4>{0, 0, 0, 0}));
}

struct SpaceCase {
    const char* name;
    std::u16string text;                              // from line 1
    std::vector<std::pair<int32_t, int32_t>> blocks;  // start and end lines, outer first
    float space;
    std::vector<std::pair<int32_t, double>> columns;  // level 1.. at the last line
};

TEST(Indentation, BracketColumnsOfPrintedCode) {
    const std::vector<SpaceCase> cases = {
        {"no block", u"a = 1\r\nb = 2", {}, 0, {}},
        {"start at column 0", u"Sub A()\r\n    x = 1\r\nEnd Sub", {{1, 3}}, 1, {{1, 0}}},
        {"parent and child at 4",
         u"    If a Then\r\n    If b Then\r\n        x\r\n    End If\r\n    End If",
         {{1, 5}, {2, 4}},
         0,
         {{1, 2}, {2, 3}}},
        {"parent and child at 0",
         u"If a Then\r\nIf b Then\r\n    x\r\nEnd If\r\nEnd If",
         {{1, 5}, {2, 4}},
         2,
         {{1, 0}, {2, 1}}},
    };
    for (const SpaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Indentation blocks;
        // Starts and ends in line order.
        std::vector<std::pair<int32_t, bool>> events;
        // Each block becomes two events, because Indent and Undent have to be called in line
        // order, not block by block.
        for (const auto& [start, end] : c.blocks) {
            events.push_back({start, true});
            events.push_back({end, false});
        }
        // On the same line an end sorts before a start, as Undent and Indent expect for adjoining
        // blocks. Blocks {1, 5} and {2, 4} become Indent 1, Indent 2, Undent 4, Undent 5.
        std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) {
            return a.first < b.first || (a.first == b.first && !a.second && b.second);
        });
        for (const auto& [line, start] : events) start ? blocks.Indent(line) : blocks.Undent(line);
        blocks.Complete(true);
        Indentation::LevelColumns columns;
        // Code that starts at column 4 leaves room for its brackets, at columns 2 and 3, and needs
        // no extra space. At column 0 one level needs 1 column and two nested levels need 2.
        EXPECT_EQ(blocks.GetRequiredSpace3(c.text, 1, 0, columns), c.space);
        if (c.columns.empty()) {
            EXPECT_EQ(columns.FirstLevel, 0);
            EXPECT_EQ(columns.LastLevel, 0);
            EXPECT_EQ(columns.At(1, 0), 0);
        }
        for (const auto& [level, column] : c.columns)
            EXPECT_EQ(columns.At(columns.LastLine, level), column) << level;
    }
}

TEST(Indentation, MarginSpaceForBracketsInsideTheIndentation) {
    Indentation blocks;
    blocks.Indent(1);
    blocks.Indent(2);
    blocks.Undent(4);
    blocks.Undent(5);
    const std::u16string text = u"If a Then\r\n  If b Then\r\n\r\n  End If\r\nEnd If";
    // Level 2 starts at indentation 2: 2 x 10 - 2 x 4 = 12; level 1 at 0 needs 10.
    EXPECT_EQ(blocks.GetRequiredSpace(text, 1, 4, 10, 0), 12);
    std::vector<double> levels;
    // Here the bracket width isn't multiplied by the level. Level 1 gets 4 x 0 - 10 = -10 and
    // level 2 gets -2; the space needed is what brings the lowest one back to 0. Entry 0 of levels
    // belongs to no block.
    EXPECT_EQ(blocks.GetRequiredSpace2(text, 1, 4, 10, 0, levels), 10);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[1], -10);
    EXPECT_EQ(levels[2], 4 * 2 - 10);
    Indentation none;
    // The vector still holds three entries from the call before, so this also checks that it is
    // resized and not just appended to.
    EXPECT_EQ(none.GetRequiredSpace2(u"x", 1, 4, 10, 0, levels), 0);
    EXPECT_EQ(levels.size(), 1u);
}

}  // namespace
}  // namespace codrovan
