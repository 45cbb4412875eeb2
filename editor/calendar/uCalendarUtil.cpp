/*
 * Supplies the text side of the calendar: English month names, day numbers as decimal, Hanja or
 * Roman numerals, weekday names in three languages, and the holiday names of a Gregorian day.
 * Results come back through reference parameters, and the naming functions leave the output text
 * as it was when the input is outside their tables. HolidayName first looks the date up in a fixed
 * table of yearly observances and solar terms. It then asks SolarToLunar for the lunar holidays,
 * which can add a name, mark the day off, or both.
 */
#include "uCalendarUtil.h"

#include "calendar_unit.h"

namespace zant {
namespace {

const char* const kMonthNames[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                     "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

// Both numeral tables hold the numbers 1..31 at index n - 1, enough for any day or month number.
const char* const kHanjaNumbers[31] = {"一",     "二",     "三",     "四",     "五",     "六",   "七",
                                       "八",     "九",     "十",     "十一",   "十二",   "十三", "十四",
                                       "十五",   "十六",   "十七",   "十八",   "十九",   "二十", "二十一",
                                       "二十二", "二十三", "二十四", "二十五", "二十六", "二十七", "二十八",
                                       "二十九", "三十",   "三十一"};
const char* const kRomanNumbers[31] = {"I",     "II",     "III",   "IV",   "V",     "VI",     "VII",    "VIII",
                                       "IX",    "X",      "XI",    "XII",  "XIII",  "XIV",    "XV",     "XVI",
                                       "XVII",  "XVIII",  "XIX",   "XX",   "XXI",   "XXII",   "XXIII",  "XXIV",
                                       "XXV",   "XXVI",   "XXVII", "XXVIII", "XXIX", "XXX",   "XXXI"};

// 金 and 立 are the code page's second encodings of these characters, the compatibility
// ideographs U+F90A and U+F9F7; they are kept as such (escaped so no editor folds them).
#define KIM "\uF90A"
#define IP "\uF9F7"

const char* const kWeekdayKor[7] = {"일", "월", "화", "수", "목", "금", "토"};
const char* const kWeekdayEng[7] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
const char* const kWeekdayHanja[7] = {"日曜日", "月曜日", "火曜日", "水曜日", "木曜日", KIM "曜日", "土曜日"};
const char* const kWeekdayEngShort[7] = {"S", "M", "T", "W", "T", "F", "S"};
const char* const kWeekdayHanjaShort[7] = {"日", "月", "火", "水", "木", KIM, "土"};

// Holiday marks a public day off, which the calendars draw in red.
struct FixedDay {
  int8_t month;
  int8_t day;
  const char* text;  // names joined by the separator
  bool holiday;
};

// Entries match by month and day alone, so each applies to every year. The lookup stops at the
// first match, and several names on one date share a single string joined by backticks.
const FixedDay kFixedDays[] = {
    {1, 1, "신정", true},
    {1, 5, "소한(小寒)", false},
    {1, 20, "대한(大寒)", false},
    {2, 4, "입춘(" IP "春)", false},
    {2, 18, "우수(雨水)", false},
    {3, 1, "삼일절", true},
    {3, 3, "납세의날", false},
    {3, 5, "경칩(驚蟄)", false},
    {3, 18, "상공의날", false},
    {3, 20, "`춘분(春分)", false},
    {4, 3, "황토예비군의날", false},
    {4, 5, "식목일`한식`청명(淸明)", false},
    {4, 7, "보건의날", false},
    {4, 13, "임시정부 수립기념일", false},
    {4, 19, "4.19혁명기념일", false},
    {4, 20, "장애인의날`곡우(穀雨)", false},
    {4, 21, "과학의날", false},
    {4, 22, "정보통신의날", false},
    {4, 25, "법의날", false},
    {4, 28, "충무공탄신일", false},
    {5, 1, "근로자의날", false},
    {5, 5, "어린이날`입하(" IP "夏)", true},
    {5, 8, "어버이날", false},
    {5, 15, "스승의날", false},
    {5, 18, "5.18민주화운동기념일", false},
    {5, 21, "부부의날`소만(小滿)", false},
    {5, 31, "바다의날", false},
    {6, 5, "환경의날`망종(芒種)", false},
    {6, 6, "현충일", true},
    {6, 10, "6.10민주항쟁기념일", false},
    {6, 21, "하지(夏至)", false},
    {6, 25, "6.25사변일", false},
    {7, 7, "소서(小暑)", false},
    {7, 17, "제헌절", false},
    {7, 23, "대서(大暑)", false},
    {8, 7, "입추(" IP "秋)", false},
    {8, 15, "광복절", true},
    {8, 23, "처서(處暑)", false},
    {9, 7, "백로(白露)", false},
    {9, 18, "철도의날", false},
    {9, 23, "추분(秋分)", false},
    {10, 1, "국군의날", false},
    {10, 2, "노인의날", false},
    {10, 3, "개천절", true},
    {10, 8, "재향군인의날`한로(寒露)", false},
    {10, 9, "한글날", false},
    {10, 15, "체육의날", false},
    {10, 17, "문화의날", false},
    {10, 21, "경찰의날", false},
    {10, 23, "상강(霜降)", false},
    {10, 24, "국제연합일", false},
    {10, 27, "저축의날", false},
    {10, 28, "교정의날", false},
    {11, 3, "학생독립운동기념일", false},
    {11, 7, "입동(" IP "冬)", false},
    {11, 11, "농업인의날", false},
    {11, 17, "순국선열의날", false},
    {11, 23, "소설(小雪)", false},
    {11, 30, "무역의날", false},
    {12, 3, "소비자의날", false},
    {12, 7, "대설(大雪)", false},
    {12, 22, "동지(冬至)", false},
    {12, 25, "성탄절", true},
};

#undef KIM
#undef IP

// Korean has one table for both lengths; an unknown language returns false and leaves table as it
// was.
bool WeekdayTable(const QString& language, bool shortNames, const char* const*& table) {
  if (language == QLatin1String("kor")) table = kWeekdayKor;
  else if (language == QLatin1String("eng")) table = shortNames ? kWeekdayEngShort : kWeekdayEng;
  else if (language == QLatin1String("hanja")) table = shortNames ? kWeekdayHanjaShort : kWeekdayHanja;
  else return false;
  return true;
}

void NameWeekday(const QString& language, bool shortNames, QString& text, TColor& color) {
  const char* const* table = nullptr;
  if (!WeekdayTable(language, shortNames, table)) return;
  bool ok = false;
  // text carries the weekday as a digit; anything that is not 0..6 after trimming keeps both the
  // text and the colour.
  const int n = text.trimmed().toInt(&ok);
  if (!ok || n < 0 || n > 6) return;
  text = QString::fromUtf8(table[n]);
  // Sunday turns red only when a name was actually found for it.
  if (n == 0) color = clRed;
}

void AppendName(QString& text, const char* name) {
  // The separator goes only between names, never before the first one.
  if (!text.isEmpty()) text += QChar(kHolidaySeparator);
  text += QString::fromUtf8(name);
}

}  // namespace

void MonthNameEnglish(int32_t month, QString& text) {
  if (month >= 1 && month <= 12) text = QString::fromLatin1(kMonthNames[month - 1]);
}

void NumberText(const QString& style, int32_t n, QString& text) {
  const bool hanja = style == QLatin1String("hanja");
  if (hanja || style == QLatin1String("rome")) {
    // Hanja and Roman styles cover 1..31 and leave text as it was outside that range; every other
    // style, including an unknown one, gives the decimal number.
    if (n >= 1 && n <= 31) text = QString::fromUtf8((hanja ? kHanjaNumbers : kRomanNumbers)[n - 1]);
    return;
  }
  text = QString::number(n);
}

void WeekdayName(const QString& language, QString& text, TColor& color) { NameWeekday(language, false, text, color); }

void WeekdayShortName(const QString& language, QString& text, TColor& color) {
  // The colour is reset to black first, so only a named Sunday is red; WeekdayName instead keeps
  // the caller's colour for the other days.
  color = clBlack;
  NameWeekday(language, true, text, color);
}

// The flag is 255 for Sunday and 0 otherwise, so callers test it against zero.
void IsSunday(int32_t year, int32_t month, int32_t day, int32_t& flag) { flag = WeekdayOf(year, month, day) == 0 ? 255 : 0; }

// Spreads a TLunarDate over output parameters; the variant below also passes the leap and 30-day
// flags.
void LunarDate(int32_t year, int32_t month, int32_t day, int32_t& lunarDay, int32_t& lunarMonth, int32_t& lunarYear) {
  const TLunarDate l = SolarToLunar(year, month, day);
  lunarDay = l.Day;
  lunarMonth = l.Month;
  lunarYear = l.Year;
}

void LunarDateWithFlags(int32_t year, int32_t month, int32_t day, bool& longMonth, bool& leapMonth, int32_t& lunarDay,
                        int32_t& lunarMonth, int32_t& lunarYear) {
  const TLunarDate l = SolarToLunar(year, month, day);
  longMonth = l.LongMonth;
  leapMonth = l.Leap;
  lunarDay = l.Day;
  lunarMonth = l.Month;
  lunarYear = l.Year;
}

void HolidayName(int32_t year, int32_t month, int32_t day, bool& holiday, QString& text) {
  // Both outputs are reset first, so a day in neither table comes back with no name and not a
  // holiday.
  text.clear();
  holiday = false;
  for (const FixedDay& f : kFixedDays) {
    if (f.month == month && f.day == day) {
      text = QString::fromUtf8(f.text);
      holiday = f.holiday;
      break;
    }
  }
  // The lunar check runs after the fixed table, so lunar names are appended to any fixed names of
  // the same day.
  const TLunarDate l = SolarToLunar(year, month, day);
  // Leap months repeat a month number but carry no lunar holidays; the fixed-table result stands.
  if (l.Leap) return;
  if (l.Month == 1 && l.Day == 1) {
    AppendName(text, "설날");
    holiday = true;
  } else if (l.Month == 1 && l.Day == 2) {
    // The second day of the first month is off but shows no name, and any fixed-table names of
    // that date are dropped too.
    text.clear();
    holiday = true;
  } else if (l.Month == 4 && l.Day == 8) {
    AppendName(text, "석가탄신일");
    holiday = true;
  } else if (l.Month == 8 && l.Day == 15) {
    AppendName(text, "추석");
    holiday = true;
  } else if (l.Month == 8 && (l.Day == 14 || l.Day == 16)) {
    holiday = true;  // 추석 is three days off
  } else if (l.Month == 12) {
    // So is 설날: the last day of the year is off too.
    const TCalendarMoment tomorrow = MomentFromMinutes(TCalendarMoment{year, month, day, 0, 0}, -1440);
    // A count of -1440 minutes moves the base one day forward, across month and year ends too. A
    // 12th-month day is therefore off when the next day is 1/1 of a month that is not a leap
    // month.
    const TLunarDate next = SolarToLunar(tomorrow.Year, tomorrow.Month, tomorrow.Day);
    if (next.Month == 1 && next.Day == 1 && !next.Leap) holiday = true;
  }
}

}  // namespace zant
