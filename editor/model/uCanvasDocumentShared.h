// What the canvas document's two source files share: the words that tell the user about
// a file that gives no picture (the reasons are every program's: uUnreadPhotos.h). The
// layers' half (uCanvasDocument.cpp) tells them for a photo or border added, the records'
// half (uCanvasDocumentRecords.cpp) for every file of a record it rebuilds. Nothing
// outside the document includes it.
#pragma once

#include <QFileInfo>
#include <QString>

#include "uUnreadPhotos.h"

namespace zant {

inline const QString kDamaged = QStringLiteral("손상된 파일입니다. 읽을 수 있는 부분만 보입니다");

// A line of what could not be read: "name: reason", the file by its name alone.
inline QString Problem(const QString& file, const QString& reason) {
  return QFileInfo(file).fileName() + QStringLiteral(": ") + reason;
}

}  // namespace zant
