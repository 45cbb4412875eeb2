// What the text box and balloon editing pages change on a layer, as values: the editor
// loads them from the selected layer, the output dialog shows and edits them, and the
// canvas document applies the result. The dialog never sees a layer and the layer
// never sees a control.
#pragma once

#include <QString>
#include <cstdint>

#include "Types.h"

namespace zant {

class TTextLayer;
class TBalloonLayer;

// The shape drawn behind a text box's words when it has a background. The numbers are
// the ones the basket's records store.
enum class TTextShape : uint8_t { Rectangle = 0, Ellipse = 1, RoundRect = 2 };

// A text box's words and looks. Text has every line followed by CR LF, as the layer
// keeps it.
struct TTextStyle {
  QString Text;
  QString FontName;
  TColor TextColor = clBlack;
  TColor BackColor = clWhite;
  TColor BorderColor = clBlack;
  bool Shadow = false;
  TColor ShadowColor = clWhite;
  bool Background = false;
  TTextShape BackgroundShape = TTextShape::Rectangle;
  uint8_t Align = 1;  // 0 left, 1 centred, 2 right

  static TTextStyle LoadFrom(const TTextLayer& layer);
  // Writes the style into layer; its place, turn and font fitting stay.
  void StoreTo(TTextLayer& layer) const;
  friend bool operator==(const TTextStyle&, const TTextStyle&) = default;
};

// A balloon's words and looks. Background and BackgroundShape travel with the balloon
// unchanged by its page.
struct TBalloonStyle {
  QString Text;
  QString FontName;
  TColor TextColor = clBlack;
  TColor BrushColor = clInfoBk;
  TColor PenColor = clBlack;
  bool Background = false;
  TTextShape BackgroundShape = TTextShape::Rectangle;
  uint8_t Align = 1;
  uint8_t TailPos = 3;  // 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right

  static TBalloonStyle LoadFrom(const TBalloonLayer& layer);
  void StoreTo(TBalloonLayer& layer) const;
  friend bool operator==(const TBalloonStyle&, const TBalloonStyle&) = default;
};

}  // namespace zant
