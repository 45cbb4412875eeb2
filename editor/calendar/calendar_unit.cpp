/*
 * Converts between Gregorian dates and the Korean lunisolar calendar by computing the Sun and the
 * Moon. Dates become day and minute counts on a proleptic Gregorian scale with an extra 4000-year
 * rule, and local moments become UT Julian days with a +8 h or +9 h offset, and back. The Sun's
 * apparent longitude comes from a shortened VSOP87 series, solar terms are found by stepping
 * toward a target longitude, and new moons come from Meeus's lunation formula. Lunar years run
 * from the month of one winter solstice to the next, a 13-month year taking its first month
 * without a principal term as leap, and the last two built are cached per thread for SolarToLunar.
 */
#include "calendar_unit.h"

#include <cmath>
#include <iterator>

#include "Arith.h"

namespace zant {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
// Indexed by month 1..12, with entry 0 unused; DaysInMonth answers February itself.
constexpr int32_t kMonthBase[13] = {0, 31, 30, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};  // [2] = 30: corrected by the leap rule
constexpr double kJdUnixEpoch = 2440587.5;  // 1970-01-01 00:00 UT

// Division rounded toward minus infinity: FloorDiv(-1, 4) gives -1 where -1 / 4 gives 0, and
// FloorDiv(7, 2) gives 3.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// Uses the same four rules as IsLeapYear, so differences count leap days in a range. For example,
// LeapsThrough(2000) - LeapsThrough(1999) = 485 - 484 = 1, which makes year 2000 366 days long.
int64_t LeapsThrough(int64_t n) {  // leap years counted up to year n, up to a constant
  return FloorDiv(n, 4) - FloorDiv(n, 100) + FloorDiv(n, 400) - FloorDiv(n, 4000);
}

// Days from 1 January of year 0 to 1 January of year y.
int64_t DaysBeforeYear(int64_t y) { return 365 * y + LeapsThrough(y - 1); }

// 1 January of year 0 is day 1. Days and months past their ends are not checked and roll forward:
// (y, 1, 32) gives the same number as (y, 2, 1).
int64_t AbsoluteDay(int32_t y, int32_t m, int32_t d) { return DaysBeforeYear(y) + DayOfYear(y, m, d); }

// Hours and minutes are not range-checked either, so 25:00 counts as 01:00 on the next day.
int64_t AbsoluteMinute(const TCalendarMoment& t) {
  return AbsoluteDay(t.Year, t.Month, t.Day) * 1440 + int64_t(t.Hour) * 60 + t.Minute;
}

TCalendarMoment MomentFromAbsoluteMinute(int64_t minute) {
  // Floor division keeps rest in 0..1439 even for minutes before year 0.
  const int64_t day = FloorDiv(minute, 1440);
  const int64_t rest = minute - day * 1440;
  // The year is first estimated from the mean year length and then corrected until
  // DaysBeforeYear(y) < day <= DaysBeforeYear(y + 1). That leaves doy running from 1 to the year's
  // length.
  int64_t y = int64_t(std::floor(double(day) / 365.2425));
  while (DaysBeforeYear(y + 1) < day) ++y;
  while (DaysBeforeYear(y) >= day) --y;
  int32_t doy = int32_t(day - DaysBeforeYear(y));
  TCalendarMoment t;
  t.Year = int32_t(y);
  t.Month = 1;
  while (t.Month < 12 && doy > DaysInMonth(t.Year, t.Month)) doy -= DaysInMonth(t.Year, t.Month++);
  t.Day = doy;
  t.Hour = int32_t(rest / 60);
  t.Minute = int32_t(rest % 60);
  return t;
}

// ---- time scales ---------------------------------------------------------------

const int64_t kMinute1912 = int64_t(AbsoluteDay(1912, 1, 1)) * 1440;

// The official lunar calendar counts days at UT + 8 h before 1912, at UT + 9 h after.
int32_t KoreanOffsetMinutesAtLocal(int64_t localMinute) { return localMinute < kMinute1912 ? 480 : 540; }
// Takes a UT minute and tests it as a +9 h local time. The last local hour of 1911 at +8 h and the
// first hour of 1912 at +9 h share the same UT, so going back yields the 1912 reading.
int32_t KoreanOffsetMinutesAtUt(int64_t utMinute) { return utMinute + 540 < kMinute1912 ? 480 : 540; }

const int64_t kUnixEpochMinute = int64_t(AbsoluteDay(1970, 1, 1)) * 1440;

// The local minute minus the offset is UT. For example, 1970-01-01 09:00 local at +9 h gives 0
// minutes after the epoch, which is Julian day 2440587.5.
double JulianDayUt(const TCalendarMoment& local) {
  const int64_t m = AbsoluteMinute(local);
  return kJdUnixEpoch + double(m - KoreanOffsetMinutesAtLocal(m) - kUnixEpochMinute) / 1440.0;
}

TCalendarMoment LocalFromJulianDayUt(double jd) {
  // Seconds are dropped: a moment belongs to the minute (and day) it falls in.
  const int64_t ut = kUnixEpochMinute + int64_t(std::floor((jd - kJdUnixEpoch) * 1440.0 + 1e-7));
  return MomentFromAbsoluteMinute(ut + KoreanOffsetMinutesAtUt(ut));
}

// TT - UT in seconds: the polynomial fits of Espenak and Meeus for 1900-2150, the long
// term parabola elsewhere.
double DeltaTSeconds(double y) {
  if (y >= 1900 && y < 1920) {
    const double t = y - 1900;
    return -2.79 + t * (1.494119 + t * (-0.0598939 + t * (0.0061966 - 0.000197 * t)));
  }
  if (y >= 1920 && y < 1941) {
    const double t = y - 1920;
    return 21.20 + t * (0.84493 + t * (-0.076100 + 0.0020936 * t));
  }
  if (y >= 1941 && y < 1961) {
    const double t = y - 1950;
    return 29.07 + 0.407 * t - t * t / 233 + t * t * t / 2547;
  }
  if (y >= 1961 && y < 1986) {
    const double t = y - 1975;
    return 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718;
  }
  if (y >= 1986 && y < 2005) {
    const double t = y - 2000;
    return 63.86 + t * (0.3345 + t * (-0.060374 + t * (0.0017275 + t * (0.000651814 + 0.00002373599 * t))));
  }
  if (y >= 2005 && y < 2050) {
    const double t = y - 2000;
    return 62.92 + 0.32217 * t + 0.005589 * t * t;
  }
  // u counts centuries from 1820. The extra 2050..2150 term shrinks to zero at 2150, so it joins
  // the plain parabola that is used after 2150 and before 1900.
  const double u = (y - 1820) / 100;
  if (y >= 2050 && y < 2150) return -20 + 32 * u * u - 0.5628 * (2150 - y);
  return -20 + 32 * u * u;
}

// ---- the Sun's position: Earth's heliocentric longitude from the abbreviated VSOP87
// series (terms A cos(B + C tau), tau in Julian millennia from J2000), then FK5
// correction, nutation in longitude and aberration.

struct VsopTerm {
  // A is in units of 1e-8 radian, B in radians and C in radians per Julian millennium, as
  // SumSeries and the final division by 1e8 use them.
  double A, B, C;
};

const VsopTerm kL0[] = {
    {175347046, 0, 0},           {3341656, 4.6692568, 6283.0758500}, {34894, 4.62610, 12566.15170},
    {3497, 2.7441, 5753.3849},   {3418, 2.8289, 3.5231},             {3136, 3.6277, 77713.7715},
    {2676, 4.4181, 7860.4194},   {2343, 6.1352, 3930.2097},          {1324, 0.7425, 11506.7698},
    {1273, 2.0371, 529.6910},    {1199, 1.1096, 1577.3435},          {990, 5.233, 5884.927},
    {902, 2.045, 26.298},        {857, 3.508, 398.149},              {780, 1.179, 5223.694},
    {753, 2.533, 5507.553},      {505, 4.583, 18849.228},            {492, 4.205, 775.523},
    {357, 2.920, 0.067},         {317, 5.849, 11790.629},            {284, 1.899, 796.298},
    {271, 0.315, 10977.079},     {243, 0.345, 5486.778},             {206, 4.806, 2544.314},
    {205, 1.869, 5573.143},      {202, 2.458, 6069.777},             {156, 0.833, 213.299},
    {132, 3.411, 2942.463},      {126, 1.083, 20.775},               {115, 0.645, 0.980},
    {103, 0.636, 4694.003},      {102, 0.976, 15720.839},            {102, 4.267, 7.114},
    {99, 6.21, 2146.17},         {98, 0.68, 155.42},                 {86, 5.98, 161000.69},
    {85, 1.30, 6275.96},         {85, 3.67, 71430.70},               {80, 1.81, 17260.15},
    {79, 3.04, 12036.46},        {75, 1.76, 5088.63},                {74, 3.50, 3154.69},
    {74, 4.68, 801.82},          {70, 0.83, 9437.76},                {62, 3.98, 8827.39},
    {61, 1.82, 7084.90},         {57, 2.78, 6286.60},                {56, 4.39, 14143.50},
    {56, 3.47, 6279.55},         {52, 0.19, 12139.55},               {52, 1.33, 1748.02},
    {51, 0.28, 5856.48},         {49, 0.49, 1194.45},                {41, 5.37, 8429.24},
    {41, 2.40, 19651.05},        {39, 6.17, 10447.39},               {37, 6.04, 10213.29},
    {37, 2.57, 1059.38},         {36, 1.71, 2352.87},                {36, 1.78, 6812.77},
    {33, 0.59, 17789.85},        {30, 0.44, 83996.85},               {30, 2.74, 1349.87},
    {25, 3.16, 4690.48},
};
const VsopTerm kL1[] = {
    {628331966747, 0, 0},     {206059, 2.678235, 6283.075850}, {4303, 2.6351, 12566.1517},
    {425, 1.590, 3.523},      {119, 5.796, 26.298},            {109, 2.966, 1577.344},
    {93, 2.59, 18849.23},     {72, 1.14, 529.69},              {68, 1.87, 398.15},
    {67, 4.41, 5507.55},      {59, 2.89, 5223.69},             {56, 2.17, 155.42},
    {45, 0.40, 796.30},       {36, 0.47, 775.52},              {29, 2.65, 7.11},
    {21, 5.34, 0.98},         {19, 1.85, 5486.78},             {19, 4.97, 213.30},
    {17, 2.99, 6275.96},      {16, 0.03, 2544.31},             {16, 1.43, 2146.17},
    {15, 1.21, 10977.08},     {12, 2.83, 1748.02},             {12, 3.26, 5088.63},
    {12, 5.27, 1194.45},      {12, 2.08, 4694.00},             {11, 0.77, 553.57},
    {10, 1.30, 6286.60},      {10, 4.24, 1349.87},             {9, 2.70, 242.73},
    {9, 5.64, 951.72},        {8, 5.30, 2352.87},              {6, 2.65, 9437.76},
    {6, 4.67, 4690.48},
};
const VsopTerm kL2[] = {
    {52919, 0, 0},        {8720, 1.0721, 6283.0758}, {309, 0.867, 12566.152}, {27, 0.05, 3.52},
    {16, 5.19, 26.30},    {16, 3.68, 155.42},        {10, 0.76, 18849.23},    {9, 2.06, 77713.77},
    {7, 0.83, 775.52},    {5, 4.66, 1577.34},        {4, 1.03, 7.11},         {4, 3.44, 5573.14},
    {3, 5.14, 796.30},    {3, 6.05, 5507.55},        {3, 1.19, 242.73},       {3, 6.12, 529.69},
    {3, 0.31, 398.15},    {3, 2.28, 553.57},         {2, 4.38, 5223.69},      {2, 3.75, 0.98},
};
const VsopTerm kL3[] = {
    {289, 5.844, 6283.076}, {35, 0, 0}, {17, 5.49, 12566.15}, {3, 5.20, 155.42},
    {1, 4.72, 3.52},        {1, 5.30, 18849.23}, {1, 5.97, 242.73},
};
const VsopTerm kL4[] = {{114, 3.142, 0}, {8, 4.13, 6283.08}, {1, 3.84, 12566.15}};
const VsopTerm kL5[] = {{1, 3.14, 0}};

template <size_t N>
double SumSeries(const VsopTerm (&terms)[N], double tau) {
  double s = 0;
  for (const VsopTerm& t : terms) s += t.A * std::cos(t.B + t.C * tau);
  return s;
}

double ApparentLongitudeAtJdUt(double jdUt) {
  // ΔT depends on the year, which is estimated from the UT day at 365.25 days a year. jde is then
  // TT, tau counts Julian millennia from J2000.0, and T counts Julian centuries.
  const double year = 2000.0 + (jdUt - 2451545.0) / 365.25;
  const double jde = jdUt + DeltaTSeconds(year) / 86400.0;
  const double tau = (jde - 2451545.0) / 365250.0;
  const double T = tau * 10;
  // The six sums are combined as a polynomial in tau by Horner's scheme, and dividing by 1e8 gives
  // Earth's heliocentric longitude in radians.
  const double l = (SumSeries(kL0, tau) +
                    tau * (SumSeries(kL1, tau) +
                           tau * (SumSeries(kL2, tau) +
                                  tau * (SumSeries(kL3, tau) + tau * (SumSeries(kL4, tau) + tau * SumSeries(kL5, tau)))))) /
                   1e8;
  // Adding 180 degrees turns Earth's heliocentric longitude into the Sun's geocentric one.
  double lambda = l / kDegToRad + 180.0;  // geometric longitude of the Sun
  lambda -= 0.09033 / 3600.0;              // to the FK5 frame
  // Nutation in longitude (the four largest terms).
  const double omega = (125.04452 - 1934.136261 * T) * kDegToRad;
  const double lSun = (280.4665 + 36000.7698 * T) * kDegToRad;
  const double lMoon = (218.3165 + 481267.8813 * T) * kDegToRad;
  const double dPsi = -17.20 * std::sin(omega) - 1.32 * std::sin(2 * lSun) - 0.23 * std::sin(2 * lMoon) +
                      0.21 * std::sin(2 * omega);
  // Aberration, with the Earth-Sun distance from the mean anomaly.
  const double m = (357.52911 + 35999.05029 * T) * kDegToRad;
  const double r = 1.00014 - 0.01671 * std::cos(m) - 0.00014 * std::cos(2 * m);
  // Nutation and the aberration of 20.4898 arcseconds scaled by 1/r are both in arcseconds, hence
  // the division by 3600.
  lambda += (dPsi - 20.4898 / r) / 3600.0;
  return NormalizeDegrees(lambda);
}

// The moment (UT Julian day) near jdGuess at which the Sun reaches the longitude.
double MomentOfLongitude(double targetDeg, double jdGuess) {
  double jd = jdGuess;
  for (int i = 0; i < 20; ++i) {
    // The difference is put into -180..180 so the step heads for the nearest crossing. Each degree
    // short is taken as 365.2422 / 360 ≈ 1.0146 days.
    double diff = NormalizeDegrees(targetDeg - ApparentLongitudeAtJdUt(jd));
    if (diff > 180) diff -= 360;
    const double step = diff * 365.2422 / 360.0;
    jd += step;
    // Stops when a step falls under 1e-7 day; otherwise the estimate after 20 steps is returned.
    if (std::fabs(step) < 1e-7) break;
  }
  return jd;
}

// ---- new moons: the mean lunation with the periodic and planetary corrections of
// Meeus (Astronomical Algorithms, ch. 49); k counts lunations from January 2000.

double NewMoonJdUt(int64_t k) {
  // T is taken as k / 1236.85 centuries, and jde is the mean new moon in TT. E scales the terms
  // that carry the Sun's anomaly M, and c collects the corrections in days.
  const double kk = double(k);
  const double T = kk / 1236.85;
  const double T2 = T * T, T3 = T2 * T, T4 = T3 * T;
  const double jde = 2451550.09766 + 29.530588861 * kk + 0.00015437 * T2 - 0.000000150 * T3 + 0.00000000073 * T4;
  const double E = 1 - 0.002516 * T - 0.0000074 * T2;
  const double M = (2.5534 + 29.10535670 * kk - 0.0000014 * T2 - 0.00000011 * T3) * kDegToRad;
  const double Mp = (201.5643 + 385.81693528 * kk + 0.0107582 * T2 + 0.00001238 * T3 - 0.000000058 * T4) * kDegToRad;
  const double F = (160.7108 + 390.67050284 * kk - 0.0016118 * T2 - 0.00000227 * T3 + 0.000000011 * T4) * kDegToRad;
  const double Om = (124.7746 - 1.56375588 * kk + 0.0020672 * T2 + 0.00000215 * T3) * kDegToRad;
  using std::sin;
  double c = -0.40720 * sin(Mp) + 0.17241 * E * sin(M) + 0.01608 * sin(2 * Mp) + 0.01039 * sin(2 * F) +
             0.00739 * E * sin(Mp - M) - 0.00514 * E * sin(Mp + M) + 0.00208 * E * E * sin(2 * M) -
             0.00111 * sin(Mp - 2 * F) - 0.00057 * sin(Mp + 2 * F) + 0.00056 * E * sin(2 * Mp + M) -
             0.00042 * sin(3 * Mp) + 0.00042 * E * sin(M + 2 * F) + 0.00038 * E * sin(M - 2 * F) -
             0.00024 * E * sin(2 * Mp - M) - 0.00017 * sin(Om) - 0.00007 * sin(Mp + 2 * M) +
             0.00004 * sin(2 * Mp - 2 * F) + 0.00004 * sin(3 * M) + 0.00003 * sin(Mp + M - 2 * F) +
             0.00003 * sin(2 * Mp + 2 * F) - 0.00003 * sin(Mp + M + 2 * F) + 0.00003 * sin(Mp - M + 2 * F) -
             0.00002 * sin(Mp - M - 2 * F) - 0.00002 * sin(3 * Mp + M) + 0.00002 * sin(4 * Mp);
  struct Planetary { double a0, a1, coef; };
  static const Planetary kPlanetary[] = {
      {299.77, 0.107408, 0.000325}, {251.88, 0.016321, 0.000165}, {251.83, 26.651886, 0.000164},
      {349.42, 36.412478, 0.000126}, {84.66, 18.206239, 0.000110}, {141.74, 53.303771, 0.000062},
      {207.14, 2.453732, 0.000060},  {154.84, 7.306860, 0.000056},  {34.52, 27.261239, 0.000047},
      {207.19, 0.121824, 0.000042},  {291.34, 1.844379, 0.000040},  {161.72, 24.198154, 0.000037},
      {239.56, 25.513099, 0.000035}, {331.55, 3.592518, 0.000023},
  };
  for (size_t i = 0; i < std::size(kPlanetary); ++i) {
    double a = kPlanetary[i].a0 + kPlanetary[i].a1 * kk;
    if (i == 0) a -= 0.009173 * T2;
    c += kPlanetary[i].coef * sin(a * kDegToRad);
  }
  const double jdTT = jde + c;
  const double year = 2000.0 + (jdTT - 2451545.0) / 365.25;
  // ΔT for the estimated year turns the TT result into UT.
  return jdTT - DeltaTSeconds(year) / 86400.0;
}

// Day number (AbsoluteDay scale) on which a UT moment falls in Korean reckoning.
int64_t LocalDayOfJd(double jdUt) {
  const TCalendarMoment t = LocalFromJulianDayUt(jdUt);
  return AbsoluteDay(t.Year, t.Month, t.Day);
}

int64_t NewMoonDay(int64_t k) { return LocalDayOfJd(NewMoonJdUt(k)); }

// The lunation whose new moon falls on the day or is the last one before it.
int64_t LunationOnOrBefore(int64_t day) {
  // This is the day's start in UT Julian days without the local offset. It serves only as the
  // first guess of k.
  const double jd = kJdUnixEpoch + double(day - AbsoluteDay(1970, 1, 1));
  int64_t k = int64_t(std::floor((jd - 2451550.09766) / 29.530588861));
  // Far from the present the clock correction moves new moons by many days: jump by
  // whole lunations first, then step.
  for (int i = 0; i < 8; ++i) {
    // off counts whole lunations between the guessed new moon's day and the target. A day 45 days
    // after that new moon gives floor(45 / 29.53) = 1.
    const int64_t off = int64_t(std::floor(double(day - NewMoonDay(k)) / 29.530588861));
    if (off == 0) break;
    k += off;
  }
  // Then k moves up while the next new moon is on or before the day, and down while its own new
  // moon is after the day, at most four steps each way.
  for (int i = 0; i < 4 && NewMoonDay(k + 1) <= day; ++i) ++k;
  for (int i = 0; i < 4 && NewMoonDay(k) > day; ++i) --k;
  return k;
}

// One year of the lunar calendar from the month holding the winter solstice of Gregorian
// year Base (the 11th month) to the month before the next solstice's month: 12 or 13
// lunations. In a 13-month year the first month without a principal term is the leap
// month and repeats the number before it.
struct TLunarYear {
  // The Gregorian year whose winter solstice falls in this lunar year's first month.
  int32_t Base = 0;
  int64_t FirstLunation = 0;
  int32_t Months = 12;
  int64_t Starts[14] = {};   // first days of the months, and of the next year's 11th month
  // Index into Starts of the leap month; -1 in a 12-month year.
  int32_t LeapIndex = -1;
};

int64_t EleventhMonthLunation(int32_t gregorianYear) {
  // Term 21 targets 315 + 15 × 21 = 630 degrees, which normalises to 270 degrees.
  const TCalendarMoment s = SolarTermMoment(gregorianYear, 21);  // 동지
  return LunationOnOrBefore(AbsoluteDay(s.Year, s.Month, s.Day));
}

TLunarYear MakeLunarYear(int32_t base) {
  TLunarYear y;
  y.Base = base;
  y.FirstLunation = EleventhMonthLunation(base);
  const int64_t next = EleventhMonthLunation(base + 1);
  // Any gap other than 13 lunations is treated as a 12-month year.
  y.Months = (next - y.FirstLunation == 13) ? 13 : 12;
  for (int i = 0; i <= y.Months; ++i) y.Starts[i] = NewMoonDay(y.FirstLunation + i);
  if (y.Months == 13) {
    // Principal terms of the year: 동지, 대한, then 우수 .. 동지 of the next cycle.
    int64_t terms[13];
    for (int j = 0; j < 13; ++j) {
      // j 0 and 1 take terms 21 and 23 of base, and j 2..12 take terms 1, 3, .. 21 of base + 1.
      // These odd terms lie 30 degrees apart.
      const TCalendarMoment t = j < 2 ? SolarTermMoment(base, 21 + 2 * j) : SolarTermMoment(base + 1, 2 * j - 3);
      terms[j] = AbsoluteDay(t.Year, t.Month, t.Day);
    }
    for (int i = 0; i < 13 && y.LeapIndex < 0; ++i) {
      bool hasTerm = false;
      // A month spans Starts[i] up to the day before Starts[i + 1]. The first month holding none
      // of the terms becomes the leap month.
      for (int64_t t : terms) hasTerm = hasTerm || (t >= y.Starts[i] && t < y.Starts[i + 1]);
      if (!hasTerm) y.LeapIndex = i;
    }
    if (y.LeapIndex < 0) y.LeapIndex = 12;  // cannot happen with true terms; keep the count right
  }
  return y;
}

// The lunar years asked for last; a month calendar asks for the same one again and again.
const TLunarYear& LunarYearOf(int32_t base) {
  // Two slots per thread, replaced in turn on each miss. A returned reference points into a slot
  // whose contents are overwritten on the second miss after it.
  thread_local TLunarYear cache[2];
  thread_local bool filled[2] = {false, false};
  thread_local int nextSlot = 0;
  for (int i = 0; i < 2; ++i)
    if (filled[i] && cache[i].Base == base) return cache[i];
  const int slot = nextSlot;
  nextSlot = 1 - nextSlot;
  cache[slot] = MakeLunarYear(base);
  filled[slot] = true;
  return cache[slot];
}

}  // namespace

bool IsLeapYear(int32_t year) {
  // Applies the Gregorian rules plus one more: multiples of 4000 are common years, so 2000 is a
  // leap year and 1900 and 4000 are not.
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0) && year % 4000 != 0;
}

int32_t DaysInMonth(int32_t year, int32_t month) {
  if (month < 1 || month > 12) return 0;
  if (month == 2) return IsLeapYear(year) ? 29 : 28;
  return kMonthBase[month];
}

int32_t DayOfYear(int32_t year, int32_t month, int32_t day) {
  int32_t n = day;
  // Months past December are not counted, and the day is added as given.
  for (int32_t m = 1; m < month && m <= 12; ++m) n += DaysInMonth(year, m);
  return n;
}

int64_t DayDiff(int32_t y1, int32_t m1, int32_t d1, int32_t y2, int32_t m2, int32_t d2) {
  return AbsoluteDay(y1, m1, d1) - AbsoluteDay(y2, m2, d2);
}

int64_t MinuteDiff(int32_t y1, int32_t m1, int32_t d1, int32_t h1, int32_t min1, int32_t y2, int32_t m2,
                   int32_t d2, int32_t h2, int32_t min2) {
  return DayDiff(y1, m1, d1, y2, m2, d2) * 1440 + int64_t(h1 - h2) * 60 + (min1 - min2);
}

int64_t MinuteDiff(const TCalendarMoment& a, const TCalendarMoment& b) {
  return MinuteDiff(a.Year, a.Month, a.Day, a.Hour, a.Minute, b.Year, b.Month, b.Day, b.Hour, b.Minute);
}

// Counts minutes backwards: the result is base minus minutes, so MomentFromMinutes(b,
// MinuteDiff(b, a)) gives a.
TCalendarMoment MomentFromMinutes(const TCalendarMoment& base, int64_t minutes) {
  return MomentFromAbsoluteMinute(AbsoluteMinute(base) - minutes);
}

int32_t WeekdayOf(int32_t year, int32_t month, int32_t day) {
  const int64_t r = DayDiff(year, month, day, 1996, 2, 4) % 7;  // 1996-02-04 was a Sunday
  // The C++ remainder is negative for earlier dates, so 7 is added. 0 is Sunday, and 1996-02-10
  // gives 6.
  return int32_t(r < 0 ? r + 7 : r);
}

double NormalizeDegrees(double x) {
  if (!std::isfinite(x)) return 0;
  double r = std::fmod(x, 360.0);
  if (r < 0) r += 360.0;
  // Adding 360 to a tiny negative remainder can round to exactly 360, which this maps to 0.
  if (r >= 360.0) r -= 360.0;
  return r;
}

// Gives a low-precision elongation of the Moon from the Sun in degrees, 0..360. It builds mean
// longitudes that advance linearly with x, adds a few periodic terms for each body, and normalises
// the difference.
double MoonSunElongation(double x) {
  auto sind = [](double deg) { return std::sin(deg * kDegToRad); };
  const double l = 278.956807 + 0.98564736 * x;
  const double m = l - (282.869498 + 0.00004708 * x);
  const double s = NormalizeDegrees(l + 1.919 * sind(m) + 0.02 * sind(2 * m));
  const double lm = 27.836584 + 13.17639648 * x;
  const double mm = lm - (280.425774 + 0.11140356 * x);
  const double f2 = 2 * (lm - (202.489407 - 0.05295377 * x));
  const double moon = NormalizeDegrees(lm + 5.068889 * sind(mm) + 0.146111 * sind(2 * mm) + 0.01 * sind(3 * mm) -
                                       0.238056 * sind(m) - 0.087778 * sind(m + mm) + 0.048889 * sind(mm - m) -
                                       0.129722 * sind(f2) - 0.011111 * sind(f2 - mm) - 0.012778 * sind(f2 + mm));
  return NormalizeDegrees(moon - s);
}

double SunApparentLongitude(const TCalendarMoment& moment) { return ApparentLongitudeAtJdUt(JulianDayUt(moment)); }

TCalendarMoment SolarTermMoment(int32_t year, int32_t n) {
  // Term n targets longitude 315 + 15n degrees. The search starts at 4 February, noon local, of
  // year, plus 15.2184 days per term: 319.6 days later for n 21.
  const double guess = JulianDayUt(TCalendarMoment{year, 2, 4, 12, 0}) + n * 15.2184;
  return LocalFromJulianDayUt(MomentOfLongitude(NormalizeDegrees(315.0 + 15.0 * n), guess));
}

TSolarMonthTerms SolarTermsOfMonth(const TCalendarMoment& moment) {
  const double lambda = SunApparentLongitude(moment);
  // k picks the 30-degree span, counted from 315 degrees, that the Sun is in; the clamp keeps k at
  // most 11.
  int32_t k = int32_t(NormalizeDegrees(lambda - 315.0) / 30.0);
  if (k > 11) k = 11;
  // Spans 10 and 11 have their first term late in a calendar year. So in January and February
  // their terms are searched from the year before.
  int32_t year = moment.Year - ((moment.Month <= 2 && k >= 10) ? 1 : 0);
  TSolarMonthTerms r;
  // The longitude decides the month; the minute-exact term moments settle the edges.
  for (int pass = 0; pass < 3; ++pass) {
    r.Index = k;
    for (int i = 0; i < 3; ++i) r.Terms[i] = SolarTermMoment(year, 2 * k + i);
    // At or past the third term, the next span is tried, and before the first term, the previous
    // one. After three passes the last set tried is returned.
    if (MinuteDiff(moment, r.Terms[2]) >= 0) {
      if (++k == 12) { k = 0; ++year; }
    } else if (MinuteDiff(moment, r.Terms[0]) < 0) {
      if (--k < 0) { k = 11; --year; }
    } else {
      break;
    }
  }
  return r;
}

TLunation FindLunation(int32_t year, int32_t month, int32_t day) {
  const int64_t k = LunationOnOrBefore(AbsoluteDay(year, month, day));
  return TLunation{LocalFromJulianDayUt(NewMoonJdUt(k)), LocalFromJulianDayUt(NewMoonJdUt(k + 1))};
}

TLunarDate SolarToLunar(int32_t year, int32_t month, int32_t day) {
  const int64_t d = AbsoluteDay(year, month, day);
  // Far outside the astronomical series' useful range the search is not attempted.
  if (year < -100000 || year > 100000) return TLunarDate{year, 1, 1, false, false};
  int32_t base = year;
  const TLunarYear* ly = &LunarYearOf(base);
  // A day before the lunar year's first month belongs to an earlier base, and one on or after the
  // next 11th month to a later base, with at most three steps each way. For 1 March 2024, base
  // 2024's first month starts in December 2024, so base 2023 is used.
  for (int i = 0; i < 3 && d < ly->Starts[0]; ++i) ly = &LunarYearOf(--base);
  for (int i = 0; i < 3 && d >= ly->Starts[ly->Months]; ++i) ly = &LunarYearOf(++base);
  int32_t i = 0;
  while (i + 1 < ly->Months && d >= ly->Starts[i + 1]) ++i;
  // A month at or after the leap month takes the number of the one before it. With LeapIndex 4,
  // index 4 shares ordinal 3 with index 3, and index 5 becomes 4.
  const int32_t ordinal = (ly->LeapIndex >= 0 && i >= ly->LeapIndex) ? i - 1 : i;  // 0 = 11th month
  TLunarDate r;
  // Ordinal 0 gives month 11, 1 gives 12 and 2 gives 1. The 11th and 12th months belong to Base,
  // and later months to Base + 1.
  r.Month = (10 + ordinal) % 12 + 1;
  r.Leap = i == ly->LeapIndex;
  r.Year = ordinal < 2 ? ly->Base : ly->Base + 1;
  r.Day = int32_t(d - ly->Starts[i] + 1);
  // A 30-day month is long; any other length counts as short.
  r.LongMonth = ly->Starts[i + 1] - ly->Starts[i] == 30;
  if (r.Day < 1 || r.Day > 30) return TLunarDate{year, 1, 1, false, false};  // the series broke down
  return r;
}

}  // namespace zant
