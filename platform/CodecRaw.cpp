// Camera RAW files through LibRaw: developed with the camera's white balance into 8-bit
// sRGB, or, for thumbnails, the preview picture the camera embedded (turned the way the
// camera was held, as the developed picture is).
#include <libraw/libraw.h>

#include <memory>

#include "CodecPrivate.h"
#include "ExifData.h"

namespace zant::codec {

namespace {

struct TProcessedImage {
  libraw_processed_image_t* Image = nullptr;
  ~TProcessedImage() {
    if (Image) LibRaw::dcraw_clear_mem(Image);
  }
};

QString RawError(int code) { return QString::fromLatin1(libraw_strerror(code)); }

// What a LibRaw error code means for the user; other codes are broken or cut data.
TLoadFailure RawFailure(int code) {
  switch (code) {
    case LIBRAW_UNSUFFICIENT_MEMORY: return TLoadFailure::NoMemory;
    case LIBRAW_FILE_UNSUPPORTED:
    case LIBRAW_NOT_IMPLEMENTED: return TLoadFailure::Unsupported;
    case LIBRAW_TOO_BIG:
    case LIBRAW_MEMPOOL_OVERFLOW: return TLoadFailure::TooLarge;
    default: return TLoadFailure::Damaged;
  }
}

// 8-bit RGB rows (as LibRaw's memory images are) into the bitmap.
bool CopyRgb(const libraw_processed_image_t* image, TBitmap32& bitmap, TLoadResult& result) {
  if (image->type != LIBRAW_IMAGE_BITMAP || image->bits != 8 || image->colors != 3)
    return Refuse(result, TLoadFailure::Unsupported, QStringLiteral("unexpected developed picture layout"));
  if (!BitmapSizeAllowed(image->width, image->height) || image->width == 0 || image->height == 0 ||
      image->data_size < size_t(image->width) * image->height * 3)
    return Refuse(result, TLoadFailure::Damaged, QStringLiteral("unexpected developed picture size"));
  bitmap.SetSizeUninitialized(image->width, image->height);  // every pixel is set below
  const uint8_t* src = image->data;
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    TColor32* row = bitmap.ScanLine(y);
    for (int32_t x = 0; x < bitmap.Width(); ++x, src += 3) row[x] = Color32(src[0], src[1], src[2]);
  }
  return true;
}

// The embedded preview, turned like the developed picture.
bool LoadThumbnail(LibRaw& raw, TBitmap32& bitmap, TLoadResult& result) {
  if (raw.unpack_thumb() != LIBRAW_SUCCESS) return false;
  int code = 0;
  TProcessedImage thumb;
  thumb.Image = raw.dcraw_make_mem_thumb(&code);
  if (!thumb.Image) return false;
  TLoadResult inner;
  if (thumb.Image->type == LIBRAW_IMAGE_JPEG) {
    const QByteArray jpeg = QByteArray::fromRawData(reinterpret_cast<const char*>(thumb.Image->data),
                                                    qsizetype(thumb.Image->data_size));
    ReadJpeg(jpeg, bitmap, TLoadOptions{}, inner);
    if (!inner.Ok) return false;
  } else if (!CopyRgb(thumb.Image, bitmap, inner)) {
    return false;
  }
  switch (raw.imgdata.sizes.flip) {
    case 3: bitmap.Rotate180(); break;
    case 5: bitmap.RotateCounterClockwise90(); break;
    case 6: bitmap.RotateClockwise90(); break;
    default: break;
  }
  return true;
}

// The camera values LibRaw read from the file, as an EXIF block that a JPEG made from
// the photo carries on; empty when the file names no camera. LibRaw shortens the names
// (the maker left out of the model): a RAW file built on TIFF gives them as the camera
// wrote them.
QByteArray CameraExif(const LibRaw& raw, const QByteArray& data) {
  const libraw_data_t& d = raw.imgdata;
  TCameraValues values;
  values.Make = QString::fromLatin1(d.idata.make).trimmed();
  values.Model = QString::fromLatin1(d.idata.model).trimmed();
  const TTiffBlock tiff(data, 0, data.size());
  uint32_t ifd0 = 0;
  qint64 entry = 0;
  if (tiff.FirstDirectory(ifd0)) {
    if (tiff.FindEntry(ifd0, 0x010F, entry) && !tiff.Ascii(entry).isEmpty())
      values.Make = QString::fromLatin1(tiff.Ascii(entry));
    if (tiff.FindEntry(ifd0, 0x0110, entry) && !tiff.Ascii(entry).isEmpty())
      values.Model = QString::fromLatin1(tiff.Ascii(entry));
  }
  if (values.Make.isEmpty() && values.Model.isEmpty()) return {};
  values.Taken = d.other.timestamp;
  values.IsoSpeed = d.other.iso_speed;
  values.ExposureSeconds = d.other.shutter;
  values.FNumber = d.other.aperture;
  values.FocalLengthMm = d.other.focal_len;
  return BuildExifBlock(values);
}

}  // namespace

QByteArray ReadRawExif(const QByteArray& data) {
  auto raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
  if (raw->open_buffer(const_cast<char*>(data.constData()), size_t(data.size())) != LIBRAW_SUCCESS) return {};
  return CameraExif(*raw, data);
}

void ReadRaw(const QByteArray& data, TBitmap32& bitmap, const TLoadOptions& options, TLoadResult& result) {
  auto raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
  int code = raw->open_buffer(const_cast<char*>(data.constData()), size_t(data.size()));
  if (code != LIBRAW_SUCCESS) {
    Refuse(result, RawFailure(code), RawError(code));
    return;
  }
  const libraw_image_sizes_t& sizes = raw->imgdata.sizes;
  if (!BitmapSizeAllowed(sizes.raw_width, sizes.raw_height)) {
    AcceptSize(sizes.raw_width, sizes.raw_height, result);
    return;
  }
  const bool turned = (sizes.flip & 4) != 0;
  if (!AcceptSize(turned ? sizes.height : sizes.width, turned ? sizes.width : sizes.height, result)) return;

  // A thumbnail request, or a minimum size the preview already covers, takes the preview.
  if (options.RawThumbnail || options.MinWidth > 0 || options.MinHeight > 0) {
    TBitmap32 preview;
    if (LoadThumbnail(*raw, preview, result) &&
        (options.RawThumbnail || (preview.Width() >= options.MinWidth && preview.Height() >= options.MinHeight))) {
      bitmap = std::move(preview);
      result.Ok = true;
      result.Exif = CameraExif(*raw, data);
      return;
    }
  }
  raw->imgdata.params.use_camera_wb = 1;
  raw->imgdata.params.output_bps = 8;
  if ((code = raw->unpack()) != LIBRAW_SUCCESS || (code = raw->dcraw_process()) != LIBRAW_SUCCESS) {
    Refuse(result, RawFailure(code), RawError(code));
    return;
  }
  TProcessedImage developed;
  developed.Image = raw->dcraw_make_mem_image(&code);
  if (!developed.Image) {
    Refuse(result, RawFailure(code), RawError(code));
    return;
  }
  result.Ok = CopyRgb(developed.Image, bitmap, result);
  if (result.Ok) result.Exif = CameraExif(*raw, data);
}

}  // namespace zant::codec
