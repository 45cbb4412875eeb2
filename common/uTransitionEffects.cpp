#include "uTransitionEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "Arith.h"

namespace zant {

namespace {

// Families of effects. Mask effects give every pixel a value m in [0, 1); the pixel shows
// the target once the progress passes m, so a whole family is one formula for m.
enum class Kind : uint8_t {
  None, CrossFade, FadeThrough, Mask, SoftMask,
  Push, SlideIn, SlideOut, Unfold, Squeeze, ZoomIn, ZoomOut, Comb, DoorsPush
};

enum class Mask : uint8_t {
  Wipe, Blinds, DiagBlinds, Checker, CircleOut, CircleIn, RectOut, RectIn, DiamondOut, DiamondIn,
  CornerCircle, EdgeCircle, DoorsOpen, DoorsClose, Clock, Windmill, Dissolve, RandomBars, Snake,
  LumaSource, LumaTarget
};

struct TEffect {
  Kind kind = Kind::None;
  Mask mask = Mask::Wipe;
  int8_t dx = 0;     // direction of motion (or of the wipe): -1, 0, +1 per axis
  int8_t dy = 0;
  int param = 0;     // band count, cell count, block size ... as the family reads it
  int variant = 0;   // orientation, corner, edge ... as the family reads it
};

TEffect Fx(Kind k, int8_t dx = 0, int8_t dy = 0, int variant = 0, int param = 0) {
  TEffect e;
  e.kind = k;
  e.dx = dx;
  e.dy = dy;
  e.variant = variant;
  e.param = param;
  return e;
}
TEffect Mx(Mask m, int variant = 0, int param = 0, bool soft = false, int8_t dx = 0, int8_t dy = 0) {
  TEffect e = Fx(soft ? Kind::SoftMask : Kind::Mask, dx, dy, variant, param);
  e.mask = m;
  return e;
}

const int8_t kDirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

// The numbered catalogue. The named numbers sit where the output pages expect them; the
// rest are filled in order from the list below, so a number never changes its effect as
// long as this list is only appended to.
std::array<TEffect, kTransitionEffectCount> BuildCatalogue() {
  std::array<TEffect, kTransitionEffectCount> table{};
  table[kEffectAppear] = Fx(Kind::CrossFade);
  table[kEffectShowThenVanish] = Fx(Kind::FadeThrough, 0, 0, 0);
  table[kEffectPushRight] = Fx(Kind::Push, 1, 0);
  table[kEffectPushLeft] = Fx(Kind::Push, -1, 0);
  table[kEffectPushDown] = Fx(Kind::Push, 0, 1);
  table[kEffectUnfoldRight] = Fx(Kind::Unfold, 0, 0, 0);
  table[kEffectUnfoldDown] = Fx(Kind::Unfold, 0, 0, 2);
  table[kEffectUnfoldFourWays] = Fx(Kind::Unfold, 0, 0, 6);

  std::vector<TEffect> rest;
  rest.push_back(Fx(Kind::FadeThrough, 0, 0, 1));  // through white
  rest.push_back(Mx(Mask::LumaSource));
  rest.push_back(Mx(Mask::LumaTarget));
  rest.push_back(Fx(Kind::Push, 0, -1));
  for (const auto& d : kDirs) rest.push_back(Mx(Mask::Wipe, 0, 0, false, d[0], d[1]));
  for (const auto& d : kDirs) rest.push_back(Mx(Mask::Wipe, 0, 0, true, d[0], d[1]));
  for (const auto& d : kDirs) rest.push_back(Fx(Kind::SlideIn, d[0], d[1]));
  for (const auto& d : kDirs) rest.push_back(Fx(Kind::SlideOut, d[0], d[1]));
  for (int v : {1, 3, 4, 5}) rest.push_back(Fx(Kind::Unfold, 0, 0, v));
  for (int v = 0; v < 6; ++v) rest.push_back(Fx(Kind::Squeeze, 0, 0, v));
  rest.push_back(Fx(Kind::ZoomIn));
  rest.push_back(Fx(Kind::ZoomOut));
  for (int n : {4, 6, 8, 12, 16, 24})
    for (int v = 0; v < 2; ++v) rest.push_back(Mx(Mask::Blinds, v, n));
  for (int n : {4, 8, 16})
    for (int v = 0; v < 2; ++v) rest.push_back(Mx(Mask::DiagBlinds, v, n));
  for (int n : {3, 4, 6, 8, 12, 16})
    for (int v = 0; v < 2; ++v) rest.push_back(Mx(Mask::Checker, v, n));
  for (Mask m : {Mask::CircleOut, Mask::CircleIn, Mask::RectOut, Mask::RectIn, Mask::DiamondOut, Mask::DiamondIn})
    rest.push_back(Mx(m));
  rest.push_back(Mx(Mask::CircleOut, 0, 0, true));
  rest.push_back(Mx(Mask::CircleIn, 0, 0, true));
  for (int v = 0; v < 4; ++v) rest.push_back(Mx(Mask::CornerCircle, v));
  for (int v = 0; v < 4; ++v) rest.push_back(Mx(Mask::EdgeCircle, v));
  for (int v = 0; v < 2; ++v) rest.push_back(Mx(Mask::DoorsOpen, v));
  for (int v = 0; v < 2; ++v) rest.push_back(Mx(Mask::DoorsClose, v));
  for (int v = 0; v < 2; ++v) rest.push_back(Fx(Kind::DoorsPush, 0, 0, v));
  for (int v = 0; v < 5; ++v) rest.push_back(Mx(Mask::Clock, v));
  for (int v = 0; v < 2; ++v) rest.push_back(Mx(Mask::Windmill, v, 4));
  for (int b : {1, 2, 3, 4, 6, 8, 12, 16, 24}) rest.push_back(Mx(Mask::Dissolve, 0, b));
  for (int b : {1, 2, 4, 8, 16})
    for (int v = 0; v < 2; ++v) rest.push_back(Mx(Mask::RandomBars, v, b));
  for (int b : {2, 4, 8, 16})
    for (int v = 0; v < 2; ++v) rest.push_back(Fx(Kind::Comb, 0, 0, v, b));
  for (int g : {4, 8, 16})
    for (int v = 0; v < 2; ++v) rest.push_back(Mx(Mask::Snake, v, g));
  rest.push_back(Mx(Mask::Snake, 2, 4));

  size_t next = 0;
  for (int n = 1; n < kTransitionEffectCount && next < rest.size(); ++n)
    if (table[size_t(n)].kind == Kind::None) table[size_t(n)] = rest[next++];
  return table;
}

const std::array<TEffect, kTransitionEffectCount>& Catalogue() {
  static const std::array<TEffect, kTransitionEffectCount> table = BuildCatalogue();
  return table;
}

// A repeatable value in [0, 1) for a block of a dissolve: the same block always dissolves
// at the same moment, so frames do not flicker and tests see the same pictures.
double HashUnit(uint32_t a, uint32_t b, uint32_t salt) {
  uint64_t z = (uint64_t(a) << 32 | b) ^ (uint64_t(salt) * 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return double(z >> 11) * (1.0 / 9007199254740992.0);
}

// Angle of (dx, dy) around the centre: 0 at the top, growing clockwise, in [0, 1).
double ClockAngle(double dx, double dy) {
  double a = std::atan2(dx, -dy) / (2 * std::numbers::pi);
  if (a < 0) a += 1;
  return a >= 1 ? 0 : a;
}

double MaskValue(const TEffect& e, int x, int y, int W, int H, TColor32 s, TColor32 t) {
  const double fx = (x + 0.5) / W, fy = (y + 0.5) / H;  // pixel centres, 0..1
  const double cx = x + 0.5 - W / 2.0, cy = y + 0.5 - H / 2.0;
  switch (e.mask) {
    case Mask::Wipe: {
      double sum = 0;
      int axes = 0;
      if (e.dx != 0) { sum += e.dx > 0 ? fx : 1 - fx; ++axes; }
      if (e.dy != 0) { sum += e.dy > 0 ? fy : 1 - fy; ++axes; }
      return axes ? sum / axes : 0;
    }
    case Mask::Blinds: {
      const int len = e.variant == 0 ? H : W, pos = e.variant == 0 ? y : x;
      const int band = std::max(1, len / e.param);
      return ((pos % band) + 0.5) / band;
    }
    case Mask::DiagBlinds: {
      const int band = std::max(2, (W + H) / e.param);
      const int pos = e.variant == 0 ? x + y : x + (H - 1 - y);
      return ((pos % band) + 0.5) / band;
    }
    case Mask::Checker: {
      const int cell = std::max(1, W / e.param);
      const int parity = ((x / cell) + (y / cell)) & 1;
      const double u = (((e.variant == 0 ? x : y) % cell) + 0.5) / cell;
      return (u + parity) / 2;  // one set of cells fills in the first half, the other in the second
    }
    case Mask::CircleOut: return std::hypot(cx, cy) / std::hypot(W / 2.0, H / 2.0);
    case Mask::CircleIn: return 1 - std::hypot(cx, cy) / std::hypot(W / 2.0, H / 2.0);
    case Mask::RectOut: return std::max(std::fabs(cx) / (W / 2.0), std::fabs(cy) / (H / 2.0));
    case Mask::RectIn: return 1 - std::max(std::fabs(cx) / (W / 2.0), std::fabs(cy) / (H / 2.0));
    case Mask::DiamondOut: return (std::fabs(cx) / (W / 2.0) + std::fabs(cy) / (H / 2.0)) / 2;
    case Mask::DiamondIn: return 1 - (std::fabs(cx) / (W / 2.0) + std::fabs(cy) / (H / 2.0)) / 2;
    case Mask::CornerCircle: {
      const double ox = (e.variant & 1) ? W : 0, oy = (e.variant & 2) ? H : 0;
      return std::hypot(x + 0.5 - ox, y + 0.5 - oy) / std::hypot(double(W), double(H));
    }
    case Mask::EdgeCircle: {
      static const double kEdge[4][2] = {{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}};
      const double ox = kEdge[e.variant][0] * W, oy = kEdge[e.variant][1] * H;
      return std::hypot(x + 0.5 - ox, y + 0.5 - oy) / std::hypot(double(W), double(H));
    }
    case Mask::DoorsOpen:
      return e.variant == 0 ? std::fabs(cx) / (W / 2.0) : std::fabs(cy) / (H / 2.0);
    case Mask::DoorsClose:
      return 1 - (e.variant == 0 ? std::fabs(cx) / (W / 2.0) : std::fabs(cy) / (H / 2.0));
    case Mask::Clock: {
      const double a = ClockAngle(cx, cy);
      switch (e.variant) {
        case 0: return a;                                   // clockwise from twelve
        case 1: return a == 0 ? 0 : 1 - a;                  // counter-clockwise from twelve
        case 2: return std::fmod(a + 0.75, 1.0);            // clockwise from three
        case 3: return a <= 0.5 ? a * 2 : (1 - a) * 2;      // both ways from twelve
        default: {
          const double b = std::fmod(a + 0.5, 1.0);         // both ways from six
          return b <= 0.5 ? b * 2 : (1 - b) * 2;
        }
      }
    }
    case Mask::Windmill: {
      const double a = ClockAngle(cx, cy) * e.param;
      const double f = a - std::floor(a);
      return e.variant == 0 ? f : 1 - f;
    }
    case Mask::Dissolve:
      return HashUnit(uint32_t(x / e.param), uint32_t(y / e.param), uint32_t(e.param));
    case Mask::RandomBars:
      return HashUnit(uint32_t((e.variant == 0 ? y : x) / e.param), 0x5A17u, uint32_t(e.param + 100));
    case Mask::Snake: {
      const int g = e.param;
      const int i = std::min(g - 1, x * g / W), j = std::min(g - 1, y * g / H);
      if (e.variant == 0) return double(j * g + ((j & 1) ? g - 1 - i : i)) / (g * g);
      if (e.variant == 1) return double(i * g + ((i & 1) ? g - 1 - j : j)) / (g * g);
      return double(i + j) / (2 * g - 1);
    }
    case Mask::LumaSource: return (Intensity(s) + 0.5) / 256;
    case Mask::LumaTarget: return (255 - Intensity(t) + 0.5) / 256;
  }
  return 0;
}

// Reads a pixel of a picture that fills the frame; coordinates outside give false.
inline bool At(const TBitmap32& b, int x, int y, TColor32& c) {
  if (x < 0 || y < 0 || x >= b.Width() || y >= b.Height()) return false;
  c = b.Pixel(x, y);
  return true;
}

// The picture b shown stretched over rectangle r of the frame, read at frame pixel (x, y).
inline TColor32 Stretched(const TBitmap32& b, const TRect& r, int x, int y) {
  const int sx = int(int64_t(x - r.Left) * b.Width() / std::max(1, r.Width()));
  const int sy = int(int64_t(y - r.Top) * b.Height() / std::max(1, r.Height()));
  return b.Pixel(std::clamp(sx, 0, b.Width() - 1), std::clamp(sy, 0, b.Height() - 1));
}

// The picture b enlarged by `zoom` (>= 1) around the frame's centre, read at (x, y).
inline TColor32 Zoomed(const TBitmap32& b, double zoom, int x, int y) {
  const double w = b.Width(), h = b.Height();
  const int sx = int(std::floor((x + 0.5 - w / 2) / zoom + w / 2));
  const int sy = int(std::floor((y + 0.5 - h / 2) / zoom + h / 2));
  return b.Pixel(std::clamp(sx, 0, b.Width() - 1), std::clamp(sy, 0, b.Height() - 1));
}

// A rectangle of the frame that grows from an edge or the centre with fraction f (0..1).
TRect GrowingRect(int variant, double f, int W, int H) {
  const int w = int(Round(f * W)), h = int(Round(f * H));
  switch (variant) {
    case 0: return Rect(0, 0, w, H);                       // from the left edge
    case 1: return Rect(W - w, 0, W, H);                   // from the right edge
    case 2: return Rect(0, 0, W, h);                       // from the top edge
    case 3: return Rect(0, H - h, W, H);                   // from the bottom edge
    case 4: return Rect((W - w) / 2, 0, (W - w) / 2 + w, H);  // from the centre, sideways
    case 5: return Rect(0, (H - h) / 2, W, (H - h) / 2 + h);  // from the centre, up and down
    default: return Rect((W - w) / 2, (H - h) / 2, (W - w) / 2 + w, (H - h) / 2 + h);
  }
}

// Mixes f over b by a (0..255) exactly as BlendColor32 does, two channels at a time:
// (f * a + b * (255 - a) + 127) / 255 per channel, the division done as
// (v + (v >> 8) + 1) >> 8, which is exact for every v that can occur here.
inline TColor32 Mix(TColor32 f, TColor32 b, uint32_t a) {
  const uint32_t na = 255 - a;
  uint32_t rb = (f & 0xFF00FFu) * a + (b & 0xFF00FFu) * na + 0x7F007Fu;
  uint32_t ag = ((f >> 8) & 0xFF00FFu) * a + ((b >> 8) & 0xFF00FFu) * na + 0x7F007Fu;
  rb = ((rb + ((rb >> 8) & 0xFF00FFu) + 0x10001u) >> 8) & 0xFF00FFu;
  ag = ((ag + ((ag >> 8) & 0xFF00FFu) + 0x10001u) >> 8) & 0xFF00FFu;
  return rb | (ag << 8);
}

// Runs pixel(x, y, s, t) for every pixel of the frame; one tight loop per family.
template <class F>
void Rows(const TBitmap32& S, const TBitmap32& T, TBitmap32& D, F&& pixel) {
  const int W = T.Width(), H = T.Height();
  for (int y = 0; y < H; ++y) {
    const TColor32* srow = S.ScanLine(y);
    const TColor32* trow = T.ScanLine(y);
    TColor32* drow = D.ScanLine(y);
    for (int x = 0; x < W; ++x) drow[x] = pixel(x, y, srow[x], trow[x]);
  }
}

// The mask of a geometric effect depends only on the frame size, so it is worked out once
// per transition (per thread: the makers may draw on several) instead of once per frame.
const float* MaskTable(int number, const TEffect& e, int W, int H) {
  struct TCache {
    int number = -1, width = 0, height = 0;
    std::vector<float> values;
  };
  thread_local TCache cache;
  if (cache.number != number || cache.width != W || cache.height != H) {
    cache.values.resize(size_t(W) * size_t(H));
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        cache.values[size_t(y) * size_t(W) + size_t(x)] =
            float(std::clamp(MaskValue(e, x, y, W, H, 0, 0), 0.0, 0.999999));
    cache.number = number;
    cache.width = W;
    cache.height = H;
  }
  return cache.values.data();
}

bool PixelMask(const TEffect& e) { return e.mask == Mask::LumaSource || e.mask == Mask::LumaTarget; }

void RenderFrame(int number, const TEffect& e, const TBitmap32& S, const TBitmap32& T, double p, TBitmap32& D) {
  const int W = T.Width(), H = T.Height();
  const int sw = int(Round(p * W)), sh = int(Round(p * H));              // distance moved so far
  const int rw = int(Round((1 - p) * W)), rh = int(Round((1 - p) * H));  // distance still to go
  switch (e.kind) {
    case Kind::None:
      Rows(S, T, D, [](int, int, TColor32, TColor32 t) { return t; });
      return;
    case Kind::CrossFade: {
      const uint32_t a = uint32_t(Round(p * 255));
      Rows(S, T, D, [a](int, int, TColor32 s, TColor32 t) { return Mix(t, s, a); });
      return;
    }
    case Kind::FadeThrough: {
      const TColor32 mid = e.variant == 0 ? clBlack32 : clWhite32;
      if (p < 0.5) {
        const uint32_t a = uint32_t(Round(p * 2 * 255));
        Rows(S, T, D, [=](int, int, TColor32 s, TColor32) { return Mix(mid, s, a); });
      } else {
        const uint32_t a = uint32_t(Round((p * 2 - 1) * 255));
        Rows(S, T, D, [=](int, int, TColor32, TColor32 t) { return Mix(t, mid, a); });
      }
      return;
    }
    case Kind::Mask:
    case Kind::SoftMask: {
      constexpr double kEdge = 0.15;  // width of the soft border, as a part of the way
      const bool soft = e.kind == Kind::SoftMask;
      const float* table = PixelMask(e) ? nullptr : MaskTable(number, e, W, H);
      const auto mask = [&](int x, int y, TColor32 s, TColor32 t) {
        return table ? double(table[size_t(y) * size_t(W) + size_t(x)])
                     : std::clamp(MaskValue(e, x, y, W, H, s, t), 0.0, 0.999999);
      };
      if (!soft) {
        Rows(S, T, D, [&](int x, int y, TColor32 s, TColor32 t) { return mask(x, y, s, t) < p ? t : s; });
      } else {
        Rows(S, T, D, [&](int x, int y, TColor32 s, TColor32 t) {
          const double a = std::clamp((p * (1 + kEdge) - mask(x, y, s, t)) / kEdge, 0.0, 1.0);
          return a <= 0 ? s : a >= 1 ? t : Mix(t, s, uint32_t(Round(a * 255)));
        });
      }
      return;
    }
    case Kind::Push:
      // The old picture moves out by (sw, sh); the new one follows right behind it.
      Rows(S, T, D, [&](int x, int y, TColor32, TColor32) {
        TColor32 c = 0;
        const int px = x - e.dx * sw, py = y - e.dy * sh;
        if (At(S, px, py, c)) return c;
        At(T, px + e.dx * W, py + e.dy * H, c);
        return c;
      });
      return;
    case Kind::SlideIn:
      Rows(S, T, D, [&](int x, int y, TColor32 s, TColor32) {
        TColor32 c;
        return At(T, x + e.dx * rw, y + e.dy * rh, c) ? c : s;
      });
      return;
    case Kind::SlideOut:
      Rows(S, T, D, [&](int x, int y, TColor32, TColor32 t) {
        TColor32 c;
        return At(S, x - e.dx * sw, y - e.dy * sh, c) ? c : t;
      });
      return;
    case Kind::Unfold: {
      const TRect r = GrowingRect(e.variant, p, W, H);
      Rows(S, T, D, [&](int x, int y, TColor32 s, TColor32) {
        return PtInRect(r, Point(x, y)) ? Stretched(T, r, x, y) : s;
      });
      return;
    }
    case Kind::Squeeze: {
      // The old picture is pressed toward an edge (or the centre line) as the new one
      // takes the frame; the variants mirror Unfold's.
      const TRect r = GrowingRect(e.variant, 1 - p, W, H);
      Rows(S, T, D, [&](int x, int y, TColor32, TColor32 t) {
        return PtInRect(r, Point(x, y)) ? Stretched(S, r, x, y) : t;
      });
      return;
    }
    case Kind::ZoomIn: {
      const TRect r = GrowingRect(6, p, W, H);
      Rows(S, T, D, [&](int x, int y, TColor32, TColor32) {
        return PtInRect(r, Point(x, y)) ? Stretched(T, r, x, y) : Zoomed(S, 1 + p, x, y);
      });
      return;
    }
    case Kind::ZoomOut: {
      const TRect r = GrowingRect(6, 1 - p, W, H);
      Rows(S, T, D, [&](int x, int y, TColor32, TColor32) {
        return PtInRect(r, Point(x, y)) ? Stretched(S, r, x, y) : Zoomed(T, 2 - p, x, y);
      });
      return;
    }
    case Kind::Comb:
      // Bands come in from alternate sides like the teeth of two combs.
      Rows(S, T, D, [&](int x, int y, TColor32 s, TColor32) {
        const int dir = (((e.variant == 0 ? y : x) / e.param) & 1) ? -1 : 1;
        TColor32 c;
        const bool in = e.variant == 0 ? At(T, x + dir * rw, y, c) : At(T, x, y + dir * rh, c);
        return in ? c : s;
      });
      return;
    case Kind::DoorsPush: {
      // The old picture splits down the middle and both halves slide apart.
      const int len = e.variant == 0 ? W : H;
      const int half = len / 2, shift = int(Round(p * (len - half)));
      Rows(S, T, D, [&](int x, int y, TColor32, TColor32 t) {
        const int pos = e.variant == 0 ? x : y;
        const int from = pos < half ? pos + shift : pos - shift;
        const bool inside = pos < half ? from < half : from >= half;
        if (!inside) return t;
        return e.variant == 0 ? S.Pixel(from, y) : S.Pixel(x, from);
      });
      return;
    }
  }
}

}  // namespace

void RenderTransition(int effect, const TBitmap32& source, const TBitmap32& target, int progress, TBitmap32& dest) {
  if (target.Empty()) {
    dest.Delete();
    return;
  }
  const int W = target.Width(), H = target.Height();
  progress = std::clamp(progress, 0, kTransitionProgressEnd);
  if (effect <= 0 || effect >= kTransitionEffectCount || progress == kTransitionProgressEnd) {
    dest.SetSize(W, H);
    std::copy_n(target.Bits(), size_t(W) * size_t(H), dest.Bits());
    return;
  }
  // The old picture as large as the new one, so every effect reads both at one place.
  TBitmap32 fitted;
  const TBitmap32* src = &source;
  if (source.Width() != W || source.Height() != H) {
    fitted.SetSize(W, H);
    if (!source.Empty()) {
      TBitmap32 copy(source);
      copy.DrawMode = TDrawMode::dmOpaque;
      copy.Resampler = TResamplerKind::Nearest;
      copy.DrawTo(fitted, fitted.BoundsRect());
    }
    src = &fitted;
  }
  // dest may be the target or the source itself: then the frame is drawn aside first.
  const bool aliased = &dest == &target || &dest == &source;
  TBitmap32 aside;
  TBitmap32& frame = aliased ? aside : dest;
  frame.SetSize(W, H);
  if (progress == 0)
    std::copy_n(src->Bits(), size_t(W) * size_t(H), frame.Bits());
  else
    RenderFrame(effect, Catalogue()[size_t(effect)], *src, target, progress / double(kTransitionProgressEnd), frame);
  if (aliased) {
    dest.SetSize(W, H);
    std::copy_n(aside.Bits(), size_t(W) * size_t(H), dest.Bits());
  }
}

}  // namespace zant
