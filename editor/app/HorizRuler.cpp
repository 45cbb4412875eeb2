/*
 * Draws the editor's rulers. Free helpers compute tick positions, label texts, the places of a
 * vertical label's characters and the XOR cursor line. TCustomRuler keeps its scale in an
 * off-screen picture that every setter and resize marks stale, redraws it through OnPaint when it
 * is stale or of the wrong size, and paints it. The cursor line is XOR'd onto that picture, so
 * moving it needs no redraw. THorizRuler draws ticks along its width and labels at the major ones.
 */
#include "HorizRuler.h"

#include <QLocale>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <utility>

namespace zant::editor {

namespace {

QColor ToQColor(TColor c) { return QColor::fromRgba(Color32FromColor(c)); }

// Formats x in fixed notation with the given decimals, x kept in extended precision so
// values that land exactly on a label (2.54 cm) are not nudged by double rounding.
QString Fixed(long double x, int decimals, QChar separator) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*Lf", decimals, x);
  QString s = QString::fromLatin1(buf);
  if (separator != QLatin1Char('.')) s.replace(QLatin1Char('.'), separator);
  return s;
}

}  // namespace

// Drops the zeros after the last comma, and the comma too when nothing is left after it: 2,50
// gives 2,5 and 3,00 gives 3. Text with no comma, such as 2.50, comes back unchanged.
QString StripCommaZeros(const QString& text) {
  const qsizetype comma = text.lastIndexOf(QLatin1Char(','));
  if (comma < 0) return text;
  QString s = text;
  while (s.size() > comma + 1 && s.endsWith(QLatin1Char('0'))) s.chop(1);
  if (s.size() == comma + 1) s.chop(1);
  return s;
}

QString RulerLabelText(int k, double increment, float scale, int resolution, const QString& unit,
                       QChar decimalSeparator) {
  // A zero scale or resolution gives no label, which DrawScale skips, rather than dividing by
  // zero.
  if (scale == 0 || resolution == 0) return QString();
  // v is the label's distance in pixels. Example: k 3, increment 100 and scale 2 give 150; at
  // resolution 300 that is 1.27 cm, 13 mm after rounding to whole millimetres, and 0.50 in, or 0,5
  // with a comma separator.
  const long double v = k * static_cast<long double>(increment) / static_cast<long double>(scale);
  if (unit == QLatin1String("px")) return Fixed(v, 0, decimalSeparator);
  if (unit == QLatin1String("cm")) return StripCommaZeros(Fixed(v / resolution * 2.54L, 2, decimalSeparator));
  if (unit == QLatin1String("mm")) return Fixed(v / resolution * 2.54L * 10, 0, decimalSeparator);
  if (unit == QLatin1String("in")) return StripCommaZeros(Fixed(v / resolution, 2, decimalSeparator));
  return QString();
}

// Each major k gives a full-height line at k * step + offset, a middle tick half a step on, and
// minor ticks every factor pixels for i from 0 to 10, whose ends fall on the majors.
std::vector<TRulerTick> RulerTicks(int length, int thickness, int factor, int offset, bool farEdge) {
  std::vector<TRulerTick> ticks;
  if (factor <= 0 || length <= 0) return ticks;
  const int step = 10 * factor, half = step / 2;
  const int y0 = farEdge ? thickness - 2 : 1;
  const int y1 = farEdge ? thickness - 10 : 10;
  const int d = farEdge ? -1 : 1;
  // Every major tick whose own line or minor ticks fall on the ruler, those before
  // tick 0 included (they carry negative labels).
  const int64_t kmin = int64_t(std::floor(double(-offset) / step)) - 1;
  // Example: length 100, factor 5 and offset 0 give step 50 and k from -1 to 2, so majors at -50,
  // 0, 50 and 100; ticks off the ruler are clipped when drawn.
  const int64_t kmax = int64_t(std::floor(double(int64_t(length) - offset) / step));
  // A line from a towards b without b, as a half-open span.
  auto span = [](int a, int b) { return a <= b ? std::pair{a, b} : std::pair{b + 1, a + 1}; };
  // At the near edge, y0 1 and y1 10 give middle rows 1 to 6 and minor rows 1 to 4. At the far
  // edge of a 22-pixel ruler, y0 20 and y1 12 give middle rows 16 to 20 and minor rows 18 to 20.
  const auto middle = span(y0, y1 - 3 * d), minor = span(y0, y1 - 5 * d);
  for (int64_t k = kmin; k <= kmax; ++k) {
    const int p = int(k * step + offset);
    ticks.push_back({p, 0, thickness, true, int(k)});
    ticks.push_back({p + half, middle.first, middle.second, false, int(k)});
    for (int i = 0; i <= 10; ++i) ticks.push_back({p + i * factor, minor.first, minor.second, false, int(k)});
  }
  return ticks;
}

// Each character but a comma takes its own row, y = pos + (s + 1) * j - s, with j counting from 1;
// a comma after another character sits at x s on that character's row. Example: pos 10 and s 8 put
// the 1 of 1,5 at 11, the comma beside it, and the 5 at 20.
std::vector<TLabelChar> VerticalLabelPlaces(const QString& text, int pos, int s) {
  std::vector<TLabelChar> places;
  int j = 0;
  for (const QChar ch : text) {
    if (ch == QLatin1Char(',') && !places.empty()) {
      places.push_back({ch, s, places.back().y});
      continue;
    }
    ++j;
    places.push_back({ch, 2, pos + (s + 1) * j - s});
  }
  return places;
}

// Example: Size -13 gives (936 + 48) / 96 = 10.
int FontPointSize(const TFont& font) {
  // A pixel height at 96 DPI in points, rounded as Windows' MulDiv does.
  return font.Size >= 0 ? font.Size : (-font.Size * 72 + 48) / 96;
}

void NotXorLine(QImage& picture, bool vertical, int pos) {
  constexpr QRgb blue = 0x0000FF;
  // Each pixel's RGB becomes the inverse of its XOR with blue, with alpha forced opaque; doing it
  // twice restores the pixel, which is how MoveCursorLine erases the previous line. White becomes
  // blue and black becomes yellow.
  auto flip = [](QRgb& px) { px = 0xFF000000u | (~(blue ^ px) & 0x00FFFFFFu); };
  if (vertical) {
    if (pos < 0 || pos >= picture.width()) return;
    for (int y = 0; y < picture.height(); ++y) flip(reinterpret_cast<QRgb*>(picture.scanLine(y))[pos]);
  } else {
    if (pos < 0 || pos >= picture.height()) return;
    QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(pos));
    for (int x = 0; x < picture.width(); ++x) flip(row[x]);
  }
}

// ---------------------------------------------------------------- TCustomRuler

TCustomRuler::TCustomRuler(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  OnPaint = [this] { DrawScale(); };
}

// Every setter only stores the value and marks the picture stale; the scale is redrawn at the next
// paint.
void TCustomRuler::SetScalaFactor(int value) { FScalaFactor = value; Repaint(); }
void TCustomRuler::SetScalaFontSize(int value) { FScalaFontSize = value; Repaint(); }
void TCustomRuler::SetScalaTextIncrement(double value) { FScalaTextIncrement = value; Repaint(); }
void TCustomRuler::SetScalaShowText(bool value) { FScalaShowText = value; Repaint(); }
void TCustomRuler::SetScalaColor(TColor value) { FScalaColor = value; Repaint(); }
void TCustomRuler::SetTextUnit(const QString& value) { FTextUnit = value; Repaint(); }
void TCustomRuler::SetUsePanelStyle(bool value) { FUsePanelStyle = value; Repaint(); }
void TCustomRuler::SetScale(float value) { FScale = value; Repaint(); }
void TCustomRuler::SetResolution(int value) { FResolution = value; Repaint(); }
void TCustomRuler::SetColor(TColor value) { FColor = value; Repaint(); }
void TCustomRuler::SetRulerFont(const TFont& value) { FRulerFont = value; Repaint(); }

void TCustomRuler::Repaint() {
  FStale = true;
  update();
}

void TCustomRuler::BringUpToDate() {
  if (!FStale && FPicture.size() == size()) return;
  FStale = false;
  // A size change makes a new picture; a null one, from an empty size, gets nothing drawn.
  if (FPicture.size() != size()) FPicture = QImage(size(), QImage::Format_RGB32);
  if (FPicture.isNull()) return;
  if (FUsePanelStyle) FPicture.fill(ToQColor(FColor));  // the panel's own face
  if (OnPaint) OnPaint();
}

const QImage& TCustomRuler::Picture() {
  BringUpToDate();
  return FPicture;
}

void TCustomRuler::BeginScale(QPainter& painter) {
  if (FPicture.size() != size()) FPicture = QImage(size(), QImage::Format_RGB32);
  painter.begin(&FPicture);
  const int w = width(), h = height();
  // The ruler's face with the font-coloured edges a GDI Rectangle(-1, -1, w, h) leaves.
  painter.fillRect(0, 0, w, h, ToQColor(FColor));
  painter.fillRect(w - 1, 0, 1, h, ToQColor(FRulerFont.Color));
  painter.fillRect(0, h - 1, w, 1, ToQColor(FRulerFont.Color));
  painter.setFont(ToQFont(FRulerFont));
  painter.setPen(ToQColor(FRulerFont.Color));
  FCursorDrawn = false;  // the new picture has no cursor line
}

QColor TCustomRuler::TickColour() const { return ToQColor(FScalaColor); }

void TCustomRuler::MoveCursorLine() {
  if (CursorPos == FPrevCursorPos) return;
  // Brought up to date first: a redraw resets FCursorDrawn, so the old position is not XOR'd
  // again, which would draw a line instead of erasing it.
  BringUpToDate();
  if (FCursorDrawn) NotXorLine(FPicture, CursorLineVertical(), CursorLinePos(FPrevCursorPos));
  NotXorLine(FPicture, CursorLineVertical(), CursorLinePos(CursorPos));
  FCursorDrawn = true;
  FPrevCursorPos = CursorPos;
  update();
}

void TCustomRuler::paintEvent(QPaintEvent*) {
  BringUpToDate();
  QPainter p(this);
  p.drawImage(0, 0, FPicture);
}

void TCustomRuler::resizeEvent(QResizeEvent*) { Repaint(); }

// ---------------------------------------------------------------- THorizRuler

THorizRuler::THorizRuler(QWidget* parent) : TCustomRuler(parent) { resize(300, 22); }

void THorizRuler::SetScalaOffset(int value) { FBaseOffset = value; Repaint(); }
void THorizRuler::SetScalaEdgePos(TPlace value) { FScalaEdgePos = value; Repaint(); }
void THorizRuler::SetShowUnit(bool value) { FShowUnit = value; Repaint(); }

void THorizRuler::DrawScale() {
  if (size().isEmpty()) return;
  QPainter p;
  BeginScale(p);
  const int w = width(), h = height();
  const QColor tickColour = TickColour();
  // Ticks run along the width with the height as their thickness, growing from the bottom edge
  // when the scale sits at the bottom.
  const std::vector<TRulerTick> ticks = RulerTicks(w, h, FScalaFactor, ScalaOffset(), FScalaEdgePos == TPlace::plBottom);
  for (const TRulerTick& t : ticks) p.fillRect(t.pos, t.lo, 1, t.hi - t.lo, tickColour);
  if (FScalaShowText) {
    const QChar sep = QLocale::system().decimalPoint().at(0);
    for (const TRulerTick& t : ticks) {
      if (!t.major) continue;
      const QString text = RulerLabelText(t.k, FScalaTextIncrement, FScale, FResolution, FTextUnit, sep);
      if (!text.isEmpty()) p.drawText(QRect(t.pos + 4, -1, 200, h + 1), Qt::AlignLeft | Qt::AlignTop, text);
    }
  }
  // The corner is painted over in the face colour after the ticks and labels, leaving room for the
  // unit name.
  p.fillRect(0, 0, kCornerWidth, h, ToQColor(FColor));
  if (FShowUnit) p.drawText(QRect(1, 1, 200, h), Qt::AlignLeft | Qt::AlignTop, FTextUnit);
}

}  // namespace zant::editor
