/*
 * Checks how FormatNum writes plain numbers, grouped thousands, percentages and short dates. The
 * functions round halves differently, so the tables include values that lie exactly on a half.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "vbruntime/FormatNum.h"

namespace codrovan {
namespace {

TEST(FormatNum, FormatFixed) {
    struct Case {
        double number;
        int32_t decimals;
        const char16_t* text;
    };
    // 11 * 0.7 comes out slightly below 7.7 in binary and must still print as 7.7. Halves go to
    // the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    for (const Case& c :
         {Case{(10 + 1) * 0.7, 1, u"7.7"}, Case{(9 + 1) * 0.7, 1, u"7.0"}, Case{5.5454, 1, u"5.5"},
          Case{0.05, 2, u"0.05"}, Case{-3.25, 3, u"-3.250"}, Case{2.5, 0, u"2"}, Case{3.5, 0, u"4"},
          Case{1234567.0, 0, u"1234567"}, Case{0, 1, u"0.0"}}) {
        EXPECT_EQ(FormatNum::FormatFixed(c.number, c.decimals), c.text) << c.number << " " << c.decimals;
    }
}

TEST(FormatNum, FormatThousands) {
    struct Case {
        double value;
        const char16_t* zero;
        const char16_t* text;
    };
    // Here halves go away from zero, so 2.5 gives 3 and -2.5 gives -3. The replacement text for
    // zero is chosen after rounding: 0.4 gives it too, and -0.4 never shows as -0.
    for (const Case& c : {Case{1234567, u"", u"1,234,567"}, Case{0, u"", u""}, Case{0, u"0", u"0"},
                          Case{999, u"", u"999"}, Case{1000, u"", u"1,000"}, Case{-1234, u"", u"-1,234"},
                          Case{2.5, u"", u"3"}, Case{-2.5, u"", u"-3"}, Case{0.4, u"none", u"none"},
                          Case{-0.4, u"", u""}, Case{123456789012.0, u"", u"123,456,789,012"}}) {
        EXPECT_EQ(FormatNum::FormatThousands(c.value, c.zero), c.text) << c.value;
    }
}

TEST(FormatNum, FormatPercent) {
    struct Case {
        double fraction;
        bool plus;
        const char16_t* text;
    };
    // Below 2 percent in size two decimals are shown, from there on none: 0.019 gives 1.90% and
    // 0.02 gives 2%. Zero is plain 0% and gets no plus sign. The half in 0.125 goes to the even
    // 12%.
    for (const Case& c :
         {Case{0.019, false, u"1.90%"}, Case{0.125, false, u"12%"}, Case{0.135, false, u"14%"},
          Case{0, false, u"0%"}, Case{0, true, u"0%"}, Case{0.02, false, u"2%"}, Case{0.01, false, u"1.00%"},
          Case{0.001, true, u"+0.10%"}, Case{0.25, true, u"+25%"}, Case{-0.25, true, u"-25%"},
          Case{-0.005, false, u"-0.50%"}, Case{1, false, u"100%"}, Case{0.004, false, u"0.40%"}}) {
        EXPECT_EQ(FormatNum::FormatPercent(c.fraction, c.plus), c.text) << c.fraction;
    }
}

// Report tests run in the C locale: month, day and four-digit year.
TEST(FormatNum, FormatShortDateInTheCLocale) {
    const char* saved = std::getenv("LC_ALL");
    // A copy, because the setenv below may invalidate the pointer; that pointer is later tested
    // only for null.
    const std::string previous = saved ? saved : "";
    ::setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_EQ(FormatNum::FormatShortDate(DateTimeParts{2026, 1, 15, 10, 0, 0}), u"01/15/2026");
    EXPECT_EQ(FormatNum::FormatShortDate(*DateFunc::DateToSerial({2024, 5, 1})), u"05/01/2024");
    EXPECT_EQ(FormatNum::FormatShortDate(-1.0e9), u"");
    // Removes the variable again if it was not set before, since an empty LC_ALL is not the same
    // as none.
    if (saved)
        ::setenv("LC_ALL", previous.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}

}  // namespace
}  // namespace codrovan
