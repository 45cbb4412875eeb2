// Nine-slice rendering on a small skin whose nine regions are told apart by their red
// value and whose every pixel carries its own skin coordinates in green and blue, so a
// rendered pixel says exactly which skin pixel it came from.
#include <gtest/gtest.h>

#include "Errors.h"
#include "ZantTestSupport.h"
#include "uPhotoWorksToZFrame.h"

using namespace zant;

namespace {

// Regions of a 60 x 60 skin cut at 20 and 40.
enum Region { TL = 1, TOP, TR, LEFT, CENTRE, RIGHT, BL, BOTTOM, BR };

TBitmap32 RegionSkin() {
  TBitmap32 skin(60, 60);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) {
      const int region = 1 + (y / 20) * 3 + x / 20;
      skin.SetPixel(x, y, Color32(uint8_t(region * 20), uint8_t(x), uint8_t(y), 77));  // translucent on purpose
    }
  return skin;
}

int RegionOf(TColor32 c) { return RedComponent(c) / 20; }
int SkinX(TColor32 c) { return GreenComponent(c); }
int SkinY(TColor32 c) { return BlueComponent(c); }

TPhotoWorksToZFrame EvenFrame(int stretchMode) {
  TPhotoWorksToZFrame f;
  f.FLoaded = true;
  f.FFrameBitmap = RegionSkin();
  f.FUpLeft = f.FUpMid = f.FUpRight = {20, 20};
  f.FCtLeft = f.FCtRight = {20, 20};
  f.FBtLeft = f.FBtMid = f.FBtRight = {20, 20};
  f.FStretchMode = stretchMode;
  f.FPicDrawPt = {20, 20};
  f.FExtraSpace = {40, 40};
  return f;
}

}  // namespace

TEST(MakeFrame, TilesEdgesBetweenCornersAndCutsTheHole) {
  const TPhotoWorksToZFrame f = EvenFrame(1);
  TBitmap32 out;
  QString msg;
  ASSERT_TRUE(f.MakeFrame(out, 100, 60, msg));
  ASSERT_EQ(out.Width(), 100);
  ASSERT_EQ(out.Height(), 60);
  EXPECT_EQ(out.DrawMode, TDrawMode::dmBlend);
  EXPECT_EQ(out.MasterAlpha, 255);
  EXPECT_EQ(msg, QString::fromUtf8("하단우측 프레임 설정 에러"));

  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      const TColor32 c = out.Pixel(x, y);
      const bool inHole = x >= 20 && x < 80 && y >= 20 && y < 40;
      if (inHole) {
        ASSERT_EQ(c, kFrameHoleColor);
        continue;
      }
      ASSERT_EQ(AlphaComponent(c), 255);  // the skin's own alpha is ignored
      const bool left = x < 20, right = x >= 80, top = y < 20, bottom = y >= 40;
      // Corners sit one to one at the canvas corners; edges repeat every 20 pixels.
      const int expectX = left ? x : right ? x - 40 : 20 + (x - 20) % 20;
      const int expectY = top ? y : bottom ? y : 20 + (y - 20) % 20;
      ASSERT_EQ(SkinX(c), expectX);
      ASSERT_EQ(SkinY(c), expectY);
    }
}

TEST(MakeFrame, StretchedEdgesRunUnderTheFarCorner) {
  const TPhotoWorksToZFrame f = EvenFrame(0);
  TBitmap32 out;
  ASSERT_TRUE(f.MakeFrame(out, 100, 60));
  // Top edge from x = 20 on, four times as wide as its piece; the top-right corner
  // covers its last 20 pixels.
  EXPECT_EQ(RegionOf(out.Pixel(20, 5)), TOP);
  EXPECT_EQ(RegionOf(out.Pixel(79, 5)), TOP);
  EXPECT_EQ(SkinX(out.Pixel(20, 5)), 20);
  EXPECT_EQ(SkinX(out.Pixel(79, 5)), 34);  // 80 px from a 20 px piece: x 60..79 of its run
  EXPECT_EQ(RegionOf(out.Pixel(80, 5)), TR);
  EXPECT_EQ(SkinX(out.Pixel(80, 5)), 40);
  EXPECT_EQ(RegionOf(out.Pixel(5, 39)), LEFT);
  EXPECT_EQ(RegionOf(out.Pixel(5, 40)), BL);
  EXPECT_EQ(out.Pixel(50, 30), kFrameHoleColor);
}

TEST(MakeFrame, RightEdgeSourceDependsOnTheMode) {
  // A right edge narrower than the top-right corner: stretched it is cut where the
  // corner begins (x = 40), repeated flush with the skin's right side (x = 50).
  for (const auto& [mode, sourceX] : {std::pair{0, 40}, std::pair{1, 50}}) {
    TPhotoWorksToZFrame f = EvenFrame(mode);
    f.FCtRight = {10, 20};
    TBitmap32 out;
    ASSERT_TRUE(f.MakeFrame(out, 100, 60));
    EXPECT_EQ(SkinX(out.Pixel(90, 25)), sourceX) << "mode " << mode;
    EXPECT_EQ(RegionOf(out.Pixel(90, 25)), RIGHT);
  }
}

TEST(MakeFrame, BottomRightCornerOnlyWhenItHasAWidth) {
  // Narrow right and bottom edges leave (85, 45) to the bottom-right corner alone.
  struct Case {
    TPoint br;
    int stretchMode;
    bool corner;
  };
  for (const Case& c : {Case{{20, 20}, 0, true}, Case{{0, 20}, 0, false}, Case{{20, 20}, 1, true},
                        Case{{0, 20}, 1, false}}) {
    TPhotoWorksToZFrame f = EvenFrame(c.stretchMode);
    f.FCtRight = {10, 20};
    f.FBtMid = {20, 10};
    f.FBtRight = c.br;
    TBitmap32 out;
    ASSERT_TRUE(f.MakeFrame(out, 100, 60));
    if (c.corner)
      EXPECT_EQ(RegionOf(out.Pixel(85, 45)), BR);
    else
      EXPECT_EQ(out.Pixel(85, 45), kFrameHoleColor);
    EXPECT_EQ(RegionOf(out.Pixel(95, 30)), RIGHT);
    EXPECT_EQ(RegionOf(out.Pixel(50, 55)), BOTTOM);
  }
}

TEST(MakeFrame, HoleFollowsStartAndExtraSpace) {
  struct Case {
    TPoint start, extra;
    TPoint probe;
    bool hole;
  };
  for (const Case& c : {
           Case{{0, 0}, {0, 0}, {5, 5}, true},          // hole over everything
           Case{{0, 0}, {200, 200}, {5, 5}, false},     // extra space beyond the output: no hole
           Case{{0, 0}, {100, 0}, {5, 5}, false},       // zero width: no hole
           Case{{-10, -10}, {80, 40}, {5, 5}, true},    // starts outside, clipped
           Case{{90, 50}, {0, 0}, {95, 55}, true},      // runs off the far side
       }) {
    TPhotoWorksToZFrame f = EvenFrame(0);
    f.FPicDrawPt = c.start;
    f.FExtraSpace = c.extra;
    TBitmap32 out;
    ASSERT_TRUE(f.MakeFrame(out, 100, 60));
    EXPECT_EQ(out.Pixel(c.probe.X, c.probe.Y) == kFrameHoleColor, c.hole)
        << c.start.X << "," << c.start.Y << " / " << c.extra.X << "," << c.extra.Y;
  }
}

TEST(MakeFrame, SmallOutputLetsTheLaterCornerWin) {
  const TPhotoWorksToZFrame f = EvenFrame(0);
  TBitmap32 out;
  ASSERT_TRUE(f.MakeFrame(out, 30, 30));
  EXPECT_EQ(RegionOf(out.Pixel(5, 5)), TL);
  EXPECT_EQ(RegionOf(out.Pixel(15, 5)), TR);
  EXPECT_EQ(RegionOf(out.Pixel(5, 15)), BL);
  EXPECT_EQ(RegionOf(out.Pixel(15, 15)), BR);
}

TEST(MakeFrame, HostilePieceSizesStayInsideBothBitmaps) {
  const TPoint sizes[] = {{0, 0}, {-20, -20}, {-1, 5}, {5, -1}, {500, 500}, {61, 1}, {1, 61},
                          {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}, {INT32_MIN, 20}, {20, INT32_MAX}, {1, 1}};
  for (const int mode : {0, 1})
    for (const TPoint& s : sizes)
      for (const int piece : {0, 1, 2, 3, 4, 5, 6, 7, 8}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << " size " << s.X << "," << s.Y << " piece " << piece);
        TPhotoWorksToZFrame f = EvenFrame(mode);
        TPoint* pieces[] = {&f.FUpLeft, &f.FUpMid, &f.FUpRight, &f.FCtLeft, &f.FCtRight,
                            &f.FBtLeft, &f.FBtMid, &f.FBtRight, &f.FPicDrawPt};
        *pieces[piece] = s;
        f.FExtraSpace = s;
        TBitmap32 out;
        ASSERT_TRUE(f.MakeFrame(out, 100, 60));
        ASSERT_EQ(out.Width(), 100);
        for (int i = 0; i < 100 * 60; ++i) {
          const uint8_t a = AlphaComponent(out.Bits()[i]);
          ASSERT_TRUE(a == 255 || out.Bits()[i] == kFrameHoleColor);
        }
      }
}

TEST(MakeFrame, ReportsNoFrameWithoutASkin) {
  TBitmap32 out(5, 5);
  TPhotoWorksToZFrame notLoaded = EvenFrame(0);
  notLoaded.FLoaded = false;
  EXPECT_FALSE(notLoaded.MakeFrame(out, 100, 60));

  TPhotoWorksToZFrame noSkin = EvenFrame(0);
  noSkin.FFrameBitmap.Delete();
  EXPECT_FALSE(noSkin.MakeFrame(out, 100, 60));
  EXPECT_TRUE(out.Empty());
  EXPECT_FALSE(EvenFrame(0).MakeFrame(out, 0, 60));

  // A named skin file that cannot be read is an error the caller hears of.
  noSkin.FBmpPath = test::NewFolder() + "/missing.bmp";
  QString msg = "before";
  EXPECT_THROW((void)noSkin.MakeFrame(out, 100, 60, msg), EZantError);
  EXPECT_EQ(msg, "before");
}

TEST(MakeFrame, ThumbnailShowsGreyThroughTheHole) {
  TPhotoWorksToZFrame f = EvenFrame(1);
  TBitmap32 thumb;
  EXPECT_FALSE(f.GetThumbnailBitmap(thumb));
  f.MakeThumbnail();
  ASSERT_TRUE(f.GetThumbnailBitmap(thumb));
  ASSERT_EQ(thumb.Width(), 130);
  ASSERT_EQ(thumb.Height(), 100);
  const TColor32 centre = thumb.Pixel(65, 50);
  EXPECT_NEAR(RedComponent(centre), 128, 4);
  EXPECT_NEAR(GreenComponent(centre), 128, 4);
  EXPECT_NEAR(BlueComponent(centre), 128, 4);
  EXPECT_EQ(AlphaComponent(centre), 255);
  // The top-left corner (red 20) at half size.
  EXPECT_NEAR(RedComponent(thumb.Pixel(3, 3)), 20, 12);

  // A frame that renders nothing keeps the thumbnail it had.
  const QByteArray before = f.FThumbnail.Data();
  f.FFrameBitmap.Delete();
  f.MakeThumbnail();
  EXPECT_EQ(f.FThumbnail.Data(), before);
}
