// Report phrases of one database and of two, on databases written here.
#include <gtest/gtest.h>

#include "platform/Utf.h"
#include "tallyscope/htmlreports/MetricRetriever.h"
#include "tallyscope/htmlreports/tests/ReportDatabases.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {
namespace {

using testing::MtxClass;

// Alpha: three files and three procedures; Beta (the comparison) has five long procedures and
// meaningful comments, which Alpha lacks.
void AddDatabases(testing::ReportCatalogue& catalogue) {
    // Added first, so it is database 1 below. Values belong to the names by position: b.bas has
    // 1200 for metric 2001 and 70 for 2034.
    catalogue.Add(
        "alpha.mtx",
        testing::BuildMtx(
            "Alpha", "2024-05-06",
            {MtxClass{0, {""}, {{1002, {1250}}}},
             MtxClass{1,
                      {"a.bas", "b.bas", "c.frm"},
                      {{2001, {100, 1200, 50}}, {2034, {60, 70, 3}}, {2035, {60, 1, 2}}, {2036, {0, 0, 0}}}},
             MtxClass{3, {"p", "q", "r"}, {{4001, {10, 80, 20}}, {4120, {1, 2, 3}}}}}));
    // Database 2. It has no values for 2034 to 2036, which gives the "vs. N/A" phrases, while 1015
    // exists only here.
    catalogue.Add("beta.mtx", testing::BuildMtx(
                                  "Beta", "2024-06-01",
                                  {MtxClass{0, {""}, {{1002, {900}}, {1015, {30}}}},
                                   MtxClass{1, {"a.bas"}, {{2001, {900}}}},
                                   MtxClass{3,
                                            {"p", "q", "r", "s", "t"},
                                            {{4001, {70, 80, 90, 100, 200}}, {4120, {11, 12, 25, 3, 4}}}}}));
}

// One call of GetRangeCount and its two expected results. The table below fills the members by
// position, so their order must not change without it.
struct Phrase {
    int32_t metric;
    double low, high;
    bool openMax;
    const char16_t* noun;
    bool sentence;
    const char16_t* verb;
    bool capital;
    const char16_t* one;  // with the first database alone
    const char16_t* two;  // compared with the second
};

// Asks for each phrase twice, from a retriever with Alpha alone and from one that compares it with
// Beta. The table covers none, one and several, the verb forms that go with them, and metrics
// missing on either side.
TEST(MetricRetriever, SentencesOfOneDatabaseAndOfTwo) {
    testing::ReportCatalogue catalogue;
    AddDatabases(catalogue);
    MetricRetriever one(catalogue.Services()), two(catalogue.Services());
    ASSERT_TRUE(one.Initialize(1, 0));
    ASSERT_TRUE(two.Initialize(1, 2));
    EXPECT_EQ(one.GetReader2(), nullptr);
    ASSERT_NE(two.GetReader2(), nullptr);
    const std::u16string vs = u" <SPAN CLASS=\"alt\">(vs. ";
    // Noun and verb follow the first database's count only. For 4001 from 67 up, Alpha has just
    // the 80 while all five Beta procedures qualify, and the phrase still reads "1 (vs. 5)
    // procedure that exceeds". For 2001 from 1001 up, Alpha's 1200 counts and Beta's 900 does not,
    // hence "1 (vs. 0) file".
    const Phrase phrases[] = {
        {2001, 0, 1e99, false, u"file", true, u"", false, u"There are 3 files",
         u"There are 3 <SPAN CLASS=\"alt\">(vs. 1)</SPAN> files"},
        {2001, 1001, 1e99, false, u"file", true, u"", false, u"There is 1 file",
         u"There is 1 <SPAN CLASS=\"alt\">(vs. 0)</SPAN> file"},
        {2001, 5000, 1e99, false, u"file", true, u"", false, u"There are no files",
         u"There are no <SPAN CLASS=\"alt\">(vs. 0)</SPAN> files"},
        {4001, 67, 1e99, false, u"procedure", true, u"that exceed", true,
         u"There is 1 procedure that exceeds",
         u"There is 1 <SPAN CLASS=\"alt\">(vs. 5)</SPAN> procedure that exceeds"},
        {2034, 51, 1e99, false, u"file", false, u"have", true, u"2 files have",
         u"2 <SPAN CLASS=\"alt\">(vs. N/A)</SPAN> files have"},
        {2035, 51, 1e99, false, u"file", false, u"declare", true, u"1 file declares",
         u"1 <SPAN CLASS=\"alt\">(vs. N/A)</SPAN> file declares"},
        {2036, 51, 1e99, false, u"file", false, u"have", true, u"No file has",
         u"No <SPAN CLASS=\"alt\">(vs. N/A)</SPAN> file has"},
        {2036, 51, 1e99, false, u"file", false, u"declare", false, u"no file declares",
         u"no <SPAN CLASS=\"alt\">(vs. N/A)</SPAN> file declares"},
        {4120, 11, 20, false, u"moderate risk procedure", false, u"", false, u"no moderate risk procedures",
         u"no <SPAN CLASS=\"alt\">(vs. 2)</SPAN> moderate risk procedures"},
        // Half-open: 80 is not below 80.
        {4001, 20, 80, true, u"procedure", false, u"", false, u"1 procedure",
         u"1 <SPAN CLASS=\"alt\">(vs. 1)</SPAN> procedure"},
        {2034, 0, 5, false, u"class", false, u"have", false, u"1 class has",
         u"1 <SPAN CLASS=\"alt\">(vs. N/A)</SPAN> class has"},
        // A metric only the comparison has.
        {1015, 0, 1e99, false, u"comment", true, u"", false, u"There are N/A comments",
         u"There are N/A <SPAN CLASS=\"alt\">(vs. 1)</SPAN> comments"},
    };
    for (const Phrase& p : phrases) {
        // Compared as UTF-8, so that a failure prints readable text.
        EXPECT_EQ(ToUtf8(one.GetRangeCount(p.metric, p.low, p.high, p.openMax, p.noun, p.sentence, p.verb,
                                           p.capital)),
                  ToUtf8(p.one));
        EXPECT_EQ(ToUtf8(two.GetRangeCount(p.metric, p.low, p.high, p.openMax, p.noun, p.sentence, p.verb,
                                           p.capital)),
                  ToUtf8(p.two));
    }
    // Alpha lacks this metric, so its value is "N/A" alone, and beside Beta's 30 in the
    // comparison. The range count above gives "vs. 1" for the same metric, because it counts
    // values and does not show them.
    EXPECT_EQ(ToUtf8(one.GetValue(1015, 0)), "N/A");
    EXPECT_EQ(ToUtf8(two.GetValue(1015, 0)), "N/A" + ToUtf8(vs) + "30)</SPAN>");
    // A project value of 1250 is shown whole, with a thousands separator.
    EXPECT_EQ(ToUtf8(one.GetValue(1002, 0)), "1,250");
    // A metric with several values is shown as its average: Alpha has (100 + 1200 + 50) / 3 = 450
    // and Beta has the single value 900.
    EXPECT_EQ(ToUtf8(two.GetValue(2001, 0)), "450.0" + ToUtf8(vs) + "900.0)</SPAN>");
}

// The catalogue holds databases 1 and 2 only, so 3 is unknown as the first and 9 as the second.
TEST(MetricRetriever, InitializeFailsForADatabaseNotInTheCatalogue) {
    testing::ReportCatalogue catalogue;
    AddDatabases(catalogue);
    MetricRetriever bad(catalogue.Services()), badSecond(catalogue.Services());
    EXPECT_FALSE(bad.Initialize(3, 0));
    // A good first database is not enough: an unknown second one makes the whole call fail.
    EXPECT_FALSE(badSecond.Initialize(1, 9));
    // An unusable object answers without failing.
    EXPECT_EQ(bad.GetValue(1002, 0), u"N/A");
    // The noun stays in the plural after "N/A", as it does after "no".
    EXPECT_EQ(bad.GetRangeCount(2001, 0, 1, false, u"file", true, u"", false), u"There are N/A files");
}

}  // namespace
}  // namespace codrovan
