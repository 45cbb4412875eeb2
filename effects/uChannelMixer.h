// The channel mixer of the filter dialog: a 3 x 3 colour matrix with a constant per
// output channel. The dialog edits it one output row at a time (or all rows at once in
// monochrome mode) and maps its preview and then the photo through it.
#pragma once

#include <cstdint>

#include "Bitmap32.h"

namespace zant {

class TChannelMixer {
 public:
  TChannelMixer() { Reset(); }

  // Identity matrix, constants 0, output channel red, monochrome off.
  void Reset();

  // The weight of input red, green, blue or the constant of the row chosen by
  // OutputChannel (0 when that is not 0..2); in monochrome mode the monochrome row.
  float GetRed() const;
  float GetGreen() const;
  float GetBlue() const;
  float GetConstant() const;
  // Sets that weight of the row chosen by OutputChannel; in monochrome mode the value
  // goes into the monochrome row and into the same column of all three rows.
  void SetRed(float value);
  void SetGreen(float value);
  void SetBlue(float value);
  void SetConstant(float value);

  // Pixel mapped through the matrix; alpha kept.
  TColor32 MixPixel() const;

  uint8_t OutputChannel = 0;  // 0 red, 1 green, 2 blue
  TColor32 Pixel = 0xFF000000u;
  bool Monochrome = false;
  float RR = 1, RG = 0, RB = 0;
  float GR = 0, GG = 1, GB = 0;
  float BR = 0, BG = 0, BB = 1;
  float CR = 0, CG = 0, CB = 0;  // in units of 255
  float MR = 0, MG = 0, MB = 0, MC = 0;

 private:
  float* RowEntry(int column);
  float* MonochromeEntry(int column);
  float Get(int column) const;
  void Set(int column, float value);
};

// Maps every pixel of src through the mixer into dst, in memory order; dst is given
// src's size when the sizes differ and may be src itself.
void MixChannels(TChannelMixer& mixer, const TBitmap32& src, TBitmap32& dst);

}  // namespace zant
