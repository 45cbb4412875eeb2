/*
 * Turns a photo file into a list thumbnail. The file is checked first, then read at reduced size,
 * sized by PhotoThumbnailSize from its full dimensions and drawn over white. Each failure, whether
 * thrown or returned, becomes a user text through LoadFailureText, and Thumbnail is left empty.
 */
#include "uPhotoThumbnail.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "Errors.h"
#include "PictureFile.h"
#include "uRects.h"

namespace zant {

QSize PhotoThumbnailSize(int32_t Width, int32_t Height, int32_t BoxWidth, int32_t BoxHeight, bool Enlarge) {
  if (Width <= 0 || Height <= 0 || BoxWidth <= 0 || BoxHeight <= 0) return {};
  TRect r{0, 0, Width, Height};
  if (Enlarge)
    ScaleRectToFit(r, BoxWidth, BoxHeight);
  else
    ShrinkRectToFit(r, BoxWidth, BoxHeight);
  // A side the fit makes 0 becomes 1, as for a 1000 x 1 picture in a 100 x 100 box.
  return QSize(std::max(1, RectWidth(r)), std::max(1, RectHeight(r)));
}

QString LoadPhotoThumbnail(const QString& FileName, int32_t BoxWidth, int32_t BoxHeight, TBitmap32& Thumbnail,
                           bool Enlarge) {
  // Emptied first, so every early failure return below leaves Thumbnail empty.
  Thumbnail.Delete();
  // Said as the picture reader says it, and before a pipe is opened: it would block.
  if (const TLoadFailure unfit = FileFailure(FileName); unfit != TLoadFailure::None) return LoadFailureText(unfit);
  // The box is passed as the least size the reader may decode down to. RawThumbnail lets a camera
  // RAW file give its embedded preview.
  TLoadOptions options;
  options.MinWidth = BoxWidth;
  options.MinHeight = BoxHeight;
  options.RawThumbnail = true;
  TBitmap32 picture;
  TLoadResult loaded;
  try {
    loaded = LoadPicture(FileName, picture, options);
  } catch (const std::exception& e) {
    return LoadFailureText(LoadFailureOf(e));
  }
  // A failed read that still reported a full size beyond BitmapSizeAllowed is told as too large,
  // with that size, rather than by its failure kind.
  if (!loaded.Ok && loaded.FullWidth > 0 && loaded.FullHeight > 0 &&
      !BitmapSizeAllowed(loaded.FullWidth, loaded.FullHeight))
    return PictureTooLargeText(loaded.FullWidth, loaded.FullHeight);
  if (!loaded.Ok) return LoadFailureText(loaded.Failure);
  // A read reported as successful that yields no pixels counts as damaged.
  if (picture.Empty()) return LoadFailureText(TLoadFailure::Damaged);
  // A JPEG or JPEG 2000 decoded small, or a PNG or TIFF made small while read, may round
  // its sides up; the full size gives the exact aspect.
  const bool scaled = (loaded.Format == TPictureFormat::Jpeg || loaded.Format == TPictureFormat::Jpeg2000 ||
                       loaded.Format == TPictureFormat::Png || loaded.Format == TPictureFormat::Tiff) &&
                      loaded.FullWidth > 0 && loaded.FullHeight > 0;
  const QSize size = PhotoThumbnailSize(scaled ? loaded.FullWidth : picture.Width(),
                                        scaled ? loaded.FullHeight : picture.Height(), BoxWidth, BoxHeight, Enlarge);
  if (size.isEmpty()) return LoadFailureText(TLoadFailure::Damaged);
  try {
    Thumbnail.SetSize(size.width(), size.height());
    Thumbnail.Clear(clWhite32);
    picture.Resampler = TResamplerKind::Linear;
    // Only a picture with alpha is blended, so its see-through parts show the white; any other
    // picture is copied opaque.
    picture.DrawMode = loaded.HasAlpha ? TDrawMode::dmBlend : TDrawMode::dmOpaque;
    picture.DrawTo(Thumbnail, Thumbnail.BoundsRect());
    // Alpha is forced to 255 afterwards, so the thumbnail is opaque whatever blending left in it.
    Thumbnail.ResetAlpha(255);
  } catch (const std::exception& e) {
    // A failure part-way through drawing discards the partial thumbnail, keeping the rule that
    // failure leaves it empty.
    Thumbnail.Delete();
    return LoadFailureText(LoadFailureOf(e));
  }
  return {};
}

}  // namespace zant
