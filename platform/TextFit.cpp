#include "TextFit.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "Arith.h"
#include "Cp949.h"
#include "Fonts.h"

namespace zant {

int32_t LongestLineBytes(const QStringList& lines) {
  int32_t longest = 0;
  for (const QString& line : lines) longest = std::max<int32_t>(longest, Cp949Length(line));
  return longest;
}

TFittedFont FitFontToBox(int32_t boxWidth, int32_t boxHeight, const QStringList& lines) {
  const int32_t bytes = std::max<int32_t>(1, LongestLineBytes(lines));
  const int32_t count = std::max<int32_t>(1, int32_t(lines.size()));
  return TFittedFont{boxWidth / bytes, boxHeight / count};
}

QFont DeviceFontFor(const QString& faceName, int32_t height, int32_t width, int32_t weight, bool italic) {
  QFont f(SubstituteFontFamily(faceName));
  f.setHintingPreference(QFont::PreferFullHinting);
  f.setStyleStrategy(QFont::NoAntialias);
  f.setItalic(italic);
  f.setBold(weight >= 600);
  constexpr int kReference = 100;
  f.setPixelSize(kReference);
  const QFontMetricsF reference(f);
  const double cell = std::max(1.0, reference.ascent() + reference.descent());
  int64_t pixels = 12;  // a height of 0 asks for the face's default size
  if (height > 0) pixels = Round(double(height) * kReference / cell);
  if (height < 0) pixels = -int64_t(height);
  pixels = std::clamp<int64_t>(pixels, 1, 32767);
  f.setPixelSize(int(pixels));
  if (width > 0 && reference.averageCharWidth() > 0) {
    const double average = reference.averageCharWidth() * double(pixels) / kReference;
    f.setStretch(int(std::clamp<int64_t>(Round(width * 100.0 / average), 1, 4000)));
  }
  return f;
}

namespace {

// Where the ink of the widest line ends, from the start of its line.
double InkEnd(const QFont& font, const QStringList& lines) {
  const QFontMetricsF metrics(font);
  double end = 0;
  for (const QString& line : lines) end = std::max(end, metrics.boundingRect(line).right());
  return end;
}

// The font narrowed until the ink of the widest line ends before the last column of
// width, where it reaches further: the average character width a font is made for is
// exceeded by a proportional face's capitals and digits, which would be cut off at the
// box's edge. A text that fits keeps its font, pixel for pixel.
QFont NarrowedToFit(QFont font, const QStringList& lines, int32_t width) {
  const double end = InkEnd(font, lines);
  if (end < width || end <= 0) return font;
  const int stretch = font.stretch() > 0 ? font.stretch() : 100;
  // Hinting keeps the ink from following the stretch exactly: narrowed in proportion,
  // then a step at a time until it fits.
  for (int narrowed = std::min(stretch - 1, int(std::floor(stretch * (width - 1) / end))); narrowed >= 1;
       --narrowed) {
    font.setStretch(narrowed);
    if (InkEnd(font, lines) < width) break;
  }
  return font;
}

}  // namespace

void DrawTextLines(TBitmap32& buffer, const TRect& box, const QStringList& lines, const QFont& boxFont,
                   TColor32 color, int align, int32_t escapement) {
  if (box.IsEmpty() || buffer.Empty() || lines.isEmpty()) return;
  const QFont font = NarrowedToFit(boxFont, lines, box.Width());
  const QFontMetricsF metrics(font);
  const double lineHeight = std::max(1.0, double(Round(metrics.ascent() + metrics.descent())));
  QImage image = buffer.View();
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  p.setClipRect(QRect(box.Left, box.Top, box.Width(), box.Height()));
  p.setFont(font);
  p.setPen(QColor::fromRgba(color));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const double top = box.Top + double(i) * lineHeight;
    if (top >= box.Bottom && escapement == 0) break;
    const double width = metrics.horizontalAdvance(lines[i]);
    double left = box.Left;
    if (align == 1) left = box.Left + std::trunc((box.Width() - width) / 2);
    if (align == 2) left = box.Right - width;
    // Each line turns about its own starting point, as device text with an escapement.
    p.save();
    p.translate(left, top);
    if (escapement != 0) p.rotate(-escapement / 10.0);
    p.drawText(QPointF(0, metrics.ascent()), lines[i]);
    p.restore();
  }
}

}  // namespace zant
