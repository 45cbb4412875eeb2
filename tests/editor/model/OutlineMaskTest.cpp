// Outline masks rewrite only the alpha channel of a photo layer's picture.
#include <gtest/gtest.h>

#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "uOutlineMask.h"

using namespace zant;

namespace {

const TColor32 kPhoto = Color32(90, 160, 30);

TBitmap32 Photo(int w, int h) {
  TBitmap32 b(w, h);
  b.Clear(kPhoto);
  return b;
}

int AlphaAt(const TBitmap32& b, int x, int y) { return AlphaComponent(b.Pixel(x, y)); }

bool AllOpaque(const TBitmap32& b) {
  for (int i = 0; i < b.Width() * b.Height(); ++i)
    if (AlphaComponent(b.Bits()[i]) != 255) return false;
  return true;
}

}  // namespace

// With a corner radius of 0 the mask clears exactly the one-pixel border. Every interior pixel
// must still equal kPhoto whole, so neither its colour nor its alpha may change.
TEST(OutlineMask, RoundRectWithoutCornersDropsTheOuterRing) {
  TBitmap32 b = Photo(20, 10);
  RoundRectMaskBitmap(b, 0);
  for (int x = 0; x < 20; ++x) {
    EXPECT_EQ(AlphaAt(b, x, 0), 0);
    EXPECT_EQ(AlphaAt(b, x, 9), 0);
  }
  for (int y = 0; y < 10; ++y) {
    EXPECT_EQ(AlphaAt(b, 0, y), 0);
    EXPECT_EQ(AlphaAt(b, 19, y), 0);
  }
  for (int y = 1; y < 9; ++y)
    for (int x = 1; x < 19; ++x) ASSERT_EQ(b.Pixel(x, y), kPhoto);
}

// On a 60 x 40 picture with radius 30, (2, 2) lies outside the corner arc and is cut, while (30,
// 1) sits on the straight top edge. The ellipse fits the whole picture, so its corner probes (5,
// 5) and (55, 35) fall outside it, and (30, 1) near the top of its vertical axis stays inside.
TEST(OutlineMask, RoundedCornersAndEllipseCutTheCorners) {
  TBitmap32 round = Photo(60, 40);
  RoundRectMaskBitmap(round, 30);
  EXPECT_EQ(AlphaAt(round, 2, 2), 0);
  EXPECT_EQ(AlphaAt(round, 30, 20), 255);
  EXPECT_EQ(AlphaAt(round, 30, 1), 255);  // straight part of the top side

  TBitmap32 oval = Photo(60, 40);
  EllipseMaskBitmap(oval);
  EXPECT_EQ(AlphaAt(oval, 5, 5), 0);
  EXPECT_EQ(AlphaAt(oval, 55, 35), 0);
  EXPECT_EQ(AlphaAt(oval, 30, 20), 255);
  EXPECT_EQ(AlphaAt(oval, 30, 1), 255);
  EXPECT_EQ(oval.Pixel(30, 20), kPhoto);

  // A default-built bitmap has zero size; both masks must accept it and leave it empty.
  TBitmap32 empty;
  EllipseMaskBitmap(empty);
  RoundRectMaskBitmap(empty, 5);
  EXPECT_TRUE(empty.Empty());
}

// Kind 0 fades the left edge over a quarter of the width: 400 / 4 = 100 columns. Alpha climbs from
// 0 at column 0 to at least 250 at column 99 and never falls on the way. Row 7 from column 100 on
// stays fully opaque, so no fade runs along the top.
TEST(OutlineMask, FadeLeftEdgeRisesOverAQuarter) {
  TBitmap32 b = Photo(400, 300);
  FadeBitmapEdges(b, 0);
  EXPECT_EQ(AlphaAt(b, 0, 150), 0);
  EXPECT_GE(AlphaAt(b, 99, 150), 250);
  for (int x = 1; x < 100; ++x) ASSERT_GE(AlphaAt(b, x, 150), AlphaAt(b, x - 1, 150));
  for (int x = 100; x < 400; ++x) ASSERT_EQ(AlphaAt(b, x, 7), 255);
  EXPECT_EQ(b.Pixel(200, 150), kPhoto);
  // The 0xFFFFFF mask keeps only the colour bits, so this checks that the fully transparent corner
  // pixel still holds the photo's colour.
  EXPECT_EQ(b.Pixel(0, 0) & 0xFFFFFF, kPhoto & 0xFFFFFF);  // colours stay
}

// Kinds 0 to 6 pick the left, top, right and bottom sides, left and right, top and bottom, or the
// oval. The test expects kinds 7 and -1 to leave every side opaque.
TEST(OutlineMask, FadeKindsChooseTheirEdges) {
  // Probes at the middle of the left, top, right and bottom sides: true = transparent.
  struct Case {
    int kind;
    bool left, top, right, bottom;
  };
  for (const Case& c : {Case{0, true, false, false, false}, Case{1, false, true, false, false},
                        Case{2, false, false, true, false}, Case{3, false, false, false, true},
                        Case{4, true, false, true, false}, Case{5, false, true, false, true},
                        Case{6, true, true, true, true}, Case{7, false, false, false, false},
                        Case{-1, false, false, false, false}}) {
    SCOPED_TRACE(c.kind);
    TBitmap32 b = Photo(200, 120);
    FadeBitmapEdges(b, c.kind);
    EXPECT_EQ(AlphaAt(b, 0, 60) < 30, c.left);
    EXPECT_EQ(AlphaAt(b, 100, 0) < 30, c.top);
    EXPECT_EQ(AlphaAt(b, 199, 60) < 30, c.right);
    EXPECT_EQ(AlphaAt(b, 100, 119) < 30, c.bottom);
    // The oval's innermost ellipse is one ramp step short of white.
    EXPECT_EQ(AlphaAt(b, 100, 60), c.kind == 6 ? 241 : 255);
  }
}

// A 3-wide picture stays opaque under the left-and-right fade. For the oval, every listed width
// below 50 stays opaque, and 50 is the first width that shows a transparent corner with a partly
// opaque centre.
TEST(OutlineMask, NarrowPicturesStayOpaque) {
  TBitmap32 thin = Photo(3, 40);
  FadeBitmapEdges(thin, 4);
  EXPECT_TRUE(AllOpaque(thin));
  // Too narrow for a single oval ellipse: left opaque rather than blanked (or worse).
  for (const int w : {1, 2, 19, 20, 25, 29, 30, 49}) {
    TBitmap32 b = Photo(w, 80);
    FadeBitmapEdges(b, 6);
    EXPECT_TRUE(AllOpaque(b)) << w;
  }
  TBitmap32 wide = Photo(50, 80);
  FadeBitmapEdges(wide, 6);
  EXPECT_EQ(AlphaAt(wide, 0, 0), 0);
  EXPECT_GT(AlphaAt(wide, 25, 40), 0);
}

// The test expects kind 99 to fade no edge and still flatten the picture, and the draw mode must
// come back as it was. Each colour channel is scaled by alpha over black: 200 * 128 / 255 is about
// 100.4, giving 100, and 100 * 128 / 255 is about 50.2, giving 50. The result is fully opaque.
TEST(OutlineMask, FadeComposesTranslucentPixelsOverBlack) {
  TBitmap32 b(8, 8);
  b.Clear(Color32(200, 100, 0, 128));
  b.DrawMode = TDrawMode::dmBlend;
  FadeBitmapEdges(b, 99);
  EXPECT_EQ(b.Pixel(4, 4), Color32(100, 50, 0, 255));
  EXPECT_EQ(b.DrawMode, TDrawMode::dmBlend);
}

// The left half of the mask is black and the right half white, and the mask is stretched from 100
// x 100 to 400 x 200. Column 190 maps to mask column 47.5, which is black, so alpha becomes 0.
// Column 210 maps to 52.5, which is white, so alpha stays 255, and the far corner maps into white
// too.
TEST(OutlineMask, FileMaskIsStretchedOverThePicture) {
  TBitmap32 mask(100, 100);
  mask.FillRect(0, 0, 50, 100, clBlack32);
  mask.FillRect(50, 0, 100, 100, clWhite32);
  const QString path = test::NewFolder() + "/mask.png";
  ASSERT_TRUE(SavePicture(mask, path));

  TBitmap32 b = Photo(400, 200);
  EXPECT_EQ(FileMaskBitmap(b, path), TLoadFailure::None);
  EXPECT_EQ(AlphaAt(b, 190, 100), 0);
  EXPECT_EQ(AlphaAt(b, 210, 100), 255);
  EXPECT_EQ(AlphaAt(b, 399, 199), 255);

  // A mask that cannot be read says why and leaves the picture as it is.
  TBitmap32 kept = Photo(10, 10);
  // One bitmap takes all three failing loads in a row, so the final opacity check proves that none
  // of the failures touched it.
  const QString junk = test::NewFolder() + "/junk.png";
  test::WriteBytes(junk, "not a picture");
  EXPECT_EQ(FileMaskBitmap(kept, test::NewFolder() + "/missing.png"), TLoadFailure::NoFile);
  EXPECT_EQ(FileMaskBitmap(kept, ""), TLoadFailure::NoFile);
  EXPECT_EQ(FileMaskBitmap(kept, junk), TLoadFailure::NotAPicture);
  EXPECT_TRUE(AllOpaque(kept));
}

// Kind 0 varies the colour along x only, so row 3 repeats the values of row 0.
TEST(OutlineMask, GradientFillRuns16BitChannels) {
  TBitmap32 canvas(10, 4);
  canvas.Clear(clWhite32);
  GradientFillRect(canvas, Rect(0, 0, 4, 4), clBlack, clWhite, 0);
  // c16 = 65280 * i / 4, shifted down by 8: 0, 63, 127, 191.
  EXPECT_EQ(BlueComponent(canvas.Pixel(0, 0)), 0);
  EXPECT_EQ(BlueComponent(canvas.Pixel(1, 0)), 63);
  EXPECT_EQ(BlueComponent(canvas.Pixel(2, 0)), 127);
  EXPECT_EQ(BlueComponent(canvas.Pixel(3, 3)), 191);
  EXPECT_EQ(canvas.Pixel(4, 0), clWhite32);  // right side exclusive

  // Kind 1 varies the colour along y: row 0 is pure red and row 2, halfway down the 4 rows, is
  // half red and half blue. Every filled pixel gets alpha 0.
  GradientFillRect(canvas, Rect(0, 0, 10, 4), clRed, clBlue, 1);
  EXPECT_EQ(canvas.Pixel(5, 0), Color32(255, 0, 0, 0));
  EXPECT_EQ(canvas.Pixel(5, 2), Color32(127, 0, 127, 0));
  GradientFillRect(canvas, Rect(-5, -5, 50, 50), clBlack, clWhite, 0);  // clipped, no harm
}
