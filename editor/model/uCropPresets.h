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

// The presets, by the numbers of the main window's crop menu (less one).
enum class TCropPresetKind : uint8_t {
  Id = 0,            // 증명
  Passport = 1,      // 여권
  HalfCard = 2,      // 반명함
  Card = 3,          // 명함
  CivilService = 4,  // 공무원: laid on the sheet on its side
  Visa = 5,          // 비자
};
constexpr int kCropPresetCount = 6;
// The preset of menu number; a number outside the presets gives the nearest one.
constexpr TCropPresetKind CropPresetOf(int number) {
  return TCropPresetKind(number < 0 ? 0 : number >= kCropPresetCount ? kCropPresetCount - 1 : number);
}
constexpr int32_t kSheetWidth = 1520;
constexpr int32_t kSheetHeight = 1020;
constexpr int kSheetDpi = 254;  // one pixel per tenth of a millimetre

const TCropPreset& CropPresetAt(TCropPresetKind kind);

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
TBitmap32 AddPresetMargins(const TBitmap32& photo, TCropPresetKind kind);
// A white 1520 x 1020 sheet of copies of cell, placed at the preset's sheet offset.
TBitmap32 MakePhotoSheet(const TBitmap32& cell, TCropPresetKind kind);

}  // namespace zant
