// What the new-canvas page chooses, as a value: the editor fills one from the canvas and
// the shown photo's record, the output dialog shows and edits it, and the editor makes
// the new canvas from what comes back. The dialog never sees the canvas.
#pragma once

#include "Types.h"
#include "uGradient.h"

namespace zant {

struct TNewCanvasSettings {
  int Width = 0;   // pixels, 1..5000 once the page's OK has checked them
  int Height = 0;
  TColor Color = clWhite;
  bool UseGradient = false;
  TGradientStyle GradientStyle = TGradientStyle::Circle;
  TColor GradientStartColor = clBlack;
  TColor GradientEndColor = clWhite;
  friend bool operator==(const TNewCanvasSettings&, const TNewCanvasSettings&) = default;
};

}  // namespace zant
