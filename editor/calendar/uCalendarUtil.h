// The texts of a month calendar: month names, numbers in three writing styles, weekday
// names in three languages, lunar dates, and the memorial days, public holidays and solar
// terms of each day. The month renderer asks for these cell by cell.
#pragma once

#include <QString>
#include <cstdint>

#include "Types.h"

namespace zant {

// Joins several names of one day in a holiday text.
constexpr char16_t kHolidaySeparator = u'`';

// "JANUARY" .. "DECEMBER"; another month leaves text as it is.
void MonthNameEnglish(int32_t month, QString& text);
// style "hanja": Chinese numerals, "rome": Roman numerals (1..31; other n leave text as
// it is); any other style: the decimal digits of n.
void NumberText(const QString& style, int32_t n, QString& text);
// text holds a weekday number 0..6 (0 = Sunday) and becomes its name in language "kor",
// "eng" or "hanja"; for Sunday color becomes red (255). Unknown languages or numbers
// leave both as they are.
void WeekdayName(const QString& language, QString& text, TColor& color);
// The same with the short names; color is first set to black (0).
void WeekdayShortName(const QString& language, QString& text, TColor& color);
// flag = 255 for a Sunday, 0 otherwise.
void IsSunday(int32_t year, int32_t month, int32_t day, int32_t& flag);
void LunarDate(int32_t year, int32_t month, int32_t day, int32_t& lunarDay, int32_t& lunarMonth, int32_t& lunarYear);
void LunarDateWithFlags(int32_t year, int32_t month, int32_t day, bool& longMonth, bool& leapMonth, int32_t& lunarDay,
                        int32_t& lunarMonth, int32_t& lunarYear);
// The names of a day joined by kHolidaySeparator, and whether it is a public holiday
// (drawn in red): the fixed-date table, then 설날 (three days), 석가탄신일 and 추석
// (three days) by the lunar calendar; nothing lunar in a leap month.
void HolidayName(int32_t year, int32_t month, int32_t day, bool& holiday, QString& text);

}  // namespace zant
