#include "uAttachJPEG.h"

#include <algorithm>

#include "FileUtil.h"
#include "PictureFile.h"
#include "SeeThrough.h"
#include "uRects.h"

namespace zant::attach {

namespace {

// Where a decoder failure happened, as the error text names it.
// The steps an EIJLError names, in the order of the decoder's stages.
const QString kStageTexts[] = {QStringLiteral("사진을 읽을 준비를 하는"), QStringLiteral("사진 정보를 읽는"),
                               QStringLiteral("사진을 읽는")};

// A photo file larger than this is not one the page could hold anyway.
constexpr qint64 kMaxJpegFileBytes = qint64(1) << 30;

}  // namespace

void LoadJPEG(TBitmap32* Bitmap, const QString& FileName, int Scale, bool* Damaged) {
  if (Damaged) *Damaged = false;
  if (Bitmap == nullptr) throw EZantError("Bitmap not initialised");
  // A folder, a pipe (whose read would wait for ever), an unreadable or empty file: said
  // in the words every reader gives (a missing file as each path says it below).
  if (const TLoadFailure unfit = FileFailure(FileName); unfit != TLoadFailure::None && unfit != TLoadFailure::NoFile)
    throw EIJLError(kStageTexts[1], FileName, unfit);
  QByteArray data;
  TBitmap32 picture;
  if (Scale == 0) {
    if (!ReadWholeFile(FileName, data, kMaxJpegFileBytes))
      throw EIJLError(kStageTexts[1], FileName, TLoadFailure::DiskFault);
    TJpegDecodeReport report;
    if (!DecodeJpeg(data, picture, false, report)) ThrowJpegDecodeFailure(FileName, report);
    // The page is a new file made from the photo: a photo that decoded only in part
    // would put grey into it, so it counts as unreadable unless the caller takes it with
    // a warning for the user.
    if (report.Damaged && Damaged) *Damaged = true;
    else if (report.Damaged) throw EIJLError(kStageTexts[2], FileName, TLoadFailure::Damaged, report.Code);
    // The decoder delivers opaque pixels already.
    *Bitmap = std::move(picture);
    return;
  } else {
    if (!ReadWholeFile(FileName, data, kMaxJpegFileBytes))
      throw EJPEGLoadError((QStringLiteral("사진을 읽을 수 없습니다.\r") + FileName).toStdString());
    int32_t w = 0, h = 0;
    int components = 0;
    if (!ReadJpegInfo(data, w, h, components))
      throw EJPEGLoadError((QStringLiteral("사진을 읽을 수 없습니다.\r") + FileName).toStdString());
    // 1, 2, 3: a half, a quarter, an eighth of each side (rounded up, as the decoder does).
    const int shift = std::clamp(Scale, 1, 3);
    TLoadOptions options;
    options.MinWidth = std::max(1, (w + (1 << shift) - 1) >> shift);
    options.MinHeight = std::max(1, (h + (1 << shift) - 1) >> shift);
    const TLoadResult result = LoadPictureFromMemory(data, picture, options, FileName);
    if (!result.Ok || result.Damaged)
      throw EJPEGDrawError((QStringLiteral("사진을 읽을 수 없습니다.\r") + FileName).toStdString());
  }
  // The reduced-size path promises opaque pixels, also for a picture in disguise.
  FlattenOnto(picture, clBlack32);
  *Bitmap = std::move(picture);
}

bool LoadPictureFile(const QString& FileName, TBitmap32& Bitmap, bool Fit, int32_t W, int32_t H, bool* Damaged,
                     TLoadFailure* Failure) {
  Bitmap.Delete();
  if (Damaged) *Damaged = false;
  if (Failure) *Failure = TLoadFailure::None;
  TBitmap32 picture;
  if (LowerExt(FileName) == ".jpg") LoadJPEG(&picture, FileName, 0, Damaged);
  if (picture.Empty()) {
    try {
      const TLoadResult result = LoadPicture(FileName, picture);
      // A damaged file would put a part-grey photo on the page: it is refused unless the
      // caller takes it with a warning.
      if (!result.Ok || (result.Damaged && !Damaged)) {
        if (Failure) *Failure = result.Ok ? TLoadFailure::Damaged : result.Failure;
        return false;
      }
      if (Damaged) *Damaged = result.Damaged;
    } catch (const EZantError& e) {
      // A picture beyond the size limits is refused like any unreadable file.
      if (Failure) *Failure = LoadFailureOf(e);
      return false;
    }
  }
  if (picture.Empty()) return false;
  if (Fit && W > 0 && H > 0) {
    TRect r{0, 0, picture.Width(), picture.Height()};
    ScaleRectToFit(r, W, H);
    if (RectWidth(r) <= 0 || RectHeight(r) <= 0) return false;
    Bitmap.SetSize(RectWidth(r), RectHeight(r));
    picture.DrawMode = TDrawMode::dmOpaque;
    picture.DrawTo(Bitmap, Bitmap.BoundsRect());
  } else {
    Bitmap = std::move(picture);
  }
  return !Bitmap.Empty();
}

}  // namespace zant::attach
