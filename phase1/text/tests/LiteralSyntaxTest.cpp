/*
 * Checks the literal readers against tables in which each text comes with a version and its
 * expected answer. IsInDateLiteral is asked about a position counted from 1, GetLeadingNumber for
 * the length of the number that opens a text, 0 if there is none. The same text can be valid at
 * one version and not at another, so a case holds for its own version alone. The last test shows
 * the date rule at work in VBParse::SplitStatements.
 */
#include <gtest/gtest.h>

#include <string>

#include "phase1/text/LiteralSyntax.h"
#include "phase1/text/VBParse.h"

namespace codrovan {
namespace {

TEST(LiteralSyntax, DateLiterals) {
    const struct {
        std::u16string text;
        int version;
        bool valid;
    } cases[] = {
        {u"#1/2/2000#", 6, true},
        {u"#1/2/999#", 6, true},
        {u"#1/2/99#", 6, false},
        {u"#13/1/2000#", 6, false},
        {u"#01/2/2000#", 6, false},  // the classic reader takes no leading zero in month or day
        {u"#2/30/2000#", 6, false},
        {u"#2/29/2000#", 6, true},
        {u"#1-2-2000#", 6, false},
        {u"#2000-01-02#", 3, true},
        {u"#2000-01-02 10:30#", 3, true},
        {u"#1/2/2000#", 3, false},
        {u"#1/2/2000#", 9, true},
        {u"#1-2-2000#", 9, true},
        {u"#1-2/2000#", 9, false},
        {u"#1/1/0050#", 9, true},
        {u"#1/1/0000#", 9, false},
        {u"#10:30#", 6, true},
        {u"#10 PM#", 6, true},
        {u"#12 AM#", 9, true},
        {u"#12:30:15 pm#", 6, true},
        {u"#25:00#", 6, false},
        {u"#10:60#", 6, false},
        {u"#10.30#", 6, true},
        {u"#1/2/2000 3:04:05 PM#", 6, true},
        {u"#1/2/2000 10 PM#", 6, true},
        {u"##", 6, false},
        {u"# #", 6, false},
        {u"#1/1/2000 10:30:00#", 6, true},
    };
    // Position 2 is the unit after the opening mark, so the answer tells whether the text as a
    // whole passes as a date.
    for (const auto& c : cases)
        EXPECT_EQ(LiteralSyntax::IsInDateLiteral(c.text, 2, c.version), c.valid)
            << std::string(c.text.begin(), c.text.end()) << " v" << c.version;

    // The marks stand at 5 and 14 and do not count as inside; positions 6 to 13 do.
    const std::u16string code = u"x = #1/2/2000# + 1";
    for (int32_t p = 1; p <= static_cast<int32_t>(code.size()); ++p)
        EXPECT_EQ(LiteralSyntax::IsInDateLiteral(code, p, 6), p > 5 && p < 14) << p;
    EXPECT_FALSE(LiteralSyntax::IsInDateLiteral(u"Print #1, a: b", 12, 6));
}

// The length includes sign, prefix, exponent and type character: "12.5E-3# x" gives 8. A point
// without a digit after it is left out, so "12." gives 2.
TEST(LiteralSyntax, LeadingNumbers) {
    const struct {
        std::u16string text;
        int version;
        int32_t length;
    } cases[] = {
        {u"&H1F + x", 6, 4},   {u"&HFF& ", 6, 5}, {u"&O17", 6, 4},     {u"&17", 6, 3},   {u"&17", 9, 0},
        {u"&H1F^", 6, 4},      {u"&H1F^", 7, 5},  {u"&HFFUS", 10, 6},  {u"&HFFL", 9, 5}, {u"1", 6, 1},
        {u"12.5E-3# x", 6, 8}, {u"12.", 6, 2},    {u"-1.5 + 2", 6, 4}, {u"- 1", 6, 0},   {u".5!", 6, 3},
        {u"1.5", 9, 3},        {u"10UI", 10, 4},  {u"10D", 9, 3},      {u"1E5F", 9, 4},  {u"x", 6, 0},
        {u"&", 6, 0},          {u"+", 9, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LiteralSyntax::GetLeadingNumber(c.text, c.version), c.length)
            << std::string(c.text.begin(), c.text.end()) << " v" << c.version;
}

// The colons of a date literal's time split no statement; those after a file number do.
TEST(LiteralSyntax, StatementsSplitOutsideDateLiterals) {
    // If the two colons of the time split the text, there would be three statements.
    EXPECT_EQ(VBParse::SplitStatements(u"d = #1/1/2000 10:30:00#", 6).size(), 1u);
    EXPECT_EQ(VBParse::SplitStatements(u"Print #1, a: b", 6).size(), 2u);
}

}  // namespace
}  // namespace codrovan
