// Twist and FishEye: every pixel is rewritten from a bilinear sample at its source point
// in a copy of the unchanged picture, by the stepwise form or the vector forms held equal
// to it, in tiles on the processor's cores.
#include "uWarpEffects.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#if defined(__SSE2__) && !defined(ZANT_PORTABLE_EFFECTS)
#include <emmintrin.h>
#endif

#include "EffectsSupport.h"

namespace zant {
namespace {

constexpr double kHalfPi = 1.5707964;  // the effects' own rounded quarter turn

// The unchanged picture the warps sample while they rewrite the bitmap, with dividers
// for wrapping far points onto it.
struct TWarpSource {
  const TColor32* Bits;
  int32_t W, H;
  TDivisor DivW, DivH;
};

// Source points can lie far outside the picture: they are truncated in 64 bits so far
// points still wrap correctly, and held at a bound beyond that range (not-a-number at 0).
double HoldPoint(double v) {
  constexpr double kLimit = 4.0e18;  // a whole number, exact as double and as int64
  if (v != v) return 0;
  return std::clamp(v, -kLimit, kLimit);
}

// i mod size for i >= 0; a multiply instead of a divide while i fits 31 bits.
int64_t Remainder(int64_t i, int32_t size, const TDivisor& divisor) {
  if (i < (int64_t(1) << 31)) return i - int64_t(divisor.Divide(uint32_t(i))) * size;
  return i % size;
}

// Brings an index into 0..size-1 the way the sampler wraps it (negative indexes fold
// from the far edge), and gives its neighbour index.
void WrapIndex(int64_t i, int32_t size, const TDivisor& divisor, int32_t& index, int32_t& next) {
  if (i < 0)
    i = size - Remainder(-i, size, divisor) - 1;
  else if (i > size - 1)
    i = Remainder(i, size, divisor);
  index = int32_t(i);
  next = index + 1 < size ? index + 1 : size - index - 1;
}

// Weights of index i and i + 1 along one axis for the coordinate v truncated to i; below
// 0 the truncation went up, and the weights follow it.
void AxisWeights(double v, int64_t i, double& w0, double& w1) {
  if (v >= 0) {
    w1 = v - double(i);
    w0 = 1 - w1;
  } else {
    w0 = double(i) - v;
    w1 = 1 - w0;
  }
}

// Where a bilinear sample of the picture at (sx, sy) reads, and with which weights.
// Points outside the picture wrap round; for negative coordinates the weights follow the
// truncated index.
struct TSamplePoint {
  int32_t X0, X1, Y0, Y1;
  double W00, W10, W01, W11;
};

TSamplePoint LocateSample(const TWarpSource& src, double sx, double sy) {
  sx = HoldPoint(sx);
  sy = HoldPoint(sy);
  int64_t ix = int64_t(sx), iy = int64_t(sy);
  double wx0, wx1, wy0, wy1;
  AxisWeights(sx, ix, wx0, wx1);
  AxisWeights(sy, iy, wy0, wy1);
  TSamplePoint point;
  WrapIndex(ix, src.W, src.DivW, point.X0, point.X1);
  WrapIndex(iy, src.H, src.DivH, point.Y0, point.Y1);
  point.W00 = wx0 * wy0;
  point.W10 = wx1 * wy0;
  point.W01 = wx0 * wy1;
  point.W11 = wx1 * wy1;
  return point;
}

TColor32 SourcePixel(const TWarpSource& src, int32_t x, int32_t y) { return src.Bits[size_t(y) * size_t(src.W) + size_t(x)]; }

// The sample itself; the result is opaque.
TColor32 SampleBilinear(const TWarpSource& src, const TSamplePoint& point) {
  const TColor32 c00 = SourcePixel(src, point.X0, point.Y0), c10 = SourcePixel(src, point.X1, point.Y0);
  const TColor32 c01 = SourcePixel(src, point.X0, point.Y1), c11 = SourcePixel(src, point.X1, point.Y1);
  auto channel = [&](int shift) {
    const double v = double((c00 >> shift) & 0xFF) * point.W00 + double((c10 >> shift) & 0xFF) * point.W10 +
                     double((c01 >> shift) & 0xFF) * point.W01 + double((c11 >> shift) & 0xFF) * point.W11;
    return TColor32(Clamp255(int(RoundHalfEven(v))));  // v lies within 0..255
  };
  return 0xFF000000u | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

[[maybe_unused]] void Prefetch(const TColor32* p) {
#if defined(__SSE2__) && !defined(ZANT_PORTABLE_EFFECTS)
  _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_T0);
#else
  (void)p;
#endif
}

// The source point of the pixel at offset (dx, dy) and distance r > 0 from the centre,
// step by step in the order of operations that fixes the result to the last bit. The
// faster forms further down must give the same pixels; where they cannot be sure of
// that, they ask these.
void TwistPoint(double dx, double dy, double r, float cx, float cy, int amount, double& sx, double& sy) {
  double a;
  if (dx != 0) {
    a = std::atan(dy / dx);
    if (dx < 0) a = double(a + std::numbers::pi_v<Extended>);
  } else {
    a = dy > 0 ? kHalfPi : -kHalfPi;
  }
  const double b = a - r / amount + kHalfPi;
  sx = cx + r * std::cos(b);
  sy = cy + r * std::sin(b);
}

constexpr Extended kFloatMax = std::numeric_limits<float>::max();

void FishEyePoint(double dx, double dy, double r, float cx, float cy, float k, double& sx, double& sy) {
  // o is -r / k, kept in extended precision: the pixels near the centre depend on how
  // (1 - r / k) - 1 rounds, and the tests pin them; the
  // point lands on the far side of the centre at distance k^2 / (2r), which for small r
  // lies far outside the picture (the sampler wraps it).
  Extended o = (1 - Extended(r) / k) - 1;
  if (o == 0) o = 1;
  const float u = float(std::clamp((1 / o) * (Extended(k) / 2), -kFloatMax, kFloatMax));
  sx = cx + dx * u / r;
  sy = cy + dy * u / r;
}

#if defined(__SSE2__) && !defined(ZANT_PORTABLE_EFFECTS)
// a div size for 0 <= a < 2^31 in 32-bit lanes: a times ceil(2^Shift / size) shifted
// down by Shift = 31 + ceil(log2 size). The factor's excess over 2^Shift / size is below
// 1, so the product's excess over a / size stays below 1 / size: never a whole step.
struct TLaneDivider {
  explicit TLaneDivider(int32_t size) {
    while ((int64_t(1) << (Shift - 31)) < size) ++Shift;
    Factor = uint32_t(((uint64_t(1) << Shift) + uint64_t(size) - 1) / uint64_t(size));
  }
  uint32_t Factor = 0;
  int Shift = 31;
};

#endif

// One warp: its source, centre and parameters, and the bounds its fast forms keep to.
struct TWarp {
  TWarpSource Src{nullptr, 0, 0, TDivisor(), TDivisor()};
  float Cx = 0, Cy = 0;
  bool IsTwist = false;
  int Amount = 0;            // Twist
  double InvAmount = 0;      // Twist: 1 / amount
  double PointSlack = 0;     // Twist: how far a fast point may lie from the stepwise one
  double TieSlack = 0;       // Twist: how far a channel's weighted sum may then lie from its own
  double AxisCos = 0, AxisSin = 0;  // Twist: cos and sin of the rounded pi/2
  float K = 1;               // FishEye: the lens size k
  double NegHalfKK = 0;      // FishEye: -k^2 / 2, exact in a double
  double NearLimit = 0;      // FishEye: nearer the centre than this, the stepwise form decides
  float QuickSlack = 0;      // how far a colour sum in floats may lie from the same in doubles
  int32_t MirrorX = 0, MirrorY = 0;  // pixel (x, y) lies opposite (MirrorX - x, MirrorY - y)
#if defined(__SSE2__) && !defined(ZANT_PORTABLE_EFFECTS)
  TLaneDivider LaneW{1}, LaneH{1};
#endif
};

// A pixel by the stepwise form.
TColor32 StepwisePixel(const TWarp& warp, int32_t x, int32_t y) {
  const double dx = x - double(warp.Cx), dy = y - double(warp.Cy);
  const double r = std::sqrt(dx * dx + dy * dy);
  double sx = warp.Cx, sy = warp.Cy;
  if (r != 0) {
    if (warp.IsTwist)
      TwistPoint(dx, dy, r, warp.Cx, warp.Cy, warp.Amount, sx, sy);
    else
      FishEyePoint(dx, dy, r, warp.Cx, warp.Cy, warp.K, sx, sy);
  }
  return SampleBilinear(warp.Src, LocateSample(warp.Src, sx, sy));
}

// The warps go in square tiles of pixels, a row of a tile at a time (see WarpTile).
constexpr int32_t kTile = 64;

#if defined(__SSE2__) && !defined(ZANT_PORTABLE_EFFECTS)

// Coefficients (-1)^i / (2i)! (Cos) and (-1)^i / (2i + 1)! (Sin) for i = 1 .. 8, each
// twice over for the two lanes of a vector.
constexpr int kTaylorTerms = 8;
struct TTaylor {
  alignas(16) double Sin[kTaylorTerms][2];
  alignas(16) double Cos[kTaylorTerms][2];
};
constexpr TTaylor MakeTaylor() {
  TTaylor taylor{};
  double factorial = 1;  // up to 17!, exact in a double
  for (int i = 1; i <= kTaylorTerms; ++i) {
    factorial *= 2 * i;
    taylor.Cos[i - 1][0] = taylor.Cos[i - 1][1] = (i % 2 ? -1 : 1) / factorial;
    factorial *= 2 * i + 1;
    taylor.Sin[i - 1][0] = taylor.Sin[i - 1][1] = (i % 2 ? -1 : 1) / factorial;
  }
  return taylor;
}
constexpr TTaylor kTaylor = MakeTaylor();

// sin and cos of two angles at once, to within a few units in the last place for angles
// of up to 50,000 or so. The quarter turns come off in three steps: pi/2 is split into
// parts of 37, 37 and 53 bits, so the first two products with the turn count are exact.
void SinCos(__m128d phi, __m128d& sinPhi, __m128d& cosPhi) {
  constexpr double kQuarter1 = 0x1.921fb54440000p+0, kQuarter2 = 0x1.68c234c4c0000p-39,
                   kQuarter3 = 0x1.98a2e03707345p-77;
  const __m128i turns = _mm_cvtpd_epi32(_mm_mul_pd(phi, _mm_set1_pd(2 / std::numbers::pi)));
  const __m128d n = _mm_cvtepi32_pd(turns);
  __m128d t = _mm_sub_pd(phi, _mm_mul_pd(n, _mm_set1_pd(kQuarter1)));
  t = _mm_sub_pd(t, _mm_mul_pd(n, _mm_set1_pd(kQuarter2)));
  t = _mm_sub_pd(t, _mm_mul_pd(n, _mm_set1_pd(kQuarter3)));
  // Taylor series on |t| <= pi/4 (a little more where the turn count rounded up): the
  // first terms left out are below 1e-18. The sums go in pairs of terms (Estrin's
  // scheme), which shortens the chain of dependent steps to a third of Horner's.
  const __m128d z = _mm_mul_pd(t, t), z2 = _mm_mul_pd(z, z), z4 = _mm_mul_pd(z2, z2);
  auto pair = [&](const double* a, const double* b) { return _mm_add_pd(_mm_load_pd(a), _mm_mul_pd(_mm_load_pd(b), z)); };
  const TTaylor& k = kTaylor;
  const __m128d sinTerms =
      _mm_add_pd(_mm_add_pd(pair(k.Sin[0], k.Sin[1]), _mm_mul_pd(pair(k.Sin[2], k.Sin[3]), z2)),
                 _mm_mul_pd(_mm_add_pd(pair(k.Sin[4], k.Sin[5]), _mm_mul_pd(pair(k.Sin[6], k.Sin[7]), z2)), z4));
  const __m128d cosTerms =
      _mm_add_pd(_mm_add_pd(pair(k.Cos[1], k.Cos[2]), _mm_mul_pd(pair(k.Cos[3], k.Cos[4]), z2)),
                 _mm_mul_pd(_mm_add_pd(pair(k.Cos[5], k.Cos[6]), _mm_mul_pd(_mm_load_pd(k.Cos[7]), z2)), z4));
  const __m128d s = _mm_add_pd(t, _mm_mul_pd(_mm_mul_pd(t, z), sinTerms));
  const __m128d c = _mm_add_pd(_mm_sub_pd(_mm_set1_pd(1), _mm_mul_pd(_mm_set1_pd(0.5), z)), _mm_mul_pd(z2, cosTerms));
  // Quarter turn q = n mod 4: sin is s, c, -s, -c and cos is c, -s, -c, s.
  const __m128i q = _mm_shuffle_epi32(turns, _MM_SHUFFLE(1, 1, 0, 0));
  const __m128d swap = _mm_castsi128_pd(_mm_cmpeq_epi32(_mm_and_si128(q, _mm_set1_epi32(1)), _mm_set1_epi32(1)));
  const __m128d sinSign = _mm_castsi128_pd(_mm_slli_epi64(_mm_and_si128(q, _mm_set1_epi32(2)), 62));
  const __m128d cosSign =
      _mm_castsi128_pd(_mm_slli_epi64(_mm_and_si128(_mm_add_epi32(q, _mm_set1_epi32(1)), _mm_set1_epi32(2)), 62));
  sinPhi = _mm_xor_pd(_mm_or_pd(_mm_and_pd(swap, c), _mm_andnot_pd(swap, s)), sinSign);
  cosPhi = _mm_xor_pd(_mm_or_pd(_mm_and_pd(swap, s), _mm_andnot_pd(swap, c)), cosSign);
}

// The colour channels of a pixel as 32-bit integers: blue, green, red, alpha.
__m128i Channels(TColor32 c) {
  const __m128i zero = _mm_setzero_si128();
  return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(c)), zero), zero);
}

// The weighted sums of the sampler for blue and green (low) and red and alpha (high),
// added in the same order as the stepwise sampler adds them.
void SampleSums(const TWarpSource& src, const TSamplePoint& point, __m128d& low, __m128d& high) {
  const TColor32* row0 = src.Bits + size_t(point.Y0) * size_t(src.W);
  const TColor32* row1 = src.Bits + size_t(point.Y1) * size_t(src.W);
  const __m128i c00 = Channels(row0[point.X0]), c10 = Channels(row0[point.X1]);
  const __m128i c01 = Channels(row1[point.X0]), c11 = Channels(row1[point.X1]);
  const __m128d w00 = _mm_set1_pd(point.W00), w10 = _mm_set1_pd(point.W10);
  const __m128d w01 = _mm_set1_pd(point.W01), w11 = _mm_set1_pd(point.W11);
  auto lowOf = [](__m128i c) { return _mm_cvtepi32_pd(c); };
  auto highOf = [](__m128i c) { return _mm_cvtepi32_pd(_mm_shuffle_epi32(c, _MM_SHUFFLE(3, 2, 3, 2))); };
  low = _mm_add_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(lowOf(c00), w00), _mm_mul_pd(lowOf(c10), w10)),
                              _mm_mul_pd(lowOf(c01), w01)),
                   _mm_mul_pd(lowOf(c11), w11));
  high = _mm_add_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(highOf(c00), w00), _mm_mul_pd(highOf(c10), w10)),
                               _mm_mul_pd(highOf(c01), w01)),
                    _mm_mul_pd(highOf(c11), w11));
}

// The sums rounded (halves to even, the processor's default) into an opaque pixel.
TColor32 PackSums(__m128d low, __m128d high) {
  const __m128i channels = _mm_unpacklo_epi64(_mm_cvtpd_epi32(low), _mm_cvtpd_epi32(high));
  const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(channels, channels), _mm_setzero_si128());
  return TColor32(_mm_cvtsi128_si32(bytes)) | 0xFF000000u;
}

// Whether a colour sum lies within slack of a rounding boundary (a half).
bool NearHalf(__m128d low, __m128d high, double slack) {
  const __m128d limit = _mm_set1_pd(0.5 - slack);
  const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
  auto far = [&](__m128d v) {
    const __m128d off = _mm_and_pd(_mm_sub_pd(v, _mm_cvtepi32_pd(_mm_cvtpd_epi32(v))), absMask);
    return _mm_movemask_pd(_mm_cmpge_pd(off, limit));
  };
  return (far(low) & 3) || (far(high) & 1);  // the alpha sum is not used
}

// Twist turns each offset by phi = pi/2 - r / amount (in the effect's rounded pi/2): the
// stepwise form's cos(atan(dy/dx) + phi) times r, in one sin and cos and no atan. The
// source point is the centre plus the turned offset. On the centre column the stepwise
// form takes the rounded pi/2 as the offset's own angle, so there the offset turned is
// r (cos, sin) of that angle.
void TwistOffsets(const TWarp& warp, __m128d dx, __m128d dy, __m128d r, __m128d& ox, __m128d& oy) {
  const __m128d onAxis = _mm_cmpeq_pd(dx, _mm_setzero_pd());
  const __m128d down = _mm_cmpgt_pd(dy, _mm_setzero_pd());
  const __m128d axisX = _mm_mul_pd(r, _mm_set1_pd(warp.AxisCos));
  const __m128d axisY = _mm_mul_pd(r, _mm_or_pd(_mm_and_pd(down, _mm_set1_pd(warp.AxisSin)),
                                                _mm_andnot_pd(down, _mm_set1_pd(-warp.AxisSin))));
  dx = _mm_or_pd(_mm_and_pd(onAxis, axisX), _mm_andnot_pd(onAxis, dx));
  dy = _mm_or_pd(_mm_and_pd(onAxis, axisY), _mm_andnot_pd(onAxis, dy));
  const __m128d phi = _mm_sub_pd(_mm_set1_pd(kHalfPi), _mm_mul_pd(r, _mm_set1_pd(warp.InvAmount)));
  __m128d s, c;
  SinCos(phi, s, c);
  ox = _mm_sub_pd(_mm_mul_pd(dx, c), _mm_mul_pd(dy, s));
  oy = _mm_add_pd(_mm_mul_pd(dx, s), _mm_mul_pd(dy, c));
}

// FishEye's u = -k^2 / (2r) in doubles instead of extended precision, exact once rounded
// to a float unless the two forms' small differences straddle a float boundary: the
// mask says which of the two points are sure, the others take the stepwise form. The
// source point is the centre plus the offsets, dx u / r and dy u / r, which are the
// stepwise form's own.
int FishEyeOffsets(const TWarp& warp, __m128d dx, __m128d dy, __m128d r, __m128d& ox, __m128d& oy) {
  const __m128d u = _mm_div_pd(_mm_set1_pd(warp.NegHalfKK), r);
  // Away from the centre the forms differ by less than 2^-52 of u; 2^-48 is the margin.
  const __m128d below = _mm_mul_pd(u, _mm_set1_pd(1 - 0x1p-48)), above = _mm_mul_pd(u, _mm_set1_pd(1 + 0x1p-48));
  const __m128 uf = _mm_cvtpd_ps(u);
  const __m128i same = _mm_and_si128(_mm_cmpeq_epi32(_mm_castps_si128(uf), _mm_castps_si128(_mm_cvtpd_ps(below))),
                                     _mm_cmpeq_epi32(_mm_castps_si128(uf), _mm_castps_si128(_mm_cvtpd_ps(above))));
  const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
  const int inRange = _mm_movemask_pd(_mm_and_pd(_mm_cmpge_pd(r, _mm_set1_pd(warp.NearLimit)),
                                                 _mm_cmplt_pd(_mm_and_pd(u, absMask), _mm_set1_pd(1e37))));
  const __m128d ud = _mm_cvtps_pd(uf);
  ox = _mm_div_pd(_mm_mul_pd(dx, ud), r);
  oy = _mm_div_pd(_mm_mul_pd(dy, ud), r);
  return inRange & _mm_movemask_ps(_mm_castsi128_ps(same)) & 3;
}

// WrapIndex for two indexes (|i| < 2^31) in the low 32-bit lanes.
void WrapPair(__m128i i, int32_t size, const TLaneDivider& divider, __m128i& index, __m128i& next) {
  const __m128i sign = _mm_srai_epi32(i, 31);
  const __m128i a = _mm_sub_epi32(_mm_xor_si128(i, sign), sign);
  const __m128i quotient = _mm_srl_epi64(
      _mm_mul_epu32(_mm_shuffle_epi32(a, _MM_SHUFFLE(3, 1, 2, 0)), _mm_set1_epi32(int(divider.Factor))),
      _mm_cvtsi32_si128(divider.Shift));
  const __m128i multiple = _mm_shuffle_epi32(_mm_mul_epu32(quotient, _mm_set1_epi32(size)), _MM_SHUFFLE(3, 3, 2, 0));
  const __m128i remainder = _mm_sub_epi32(a, multiple);
  const __m128i last = _mm_set1_epi32(size - 1);
  index = _mm_or_si128(_mm_and_si128(sign, _mm_sub_epi32(last, remainder)), _mm_andnot_si128(sign, remainder));
  const __m128i up = _mm_add_epi32(index, _mm_set1_epi32(1));
  const __m128i inside = _mm_cmplt_epi32(up, _mm_set1_epi32(size));
  next = _mm_or_si128(_mm_and_si128(inside, up), _mm_andnot_si128(inside, _mm_sub_epi32(last, index)));
}

// AxisWeights for two coordinates (|v| < 2^31): the truncated indexes and both weights,
// and each coordinate's distance above its truncation (the fractional part's size).
void AxisPair(__m128d v, __m128i& index, __m128d& w0, __m128d& w1, __m128d& fraction) {
  index = _mm_cvttpd_epi32(v);
  // Below 0, i - v is the negated v - i, exactly.
  fraction = _mm_and_pd(_mm_sub_pd(v, _mm_cvtepi32_pd(index)), _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF)));
  const __m128d rest = _mm_sub_pd(_mm_set1_pd(1), fraction);
  const __m128d negative = _mm_cmplt_pd(v, _mm_setzero_pd());
  w0 = _mm_or_pd(_mm_and_pd(negative, fraction), _mm_andnot_pd(negative, rest));
  w1 = _mm_or_pd(_mm_and_pd(negative, rest), _mm_andnot_pd(negative, fraction));
}

// The sample points of a span: the points themselves, where each pixel reads and its
// weights rounded to floats for the quick sums. Spans are done in groups of four pixels,
// so the arrays hold a few pixels past the span's end.
constexpr int32_t kSpanRoom = kTile + 4;
struct TSpanPoints {
  alignas(16) double Sx[kSpanRoom], Sy[kSpanRoom];
  alignas(16) int32_t X0[kSpanRoom], X1[kSpanRoom], Y0[kSpanRoom], Y1[kSpanRoom];
  alignas(16) float Q00[kSpanRoom], Q10[kSpanRoom], Q01[kSpanRoom], Q11[kSpanRoom];
  int Sure[kSpanRoom];  // per pixel: 1 where the fast forms are sure of the stepwise pixel
};

// A span's length rounded up to whole groups of four.
int32_t SpanGroups(int32_t n) { return (n + 3) & ~3; }

void StorePoint(TSpanPoints& points, int32_t i, const TSamplePoint& p) {
  points.X0[i] = p.X0, points.X1[i] = p.X1, points.Y0[i] = p.Y0, points.Y1[i] = p.Y1;
  points.Q00[i] = float(p.W00), points.Q10[i] = float(p.W10), points.Q01[i] = float(p.W01), points.Q11[i] = float(p.W11);
}

// LocateSample for pixels i and i + 1 of a span. Returns the pixels (bits 0 and 1) whose
// point lies further than slack from a whole coordinate, so that a point that far off
// truncates alike.
int LocatePair(const TWarp& warp, __m128d sx, __m128d sy, TSpanPoints& points, int32_t i) {
  const TWarpSource& src = warp.Src;
  const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
  const __m128d bound = _mm_set1_pd(2147483647.0);
  const int inRange = _mm_movemask_pd(_mm_and_pd(_mm_cmplt_pd(_mm_and_pd(sx, absMask), bound),
                                                 _mm_cmplt_pd(_mm_and_pd(sy, absMask), bound)));
  __m128i ix, iy;
  __m128d wx0, wx1, wy0, wy1, fx, fy;
  AxisPair(sx, ix, wx0, wx1, fx);
  AxisPair(sy, iy, wy0, wy1, fy);
  __m128i x0, x1, y0, y1;
  // Indexes whose neighbours are inside as well need no wrapping.
  const __m128i both = _mm_unpacklo_epi64(ix, iy);
  const __m128i inside = _mm_and_si128(_mm_cmpgt_epi32(both, _mm_set1_epi32(-1)),
                                       _mm_cmplt_epi32(both, _mm_setr_epi32(src.W - 1, src.W - 1, src.H - 1, src.H - 1)));
  if (_mm_movemask_epi8(inside) == 0xFFFF) {
    x0 = ix, y0 = iy;
    x1 = _mm_add_epi32(ix, _mm_set1_epi32(1));
    y1 = _mm_add_epi32(iy, _mm_set1_epi32(1));
  } else {
    WrapPair(ix, src.W, warp.LaneW, x0, x1);
    WrapPair(iy, src.H, warp.LaneH, y0, y1);
  }
  _mm_storel_epi64(reinterpret_cast<__m128i*>(points.X0 + i), x0);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(points.X1 + i), x1);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(points.Y0 + i), y0);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(points.Y1 + i), y1);
  const __m128d w00 = _mm_mul_pd(wx0, wy0), w10 = _mm_mul_pd(wx1, wy0);
  const __m128d w01 = _mm_mul_pd(wx0, wy1), w11 = _mm_mul_pd(wx1, wy1);
  _mm_storel_pi(reinterpret_cast<__m64*>(points.Q00 + i), _mm_cvtpd_ps(w00));
  _mm_storel_pi(reinterpret_cast<__m64*>(points.Q10 + i), _mm_cvtpd_ps(w10));
  _mm_storel_pi(reinterpret_cast<__m64*>(points.Q01 + i), _mm_cvtpd_ps(w01));
  _mm_storel_pi(reinterpret_cast<__m64*>(points.Q11 + i), _mm_cvtpd_ps(w11));
  // Points beyond 32-bit coordinates (or not a number) go the general way.
  for (int lane = 0; lane < 2; ++lane)
    if (!(inRange >> lane & 1)) {
      StorePoint(points, i + lane, LocateSample(src, points.Sx[i + lane], points.Sy[i + lane]));
    }
  if (!warp.IsTwist) return 3;
  const __m128d slack = _mm_set1_pd(warp.PointSlack), rim = _mm_set1_pd(1 - warp.PointSlack);
  const __m128d near = _mm_or_pd(_mm_or_pd(_mm_cmplt_pd(fx, slack), _mm_cmpgt_pd(fx, rim)),
                                 _mm_or_pd(_mm_cmplt_pd(fy, slack), _mm_cmpgt_pd(fy, rim)));
  return ~_mm_movemask_pd(near) & inRange;
}

// The quick samples of pixels i .. i+3 of a located span: the four weighted samples of
// each channel in floats, four pixels at once, rounded into opaque pixels. Returns the
// pixels (bits 0 to 3) where a colour sum lies within slack of a half: there the sum in
// doubles must decide.
int QuickSamples(const TWarpSource& src, const TSpanPoints& points, int32_t i, float slack, __m128i& pixels) {
  const size_t w = size_t(src.W);
  const TColor32* row0[4];
  const TColor32* row1[4];
  for (int j = 0; j < 4; ++j) {
    row0[j] = src.Bits + size_t(points.Y0[i + j]) * w;
    row1[j] = src.Bits + size_t(points.Y1[i + j]) * w;
  }
  auto gather = [&](const TColor32* const* rows, const int32_t* columns) {
    auto one = [&](int j) { return _mm_cvtsi32_si128(int(rows[j][columns[j]])); };
    return _mm_unpacklo_epi64(_mm_unpacklo_epi32(one(0), one(1)), _mm_unpacklo_epi32(one(2), one(3)));
  };
  const __m128i c00 = gather(row0, points.X0 + i), c10 = gather(row0, points.X1 + i);
  const __m128i c01 = gather(row1, points.X0 + i), c11 = gather(row1, points.X1 + i);
  const __m128 w00 = _mm_load_ps(points.Q00 + i), w10 = _mm_load_ps(points.Q10 + i);
  const __m128 w01 = _mm_load_ps(points.Q01 + i), w11 = _mm_load_ps(points.Q11 + i);
  const __m128i byteMask = _mm_set1_epi32(0xFF);
  const __m128 limit = _mm_set1_ps(0.5f - slack), absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
  __m128 unclear = _mm_setzero_ps();
  auto channel = [&](int shift) {
    auto part = [&](__m128i c) { return _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(c, shift), byteMask)); };
    const __m128 v = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(part(c00), w00), _mm_mul_ps(part(c10), w10)),
                                           _mm_mul_ps(part(c01), w01)),
                                _mm_mul_ps(part(c11), w11));
    const __m128i rounded = _mm_cvtps_epi32(v);  // within 0..255: the weights are at most 1 in sum
    unclear = _mm_or_ps(unclear, _mm_cmpge_ps(_mm_and_ps(_mm_sub_ps(v, _mm_cvtepi32_ps(rounded)), absMask), limit));
    return _mm_slli_epi32(rounded, shift);
  };
  pixels = _mm_or_si128(_mm_or_si128(channel(16), channel(8)),
                        _mm_or_si128(channel(0), _mm_set1_epi32(int(0xFF000000u))));
  return _mm_movemask_ps(unclear);
}

// The source points of pixels x0 .. x1-1 of row y (at most kTile) and which of them the
// fast forms are sure of. With a mirror, also those of the pixels opposite through the
// centre, (MirrorX - x, MirrorY - y), in the order of their own row: their offsets are
// the same offsets negated (turned by the same angle, or scaled by the same u).
void MapSpan(const TWarp& warp, int32_t y, int32_t x0, int32_t x1, TSpanPoints& points, TSpanPoints* mirror) {
  const int32_t n = x1 - x0, groups = SpanGroups(n);
  if (mirror)
    for (int32_t j = n; j < groups; ++j) mirror->Sx[j] = mirror->Sy[j] = 0, mirror->Sure[j] = 0;
  const __m128d cx = _mm_set1_pd(warp.Cx), cy = _mm_set1_pd(warp.Cy);
  const __m128d dy = _mm_set1_pd(y - double(warp.Cy));
  __m128d dx = _mm_setr_pd(x0 - double(warp.Cx), x0 + 1 - double(warp.Cx));
  for (int32_t i = 0; i < groups; i += 2, dx = _mm_add_pd(dx, _mm_set1_pd(2))) {
    const __m128d r = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy)));
    __m128d ox, oy;
    int sure = 3;
    if (warp.IsTwist)
      TwistOffsets(warp, dx, dy, r, ox, oy);
    else
      sure = FishEyeOffsets(warp, dx, dy, r, ox, oy);
    _mm_store_pd(points.Sx + i, _mm_add_pd(cx, ox));
    _mm_store_pd(points.Sy + i, _mm_add_pd(cy, oy));
    points.Sure[i] = sure & 1;
    points.Sure[i + 1] = sure >> 1;
    if (mirror && i < n) {
      const __m128d mx = _mm_sub_pd(cx, ox), my = _mm_sub_pd(cy, oy);
      _mm_storel_pd(mirror->Sx + (n - 1 - i), mx);
      _mm_storel_pd(mirror->Sy + (n - 1 - i), my);
      mirror->Sure[n - 1 - i] = sure & 1;
      if (i + 1 < n) {
        _mm_storeh_pd(mirror->Sx + (n - 2 - i), mx);
        _mm_storeh_pd(mirror->Sy + (n - 2 - i), my);
        mirror->Sure[n - 2 - i] = sure >> 1;
      }
    }
  }
  // On the centre column the stepwise Twist gives the offset an angle of its own (the
  // rounded pi/2, up or down), so there the opposite point is no negation.
  if (mirror && warp.IsTwist && warp.Cx == std::floor(warp.Cx) && warp.Cx >= float(x0) && warp.Cx < float(x1))
    mirror->Sure[n - 1 - (int32_t(warp.Cx) - x0)] = 0;
}

// Where the points of a mapped span read, with their quick weights, and which of them
// are still sure; each one's rows are asked of the memory at once, for the samples
// taken a row later.
void LocateSpan(const TWarp& warp, int32_t n, TSpanPoints& points) {
  const TColor32* bits = warp.Src.Bits;
  const size_t w = size_t(warp.Src.W);
  for (int32_t i = 0; i < SpanGroups(n); i += 2) {
    const int mask = (points.Sure[i] | points.Sure[i + 1] << 1) &
                     LocatePair(warp, _mm_load_pd(points.Sx + i), _mm_load_pd(points.Sy + i), points, i);
    points.Sure[i] = mask & 1;
    points.Sure[i + 1] = mask >> 1;
    Prefetch(bits + size_t(points.Y0[i]) * w + size_t(points.X0[i]));
    Prefetch(bits + size_t(points.Y1[i]) * w + size_t(points.X0[i]));
    Prefetch(bits + size_t(points.Y0[i + 1]) * w + size_t(points.X0[i + 1]));
    Prefetch(bits + size_t(points.Y1[i + 1]) * w + size_t(points.X0[i + 1]));
  }
}

// The samples of a located span into out; the rare pixels the quick sums are not sure
// of take the sums in doubles, and those the fast forms are not sure of the stepwise form.
void SampleSpan(const TWarp& warp, const TSpanPoints& points, TColor32* out, int32_t y, int32_t x0, int32_t x1) {
  const int32_t n = x1 - x0;
  for (int32_t i = 0; i < n; i += 4) {
    __m128i quick;
    const int unclear = QuickSamples(warp.Src, points, i, warp.QuickSlack, quick);
    const int sure = points.Sure[i] | points.Sure[i + 1] << 1 | points.Sure[i + 2] << 2 | points.Sure[i + 3] << 3;
    if (i + 4 <= n && sure == 15 && unclear == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), quick);
      continue;
    }
    alignas(16) TColor32 pixels[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(pixels), quick);
    for (int32_t j = 0; j < 4 && i + j < n; ++j) {
      TColor32& pixel = out[i + j] = pixels[j];
      if ((sure >> j & 1) && !(unclear >> j & 1)) continue;
      if (sure >> j & 1) {
        __m128d low, high;
        SampleSums(warp.Src, LocateSample(warp.Src, points.Sx[i + j], points.Sy[i + j]), low, high);
        if (!warp.IsTwist || !NearHalf(low, high, warp.TieSlack)) {
          pixel = PackSums(low, high);
          continue;
        }
      }
      pixel = StepwisePixel(warp, x0 + i + j, y);
    }
  }
}

// Rows y0 .. y1-1 of columns x0 .. x1-1 (at most kTile wide), and with mirrored also the
// tile opposite through the centre (Twist): each row is sampled while the next row's
// reads are on their way. The points are all found first (the short loops let the
// processor overlap the pixels' long chains of arithmetic), then where they read, then
// the samples: far-flung points need not wait for each other's reads.
void WarpTile(const TWarp& warp, TBitmap32& bitmap, int32_t x0, int32_t x1, int32_t y0, int32_t y1, bool mirrored) {
  const int32_t n = x1 - x0;
  // The mirror tile's columns; FishEye's mirror of column 0 lies past the right edge.
  const int32_t mirrorX0 = warp.MirrorX - (x1 - 1), mirrorN = std::min(n, bitmap.Width() - mirrorX0);
  TSpanPoints spans[2], mirrors[2];
  auto locate = [&](int32_t y) {
    const int k = (y - y0) & 1;
    MapSpan(warp, y, x0, x1, spans[k], mirrored ? &mirrors[k] : nullptr);
    LocateSpan(warp, n, spans[k]);
    if (mirrored) LocateSpan(warp, mirrorN, mirrors[k]);
  };
  locate(y0);
  for (int32_t y = y0; y < y1; ++y) {
    if (y + 1 < y1) locate(y + 1);
    const int k = (y - y0) & 1;
    SampleSpan(warp, spans[k], bitmap.ScanLine(y) + x0, y, x0, x1);
    const int32_t mirrorY = warp.MirrorY - y;
    if (mirrored) SampleSpan(warp, mirrors[k], bitmap.ScanLine(mirrorY) + mirrorX0, mirrorY, mirrorX0, mirrorX0 + mirrorN);
  }
}

#else

void WarpTile(const TWarp& warp, TBitmap32& bitmap, int32_t x0, int32_t x1, int32_t y0, int32_t y1, bool mirrored) {
  for (int32_t y = y0; y < y1; ++y)
    for (int32_t x = x0; x < x1; ++x) {
      bitmap.ScanLine(y)[x] = StepwisePixel(warp, x, y);
      const int32_t mx = warp.MirrorX - x, my = warp.MirrorY - y;
      if (mirrored && mx < bitmap.Width()) bitmap.ScanLine(my)[mx] = StepwisePixel(warp, mx, my);
    }
}

#endif

// A private copy of a picture's pixels, made on the processor's cores, in scratch memory
// on large pages: the warps' scattered reads then miss the address cache far less often.
class TPixelCopy {
 public:
  explicit TPixelCopy(const TBitmap32& bitmap) : FMemory(bitmap.PixelCount() * sizeof(TColor32)) {
    const TColor32* from = bitmap.Bits();
    TColor32* to = Bits();
    RunOnPixels(bitmap.Width(), bitmap.Height(), 1,
                [&](size_t begin, size_t end) { std::copy(from + begin, from + end, to + begin); });
  }
  TColor32* Bits() const { return reinterpret_cast<TColor32*>(FMemory.Bytes()); }

 private:
  TScratchMemory FMemory;
};

// Rewrites every pixel of the bitmap from its source point in a copy of the picture.
void RunWarp(TBitmap32& bitmap, TWarp& warp) {
  const int32_t w = bitmap.Width(), h = bitmap.Height();
  const TPixelCopy source(bitmap);
  warp.Src = TWarpSource{source.Bits(), w, h, TDivisor(uint32_t(w)), TDivisor(uint32_t(h))};
#if defined(__SSE2__) && !defined(ZANT_PORTABLE_EFFECTS)
  warp.LaneW = TLaneDivider(w);
  warp.LaneH = TLaneDivider(h);
  // A colour sum in floats lies within 1300 x 2^-24 of the same in doubles (the weights,
  // products and sums each rounded once); 2^-12 is the margin. For Twist the doubles may
  // in turn lie TieSlack from the stepwise form's.
  warp.QuickSlack = float(0x1p-12 + warp.TieSlack);
#endif
  // Pixels read only the copy, so bands of rows can be done on several threads. Each
  // band goes in square tiles: the source points of a tile lie close together, so the
  // pixels they read stay in the cache. The threads take the bands one by one as they
  // come free rather than in fixed stripes: bands differ in cost, and a core that is
  // busy with other work then holds up no more than one band.
  // The bands of the top half come with their mirror images through the centre in the
  // bottom half; rows without a partner (the middle row, and for FishEye, whose centre
  // is W/2, H/2, row 0) come alone, and so does FishEye's column 0 of the mirrored rows.
  warp.MirrorX = warp.IsTwist ? w - 1 : w;
  warp.MirrorY = warp.IsTwist ? h - 1 : h;
  const int32_t pairFirst = warp.IsTwist ? 0 : 1, pairEnd = std::max(pairFirst, (warp.MirrorY + 1) / 2);
  // Pieces of bands of up to kUnitWidth columns: enough pieces that the cores finish
  // close together.
  constexpr int32_t kUnitWidth = 16 * kTile;
  struct TUnit {
    int32_t X0, Y0, Y1;
    bool Mirrored;
  };
  std::vector<TUnit> units;
  auto addBand = [&](int32_t y0, int32_t y1, bool mirrored) {
    for (int32_t x0 = 0; x0 < w; x0 += kUnitWidth) units.push_back({x0, y0, y1, mirrored});
  };
  for (int32_t y0 = pairFirst; y0 < pairEnd; y0 += kTile) addBand(y0, std::min(pairEnd, y0 + kTile), true);
  if (pairFirst > 0) addBand(0, pairFirst, false);
  if (warp.MirrorY - pairEnd + 1 > pairEnd) addBand(pairEnd, warp.MirrorY - pairEnd + 1, false);
  RunInTurns(int32_t(units.size()), int64_t(std::min(w, kUnitWidth)) * kTile * 400, [&](int32_t k) {
    const TUnit& unit = units[size_t(k)];
    for (int32_t x0 = unit.X0; x0 < std::min(w, unit.X0 + kUnitWidth); x0 += kTile)
      WarpTile(warp, bitmap, x0, std::min(w, x0 + kTile), unit.Y0, unit.Y1, unit.Mirrored);
    if (unit.Mirrored && unit.X0 == 0 && warp.MirrorX == w)
      WarpTile(warp, bitmap, 0, 1, warp.MirrorY - unit.Y1 + 1, warp.MirrorY - unit.Y0 + 1, false);
  });
  bitmap.Changed();
}

}  // namespace

void Twist(TBitmap32& bitmap, int amount) {
  if (bitmap.Empty() || amount == 0) return;
  TWarp warp;
  warp.IsTwist = true;
  warp.Cx = float(bitmap.Width() - 1) / 2;
  warp.Cy = float(bitmap.Height() - 1) / 2;
  warp.Amount = amount;
  warp.InvAmount = 1.0 / amount;
  warp.AxisCos = std::cos(kHalfPi);
  warp.AxisSin = std::sin(kHalfPi);
  // How far the fast point can stray from the stepwise one. Both are within a few units
  // in the last place of the angle (up to r / amount radians and a few more) and of the
  // coordinates, times the distance r; the bound is eight times the sum of those.
  const double reach = std::sqrt(double(warp.Cx) * warp.Cx + double(warp.Cy) * warp.Cy) + 1;
  const double angle = 8 + reach / std::fabs(double(amount));
  warp.PointSlack = 0x1p-52 * 64 * (reach * angle + 2 * reach + warp.Cx + warp.Cy + 1);
  // Such a shift moves each weight by as much and a channel's sum of four weighted
  // samples (each at most 255) by at most 2040 times it, plus the sums' own rounding.
  warp.TieSlack = 2048 * warp.PointSlack + 0x1p-40;
  RunWarp(bitmap, warp);
}

void FishEye(TBitmap32& bitmap, Extended amount) {
  if (bitmap.Empty() || amount / 10 == 0) return;
  TWarp warp;
  warp.IsTwist = false;
  warp.Cx = float(bitmap.Width()) / 2;
  warp.Cy = float(bitmap.Height()) / 2;
  float k = float(std::clamp(amount / 10 * bitmap.Width(), -kFloatMax, kFloatMax));
  if (k == 0) k = 1;
  warp.K = k;
  warp.NegHalfKK = -0.5 * double(k) * double(k);
  // Nearer the centre than |k| / 1024 the cancellation in (1 - r/k) - 1 costs the
  // extended form too many bits for the double form to stand in for it.
  warp.NearLimit = std::fabs(double(k)) / 1024;
  RunWarp(bitmap, warp);
}

}  // namespace zant
