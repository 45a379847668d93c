/*
 * Pins down the results of the Visual Basic runtime functions for pattern matching, number parsing
 * and printing, comparison, rounding, formatting, dates and Windows-1252 characters. Most tests
 * run a table of inputs and expected results through one function and name the failing input in
 * the message. Failures of the functions arrive as VBError exceptions, which ErrorOf turns into
 * plain numbers that can be compared.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Utf.h"
#include "platform/VBError.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {
namespace {

using VBBuiltins::CompareMethod;

// Returns 0 when the call raises nothing, so an expected error number also proves that the call
// did raise. Exceptions of other types pass through and fail the test.
int ErrorOf(auto&& call) {
    try {
        call();
    } catch (const VBError& e) {
        return e.Number();
    }
    return 0;
}

TEST(VBBuiltinsLike, TableOfPatterns) {
    // The less obvious rows: empty brackets match no character at all, so "a[]" matches "a"; a
    // hyphen right after the opening bracket stands for itself; and "[#]*[#]" needs two number
    // signs, so a single one fails. "abcabd" against "*abd" makes the star give up its first try
    // at "abc" and go on to the later "abd".
    struct Case {
        const char16_t* text;
        const char16_t* pattern;
        CompareMethod compare;
        bool expected;
    } cases[] = {
        {u"Form1", u"Form#*", CompareMethod::Binary, true},
        {u"#12", u"[#]#*", CompareMethod::Binary, true},
        {u"-1 'True", u"-1*", CompareMethod::Binary, true},
        {u"ab", u"a[!b]", CompareMethod::Binary, false},
        {u"ac", u"a[!b]", CompareMethod::Binary, true},
        {u"aBBBa", u"a*a", CompareMethod::Binary, true},
        {u"F", u"[A-Z]", CompareMethod::Binary, true},
        {u"f", u"[A-Z]", CompareMethod::Binary, false},
        {u"f", u"[A-Z]", CompareMethod::Text, true},
        {u"FORM1", u"form#", CompareMethod::Text, true},
        {u"FORM1", u"form#", CompareMethod::Binary, false},
        {u"a2a", u"a#a", CompareMethod::Binary, true},
        {u"aaa", u"a#a", CompareMethod::Binary, false},
        {u"abc", u"a?c", CompareMethod::Binary, true},
        {u"ac", u"a?c", CompareMethod::Binary, false},
        {u"", u"*", CompareMethod::Binary, true},
        {u"", u"", CompareMethod::Binary, true},
        {u"x", u"", CompareMethod::Binary, false},
        {u"a", u"a[]", CompareMethod::Binary, true},
        {u"a-", u"a[-z]", CompareMethod::Binary, true},
        {u"*", u"[*]", CompareMethod::Binary, true},
        {u"x", u"[*]", CompareMethod::Binary, false},
        {u"cmdOK_Click", u"*_Click", CompareMethod::Binary, true},
        {u"#1/2/2000#", u"[#]*[#]", CompareMethod::Binary, true},
        {u"#", u"[#]*[#]", CompareMethod::Binary, false},
        {u"PM", u"[apAP][mM]", CompareMethod::Binary, true},
        {u"\u00e9t\u00e9", u"\u00c9T\u00c9", CompareMethod::Text, true},
        {u"aXbXc", u"a*b*c", CompareMethod::Binary, true},
        {u"abcabd", u"*abd", CompareMethod::Binary, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VBBuiltins::Like(c.text, c.pattern, c.compare), c.expected)
            << ToUtf8(c.text) << " Like " << ToUtf8(c.pattern);
}

TEST(VBBuiltinsLike, UnclosedBracketIsInvalidPattern) {
    EXPECT_EQ(ErrorOf([] { VBBuiltins::Like(u"a", u"[a"); }), 93);
    // The bracket is closed here, but a range that runs backwards raises the same error.
    EXPECT_EQ(ErrorOf([] { VBBuiltins::Like(u"a", u"[z-a]"); }), 93);
}

TEST(VBBuiltinsLike, LongTextStaysLinear) {
    std::u16string text(100000, u'a');
    // The text has no "b", so the match must fail, and a matcher that retried every split among
    // the four stars would take far too long over 100000 letters. No time is measured: a slow
    // matcher shows as a test that hardly ends.
    EXPECT_FALSE(VBBuiltins::Like(text, u"*a*a*a*b"));
}

TEST(VBBuiltinsVal, TableOfTexts) {
    // Hexadecimal texts take the sign of the smallest type that holds them: &HFFFF fills 16 bits
    // and is -1, while a closing & makes it a 32-bit number, 65535. &HFFFFFFFF fills 32 bits and
    // is -1 either way. Blanks, tabs and line feeds are skipped even between digits, so "1 2 3" is
    // 123, and reading stops at the first character that does not fit, so "1,000" is 1.
    struct Case {
        const char16_t* text;
        double expected;
    } cases[] = {
        {u"&HFFFF", -1},
        {u"&HFFFF&", 65535},
        {u"&H10000", 65536},
        {u"&HFFFFFFFF", -1},
        {u"&HFFFFFFFF&", -1},
        {u"&O17", 15},
        {u"&17", 15},
        {u"&", 0},
        {u"&hff", -1 + 256},
        {u"  12", 12},
        {u"1 2 3", 123},
        {u"1.5E3", 1500},
        {u"1.5D3", 1500},
        {u"1e", 1},
        {u".5", 0.5},
        {u"-3.25x", -3.25},
        {u"1.2.3", 1.2},
        {u"abc", 0},
        {u"", 0},
        {u"+7", 7},
        {u"2147483648", 2147483648.0},
        {u"\t-\n4", -4},
        {u"1,000", 1},
        {u"-", 0},
        {u"-120", -120},
        {u"123456789012345", 123456789012345.0},
        {u"12345678901234567890", 12345678901234567890.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(VBBuiltins::Val(c.text), c.expected) << ToUtf8(c.text);
    // The table cannot show this, because a comparison of doubles takes 0 and -0 as equal.
    EXPECT_TRUE(std::signbit(VBBuiltins::Val(u"-0")));
}

TEST(VBBuiltinsVal, OverflowRaisesSix) {
    // 1E400 is beyond the range of a double, and the hexadecimal number below needs 33 bits where
    // 32 are the limit.
    EXPECT_EQ(ErrorOf([] { VBBuiltins::Val(u"1E400"); }), 6);
    EXPECT_EQ(ErrorOf([] { VBBuiltins::Val(u"&H100000000"); }), 6);
    // The same numbers read from a file are nothing; the others what Val gives.
    EXPECT_EQ(VBBuiltins::ValOrNothing(u"1E400"), std::nullopt);
    EXPECT_EQ(VBBuiltins::ValOrNothing(u"&H100000000"), std::nullopt);
    EXPECT_EQ(VBBuiltins::ValOrNothing(u" 12.5x"), 12.5);
    EXPECT_EQ(VBBuiltins::ValOrNothing(u"&HFFFF"), -1.0);
    // A text without a number still gives 0; an empty result stands for overflow, not for a lack
    // of digits.
    EXPECT_EQ(VBBuiltins::ValOrNothing(u"abc"), 0.0);
}

TEST(VBBuiltinsStr, TableOfNumbers) {
    // Str puts a blank where a minus sign would stand and drops the zero before the point;
    // NumberText does neither. A Double is shown with up to 15 significant digits, so 0.1 + 0.2
    // prints as .3, and a Single with up to 7, so 12345678 becomes 1.234568E+07. The switch to an
    // exponent comes at 1E+15 for large Doubles and between 0.0001 and 0.00001 for small ones.
    struct Case {
        double value;
        bool single;
        const char16_t* str;
        const char16_t* text;
    } cases[] = {
        {1E+20, false, u" 1E+20", u"1E+20"},
        {0, false, u" 0", u"0"},
        {5, false, u" 5", u"5"},
        {-5, false, u"-5", u"-5"},
        {0.5, false, u" .5", u"0.5"},
        {-0.5, false, u"-.5", u"-0.5"},
        {0.0001, false, u" .0001", u"0.0001"},
        {0.00001, false, u" 1E-05", u"1E-05"},
        {123456789012345.0, false, u" 123456789012345", u"123456789012345"},
        {1E+15, false, u" 1E+15", u"1E+15"},
        {1.5E+300, false, u" 1.5E+300", u"1.5E+300"},
        {3.14159265358979, false, u" 3.14159265358979", u"3.14159265358979"},
        {0.1 + 0.2, false, u" .3", u"0.3"},
        {static_cast<float>(0.1), true, u" .1", u"0.1"},
        {static_cast<float>(1234567.0), true, u" 1234567", u"1234567"},
        {static_cast<float>(12345678.0), true, u" 1.234568E+07", u"1.234568E+07"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VBBuiltins::Str(c.value, c.single), c.str);
        EXPECT_EQ(VBBuiltins::NumberText(c.value, c.single), c.text);
    }
}

TEST(VBBuiltinsStrComp, BinaryAndText) {
    // Without a method the comparison goes by character code, and "a" (97) comes after "A" (65).
    EXPECT_EQ(VBBuiltins::StrComp(u"abc", u"ABC"), 1);
    EXPECT_EQ(VBBuiltins::StrComp(u"abc", u"ABC", CompareMethod::Text), 0);
    EXPECT_EQ(VBBuiltins::StrComp(u"ab", u"abc", CompareMethod::Text), -1);
    EXPECT_EQ(VBBuiltins::StrComp(u"b", u"A", CompareMethod::Text), 1);
    EXPECT_EQ(VBBuiltins::StrComp(u"\u00e4", u"\u00c4", CompareMethod::Text), 0);
    EXPECT_EQ(VBBuiltins::StrComp(u"", u""), 0);
}

TEST(VBBuiltinsIsNumeric, TableOfTexts) {
    // Unlike Val, which takes what it can from the start, the whole text must be a number here:
    // "1e" and "1.2.3" fail although Val reads 1 and 1.2 from them. On the other hand "1,000"
    // passes with its group separator, and so does a minus sign at the end.
    struct Case {
        const char16_t* text;
        bool expected;
    } cases[] = {{u"12", true},   {u" 12 ", true}, {u"-1.5", true}, {u"1e5", true},    {u"1e", false},
                 {u"&H1F", true}, {u"&HZ", false}, {u"", false},    {u"abc", false},   {u"1,000", true},
                 {u".5", true},   {u"-", false},   {u"5-", true},   {u"1.2.3", false}, {u"&O17", true}};
    for (const auto& c : cases) EXPECT_EQ(VBBuiltins::IsNumeric(c.text), c.expected) << ToUtf8(c.text);
}

TEST(VBBuiltinsConversions, RoundHalfToEvenAndOverflow) {
    EXPECT_EQ(VBBuiltins::CInt(2.5), 2);
    EXPECT_EQ(VBBuiltins::CInt(3.5), 4);
    EXPECT_EQ(VBBuiltins::CInt(-2.5), -2);
    EXPECT_EQ(VBBuiltins::CInt(32767.4), 32767);
    // The range is checked after rounding: -32768.5 goes to the even -32768 and fits, while
    // 32767.5 goes to 32768 and overflows.
    EXPECT_EQ(VBBuiltins::CInt(-32768.5), -32768);
    EXPECT_EQ(VBBuiltins::CLng(2147483647.0), 2147483647);
    EXPECT_EQ(VBBuiltins::CLng(0.5), 0);
    EXPECT_EQ(VBBuiltins::CLng(1.5), 2);
    EXPECT_EQ(VBBuiltins::CByte(255.4), 255);
    EXPECT_EQ(ErrorOf([] { VBBuiltins::CInt(40000); }), 6);
    EXPECT_EQ(ErrorOf([] { VBBuiltins::CInt(32767.5); }), 6);
    EXPECT_EQ(ErrorOf([] { VBBuiltins::CLng(2147483648.0); }), 6);
    EXPECT_EQ(ErrorOf([] { VBBuiltins::CByte(-1); }), 6);
    try {
        VBBuiltins::CInt(40000);
    } catch (const VBError& e) {
        EXPECT_EQ(e.Description(), "Overflow");
    }
}

TEST(VBBuiltinsFormat, NumberPatterns) {
    // Up to four sections divided by semicolons serve positive, negative, zero and further values.
    // With "#;;-;" the empty second section falls back to the first, so -3 prints as "-3", while
    // in "0;(0)" the section itself has to show the sign. A comma after the last digit place
    // divides by 1000: 1234567 becomes 1,235. A value that rounds to zero loses its minus sign, as
    // -0.001 does.
    struct Case {
        double value;
        const char16_t* pattern;
        const char16_t* expected;
    } cases[] = {
        {0.25, u"0%", u"25%"},
        {1, u"0%", u"100%"},
        {0.125, u"0%", u"12%"},  // halves to even
        {0, u"0%", u"0%"},
        {1234567, u"#,###", u"1,234,567"},
        {123, u"#,###", u"123"},
        {0, u"#,###", u""},
        {0, u"#,##0", u"0"},
        {1234, u"#,##0", u"1,234"},
        {-1234, u"#,##0", u"-1,234"},
        {1234.5, u"0.00", u"1234.50"},
        {0.005, u"0.00", u"0.01"},
        {2.345, u"0.00", u"2.35"},
        {3.14159, u"0.0000", u"3.1416"},
        {1.5, u"0.0##", u"1.5"},
        {1.23456, u"0.0##", u"1.235"},
        {2, u"0.0##", u"2.0"},
        {31415.9265, u"0", u"31416"},
        {5, u"#", u"5"},
        {0, u"#", u""},
        {5, u"#;;-;", u"5"},
        {0, u"#;;-;", u"-"},
        {-3, u"#;;-;", u"-3"},
        {-3, u"0;(0)", u"(3)"},
        {12345, u"0.00E+00", u"1.23E+04"},
        {0.00012, u"0.0E-00", u"1.2E-04"},
        {1234567, u"#,##0,", u"1,235"},
        {5, u"\\#0", u"#5"},
        {5, u"\"n=\"0", u"n=5"},
        {1234.5, u"Standard", u"1,234.50"},
        {0.5, u"Percent", u"50.00%"},
        {-1234.5, u"Currency", u"($1,234.50)"},
        {1.5, u"", u"1.5"},
        {1, u"Yes/No", u"Yes"},
        {0.5, u"#.##", u".5"},
        {-0.001, u"0.00", u"0.00"},
    };
    // Both sides are turned into UTF-8 so that a failure prints readable text.
    for (const auto& c : cases)
        EXPECT_EQ(ToUtf8(VBBuiltins::Format(c.value, c.pattern)), ToUtf8(c.expected))
            << c.value << " " << ToUtf8(c.pattern);
}

TEST(VBBuiltinsFormat, DatePatterns) {
    // A date is a day number plus the fraction of the day gone by; 15:04:05 is 54245 of 86400
    // seconds.
    const double date = VBBuiltins::DateSerial(2000, 1, 2) + VBBuiltins::TimeSerial(15, 4, 5);
    // The letters mm mean the month, but minutes when they follow an hour, so one pattern can hold
    // both. Hours run to 23 unless the pattern has an AM/PM mark, which turns 15 into 3. The last
    // row is a day before 1899: its negative number is a whole day with the fraction still counted
    // forward, so a quarter gives 06:00.
    struct Case {
        double value;
        const char16_t* pattern;
        const char16_t* expected;
    } cases[] = {
        {date, u"yyyy-mm-dd", u"2000-01-02"},
        {date, u"yyyy-mm-dd hh\\:mm\\:ss", u"2000-01-02 15:04:05"},
        {date, u"m\\/d\\/yyyy", u"1/2/2000"},
        {date, u"m\\/d\\/yyyy h\\:nn\\:ss AM/PM", u"1/2/2000 3:04:05 PM"},
        {date, u"\\#m\\/d\\/yyyy h:mm:ss\\#", u"#1/2/2000 15:04:05#"},
        {date, u"\\#yyyy-mm-dd\\#", u"#2000-01-02#"},
        {date, u"YYYYMMDDHHmmSS", u"20000102150405"},
        {date, u"Short Date", u"1/2/2000"},
        {date, u"Long Date", u"Sunday, January 2, 2000"},
        {date, u"Short Time", u"15:04"},
        {date, u"General Date", u"1/2/2000 3:04:05 PM"},
        {date, u"dd-mmm-yy", u"02-Jan-00"},
        {date, u"h:mm am/pm", u"3:04 pm"},
        {date, u"h A/P", u"3 P"},
        {date, u"q w y", u"1 1 2"},
        {0.5, u"\\#h:mm:ss\\#", u"#12:00:00#"},
        {0, u"c", u"12/30/1899"},
        {VBBuiltins::DateSerial(1800, 1, 1) - 0.25, u"yyyy-mm-dd hh:nn", u"1800-01-01 06:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToUtf8(VBBuiltins::Format(c.value, c.pattern)), ToUtf8(c.expected)) << ToUtf8(c.pattern);
}

TEST(VBBuiltinsDates, SerialNumbers) {
    EXPECT_EQ(VBBuiltins::DateSerial(1899, 12, 30), 0);
    EXPECT_EQ(VBBuiltins::DateSerial(2000, 1, 1), 36526);
    EXPECT_EQ(VBBuiltins::DateSerial(100, 1, 1), VBBuiltins::kMinDate);
    EXPECT_EQ(VBBuiltins::DateSerial(9999, 12, 31), 2958465);
    // DateSerial carries a month of 13 into the next year, whereas IsValidDate refuses parts that
    // do not exist as given.
    EXPECT_EQ(VBBuiltins::DateSerial(2000, 13, 1), VBBuiltins::DateSerial(2001, 1, 1));
    EXPECT_TRUE(VBBuiltins::IsValidDate(2000, 2, 29));
    EXPECT_FALSE(VBBuiltins::IsValidDate(1900, 2, 29));
    EXPECT_FALSE(VBBuiltins::IsValidDate(2000, 2, 30));
    EXPECT_FALSE(VBBuiltins::IsValidDate(99, 1, 1));
    // The whole part, -1, is the day before 30 December 1899, and the .25 is six hours into that
    // day, not six hours back from it.
    VBBuiltins::DateParts p = VBBuiltins::SplitDate(-1.25);
    EXPECT_EQ(p.year, 1899);
    EXPECT_EQ(p.month, 12);
    EXPECT_EQ(p.day, 29);
    EXPECT_EQ(p.hour, 6);
    EXPECT_EQ(VBBuiltins::SplitDate(36526).weekday, 7);  // 1 January 2000 was a Saturday
}

TEST(VBBuiltinsAnsi, Windows1252) {
    EXPECT_EQ(VBBuiltins::AnsiToChar(0x80), u'\u20ac');
    EXPECT_EQ(VBBuiltins::AnsiToChar(0x41), u'A');
    // Windows-1252 assigns no character to this byte, so it maps to the control character of the
    // same number.
    EXPECT_EQ(VBBuiltins::AnsiToChar(0x81), u'\u0081');
    EXPECT_EQ(VBBuiltins::CharToAnsi(u'\u20ac'), 0x80);
    EXPECT_EQ(VBBuiltins::CharToAnsi(u'\u00e9'), 0xE9);
    // A character the code page lacks becomes a question mark, code 63.
    EXPECT_EQ(VBBuiltins::CharToAnsi(u'\u65e5'), 63);
}

}  // namespace
}  // namespace codrovan
