#include "uMovieFiles.h"

#include <QFileInfo>
#include <new>

#include "Bitmap32.h"
#include "FileUtil.h"
#include "PictureFile.h"
#include "uFiles.h"
#include "uRects.h"
#include "uUnreadPhotos.h"

namespace zant::movie {
namespace {

// Photos larger than this are not read at all.
constexpr qint64 kMaxPhotoBytes = qint64(512) << 20;

}  // namespace

void ListFolderFiles(QStringList& List, const QString& Folder, const QString& Mask) {
  ListFiles(true, List, Folder, Mask);
}

TResized ResizeImageFile(const QString& Source, const QString& Destination, TResizeMode Mode, int Width, int Height) {
  TResized made;
  if (Width <= 0 || Height <= 0) return made;
  bool opened = false;
  try {
    QByteArray data;
    if (!ReadWholeFile(Source, data, kMaxPhotoBytes)) {
      made.Reason = QFileInfo(Source).size() > kMaxPhotoBytes ? LoadFailureText(TLoadFailure::TooLarge)
                                                               : UnreadReason(Source, TLoadFailure::DiskFault);
      return made;
    }

    // A JPEG may be decoded at 1/2, 1/4 or 1/8 of its size as long as it stays at least as
    // large as what is made of it: much faster for camera photos.
    TLoadOptions options;
    int32_t fullWidth = 0, fullHeight = 0;
    int components = 0;
    if (ReadJpegInfo(data, fullWidth, fullHeight, components) && fullWidth > 0 && fullHeight > 0) {
      if (Mode == TResizeMode::Stretch) {
        options.MinWidth = Width;
        options.MinHeight = Height;
      } else {
        TRect fitted = Rect(0, 0, fullWidth, fullHeight);
        ScaleRectToFit(fitted, Width, Height);
        options.MinWidth = RectWidth(fitted);
        options.MinHeight = RectHeight(fitted);
      }
    }
    TBitmap32 picture;
    const TLoadResult loaded = LoadPictureFromMemory(data, picture, options, Source);
    if (!loaded.Ok || picture.Empty()) {
      made.NoMemory = loaded.Failure == TLoadFailure::NoMemory;
      made.Reason = UnreadReason(Source, loaded.Failure);
      return made;
    }
    data.clear();
    opened = true;
    made.Damaged = loaded.Damaged;

    TBitmap32 result(Width, Height);
    picture.DrawMode = TDrawMode::dmOpaque;
    picture.ResetAlpha(255);
    if (Mode == TResizeMode::Stretch) {
      picture.Resampler = TResamplerKind::Bicubic;
      picture.DrawTo(result, Rect(0, 0, Width, Height));
    } else {
      result.Clear(clWhite32);
      // The fitted size comes from the picture's size in the file, so a reduced decode
      // gives the same layout as a full one.
      TRect fitted = loaded.FullWidth > 0 && loaded.FullHeight > 0 ? Rect(0, 0, loaded.FullWidth, loaded.FullHeight)
                                                                   : picture.BoundsRect();
      ScaleRectToFit(fitted, Width, Height);
      const int32_t w = RectWidth(fitted);
      const int32_t h = RectHeight(fitted);
      const int32_t left = (Width - w) / 2;
      const int32_t top = (Height - h) / 2;
      picture.Resampler = TResamplerKind::Linear;
      picture.DrawTo(result, Rect(left, top, left + w, top + h));
    }
    picture.Delete();
    QString error;
    made.Ok = SavePicture(result, Destination, {}, &error);
    if (!made.Ok) made.Reason = error.simplified();
  } catch (const std::bad_alloc&) {
    // The picture, its copies and the file's bytes are freed on the way out; the
    // destination was not yet touched.
    made = TResized{};
    made.NoMemory = true;
    made.Reason = opened ? QStringLiteral("메모리가 부족하여 사진을 슬라이드 크기로 그리지 못했습니다")
                         : LoadFailureText(TLoadFailure::NoMemory);
  }
  return made;
}

}  // namespace zant::movie
