/*
 * Checks the zoom helpers. StepZoomIn and StepZoomOut move a TImgView32's scale by the TZoomSteps
 * step and report whether it changed. FitScale picks the scale at which a picture fits a view.
 */
#include <gtest/gtest.h>

#include "ImageView.h"
#include "ToolZoom.h"

using namespace zant;
using namespace zant::editor;

namespace {

struct StepCase {
  double start;
  TZoomSteps steps;
  bool zoomIn;
  double expected;
  bool changed;
};
class ToolZoomStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(ToolZoomStep, StepsWithinTheLimitsAndNeverToNothing) {
  const StepCase& c = GetParam();
  TImgView32 view;
  view.SetScale(c.start);
  const bool changed = c.zoomIn ? StepZoomIn(view, c.steps) : StepZoomOut(view, c.steps);
  EXPECT_EQ(changed, c.changed);
  EXPECT_NEAR(view.Scale(), c.expected, 1e-9);
}

// The steps read step, top, least. 2.98 plus 0.05 passes 3 to reach 3.03, yet at 3 nothing moves.
// 0.15 minus 0.1 lands under 0.1, at 0.05.
INSTANTIATE_TEST_SUITE_P(Cases, ToolZoomStep, ::testing::Values(
    StepCase{2.98, {0.05, 3, 0.1}, true, 3.03, true},    // the last step may pass the top
    StepCase{3.0, {0.05, 3, 0.1}, true, 3.0, false},
    StepCase{0.15, {0.05, 3, 0.1}, false, 0.1, true},
    StepCase{0.1, {0.05, 3, 0.1}, false, 0.1, false},
    StepCase{0.15, {0.1, 3, 0.1}, false, 0.05, true},    // may end under the least once
    StepCase{0.3, {0.5, 3, 0.1}, false, 0.3, false}));   // a step past zero is refused

TEST(ToolZoom, FitScaleTakesTheTighterSideAndRefusesAnEmptyPicture) {
  EXPECT_DOUBLE_EQ(FitScale(200, 100, 100, 100), 0.5);
  EXPECT_DOUBLE_EQ(FitScale(100, 200, 300, 100), 0.5);
  EXPECT_EQ(FitScale(0, 100, 300, 100), 0);
  EXPECT_LT(FitScale(100, 100, -20, 100), 0);
}

}  // namespace
