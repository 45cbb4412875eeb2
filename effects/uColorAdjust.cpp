#include "uColorAdjust.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#if defined(__SSE2__) && !defined(ZANT_PORTABLE_EFFECTS)
#include <emmintrin.h>
#endif

#include "Arith.h"
#include "EffectsSupport.h"
#include "uBlendModes.h"
#include "uPixelEffects.h"

namespace zant {
namespace {

// Red, green and blue through one table; alpha 255.
void MapRGB(TBitmap32& bitmap, const TLookupTable& table) { ApplyChannelLUTs(bitmap, bitmap, table, table, table); }

// The tables keep each step's value as a 32-bit float and compute between the steps in
// extended precision; entries near a half depend on both.
float StepOfRamp(int i) { return float(Extended(i) / 255); }

uint8_t TableEntry(float t) { return uint8_t(Clamp255(int(Round(Extended(t) * 255)))); }

TLookupTable BrightnessTable(double amount) {
  TLookupTable table;
  for (int i = 0; i < 256; ++i) {
    const float t = float(Extended(StepOfRamp(i)) + Extended(amount));
    table[i] = TableEntry(t);
  }
  return table;
}

TLookupTable ContrastTable(double amount) {
  TLookupTable table;
  for (int i = 0; i < 256; ++i) {
    const float t = float((Extended(amount) + 1) * (Extended(StepOfRamp(i)) - 0.5L) + 0.5L);
    table[i] = TableEntry(t);
  }
  return table;
}

TLookupTable GammaTable(double gamma) {
  const Extended g = std::clamp(Extended(gamma), 0.0L, 5.0L);
  TLookupTable table;
  for (int i = 0; i < 256; ++i) {
    const float t = StepOfRamp(i);  // i / 255 never leaves 0..1
    // A zero exponent gives 1 even for a zero base, so gamma 0 maps everything to 255.
    const float p = g == 0 ? 1.0f : float(std::pow(Extended(t), g));
    table[i] = TableEntry(p);
  }
  return table;
}

// Dividers for every divisor the HSL conversion meets (1 .. 1530).
const TDivisor* HSLDivisors() {
  static const std::vector<TDivisor> divisors = [] {
    std::vector<TDivisor> d(1531);
    for (uint32_t i = 1; i < d.size(); ++i) d[i] = TDivisor(i);
    return d;
  }();
  return divisors.data();
}

TLookupTable IdentityTable() {
  TLookupTable table;
  for (int i = 0; i < 256; ++i) table[i] = uint8_t(i);
  return table;
}

#if defined(__SSE2__) && !defined(ZANT_PORTABLE_EFFECTS)
// The HSL adjustment works on eight pixels at a time in 16-bit lanes, every step in
// arithmetic: no tables to build on each call and no lookups that wait on the cache.

__m128i Select(__m128i mask, __m128i a, __m128i b) {
  return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// n div d in each lane for 0 <= n <= 65535 and 1 <= d <= 1530, through single-precision
// division. Both are whole numbers the float holds exactly and the quotient is at most
// 255; a quotient that is not whole lies at least 1/d below the next whole number, far
// more than the float's rounding step there (under 256 x 2^-24), so cutting the rounded
// quotient gives n div d.
__m128i DivideLanes(__m128i n, __m128i d) {
  const __m128i zero = _mm_setzero_si128();
  const __m128 low = _mm_div_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(n, zero)), _mm_cvtepi32_ps(_mm_unpacklo_epi16(d, zero)));
  const __m128 high = _mm_div_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(n, zero)), _mm_cvtepi32_ps(_mm_unpackhi_epi16(d, zero)));
  return _mm_packs_epi32(_mm_cvttps_epi32(low), _mm_cvttps_epi32(high));
}

// x div 255 in each lane for 0 <= x <= 65535: x x 32897 / 2^23 exceeds x / 255 by less
// than 257 x 127 / 2^23 < 1/255, too little to reach the next whole number.
__m128i Divide255(__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(int16_t(32897))), 7); }

struct THSLOffsets {
  // Hue offsets count modulo 256; offsets beyond 256 clamp the same as 256 does, and
  // keep the sums within 16 bits.
  THSLOffsets(int dH, int dS, int dL)
      : Hue(_mm_set1_epi16(int16_t(dH & 0xFF))),
        Saturation(_mm_set1_epi16(int16_t(std::clamp(dS, -256, 256)))),
        Lightness(_mm_set1_epi16(int16_t(std::clamp(dL, -256, 256)))) {}
  __m128i Hue, Saturation, Lightness;
};

// Hue, saturation and lightness of eight pixels after the offsets.
struct THSLEight {
  __m128i H, S, L;
};

inline THSLEight AdjustedHSLOfEight(const TColor32* in, const THSLOffsets& offsets) {
  const __m128i p0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const __m128i p1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4));
  // Three rounds of byte interleaving sort the bytes by channel: blue of pixels 0..7,
  // then green, then red, then alpha.
  const __m128i a0 = _mm_unpacklo_epi8(p0, p1), a1 = _mm_unpackhi_epi8(p0, p1);
  const __m128i b0 = _mm_unpacklo_epi8(a0, a1), b1 = _mm_unpackhi_epi8(a0, a1);
  const __m128i blueGreen = _mm_unpacklo_epi8(b0, b1), redAlpha = _mm_unpackhi_epi8(b0, b1);
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), top = _mm_set1_epi16(255);
  const __m128i r = _mm_unpacklo_epi8(redAlpha, zero);
  const __m128i g = _mm_unpackhi_epi8(blueGreen, zero);
  const __m128i b = _mm_unpacklo_epi8(blueGreen, zero);
  const __m128i mx = _mm_max_epi16(_mm_max_epi16(r, g), b);
  const __m128i mn = _mm_min_epi16(_mm_min_epi16(r, g), b);
  const __m128i sum = _mm_add_epi16(mx, mn), delta = _mm_sub_epi16(mx, mn);
  // Saturation: (max - min) x 255 div (max + min) below lightness 128, else div
  // (510 - max - min), which is the smaller of the two divisors either way. Greys
  // divide 0 by at least 1.
  const __m128i saturationDivisor = _mm_max_epi16(_mm_min_epi16(sum, _mm_sub_epi16(_mm_set1_epi16(510), sum)), one);
  const __m128i s = DivideLanes(_mm_sub_epi16(_mm_slli_epi16(delta, 8), delta), saturationDivisor);
  // Hue: the base of the largest channel (red first, then green) plus or minus the
  // difference of the other two x 255 div (6 (max - min)), cut toward zero.
  const __m128i redTop = _mm_cmpeq_epi16(r, mx);
  const __m128i greenTop = _mm_andnot_si128(redTop, _mm_cmpeq_epi16(g, mx));
  const __m128i base = _mm_or_si128(_mm_and_si128(greenTop, _mm_set1_epi16(85)),
                                    _mm_andnot_si128(_mm_or_si128(redTop, greenTop), _mm_set1_epi16(170)));
  const __m128i diff = Select(redTop, _mm_sub_epi16(g, b), Select(greenTop, _mm_sub_epi16(b, r), _mm_sub_epi16(r, g)));
  const __m128i sign = _mm_srai_epi16(diff, 15);
  const __m128i size = _mm_sub_epi16(_mm_xor_si128(diff, sign), sign);
  const __m128i hueDivisor = _mm_max_epi16(_mm_mullo_epi16(delta, _mm_set1_epi16(6)), one);
  const __m128i step = DivideLanes(_mm_sub_epi16(_mm_slli_epi16(size, 8), size), hueDivisor);
  const __m128i hue = _mm_add_epi16(base, _mm_sub_epi16(_mm_xor_si128(step, sign), sign));
  // A negative hue has 510 added, which modulo 256 is 2 taken away.
  const __m128i below = _mm_srai_epi16(hue, 15);
  const __m128i h = _mm_and_si128(_mm_add_epi16(_mm_add_epi16(hue, offsets.Hue), _mm_add_epi16(below, below)), top);
  const __m128i l2 = _mm_min_epi16(_mm_max_epi16(_mm_add_epi16(_mm_srli_epi16(sum, 1), offsets.Lightness), zero), top);
  const __m128i s2 = _mm_min_epi16(_mm_max_epi16(_mm_add_epi16(s, offsets.Saturation), zero), top);
  return THSLEight{h, s2, l2};
}

// Writes the colours of eight HSL triples with alpha 255 to out[0..7].
inline void WriteEight(const THSLEight& hsl, TColor32* out) {
  const __m128i h = hsl.H, s2 = hsl.S, l2 = hsl.L, top = _mm_set1_epi16(255);
  // The way back: top value v = l + w and bottom m = l - w, where w is l x s div 256
  // up to lightness 127 (l x (256 + s) div 256 less l) and s - l x s div 255 above.
  const __m128i ls = _mm_mullo_epi16(l2, s2);
  const __m128i w = Select(_mm_cmpgt_epi16(l2, _mm_set1_epi16(127)), _mm_sub_epi16(s2, Divide255(ls)), _mm_srli_epi16(ls, 8));
  const __m128i m = _mm_sub_epi16(l2, w), span = _mm_add_epi16(w, w);
  // The sector is h x 6 div 256, its fraction h x 6 mod 256: the rising channel gets
  // m + f, the falling one v - f, with f = span x fraction div 256. Sector k begins at
  // hue 256 k / 6 rounded up.
  const __m128i f = _mm_srli_epi16(_mm_mullo_epi16(span, _mm_and_si128(_mm_mullo_epi16(h, _mm_set1_epi16(6)), top)), 8);
  const __m128i falling = _mm_sub_epi16(span, f);
  const __m128i from1 = _mm_cmpgt_epi16(h, _mm_set1_epi16(42)), from2 = _mm_cmpgt_epi16(h, _mm_set1_epi16(85));
  const __m128i from3 = _mm_cmpgt_epi16(h, _mm_set1_epi16(127)), from4 = _mm_cmpgt_epi16(h, _mm_set1_epi16(170));
  const __m128i from5 = _mm_cmpgt_epi16(h, _mm_set1_epi16(213));
  // Red is full in sectors 5 and 0, falls in 1, rises in 4; green full in 1 and 2, falls
  // in 3, rises in 0; blue full in 3 and 4, falls in 5, rises in 2.
  const __m128i r2 = _mm_add_epi16(m, _mm_or_si128(_mm_andnot_si128(_mm_andnot_si128(from5, from1), span),
                                                   _mm_or_si128(_mm_and_si128(_mm_andnot_si128(from2, from1), falling),
                                                                _mm_and_si128(_mm_andnot_si128(from5, from4), f))));
  const __m128i g2 = _mm_add_epi16(m, _mm_or_si128(_mm_and_si128(_mm_andnot_si128(from3, from1), span),
                                                   _mm_or_si128(_mm_and_si128(_mm_andnot_si128(from4, from3), falling),
                                                                _mm_andnot_si128(from1, f))));
  const __m128i b2 = _mm_add_epi16(m, _mm_or_si128(_mm_and_si128(_mm_andnot_si128(from5, from3), span),
                                                   _mm_or_si128(_mm_and_si128(from5, falling),
                                                                _mm_and_si128(_mm_andnot_si128(from3, from2), f))));
  const __m128i greenBlue = _mm_or_si128(_mm_slli_epi16(g2, 8), b2);
  const __m128i alphaRed = _mm_or_si128(r2, _mm_set1_epi16(int16_t(0xFF00)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(greenBlue, alphaRed));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(greenBlue, alphaRed));
}

void AdjustHSLRow(TColor32* p, int32_t w, const THSLOffsets& offsets) {
  // A stretch of the row goes to HSL first and back after: the groups of each half do
  // not wait for each other, so the processor overlaps several groups' long chains of
  // steps instead of running one group's to the end before starting the next.
  constexpr int32_t kGroups = 8;
  THSLEight hsl[kGroups];
  const int32_t whole = w / 8;
  for (int32_t first = 0; first < whole; first += kGroups) {
    const int32_t n = std::min(kGroups, whole - first);
    TColor32* q = p + 8 * first;
    for (int32_t k = 0; k < n; ++k) hsl[k] = AdjustedHSLOfEight(q + 8 * k, offsets);
    for (int32_t k = 0; k < n; ++k) WriteEight(hsl[k], q + 8 * k);
  }
  const int32_t x = 8 * whole;
  if (x < w) {
    // The last few pixels go through the same steps from a padded copy.
    TColor32 rest[8] = {};
    std::copy(p + x, p + w, rest);
    WriteEight(AdjustedHSLOfEight(rest, offsets), rest);
    std::copy_n(rest, w - x, p + x);
  }
}
#else
// Every division and branch of the two conversions, looked up: the hue step by
// (max - min, difference), the top value and the bottom of the way back by (max, min),
// which give the lightness and the saturation, and the sector, its fraction and the
// channels' roles by the adjusted hue.
class THSLTables {
 public:
  THSLTables(int dH, int dS, int dL) : FStep(65536), FBack(65536) {
    const TDivisor* divisors = HSLDivisors();
    for (int mx = 0; mx < 256; ++mx)
      for (int mn = 0; mn <= mx; ++mn) {
        const int l = (mx + mn) / 2;
        const int s = mx == mn ? 0 : int(divisors[l < 128 ? mx + mn : 510 - mx - mn].Divide(uint32_t(mx - mn) * 255));
        const int l2 = Clamp255(l + dL), s2 = Clamp255(s + dS);
        const int v = l2 <= 127 ? (l2 * (256 + s2)) >> 8 : l2 + s2 - (l2 * s2) / 255;
        // v is 0 only for lightness 0, where every channel comes out 0 as well.
        FBack[size_t(mx) * 256 + size_t(mn)] = TBack{int16_t(v), int16_t(2 * l2 - v)};
      }
    // The middle channel's distance from the other two is at most max - min.
    for (int delta = 1; delta < 256; ++delta)
      for (int diff = 0; diff <= delta; ++diff)
        FStep[size_t(delta) * 256 + size_t(diff)] = uint8_t(divisors[6 * delta].Divide(uint32_t(diff) * 255));
    static const uint8_t kRoles[6][3] = {{0, 2, 1}, {3, 0, 1}, {1, 0, 2}, {1, 3, 0}, {2, 1, 0}, {0, 1, 3}};
    for (int h = 0; h < 256; ++h) {
      const int h6 = 6 * ((h + dH) & 0xFF);
      const uint8_t* roles = kRoles[h6 >> 8];
      FSectors[h] = THueSector{uint8_t(h6 & 0xFF), roles[0], roles[1], roles[2]};
    }
  }

  void AdjustRow(TColor32* p, int32_t w) const {
    for (int32_t x = 0; x < w; ++x) {
      const int r = RedComponent(p[x]), g = GreenComponent(p[x]), b = BlueComponent(p[x]);
      const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
      const bool redTop = r == mx, greenTop = !redTop && g == mx;
      const int base = redTop ? 0 : greenTop ? 85 : 170;
      const int diff = redTop ? g - b : greenTop ? b - r : r - g;
      const int q = FStep[size_t(mx - mn) * 256 + size_t(diff < 0 ? -diff : diff)];
      int hue = base + (diff < 0 ? -q : q);
      hue = hue < 0 ? hue + 510 : hue;
      const TBack vm = FBack[size_t(mx) * 256 + size_t(mn)];
      const THueSector sector = FSectors[uint8_t(hue)];
      const int f = ((vm.V - vm.M) * sector.Fraction) >> 8;
      const int values[4] = {vm.V, vm.M, vm.M + f, vm.V - f};
      p[x] = 0xFF000000u | (TColor32(uint8_t(values[sector.Red])) << 16) |
             (TColor32(uint8_t(values[sector.Green])) << 8) | TColor32(uint8_t(values[sector.Blue]));
    }
  }

 private:
  struct TBack {
    int16_t V, M;
  };
  struct THueSector {
    uint8_t Fraction, Red, Green, Blue;  // roles: 0 top, 1 bottom, 2 rising, 3 falling
  };
  std::vector<uint8_t> FStep;
  std::vector<TBack> FBack;  // by (max, min): lightness and saturation follow from them
  THueSector FSectors[256];
};
#endif

}  // namespace

void AdjustRGB(TBitmap32& bitmap, int dR, int dG, int dB) {
  if (bitmap.Empty()) return;
  TLookupTable red, green, blue;
  for (int i = 0; i < 256; ++i) {
    red[i] = uint8_t(Clamp255(i + dR));
    green[i] = uint8_t(Clamp255(i + dG));
    blue[i] = uint8_t(Clamp255(i + dB));
  }
  ApplyChannelLUTs(bitmap, bitmap, red, green, blue);
}

void Color32ToHSL(TColor32 color, uint8_t& h, uint8_t& s, uint8_t& l) {
  const int r = RedComponent(color);
  const int g = GreenComponent(color);
  const int b = BlueComponent(color);
  const int mx = std::max({r, g, b});
  const int mn = std::min({r, g, b});
  l = uint8_t((mx + mn) / 2);
  if (mx == mn) {
    h = 0;
    s = 0;
    return;
  }
  const TDivisor* divisors = HSLDivisors();
  const int delta = mx - mn;
  // S = D div (Max + Min) or D div (510 - Max - Min) with D = (Max - Min) x 255.
  s = uint8_t(divisors[l < 128 ? mx + mn : 510 - mx - mn].Divide(uint32_t(delta) * 255));
  // The hue step diff x 65025 div (6 D) is the same fraction as diff x 255 div (6 delta);
  // it is cut toward zero.
  auto step = [&](int diff) {
    const int q = int(divisors[6 * delta].Divide(uint32_t(diff < 0 ? -diff : diff) * 255));
    return diff < 0 ? -q : q;
  };
  int hue;
  if (r == mx)
    hue = step(g - b);
  else if (g == mx)
    hue = 85 + step(b - r);
  else
    hue = 170 + step(r - g);
  if (hue < 0) hue += 510;
  h = uint8_t(hue);
}

TColor32 HSLToColor32(int h, int s, int l) {
  h &= 0xFF;
  const int v = l <= 127 ? (l * (256 + s)) >> 8 : l + s - (l * s) / 255;
  if (v <= 0) return 0;
  const int m = 2 * l - v;
  const int h6 = 6 * h;
  const int f = ((v - m) * (h6 & 0xFF)) >> 8;
  const int m1 = m + f;
  const int m2 = v - f;
  int r, g, b;
  switch (h6 >> 8) {
    case 0: r = v; g = m1; b = m; break;
    case 1: r = m2; g = v; b = m; break;
    case 2: r = m; g = v; b = m1; break;
    case 3: r = m; g = m2; b = v; break;
    case 4: r = m1; g = m; b = v; break;
    default: r = v; g = m; b = m2; break;
  }
  return Color32(uint8_t(r), uint8_t(g), uint8_t(b), 0);
}

void AdjustHSL(TBitmap32& bitmap, int dH, int dS, int dL) {
  if (bitmap.Empty()) return;
  const int32_t w = bitmap.Width(), h = bitmap.Height();
#if defined(__SSE2__) && !defined(ZANT_PORTABLE_EFFECTS)
  const THSLOffsets offsets(dH, dS, dL);
  auto adjustRow = [&](TColor32* p) { AdjustHSLRow(p, w, offsets); };
#else
  const THSLTables tables(dH, dS, dL);
  auto adjustRow = [&](TColor32* p) { tables.AdjustRow(p, w); };
#endif
  // Rows go out in small blocks to whichever thread is free; each row is rewritten on its own.
  constexpr int32_t kBlock = 16;
  const int32_t blocks = h / kBlock + (h % kBlock != 0 ? 1 : 0);
  RunInTurns(blocks, int64_t(w) * kBlock * 8, [&](int32_t k) {
    const int32_t y0 = k * kBlock, y1 = y0 + std::min(kBlock, h - y0);
    for (int32_t y = y0; y < y1; ++y) adjustRow(bitmap.ScanLine(y));
  });
  bitmap.Changed();
}

void RGBToCMYK(uint8_t r, uint8_t g, uint8_t b, uint8_t& c, uint8_t& m, uint8_t& y, uint8_t& k) {
  c = uint8_t(255 - r);
  m = uint8_t(255 - g);
  y = uint8_t(255 - b);
  k = std::min({c, m, y});
  if (k > 0) {
    c = uint8_t(c - k);
    m = uint8_t(m - k);
    y = uint8_t(y - k);
  }
}

void CMYKToRGB(uint8_t c, uint8_t m, uint8_t y, uint8_t k, uint8_t& r, uint8_t& g, uint8_t& b) {
  r = c + k > 254 ? 0 : uint8_t(255 - c - k);
  g = m + k > 254 ? 0 : uint8_t(255 - m - k);
  b = y + k > 254 ? 0 : uint8_t(255 - y - k);
}

void AdjustCMYK(TBitmap32& bitmap, int dC, int dM, int dK, int dY) {
  if (bitmap.Empty()) return;
  // Each output channel depends only on its own input channel and on K = 255 - max(R,
  // G, B), so one table per channel indexed by (K, channel) replaces the conversions.
  std::vector<uint8_t> tables(3 * 65536);
  const int offsets[3] = {dC, dM, dY};
  for (int ch = 0; ch < 3; ++ch)
    for (int k = 0; k < 256; ++k)
      for (int v = 0; v <= 255 - k; ++v) {
        uint8_t c, m, y, key, r, g, b;
        RGBToCMYK(uint8_t(v), uint8_t(255 - k), uint8_t(255 - k), c, m, y, key);  // key = k
        CMYKToRGB(uint8_t(Clamp255(c + offsets[ch])), 0, 0, uint8_t(Clamp255(key + dK)), r, g, b);
        tables[size_t(ch) * 65536 + size_t(k) * 256 + size_t(v)] = r;
      }
  const uint8_t* tr = tables.data();
  const uint8_t* tg = tr + 65536;
  const uint8_t* tb = tg + 65536;
  TColor32* p = bitmap.Bits();
  RunOnPixels(bitmap.Width(), bitmap.Height(), 4, [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      const uint32_t r = RedComponent(p[i]), g = GreenComponent(p[i]), b = BlueComponent(p[i]);
      const size_t row = size_t(255 - std::max({r, g, b})) * 256;
      p[i] = 0xFF000000u | (TColor32(tr[row + r]) << 16) | (TColor32(tg[row + g]) << 8) | tb[row + b];
    }
  });
  bitmap.Changed();
}

void AdjustBrightness(TBitmap32& bitmap, double amount) {
  if (!bitmap.Empty()) MapRGB(bitmap, BrightnessTable(amount));
}

void AdjustContrast(TBitmap32& bitmap, double amount) {
  if (!bitmap.Empty()) MapRGB(bitmap, ContrastTable(amount));
}

void AdjustGamma(TBitmap32& bitmap, double gamma) {
  if (!bitmap.Empty()) MapRGB(bitmap, GammaTable(gamma));
}

void FillLevelRamp(TLookupTable& table, uint8_t loIndex, uint8_t loValue, uint8_t hiIndex,
                   uint8_t hiValue) {
  const int n = hiIndex - loIndex;
  if (n == 0) return;
  // 16.16 fixed point; the +1 lets the ramp reach its top value before the last entry.
  const int32_t step = (hiValue - loValue + 1) * 65536 / n;
  int32_t acc = loValue * 65536;
  for (int k = loIndex; k < hiIndex; ++k) {
    table[k] = uint8_t(uint32_t(acc) >> 16);
    acc += step;
  }
  table[hiIndex] = hiValue;
}

void ApplyChannelLUTs(TBitmap32& dst, const TBitmap32& src, const TLookupTable& redLut,
                      const TLookupTable& greenLut, const TLookupTable& blueLut) {
  const size_t n = src.PixelCount();
  if (n == 0) return;
  if (dst.PixelCount() < n) dst.SetSize(src.Width(), src.Height());
  const TColor32* s = src.Bits();
  TColor32* d = dst.Bits();
  // Pixel i of src maps to pixel i of dst (dst may be larger), so rows can be split.
  RunOnPixels(src.Width(), src.Height(), 3, [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      const TColor32 c = s[i];
      d[i] = 0xFF000000u | (TColor32(redLut[(c >> 16) & 0xFF]) << 16) |
             (TColor32(greenLut[(c >> 8) & 0xFF]) << 8) | blueLut[c & 0xFF];
    }
  });
  dst.Changed();
}

void AutoLevels(TBitmap32& bitmap) {
  const size_t n = bitmap.PixelCount();
  if (n == 0) return;
  // Per-byte minimum and maximum over 16-byte groups (four pixels) in stripes of rows on
  // the processor's cores, then per channel.
  uint8_t lo[16], hi[16];
  std::fill(std::begin(lo), std::end(lo), 255);
  std::fill(std::begin(hi), std::end(hi), 0);
  std::mutex merge;
  const TColor32* p = bitmap.Bits();
  RunOnPixels(bitmap.Width(), bitmap.Height(), 1, [&](size_t begin, size_t end) {
    uint8_t slo[16], shi[16];
    std::fill(std::begin(slo), std::end(slo), 255);
    std::fill(std::begin(shi), std::end(shi), 0);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(p + begin);
    const size_t groups = (end - begin) / 4;
#if defined(__SSE2__) && !defined(ZANT_PORTABLE_EFFECTS)
    __m128i vlo = _mm_set1_epi8(char(0xFF)), vhi = _mm_setzero_si128();
    for (size_t i = 0; i < groups; ++i) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * i));
      vlo = _mm_min_epu8(vlo, v);
      vhi = _mm_max_epu8(vhi, v);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(slo), vlo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(shi), vhi);
#else
    for (size_t i = 0; i < groups; ++i)
      for (int j = 0; j < 16; ++j) {
        slo[j] = std::min(slo[j], bytes[16 * i + size_t(j)]);
        shi[j] = std::max(shi[j], bytes[16 * i + size_t(j)]);
      }
#endif
    for (size_t i = begin + groups * 4; i < end; ++i)
      for (int j = 0; j < 4; ++j) {
        slo[j] = std::min(slo[j], uint8_t(p[i] >> (8 * j)));
        shi[j] = std::max(shi[j], uint8_t(p[i] >> (8 * j)));
      }
    const std::lock_guard<std::mutex> hold(merge);
    for (int j = 0; j < 16; ++j) {
      lo[j] = std::min(lo[j], slo[j]);
      hi[j] = std::max(hi[j], shi[j]);
    }
  });
  // Byte j of a pixel holds blue (0), green (1), red (2) and alpha (3).
  auto channelMin = [&](int j) { return std::min({lo[j], lo[j + 4], lo[j + 8], lo[j + 12]}); };
  auto channelMax = [&](int j) { return std::max({hi[j], hi[j + 4], hi[j + 8], hi[j + 12]}); };
  const uint8_t minB = channelMin(0), minG = channelMin(1), minR = channelMin(2);
  const uint8_t maxB = channelMax(0), maxG = channelMax(1), maxR = channelMax(2);
  if (minR == 0 && minG == 0 && minB == 0 && maxR == 255 && maxG == 255 && maxB == 255) return;
  // A channel with one value everywhere gets no ramp; starting from the identity keeps
  // that value instead of leaving the entry undefined.
  TLookupTable red = IdentityTable(), green = IdentityTable(), blue = IdentityTable();
  FillLevelRamp(red, minR, 0, maxR, 255);
  FillLevelRamp(green, minG, 0, maxG, 255);
  FillLevelRamp(blue, minB, 0, maxB, 255);
  ApplyChannelLUTs(bitmap, bitmap, red, green, blue);
}

void AutoContrast(TBitmap32& bitmap) {
  if (bitmap.Empty()) return;
  TLookupTable table;
  for (int i = 0; i < 256; ++i) table[i] = uint8_t(std::max(i - 10, 0));
  MapRGB(bitmap, table);
}

void ApplyBBoshasy(TBitmap32& bitmap, int amount, int kind) {
  if (bitmap.Empty() || amount == 0) return;
  AdjustBrightness(bitmap, 0.1);
  TBitmap32 glow(bitmap);
  Blur(glow, amount / 5);
  static const char* const kModes[] = {"average", "lightest", "multiply"};
  if (kind >= 0 && kind <= 2) BlendByName(glow, bitmap, QString::fromLatin1(kModes[kind]));
  AdjustBrightness(bitmap, 0.05);
  AdjustContrast(bitmap, 0.1);
  bitmap.Changed();
}

}  // namespace zant
