#include "VertRuler.h"

#include <QLocale>
#include <QPainter>

namespace zant::editor {

namespace {
QColor ToQColor(TColor c) { return QColor::fromRgba(Color32FromColor(c)); }
}  // namespace

TVertRuler::TVertRuler(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  OnPaint = [this] { DrawScale(); };
  resize(25, 300);
}

void TVertRuler::SetScalaFactor(int value) { FScalaFactor = value; Repaint(); }
void TVertRuler::SetScalaFontSize(int value) { FScalaFontSize = value; Repaint(); }
void TVertRuler::SetScalaOffset(int value) { FScalaOffset = value; Repaint(); }
void TVertRuler::SetScalaTextIncrement(double value) { FScalaTextIncrement = value; Repaint(); }
void TVertRuler::SetScalaShowText(bool value) { FScalaShowText = value; Repaint(); }
void TVertRuler::SetScalaColor(TColor value) { FScalaColor = value; Repaint(); }
void TVertRuler::SetScalaEdgePos(TPlaceVert value) { FScalaEdgePos = value; Repaint(); }
void TVertRuler::SetTextUnit(const QString& value) { FTextUnit = value; Repaint(); }
void TVertRuler::SetUsePanelStyle(bool value) { FUsePanelStyle = value; Repaint(); }
void TVertRuler::SetScale(float value) { FScale = value; Repaint(); }
void TVertRuler::SetResolution(int value) { FResolution = value; Repaint(); }
void TVertRuler::SetColor(TColor value) { FColor = value; Repaint(); }
void TVertRuler::SetRulerFont(const TFont& value) { FRulerFont = value; Repaint(); }

void TVertRuler::Repaint() {
  if (FPicture.size() != size()) FPicture = QImage(size(), QImage::Format_RGB32);
  if (FPicture.isNull()) return;
  if (FUsePanelStyle) FPicture.fill(ToQColor(FColor));
  if (OnPaint) OnPaint();
  update();
}

void TVertRuler::DrawScale() {
  if (FPicture.size() != size()) FPicture = QImage(size(), QImage::Format_RGB32);
  if (FPicture.isNull()) return;
  const int w = width(), h = height();
  QPainter p(&FPicture);
  p.fillRect(0, 0, w, h, ToQColor(FColor));
  p.fillRect(w - 1, 0, 1, h, ToQColor(FRulerFont.Color));
  p.fillRect(0, h - 1, w, 1, ToQColor(FRulerFont.Color));
  const QColor tickColour = ToQColor(FScalaColor);
  const std::vector<TRulerTick> ticks =
      RulerTicks(h, w, FScalaFactor, FScalaOffset, FScalaEdgePos == TPlaceVert::plRight);
  for (const TRulerTick& t : ticks) p.fillRect(t.lo, t.pos, t.hi - t.lo, 1, tickColour);
  if (FScalaShowText) {
    p.setFont(ToQFont(FRulerFont));
    p.setPen(ToQColor(FRulerFont.Color));
    const QChar sep = QLocale::system().decimalPoint().at(0);
    const int s = FontPointSize(FRulerFont);
    for (const TRulerTick& t : ticks) {
      if (!t.major) continue;
      const QString text = RulerLabelText(t.k, FScalaTextIncrement, FScale, FResolution, FTextUnit, sep);
      for (const TLabelChar& c : VerticalLabelPlaces(text, t.pos, s))
        p.drawText(QRect(c.x, c.y, 40, 40), Qt::AlignLeft | Qt::AlignTop, QString(c.ch));
    }
  }
  FCursorDrawn = false;
}

void TVertRuler::MoveCursorLine() {
  if (CursorPos == FPrevCursorPos) return;
  if (FPicture.size() != size()) Repaint();
  if (FCursorDrawn) NotXorLine(FPicture, false, FPrevCursorPos);
  NotXorLine(FPicture, false, CursorPos);
  FCursorDrawn = true;
  FPrevCursorPos = CursorPos;
  update();
}

void TVertRuler::paintEvent(QPaintEvent*) {
  if (FPicture.size() != size()) Repaint();
  QPainter p(this);
  p.drawImage(0, 0, FPicture);
}

void TVertRuler::resizeEvent(QResizeEvent*) { Repaint(); }

}  // namespace zant::editor
