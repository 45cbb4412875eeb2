#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#ifdef CALENDAR_ICU_ORACLE
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#endif

#include <memory>
#include <tuple>

#include "calendar_unit.h"

using namespace zant;

namespace {

QStringList FixtureLines(const char* name) {
  QFile f(QStringLiteral(CALENDAR_FIXTURES "/") + QString::fromLatin1(name));
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList lines;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (!line.isEmpty() && !line.startsWith('#')) lines << QString::fromLatin1(line);
  return lines;
}

// "2016-02-08 12:39" -> moment.
TCalendarMoment ParseMoment(const QString& text) {
  return TCalendarMoment{text.mid(0, 4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt(),
                         text.mid(11, 2).toInt(), text.mid(14, 2).toInt()};
}

QString DateKey(int y, int m, int d) {
  return QStringLiteral("%1-%2-%3").arg(y, 4, 10, QChar('0')).arg(m, 2, 10, QChar('0')).arg(d, 2, 10, QChar('0'));
}

}  // namespace

TEST(CalendarDates, LeapRuleAndDayOfYear) {
  struct Case { int year; bool leap; int doyOfMarch1; };
  for (const Case& c : {Case{1900, false, 60}, Case{2000, true, 61}, Case{2004, true, 61}, Case{2100, false, 60},
                        Case{2001, false, 60}, Case{4000, false, 60}, Case{8000, false, 60}, Case{-4, true, 61},
                        Case{-100, false, 60}, Case{-400, true, 61}, Case{0, false, 60}}) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(IsLeapYear(c.year), c.leap);
    EXPECT_EQ(DayOfYear(c.year, 3, 1), c.doyOfMarch1);
    EXPECT_EQ(DayOfYear(c.year, 12, 31), c.leap ? 366 : 365);
  }
}

TEST(CalendarDates, DayDiffMinuteDiffAndWeekday) {
  EXPECT_EQ(DayDiff(1996, 2, 4, 1995, 12, 31), 35);
  EXPECT_EQ(DayDiff(1995, 12, 31, 1996, 2, 4), -35);
  EXPECT_EQ(DayDiff(2000, 3, 1, 1900, 3, 1), 36525);  // 24 leap days from 1904 to 1996, and 2000's
  EXPECT_EQ(DayDiff(4001, 1, 1, 4000, 1, 1), 365);
  EXPECT_EQ(DayDiff(1, 1, 1, -1, 1, 1), 730);
  EXPECT_EQ(MinuteDiff(2000, 1, 2, 0, 5, 2000, 1, 1, 23, 50), 15);
  EXPECT_EQ(WeekdayOf(1996, 2, 4), 0);
  EXPECT_EQ(WeekdayOf(2009, 2, 1), 0);
  EXPECT_EQ(WeekdayOf(2026, 12, 13), 0);
  EXPECT_EQ(WeekdayOf(1900, 1, 1), 1);   // a Monday
  EXPECT_EQ(WeekdayOf(1995, 12, 30), 6);
}

TEST(CalendarDates, MomentFromMinutesCountsBackwardsAcrossYears) {
  const TCalendarMoment base{1996, 2, 4, 22, 8};
  EXPECT_EQ(MomentFromMinutes(base, 0), base);
  EXPECT_EQ(MomentFromMinutes(base, 35 * 1440 + 22 * 60 + 8), (TCalendarMoment{1995, 12, 31, 0, 0}));
  EXPECT_EQ(MomentFromMinutes(base, -(25 * 1440 + 2 * 60)), (TCalendarMoment{1996, 3, 1, 0, 8}));  // over 29 Feb
  const TCalendarMoment far{-3000, 7, 15, 6, 30};
  EXPECT_EQ(MomentFromMinutes(base, MinuteDiff(base, far)), far);
}

TEST(CalendarDates, NormalizeDegrees) {
  EXPECT_DOUBLE_EQ(NormalizeDegrees(370.5), 10.5);
  EXPECT_DOUBLE_EQ(NormalizeDegrees(-10), 350);
  EXPECT_DOUBLE_EQ(NormalizeDegrees(720), 0);
  EXPECT_DOUBLE_EQ(NormalizeDegrees(-1e-20), 0);  // never 360
}

// Every term of 1900-2100 falls on the ephemeris' day, within a minute or two.
TEST(SolarTerms, AgreeWithTheEphemerisFrom1900To2100) {
  const QStringList lines = FixtureLines("solar_terms.txt");
  ASSERT_EQ(lines.size(), 201 * 24);
  int wrongDays = 0;
  for (const QString& line : lines) {
    const QStringList f = line.split(' ');
    const TCalendarMoment expected = ParseMoment(f[2] + ' ' + f[3]);
    const TCalendarMoment got = SolarTermMoment(f[0].toInt(), f[1].toInt());
    EXPECT_LE(std::abs(MinuteDiff(got, expected)), 2) << line.toStdString();
    // Beyond 2050 the clock correction (TT - UT) is a forecast on which ephemerides differ
    // by tens of seconds: a term within a minute of midnight may fall either side there.
    const bool forecastEdge = expected.Year > 2050 && (expected.Hour * 60 + expected.Minute + 1) % 1440 <= 1;
    if (!forecastEdge && (got.Year != expected.Year || got.Month != expected.Month || got.Day != expected.Day)) {
      ++wrongDays;
      ADD_FAILURE() << "term on another day: " << line.toStdString();
    }
  }
  EXPECT_EQ(wrongDays, 0);
}

TEST(SolarTerms, MonthOfAMoment) {
  // 2024: 입춘 02-04 17:27, 경칩 03-05 11:23 (ephemeris).
  const TCalendarMoment ipchun = SolarTermMoment(2024, 0);
  EXPECT_EQ((TCalendarMoment{ipchun.Year, ipchun.Month, ipchun.Day}), (TCalendarMoment{2024, 2, 4}));
  TSolarMonthTerms t = SolarTermsOfMonth(ipchun);  // a term's own minute opens its month
  EXPECT_EQ(t.Index, 0);
  EXPECT_EQ(t.Terms[0], ipchun);
  EXPECT_EQ(t.Terms[2], SolarTermMoment(2024, 2));
  t = SolarTermsOfMonth(MomentFromMinutes(ipchun, 1));  // one minute earlier: 소한 month of the 2023 cycle
  EXPECT_EQ(t.Index, 11);
  EXPECT_EQ(t.Terms[0], SolarTermMoment(2023, 22));
  EXPECT_EQ(t.Terms[2], ipchun);
  t = SolarTermsOfMonth(TCalendarMoment{2023, 12, 25, 12, 0});  // after 동지, before 소한
  EXPECT_EQ(t.Index, 10);
  EXPECT_EQ(t.Terms[1], SolarTermMoment(2023, 21));
  EXPECT_EQ(t.Terms[1].Day, 22);
}

// The day on which the lunar calendar starts a month is the day of the new moon.
TEST(LunarCalendar, MonthStartsAreTheEphemerisNewMoonsAndCountsAreConsistent) {
  QSet<QString> newMoonDays;
  for (const QString& line : FixtureLines("new_moons.txt")) newMoonDays.insert(line.left(10));
  ASSERT_GT(newMoonDays.size(), 2480);

  TLunarDate prev = SolarToLunar(1899, 12, 31);
  int monthStarts = 0;
  for (int y = 1900; y <= 2100; ++y) {
    for (int m = 1; m <= 12; ++m) {
      for (int d = 1; d <= DaysInMonth(y, m); ++d) {
        const TLunarDate cur = SolarToLunar(y, m, d);
        const QString key = DateKey(y, m, d);
        ASSERT_EQ(cur.Day == 1, newMoonDays.contains(key)) << key.toStdString();
        if (cur.Day == 1) {
          ++monthStarts;
          ASSERT_EQ(prev.Day, prev.LongMonth ? 30 : 29) << key.toStdString();
          if (cur.Leap) {
            ASSERT_EQ(cur.Month, prev.Month) << key.toStdString();  // a leap month repeats its number
            ASSERT_FALSE(prev.Leap);
          } else {
            ASSERT_EQ(cur.Month, prev.Month % 12 + 1) << key.toStdString();
          }
          ASSERT_EQ(cur.Year, prev.Year + (cur.Month == 1 && !cur.Leap ? 1 : 0)) << key.toStdString();
        } else {
          ASSERT_EQ(cur.Day, prev.Day + 1) << key.toStdString();
          ASSERT_EQ(cur.Month, prev.Month);
          ASSERT_EQ(cur.Leap, prev.Leap);
          ASSERT_EQ(cur.LongMonth, prev.LongMonth);
          ASSERT_EQ(cur.Year, prev.Year);
        }
        prev = cur;
      }
    }
  }
  EXPECT_EQ(monthStarts, newMoonDays.size());
}

struct LunarCase {
  int y, m, d;
  TLunarDate expected;
};
class LunarSpot : public ::testing::TestWithParam<LunarCase> {};
TEST_P(LunarSpot, MatchesTheKoreanCalendar) {
  const LunarCase& c = GetParam();
  const TLunarDate got = SolarToLunar(c.y, c.m, c.d);
  EXPECT_EQ(got.Year, c.expected.Year);
  EXPECT_EQ(got.Month, c.expected.Month);
  EXPECT_EQ(got.Day, c.expected.Day);
  EXPECT_EQ(got.Leap, c.expected.Leap);
}
INSTANTIATE_TEST_SUITE_P(
    Dates, LunarSpot,
    ::testing::Values(LunarCase{2016, 2, 8, {2016, 1, 1}},              // 설날 2016 (a mean model says 02-09)
                      LunarCase{2016, 2, 7, {2015, 12, 29}},            // a short 12th month
                      LunarCase{2009, 1, 26, {2009, 1, 1}},
                      LunarCase{2009, 6, 23, {2009, 5, 1, true}},       // leap 5th month
                      LunarCase{2023, 3, 22, {2023, 2, 1, true}},       // leap 2nd month
                      LunarCase{2024, 1, 11, {2023, 12, 1}},            // 12th month opening in January
                      LunarCase{2024, 2, 10, {2024, 1, 1}},
                      LunarCase{2020, 4, 30, {2020, 4, 8}},             // 석가탄신일 2020
                      LunarCase{2020, 5, 30, {2020, 4, 8, true}},       // the same day of the leap 4th month
                      LunarCase{2033, 12, 22, {2033, 11, 1, true}},     // 2033 has a leap 11th month
                      LunarCase{1922, 6, 25, {1922, 5, 1, true}},       // 1922 a leap 5th
                      LunarCase{1900, 1, 31, {1900, 1, 1}},
                      LunarCase{2100, 12, 31, {2100, 12, 1}}));

TEST(LunarCalendar, LongFlagAndFarYears) {
  EXPECT_TRUE(SolarToLunar(2016, 2, 8).LongMonth);    // 1st month of 2016: 30 days (to 03-08)
  EXPECT_FALSE(SolarToLunar(2016, 1, 20).LongMonth);  // 12th month of 2015: 29 days
  // Far outside the dialog's range: no crash, a date of some kind.
  for (int y : {-2000000000, -100000, -5000, 9999, 60000, 100000, 2000000000}) {
    const TLunarDate r = SolarToLunar(y, 6, 15);
    EXPECT_GE(r.Day, 1);
    EXPECT_LE(r.Day, 30);
    const TSolarMonthTerms t = SolarTermsOfMonth(TCalendarMoment{y, 6, 15, 12, 0});
    EXPECT_GE(t.Index, 0);
    EXPECT_LE(t.Index, 11);
  }
}

TEST(LunarCalendar, FindLunationGivesTheNewMoonsAroundTheDay) {
  const QStringList moons = FixtureLines("new_moons.txt");
  const int i2016 = moons.indexOf(QStringLiteral("2016-02-08 23:38"));
  ASSERT_GE(i2016, 0);
  for (const auto& [y, m, d, index] : {std::tuple{2016, 2, 20, i2016}, std::tuple{2016, 2, 8, i2016},
                                       std::tuple{2016, 2, 7, i2016 - 1}, std::tuple{2016, 3, 8, i2016}}) {
    const TLunation l = FindLunation(y, m, d);
    EXPECT_LE(std::abs(MinuteDiff(l.Start, ParseMoment(moons[index]))), 1) << y << m << d;
    EXPECT_LE(std::abs(MinuteDiff(l.Next, ParseMoment(moons[index + 1]))), 1) << y << m << d;
  }
  // The mean-motion elongation is near zero at a new moon and near 180 half a month later.
  const double x = double(DayDiff(2016, 2, 8, 1995, 12, 31)) + (14 + 38.0 / 60) / 24;  // 2016-02-08 14:38 UT
  const double e = MoonSunElongation(x);
  EXPECT_LT(std::min(e, 360 - e), 2.0);
  EXPECT_NEAR(MoonSunElongation(x + 14.77), 180, 8);
}

#ifdef CALENDAR_ICU_ORACLE
// ICU's Korean calendar as a second opinion on month numbers, leap months and years: it
// is compared in the middle of each month, where a day's difference in the month start
// (its astronomy is coarser near midnight) does not matter.
TEST(LunarCalendar, MonthNumbersAgreeWithIcuMidMonth) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> icuCal(
      icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale("ko_KR@calendar=dangi"), status));
  ASSERT_TRUE(U_SUCCESS(status));
  int compared = 0;
  for (int y = 1900; y <= 2100; ++y) {
    for (int m = 1; m <= 12; ++m) {
      const TLunarDate mine = SolarToLunar(y, m, 15);
      if (mine.Day < 4 || mine.Day > 25) continue;  // near a month start
      icuCal->setTime((double(DayDiff(y, m, 15, 1970, 1, 1)) + 0.5) * 86400000.0, status);
      const int icuYear = icuCal->get(UCAL_EXTENDED_YEAR, status) - 2333;
      const int icuMonth = icuCal->get(UCAL_MONTH, status) + 1;
      const bool icuLeap = icuCal->get(UCAL_IS_LEAP_MONTH, status) != 0;
      ASSERT_TRUE(U_SUCCESS(status));
      EXPECT_EQ(mine.Year, icuYear) << y << "-" << m;
      EXPECT_EQ(mine.Month, icuMonth) << y << "-" << m;
      EXPECT_EQ(mine.Leap, icuLeap) << y << "-" << m;
      ++compared;
    }
  }
  EXPECT_GT(compared, 1500);
}
#endif
