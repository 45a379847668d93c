#pragma once
// Whether a local calendar day holds a blue moon, the Earth's perihelion, a full moon, an equinox
// or a solstice, for the day notes of the tip of the day. Pure computation on VB date serials: the
// instants follow Meeus, Astronomical Algorithms (second edition): Julian Day (chapter 7), Delta T
// (chapter 10), equinoxes and solstices (chapter 27) and the full moon (chapter 49); perihelion
// instants come from a built-in table. An event counts for a day when its instant, in local time
// with the offset in force at the moment of the call, falls on that day.
#include <cstdint>

namespace codrovan::DateAstronomic {

// Season event codes: 0 none, 1 March equinox, 2 June solstice, 3 September equinox, 4 December
// solstice.
bool IsBlueMoon(double localDateTime);
bool IsPerihelionDay(double localDate);
bool IsFullMoonDay(double localDateTime);
uint8_t SeasonEvent(double localDate);

// The full moon of the lunation that the moment selects (between about 10.4 days before and
// 20.9 days after it).
double FullMoonLocal(double localDateTime);
double FullMoonUTC(double utcDateTime);
// The full moon's JDE of the lunation that a decimal year selects; the value is used as UT.
double FullMoonJDE(double decimalYear);
// The table instant of a year's perihelion in UTC, or 0 when the table has none.
double PerihelionUTC(int16_t year);
// The equinox or solstice (code 1 to 4) of a year, in UT, to the whole second.
double SeasonEventUTC(int32_t code, int32_t year);
// The mean instant (Table 27.B) of event index 0 to 3.
double MeanSeasonJDE(uint8_t index, int16_t year);
// The Table 27.C sum for T Julian centuries from J2000.
double SeasonPeriodicSum(double T);
// A dynamical-time date-time as universal time (Delta T subtracted, in whole seconds).
double DynamicalToUniversal(double dynamicalDateTime);
// Delta T in whole seconds for a year (half to even).
int32_t DeltaTSeconds(int32_t year);

// The Julian Day of a date-time (Gregorian calendar for every date) and its inverse, whose time
// of day is truncated to the second.
double JulianDay(double dateTime);
double JulianDayToDate(double jd);

double DegToRad(double degrees);
double SinDeg(double degrees);
double CosDeg(double degrees);
double Pow2(double x);
double Pow3(double x);
double Pow4(double x);

}  // namespace codrovan::DateAstronomic
