// The six fixed photo sizes the selection view crops to (ID, passport, business card and
// the like) and the photo sheets made from them for printing: a 1520 x 1020 sheet of as
// many copies as fit, each with its white margin. Sizes are tenths of a millimetre used
// directly as pixels, so a sheet prints at its physical size at 254 dots per inch.
#pragma once

#include <QString>
#include <cstdint>

#include "Bitmap32.h"
#include "Layers.h"

namespace zant {

struct TCropPreset {
  int16_t Width, Height;    // tenths of a millimetre = pixels
  int16_t MarginX, MarginY; // white added on each side of a photo on the sheet
  const char* Name;
  const char* Label;
  int16_t SheetX, SheetY;   // where the finished sheet lies on the white page
};

constexpr int kCropPresetCount = 6;
constexpr int kTurnedPreset = 4;  // laid on the sheet on its side
constexpr int32_t kSheetWidth = 1520;
constexpr int32_t kSheetHeight = 1020;
constexpr int kSheetDpi = 254;  // one pixel per tenth of a millimetre

// Preset 0..5; an index out of range gives preset 0.
const TCropPreset& CropPresetAt(int index);

// The largest rectangle of the preset's ratio that fits a width x height picture,
// centred in it.
TRect FitRectToPreset(const TCropPreset& preset, int32_t width, int32_t height);

// The rule that keeps the preset's ratio while a handle of the selection is dragged:
// the other side follows, computed from the quotient of the old and the new side in
// single precision and truncated toward zero. Moves are left alone.
void KeepPresetRatio(const TFloatRect& oldRect, TFloatRect& newRect, TDragState dragState);

// A white preset-sized picture with the rectangle r of picture stretched into it.
TBitmap32 CropToPresetSize(const TBitmap32& picture, const TRect& r, const TCropPreset& preset);
// The photo in its white cell: margins on each side; the turned preset is first rotated
// a quarter turn clockwise.
TBitmap32 AddPresetMargins(const TBitmap32& photo, int index);
// A white 1520 x 1020 sheet of copies of cell, placed at the preset's sheet offset.
TBitmap32 MakePhotoSheet(const TBitmap32& cell, int index);

}  // namespace zant
