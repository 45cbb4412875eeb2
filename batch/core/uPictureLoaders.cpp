#include "batch/core/uPictureLoaders.h"

#include <new>

#include "FileUtil.h"
#include "PictureFile.h"
#include "uContentClass.h"

namespace zant::batch {

bool LoadAlphaPicture(const QString& FileName, TBitmap32& Bitmap) {
  const QString ext = LowerExt(FileName);
  if (ext != QLatin1String(".png") && ext != QLatin1String(".tga")) return false;
  Bitmap.Delete();
  CQelImage image(true);
  image.LoadFromFile(FileName);
  // A picture short of memory is no unreadable one: no opaque reading stands in for it.
  if (image.Failure() == TLoadFailure::NoMemory) throw std::bad_alloc();
  image.ToBitmap32(Bitmap);
  return !Bitmap.Empty();
}

bool LoadPictureToBitmap32(const QString& FileName, TBitmap32& Bitmap, QString* error) {
  Bitmap.Delete();
  const TLoadResult r = LoadPicture(FileName, Bitmap);
  if (r.Failure == TLoadFailure::NoMemory) throw std::bad_alloc();  // told as a shortage, not as a bad file
  if (!r.Ok) {
    Bitmap.Delete();
    if (error) *error = r.Error;
    return false;
  }
  Bitmap.ResetAlpha(255);
  return !Bitmap.Empty();
}

}  // namespace zant::batch
