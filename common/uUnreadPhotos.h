// The words every program gives for a photo it could not read at all: why, by the kind of
// the failure, and the list of the photos a maker left out. A photo short of memory is
// never called damaged, so nobody throws away a good photo on our word.
#pragma once

#include <QString>
#include <QStringList>

#include "LoadFailure.h"

namespace zant {

inline const QString kNoFile = QStringLiteral("파일이 없습니다");
inline const QString kNotAPicture = QStringLiteral("사진 파일이 아니거나 손상된 파일입니다");

// Why file gave no picture: what is wrong with the file itself (missing, a folder or a
// pipe, unreadable, empty: FileFailure), else the kind of its failure; a reader
// that failed quietly without naming one gives the general words. A phrase without a full
// stop, for lines of "name: reason".
[[nodiscard]] QString UnreadReason(const QString& file, TLoadFailure failure);

// "다음 사진은 읽지 못해 건너뛰었습니다." followed by one line a photo, each "file: reason"
// (UnreadReason): the first kNamedFailures of them, the rest counted ("외 N개"), as every
// list of failed files is (NamedList).
[[nodiscard]] QString SkippedPhotosText(const QStringList& lines);

// The warning for damaged photos opened as far as they decode: which they are, and that
// the part not read shows grey.
[[nodiscard]] QString PartlyOpenedText(const QStringList& names);

}  // namespace zant
