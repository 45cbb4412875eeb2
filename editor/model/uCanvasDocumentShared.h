// What the canvas document's two source files share: the words that tell the user about
// a file that gives no picture, and a layer's place on whole canvas pixels. The layers'
// half (uCanvasDocument.cpp) tells them for a photo or border added, the records' half
// (uCanvasDocumentRecords.cpp) for every file of a record it rebuilds. Nothing outside
// the document includes it.
#pragma once

#include <QFileInfo>
#include <QString>

#include "Arith.h"
#include "Types.h"

namespace zant {

inline const QString kNoFile = QStringLiteral("파일이 없습니다");
inline const QString kNotAPicture = QStringLiteral("사진 파일이 아니거나 손상된 파일입니다");
inline const QString kDamaged = QStringLiteral("손상된 파일입니다. 읽을 수 있는 부분만 보입니다");

// A line of what could not be read: "name: reason", the file by its name alone.
inline QString Problem(const QString& file, const QString& reason) {
  return QFileInfo(file).fileName() + QStringLiteral(": ") + reason;
}

// The rectangle on the nearest whole pixels.
inline TRect Rounded(const TFloatRect& r) {
  return TRect{int32_t(Round(r.Left)), int32_t(Round(r.Top)), int32_t(Round(r.Right)), int32_t(Round(r.Bottom))};
}

}  // namespace zant
