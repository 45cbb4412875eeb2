#include "uUnreadPhotos.h"

#include "uNamedList.h"

namespace zant {

QString UnreadReason(const QString& file, TLoadFailure failure) {
  // A picture held in memory has no file yet: a shortage copying it is no missing file.
  if (failure == TLoadFailure::NoMemory) return LoadFailureText(failure);
  if (const TLoadFailure unfit = FileFailure(file); unfit != TLoadFailure::None) return LoadFailureText(unfit);
  return failure == TLoadFailure::None ? kNotAPicture : LoadFailureText(failure);
}

QString SkippedPhotosText(const QStringList& lines) {
  // The list stands alone here: without the blank line NamedList opens with.
  return NamedList(QStringLiteral("다음 사진은 읽지 못해 건너뛰었습니다."), lines.mid(0, kNamedFailures), int(lines.size()))
      .mid(2);
}

QString PartlyOpenedText(const QStringList& names) {
  return QStringLiteral("다음 사진은 파일이 손상되어 일부만 열었습니다.\n읽을 수 있는 부분만 보이고, "
                        "읽지 못한 부분은 회색으로 보일 수 있습니다.\n\n") +
         names.join('\n');
}

}  // namespace zant
