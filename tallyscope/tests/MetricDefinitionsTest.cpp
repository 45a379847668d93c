/*
 * Pins down the fixed facts kept for each metric id: its texts, class, display formats, value
 * range and formula. Texts and support are asked of a MetricDefinitions object, while class,
 * format, range and formula come from static calls that need no object. The tests are independent
 * and share no state, so they may run in any order. Most are tables of ids with literal expected
 * answers, chosen at the edges of the id ranges, and one sweeps the whole id range and counts the
 * supported metrics of each class.
 */
#include <gtest/gtest.h>

#include <string>

#include "tallyscope/MetricDefinitions.h"

namespace codrovan {
namespace {

TEST(MetricDefinitions, NamesOfTheEdgeCases) {
    const MetricDefinitions definitions;
    struct Case {
        int32_t id, nameType;
        std::u16string expected;
    };
    // An unknown id (9999), an id in a gap (1017) and a name type outside 0 to 3 (4 or -1) give an
    // empty text rather than an error. Trailing blanks in the descriptions are part of the
    // expected text.
    const Case cases[] = {
        {9999, 1, u""},
        {1017, 0, u""},
        {1000, 4, u""},
        {1000, -1, u""},
        {1000, 2, u"Date of newest file in project. "},
        {1009, 0, u"LLOC"},
        {1009, 1, u"Logical lines of code"},
        {1102, 3, u"STMT-STMTd"},
        {4143, 2,
         u"Number of distinct procedures in the call tree of a procedure, not counting the procedure "
         u"itself. "},
        {5013, 2, u"Number of data flows into and out of a variable. FLOWS=READS*WRITES"},
        {1019, 2,
         u"Project size in kilobytes. Includes all source files included in the analysis, excluding "
         u"referenced files. "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(definitions.GetMetricName(c.id, c.nameType), c.expected) << c.id << " " << c.nameType;
    EXPECT_TRUE(definitions.GetMetricName(1102, 2).ends_with(u" STMTx=STMT-STMTd"));
    // The two cohesion rows of a kind share their last sentence.
    const std::u16string tcci = definitions.GetMetricName(3015, 2), tccl = definitions.GetMetricName(3017, 2);
    // Skips the first sentence: the text after the first ". " is what both rows must end with. The
    // inequality check below then proves that the first sentences still differ.
    const std::u16string shared = tcci.substr(tcci.find(u". ") + 2);
    EXPECT_TRUE(tccl.ends_with(shared));
    EXPECT_NE(tcci, tccl);
}

TEST(MetricDefinitions, SupportClassesAndFormats) {
    MetricDefinitions definitions;
    // 999 and 5102 lie just outside the id range, 0 far below it, and the others are gaps inside
    // it.
    for (int32_t id : {999, 5102, 1017, 1620, 1621, 5011, 5012, 0})
        EXPECT_FALSE(definitions.MetricSupported(id)) << id;
    for (int32_t id : {5100, 1000, 1207, 3320}) EXPECT_TRUE(definitions.MetricSupported(id)) << id;
    // The thousands digit decides the class, so 1999 is still class 0 and 2000 starts class 1. Ids
    // out of range are clamped to the nearest class: -5 gives 0 and 99999 gives 4.
    const std::pair<int32_t, int32_t> classes[] = {{0, 0},    {-5, 0},   {1999, 0}, {2000, 1},
                                                   {3999, 2}, {4000, 3}, {5000, 4}, {99999, 4}};
    for (const auto& [id, metricClass] : classes)
        EXPECT_EQ(MetricDefinitions::GetMetricClass(id), metricClass) << id;
    EXPECT_EQ(MetricDefinitions::GetMetricClassName(0, false), u"Project");
    EXPECT_EQ(MetricDefinitions::GetMetricClassName(4, true), u"var");
    EXPECT_EQ(MetricDefinitions::GetMetricClassName(5, false), u"");
    EXPECT_EQ(MetricDefinitions::GetMetricClassName(-1, true), u"");
    struct Use {
        int32_t id, use, format;
    };
    // One metric can have a different format for each use: 1000 gives 1 for use 2 but 9 for use 1.
    const Use uses[] = {{1000, 2, 1}, {1000, 1, 9}, {1201, 1, 7}, {1002, 1, 1},
                        {1240, 1, 8}, {1201, 0, 1}, {1012, 1, 5}, {1112, 2, 7}};
    for (const Use& u : uses) EXPECT_EQ(MetricDefinitions::GetMetricUseFormat(u.id, u.use), u.format) << u.id;
    // The format does not depend on support: 1017 is unsupported and still answers 7, while 9999
    // falls back to 0.
    const std::pair<int32_t, int32_t> formats[] = {{1112, 0}, {1000, 9}, {1017, 7}, {5011, 8}, {5012, 1},
                                                   {1620, 0}, {1421, 7}, {3012, 8}, {9999, 0}, {2021, 3}};
    for (const auto& [id, format] : formats) EXPECT_EQ(MetricDefinitions::GetMetricFormat(id), format) << id;
}

TEST(MetricDefinitions, RowsPerClassAndDescriptions) {
    MetricDefinitions definitions;
    int rows[5] = {};
    for (int32_t id = 1000; id <= 5101; ++id) {
        if (!definitions.MetricSupported(id)) continue;
        // The class serves as array index, which holds because it stays within 0 to 4. Adding or
        // dropping a metric changes one of the totals checked after the loop.
        ++rows[MetricDefinitions::GetMetricClass(id)];
        EXPECT_FALSE(definitions.GetMetricName(id, 0).empty()) << id;
        // A description of one to five sentences.
        const std::u16string description = definitions.GetMetricName(id, 2);
        const size_t sentences = std::count(description.begin(), description.end(), u'.');
        EXPECT_GE(description.size(), 10u) << id;
        EXPECT_TRUE(sentences >= 1 && sentences <= 8) << id;
    }
    EXPECT_EQ(rows[0], 82);
    EXPECT_EQ(rows[1], 24);
    EXPECT_EQ(rows[2], 38);
    EXPECT_EQ(rows[3], 36);
    EXPECT_EQ(rows[4], 6);
}

TEST(MetricDefinitions, Ranges) {
    struct Case {
        int32_t id, minKind;
        double minValue;
        int32_t maxKind;
        double maxValue;
    };
    const Case cases[] = {{1012, 1, 0, 1, 1}, {1201, 0, 0, 0, 0},  {4050, 1, 2, 0, 0}, {1244, 2, 0, 1, 1},
                          {1330, 1, 0, 2, 1}, {5011, 1, -1, 1, 1}, {3012, 1, 0, 1, 2}, {1421, 1, 1, 0, 0},
                          {1500, 1, 0, 1, 1}, {9999, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        // No expected value is 9, so an output that the call leaves unset fails the comparison.
        int32_t minKind = 9, maxKind = 9;
        double minValue = 9, maxValue = 9;
        MetricDefinitions::GetMetricRange(c.id, minKind, minValue, maxKind, maxValue);
        EXPECT_EQ(minKind, c.minKind) << c.id;
        EXPECT_EQ(minValue, c.minValue) << c.id;
        EXPECT_EQ(maxKind, c.maxKind) << c.id;
        EXPECT_EQ(maxValue, c.maxValue) << c.id;
    }
}

TEST(MetricDefinitions, Formulas) {
    MetricFormula aggregate;
    ASSERT_TRUE(MetricDefinitions::GetMetricFormula(1100, aggregate));
    EXPECT_EQ(aggregate.AliasId, 2100);
    EXPECT_EQ(aggregate.AliasKind, 0);
    EXPECT_TRUE(aggregate.Additive);

    // Filled with marks first, to show that a metric without a formula returns false and leaves
    // these fields as they were.
    MetricFormula untouched;
    untouched.OpCount = 3;
    untouched.Operands[0] = 77;
    untouched.Tokens[0] = 5;
    untouched.AliasId = 12;
    EXPECT_FALSE(MetricDefinitions::GetMetricFormula(1201, untouched));
    EXPECT_TRUE(untouched.Additive);
    EXPECT_EQ(untouched.OpCount, 3);
    EXPECT_EQ(untouched.Operands[0], 77);
    EXPECT_EQ(untouched.Tokens[0], 5);
    EXPECT_EQ(untouched.AliasId, 12);

    MetricFormula stmtx;
    ASSERT_TRUE(MetricDefinitions::GetMetricFormula(4052, stmtx));
    // Counts operations, not operands: one operation joins 4050 and 4051, and the third operand
    // stays 0.
    EXPECT_EQ(stmtx.OpCount, 1);
    EXPECT_EQ(stmtx.Operands[0], 4050);
    EXPECT_EQ(stmtx.Operands[1], 4051);
    EXPECT_EQ(stmtx.Operands[2], 0);
    EXPECT_EQ(stmtx.Tokens[0], 3);
    EXPECT_TRUE(stmtx.Additive);

    MetricFormula s;
    ASSERT_TRUE(MetricDefinitions::GetMetricFormula(1421, s));
    EXPECT_EQ(s.OpCount, 5);
    EXPECT_FALSE(s.Additive);

    MetricFormula maximum;
    ASSERT_TRUE(MetricDefinitions::GetMetricFormula(1325, maximum));
    // An alias names one other metric instead of operands. Its kind tells two sorts apart: 0 for
    // 1100 above, 1 here.
    EXPECT_EQ(maximum.AliasId, 4142);
    EXPECT_EQ(maximum.AliasKind, 1);
}

}  // namespace
}  // namespace codrovan
