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

void DrawTextLines(TBitmap32& buffer, const TRect& box, const QStringList& lines, const QFont& font,
                   TColor32 color, int align, int32_t escapement) {
  if (box.IsEmpty() || buffer.Empty() || lines.isEmpty()) return;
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
