#include "BatchFixtures.h"

#include <QFile>
#include <QProcess>

#include "PictureFile.h"

namespace zant::batch::test {

TBitmap32 MakeGradient(int32_t w, int32_t h) {
  TBitmap32 b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      b.SetPixel(x, y, Color32(uint8_t(x * 255 / std::max(1, w - 1)), uint8_t(y * 255 / std::max(1, h - 1)), 90));
  return b;
}

QString WritePhoto(const QString& folder, const QString& name, int32_t w, int32_t h) {
  const QString path = folder + name;
  TSaveOptions o;
  o.Quality = 95;
  if (!SavePicture(MakeGradient(w, h), path, o)) return QString();
  return path;
}

QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString Identify(const QString& format, const QString& path) {
  QProcess p;
  p.start(QStringLiteral("identify"), {QStringLiteral("-format"), format, path});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return QString();
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

}  // namespace zant::batch::test
