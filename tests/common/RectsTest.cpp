/*
 * Checks that ScaleRectToFill scales a rectangle to cover a given width and height while keeping
 * its left and top edges, that ScaleRectToFit instead stays inside that box, and that CenterRectIn
 * centres the covering result.
 */
#include <gtest/gtest.h>

#include "uRects.h"

namespace zant {
namespace {

struct FillCase {
  TRect in;
  int32_t w, h;
  TRect expected;
};

class FillScaling : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillScaling, CoversTheBoxFromTheTopLeftCorner) {
  TRect r = GetParam().in;
  ScaleRectToFill(r, GetParam().w, GetParam().h);
  EXPECT_EQ(r, GetParam().expected);
}

// The larger of the two scale factors wins: for 4x2 into 5x1, width gives 1.25 and height 0.5, so
// 4x2 becomes 5x2.5, and 2.5 rounds to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillScaling,
    ::testing::Values(FillCase{{0, 0, 400, 200}, 100, 100, {0, 0, 200, 100}},      // wide photo, square page
                      FillCase{{-50, 0, 350, 200}, 100, 100, {-50, 0, 150, 100}},  // left edge kept
                      FillCase{{0, 0, 100, 300}, 200, 200, {0, 0, 200, 600}},      // enlarged to cover
                      FillCase{{0, 0, 4, 2}, 5, 1, {0, 0, 5, 2}},                  // 2.5 rounds to even
                      FillCase{{0, 0, 0, 50}, 100, 100, {0, 0, 0, 50}},            // empty: left alone
                      FillCase{{10, 10, 10, 10}, 100, 100, {10, 10, 10, 10}}));

TEST(FitAndFill, FitStaysInsideWhereFillCovers) {
  const TRect photo{0, 0, 400, 300};
  TRect fit = photo, fill = photo;
  ScaleRectToFit(fit, 100, 100);
  ScaleRectToFill(fill, 100, 100);
  EXPECT_EQ(fit, (TRect{0, 0, 100, 75}));
  EXPECT_EQ(fill, (TRect{0, 0, 133, 100}));
  CenterRectIn(fill, TRect{0, 0, 100, 100});
  // 133 wide in a 100-wide box leaves -33, half of it is -16.5, taken as -16, so the right edge is
  // -16 + 133 = 117.
  EXPECT_EQ(fill, (TRect{-16, 0, 117, 100}));
}

}  // namespace
}  // namespace zant
