// The in-between frames of the animated GIF maker: a sequence of pictures of one frame
// size, each entering over the one before with a transition from the shared catalogue.
#pragma once

#include "Bitmap32.h"

namespace zant {

class TImageEffectEngine {
 public:
  // Starts a sequence of width x height frames whose first picture enters over a plain
  // field of colour.
  void InitEffect(int32_t width, int32_t height, TColor32 colour);
  // The next picture, entering with effect (0: shown at once). False for a missing or
  // empty bitmap; the sequence is then unchanged.
  bool AddEffectImage(const TBitmap32* bitmap, int effect);
  // The frame at progress (0..1000, thousandths of the way from the previous picture to
  // the last one added) into bitmap, opaque. Other progress values leave bitmap as it is.
  void GetEffectFrame(TBitmap32& bitmap, int progress) const;

  int Effect() const { return FEffect; }

 private:
  // The last picture becomes the one the next transition leaves.
  void PromoteTarget();

  TBitmap32 FSource;
  TBitmap32 FTarget;
  int FEffect = 1000;
};

}  // namespace zant
