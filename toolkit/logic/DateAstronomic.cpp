/*
 * Computes the instants of full moons, equinoxes, solstices and perihelia as date serials and
 * compares them with a given day. The day tests at the end share one path: take the lunation or
 * year from the date, get the event in universal time, shift it to local time and compare whole
 * days. Seasons start from a mean Julian Day and are corrected by a periodic sum and Delta T, full
 * moons come from a lunation number and trigonometric sums, perihelia from a table. No state is
 * kept between calls.
 */
#include "toolkit/logic/DateAstronomic.h"

#include <array>
#include <cmath>

#include "vbruntime/DateFunc.h"
#include "vbruntime/DateRFC1123.h"

namespace codrovan::DateAstronomic {
namespace {

// Perihelion of the Earth, UTC to the minute, one January instant a year (day, hour, minute).
// 1980-2075 and 2079-2175 come from the published series the program has always carried. That
// series has a gap at 2076-2078: those three were computed here as the minimum of the Earth-Sun
// distance of the VSOP87 theory (Bretagnon and Francou, 1988, as libnova 0.16 evaluates it), then
// moved 3 minutes later, the amount by which that computation falls short of the series in every
// year from 2060 to 2090 (2 to 4 minutes, the two disagree on Delta T).
struct Perihelion {
    int8_t day, hour, minute;
};
constexpr int kPerihelionFirst = 1980;
// A row's position is its year, counted from kPerihelionFirst: 2020 is row 40, 5 January 07:49. A
// row added or dropped in the middle would shift each later year, so new years go at the end, with
// the array size raised.
constexpr std::array<Perihelion, 196> kPerihelion{{
    // 1980
    {3, 14, 45},
    {2, 1, 41},
    {4, 11, 19},
    {2, 15, 17},
    {3, 21, 59},
    {3, 19, 53},
    {2, 4, 55},
    {4, 23, 3},
    {3, 23, 59},
    {1, 21, 53},
    // 1990
    {4, 17, 23},
    {3, 3, 0},
    {3, 15, 3},
    {4, 3, 4},
    {2, 5, 55},
    {4, 11, 6},
    {4, 7, 25},
    {1, 23, 17},
    {4, 21, 16},
    {3, 13, 1},
    // 2000
    {3, 5, 18},
    {4, 8, 53},
    {2, 14, 9},
    {4, 5, 2},
    {4, 17, 43},
    {2, 0, 36},
    {4, 15, 30},
    {3, 19, 44},
    {2, 23, 52},
    {4, 15, 30},
    // 2010
    {3, 0, 10},
    {3, 18, 33},
    {5, 0, 32},
    {2, 4, 38},
    {4, 11, 59},
    {4, 6, 37},
    {2, 22, 49},
    {4, 14, 18},
    {3, 5, 35},
    {3, 5, 21},
    // 2020
    {5, 7, 49},
    {2, 13, 51},
    {4, 6, 55},
    {4, 16, 18},
    {3, 0, 39},
    {4, 13, 29},
    {3, 17, 16},
    {3, 2, 33},
    {5, 12, 29},
    {2, 18, 14},
    // 2030
    {3, 10, 13},
    {4, 20, 49},
    {3, 5, 12},
    {4, 11, 52},
    {4, 4, 48},
    {3, 0, 55},
    {5, 14, 18},
    {3, 4, 1},
    {3, 5, 2},
    {5, 6, 42},
    // 2040
    {3, 11, 33},
    {3, 21, 53},
    {4, 9, 7},
    {2, 22, 16},
    {5, 12, 53},
    {3, 14, 57},
    {3, 0, 58},
    {5, 11, 45},
    {3, 18, 6},
    {3, 10, 28},
    // 2050
    {4, 19, 36},
    {3, 5, 33},
    {5, 9, 19},
    {3, 22, 19},
    {2, 18, 0},
    {5, 12, 25},
    {4, 3, 45},
    {3, 3, 12},
    {5, 4, 1},
    {3, 10, 45},
    // 2060
    {4, 22, 57},
    {4, 7, 34},
    {2, 21, 17},
    {5, 13, 42},
    {4, 11, 55},
    {2, 15, 11},
    {5, 5, 47},
    {3, 17, 6},
    {4, 14, 30},
    {4, 18, 26},
    // 2070
    {3, 2, 52},
    {5, 9, 45},
    {4, 21, 3},
    {2, 14, 43},
    {5, 11, 26},
    {4, 2, 15},
    {3, 23, 34},
    {4, 20, 54},
    {3, 4, 24},
    {5, 0, 16},
    // 2080
    {5, 7, 56},
    {2, 18, 58},
    {5, 13, 53},
    {4, 11, 29},
    {3, 16, 51},
    {5, 4, 34},
    {3, 15, 23},
    {4, 16, 40},
    {5, 15, 1},
    {2, 17, 3},
    // 2090
    {5, 4, 46},
    {4, 19, 24},
    {3, 15, 31},
    {5, 10, 18},
    {4, 0, 18},
    {4, 3, 58},
    {5, 21, 58},
    {3, 0, 53},
    {5, 2, 35},
    {5, 6, 20},
    // 2100
    {3, 13, 56},
    {6, 6, 54},
    {5, 6, 21},
    {4, 19, 10},
    {7, 5, 33},
    {4, 10, 26},
    {5, 17, 36},
    {6, 14, 12},
    {4, 16, 31},
    {6, 6, 5},
    // 2110
    {5, 17, 48},
    {4, 15, 46},
    {7, 6, 56},
    {4, 15, 33},
    {5, 3, 29},
    {6, 22, 46},
    {5, 0, 37},
    {6, 3, 12},
    {6, 3, 51},
    {4, 14, 51},
    // 2120
    {7, 8, 41},
    {5, 2, 28},
    {4, 21, 24},
    {7, 4, 34},
    {5, 3, 54},
    {5, 10, 51},
    {6, 10, 6},
    {4, 17, 51},
    {7, 10, 12},
    {5, 13, 40},
    // 2130
    {4, 17, 7},
    {7, 8, 33},
    {5, 13, 34},
    {5, 5, 16},
    {6, 21, 0},
    {4, 22, 4},
    {6, 23, 51},
    {5, 18, 32},
    {4, 13, 1},
    {7, 10, 54},
    // 2140
    {6, 0, 59},
    {4, 22, 30},
    {7, 3, 51},
    {5, 3, 43},
    {6, 15, 43},
    {6, 6, 22},
    {4, 18, 7},
    {7, 10, 9},
    {6, 7, 36},
    {4, 11, 27},
    // 2150
    {7, 6, 43},
    {5, 12, 50},
    {6, 8, 53},
    {6, 15, 50},
    {4, 21, 29},
    {7, 3, 59},
    {6, 17, 17},
    {4, 12, 40},
    {7, 10, 51},
    {5, 20, 44},
    // 2160
    {5, 18, 6},
    {6, 19, 2},
    {5, 2, 32},
    {6, 21, 52},
    {7, 4, 42},
    {4, 16, 16},
    {7, 10, 33},
    {6, 6, 17},
    {5, 14, 2},
    {7, 2, 56},
    // 2170
    {5, 10, 46},
    {6, 6, 57},
    {7, 8, 41},
    {4, 16, 16},
    {7, 5, 8},
    {6, 17, 25},
}};

// Delta T = TT - UT in seconds for the even years 1620 to 2002.
constexpr std::array<double, 192> kDeltaT{
    121,  112,  103,  95,   88,   82,   77,   72,   68,   63,   60,   56,   53,   51,   48,   46,
    44,   42,   40,   38,   35,   33,   31,   29,   26,   24,   22,   20,   18,   16,   14,   12,
    11,   10,   9,    8,    7,    7,    7,    7,    7,    7,    8,    8,    9,    9,    9,    9,
    9,    10,   10,   10,   10,   10,   10,   10,   10,   11,   11,   11,   11,   11,   12,   12,
    12,   12,   13,   13,   13,   14,   14,   14,   14,   15,   15,   15,   15,   15,   16,   16,
    16,   16,   16,   16,   16,   16,   15,   15,   14,   13,   13.1, 12.5, 12.2, 12.0, 12.0, 12.0,
    12.0, 12.0, 12.0, 11.9, 11.6, 11.0, 10.2, 9.2,  8.2,  7.1,  6.2,  5.6,  5.4,  5.3,  5.4,  5.6,
    5.9,  6.2,  6.5,  6.8,  7.1,  7.3,  7.5,  7.6,  7.7,  7.3,  6.2,  5.2,  2.7,  1.4,  -1.2, -2.8,
    -3.8, -4.8, -5.5, -5.3, -5.6, -5.7, -5.9, -6.0, -6.3, -6.5, -6.2, -4.7, -2.8, -0.1, 2.6,  5.3,
    7.7,  10.4, 13.3, 16.0, 18.2, 20.2, 21.1, 22.4, 23.5, 23.8, 24.3, 24.0, 23.9, 23.9, 23.7, 24.0,
    24.3, 25.3, 26.2, 27.3, 28.2, 29.1, 30.0, 30.7, 31.4, 32.2, 33.1, 34.0, 35.0, 36.5, 38.3, 40.2,
    42.2, 44.5, 46.5, 48.5, 50.5, 52.5, 53.8, 54.9, 55.8, 56.9, 58.3, 60.0, 61.6, 63.0, 63.8, 64.3,
};

// Meeus Table 27.B (years +1000 to +3000): the mean instants as polynomials in Y.
constexpr double kMeanSeason[4][5] = {
    {2451623.80984, 365242.37404, 0.05169, -0.00411, -0.00057},
    {2451716.56767, 365241.62603, 0.00325, 0.00888, -0.00030},
    {2451810.21715, 365242.01767, -0.11575, 0.00337, 0.00078},
    {2451900.05952, 365242.74049, -0.06223, -0.00823, 0.00032},
};

// Meeus Table 27.C: amplitude, phase (degrees), rate (degrees per Julian century).
struct PeriodicTerm {
    double A, B, C;
};
constexpr std::array<PeriodicTerm, 24> kSeasonTerms{{
    {485, 324.96, 1934.136}, {203, 337.23, 32964.467}, {199, 342.08, 20.186},   {182, 27.85, 445267.112},
    {156, 73.14, 45036.886}, {136, 171.52, 22518.443}, {77, 222.54, 65928.934}, {74, 296.72, 3034.906},
    {70, 243.58, 9037.513},  {58, 119.81, 33718.147},  {52, 297.17, 150.678},   {50, 21.02, 2281.226},
    {45, 247.54, 29929.562}, {44, 325.15, 31555.956},  {29, 60.93, 4443.417},   {18, 155.12, 67555.328},
    {17, 288.79, 4562.452},  {16, 198.04, 62894.029},  {14, 199.76, 31436.921}, {12, 95.39, 14577.848},
    {12, 287.11, 31931.756}, {12, 320.81, 34777.259},  {9, 227.73, 1222.114},   {8, 15.45, 16859.074},
}};

// Meeus chapter 49, the additional corrections A1 to A14 of every phase: coefficient, then the
// argument's constant and rate per lunation (A1 also has a T-squared term, added apart).
struct PlanetaryTerm {
    double coefficient, base, rate;
};
constexpr std::array<PlanetaryTerm, 14> kPlanetary{{
    {0.000325, 299.77, 0.107408},
    {0.000165, 251.88, 0.016321},
    {0.000164, 251.83, 26.651886},
    {0.000126, 349.42, 36.412478},
    {0.000110, 84.66, 18.206239},
    {0.000062, 141.74, 53.303771},
    {0.000060, 207.14, 2.453732},
    {0.000056, 154.84, 7.306860},
    {0.000047, 34.52, 27.261239},
    {0.000042, 207.19, 0.121824},
    {0.000040, 291.34, 1.844379},
    {0.000037, 161.72, 24.198154},
    {0.000035, 239.56, 25.513099},
    {0.000023, 331.55, 3.592518},
}};

// The calendar date of a serial (the day its whole part, floored, names).
void YearMonthDay(double serial, int32_t& year, int32_t& month, int32_t& day) {
    DateFunc::DayToDate(static_cast<int64_t>(std::floor(serial)), year, month, day);
}

int32_t YearOf(double serial) {
    int32_t year, month, day;
    YearMonthDay(serial, year, month, day);
    return year;
}

int32_t MonthOf(double serial) {
    int32_t year, month, day;
    YearMonthDay(serial, year, month, day);
    return month;
}

// Divides the days since 1 January by the length of that year. Midnight of 2 July 2024 has 183 of
// 366 days behind it and gives 2024.5. The 365 keeps the division defined if the day count is not
// positive.
double DecimalYear(double serial) {
    const int32_t year = YearOf(serial);
    const int32_t days = DateRFC1123::DaysInYear(year);
    const double elapsed = serial - static_cast<double>(DateFunc::DayNumber(year, 1, 1));
    return year + elapsed / (days > 0 ? days : 365);
}

bool SameDay(double a, double b) {
    return DateFunc::DateOnly(a) == DateFunc::DateOnly(b);
}

}  // namespace

double DegToRad(double degrees) {
    return degrees * 0.017453292519943278;
}

double SinDeg(double degrees) {
    return std::sin(DegToRad(degrees));
}

double CosDeg(double degrees) {
    return std::cos(DegToRad(degrees));
}

double Pow2(double x) {
    return x * x;
}

double Pow3(double x) {
    return x * (x * x);
}

double Pow4(double x) {
    return x * (x * (x * x));
}

// For 1 January 2000 at 12:00 the formula uses year 1999 and month 13, so a = 19, b = -13 and jd0
// = 2452653 + 428 + 1 - 13 - 1524.5 = 2451544.5. The half day of the time part then gives
// 2451545.0, the epoch that SeasonEventUTC subtracts.
double JulianDay(double dateTime) {
    int32_t year, month, day;
    const double whole = std::floor(dateTime);
    YearMonthDay(whole, year, month, day);
    double y = year, m = month;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year, where the month formula needs no special case for it.
    if (month <= 2) {
        y -= 1;
        m += 12;
    }
    const double a = std::floor(y / 100);
    const double b = 2 - a + std::floor(a / 4);
    const double jd0 = std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (m + 1)) + day + b - 1524.5;
    return jd0 + (dateTime - whole);
}

// Runs the steps of JulianDay backwards. 2451545.0 gives z = 2451545 and f = 0.5, then alpha = 15,
// a = 2451558, b = 2453082, c = 6715, d = 2452653 and e = 14, hence day 1.5, month 1 and year
// 2000: 1 January at 12:00.
double JulianDayToDate(double jd) {
    // Julian Days begin at noon and calendar days at midnight; the added half day moves the
    // boundary before the number is split into whole day and fraction.
    const double z = std::floor(jd + 0.5);
    const double f = jd + 0.5 - z;
    double a = z;
    if (z > 2299160) {
        const double alpha = std::floor((z - 1867216.25) / 36524.25);
        a = z + 1 + alpha - std::floor(alpha / 4);
    }
    const double b = a + 1524;
    const double c = std::floor((b - 122.1) / 365.25);
    const double d = std::floor(365.25 * c);
    const double e = std::floor((b - d) / 30.6001);
    const double dayWithFraction = b - d - std::floor(30.6001 * e) + f;
    const double month = e < 13.5 ? e - 1 : e - 13;
    const double year = month > 2.5 ? c - 4716 : c - 4715;
    const double x = 24 * (dayWithFraction - std::floor(dayWithFraction));
    const double h = std::floor(x);
    const double y = 60 * (x - h);
    const double m = std::floor(y);
    const double s = std::floor(60 * (y - m));
    const auto dayNumber = DateFunc::DayNumber(static_cast<int64_t>(year), static_cast<int64_t>(month),
                                               static_cast<int64_t>(std::floor(dayWithFraction)));
    return static_cast<double>(dayNumber) + (h * 3600 + m * 60 + s) / 86400.0;
}

// The table holds even years only, so an odd year takes the mean of its neighbours: 1999 lies
// between 63.0 and 63.8, giving 63.4 and the result 63. The last odd year, 2001, still has both
// neighbours in the table.
int32_t DeltaTSeconds(int32_t year) {
    double deltaT;
    if (year >= 1620 && year <= 2002) {
        if (year % 2 == 0)
            deltaT = kDeltaT[(year - 1620) / 2];
        else
            deltaT = (kDeltaT[(year - 1621) / 2] + kDeltaT[(year - 1619) / 2]) / 2;
    } else {
        // Years outside the table use a quadratic in centuries from 2000. For 2020, u = 0.2 gives
        // 102 + 20.4 + 1.012 = 123.412, and the extra term for years up to 2100 takes off 29.6,
        // which leaves 93.812 and returns 94.
        const double u = (year - 2000) / 100.0;
        if (year < 948) {
            deltaT = 2177 + 497 * u + 44.1 * Pow2(u);
        } else {
            deltaT = 102 + 102 * u + 25.3 * Pow2(u);
            if (year >= 2000 && year <= 2100) deltaT += 0.37 * (year - 2100);
        }
    }
    return static_cast<int32_t>(std::nearbyint(deltaT));
}

double DynamicalToUniversal(double dynamicalDateTime) {
    return dynamicalDateTime - DeltaTSeconds(YearOf(dynamicalDateTime)) / 86400.0;
}

// y counts millennia from 2000, so for the year 2000 only c[0] remains. The mask keeps the index
// inside the four rows by wrapping: 4 reads row 0 again.
double MeanSeasonJDE(uint8_t index, int16_t year) {
    const double* c = kMeanSeason[index & 3];
    const double y = (year - 2000) / 1000.0;
    return c[0] + c[1] * y + c[2] * Pow2(y) + c[3] * Pow3(y) + c[4] * Pow4(y);
}

// The terms are in units of 0.00001 day, a scale the caller applies. The amplitudes add up to
// 1978, so the sum stays below about 28.5 minutes either way.
double SeasonPeriodicSum(double T) {
    double s = 0;
    for (const PeriodicTerm& term : kSeasonTerms) s += term.A * CosDeg(term.B + term.C * T);
    return s;
}

double SeasonEventUTC(int32_t code, int32_t year) {
    const double jde0 = MeanSeasonJDE(static_cast<uint8_t>(code - 1), static_cast<int16_t>(year));
    const double T = (jde0 - 2451545.0) / 36525;
    const double W = 35999.373 * T - 2.47;
    const double deltaLambda = 1 + 0.0334 * CosDeg(W) + 0.0007 * CosDeg(2 * W);
    const double jde = jde0 + 0.00001 * SeasonPeriodicSum(T) / deltaLambda;
    // The calendar date has to come first, because the Delta T correction works on a serial and
    // picks its value by the serial's year.
    return DynamicalToUniversal(JulianDayToDate(jde));
}

double FullMoonJDE(double decimalYear) {
    // Whole values of k are new moons, and the added half selects the full moon that follows.
    // Floor also rounds down before 2000, where truncation would not: 1999.99 gives -0.12, floored
    // to -1, so k = -0.5, while 2000.0 gives k = 0.5 and a mean full moon near 2451564.86, on 21
    // January 2000.
    const double k = std::floor((decimalYear - 2000) * 12.3685) + 0.5;
    const double T = k / 1236.85;
    const double T2 = Pow2(T), T3 = Pow3(T), T4 = Pow4(T);
    double jde = 2451550.09766 + 29.530588861 * k + 0.00015437 * T2 - 0.000000150 * T3 + 0.00000000073 * T4;
    // E scales the larger terms that contain the Sun's anomaly M, as the eccentricity of the
    // Earth's orbit slowly changes; the term in 2 * M carries it squared.
    const double E = 1 - 0.002516 * T - 0.0000074 * T2;
    const double M = 2.5534 + 29.1053567 * k - 0.0000014 * T2 - 0.00000011 * T3;
    const double Mp = 201.5643 + 385.81693528 * k + 0.0107582 * T2 + 0.00001238 * T3 - 0.000000058 * T4;
    const double F = 160.7108 + 390.67050284 * k - 0.0016118 * T2 - 0.00000227 * T3 + 0.000000011 * T4;
    const double Om = 124.7746 - 1.56375588 * k + 0.0020672 * T2 + 0.00000215 * T3;

    // Amplitudes are in days. The largest, 0.40614, shifts the instant by up to 9.7 hours, enough
    // to reach another calendar day, so the mean lunation alone would not do for the day tests.
    // These amplitudes belong to the full moon; a new moon needs others.
    jde += -0.40614 * SinDeg(Mp) + 0.17302 * E * SinDeg(M) + 0.01614 * SinDeg(2 * Mp) +
           0.01043 * SinDeg(2 * F) + 0.00734 * E * SinDeg(Mp - M) - 0.00515 * E * SinDeg(Mp + M) +
           0.00209 * E * E * SinDeg(2 * M) - 0.00111 * SinDeg(Mp - 2 * F) - 0.00057 * SinDeg(Mp + 2 * F) +
           0.00056 * E * SinDeg(2 * Mp + M) - 0.00042 * SinDeg(3 * Mp) + 0.00042 * E * SinDeg(M + 2 * F) +
           0.00038 * E * SinDeg(M - 2 * F) - 0.00024 * E * SinDeg(2 * Mp - M) - 0.00017 * SinDeg(Om) -
           0.00007 * SinDeg(Mp + 2 * M) + 0.00004 * SinDeg(2 * Mp - 2 * F) + 0.00004 * SinDeg(3 * M) +
           0.00003 * SinDeg(Mp + M - 2 * F) + 0.00003 * SinDeg(2 * Mp + 2 * F) -
           0.00003 * SinDeg(Mp + M + 2 * F) + 0.00003 * SinDeg(Mp - M + 2 * F) -
           0.00002 * SinDeg(Mp - M - 2 * F) - 0.00002 * SinDeg(3 * Mp + M) + 0.00002 * SinDeg(4 * Mp);

    for (size_t i = 0; i < kPlanetary.size(); ++i) {
        double argument = kPlanetary[i].base + kPlanetary[i].rate * k;
        if (i == 0) argument -= 0.009173 * T2;
        jde += kPlanetary[i].coefficient * SinDeg(argument);
    }
    return jde;
}

double FullMoonUTC(double utcDateTime) {
    const double jde = FullMoonJDE(DecimalYear(utcDateTime));
    // Adds the distance in days between the two Julian Days to the given serial. This bypasses
    // JulianDayToDate, so the instant is not cut to whole seconds.
    return utcDateTime + (jde - JulianDay(utcDateTime));
}

double FullMoonLocal(double localDateTime) {
    return DateFunc::UTCToLocal(FullMoonUTC(DateFunc::LocalToUTC(localDateTime)));
}

double PerihelionUTC(int16_t year) {
    const int index = year - kPerihelionFirst;
    // 0 can mark a missing year because a January of 1980 or later has a serial far above it.
    if (index < 0 || index >= static_cast<int>(kPerihelion.size())) return 0;
    const Perihelion& p = kPerihelion[index];
    return static_cast<double>(DateFunc::DayNumber(year, 1, p.day)) + (p.hour * 60 + p.minute) / 1440.0;
}

// The time of day does not sway the answer: the lunation changes more than a week away from its
// full moon, so each moment of the full-moon day selects the same instant.
bool IsFullMoonDay(double localDateTime) {
    return SameDay(FullMoonLocal(localDateTime), localDateTime);
}

bool IsBlueMoon(double localDateTime) {
    const double full = FullMoonLocal(localDateTime);
    if (!SameDay(full, localDateTime)) return false;
    // One mean lunation back lands in the lunation before. With full moons on 1 and 31 August both
    // months are 8, so the 31st is a blue moon; for the one on 1 August the previous falls in
    // July. The two instants are about a month apart, so equal month numbers also mean the same
    // year.
    const double previous = FullMoonLocal(localDateTime - 29.53);
    return MonthOf(full) == MonthOf(previous);
}

bool IsPerihelionDay(double localDate) {
    // The local year can pick the row: the earliest instants in the table fall late on 1 January,
    // so not even a zone 12 hours behind UTC moves one into December.
    const double p = PerihelionUTC(static_cast<int16_t>(YearOf(localDate)));
    if (p == 0) return false;
    return SameDay(DateFunc::UTCToLocal(p), localDate);
}

uint8_t SeasonEvent(double localDate) {
    // Equinoxes and solstices lie far from New Year, so the local year is also the year of the
    // event. They are months apart, so at most one code can match; a day without an event computes
    // all four.
    const int32_t year = YearOf(localDate);
    for (int32_t code = 1; code <= 4; ++code)
        if (SameDay(DateFunc::UTCToLocal(SeasonEventUTC(code, year)), localDate))
            return static_cast<uint8_t>(code);
    return 0;
}

}  // namespace codrovan::DateAstronomic
