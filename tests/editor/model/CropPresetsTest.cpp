/*
 * Checks the crop presets in three ways. It fits the largest rectangle of a preset's ratio centred
 * in a picture, and it holds that ratio while a drag handle resizes a rectangle. It also runs the
 * print chain, where CropToPresetSize feeds AddPresetMargins and the margined cell feeds
 * MakePhotoSheet.
 */
#include <gtest/gtest.h>

#include "uCropPresets.h"

using namespace zant;

namespace {

// In a 1000 x 1000 picture the Passport ratio is bounded by height. It takes all 1000 rows and 778
// columns, centred with (1000 - 778) / 2 = 111 columns on the left.
TEST(CropPresets, FitPlacesLargestRatioRectCentred) {
  const TRect r = FitRectToPreset(CropPresetAt(TCropPresetKind::Passport), 1000, 1000);
  EXPECT_EQ(r.Width(), 778);
  EXPECT_EQ(r.Height(), 1000);
  EXPECT_EQ(r.Left, 111);
  EXPECT_EQ(r.Top, 0);
}

TEST(CropPresets, HandlesKeepRatioTruncating) {
  struct Row {
    TDragState state;
    TFloatRect proposed, expected;
  } rows[] = {
      {TDragState::dsSizeR, {0, 0, 500, 300}, {0, 0, 500, 600}},
      {TDragState::dsSizeR, {0, 0, 253, 300}, {0, 0, 253, 303}},  // 303.6 truncated
      {TDragState::dsSizeBL, {-50, 0, 250, 300}, {-50, 0, 250, 360}},
      {TDragState::dsSizeB, {0, 0, 250, 600}, {0, 0, 500, 600}},
      {TDragState::dsSizeTL, {0, -300, 250, 300}, {-250, -300, 250, 300}},
      {TDragState::dsMove, {10, 10, 300, 300}, {10, 10, 300, 300}},
  };
  for (const Row& r : rows) {
    TFloatRect rect = r.proposed;
    // The reference rectangle is 250 x 300, so height is width * 1.2 and width is height / 1.2. A
    // right drag to 500 gives 600 and a bottom drag to 600 gives 500. A top-left drag to height
    // 600 moves Left to 250 - 500 = -250. Top is not checked.
    KeepPresetRatio({0, 0, 250, 300}, rect, r.state);
    EXPECT_EQ(rect.Left, r.expected.Left) << int(r.state);
    EXPECT_EQ(rect.Right, r.expected.Right) << int(r.state);
    EXPECT_EQ(rect.Bottom, r.expected.Bottom) << int(r.state);
  }
}

TEST(CropPresets, SheetsHoldTheirGridOfPhotosWithMargins) {
  struct Row {
    int preset, cellW, cellH, cols, rows;
  } rows[] = {{0, 280, 330, 5, 3}, {1, 368, 480, 4, 2}, {2, 360, 500, 4, 2},
              {3, 750, 1000, 2, 1}, {4, 550, 450, 2, 2}, {5, 720, 820, 2, 1}};
  TBitmap32 black(40, 30);
  black.Clear(clBlack32);
  for (const Row& r : rows) {
    const TCropPresetKind kind = CropPresetOf(r.preset);
    const TCropPreset& p = CropPresetAt(kind);
    const TBitmap32 photo = CropToPresetSize(black, Rect(0, 0, 40, 30), p);
    ASSERT_EQ(photo.Width(), p.Width);
    const TBitmap32 cell = AddPresetMargins(photo, kind);
    ASSERT_EQ(cell.Width(), r.cellW) << r.preset;
    ASSERT_EQ(cell.Height(), r.cellH) << r.preset;
    // The pixel just before the photo's corner must be margin white, and the corner itself photo
    // black.
    EXPECT_EQ(cell.Pixel(p.MarginX - 1, p.MarginY - 1), clWhite32) << r.preset;
    EXPECT_EQ(cell.Pixel(p.MarginX, p.MarginY), clBlack32) << r.preset;
    const TBitmap32 sheet = MakePhotoSheet(cell, kind);
    ASSERT_EQ(sheet.Width(), 1520);
    ASSERT_EQ(sheet.Height(), 1020);
    int photos = 0;
    // One row and one column past the expected grid are sampled too, so a surplus photo would
    // raise the count. Centres beyond the 1520 x 1020 sheet are skipped.
    for (int c = 0; c <= r.rows; ++c)
      for (int d = 0; d <= r.cols; ++d) {
        const int x = p.SheetX + d * r.cellW + r.cellW / 2, y = p.SheetY + c * r.cellH + r.cellH / 2;
        if (x < 1520 && y < 1020 && sheet.Pixel(x, y) == clBlack32) ++photos;
      }
    EXPECT_EQ(photos, r.cols * r.rows) << r.preset;
    EXPECT_EQ(sheet.Pixel(p.SheetX - 1, p.SheetY - 1), clWhite32) << r.preset;
  }
  // The turned preset lies on its side: its cell is wider than high.
  const TCropPresetKind turned = TCropPresetKind::CivilService;
  EXPECT_GT(AddPresetMargins(CropToPresetSize(black, Rect(0, 0, 40, 30), CropPresetAt(turned)), turned).Width(), 500);
}

}  // namespace
