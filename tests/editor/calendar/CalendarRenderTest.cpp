/*
 * Checks the calendar's geometry and drawing: CalendarLayout gives band heights, row and cell
 * sizes and the cells for the small previous and next month pictures, and
 * TBitmapCalendar::DrawCalendar paints into FBitmap. Each rendering test draws first and then asks
 * CalendarLayout for the same year, month and size, so it knows which pixels belong to which part.
 * GeometryStyles colours every part differently and hides the text, so a pixel's value tells which
 * band, border or gap covers it. CountIn with IsRedText or IsDarkText counts text pixels inside
 * one cell.
 */
#include <QFontMetrics>
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "uCalendar.h"

using namespace zant;

namespace {

// Parts with opaque backgrounds and borders in colours of their own and invisible text, so
// the geometry shows in the pixels.
struct Styles {
  TCalendarInfo month, week, day;
};
Styles GeometryStyles() {
  Styles s;
  // BkAlpha 255 makes the backgrounds opaque and FontAlpha 0 hides the text, so every pixel is a
  // fill, an outline or a gap.
  auto set = [](TCalendarInfo& i, TColor bg, TColor border) {
    i.BgColor = bg;
    i.BkAlpha = 255;
    i.FontAlpha = 0;
    i.DrawOutline = true;
    i.OutlineColor = border;
    i.FontName = QStringLiteral("Arial");
    i.FontSize = 10;
  };
  set(s.month, 0x00FF00, 0xFF0000);
  set(s.week, 0x00FFFF, 0xFF00FF);
  set(s.day, 0xFFFF00, 0x000080);
  return s;
}

bool IsRedText(TColor32 c) { return AlphaComponent(c) > 100 && RedComponent(c) > 140 && GreenComponent(c) < 90; }
bool IsDarkText(TColor32 c) { return AlphaComponent(c) > 100 && RedComponent(c) < 110 && GreenComponent(c) < 110; }

// The rectangle is clipped to the bitmap first, since cells of the last row or column can end past
// the picture; Right and Bottom are exclusive.
int CountIn(const TBitmap32& b, const TRect& r, bool (*test)(TColor32)) {
  int n = 0;
  for (int y = std::max(0, r.Top); y < std::min(b.Height(), r.Bottom); ++y)
    for (int x = std::max(0, r.Left); x < std::min(b.Width(), r.Right); ++x) n += test(b.Pixel(x, y)) ? 1 : 0;
  return n;
}

}  // namespace

// The bands scale with the height: at 500 high the title is 500/7 = 71, the header 500/22 = 22 and
// the grid starts at 71 + 22 + 2 = 95, the 2 being a one-pixel gap after each band. Cell width is
// the width over 7, so 500/7 = 71 and 100/7 = 14. A mini cell is -1 when the month leaves no empty
// cell.
TEST(CalendarLayout, BandsRowsAndMiniCells) {
  struct Case { int y, m, w, h; int rows, rowHeight, cellWidth, prevMini, nextMini; };
  for (const Case& c : {Case{2009, 2, 500, 500, 4, 101, 71, -1, -1},   // Sunday start, 28 days: no empty cell
                        Case{2009, 10, 500, 500, 5, 80, 71, 0, 1},     // Thursday start: the first two cells
                        Case{2009, 9, 500, 500, 5, 80, 71, 33, 34},    // Tuesday start: the last two cells
                        Case{2010, 5, 700, 400, 6, 53, 100, 0, 1},     // six rows
                        Case{2009, 3, 100, 100, 5, 15, 14, 33, 34}}) {
    SCOPED_TRACE(testing::Message() << c.y << "-" << c.m);
    const TCalendarLayout l = CalendarLayout(c.y, c.m, c.w, c.h, true);
    EXPECT_EQ(l.TitleHeight, c.h / 7);
    EXPECT_EQ(l.HeaderHeight, c.h / 22);
    EXPECT_EQ(l.GridTop, c.h / 7 + c.h / 22 + 2);
    EXPECT_EQ(l.Rows, c.rows);
    EXPECT_EQ(l.RowHeight, c.rowHeight);
    EXPECT_EQ(l.CellWidth, c.cellWidth);
    EXPECT_EQ(l.PrevMiniCell, c.prevMini);
    EXPECT_EQ(l.NextMiniCell, c.nextMini);
  }
  EXPECT_EQ(CalendarLayout(2009, 10, 500, 500, false).PrevMiniCell, -1);
  // Cell 8 is row 1, column 1. Columns step by CellWidth plus a one-pixel gap, so Left is 72 and
  // Right 72 + 71 = 143; rows step by RowHeight plus one, so Top is GridTop + 81.
  EXPECT_EQ(CalendarLayout(2009, 10, 500, 500, true).CellRect(8), (TRect{72, 71 + 22 + 2 + 81, 143, 71 + 22 + 2 + 161}));
}

TEST(CalendarLayout, TextPlacement) {
  TBitmap32 b(100, 40);
  // Centring halves the free space with integer division: (100 - 31) / 2 = 34 and (40 - 11) / 2 =
  // 14. Text wider than the bitmap gets a negative x and is not clamped.
  EXPECT_EQ(TBitmapCalendar::CenterInBitmap(b, 31, 11), (TPoint{34, 14}));
  EXPECT_EQ(TBitmapCalendar::CenterInBitmap(b, 120, 11), (TPoint{-10, 14}));
  EXPECT_EQ(TBitmapCalendar::CenterHorizontally(b, 31), (TPoint{34, 1}));
  // The result is an offset inside the rectangle, without its Left and Top added: (40 - 10) / 2 =
  // 15 and (20 - 5) / 2 = 7.
  EXPECT_EQ(TBitmapCalendar::CenterInRect(TRect{10, 10, 50, 30}, 10, 5), (TPoint{15, 7}));
  const TRect r{0, 0, 60, 40};
  // Corners 0 to 3 are top left, top right, bottom left and bottom right. They sit 3 pixels from
  // the sides, 1 from the top and 3 from the bottom: 60 - 20 - 3 = 37 and 40 - 10 - 3 = 27.
  EXPECT_EQ(TBitmapCalendar::CornerPosition(20, 10, r, 0), (TPoint{3, 1}));
  EXPECT_EQ(TBitmapCalendar::CornerPosition(20, 10, r, 1), (TPoint{37, 1}));
  EXPECT_EQ(TBitmapCalendar::CornerPosition(20, 10, r, 2), (TPoint{3, 27}));
  EXPECT_EQ(TBitmapCalendar::CornerPosition(20, 10, r, 3), (TPoint{37, 27}));
  EXPECT_EQ(WeekRowsOfMonth(2009, 2), 3);
  EXPECT_EQ(WeekRowsOfMonth(2010, 5), 5);
  // The first size that no longer fits; a box too small for anything gives 1.
  const int fit = FitFontSize(TRect{0, 0, 40, 20}, QStringLiteral("28"));
  TFont f;
  f.Style = fsBold;
  f.Size = fit - 1;
  EXPECT_LE(QFontMetrics(ToQFont(f)).height(), 20);
  f.Size = fit;
  const QFontMetrics fm(ToQFont(f));
  EXPECT_TRUE(fm.height() > 20 || fm.horizontalAdvance(QStringLiteral("28")) > 40);
  EXPECT_EQ(FitFontSize(TRect{0, 0, 0, 0}, QStringLiteral("1")), 1);
}

// Bands, cells and the one-pixel gaps between them, borders shortened where the last
// column and row run past the picture.
TEST(CalendarRender, PartsAndGapsWhereTheLayoutPutsThem) {
  const Styles s = GeometryStyles();
  TBitmapCalendar cal;
  cal.FShowLunar = false;
  cal.FShowMiniMonths = false;
  cal.DrawCalendar(2009, 2, s.month, s.week, s.day, 350, 298);
  const TBitmap32& b = cal.FBitmap;
  ASSERT_EQ(b.Width(), 350);
  ASSERT_EQ(b.Height(), 298);
  const TCalendarLayout l = CalendarLayout(2009, 2, 350, 298, false);
  ASSERT_EQ(l.Rows, 4);
  const TColor32 gap = 0x01010101u;
  const int T = l.TitleHeight, cw = l.CellWidth;
  EXPECT_EQ(b.Pixel(0, 0), Color32FromColor(0xFF0000));
  EXPECT_EQ(b.Pixel(349, T - 1), Color32FromColor(0xFF0000));
  EXPECT_EQ(b.Pixel(5, 5), Color32FromColor(0x00FF00));
  EXPECT_EQ(b.Pixel(100, T), gap);
  EXPECT_EQ(b.Pixel(0, T + 1), Color32FromColor(0xFF00FF));
  EXPECT_EQ(b.Pixel(2, T + 2), Color32FromColor(0x00FFFF));
  // At 350 wide cw is 50, so the first header cell covers x 0 to 49, x 50 is the gap and the next
  // border starts at 51. Seven cells and six gaps need 356 pixels, more than 350.
  EXPECT_EQ(b.Pixel(cw, T + 3), gap);
  EXPECT_EQ(b.Pixel(cw + 1, T + 3), Color32FromColor(0xFF00FF));
  EXPECT_EQ(b.Pixel(349, T + 3), Color32FromColor(0xFF00FF));  // last header cell, border pulled in
  EXPECT_EQ(b.Pixel(0, l.GridTop), Color32FromColor(0x000080));
  EXPECT_EQ(b.Pixel(2, l.GridTop + 2), Color32FromColor(0xFFFF00));
  EXPECT_EQ(b.Pixel(2, l.GridTop + l.RowHeight), gap);
  EXPECT_EQ(b.Pixel(349, l.GridTop + 10), Color32FromColor(0x000080));
  ASSERT_GT(l.CellRect(27).Bottom, 298);                         // the last row runs past the bottom
  EXPECT_EQ(b.Pixel(10, 297), Color32FromColor(0x000080));       // and its border is pulled up
}

// January 2009 begins on a Thursday, so day 4 is its first Sunday, and FirstCell + day - 1 maps a
// day to its cell. The plain day 28 shows dark text and no red, and Monday the 5th shows no red
// either.
TEST(CalendarRender, SundaysAndHolidaysInRed) {
  TCalendarInfo info;
  info.BkAlpha = 255;
  info.FontName = QStringLiteral("Arial");
  info.FontSize = 14;
  TBitmapCalendar cal;
  cal.FShowLunar = false;
  cal.DrawCalendar(2009, 1, info, info, info, 700, 600);
  const TCalendarLayout l = CalendarLayout(2009, 1, 700, 600, true);
  auto redIn = [&](int day) { return CountIn(cal.FBitmap, l.CellRect(l.FirstCell + day - 1), IsRedText); };
  auto darkIn = [&](int day) { return CountIn(cal.FBitmap, l.CellRect(l.FirstCell + day - 1), IsDarkText); };
  EXPECT_GT(redIn(4), 0);   // a Sunday
  EXPECT_GT(redIn(1), 0);   // 신정
  EXPECT_GT(redIn(26), 0);  // 설날
  EXPECT_GT(redIn(27), 0);  // the day after, red without a name
  EXPECT_EQ(redIn(28), 0);
  EXPECT_GT(darkIn(28), 0);
  EXPECT_EQ(redIn(5), 0);
}

// More than 20 dark pixels means a mini was drawn. Empty cells the layout does not choose stay
// free of dark pixels: October's cells 2 and 3, September's 0 and 32.
TEST(CalendarRender, MiniMonthsGoIntoTheirCells) {
  TCalendarInfo info;
  info.BkAlpha = 255;
  info.FontAlpha = 0;  // day numbers invisible: dark pixels come from the minis only
  for (const auto& [month, withMini, without] : {std::tuple{10, std::vector<int>{0, 1}, std::vector<int>{2, 3}},
                                                 std::tuple{9, std::vector<int>{33, 34}, std::vector<int>{0, 32}}}) {
    TBitmapCalendar cal;
    cal.FShowLunar = false;
    cal.DrawCalendar(2009, month, info, info, info, 700, 700);
    const TCalendarLayout l = CalendarLayout(2009, month, 700, 700, true);
    for (int i : withMini) EXPECT_GT(CountIn(cal.FBitmap, l.CellRect(i), IsDarkText), 20) << month << " cell " << i;
    for (int i : without) EXPECT_EQ(CountIn(cal.FBitmap, l.CellRect(i), IsDarkText), 0) << month << " cell " << i;
  }
}

TEST(CalendarRender, BackgroundAlphaIsTheSettingWhateverTheColour) {
  for (TColor bg : {clBlack, clBlue, clLime, clWhite}) {
    TCalendarInfo info;
    info.BgColor = bg;
    info.BkAlpha = 200;
    info.FontAlpha = 0;
    TBitmapCalendar cal;
    cal.FShowMiniMonths = false;
    cal.DrawCalendar(2009, 2, info, info, info, 140, 140);
    const TColor32 p = cal.FBitmap.Pixel(3, 3);
    EXPECT_NEAR(AlphaComponent(p), 200, 2) << std::hex << bg;
    EXPECT_EQ(p & 0x00FFFFFFu, Color32FromColor(bg) & 0x00FFFFFFu) << std::hex << bg;
  }
}

// With EraseBk only the text is drawn: over 100 of the 90000 pixels have alpha above 128, and more
// than 72000 stay at alpha 3 or less.
TEST(CalendarRender, WithoutBackgroundsOnlyTextShows) {
  TCalendarInfo info;
  info.EraseBk = true;
  TBitmapCalendar cal;
  cal.DrawCalendar(2016, 2, info, info, info, 300, 300);
  int opaque = 0, faint = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x) {
      const int a = AlphaComponent(cal.FBitmap.Pixel(x, y));
      opaque += a > 128;
      faint += a <= 3;
    }
  EXPECT_GT(opaque, 100);
  EXPECT_GT(faint, 300 * 300 * 8 / 10);
}

// Widths of 0 and 1, a height of 5000 and month 13 all return a bitmap of the requested width. For
// month 13 the pixel at (10, 10) holds the gap value seen in the geometry test.
TEST(CalendarRender, OddSizesAndMonthsDoNotFail) {
  TCalendarInfo info;
  TBitmapCalendar cal;
  for (const auto& [w, h] : {std::pair{1, 1}, std::pair{7, 3}, std::pair{0, 50}, std::pair{100, 5000}}) {
    cal.DrawCalendar(2009, 12, info, info, info, w, h);
    EXPECT_EQ(cal.FBitmap.Width(), w);
  }
  cal.DrawCalendar(2009, 13, info, info, info, 50, 50);
  EXPECT_EQ(cal.FBitmap.Pixel(10, 10), 0x01010101u);
}
