/*
 * Builds the two damaged-photo warnings: a fixed Korean sentence, a blank line, then the given
 * names one per line.
 */
#include "uDamagedPhotos.h"

namespace zant {

QString PartlyReadPhotosText(const QStringList& names) {
  return QStringLiteral("다음 사진은 손상되어 읽을 수 있는 부분만 넣었습니다.\n\n") + names.join('\n');
}

QString PartlySavedPhotosText(const QStringList& names) {
  return QStringLiteral("다음 사진은 파일이 손상되어 읽을 수 있는 부분만 저장했습니다. 읽지 못한 부분은 "
                        "회색입니다.\n\n") +
         names.join('\n');
}

}  // namespace zant
