// A photo layer renders the part of its photo its fit mode asks for into the size the
// layout gave, and cuts its corners in the page colour.
#include <gtest/gtest.h>

#include <QFile>
#include <cmath>

#include "Layers.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "uAttachJPEG.h"
#include "attach/uGr32Layer.h"

namespace zant::attach {
namespace {

constexpr TColor32 kEdge = 0xFFFF0000u;    // the photo's outer 50 columns on each side
constexpr TColor32 kCentre = 0xFF00FF00u;  // its central 300 columns

// 400 x 300 with red bands left and right of the central 300 x 300 square.
TBitmap32 BandedPhoto() {
  // The whole bitmap is green first, then columns 0–50 and 350–400 are painted red. That leaves
  // the green 300 x 300 square in the middle.
  TBitmap32 b(400, 300);
  b.Clear(kCentre);
  b.FillRect(0, 0, 50, 300, kEdge);
  b.FillRect(350, 0, 400, 300, kEdge);
  return b;
}

struct LayerFixture : ::testing::Test {
  TLayerCollection layers;
  TImageLayer* layer = new TImageLayer(&layers);
  LayerFixture() {
    layer->FSource = BandedPhoto();
    layer->FRound = 0;
    // The cell is 100 x 100 at (20, 30). The photo is 4:3, so fitting it whole inside the cell
    // would give 100 x 75.
    layer->FCellRect = TRect{20, 30, 120, 130};
  }
  // Counts exact matches over the rendered bitmap. Pixels blended at a colour boundary match
  // neither colour.
  int Count(TColor32 c) const {
    int n = 0;
    for (int y = 0; y < layer->Bitmap.Height(); ++y)
      for (int x = 0; x < layer->Bitmap.Width(); ++x) n += layer->Bitmap.Pixel(x, y) == c;
    return n;
  }
};

TEST_F(LayerFixture, PaperFullDrawsTheCentralSquareIntoTheWholeCell) {
  layer->FFitMode = fmPaperFull;
  // The location set here is 100 x 75. After layout it must be replaced by the 100 x 100 cell.
  layer->SetLocation(FloatRect(0, 0, 100, 75));  // as laid out; the cell wins
  layer->LayoutSource(true);
  EXPECT_EQ(layer->Location(), FloatRect(20, 30, 120, 130));
  ASSERT_EQ(layer->Bitmap.Width(), 100);
  ASSERT_EQ(layer->Bitmap.Height(), 100);
  // Cropping the 400 x 300 photo to the cell's square shape keeps only the central 300 x 300. So
  // every one of the 10000 pixels is green.
  EXPECT_EQ(Count(kCentre), 100 * 100);
}

TEST_F(LayerFixture, StretchSqueezesTheWholePhotoIntoTheCell) {
  layer->FFitMode = fmStretch;
  layer->LayoutSource(true);
  ASSERT_EQ(layer->Bitmap.Width(), 100);
  EXPECT_EQ(layer->Bitmap.Pixel(0, 50), kEdge);
  EXPECT_EQ(layer->Bitmap.Pixel(50, 50), kCentre);
  EXPECT_EQ(layer->Bitmap.Pixel(99, 50), kEdge);
  // Scaling 400 columns down to 100 divides by 4. The 100 red columns become 25, and 25 columns
  // times 100 rows is 2500 pixels. The margin of 200 allows for blended columns at the two
  // boundaries.
  EXPECT_NEAR(Count(kEdge), 25 * 100, 200);  // a quarter of the columns
}

TEST_F(LayerFixture, ImageFullAndLaidOutKeepTheLayoutRectangle) {
  for (TFitMode mode : {fmAsLaidOut, fmImageFull}) {
    layer->FFitMode = mode;
    // 100 x 75 keeps the photo's 4:3 shape. A red corner pixel shows that the outer bands were not
    // cut away.
    layer->SetLocation(FloatRect(20, 42, 120, 117));
    layer->LayoutSource(true);
    EXPECT_EQ(layer->Location(), FloatRect(20, 42, 120, 117));
    EXPECT_EQ(layer->Bitmap.Width(), 100);
    EXPECT_EQ(layer->Bitmap.Height(), 75);
    EXPECT_EQ(layer->Bitmap.Pixel(0, 0), kEdge);
  }
}

TEST_F(LayerFixture, WithoutRenderTheBitmapIsKept) {
  layer->SetLocation(FloatRect(0, 0, 100, 75));
  layer->LayoutSource(true);
  // Records the pixel buffer's address. Moving the layer and laying it out without rendering must
  // leave the same buffer in place.
  const TColor32* bits = layer->Bitmap.Bits();
  layer->SetLocation(FloatRect(50, 50, 150, 125));
  layer->LayoutSource(false);
  EXPECT_EQ(layer->Bitmap.Bits(), bits);
}

TEST(RoundMask, ZeroLeavesTheCornersSquare) {
  TLayerCollection layers;
  TImageLayer layer(&layers);
  layer.FRound = 0;
  TBitmap32 b(100, 100);
  b.Clear(kCentre);
  layer.ApplyRoundMask(b);
  EXPECT_EQ(b.Pixel(0, 0), kCentre);
  EXPECT_EQ(b.Pixel(99, 99), kCentre);
}

TEST(RoundMask, LargerThanThePhotoLeavesTheInscribedEllipse) {
  TLayerCollection layers;
  TImageLayer layer(&layers);
  // 256 is more than half of 100, so the cut corners meet. Only the ellipse inscribed in the
  // bitmap keeps the photo.
  layer.FRound = 256;
  // kEdge is red in ARGB, so painted pixels compare equal to kEdge.
  layer.FRoundColor = 0x0000FF;  // red as a TColor ($00BBGGRR)
  TBitmap32 b(100, 100);
  b.Clear(kCentre);
  layer.ApplyRoundMask(b);
  int painted = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      // Distance from the pixel's centre to the bitmap's centre. Pixels between 49 and 51 are left
      // unchecked because they may be blended.
      const double d = std::hypot(x + 0.5 - 50, y + 0.5 - 50);
      const TColor32 c = b.Pixel(x, y);
      painted += c == kEdge;
      if (d < 49) {
        EXPECT_EQ(c, kCentre) << x << "," << y;
      } else if (d > 51) {
        EXPECT_EQ(c, kEdge) << x << "," << y;
      }
    }
  // The square's area minus the circle's area is 10000 − π·2500, about 2146 pixels.
  EXPECT_NEAR(painted, 100 * 100 - 3.14159265 * 50 * 50, 60);
}

TEST(RoundMask, SmallRoundingCutsOnlyTheCorners) {
  TLayerCollection layers;
  TImageLayer layer(&layers);
  layer.FRound = 20;
  layer.FRoundColor = 0x0000FF;
  TBitmap32 b(200, 100);
  b.Clear(kCentre);
  layer.ApplyRoundMask(b);
  // All four corners get the page colour. The points 10 pixels along each edge from a corner keep
  // the photo's colour, so the cut stays within 10 pixels of each corner.
  for (TPoint corner : {Point(0, 0), Point(199, 0), Point(0, 99), Point(199, 99)})
    EXPECT_EQ(b.Pixel(corner.X, corner.Y), kEdge);
  for (TPoint edge : {Point(10, 0), Point(100, 0), Point(0, 10), Point(189, 99), Point(199, 50)})
    EXPECT_EQ(b.Pixel(edge.X, edge.Y), kCentre) << edge.X << "," << edge.Y;
}

TEST(LoadSource, AnUnreadableFileLeavesTheNameEmpty) {
  const QString dir = test::NewFolder();
  QFile garbage(dir + "/bad.png");
  ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
  garbage.write("not a picture at all");
  garbage.close();
  TLayerCollection layers;
  TImageLayer layer(&layers);
  EXPECT_FALSE(layer.LoadSource(dir + "/bad.png"));
  EXPECT_TRUE(layer.FSourceFile.isEmpty());
  // The copy has identical bytes, so only the extension differs. The .jpg name makes the load
  // throw EIJLError instead of returning false, and in both cases the name stays empty.
  ASSERT_TRUE(QFile::copy(dir + "/bad.png", dir + "/bad.jpg"));
  EXPECT_THROW((void)layer.LoadSource(dir + "/bad.jpg"), EIJLError);
  EXPECT_TRUE(layer.FSourceFile.isEmpty());
}

}  // namespace
}  // namespace zant::attach
