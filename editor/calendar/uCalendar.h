// Draws one month as a 32-bit picture with its own transparency per part: a title band
// (month number, English name, year), a weekday header and a grid of day cells with the
// lunar date and the holiday names, Sundays and public holidays in red, and small
// calendars of the neighbouring months in two empty cells. The calendar dialog shows the
// result; the editor turns it into a calendar layer.
#pragma once

#include <QString>
#include <cstdint>

#include "Bitmap32.h"
#include "uCalendarInfo.h"

namespace zant {

// Where the parts of a month go on a calendar of the given size.
struct TCalendarLayout {
  int32_t TitleHeight = 0;    // Height div 7, at y = 0
  int32_t HeaderHeight = 0;   // Height div 22, at y = TitleHeight + 1
  int32_t GridTop = 0;        // TitleHeight + HeaderHeight + 2
  int32_t Rows = 0;           // week rows of the month
  int32_t RowHeight = 0;      // (Height - TitleHeight - HeaderHeight - 3) div Rows
  int32_t CellWidth = 0;      // Width div 7; cells sit CellWidth + 1 apart
  int32_t FirstCell = 0;      // grid cell of day 1 (its weekday, 0 = Sunday)
  int32_t Days = 0;           // days in the month
  int32_t PrevMiniCell = -1;  // grid cell of the previous month's mini calendar, or -1
  int32_t NextMiniCell = -1;  // grid cell of the next month's mini calendar, or -1
  // Cell i of the grid (row i div 7, column i mod 7); it may run past the calendar.
  TRect CellRect(int32_t index) const;
};
TCalendarLayout CalendarLayout(int32_t year, int32_t month, int32_t width, int32_t height, bool showMiniMonths);

// The 0-based row of the month's last day in a grid of seven columns starting on Sunday.
int32_t WeekRowsOfMonth(int32_t year, int32_t month);
// One point more than the largest bold size of the default face at which the text fits
// the rectangle (the first size that does not fit), at most 301.
int32_t FitFontSize(const TRect& rect, const QString& text);

class TBitmapCalendar {
 public:
  // Draws the month (1..12) into a new FBitmap of width x height. Sizes beyond the
  // bitmap limits throw EBitmapSize, a memory shortage (for the month or a mini month)
  // std::bad_alloc: the caller says what was not drawn.
  void DrawCalendar(int32_t year, int32_t month, const TCalendarInfo& monthInfo, const TCalendarInfo& weekInfo,
                    const TCalendarInfo& dayInfo, int32_t width, int32_t height);

  // Text placement (integer division toward zero).
  static TPoint CenterInBitmap(const TBitmap32& bitmap, int32_t textWidth, int32_t textHeight);
  static TPoint CenterInRect(const TRect& rect, int32_t textWidth, int32_t textHeight);
  static TPoint CenterHorizontally(const TBitmap32& bitmap, int32_t textWidth);
  // Corner 0 top left, 1 top right, 2 bottom left, 3 bottom right, 3 pixels in (1 at the top).
  static TPoint CornerPosition(int32_t textWidth, int32_t textHeight, const TRect& rect, int32_t corner);
  // Text in the target's Font blended onto it with master alpha `alpha`.
  static void DrawTextAlpha(TBitmap32& target, const QString& text, int32_t y, int32_t x, uint8_t alpha);
  // A one-pixel opaque frame along the edges of rect.
  static void DrawBorder(TBitmap32& bitmap, const TRect& rect, TColor color);

  TBitmap32 FBitmap;
  int32_t FYear = 0;
  int32_t FMonth = 0;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  bool FShowLunar = true;
  bool FShowHoliday = false;
  QString FNumberStyle = QStringLiteral("num");
  uint8_t FLanguage = 1;
  bool FShowMiniMonths = true;

 private:
  void DrawMonthTitle(const TCalendarInfo& info, int32_t bandHeight);
  void DrawWeekHeader(const TCalendarInfo& info, const TCalendarLayout& layout);
  void DrawDayGrid(const TCalendarInfo& info, const TCalendarLayout& layout);
  void DrawMiniMonth(TBitmap32& cell, bool previous) const;
  QString LanguageText() const;
};

}  // namespace zant
