#include "uPictureFiles.h"

#include <QFileInfo>
#include <algorithm>

#include "Arith.h"
#include "Exif.h"
#include "FileUtil.h"
#include "PictureFile.h"
#include "pqGR32_JPEG.h"

namespace zant {

namespace {

// The extension with its dot, lower-cased: "photo.JPG" -> ".jpg"; "" when none.
QString DottedLowerExt(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix();
  return suffix.isEmpty() ? QString() : "." + suffix.toLower();
}

// A picture as a photo: see-through parts composited over white (a photo has none, and
// black would show what was meant to be background as a dark hole), alpha bytes 0 as
// every opaque picture of the editor carries them.
void AsGdiCopy(TBitmap32& bitmap, bool hasAlpha) {
  TColor32* p = bitmap.Bits();
  const size_t count = size_t(bitmap.Width()) * size_t(bitmap.Height());
  for (size_t i = 0; i < count; ++i) {
    const TColor32 c = p[i];
    if (hasAlpha) {
      const uint32_t a = AlphaComponent(c), white = 255 * (255 - a) + 127;
      p[i] = Color32(uint8_t((RedComponent(c) * a + white) / 255), uint8_t((GreenComponent(c) * a + white) / 255),
                     uint8_t((BlueComponent(c) * a + white) / 255), 0);
    } else {
      p[i] = c & 0x00FFFFFFu;
    }
  }
}

bool SaveFormatForExt(const QString& ext, TPictureFormat& format) {
  static const struct {
    const char* ext;
    TPictureFormat format;
  } kTable[] = {{".jpg", TPictureFormat::Jpeg}, {".bmp", TPictureFormat::Bmp},   {".gif", TPictureFormat::Gif},
                {".tif", TPictureFormat::Tiff}, {".pcx", TPictureFormat::Pcx},   {".png", TPictureFormat::Png},
                {".wbmp", TPictureFormat::Wbmp}, {".pdf", TPictureFormat::Pdf}};
  for (const auto& row : kTable) {
    if (ext == QLatin1String(row.ext)) {
      format = row.format;
      return true;
    }
  }
  return false;
}

}  // namespace

bool LoadPictureFile(const QString& FileName, TBitmap32& Bitmap, bool* Damaged, bool* Opaque, TLoadFailure* Failure) {
  if (Damaged) *Damaged = false;
  if (Failure) *Failure = TLoadFailure::None;
  const bool opaque = Opaque && *Opaque;
  if (Opaque) *Opaque = false;
  if (DottedLowerExt(FileName) == ".jpg") {
    // The JPEG reader takes Bitmap's old pixel memory for its next picture, so it is
    // handed over full rather than emptied first.
    try {
      LoadJPEG(&Bitmap, FileName, Damaged, opaque);
      if (Opaque) *Opaque = opaque;
    } catch (...) {
      Bitmap.Delete();
      throw;
    }
  } else {
    Bitmap.Delete();
    try {
      const TLoadResult result = LoadPicture(FileName, Bitmap);
      if (!result.Ok) {
        Bitmap.Delete();
        if (Failure) *Failure = result.Failure;
        return false;
      }
      if (Damaged) *Damaged = result.Damaged;
      AsGdiCopy(Bitmap, result.HasAlpha);
    } catch (const EZantError& e) {
      Bitmap.Delete();
      if (Failure) *Failure = LoadFailureOf(e);
      return false;
    }
  }
  return !Bitmap.Empty();
}

namespace {

// SaveBitmap32ByExt, with the EXIF block a JPEG carries on (TSaveOptions::Exif).
bool SaveByExt(const TBitmap32& Bitmap, const QString& FileName, const QString& Ext, int Dpi, const QByteArray& Exif,
               QString* Error) {
  TPictureFormat format;
  if (Bitmap.Empty()) {
    if (Error) *Error = QStringLiteral("저장할 그림이 없습니다.");
    return false;
  }
  if (!SaveFormatForExt(Ext, format)) {
    if (Error) *Error = QStringLiteral("\"%1\" 형식으로는 저장할 수 없습니다.").arg(Ext);
    return false;
  }
  QByteArray bytes;
  TSaveOptions options;
  options.Quality = 80;
  // A density makes the file print at its physical size (photo sheets).
  options.DpiX = options.DpiY = std::max(Dpi, 0);
  options.Exif = Exif;
  // The JPEG writer reads no alpha at all: the picture goes to it as it is.
  if (format == TPictureFormat::Jpeg)
    return EncodePicture(Bitmap, format, bytes, options, Error) && WriteFileAtomically(FileName, bytes, Error);
  // Alpha is dropped: pictures loaded through GDI carry alpha 0, which no writer may
  // take for transparency.
  TBitmap32 opaque;
  opaque.Assign(Bitmap);
  opaque.ResetAlpha(255);
  if (format == TPictureFormat::Pdf) return SaveJpegPdf({&opaque}, FileName, 100, Error);
  return EncodePicture(opaque, format, bytes, options, Error) && WriteFileAtomically(FileName, bytes, Error);
}

}  // namespace

bool SaveBitmap32ByExt(const TBitmap32& Bitmap, const QString& FileName, const QString& Ext, int Dpi,
                       QString* Error) {
  return SaveByExt(Bitmap, FileName, Ext, Dpi, QByteArray(), Error);
}

bool SavePhotoByExt(const TBitmap32& Bitmap, const QString& FileName, const QString& Ext, int Dpi,
                    const QString& SourceFile, QString* Error) {
  const QByteArray exif = Ext == QLatin1String(".jpg") && !SourceFile.isEmpty() ? ReadPictureExif(SourceFile)
                                                                                : QByteArray();
  return SaveByExt(Bitmap, FileName, Ext, Dpi, exif, Error);
}

bool SaveBitmapByExt(const QImage& Bitmap, const QString& FileName, const QString& Ext) {
  if (Bitmap.isNull()) return false;
  TBitmap32 bitmap;
  bitmap.AssignFromQImage(Bitmap);
  return SaveBitmap32ByExt(bitmap, FileName, Ext);
}

bool SaveJPEGFile(const QString& FileName, const TBitmap32& Bitmap) {
  if (Bitmap.Empty()) return false;
  SaveJPEG(Bitmap, FileName, 100);
  return true;
}

bool Bitmap32ToBitmap(const TBitmap32& Src, QImage& Dst) {
  if (Src.Empty()) return false;
  Dst = Src.ToRgbQImage();
  return true;
}

}  // namespace zant
