#include "Types.h"

#include <algorithm>

#include "Arith.h"

namespace zant {

TRect IntersectRect(const TRect& a, const TRect& b) {
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
  if (r.Right <= r.Left || r.Bottom <= r.Top) return TRect{};
  return r;
}

TRect Rounded(const TFloatRect& r) {
  return TRect{int32_t(Round(r.Left)), int32_t(Round(r.Top)), int32_t(Round(r.Right)), int32_t(Round(r.Bottom))};
}

namespace {
// The classic Windows default system colours ($00BBGGRR), indexed by COLOR_* number.
constexpr int32_t kSystemColors[31] = {
    0xC8D0D4,  // 0 scroll bar
    0xA56E3A,  // 1 background
    0x6A240A,  // 2 active caption
    0x808080,  // 3 inactive caption
    0xC8D0D4,  // 4 menu
    0xFFFFFF,  // 5 window
    0x000000,  // 6 window frame
    0x000000,  // 7 menu text
    0x000000,  // 8 window text
    0xFFFFFF,  // 9 caption text
    0xC8D0D4,  // 10 active border
    0xC8D0D4,  // 11 inactive border
    0x808080,  // 12 app workspace
    0x6A240A,  // 13 highlight
    0xFFFFFF,  // 14 highlight text
    0xC8D0D4,  // 15 button face
    0x808080,  // 16 button shadow
    0x808080,  // 17 grey text
    0x000000,  // 18 button text
    0xC8D0D4,  // 19 inactive caption text
    0xFFFFFF,  // 20 button highlight
    0x404040,  // 21 3D dark shadow
    0xC8D0D4,  // 22 3D light
    0x000000,  // 23 info text
    0xE1FFFF,  // 24 info background
    0xB5B5B5,  // 25 (unused)
    0x800000,  // 26 hot light
    0xF0CAA6,  // 27 gradient active caption
    0xC0C0C0,  // 28 gradient inactive caption
    0x6A240A,  // 29 menu highlight
    0xC8D0D4,  // 30 menu bar
};
}  // namespace

int32_t ColorToRGB(TColor c) {
  if (c < 0) {
    const uint32_t index = static_cast<uint32_t>(c) & 0xFFu;
    return index < 31 ? kSystemColors[index] : 0;
  }
  return c & 0xFFFFFF;
}

TColor32 Color32FromColor(TColor c) {
  const int32_t rgb = ColorToRGB(c);
  return Color32(uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16));
}

TColor ColorFromColor32(TColor32 c) {
  return TColor(RedComponent(c)) | (TColor(GreenComponent(c)) << 8) | (TColor(BlueComponent(c)) << 16);
}

}  // namespace zant
