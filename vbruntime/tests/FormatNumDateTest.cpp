/*
 * Checks the date side of FormatNum: cutting a date back to the start of its period, writing it by
 * a Windows short date pattern, and deriving such a pattern from the locale's strftime format.
 * Dates are serial numbers, with whole days before the point and the time of day after it. The
 * pattern set by SetShortDatePattern is shared state, so the test that sets it also clears it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/LocaleNumbers.h"
#include "platform/Utf.h"
#include "vbruntime/DateFunc.h"
#include "vbruntime/FormatNum.h"

namespace codrovan {
namespace {

// The result is dereferenced unchecked, so callers must pass a date that exists.
double Serial(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0) {
    return *DateFunc::DateToSerial({year, month, day, hour, minute, 0});
}

TEST(FormatNumDate, TruncateDateMovesBackToTheStartOfThePeriod) {
    struct Case {
        double date;
        int32_t mode;
        double expected;
    };
    // Mode 0 cuts to the year, 1 to the quarter, 2 to the month, 3 to the half month, which starts
    // on the 1st or the 15th, and 4 to the day. In -1.25 the day is -1 and the time is 6:00, so
    // cutting to the day gives -1, where rounding down would give -2.
    for (const Case& c : {Case{Serial(2009, 3, 1, 14, 30), 1, Serial(2009, 1, 1)},
                          Case{Serial(2009, 8, 20), 1, Serial(2009, 7, 1)},
                          Case{Serial(2009, 12, 31, 23, 59), 1, Serial(2009, 10, 1)},
                          Case{Serial(2009, 8, 20, 6, 0), 0, Serial(2009, 1, 1)},
                          Case{Serial(2009, 8, 20, 6, 0), 2, Serial(2009, 8, 1)},
                          Case{Serial(2009, 8, 14), 3, Serial(2009, 8, 1)},
                          Case{Serial(2009, 8, 15, 12, 0), 3, Serial(2009, 8, 15)},
                          Case{Serial(2009, 8, 20, 18, 0), 4, Serial(2009, 8, 20)},
                          // Before 30 December 1899 the time still adds to the day.
                          Case{-1.25, 4, -1}, Case{-1.25, 2, Serial(1899, 12, 1)}}) {
        const std::optional<double> got = FormatNum::TruncateDate(c.date, c.mode);
        // Must be an ASSERT, as the next line reads the value.
        ASSERT_TRUE(got.has_value()) << c.date << " mode " << c.mode;
        EXPECT_EQ(*got, c.expected) << c.date << " mode " << c.mode;
    }
    for (int32_t mode : {5, 7, -1}) EXPECT_FALSE(FormatNum::TruncateDate(Serial(2009, 8, 20), mode)) << mode;
    EXPECT_FALSE(FormatNum::TruncateDate(std::nan(""), 0));
}

TEST(FormatNumDate, FormatDateByPatternShortensFourDigitYears) {
    struct Case {
        const char16_t* pattern;
        const char16_t* text;
    };
    const double lastDayOf2009 = Serial(2009, 12, 31, 13, 0);
    // A four-digit year is cut to two digits, and text in quotes is copied as it stands. In the
    // last pattern the doubled quote inside the quoted part stands for one apostrophe, which gives
    // 09's.
    for (const Case& c : {Case{u"dd.MM.yyyy", u"31.12.09"}, Case{u"M/d/yyyy", u"12/31/09"},
                          Case{u"yy-MM-dd", u"09-12-31"}, Case{u"d. MMM yyyy", u"31. Dec 09"},
                          Case{u"'Day' d 'of' MM", u"Day 31 of 12"}, Case{u"yyyy'''s' M", u"09's 12"}}) {
        FormatNum::SetShortDatePattern(c.pattern);
        EXPECT_EQ(FormatNum::FormatDateByPattern(lastDayOf2009), c.text) << ToUtf8(c.pattern);
    }
    FormatNum::SetShortDatePattern(u"d/M/yyyy");
    EXPECT_EQ(FormatNum::FormatDateByPattern(Serial(2007, 3, 4)), u"4/3/07");
    // A serial number beyond the range of dates gives an empty text, not an error.
    EXPECT_EQ(FormatNum::FormatDateByPattern(1e9), u"");
    // Clears the pattern, which would otherwise stay in force for later tests.
    FormatNum::SetShortDatePattern(std::nullopt);
}

TEST(FormatNumDate, TheLocalesShortDateFormatBecomesAWindowsPattern) {
    struct Case {
        const char* format;
        const char16_t* pattern;
    };
    // Unpadded fields become single letters, so %-d and %e both give d. Literal letters such as de
    // have to be quoted, or the d would be read as a day. %D and %F are short forms and are
    // expanded into their fields.
    for (const Case& c :
         {Case{"%m/%d/%y", u"MM/dd/yy"}, Case{"%d.%m.%Y", u"dd.MM.yyyy"}, Case{"%Y-%m-%d", u"yyyy-MM-dd"},
          Case{"%-d/%-m/%Y", u"d/M/yyyy"}, Case{"%e %b %Y", u"d MMM yyyy"},
          Case{"%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", u"yyyy\u5E74MM\u6708dd\u65E5"},
          Case{"%d de %B", u"dd 'de' MMMM"}, Case{"%D", u"MM/dd/yy"}, Case{"%F", u"yyyy-MM-dd"}}) {
        EXPECT_EQ(LocaleNumbers::DatePatternOfFormat(c.format), c.pattern) << c.format;
    }
    // The C locale of the test machines.
    EXPECT_FALSE(LocaleNumbers::ShortDatePattern().empty());
}

}  // namespace
}  // namespace codrovan
