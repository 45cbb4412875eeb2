#include "uGradient.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "Arith.h"

namespace zant {
namespace {

struct TPatternSize {
  int32_t w, h;
};

constexpr TPatternSize kSizes[kGradientStyleCount] = {
    {362, 362}, {362, 181}, {362, 181}, {181, 362}, {181, 362}, {181, 181}, {181, 181}, {181, 181},
    {181, 181}, {256, 1},   {1, 256},   {1, 512},   {512, 1},   {128, 129}, {128, 129}, {256, 256},
    {256, 256}, {129, 256}, {129, 256}, {256, 129}, {256, 129}, {256, 256}, {256, 256}};

// Entry i runs per channel from the first colour at 0 to the second at 255; the division
// cuts toward zero, so a falling channel steps down from the first entry on.
std::vector<TColor32> MakeRamp(TColor colorFrom, TColor colorTo) {
  const int32_t from = ColorToRGB(colorFrom), to = ColorToRGB(colorTo);
  auto channel = [](int32_t c, int shift) { return int((c >> shift) & 0xFF); };
  std::vector<TColor32> ramp(256);
  for (int i = 0; i < 256; ++i) {
    int v[3];
    for (int k = 0; k < 3; ++k) {
      const int f = channel(from, 8 * k), t = channel(to, 8 * k);
      v[k] = i * (t - f) / 255 + f;
    }
    ramp[size_t(i)] = Color32(uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]));
  }
  return ramp;
}

// Distance of line t from the middle of a 362-pixel axis; both middle lines are 0.
int Centre(int t) { return t <= 180 ? 180 - t : t - 181; }

// Index of the straight, reflected, diagonal, arrow and diamond styles at (x, y).
int LinearIndex(int style, int x, int y) {
  switch (style) {
    case 9: return x;
    case 10: return y;
    case 11: return y <= 255 ? 255 - y : y - 256;
    case 12: return x <= 255 ? 255 - x : x - 256;
    case 13: return x + y;
    case 14: return y - x + 127;
    case 15: return x + y > 254 ? x + y - 255 : 255 - x - y;
    case 16: return std::abs(x - y);
    case 17: return y < 128 ? 255 - x - y : y - x;
    case 18: return y < 128 ? x - y + 127 : x + y - 128;
    case 19: return x < 128 ? 255 - x - y : x - y;
    case 20: return x < 128 ? y - x + 127 : x + y - 128;
    case 21:
      if (y < 128) return x < 128 ? 255 - x - y : x - y;
      return x < 128 ? y - x : x + y - 255;
    default:  // 22
      if (y < 128) return x < 128 ? x - y + 128 : 383 - x - y;
      return x < 128 ? x + y - 128 : y - x + 128;
  }
}

}  // namespace

void TGradient::PaintPattern(TBitmap32& bitmap, int style, TColor colorFrom, TColor colorTo) const {
  if (style < 0 || style >= kGradientStyleCount) return;
  const std::vector<TColor32> ramp = MakeRamp(colorFrom, colorTo);
  const TPatternSize size = kSizes[style];
  bitmap.SetSize(size.w, size.h);
  if (style <= 8) {
    // Radial styles: each pixel's distance comes from a table of squares; both arguments
    // stay within 0..180, so the rounded distance never passes 255.
    int squares[181];
    for (int i = 0; i <= 180; ++i) squares[i] = i * i;
    for (int y = 0; y < size.h; ++y) {
      TColor32* row = bitmap.ScanLine(y);
      for (int x = 0; x < size.w; ++x) {
        int a, b;
        switch (style) {
          case 0: a = Centre(x), b = Centre(y); break;
          case 1: a = Centre(x), b = y; break;
          case 2: a = Centre(x), b = 180 - y; break;
          case 3: a = x, b = Centre(y); break;
          case 4: a = 180 - x, b = Centre(y); break;
          case 5: a = x, b = y; break;
          case 6: a = 180 - x, b = y; break;
          case 7: a = x, b = 180 - y; break;
          default: a = 180 - x, b = 180 - y; break;
        }
        row[x] = ramp[size_t(Round(std::sqrt(double(squares[a] + squares[b]))))];
      }
    }
  } else {
    for (int y = 0; y < size.h; ++y) {
      TColor32* row = bitmap.ScanLine(y);
      for (int x = 0; x < size.w; ++x) row[x] = ramp[size_t(LinearIndex(style, x, y))];
    }
  }
  bitmap.Changed();
}

}  // namespace zant
