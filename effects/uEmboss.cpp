#include "uEmboss.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#if defined(__SSE2__) && !defined(ZANT_PORTABLE_EFFECTS)
#include <emmintrin.h>
#endif

#include "Arith.h"
#include "EffectsSupport.h"

namespace zant {
namespace {

constexpr Extended kDegToRad = 0.017453292519943295769L;

struct TKernelKind {
  std::array<int, 9> kernel;
  uint16_t divisor;
};

// Kinds 0..17; kind 18 is the 5 x 5 box with divisor 25.
constexpr TKernelKind kKernels[18] = {
    {{-1, -1, -1, -1, 8, -1, -1, -1, -1}, 1},  {{-1, -1, -1, -1, 9, -1, -1, -1, -1}, 1},
    {{1, 1, 1, 1, -2, 1, -1, -1, -1}, 1},      {{-1, -1, -1, -1, 16, -1, -1, -1, -1}, 8},
    {{0, -1, 0, -1, 5, -1, 0, -1, 0}, 1},      {{1, 0, 1, 0, 0, 0, 1, 0, -2}, 1},
    {{2, 2, 2, 2, 0, 2, 2, 2, 2}, 16},         {{3, 3, 3, 3, 8, 3, 3, 3, 3}, 32},
    {{0, 1, 0, 1, -4, 1, 0, 1, 0}, 1},         {{1, -2, 1, -2, 4, -2, 1, -2, 1}, 1},
    {{1, -2, 1, -2, 5, -2, 1, -2, 1}, 1},      {{-1, -1, -1, 1, -2, 1, 1, 1, 1}, 1},
    {{1, 2, 1, 0, 0, 0, -1, -2, -1}, 1},       {{1, 0, -1, 2, 0, -2, 1, 0, -1}, 1},
    {{1, 1, 1, 0, 0, 0, -1, -1, -1}, 1},       {{1, 0, -1, 1, 0, -1, 1, 0, -1}, 1},
    {{-1, -1, -1, -1, 7, -1, -1, -1, -1}, 1},  {{1, 2, 1, 2, 4, 2, 1, 2, 1}, 16},
};

// Output rows [yBegin, yEnd) of ConvolveSquare with sums in Acc (int16_t or int32_t). The
// source rows a window needs are kept as channel planes in a ring of n rows, each loaded
// (from source) before its row is rewritten.
template <typename Acc>
void ConvolveRows(const int* kernel, int n, const TDivisor& div, TBitmap32& bitmap, int32_t yBegin, int32_t yEnd,
                  const TRowSource& source) {
  const int border = n / 2;
  const int32_t w = bitmap.Width();
  const int32_t inner = w - 2 * border;
  std::vector<uint8_t> ring[3];
  for (auto& r : ring) r.resize(size_t(n) * size_t(w));
  auto load = [&](int32_t y) {
    const TColor32* p = source(y);
    const size_t at = size_t(y % n) * size_t(w);
    for (int32_t x = 0; x < w; ++x) {
      ring[0][at + size_t(x)] = RedComponent(p[x]);
      ring[1][at + size_t(x)] = GreenComponent(p[x]);
      ring[2][at + size_t(x)] = BlueComponent(p[x]);
    }
  };
  for (int32_t y = yBegin - border; y < yBegin + border; ++y) load(y);
  std::vector<Acc> acc[3];
  for (auto& a : acc) a.resize(size_t(inner));
  for (int32_t y = yBegin; y < yEnd; ++y) {
    load(y + border);  // its slot held the row that left the window
    for (int c = 0; c < 3; ++c) {
      Acc* a = acc[c].data();
      std::fill(a, a + inner, Acc(0));
      for (int ky = 0; ky < n; ++ky)
        for (int kx = 0; kx < n; ++kx) {
          const Acc k = Acc(kernel[ky * n + kx]);
          if (k == 0) continue;
          // Source column x + kx - border for output column x = border + i.
          const uint8_t* s = ring[c].data() + size_t((y + ky - border) % n) * size_t(w) + size_t(kx);
          for (int32_t i = 0; i < inner; ++i) a[i] = Acc(a[i] + k * s[i]);
        }
    }
    TColor32* row = bitmap.ScanLine(y) + border;
    for (int32_t i = 0; i < inner; ++i) {
      auto value = [&](int c) {
        // A sum of 0 or less gives 0 whichever way its quotient is cut.
        const int32_t sum = acc[c][size_t(i)];
        const uint32_t v = sum <= 0 ? 0 : div.Divide(uint32_t(sum));
        return TColor32(v > 254 ? 255 : v);
      };
      row[i] = 0xFF000000u | (value(0) << 16) | (value(1) << 8) | value(2);
    }
  }
}

// An n x n kernel over the interior; the border of n div 2 pixels is kept. The rows go in
// blocks on the processor's cores.
void ConvolveSquare(const int* kernel, int n, uint16_t divisor, TBitmap32& bitmap) {
  const int border = n / 2;
  const int32_t w = bitmap.Width(), h = bitmap.Height();
  if (divisor == 0 || w <= 2 * border || h <= 2 * border) return;
  const TDivisor div(divisor);
  // Sums fit 16-bit lanes (twice as many per vector) when the kernel's weights, all at
  // 255, stay within them; that holds for every fixed kernel.
  int64_t reach = 0;
  for (int i = 0; i < n * n; ++i) reach += std::abs(int64_t(kernel[i]));
  const bool narrow = reach * 255 <= 32767;
  RunInRowBlocks(bitmap.Bits(), w, border, h - border, border, int64_t(w) * n * n,
                 [&](int32_t y0, int32_t y1, const TRowSource& source) {
                   if (narrow)
                     ConvolveRows<int16_t>(kernel, n, div, bitmap, y0, y1, source);
                   else
                     ConvolveRows<int32_t>(kernel, n, div, bitmap, y0, y1, source);
                 });
  bitmap.Changed();
}


}  // namespace

void EmbossRelief(TBitmap32& bitmap) {
  if (bitmap.Empty()) return;
  const int32_t w = bitmap.Width(), h = bitmap.Height();
  for (int32_t y = 0; y + 1 < h; ++y) {
    TColor32* row = bitmap.ScanLine(y);
    const TColor32* below = bitmap.ScanLine(y + 1);  // not yet rewritten
    for (int32_t x = 0; x < w; ++x) {
      const TColor32 c = row[x], b = ~below[x];  // 255 - c_below per channel
      auto channel = [&](int shift) { return (((c >> shift) & 0xFF) + ((b >> shift) & 0xFF)) >> 1; };
      row[x] = 0xFF000000u | (channel(16) << 16) | (channel(8) << 8) | channel(0);
    }
  }
  bitmap.Changed();
}

TColor32 IntensityGray(TColor32 color) {
  const uint8_t y = Intensity(color);
  return (color & 0xFF000000u) | (TColor32(y) << 16) | (TColor32(y) << 8) | y;
}

void TEmbossFilter::ComputeLight(double depth, double elevationRad, double azimuthRad) {
  const Extended az = azimuthRad, el = elevationRad;
  LightX = double(std::cos(az) * std::cos(el) * 255.9L);
  LightY = double(std::sin(az) * std::cos(el) * 255.9L);
  LightZ = double(std::sin(el) * 255.9L);
  NormalZ = 1530 / depth;
  NormalZ2 = NormalZ * NormalZ;
  NormalZLightZ = NormalZ * LightZ;
  FlatShade = LightZ;
}

void TEmbossFilter::ShadeRow(const TColor32* above, const TColor32* middle, const TColor32* below,
                             int32_t width, TColor32* dst, const TColor32* texture) const {
  if (width < 1) return;
  if (GrayMode == 1) {
    dst[0] = IntensityGray(dst[0]);
    dst[width - 1] = IntensityGray(dst[width - 1]);
  }
  // The height each pixel stands for: one channel, or the luminance.
  std::vector<int32_t> heights(size_t(width) * 3);
  int32_t* a = heights.data();
  int32_t* m = a + width;
  int32_t* b = m + width;
  auto height = [this](TColor32 c) -> int32_t {
    switch (Channel) {
      case 0: return RedComponent(c);
      case 1: return GreenComponent(c);
      case 2: return BlueComponent(c);
      default: return Intensity(c);
    }
  };
  for (int32_t x = 0; x < width; ++x) {
    a[x] = height(above[x]);
    m[x] = height(middle[x]);
    b[x] = height(below[x]);
  }
  const int32_t flat = Clamp255(int(Round(FlatShade)));
  for (int32_t x = 1; x + 1 < width; ++x) {
    const int32_t nx = a[x - 1] + m[x - 1] + b[x - 1] - a[x + 1] - m[x + 1] - b[x + 1];
    const int32_t ny = b[x - 1] + b[x] + b[x + 1] - a[x - 1] - a[x] - a[x + 1];
    int32_t shade;
    if (nx == 0 && ny == 0) {
      shade = flat;
    } else {
      // |Nx|, |Ny| <= 1530 and the light is below 256, so both values stay small.
      const int64_t ndotl = RoundHalfEven(nx * LightX + ny * LightY + NormalZLightZ);
      if (ndotl < 0)
        shade = 0;
      else
        shade = Clamp255(int(RoundHalfEven(double(ndotl) / std::sqrt(double(nx) * nx + double(ny) * ny + NormalZ2))));
    }
    const TColor32 alpha = dst[x] & 0xFF000000u;
    if (texture) {
      const TColor32 t = texture[x];
      dst[x] = alpha | ((((t >> 16) & 0xFF) * TColor32(shade) >> 8) << 16) |
               ((((t >> 8) & 0xFF) * TColor32(shade) >> 8) << 8) | ((t & 0xFF) * TColor32(shade) >> 8);
    } else {
      dst[x] = alpha | (TColor32(shade) << 16) | (TColor32(shade) << 8) | TColor32(shade);
    }
  }
}

void TEmbossFilter::Apply(TBitmap32& bitmap) {
  const int32_t w = bitmap.Width(), h = bitmap.Height();
  // The shading reads a full 3 x 3 neighbourhood and divides by the depth.
  if (w < 3 || h < 3 || Depth == 0) return;
  ComputeLight(Depth, double(Elevation * kDegToRad), double(Azimuth * kDegToRad));
  // Row y is shaded from the original rows y - 1 .. y + 1, where the edge rows are shaded
  // as if the picture went on with a copy of its second (second-last) row, and the rows
  // next to them see that copy too: the first row from rows 1, 1, 2 and the last from
  // h - 3, h - 2, h - 2, two rows away.
  RunInRowBlocks(bitmap.Bits(), w, 0, h, 2, int64_t(w) * 40, [&](int32_t y0, int32_t y1, const TRowSource& source) {
    // The original rows this block has reached, up to two back, kept before it rewrites them.
    std::vector<TColor32> ring(size_t(5) * size_t(w));
    auto kept = [&](int32_t r) { return ring.data() + size_t(r % 5) * size_t(w); };
    int32_t loaded = std::max(0, y0 - 2);
    auto windowRow = [&](int32_t r) -> const TColor32* { return kept(r == 0 ? 1 : r == h - 1 ? h - 2 : r); };
    for (int32_t y = y0; y < y1; ++y) {
      for (; loaded <= std::min(h - 1, y + 2); ++loaded) std::copy_n(source(loaded), w, kept(loaded));
      const int32_t top = std::clamp(y - 1, 0, h - 3);
      const TColor32* texture = GrayMode == 0 ? windowRow(top) : nullptr;
      ShadeRow(windowRow(top), windowRow(top + 1), windowRow(top + 2), w, bitmap.ScanLine(y), texture);
    }
  });
  bitmap.Changed();
}

void ConvolveByKind(TBitmap32& bitmap, int kind) {
  if (kind >= 0 && kind < 18) {
    Convolve3x3(kKernels[kind].kernel, kKernels[kind].divisor, bitmap);
  } else if (kind == 18) {
    std::array<int, 25> box;
    box.fill(1);
    Convolve5x5(box, 25, bitmap);
  }
}

void Convolve3x3(const std::array<int, 9>& kernel, uint16_t divisor, TBitmap32& bitmap) {
  ConvolveSquare(kernel.data(), 3, divisor, bitmap);
}

void Convolve5x5(const std::array<int, 25>& kernel, uint16_t divisor, TBitmap32& bitmap) {
  ConvolveSquare(kernel.data(), 5, divisor, bitmap);
}

}  // namespace zant
