/*
 * Checks the editor's rulers, from the pure helpers to the painted widgets. RulerLabelText turns a
 * tick number into label text, StripCommaZeros trims it, RulerTicks lays out tick marks and
 * VerticalLabelPlaces stacks label characters. The widget tests then read pixels of THorizRuler
 * and THorizRuler's vertical twin, TVertRuler, to find ticks, the corner box and a cursor line
 * that inverts pixels and is later undone.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "HorizRuler.h"
#include "VertRuler.h"

namespace zant::editor {
namespace {

// One label case: tick k times increment, divided by scale, shown in unit at resolution, written
// with separator. In cm, k 3, increment 50 and scale 0.5 give 300 pixels; at 300 that is one inch,
// so the label reads 2.54.
struct LabelCase {
  int k;
  double increment;
  float scale;
  int resolution;
  const char* unit;
  char separator;
  const char* expected;
};
class RulerLabel : public ::testing::TestWithParam<LabelCase> {};
TEST_P(RulerLabel, ReadsInTheChosenUnit) {
  const LabelCase& c = GetParam();
  EXPECT_EQ(RulerLabelText(c.k, c.increment, c.scale, c.resolution, QString::fromLatin1(c.unit),
                           QChar::fromLatin1(c.separator)),
            QString::fromLatin1(c.expected));
}
// A comma drops trailing zeros (150 of 300 in inches reads 0,5), while a dot keeps two places
// (0.50). In mm, 150 pixels at 300 are 12.7 mm, shown as 13. The unit pixel, a zero resolution or
// a zero scale gives an empty label.
INSTANTIATE_TEST_SUITE_P(Cases, RulerLabel, ::testing::Values(
    // The editor's settings: increment 50, resolution 300.
    LabelCase{0, 50, 1, 300, "px", '.', "0"}, LabelCase{1, 50, 1, 300, "px", '.', "50"},
    LabelCase{2, 50, 1, 300, "px", '.', "100"}, LabelCase{-1, 50, 1, 300, "px", '.', "-50"},
    LabelCase{1, 50, 0.5f, 300, "px", '.', "100"}, LabelCase{3, 50, 2, 300, "px", '.', "75"},
    LabelCase{3, 50, 0.5f, 300, "cm", '.', "2.54"}, LabelCase{1, 50, 1, 300, "cm", '.', "0.42"},
    LabelCase{3, 50, 0.5f, 300, "cm", ',', "2,54"}, LabelCase{1, 300, 1, 254, "cm", ',', "3"},
    LabelCase{3, 50, 1, 300, "mm", '.', "13"}, LabelCase{1, 50, 1, 300, "mm", '.', "4"},
    LabelCase{1, 150, 1, 300, "in", ',', "0,5"}, LabelCase{2, 150, 1, 300, "in", ',', "1"},
    LabelCase{1, 150, 1, 300, "in", '.', "0.50"}, LabelCase{2, 150, 1, 300, "in", '.', "1.00"},
    LabelCase{1, 50, 1, 300, "pixel", '.', ""}, LabelCase{1, 50, 1, 0, "px", '.', ""},
    LabelCase{1, 50, 0, 300, "cm", '.', ""}));

// Only text with a comma loses trailing zeros, and a fraction of nothing but zeros takes the comma
// with it: 1,00 becomes 1, while 2.50 stays.
TEST(RulerLabel, StripCommaZerosOnlyAfterAComma) {
  const std::pair<const char*, const char*> cases[] = {{"0,50", "0,5"}, {"1,00", "1"},   {"10,00", "10"},
                                                       {"-0,50", "-0,5"}, {"2.50", "2.50"}, {"100", "100"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(StripCommaZeros(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

// With factor 2 and offset 30, the majors lie 20 pixels apart through 30, and the list reaches
// below 0, so ticks before tick zero exist too. Short ticks are 2 pixels apart, the fifth being
// the longer middle tick. With the last flag set they run from the far edge. A factor of 0 gives
// no ticks.
TEST(RulerScale, TicksCoverTheRulerIncludingBeforeTickZero) {
  const std::vector<TRulerTick> ticks = RulerTicks(100, 22, 2, 30, false);
  std::vector<int> majors;
  for (const TRulerTick& t : ticks)
    if (t.major) majors.push_back(t.pos);
  std::sort(majors.begin(), majors.end());
  EXPECT_EQ(majors, (std::vector<int>{-30, -10, 10, 30, 50, 70, 90}));
  auto at = [&](int pos, bool major) {
    return *std::find_if(ticks.begin(), ticks.end(), [&](const TRulerTick& t) { return t.pos == pos && t.major == major; });
  };
  EXPECT_EQ(at(30, true), (TRulerTick{30, 0, 22, true, 0}));
  EXPECT_EQ(at(40, false), (TRulerTick{40, 1, 7, false, 0}));   // middle tick, 6 px
  EXPECT_EQ(at(32, false), (TRulerTick{32, 1, 5, false, 0}));   // minor tick, 4 px
  EXPECT_EQ(at(12, false), (TRulerTick{12, 1, 5, false, -1}));
  const std::vector<TRulerTick> far = RulerTicks(100, 22, 2, 30, true);
  auto farAt = [&](int pos) {
    return *std::find_if(far.begin(), far.end(), [&](const TRulerTick& t) { return t.pos == pos && !t.major; });
  };
  EXPECT_EQ(farAt(40), (TRulerTick{40, 16, 21, false, 0}));  // from 20 up to 16
  EXPECT_EQ(farAt(32), (TRulerTick{32, 18, 21, false, 0}));  // from 20 up to 18
  EXPECT_TRUE(RulerTicks(100, 22, 0, 30, false).empty());
}

// Each character goes on its own line, 8 pixels below the last, starting at y 101 for a label at
// 100. The comma stays on its digit's line, 5 pixels to the right.
TEST(RulerScale, VerticalLabelsGoOneCharacterPerLine) {
  const std::vector<TLabelChar> places = VerticalLabelPlaces(QStringLiteral("2,54"), 100, 7);
  ASSERT_EQ(places.size(), 4u);
  const int expected[4][2] = {{2, 101}, {7, 101}, {2, 109}, {2, 117}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(places[size_t(i)].x, expected[i][0]) << i;
    EXPECT_EQ(places[size_t(i)].y, expected[i][1]) << i;
  }
  EXPECT_EQ(FontPointSize(TFont{QStringLiteral("Tahoma"), -9}), 7);
  EXPECT_EQ(FontPointSize(TFont{QStringLiteral("Tahoma"), 9}), 9);
}

// ---------------------------------------------------------------- widgets

QRgb Rgb(TColor c) { return Color32FromColor(c); }

// With factor 5 the majors are 50 pixels apart, and offset 0 is moved to 15 so tick zero starts
// after the corner box. Tick 1 therefore lands at 65 and the first minor tick at 20.
TEST(RulerWidget, HorizontalTicksStartAfterTheCornerBox) {
  THorizRuler ruler;
  ruler.resize(200, 22);
  ruler.SetColor(clWhite);
  ruler.SetScalaFactor(5);
  ruler.SetScalaTextIncrement(50);
  ruler.SetScalaOffset(0);
  ruler.SetTextUnit(QStringLiteral("pixel"));  // no labels over the ticks
  ruler.SetShowUnit(false);
  ruler.SetScalaColor(clRed);
  const QImage& pic = ruler.Picture();
  EXPECT_EQ(ruler.ScalaOffset(), 15);
  EXPECT_EQ(pic.pixel(15, 10), Rgb(clRed));   // tick 0, whole height
  EXPECT_EQ(pic.pixel(65, 12), Rgb(clRed));   // tick 1
  EXPECT_EQ(pic.pixel(20, 2), Rgb(clRed));    // minor tick near the top edge
  EXPECT_EQ(pic.pixel(20, 6), Rgb(clWhite));
  EXPECT_EQ(pic.pixel(5, 15), Rgb(clWhite));  // corner box covers the ticks before 0
  ruler.SetScalaEdgePos(TPlace::plBottom);
  EXPECT_EQ(ruler.Picture().pixel(20, 19), Rgb(clRed));
  EXPECT_EQ(ruler.Picture().pixel(20, 2), Rgb(clWhite));
}

TEST(RulerWidget, VerticalTicksRunDownTheRuler) {
  TVertRuler ruler;
  ruler.resize(25, 200);
  ruler.SetColor(clWhite);
  ruler.SetScalaFactor(5);
  ruler.SetScalaOffset(10);
  ruler.SetScalaColor(clBlue);
  ruler.SetScalaEdgePos(TPlaceVert::plRight);
  const QImage& pic = ruler.Picture();
  EXPECT_EQ(pic.pixel(3, 60), Rgb(clBlue));   // major tick 1 across the whole width
  EXPECT_EQ(pic.pixel(22, 15), Rgb(clBlue));  // minor tick from the right edge
  EXPECT_EQ(pic.pixel(18, 15), Rgb(clWhite));
}

// The cursor line comes and goes without repainting: whatever it covered comes back.
template <class Ruler>
void CheckCursorLine(Ruler& ruler, bool vertical, int shift) {
  ruler.SetColor(clWhite);
  ruler.SetScalaFactor(5);
  ruler.SetTextUnit(QStringLiteral("px"));
  ruler.SetResolution(300);
  const QImage before = ruler.Picture().copy();
  auto line = [&](const QImage& img, int pos) {
    std::vector<QRgb> v;
    const int n = vertical ? img.height() : img.width();
    for (int i = 0; i < n; ++i) v.push_back(vertical ? img.pixel(pos, i) : img.pixel(i, pos));
    return v;
  };
  // A second move to the same place leaves the line drawn. Moving to 60 then restores the column
  // at 40 and inverts only 60, so the picture equals before with one NotXorLine. DrawScale clears
  // the line altogether.
  ruler.CursorPos = 40;
  ruler.MoveCursorLine();
  ruler.MoveCursorLine();  // same place: drawn once, not undone
  ruler.CursorPos = 40;
  ruler.MoveCursorLine();
  EXPECT_TRUE(ruler.CursorLineShown());
  const std::vector<QRgb> was = line(before, 40 + shift), now = line(ruler.Picture(), 40 + shift);
  for (size_t i = 0; i < was.size(); ++i) EXPECT_NE(was[i], now[i]) << i;
  ruler.CursorPos = 60;
  ruler.MoveCursorLine();
  QImage expected = before.copy();
  NotXorLine(expected, vertical, 60 + shift);
  EXPECT_EQ(ruler.Picture(), expected);
  ruler.DrawScale();
  EXPECT_FALSE(ruler.CursorLineShown());
  EXPECT_EQ(ruler.Picture(), before);
}

TEST(RulerWidget, CursorLineRestoresTheScaleExactly) {
  THorizRuler h;
  h.resize(200, 22);
  // A horizontal ruler takes an upright line, shifted by the width of its corner box.
  CheckCursorLine(h, true, THorizRuler::kCornerWidth);
  TVertRuler v;
  v.resize(25, 200);
  CheckCursorLine(v, false, 0);
}

}  // namespace
}  // namespace zant::editor
