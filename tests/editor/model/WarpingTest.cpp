#include <gtest/gtest.h>

#include <cstring>

#include "RemapTransform.h"
#include "uWarping.h"

using namespace zant;

namespace {

TBitmap32 Stripes(int w, int h) {
  TBitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, Color32(x * 4, y * 4, (x / 5) % 2 ? 255 : 0));
  return b;
}

bool Same(const TBitmap32& a, const TBitmap32& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::memcmp(a.Bits(), b.Bits(), size_t(a.Width()) * size_t(a.Height()) * 4) == 0;
}

TEST(Brush, WeightFollowsFeatherAndPinch) {
  TGenericBrush brush;
  brush.SetPressure(0.5f);
  brush.SetFeather(0.12f);
  brush.SetPinch(2.0f);  // clamped
  EXPECT_EQ(brush.Pinch(), 1.0f);
  brush.SetPinch(0.0f);
  EXPECT_FLOAT_EQ(brush.Weight(0, 0), 0.5f);
  EXPECT_FLOAT_EQ(brush.Weight(0.5f, 0), 0.25f);
  EXPECT_NEAR(brush.Weight(0.94f, 0), 0.5f * 0.06f * 0.06f / 0.12f, 1e-6);
  EXPECT_EQ(brush.Weight(1.0f, 0), 0.0f);
  EXPECT_EQ(PinchWeight(-1.0f, 0.0f), 1.0f);
  EXPECT_EQ(PinchWeight(-1.0f, 0.5f), 0.0f);
}

TEST(Remap, ZeroFieldRendersSourceAndShiftMovesIt) {
  const TBitmap32 src = Stripes(20, 10);
  TVectorMap field;
  field.SetSize(20, 10);
  TBitmap32 out(20, 10);
  RenderRemap(src, field, out, Rect(0, 0, 20, 10));
  EXPECT_TRUE(Same(out, src));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) field.At(x, y) = {-2 * kFixedOne, kFixedOne / 2};
  RenderRemap(src, field, out, Rect(0, 0, 20, 10));
  // Two columns to the left, half a row down: green (4 per row) lands between the rows.
  EXPECT_EQ(RedComponent(out.Pixel(5, 2)), RedComponent(src.Pixel(3, 2)));
  EXPECT_EQ(GreenComponent(out.Pixel(5, 2)), 10);
  EXPECT_EQ(out.Pixel(0, 2), 0u);  // sampled from left of the picture: transparent
  EXPECT_EQ(field.Interpolated(5 * kFixedOne + kFixedOne / 2, 3 * kFixedOne).X, -2 * kFixedOne);
}

class WarpingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    picture = Stripes(120, 80);
    warp.SetPicture(picture);
    warp.SetBrushSize(40);
  }
  TBitmap32 picture;
  TWarping warp;
};

TEST_F(WarpingTest, DragRightHalvesFirstDeltaAndMovesPicture) {
  warp.BeginStroke(0, 50, 40);
  warp.MoveStroke(60, 40);
  EXPECT_EQ(warp.LastDelta().X, -5 * kFixedOne);
  EXPECT_EQ(warp.LastDelta().Y, 0);
  // Under the brush centre the picture came from the left.
  EXPECT_LT(warp.Field().At(60, 40).X, 0);
  EXPECT_FALSE(Same(warp.Result(), picture));
  // A second move adds half of its own motion to half of the last.
  warp.MoveStroke(70, 40);
  EXPECT_EQ(warp.LastDelta().X, -15 * kFixedOne / 2);
  // Outside the stamp's square nothing moved.
  EXPECT_EQ(warp.Result().Pixel(100, 70), picture.Pixel(100, 70));
}

TEST_F(WarpingTest, RightButtonAndStrayMovesChangeNothing) {
  warp.MoveStroke(60, 40);  // a move with no stroke started
  EXPECT_TRUE(Same(warp.Result(), picture));
  warp.BeginStroke(1, 50, 40);
  warp.MoveStroke(70, 45);
  for (int y = 30; y < 50; ++y)
    for (int x = 40; x < 80; ++x) ASSERT_EQ(warp.Field().At(x, y), TFixedVector{}) << x << "," << y;
  EXPECT_EQ(warp.Result().Pixel(60, 40), picture.Pixel(60, 40));
}

TEST_F(WarpingTest, StampHalfOutsideChangesOnlyInsideCells) {
  warp.BeginStroke(0, 0, 40);
  warp.MoveStroke(5, 40);  // the stamp's left half lies beyond the picture
  bool changed = false;
  for (int x = 0; x < 20; ++x) changed |= warp.Field().At(x, 40).X != 0;
  EXPECT_TRUE(changed);
  EXPECT_EQ(warp.Field().At(40, 40), TFixedVector{});
}

TEST_F(WarpingTest, OriginalResetAndCopyResultKeepsLayerUnderTransparentPixels) {
  warp.BeginStroke(0, 50, 40);
  warp.MoveStroke(60, 40);
  warp.MoveStroke(70, 30);
  warp.Reset();
  TBitmap32 target;
  target.Assign(picture);
  warp.CopyResult(target);
  EXPECT_TRUE(Same(target, picture));
}

}  // namespace
