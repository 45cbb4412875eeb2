/*
 * Fills every entry of the editor's effect set with a lambda that passes its arguments on,
 * unchanged, to the effects library routine for that effect.
 */
#include "EffectRoutines.h"

#include "uColorAdjust.h"
#include "uNoiseReduce.h"
#include "uPixelEffects.h"

namespace zant::editor {

TEffectRoutines TEffectRoutines::Standard() {
  TEffectRoutines r;
  r.AdjustRGB = [](TBitmap32& b, int red, int green, int blue) { zant::AdjustRGB(b, red, green, blue); };
  r.AdjustHSL = [](TBitmap32& b, int h, int s, int l) { zant::AdjustHSL(b, h, s, l); };
  // The values pass on in the set's own order, black before yellow.
  r.AdjustCMYK = [](TBitmap32& b, int c, int m, int k, int y) { zant::AdjustCMYK(b, c, m, k, y); };
  r.AdjustContrast = [](TBitmap32& b, double v) { zant::AdjustContrast(b, v); };
  r.AdjustBrightness = [](TBitmap32& b, double v) { zant::AdjustBrightness(b, v); };
  r.AdjustGamma = [](TBitmap32& b, double v) { zant::AdjustGamma(b, v); };
  r.Mosaic = [](TBitmap32& b, int v) { zant::Mosaic(b, v); };
  // One entry serves every filter kind; ApplyFilterKind gets the kind along with the value.
  r.Filter = [](TBitmap32& b, TFilterKind kind, int v) { ApplyFilterKind(b, kind, v); };
  r.ReduceNoise = [](const TBitmap32& src, TBitmap32& dst, int radius, int threshold) {
    zant::ReduceNoise(src, dst, radius, threshold);
  };
  r.BBoshasy = [](TBitmap32& b, int amount, int kind) { ApplyBBoshasy(b, amount, kind); };
  return r;
}

}  // namespace zant::editor
