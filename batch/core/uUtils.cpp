/*
 * Stateless helpers of the batch editor: the comma-separated text form of a TRect, the fixed photo
 * and RAW extension lists, folder listings that filter by those lists through ListFolder, and two
 * loaders that fill a TBitmap32, one keeping alpha and one forcing it opaque.
 */
#include "batch/core/uUtils.h"

#include <QDir>
#include <QFileInfo>

#include "FileUtil.h"
#include "PictureFile.h"
#include "uFiles.h"
#include "uContentClass.h"

namespace zant::batch {

QString RectToText(const TRect& R) {
  return QStringLiteral("%1,%2,%3,%4").arg(R.Left).arg(R.Top).arg(R.Right).arg(R.Bottom);
}

TRect TextToRect(const QString& S) {
  const QStringList parts = S.split(QLatin1Char(','));
  int32_t v[4] = {0, 0, 0, 0};
  // At most four tokens are read, so "1,2,3,4,5" gives 1,2,3,4; a shorter text leaves the
  // remaining values at 0.
  for (int i = 0; i < 4 && i < parts.size(); ++i) {
    bool ok = false;
    const int32_t n = parts[i].trimmed().toInt(&ok);
    v[i] = ok ? n : 0;
  }
  return TRect{v[0], v[1], v[2], v[3]};
}

const QStringList& BatchImageExtensions() {
  // Built once on first call and returned by reference, so each caller shares the same list.
  static const QStringList list{".jpg", ".bmp", ".tif", ".pcx", ".gif"};
  return list;
}

const QStringList& BatchRawExtensions() {
  static const QStringList list{".crw", ".cr2", ".raf", ".dcr", ".k25", ".kdc", ".mrw",
                                ".raw", ".pef", ".nef", ".orf", ".arw", ".sr2", ".srf"};
  return list;
}

namespace {

// Both public listings go through here and differ only in the extension list passed in.
void ListByExtension(QStringList& List, const QString& Folder, const QStringList& extensions) {
  // An empty Folder returns before ListFolder is called, so List keeps whatever it held.
  if (Folder.isEmpty()) return;
  // Hidden files count as on Windows ("any attributes").
  List = ListFolder(Folder, ExtensionMasks(extensions), QDir::Files | QDir::Hidden | QDir::System);
}

}  // namespace

void ListImageFiles(QStringList& List, const QString& Folder) {
  ListByExtension(List, Folder, BatchImageExtensions());
}

void ListRawFiles(QStringList& List, const QString& Folder) { ListByExtension(List, Folder, BatchRawExtensions()); }

bool LoadAlphaPicture(const QString& FileName, TBitmap32& Bitmap) {
  const QString ext = LowerExt(FileName);
  // Any other extension returns false before Bitmap is touched.
  if (ext != QLatin1String(".png") && ext != QLatin1String(".tga")) return false;
  Bitmap.Delete();
  CQelImage image(true);
  image.LoadFromFile(FileName);
  image.ToBitmap32(Bitmap);
  return !Bitmap.Empty();
}

bool LoadPictureToBitmap32(const QString& FileName, TBitmap32& Bitmap, QString* error) {
  Bitmap.Delete();
  const TLoadResult r = LoadPicture(FileName, Bitmap);
  if (!r.Ok) {
    // Emptied again so a partly filled bitmap never reaches the caller.
    Bitmap.Delete();
    if (error) *error = r.Error;
    return false;
  }
  // Every pixel gets alpha 255, whatever alpha channel the file carried.
  Bitmap.ResetAlpha(255);
  return !Bitmap.Empty();
}

}  // namespace zant::batch
