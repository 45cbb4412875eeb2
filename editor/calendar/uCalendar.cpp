/*
 * Renders one month into FBitmap by building each part as its own bitmap and blending it on.
 * DrawCalendar resets FBitmap and asks CalendarLayout for band heights, cell sizes and
 * mini-calendar cells. It then draws the title band, the weekday header and the day grid, in that
 * order. Each part is made by PartBitmap from its own TCalendarInfo, gets its text through
 * DrawTextAlpha, is framed if asked, and is blended onto FBitmap at its layout position. Day cells
 * take their red colour, holiday names and lunar dates from the calendar utility functions, and
 * blank cells chosen by the layout receive a scaled calendar from DrawMiniMonth.
 */
#include "uCalendar.h"

#include <QFontMetrics>
#include <algorithm>

#include "calendar_unit.h"
#include "uCalendarUtil.h"

namespace zant {
namespace {

// Background of a part, drawn in blend mode with the part's alpha as master alpha. Without
// a background the bitmap is all but invisible ($010101 at alpha 1).
TBitmap32 PartBitmap(int32_t width, int32_t height, const TCalendarInfo& info) {
  // Negative sizes become zero, so the callers' Empty checks stop drawing instead of failing.
  TBitmap32 b(std::max(0, width), std::max(0, height));
  if (info.EraseBk) {
    b.Clear(0x01010101u);
    b.MasterAlpha = 255;
  } else {
    b.Clear(Color32FromColor(info.BgColor));
    b.MasterAlpha = info.BkAlpha;
  }
  b.DrawMode = TDrawMode::dmBlend;
  b.CombineMode = TCombineMode::cmMerge;
  return b;
}

// Style is replaced outright, so a bold call stays bold only until the next plain call.
void SetFont(TBitmap32& b, const QString& name, int size, TColor color, bool bold) {
  b.Font.Name = name;
  b.Font.Size = size;
  b.Font.Color = color;
  b.Font.Style = bold ? fsBold : 0;
}

// Face of the small texts: the lunar and holiday line of a day cell and everything in a mini
// calendar.
const QString kSmallFace = QStringLiteral("돋움체");

}  // namespace

TRect TCalendarLayout::CellRect(int32_t index) const {
  // Cells are spaced one pixel more than their width, leaving one-pixel gaps, so the last column
  // can end a few pixels past the calendar; the outline code trims frames for that.
  const int32_t x = (index % 7) * (CellWidth + 1);
  const int32_t y = GridTop + (index / 7) * (RowHeight + 1);
  return TRect{x, y, x + CellWidth, y + RowHeight};
}

int32_t WeekRowsOfMonth(int32_t year, int32_t month) {
  // Example: September 2024 starts on Sunday (0) and has 30 days, so its last day sits in row (0 +
  // 30 - 1) / 7 = 4.
  return (WeekdayOf(year, month, 1) + DaysInMonth(year, month) - 1) / 7;
}

TCalendarLayout CalendarLayout(int32_t year, int32_t month, int32_t width, int32_t height, bool showMiniMonths) {
  TCalendarLayout l;
  l.TitleHeight = height / 7;
  l.HeaderHeight = height / 22;
  l.GridTop = l.TitleHeight + l.HeaderHeight + 2;
  // Rows is the last row index plus one. March 2024 (day 1 a Friday, 31 days) gives (5 + 30) / 7 +
  // 1 = 6 rows; at height 700 the title takes 100, the header 31, the grid starts at 133 and each
  // row gets (700 - 100 - 31 - 3) / 6 = 94 pixels.
  l.Rows = WeekRowsOfMonth(year, month) + 1;
  l.RowHeight = (height - l.TitleHeight - l.HeaderHeight - 3) / l.Rows;
  l.CellWidth = width / 7;
  l.FirstCell = WeekdayOf(year, month, 1);
  l.Days = DaysInMonth(year, month);
  // Without mini months, or when neither condition below holds, both cells stay -1 and no grid
  // index matches them.
  if (showMiniMonths) {
    const int32_t cells = l.Rows * 7;
    const int32_t lastDayCell = l.FirstCell + l.Days - 1;
    if (l.FirstCell >= 3) {  // at least three empty cells before day 1
      l.PrevMiniCell = 0;
      l.NextMiniCell = 1;
    } else if (lastDayCell < cells - 2) {
      // The last two cells are used when at least two blanks follow the last day: September 2024
      // fills cells 0..29 of 35, so the mini calendars go to 33 and 34, while February 2015
      // (Sunday start, 28 days) fills all 28 cells and gets none.
      l.PrevMiniCell = cells - 2;
      l.NextMiniCell = cells - 1;
    }
  }
  return l;
}

int32_t FitFontSize(const TRect& rect, const QString& text) {
  TFont font;  // the default face
  font.Style = fsBold;
  for (int32_t size = 1; size <= 300; ++size) {
    font.Size = size;
    // Measurement goes through ToQFont and QFontMetrics, so the result depends on the font Qt
    // resolves for the default face.
    const QFontMetrics fm(ToQFont(font));
    if (fm.horizontalAdvance(text) > rect.Width() || fm.height() > rect.Height()) return size;
  }
  return 301;
}

TPoint TBitmapCalendar::CenterInBitmap(const TBitmap32& bitmap, int32_t textWidth, int32_t textHeight) {
  return TPoint{(bitmap.Width() - textWidth) / 2, (bitmap.Height() - textHeight) / 2};
}

TPoint TBitmapCalendar::CenterInRect(const TRect& rect, int32_t textWidth, int32_t textHeight) {
  return TPoint{(rect.Width() - textWidth) / 2, (rect.Height() - textHeight) / 2};
}

TPoint TBitmapCalendar::CenterHorizontally(const TBitmap32& bitmap, int32_t textWidth) {
  return TPoint{(bitmap.Width() - textWidth) / 2, 1};
}

TPoint TBitmapCalendar::CornerPosition(int32_t textWidth, int32_t textHeight, const TRect& rect, int32_t corner) {
  const int32_t w = rect.Width();
  const int32_t h = rect.Height();
  switch (corner) {
    case 1: return TPoint{w - textWidth - 3, 1};
    case 2: return TPoint{3, h - textHeight - 3};
    case 3: return TPoint{w - textWidth - 3, h - textHeight - 3};
    default: return TPoint{3, 1};
  }
}

void TBitmapCalendar::DrawTextAlpha(TBitmap32& target, const QString& text, int32_t y, int32_t x, uint8_t alpha) {
  if (text.isEmpty() || target.Empty()) return;
  // Room for the anti-aliased edge of the last glyph.
  const QString drawn = text.size() > 1 ? text + QStringLiteral("  ") : text;
  // The text is rendered opaque into a scratch bitmap of its own measured size, cleared to the
  // near-invisible background; only that bitmap's master alpha carries the requested transparency
  // when it is blended at (x, y). Note that y comes before x in the parameters.
  TBitmap32 t;
  t.Font = target.Font;
  // Sizes are measured with the target's font, so callers must set that font before calling; max
  // keeps the scratch bitmap at least 1 x 1.
  t.SetSize(std::max(1, target.TextWidth(drawn)), std::max(1, target.TextHeight(drawn)));
  t.Clear(0x01010101u);
  t.CombineMode = TCombineMode::cmMerge;
  t.RenderText(0, 0, drawn, Color32FromColor(target.Font.Color));
  t.DrawMode = TDrawMode::dmBlend;
  t.MasterAlpha = alpha;
  t.DrawTo(target, x, y);
}

void TBitmapCalendar::DrawBorder(TBitmap32& bitmap, const TRect& rect, TColor color) {
  bitmap.FrameRect(rect.Left, rect.Top, rect.Right, rect.Bottom, Color32FromColor(color));
}

// Values 0, 1 and 2 select the weekday tables of the utility unit; the empty string makes
// WeekdayName leave the digits as they are.
QString TBitmapCalendar::LanguageText() const {
  switch (FLanguage) {
    case 0: return QStringLiteral("kor");
    case 1: return QStringLiteral("eng");
    case 2: return QStringLiteral("hanja");
    default: return QString();  // no names: the header shows the weekday numbers
  }
}

void TBitmapCalendar::DrawCalendar(int32_t year, int32_t month, const TCalendarInfo& monthInfo,
                                   const TCalendarInfo& weekInfo, const TCalendarInfo& dayInfo, int32_t width,
                                   int32_t height) {
  // The part drawers read the stored year, month and size, so these must be set before any of them
  // runs.
  FYear = year;
  FMonth = month;
  FWidth = width;
  FHeight = height;
  // FBitmap is rebuilt on each call, so nothing of a previous month survives.
  FBitmap = TBitmap32();
  FBitmap.SetSize(std::max(0, width), std::max(0, height));
  FBitmap.Clear(0x01010101u);
  FBitmap.DrawMode = TDrawMode::dmBlend;
  FBitmap.CombineMode = TCombineMode::cmMerge;  // a translucent picture over whatever lies below
  FBitmap.MasterAlpha = 255;
  // A zero size or a month outside 1..12 leaves FBitmap as the cleared, nearly transparent
  // picture.
  if (FBitmap.Empty() || month < 1 || month > 12) return;
  const TCalendarLayout layout = CalendarLayout(year, month, width, height, FShowMiniMonths);
  // Title, header and grid do not overlap: they start at 0, TitleHeight + 1 and TitleHeight +
  // HeaderHeight + 2, leaving one-pixel gaps.
  DrawMonthTitle(monthInfo, layout.TitleHeight);
  DrawWeekHeader(weekInfo, layout);
  DrawDayGrid(dayInfo, layout);
}

void TBitmapCalendar::DrawMonthTitle(const TCalendarInfo& info, int32_t bandHeight) {
  TBitmap32 band = PartBitmap(FWidth, bandHeight, info);
  if (band.Empty()) return;
  if (info.DrawOutline) DrawBorder(band, band.BoundsRect(), info.OutlineColor);

  QString number;
  // The number is centred in the whole band; the English name and the year are then placed
  // relative to it.
  NumberText(FNumberStyle, FMonth, number);
  SetFont(band, info.FontName, info.FontSize, info.FontColor, true);
  const int32_t b = band.TextWidth(number);
  const TPoint p = CenterInBitmap(band, b, band.TextHeight(number));
  DrawTextAlpha(band, number, p.Y, p.X, info.FontAlpha);

  QString name;
  MonthNameEnglish(FMonth, name);
  SetFont(band, info.FontName, 11, info.FontColor, false);
  // The month name starts 5 pixels right of the number and the year ends 5 pixels left of it, both
  // plain at size 11 and vertically centred.
  DrawTextAlpha(band, name, (bandHeight - band.TextHeight(name)) / 2, p.X + b + 5, info.FontAlpha);
  const QString year = QString::number(FYear);
  DrawTextAlpha(band, year, (bandHeight - band.TextHeight(year)) / 2, p.X - band.TextWidth(year) - 5, info.FontAlpha);
  band.DrawTo(FBitmap, 0, 0);
}

void TBitmapCalendar::DrawWeekHeader(const TCalendarInfo& info, const TCalendarLayout& layout) {
  const int32_t cw = layout.CellWidth;
  const int32_t y = layout.TitleHeight + 1;
  const QString language = LanguageText();
  for (int32_t j = 0; j < 7; ++j) {
    TBitmap32 cell = PartBitmap(cw, layout.HeaderHeight, info);
    // A zero cell width or header height makes every cell empty, so the loop stops at the first.
    if (cell.Empty()) return;
    const int32_t x = j * (cw + 1);
    // The weekday digit is the fallback text; WeekdayName swaps it for the name in the chosen
    // language and turns Sunday red.
    QString name = QString::number(j);
    TColor color = info.FontColor;
    WeekdayName(language, name, color);
    SetFont(cell, info.FontName, info.FontSize, color, true);
    const TPoint p = CenterInBitmap(cell, cell.TextWidth(name), cell.TextHeight(name));
    DrawTextAlpha(cell, name, p.Y, p.X, info.FontAlpha);
    if (info.DrawOutline) {
      // A column that runs past the calendar edge gets a shorter frame, so the frame's right edge
      // stays visible.
      const int32_t overflow = std::max(0, x + cw - FWidth);
      DrawBorder(cell, TRect{0, 0, cw - overflow, layout.HeaderHeight}, info.OutlineColor);
    }
    cell.DrawTo(FBitmap, x, y);
  }
}

void TBitmapCalendar::DrawDayGrid(const TCalendarInfo& info, const TCalendarLayout& layout) {
  const int32_t cw = layout.CellWidth;
  const int32_t rh = layout.RowHeight;
  for (int32_t i = 0; i < layout.Rows * 7; ++i) {
    TBitmap32 cell = PartBitmap(cw, rh, info);
    if (cell.Empty()) return;
    const TRect r = layout.CellRect(i);
    // d maps grid cells to day numbers: with FirstCell 5, cell 5 is day 1 and cells 0..4 are
    // blanks.
    const int32_t d = i - layout.FirstCell + 1;
    if (d < 1 || d > layout.Days) {
      // Blank cells still get the part background; only the two blanks chosen by the layout get a
      // mini calendar, the one in PrevMiniCell showing the previous month.
      if (i == layout.PrevMiniCell || i == layout.NextMiniCell) DrawMiniMonth(cell, i == layout.PrevMiniCell);
      cell.DrawTo(FBitmap, r.Left, r.Top);
      continue;
    }
    bool holiday = false;
    QString names;
    // The holiday names are looked up even when they will be hidden, so the holiday flag still
    // turns the number red.
    HolidayName(FYear, FMonth, d, holiday, names);
    int32_t sunday = 0;
    IsSunday(FYear, FMonth, d, sunday);

    QString number;
    NumberText(FNumberStyle, d, number);
    SetFont(cell, info.FontName, info.FontSize, (sunday != 0 || holiday) ? clRed : info.FontColor, true);
    // The width is measured with a trailing space, so the number sits one space further in from
    // the top-right corner.
    const TPoint p = CornerPosition(cell.TextWidth(number + ' '), cell.TextHeight(number), cell.BoundsRect(), 1);
    DrawTextAlpha(cell, number, p.Y, p.X, info.FontAlpha);

    QString lunar;
    if (FShowLunar) {
      // Only the lunar month and day are shown; the leap and long-month flags are dropped.
      const TLunarDate l = SolarToLunar(FYear, FMonth, d);
      lunar = QString::number(l.Month) + '.' + QString::number(l.Day);
    }
    if (!FShowHoliday) names.clear();
    QString small;
    // The lunar date comes first and the names follow after a comma; a lone part is shown by
    // itself.
    if (!lunar.isEmpty() && !names.isEmpty()) small = (lunar + QStringLiteral(", ") + names).trimmed();
    else if (!names.isEmpty()) small = names;
    else small = lunar.trimmed();
    if (!small.isEmpty()) {
      SetFont(cell, kSmallFace, 5, clBlack, false);
      // The small line sits 2 pixels above the cell bottom and 4 pixels from the left.
      DrawTextAlpha(cell, small, rh - cell.TextHeight(small) - 2, 4, info.FontAlpha);
    }
    if (info.DrawOutline) {
      // Frames of cells that run past the right or bottom edge are trimmed by the overflow, so
      // their far edges stay on the picture.
      const int32_t overX = std::max(0, r.Right - FWidth);
      const int32_t overY = std::max(0, r.Bottom - FHeight);
      DrawBorder(cell, TRect{0, 0, cw - overX, rh - overY}, info.OutlineColor);
    }
    cell.DrawTo(FBitmap, r.Left, r.Top);
  }
}

void TBitmapCalendar::DrawMiniMonth(TBitmap32& cell, bool previous) const {
  int32_t year = FYear;
  // The neighbouring month wraps across the year: the month before January is December of the year
  // before.
  int32_t month = FMonth + (previous ? -1 : 1);
  if (month < 1) { month = 12; --year; }
  if (month > 12) { month = 1; ++year; }
  const int32_t cw = cell.Width();
  const int32_t rh = cell.Height();
  // The mini calendar covers 90% of the cell each way and is centred: a 100 x 90 cell gives 90 x
  // 81 with margins of 5 and 4 pixels.
  const int32_t w = cw - cw / 10;
  const int32_t h = rh - rh / 10;
  if (w <= 0 || h <= 0) return;
  TBitmap32 mini(w, h);
  mini.Clear(0x01010101u);
  mini.CombineMode = TCombineMode::cmMerge;
  auto put = [&mini](const QString& text, int32_t size, TColor color, int32_t boxLeft, int32_t boxWidth,
                     int32_t y, bool centreInBox) {
    SetFont(mini, kSmallFace, size, color, true);
    const int32_t tw = mini.TextWidth(text);
    const int32_t x = centreInBox ? boxLeft + (boxWidth - tw) / 2 : boxLeft;
    DrawTextAlpha(mini, text, y, x, 255);
  };
  const QString title = QString::number(month);
  // The month number fills the top quarter, less three pixels, centred across the width.
  put(title, FitFontSize(TRect{0, 0, w, h / 4 - 3}, title), clBlack, 0, w, 1, true);

  // Weekday letters and day numbers share one box a seventh of the width wide and a tenth of the
  // height tall: with w = 90 and h = 81 it is 12 x 8.
  const int32_t bw = w / 7;
  const int32_t bh = h / 10;
  const TRect box{0, 0, bw, bh};
  for (int32_t j = 0; j < 7; ++j) {
    QString letter = QString::number(j);
    TColor color = clBlack;
    WeekdayShortName(QStringLiteral("eng"), letter, color);
    // The weekday row sits at h / 4, and its font size is fitted to the digit j in the shared box.
    put(letter, FitFontSize(box, QString::number(j)), clBlack, j * bw, bw, h / 4, true);
  }
  const int32_t first = WeekdayOf(year, month, 1);
  const int32_t days = DaysInMonth(year, month);
  for (int32_t d = 1; d <= days; ++d) {
    const int32_t i = first + d - 1;
    // Day rows start one box below the weekday row and are bh + 1 apart, like the one-pixel gaps
    // of the main grid.
    const int32_t y = h / 4 + bh + (i / 7) * (bh + 1);
    bool holiday = false;
    QString names;
    HolidayName(year, month, d, holiday, names);
    const QString text = QString::number(d);
    // Column 0 is Sunday, so red marks Sundays as well as fixed or lunar holidays.
    put(text, FitFontSize(box, text), (i % 7 == 0 || holiday) ? clRed : clBlack, (i % 7) * bw, bw, y, true);
  }
  mini.DrawMode = TDrawMode::dmBlend;
  mini.MasterAlpha = 255;
  mini.DrawTo(cell, (cw - w) / 2, (rh - h) / 2);
}

}  // namespace zant
