// PNG through libpng. Reading goes row by row through the full interface, so that a file
// cut short or broken in its picture data opens with the rows it holds (of an interlaced
// file, the passes it holds), the rest grey and the picture marked damaged, as a cut JPEG
// does. 8-bit files are turned into BGRA as libpng's simplified interface turns them
// (brought to sRGB when the file declares another gamma), 16-bit files are scaled to 8
// bits as they stand. Writing uses the full interface because density (pHYs) is only
// reachable there.
#include <png.h>

#include <QtEndian>
#include <algorithm>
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
  size_t PieceSize = PNG_IDAT_READ_SIZE;  // how many bytes of picture data libpng reads at once
  char Message[256] = {};
  bool LostData = false;  // a warning said part of the picture data was broken
  jmp_buf Jump;
};

void ReadData(png_structp png, png_bytep out, png_size_t length) {
  auto* s = static_cast<TPngReadState*>(png_get_io_ptr(png));
  if (length > s->Size - s->Pos) png_error(png, "Read beyond end of data");
  std::memcpy(out, s->Data + s->Pos, length);
  s->Pos += length;
  // libpng takes picture data in pieces and decodes none of a piece the file ends in:
  // near the end the pieces shrink to what is left, so the rows of a cut file come as
  // far as its last byte.
  const size_t left = s->Size - s->Pos;
  if (left < s->PieceSize) {
    s->PieceSize = std::max<size_t>(left, 1);
    png_set_compression_buffer_size(png, s->PieceSize);
  }
}

// Warnings are not fatal. Those about the picture data, other than data left over after
// the picture (which loses nothing), mean the data was broken: libpng only warns when
// the checksum of the compressed stream, or the stream after the last row, is wrong.
void ReadWarningFn(png_structp png, png_const_charp message) {
  auto* s = static_cast<TPngReadState*>(png_get_error_ptr(png));
  const char* text = message ? message : "";
  if (std::strncmp(text, "IDAT", 4) == 0 && !std::strstr(text, "Extra compressed data") &&
      !std::strstr(text, "Too much image data"))
    s->LostData = true;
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

// The header of a file.
struct TPngHeader {
  png_uint_32 Width = 0, Height = 0;
  int BitDepth = 0, ColorType = 0;
  bool HasAlpha = false;
  bool Interlaced = false;
};

bool ReadPngHeader(png_structp png, png_infop info, TPngReadState& s, TPngHeader& h) {
  if (setjmp(s.Jump)) return false;
  png_set_read_fn(png, &s, ReadData);
  // Flaws libpng itself calls benign are warnings, as its simplified interface takes them.
  png_set_benign_errors(png, 1);
  png_read_info(png, info);
  h.Width = png_get_image_width(png, info);
  h.Height = png_get_image_height(png, info);
  h.BitDepth = png_get_bit_depth(png, info);
  h.ColorType = png_get_color_type(png, info);
  h.HasAlpha = (h.ColorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  h.Interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
  return true;
}

// The transforms that turn the file's rows into BGRA, 8 bits a channel. For 8-bit files
// they are those libpng's simplified interface sets for that format, in its order, so the
// pixels are those it gave: the gamma the file declares (sRGB when it declares none) is
// brought to sRGB, alpha stays unpremultiplied. 16-bit files keep their samples, scaled.
void SetBgraTransforms(png_structp png, const TPngHeader& h) {
  const bool grey = (h.ColorType & PNG_COLOR_MASK_COLOR) == 0;
  if (h.BitDepth == 16) {
    png_set_scale_16(png);
    png_set_expand(png);
    if (grey) png_set_gray_to_rgb(png);
    png_set_bgr(png);
    if (!h.HasAlpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    return;
  }
  png_set_expand(png);
  if (grey) png_set_gray_to_rgb(png);
  png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
  if (!h.HasAlpha) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
  png_set_bgr(png);
}

// Reads the rows of a file whose header ReadPngHeader read into the bitmap, pass by pass
// for an interlaced file (each pass puts in its own pixels only). On failure the rows
// that were read are in place: see TPngReach. Only plain data crosses longjmp.
bool ReadPngRows(png_structp png, png_infop info, TPngReadState& s, const TPngHeader& h, TBitmap32& bitmap) {
  if (setjmp(s.Jump)) return false;
  SetBgraTransforms(png, h);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(h.Width) * 4) png_error(png, "Unexpected row layout");
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < h.Height; ++y)
      png_read_row(png, reinterpret_cast<png_bytep>(bitmap.ScanLine(int32_t(y))), nullptr);
  return true;
}

// How far the rows of a picture came before its data failed: every pixel of the passes
// before Pass, and of pass Pass those in the rows above Row. A file that is not
// interlaced has one pass. libpng counts a row once it is in the bitmap, so the row its
// data failed in is not counted, and a failure after the last row (in the end of the
// data) counts them all.
struct TPngReach {
  int Pass = 0;
  png_uint_32 Row = 0;
};

bool NothingRead(const TPngReach& reach) { return reach.Pass == 0 && reach.Row == 0; }

// The interlace pass (0 to 6) of the pixel at x, y of an interlaced picture.
int Adam7Pass(uint32_t x, uint32_t y) {
  for (int pass = 0; pass < 6; ++pass)
    if (PNG_ROW_IN_INTERLACE_PASS(y, pass) && PNG_COL_IN_INTERLACE_PASS(x, pass)) return pass;
  return 6;
}

// Makes grey every pixel the rows did not reach, as a cut JPEG's missing rows are.
void FillUnread(TBitmap32& bitmap, bool interlaced, const TPngReach& reach) {
  const auto height = uint32_t(bitmap.Height()), width = uint32_t(bitmap.Width());
  if (!interlaced) {
    for (uint32_t y = reach.Row; y < height; ++y) std::fill_n(bitmap.ScanLine(int32_t(y)), width, kMissingColour);
    return;
  }
  if (reach.Pass >= 7) return;
  int passOf[8][8];  // the passes repeat in blocks of 8 x 8 pixels
  for (uint32_t y = 0; y < 8; ++y)
    for (uint32_t x = 0; x < 8; ++x) passOf[y][x] = Adam7Pass(x, y);
  for (uint32_t y = 0; y < height; ++y) {
    TColor32* row = bitmap.ScanLine(int32_t(y));
    const int* passes = passOf[y % 8];
    for (uint32_t x = 0; x < width; ++x) {
      const int pass = passes[x % 8];
      if (pass > reach.Pass || (pass == reach.Pass && y >= reach.Row)) row[x] = kMissingColour;
    }
  }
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

}  // namespace

void ReadPng(const QByteArray& data, TBitmap32& bitmap, TLoadResult& result) {
  TPngReadState state;
  state.Data = reinterpret_cast<const uint8_t*>(data.constData());
  state.Size = PngReadableSize(data);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, ReadErrorFn, ReadWarningFn);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  TPngHeader header;
  bool ok = png && info && ReadPngHeader(png, info, state, header);
  if (ok) ok = AcceptSize(header.Width, header.Height, result);
  // Deflate packs at most 1032 bytes into one, and every row holds a filter byte and at
  // least one bit a pixel: a smaller file cannot hold the picture it claims.
  if (ok && (uint64_t(header.Width + 7) / 8 + 1) * header.Height > 1032 * uint64_t(data.size())) {
    Refuse(result, TLoadFailure::Damaged, QStringLiteral("The PNG file is truncated."));
    ok = false;
  }
  TPngReach reach;
  bool whole = false;
  if (ok) {
    try {
      bitmap.SetSizeUninitialized(int32_t(header.Width), int32_t(header.Height));  // rows not read are filled
    } catch (...) {
      png_destroy_read_struct(&png, &info, nullptr);  // no memory for the picture: libpng's state goes too
      throw;
    }
    whole = ReadPngRows(png, info, state, header, bitmap);
    if (!whole) {
      reach.Pass = png_get_current_pass_number(png);
      reach.Row = png_get_current_row_number(png);
    }
  }
  png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
  const TLoadFailure kind = PngFailure(state.Message);
  if (!ok || (!whole && (NothingRead(reach) || kind != TLoadFailure::Damaged))) {
    if (result.Failure == TLoadFailure::None)
      Refuse(result, kind, QStringLiteral("The PNG file could not be read: %1").arg(QString::fromLatin1(state.Message)));
    return;
  }
  if (!whole) FillUnread(bitmap, header.Interlaced, reach);
  result.HasAlpha = header.HasAlpha;
  result.Damaged = !whole || state.LostData || !EndsWhole(data);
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
