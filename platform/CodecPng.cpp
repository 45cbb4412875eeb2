// PNG through libpng. Reading uses the simplified interface, which expands palette and grey
// files to 8-bit BGRA for us and keeps alpha unpremultiplied, except for 16-bit files: the
// simplified interface gets every second row of interlaced 16-bit files wrong, so those
// (interlaced or not, so that both give the same pixels) go through the full interface.
// Writing uses the full interface because density (pHYs) is only reachable there.
#include <png.h>

#include <QtEndian>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "CodecPrivate.h"

namespace zant::codec {

namespace {

struct TPngWriteState {
  QByteArray* Out = nullptr;
  char Message[256] = {};
  jmp_buf Jump;
};

void WriteData(png_structp png, png_bytep data, png_size_t length) {
  auto* s = static_cast<TPngWriteState*>(png_get_io_ptr(png));
  s->Out->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

void FlushData(png_structp) {}

void ErrorFn(png_structp png, png_const_charp message) {
  auto* s = static_cast<TPngWriteState*>(png_get_error_ptr(png));
  std::snprintf(s->Message, sizeof s->Message, "%s", message ? message : "");
  std::longjmp(s->Jump, 1);
}

void WarningFn(png_structp, png_const_charp) {}

// Only plain data and library handles here: longjmp crosses no destructor.
bool EncodePng(png_structp png, png_infop info, TPngWriteState& s, const TBitmap32& bitmap,
               const TSaveOptions& options, bool alpha) {
  if (setjmp(s.Jump)) return false;
  png_set_write_fn(png, &s, WriteData, FlushData);
  png_set_IHDR(png, info, png_uint_32(bitmap.Width()), png_uint_32(bitmap.Height()), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  const uint32_t px = DpiToPixelsPerMetre(options.DpiX), py = DpiToPixelsPerMetre(options.DpiY);
  if (px > 0 && py > 0) png_set_pHYs(png, info, px, py, PNG_RESOLUTION_METER);
  png_write_info(png, info);
  png_set_bgr(png);
  if (!alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);  // drops our alpha byte
  for (int32_t y = 0; y < bitmap.Height(); ++y)
    png_write_row(png, reinterpret_cast<png_const_bytep>(bitmap.ScanLine(y)));
  png_write_end(png, info);
  return true;
}

struct TPngReadState {
  const uint8_t* Data = nullptr;
  size_t Size = 0;
  size_t Pos = 0;
  char Message[256] = {};
  jmp_buf Jump;
};

void ReadData(png_structp png, png_bytep out, png_size_t length) {
  auto* s = static_cast<TPngReadState*>(png_get_io_ptr(png));
  if (length > s->Size - s->Pos) png_error(png, "Read beyond end of data");
  std::memcpy(out, s->Data + s->Pos, length);
  s->Pos += length;
}

void ReadErrorFn(png_structp png, png_const_charp message) {
  auto* s = static_cast<TPngReadState*>(png_get_error_ptr(png));
  std::snprintf(s->Message, sizeof s->Message, "%s", message ? message : "");
  std::longjmp(s->Jump, 1);
}

// What a libpng failure means for the user, from its message (libpng has no codes).
TLoadFailure PngFailure(const char* message) {
  const QString text = QString::fromLatin1(message);
  if (text.contains(QLatin1String("Not a PNG file"), Qt::CaseInsensitive)) return TLoadFailure::NotAPicture;
  return ShortageOr(text, TLoadFailure::Damaged);
}

// The header of a file read through the full interface.
struct TPngHeader {
  png_uint_32 Width = 0, Height = 0;
  int BitDepth = 0, ColorType = 0;
  bool HasAlpha = false;
};

bool ReadPngHeader(png_structp png, png_infop info, TPngReadState& s, TPngHeader& h) {
  if (setjmp(s.Jump)) return false;
  png_set_read_fn(png, &s, ReadData);
  png_read_info(png, info);
  h.Width = png_get_image_width(png, info);
  h.Height = png_get_image_height(png, info);
  h.BitDepth = png_get_bit_depth(png, info);
  h.ColorType = png_get_color_type(png, info);
  h.HasAlpha = (h.ColorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  return true;
}

// Reads the pixels of a file whose header ReadPngHeader read into rows (BGRA, 8 bits a
// channel); libpng takes care of the interlace passes. Only plain data crosses longjmp.
bool ReadPngRows(png_structp png, png_infop info, TPngReadState& s, const TPngHeader& h, png_bytepp rows) {
  if (setjmp(s.Jump)) return false;
  png_set_scale_16(png);
  png_set_expand(png);
  if ((h.ColorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  png_set_bgr(png);
  if (!h.HasAlpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(h.Width) * 4) png_error(png, "Unexpected row layout");
  png_read_image(png, rows);
  return true;
}

// True when the chunks run on whole to the closing IEND chunk. libpng stops reading
// once the picture data is in, so a file cut in the chunks behind it would pass as sound.
bool EndsWhole(const QByteArray& data) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
  const uint64_t size = uint64_t(data.size());
  for (uint64_t pos = 8; pos < size && size - pos >= 12;) {
    const uint64_t length = qFromBigEndian<uint32_t>(bytes + pos);
    if (std::memcmp(bytes + pos + 4, "IEND", 4) == 0) return true;
    pos += 12 + length;
  }
  return false;
}

// How many bytes of data libpng is given: all of them, unless a chunk other than the
// picture data declares more bytes than the file holds behind it. libpng allocates and
// clears such a chunk at its declared length before it reads it (it only warns about
// the size), so a few bytes declaring gigabytes would cost gigabytes; the file is cut
// there instead, as it would be on the disk. Picture data is read piece by piece and
// may run on to the end, where the reader marks the file damaged.
size_t PngReadableSize(const QByteArray& data) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
  const uint64_t size = uint64_t(data.size());
  for (uint64_t pos = 8; pos < size && size - pos >= 8;) {
    const uint64_t length = qFromBigEndian<uint32_t>(bytes + pos);
    if (std::memcmp(bytes + pos + 4, "IEND", 4) == 0) break;
    if (length + 12 > size - pos) return std::memcmp(bytes + pos + 4, "IDAT", 4) == 0 ? size_t(size) : size_t(pos);
    pos += 12 + length;
  }
  return size_t(size);
}

// The full-interface reader for 16-bit files.
void ReadPngFull(const QByteArray& data, TBitmap32& bitmap, TLoadResult& result) {
  TPngReadState state;
  state.Data = reinterpret_cast<const uint8_t*>(data.constData());
  state.Size = PngReadableSize(data);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, ReadErrorFn, WarningFn);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  TPngHeader header;
  bool ok = png && info && ReadPngHeader(png, info, state, header);
  if (ok) ok = AcceptSize(header.Width, header.Height, result);
  if (ok && (uint64_t(header.Width + 7) / 8 + 1) * header.Height > 1032 * uint64_t(data.size())) {
    Refuse(result, TLoadFailure::Damaged, QStringLiteral("The PNG file is truncated."));
    ok = false;
  }
  std::vector<png_bytep> rows;
  if (ok) {
    try {
      bitmap.SetSizeUninitialized(int32_t(header.Width), int32_t(header.Height));  // every row is read
      rows.resize(header.Height);
    } catch (...) {
      png_destroy_read_struct(&png, &info, nullptr);  // no memory for the picture: libpng's state goes too
      throw;
    }
    for (png_uint_32 y = 0; y < header.Height; ++y) rows[y] = reinterpret_cast<png_bytep>(bitmap.ScanLine(int32_t(y)));
    ok = ReadPngRows(png, info, state, header, rows.data());
  }
  png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
  if (!ok) {
    if (result.Failure == TLoadFailure::None)
      Refuse(result, PngFailure(state.Message), QStringLiteral("The PNG file could not be read: %1").arg(QString::fromLatin1(state.Message)));
    return;
  }
  result.HasAlpha = header.HasAlpha;
  result.Damaged = !EndsWhole(data);
  result.Ok = true;
}

// The bit depth from the IHDR chunk, 0 when the file is too short to hold one.
int PngBitDepth(const QByteArray& data) { return data.size() >= 25 ? uint8_t(data[24]) : 0; }

}  // namespace

void ReadPng(const QByteArray& data, TBitmap32& bitmap, TLoadResult& result) {
  if (PngBitDepth(data) == 16) {
    ReadPngFull(data, bitmap, result);
    return;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data.constData(), PngReadableSize(data))) {
    Refuse(result, PngFailure(image.message), QStringLiteral("The PNG file could not be read: %1").arg(QString::fromLatin1(image.message)));
    png_image_free(&image);
    return;
  }
  if (!AcceptSize(image.width, image.height, result)) {
    png_image_free(&image);
    return;
  }
  // Deflate packs at most 1032 bytes into one, and every row holds a filter byte and at
  // least one bit a pixel: a smaller file cannot hold the picture it claims.
  if ((uint64_t(image.width + 7) / 8 + 1) * image.height > 1032 * uint64_t(data.size())) {
    Refuse(result, TLoadFailure::Damaged, QStringLiteral("The PNG file is truncated."));
    png_image_free(&image);
    return;
  }
  result.HasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  // 16-bit files without gamma information are sRGB like 8-bit ones, not linear light.
  image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  image.format = PNG_FORMAT_BGRA;
  try {
    bitmap.SetSizeUninitialized(int32_t(image.width), int32_t(image.height));  // every row is read
  } catch (...) {
    png_image_free(&image);  // no memory for the picture: libpng's state goes too
    throw;
  }
  if (!png_image_finish_read(&image, nullptr, bitmap.Bits(), int32_t(image.width) * 4, nullptr)) {
    Refuse(result, PngFailure(image.message), QStringLiteral("The PNG file could not be read: %1").arg(QString::fromLatin1(image.message)));
    png_image_free(&image);
    return;
  }
  png_image_free(&image);
  result.Damaged = !EndsWhole(data);
  result.Ok = true;
}

bool WritePng(const TBitmap32& bitmap, const TSaveOptions& options, QByteArray& out, QString& error) {
  TPngWriteState state;
  state.Out = &out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, ErrorFn, WarningFn);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info;
  if (ok) ok = EncodePng(png, info, state, bitmap, options, options.KeepAlpha);
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  if (!ok) error = QStringLiteral("The PNG file could not be written: %1").arg(QString::fromLatin1(state.Message));
  return ok;
}

}  // namespace zant::codec
