// A backward-mapping warp: a field of 16.16 fixed-point displacements, one per picture
// pixel, tells from where each pixel is sampled; rendering reads the source bilinearly,
// transparent outside it. The warping brush of the editor accumulates into such a field.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "Bitmap32.h"

namespace zant {

using TFixed = int32_t;  // 16.16 fixed point
constexpr TFixed kFixedOne = 65536;

struct TFixedVector {
  TFixed X = 0, Y = 0;
  friend bool operator==(const TFixedVector&, const TFixedVector&) = default;
};

// a * b in 16.16, rounded to nearest.
inline TFixed FixedMul(TFixed a, TFixed b) { return TFixed((int64_t(a) * b + 0x8000) >> 16); }

// A field of the size of a photo is mostly left at zero (a brush touches a part of
// it): its memory comes from the system already zeroed, page by page as it is touched,
// so making one costs nothing until it is written.
class TVectorMap {
 public:
  TVectorMap() = default;
  TVectorMap(const TVectorMap& other);
  TVectorMap& operator=(const TVectorMap& other);
  TVectorMap(TVectorMap&&) noexcept = default;
  TVectorMap& operator=(TVectorMap&&) noexcept = default;
  void SetSize(int32_t width, int32_t height);
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  bool Empty() const { return FWidth <= 0 || FHeight <= 0; }
  void Clear();
  TFixedVector& At(int32_t x, int32_t y) { return FVectors[size_t(y) * size_t(FWidth) + size_t(x)]; }
  const TFixedVector& At(int32_t x, int32_t y) const { return FVectors[size_t(y) * size_t(FWidth) + size_t(x)]; }
  // The field read between cells at 16.16 position (x, y), bilinearly; positions off the
  // map take the nearest edge cell. Zero for an empty map.
  TFixedVector Interpolated(TFixed x, TFixed y) const;

 private:
  struct TFree {
    void operator()(TFixedVector* p) const { std::free(p); }
  };
  size_t Count() const { return size_t(FWidth) * size_t(FHeight); }

  int32_t FWidth = 0, FHeight = 0;
  std::unique_ptr<TFixedVector[], TFree> FVectors;
};

// Renders the pixels of area (cut to target and map) of target from source through map:
// pixel (x, y) is source read bilinearly at (x, y) + map(x, y); outside source it is
// transparent black. target and source must differ.
void RenderRemap(const TBitmap32& source, const TVectorMap& map, TBitmap32& target, const TRect& area);

}  // namespace zant
