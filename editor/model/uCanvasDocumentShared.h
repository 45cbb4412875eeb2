// What the canvas document's two source files share: the words that tell the user about
// a file that gives no picture. The layers' half (uCanvasDocument.cpp) tells them for a
// photo or border added, the records' half (uCanvasDocumentRecords.cpp) for every file of
// a record it rebuilds. Nothing outside the document includes it.
#pragma once

#include <QFileInfo>
#include <QString>

#include "LoadFailure.h"

namespace zant {

inline const QString kNoFile = QStringLiteral("파일이 없습니다");
inline const QString kNotAPicture = QStringLiteral("사진 파일이 아니거나 손상된 파일입니다");
inline const QString kDamaged = QStringLiteral("손상된 파일입니다. 읽을 수 있는 부분만 보입니다");

// Why file gave no picture: that it is missing, else the kind of its failure; a reader
// that failed quietly without naming one gives the general words.
inline QString UnreadReason(const QString& file, TLoadFailure failure) {
  // A picture held in memory has no file yet: a shortage copying it is no missing file.
  if (failure == TLoadFailure::NoMemory) return LoadFailureText(failure);
  if (!QFileInfo(file).isFile()) return kNoFile;
  return failure == TLoadFailure::None ? kNotAPicture : LoadFailureText(failure);
}

// A line of what could not be read: "name: reason", the file by its name alone.
inline QString Problem(const QString& file, const QString& reason) {
  return QFileInfo(file).fileName() + QStringLiteral(": ") + reason;
}

}  // namespace zant
