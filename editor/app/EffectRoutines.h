// The effect routines the editor's filter dialog commands call, with the values read
// from the dialog. The editor holds one set; it is the real routines unless a test puts
// recording ones in to see which routine got which values in which order.
#pragma once

#include <functional>

#include "Bitmap32.h"
#include "uPixelEffects.h"

namespace zant::editor {

struct TEffectRoutines {
  std::function<void(TBitmap32&, int red, int green, int blue)> AdjustRGB;
  std::function<void(TBitmap32&, int hue, int saturation, int lightness)> AdjustHSL;
  std::function<void(TBitmap32&, int cyan, int magenta, int black, int yellow)> AdjustCMYK;
  std::function<void(TBitmap32&, double)> AdjustContrast;
  std::function<void(TBitmap32&, double)> AdjustBrightness;
  std::function<void(TBitmap32&, double)> AdjustGamma;
  std::function<void(TBitmap32&, int)> Mosaic;
  std::function<void(TBitmap32&, TFilterKind kind, int value)> Filter;
  std::function<void(const TBitmap32& src, TBitmap32& dst, int radius, int threshold)> ReduceNoise;
  std::function<void(TBitmap32&, int amount, int kind)> BBoshasy;

  // The real routines of the effects library.
  static TEffectRoutines Standard();
};

}  // namespace zant::editor
