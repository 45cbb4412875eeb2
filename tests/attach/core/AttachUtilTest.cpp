// The strip placements and the folder-path helper.
#include <gtest/gtest.h>

#include "uAttachUtil.h"

namespace zant::attach {
namespace {

TEST(StripCentring, CentresAcrossTheStripAndKeepsTheStripEdge) {
  TRect r{0, 0, 100, 50};
  CenterRectHorz(r, TRect{0, 10, 301, 200});
  EXPECT_EQ(r, (TRect{100, 10, 200, 60}));
  r = TRect{0, 0, 100, 50};
  CenterRectVert(r, TRect{0, 0, 300, 201});
  EXPECT_EQ(r, (TRect{0, 75, 100, 125}));
  // Larger than the strip: the offset goes negative, cut toward zero.
  r = TRect{0, 0, 105, 10};
  CenterRectHorz(r, TRect{0, 0, 100, 10});
  EXPECT_EQ(r, (TRect{-2, 0, 103, 10}));
}

TEST(FolderPath, SeparatorAppendedOnlyWhenMissing) {
  EXPECT_EQ(AddBackslash(""), "");
  EXPECT_EQ(AddBackslash("/photos"), "/photos/");
  EXPECT_EQ(AddBackslash("/photos/"), "/photos/");
}

}  // namespace
}  // namespace zant::attach
