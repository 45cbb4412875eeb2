/*
 * Tests the basic helpers: rounding and truncation in three floating widths, byte clamping,
 * conversion between the packed colour, its RGB value and the 32-bit ARGB form, seeded random
 * numbers drawn from one or two threads, and mapping of font names and point sizes. The
 * parameterised suites take their cases from the tables instantiated beside them. Each Random test
 * reseeds before it compares sequences, so earlier draws elsewhere do not change its outcome.
 */
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <climits>
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <thread>
#include <vector>

#include "Arith.h"
#include "Fonts.h"
#include "Random.h"
#include "Types.h"

using namespace zant;

// Exact halves round to the even neighbour, so 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0, while
// Trunc cuts toward zero, so -2.7 gives -2.
struct RoundCase { double x; int64_t round, trunc; };
class RoundTable : public ::testing::TestWithParam<RoundCase> {};
TEST_P(RoundTable, HalvesGoToEvenAndTruncCutsTowardZero) {
  const RoundCase& c = GetParam();
  EXPECT_EQ(Round(c.x), c.round);
  // The long double and float overloads must agree with the double one for every table value.
  EXPECT_EQ(Round(static_cast<long double>(c.x)), c.round);
  EXPECT_EQ(Round(static_cast<float>(c.x)), c.round);
  EXPECT_EQ(Trunc(c.x), c.trunc);
  EXPECT_EQ(Trunc(static_cast<long double>(c.x)), c.trunc);
}
INSTANTIATE_TEST_SUITE_P(Cases, RoundTable, ::testing::Values(
  RoundCase{0.5, 0, 0}, RoundCase{1.5, 2, 1}, RoundCase{2.5, 2, 2}, RoundCase{3.5, 4, 3},
  RoundCase{-0.5, 0, 0}, RoundCase{-1.5, -2, -1}, RoundCase{-2.5, -2, -2},
  RoundCase{2.7, 3, 2}, RoundCase{-2.7, -3, -2}, RoundCase{2.49, 2, 2}, RoundCase{0, 0, 0}));

TEST(Arith, Clamp255) {
  EXPECT_EQ(Clamp255(-1), 0);
  EXPECT_EQ(Clamp255(128), 128);
  EXPECT_EQ(Clamp255(256), 255);
}

// The packed colour keeps red in its low byte, so 0x00123456 has RGB 0x123456 and becomes ARGB
// 0xFF563412 with the bytes reversed and alpha set to 0xFF.
struct ColorCase { TColor color; int32_t rgb; TColor32 color32; };
class SystemColors : public ::testing::TestWithParam<ColorCase> {};
TEST_P(SystemColors, ResolveThroughTheFixedTable) {
  EXPECT_EQ(ColorToRGB(GetParam().color), GetParam().rgb);
  EXPECT_EQ(Color32FromColor(GetParam().color), GetParam().color32);
}
// The system colours resolve to fixed values rather than the desktop's, and a system index with no
// entry gives black.
INSTANTIATE_TEST_SUITE_P(Cases, SystemColors, ::testing::Values(
  ColorCase{clRed, 0x0000FF, 0xFFFF0000}, ColorCase{clBlue, 0xFF0000, 0xFF0000FF},
  ColorCase{0x00123456, 0x123456, 0xFF563412},
  ColorCase{0x7F123456, 0x123456, 0xFF563412},              // bits above the colour are dropped
  ColorCase{clBtnFace, 0xC8D0D4, 0xFFD4D0C8}, ColorCase{clWindow, 0xFFFFFF, 0xFFFFFFFF},
  ColorCase{clWindowText, 0x000000, 0xFF000000}, ColorCase{clHighlight, 0x6A240A, 0xFF0A246A},
  ColorCase{clSystemColor | 0x7F, 0, 0xFF000000}));       // no such system colour

// Turning ARGB back into a colour drops alpha and reverses the bytes again, so 0x80123456 gives
// 0x563412.
TEST(Types, ColorFromColor32DropsAlpha) {
  EXPECT_EQ(ColorFromColor32(0x80123456), 0x563412);
  for (TColor c : {clBlack, clWhite, clRed, clLime, clNavy, 0x0A0B0C})
    EXPECT_EQ(ColorFromColor32(Color32FromColor(c)), c);
  EXPECT_EQ(Intensity(Color32(255, 255, 255)), 255);
  EXPECT_EQ(IntersectRect(Rect(0, 0, 4, 4), Rect(2, -1, 9, 3)), Rect(2, 0, 4, 3));
  // Rectangles that only touch at x = 4 share no area, so the result is an empty rectangle.
  EXPECT_EQ(IntersectRect(Rect(0, 0, 4, 4), Rect(4, 0, 9, 3)), TRect{});
}

TEST(Random, SeededSequencesRepeatAndStayInRange) {
  RandSeed(2024);
  std::vector<int32_t> first;
  for (int i = 0; i < 50; ++i) first.push_back(Random(1000));
  RandSeed(2024);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Random(1000), first[size_t(i)]);

  std::set<int32_t> seen;
  for (int i = 0; i < 2000; ++i) {
    const int32_t r = Random(7);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 7);
    seen.insert(r);
    const double f = RandomFloat();
    ASSERT_GE(f, 0.0);
    ASSERT_LT(f, 1.0);
  }
  // 2000 draws from seven values are expected to reach all of them.
  EXPECT_EQ(seen.size(), 7u);  // every value turns up
  // A bound of zero, below zero or one always yields 0.
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-5), 0);
  EXPECT_EQ(Random(1), 0);
  const int32_t big = Random(INT32_MAX);
  EXPECT_GE(big, 0);
}

// Both result lists are sorted before the comparison, so only which values were drawn matters, not
// which thread drew each one.
TEST(Random, TwoThreadsDrawingShareOneSequenceWithoutLosingAStep) {
  // The batch worker and the window's thread both draw: together they must take exactly
  // the numbers one thread would have taken, none twice and none lost.
  constexpr int kEach = 20000;
  RandSeed(77);
  std::vector<int32_t> alone;
  for (int i = 0; i < 2 * kEach; ++i) alone.push_back(Random(INT32_MAX));
  RandSeed(77);
  std::vector<int32_t> a, b;
  // b is written only by this thread and a only by the main one until join, so the vectors
  // themselves need no lock.
  std::thread other([&b] {
    for (int i = 0; i < kEach; ++i) b.push_back(Random(INT32_MAX));
  });
  for (int i = 0; i < kEach; ++i) a.push_back(Random(INT32_MAX));
  other.join();
  a.insert(a.end(), b.begin(), b.end());
  std::sort(a.begin(), a.end());
  std::sort(alone.begin(), alone.end());
  EXPECT_EQ(a, alone);
}

// The check ignores case, and even an unknown name must resolve to some installed family.
TEST(Fonts, EveryWindowsNameResolvesToAnInstalledFamily) {
  const QStringList installed = QFontDatabase::families();
  const char* names[] = {"굴림", "굴림체", "돋움", "돋움체", "바탕", "바탕체", "궁서", "궁서체", "Gulim", "Dotum",
                         "Batang", "Arial", "Tahoma", "Verdana", "Times New Roman", "Courier New",
                         "Comic Sans MS", "MS Sans Serif", "No Such Font"};
  for (const char* name : names) {
    const QString family = SubstituteFontFamily(QString::fromUtf8(name));
    EXPECT_TRUE(installed.contains(family, Qt::CaseInsensitive)) << name << " -> " << family.toStdString();
  }
  // Korean faces get a face with Hangul; case and spaces around the name do not matter.
  EXPECT_TRUE(SubstituteFontFamily(QStringLiteral("굴림")).startsWith("Nanum"));
  EXPECT_TRUE(SubstituteFontFamily(QStringLiteral("No Such Font")).startsWith("Nanum"));
  EXPECT_EQ(SubstituteFontFamily(QStringLiteral(" courier new ")), SubstituteFontFamily(QStringLiteral("Courier New")));
}

// Pixels are points times 96/72, rounded to nearest: 10 gives 13.33, so 13, and 8 gives 10.67, so
// 11; a negative size gives its magnitude, and INT_MIN gives INT_MAX instead of overflowing.
TEST(Fonts, PointSizesBecomePixelsAt96Dpi) {
  for (auto [points, pixels] : std::vector<std::pair<int, int>>{{9, 12}, {10, 13}, {12, 16}, {8, 11}, {-15, 15}, {0, 0}, {INT_MIN, INT_MAX}})
    EXPECT_EQ(PointsToPixels(points), pixels) << points;
  TFont font;
  font.Size = 12;
  font.Style = fsBold | fsUnderline;
  const QFont q = ToQFont(font);
  EXPECT_EQ(q.pixelSize(), 16);
  EXPECT_TRUE(q.bold() && q.underline() && !q.italic() && !q.strikeOut());
  // QFontInfo reports the family actually matched, which must be the substitute for the font's
  // default name.
  EXPECT_EQ(QFontInfo(q).family(), SubstituteFontFamily(font.Name));
}
