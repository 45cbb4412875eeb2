#include "Bitmap32.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Arith.h"
#include "Errors.h"
#include "QtPictureMade.h"
#include "SplitRows.h"

namespace zant {

namespace {

// What a user reads when a picture would be larger than the programs make (a canvas, a
// calendar, a resize): the size asked for, in the words the picture readers use.
std::string TooLargeText(int32_t width, int32_t height) {
  return QStringLiteral("사진이 너무 큽니다 (%1 x %2 픽셀).").arg(width).arg(height).toStdString();
}

}  // namespace

QString KoreanCountText(int64_t count) {
  if (count == 0) return QStringLiteral("0");
  // In unsigned arithmetic, so the most negative count has a magnitude too.
  uint64_t rest = count < 0 ? 0 - uint64_t(count) : uint64_t(count);
  static const char* const kUnits[] = {"", "만", "억", "조", "경"};
  QStringList groups;
  for (int unit = 0; rest > 0; ++unit, rest /= 10000)
    if (const uint64_t group = rest % 10000; group > 0)
      groups.prepend(QString::number(group) + QString::fromUtf8(kUnits[unit]));
  return (count < 0 ? QStringLiteral("-") : QString()) + groups.join(QLatin1Char(' '));
}

QString PictureTooLargeText(int64_t width, int64_t height) {
  return QStringLiteral("사진이 너무 큽니다 (%1 x %2 픽셀). 한 변이 %3 픽셀, 전체가 %4 픽셀까지인 사진만 열 수 있습니다")
      .arg(width)
      .arg(height)
      .arg(kMaxBitmapSide)
      .arg(KoreanCountText(kMaxBitmapPixels));
}

bool BitmapSizeAllowed(int64_t width, int64_t height) {
  return width >= 0 && height >= 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
         width * height <= kMaxBitmapPixels;
}

namespace {

// (f * a + b * (255 - a) + 127) / 255 per channel, two channels per 32-bit word (red and
// blue, then alpha and green): each 16-bit lane holds at most 255 * 255 + 127, and
// (v + 1 + (v >> 8)) >> 8 equals v / 255 exactly in that range, so no lane carries into
// the next. Exact for every a from 0 to 255, so loops may call it without branches.
inline TColor32 Mix255(TColor32 f, TColor32 b, uint32_t a) {
  const uint32_t na = 255 - a;
  const uint32_t rb = (f & 0x00FF00FFu) * a + (b & 0x00FF00FFu) * na + 0x007F007Fu;
  const uint32_t ag = ((f >> 8) & 0x00FF00FFu) * a + ((b >> 8) & 0x00FF00FFu) * na + 0x007F007Fu;
  const uint32_t rbq = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  const uint32_t agq = ((ag + 0x00010001u + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  return rbq | (agq << 8);
}

}  // namespace

TColor32 BlendColor32(TColor32 f, TColor32 b, uint32_t a) {
  if (a >= 255) return f;
  if (a == 0) return b;
  return Mix255(f, b, a);
}

TColor32 MergeColor32(TColor32 f, TColor32 b, uint32_t a) {
  if (a >= 255) return SetAlpha(f, 255);
  if (a == 0) return b;
  const uint32_t ba = AlphaComponent(b);
  if (ba == 0) return SetAlpha(f, uint8_t(a));
  // Weight of the target is its alpha scaled by what the source leaves through.
  const uint32_t bw = (ba * (255 - a) + 127) / 255;
  const uint32_t ra = a + bw;
  TColor32 r = ra << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t fc = (f >> shift) & 0xFF;
    const uint32_t bc = (b >> shift) & 0xFF;
    r |= ((fc * a + bc * bw + ra / 2) / ra) << shift;
  }
  return r;
}

// ---------------------------------------------------------------- life cycle

TBitmap32::TBitmap32(int32_t width, int32_t height) { SetSize(width, height); }

TBitmap32::TBitmap32(const TBitmap32& other) { Assign(other); }

TBitmap32& TBitmap32::operator=(const TBitmap32& other) {
  if (this != &other) Assign(other);
  return *this;
}

TBitmap32::TBitmap32(TBitmap32&& other) noexcept
    : FWidth(other.FWidth), FHeight(other.FHeight), FBits(std::move(other.FBits)) {
  CopySettingsFrom(other);
  other.FWidth = other.FHeight = 0;
  other.FBits.clear();
}

TBitmap32& TBitmap32::operator=(TBitmap32&& other) noexcept {
  if (this != &other) {
    FWidth = other.FWidth;
    FHeight = other.FHeight;
    FBits = std::move(other.FBits);
    CopySettingsFrom(other);
    other.FWidth = other.FHeight = 0;
    other.FBits.clear();
  }
  return *this;
}

void TBitmap32::CopySettingsFrom(const TBitmap32& o) {
  DrawMode = o.DrawMode;
  CombineMode = o.CombineMode;
  MasterAlpha = o.MasterAlpha;
  OuterColor = o.OuterColor;
  Resampler = o.Resampler;
  Font = o.Font;
}

bool TBitmap32::SetSize(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) {
    const bool changed = !Empty();
    FWidth = FHeight = 0;
    FBits.clear();
    FBits.shrink_to_fit();
    return changed;
  }
  if (!BitmapSizeAllowed(width, height))
    throw EBitmapSize(TooLargeText(width, height));
  const bool changed = width != FWidth || height != FHeight;
  // The size changes only once the memory is there: a failed resize keeps the picture.
  FBits.assign(size_t(width) * size_t(height), 0);
  FWidth = width;
  FHeight = height;
  return changed;
}

bool TBitmap32::SetSizeUninitialized(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return SetSize(width, height);
  if (!BitmapSizeAllowed(width, height))
    throw EBitmapSize(TooLargeText(width, height));
  const bool changed = width != FWidth || height != FHeight;
  const size_t count = size_t(width) * size_t(height);
  // A larger block is taken fresh rather than grown, which would copy the old pixels.
  if (count > FBits.capacity()) {
    FBits.clear();
    FBits.shrink_to_fit();
    FWidth = FHeight = 0;  // nothing is held now, should the new block not come
  }
  FBits.resize(count);
  FWidth = width;
  FHeight = height;
  return changed;
}

void TBitmap32::Assign(const TBitmap32& source) {
  if (this == &source) return;
  const size_t count = source.FBits.size();
  if (count > FBits.capacity()) {
    // First: a copy that finds no memory leaves this bitmap whole.
    decltype(FBits) bits;
    bits.resize(count);  // uninitialised: every pixel is copied next
    FBits.swap(bits);
  } else {
    FBits.resize(count);
  }
  // A photo is copied by a few threads at once: one core alone cannot keep the memory busy.
  const TColor32* from = source.FBits.data();
  TColor32* to = FBits.data();
  if (source.Empty()) {
    std::copy_n(from, count, to);
  } else {
    const size_t w = size_t(source.FWidth);
    SplitRows(source.FHeight, source.FWidth,
              [&](int32_t y0, int32_t y1) { std::copy(from + y0 * w, from + y1 * w, to + y0 * w); });
  }
  FWidth = source.FWidth;
  FHeight = source.FHeight;
  CopySettingsFrom(source);
}

TColor32 TBitmap32::PixelS(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return 0;
  return Pixel(x, y);
}

void TBitmap32::SetPixelS(int32_t x, int32_t y, TColor32 c) {
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return;
  SetPixel(x, y, c);
}

// ---------------------------------------------------------------- filling

void TBitmap32::Clear(TColor32 color) {
  if (Empty()) return;
  // A photo-sized fill is shared by a few threads, as a copy is (see Assign).
  TColor32* bits = FBits.data();
  const size_t w = size_t(FWidth);
  SplitRows(FHeight, FWidth, [&](int32_t y0, int32_t y1) { std::fill(bits + y0 * w, bits + y1 * w, color); });
}

void TBitmap32::FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor32 color) {
  const TRect r = IntersectRect(TRect{x1, y1, x2, y2}, BoundsRect());
  for (int32_t y = r.Top; y < r.Bottom; ++y) std::fill(ScanLine(y) + r.Left, ScanLine(y) + r.Right, color);
}

void TBitmap32::FillRectTS(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor32 color) {
  const TRect r = IntersectRect(TRect{x1, y1, x2, y2}, BoundsRect());
  const uint32_t a = AlphaComponent(color);
  for (int32_t y = r.Top; y < r.Bottom; ++y) {
    TColor32* p = ScanLine(y);
    for (int32_t x = r.Left; x < r.Right; ++x)
      p[x] = CombineMode == TCombineMode::cmMerge ? MergeColor32(color, p[x], a) : BlendColor32(color, p[x], a);
  }
}

void TBitmap32::FrameRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor32 color) {
  if (x2 <= x1 || y2 <= y1) return;
  HorzLine(x1, y1, x2 - 1, color);
  HorzLine(x1, y2 - 1, x2 - 1, color);
  VertLine(x1, y1, y2 - 1, color);
  VertLine(x2 - 1, y1, y2 - 1, color);
}

// The inclusive ends are clamped to the bitmap first, so "+ 1" cannot overflow at INT32_MAX.
void TBitmap32::HorzLine(int32_t x1, int32_t y, int32_t x2, TColor32 color) {
  if (x1 > x2) std::swap(x1, x2);
  if (y < 0 || y >= FHeight || x2 < 0 || x1 >= FWidth) return;
  FillRect(std::max(x1, 0), y, std::min(x2, FWidth - 1) + 1, y + 1, color);
}

void TBitmap32::VertLine(int32_t x, int32_t y1, int32_t y2, TColor32 color) {
  if (y1 > y2) std::swap(y1, y2);
  if (x < 0 || x >= FWidth || y2 < 0 || y1 >= FHeight) return;
  FillRect(x, std::max(y1, 0), x + 1, std::min(y2, FHeight - 1) + 1, color);
}

void TBitmap32::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor32 color, bool drawLastPixel) {
  if (Empty()) return;
  // A line whose box misses the bitmap draws nothing.
  if (std::max(x1, x2) < 0 || std::max(y1, y2) < 0 || std::min(x1, x2) >= FWidth || std::min(y1, y2) >= FHeight)
    return;
  int64_t ax = x1, ay = y1, bx = x2, by = y2;
  bool drawLast = drawLastPixel;
  // Far longer than the bitmap: cut the line to the bitmap's neighbourhood first, so a
  // line between huge coordinates costs what its visible part costs. Ordinary lines
  // keep their exact Bresenham pixels.
  const int64_t limit = 4 * (int64_t(FWidth) + FHeight) + 64;
  if (std::llabs(bx - ax) > limit || std::llabs(by - ay) > limit) {
    const double margin = 2;
    const double lo[2] = {-margin, -margin}, hi[2] = {FWidth - 1 + margin, FHeight - 1 + margin};
    const double p0[2] = {double(ax), double(ay)}, d[2] = {double(bx - ax), double(by - ay)};
    double t0 = 0, t1 = 1;
    for (int k = 0; k < 2; ++k) {
      if (d[k] == 0) {
        if (p0[k] < lo[k] || p0[k] > hi[k]) return;
        continue;
      }
      double ta = (lo[k] - p0[k]) / d[k], tb = (hi[k] - p0[k]) / d[k];
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(t0, ta);
      t1 = std::min(t1, tb);
    }
    if (t0 > t1) return;
    if (t1 < 1) drawLast = true;  // the cut end lies outside anyway
    bx = int64_t(std::nearbyint(p0[0] + d[0] * t1));
    by = int64_t(std::nearbyint(p0[1] + d[1] * t1));
    ax = int64_t(std::nearbyint(p0[0] + d[0] * t0));
    ay = int64_t(std::nearbyint(p0[1] + d[1] * t0));
  }
  const int64_t dx = std::llabs(bx - ax), dy = -std::llabs(by - ay);
  const int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
  int64_t err = dx + dy;
  int64_t x = ax, y = ay;
  while (true) {
    const bool last = x == bx && y == by;
    if ((!last || drawLast) && x >= 0 && y >= 0 && x < FWidth && y < FHeight) SetPixel(int32_t(x), int32_t(y), color);
    if (last) break;
    const int64_t e2 = 2 * err;
    if (e2 >= dy) { err += dy; x += sx; }
    if (e2 <= dx) { err += dx; y += sy; }
  }
}

void TBitmap32::ResetAlpha(uint8_t alpha) {
  const TColor32 a = TColor32(alpha) << 24;
  for (TColor32& p : FBits) p = (p & 0x00FFFFFFu) | a;
}

// ---------------------------------------------------------------- drawing

namespace {

// v / 255 rounded down, exact for v up to 255 * 255 + 127.
inline uint32_t Div255(uint32_t v) { return (v + 1 + (v >> 8)) >> 8; }

// Rows are handled in runs of this many pixels: a run that is wholly transparent (or
// wholly key colour) is skipped, a wholly opaque run is copied, the rest is mixed
// without branches.
constexpr int32_t kRun = 16;

// Puts rows of source pixels onto target pixels by the source's settings.
class Combiner {
 public:
  explicit Combiner(const TBitmap32& s)
      : FMode(s.DrawMode), FCombine(s.CombineMode), FMaster(s.MasterAlpha), FKey(s.OuterColor & 0x00FFFFFFu) {}

  bool Opaque() const { return FMode == TDrawMode::dmOpaque; }

  void PutRow(const TColor32* s, TColor32* d, int32_t n) const {
    switch (FMode) {
      case TDrawMode::dmOpaque:
        std::copy_n(s, n, d);
        return;
      case TDrawMode::dmTransparent:
        KeyRow(s, d, n);
        return;
      case TDrawMode::dmBlend:
        if (FCombine == TCombineMode::cmMerge) {
          MergeRow(s, d, n);
        } else {
          BlendRow(s, d, n);
        }
        return;
    }
  }

 private:
  // EffectiveAlpha without the division; with master 255 it gives the pixel's own alpha.
  uint32_t AlphaOf(TColor32 p) const { return Div255((p >> 24) * FMaster + 127); }

  void BlendRow(const TColor32* s, TColor32* d, int32_t n) const {
    for (int32_t i = 0; i < n; i += kRun) {
      const int32_t m = std::min(kRun, n - i);
      uint32_t all = 0xFF000000u, any = 0;
      for (int32_t k = 0; k < m; ++k) {
        all &= s[i + k];
        any |= s[i + k];
      }
      if (FMaster == 0 || (any >> 24) == 0) continue;
      if (FMaster == 255 && (all >> 24) == 255) {
        std::copy_n(s + i, m, d + i);
        continue;
      }
      MixRun(s + i, d + i, m);
    }
  }

  // Mix255 byte by byte: every sum fits 16 bits, which vectorises better than two
  // channels per 32-bit word.
  void MixRun(const TColor32* s, TColor32* d, int32_t m) const {
    const uint8_t* sb = reinterpret_cast<const uint8_t*>(s);
    uint8_t* db = reinterpret_cast<uint8_t*>(d);
    for (int32_t k = 0; k < m; ++k) {
      const uint16_t a = uint16_t(AlphaOf(s[k])), na = uint16_t(255 - a);
      for (int32_t c = 0; c < 4; ++c) {
        const uint16_t v = uint16_t(uint16_t(sb[4 * k + c] * a) + uint16_t(db[4 * k + c] * na) + 127);
        db[4 * k + c] = uint8_t((v + 1 + (v >> 8)) >> 8);
      }
    }
  }

  void MergeRow(const TColor32* s, TColor32* d, int32_t n) const {
    for (int32_t i = 0; i < n; ++i) {
      const uint32_t a = AlphaOf(s[i]);
      if (a != 0) d[i] = MergeColor32(s[i], d[i], a);
    }
  }

  void KeyRow(const TColor32* s, TColor32* d, int32_t n) const {
    for (int32_t i = 0; i < n; i += kRun) {
      const int32_t m = std::min(kRun, n - i);
      uint32_t differs = 0;
      for (int32_t k = 0; k < m; ++k) differs |= (s[i + k] ^ FKey) & 0x00FFFFFFu;
      if (differs != 0) KeyRun(s + i, d + i, m);
    }
  }

  void KeyRun(const TColor32* s, TColor32* d, int32_t m) const {
    for (int32_t k = 0; k < m; ++k) d[k] = ((s[k] ^ FKey) & 0x00FFFFFFu) != 0 ? s[k] : d[k];
  }

  TDrawMode FMode;
  TCombineMode FCombine;
  uint32_t FMaster;
  TColor32 FKey;
};

// Linear interpolation a -> b by w / 256, rounded, on each byte: out = (a * (256 - w) +
// b * w + 128) >> 8. The bytes are the channels of whole pixels, so w holds one weight per
// byte (a pixel's weight four times). Every sum stays within 16 bits.
void LerpBytes(const uint8_t* a, const uint8_t* b, const uint16_t* w, uint8_t* out, size_t count) {
  for (size_t j = 0; j < count; ++j)
    out[j] = uint8_t((uint16_t(a[j] * uint16_t(256 - w[j])) + uint16_t(b[j] * w[j]) + 128) >> 8);
}

// The same with one weight for every byte.
void LerpBytes(const uint8_t* a, const uint8_t* b, uint32_t w, uint8_t* out, size_t count) {
  const uint16_t wa = uint16_t(256 - w), wb = uint16_t(w);
  for (size_t j = 0; j < count; ++j) out[j] = uint8_t((uint16_t(a[j] * wa) + uint16_t(b[j] * wb) + 128) >> 8);
}

inline double CubicWeight(double t) {
  // Catmull-Rom (a = -0.5)
  t = std::fabs(t);
  if (t < 1) return (1.5 * t - 2.5) * t * t + 1;
  if (t < 2) return ((-0.5 * t + 2.5) * t - 4) * t + 2;
  return 0;
}

// Asks for the cache lines of a source row that the next target row will read. Only for
// rows that are not next to the last one read: pictures reduced by more than half jump
// over rows, where the processor's own prefetching starts afresh on every row.
inline void Prefetch(const TColor32* p, int32_t count) {
#if defined(__GNUC__)
  for (int32_t i = 0; i < count; i += 16) __builtin_prefetch(p + i);
#else
  (void)p;
  (void)count;
#endif
}

// Rounds half away from zero and clamps to 0..255 (what lround and a clamp give) without
// the library call. In this range the whole part and the fraction are exact.
inline TColor32 RoundToByte(double v) {
  if (!(v >= 0.5)) return 0;
  if (v >= 254.5) return 255;
  const int32_t whole = int32_t(v);
  return TColor32(whole + (v - whole >= 0.5 ? 1 : 0));
}

// The target pixels a drawing into a floating destination rectangle sets: columns
// X0..X1 - 1 and rows Y0..Y1 - 1, the pixels whose centres fall inside it and inside the
// clip.
struct TTargetSpan {
  int64_t X0 = 0, X1 = 0, Y0 = 0, Y1 = 0;
  int32_t N = 0;                  // X1 - X0
  double ScaleX = 0, ScaleY = 0;  // source pixels per target pixel, across and down
};

// Maps the destination rectangle d of a source of sourceW x sourceH onto the target
// pixels inside area (the clip, already cut to the target). False when no pixel centre
// falls inside both, or d is empty or not finite.
bool MapToTarget(const TFloatRect& d, int32_t sourceW, int32_t sourceH, const TRect& area, TTargetSpan& span) {
  const double dw = d.Right - d.Left, dh = d.Bottom - d.Top;
  if (!(dw > 0) || !(dh > 0) || !std::isfinite(dw) || !std::isfinite(dh) || area.IsEmpty()) return false;
  // Clamped before the conversion: a far-away rectangle must not overflow it.
  const auto firstCentre = [](double edge, int32_t lo, int32_t hi) {
    return int64_t(std::clamp(std::ceil(edge - 0.5), double(lo), double(hi)));
  };
  span.X0 = firstCentre(d.Left, area.Left, area.Right);
  span.X1 = firstCentre(d.Right, area.Left, area.Right);
  span.Y0 = firstCentre(d.Top, area.Top, area.Bottom);
  span.Y1 = firstCentre(d.Bottom, area.Top, area.Bottom);
  span.N = int32_t(span.X1 - span.X0);
  span.ScaleX = sourceW / dw;
  span.ScaleY = sourceH / dh;
  return span.X1 > span.X0 && span.Y1 > span.Y0;
}

// Draws the window w of source (a rectangle inside it, read as if it were the whole
// picture: taps beyond its edges take its edge pixels) stretched into d on the span's
// pixels, each taking its nearest source pixel: copied as it is for an opaque source,
// else combined by its draw mode.
void DrawNearest(const TBitmap32& source, const TRect& w, TBitmap32& target, const TFloatRect& d,
                 const TTargetSpan& span) {
  const Combiner c(source);
  std::vector<TColor32> row(size_t(span.N), 0);
  std::vector<int32_t> xs(static_cast<size_t>(span.N));
  for (int32_t i = 0; i < span.N; ++i) {
    const double sx = (span.X0 + i + 0.5 - d.Left) * span.ScaleX;
    xs[size_t(i)] = w.Left + std::clamp<int32_t>(int32_t(std::floor(sx)), 0, w.Width() - 1);
  }
  const auto sourceRow = [&](int64_t py) {
    return w.Top + std::clamp<int32_t>(int32_t(std::floor((py + 0.5 - d.Top) * span.ScaleY)), 0, w.Height() - 1);
  };
  for (int64_t py = span.Y0; py < span.Y1; ++py) {
    const int32_t sy = sourceRow(py);
    const TColor32* s = source.ScanLine(sy);
    if (py + 1 < span.Y1) {
      const int32_t next = sourceRow(py + 1);
      if (next > sy + 1) Prefetch(source.ScanLine(next) + xs.front(), xs.back() - xs.front() + 1);
    }
    TColor32* d = target.ScanLine(int32_t(py)) + span.X0;
    if (source.DrawMode == TDrawMode::dmOpaque) {
      for (int32_t i = 0; i < span.N; ++i) d[i] = s[xs[size_t(i)]];
      continue;
    }
    for (int32_t i = 0; i < span.N; ++i) row[size_t(i)] = s[xs[size_t(i)]];
    c.PutRow(row.data(), d, span.N);
  }
}

// The same, each pixel mixed from the four source pixels around its centre (bilinear,
// in bytes with weights of 1/256).
void DrawLinear(const TBitmap32& source, const TRect& w, TBitmap32& target, const TFloatRect& d,
                const TTargetSpan& span) {
  const Combiner c(source);
  std::vector<TColor32> row(size_t(span.N), 0);
  // Separable: each source row is first mixed across (per-column pair and weight, the
  // weight repeated for the four bytes of a pixel), then two such rows are mixed down.
  // Upscaling reuses a mixed row for several target rows.
  const size_t count = static_cast<size_t>(span.N);
  std::vector<int32_t> xa(count), xb(count);
  std::vector<uint16_t> xw(count * 4);
  for (int32_t i = 0; i < span.N; ++i) {
    const double sx = std::clamp((span.X0 + i + 0.5 - d.Left) * span.ScaleX - 0.5, 0.0, double(w.Width() - 1));
    const int32_t ix = int32_t(sx);
    xa[size_t(i)] = w.Left + ix;
    xb[size_t(i)] = w.Left + std::min(ix + 1, w.Width() - 1);
    std::fill_n(&xw[size_t(i) * 4], 4, uint16_t((sx - ix) * 256 + 0.5));
  }
  std::vector<TColor32> left(count), right(count), upper(count), lower(count);
  int32_t upperRow = -1, lowerRow = -1;
  // sy and the rows below count from the window's top.
  const auto mixAcross = [&](int32_t sy, std::vector<TColor32>& out) {
    const TColor32* s = source.ScanLine(w.Top + sy);
    for (int32_t i = 0; i < span.N; ++i) {
      left[size_t(i)] = s[xa[size_t(i)]];
      right[size_t(i)] = s[xb[size_t(i)]];
    }
    LerpBytes(reinterpret_cast<const uint8_t*>(left.data()), reinterpret_cast<const uint8_t*>(right.data()),
              xw.data(), reinterpret_cast<uint8_t*>(out.data()), size_t(span.N) * 4);
  };
  const auto sourceY = [&](int64_t py) {
    return std::clamp((py + 0.5 - d.Top) * span.ScaleY - 0.5, 0.0, double(w.Height() - 1));
  };
  const int32_t spanLeft = xa.front(), spanWidth = xb.back() - xa.front() + 1;
  for (int64_t py = span.Y0; py < span.Y1; ++py) {
    const double sy = sourceY(py);
    const int32_t iy = int32_t(sy);
    const int32_t iy1 = std::min(iy + 1, w.Height() - 1);
    const uint32_t yw = uint32_t((sy - iy) * 256 + 0.5);
    if (py + 1 < span.Y1) {
      const int32_t next = int32_t(sourceY(py + 1));
      if (next > iy1 + 1) Prefetch(source.ScanLine(w.Top + next) + spanLeft, spanWidth);
      if (next > iy && next + 1 < w.Height()) Prefetch(source.ScanLine(w.Top + next + 1) + spanLeft, spanWidth);
    }
    if (upperRow != iy) {
      if (lowerRow == iy) {
        std::swap(upper, lower);
        std::swap(upperRow, lowerRow);
      } else {
        mixAcross(iy, upper);
        upperRow = iy;
      }
    }
    TColor32* out = target.ScanLine(int32_t(py)) + span.X0;
    const TColor32* mixed = upper.data();
    if (yw != 0) {  // a weight of 0 gives the upper row unchanged
      if (lowerRow != iy1) {
        mixAcross(iy1, lower);
        lowerRow = iy1;
      }
      TColor32* dest = c.Opaque() ? out : row.data();
      LerpBytes(reinterpret_cast<const uint8_t*>(upper.data()), reinterpret_cast<const uint8_t*>(lower.data()), yw,
                reinterpret_cast<uint8_t*>(dest), size_t(span.N) * 4);
      if (c.Opaque()) continue;
      mixed = row.data();
    }
    c.PutRow(mixed, out, span.N);
  }
}

// The same, each pixel mixed from the sixteen source pixels around its centre (bicubic).
void DrawBicubic(const TBitmap32& source, const TRect& w, TBitmap32& target, const TFloatRect& d,
                 const TTargetSpan& span) {
  const Combiner c(source);
  std::vector<TColor32> row(size_t(span.N), 0);
  // Bicubic (Catmull-Rom), 4 x 4 taps clamped at the edges.
  std::vector<int32_t> xi(size_t(span.N) * 4);
  std::vector<double> xwt(size_t(span.N) * 4);
  for (int32_t i = 0; i < span.N; ++i) {
    const double sx = (span.X0 + i + 0.5 - d.Left) * span.ScaleX - 0.5;
    const int32_t ix = int32_t(std::floor(sx));
    for (int k = 0; k < 4; ++k) {
      xi[size_t(i) * 4 + k] = w.Left + std::clamp(ix - 1 + k, 0, w.Width() - 1);
      xwt[size_t(i) * 4 + k] = CubicWeight(sx - (ix - 1 + k));
    }
  }
  // Source rows as doubles per channel, only the columns the taps reach, kept in a ring
  // of four so that each row is converted once however many target rows use it. The sums
  // run in the same order as tap by tap on the pixels, so the results are the same.
  const int32_t firstColumn = xi.front(), columns = xi.back() - firstColumn + 1;
  std::vector<double> converted(size_t(columns) * 16);
  int32_t convertedRow[4] = {-1, -1, -1, -1};
  const auto convertedLine = [&](int32_t sy) {
    double* line = converted.data() + size_t(sy & 3) * size_t(columns) * 4;
    if (convertedRow[sy & 3] != sy) {
      const TColor32* s = source.ScanLine(sy) + firstColumn;
      for (int32_t x = 0; x < columns; ++x)
        for (int ch = 0; ch < 4; ++ch) line[size_t(x) * 4 + size_t(ch)] = double((s[x] >> (8 * ch)) & 0xFF);
      convertedRow[sy & 3] = sy;
    }
    return static_cast<const double*>(line);
  };
  for (int i = 0; i < span.N * 4; ++i) xi[size_t(i)] = (xi[size_t(i)] - firstColumn) * 4;
  for (int64_t py = span.Y0; py < span.Y1; ++py) {
    const double sy = (py + 0.5 - d.Top) * span.ScaleY - 0.5;
    const int32_t iy = int32_t(std::floor(sy));
    const double* rows[4];
    double yw[4];
    for (int k = 0; k < 4; ++k) {
      rows[k] = convertedLine(w.Top + std::clamp(iy - 1 + k, 0, w.Height() - 1));
      yw[k] = CubicWeight(sy - (iy - 1 + k));
    }
    for (int32_t i = 0; i < span.N; ++i) {
      double acc[4] = {0, 0, 0, 0};
      const int32_t* taps = &xi[size_t(i) * 4];
      const double* weights = &xwt[size_t(i) * 4];
      for (int ky = 0; ky < 4; ++ky) {
        for (int kx = 0; kx < 4; ++kx) {
          const double w = yw[ky] * weights[kx];
          const double* p = rows[ky] + taps[kx];
          for (int ch = 0; ch < 4; ++ch) acc[ch] += w * p[ch];
        }
      }
      TColor32 out = 0;
      for (int ch = 0; ch < 4; ++ch) out |= RoundToByte(acc[ch]) << (8 * ch);
      row[size_t(i)] = out;
    }
    c.PutRow(row.data(), target.ScanLine(int32_t(py)) + span.X0, span.N);
  }
}


// Draws the window w of source stretched into d, on the target pixels inside clip, by the
// source's resampler.
void DrawWindow(const TBitmap32& source, const TRect& w, TBitmap32& target, const TFloatRect& d, const TRect& clip) {
  TTargetSpan span;
  if (!MapToTarget(d, w.Width(), w.Height(), IntersectRect(clip, target.BoundsRect()), span)) return;
  switch (source.Resampler) {
    case TResamplerKind::Nearest: DrawNearest(source, w, target, d, span); break;
    case TResamplerKind::Linear: DrawLinear(source, w, target, d, span); break;
    default: DrawBicubic(source, w, target, d, span); break;
  }
}
}  // namespace

void TBitmap32::DrawTo(TBitmap32& target, int32_t x, int32_t y) const {
  DrawTo(target, x, y, BoundsRect());
}

void TBitmap32::DrawTo(TBitmap32& target, int32_t x, int32_t y, const TRect& sourceRect) const {
  TRect src = IntersectRect(sourceRect, BoundsRect());
  if (src.IsEmpty() || target.Empty()) return;
  if (&target == this) {
    // Drawing a bitmap onto itself reads pixels it has already overwritten: use a copy.
    const TBitmap32 copy(*this);
    copy.DrawTo(target, x, y, sourceRect);
    return;
  }
  // Move the destination with whatever the source clip cut from the left and top.
  const int64_t dx = int64_t(x) + (int64_t(src.Left) - sourceRect.Left);
  const int64_t dy = int64_t(y) + (int64_t(src.Top) - sourceRect.Top);
  int64_t x0 = std::max<int64_t>(dx, 0), y0 = std::max<int64_t>(dy, 0);
  int64_t x1 = std::min<int64_t>(dx + src.Width(), target.Width());
  int64_t y1 = std::min<int64_t>(dy + src.Height(), target.Height());
  if (x1 <= x0 || y1 <= y0) return;
  const Combiner c(*this);
  const int32_t n = int32_t(x1 - x0);
  for (int64_t ty = y0; ty < y1; ++ty) {
    const TColor32* s = ScanLine(int32_t(src.Top + (ty - dy))) + (src.Left + (x0 - dx));
    c.PutRow(s, target.ScanLine(int32_t(ty)) + x0, n);
  }
}

void TBitmap32::DrawTo(TBitmap32& target, const TRect& destRect) const {
  DrawTo(target, destRect, BoundsRect());
}

void TBitmap32::DrawTo(TBitmap32& target, const TRect& destRect, const TRect& sourceRect) const {
  if (destRect.IsEmpty() || sourceRect.IsEmpty()) return;
  // Sizes in 64 bits: rectangles may span nearly the whole int32 range.
  const int64_t dw = int64_t(destRect.Right) - destRect.Left, dh = int64_t(destRect.Bottom) - destRect.Top;
  const int64_t sw = int64_t(sourceRect.Right) - sourceRect.Left, sh = int64_t(sourceRect.Bottom) - sourceRect.Top;
  if (dw == sw && dh == sh) {
    DrawTo(target, destRect.Left, destRect.Top, sourceRect);
    return;
  }
  const TRect src = IntersectRect(sourceRect, BoundsRect());
  if (src.IsEmpty()) return;
  // Shrink the destination in proportion to what was cut from the source.
  const double sx = double(dw) / double(sw);
  const double sy = double(dh) / double(sh);
  const TFloatRect dst{destRect.Left + (double(src.Left) - sourceRect.Left) * sx,
                       destRect.Top + (double(src.Top) - sourceRect.Top) * sy,
                       destRect.Left + (double(src.Right) - sourceRect.Left) * sx,
                       destRect.Top + (double(src.Bottom) - sourceRect.Top) * sy};
  if (src == BoundsRect() || &target == this) {
    // Onto itself the part is drawn from a copy, which the drawing cannot overwrite.
    if (src == BoundsRect()) {
      DrawTo(target, dst, target.BoundsRect());
    } else {
      TBitmap32 part;
      part.CopySettingsFrom(*this);
      part.SetSize(src.Width(), src.Height());
      for (int32_t yy = 0; yy < src.Height(); ++yy)
        std::copy_n(ScanLine(src.Top + yy) + src.Left, src.Width(), part.ScanLine(yy));
      part.DrawTo(target, dst, target.BoundsRect());
    }
  } else {
    // The part is read where it lies, as if it were the whole picture: a repaint of a
    // piece of a large photo costs no copy of that piece.
    DrawWindow(*this, src, target, dst, target.BoundsRect());
  }
}

void TBitmap32::DrawTo(TBitmap32& target, const TFloatRect& d, const TRect& clip) const {
  if (Empty() || target.Empty()) return;
  if (&target == this) {
    const TBitmap32 copy(*this);
    copy.DrawTo(target, d, clip);
    return;
  }
  DrawWindow(*this, BoundsRect(), target, d, clip);
}

void TBitmap32::Tile(const TRect& destRect, const TBitmap32& source) {
  if (source.Empty()) return;
  const TRect area = IntersectRect(destRect, BoundsRect());
  if (area.IsEmpty()) return;
  const int64_t w = source.Width(), h = source.Height();
  // Start at the first tile that reaches the visible area, however far away destRect begins.
  const int64_t x0 = destRect.Left + (int64_t(area.Left) - destRect.Left) / w * w;
  const int64_t y0 = destRect.Top + (int64_t(area.Top) - destRect.Top) / h * h;
  for (int64_t y = y0; y < area.Bottom; y += h) {
    for (int64_t x = x0; x < area.Right; x += w) {
      // Clip the tile itself to destRect so nothing spills over its right or bottom.
      const int32_t l = int32_t(std::max<int64_t>(x, area.Left)), t = int32_t(std::max<int64_t>(y, area.Top));
      const int32_t r = int32_t(std::min<int64_t>(x + w, area.Right)), b = int32_t(std::min<int64_t>(y + h, area.Bottom));
      source.DrawTo(*this, l, t, TRect{int32_t(l - x), int32_t(t - y), int32_t(r - x), int32_t(b - y)});
    }
  }
}

// ---------------------------------------------------------------- turns and flips

namespace {
void Finish(TBitmap32& self, TBitmap32* target, TBitmap32&& result) {
  if (target) {
    *target = std::move(result);
  } else {
    self = std::move(result);
  }
}
}  // namespace

void TBitmap32::RotateClockwise90(TBitmap32* target) {
  TBitmap32 r;
  r.CopySettingsFrom(*this);
  r.SetSize(FHeight, FWidth);
  for (int32_t y = 0; y < FHeight; ++y) {
    const TColor32* s = ScanLine(y);
    for (int32_t x = 0; x < FWidth; ++x) r.SetPixel(FHeight - 1 - y, x, s[x]);
  }
  Finish(*this, target, std::move(r));
}

void TBitmap32::RotateCounterClockwise90(TBitmap32* target) {
  TBitmap32 r;
  r.CopySettingsFrom(*this);
  r.SetSize(FHeight, FWidth);
  for (int32_t y = 0; y < FHeight; ++y) {
    const TColor32* s = ScanLine(y);
    for (int32_t x = 0; x < FWidth; ++x) r.SetPixel(y, FWidth - 1 - x, s[x]);
  }
  Finish(*this, target, std::move(r));
}

void TBitmap32::Rotate180(TBitmap32* target) {
  TBitmap32 r(*this);
  std::reverse(r.FBits.begin(), r.FBits.end());
  Finish(*this, target, std::move(r));
}

void TBitmap32::FlipHorz(TBitmap32* target) {
  TBitmap32 r(*this);
  for (int32_t y = 0; y < FHeight; ++y) std::reverse(r.ScanLine(y), r.ScanLine(y) + FWidth);
  Finish(*this, target, std::move(r));
}

void TBitmap32::FlipVert(TBitmap32* target) {
  TBitmap32 r(*this);
  for (int32_t y = 0; y < FHeight / 2; ++y) std::swap_ranges(r.ScanLine(y), r.ScanLine(y) + FWidth, r.ScanLine(FHeight - 1 - y));
  Finish(*this, target, std::move(r));
}

// ---------------------------------------------------------------- QImage

QImage TBitmap32::View() {
  if (Empty()) return QImage();
  return QImage(reinterpret_cast<uchar*>(FBits.data()), FWidth, FHeight, FWidth * 4, QImage::Format_ARGB32);
}

void TBitmap32::AssignFromQImage(const QImage& image) {
  if (image.isNull()) {
    SetSize(0, 0);
    return;
  }
  // A conversion Qt found no memory for is a shortage: the picture stays as it was.
  const QImage src = MadePicture([&] { return image.convertToFormat(QImage::Format_ARGB32); });
  SetSize(src.width(), src.height());
  for (int32_t y = 0; y < FHeight; ++y)
    std::copy_n(reinterpret_cast<const TColor32*>(src.constScanLine(y)), FWidth, ScanLine(y));
}

QImage TBitmap32::ToQImage() const {
  if (Empty()) return QImage();
  QImage out = NewPicture(FWidth, FHeight, QImage::Format_ARGB32);
  for (int32_t y = 0; y < FHeight; ++y) std::copy_n(ScanLine(y), FWidth, reinterpret_cast<TColor32*>(out.scanLine(y)));
  return out;
}

QImage TBitmap32::ToRgbQImage() const {
  if (Empty()) return QImage();
  QImage out = NewPicture(FWidth, FHeight, QImage::Format_RGB888);
  for (int32_t y = 0; y < FHeight; ++y) {
    const TColor32* s = ScanLine(y);
    uchar* d = out.scanLine(y);
    for (int32_t x = 0; x < FWidth; ++x, d += 3) {
      d[0] = RedComponent(s[x]);
      d[1] = GreenComponent(s[x]);
      d[2] = BlueComponent(s[x]);
    }
  }
  return out;
}

}  // namespace zant
