/*
 * Keeps the button's colour and its face in step: SetColor paints the face and signals, and a
 * click's confirmed dialog choice goes through SetColor.
 */
#include "ColorButton.h"

#include "Dialogs.h"
#include "QtColor.h"

namespace zant {
// FColor starts as color's complement so the SetColor below never finds them equal and always
// paints the face.
TColorButton::TColorButton(QWidget* parent, TColor color) : QPushButton(parent), FColor(~color) {
  setMinimumSize(40, 20);
  SetColor(color);
  connect(this, &QPushButton::clicked, this, &TColorButton::PickColor);
}

void TColorButton::SetColor(TColor color) {
  if (color == FColor) return;
  FColor = color;
  const QColor c = ToQColor(color);
  setStyleSheet(QStringLiteral("background-color: %1;").arg(c.name()));
  emit ColorChanged(color);
}

void TColorButton::PickColor() {
  TColor chosen = FColor;
  if (ChooseColor(window(), chosen)) SetColor(chosen);
}

}  // namespace zant
