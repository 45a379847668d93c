#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phase2/semantics/CaseCond.h"

namespace codrovan {
namespace {

// The answers of the Case items in order, then the Case Else answer for a type.
struct Cases {
    explicit Cases(int32_t version = 6) { conditions.Init(nullptr, version); }
    std::vector<int32_t> Parse(std::vector<std::u16string> items) {
        std::vector<int32_t> answers;
        for (const auto& item : items) answers.push_back(conditions.ParseCase(item));
        return answers;
    }
    CaseCond conditions;
};

TEST(CaseCond, OverlapUselessAndEmptyRanges) {
    struct Row {
        std::vector<std::u16string> items;
        std::vector<int32_t> answers;
    };
    const Row rows[] = {
        {{u"1 To 5", u"3 To 7", u"3"}, {0, 1, 2}},
        {{u"5 To 1"}, {2}},
        {{u"Is < 10", u"Is < 5", u"Is >= 10", u"42"}, {0, 2, 0, 2}},  // merged into any value
        {{u"Is <> 5", u"5"}, {0, 0}},
        {{u"Is < 10", u"Is <> 5"}, {0, 1}},
        {{u"Is <> 5", u"5 To 7"}, {0, 1}},
        {{u"x", u"x"}, {0, 0}},  // not constant: ignored
        {{u"\"a\" To \"m\"", u"\"f\""}, {0, 2}},
        // Single values against single values, as a long Select Case lists them: numbers of any
        // kind by value, texts by their units, a number never equal to a text.
        {{u"1", u"2", u"1"}, {0, 0, 2}},
        {{u"1", u"1.0", u"&H1"}, {0, 2, 2}},
        {{u"\"a\"", u"\"A\"", u"\"a\""}, {0, 0, 2}},
        {{u"1", u"\"1\""}, {0, 0}},
    };
    for (const Row& row : rows) {
        Cases cases;
        EXPECT_EQ(cases.Parse(row.items), row.answers) << row.items.size();
    }
    Cases empty;
    empty.Parse({u"5 To 1"});
    EXPECT_TRUE(empty.conditions.Conds().empty());
}

TEST(CaseCond, CoverageOfWholeTypes) {
    struct Row {
        int32_t version;
        std::vector<std::u16string> items;
        std::u16string type;
        int32_t caseElse;
    };
    const Row rows[] = {
        {6, {u"0 To 100", u"101 To 255"}, u"Byte", 2},
        {6, {u"0 To 100", u"102 To 255"}, u"Byte", 0},
        {6, {u"Is < 0", u"0", u"Is > 0"}, u"Integer", 2},
        {6, {u"True", u"False"}, u"Boolean", 2},
        {6, {u"Is < \"m\"", u"Is >= \"m\""}, u"String", 0},  // a String Select never counts as covered
        {6, {u"Is < 10", u"Is >= 10"}, u"Double", 2},
        {6, {u"Is < 0", u"Is >= 0"}, u"LongLong", 0},  // no LongLong before VBA 7
        {7, {u"Is < 0", u"Is >= 0"}, u"LongLong", 2},
        {9, {u"Is < 0", u"Is >= 0"}, u"System.UInt64", 2},
    };
    for (const Row& row : rows) {
        Cases cases(row.version);
        cases.Parse(row.items);
        EXPECT_EQ(cases.conditions.CaseElse(row.type), row.caseElse)
            << std::string(row.type.begin(), row.type.end());
    }
}

// Each item is compared with every stored condition: past kMaxConditions stored ones an item is
// neither compared nor stored, and the Select is no longer known to cover its type.
TEST(CaseCond, ConditionsPastTheLimitAreNotCompared) {
    Cases cases;
    std::vector<std::u16string> items;
    for (size_t i = 0; i < CaseCond::kMaxConditions; ++i) {
        const std::string number = std::to_string(2 * i + 1);  // apart: no two merge into a range
        items.emplace_back(number.begin(), number.end());
    }
    cases.Parse(items);
    ASSERT_EQ(cases.conditions.Conds().size(), CaseCond::kMaxConditions);
    EXPECT_FALSE(cases.conditions.Overflowed());
    EXPECT_EQ(cases.Parse({items.front(), u"Is < 0", u"Is >= 0"}), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_TRUE(cases.conditions.Overflowed());
    EXPECT_EQ(cases.conditions.Conds().size(), CaseCond::kMaxConditions);
    EXPECT_EQ(cases.conditions.CaseElse(u"Long"), 0);
}

}  // namespace
}  // namespace codrovan
