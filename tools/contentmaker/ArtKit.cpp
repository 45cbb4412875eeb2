/*
 * Helpers shared by the content maker's pictures: a blank ARGB canvas, a painter set for
 * antialiased drawing, per-channel colour blending, closed star and heart outlines, a small
 * deterministic number generator and a save routine. Pictures are painted on a QImage, and SaveArt
 * converts the result into a TBitmap32 so it is written by SavePicture rather than by Qt's own
 * image writers.
 */
#include "ArtKit.h"

#include <QtMath>

#include "Bitmap32.h"
#include "PictureFile.h"

namespace zant::content {

QImage NewCanvas(int width, int height, QColor fill) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(fill);
  return image;
}

void PrepareForArt(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QColor Mix(const QColor& a, const QColor& b, double t) {
  // Adding 0.5 before truncating rounds to the nearest channel value while t stays in [0, 1]:
  // mixing 0 and 255 at t = 0.5 gives 127.5 + 0.5, so 128.
  const auto lerp = [t](int x, int y) { return int(x + (y - x) * t + 0.5); };
  return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                lerp(a.alpha(), b.alpha()));
}

QPainterPath StarPath(double cx, double cy, double outer, double inner, int points, double turn) {
  QPainterPath path;
  // Emits 2 * points vertices that alternate between the outer and inner radius, PI / points
  // apart. Starting at -PI/2 puts the first tip straight up, because y grows downward. With 5
  // points the vertices are 36 degrees apart.
  for (int i = 0; i < points * 2; ++i) {
    const double r = (i % 2 == 0) ? outer : inner;
    const double a = -M_PI / 2 + turn + i * M_PI / points;
    const QPointF p(cx + r * std::cos(a), cy + r * std::sin(a));
    if (i == 0) path.moveTo(p); else path.lineTo(p);
  }
  path.closeSubpath();
  return path;
}

QPainterPath HeartPath(double cx, double cy, double size) {
  const double s = size / 2;
  QPainterPath path;
  // Starts at the bottom tip, 0.95 * s below the centre. The two cubic curves mirror each other
  // across x = cx and meet at the dip, 0.45 * s above the centre.
  path.moveTo(cx, cy + s * 0.95);
  path.cubicTo(cx - s * 1.3, cy + s * 0.05, cx - s * 1.0, cy - s * 1.05, cx, cy - s * 0.45);
  path.cubicTo(cx + s * 1.0, cy - s * 1.05, cx + s * 1.3, cy + s * 0.05, cx, cy + s * 0.95);
  path.closeSubpath();
  return path;
}

uint32_t TArtRandom::Next() {
  // xorshift32: tiny, and the same numbers on every machine.
  FState ^= FState << 13;
  FState ^= FState >> 17;
  FState ^= FState << 5;
  return FState;
}

bool SaveArt(const QImage& image, const QString& fileName, QString* error) {
  TBitmap32 bitmap;
  bitmap.AssignFromQImage(image);
  TSaveOptions options;
  // Alpha is kept only for a .png file name, compared without regard to case.
  options.KeepAlpha = fileName.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
  options.Quality = 92;
  QString why;
  if (SavePicture(bitmap, fileName, options, &why)) return true;
  // error may be null. When it is not, the writer's reason is given with the file name in front of
  // it.
  if (error) *error = fileName + ": " + why;
  return false;
}

}  // namespace zant::content
