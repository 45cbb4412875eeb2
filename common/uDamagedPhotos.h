// The warning a program gives after photos went in or were saved although their files are
// damaged: each was read in part, and what could not be read shows grey.
#pragma once

#include <QString>
#include <QStringList>

namespace zant {

// "다음 사진은 손상되어 읽을 수 있는 부분만 넣었습니다." followed by one name a line.
[[nodiscard]] QString PartlyReadPhotosText(const QStringList& names);
// The same for photos saved each to a file of its own: "다음 사진은 파일이 손상되어 읽을 수
// 있는 부분만 저장했습니다. ..." followed by one name a line.
[[nodiscard]] QString PartlySavedPhotosText(const QStringList& names);

}  // namespace zant
