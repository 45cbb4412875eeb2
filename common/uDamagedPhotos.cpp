#include "uDamagedPhotos.h"

namespace zant {

QString PartlyReadPhotosText(const QStringList& names) {
  return QStringLiteral("다음 사진은 손상되어 읽을 수 있는 부분만 넣었습니다.\n\n") + names.join('\n');
}

}  // namespace zant
