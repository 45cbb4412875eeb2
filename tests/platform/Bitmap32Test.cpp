#include <QPainter>
#include <climits>
#include <gtest/gtest.h>

#include "Bitmap32.h"
#include "Errors.h"
#include "LargeMemory.h"
#include "LargeMemoryRelease.h"
#include "LargeMemoryLimit.h"

using namespace zant;

namespace {

constexpr TColor32 kInk = 0xFF112233;

// True when exactly the pixels of r (clipped) hold color and every other pixel is still 0.
::testing::AssertionResult PaintedExactly(const TBitmap32& b, const TRect& r, TColor32 color) {
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x) {
      const TColor32 want = PtInRect(r, Point(x, y)) ? color : 0u;
      if (b.Pixel(x, y) != want)
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << std::hex << b.Pixel(x, y)
                                             << ", expected " << want;
    }
  return ::testing::AssertionSuccess();
}

TBitmap32 Filled(int32_t w, int32_t h, TColor32 color) {
  TBitmap32 b(w, h);
  b.Clear(color);
  return b;
}

}  // namespace

TEST(Bitmap32, SetSizeClearsAndRefusesHugeSizes) {
  TBitmap32 b(3, 2);
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.Pixel(2, 1), 0u);
  EXPECT_THROW(b.SetSize(30001, 1), EBitmapSize);
  EXPECT_THROW(b.SetSize(20000, 20000), EBitmapSize);
  // The programs show this message as it is (a canvas or a calendar too large to make).
  for (const bool uninitialized : {false, true}) {
    try {
      uninitialized ? b.SetSizeUninitialized(20000, 20000) : b.SetSize(20000, 20000);
      ADD_FAILURE() << "made";
    } catch (const EBitmapSize& e) {
      EXPECT_EQ(UserErrorText(e), QStringLiteral("사진이 너무 큽니다 (20000 x 20000 픽셀)."));
    }
  }
  b.SetSize(0, 5);
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.PixelS(0, 0), 0u);  // checked access on an empty bitmap
  b.SetPixelS(0, 0, kInk);
}

// Large counts read as Korean says them: by 만 and 억, never by millions.
struct CountCase { int64_t count; const char* text; };
class KoreanCount : public ::testing::TestWithParam<CountCase> {};
TEST_P(KoreanCount, GroupsByManAndEok) {
  EXPECT_EQ(KoreanCountText(GetParam().count), QString::fromUtf8(GetParam().text));
}
INSTANTIATE_TEST_SUITE_P(Cases, KoreanCount, ::testing::Values(
  CountCase{kMaxBitmapPixels, "2억"}, CountCase{0, "0"}, CountCase{9999, "9999"}, CountCase{10000, "1만"},
  CountCase{12345, "1만 2345"}, CountCase{250'000'000, "2억 5000만"}, CountCase{100'000'001, "1억 1"},
  CountCase{-30000, "-3만"}, CountCase{INT64_MIN, "-922경 3372조 368억 5477만 5808"}));

struct BlendCase { TColor32 f, b; uint32_t a; TColor32 expected; };
class BlendTable : public ::testing::TestWithParam<BlendCase> {};
TEST_P(BlendTable, MixesEveryChannelByEffectiveAlpha) {
  EXPECT_EQ(BlendColor32(GetParam().f, GetParam().b, GetParam().a), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, BlendTable, ::testing::Values(
  BlendCase{0xFFFFFFFF, 0xFF000000, 255, 0xFFFFFFFF},
  BlendCase{0xFFFFFFFF, 0xFF000000, 0, 0xFF000000},
  BlendCase{0xFFFFFFFF, 0xFF000000, 128, 0xFF808080},
  BlendCase{0x80FF0000, 0x01010101, 128, 0x41800000}));

class MergeTable : public ::testing::TestWithParam<BlendCase> {};
TEST_P(MergeTable, CombinesAlphasLikeOver) {
  EXPECT_EQ(MergeColor32(GetParam().f, GetParam().b, GetParam().a), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, MergeTable, ::testing::Values(
  BlendCase{0x00FF0000, 0x800000FF, 255, 0xFFFF0000},  // full strength: the source, opaque
  BlendCase{0xFFFF0000, 0x800000FF, 0, 0x800000FF},    // no strength: the target
  BlendCase{0xFFFF0000, 0x000000FF, 100, 0x64FF0000},  // onto nothing: the source at that alpha
  BlendCase{0xFFFFFFFF, 0xFF000000, 128, 0xFF808080},  // onto opaque: the same as blending
  BlendCase{0xFFFF0000, 0x800000FF, 128, 0xC0AA0055}));

struct DrawCase {
  TDrawMode mode; TCombineMode combine; uint8_t master; TColor32 outer;
  TColor32 source, target, expected;
};
class DrawModeTable : public ::testing::TestWithParam<DrawCase> {};
TEST_P(DrawModeTable, PutsThePixelBySourceSettings) {
  const DrawCase& c = GetParam();
  TBitmap32 src = Filled(1, 1, c.source);
  src.DrawMode = c.mode;
  src.CombineMode = c.combine;
  src.MasterAlpha = c.master;
  src.OuterColor = c.outer;
  TBitmap32 dst = Filled(1, 1, c.target);
  src.DrawTo(dst, 0, 0);
  EXPECT_EQ(dst.Pixel(0, 0), c.expected);
  // The stretching path puts pixels the same way.
  TBitmap32 dst2 = Filled(2, 2, c.target);
  src.DrawTo(dst2, dst2.BoundsRect());
  EXPECT_EQ(dst2.Pixel(1, 1), c.expected);
}
using enum TDrawMode;
using enum TCombineMode;
INSTANTIATE_TEST_SUITE_P(Cases, DrawModeTable, ::testing::Values(
  DrawCase{dmOpaque, cmBlend, 100, 0, 0x80FFFFFF, 0xFF000000, 0x80FFFFFF},         // copy, alpha too
  DrawCase{dmBlend, cmBlend, 255, 0, 0x80FFFFFF, 0xFF000000, 0xBF808080},
  DrawCase{dmBlend, cmBlend, 128, 0, 0xFFFFFFFF, 0xFF000000, 0xFF808080},          // master alpha scales
  DrawCase{dmBlend, cmBlend, 0, 0, 0xFFFFFFFF, 0xFF000000, 0xFF000000},
  DrawCase{dmBlend, cmBlend, 255, 0, 0x00FFFFFF, 0xFF000000, 0xFF000000},          // transparent source
  DrawCase{dmBlend, cmMerge, 255, 0, 0x80FFFFFF, 0x00000000, 0x80FFFFFF},
  DrawCase{dmBlend, cmMerge, 128, 0, 0xFFFF0000, 0x800000FF, 0xC0AA0055},
  DrawCase{dmTransparent, cmBlend, 255, 0x00FF00FF, 0xFFFF00FF, 0xFF000000, 0xFF000000},  // key by RGB
  DrawCase{dmTransparent, cmBlend, 128, 0x00FF00FF, 0x80123456, 0xFF000000, 0x80123456}));

TEST(Bitmap32, FillRectTSBlendsOrMergesAndClips) {
  TBitmap32 b = Filled(3, 1, 0x800000FF);
  b.FillRectTS(-5, -5, 2, 7, 0x80FF0000);  // partly outside: two pixels
  EXPECT_EQ(b.Pixel(0, 0), BlendColor32(0x80FF0000, 0x800000FF, 0x80));
  EXPECT_EQ(b.Pixel(2, 0), 0x800000FFu);
  b.CombineMode = TCombineMode::cmMerge;
  b.FillRectTS(2, 0, INT32_MAX, INT32_MAX, 0x80FF0000);
  EXPECT_EQ(b.Pixel(2, 0), MergeColor32(0x80FF0000, 0x800000FF, 0x80));
  b.FillRectTS(0, 0, 3, 1, 0x00FFFFFF);  // alpha 0 changes nothing
  EXPECT_EQ(b.Pixel(2, 0), MergeColor32(0x80FF0000, 0x800000FF, 0x80));
}

TEST(Bitmap32, FillsAndLinesStayInsideForAnyCoordinates) {
  TBitmap32 b(4, 4);
  b.FillRect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, kInk);
  EXPECT_TRUE(PaintedExactly(b, b.BoundsRect(), kInk));
  b.Clear(0);
  b.FillRect(3, 3, 1, 1, kInk);  // inverted
  b.FrameRect(-1, -1, 5, 5, kInk);  // the frame runs just outside
  b.HorzLine(INT32_MAX, INT32_MAX, INT32_MIN, kInk);
  b.VertLine(INT32_MIN, 0, 3, kInk);
  EXPECT_TRUE(PaintedExactly(b, TRect{}, 0));
  b.HorzLine(INT32_MAX, 1, INT32_MIN, kInk);
  EXPECT_TRUE(PaintedExactly(b, Rect(0, 1, 4, 2), kInk));
  b.Clear(0);
  b.FrameRect(0, 0, 4, 4, kInk);
  EXPECT_EQ(b.Pixel(3, 3), kInk);
  EXPECT_EQ(b.Pixel(1, 1), 0u);

  // A line between huge coordinates draws its visible part, and quickly.
  b.Clear(0);
  b.Line(INT32_MIN, 2, INT32_MAX, 2, kInk);
  EXPECT_TRUE(PaintedExactly(b, Rect(0, 2, 4, 3), kInk));
  b.Clear(0);
  b.Line(-1000000000, -1000000000, 1000000000, 1000000000, kInk);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b.Pixel(i, i), kInk);
  b.Clear(0);
  b.Line(0, 0, 3, 0, kInk);  // the last pixel is left out unless asked for
  EXPECT_TRUE(PaintedExactly(b, Rect(0, 0, 3, 1), kInk));
  b.Line(0, 1, 3, 1, kInk, true);
  EXPECT_EQ(b.Pixel(3, 1), kInk);
  b.Line(10, 10, 20, 20, kInk);  // wholly outside
}

struct ClipCase { int32_t x, y; TRect sourceRect; TRect painted; };
class BlockClip : public ::testing::TestWithParam<ClipCase> {};
TEST_P(BlockClip, CopiesOnlyWhatLiesInsideBoth) {
  const ClipCase& c = GetParam();
  const TBitmap32 src = Filled(3, 3, kInk);
  TBitmap32 dst(4, 4);
  src.DrawTo(dst, c.x, c.y, c.sourceRect);
  EXPECT_TRUE(PaintedExactly(dst, c.painted, kInk));
}
INSTANTIATE_TEST_SUITE_P(Cases, BlockClip, ::testing::Values(
  ClipCase{-2, -2, Rect(0, 0, 3, 3), Rect(0, 0, 1, 1)},
  ClipCase{3, 3, Rect(0, 0, 3, 3), Rect(3, 3, 4, 4)},
  ClipCase{4, 0, Rect(0, 0, 3, 3), TRect{}},
  ClipCase{INT32_MAX, INT32_MAX, Rect(0, 0, 3, 3), TRect{}},
  ClipCase{INT32_MIN, INT32_MIN, Rect(0, 0, 3, 3), TRect{}},
  ClipCase{0, 0, Rect(1, 1, 3, 3), Rect(0, 0, 2, 2)},
  ClipCase{1, 1, Rect(-5, -5, 10, 10), TRect{}},             // moved by the cut: starts at 6
  ClipCase{-4, -4, Rect(-5, -5, 10, 10), Rect(1, 1, 4, 4)},
  ClipCase{0, 0, Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), TRect{}},
  ClipCase{0, 0, Rect(3, 3, 0, 0), TRect{}},                 // inverted
  ClipCase{0, 0, Rect(5, 5, 9, 9), TRect{}}));               // wholly outside the source

struct StretchCase { TRect dest; TRect source; TRect painted; };
class StretchClip : public ::testing::TestWithParam<std::tuple<StretchCase, TResamplerKind>> {};
TEST_P(StretchClip, ScalesOnlyWhatLiesInsideBoth) {
  const auto& [c, kind] = GetParam();
  TBitmap32 src = Filled(3, 3, kInk);
  src.Resampler = kind;
  TBitmap32 dst(4, 4);
  src.DrawTo(dst, c.dest, c.source);
  EXPECT_TRUE(PaintedExactly(dst, c.painted, kInk));  // a plain picture stays plain
}
INSTANTIATE_TEST_SUITE_P(Cases, StretchClip, ::testing::Combine(::testing::Values(
  StretchCase{Rect(-100, -100, 100, 100), Rect(0, 0, 3, 3), Rect(0, 0, 4, 4)},
  StretchCase{Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), Rect(0, 0, 3, 3), Rect(0, 0, 4, 4)},
  StretchCase{Rect(2, 2, 10, 10), Rect(0, 0, 3, 3), Rect(2, 2, 4, 4)},
  StretchCase{Rect(0, 0, 1, 1), Rect(0, 0, 3, 3), Rect(0, 0, 1, 1)},             // shrunk to one pixel
  StretchCase{Rect(4, 4, 0, 0), Rect(0, 0, 3, 3), TRect{}},
  StretchCase{Rect(5, 5, 9, 9), Rect(0, 0, 3, 3), TRect{}},
  StretchCase{Rect(0, 0, 4, 4), Rect(-3, -3, 6, 6), Rect(1, 1, 3, 3)},           // source partly outside
  StretchCase{Rect(0, 0, 4, 4), Rect(0, 0, INT32_MAX, INT32_MAX), TRect{}},      // a sliver of a vast source
  StretchCase{Rect(0, 0, 4, 4), Rect(4, 4, 8, 8), TRect{}}),
  ::testing::Values(TResamplerKind::Nearest, TResamplerKind::Linear, TResamplerKind::Bicubic)));

TEST(Bitmap32, FloatDestinationsFarAwayOrInvalidDrawSafely) {
  TBitmap32 src = Filled(3, 3, kInk);
  TBitmap32 dst(4, 4);
  for (auto kind : {TResamplerKind::Nearest, TResamplerKind::Linear, TResamplerKind::Bicubic}) {
    src.Resampler = kind;
    dst.Clear(0);
    src.DrawTo(dst, FloatRect(-1e300, -1e300, 1e300, 1e300), dst.BoundsRect());
    EXPECT_TRUE(PaintedExactly(dst, dst.BoundsRect(), kInk));
    dst.Clear(0);
    src.DrawTo(dst, FloatRect(0, 0, std::nan(""), 4), dst.BoundsRect());
    src.DrawTo(dst, FloatRect(-INFINITY, 0, INFINITY, 4), dst.BoundsRect());
    EXPECT_TRUE(PaintedExactly(dst, TRect{}, 0)) << "NaN and infinite rectangles draw nothing";
    src.DrawTo(dst, FloatRect(0.6, 0.4, 2.6, 1e9), Rect(0, 0, 2, 4));  // centres inside, clipped
    EXPECT_TRUE(PaintedExactly(dst, Rect(1, 0, 2, 4), kInk));
  }
}

struct ResampleCase { TResamplerKind kind; uint8_t expected[4]; };
class TwoPixelsUpscaled : public ::testing::TestWithParam<ResampleCase> {};
TEST_P(TwoPixelsUpscaled, GiveTheResamplersValues) {
  TBitmap32 src(2, 1);
  src.SetPixel(0, 0, 0xFF000000);
  src.SetPixel(1, 0, 0xFFFFFFFF);
  src.Resampler = GetParam().kind;
  TBitmap32 dst(4, 1);
  src.DrawTo(dst, dst.BoundsRect());
  for (int x = 0; x < 4; ++x) {
    const uint8_t v = GetParam().expected[x];
    EXPECT_EQ(dst.Pixel(x, 0), Color32(v, v, v)) << "x = " << x;
  }
}
INSTANTIATE_TEST_SUITE_P(Cases, TwoPixelsUpscaled, ::testing::Values(
  ResampleCase{TResamplerKind::Nearest, {0, 0, 255, 255}},
  ResampleCase{TResamplerKind::Linear, {0, 64, 191, 255}},     // quarter steps, rounded
  ResampleCase{TResamplerKind::Bicubic, {0, 52, 203, 255}}));  // Catmull-Rom overshoot clamped

TEST(Bitmap32, DrawingOntoItselfReadsTheOriginalPixels) {
  // Shifted right by one, whole-pixel and stretched: a copy in place would smear pixel 0.
  for (const bool stretched : {false, true}) {
    TBitmap32 b(4, 1);
    for (int x = 0; x < 4; ++x) b.SetPixel(x, 0, TColor32(x + 1));
    if (stretched) b.DrawTo(b, FloatRect(1, 0, 5, 1), b.BoundsRect());
    else b.DrawTo(b, 1, 0);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(b.Pixel(x, 0), TColor32(x == 0 ? 1 : x)) << x;
  }
}

TEST(Bitmap32, TileRepeatsFromTheRectanglesCorner) {
  TBitmap32 src(2, 2);
  const TColor32 colours[4] = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004};
  for (int i = 0; i < 4; ++i) src.SetPixel(i % 2, i / 2, colours[i]);
  for (const int32_t left : {-1, -1999999999}) {  // the same parity: the same picture
    TBitmap32 dst(5, 4);
    dst.Tile(Rect(left, 0, 5, 3), src);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x)
        EXPECT_EQ(dst.Pixel(x, y), y < 3 ? colours[(y % 2) * 2 + (x + 1) % 2] : 0u) << x << "," << y;
  }
  TBitmap32 dst(3, 3);
  dst.Tile(Rect(3, 3, 0, 0), src);
  dst.Tile(dst.BoundsRect(), TBitmap32());
  EXPECT_TRUE(PaintedExactly(dst, TRect{}, 0));
}

struct TurnCase {
  const char* name;
  void (TBitmap32::*turn)(TBitmap32*);
  int32_t width, height;
  int (*sourceIndexAt)(int x, int y);  // which pixel of the 3 x 2 source lands at (x, y)
};
class Turns : public ::testing::TestWithParam<TurnCase> {};
TEST_P(Turns, MovePixelsAndKeepTheSourceWhenGivenATarget) {
  TBitmap32 b(3, 2);
  for (int i = 0; i < 6; ++i) b.SetPixel(i % 3, i / 3, TColor32(i));
  const TBitmap32 original(b);
  TBitmap32 out;
  (b.*GetParam().turn)(&out);
  EXPECT_EQ(b.ToQImage(), original.ToQImage());
  (b.*GetParam().turn)(nullptr);
  for (const TBitmap32* r : {&out, &b}) {
    ASSERT_EQ(r->Width(), GetParam().width);
    ASSERT_EQ(r->Height(), GetParam().height);
    for (int y = 0; y < r->Height(); ++y)
      for (int x = 0; x < r->Width(); ++x)
        EXPECT_EQ(r->Pixel(x, y), TColor32(GetParam().sourceIndexAt(x, y))) << GetParam().name << " " << x << "," << y;
  }
}
INSTANTIATE_TEST_SUITE_P(Cases, Turns, ::testing::Values(
  TurnCase{"cw", &TBitmap32::RotateClockwise90, 2, 3, [](int x, int y) { return (1 - x) * 3 + y; }},
  TurnCase{"ccw", &TBitmap32::RotateCounterClockwise90, 2, 3, [](int x, int y) { return x * 3 + (2 - y); }},
  TurnCase{"180", &TBitmap32::Rotate180, 3, 2, [](int x, int y) { return (1 - y) * 3 + (2 - x); }},
  TurnCase{"horz", &TBitmap32::FlipHorz, 3, 2, [](int x, int y) { return y * 3 + (2 - x); }},
  TurnCase{"vert", &TBitmap32::FlipVert, 3, 2, [](int x, int y) { return (1 - y) * 3 + x; }}));

TEST(Bitmap32, SwapPixelsLeavesEachItsSettingsAndCallback) {
  TBitmap32 shown(3, 2), decoded(5, 4);
  shown.DrawMode = TDrawMode::dmBlend;
  shown.MasterAlpha = 77;
  int changes = 0;
  shown.SetOnChange([&changes] { ++changes; });
  decoded.Clear(Color32(9, 8, 7));
  shown.SwapPixels(decoded);
  EXPECT_EQ(shown.Width(), 5);
  EXPECT_EQ(shown.Height(), 4);
  EXPECT_EQ(shown.Pixel(4, 3), Color32(9, 8, 7));
  EXPECT_EQ(shown.DrawMode, TDrawMode::dmBlend);
  EXPECT_EQ(shown.MasterAlpha, 77);
  EXPECT_EQ(decoded.Width(), 3);
  EXPECT_EQ(decoded.DrawMode, TDrawMode::dmOpaque);
  shown.Changed();
  decoded.Changed();
  EXPECT_EQ(changes, 1);
}

TEST(Bitmap32, ViewSharesThePixels) {
  TBitmap32 b(3, 2);
  QImage view = b.View();
  ASSERT_EQ(view.format(), QImage::Format_ARGB32);
  view.setPixel(2, 1, 0xFF102030);
  EXPECT_EQ(b.Pixel(2, 1), 0xFF102030u);
  {
    QPainter p(&view);
    p.fillRect(0, 0, 1, 1, QColor(0x40, 0x50, 0x60));
  }
  EXPECT_EQ(b.Pixel(0, 0), 0xFF405060u);
  b.SetPixel(1, 0, 0x11223344);
  EXPECT_EQ(view.pixel(1, 0), 0x11223344u);
  EXPECT_TRUE(TBitmap32().View().isNull());

  // Copies are independent, both ways.
  TBitmap32 copy;
  copy.AssignFromQImage(view);
  QImage image = b.ToQImage();
  image.setPixel(0, 0, 0);
  EXPECT_EQ(copy.Pixel(0, 0), 0xFF405060u);
  EXPECT_EQ(b.Pixel(0, 0), 0xFF405060u);
}

TEST(Bitmap32, TextOutLeavesAlphaZeroOnTouchedPixels) {
  TBitmap32 b = Filled(80, 30, clWhite32);
  b.Font.Name = QStringLiteral("굴림");
  b.Font.Size = 12;
  b.Font.Color = clRed;
  const QString text = QStringLiteral("잔트포토");
  EXPECT_GT(b.TextWidth(text), 0);
  EXPECT_GT(b.TextHeight(text), 0);
  b.TextOut(2, 2, text);
  int touched = 0, other = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      if (b.Pixel(x, y) == 0x00FF0000u) ++touched;
      else if (b.Pixel(x, y) != clWhite32) ++other;
    }
  EXPECT_GT(touched, 20);
  EXPECT_EQ(other, 0);  // crisp: nothing in between
  b.TextOut(-1000, INT32_MAX - 5, text);  // far outside: nothing, no crash
}

// Pictures on both sides of the size where pixels move to large-page blocks: resizing,
// copying and moving between them keeps every pixel and gives each block back the way it
// came (the sanitizer build checks the pairing).
TEST(Bitmap32, PicturesKeepTheirPixelsAcrossTheLargeBlockSize) {
  const int32_t sides[][2] = {{1023, 1024}, {1024, 1024}, {1025, 1024}, {3000, 2000}};
  for (const auto& small : sides)
    for (const auto& large : sides) {
      TBitmap32 a = Filled(small[0], small[1], 0xFF010203u);
      a.SetPixel(small[0] - 1, small[1] - 1, kInk);
      TBitmap32 b = Filled(large[0], large[1], 0xFF040506u);
      TBitmap32 copy(a);
      b = copy;
      EXPECT_EQ(b.Width(), small[0]);
      EXPECT_EQ(b.Pixel(small[0] - 1, small[1] - 1), kInk);
      EXPECT_EQ(b.Pixel(0, 0), 0xFF010203u);
      TBitmap32 moved(std::move(copy));
      EXPECT_EQ(moved.Pixel(small[0] - 1, small[1] - 1), kInk);
      moved.SetSize(large[0], large[1]);
      EXPECT_EQ(moved.Pixel(large[0] - 1, large[1] - 1), 0u);
    }
}

// The memory of a freed picture serves the next picture of its size: what SetSize
// promises (transparent black) still holds there, and a picture whose size leaves the
// old pixels uncertain gets the memory whole, so one written over in full shows nothing
// of the picture before.
// A stretched part of a picture is drawn where it lies, as a copy of the part would be
// (taps beyond its edges take its edge pixels, never the pixels around it), by every
// resampler and draw mode, and without a copy: a repaint of a piece of a large photo
// takes no picture-sized block.
TEST(Bitmap32, AStretchedPartIsDrawnAsACopyOfItWouldBeWithoutOne) {
  TBitmap32 src(300, 200);
  uint32_t v = 12345;
  for (int32_t y = 0; y < src.Height(); ++y)
    for (int32_t x = 0; x < src.Width(); ++x) {
      v = v * 1103515245u + 12345u;
      src.SetPixel(x, y, TColor32(v));
    }
  const struct {
    TRect part;
    TRect dest;
  } cases[] = {
      {Rect(40, 30, 260, 170), Rect(-7, 3, 91, 77)},     // shrunk, cut by the target's edge
      {Rect(0, 0, 13, 9), Rect(2, 1, 97, 71)},           // enlarged, at the picture's corner
      {Rect(290, 150, 300, 200), Rect(5, 5, 45, 205)},   // at the far corner, stretched down
      {Rect(-20, 190, 50, 260), Rect(0, 0, 80, 60)},     // partly outside the picture
  };
  for (const TResamplerKind kind : {TResamplerKind::Nearest, TResamplerKind::Linear, TResamplerKind::Bicubic})
    for (const TDrawMode mode : {TDrawMode::dmOpaque, TDrawMode::dmBlend})
      for (const auto& c : cases) {
        src.Resampler = kind;
        src.DrawMode = mode;
        const TRect inside = IntersectRect(c.part, src.BoundsRect());
        TBitmap32 part(inside.Width(), inside.Height());
        part.Resampler = kind;
        part.DrawMode = mode;
        for (int32_t y = 0; y < part.Height(); ++y)
          for (int32_t x = 0; x < part.Width(); ++x) part.SetPixel(x, y, src.Pixel(inside.Left + x, inside.Top + y));
        TBitmap32 expected = Filled(90, 80, Color32(10, 200, 30, 128)), drawn = expected;
        // The copy goes where the part's own rectangle maps inside the destination.
        const double sx = double(c.dest.Width()) / c.part.Width(), sy = double(c.dest.Height()) / c.part.Height();
        part.DrawTo(expected,
                    FloatRect(c.dest.Left + (inside.Left - c.part.Left) * sx, c.dest.Top + (inside.Top - c.part.Top) * sy,
                              c.dest.Left + (inside.Right - c.part.Left) * sx,
                              c.dest.Top + (inside.Bottom - c.part.Top) * sy),
                    expected.BoundsRect());
        src.DrawTo(drawn, c.dest, c.part);
        bool same = true;
        for (int32_t y = 0; y < drawn.Height() && same; ++y)
          for (int32_t x = 0; x < drawn.Width() && same; ++x) same = drawn.Pixel(x, y) == expected.Pixel(x, y);
        EXPECT_TRUE(same) << "resampler " << int(kind) << ", mode " << int(mode) << ", part " << c.part.Left << ","
                          << c.part.Top;
      }
  TBitmap32 large(3000, 2000);
  TBitmap32 screen(800, 600);
  large.Resampler = TResamplerKind::Linear;
  RefuseLargeBlock(1);
  EXPECT_NO_THROW(large.DrawTo(screen, screen.BoundsRect(), Rect(100, 100, 2900, 1900)));
  RefuseLargeBlock(0);
}

TEST(Bitmap32, MemoryOfAFreedPictureServesTheNextCleanly) {
  const TColor32 old = 0xFF102030u;
  const TColor32* firstBlock = nullptr;
  {
    TBitmap32 gone = Filled(3000, 2000, old);
    firstBlock = gone.Bits();
  }
  TBitmap32 next(3000, 2000);
  bool clear = true;
  for (int32_t y = 0; y < next.Height() && clear; ++y)
    for (int32_t x = 0; x < next.Width(); ++x)
      if (next.Pixel(x, y) != 0u) { clear = false; break; }
  EXPECT_TRUE(clear) << "a resized picture starts transparent black, whatever its memory held";
  if (KeepsFreedLargeBlocks()) {
    EXPECT_EQ(next.Bits(), firstBlock) << "the freed block is taken again, not fresh memory";
  }
  TBitmap32 other;
  other.SetSizeUninitialized(2999, 2000);  // another size: fresh memory, whole
  other.Clear(kInk);
  EXPECT_EQ(other.Pixel(2998, 1999), kInk);
}

// Before a picture-sized block is taken fresh, whoever keeps pictures only for speed is
// asked for one of that size; its freed block serves the new picture.
TEST(Bitmap32, APictureKeptForSpeedIsAskedForItsBlockBeforeFreshMemory) {
  if (!KeepsFreedLargeBlocks()) GTEST_SKIP() << "no block is kept under the address sanitizer";
  static TBitmap32* spare = nullptr;
  static size_t asked = 0;
  TBitmap32 held = Filled(2300, 1700, kInk);  // a size no other test uses
  const TColor32* block = held.Bits();
  spare = &held;
  SetLargeMemoryReleaser([](size_t blockBytes) {
    asked = blockBytes;
    if (!spare || LargeBlockBytes(size_t(spare->Width()) * spare->Height() * 4) != blockBytes) return false;
    spare->Delete();
    spare = nullptr;
    return true;
  });
  TBitmap32 next;
  next.SetSizeUninitialized(2300, 1700);
  SetLargeMemoryReleaser(nullptr);
  EXPECT_EQ(asked, LargeBlockBytes(2300 * 1700 * 4));
  EXPECT_TRUE(held.Empty());
  EXPECT_EQ(next.Bits(), block);
}

// A block kept from a freed picture is refused like fresh memory while the memory is
// full: a program's out-of-memory paths stay what they were.
TEST(Bitmap32, AKeptBlockIsRefusedLikeFreshMemoryWhenMemoryRunsOut) {
  { TBitmap32 gone = Filled(2000, 1500, kInk); }
  SetLargeBlockLimit(size_t(1) << 20);
  TBitmap32 b;
  EXPECT_THROW(b.SetSize(2000, 1500), std::bad_alloc);
  SetLargeBlockLimit(0);
  EXPECT_TRUE(b.Empty());
  EXPECT_NO_THROW(b.SetSize(2000, 1500));
  EXPECT_EQ(b.Pixel(1999, 1499), 0u);
}

// Once the system refuses a block, the kept ones go back and so does every block freed
// while the command unwinds, until the system gives a block again: the message and the
// repaint after a shortage find the memory the stopped command held.
TEST(Bitmap32, BlocksFreedAfterAShortageGoBackUntilMemoryIsGivenAgain) {
  { TBitmap32 gone = Filled(2100, 1500, kInk); }
  if (KeepsFreedLargeBlocks()) EXPECT_GT(KeptLargeBlockBytes(), 0u);
  TBitmap32 held = Filled(2100, 1400, kInk);
  SetLargeBlockLimit(size_t(1) << 20);
  TBitmap32 b;
  EXPECT_THROW(b.SetSize(2000, 1500), std::bad_alloc);
  SetLargeBlockLimit(0);
  EXPECT_EQ(KeptLargeBlockBytes(), 0u);
  held.Delete();
  EXPECT_EQ(KeptLargeBlockBytes(), 0u) << "a block freed after the shortage was kept";
  b.SetSize(2000, 1500);  // the system gives a block again
  b.Delete();
  if (KeepsFreedLargeBlocks()) EXPECT_GT(KeptLargeBlockBytes(), 0u);
}

// The test hook that fails one block of a command in turn refuses exactly the block it
// names, small or picture-sized, and gives the ones after it again.
TEST(Bitmap32, TheNamedBlockAloneIsRefused) {
  RefuseLargeBlock(2);
  TBitmap32 first, second, third;
  EXPECT_NO_THROW(first.SetSize(10, 10));
  EXPECT_THROW(second.SetSize(2000, 1500), std::bad_alloc);
  EXPECT_NO_THROW(third.SetSize(2000, 1500));
  EXPECT_EQ(LargeBlocksAsked(), 3u);
  RefuseLargeBlock(0);
  EXPECT_TRUE(second.Empty());
  EXPECT_NO_THROW(second.SetSize(2000, 1500));
  EXPECT_EQ(LargeBlocksAsked(), 0u);
}
