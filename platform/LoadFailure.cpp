/*
 * Turns read failures into kinds and user-facing phrases. A caught exception is sorted by its
 * type, a file is judged from its directory entry alone, and each kind is mapped to one fixed
 * phrase.
 */
#include "LoadFailure.h"

#include <QFileInfo>
#include <new>

#include "Errors.h"

namespace zant {

// None, and any value outside the enum, leaves the switch and returns an empty string.
QString LoadFailureText(TLoadFailure kind) {
  switch (kind) {
    case TLoadFailure::None: break;
    case TLoadFailure::NotAPicture: return QStringLiteral("사진 파일이 아니거나 알 수 없는 형식입니다");
    case TLoadFailure::Damaged: return QStringLiteral("파일이 손상되어 사진을 읽을 수 없습니다");
    case TLoadFailure::TooLarge: return QStringLiteral("사진이 너무 커서 이 프로그램에서 열 수 없습니다");
    case TLoadFailure::Unsupported: return QStringLiteral("지원하지 않는 방식으로 저장된 사진입니다");
    case TLoadFailure::NoMemory: return QStringLiteral("메모리가 부족하여 사진을 열지 못했습니다");
    case TLoadFailure::DiskFault: return QStringLiteral("디스크에서 파일을 읽지 못했습니다");
    case TLoadFailure::NoFile: return QStringLiteral("파일이 없습니다");
    case TLoadFailure::NotAFile: return QStringLiteral("파일이 아니라 폴더나 장치, 파이프입니다");
    case TLoadFailure::Empty: return QStringLiteral("파일이 비어 있습니다");
    case TLoadFailure::NoAccess: return QStringLiteral("파일을 읽을 권한이 없습니다");
    case TLoadFailure::Fault: return QStringLiteral("프로그램에 예기치 못한 오류가 나서 사진을 열지 못했습니다");
  }
  return {};
}

TLoadFailure LoadFailureOf(const std::exception& e) {
  if (dynamic_cast<const std::bad_alloc*>(&e)) return TLoadFailure::NoMemory;  // EOutOfMemory too
  if (dynamic_cast<const EBitmapSize*>(&e)) return TLoadFailure::TooLarge;
  // An EIJLError whose Kind is None goes on to the checks below: Damaged if it is also an
  // EZantError, else Fault.
  if (const auto* picture = dynamic_cast<const EIJLError*>(&e))
    if (picture->Kind() != TLoadFailure::None) return picture->Kind();
  if (dynamic_cast<const EZantError*>(&e)) return TLoadFailure::Damaged;
  return TLoadFailure::Fault;
}

// The checks run in order and the first one that fails decides. A directory gives NotAFile even
// when it is unreadable, and an unreadable empty file gives NoAccess, not Empty.
TLoadFailure FileFailure(const QString& fileName) {
  const QFileInfo entry(fileName);  // stat(), which follows a link to what it names
  if (fileName.isEmpty() || !entry.exists()) return TLoadFailure::NoFile;
  if (!entry.isFile()) return TLoadFailure::NotAFile;
  if (!entry.isReadable()) return TLoadFailure::NoAccess;
  if (entry.size() == 0) return TLoadFailure::Empty;
  return TLoadFailure::None;
}

}  // namespace zant
