/*
 * Builds the time-stamped names and free paths the header describes. The forms without a time read
 * the current local time once and pass it on to the forms that take one, where all the work is
 * done.
 */
#include "story/model/uTimeStampNames.h"

#include <QFileInfo>

#include "uFiles.h"

namespace zant::story {

QString MakeTimeStampName(const QString& ext) { return MakeTimeStampName(ext, QDateTime::currentDateTime()); }

QString MakeTimeStampName(const QString& ext, const QDateTime& time) {
  return QStringLiteral("data_") + time.toString(QStringLiteral("yyyyMMddhhmmsszzz")) + ext;
}

QString MakeFreeTimeStampPath(const QString& folder, const QString& ext, const QStringList& taken) {
  return MakeFreeTimeStampPath(folder, ext, taken, QDateTime::currentDateTime());
}

QString MakeFreeTimeStampPath(const QString& folder, const QString& ext, const QStringList& taken,
                              const QDateTime& time) {
  const QString stem = JoinPath(folder, MakeTimeStampName(QString(), time));
  QString path = stem + ext;
  // Each pass puts the next suffix between the extension-less stem and ext: with data_X.jpg on
  // disk and data_X_1.jpg in taken, n reaches 2 and data_X_2.jpg is returned.
  for (int n = 1; taken.contains(path) || QFileInfo::exists(path); ++n) path = stem + QStringLiteral("_%1").arg(n) + ext;
  return path;
}

}  // namespace zant::story
