// PNG through libpng. Reading goes row by row through the full interface, from the file
// as libpng asks for it, so that a file cut short or broken in its picture data opens with
// the rows it holds (of an interlaced file, the passes it holds, widened), the rest grey
// and the picture marked damaged, as a cut JPEG does; a thumbnail is made from the rows as
// they come, without the whole picture. 8-bit files are turned into BGRA as libpng's simplified interface turns them
// (brought to sRGB when the file declares another gamma), 16-bit files are scaled to 8
// bits as they stand. Writing uses the full interface because density (pHYs) is only
// reachable there.
#include <png.h>

#include <QtEndian>
#include <algorithm>
#include <csetjmp>
#include <memory>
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
  TPictureSource* Source = nullptr;
  uint64_t Size = 0;  // how much of the source libpng is given (PngChunkWalk)
  uint64_t Pos = 0;
  size_t PieceSize = PNG_IDAT_READ_SIZE;  // how many bytes of picture data libpng reads at once
  char Message[256] = {};
  bool LostData = false;  // a warning said part of the picture data was broken
  jmp_buf Jump;
};

void ReadData(png_structp png, png_bytep out, png_size_t length) {
  auto* s = static_cast<TPngReadState*>(png_get_io_ptr(png));
  if (length > s->Size - s->Pos) png_error(png, "Read beyond end of data");
  if (s->Source->ReadAt(s->Pos, out, length) != length) png_error(png, "Read error");
  s->Pos += length;
  // libpng takes picture data in pieces and decodes none of a piece the file ends in:
  // near the end the pieces shrink to what is left, so the rows of a cut file come as
  // far as its last byte.
  const uint64_t left = s->Size - s->Pos;
  if (left < s->PieceSize) {
    s->PieceSize = size_t(std::max<uint64_t>(left, 1));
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

// The same into a picture made small while reading: rows (of an interlaced file, the rows
// of each pass as stored) go one by one through row, a buffer of a whole row, into small.
bool ShrinkPngRows(png_structp png, png_infop info, TPngReadState& s, const TPngHeader& h, TColor32* row,
                   TShrinkingPicture& small) {
  if (setjmp(s.Jump)) return false;
  SetBgraTransforms(png, h);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(h.Width) * 4) png_error(png, "Unexpected row layout");
  if (!h.Interlaced) {
    for (png_uint_32 y = 0; y < h.Height; ++y) {
      png_read_row(png, reinterpret_cast<png_bytep>(row), nullptr);
      small.AddRow(0, y, row, h.Width);
    }
    return true;
  }
  for (int pass = 0; pass < 7; ++pass) {
    const png_uint_32 columns = PNG_PASS_COLS(h.Width, pass), rows = PNG_PASS_ROWS(h.Height, pass);
    if (columns == 0) continue;  // libpng skips a pass without pixels
    for (png_uint_32 r = 0; r < rows; ++r) {
      png_read_row(png, reinterpret_cast<png_bytep>(row), nullptr);
      small.AddSpaced(PNG_PASS_START_COL(pass), 1u << PNG_PASS_COL_SHIFT(pass),
                      PNG_PASS_START_ROW(pass) + (r << PNG_PASS_ROW_SHIFT(pass)), row, columns);
    }
  }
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

// Makes grey every pixel the rows did not reach, as a cut JPEG's missing rows are. In an
// interlaced picture a pixel not reached takes the colour of the pixel that stands for its
// block in the last pass that reached it (after the first pass, of the 8 x 8 block at its
// top left; after the second, of the 4 x 8 one; and so on), as the passes widened show a
// picture coming in: grey only where no pass reached.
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
  const auto reached = [&](uint32_t x, uint32_t y) {
    const int pass = passOf[y % 8][x % 8];
    return pass < reach.Pass || (pass == reach.Pass && y < reach.Row);
  };
  // The block a pixel of each pass stands for, as masks of the bits its corner drops.
  static constexpr uint32_t kMaskX[7] = {7, 3, 3, 1, 1, 0, 0}, kMaskY[7] = {7, 7, 3, 3, 1, 1, 0};
  // A pixel only ever takes its colour from one reached, which is never filled.
  for (uint32_t y = 0; y < height; ++y) {
    TColor32* row = bitmap.ScanLine(int32_t(y));
    for (uint32_t x = 0; x < width; ++x) {
      if (reached(x, y)) continue;
      TColor32 colour = kMissingColour;
      for (int pass = std::min(reach.Pass, 6); pass >= 0; --pass) {
        const uint32_t cx = x & ~kMaskX[pass], cy = y & ~kMaskY[pass];
        if (reached(cx, cy)) {
          colour = bitmap.ScanLine(int32_t(cy))[cx];
          break;
        }
      }
      row[x] = colour;
    }
  }
}

// What a walk over the chunks finds before libpng reads them.
struct TPngChunks {
  // How many bytes libpng is given: all of them, unless a chunk other than the picture
  // data declares more bytes than the file holds behind it. libpng allocates and clears
  // such a chunk at its declared length before it reads it (it only warns about the
  // size), so a few bytes declaring gigabytes would cost gigabytes; the file is cut there
  // instead, as it would be on the disk. Picture data is read piece by piece and may run
  // on to the end, where the reader marks the file damaged.
  uint64_t Readable = 0;
  // The chunks run on whole to the closing IEND chunk. libpng stops reading once the
  // picture data is in, so a file cut in the chunks behind it would pass as sound.
  bool EndsWhole = false;
};

// Reads only the chunks' headers, each where it lies.
TPngChunks PngChunkWalk(TPictureSource& source) {
  const uint64_t size = source.Size();
  TPngChunks chunks;
  chunks.Readable = size;
  for (uint64_t pos = 8; pos < size && size - pos >= 8;) {
    uint8_t head[8];
    if (source.Peek(pos, head, 8) != 8) break;
    const uint64_t length = qFromBigEndian<uint32_t>(head);
    if (std::memcmp(head + 4, "IEND", 4) == 0) {
      chunks.EndsWhole = size - pos >= 12;
      break;
    }
    if (length + 12 > size - pos) {
      if (std::memcmp(head + 4, "IDAT", 4) != 0) chunks.Readable = pos;
      break;
    }
    pos += 12 + length;
  }
  return chunks;
}

}  // namespace

void ReadPng(TPictureSource& source, TBitmap32& bitmap, const TLoadOptions& options, TLoadResult& result) {
  TPngReadState state;
  state.Source = &source;
  const TPngChunks chunks = PngChunkWalk(source);
  state.Size = chunks.Readable;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, ReadErrorFn, ReadWarningFn);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  TPngHeader header;
  bool ok = !source.Fault() && png && info && ReadPngHeader(png, info, state, header);
  if (ok) ok = AcceptSize(header.Width, header.Height, result);
  // Deflate packs at most 1032 bytes into one, and every row holds a filter byte and at
  // least one bit a pixel: a smaller file cannot hold the picture it claims.
  if (ok && (uint64_t(header.Width + 7) / 8 + 1) * header.Height > 1032 * source.Size()) {
    Refuse(result, TLoadFailure::Damaged, QStringLiteral("The PNG file is truncated."));
    ok = false;
  }
  TPngReach reach;
  bool whole = false;
  const uint32_t factor = ok ? TShrinkingPicture::FactorFor(header.Width, header.Height, options) : 1;
  std::unique_ptr<TShrinkingPicture> small;
  std::unique_ptr<TColor32[]> row;
  if (ok) {
    try {
      if (factor > 1) {
        small = std::make_unique<TShrinkingPicture>(header.Width, header.Height, factor);
        row = std::make_unique_for_overwrite<TColor32[]>(header.Width);
      } else {
        bitmap.SetSizeUninitialized(int32_t(header.Width), int32_t(header.Height));  // rows not read are filled
      }
    } catch (...) {
      png_destroy_read_struct(&png, &info, nullptr);  // no memory for the picture: libpng's state goes too
      throw;
    }
    whole = small ? ShrinkPngRows(png, info, state, header, row.get(), *small)
                  : ReadPngRows(png, info, state, header, bitmap);
    if (!whole) {
      reach.Pass = png_get_current_pass_number(png);
      reach.Row = png_get_current_row_number(png);
    }
  }
  png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
  if (source.Fault()) {
    Refuse(result, TLoadFailure::DiskFault, source.FaultText());
    return;
  }
  const TLoadFailure kind = PngFailure(state.Message);
  if (!ok || (!whole && (NothingRead(reach) || kind != TLoadFailure::Damaged))) {
    if (result.Failure == TLoadFailure::None)
      Refuse(result, kind, QStringLiteral("The PNG file could not be read: %1").arg(QString::fromLatin1(state.Message)));
    return;
  }
  if (small) {
    row.reset();
    small->Finish(bitmap);
  } else if (!whole) {
    FillUnread(bitmap, header.Interlaced, reach);
  }
  result.HasAlpha = header.HasAlpha;
  result.Damaged = !whole || state.LostData || !chunks.EndsWhole;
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
