#include "uChannelMixer.h"

#include "Arith.h"

namespace zant {
namespace {

// One output channel: every partial sum is kept as a 32-bit float, innermost bracket
// first, which decides the rounding of values near a half.
int MixChannel(int r, int g, int b, float wr, float wg, float wb, float constant) {
  float t = float(r) * wr;  // (R x RR + 0) is R x RR
  t = float(g) * wg + t;
  t = float(b) * wb + t;
  const float c = constant * 255.0f;
  t = c + t;
  if (!(t > 0)) return 0;  // also a weight so large that the sum is no number
  if (t >= 255) return 255;
  return int(Round(t));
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
  const int r = RedComponent(Pixel), g = GreenComponent(Pixel), b = BlueComponent(Pixel);
  return (Pixel & 0xFF000000u) | (TColor32(MixChannel(r, g, b, RR, RG, RB, CR)) << 16) |
         (TColor32(MixChannel(r, g, b, GR, GG, GB, CG)) << 8) | TColor32(MixChannel(r, g, b, BR, BG, BB, CB));
}

void MixChannels(TChannelMixer& mixer, const TBitmap32& src, TBitmap32& dst) {
  if (&dst != &src && (dst.Width() != src.Width() || dst.Height() != src.Height()))
    dst.SetSize(src.Width(), src.Height());
  if (src.Empty()) return;
  const size_t n = size_t(src.Width()) * size_t(src.Height());
  const TColor32* s = src.Bits();
  TColor32* d = dst.Bits();
  for (size_t i = 0; i < n; ++i) {
    mixer.Pixel = s[i];
    d[i] = mixer.MixPixel();
  }
  dst.Changed();
}

}  // namespace zant
