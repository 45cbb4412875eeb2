/*
 * Builds a name from a date and time and, for saving into a folder, extends that name with a
 * counter until no file of that name exists.
 */
#include "framemaker/uDateTimeNames.h"

#include <QFileInfo>

namespace zant::framemaker {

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
  const QString base = MakeDateTimeName(QString(), when);
  QString path = folder + base + ext;
  // The base is made without an extension so the counter lands before ext: if
  // "200935_140709045.ztframe" is taken, "_2" then "_3" are tried until a free name turns up.
  for (int n = 2; QFileInfo::exists(path); ++n) path = folder + base + QStringLiteral("_%1").arg(n) + ext;
  return path;
}

}  // namespace zant::framemaker
