/*
 * Small helpers shared by the batch pages.
 */
#include "BatchPageParts.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFrame>

#include "WidgetNames.h"

namespace zant::batch::pages {

QFrame* Panel(QWidget* parent, const char* name) {
  auto* f = Named(new QFrame(parent), name);
  f->setFrameShape(QFrame::NoFrame);
  return f;
}

void SetShapeColor(QFrame* shape, TColor c) {
  // The low byte is written first, as the red pair, so 0x0000FF becomes #ff0000; the top byte is
  // masked off.
  const int rgb = c & 0xFFFFFF;
  shape->setStyleSheet(QStringLiteral("background-color: #%1%2%3;")
                           .arg(rgb & 0xFF, 2, 16, QLatin1Char('0'))
                           .arg((rgb >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                           .arg((rgb >> 16) & 0xFF, 2, 16, QLatin1Char('0')));
}

void CheckIndex(QButtonGroup* g, int id) {
  if (QAbstractButton* b = g->button(id)) b->setChecked(true);
}

}  // namespace zant::batch::pages
