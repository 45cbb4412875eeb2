/*
 * Derives the package's file names from the chosen program name, so the album maker and the
 * viewers name files the same way.
 */
#include "uAlbumPackage.h"

#include <QFileInfo>

namespace zant {

QString AlbumStem(const QString& chosenName) {
  QString name = QFileInfo(chosenName).fileName();
  if (name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)) name.chop(4);
  return name;
}

QString AlbumIndexName(const QString& programFileName) {
  return QFileInfo(programFileName).fileName() + QLatin1String(kAlbumIndexExt);
}

QString AlbumItemName(int k, const QString& ext) {
  // The number is zero-padded to seven digits; longer numbers are not cut.
  return QStringLiteral("Album_%1").arg(k, 7, 10, QLatin1Char('0')) + ext;
}

}  // namespace zant
