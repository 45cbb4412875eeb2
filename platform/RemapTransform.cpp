/*
 * Holds a per-pixel displacement field in zero-filled memory and warps a picture through it.
 * Copying, clearing and resizing all take memory through SetSize. Interpolated reads the field
 * between cells, holding the edge cells. RenderRemap samples the source at each target pixel plus
 * its vector, fading to transparent beyond the source.
 */
#include "RemapTransform.h"

#include <algorithm>
#include <new>
#include <type_traits>

namespace zant {

TVectorMap::TVectorMap(const TVectorMap& other) { *this = other; }

TVectorMap& TVectorMap::operator=(const TVectorMap& other) {
  // Needed because SetSize frees this map's vectors before they would be copied.
  if (this == &other) return *this;
  SetSize(other.FWidth, other.FHeight);
  if (Count() > 0) std::copy_n(other.FVectors.get(), Count(), FVectors.get());
  return *this;
}

void TVectorMap::SetSize(int32_t width, int32_t height) {
  // The old block goes back before the new one is asked for, so a resize never holds both.
  FVectors.reset();
  FWidth = std::max(width, 0);
  FHeight = std::max(height, 0);
  if (Count() == 0) return;
  // All zero is the zero vector.
  static_assert(std::is_trivially_copyable_v<TFixedVector> && sizeof(TFixedVector) == 2 * sizeof(TFixed));
  FVectors.reset(static_cast<TFixedVector*>(std::calloc(Count(), sizeof(TFixedVector))));
  if (!FVectors) throw std::bad_alloc();
}

void TVectorMap::Clear() {
  // Reallocating instead of zeroing in place hands back pages that have not been touched yet.
  if (Count() > 0) SetSize(FWidth, FHeight);
}

TFixedVector TVectorMap::Interpolated(TFixed x, TFixed y) const {
  if (Empty()) return {};
  const int32_t x0 = std::clamp(x >> 16, 0, FWidth - 1), y0 = std::clamp(y >> 16, 0, FHeight - 1);
  const int32_t x1 = std::min(x0 + 1, FWidth - 1), y1 = std::min(y0 + 1, FHeight - 1);
  // The fraction drops to zero off the map or on its last cell, so those positions take the edge
  // cell alone. E.g. x = 163840 (2.5) gives x0 = 2 and fx = 32768, mixing cells 2 and 3 half each.
  const int64_t fx = (x >> 16) < 0 ? 0 : (x >> 16) >= FWidth - 1 ? 0 : (x & 0xFFFF);
  const int64_t fy = (y >> 16) < 0 ? 0 : (y >> 16) >= FHeight - 1 ? 0 : (y & 0xFFFF);
  auto mix = [&](int64_t a, int64_t b, int64_t c, int64_t d) {
    const int64_t top = a * (kFixedOne - fx) + b * fx, bottom = c * (kFixedOne - fx) + d * fx;
    return TFixed((top * (kFixedOne - fy) + bottom * fy + (int64_t(1) << 31)) >> 32);
  };
  const TFixedVector &a = At(x0, y0), &b = At(x1, y0), &c = At(x0, y1), &d = At(x1, y1);
  return {mix(a.X, b.X, c.X, d.X), mix(a.Y, b.Y, c.Y, d.Y)};
}

namespace {

// Bilinear read at 16.16 (x, y), each missing neighbour counting as transparent black.
TColor32 SampleBilinear(const TBitmap32& source, int64_t x, int64_t y) {
  // The shift floors and the mask keeps a positive fraction even for negative positions: x =
  // -16384 (-0.25) gives ix = -1 and fx = 49152, blending a quarter of transparent black with
  // three quarters of column 0.
  const int64_t ix = x >> 16, iy = y >> 16;
  const uint32_t fx = uint32_t(x & 0xFFFF), fy = uint32_t(y & 0xFFFF);
  auto pixel = [&](int64_t px, int64_t py) -> TColor32 {
    if (px < 0 || py < 0 || px >= source.Width() || py >= source.Height()) return 0;
    return source.Pixel(int32_t(px), int32_t(py));
  };
  const TColor32 c[4] = {pixel(ix, iy), pixel(ix + 1, iy), pixel(ix, iy + 1), pixel(ix + 1, iy + 1)};
  const uint64_t w[4] = {uint64_t(kFixedOne - fx) * (kFixedOne - fy), uint64_t(fx) * (kFixedOne - fy),
                         uint64_t(kFixedOne - fx) * fy, uint64_t(fx) * fy};
  TColor32 out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint64_t sum = 0;
    for (int i = 0; i < 4; ++i) sum += w[i] * ((c[i] >> shift) & 0xFF);
    out |= TColor32(((sum + (uint64_t(1) << 31)) >> 32) & 0xFF) << shift;
  }
  return out;
}

}  // namespace

void RenderRemap(const TBitmap32& source, const TVectorMap& map, TBitmap32& target, const TRect& area) {
  // Right and bottom are cut to area, target and map; target pixels beyond the map are left
  // unchanged.
  const int32_t right = std::min({area.Right, target.Width(), map.Width()});
  const int32_t bottom = std::min({area.Bottom, target.Height(), map.Height()});
  for (int32_t y = std::max(area.Top, 0); y < bottom; ++y) {
    TColor32* row = target.ScanLine(y);
    for (int32_t x = std::max(area.Left, 0); x < right; ++x) {
      const TFixedVector& v = map.At(x, y);
      row[x] = SampleBilinear(source, int64_t(x) * kFixedOne + v.X, int64_t(y) * kFixedOne + v.Y);
    }
  }
  target.Changed();
}

}  // namespace zant
