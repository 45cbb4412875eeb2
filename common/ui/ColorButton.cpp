#include "ColorButton.h"

#include <QColorDialog>

#include "Dialogs.h"

namespace zant {
namespace {

QColor ToQColor(TColor color) {
  const int32_t rgb = ColorToRGB(color);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

}  // namespace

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
  QColorDialog dialog(ToQColor(FColor), window());
  dialog.setObjectName(QStringLiteral("ColorDialog"));
  if (Dialogs().ExecDialog(&dialog) != QDialog::Accepted) return;
  const QColor c = dialog.currentColor();
  SetColor(TColor(c.red() | (c.green() << 8) | (c.blue() << 16)));
}

}  // namespace zant
