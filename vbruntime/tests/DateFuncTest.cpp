/*
 * Checks the conversion between calendar dates and VB serial numbers, which count days from 30
 * December 1899 with the time of day as a fraction. Range checks come first, then the conversions
 * in both directions, the split into date and time, offsets from UTC, and the RFC 1123 text. The
 * tests that depend on a time zone set the TZ variable of the whole process, call tzset so that
 * the C library notices, and put the old value back at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "vbruntime/DateFunc.h"
#include "vbruntime/DateRFC1123.h"

namespace codrovan {
namespace {

TEST(DateFunc, IsValidDate) {
    // Years run from 100 to 9999. A century year is a leap year only when 400 divides it, so 29
    // February exists in 2000 but not in 1900.
    const std::tuple<int, int, int, bool> cases[] = {
        {2024, 2, 29, true},  {2023, 2, 29, false}, {1900, 2, 29, false}, {2000, 2, 29, true},
        {2024, 2, 30, false}, {2024, 4, 31, false}, {2024, 12, 31, true}, {2024, 13, 1, false},
        {2024, 0, 1, false},  {2024, 1, 0, false},  {100, 1, 1, true},    {99, 12, 31, false},
        {9999, 12, 31, true}, {10000, 1, 1, false}, {1899, 12, 30, true}, {2024, 1, 32, false},
    };
    for (const auto& [y, m, d, valid] : cases)
        EXPECT_EQ(DateFunc::IsValidDate(y, m, d), valid) << y << "-" << m << "-" << d;
}

TEST(DateFunc, IsValidTime) {
    // Second 60 is accepted for the leap second at 23:59 and refused at 22:59.
    const std::tuple<int, int, int, bool> cases[] = {
        {0, 0, 0, true},   {23, 59, 59, true}, {23, 59, 60, true}, {22, 59, 60, false},
        {24, 0, 0, false}, {12, 60, 0, false}, {-1, 0, 0, false},  {12, 0, -1, false},
    };
    for (const auto& [h, m, s, valid] : cases)
        EXPECT_EQ(DateFunc::IsValidTime(h, m, s), valid) << h << ":" << m << ":" << s;
}

TEST(DateFunc, SerialNumbersAsVBWritesThem) {
    // Below zero the fraction does not run backwards: -1.25 is day -1, 29 December 1899, plus a
    // quarter of a day, so 06:00 on that day.
    const std::pair<DateTimeParts, double> cases[] = {
        {{1899, 12, 30, 0, 0, 0}, 0.0},
        {{1899, 12, 31, 0, 0, 0}, 1.0},
        {{1900, 1, 1, 0, 0, 0}, 2.0},
        {{2000, 1, 1, 0, 0, 0}, 36526.0},
        {{2000, 1, 1, 12, 0, 0}, 36526.5},
        {{1899, 12, 29, 6, 0, 0}, -1.25},  // before the epoch: the time is still added
        {{100, 1, 1, 0, 0, 0}, -657434.0},
        {{9999, 12, 31, 0, 0, 0}, 2958465.0},
    };
    for (const auto& [parts, serial] : cases) {
        EXPECT_DOUBLE_EQ(*DateFunc::DateToSerial(parts), serial);
        EXPECT_EQ(*DateFunc::SerialToDate(serial), parts) << serial;
    }
    // Times are rounded to the nearest second: a third of a second past midnight drops back to
    // 00:00:00.
    EXPECT_EQ(*DateFunc::SerialToDate(36526.0 + 1.0 / 86400 / 3), (DateTimeParts{2000, 1, 1, 0, 0, 0}));
    // This is less than a thousandth of a second before midnight, so rounding must carry into the
    // next day and not yield 24:00:00.
    EXPECT_EQ(*DateFunc::SerialToDate(36526.99999999), (DateTimeParts{2000, 1, 2, 0, 0, 0}));
    // The accepted second 60 equals the following midnight: 31 December 1999 is day 36525, and a
    // full day of 86400 seconds makes it 36526.
    EXPECT_DOUBLE_EQ(*DateFunc::DateToSerial({1999, 12, 31, 23, 59, 60}), 36526.0);
    EXPECT_FALSE(DateFunc::DateToSerial({2023, 2, 29, 0, 0, 0}).has_value());
    // 3000000 lies beyond 2958465, the serial number of 31 December 9999, so the result is empty.
    EXPECT_FALSE(DateFunc::SerialToDate(3e6).has_value());
    EXPECT_FALSE(DateFunc::SerialToDate(std::numeric_limits<double>::quiet_NaN()).has_value());
    // Day 45000 is 15 March 2023, a lower bound that a running clock has already passed.
    EXPECT_GT(DateFunc::NowSerial(), 45000.0);
}

TEST(DateFunc, DayNumbersOutsideTheDateRange) {
    EXPECT_EQ(DateFunc::DayNumber(1899, 12, 30), 0);
    // DayNumber does no calendar check, so a day past the end of the month runs on into the next
    // one: 32 January is 1 February.
    EXPECT_EQ(DateFunc::DayNumber(2000, 1, 32), DateFunc::DayNumber(2000, 2, 1));
    int32_t y = 0, m = 0, d = 0;
    DateFunc::DayToDate(DateFunc::DayNumber(50, 3, 1), y, m, d);
    EXPECT_EQ((std::tuple{y, m, d}), (std::tuple{50, 3, 1}));
    // Year 99 is below the range IsValidDate accepts, yet it still splits. The day number is
    // -657435; subtracting 0.5 gives -657435.5, which by the rule for negative serials is the same
    // day at noon, not the day before.
    EXPECT_EQ(DateFunc::SplitSerial(DateFunc::DayNumber(99, 12, 31) - 0.5),
              (DateTimeParts{99, 12, 31, 12, 0, 0}));
}

}  // namespace
}  // namespace codrovan

namespace codrovan {
namespace {

TEST(DateFuncUTCOffsetTest, FollowsTheTimeZoneAndDaylightSaving) {
    const char* old = std::getenv("TZ");
    // The text is copied because setenv may change or free the storage getenv pointed to.
    // Afterwards the old pointer serves only to tell whether TZ was set.
    std::string saved = old ? old : "";
    ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    ::tzset();
    // Offsets are in minutes, negative to the west: five hours behind UTC in January, four in
    // July. The TZ string carries its own switching rules, so the result does not depend on
    // installed zone data.
    EXPECT_EQ(DateFunc::GetUTCOffset(DateTimeParts{2026, 1, 15, 12, 0, 0}), -300);
    EXPECT_EQ(DateFunc::GetUTCOffset(DateTimeParts{2026, 7, 15, 12, 0, 0}), -240);
    // New York reads 4 or 5 hours less than UTC (a second may tick between the two reads).
    const double local = DateFunc::NowSerial();
    const double utc = DateFunc::NowUTC();
    // Serial numbers count days, so 24 turns the difference into hours. Both 4 and 5 pass because
    // the test may run in any season; the 0.01 hour of slack is 36 seconds.
    const double hours = (utc - local) * 24.0;
    EXPECT_TRUE(std::fabs(hours - 5.0) < 0.01 || std::fabs(hours - 4.0) < 0.01) << hours;
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    // Without an argument the offset is that of the current time; UTC0 has no summer time, so it
    // is 0 all year.
    EXPECT_EQ(DateFunc::GetUTCOffset(), 0);
    if (old) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

}  // namespace
}  // namespace codrovan

namespace codrovan {
namespace {

TEST(DateFunc, DateOnlyTimeOnlyAndWeekdayNames) {
    // 1 January 2020 18:00 and 29 December 1899 06:00 (before day 0 the fraction still adds time).
    EXPECT_EQ(DateFunc::DateOnly(43831.75), 43831.0);
    EXPECT_EQ(DateRFC1123::TimeOnly(43831.75), 0.75);
    // The fraction is cut off toward zero. Rounding down would give -2, which is the wrong day,
    // since -1.25 belongs to day -1.
    EXPECT_EQ(DateFunc::DateOnly(-1.25), -1.0);
    // The time keeps the sign of the serial number, so date and time still add up to it: -1 and
    // -0.25 make -1.25.
    EXPECT_EQ(DateRFC1123::TimeOnly(-1.25), -0.25);
    // An empty date stays empty and is not taken for day 0.
    EXPECT_FALSE(DateFunc::DateOnly(std::optional<double>()).has_value());
    EXPECT_FALSE(DateRFC1123::TimeOnly(std::optional<double>()).has_value());
    EXPECT_EQ(DateFunc::EnglishWeekdayName(1), u"Sunday");
    EXPECT_EQ(DateFunc::EnglishWeekdayName(7), u"Saturday");
    EXPECT_EQ(DateFunc::EnglishWeekdayName(0), u"");
    EXPECT_EQ(DateFunc::EnglishWeekdayName(8), u"");
}

}  // namespace
}  // namespace codrovan

namespace codrovan {
namespace {

// The zone of the picture labels' tests: Central Europe, one hour east, two in summer.
class CentralEuropeTime : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sign in a POSIX TZ string counts westward, so the -1 set below means one hour ahead
        // of UTC. Summer time runs from the last Sunday in March to the last Sunday in October.
        const char* old = std::getenv("TZ");
        hadTz_ = old != nullptr;
        if (old) saved_ = old;
        ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        ::tzset();
    }
    void TearDown() override {
        if (hadTz_)
            ::setenv("TZ", saved_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

  private:
    // Tells an unset TZ from an empty one, which saved_ alone cannot; TearDown removes the
    // variable in the first case and sets it in the second.
    bool hadTz_ = false;
    std::string saved_;
};

TEST_F(CentralEuropeTime, FormatDateTimeAndLocalToUTC) {
    const double winter = *DateFunc::DateToSerial({2026, 12, 17, 8, 30, 0});
    const double summer = *DateFunc::DateToSerial({2026, 7, 5, 23, 5, 9});
    struct Case {
        double serial;
        bool utc, weekday;
        std::u16string text;
    };
    // The utc flag changes only the label: 08:30 stays 08:30 and gets +0000. The two dates of 1899
    // lie on either side of day 0, so the weekday must also come out right for a negative serial.
    // A serial out of range gives empty text.
    for (const Case& c : std::vector<Case>{
             {winter, false, false, u"17 Dec 2026 08:30:00 +0100"},
             {winter, true, false, u"17 Dec 2026 08:30:00 +0000"},
             {winter, false, true, u"Thu, 17 Dec 2026 08:30:00 +0100"},
             {summer, false, true, u"Sun, 5 Jul 2026 23:05:09 +0200"},
             {*DateFunc::DateToSerial({1899, 12, 31, 0, 0, 0}), true, true,
              u"Sun, 31 Dec 1899 00:00:00 +0000"},
             {*DateFunc::DateToSerial({1899, 12, 29, 0, 0, 0}), true, true,
              u"Fri, 29 Dec 1899 00:00:00 +0000"},
             {1e9, false, false, u""},
         }) {
        EXPECT_EQ(DateRFC1123::FormatDateTime(c.serial, c.utc, c.weekday), c.text);
    }
    // Here the time does move, by the offset in force on that date: one hour in December, two in
    // July.
    EXPECT_EQ(DateFunc::SerialToDate(DateFunc::LocalToUTC(winter)), (DateTimeParts{2026, 12, 17, 7, 30, 0}));
    EXPECT_EQ(DateFunc::SerialToDate(DateFunc::LocalToUTC(summer)), (DateTimeParts{2026, 7, 5, 21, 5, 9}));
    // A serial number that is no date comes back unchanged.
    EXPECT_EQ(DateFunc::LocalToUTC(1e9), 1e9);
}

TEST_F(CentralEuropeTime, UTCToLocalUsesTheOffsetOfTheMoment) {
    const double utc = *DateFunc::DateToSerial({2026, 12, 17, 7, 30, 0});
    // The expected offset is today's, not that of the December date being converted, so in summer
    // this test expects two hours. 1440 minutes make a day.
    const double offset = DateFunc::GetUTCOffset() / 1440.0;
    EXPECT_DOUBLE_EQ(DateFunc::UTCToLocal(utc), utc + offset);
    EXPECT_EQ(DateFunc::UTCToLocal(std::optional<double>()), std::nullopt);
}

TEST(DateRFC1123, DaysInYear) {
    EXPECT_EQ(DateRFC1123::DaysInYear(2024), 366);
    EXPECT_EQ(DateRFC1123::DaysInYear(2023), 365);
    EXPECT_EQ(DateRFC1123::DaysInYear(1900), 365);
    EXPECT_EQ(DateRFC1123::DaysInYear(2000), 366);
    // Years outside 100 to 9999 have no length and give 0.
    EXPECT_EQ(DateRFC1123::DaysInYear(99), 0);
    EXPECT_EQ(DateRFC1123::DaysInYear(10000), 0);
}

}  // namespace
}  // namespace codrovan
