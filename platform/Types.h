// The small value types every part of the suite passes around: points, rectangles,
// 32-bit ARGB colours and the 24-bit "TColor" values that settings files store.
#pragma once

#include <cstdint>

namespace zant {

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Left/Top inclusive, Right/Bottom exclusive, as the Windows rectangle.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

struct TFloatRect {
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;
  friend bool operator==(const TFloatRect&, const TFloatRect&) = default;
};

inline TPoint Point(int32_t x, int32_t y) { return TPoint{x, y}; }
inline TRect Rect(int32_t l, int32_t t, int32_t r, int32_t b) { return TRect{l, t, r, b}; }
inline TFloatRect FloatRect(double l, double t, double r, double b) { return TFloatRect{l, t, r, b}; }
inline TFloatRect FloatRect(const TRect& r) { return TFloatRect{double(r.Left), double(r.Top), double(r.Right), double(r.Bottom)}; }
// The rectangle on the nearest whole pixels, halves to the even neighbour (as Round).
TRect Rounded(const TFloatRect& r);

// Intersection of two rectangles; empty (all zero) when they do not overlap.
TRect IntersectRect(const TRect& a, const TRect& b);
inline bool PtInRect(const TRect& r, const TPoint& p) {
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

// ---- 32-bit colours: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7,
// not premultiplied.
using TColor32 = uint32_t;

constexpr TColor32 Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  return (TColor32(a) << 24) | (TColor32(r) << 16) | (TColor32(g) << 8) | TColor32(b);
}
constexpr uint8_t AlphaComponent(TColor32 c) { return uint8_t(c >> 24); }
constexpr uint8_t RedComponent(TColor32 c) { return uint8_t(c >> 16); }
constexpr uint8_t GreenComponent(TColor32 c) { return uint8_t(c >> 8); }
constexpr uint8_t BlueComponent(TColor32 c) { return uint8_t(c); }
constexpr TColor32 SetAlpha(TColor32 c, uint8_t a) { return (c & 0x00FFFFFFu) | (TColor32(a) << 24); }
// Intensity of a colour: (R * 61 + G * 174 + B * 21) shr 8.
constexpr uint8_t Intensity(TColor32 c) {
  return uint8_t((RedComponent(c) * 61 + GreenComponent(c) * 174 + BlueComponent(c) * 21) >> 8);
}

constexpr TColor32 clBlack32 = 0xFF000000u;
constexpr TColor32 clWhite32 = 0xFFFFFFFFu;
constexpr TColor32 clFuchsia32 = 0xFFFF00FFu;
constexpr TColor32 clTransparent32 = 0x00000000u;

// ---- 24-bit colours as the settings files store them: $00BBGGRR, or a system
// colour (high bit set, low byte the index of the system colour table).
using TColor = int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clNavy = 0x800000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clSystemColor = int32_t(0x80000000u);
constexpr TColor clBtnFace = int32_t(0x8000000Fu);
constexpr TColor clWindow = int32_t(0x80000005u);
constexpr TColor clWindowText = int32_t(0x80000008u);
constexpr TColor clHighlight = int32_t(0x8000000Du);
constexpr TColor clInfoBk = int32_t(0x80000018u);  // tooltip background
constexpr TColor clNone = 0x1FFFFFFF;

// A system colour resolved through the fixed system colour table (the classic Windows
// defaults, so results do not depend on the desktop theme); other values masked to
// their 24 colour bits.
int32_t ColorToRGB(TColor c);
// TColor ($00BBGGRR) to an opaque TColor32, system colours resolved.
TColor32 Color32FromColor(TColor c);
// TColor32 to TColor ($00BBGGRR); alpha is dropped.
TColor ColorFromColor32(TColor32 c);

}  // namespace zant
