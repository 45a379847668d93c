// The shared report helpers: range labels, value bars and the character-use section as the
// report facade hands it to a device.
#include <gtest/gtest.h>

#include "devices/formats/tests/ReportTestSupport.h"
#include "tables/metricdata/CStats.h"
#include "tables/reporthelpers/ReportHelpers.h"
#include "vbruntime/ReportSink.h"
#include "vbruntime/Symbols.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;

// Equal ends collapse to a single label, but the comparison is case-sensitive, so "a" to "A" stays
// a range. An empty upper end leaves the range open, with the dash last.
TEST(ReportHelpers, FormatRange) {
    struct Case {
        int codePage;
        const char16_t *from, *to, *range;
    };
    for (const Case& c : {Case{1252, u"3", u"3", u"3"}, Case{1252, u"3", u"", u"3\u2013"},
                          Case{1252, u"1", u"10", u"1\u201310"}, Case{1252, u"a", u"A", u"a\u2013A"},
                          Case{437, u"1", u"10", u"1-10"}}) {
        // The dash comes from the current symbols, so the code page must be selected before
        // formatting: 1252 gives an en dash, 437 a plain hyphen.
        Symbols::InitSymbols(c.codePage);
        EXPECT_EQ(Report::FormatRange(c.from, c.to), c.range) << c.codePage << " " << ToUtf8(c.from);
    }
    // The selected symbols outlive the test, so the default set is put back for the tests that
    // follow.
    Symbols::InitSymbols();
}

TEST(ReportHelpers, ListMarkers) {
    EXPECT_EQ(Report::ListMarker(), u"> ");
    Symbols::InitSymbols(1252);
    EXPECT_EQ(Report::InboundListMarker(), u"\u2013 ");
    // Shift JIS has no en dash.
    Symbols::InitSymbols(932);
    EXPECT_EQ(Report::InboundListMarker(), u"- ");
    Symbols::InitSymbols();
}

// Digits serve 1 to 9, then A to Z for 10 to 35 and a to z for 36 to 61. From 62 on the label is
// the character with code number + 130: 62 gives 192 (U+00C0) and 126 gives 256 (U+0100). The last
// label is U+FFFF; a larger number, zero or a negative one gives an empty label.
TEST(ReportHelpers, ShortNumberLabel) {
    struct Case {
        int32_t number;
        const char16_t* label;
    };
    for (const Case& c :
         {Case{1, u"1"}, Case{9, u"9"}, Case{10, u"A"}, Case{35, u"Z"}, Case{36, u"a"}, Case{61, u"z"},
          Case{62, u"\u00c0"}, Case{63, u"\u00c1"}, Case{125, u"\u00ff"}, Case{126, u"\u0100"}, Case{0, u""},
          Case{-5, u""}, Case{0xFFFF - 130, u"\uffff"}, Case{0xFFFF, u""}}) {
        EXPECT_EQ(Report::ShortNumberLabel(c.number), c.label) << c.number;
    }
}

// The width is a minimum: shorter text is padded on the left, longer text is kept whole and never
// cut. A number is formatted first and padded after, so 2.5 becomes the four characters "2.50" and
// gets two blanks.
TEST(ReportHelpers, FormatRightAligned) {
    EXPECT_EQ(Report::FormatRightAligned(int64_t{12}, 5), u"   12");
    EXPECT_EQ(Report::FormatRightAligned(u"abcdef", 5), u"abcdef");
    EXPECT_EQ(Report::FormatRightAligned(u"abcde", 5), u"abcde");
    EXPECT_EQ(Report::FormatRightAligned(u"x", 0), u"x");
    EXPECT_EQ(Report::FormatRightAligned(2.5, 6, u"0.00"), u"  2.50");
    EXPECT_EQ(Report::FormatRightAligned(int64_t{-7}, 255), std::u16string(253, u' ') + u"-7");
}

// The star count is ratio times width with halves rounded up: 0.5 * 5 = 2.5 gives 3, where
// rounding to even would give 2. A negative ratio gives an empty bar.
TEST(ReportHelpers, StarBar) {
    struct Case {
        double ratio;
        int32_t width;
        size_t stars;
    };
    for (const Case& c : {Case{0.5, 5, 3}, Case{0.49, 5, 2}, Case{0, 5, 0}, Case{1, 20, 20},
                          Case{0.025, 20, 1}, Case{0.024, 20, 0}, Case{-1, 20, 0}}) {
        EXPECT_EQ(Report::StarBar(static_cast<float>(c.ratio), c.width), std::u16string(c.stars, u'*'))
            << c.ratio << " " << c.width;
    }
}

TEST(ReportHelpers, ValueBar) {
    CStats counts;
    counts.Init(4, false);
    // ValueBar numbers the values from 1 in the order they are added here, and scales each against
    // the maximum, 30.
    for (double v : {10.0, 30.0, 0.0, 15.0}) counts.AddValue(v);
    counts.CalcStats();
    EXPECT_EQ(Report::ValueBar(counts, 1, 20), std::u16string(7, u'*'));   // 6.67 stars
    EXPECT_EQ(Report::ValueBar(counts, 2, 20), std::u16string(20, u'*'));  // the maximum
    EXPECT_EQ(Report::ValueBar(counts, 3, 20), u"");
    EXPECT_EQ(Report::ValueBar(counts, 4, 20), std::u16string(10, u'*'));  // exactly half
    EXPECT_EQ(Report::ValueBar(counts, 4, 5), std::u16string(3, u'*'));    // 2.5 rounds up
    CStats small;
    small.Init(1, false);
    small.AddValue(0.4);  // the maximum rounds to 0
    small.CalcStats();
    EXPECT_EQ(Report::ValueBar(small, 1, 20), u"");
}

TEST_F(ReportTest, CharacterUse) {
    Record(DeviceClass::XDisplay);
    StdOutModule::StartReport(0);
    Report::CharacterFlags flags;
    flags.set(u'a').set(u'b').set(0xE9);
    Report::ReportCharacterUse(ReportSink::Current(), flags);
    // StartReport may record calls of its own, so the comparison starts at the first heading. If
    // that call is missing, the result is empty and the expectation fails.
    auto from = [&](const std::string& first) {
        auto it = std::find(calls.begin(), calls.end(), first);
        return S(it, calls.end());
    };
    EXPECT_EQ(from("Bold(1)"), (S{"Bold(1)", "PrintLine(ASCII)", "Bold(0)", "PrintLine(ab)", "Bold(1)",
                                  "PrintLine(Non-ASCII)", "Bold(0)", "PrintLine(\u00e9)"}));

    calls.clear();
    Report::CharacterFlags many;
    for (char16_t c = 0x400; c < 0x400 + 100; ++c) many.set(c);
    // Codes 0x21 and 0x7E lie far apart and print on a line each, while the neighbours a and b
    // above shared one. The 100 characters from 0x400 break after 64 of them, at 0x440, leaving 36
    // for the second line.
    many.set(u'!').set(u'~');
    Report::ReportCharacterUse(ReportSink::Current(), many);
    std::u16string first, second;
    for (char16_t c = 0x400; c < 0x440; ++c) first += c;
    for (char16_t c = 0x440; c < 0x464; ++c) second += c;
    EXPECT_EQ(from("Bold(1)"), (S{"Bold(1)", "PrintLine(ASCII)", "Bold(0)", "PrintLine(!)", "PrintLine(~)",
                                  "Bold(1)", "PrintLine(Non-ASCII)", "Bold(0)",
                                  "PrintLine(" + ToUtf8(first) + ")", "PrintLine(" + ToUtf8(second) + ")"}));
}

TEST_F(ReportTest, PrintIndentedBlock) {
    Record(DeviceClass::XDisplay);
    StdOutModule::StartReport(0);
    calls.clear();
    // Indents 4, 6 and 2 print with 0, 2 and 0 blanks; blank lines and trailing blanks go; a tab
    // counts as one blank.
    Report::PrintIndentedBlock(ReportSink::Current(),
                               u"    ' First\r\n      ' Second  \r\n\r\n   \r\n  ' Third\r\n\t   ' Tab");
    // The first line's indent, 4, is the base and not the smallest one: 6 leaves 2 blanks, while 2
    // would give -2 and prints with none. A tab and three blanks count as 4.
    EXPECT_EQ(calls,
              (S{"PrintLine(' First)", "PrintLine(  ' Second)", "PrintLine(' Third)", "PrintLine(' Tab)"}));
    calls.clear();
    Report::PrintIndentedBlock(ReportSink::Current(), u"\t\tA\r\n\t\t\tB\r\n");
    EXPECT_EQ(calls, (S{"PrintLine(A)", "PrintLine( B)"}));
    calls.clear();
    Report::PrintIndentedBlock(ReportSink::Current(), u"  \r\n ");
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace codrovan
