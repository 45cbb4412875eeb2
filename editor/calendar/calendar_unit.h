// Date arithmetic of the month calendars: Gregorian day and minute differences, the
// 24 solar terms from the Sun's true position, new moons, and the Korean lunisolar date
// (with leap and long-month flags) printed under every day of a calendar.
#pragma once

#include <cstdint>

namespace zant {

// A date and time of day. Solar terms and new moons are given in Korean reckoning:
// UT + 9 h from 1912 on, UT + 8 h before, as the official lunar calendar counts days.
struct TCalendarMoment {
  int32_t Year = 0;
  int32_t Month = 1;
  int32_t Day = 1;
  int32_t Hour = 0;
  int32_t Minute = 0;
  friend bool operator==(const TCalendarMoment&, const TCalendarMoment&) = default;
};

// Leap years: divisible by 4, not by 100 unless by 400, and never by 4000.
bool IsLeapYear(int32_t year);
// Days in a month (1..12) of a year by that rule; 0 for other months.
int32_t DaysInMonth(int32_t year, int32_t month);

// 1-based day of the year (1 March 2000 = 61).
int32_t DayOfYear(int32_t year, int32_t month, int32_t day);
// Days from date 2 to date 1: positive when date 1 is the later one.
int64_t DayDiff(int32_t y1, int32_t m1, int32_t d1, int32_t y2, int32_t m2, int32_t d2);
// DayDiff * 1440 + hour and minute differences.
int64_t MinuteDiff(int32_t y1, int32_t m1, int32_t d1, int32_t h1, int32_t min1, int32_t y2, int32_t m2,
                   int32_t d2, int32_t h2, int32_t min2);
int64_t MinuteDiff(const TCalendarMoment& a, const TCalendarMoment& b);
// The moment that lies minutes before base (after it for a negative count).
TCalendarMoment MomentFromMinutes(const TCalendarMoment& base, int64_t minutes);
// 0 = Sunday .. 6 = Saturday.
int32_t WeekdayOf(int32_t year, int32_t month, int32_t day);

// Degrees brought into [0, 360).
double NormalizeDegrees(double x);
// Mean-motion estimate of the Moon's longitude minus the Sun's, in degrees (0 at new
// moon), x = days since 1995-12-31 00:00 UT.
double MoonSunElongation(double x);

// The Sun's apparent geocentric longitude in degrees at a moment in Korean reckoning.
double SunApparentLongitude(const TCalendarMoment& moment);

// Term index n: 0 = 입춘 (start of spring, longitude 315), 1 = 우수, ..., 21 = 동지,
// 22 = 소한, 23 = 대한, 24 = the next 입춘; even indices open a solar month.
// Moment (to the minute, seconds dropped) of term n (0..24) of the solar year that
// starts with the 입춘 of the given Gregorian year.
TCalendarMoment SolarTermMoment(int32_t year, int32_t n);

struct TSolarMonthTerms {
  int32_t Index = 0;                 // k: the solar month 0..11 holding the moment
  TCalendarMoment Terms[3];          // terms 2k, 2k + 1 and 2k + 2
};
// The solar month that holds the moment (a term's own minute belongs to the month it
// opens) with its three terms.
TSolarMonthTerms SolarTermsOfMonth(const TCalendarMoment& moment);

struct TLunation {
  TCalendarMoment Start;             // the new moon that opens the lunar month of the day
  TCalendarMoment Next;              // the following new moon
};
// The new moons (Korean reckoning, to the minute) that open the lunar month holding the
// day and the month after it.
TLunation FindLunation(int32_t year, int32_t month, int32_t day);

struct TLunarDate {
  int32_t Year = 0;                  // lunar year, numbered like the Gregorian year it mostly overlaps
  int32_t Month = 1;                 // 1..12
  int32_t Day = 1;                   // 1..30
  bool Leap = false;                 // an intercalary month repeating Month
  bool LongMonth = false;            // true: the month has 30 days, false: 29
  friend bool operator==(const TLunarDate&, const TLunarDate&) = default;
};
// The Korean lunar date of a Gregorian day: months open on the day of the new moon, the
// month holding the winter solstice is the 11th, and in a year of 13 months the first
// month without a principal term is the leap month. Years beyond +-100000 are not
// searched and give Year = year, 1/1, short month.
TLunarDate SolarToLunar(int32_t year, int32_t month, int32_t day);

}  // namespace zant
