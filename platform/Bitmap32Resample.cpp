// Resizing a whole bitmap to a new size. Enlarging keeps the stretch of DrawTo; shrinking
// widens the kernel with the reduction, as image libraries do, so that every source
// pixel contributes and a reduced photo does not alias.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Bitmap32.h"
#include "SplitRows.h"

namespace zant {
namespace {

constexpr int kWeightBits = 14;
constexpr int32_t kWeightOne = 1 << kWeightBits;

double TriangleWeight(double t) {
  t = std::fabs(t);
  return t < 1 ? 1 - t : 0;
}

double CatmullRomWeight(double t) {
  t = std::fabs(t);
  if (t < 1) return (1.5 * t - 2.5) * t * t + 1;
  if (t < 2) return ((-0.5 * t + 2.5) * t - 4) * t + 2;
  return 0;
}

// For every target position along one axis: the first source index, the tap count and
// the fixed-point weights (summing to kWeightOne). Taps past the edges fold onto the
// edge pixels.
struct TAxisTaps {
  std::vector<int32_t> First;
  std::vector<int32_t> Count;
  std::vector<int32_t> Weights;  // Stride entries per target position
  int32_t Stride = 0;
};

TAxisTaps MakeTaps(int32_t sourceSize, int32_t targetSize, TResamplerKind kind) {
  const double factor = double(sourceSize) / double(targetSize);
  const double scale = std::max(1.0, factor);
  const double baseSupport = kind == TResamplerKind::Bicubic ? 2.0 : 1.0;
  const double support = baseSupport * scale;
  TAxisTaps taps;
  taps.Stride = int32_t(std::ceil(support)) * 2 + 2;
  taps.First.resize(size_t(targetSize));
  taps.Count.resize(size_t(targetSize));
  taps.Weights.assign(size_t(targetSize) * size_t(taps.Stride), 0);
  std::vector<double> w(size_t(taps.Stride));
  for (int32_t i = 0; i < targetSize; ++i) {
    const double centre = (i + 0.5) * factor - 0.5;
    const int32_t lo = int32_t(std::floor(centre - support)) + 1;
    const int32_t hi = std::min(int32_t(std::floor(centre + support)), lo + taps.Stride - 1);
    // Source indexes are clamped to the picture, so the used range is first..last.
    const int32_t first = std::clamp(lo, 0, sourceSize - 1);
    const int32_t last = std::clamp(hi, 0, sourceSize - 1);
    std::fill(w.begin(), w.end(), 0.0);
    double sum = 0;
    for (int32_t j = lo; j <= hi; ++j) {
      const double t = (j - centre) / scale;
      const double k = kind == TResamplerKind::Bicubic ? CatmullRomWeight(t) : TriangleWeight(t);
      w[size_t(std::clamp(j, 0, sourceSize - 1) - first)] += k;
      sum += k;
    }
    if (sum == 0) {  // cannot happen for these kernels; keep the nearest pixel
      w[size_t(std::clamp(int32_t(std::lround(centre)), first, last) - first)] = 1;
      sum = 1;
    }
    // Fixed-point weights whose total is exactly one: the rounding rest goes to the
    // largest tap, so a flat area stays exactly flat.
    int32_t total = 0;
    size_t largest = 0;
    int32_t* out = &taps.Weights[size_t(i) * size_t(taps.Stride)];
    for (int32_t j = 0; j <= last - first; ++j) {
      out[j] = int32_t(std::lround(w[size_t(j)] / sum * kWeightOne));
      total += out[j];
      if (std::abs(out[j]) > std::abs(out[largest])) largest = size_t(j);
    }
    out[largest] += kWeightOne - total;
    taps.First[size_t(i)] = first;
    taps.Count[size_t(i)] = last - first + 1;
  }
  return taps;
}

inline uint32_t ClampChannel(int32_t acc) {
  const int32_t v = (acc + (kWeightOne >> 1)) >> kWeightBits;
  return uint32_t(std::clamp(v, 0, 255));
}

void ResampleSeparable(const TBitmap32& source, TBitmap32& target, int32_t width, int32_t height,
                       TResamplerKind kind) {
  const TAxisTaps tx = MakeTaps(source.Width(), width, kind);
  const TAxisTaps ty = MakeTaps(source.Height(), height, kind);
  // Only the source rows some target row reaches are filtered across.
  const int32_t rowLo = ty.First.front();
  const int32_t rowHi = ty.First.back() + ty.Count.back();
  TBitmap32 across(width, rowHi - rowLo);
  SplitRows(rowHi - rowLo, int64_t(width) * tx.Stride, [&](int32_t b, int32_t e) {
    for (int32_t y = b; y < e; ++y) {
      const TColor32* s = source.ScanLine(y + rowLo);
      TColor32* d = across.ScanLine(y);
      for (int32_t x = 0; x < width; ++x) {
        const int32_t* w = &tx.Weights[size_t(x) * size_t(tx.Stride)];
        const TColor32* p = s + tx.First[size_t(x)];
        int32_t a0 = 0, a1 = 0, a2 = 0, a3 = 0;
        for (int32_t k = 0, n = tx.Count[size_t(x)]; k < n; ++k) {
          const TColor32 c = p[k];
          a0 += int32_t(c & 0xFF) * w[k];
          a1 += int32_t((c >> 8) & 0xFF) * w[k];
          a2 += int32_t((c >> 16) & 0xFF) * w[k];
          a3 += int32_t(c >> 24) * w[k];
        }
        d[x] = ClampChannel(a0) | ClampChannel(a1) << 8 | ClampChannel(a2) << 16 | ClampChannel(a3) << 24;
      }
    }
  });
  SplitRows(height, int64_t(width) * ty.Stride, [&](int32_t b, int32_t e) {
    std::vector<int32_t> acc(size_t(width) * 4);
    for (int32_t y = b; y < e; ++y) {
      std::fill(acc.begin(), acc.end(), 0);
      const int32_t* w = &ty.Weights[size_t(y) * size_t(ty.Stride)];
      for (int32_t k = 0, n = ty.Count[size_t(y)]; k < n; ++k) {
        const TColor32* s = across.ScanLine(ty.First[size_t(y)] + k - rowLo);
        const int32_t wk = w[k];
        for (int32_t x = 0; x < width; ++x) {
          const TColor32 c = s[x];
          int32_t* a = &acc[size_t(x) * 4];
          a[0] += int32_t(c & 0xFF) * wk;
          a[1] += int32_t((c >> 8) & 0xFF) * wk;
          a[2] += int32_t((c >> 16) & 0xFF) * wk;
          a[3] += int32_t(c >> 24) * wk;
        }
      }
      TColor32* d = target.ScanLine(y);
      for (int32_t x = 0; x < width; ++x) {
        const int32_t* a = &acc[size_t(x) * 4];
        d[x] = ClampChannel(a[0]) | ClampChannel(a[1]) << 8 | ClampChannel(a[2]) << 16 | ClampChannel(a[3]) << 24;
      }
    }
  });
}

void ResampleNearest(const TBitmap32& source, TBitmap32& target, int32_t width, int32_t height) {
  std::vector<int32_t> xs(static_cast<size_t>(width));
  const double fx = double(source.Width()) / width, fy = double(source.Height()) / height;
  for (int32_t x = 0; x < width; ++x)
    xs[size_t(x)] = std::clamp(int32_t(std::floor((x + 0.5) * fx)), 0, source.Width() - 1);
  for (int32_t y = 0; y < height; ++y) {
    const TColor32* s = source.ScanLine(std::clamp(int32_t(std::floor((y + 0.5) * fy)), 0, source.Height() - 1));
    TColor32* d = target.ScanLine(y);
    for (int32_t x = 0; x < width; ++x) d[x] = s[xs[size_t(x)]];
  }
}

}  // namespace

void ResampleBitmap(const TBitmap32& source, TBitmap32& target, int32_t width, int32_t height,
                    TResamplerKind kind) {
  if (&source == &target) {
    const TBitmap32 copy(source);
    ResampleBitmap(copy, target, width, height, kind);
    return;
  }
  if (width <= 0 || height <= 0 || source.Empty()) {
    target.Delete();
    return;
  }
  target.SetSize(width, height);
  if (width == source.Width() && height == source.Height()) {
    std::copy_n(source.Bits(), size_t(width) * size_t(height), target.Bits());
    return;
  }
  if (kind == TResamplerKind::Nearest) {
    ResampleNearest(source, target, width, height);
    return;
  }
  if (width >= source.Width() && height >= source.Height()) {
    // Enlarging: exactly the stretch the views and the editor already draw.
    TBitmap32 stretcher(source);
    stretcher.DrawMode = TDrawMode::dmOpaque;
    stretcher.Resampler = kind;
    stretcher.DrawTo(target, target.BoundsRect());
    return;
  }
  ResampleSeparable(source, target, width, height, kind);
}

}  // namespace zant
