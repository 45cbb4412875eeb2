#include "uPixelEffects.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#if defined(__SSE2__) && !defined(ZANT_PORTABLE_EFFECTS)
#include <emmintrin.h>
#endif

#include "EffectsSupport.h"
#include "Random.h"

namespace zant {
namespace {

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
    const size_t n = bitmap.PixelCount();
    for (size_t i = 0; i < n; ++i) p[i] |= 0xFF000000u;
    bitmap.Changed();
    return;
  }
  const int64_t half = range / 2;
  // Pixel i takes draw i of the sequence whichever stripe it falls in; the generator then
  // stands where one draw per pixel leaves it.
  SplitRows(bitmap.Height(), int64_t(w) * 4, [&](int32_t y0, int32_t y1) {
    TRandomStream stream(uint64_t(y0) * uint64_t(w));
    std::vector<uint32_t> draws(static_cast<size_t>(w));
    for (int32_t y = y0; y < y1; ++y) {
      stream.Draw(range, draws.data(), draws.size());
      TColor32* row = bitmap.ScanLine(y);
      // The offset in each colour byte; a saturating byte add holds each channel at 255.
      for (int32_t x = 0; x < w; ++x)
        draws[size_t(x)] = uint32_t(std::clamp<int64_t>(int64_t(draws[size_t(x)]) - half, 0, 255)) * 0x010101u;
      int32_t x = 0;
#if defined(__SSE2__) && !defined(ZANT_PORTABLE_EFFECTS)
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
  RandSkip(bitmap.PixelCount());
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
  SplitRows(total, int64_t(w) * h * 2, [&](int32_t p0, int32_t p1) {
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
    // Rows above (and pixels to the left) are read as already rewritten: the blur works
    // in place, and that is what its results are.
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


void ApplyFilterKind(TBitmap32& bitmap, TFilterKind kind, int value) {
  switch (kind) {
    case TFilterKind::Noise: AddNoise(bitmap, uint32_t(std::max(value, 0))); break;
    case TFilterKind::Blur: Blur(bitmap, value); break;
    case TFilterKind::SplitBlur: SplitBlur(bitmap, value); break;
    case TFilterKind::Posterize: Posterize(bitmap, value); break;
    case TFilterKind::Solarize: Solarize(bitmap, value); break;
    case TFilterKind::Twist: Twist(bitmap, value); break;
    case TFilterKind::FishEye: FishEye(bitmap, value); break;
    default: break;
  }
}

}  // namespace zant
