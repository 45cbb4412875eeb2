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
int LinearIndex(TGradientStyle style, int x, int y) {
  using S = TGradientStyle;
  switch (style) {
    case S::Horizontal: return x;
    case S::Vertical: return y;
    case S::ReflectedHorizontal: return y <= 255 ? 255 - y : y - 256;
    case S::ReflectedVertical: return x <= 255 ? 255 - x : x - 256;
    case S::DiagonalForward: return x + y;
    case S::DiagonalBackward: return y - x + 127;
    case S::ReflectedDiagonalForward: return x + y > 254 ? x + y - 255 : 255 - x - y;
    case S::ReflectedDiagonalBackward: return std::abs(x - y);
    case S::ArrowLeft: return y < 128 ? 255 - x - y : y - x;
    case S::ArrowRight: return y < 128 ? x - y + 127 : x + y - 128;
    case S::ArrowUp: return x < 128 ? 255 - x - y : x - y;
    case S::ArrowDown: return x < 128 ? y - x + 127 : x + y - 128;
    case S::Diamond:
      if (y < 128) return x < 128 ? 255 - x - y : x - y;
      return x < 128 ? y - x : x + y - 255;
    default:  // the butterfly
      if (y < 128) return x < 128 ? x - y + 128 : 383 - x - y;
      return x < 128 ? x + y - 128 : y - x + 128;
  }
}

}  // namespace

void TGradient::PaintPattern(TBitmap32& bitmap, TGradientStyle style, TColor colorFrom, TColor colorTo) const {
  using S = TGradientStyle;
  if (int(style) < 0 || int(style) >= kGradientStyleCount) return;
  const std::vector<TColor32> ramp = MakeRamp(colorFrom, colorTo);
  const TPatternSize size = kSizes[int(style)];
  bitmap.SetSize(size.w, size.h);
  if (int(style) <= int(S::CornerBottomRight)) {
    // Radial styles: each pixel's distance comes from a table of squares; both arguments
    // stay within 0..180, so the rounded distance never passes 255.
    int squares[181];
    for (int i = 0; i <= 180; ++i) squares[i] = i * i;
    for (int y = 0; y < size.h; ++y) {
      TColor32* row = bitmap.ScanLine(y);
      for (int x = 0; x < size.w; ++x) {
        int a, b;
        switch (style) {
          case S::Circle: a = Centre(x), b = Centre(y); break;
          case S::HalfCircleTop: a = Centre(x), b = y; break;
          case S::HalfCircleBottom: a = Centre(x), b = 180 - y; break;
          case S::HalfCircleLeft: a = x, b = Centre(y); break;
          case S::HalfCircleRight: a = 180 - x, b = Centre(y); break;
          case S::CornerTopLeft: a = x, b = y; break;
          case S::CornerTopRight: a = 180 - x, b = y; break;
          case S::CornerBottomLeft: a = x, b = 180 - y; break;
          default: a = 180 - x, b = 180 - y; break;  // the bottom right corner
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
