/*
 * Helpers for rectangles, folders, file names, copying files, and loading and saving pictures.
 * Pictures loaded other than as JPEG are flattened onto white with alpha 0. SaveBitmap32ByExt and
 * Bitmap32ToBitmap set alpha to 255 on a copy before handing pixels on, so the caller's bitmap
 * keeps its own alpha. The folder getters return paths that are empty or end in a slash, and the
 * name, list and temp-file checks rely on that when joining and comparing.
 */
#include "uUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>
#include <numbers>

#include "Arith.h"
#include "Exif.h"
#include "FileUtil.h"
#include "Folders.h"
#include "PictureFile.h"
#include "pqGR32_JPEG.h"

#ifndef ZANT_VERSION_TEXT
// Used only when the build defines no version text.
#define ZANT_VERSION_TEXT "0.0.0.0"
#endif

namespace zant {

namespace {

// An empty folder stays empty rather than becoming "/", which would mean the root.
QString WithSlash(const QString& folder) {
  if (folder.isEmpty() || folder.endsWith('/')) return folder;
  return folder + '/';
}

// The extension with its dot, lower-cased: "photo.JPG" -> ".jpg"; "" when none.
QString DottedLowerExt(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix();
  return suffix.isEmpty() ? QString() : "." + suffix.toLower();
}

// The program's version as four numbers, whatever the build gave.
QString FourPartVersion() {
  QStringList parts = QString::fromLatin1(ZANT_VERSION_TEXT).split('.', Qt::SkipEmptyParts);
  while (parts.size() < 4) parts << "0";
  return parts.mid(0, 4).join('.');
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
      // This is alpha compositing over white, rounded to the nearest value. With channel 200 and
      // alpha 128, (200*128 + 255*127 + 127) / 255 gives 227. Alpha 255 returns the channel
      // unchanged, and alpha 0 gives 255.
      const uint32_t a = AlphaComponent(c), white = 255 * (255 - a) + 127;
      p[i] = Color32(uint8_t((RedComponent(c) * a + white) / 255), uint8_t((GreenComponent(c) * a + white) / 255),
                     uint8_t((BlueComponent(c) * a + white) / 255), 0);
    } else {
      // Clears the top byte and leaves the colour bytes as they are.
      p[i] = c & 0x00FFFFFFu;
    }
  }
}

// The comparison is exact, so ext must be lower case with its dot. ".jpeg" and ".tiff" are not
// listed. An unknown ext returns false and leaves format untouched.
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

// ---- rectangles

int32_t RectWidth(const TRect& R) { return std::abs(R.Right - R.Left); }
int32_t RectHeight(const TRect& R) { return std::abs(R.Bottom - R.Top); }

// Keeps the aspect ratio with the smaller of the two ratios. For example, 200x100 into 50x50 gives
// f = 0.25, so the result is 50x25. The left and top edges stay where they are. A rectangle of
// zero width or height is left alone, which also avoids dividing by zero.
void ScaleRectToFit(TRect& R, int32_t W, int32_t H) {
  const int32_t w = RectWidth(R), h = RectHeight(R);
  if (w == 0 || h == 0) return;
  const double f = std::min(double(W) / w, double(H) / h);
  R.Right = R.Left + int32_t(Round(w * f));
  R.Bottom = R.Top + int32_t(Round(h * f));
}

// Scales only when a side is too big, so it never enlarges.
void ShrinkRectToFit(TRect& R, int32_t W, int32_t H) {
  if (W >= RectWidth(R) && H >= RectHeight(R)) return;
  ScaleRectToFit(R, W, H);
}

void CenterRectIn(TRect& R, const TRect& Outer) {
  const int32_t w = RectWidth(R), h = RectHeight(R);
  // Halving rounds toward zero, so an odd leftover goes to the right or bottom. With an outer
  // width of 11 and R 4 wide, the margins are 3 and 4.
  R.Left = Outer.Left + (RectWidth(Outer) - w) / 2;
  R.Top = Outer.Top + (RectHeight(Outer) - h) / 2;
  R.Right = R.Left + w;
  R.Bottom = R.Top + h;
}

std::vector<TPoint> MakeStarPoints(bool Star, int Corners, const TRect& R) {
  std::vector<TPoint> points;
  if (Corners <= 0) return points;
  const int count = Star ? 2 * Corners : Corners;
  const int32_t r = (R.Bottom - R.Top) / 2;
  const int32_t cx = R.Left + (R.Right - R.Left) / 2;
  points.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    const double angle = (360.0 / count * i + 54.0) * std::numbers::pi / 180.0;
    const double radius = (Star && i % 2 == 0) ? double(Round(r / 2.0)) : double(r);
    points.push_back(TPoint{cx + int32_t(Round(std::cos(angle) * radius)),
                            R.Top + r - int32_t(Round(std::sin(angle) * radius))});
  }
  return points;
}

// ---- folders

QString GetSystemFolder() { return WithSlash(ConfigFolder()); }
QString GetCommonFilesFolder() { return WithSlash(CommonFilesFolder()); }

// Falls back to the common files folder when the temp folder is unknown or not an existing
// directory.
QString GetTempFolder() {
  const QString temp = WithSlash(TempFolder());
  if (!temp.isEmpty() && QFileInfo(temp).isDir()) return temp;
  return GetCommonFilesFolder();
}

QString GetMyDocumentsFolder() { return WithSlash(DocumentsFolder()); }
QString GetWorkFolder() { return GetMyDocumentsFolder(); }

// ---- names, text and files

QString MakeAutoSaveName(const QString& Ext, const QTime& Time) {
  // At 14:05:09.042 with ".jpg" this gives "ZantSave_140509042.jpg". Two calls within the same
  // millisecond of a day give the same name.
  return "ZantSave_" + Time.toString("HHmmsszzz") + Ext;
}

QString MakeAutoSaveName(const QString& Ext) { return MakeAutoSaveName(Ext, QTime::currentTime()); }

QString MakeAutoSaveNameWithPrefix(const QString& Prefix, const QString& Ext, const QTime& Time) {
  return "ZantSave_" + Prefix + "_" + Time.toString("HHmmsszzz") + Ext;
}

QString MakeAutoSaveNameWithPrefix(const QString& Prefix, const QString& Ext) {
  return MakeAutoSaveNameWithPrefix(Prefix, Ext, QTime::currentTime());
}

QString MakeAutoSaveJpgName() { return MakeAutoSaveName(".jpg"); }

bool IsAutoSaveTempFile(const QString& FileName) {
  // With no slash, lastIndexOf gives -1, so the folder part is empty and the name is the whole
  // string. The folder part keeps its trailing slash so it can be compared with GetTempFolder's
  // slash-ended form.
  const int slash = FileName.lastIndexOf('/');
  const QString folder = FileName.left(slash + 1);
  const QString name = FileName.mid(slash + 1);
  // The prefix may appear anywhere in the name, not only at its start.
  return folder == GetTempFolder() && name.contains(QLatin1String("ZantSave_"));
}

bool CopyFileOverwrite(const QString& Src, const QString& Dst) {
  QFile in(Src);
  if (!in.open(QIODevice::ReadOnly)) return false;
  // QSaveFile writes to a temporary file and replaces Dst only on commit. Each early return drops
  // it uncommitted, so Dst keeps its old contents.
  QSaveFile out(Dst);
  if (!out.open(QIODevice::WriteOnly)) return false;
  QByteArray chunk;
  // Reads in 1 MiB chunks. An empty read means either the end of the file or an error, and the
  // check after the loop tells the two apart.
  while (!(chunk = in.read(1 << 20)).isEmpty()) {
    if (out.write(chunk) != chunk.size()) return false;  // QSaveFile discards itself
  }
  // Without this check, a read error part way through would commit a truncated copy.
  if (in.error() != QFileDevice::NoError) return false;
  return out.commit();
}

void ListFiles(bool Clear, QStringList& List, const QString& Folder, const QString& Mask) {
  const QString folder = WithSlash(Folder);
  if (Clear) List.clear();
  const QDir dir(folder);
  // Windows matched masks without regard to case; the default QDir name filter does too.
  const QStringList names = dir.entryList(QStringList{Mask}, QDir::AllEntries | QDir::Hidden | QDir::System |
                                                                 QDir::NoDotAndDotDot,
                                          QDir::Name | QDir::IgnoreCase);
  // Entries are appended as full paths. With Clear false they add to whatever List already holds.
  for (const QString& name : names) List << folder + name;
}

QString ReplaceAll(const QString& S, const QString& Old, const QString& New) {
  // An empty Old would be found again at the same place forever, so S is returned unchanged.
  if (Old.isEmpty()) return S;
  QString result;
  qsizetype from = 0;
  for (qsizetype at = S.indexOf(Old, from); at >= 0; at = S.indexOf(Old, from)) {
    result += S.mid(from, at - from);
    result += New;
    // The search resumes after the replaced text, so text produced by New is never searched again.
    // "a//b" with "//" to "/" gives "a/b".
    from = at + Old.size();
  }
  result += S.mid(from);
  return result;
}

QString JoinPath(const QString& Folder, const QString& Name) {
  const QString joined = Folder.endsWith('/') ? Folder + Name : Folder + '/' + Name;
  return ReplaceAll(joined, "//", "/");
}

QString GetFileVersionText(const QString& FileName) {
  // applicationFilePath needs a running application object.
  if (FileName.isEmpty() || !QCoreApplication::instance()) return QString();
  const QString own = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
  const QString asked = QFileInfo(FileName).canonicalFilePath();
  // Only the program's own executable reports a version. canonicalFilePath is empty for a file
  // that does not exist, so a missing file gives an empty result.
  if (asked.isEmpty() || asked != own) return QString();
  return FourPartVersion();
}

QString ColorToHtmlHex(TColor Color) {
  const int32_t rgb = ColorToRGB(Color);
  // The low byte is printed first as red. For example, 0x00336699 gives "996633".
  return QString::asprintf("%02X%02X%02X", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// ---- pictures

bool LoadPictureFile(const QString& FileName, TBitmap32& Bitmap) {
  // Only ".jpg" takes the JPEG reader, so ".jpeg" goes through LoadPicture. On this path errors
  // leave as exceptions, and no flattening is applied.
  if (DottedLowerExt(FileName) == ".jpg") {
    // The JPEG reader takes Bitmap's old pixel memory for its next picture, so it is
    // handed over full rather than emptied first.
    try {
      LoadJPEG(&Bitmap, FileName);
    } catch (...) {
      Bitmap.Delete();
      throw;
    }
  } else {
    // The general loader starts from an empty bitmap, and any failure also leaves it empty.
    Bitmap.Delete();
    try {
      const TLoadResult result = LoadPicture(FileName, Bitmap);
      if (!result.Ok) {
        Bitmap.Delete();
        return false;
      }
      AsGdiCopy(Bitmap, result.HasAlpha);
    } catch (const EZantError&) {
      Bitmap.Delete();
      return false;
    }
  }
  // A load that reports success but yields no pixels still counts as a failure.
  return !Bitmap.Empty();
}

bool SaveBitmap32ByExt(const TBitmap32& Bitmap, const QString& FileName, const QString& Ext) {
  TPictureFormat format;
  if (Bitmap.Empty() || !SaveFormatForExt(Ext, format)) return false;
  // Alpha is dropped: pictures loaded through GDI carry alpha 0, which no writer may
  // take for transparency.
  TBitmap32 opaque;
  // Works on a copy, so the caller's Bitmap keeps its alpha.
  opaque.Assign(Bitmap);
  opaque.ResetAlpha(255);
  // PDF pages are written as JPEG at quality 100. Other formats are encoded with quality 80.
  if (format == TPictureFormat::Pdf) return SaveJpegPdf({&opaque}, FileName, 100);
  QByteArray bytes;
  TSaveOptions options;
  options.Quality = 80;
  // The file is written only when encoding succeeds, and then atomically.
  return EncodePicture(opaque, format, bytes, options) && WriteFileAtomically(FileName, bytes);
}

// A null image fails at once. Otherwise the same format rules as SaveBitmap32ByExt apply.
bool SaveBitmapByExt(const QImage& Bitmap, const QString& FileName, const QString& Ext) {
  if (Bitmap.isNull()) return false;
  TBitmap32 bitmap;
  bitmap.AssignFromQImage(Bitmap);
  return SaveBitmap32ByExt(bitmap, FileName, Ext);
}

bool SaveJPEGFile(const QString& FileName, const TBitmap32& Bitmap) {
  if (Bitmap.Empty()) return false;
  // Written at quality 100, directly from Bitmap with no alpha reset.
  SaveJPEG(Bitmap, FileName, 100);
  return true;
}

bool Bitmap32ToBitmap(const TBitmap32& Src, QImage& Dst) {
  if (Src.Empty()) return false;
  TBitmap32 opaque;
  opaque.Assign(Src);
  opaque.ResetAlpha(255);
  // RGB888 has no alpha channel, so the result is always opaque.
  Dst = opaque.ToQImage().convertToFormat(QImage::Format_RGB888);
  return true;
}

// ---- camera data

void GetExifSummary(const QString& FileName, QString& Text) {
  // Text is left as it was when the file is missing or has no EXIF data.
  if (!QFileInfo::exists(FileName)) return;
  TExif exif;
  exif.ReadFromFile(FileName);
  if (!exif.HasExif) return;
  // The model, date and ISO are always joined with " | ". The shutter speed is added only when
  // present.
  Text = exif.Model + " | " + exif.DateTimeOriginal + " | " + QString::number(exif.ISOSpeed);
  if (!exif.ShutterSpeed.isEmpty()) Text += " | " + exif.ShutterSpeed;
}

}  // namespace zant
