// Pictures in and out of files by their extension, with the rules every program's photos
// share: ".jpg" through the JPEG path of pqGR32_JPEG, other formats through the picture
// file readers; saving replaces the file atomically and names a failed write's cause.
// Stateless.
#pragma once

#include <QImage>
#include <QString>

#include "Bitmap32.h"
#include "LoadFailure.h"

namespace zant {

// Empties Bitmap, then loads FileName: ".jpg" (letter case ignored) through LoadJPEG,
// whose errors reach the caller; anything else, ".jpeg" included, through the picture
// file readers, failing quietly. Pictures arrive opaque with alpha 0 (callers that blend
// set 255); see-through parts of PNG and TGA pictures are composited over white. True
// when Bitmap is not empty afterwards. A damaged file (cut short, corrupt data) loads
// what could be decoded, the rest grey; *Damaged, when given, says so. With Opaque
// given, a ".jpg" arrives with alpha 255 instead and *Opaque says whether it did (the
// caller then need not set it). *Failure, when given, says why a quiet failure failed
// (None after a load that worked).
[[nodiscard]] bool LoadPictureFile(const QString& FileName, TBitmap32& Bitmap, bool* Damaged = nullptr, bool* Opaque = nullptr,
                                   TLoadFailure* Failure = nullptr);
// Saves Bitmap (alpha dropped) in the format that Ext names exactly: ".jpg" (quality
// 80), ".bmp", ".gif", ".tif", ".pcx", ".png", ".wbmp", ".pdf" (one JPEG page, quality
// 100). The file is replaced atomically; false, with the old file untouched, for an
// empty bitmap, another Ext or a failed write; *Error, when given, then says why in words
// for the user (a full disk, a folder without permission, a bad name, ...).
[[nodiscard]] bool SaveBitmap32ByExt(const TBitmap32& Bitmap, const QString& FileName, const QString& Ext, int Dpi = 0,
                       QString* Error = nullptr);
// The same for a picture made from the photo SourceFile: a ".jpg" keeps the photo's EXIF
// (date taken, camera), with orientation 1 and the pixel size written.
[[nodiscard]] bool SavePhotoByExt(const TBitmap32& Bitmap, const QString& FileName, const QString& Ext, int Dpi,
                    const QString& SourceFile, QString* Error = nullptr);
// The same for a QImage.
[[nodiscard]] bool SaveBitmapByExt(const QImage& Bitmap, const QString& FileName, const QString& Ext);
// SaveJPEG at quality 100; false for an empty bitmap. Codec errors reach the caller.
[[nodiscard]] bool SaveJPEGFile(const QString& FileName, const TBitmap32& Bitmap);
// Dst becomes an opaque 24-bit picture of Src (alpha dropped); false for an empty Src. A
// shortage (Qt's as well) is std::bad_alloc, Dst untouched.
[[nodiscard]] bool Bitmap32ToBitmap(const TBitmap32& Src, QImage& Dst);

}  // namespace zant
