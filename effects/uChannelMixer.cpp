#include "uChannelMixer.h"

#include <bit>
#include <cmath>
#include <vector>

#include "EffectsSupport.h"


namespace zant {
namespace {

// One output channel from the products of the three inputs with their weights: every
// partial sum is kept as a 32-bit float, innermost bracket (red) first, which decides
// the rounding of values near a half.
int MixChannel(float redProduct, float greenProduct, float blueProduct, float constant) {
  float t = redProduct;  // (R x RR + 0) is R x RR
  t = greenProduct + t;
  t = blueProduct + t;
  const float c = constant * 255.0f;
  t = c + t;
  if (!(t > 0)) return 0;  // also a weight so large that the sum is no number
  if (t >= 255) return 255;
  return int(RoundHalfEven(t));
}

// MixChannel for a run of pixels in a form the compiler turns into vector code: the same
// float products and sums in the same order, the rounding by adding and taking away
// 1.5 x 2^23 (the nearest whole float, halves to even, for every sum below 2^22), and the
// clamps done on the bits of the result, which order like the floats where they are not
// negative: a negative sum or one that is no number gives 0, 255 and above give 255.
void MixRange(const TColor32* src, TColor32* dst, size_t count, const float* weights, const float* constants) {
  const float rr = weights[0], rg = weights[1], rb = weights[2], gr = weights[3], gg = weights[4], gb = weights[5],
              br = weights[6], bg = weights[7], bb = weights[8];
  const float cr = constants[0], cg = constants[1], cb = constants[2];
  auto channel = [](float redProduct, float greenProduct, float blueProduct, float c) -> uint32_t {
    float t = redProduct;
    t = greenProduct + t;
    t = blueProduct + t;
    t = c + t;
    constexpr float kMagic = 12582912.0f;
    constexpr int32_t kBits255 = 0x437F0000, kBitsInfinity = 0x7F800000;
    const int32_t bits = std::bit_cast<int32_t>((t + kMagic) - kMagic);
    const int32_t kept = bits > kBitsInfinity || bits < 0 ? 0 : bits >= kBits255 ? kBits255 : bits;
    return uint32_t(int32_t(std::bit_cast<float>(kept)));
  };
  for (size_t i = 0; i < count; ++i) {
    const TColor32 c = src[i];
    const float r = float(int32_t((c >> 16) & 0xFF)), g = float(int32_t((c >> 8) & 0xFF)),
                b = float(int32_t(c & 0xFF));
    dst[i] = (c & 0xFF000000u) | (channel(r * rr, g * rg, b * rb, cr) << 16) |
             (channel(r * gr, g * gg, b * gb, cg) << 8) | channel(r * br, g * bg, b * bb, cb);
  }
}

}  // namespace

void TChannelMixer::Reset() {
  OutputChannel = 0;
  Pixel = 0xFF000000u;
  Monochrome = false;
  RR = GG = BB = 1;
  RG = RB = GR = GB = BR = BG = 0;
  CR = CG = CB = 0;
  MR = MG = MB = MC = 0;
}

// Column 0..2 is the weight of input red, green, blue; column 3 the constant.
float* TChannelMixer::RowEntry(int column) {
  float* rows[3][4] = {{&RR, &RG, &RB, &CR}, {&GR, &GG, &GB, &CG}, {&BR, &BG, &BB, &CB}};
  return OutputChannel <= 2 ? rows[OutputChannel][column] : nullptr;
}

float* TChannelMixer::MonochromeEntry(int column) {
  float* row[4] = {&MR, &MG, &MB, &MC};
  return row[column];
}

float TChannelMixer::Get(int column) const {
  auto* self = const_cast<TChannelMixer*>(this);
  const float* entry = Monochrome ? self->MonochromeEntry(column) : self->RowEntry(column);
  return entry ? *entry : 0.0f;
}

void TChannelMixer::Set(int column, float value) {
  if (Monochrome) {
    *MonochromeEntry(column) = value;
    const uint8_t channel = OutputChannel;
    for (uint8_t row = 0; row < 3; ++row) {
      OutputChannel = row;
      *RowEntry(column) = value;
    }
    OutputChannel = channel;
  } else if (float* entry = RowEntry(column)) {
    *entry = value;
  }
}

float TChannelMixer::GetRed() const { return Get(0); }
float TChannelMixer::GetGreen() const { return Get(1); }
float TChannelMixer::GetBlue() const { return Get(2); }
float TChannelMixer::GetConstant() const { return Get(3); }
void TChannelMixer::SetRed(float value) { Set(0, value); }
void TChannelMixer::SetGreen(float value) { Set(1, value); }
void TChannelMixer::SetBlue(float value) { Set(2, value); }
void TChannelMixer::SetConstant(float value) { Set(3, value); }

TColor32 TChannelMixer::MixPixel() const {
  const float r = RedComponent(Pixel), g = GreenComponent(Pixel), b = BlueComponent(Pixel);
  return (Pixel & 0xFF000000u) | (TColor32(MixChannel(r * RR, g * RG, b * RB, CR)) << 16) |
         (TColor32(MixChannel(r * GR, g * GG, b * GB, CG)) << 8) | TColor32(MixChannel(r * BR, g * BG, b * BB, CB));
}

void MixChannels(TChannelMixer& mixer, const TBitmap32& src, TBitmap32& dst) {
  if (&dst != &src && (dst.Width() != src.Width() || dst.Height() != src.Height()))
    dst.SetSize(src.Width(), src.Height());
  if (src.Empty()) return;
  const size_t n = size_t(src.Width()) * size_t(src.Height());
  const TColor32* s = src.Bits();
  TColor32* d = dst.Bits();
  const TColor32 last = s[n - 1];  // the mixer's pixel at the end, read before dst may overwrite it
  const int32_t w = src.Width();
  const float weights[9] = {mixer.RR, mixer.RG, mixer.RB, mixer.GR, mixer.GG, mixer.GB, mixer.BR, mixer.BG, mixer.BB};
  const float constants[3] = {mixer.CR * 255.0f, mixer.CG * 255.0f, mixer.CB * 255.0f};
  // Each pixel maps on its own (in place too), so rows can go to several threads.
  SplitRows(src.Height(), int64_t(w) * 10, [&](int32_t y0, int32_t y1) {
    MixRange(s + size_t(y0) * size_t(w), d + size_t(y0) * size_t(w), size_t(y1 - y0) * size_t(w), weights, constants);
  });
  mixer.Pixel = last;
  dst.Changed();
}

}  // namespace zant
