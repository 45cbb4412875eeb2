#include "uChannelMixer.h"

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
  // The nine products of a channel value with a weight, as MixPixel forms them.
  const float weights[9] = {mixer.RR, mixer.RG, mixer.RB, mixer.GR, mixer.GG, mixer.GB, mixer.BR, mixer.BG, mixer.BB};
  std::vector<float> products(9 * 256);
  for (int k = 0; k < 9; ++k)
    for (int v = 0; v < 256; ++v) products[size_t(k) * 256 + size_t(v)] = float(v) * weights[k];
  const float* p = products.data();
  const size_t n = size_t(src.Width()) * size_t(src.Height());
  const TColor32* s = src.Bits();
  TColor32* d = dst.Bits();
  const TColor32 last = s[n - 1];  // the mixer's pixel at the end, read before dst may overwrite it
  const int32_t w = src.Width();
  // Each pixel maps on its own (in place too), so rows can go to several threads.
  RunInStripes(src.Height(), int64_t(w) * 10, [&](int32_t y0, int32_t y1) {
    for (size_t i = size_t(y0) * size_t(w); i < size_t(y1) * size_t(w); ++i) {
      const TColor32 c = s[i];
      const size_t r = RedComponent(c), g = GreenComponent(c), b = BlueComponent(c);
      d[i] = (c & 0xFF000000u) | (TColor32(MixChannel(p[r], p[256 + g], p[512 + b], mixer.CR)) << 16) |
             (TColor32(MixChannel(p[768 + r], p[1024 + g], p[1280 + b], mixer.CG)) << 8) |
             TColor32(MixChannel(p[1536 + r], p[1792 + g], p[2048 + b], mixer.CB));
    }
  });
  mixer.Pixel = last;
  dst.Changed();
}

}  // namespace zant
