// Neighbourhood filters: the simple relief of the effects menu, the lit emboss of the
// filter dialog and the sketch effect, the fixed convolution kernels behind sharpen,
// edge emphasis and relief.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Bitmap32.h"

namespace zant {

// Relief from the difference to the row below; the last row is kept. Alpha 255.
void EmbossRelief(TBitmap32& bitmap);
// The grey (61R + 174G + 21B) shr 8 of a colour, its alpha kept.
TColor32 IntensityGray(TColor32 color);

// Emboss lit from a direction: each pixel's shade is the light falling on the surface
// whose height is one channel (or the luminance) of the picture.
class TEmbossFilter {
 public:
  TEmbossFilter() = default;

  // Sets the light vector and the surface normal's height from the relief depth and the
  // light's elevation and azimuth in radians.
  void ComputeLight(double depth, double elevationRad, double azimuthRad);
  // Shades one output row from three source rows of width pixels (width >= 3). With a
  // texture row the shade multiplies its colour; otherwise the row becomes grey.
  void ShadeRow(const TColor32* above, const TColor32* middle, const TColor32* below, int32_t width,
                TColor32* dst, const TColor32* texture) const;
  // Embosses the picture in place. Pictures under 3 x 3 pixels, and a depth of 0, are
  // left unchanged.
  void Apply(TBitmap32& bitmap);

  double LightX = 0;
  double LightY = 0;
  double LightZ = 0;
  double NormalZ = 0;
  double NormalZ2 = 0;
  double NormalZLightZ = 0;
  double FlatShade = 0;
  double Azimuth = 30;    // degrees
  double Elevation = 45;  // degrees
  uint16_t Depth = 20;
  uint8_t GrayMode = 1;  // 1: grey shade; 0: the shade multiplies the colour of the row above
  uint8_t Channel = 0;   // height from 0 red, 1 green, 2 blue, 3 luminance
};

// The 19 fixed kernels (0..17 are 3 x 3, 18 is the 5 x 5 box); other kinds do nothing.
void ConvolveByKind(TBitmap32& bitmap, int kind);
// Each pixel off the border becomes the kernel's sum over its neighbourhood div divisor,
// limited to 0..255, opaque; the outer one-pixel (two-pixel for 5 x 5) border is kept.
// Divisor 0 does nothing.
void Convolve3x3(const std::array<int, 9>& kernel, uint16_t divisor, TBitmap32& bitmap);
void Convolve5x5(const std::array<int, 25>& kernel, uint16_t divisor, TBitmap32& bitmap);

}  // namespace zant
