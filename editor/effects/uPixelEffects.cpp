#include "uPixelEffects.h"

#include <algorithm>
#include <cmath>
#include <atomic>
#include <limits>
#include <thread>
#include <numbers>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "EffectsSupport.h"
#include "Random.h"

namespace zant {
namespace {

constexpr double kHalfPi = 1.5707964;  // the effects' own rounded quarter turn

size_t PixelCount(const TBitmap32& bitmap) {
  return bitmap.Empty() ? 0 : size_t(bitmap.Width()) * size_t(bitmap.Height());
}

// Source points can lie far outside the picture: they are truncated in 64 bits so far
// points still wrap correctly, and held at a bound beyond that range (not-a-number at 0).
double HoldPoint(double v) {
  constexpr double kLimit = 4.0e18;  // a whole number, exact as double and as int64
  if (v != v) return 0;
  return std::clamp(v, -kLimit, kLimit);
}

// Brings an index into 0..size-1 the way the sampler wraps it (negative indexes fold
// from the far edge), and gives its neighbour index.
void WrapIndex(int64_t& i, int32_t size, int32_t& index, int32_t& next) {
  if (i < 0)
    i = size - ((-i) % size) - 1;
  else if (i > size - 1)
    i = i % size;
  index = int32_t(i);
  next = index + 1 < size ? index + 1 : size - index - 1;
}

// Weights of index i and i + 1 along one axis for the coordinate v truncated to i; below
// 0 the truncation went up, and the weights follow it.
void AxisWeights(double v, int64_t i, double& w0, double& w1) {
  if (v >= 0) {
    w1 = v - double(i);
    w0 = 1 - w1;
  } else {
    w0 = double(i) - v;
    w1 = 1 - w0;
  }
}

// Where a bilinear sample of the picture at (sx, sy) reads, and with which weights.
// Points outside the picture wrap round; for negative coordinates the weights follow the
// truncated index.
struct TSamplePoint {
  int32_t X0, X1, Y0, Y1;
  double W00, W10, W01, W11;
};

TSamplePoint LocateSample(const TBitmap32& src, double sx, double sy) {
  sx = HoldPoint(sx);
  sy = HoldPoint(sy);
  int64_t ix = int64_t(sx), iy = int64_t(sy);
  double wx0, wx1, wy0, wy1;
  AxisWeights(sx, ix, wx0, wx1);
  AxisWeights(sy, iy, wy0, wy1);
  TSamplePoint point;
  WrapIndex(ix, src.Width(), point.X0, point.X1);
  WrapIndex(iy, src.Height(), point.Y0, point.Y1);
  point.W00 = wx0 * wy0;
  point.W10 = wx1 * wy0;
  point.W01 = wx0 * wy1;
  point.W11 = wx1 * wy1;
  return point;
}

// The sample itself; the result is opaque.
TColor32 SampleBilinear(const TBitmap32& src, const TSamplePoint& point) {
  const TColor32 c00 = src.Pixel(point.X0, point.Y0), c10 = src.Pixel(point.X1, point.Y0);
  const TColor32 c01 = src.Pixel(point.X0, point.Y1), c11 = src.Pixel(point.X1, point.Y1);
  auto channel = [&](int shift) {
    const double v = double((c00 >> shift) & 0xFF) * point.W00 + double((c10 >> shift) & 0xFF) * point.W10 +
                     double((c01 >> shift) & 0xFF) * point.W01 + double((c11 >> shift) & 0xFF) * point.W11;
    return TColor32(Clamp255(int(RoundHalfEven(v))));  // v lies within 0..255
  };
  return 0xFF000000u | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

void Prefetch(const TColor32* p) {
#if defined(__SSE2__)
  _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_T0);
#else
  (void)p;
#endif
}

// Samples every pixel from a source point found from its offset (dx, dy) and distance r
// to the centre (cx, cy), into a copy that then replaces the picture; the centre itself
// (r = 0) samples the centre.
template <typename MapOffset>
void RemapAroundCentre(TBitmap32& bitmap, float cx, float cy, MapOffset mapOffset) {
  const int32_t w = bitmap.Width(), h = bitmap.Height();
  std::vector<TColor32> result(PixelCount(bitmap));
  // Pixels read only the unchanged picture, so bands of rows can be mapped on several
  // threads. Each band goes in square tiles: the source points of a tile lie close
  // together, so the pixels they read stay in the cache.
  constexpr int32_t kTile = 64;
  RunInStripes((h + kTile - 1) / kTile, int64_t(w) * kTile * 200, [&](int32_t b0, int32_t b1) {
    for (int32_t band = b0; band < b1; ++band) {
      const int32_t y0 = band * kTile, y1 = std::min(h, y0 + kTile);
      for (int32_t x0 = 0; x0 < w; x0 += kTile) {
        const int32_t x1 = std::min(w, x0 + kTile);
        for (int32_t y = y0; y < y1; ++y) {
          // The points of a tile's row first, each one's rows asked of the memory at once,
          // then the samples: far-flung points need not wait for each other's reads.
          TSamplePoint points[kTile];
          for (int32_t x = x0; x < x1; ++x) {
            const double dx = x - double(cx), dy = y - double(cy);
            const double r = std::sqrt(dx * dx + dy * dy);
            double sx = cx, sy = cy;
            if (r != 0) mapOffset(dx, dy, r, sx, sy);
            const TSamplePoint& point = points[x - x0] = LocateSample(bitmap, sx, sy);
            Prefetch(bitmap.ScanLine(point.Y0) + point.X0);
            Prefetch(bitmap.ScanLine(point.Y1) + point.X0);
          }
          for (int32_t x = x0; x < x1; ++x)
            result[size_t(y) * size_t(w) + size_t(x)] = SampleBilinear(bitmap, points[x - x0]);
        }
      }
    }
  });
  std::copy(result.begin(), result.end(), bitmap.Bits());
  bitmap.Changed();
}

// The sample index below and above i at the split distance d. The fallback for a sample
// past the far edge is the mirrored index, which is itself outside for the first row or
// column when the distance reaches the size: every index is kept inside the picture.
int32_t SplitLower(int64_t i, int32_t size, int64_t d) {
  return int32_t(std::clamp<int64_t>(i - d < 0 ? i : i - d, 0, size - 1));
}

int32_t SplitUpper(int64_t i, int32_t size, int64_t d) {
  return int32_t(std::clamp<int64_t>(i + d >= size ? size - i : i + d, 0, size - 1));
}

// The columns a split blur samples for each pixel of a row.
struct TBlurColumns {
  TBlurColumns(int32_t w, int distance) : W(w), D(distance), Left(size_t(w)), Right(size_t(w)) {
    for (int32_t x = 0; x < w; ++x) {
      Left[size_t(x)] = SplitLower(x, w, distance);
      Right[size_t(x)] = SplitUpper(x, w, distance);
    }
    // Columns whose samples need no fallback: x - d and x + d both inside.
    const int32_t reach = int32_t(std::min<int64_t>(D < 0 ? -D : D, w));
    InLo = reach;
    InHi = std::max(w - reach, reach);
  }
  int32_t W;
  int64_t D;
  std::vector<int32_t> Left, Right;
  int32_t InLo, InHi;
};

TColor32 Mean4(TColor32 a, TColor32 b, TColor32 c, TColor32 e) {
  // Red and blue share one word, green another; four 8-bit values sum within 10 bits.
  const uint32_t rb = (a & 0x00FF00FFu) + (b & 0x00FF00FFu) + (c & 0x00FF00FFu) + (e & 0x00FF00FFu);
  const uint32_t g = (a & 0x0000FF00u) + (b & 0x0000FF00u) + (c & 0x0000FF00u) + (e & 0x0000FF00u);
  return 0xFF000000u | ((rb >> 2) & 0x00FF00FFu) | ((g >> 2) & 0x0000FF00u);
}

// One row of a split blur from the rows above and below. When either of them is the row
// itself, pixels must go strictly left to right; otherwise their order does not matter.
void BlurRow(TColor32* row, const TColor32* above, const TColor32* below, bool inPlace, const TBlurColumns& columns) {
  // Bounds in locals: the pixel stores could otherwise alias them and stop vectorising.
  const int32_t* left = columns.Left.data();
  const int32_t* right = columns.Right.data();
  const int32_t w = columns.W, inLo = columns.InLo, inHi = columns.InHi;
  const int64_t d = columns.D;
  auto fromTables = [&](int32_t x) { row[x] = Mean4(above[left[x]], below[left[x]], above[right[x]], below[right[x]]); };
  if (inPlace) {
    for (int32_t x = 0; x < w; ++x) fromTables(x);
    return;
  }
  for (int32_t x = 0; x < inLo; ++x) fromTables(x);
  if (d == 1) {
    // The blur's own distance, with the offsets known to the compiler.
    for (int32_t x = inLo; x < inHi; ++x) row[x] = Mean4(above[x - 1], below[x - 1], above[x + 1], below[x + 1]);
  } else {
    for (int64_t x = inLo; x < inHi; ++x) row[x] = Mean4(above[x - d], below[x - d], above[x + d], below[x + d]);
  }
  for (int32_t x = inHi; x < w; ++x) fromTables(x);
}

}  // namespace

void Mosaic(TBitmap32& bitmap, int size) {
  if (bitmap.Empty()) return;
  if (size < 1) size = 1;
  const int64_t w = bitmap.Width(), h = bitmap.Height();
  for (int64_t by = 0; by < h; by += size) {
    const int64_t bottom = std::min(by + size, h);
    for (int64_t y = by; y < bottom; ++y) {
      TColor32* row = bitmap.ScanLine(int32_t(y));
      const TColor32* top = bitmap.ScanLine(int32_t(by));  // the same row while y == by
      for (int64_t bx = 0; bx < w; bx += size) {
        const TColor32 c = top[bx] | 0xFF000000u;
        std::fill(row + bx, row + std::min(bx + size, w), c);
      }
    }
  }
  bitmap.Changed();
}

void AddNoise(TBitmap32& bitmap, uint32_t range) {
  if (bitmap.Empty()) return;
  const int32_t w = bitmap.Width();
  // Random draws nothing for a range beyond int32 or of 0: every offset is then 0.
  if (int32_t(range) <= 0) {
    TColor32* p = bitmap.Bits();
    const size_t n = PixelCount(bitmap);
    for (size_t i = 0; i < n; ++i) p[i] |= 0xFF000000u;
    bitmap.Changed();
    return;
  }
  const int64_t half = range / 2;
  // Pixel i takes draw i of the sequence whichever stripe it falls in; the generator then
  // stands where one draw per pixel leaves it.
  RunInStripes(bitmap.Height(), int64_t(w) * 4, [&](int32_t y0, int32_t y1) {
    TRandomStream stream(uint64_t(y0) * uint64_t(w));
    std::vector<uint32_t> draws(static_cast<size_t>(w));
    for (int32_t y = y0; y < y1; ++y) {
      stream.Draw(range, draws.data(), draws.size());
      TColor32* row = bitmap.ScanLine(y);
      // The offset in each colour byte; a saturating byte add holds each channel at 255.
      for (int32_t x = 0; x < w; ++x)
        draws[size_t(x)] = uint32_t(std::clamp<int64_t>(int64_t(draws[size_t(x)]) - half, 0, 255)) * 0x010101u;
      int32_t x = 0;
#if defined(__SSE2__)
      const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
      for (; x + 4 <= w; x += 4) {
        __m128i* pixels = reinterpret_cast<__m128i*>(row + x);
        const __m128i offsets = _mm_loadu_si128(reinterpret_cast<const __m128i*>(draws.data() + x));
        _mm_storeu_si128(pixels, _mm_or_si128(_mm_adds_epu8(_mm_loadu_si128(pixels), offsets), opaque));
      }
#endif
      for (; x < w; ++x) {
        const TColor32 c = row[x], offset = draws[size_t(x)];
        const uint32_t r = std::min<uint32_t>(((c >> 16) & 0xFF) + (offset & 0xFF), 255);
        const uint32_t g = std::min<uint32_t>(((c >> 8) & 0xFF) + (offset & 0xFF), 255);
        const uint32_t b = std::min<uint32_t>((c & 0xFF) + (offset & 0xFF), 255);
        row[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
      }
    }
  });
  RandSkip(PixelCount(bitmap));
  bitmap.Changed();
}

void Blur(TBitmap32& bitmap, int passes) {
  if (passes < 0) return;
  const int32_t w = bitmap.Width(), h = bitmap.Height();
  if (passes == 0 || h < 3) {
    for (int i = 0; i <= passes; ++i) SplitBlur(bitmap, 1);
    return;
  }
  // All passes at once, each two rows behind the one before: a pass rewrites row y when
  // the one before has just rewritten y + 1 and before the next one rewrites y - 1, so
  // every row reads the same pixels as in pass after pass, while the rows in work stay
  // in the cache. The last row samples row 1 as its pass left it, kept aside because the
  // later passes rewrite row 1 long before.
  const int total = passes + 1;
  const TBlurColumns columns(w, 1);
  std::vector<TColor32> rowOne(size_t(total) * size_t(w));
  auto blurRow = [&](int p, int32_t y) {
    TColor32* row = bitmap.ScanLine(y);
    TColor32* kept = rowOne.data() + size_t(p) * size_t(w);
    if (y == 0)
      BlurRow(row, row, bitmap.ScanLine(1), true, columns);
    else if (y == h - 1)
      BlurRow(row, bitmap.ScanLine(h - 2), kept, false, columns);
    else
      BlurRow(row, bitmap.ScanLine(y - 1), bitmap.ScanLine(y + 1), false, columns);
    if (y == 1) std::copy_n(row, w, kept);
  };
  // Groups of passes run on separate threads, a group's first pass following the
  // previous group's last one through the count of rows it has finished.
  // Rows take microseconds, so a group that is behind checks again after yielding its
  // core instead of sleeping.
  std::vector<std::atomic<int32_t>> finished(static_cast<size_t>(total));
  for (auto& f : finished) f.store(0, std::memory_order_relaxed);
  RunInStripes(total, int64_t(w) * h * 2, [&](int32_t p0, int32_t p1) {
    const int32_t lag = 2 * (p1 - 1 - p0);  // of the group's last pass behind its first
    for (int32_t step = 0; step < h + lag; ++step) {
      if (p0 > 0 && step < h) {
        const int32_t need = std::min(step + 2, h);
        while (finished[size_t(p0 - 1)].load(std::memory_order_acquire) < need) std::this_thread::yield();
      }
      for (int32_t p = p0; p < p1; ++p) {
        const int32_t y = step - 2 * (p - p0);
        if (y >= 0 && y < h) blurRow(p, y);
      }
      if (step >= lag && p1 < total) finished[size_t(p1 - 1)].store(step - lag + 1, std::memory_order_release);
    }
  });
  bitmap.Changed();
}

void SplitBlur(TBitmap32& bitmap, int distance) {
  if (bitmap.Empty() || distance == 0) return;
  const int32_t h = bitmap.Height();
  const TBlurColumns columns(bitmap.Width(), distance);
  for (int32_t y = 0; y < h; ++y) {
    // Rows above (and pixels to the left) are read as already rewritten, as the effect
    // always worked in place.
    const int32_t ya = SplitLower(y, h, distance), yb = SplitUpper(y, h, distance);
    TColor32* row = bitmap.ScanLine(y);
    BlurRow(row, bitmap.ScanLine(ya), bitmap.ScanLine(yb), ya == y || yb == y, columns);
  }
  bitmap.Changed();
}

void Posterize(TBitmap32& bitmap, int step) {
  if (bitmap.Empty() || step == 0) return;
  uint8_t table[256];
  for (int c = 0; c < 256; ++c)
    table[c] = uint8_t(std::clamp<int64_t>(step * Round(Extended(c) / step), 0, 255));
  TColor32* p = bitmap.Bits();
  RunOnPixels(bitmap.Width(), bitmap.Height(), 3, [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      const TColor32 c = p[i];
      p[i] = Color32(table[RedComponent(c)], table[GreenComponent(c)], table[BlueComponent(c)]);
    }
  });
  bitmap.Changed();
}

void Solarize(TBitmap32& bitmap, int threshold) {
  if (bitmap.Empty()) return;
  TColor32* p = bitmap.Bits();
  RunOnPixels(bitmap.Width(), bitmap.Height(), 3, [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      const TColor32 c = p[i];
      const int mean = (RedComponent(c) + GreenComponent(c) + BlueComponent(c)) / 3;
      p[i] = mean > threshold ? (~c | 0xFF000000u) : (c | 0xFF000000u);
    }
  });
  bitmap.Changed();
}

void Twist(TBitmap32& bitmap, int amount) {
  if (bitmap.Empty() || amount == 0) return;
  const float cx = float(bitmap.Width() - 1) / 2;
  const float cy = float(bitmap.Height() - 1) / 2;
  RemapAroundCentre(bitmap, cx, cy, [&](double dx, double dy, double r, double& sx, double& sy) {
    double a;
    if (dx != 0) {
      a = std::atan(dy / dx);
      if (dx < 0) a = double(a + std::numbers::pi_v<Extended>);
    } else {
      a = dy > 0 ? kHalfPi : -kHalfPi;
    }
    const double b = a - r / amount + kHalfPi;
    sx = cx + r * std::cos(b);
    sy = cy + r * std::sin(b);
  });
}

void FishEye(TBitmap32& bitmap, Extended amount) {
  if (bitmap.Empty() || amount / 10 == 0) return;
  const float cx = float(bitmap.Width()) / 2;
  const float cy = float(bitmap.Height()) / 2;
  constexpr Extended kFloatMax = std::numeric_limits<float>::max();
  float k = float(std::clamp(amount / 10 * bitmap.Width(), -kFloatMax, kFloatMax));
  if (k == 0) k = 1;
  RemapAroundCentre(bitmap, cx, cy, [&](double dx, double dy, double r, double& sx, double& sy) {
    // o is -r / k, kept in extended precision as the effect always computed it; the
    // point lands on the far side of the centre at distance k^2 / (2r), which for small r
    // lies far outside the picture (the sampler wraps it).
    Extended o = (1 - Extended(r) / k) - 1;
    if (o == 0) o = 1;
    const float u = float(std::clamp((1 / o) * (Extended(k) / 2), -kFloatMax, kFloatMax));
    sx = cx + dx * u / r;
    sy = cy + dy * u / r;
  });
}

}  // namespace zant
