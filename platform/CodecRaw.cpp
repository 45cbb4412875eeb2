// Camera RAW files through LibRaw: developed with the camera's white balance into 8-bit
// sRGB, or, for thumbnails, the preview picture the camera embedded (turned the way the
// camera was held, as the developed picture is), else a small develop straight from the
// sensor data (CodecRawQuick.h) or, for sensors it does not fit, one at half size. A file
// whose picture data cannot be there is refused before LibRaw sets up the picture it
// declares; one whose data LibRaw found broken opens marked damaged; a photo the memory
// cannot hold is said to be so, before LibRaw starts on it where it can tell.
#include <libraw/libraw.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include "CodecPrivate.h"
#include "CodecRawQuick.h"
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

// LibRaw's own callbacks print data it found broken ("unknown file: Unexpected end of
// file") and its shortages on standard error; both reach us as its counts and codes, which
// mark the photo damaged or say the shortage, so they stay silent.
void IgnoreDataError(void*, const char*, int) {}
void IgnoreMemoryError(void*, const char*, const char*) {}

std::unique_ptr<LibRaw> NewRaw() {
  auto raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
  raw->set_dataerror_handler(IgnoreDataError, nullptr);
  raw->set_memerror_handler(IgnoreMemoryError, nullptr);
  return raw;
}

// What a LibRaw error code means for the user; other codes are broken or cut data.
TLoadFailure RawFailure(int code) {
  switch (code) {
    case LIBRAW_UNSUFFICIENT_MEMORY:
    case ENOMEM: return TLoadFailure::NoMemory;  // dcraw_make_mem_image's word for it
    case LIBRAW_FILE_UNSUPPORTED:
    case LIBRAW_NOT_IMPLEMENTED: return TLoadFailure::Unsupported;
    case LIBRAW_TOO_BIG: return TLoadFailure::TooLarge;
    default: return TLoadFailure::Damaged;
  }
}

// The fewest bytes the raw data of a picture can take. Sensors leave noise in every
// picture, and no coder made for sensor data packs it below a bit per eight pixels (the
// Huffman codes of lossless JPEG take a bit per pixel at the least); the coders made for
// any data go further, DCT-coded JPEG to two bits per block of 8 x 8, deflate to about
// a thousandth of a byte per sample.
uint64_t LeastRawBytes(LibRaw& raw) {
  const libraw_image_sizes_t& sizes = raw.imgdata.sizes;
  const uint64_t pixels = uint64_t(sizes.raw_width) * sizes.raw_height;
  const char* decoder = raw.unpack_function_name();
  const bool general = decoder && (std::strcmp(decoder, "lossy_dng_load_raw()") == 0 ||
                                   std::strcmp(decoder, "kodak_jpeg_load_raw()") == 0 ||
                                   std::strcmp(decoder, "deflate_dng_load_raw()") == 0);
  return general ? pixels / 2048 : pixels / 64;
}

// The memory of LibRaw's raw data: one plane for a mosaic or a grey sensor, four for
// full colour.
uint64_t RawBytes(const LibRaw& raw) {
  const libraw_data_t& d = raw.imgdata;
  const uint64_t rawPlanes = d.idata.filters || d.idata.colors == 1 ? 1 : 4;
  return uint64_t(d.sizes.raw_width) * (d.sizes.raw_height + 8) * 2 * rawPlanes;
}

// The memory developing the picture takes at its height: LibRaw's raw data and its
// four-channel picture, the developed copy and our bitmap (a quarter of the pixels at
// half size), with a working block and a stack for each of LibRaw's threads.
uint64_t DevelopBytes(const LibRaw& raw, bool half) {
  const libraw_data_t& d = raw.imgdata;
  const uint64_t rawBytes = RawBytes(raw);
  const uint64_t pixels = uint64_t(d.sizes.width) * d.sizes.height / (half ? 4 : 1);
  const uint64_t threads = std::max(1u, std::thread::hardware_concurrency());
  constexpr uint64_t kPerThread = 26 * 512 * 512 + 8 * 1024 * 1024;
  return rawBytes + pixels * (4 * 2 + 3 + sizeof(TColor32)) + threads * kPerThread;
}

// A LibRaw failure that may stem from a shortage as well as from broken data (an
// allocation that fails inside it comes out as an input error, or as a picture left
// empty; its pool of blocks running over is no shortage of ours): a shortage when the
// developBytes developing needs are not there.
TLoadFailure ShortageOrDamage(uint64_t developBytes) {
  return MemoryAvailable(developBytes) ? TLoadFailure::Damaged : TLoadFailure::NoMemory;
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

// The embedded preview, turned like the developed picture; a JPEG one decoded no smaller
// than options ask (of the upright picture).
bool LoadThumbnail(LibRaw& raw, const TLoadOptions& options, TBitmap32& bitmap, TLoadResult& result) {
  if (raw.unpack_thumb() != LIBRAW_SUCCESS) return false;
  int code = 0;
  TProcessedImage thumb;
  thumb.Image = raw.dcraw_make_mem_thumb(&code);
  if (!thumb.Image) return false;
  TLoadResult inner;
  if (thumb.Image->type == LIBRAW_IMAGE_JPEG) {
    const QByteArray jpeg = QByteArray::fromRawData(reinterpret_cast<const char*>(thumb.Image->data),
                                                    qsizetype(thumb.Image->data_size));
    TLoadOptions stored;
    const bool turned = (raw.imgdata.sizes.flip & 4) != 0;
    stored.MinWidth = turned ? options.MinHeight : options.MinWidth;
    stored.MinHeight = turned ? options.MinWidth : options.MinHeight;
    ReadJpeg(jpeg, bitmap, stored, inner);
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
// wrote them. head holds the file's first bytes, through its first directory and the
// names (NamesHead), or the whole file.
QByteArray CameraExif(const LibRaw& raw, const QByteArray& head) {
  const libraw_data_t& d = raw.imgdata;
  TCameraValues values;
  values.Make = QString::fromLatin1(d.idata.make).trimmed();
  values.Model = QString::fromLatin1(d.idata.model).trimmed();
  const TTiffBlock tiff(head, 0, head.size());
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

// Up to n bytes of the file at pos (fewer at its end).
using TReadAt = std::function<QByteArray(uint64_t pos, uint64_t n)>;

// LibRaw's reader of the boxes of a CR3 file (an ISO media file of the brand "crx ") goes
// round for ever on a box whose 64-bit length is 0: a file of a hundred bytes would never
// open nor fail. Such a box among the file's is damage, found before LibRaw sees the
// file; anything else is left to LibRaw.
bool BoxesSound(const TReadAt& read, uint64_t size) {
  for (uint64_t pos = 0; size - pos >= 16;) {
    const QByteArray h = read(pos, 16);
    if (h.size() < 16) return true;
    const auto* b = reinterpret_cast<const uint8_t*>(h.constData());
    uint64_t length = uint64_t(b[0]) << 24 | uint64_t(b[1]) << 16 | uint64_t(b[2]) << 8 | b[3];
    if (length == 1) {
      length = 0;
      for (int i = 8; i < 16; ++i) length = length << 8 | b[i];
      if (length == 0) return false;
    }
    if (length < 8 || length > size - pos) return true;  // LibRaw's to judge
    pos += length;
  }
  return true;
}

TReadAt FileReader(QFile& file) {
  return [&file](uint64_t pos, uint64_t n) { return file.seek(qint64(pos)) ? file.read(qint64(n)) : QByteArray(); };
}

// False for a CR3 file whose boxes LibRaw cannot walk (BoxesSound); other files pass.
bool WalkableByLibRaw(const TReadAt& read, uint64_t size) {
  const QByteArray head = read(0, 12);
  return head.size() < 12 || std::memcmp(head.constData() + 4, "ftypcrx ", 8) != 0 || BoxesSound(read, size);
}

// The first bytes of a RAW file as far as CameraExif reads them: a TIFF header, its
// first directory and the maker's and model's names wherever they stand, read in a few
// steps rather than the whole file; the first bytes alone when it is no TIFF.
QByteArray NamesHead(QFile& file) {
  constexpr qint64 kMostRead = 16 * 1024 * 1024;
  qint64 wanted = 64 * 1024;
  QByteArray head;
  for (int step = 0; step < 3; ++step) {
    if (!file.seek(0)) return {};
    head = file.read(wanted);
    const TTiffBlock tiff(head, 0, head.size());
    uint32_t ifd0 = 0, count = 0, offset = 0;
    uint16_t entries = 0;
    if (head.size() < wanted || !tiff.FirstDirectory(ifd0)) return head;
    qint64 needed = qint64(ifd0) + 2;
    if (tiff.U16(ifd0, entries)) needed += 12 * qint64(std::min<int>(entries, TTiffBlock::kMaxEntries));
    qint64 entry = 0;
    for (const uint16_t tag : {uint16_t(0x010F), uint16_t(0x0110)})
      if (tiff.FindEntry(ifd0, tag, entry) && tiff.U32(entry + 4, count) && count > 4 && tiff.U32(entry + 8, offset))
        needed = std::max(needed, qint64(offset) + qint64(count));
    if (needed <= head.size() || wanted >= kMostRead) return head;
    wanted = std::min(needed, kMostRead);
  }
  return head;
}

// The picture of a file LibRaw opened, fileSize bytes long; head as CameraExif takes it.
void ReadOpened(LibRaw* raw, uint64_t fileSize, const QByteArray& head, const TLoadOptions& options,
                TBitmap32& bitmap, TLoadResult& result) {
  int code = LIBRAW_SUCCESS;
  const libraw_image_sizes_t& sizes = raw->imgdata.sizes;
  if (!BitmapSizeAllowed(sizes.raw_width, sizes.raw_height)) {
    AcceptSize(sizes.raw_width, sizes.raw_height, result);
    return;
  }
  const bool turned = (sizes.flip & 4) != 0;
  if (!AcceptSize(turned ? sizes.height : sizes.width, turned ? sizes.width : sizes.height, result)) return;
  // The raw data runs from its offset to the end of the file at most: a file too short
  // for the picture it declares is cut or broken, and LibRaw would set up that picture in
  // full (and develop it black) before finding out.
  const int64_t offset = raw->get_internal_data_pointer()->unpacker_data.data_offset;
  const uint64_t held = offset >= 0 && uint64_t(offset) < fileSize ? fileSize - uint64_t(offset) : 0;
  if (held < LeastRawBytes(*raw)) {
    Refuse(result, TLoadFailure::Damaged,
           QStringLiteral("The camera RAW file is truncated: %1 bytes of picture data for %2 x %3 pixels.")
               .arg(held)
               .arg(sizes.raw_width)
               .arg(sizes.raw_height));
    return;
  }

  // A thumbnail request, or a minimum size the preview already covers, takes the preview.
  if (options.RawThumbnail || options.MinWidth > 0 || options.MinHeight > 0) {
    TBitmap32 preview;
    if (LoadThumbnail(*raw, options, preview, result) &&
        (options.RawThumbnail || (preview.Width() >= options.MinWidth && preview.Height() >= options.MinHeight))) {
      bitmap = std::move(preview);
      result.Ok = true;
      result.Exif = CameraExif(*raw, head);
      return;
    }
  }
  // A minimum size that half the picture still covers (a thumbnail of a file without a
  // preview) is made small from the sensor data: shrunk as far as the minimum allows
  // (by 2 at least), in the memory of the raw data and the small picture. A sensor the
  // quick develop does not fit is developed at half size: each 2 x 2 block of its colour
  // mosaic gives one pixel, without the full develop's interpolation, in a quarter of
  // its picture memory. A picture stored with every colour at each pixel stays whole.
  const int32_t uprightWidth = turned ? sizes.height : sizes.width;
  const int32_t uprightHeight = turned ? sizes.width : sizes.height;
  const bool half = raw->imgdata.idata.filters != 0 &&
                    (options.RawThumbnail || options.MinWidth > 0 || options.MinHeight > 0) &&
                    uprightWidth / 2 >= options.MinWidth && uprightHeight / 2 >= options.MinHeight;
  const bool quick = half && QuickDevelopFits(*raw);
  int32_t shrink = 2;
  if (options.MinWidth > 0 || options.MinHeight > 0)
    shrink = std::max(2, std::min(options.MinWidth > 0 ? uprightWidth / options.MinWidth : INT32_MAX,
                                  options.MinHeight > 0 ? uprightHeight / options.MinHeight : INT32_MAX));
  // LibRaw runs out of memory inside its parallel loops without surviving it (the
  // program ends), and leaves some shortages unsaid: a photo the memory cannot hold is
  // told before it starts. LibRaw forgets the sizes when it fails.
  uint64_t developBytes =
      quick ? RawBytes(*raw) + QuickDevelopBytes(uint64_t(sizes.width / shrink) * uint64_t(sizes.height / shrink))
            : DevelopBytes(*raw, half);
  if (!MemoryAvailable(developBytes)) {
    Refuse(result, TLoadFailure::NoMemory, QStringLiteral("not enough memory to develop the picture"));
    return;
  }
  raw->imgdata.params.use_camera_wb = 1;
  raw->imgdata.params.output_bps = 8;
  raw->imgdata.params.half_size = half ? 1 : 0;
  const auto refuseCode = [&](int failure) {
    const TLoadFailure kind = RawFailure(failure);
    Refuse(result, kind == TLoadFailure::Damaged ? ShortageOrDamage(developBytes) : kind, RawError(failure));
  };
  if ((code = raw->unpack()) != LIBRAW_SUCCESS) {
    refuseCode(code);
    return;
  }
  // Data LibRaw found broken (it counts it and reads on) shows as far as it went.
  const bool damaged = raw->error_count() > 0;
  if (quick && raw->imgdata.rawdata.raw_image && sizes.raw_pitch >= sizes.raw_width * 2u) {
    QuickDevelop(*raw, shrink, bitmap);
    if (bitmap.Empty()) {
      Refuse(result, TLoadFailure::Damaged, QStringLiteral("no sensor data to develop"));
      return;
    }
    result.Ok = true;
    result.Damaged = damaged;
    result.Exif = CameraExif(*raw, head);
    return;
  }
  if (quick) {  // LibRaw unpacked the sensor in a form of its own: its develop after all
    developBytes = DevelopBytes(*raw, half);
    if (!MemoryAvailable(developBytes - std::min(developBytes, RawBytes(*raw)))) {
      Refuse(result, TLoadFailure::NoMemory, QStringLiteral("not enough memory to develop the picture"));
      return;
    }
  }
  if ((code = raw->dcraw_process()) != LIBRAW_SUCCESS) {
    refuseCode(code);
    return;
  }
  TProcessedImage developed;
  developed.Image = raw->dcraw_make_mem_image(&code);
  if (!developed.Image) {
    Refuse(result, RawFailure(code), RawError(code));
    return;
  }
  // LibRaw goes on past a picture it found no memory for, and hands over an empty one.
  if (developed.Image->colors == 0 || developed.Image->data_size == 0) {
    Refuse(result, ShortageOrDamage(developBytes), QStringLiteral("LibRaw developed an empty picture"));
    return;
  }
  result.Ok = CopyRgb(developed.Image, bitmap, result);
  result.Damaged = result.Ok && damaged;
  if (result.Ok) result.Exif = CameraExif(*raw, head);
}

}  // namespace

QByteArray ReadRawExif(QFile& file) {
  if (!WalkableByLibRaw(FileReader(file), uint64_t(std::max<qint64>(file.size(), 0)))) return {};
  auto raw = NewRaw();
  if (raw->open_file(QFile::encodeName(file.fileName()).constData()) != LIBRAW_SUCCESS) return {};
  return CameraExif(*raw, NamesHead(file));
}

void ReadRaw(const QByteArray& data, TBitmap32& bitmap, const TLoadOptions& options, TLoadResult& result) {
  const TReadAt read = [&](uint64_t pos, uint64_t n) {
    return pos < uint64_t(data.size()) ? data.mid(qsizetype(pos), qsizetype(std::min<uint64_t>(n, data.size() - pos)))
                                       : QByteArray();
  };
  if (!WalkableByLibRaw(read, uint64_t(data.size()))) {
    Refuse(result, TLoadFailure::Damaged, QStringLiteral("a box of the CR3 file has a length of 0"));
    return;
  }
  auto raw = NewRaw();
  const int code = raw->open_buffer(const_cast<char*>(data.constData()), size_t(data.size()));
  if (code != LIBRAW_SUCCESS) {
    Refuse(result, RawFailure(code), RawError(code));
    return;
  }
  ReadOpened(raw.get(), uint64_t(data.size()), data, options, bitmap, result);
}

void ReadRawFile(QFile& file, TBitmap32& bitmap, const TLoadOptions& options, TLoadResult& result) {
  if (!WalkableByLibRaw(FileReader(file), uint64_t(std::max<qint64>(file.size(), 0)))) {
    Refuse(result, TLoadFailure::Damaged, QStringLiteral("a box of the CR3 file has a length of 0"));
    return;
  }
  auto raw = NewRaw();
  const int code = raw->open_file(QFile::encodeName(file.fileName()).constData());
  if (code != LIBRAW_SUCCESS) {
    Refuse(result, RawFailure(code), RawError(code));
    return;
  }
  ReadOpened(raw.get(), uint64_t(std::max<qint64>(file.size(), 0)), NamesHead(file), options, bitmap, result);
}

}  // namespace zant::codec
