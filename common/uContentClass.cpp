#include "uContentClass.h"

#include <QFileInfo>
#include <algorithm>
#include <new>

#include "Errors.h"
#include "FileUtil.h"
#include "PictureFile.h"

namespace zant {

namespace {

constexpr qint64 kMaxContentFileBytes = qint64(256) << 20;

// A text frame file whose rectangle or picture block is cut short or broken.
EZantError TextFrameDamaged() { return EZantError(QStringLiteral("글상자 그림 파일이 잘렸거나 손상되었습니다.").toStdString()); }

// A grey bitmap whose level is the picture's alpha.
TBitmap32 AlphaAsGrey(const TBitmap32& picture) {
  TBitmap32 grey(picture.Width(), picture.Height());
  const size_t n = size_t(picture.Width()) * size_t(picture.Height());
  const TColor32* s = picture.Bits();
  TColor32* d = grey.Bits();
  for (size_t i = 0; i < n; ++i) {
    const uint8_t a = AlphaComponent(s[i]);
    d[i] = Color32(a, a, a);
  }
  return grey;
}

// Decodes a whole picture file held in memory; an empty bitmap when it is not one. A
// memory shortage throws std::bad_alloc: the block may be whole.
TBitmap32 DecodeBlock(const QByteArray& bytes) {
  TBitmap32 bitmap;
  const TLoadResult result = LoadPictureFromMemory(bytes, bitmap);
  if (result.Failure == TLoadFailure::NoMemory) throw std::bad_alloc();
  if (!result.Ok) bitmap.Delete();
  return bitmap;
}

}  // namespace

int CQelImage::DetectStreamFormat(const QByteArray& data) {
  const TPictureFormat format = DetectPictureFormat(data.left(64));
  switch (format) {
    case TPictureFormat::Unknown: return kFormatUnknown;
    case TPictureFormat::Jpeg: return kFormatJpeg;
    case TPictureFormat::Bmp: return kFormatBmp;
    case TPictureFormat::Png: return kFormatPng;
    default: return 100 + int(format);  // other formats keep distinct numbers of their own
  }
}

void CQelImage::SetPicture(TBitmap32&& picture) {
  FPicture = std::move(picture);
  FAlpha.Delete();
  FHasAlpha = false;
  FWidth = FPicture.Width();
  FHeight = FPicture.Height();
}

void CQelImage::LoadFromFile(const QString& fileName) {
  FFailure = TLoadFailure::None;
  if (!QFileInfo(fileName).isFile()) return;
  const QString ext = LowerExt(fileName);
  if (ext == ".qimg") {
    LoadQimgFile(fileName);
    return;
  }
  if (ext == ".qtxt") {
    LoadQtxtFile(fileName);
    return;
  }
  const bool png = ext == ".png";
  if (!png && !(ext == ".tga" && FReadTga)) return;
  // An empty or unreadable file is said as every reader says it.
  if (const TLoadFailure unfit = FileFailure(fileName); unfit != TLoadFailure::None) {
    FFailure = unfit;
    return;
  }
  try {
    QByteArray data;
    if (!ReadWholeFile(fileName, data, kMaxContentFileBytes)) {
      FFailure = TLoadFailure::DiskFault;
      return;
    }
    // Each reader takes only its own format: a ".png" that holds a JPEG loads nothing.
    const TPictureFormat wanted = png ? TPictureFormat::Png : TPictureFormat::Tga;
    if (DetectPictureFormat(data.left(64), fileName) != wanted) {
      FFailure = TLoadFailure::NotAPicture;
      return;
    }
    TBitmap32 loaded;
    const TLoadResult result = LoadPictureFromMemory(data, loaded, {}, fileName);
    if (!result.Ok || loaded.Empty()) {
      FFailure = result.Ok ? TLoadFailure::Damaged : result.Failure;
      return;
    }
    TBitmap32 alpha;
    if (result.HasAlpha) alpha = AlphaAsGrey(loaded);
    SetPicture(std::move(loaded));
    if (result.HasAlpha) {
      FAlpha = std::move(alpha);
      FHasAlpha = true;
    }
  } catch (const std::exception& e) {
    // A content picture that cannot be read simply shows nothing; Failure() says why.
    FFailure = LoadFailureOf(e);
  }
}

void CQelImage::LoadQimgFile(const QString& fileName) {
  QByteArray data;
  if (!ReadWholeFile(fileName, data, kMaxContentFileBytes)) return;
  TByteReader stream(data);
  LoadQimgStream(stream);
}

void CQelImage::LoadQimgStream(TByteReader& stream) {
  FFailure = TLoadFailure::None;
  try {
    int32_t count = 0;
    QByteArray block;
    if (!stream.ReadInt32(count)) return;
    if (count > 0) {
      if (count > stream.Remaining() || !stream.ReadBytes(count, block)) return;
      TBitmap32 picture;
      const int format = DetectStreamFormat(block);
      if (format == kFormatJpeg || format == kFormatBmp) {
        picture = DecodeBlock(block);
        if (picture.Empty()) return;
        picture.ResetAlpha(255);  // the colour block is a 24-bit picture
      }
      SetPicture(std::move(picture));
    }

    if (!stream.ReadInt32(count)) return;
    if (count > 0) {
      if (count > stream.Remaining() || !stream.ReadBytes(count, block)) return;
      TBitmap32 mask;
      const int format = DetectStreamFormat(block);
      if (format == kFormatBmp || format == kFormatPng) {
        mask = DecodeBlock(block);
        if (mask.Empty()) return;
        // A PNG mask's own transparency counts: its pixels are laid over black first.
        TBitmap32 flat(mask.Width(), mask.Height());
        flat.Clear(clBlack32);
        mask.DrawMode = TDrawMode::dmBlend;
        if (format == kFormatPng)
          mask.DrawTo(flat, 0, 0);
        else
          flat = std::move(mask);
        flat.ResetAlpha(255);
        mask = std::move(flat);
      }
      FAlpha = std::move(mask);
      FHasAlpha = true;
    }
  } catch (const std::exception& e) {
    // Not damaged data (that stops quietly above) but this computer failing, as a memory
    // shortage. Nothing half-read is handed on: a picture without its mask would cover
    // what should show through. Failure() tells the caller why there is nothing.
    SetPicture(TBitmap32());
    FFailure = LoadFailureOf(e);
  }
}

void CQelImage::LoadQtxtFile(const QString& fileName) {
  QByteArray data;
  if (!ReadWholeFile(fileName, data, kMaxContentFileBytes))
    throw EZantError(ReadErrorText(fileName, kMaxContentFileBytes).toStdString());
  LoadQtxtData(data);
}

void CQelImage::LoadQtxtData(const QByteArray& data) {
  TByteReader stream(data);
  TRect r;
  int32_t count = 0;
  if (!stream.ReadInt32(r.Left) || !stream.ReadInt32(r.Top) || !stream.ReadInt32(r.Right) ||
      !stream.ReadInt32(r.Bottom) || !stream.ReadInt32(count))
    throw TextFrameDamaged();
  QByteArray block;
  if (count <= 0 || count > stream.Remaining() || !stream.ReadBytes(count, block)) throw TextFrameDamaged();
  TBitmap32 picture;
  const TLoadResult result = LoadPictureFromMemory(block, picture);
  if (!result.Ok || picture.Empty()) {
    // The picture reader names the cause (damaged, too large, no memory) in Korean; a
    // shortage keeps its kind, so no caller takes the file for a damaged one.
    const std::string text = (QStringLiteral("글상자 그림을 읽을 수 없습니다.\n") + result.Error).toStdString();
    if (result.Failure == TLoadFailure::NoMemory) throw EOutOfMemory(text);
    if (result.Error.isEmpty()) throw TextFrameDamaged();
    throw EZantError(text);
  }
  TBitmap32 alpha;
  if (result.HasAlpha) alpha = AlphaAsGrey(picture);
  FTextRect = r;
  SetPicture(std::move(picture));
  if (result.HasAlpha) {
    FAlpha = std::move(alpha);
    FHasAlpha = true;
  }
}

bool CQelImage::LoadFromStream(const QByteArray& data) {
  TBitmap32 picture;
  const TLoadResult result = LoadPictureFromMemory(data, picture);
  FFailure = result.Ok ? TLoadFailure::None : result.Failure;
  if (!result.Ok || picture.Empty() || result.Damaged) return false;
  TBitmap32 alpha;
  if (result.HasAlpha) alpha = AlphaAsGrey(picture);
  SetPicture(std::move(picture));
  if (result.HasAlpha) {
    FAlpha = std::move(alpha);
    FHasAlpha = true;
  }
  return true;
}

void CQelImage::ToBitmap32(TBitmap32& bitmap) const {
  if (FPicture.Empty()) return;
  // The picture's own size: FWidth and FHeight are open to callers.
  const int32_t w = FPicture.Width(), h = FPicture.Height();
  bitmap.SetSize(w, h);
  const size_t n = size_t(w) * size_t(h);
  std::copy_n(FPicture.Bits(), n, bitmap.Bits());
  TColor32* d = bitmap.Bits();
  if (!FHasAlpha) {
    for (size_t i = 0; i < n; ++i) d[i] = SetAlpha(d[i], 255);
    return;
  }
  // The mask lies at the top-left of a black field of the picture's size, so a smaller
  // mask leaves the rest transparent.
  const int32_t mw = std::min(FAlpha.Width(), w), mh = std::min(FAlpha.Height(), h);
  for (int32_t y = 0; y < h; ++y) {
    TColor32* row = bitmap.ScanLine(y);
    const TColor32* m = y < mh ? FAlpha.ScanLine(y) : nullptr;
    for (int32_t x = 0; x < w; ++x) row[x] = SetAlpha(row[x], m && x < mw ? Intensity(m[x]) : 0);
  }
}

}  // namespace zant
