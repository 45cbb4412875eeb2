#include "uUnreadPhotos.h"

#include <QFileInfo>

#include "uNamedList.h"

namespace zant {

QString UnreadReason(const QString& file, TLoadFailure failure) {
  // A picture held in memory has no file yet: a shortage copying it is no missing file.
  if (failure == TLoadFailure::NoMemory) return LoadFailureText(failure);
  if (!QFileInfo(file).isFile()) return kNoFile;
  return failure == TLoadFailure::None ? kNotAPicture : LoadFailureText(failure);
}

QString SkippedPhotosText(const QStringList& lines) {
  // The list stands alone here: without the blank line NamedList opens with.
  return NamedList(QStringLiteral("다음 사진은 읽지 못해 건너뛰었습니다."), lines.mid(0, kNamedFailures), int(lines.size()))
      .mid(2);
}

}  // namespace zant
