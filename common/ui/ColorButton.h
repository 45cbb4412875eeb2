// A button that shows a colour and lets the user pick another one: the settings pages'
// colour buttons and colour choices. The colour is a TColor, as the settings files keep it.
#pragma once

#include <QPushButton>

#include "Types.h"

namespace zant {

class TColorButton : public QPushButton {
  Q_OBJECT
 public:
  explicit TColorButton(QWidget* parent = nullptr, TColor color = clBlack);
  TColor Color() const { return FColor; }
  // Shows the colour; emits ColorChanged only when it differs.
  void SetColor(TColor color);

 signals:
  void ColorChanged(TColor color);

 private:
  // The colour dialog (through the dialog service); a confirmed choice becomes the colour.
  void PickColor();

  TColor FColor = clBlack;
};

}  // namespace zant
