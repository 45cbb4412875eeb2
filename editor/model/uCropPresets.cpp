/*
 * Turns a selection into printable photos in three steps: CropToPresetSize stretches the chosen
 * area to a preset's pixel size, AddPresetMargins puts it in a white cell, and MakePhotoSheet
 * tiles that cell on a sheet laid onto a white page.
 */
#include "uCropPresets.h"

#include <cmath>

#include "uRects.h"

namespace zant {
namespace {

const TCropPreset kPresets[kCropPresetCount] = {
    {250, 300, 15, 15, "증명", "2.5 * 3 cm", 57, 18},     {350, 450, 9, 15, "여권", "3.5 * 4.5 cm", 22, 28},
    {300, 400, 30, 50, "반명함", "3 * 4 cm", 39, 11},     {500, 700, 125, 150, "명함", "5 * 7 cm", 9, 14},
    {400, 500, 25, 25, "공무원", "5 * 4 cm", 200, 60},    {500, 500, 110, 160, "비자", "5 * 5 cm", 34, 83},
};

TBitmap32 WhitePicture(int32_t width, int32_t height) {
  TBitmap32 b(width, height);
  b.Clear(clWhite32);
  return b;
}

}  // namespace

const TCropPreset& CropPresetAt(TCropPresetKind kind) {
  const int index = int(kind);
  // Any index past the table falls back to the first preset.
  return kPresets[index < kCropPresetCount ? index : 0];
}

TRect FitRectToPreset(const TCropPreset& preset, int32_t width, int32_t height) {
  // Starting from the preset's own size keeps its ratio through the scaling.
  TRect r = Rect(0, 0, preset.Width, preset.Height);
  ScaleRectToFit(r, width, height);
  CenterRectIn(r, Rect(0, 0, width, height));
  return r;
}

void KeepPresetRatio(const TFloatRect& oldRect, TFloatRect& newRect, TDragState dragState) {
  const float w0 = float(oldRect.Right - oldRect.Left), h0 = float(oldRect.Bottom - oldRect.Top);
  const float w = float(newRect.Right - newRect.Left), h = float(newRect.Bottom - newRect.Top);
  // The quotient is kept in single precision before the division, as the stored sizes
  // were; truncating (not rounding) keeps the frame inside what the user dragged.
  auto follow = [](float oldOther, float oldSide, float newSide) {
    // A zero side gives 0, collapsing the following side.
    if (newSide == 0 || oldSide == 0) return 0.0;
    const float quotient = oldSide / newSide;
    return double(std::trunc(oldOther / quotient));
  };
  // Width handles and bottom corners make the height follow with the top edge fixed; top, bottom
  // and top-right make the width follow with the left edge fixed; top-left moves Left so Right
  // stays. E.g. 350 x 450 dragged to width 351 gives quotient 350/351, and 450 / 0.99715 = 451.29
  // truncates to 451.
  switch (dragState) {
    case TDragState::dsSizeL:
    case TDragState::dsSizeR:
    case TDragState::dsSizeBL:
    case TDragState::dsSizeBR:
      newRect.Bottom = newRect.Top + follow(h0, w0, w);
      break;
    case TDragState::dsSizeT:
    case TDragState::dsSizeB:
    case TDragState::dsSizeTR:
      newRect.Right = newRect.Left + follow(w0, h0, h);
      break;
    case TDragState::dsSizeTL:
      newRect.Left = newRect.Right - follow(w0, h0, h);
      break;
    default:
      break;
  }
}

TBitmap32 CropToPresetSize(const TBitmap32& picture, const TRect& r, const TCropPreset& preset) {
  TBitmap32 photo = WhitePicture(preset.Width, preset.Height);
  // An empty picture or rectangle leaves the plain white photo.
  if (!picture.Empty() && !r.IsEmpty()) picture.DrawTo(photo, Rect(0, 0, preset.Width, preset.Height), r);
  return photo;
}

TBitmap32 AddPresetMargins(const TBitmap32& photo, TCropPresetKind kind) {
  const TCropPreset& p = CropPresetAt(kind);
  TBitmap32 source;
  source.Assign(photo);
  // E.g. preset 0: 250 + 2*15 = 280 wide and 300 + 2*15 = 330 tall.
  int32_t cw = p.Width + 2 * p.MarginX, ch = p.Height + 2 * p.MarginY;
  if (kind == TCropPresetKind::CivilService) {
    source.RotateClockwise90();
    // The turned photo swaps the cell's sides: 400 x 500 with margins of 25 becomes 550 x 450.
    cw = p.Height + 2 * p.MarginY;
    ch = p.Width + 2 * p.MarginX;
  }
  TBitmap32 cell = WhitePicture(cw, ch);
  source.DrawTo(cell, p.MarginX, p.MarginY);
  return cell;
}

TBitmap32 MakePhotoSheet(const TBitmap32& cell, TCropPresetKind kind) {
  const TCropPreset& p = CropPresetAt(kind);
  TBitmap32 sheet = WhitePicture(kSheetWidth, kSheetHeight);
  const int32_t cw = cell.Width(), ch = cell.Height();
  if (kind == TCropPresetKind::CivilService) {
    // The offsets 0/550 and 0/450 are that turned cell's 550 x 450, so the four cells meet edge to
    // edge.
    for (int32_t y : {0, 450})
      for (int32_t x : {0, 550}) cell.DrawTo(sheet, x, y);
  } else if (cw > 0 && ch > 0) {
    // Only whole cells that pass the strict test are placed: a 280 x 330 cell gives 5 columns
    // (5*280 = 1400 < 1520) and 3 rows (3*330 = 990 < 1020).
    for (int32_t c = 0; (c + 1) * ch < kSheetHeight; ++c)
      for (int32_t d = 0; (d + 1) * cw < kSheetWidth; ++d) cell.DrawTo(sheet, d * cw, c * ch);
  }
  TBitmap32 page = WhitePicture(kSheetWidth, kSheetHeight);
  sheet.DrawTo(page, p.SheetX, p.SheetY);
  return page;
}

}  // namespace zant
