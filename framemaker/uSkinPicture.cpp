/*
 * Loads a picture file as the opaque 32-bit skin of a new frame. It turns the reader's result into
 * a false return for a missing or empty picture, or into an exception for one that failed or, with
 * no damaged flag to report through, decoded only in part.
 */
#include "framemaker/uSkinPicture.h"

#include <QFileInfo>

#include "PictureFile.h"

namespace zant::framemaker {

bool LoadPictureToBitmap32(const QString& fileName, TBitmap32& bitmap, bool* damaged) {
  if (damaged) *damaged = false;
  if (!QFileInfo(fileName).isFile()) return false;
  bitmap.Delete();
  TBitmap32 loaded;
  const TLoadResult result = LoadPicture(fileName, loaded);
  if (!result.Ok) {
    // A failed load whose result names no failure kind counts as damaged, so the message text and
    // the exception type still have a reason to go by.
    const TLoadFailure kind = result.Failure == TLoadFailure::None ? TLoadFailure::Damaged : result.Failure;
    const std::string text = (result.Error.isEmpty() ? LoadFailureText(kind) + QLatin1Char('.') : result.Error).toStdString();
    // A shortage keeps its kind: the folder conversion names the reason by it.
    if (kind == TLoadFailure::NoMemory) throw EOutOfMemory(text);
    throw EZantError(text);
  }
  // With no damaged pointer, a partial decode is refused; bitmap was emptied above and loaded
  // never reaches it.
  if (result.Damaged && !damaged) throw EPictureDamaged((QStringLiteral("사진 파일이 손상되었습니다: ") + fileName).toStdString());
  if (loaded.Empty()) return false;
  loaded.ResetAlpha(255);
  if (damaged) *damaged = result.Damaged;
  bitmap = std::move(loaded);
  return !bitmap.Empty();
}

}  // namespace zant::framemaker
