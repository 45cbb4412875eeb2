/*
 * Checks the naming and holiday helpers of uCalendarUtil, which return their results through
 * reference arguments. Each output is preset to a value no call should produce, such as "keep",
 * "stale" or an inverted flag. A test can then tell whether a function wrote the output or left it
 * alone for input it does not handle.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "uCalendarUtil.h"

using namespace zant;

// Month numbers outside 1 to 12 leave the text untouched; valid ones give upper-case English
// names.
TEST(CalendarNames, MonthNamesAndNumberStyles) {
  QString t = QStringLiteral("keep");
  MonthNameEnglish(0, t);
  EXPECT_EQ(t, "keep");
  MonthNameEnglish(13, t);
  EXPECT_EQ(t, "keep");
  MonthNameEnglish(9, t);
  EXPECT_EQ(t, "SEPTEMBER");

  struct Case { const char* style; int n; const char* expected; };
  // Any style other than hanja and rome writes plain decimal, negatives included. Hanja leaves 0
  // unwritten and rome stops after 31.
  for (const Case& c : {Case{"num", 7, "7"}, Case{"num", 32, "32"}, Case{"other", -3, "-3"}, Case{"hanja", 1, "一"},
                        Case{"hanja", 24, "二十四"}, Case{"hanja", 31, "三十一"}, Case{"hanja", 0, "keep"},
                        Case{"rome", 4, "IV"}, Case{"rome", 19, "XIX"}, Case{"rome", 28, "XXVIII"},
                        Case{"rome", 31, "XXXI"}, Case{"rome", 32, "keep"}}) {
    QString text = QStringLiteral("keep");
    NumberText(QString::fromLatin1(c.style), c.n, text);
    EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.style << " " << c.n;
  }
}

TEST(CalendarNames, WeekdayNamesColourSundayRed) {
  struct Case { const char* language; const char* number; bool shortName; const char* expected; TColor colour; };
  const TColor blue = 0xFF0000;
  // TColor 0xFF0000 is the blue that full weekday names from Monday to Saturday get, and Sunday is
  // red in every form. Short names of other days are black. A number a language cannot name stays
  // as the text, and a short-name call on a non-number still sets black.
  for (const Case& c : {Case{"kor", "0", false, "일", clRed}, Case{"kor", "5", false, "금", blue},
                        Case{"eng", "6", false, "SAT", blue}, Case{"eng", "0", true, "S", clRed},
                        Case{"eng", "4", true, "T", clBlack}, Case{"hanja", "5", false, "\uF90A曜日", blue},
                        Case{"hanja", "5", true, "\uF90A", clBlack}, Case{"hanja", "1", true, "月", clBlack},
                        Case{"fra", "1", false, "1", blue}, Case{"eng", "7", false, "7", blue},
                        Case{"eng", "x", true, "x", clBlack}}) {
    QString text = QString::fromLatin1(c.number);
    TColor colour = blue;
    if (c.shortName) WeekdayShortName(QString::fromLatin1(c.language), text, colour);
    else WeekdayName(QString::fromLatin1(c.language), text, colour);
    EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.language << c.number;
    EXPECT_EQ(colour, c.colour) << c.language << c.number;
  }
  // The compatibility ideograph itself, not the unified 金 (U+91D1).
  QString text = QStringLiteral("5");
  TColor colour = 0;
  WeekdayName(QStringLiteral("hanja"), text, colour);
  EXPECT_EQ(text.at(0).unicode(), 0xF90A);
}

// IsSunday writes 255 for a Sunday and 0 otherwise. The lunar results come back as day, month,
// year, so the tuples list them in reverse.
TEST(CalendarNames, SundayAndLunarDates) {
  int32_t flag = -1;
  IsSunday(2009, 2, 1, flag);
  EXPECT_EQ(flag, 255);
  IsSunday(2009, 2, 2, flag);
  EXPECT_EQ(flag, 0);
  int32_t d = 0, m = 0, y = 0;
  bool longMonth = false, leap = true;
  LunarDate(2024, 1, 11, d, m, y);
  EXPECT_EQ((std::tuple{y, m, d}), (std::tuple{2023, 12, 1}));
  LunarDateWithFlags(2009, 6, 23, longMonth, leap, d, m, y);
  EXPECT_EQ((std::tuple{y, m, d, leap}), (std::tuple{2009, 5, 1, true}));
}

struct HolidayCase {
  int y, m, d;
  const char* text;
  bool holiday;
};
class Holidays : public ::testing::TestWithParam<HolidayCase> {};
TEST_P(Holidays, NamesAndRedDays) {
  const HolidayCase& c = GetParam();
  // The flag starts opposite to the expected one and the text as "stale", so an empty expected
  // name proves the text was cleared.
  bool holiday = !c.holiday;
  QString text = QStringLiteral("stale");
  HolidayName(c.y, c.m, c.d, holiday, text);
  EXPECT_EQ(text, QString::fromUtf8(c.text));
  EXPECT_EQ(holiday, c.holiday);
}
// Several names on one day are joined by a backquote. The days before and after 설날 and around 추석
// are red with empty text, while the 8th of a leap 4th month is not a holiday.
INSTANTIATE_TEST_SUITE_P(
    Days, Holidays,
    ::testing::Values(HolidayCase{2009, 5, 5, "어린이날`입하(\uF9F7夏)", true},
                      HolidayCase{2007, 2, 18, "우수(雨水)`설날", true},   // 설날 on a table day
                      HolidayCase{2007, 2, 19, "", true},                  // the day after: red, no name
                      HolidayCase{2007, 2, 17, "", true},                  // the day before
                      HolidayCase{2016, 2, 8, "설날", true},
                      HolidayCase{2016, 2, 10, "", false},
                      HolidayCase{2020, 4, 30, "석가탄신일", true},
                      HolidayCase{2020, 5, 30, "", false},                 // 4/8 of the leap 4th month
                      HolidayCase{2016, 9, 14, "", true},                  // 추석 2016: three days
                      HolidayCase{2016, 9, 15, "추석", true},
                      HolidayCase{2016, 9, 16, "", true},
                      HolidayCase{2016, 9, 17, "", false},
                      HolidayCase{2024, 9, 17, "추석", true},
                      HolidayCase{2024, 3, 20, "`춘분(春分)", false},
                      HolidayCase{2024, 4, 5, "식목일`한식`청명(淸明)", false},
                      HolidayCase{2024, 11, 7, "입동(\uF9F7冬)", false},
                      HolidayCase{2024, 12, 25, "성탄절", true},
                      HolidayCase{2024, 1, 1, "신정", true},
                      HolidayCase{2024, 7, 2, "", false}));
