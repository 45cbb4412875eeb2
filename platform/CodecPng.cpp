// PNG through libpng. Reading uses the simplified interface, which expands palette, grey
// and 16-bit files to 8-bit BGRA for us and keeps alpha unpremultiplied; writing uses the
// full interface because density (pHYs) is only reachable there.
#include <png.h>

#include <csetjmp>
#include <cstdio>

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

}  // namespace

void ReadPng(const QByteArray& data, TBitmap32& bitmap, TLoadResult& result) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data.constData(), size_t(data.size()))) {
    Refuse(result, QStringLiteral("The PNG file could not be read: %1").arg(QString::fromLatin1(image.message)));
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
    Refuse(result, QStringLiteral("The PNG file is truncated."));
    png_image_free(&image);
    return;
  }
  result.HasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  // 16-bit files without gamma information are sRGB like 8-bit ones, not linear light.
  image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  image.format = PNG_FORMAT_BGRA;
  bitmap.SetSize(int32_t(image.width), int32_t(image.height));
  if (!png_image_finish_read(&image, nullptr, bitmap.Bits(), int32_t(image.width) * 4, nullptr)) {
    Refuse(result, QStringLiteral("The PNG file could not be read: %1").arg(QString::fromLatin1(image.message)));
    png_image_free(&image);
    return;
  }
  png_image_free(&image);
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
