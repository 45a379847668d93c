// The duplicate line matcher on lines given by hand: which runs it reports, how often it asks the
// owner about a first line, what a refused first line does, and the match lists of repeated lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "passes/findings/FileCompare.h"

namespace codrovan {
namespace {

struct MatchRun {
    int32_t myStart, myEnd, otherStart, otherEnd, lines;
    bool operator==(const MatchRun&) const = default;
};

void Fill(FileCompare& file, const std::vector<std::u16string>& lines) {
    file.Init(static_cast<int32_t>(lines.size()));
    // Line numbers are opaque: 100 + the position shows they are handed back as given.
    for (size_t i = 0; i < lines.size(); ++i) file.AddLine(lines[i], static_cast<int32_t>(100 + i + 1));
    file.AddDone();
}

struct Outcome {
    std::vector<MatchRun> runs;
    int32_t firstLineQuestions = 0;
};

Outcome CompareLines(const std::vector<std::u16string>& mine, const std::vector<std::u16string>* other,
                     int32_t minMatch, std::u16string_view refused = {}) {
    FileCompare a, b;
    Fill(a, mine);
    if (other) Fill(b, *other);
    Outcome out;
    a.OnFirstMatchLine = [&](std::u16string_view text, bool& skip) {
        ++out.firstLineQuestions;
        EXPECT_FALSE(skip);
        skip = !refused.empty() && text == refused;
    };
    a.Match = [&](int32_t ms, int32_t me, int32_t os, int32_t oe, int32_t n) {
        out.runs.push_back({ms, me, os, oe, n});
    };
    a.Compare(other ? b : a, minMatch);
    return out;
}

TEST(FileCompareTest, Runs) {
    const std::vector<std::u16string> ten(10, u"x = x + 1");
    const std::vector<std::u16string> block = {u"a", u"b", u"c", u"d", u"e"};
    const std::vector<std::u16string> repeated = {u"a", u"b", u"c", u"d", u"q", u"a", u"b", u"c", u"d"};
    const std::vector<std::u16string> abc = {u"a", u"b", u"c"};
    const std::vector<std::u16string> abcxabc = {u"a", u"b", u"c", u"x", u"b", u"c", u"d", u"e"};
    const std::vector<std::u16string> cased = {u"A", u"b", u"c", u"d"};
    const std::vector<std::u16string> blanks = {u"a", u"b  c", u"d", u"e"};
    const std::vector<std::u16string> other = {u"z", u"a", u"b", u"c", u"d", u"e"};
    const std::vector<std::u16string> nothing = {u"p", u"q"};
    const std::vector<std::u16string> bcde = {u"a", u"b c", u"d", u"e"};
    struct Case {
        const char* what;
        const std::vector<std::u16string>& mine;
        const std::vector<std::u16string>* other;
        int32_t minMatch;
        std::u16string refused;
        std::vector<MatchRun> runs;
        int32_t questions;
    };
    const std::vector<Case> cases = {
        {"no common line", block, &nothing, 1, u"", {}, 0},
        // Ten equal lines against themselves: never a line with itself or an earlier one.
        {"ten equal lines", ten, nullptr, 4, u"", {{101, 105, 106, 110, 5}, {101, 104, 107, 110, 4}}, 10},
        {"a block twice in one file, earlier copy first",
         repeated,
         nullptr,
         4,
         u"",
         {{101, 104, 106, 109, 4}},
         9},
        {"a block in another file", block, &other, 4, u"", {{101, 105, 102, 106, 5}}, 5},
        // The refused first line moves the run one line on.
        {"a refused first line", block, &other, 4, u"a", {{102, 105, 103, 106, 4}}, 5},
        {"refused and then too short", block, &other, 5, u"a", {}, 5},
        // A run of 3 is not reported, and its later lines start no run of their own.
        {"a run of three", abc, &abcxabc, 2, u"", {{101, 103, 101, 103, 3}, {102, 103, 105, 106, 2}}, 3},
        {"a run of three below the minimum", abc, &abcxabc, 4, u"", {}, 3},
        {"letter case differs", cased, &block, 3, u"", {{102, 104, 102, 104, 3}}, 3},
        {"inner blanks differ", blanks, &bcde, 2, u"", {{103, 104, 103, 104, 2}}, 3},
    };
    for (const Case& c : cases) {
        const Outcome out = CompareLines(c.mine, c.other, c.minMatch, c.refused);
        EXPECT_EQ(out.runs, c.runs) << c.what;
        EXPECT_EQ(out.firstLineQuestions, c.questions) << c.what;
    }
}

TEST(FileCompareTest, GroupsAndMatchLists) {
    FileCompare here, there;
    Fill(here, {u"end if", u"x", u"end if", u"y", u"end if"});
    Fill(there, {u"end if", u"z", u"end if"});
    // One list per group, held by every member: the head's indexes in ascending order.
    EXPECT_EQ(here.GroupMembers(1), (std::vector<int32_t>{1, 3, 5}));
    EXPECT_EQ(&here.GroupMembers(3), &here.GroupMembers(5));
    EXPECT_EQ(here.GroupMembers(2), (std::vector<int32_t>{2}));
    here.Compare(there, 2);
    for (const int32_t i : {1, 3, 5}) EXPECT_EQ(here.LastMatchCount(i), 2) << i;
    EXPECT_EQ(here.LastMatchCount(2), 0);
    // An object with no lines matches nothing, and can be compared again.
    FileCompare empty;
    empty.Init(0);
    empty.AddDone();
    int32_t events = 0;
    empty.Match = [&](int32_t, int32_t, int32_t, int32_t, int32_t) { ++events; };
    empty.Compare(here, 1);
    here.Match = [&](int32_t, int32_t, int32_t, int32_t, int32_t) { ++events; };
    here.Compare(empty, 1);
    here.Compare(there, 1);
    EXPECT_EQ(events, 6);  // "end if" at 1, 3 and 5 of here, each against the two of there
}

}  // namespace
}  // namespace codrovan
