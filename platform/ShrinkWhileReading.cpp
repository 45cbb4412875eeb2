// A picture made small while its file is read: the thumbnail of a large PNG or TIFF is
// summed block by block from the rows as they are decoded, so the whole picture is never
// held (a 12000 x 9000 photo would take 432 MB for a thumbnail of 130 x 100).
#include <algorithm>

#include "CodecPrivate.h"

namespace zant::codec {

namespace {

// The sums of one block fit 32 bits up to blocks of 256 x 256 pixels (255 x 255 each).
constexpr uint32_t kLargestFactor = 256;
// Below this factor the sums (20 bytes a small pixel) cost more than they spare.
constexpr uint32_t kLeastFactor = 4;

}  // namespace

uint32_t TShrinkingPicture::FactorFor(uint32_t width, uint32_t height, const TLoadOptions& options) {
  if (options.MinWidth <= 0 || options.MinHeight <= 0 || width == 0 || height == 0) return 1;
  const uint32_t factor =
      std::min({width / uint32_t(options.MinWidth), height / uint32_t(options.MinHeight), kLargestFactor});
  return factor >= kLeastFactor ? factor : 1;
}

TShrinkingPicture::TShrinkingPicture(uint32_t width, uint32_t height, uint32_t factor)
    : FWidth(width),
      FHeight(height),
      FFactor(std::max<uint32_t>(factor, 1)),
      FSmallWidth((width + FFactor - 1) / FFactor),
      FSmallHeight((height + FFactor - 1) / FFactor),
      FSums(size_t(FSmallWidth) * FSmallHeight) {}

void TShrinkingPicture::AddRow(uint32_t x, uint32_t y, const TColor32* pixels, uint32_t count) {
  if (y >= FHeight || x >= FWidth) return;
  count = std::min(count, FWidth - x);
  TSums* row = FSums.data() + size_t(y / FFactor) * FSmallWidth;
  for (uint32_t i = 0; i < count; ++i) Add(row[(x + i) / FFactor], pixels[i]);
}

void TShrinkingPicture::AddSpaced(uint32_t x, uint32_t step, uint32_t y, const TColor32* pixels, uint32_t count) {
  if (y >= FHeight) return;
  TSums* row = FSums.data() + size_t(y / FFactor) * FSmallWidth;
  for (uint32_t i = 0; i < count && x < FWidth; ++i, x += step) Add(row[x / FFactor], pixels[i]);
}

void TShrinkingPicture::Finish(TBitmap32& small) const {
  small.SetSizeUninitialized(int32_t(FSmallWidth), int32_t(FSmallHeight));
  for (uint32_t y = 0; y < FSmallHeight; ++y) {
    TColor32* out = small.ScanLine(int32_t(y));
    const TSums* row = FSums.data() + size_t(y) * FSmallWidth;
    for (uint32_t x = 0; x < FSmallWidth; ++x) {
      const TSums& s = row[x];
      if (s.Count == 0) {
        out[x] = kMissingColour;
        continue;
      }
      const uint32_t a = (s.Alpha + s.Count / 2) / s.Count;
      if (s.Alpha == 0) {
        out[x] = 0;
        continue;
      }
      const auto mean = [&](uint32_t sum) { return uint8_t((uint64_t(sum) + s.Alpha / 2) / s.Alpha); };
      out[x] = Color32(mean(s.Red), mean(s.Green), mean(s.Blue), uint8_t(a));
    }
  }
}

}  // namespace zant::codec
