// The colour corrections of the editor's filter dialog and of the batch editor's filter
// job: RGB, HSL and CMYK offsets, contrast/brightness/gamma tables, automatic levels, a
// fixed darkening and the soft bright glow. Every routine works in place; an empty
// bitmap is left alone.
#pragma once

#include <array>
#include <cstdint>

#include "Bitmap32.h"

namespace zant {

// A channel value mapped to a new one.
using TLookupTable = std::array<uint8_t, 256>;

// Adds the offsets to red, green and blue (limited to 0..255); every alpha becomes 255.
void AdjustRGB(TBitmap32& bitmap, int dR, int dG, int dB);

// 8-bit hue, saturation and lightness (hue sectors of 85: 0 red, 85 green, 170 blue).
void Color32ToHSL(TColor32 color, uint8_t& h, uint8_t& s, uint8_t& l);
// The colour of an 8-bit HSL triple; its alpha byte is 0. A hue outside 0..255 wraps.
TColor32 HSLToColor32(int h, int s, int l);
// Offsets in HSL: hue wraps round, saturation and lightness are limited to 0..255.
// Every alpha becomes 255 so the photo stays opaque.
void AdjustHSL(TBitmap32& bitmap, int dH, int dS, int dL);

void RGBToCMYK(uint8_t r, uint8_t g, uint8_t b, uint8_t& c, uint8_t& m, uint8_t& y, uint8_t& k);
void CMYKToRGB(uint8_t c, uint8_t m, uint8_t y, uint8_t k, uint8_t& r, uint8_t& g, uint8_t& b);
// Offsets in CMYK, given in the dialog's order cyan, magenta, black, yellow; alpha 255.
void AdjustCMYK(TBitmap32& bitmap, int dC, int dM, int dK, int dY);

// The three tables the dialog applies in the order contrast, brightness, gamma.
// Amounts are -1..1; gamma is limited to 0..5. Red, green and blue go through the table,
// alpha becomes 255.
void AdjustBrightness(TBitmap32& bitmap, double amount);
void AdjustContrast(TBitmap32& bitmap, double amount);
void AdjustGamma(TBitmap32& bitmap, double gamma);

// Writes a straight ramp from (loIndex, loValue) to (hiIndex, hiValue) into the table;
// entries outside loIndex..hiIndex are kept, and nothing is written when both indexes
// are equal.
void FillLevelRamp(TLookupTable& table, uint8_t loIndex, uint8_t loValue, uint8_t hiIndex,
                   uint8_t hiValue);
// Maps every pixel of src through the three tables into dst, pixel for pixel in memory
// order, with alpha 255. dst may be src; a dst with fewer pixels is first given src's size.
void ApplyChannelLUTs(TBitmap32& dst, const TBitmap32& src, const TLookupTable& redLut,
                      const TLookupTable& greenLut, const TLookupTable& blueLut);
// Stretches each channel's range to 0..255; a picture already spanning 0..255 in every
// channel is left as it is (alpha too), and a channel of one value everywhere keeps it.
void AutoLevels(TBitmap32& bitmap);
// Darkens every channel by 10 levels (down to 0); alpha 255.
void AutoContrast(TBitmap32& bitmap);

// The soft bright glow: brightens, blends a blurred copy back in (kind 0 "average",
// 1 "lightest", 2 "multiply", other kinds blend nothing), then brightens and adds a
// little contrast. Amount 0 does nothing.
void ApplyBBoshasy(TBitmap32& bitmap, int amount, int kind);

}  // namespace zant
