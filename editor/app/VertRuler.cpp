/*
 * Draws the left ruler's scale into its backing picture. The shared tick list is laid across the
 * ruler's width, then, when labels are on, each major tick's label is written one character per
 * line.
 */
#include "VertRuler.h"

#include <QLocale>
#include <QPainter>

namespace zant::editor {

TVertRuler::TVertRuler(QWidget* parent) : TCustomRuler(parent) { resize(25, 300); }

void TVertRuler::SetScalaOffset(int value) { FScalaOffset = value; Repaint(); }
void TVertRuler::SetScalaEdgePos(TPlaceVert value) { FScalaEdgePos = value; Repaint(); }

void TVertRuler::DrawScale() {
  if (size().isEmpty()) return;
  QPainter p;
  BeginScale(p);
  const int w = width(), h = height();
  const QColor tickColour = TickColour();
  // The ruler's height is the length and its width the thickness; plRight grows the ticks from the
  // right edge.
  const std::vector<TRulerTick> ticks =
      RulerTicks(h, w, FScalaFactor, FScalaOffset, FScalaEdgePos == TPlaceVert::plRight);
  // Each tick is a one-pixel-high bar in row pos, from depth lo up to, but not including, hi.
  for (const TRulerTick& t : ticks) p.fillRect(t.lo, t.pos, t.hi - t.lo, 1, tickColour);
  if (!FScalaShowText) return;
  const QChar sep = QLocale::system().decimalPoint().at(0);
  const int s = FontPointSize(FRulerFont);
  for (const TRulerTick& t : ticks) {
    if (!t.major) continue;
    const QString text = RulerLabelText(t.k, FScalaTextIncrement, FScale, FResolution, FTextUnit, sep);
    for (const TLabelChar& c : VerticalLabelPlaces(text, t.pos, s))
      p.drawText(QRect(c.x, c.y, 40, 40), Qt::AlignLeft | Qt::AlignTop, QString(c.ch));
  }
}

}  // namespace zant::editor
