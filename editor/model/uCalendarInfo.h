// The two calendar records shared by the calendar renderer, the calendar dialog, the
// calendar layer and the basket: the style of one part of a month calendar, and every
// setting of one calendar layer. Defaults are those of a first start of the dialog.
#pragma once

#include <QString>
#include <cstdint>

#include "Types.h"

namespace zant {

// Style of one part (month title, weekday header or day grid) as the renderer takes it.
struct TCalendarInfo {
  bool EraseBk = false;           // true: no background for this part
  uint8_t BkAlpha = 200;          // master alpha of the background
  TColor BgColor = clWhite;
  uint8_t FontAlpha = 255;
  TColor FontColor = clBlack;
  QString FontName;
  uint8_t FontSize = 20;          // points
  bool DrawOutline = false;       // true: a one-pixel border around the band or cells
  TColor OutlineColor = clGray;
  friend bool operator==(const TCalendarInfo&, const TCalendarInfo&) = default;
};

// The same nine settings as a calendar layer keeps them: the eighth is stored the way the
// dialog's "없음" box shows it (true: no border).
struct TCalendarPartInfo {
  bool EraseBk = false;
  uint8_t BkAlpha = 200;
  TColor BgColor = clWhite;
  uint8_t FontAlpha = 255;
  TColor FontColor = clBlack;
  QString FontName;
  uint8_t FontSize = 20;
  bool EraseOutline = true;
  TColor OutlineColor = clGray;
  friend bool operator==(const TCalendarPartInfo&, const TCalendarPartInfo&) = default;
};

// All settings of one calendar layer.
struct TCalendarDefaultInfo {
  QString FileName;               // bitmap file of the rendered calendar
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  int32_t Width = 500;
  int32_t Height = 500;
  int32_t Year = 2009;
  int32_t Month = 0;              // 0 = January
  int32_t NumberStyle = 0;        // 0 digits, 1 Chinese numerals, 2 Roman numerals
  TCalendarPartInfo MonthInfo = DefaultMonthPart();
  TCalendarPartInfo WeekInfo = DefaultWeekPart();
  int32_t Language = 1;           // 0 Korean, 1 English, 2 Chinese characters
  TCalendarPartInfo DayInfo = DefaultDayPart();
  bool ShowLunar = true;
  bool ShowHoliday = false;

  static TCalendarPartInfo DefaultMonthPart();
  static TCalendarPartInfo DefaultWeekPart();
  static TCalendarPartInfo DefaultDayPart();
  friend bool operator==(const TCalendarDefaultInfo&, const TCalendarDefaultInfo&) = default;
};

// The renderer's view of a stored part (border switch = not EraseOutline) and back.
TCalendarInfo ToCalendarInfo(const TCalendarPartInfo& part);
TCalendarPartInfo ToCalendarPartInfo(const TCalendarInfo& info);

}  // namespace zant
