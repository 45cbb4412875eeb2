// The page rules: where every photo goes and how large the page becomes, for the strip
// and grid shapes and the page bases, checked against sizes worked out by hand.
#include <gtest/gtest.h>

#include "uPageLayout.h"

namespace zant::attach {
namespace {

TPageSettings Settings(TPageMode pageMode, TSizeMode sizeMode, int32_t margin, int32_t spacing, int32_t columns = 1) {
  TPageSettings s;
  s.PageMode = pageMode;
  s.SizeMode = sizeMode;
  s.MarginL = s.MarginT = s.MarginR = s.MarginB = margin;
  s.Spacing = spacing;
  s.Columns = columns;
  return s;
}

struct LayoutCase {
  const char* name;
  TPageSettings settings;
  std::vector<TPhotoSize> photos;
  std::vector<TRect> rects;  // expected places, in order
  int64_t width, height;     // expected page
};

class PageLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PageLayout, PlacesPhotosAndSizesThePage) {
  const LayoutCase& c = GetParam();
  const TPageLayout layout = ComputePageLayout(c.photos, c.settings);
  ASSERT_TRUE(layout.Valid);
  ASSERT_EQ(layout.Places.size(), c.rects.size());
  for (size_t i = 0; i < c.rects.size(); ++i) EXPECT_EQ(layout.Places[i].Rect, c.rects[i]) << "photo " << i;
  EXPECT_EQ(layout.Width, c.width);
  EXPECT_EQ(layout.Height, c.height);
}

TPageSettings Standard(TPageMode pageMode, int32_t w, int32_t h, int32_t margin, int32_t spacing) {
  TPageSettings s = Settings(pageMode, smStandard, margin, spacing);
  s.StandardWidth = w;
  s.StandardHeight = h;
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageLayout,
    ::testing::Values(
        // First photo's size: the second photo keeps its height and follows at 10 + 400 + 5.
        LayoutCase{"HorizontalFirstPhoto", Settings(pmHorizontal, smFirstPhoto, 10, 5),
                   {{400, 300}, {200, 300}}, {{10, 10, 410, 310}, {415, 10, 615, 310}}, 625, 320},
        // Standard height 200: a low photo grows to it, a high one shrinks to it.
        LayoutCase{"HorizontalStandard", Standard(pmHorizontal, 500, 200, 10, 5),
                   {{1000, 100}, {100, 400}}, {{10, 10, 2010, 210}, {2015, 10, 2065, 210}}, 2075, 220},
        // The same rules turned: standard width 200.
        LayoutCase{"VerticalStandard", Standard(pmVertical, 200, 500, 10, 5),
                   {{100, 1000}, {400, 100}}, {{10, 10, 210, 2010}, {10, 2015, 210, 2065}}, 220, 2075},
        // Own size: the largest-area photo sets the strip; the others are centred across it.
        LayoutCase{"HorizontalOwnSize", Settings(pmHorizontal, smOwnSize, 10, 5),
                   {{200, 100}, {400, 300}}, {{10, 110, 210, 210}, {215, 10, 615, 310}}, 625, 320},
        LayoutCase{"VerticalOwnSize", Settings(pmVertical, smOwnSize, 10, 5),
                   {{100, 200}, {300, 400}}, {{110, 10, 210, 210}, {10, 215, 310, 615}}, 320, 625},
        // Smallest photo: 200 x 100 sets the strip; the 400 x 300 photo is brought to 100 high.
        LayoutCase{"HorizontalSmallest", Settings(pmHorizontal, smSmallestPhoto, 0, 0),
                   {{400, 300}, {200, 100}}, {{0, 0, 133, 100}, {133, 0, 333, 100}}, 333, 100},
        // Largest photo: the small photo is scaled up to the strip's height.
        LayoutCase{"HorizontalLargest", Settings(pmHorizontal, smLargestPhoto, 0, 0),
                   {{100, 50}, {400, 300}}, {{0, 0, 600, 300}, {600, 0, 1000, 300}}, 1000, 300},
        // Grid, 3 columns, 4 photos: two rows; each photo is fitted and centred in its cell.
        LayoutCase{"GridThreeColumns", [] { return Settings(pmGrid, smFirstPhoto, 10, 5, 3); }(),
                   {{400, 300}, {300, 300}, {400, 300}, {400, 100}},
                   {{10, 10, 410, 310}, {465, 10, 765, 310}, {820, 10, 1220, 310}, {10, 415, 410, 515}},
                   10 + 3 * 400 + 2 * 5 + 10, 10 + 2 * 300 + 5 + 10},
        // Grid, own size: square cells of the largest photo's longer side; a photo keeps its
        // size and may stick out of its cell.
        LayoutCase{"GridOwnSizeSticksOut", Settings(pmGrid, smOwnSize, 0, 0, 2),
                   {{1200, 100}, {500, 400}}, {{-350, 200, 850, 300}, {500, 50, 1000, 450}}, 1000, 500},
        // Halves go to the even neighbour: 5 x 2 and 3 x 2 brought to 13 high are 32.5 and
        // 19.5 wide.
        LayoutCase{"HalfToEven", Standard(pmHorizontal, 500, 13, 0, 0),
                   {{5, 2}, {3, 2}}, {{0, 0, 32, 13}, {32, 0, 52, 13}}, 52, 13}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(PageLayoutGrid, WidestRowSetsThePageWidth) {
  // Five photos in rows of 3: the second row holds two, the first row is the widest.
  const TPageLayout layout = ComputePageLayout(std::vector<TPhotoSize>(5, {100, 100}), Settings(pmGrid, smFirstPhoto, 7, 3, 3));
  EXPECT_EQ(layout.Width, 7 + 3 * 100 + 2 * 3 + 7);
  EXPECT_EQ(layout.Height, 7 + 2 * 100 + 3 + 7);
  EXPECT_EQ(layout.Places[3].Cell, (TRect{7, 110, 107, 210}));
}

TEST(PageLayoutRefusal, TenThousandPixelsPassTenThousandAndOneDoNot) {
  struct Case { TPageMode mode; TPhotoSize photo; bool allowed; };
  for (const Case& c : {Case{pmHorizontal, {10000, 50}, true}, Case{pmHorizontal, {10001, 50}, false},
                        Case{pmVertical, {50, 10000}, true}, Case{pmVertical, {50, 10001}, false},
                        Case{pmGrid, {10001, 10}, false}}) {
    const TPageLayout layout = ComputePageLayout({c.photo}, Settings(c.mode, smFirstPhoto, 0, 0));
    EXPECT_EQ(PageSizeAllowed(layout), c.allowed) << int(c.mode) << " " << c.photo.Width << "x" << c.photo.Height;
  }
}

TEST(PageLayoutRefusal, AnEndlessStripStopsEarlyAndIsRefused) {
  // Very wide photos brought to the strip's height would pass the 32-bit range together.
  std::vector<TPhotoSize> photos(200, {30000, 1});
  const TPageLayout layout = ComputePageLayout(photos, Standard(pmHorizontal, 500, 1000, 0, 0));
  EXPECT_FALSE(PageSizeAllowed(layout));
  EXPECT_LT(layout.Places.size(), photos.size());
}

TEST(PageLayoutEdges, NothingToLayOut) {
  EXPECT_FALSE(ComputePageLayout({}, TPageSettings{}).Valid);
  EXPECT_TRUE(PageSizeAllowed(ComputePageLayout({}, TPageSettings{})));
  EXPECT_FALSE(ComputePageLayout({{10, 10}}, Settings(pmGrid, smFirstPhoto, 0, 0, 0)).Valid);  // no column count
}

TEST(PageLayoutEdges, TiesGoToTheFirstPhoto) {
  // 200 x 100 and 100 x 200 have the same area; the first sets the strip's height.
  for (TSizeMode base : {smLargestPhoto, smSmallestPhoto}) {
    const TPageLayout layout = ComputePageLayout({{200, 100}, {100, 200}}, Settings(pmHorizontal, base, 0, 0));
    EXPECT_EQ(layout.RefWidth, 200) << int(base);
    EXPECT_EQ(layout.RefHeight, 100) << int(base);
  }
}

}  // namespace
}  // namespace zant::attach
