// TIFF through libtiff. Reading takes the file as libtiff asks for it (or bytes in
// memory); writing goes into memory. Reading goes through libtiff's RGBA
// interface (every photometric and depth it knows) after the size is checked, except
// 16-bit and floating-point samples, which it refuses or cuts to their high byte and
// which are scaled here. A strip or tile that is missing or cut short (a file cut short)
// leaves its pixels grey and the picture marked damaged; a file of which no strip or tile
// can be read is refused. JPEG data that libjpeg reports corrupt marks the picture damaged
// too. Reading costs what the picture the file declares may cost (BlockBound), never what
// a broken strip or tile declares. Writing makes LZW-compressed RGB or RGBA (unassociated
// alpha) files.
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "CodecPrivate.h"
#include "ExifData.h"

namespace zant::codec {

namespace {

// The largest block libtiff may take while a file's directory is read, before the size of
// its picture is known; tables and colour profiles fit in it, as do the strips and tiles
// of small pictures.
constexpr tmsize_t kTiffLeastBlock = tmsize_t(64) * 1024 * 1024;

// The largest block (a strip, a tile, a table) that reading a picture of width x height
// may take: what the picture itself may cost, half as much again as its pixels, or
// kTiffLeastBlock when that is more. A strip of 8-bit samples, and the tiles writers make,
// stay within it; a block beyond it marks a broken file (a tile far larger than the
// picture), not a shortage.
tmsize_t BlockBound(uint32_t width, uint32_t height) {
  return std::max(kTiffLeastBlock, tmsize_t(uint64_t(width) * height * 4 * 3 / 2));
}

struct TMemoryFile {
  TPictureSource* Source = nullptr;  // reading
  std::vector<uint8_t>* Out = nullptr;  // writing
  uint64_t Pos = 0;
  // The most libtiff, and the reader here, may take in one block: kTiffLeastBlock until
  // the picture's size is known, then its BlockBound. Writing takes strips of a few rows.
  tmsize_t LargestBlock = kTiffLeastBlock;
  char Message[512] = {};  // libtiff's words for the first error
  bool OverBound = false;  // that error was a block beyond the bound: a broken file
  bool LostData = false;   // libjpeg warned of corrupt JPEG data: the picture is damaged
};

uint64_t FileSize(const TMemoryFile* f) { return f->Out ? f->Out->size() : f->Source->Size(); }

tmsize_t ReadProc(thandle_t h, void* buffer, tmsize_t size) {
  auto* f = static_cast<TMemoryFile*>(h);
  const uint64_t total = FileSize(f);
  if (size <= 0 || f->Pos >= total) return 0;
  uint64_t n = std::min<uint64_t>(uint64_t(size), total - f->Pos);
  if (f->Out)
    std::memcpy(buffer, f->Out->data() + f->Pos, size_t(n));
  else
    n = f->Source->ReadAt(f->Pos, buffer, size_t(n));
  f->Pos += n;
  return tmsize_t(n);
}

tmsize_t WriteProc(thandle_t h, void* buffer, tmsize_t size) {
  auto* f = static_cast<TMemoryFile*>(h);
  if (!f->Out || size < 0) return -1;
  const uint64_t end = f->Pos + uint64_t(size);
  if (end > uint64_t(1) << 32) return -1;  // classic TIFF offsets are 32-bit
  if (end > f->Out->size()) f->Out->resize(size_t(end));
  std::memcpy(f->Out->data() + f->Pos, buffer, size_t(size));
  f->Pos = end;
  return size;
}

toff_t SeekProc(thandle_t h, toff_t offset, int whence) {
  auto* f = static_cast<TMemoryFile*>(h);
  uint64_t base = 0;
  if (whence == SEEK_CUR) base = f->Pos;
  else if (whence == SEEK_END) base = FileSize(f);
  const uint64_t pos = base + offset;
  if (pos > (uint64_t(1) << 40)) return toff_t(-1);
  f->Pos = pos;
  return pos;
}

int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t h) { return FileSize(static_cast<TMemoryFile*>(h)); }
// Nothing is mapped: a file is read where it lies, strip by strip (a mapped file costs
// the memory of a copy as its pages are read), and bytes in memory are read the same way,
// so the fuzz targets, which read from memory, take the path files take.
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

// libtiff's allocators name themselves when they refuse a block beyond the bound
// (_TIFFmallocExt and its kin); the caller's own words follow, which may say "No space".
int ErrorHandler(TIFF*, void* user, const char* module, const char* format, va_list args) {
  auto* f = static_cast<TMemoryFile*>(user);
  if (f->Message[0] != 0) return 1;
  std::vsnprintf(f->Message, sizeof f->Message, format, args);
  f->OverBound = module && std::strncmp(module, "_TIFF", 5) == 0 && std::strstr(module, "allocExt");
  return 1;
}

// Warnings are the library carrying on; only libjpeg's word that JPEG data was lost
// (through libtiff's JPEG codec, or its old-style JPEG one) concerns the picture. libjpeg
// passes on the first warning of each strip or tile.
int WarningHandler(TIFF*, void* user, const char* module, const char* format, va_list args) {
  auto* f = static_cast<TMemoryFile*>(user);
  if (!module || (std::strcmp(module, "JPEGLib") != 0 && std::strcmp(module, "LibJpeg") != 0)) return 1;
  char words[256];
  std::vsnprintf(words, sizeof words, format, args);
  if (JpegWordsLosePictureData(words)) f->LostData = true;
  return 1;
}

TIFF* OpenMemory(TMemoryFile& file, const char* mode) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, file.LargestBlock);
  TIFFOpenOptionsSetErrorHandlerExtR(options, ErrorHandler, &file);
  TIFFOpenOptionsSetWarningHandlerExtR(options, WarningHandler, &file);
  // libtiff puts this name into some of its words; "memory" there would read as a shortage.
  TIFF* tif = TIFFClientOpenExt("picture", mode, &file, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc,
                                UnmapProc, options);
  TIFFOpenOptionsFree(options);
  return tif;
}

// True when the first directory and every value it points to lie within the file. A file
// cut in its directory loses tags that libtiff then quietly does without, though every
// strip may be there. BigTIFF directories are not looked at here.
bool DirectoryWhole(const TTiffBlock& tiff) {
  static constexpr uint8_t kTypeBytes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
  uint32_t ifd = 0, next = 0;
  uint16_t count = 0;
  if (!tiff.FirstDirectory(ifd)) return true;
  if (!tiff.U16(ifd, count) || !tiff.U32(qint64(ifd) + 2 + 12 * qint64(count), next)) return false;
  for (uint16_t i = 0; i < count; ++i) {
    const qint64 entry = qint64(ifd) + 2 + 12 * qint64(i);
    uint16_t type = 0;
    uint32_t n = 0, offset = 0;
    if (!tiff.U16(entry + 2, type) || !tiff.U32(entry + 4, n) || !tiff.U32(entry + 8, offset)) return false;
    const uint64_t bytes = uint64_t(n) * (type < std::size(kTypeBytes) ? kTypeBytes[type] : 0);
    if (bytes > 4 && uint64_t(offset) + bytes > uint64_t(tiff.Size())) return false;
  }
  return true;
}

// libtiff's RGBA interface hands out R, G, B, A bytes with colours multiplied by alpha;
// our pixels are B, G, R, A and straight. n pixels at p are turned into ours.
void FromRgba(TColor32* p, size_t n, bool alpha) {
  for (size_t i = 0; i < n; ++i) p[i] = (p[i] & 0xFF00FF00u) | ((p[i] >> 16) & 0xFF) | ((p[i] & 0xFF) << 16);
  if (!alpha) return;
  for (size_t i = 0; i < n; ++i) {
    const uint32_t a = AlphaComponent(p[i]);
    if (a == 255) continue;
    if (a == 0) {
      p[i] = 0;
      continue;
    }
    auto un = [a](uint32_t c) { return uint8_t(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
    p[i] = Color32(un(RedComponent(p[i])), un(GreenComponent(p[i])), un(BlueComponent(p[i])), uint8_t(a));
  }
}

// Files the RGBA interface refuses but photos come in: 16-bit CMYK and floating-point
// samples (0..1). Read sample by sample from strips or tiles (one plane), each sample
// scaled to 0..255; CMYK becomes RGB by the same formula libtiff uses for 8-bit CMYK.
struct TSampleLayout {
  uint32_t Width = 0, Height = 0;
  uint16_t Bits = 0, Format = SAMPLEFORMAT_UINT, Samples = 0, Photometric = 0, Planar = PLANARCONFIG_CONTIG;
  uint16_t Colour = 0;  // colour samples per pixel: 1 grey, 3 RGB, 4 CMYK
  bool Alpha = false, Associated = false;
};

bool DescribeSamples(TIFF* tif, uint32_t width, uint32_t height, TSampleLayout& l) {
  l.Width = width;
  l.Height = height;
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &l.Bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &l.Format);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &l.Samples);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &l.Planar);
  if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &l.Photometric)) return false;
  const bool floats = l.Format == SAMPLEFORMAT_IEEEFP && (l.Bits == 32 || l.Bits == 64);
  const bool words = l.Format == SAMPLEFORMAT_UINT && l.Bits == 16;
  if (!floats && !words) return false;
  if (l.Planar != PLANARCONFIG_CONTIG) return false;
  switch (l.Photometric) {
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE: l.Colour = 1; break;
    case PHOTOMETRIC_RGB: l.Colour = 3; break;
    case PHOTOMETRIC_SEPARATED: {
      uint16_t inkSet = INKSET_CMYK;
      TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &inkSet);
      if (inkSet != INKSET_CMYK) return false;
      l.Colour = 4;
      break;
    }
    default: return false;
  }
  if (l.Samples < l.Colour || l.Samples > 16) return false;
  uint16_t extraCount = 0;
  uint16_t* extra = nullptr;
  if (l.Samples > l.Colour && TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) && extraCount > 0 && extra) {
    l.Alpha = extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA;
    l.Associated = extra[0] == EXTRASAMPLE_ASSOCALPHA;
  }
  return true;
}

// One sample at byte p as 0..255 (not yet rounded).
double SampleValue(const uint8_t* p, const TSampleLayout& l) {
  if (l.Format == SAMPLEFORMAT_IEEEFP) {
    double v;
    if (l.Bits == 32) {
      float f;
      std::memcpy(&f, p, 4);
      v = f;
    } else {
      std::memcpy(&v, p, 8);
    }
    if (!(v > 0)) return 0;  // NaN too
    return v >= 1 ? 255 : v * 255;
  }
  uint16_t w;
  std::memcpy(&w, p, 2);
  return w * (255.0 / 65535.0);
}

uint8_t ToByte(double v) { return uint8_t(std::clamp(v + 0.5, 0.0, 255.0)); }

// Turns one pixel's samples (at p) into a pixel.
TColor32 SamplesToPixel(const uint8_t* p, const TSampleLayout& l) {
  const size_t step = l.Bits / 8;
  double v[5] = {};
  for (uint16_t i = 0; i < l.Colour; ++i) v[i] = SampleValue(p + i * step, l);
  const double a = l.Alpha ? SampleValue(p + l.Colour * step, l) : 255.0;
  if (l.Alpha && l.Associated && a > 0)
    for (uint16_t i = 0; i < l.Colour; ++i) v[i] = std::min(255.0, v[i] * 255.0 / a);
  uint8_t r, g, b;
  if (l.Colour == 1) {
    const uint8_t grey = ToByte(l.Photometric == PHOTOMETRIC_MINISWHITE ? 255 - v[0] : v[0]);
    r = g = b = grey;
  } else if (l.Colour == 3) {
    r = ToByte(v[0]);
    g = ToByte(v[1]);
    b = ToByte(v[2]);
  } else {
    const uint32_t c = ToByte(v[0]), m = ToByte(v[1]), y = ToByte(v[2]), k = 255 - ToByte(v[3]);
    r = uint8_t(k * (255 - c) / 255);
    g = uint8_t(k * (255 - m) / 255);
    b = uint8_t(k * (255 - y) / 255);
  }
  return Color32(r, g, b, l.Alpha ? ToByte(a) : 255);
}

// The strips or tiles of a picture read, and where those are that could not be: missing,
// running past the end of the file, or failing to decode.
struct TBands {
  struct TArea {
    uint32_t X, Y, Width, Height;
  };
  size_t Read = 0;
  std::vector<TArea> Missing;
};

// The pixels that could not be read become grey, as a cut JPEG's missing rows are. Only
// once something was read: a file that claims a huge picture and holds none of it is
// refused without the picture ever being touched.
void FillMissing(TBitmap32& bitmap, const TBands& bands) {
  for (const TBands::TArea& a : bands.Missing)
    for (uint32_t row = a.Y; row < a.Y + a.Height; ++row)
      std::fill_n(bitmap.ScanLine(int32_t(row)) + a.X, a.Width, kMissingColour);
}

// The most one byte of packed data can unpack to, for the packings whose limit is known:
// PackBits repeats one byte 128 times for two; an LZW code of at least 9 bits stands for
// at most 4096 bytes; Deflate repeats 258 bytes for two bits. In JPEG every block of 8 x 8
// samples costs at least one bit of its Huffman codes, and the blocks of one unit unpack
// to fewer than 64 pixels of every sample each (arithmetic coding, which has no such
// limit, is not written into TIFF files). 0 where a packing has no known limit (the fax
// codes and others).
uint64_t MostUnpackedPerByte(TIFF* tif) {
  uint16_t compression = COMPRESSION_NONE, samples = 1, bits = 8;
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
  switch (compression) {
    case COMPRESSION_NONE: return 1;
    case COMPRESSION_PACKBITS: return 64;
    case COMPRESSION_LZW: return 4096 * 8 / 9 + 1;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return 1032;
    case COMPRESSION_JPEG: return 64 * 8 * uint64_t(std::max<uint16_t>(samples, 1)) * ((bits + 7) / 8);
    default: return 0;
  }
}

// False when strip or tile number block, which unpacks to unpacked bytes, holds too few
// bytes in the file ever to fill them: the bytes it holds are those it declares that lie
// within the file. libtiff would first take and clear a buffer for all the block
// declares, only to fail on the few bytes there are, or, for JPEG, make up every row the
// data lacks.
bool BlockCanFill(TIFF* tif, uint32_t block, uint64_t unpacked) {
  const uint64_t most = MostUnpackedPerByte(tif);
  if (most == 0) return true;
  const uint64_t size = FileSize(static_cast<const TMemoryFile*>(TIFFClientdata(tif)));
  const uint64_t offset = TIFFGetStrileOffset(tif, block);
  const uint64_t held = offset >= size ? 0 : std::min<uint64_t>(TIFFGetStrileByteCount(tif, block), size - offset);
  return held >= (unpacked + most - 1) / most;
}

// Reads every pixel through strips or tiles into bitmap (already sized). False when the
// layout does not fit the samples, or a tile needs a block beyond file.LargestBlock (a
// tile far larger than the picture: the file is broken, and file says so).
bool ReadSamples(TIFF* tif, TMemoryFile& file, const TSampleLayout& l, TBitmap32& bitmap, TBands& bands) {
  const size_t pixelBytes = size_t(l.Samples) * (l.Bits / 8);
  if (TIFFIsTiled(tif)) {
    uint32_t tw = 0, th = 0;
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &th);
    const tmsize_t tileBytes = TIFFTileSize(tif);
    if (tw == 0 || th == 0 || tileBytes < tmsize_t(size_t(tw) * th * pixelBytes)) return false;
    if (tileBytes > file.LargestBlock) {
      file.OverBound = true;
      if (!file.Message[0]) std::snprintf(file.Message, sizeof file.Message, "tiles of %lld bytes", (long long)tileBytes);
      return false;
    }
    // Left uninitialised: a tile read whole writes every byte, one that fails is not looked at.
    const auto tile = std::make_unique_for_overwrite<uint8_t[]>(size_t(tileBytes));
    for (uint32_t ty = 0; ty < l.Height; ty += th)
      for (uint32_t tx = 0; tx < l.Width; tx += tw) {
        const uint32_t w = std::min(tw, l.Width - tx), h = std::min(th, l.Height - ty);
        if (!BlockCanFill(tif, TIFFComputeTile(tif, tx, ty, 0, 0), uint64_t(tileBytes)) ||
            TIFFReadTile(tif, tile.get(), tx, ty, 0, 0) < 0) {
          bands.Missing.push_back({tx, ty, w, h});
          continue;
        }
        ++bands.Read;
        for (uint32_t y = ty; y < ty + h; ++y) {
          TColor32* row = bitmap.ScanLine(int32_t(y));
          for (uint32_t x = tx; x < tx + w; ++x)
            row[x] = SamplesToPixel(tile.get() + (size_t(y - ty) * tw + (x - tx)) * pixelBytes, l);
        }
      }
    return true;
  }
  // Row by row, so that a large strip is never held decoded; a row of a strip that cannot
  // be read counts as a band of its own.
  const tmsize_t lineBytes = TIFFScanlineSize(tif);
  if (lineBytes < tmsize_t(size_t(l.Width) * pixelBytes)) return false;
  std::vector<uint8_t> line(static_cast<size_t>(lineBytes));
  for (uint32_t y = 0; y < l.Height; ++y) {
    if (TIFFReadScanline(tif, line.data(), y, 0) < 0) {
      bands.Missing.push_back({0, y, l.Width, 1});
      continue;
    }
    ++bands.Read;
    TColor32* row = bitmap.ScanLine(int32_t(y));
    for (uint32_t x = 0; x < l.Width; ++x) row[x] = SamplesToPixel(line.data() + size_t(x) * pixelBytes, l);
  }
  return true;
}

// Whether the strip at row y (h rows), or the tile at x, y, holds bytes enough to fill
// it, in every plane the RGBA interface reads (colour and alpha).
bool BandCanFill(TIFF* tif, uint32_t x, uint32_t y, uint32_t h) {
  uint16_t planar = PLANARCONFIG_CONTIG, samples = 1;
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
  const uint16_t planes = planar == PLANARCONFIG_SEPARATE ? std::min<uint16_t>(samples, 4) : 1;
  const bool tiled = TIFFIsTiled(tif);
  const uint64_t unpacked = tiled ? TIFFTileSize64(tif) : TIFFVStripSize64(tif, h);
  for (uint16_t plane = 0; plane < planes; ++plane) {
    const uint32_t block = tiled ? TIFFComputeTile(tif, x, y, 0, plane) : TIFFComputeStrip(tif, y, plane);
    if (!BlockCanFill(tif, block, unpacked)) return false;
  }
  return true;
}

// The bands the RGBA interface is asked for: a strip, or a tile, each within the picture.
void BandSize(TIFF* tif, uint32_t width, uint32_t height, uint32_t& bandWidth, uint32_t& bandHeight) {
  bandWidth = width;
  bandHeight = 0;
  if (TIFFIsTiled(tif)) {
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &bandWidth);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &bandHeight);
  } else {
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &bandHeight);
  }
  bandWidth = std::clamp<uint32_t>(bandWidth, 1, width);
  bandHeight = std::clamp<uint32_t>(bandHeight, 1, height);
}

// Whether some strip or tile of the picture holds bytes enough to fill it. Reading one
// that does not is not even tried (ReadRgbaBands), so a file none of whose strips or tiles
// does is refused before its picture is made.
bool AnyBandCanFill(TIFF* tif, uint32_t width, uint32_t height) {
  uint32_t bandWidth = 0, bandHeight = 0;
  BandSize(tif, width, height, bandWidth, bandHeight);
  for (uint32_t y = 0; y < height; y += bandHeight)
    for (uint32_t x = 0; x < width; x += bandWidth)
      if (BandCanFill(tif, x, y, std::min(bandHeight, height - y))) return true;
  return false;
}

// Reads the picture through the RGBA interface one strip, or one row of tiles, at a time,
// straight into bitmap (already sized; rows as stored). Left to itself, libtiff would
// carry on past a strip it cannot read with the pixels of the last one it read; here
// such a band is read again tile by tile, and what cannot be read stays grey. A strip or
// tile too short ever to fill is not read at all (BlockCanFill). The image must have been
// begun with stoponerr set. With small, bitmap holds one band at a time (sized here): each
// is turned into our pixels, its missing areas grey, and added to small.
TBands ReadRgbaBands(TIFF* tif, TIFFRGBAImage& image, TBitmap32& bitmap, TShrinkingPicture* small) {
  const uint32_t width = image.width, height = image.height;
  TBands bands;
  auto get = [&](uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint32_t* raster) {
    image.col_offset = int(x);
    image.row_offset = int(y);
    return TIFFRGBAImageGet(&image, raster, w, h) != 0;
  };
  uint32_t bandWidth = 0, bandHeight = 0;
  BandSize(tif, width, height, bandWidth, bandHeight);
  if (small) bitmap.SetSizeUninitialized(int32_t(width), int32_t(bandHeight));
  // The first row of the band at y in bitmap.
  auto rows = [&](uint32_t y) { return reinterpret_cast<uint32_t*>(bitmap.ScanLine(small ? 0 : int32_t(y))); };
  const size_t across = (width + bandWidth - 1) / bandWidth;
  // For bands read tile by tile; uninitialised, as only a tile read whole is copied from it.
  std::unique_ptr<uint32_t[]> tile;
  for (uint32_t y = 0; y < height; y += bandHeight) {
    const uint32_t h = std::min(bandHeight, height - y);
    const size_t missingBefore = bands.Missing.size();
    bool whole = true;
    for (uint32_t x = 0; whole && x < width; x += bandWidth) whole = BandCanFill(tif, x, y, h);
    if (whole && get(0, y, width, h, rows(y))) {
      bands.Read += across;
    } else if (across == 1) {
      bands.Missing.push_back({0, y, width, h});
    } else {
      for (uint32_t x = 0; x < width; x += bandWidth) {
        const uint32_t w = std::min(bandWidth, width - x);
        if (!tile) tile = std::make_unique_for_overwrite<uint32_t[]>(size_t(bandWidth) * bandHeight);
        if (!BandCanFill(tif, x, y, h) || !get(x, y, w, h, tile.get())) {
          bands.Missing.push_back({x, y, w, h});
          continue;
        }
        ++bands.Read;
        for (uint32_t row = 0; row < h; ++row)
          std::copy_n(tile.get() + size_t(row) * w, w, rows(y) + size_t(row) * width + x);
      }
    }
    if (!small) continue;
    for (size_t i = missingBefore; i < bands.Missing.size(); ++i) {
      const TBands::TArea& a = bands.Missing[i];
      for (uint32_t row = 0; row < a.Height; ++row)
        std::fill_n(rows(y) + size_t(row) * width + a.X, a.Width, uint32_t(kMissingColour));
    }
    FromRgba(reinterpret_cast<TColor32*>(rows(y)), size_t(width) * h, image.alpha != 0);
    for (uint32_t row = 0; row < h; ++row)
      small->AddRow(0, y + row, reinterpret_cast<const TColor32*>(rows(y)) + size_t(row) * width, width);
  }
  return bands;
}

}  // namespace

void ReadTiff(TPictureSource& source, TBitmap32& bitmap, const TLoadOptions& options, TLoadResult& result) {
  TMemoryFile file;
  file.Source = &source;
  std::unique_ptr<TIFF, void (*)(TIFF*)> tif(OpenMemory(file, "r"), TIFFClose);
  // A block beyond the bound is a broken file; otherwise libtiff's words tell a shortage.
  auto fail = [&](const char* what, TLoadFailure kind = TLoadFailure::Damaged) {
    if (source.Fault()) {
      Refuse(result, TLoadFailure::DiskFault, source.FaultText());
      return;
    }
    const QString detail = file.Message[0] ? QString::fromLocal8Bit(file.Message) : QString::fromLatin1(what);
    Refuse(result, file.OverBound ? TLoadFailure::Damaged : ShortageOr(detail, kind),
           QStringLiteral("The TIFF file could not be read: %1").arg(detail));
  };
  if (!tif) {
    fail("not a TIFF file");
    return;
  }
  uint32_t width = 0, height = 0;
  TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height);
  if (!AcceptSize(width, height, result)) return;
  // The picture's size sets the largest block; libtiff takes its bound when it opens a
  // file, so a larger picture is opened again.
  if (BlockBound(width, height) != file.LargestBlock) {
    tif.reset();
    file.Pos = 0;
    file.LargestBlock = BlockBound(width, height);
    tif.reset(OpenMemory(file, "r"));
    if (!tif) {
      fail("not a TIFF file");
      return;
    }
  }
  uint16_t compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(tif.get(), TIFFTAG_COMPRESSION, &compression);
  // Unmapped, libtiff reads an uncompressed tile into a buffer it rounds up to whole
  // kilobytes, then refuses the tile in its RGBA interface unless the buffer is exactly a
  // tile ("Invalid tile byte count"); a buffer of our own of one tile keeps its size.
  std::vector<uint8_t> rawTile;
  if (TIFFIsTiled(tif.get()) && compression == COMPRESSION_NONE && TIFFTileSize(tif.get()) > 0 &&
      TIFFTileSize(tif.get()) <= file.LargestBlock) {
    rawTile.resize(size_t(TIFFTileSize(tif.get())));
    TIFFReadBufferSetup(tif.get(), rawTile.data(), tmsize_t(rawTile.size()));
  }
  // What libtiff got over in the directory (a tag it dropped) does not explain a later failure.
  file.Message[0] = 0;
  file.OverBound = false;
  // A packing libtiff cannot undo is said before any strip is taken and cleared for it.
  if (!TIFFIsCODECConfigured(compression)) {
    Refuse(result, TLoadFailure::Unsupported, QStringLiteral("The TIFF file is packed by scheme %1").arg(compression));
    return;
  }
  // The directory is looked at where it lies, as the orientation and EXIF are.
  const auto directoryWhole = [&] {
    return DirectoryWhole(TTiffBlock([&](qint64 pos, qint64 n) { return source.Bytes(pos, n); }, qint64(source.Size())));
  };
  const uint32_t factor = TShrinkingPicture::FactorFor(width, height, options);
  char message[1024] = {};
  TIFFRGBAImage image{};
  struct TImageEnd {
    TIFFRGBAImage* Image = nullptr;
    ~TImageEnd() {
      if (Image) TIFFRGBAImageEnd(Image);
    }
  } begun;
  TSampleLayout layout;
  if (DescribeSamples(tif.get(), width, height, layout)) {
    bitmap.SetSizeUninitialized(int32_t(width), int32_t(height));
    TBands bands;
    if (!ReadSamples(tif.get(), file, layout, bitmap, bands) || bands.Read == 0 || source.Fault()) {
      fail("damaged picture data");
    } else {
      FillMissing(bitmap, bands);
      result.HasAlpha = layout.Alpha;
      result.Damaged = !bands.Missing.empty() || !directoryWhole() || file.LostData;
      result.Ok = true;
      if (factor > 1) {
        // These rare files (16-bit and floating-point samples) are read whole, then made small.
        TShrinkingPicture small(width, height, factor);
        for (uint32_t y = 0; y < height; ++y) small.AddRow(0, y, bitmap.ScanLine(int32_t(y)), width);
        small.Finish(bitmap);
      }
    }
  } else if (!TIFFRGBAImageOK(tif.get(), message) || !TIFFRGBAImageBegin(&image, tif.get(), 1, message)) {
    if (!file.Message[0]) std::snprintf(file.Message, sizeof file.Message, "%s", message);
    fail("unsupported kind of TIFF", TLoadFailure::Unsupported);
  } else {
    begun.Image = &image;
    // Rows come as stored; the picture loader turns them as the orientation tag says,
    // for every TIFF path and JPEG alike.
    image.req_orientation = image.orientation;
    TBands bands;
    std::unique_ptr<TShrinkingPicture> small;
    if (AnyBandCanFill(tif.get(), width, height)) {
      // Every pixel is put once the strips or tiles are read; untouched memory costs
      // nothing when a file that claims a huge picture fails at its first strip.
      if (factor > 1)
        small = std::make_unique<TShrinkingPicture>(width, height, factor);
      else
        bitmap.SetSizeUninitialized(int32_t(width), int32_t(height));
      bands = ReadRgbaBands(tif.get(), image, bitmap, small.get());
    }
    if (bands.Read == 0 || source.Fault()) {
      fail("damaged picture data");
    } else {
      result.Damaged = !bands.Missing.empty() || !directoryWhole() || file.LostData;
      result.HasAlpha = image.alpha != 0;
      if (small) {
        small->Finish(bitmap);
      } else {
        FillMissing(bitmap, bands);
        FromRgba(bitmap.Bits(), size_t(width) * size_t(height), image.alpha != 0);
      }
      result.Ok = true;
    }
  }
}

bool WriteTiff(const TBitmap32& bitmap, const TSaveOptions& options, QByteArray& out, QString& error) {
  std::vector<uint8_t> buffer;
  TMemoryFile file;
  file.Out = &buffer;
  TIFF* tif = OpenMemory(file, "wm");
  if (!tif) {
    error = QStringLiteral("The TIFF file could not be written.");
    return false;
  }
  const bool indexed = options.Palette256;
  const bool alpha = options.KeepAlpha && !indexed;
  const uint16_t samples = indexed ? 1 : (alpha ? 4 : 3);
  std::vector<TColor32> palette;
  std::vector<uint8_t> indices;
  if (indexed) BuildPalette(bitmap, 256, false, palette, indices);
  const uint32_t w = uint32_t(bitmap.Width()), h = uint32_t(bitmap.Height());
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, indexed ? PHOTOMETRIC_PALETTE : PHOTOMETRIC_RGB);
  if (indexed) {
    // The colour map always has 256 entries; indices beyond the palette are never used.
    std::vector<uint16_t> map(3 * 256, 0);
    for (size_t i = 0; i < palette.size() && i < 256; ++i) {
      map[i] = uint16_t(RedComponent(palette[i]) * 257);
      map[256 + i] = uint16_t(GreenComponent(palette[i]) * 257);
      map[512 + i] = uint16_t(BlueComponent(palette[i]) * 257);
    }
    TIFFSetField(tif, TIFFTAG_COLORMAP, map.data(), map.data() + 256, map.data() + 512);
  }
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
  if (alpha) {
    const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
  }
  if (options.DpiX > 0 && options.DpiY > 0) {
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(options.DpiX));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(options.DpiY));
  }
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
  std::vector<uint8_t> row(size_t(w) * samples);
  bool ok = true;
  for (uint32_t y = 0; ok && y < h; ++y) {
    const TColor32* src = bitmap.ScanLine(int32_t(y));
    uint8_t* d = row.data();
    if (indexed) std::copy_n(indices.data() + size_t(y) * w, w, d);
    for (uint32_t x = 0; !indexed && x < w; ++x) {
      *d++ = RedComponent(src[x]);
      *d++ = GreenComponent(src[x]);
      *d++ = BlueComponent(src[x]);
      if (alpha) *d++ = AlphaComponent(src[x]);
    }
    ok = TIFFWriteScanline(tif, row.data(), y, 0) == 1;
  }
  if (ok) ok = TIFFWriteDirectory(tif) == 1;
  TIFFClose(tif);
  if (!ok) {
    error = QStringLiteral("The TIFF file could not be written: %1").arg(QString::fromLocal8Bit(file.Message));
    return false;
  }
  out = QByteArray(reinterpret_cast<const char*>(buffer.data()), qsizetype(buffer.size()));
  return true;
}

}  // namespace zant::codec
