// Small pictures the effect tests are built from.
#pragma once

#include <initializer_list>
#include <vector>

#include "Bitmap32.h"

namespace zant::test {

// A picture of one colour.
inline TBitmap32 Uniform(int32_t w, int32_t h, TColor32 color) {
  TBitmap32 b(w, h);
  b.Clear(color);
  return b;
}

// Pixels given row by row.
inline TBitmap32 FromPixels(int32_t w, int32_t h, std::initializer_list<TColor32> pixels) {
  TBitmap32 b(w, h);
  TColor32* p = b.Bits();
  for (TColor32 c : pixels) *p++ = c;
  return b;
}

// Grey pixels of the given levels, row by row, with the given alpha.
inline TBitmap32 Greys(int32_t w, int32_t h, std::initializer_list<int> levels, uint8_t alpha = 255) {
  TBitmap32 b(w, h);
  TColor32* p = b.Bits();
  for (int v : levels) *p++ = Color32(uint8_t(v), uint8_t(v), uint8_t(v), alpha);
  return b;
}

// 256 x 1: pixel i has red = green = blue = i and alpha 0, so a table routine's result
// shows every entry of its table and whether it made the pixels opaque.
inline TBitmap32 GreyRamp() {
  TBitmap32 b(256, 1);
  for (int i = 0; i < 256; ++i) b.SetPixel(i, 0, Color32(uint8_t(i), uint8_t(i), uint8_t(i), 0));
  return b;
}

// Every pixel, row by row, for comparing whole pictures.
inline std::vector<TColor32> PixelsOf(const TBitmap32& b) { return std::vector<TColor32>(b.Bits(), b.Bits() + b.PixelCount()); }

inline int Red(const TBitmap32& b, int32_t x, int32_t y) { return RedComponent(b.Pixel(x, y)); }

}  // namespace zant::test
