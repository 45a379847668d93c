/*
 * Checks the astronomical dates against fixed expected values: Julian days, equinoxes and
 * solstices, full and blue moons, and the perihelion. Dates travel as serials, whole days with the
 * time as a fraction; At builds them, and Parts or Minute turns results back into something
 * readable. The UTC functions are compared to the minute, while questions about a calendar day
 * depend on the local zone and are asked while a Zone object is alive. That zone belongs to the
 * whole process, so these tests must not run in parallel threads. Day-by-day sweeps cover longer
 * spans.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "toolkit/logic/DateAstronomic.h"
#include "vbruntime/DateFunc.h"

namespace codrovan {
namespace {

// The result is dereferenced unchecked, so pass only dates that exist.
double At(int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
    return *DateFunc::DateToSerial({y, m, d, h, mi, s});
}

DateTimeParts Parts(double serial) {
    return DateFunc::SplitSerial(serial);
}

// Seconds are cut off, not rounded, so a result may differ by some seconds without failing a test.
// The text is 16 characters for a four-digit year.
std::string Minute(double serial) {
    const DateTimeParts p = Parts(serial);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", p.Year, p.Month, p.Day, p.Hour, p.Minute);
    return text;
}

// A user whose local time is UTC minus bias minutes, for the lifetime of the object. The tests
// switch the process's zone the way a child started with TZ=... would see it.
class Zone {
  public:
    explicit Zone(const char* tz) {
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("TZ")) previous_ = old, hadPrevious_ = true;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~Zone() {
        if (hadPrevious_)
            setenv("TZ", previous_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    std::string previous_;
    bool hadPrevious_ = false;
};

constexpr const char* kBias0 = "UTC0";
// POSIX counts the offset from local time to UTC, so "-5" is five hours ahead of UTC, a bias of
// -300 minutes. The angle brackets allow a sign and digits in the zone's name.
constexpr const char* kBiasMinus300 = "<+05>-5";
constexpr const char* kBias180 = "<-03>3";
constexpr const char* kBiasMinus480 = "<+08>-8";
constexpr const char* kBias60 = "<-01>1";

TEST(DateAstronomic, JulianDayAndItsInverse) {
    // Julian days begin at noon, so noon gives a whole number and midnight one ending in .5.
    EXPECT_DOUBLE_EQ(DateAstronomic::JulianDay(At(2000, 1, 1, 12)), 2451545.0);
    // 2415018.5 is the Julian day of serial 0, midnight of 30 December 1899.
    EXPECT_DOUBLE_EQ(DateAstronomic::JulianDay(At(1950, 6, 3, 18)), At(1950, 6, 3, 18) + 2415018.5);
    EXPECT_EQ(Parts(DateAstronomic::JulianDayToDate(2451545.0)), (DateTimeParts{2000, 1, 1, 12, 0, 0}));
    // Seconds are truncated, never carried into the next minute or day.
    EXPECT_EQ(Parts(DateAstronomic::JulianDayToDate(2451545.999999)),
              (DateTimeParts{2000, 1, 2, 11, 59, 59}));
    // These two consecutive Julian days straddle the change of calendar: 4 October 1582 is
    // followed by 15 October.
    EXPECT_EQ(Parts(DateAstronomic::JulianDayToDate(2299160.5)), (DateTimeParts{1582, 10, 15, 0, 0, 0}));
    EXPECT_EQ(Parts(DateAstronomic::JulianDayToDate(2299159.5)), (DateTimeParts{1582, 10, 4, 0, 0, 0}));
}

TEST(DateAstronomic, DeltaT) {
    // Neighbouring years pin where the value jumps: 1619 gives 81 and 1620 gives 121, 2002 gives
    // 64 and 2003 gives 69.
    const std::vector<std::pair<int, int>> cases{{1620, 121}, {1619, 81}, {1621, 116}, {2000, 64},
                                                 {2001, 64},  {2002, 64}, {2003, 69},  {2024, 100}};
    for (const auto& [year, seconds] : cases) EXPECT_EQ(DateAstronomic::DeltaTSeconds(year), seconds) << year;
    // 2024 has 100 seconds, so 03:07:40 becomes 03:06:00.
    EXPECT_EQ(Parts(DateAstronomic::DynamicalToUniversal(At(2024, 3, 20, 3, 7, 40))),
              (DateTimeParts{2024, 3, 20, 3, 6, 0}));
}

TEST(DateAstronomic, EquinoxesAndSolstices) {
    EXPECT_EQ(Minute(DateAstronomic::SeasonEventUTC(1, 2000)), "2000-03-20 07:35");
    EXPECT_EQ(Minute(DateAstronomic::SeasonEventUTC(1, 2024)), "2024-03-20 03:06");
    EXPECT_EQ(Minute(DateAstronomic::SeasonEventUTC(2, 2024)), "2024-06-20 20:50");
    EXPECT_EQ(Minute(DateAstronomic::SeasonEventUTC(3, 2024)), "2024-09-22 12:43");
    EXPECT_EQ(Minute(DateAstronomic::SeasonEventUTC(4, 2024)), "2024-12-21 09:19");
    {
        Zone zone(kBias0);
        EXPECT_EQ(DateAstronomic::SeasonEvent(At(2024, 6, 20)), 2);
        // A day without an event gives 0; otherwise the result is the event's number, 1 for March
        // to 4 for December.
        EXPECT_EQ(DateAstronomic::SeasonEvent(At(2024, 6, 21)), 0);
        EXPECT_EQ(DateAstronomic::SeasonEvent(At(2024, 12, 21)), 4);
    }
    {
        // Five hours ahead, 20:50 UTC on 20 June is 01:50 on 21 June, so the solstice moves to the
        // next day.
        Zone zone(kBiasMinus300);
        EXPECT_EQ(DateAstronomic::SeasonEvent(At(2024, 6, 20)), 0);
        EXPECT_EQ(DateAstronomic::SeasonEvent(At(2024, 6, 21)), 2);
    }
}

TEST(DateAstronomic, FullMoonsOfAugust2023) {
    EXPECT_EQ(Minute(DateAstronomic::FullMoonUTC(At(2023, 8, 1, 12))), "2023-08-01 18:32");
    EXPECT_EQ(Minute(DateAstronomic::FullMoonUTC(At(2023, 8, 31))), "2023-08-31 01:36");
    // The lunation is chosen by flooring: from 2 July the next full moon is found, not the nearer one.
    EXPECT_EQ(Minute(DateAstronomic::FullMoonUTC(At(2024, 7, 1))), "2024-06-22 01:09");
    EXPECT_EQ(Minute(DateAstronomic::FullMoonUTC(At(2024, 7, 2))), "2024-07-21 10:18");
    {
        Zone zone(kBias0);
        EXPECT_TRUE(DateAstronomic::IsFullMoonDay(At(2023, 8, 1, 9)));
        EXPECT_TRUE(DateAstronomic::IsFullMoonDay(At(2023, 8, 31, 9)));
        // A blue moon is the second full moon in a calendar month: 1 August is the first, 31
        // August the second.
        EXPECT_FALSE(DateAstronomic::IsBlueMoon(At(2023, 8, 1, 9)));
        EXPECT_TRUE(DateAstronomic::IsBlueMoon(At(2023, 8, 31, 9)));
    }
    {
        // Three hours behind, 01:36 UTC on 31 August is 22:36 on the 30th. The first one stays on
        // 1 August, so the second is still blue, a day earlier.
        Zone zone(kBias180);
        EXPECT_TRUE(DateAstronomic::IsFullMoonDay(At(2023, 8, 30, 9)));
        EXPECT_TRUE(DateAstronomic::IsBlueMoon(At(2023, 8, 30, 9)));
        EXPECT_FALSE(DateAstronomic::IsFullMoonDay(At(2023, 8, 31, 9)));
        EXPECT_FALSE(DateAstronomic::IsBlueMoon(At(2023, 8, 31, 9)));
    }
}

TEST(DateAstronomic, NewYearsEveFullMoon2028) {
    {
        Zone zone(kBias0);
        EXPECT_TRUE(DateAstronomic::IsBlueMoon(At(2028, 12, 31, 12)));
    }
    // Eight hours ahead, the full moon of 31 December falls at 00:49 on 1 January. It becomes the
    // first of its month and is no longer blue.
    Zone zone(kBiasMinus480);
    EXPECT_EQ(Minute(DateAstronomic::FullMoonLocal(At(2029, 1, 1, 8))), "2029-01-01 00:49");
    EXPECT_TRUE(DateAstronomic::IsFullMoonDay(At(2029, 1, 1, 8)));
    EXPECT_FALSE(DateAstronomic::IsBlueMoon(At(2029, 1, 1, 8)));
    EXPECT_FALSE(DateAstronomic::IsFullMoonDay(At(2028, 12, 31, 12)));
}

TEST(DateAstronomic, BlueMoonsOf2020To2030) {
    Zone zone(kBias0);
    std::vector<std::string> found;
    // Whole serials are midnights, so day + 0.5 asks at noon. The first ten characters of Minute
    // are the date.
    for (double day = At(2020, 1, 1); day < At(2031, 1, 1); ++day)
        if (DateAstronomic::IsBlueMoon(day + 0.5)) found.push_back(Minute(day).substr(0, 10));
    EXPECT_EQ(found, (std::vector<std::string>{"2020-10-31", "2023-08-31", "2026-05-31", "2028-12-31"}));
}

TEST(DateAstronomic, OneFullMoonDayPerLunation) {
    Zone zone(kBias0);
    int days = 0, disagreements = 0;
    for (double day = At(1990, 1, 1); day < At(2060, 1, 1); ++day) {
        // Asks at 00:01 and at 23:59 of the same day; the time of day must not change the answer.
        const bool early = DateAstronomic::IsFullMoonDay(day + 1.0 / 1440);
        const bool late = DateAstronomic::IsFullMoonDay(day + 1439.0 / 1440);
        days += early;
        disagreements += early != late;
    }
    // 25567 days divided by a mean lunation of about 29.53 days gives 865.8, so 866 fits one full
    // moon day per lunation.
    EXPECT_EQ(days, 866);
    EXPECT_EQ(disagreements, 0);
}

TEST(DateAstronomic, Perihelion) {
    EXPECT_EQ(Minute(DateAstronomic::PerihelionUTC(2024)), "2024-01-03 00:39");
    // A year outside the covered range gives 0 instead of a date, and the sweeps below make sure
    // that no day of 1979 or 2176 is taken for a perihelion.
    EXPECT_EQ(DateAstronomic::PerihelionUTC(1979), 0);
    EXPECT_EQ(Minute(DateAstronomic::PerihelionUTC(2077)), "2077-01-04 20:54");
    EXPECT_EQ(Minute(DateAstronomic::PerihelionUTC(2175)), "2175-01-06 17:25");
    {
        Zone zone(kBias0);
        EXPECT_TRUE(DateAstronomic::IsPerihelionDay(At(2024, 1, 3)));
        EXPECT_FALSE(DateAstronomic::IsPerihelionDay(At(2024, 1, 2)));
        for (double day = At(1979, 1, 1); day < At(1980, 1, 1); ++day)
            ASSERT_FALSE(DateAstronomic::IsPerihelionDay(day));
        for (double day = At(2176, 1, 1); day < At(2177, 1, 1); ++day)
            ASSERT_FALSE(DateAstronomic::IsPerihelionDay(day));
    }
    // One hour behind, 00:39 UTC on 3 January is 23:39 on 2 January.
    Zone zone(kBias60);
    EXPECT_TRUE(DateAstronomic::IsPerihelionDay(At(2024, 1, 2)));
    EXPECT_FALSE(DateAstronomic::IsPerihelionDay(At(2024, 1, 3)));
}

}  // namespace
}  // namespace codrovan
