// Text on 32-bit bitmaps through QPainter, measured with the font's own metrics.
#include <QFontMetrics>
#include <QPainter>

#include "Bitmap32.h"
#include "QtPictureMade.h"

namespace zant {
namespace {

// Glyph coverage of text drawn with its cell's top-left corner at (0, 0).
QImage CoverageMask(const TFont& font, const QString& text, bool antialiased) {
  QFont qf = ToQFont(font);
  qf.setStyleStrategy(antialiased ? QFont::PreferAntialias : QFont::NoAntialias);
  const QFontMetrics fm(qf);
  // The width is the advance plus half the widest glyph, leaving room for glyphs that reach past
  // their advance. The minimum of 1 keeps the mask non-empty for an empty or zero-width text.
  const int w = std::max(1, fm.horizontalAdvance(text) + fm.maxWidth() / 2);
  const int h = std::max(1, fm.height());
  QImage mask = NewPicture(w, h, QImage::Format_ARGB32_Premultiplied);
  // Only the alpha channel is read as coverage, so everything outside the glyphs must start at
  // alpha 0.
  mask.fill(Qt::transparent);
  QPainter p(&mask);
  p.setRenderHint(QPainter::TextAntialiasing, antialiased);
  p.setRenderHint(QPainter::Antialiasing, antialiased);
  p.setFont(qf);
  p.setPen(Qt::white);
  // Drawing on the baseline at the ascent puts the text cell's top-left corner at the mask's
  // origin.
  p.drawText(0, fm.ascent(), text);
  p.end();
  return mask;
}

}  // namespace

void TBitmap32::TextOut(int32_t x, int32_t y, const QString& text) {
  if (Empty() || text.isEmpty()) return;
  const QImage mask = CoverageMask(Font, text, false);
  // GDI writes the colour and leaves alpha 0 on every pixel it touches.
  const TColor32 color = Color32FromColor(Font.Color) & 0x00FFFFFFu;
  for (int my = 0; my < mask.height(); ++my) {
    // The position is widened to 64 bits so that y plus the mask row cannot overflow near the
    // int32 range.
    const int64_t ty = int64_t(y) + my;
    if (ty < 0 || ty >= FHeight) continue;
    const QRgb* m = reinterpret_cast<const QRgb*>(mask.constScanLine(my));
    TColor32* d = ScanLine(int32_t(ty));
    for (int mx = 0; mx < mask.width(); ++mx) {
      const int64_t tx = int64_t(x) + mx;
      // The mask is drawn without anti-aliasing, so the 128 cut only separates inked pixels from
      // empty ones.
      if (tx < 0 || tx >= FWidth || qAlpha(m[mx]) < 128) continue;
      d[tx] = color;
    }
  }
  Changed();
}

void TBitmap32::RenderText(int32_t x, int32_t y, const QString& text, TColor32 color) {
  if (Empty() || text.isEmpty()) return;
  const QImage mask = CoverageMask(Font, text, true);
  const uint32_t ca = AlphaComponent(color);
  for (int my = 0; my < mask.height(); ++my) {
    const int64_t ty = int64_t(y) + my;
    if (ty < 0 || ty >= FHeight) continue;
    const QRgb* m = reinterpret_cast<const QRgb*>(mask.constScanLine(my));
    TColor32* d = ScanLine(int32_t(ty));
    for (int mx = 0; mx < mask.width(); ++mx) {
      const int64_t tx = int64_t(x) + mx;
      if (tx < 0 || tx >= FWidth) continue;
      // Coverage times colour alpha, rounded: full coverage with colour alpha 128 gives
      // (255*128+127)/255 = 128.
      const uint32_t a = (uint32_t(qAlpha(m[mx])) * ca + 127) / 255;
      // Pixels no glyph covers are left untouched.
      if (a == 0) continue;
      d[tx] = CombineMode == TCombineMode::cmMerge ? MergeColor32(color, d[tx], a) : BlendColor32(color, d[tx], a);
    }
  }
  Changed();
}

int32_t TBitmap32::TextWidth(const QString& text) const {
  return QFontMetrics(ToQFont(Font)).horizontalAdvance(text);
}

int32_t TBitmap32::TextHeight(const QString& text) const {
  // Only the font's line height counts; the text itself is not measured.
  return QFontMetrics(ToQFont(Font)).height();
}

}  // namespace zant
