// The time-stamped file names of the story program's transfer command, made free of
// files already there and of names handed out moments before.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zant::story {

// "data_" + yyyyMMddhhmmss + milliseconds (3 digits) + ext, from the local time (or the
// given one): data_20080305140709045.jpg.
QString MakeTimeStampName(const QString& ext);
QString MakeTimeStampName(const QString& ext, const QDateTime& time);
// folder joined with MakeTimeStampName(ext, time) when no file of that name exists and
// taken does not hold that path; otherwise the first free one of the same name with
// "_1", "_2", ... before ext. Two names made within one millisecond so differ without
// waiting.
QString MakeFreeTimeStampPath(const QString& folder, const QString& ext, const QStringList& taken = {});
QString MakeFreeTimeStampPath(const QString& folder, const QString& ext, const QStringList& taken,
                              const QDateTime& time);

}  // namespace zant::story
