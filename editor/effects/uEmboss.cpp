#include "uEmboss.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#if defined(__SSE2__)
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

size_t PixelCount(const TBitmap32& bitmap) {
  return bitmap.Empty() ? 0 : size_t(bitmap.Width()) * size_t(bitmap.Height());
}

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

// The selective Gaussian blur of the three colour planes. Columns go left to right and
// rows top to bottom; the sums of a window row depend only on the column, the row and the
// centre value, so for the current column they are kept per (centre value, row) in a ring
// of 2R + 1 rows, with the last row cached for each centre value. Columns do not depend
// on each other, so stripes of columns run on separate threads.
class TSelectiveBlur {
 public:
  TSelectiveBlur(const TBitmap32& src, int radius, int maxDelta)
      : FW(src.Width()), FH(src.Height()), FR(radius), FDelta(std::min(maxDelta, 256)),
        FWeights(MakeGaussianWeights(radius)) {
    // Rows padded so that every window, read in whole 16-sample groups from column
    // x - R, stays inside its row; the padding carries weight 0.
    FChunks = (2 * FR + 1 + 15) / 16;
    FStride = size_t(FW) + size_t(FR) + size_t(16 * FChunks);
    for (uint16_t weight : FWeights) FRowWeights.push_back(TRowSums{weight, 0, weight, 0});
    // Every byte is written below, padding included, so the planes start uninitialised.
    for (auto& plane : FPlane) plane.reset(new uint8_t[FStride * size_t(FH)]);
    // n and t div 256 of a pixel stay below (sum of weights)^2 and that over 256; while
    // both are small, dividers for every t div 256 replace the division.
    int64_t sum = 0;
    for (uint16_t weight : FWeights) sum += weight;
    if (sum * sum < (int64_t(1) << 31) && sum * sum / 256 < 16384) {
      FDivisors.resize(size_t(sum * sum / 256 + 1));
      for (size_t d = 1; d < FDivisors.size(); ++d) FDivisors[d] = TDivisor(uint32_t(d));
    }
    RunInStripes(FH, int64_t(FW) * 2, [&](int32_t y0, int32_t y1) {
      for (int32_t y = y0; y < y1; ++y) {
        const TColor32* p = src.ScanLine(y);
        uint8_t* rows[3];
        for (int c = 0; c < 3; ++c) {
          rows[c] = FPlane[c].get() + size_t(y) * FStride;
          std::fill_n(rows[c], FR, uint8_t(0));
          std::fill(rows[c] + FR + FW, rows[c] + FStride, uint8_t(0));
          rows[c] += FR;
        }
        for (int32_t x = 0; x < FW; ++x) {
          rows[0][x] = RedComponent(p[x]);
          rows[1][x] = GreenComponent(p[x]);
          rows[2][x] = BlueComponent(p[x]);
        }
      }
    });
  }

  // Blurs the colour channels into dst (w x h), whose alpha stays. The source is held in
  // the planes, so dst may be the source picture.
  void Run(TBitmap32& dst) const {
    uint8_t* bytes = reinterpret_cast<uint8_t*>(dst.Bits());
    // Byte 2 of a pixel is red, 1 green, 0 blue. Each plane is done whole before the
    // next, so a stripe's window rows of one plane stay in the cache from column to column.
    for (int c = 0; c < 3; ++c)
      RunInStripes(FW, int64_t(FH) * (2 * FR + 1),
                   [&](int32_t x0, int32_t x1) { RunColumns(x0, x1, c, bytes + (2 - c)); });
  }

 private:
  // The sums of one window row, laid out so that SSE2 multiplies both by a row weight in
  // one instruction.
  struct alignas(16) TRowSums {
    uint32_t Sum, Pad0, Total, Pad1;
  };

  // Plane c into every fourth byte from result.
  void RunColumns(int32_t x0, int32_t x1, int c, uint8_t* result) const {
    // Per centre value a ring of 2R + 1 rows, stored twice in a row so that the window's
    // rows are always consecutive entries from the top row's slot.
    const int ring = 2 * FR + 1;
    const size_t lanes = size_t(16 * FChunks);
    std::vector<uint8_t> laneWeights(lanes);
    // (sample x weight) shr 8 of every window row of the column: the same for every
    // centre value, so computed once per column.
    std::vector<uint8_t> products(size_t(FH) * lanes);
    std::vector<TRowSums> cache(size_t(256) * size_t(2 * ring));
    int32_t lastRow[256];
    const uint8_t* plane = FPlane[c].get();
    const TDivisor* divisors = FDivisors.empty() ? nullptr : FDivisors.data();
    for (int32_t x = x0; x < x1; ++x) {
      // Lane i of a window row is column x - R + i; lanes outside the picture weigh 0.
      for (size_t i = 0; i < lanes; ++i) {
        const int dx = int(i) - FR;
        laneWeights[i] = dx <= FR && x + dx >= 0 && x + dx < FW ? uint8_t(FWeights[i]) : 0;
      }
      for (int32_t j = 0; j < FH; ++j) {
        const uint8_t* samples = plane + size_t(j) * FStride + size_t(x);
        uint8_t* p = products.data() + size_t(j) * lanes;
        for (size_t i = 0; i < lanes; ++i) p[i] = uint8_t((samples[i] * laneWeights[i]) >> 8);
      }
      std::fill(std::begin(lastRow), std::end(lastRow), -1);
      int j0Slot = 0;  // ring slot of the window's top row, j0 mod (2R + 1)
      for (int32_t y = 0; y < FH; ++y) {
        const int v = plane[size_t(y) * FStride + size_t(FR + x)];
        const int32_t j0 = std::max(0, y - FR), j1 = std::min(FH - 1, y + FR);
        if (y > FR && ++j0Slot == ring) j0Slot = 0;  // the top row moved down one
        TRowSums* rows = cache.data() + size_t(v) * size_t(2 * ring);
        // Rows of the window not yet cached for this value; the slot a new row takes
        // held a row above the window.
        const int32_t first = std::max(j0, lastRow[v] + 1);
        int slot = j0Slot + (first - j0);
        if (slot >= ring) slot -= ring;
        for (int32_t j = first; j <= j1; ++j) {
          RowSelectiveSum(plane + size_t(j) * FStride + size_t(x), products.data() + size_t(j) * lanes,
                          laneWeights.data(), v, rows[slot]);
          rows[slot + ring] = rows[slot];
          if (++slot == ring) slot = 0;
        }
        lastRow[v] = std::max(lastRow[v], j1);
        int64_t n, t;
        WeightedRows(rows + j0Slot, FRowWeights.data() + (FR + j0 - y), j1 - j0 + 1, n, t);
        // The centre always passes, so t div 256 is at least 254. Both numbers are
        // far below 2^53, where a double quotient cut toward zero is the integer one.
        // The truncated divisor can push the mean past 255.
        const int64_t q = divisors ? int64_t(divisors[t / 256].Divide(uint32_t(n))) : int64_t(double(n) / double(t / 256));
        result[(size_t(y) * size_t(FW) + size_t(x)) * 4] = uint8_t(std::min<int64_t>(q, 255));
      }
    }
  }

  // N and T of a pixel: the row sums times the rows' weights.
  // The weights come in the rows' own layout, (w, 0, w, 0).
  static void WeightedRows(const TRowSums* rows, const TRowSums* weights, int count, int64_t& n, int64_t& t) {
#if defined(__SSE2__) && defined(__x86_64__)
    __m128i acc = _mm_setzero_si128();
    for (int k = 0; k < count; ++k) {
      const __m128i entry = _mm_load_si128(reinterpret_cast<const __m128i*>(rows + k));
      const __m128i weight = _mm_load_si128(reinterpret_cast<const __m128i*>(weights + k));
      acc = _mm_add_epi64(acc, _mm_mul_epu32(entry, weight));
    }
    n = _mm_cvtsi128_si64(acc);
    t = _mm_cvtsi128_si64(_mm_unpackhi_epi64(acc, acc));
#else
    n = t = 0;
    for (int k = 0; k < count; ++k) {
      n += int64_t(weights[k].Sum) * rows[k].Sum;
      t += int64_t(weights[k].Total) * rows[k].Total;
    }
#endif
  }

  // Sum of the products and total of the weights of one window row (from column x - R)
  // over the samples strictly within maxDelta of the centre value v.
  void RowSelectiveSum(const uint8_t* samples, const uint8_t* products, const uint8_t* weights, int v,
                       TRowSums& row) const {
#if defined(__SSE2__)
    // Sixteen byte lanes at a time: |sample - v| < maxDelta as a byte mask, then the
    // masked products and weights summed across the lanes.
    const __m128i zero = _mm_setzero_si128();
    const __m128i centre = _mm_set1_epi8(char(v));
    const __m128i reach = _mm_set1_epi8(char(FDelta - 1));  // maxDelta 256 lets all pass
    __m128i rs = zero, rw = zero;
    for (int c = 0; c < FChunks; ++c) {
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + 16 * c));
      const __m128i distance = _mm_or_si128(_mm_subs_epu8(s, centre), _mm_subs_epu8(centre, s));
      const __m128i pass = _mm_cmpeq_epi8(_mm_subs_epu8(distance, reach), zero);
      const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(products + 16 * c));
      const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + 16 * c));
      rs = _mm_add_epi64(rs, _mm_sad_epu8(_mm_and_si128(p, pass), zero));
      rw = _mm_add_epi64(rw, _mm_sad_epu8(_mm_and_si128(w, pass), zero));
    }
    // Both halves added, then sum and total side by side: (sum, 0, total, 0).
    rs = _mm_add_epi64(rs, _mm_shuffle_epi32(rs, 0x4E));
    rw = _mm_add_epi64(rw, _mm_shuffle_epi32(rw, 0x4E));
    _mm_store_si128(reinterpret_cast<__m128i*>(&row), _mm_unpacklo_epi64(rs, rw));
#else
    uint32_t s = 0, t = 0;
    for (int i = 0; i < 16 * FChunks; ++i) {
      const int d = samples[i] - v;
      if (d > -FDelta && d < FDelta) {
        s += products[i];
        t += weights[i];
      }
    }
    row = TRowSums{s, 0, t, 0};
#endif
  }

  int32_t FW, FH;
  int FR;
  int FDelta;  // limited to 256, which already lets every sample pass
  std::vector<uint16_t> FWeights;
  int FChunks = 1;
  size_t FStride = 0;
  std::unique_ptr<uint8_t[]> FPlane[3];
  std::vector<TDivisor> FDivisors;  // by t div 256, when every n fits 31 bits
  std::vector<TRowSums> FRowWeights;
};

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

std::vector<uint16_t> MakeGaussianWeights(int radius) {
  if (radius <= 0) return {};
  std::vector<uint16_t> weights(size_t(2 * radius + 5), 0);
  const Extended sigma = Extended(radius) / 3.329042969L;
  const float c = float(-0.5L / (sigma * sigma));
  for (int i = -radius; i <= radius; ++i)
    weights[size_t(radius + i)] = uint16_t(Round(std::exp(Extended(i) * i * c) * 255));
  return weights;
}

void ReduceNoise(const TBitmap32& src, TBitmap32& dst, int radius, int maxDelta) {
  if (src.Empty()) {
    if (&dst != &src) dst.Delete();
    return;
  }
  const int32_t w = src.Width(), h = src.Height();
  if (&dst != &src && (dst.Width() != w || dst.Height() != h)) dst.Assign(src);
  if (radius > 0 && maxDelta > 0) {
    TSelectiveBlur(src, radius, maxDelta).Run(dst);
  } else if (&dst != &src) {
    // Radius 0 has no spread and maxDelta 0 lets no sample pass: both would divide by
    // zero, so the picture is left as src has it.
    const TColor32* s = src.Bits();
    TColor32* d = dst.Bits();
    const size_t count = PixelCount(src);
    for (size_t i = 0; i < count; ++i) d[i] = (d[i] & 0xFF000000u) | (s[i] & 0x00FFFFFFu);
  }
  dst.Changed();
}

}  // namespace zant
