// The suite's one catalogue of picture transitions: the slide viewer changes photos with
// them, the animated GIF maker and the video maker draw their in-between frames with
// them. Effects are numbered 0..149 (0 = none); a frame is asked for at a progress in
// thousandths of the way from the old picture to the new one.
#pragma once

#include <array>
#include <cstdint>

#include "Bitmap32.h"

namespace zant {

// Effect numbers run from 0 to kTransitionEffectCount - 1; 0 shows the target at once.
constexpr int kTransitionEffectCount = 150;
constexpr int kTransitionProgressEnd = 1000;

// Effects the output pages name by their meaning.
constexpr int kEffectNone = 0;
constexpr int kEffectAppear = 3;          // the new picture fades in over the old one
constexpr int kEffectShowThenVanish = 4;  // the old one fades to black, the new one out of it
constexpr int kEffectPushRight = 5;       // the new picture pushes the old one out to the right
constexpr int kEffectPushLeft = 7;
constexpr int kEffectPushDown = 9;
constexpr int kEffectUnfoldRight = 17;    // the new picture unfolds from the left edge
constexpr int kEffectUnfoldDown = 21;     // ... from the top edge
constexpr int kEffectUnfoldFourWays = 29; // ... from the centre in all four directions

// What the transition combos of the GIF and video pages offer, by their item numbers:
// an effect the maker draws anew for each photo ("랜덤"), or one effect for all.
enum class TTransitionChoice : uint8_t {
  Random = 0,
  None = 1,
  Appear = 2,
  ShowThenVanish = 3,
  PushRight = 4,
  PushLeft = 5,
  PushDown = 6,
  UnfoldFourWays = 7,
  UnfoldRight = 8,
  UnfoldDown = 9,
};
constexpr int kTransitionChoiceCount = 10;

// The choice of combo item; an item outside the list (only from a hand-edited settings
// file) gives no transition.
constexpr TTransitionChoice TransitionChoiceOf(int item) {
  return item >= 0 && item < kTransitionChoiceCount ? TTransitionChoice(item) : TTransitionChoice::None;
}

// The effect number of a choice; Random has none of its own and gives kEffectNone.
constexpr int TransitionEffectOf(TTransitionChoice choice) {
  constexpr std::array<int, kTransitionChoiceCount> numbers = {
      kEffectNone,     kEffectAppear, kEffectShowThenVanish, kEffectPushRight,   kEffectPushLeft,
      kEffectPushDown, kEffectUnfoldFourWays, kEffectUnfoldRight, kEffectUnfoldDown};
  const int index = int(choice) - 1;
  return index >= 0 && index < int(numbers.size()) ? numbers[size_t(index)] : kEffectNone;
}

// Draws the frame of transition `effect` at `progress` (0..1000, clamped) from source to
// target into dest. dest takes the target's size; a source of another size is stretched
// to it (nearest pixel), an empty source counts as transparent black. Progress 0 gives the
// source, 1000 the target; effect 0 and numbers outside 0..149 give the target at every
// progress. An empty target empties dest. The same inputs always give the same frame.
void RenderTransition(int effect, const TBitmap32& source, const TBitmap32& target, int progress, TBitmap32& dest);

}  // namespace zant
