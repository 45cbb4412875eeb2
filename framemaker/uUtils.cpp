/*
 * Small routines of the frame maker: folder lookups with a fallback, millisecond time names made
 * unique by a counter suffix, picture loading that refuses failed or partial decodes, and the zoom
 * factor after each zoom command.
 */
#include "framemaker/uUtils.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

#include "Arith.h"
#include "uFiles.h"
#include "PictureFile.h"
#include "uPhotoWorksToZFrame.h"

namespace zant::framemaker {

QString GetFramesFolder() { return GetContentFolder(kFramesPath); }

QString GetMyPicturesFolder() {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  // An empty pictures location, or one that is not an existing folder, falls back to the documents
  // folder.
  if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) return pictures;
  return GetMyDocumentsFolder();
}

QString MakeDateTimeName(const QString& ext, const QDateTime& when) {
  const QDate d = when.date();
  const QTime t = when.time();
  return QStringLiteral("%1%2%3_%4%5%6%7%8")
      .arg(d.year())
      .arg(d.month())
      .arg(d.day())
      .arg(t.hour(), 2, 10, QChar('0'))
      .arg(t.minute(), 2, 10, QChar('0'))
      .arg(t.second(), 2, 10, QChar('0'))
      .arg(t.msec(), 3, 10, QChar('0'))
      .arg(ext);
}

QString MakeDateTimeName(const QString& ext) { return MakeDateTimeName(ext, QDateTime::currentDateTime()); }

QString MakeUniqueDateTimePath(const QString& folder, const QString& ext, const QDateTime& when) {
  // The base is built with an empty extension so that the counter can go between it and ext.
  const QString base = MakeDateTimeName(QString(), when);
  QString path = folder + base + ext;
  // Tries base plus ext first, then "_2", "_3" and so on until no file of that path exists: with
  // "200935_140709045.png" taken, the result is "200935_140709045_2.png".
  for (int n = 2; QFileInfo::exists(path); ++n) path = folder + base + QStringLiteral("_%1").arg(n) + ext;
  return path;
}

bool LoadPictureToBitmap32(const QString& fileName, TBitmap32& bitmap) {
  if (!QFileInfo(fileName).isFile()) return false;
  bitmap.Delete();
  TBitmap32 loaded;
  const TLoadResult result = LoadPicture(fileName, loaded);
  // A failure that gives no reason text still throws, with a fixed message.
  if (!result.Ok) throw EZantError(result.Error.isEmpty() ? "unreadable picture" : result.Error.toStdString());
  if (result.Damaged) throw EPictureDamaged((QStringLiteral("사진 파일이 손상되었습니다: ") + fileName).toStdString());
  if (loaded.Empty()) return false;
  loaded.ResetAlpha(255);
  bitmap = std::move(loaded);
  return !bitmap.Empty();
}

double ZoomScale(int kind, double current, int viewWidth, int viewHeight, int pictureWidth, int pictureHeight) {
  switch (kind) {
    // Steps stop at the limits but do not clamp: 4.95 still goes up to 5.05, since only 5 or more
    // is held.
    case 0: return current >= 5 ? current : current + 0.1;
    case 1: return 1;
    case 2: return current <= 0.2 ? current : current - 0.1;
    case 3: {
      // With no picture size there is nothing to fit, so the zoom stays.
      if (pictureWidth <= 0 || pictureHeight <= 0) return current;
      const double rw = double(viewWidth - 20) / pictureWidth;
      const double rh = double(viewHeight - 20) / pictureHeight;
      const double exact = std::min(rw, rh);
      if (exact < 1) return std::max(exact, 0.001);  // the view's own smallest scale
      return double(std::min(Round(rw), Round(rh)));
    }
    default: return current;
  }
}

}  // namespace zant::framemaker
