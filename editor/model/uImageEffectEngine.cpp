// TImageEffectEngine: keeps the picture a transition leaves and the one it reaches, and
// draws the frames between them with the shared transition catalogue.
#include "uImageEffectEngine.h"

#include "uTransitionEffects.h"

namespace zant {

void TImageEffectEngine::InitEffect(int32_t width, int32_t height, TColor32 colour) {
  FSource.SetSize(width, height);
  FSource.Clear(SetAlpha(colour, 255));
  FTarget.Delete();
  FEffect = 1000;
}

void TImageEffectEngine::PromoteTarget() {
  if (FTarget.Empty()) return;
  FSource = std::move(FTarget);
  FTarget = TBitmap32();
}

bool TImageEffectEngine::AddEffectImage(const TBitmap32* bitmap, int effect) {
  if (!bitmap || bitmap->Empty()) return false;
  PromoteTarget();
  FTarget.Assign(*bitmap);
  // Frames are opaque whatever alpha the picture arrived with.
  FTarget.ResetAlpha(255);
  FEffect = effect;
  return true;
}

void TImageEffectEngine::GetEffectFrame(TBitmap32& bitmap, int progress) const {
  if (progress < 0 || progress > kTransitionProgressEnd) return;
  TBitmap32 frame;
  if (FEffect == 0) frame.Assign(FTarget);
  else RenderTransition(FEffect, FSource, FTarget, progress, frame);
  frame.ResetAlpha(255);
  bitmap = std::move(frame);
}

}  // namespace zant
