// The date-time names of frames saved straight into the shared frames folder.
#pragma once

#include <QDateTime>
#include <QString>

namespace zant::framemaker {

// Year, month and day without leading zeros, "_", then hours, minutes and seconds with
// two digits and milliseconds with three, then ext: 5 March 2009 14:07:09.045 gives
// "200935_140709045" + ext.
QString MakeDateTimeName(const QString& ext, const QDateTime& when);
QString MakeDateTimeName(const QString& ext);
// MakeDateTimeName of now, made unique in folder: since 2009-1-12 and 2009-11-2 (or two
// saves in one millisecond) spell the same name, a taken name gets "_2", "_3" ... before
// the extension. Returns the full path (folder ends with "/").
QString MakeUniqueDateTimePath(const QString& folder, const QString& ext, const QDateTime& when);

}  // namespace zant::framemaker
