// Windows bitmaps, parsed and written by our own code: every depth Windows writes
// (1/4/8-bit palettes, RLE4/RLE8, 16/32-bit bit fields, 24/32-bit), bottom-up and
// top-down rows, OS/2 core headers.
#include <bit>
#include <cstring>

#include "CodecPrivate.h"

namespace zant::codec {

namespace {

// Compression codes as the header stores them. Any other value fails the support check in
// ReadHeader, because bit fields are only taken from 3 and 6.
enum : uint32_t { kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitFields = 3, kBiAlphaBitFields = 6 };

// One channel of a bit-field pixel, scaled to 8 bits.
struct TField {
  uint32_t Mask = 0;
  int Shift = 0;
  int Bits = 0;
  // Derives the shift and the width from the mask. For 0x03E0, countr_zero gives Shift 5 and
  // bit_width(0x1F) gives Bits 5. A zero mask leaves Bits 0, which Get treats as an absent
  // channel.
  void Set(uint32_t mask) {
    Mask = mask;
    Shift = mask ? std::countr_zero(mask) : 0;
    Bits = mask ? std::bit_width(mask >> Shift) : 0;
  }
  // Scales the channel to 0..255. With 8 or more bits it keeps the top eight. With fewer it
  // multiplies by 255 over the channel's maximum and rounds to nearest. For a 5-bit channel, 31
  // gives (7905+15)/31 = 255 and 16 gives (4080+15)/31 = 132.
  uint32_t Get(uint32_t pixel, uint32_t absent) const {
    if (Bits == 0) return absent;
    const uint32_t v = (pixel & Mask) >> Shift;
    if (Bits >= 8) return v >> (Bits - 8);
    return (v * 255 + ((1u << Bits) - 1) / 2) / ((1u << Bits) - 1);
  }
};

// What ReadHeader learns from the file: the dimensions (the sign of the height already turned into
// TopDown), the pixel format, and the byte offsets of the palette and of the pixel rows.
struct TBmpHeader {
  int64_t Width = 0;
  int64_t Height = 0;
  bool TopDown = false;
  int Bpp = 0;
  uint32_t Compression = kBiRgb;
  uint32_t ColorsUsed = 0;
  bool Core = false;  // OS/2 1.x header: 3-byte palette entries
  bool HasMasks = false;
  bool HasAlphaMask = false;
  TField Red, Green, Blue, Alpha;
  size_t PaletteStart = 0;
  size_t PixelStart = 0;
};

// Parses the 14-byte file header and the info header after it. It returns false after Refuse on
// any failure. A header size of 12 selects the core layout with 16-bit dimensions. Sizes from 40
// to 1024 select the Windows layout, whose masks are read in place from 52 bytes, four of them
// from 56.
bool ReadHeader(const QByteArray& data, TBmpHeader& h, TLoadResult& result) {
  THeaderReader r(data);
  if (r.U16() != 0x4D42) return Refuse(result, TLoadFailure::NotAPicture, QStringLiteral("The file is not a BMP picture."));
  // Skips the file size and the two reserved words to reach the pixel offset.
  r.Skip(8);
  const uint32_t offBits = r.U32();
  const uint32_t headerSize = r.U32();
  uint32_t masks[4] = {};
  if (headerSize == 12) {
    h.Core = true;
    h.Width = r.U16();  // unsigned in the core header: core files are always bottom-up
    h.Height = r.U16();
    r.U16();
    h.Bpp = r.U16();
  } else if (headerSize >= 40 && headerSize <= 1024) {
    // Signed here: a negative height marks top-down rows and is made positive below.
    h.Width = int32_t(r.U32());
    h.Height = int32_t(r.U32());
    r.U16();
    h.Bpp = r.U16();
    h.Compression = r.U32();
    // Skips the image size and the two resolution fields.
    r.Skip(12);
    h.ColorsUsed = r.U32();
    r.U32();
    if (headerSize >= 52) {
      for (int i = 0; i < (headerSize >= 56 ? 4 : 3); ++i) masks[i] = r.U32();
    }
  } else {
    return Refuse(result, TLoadFailure::Unsupported, QStringLiteral("The BMP file has an unknown header (%1 bytes).").arg(headerSize));
  }
  if (!r.Ok()) return Refuse(result, TLoadFailure::Damaged, QStringLiteral("The BMP file is truncated."));
  // The first byte after the info header. It moves past the masks when a 40-byte header keeps them
  // outside.
  size_t afterHeader = 14 + size_t(headerSize);
  if (h.Compression == kBiBitFields || h.Compression == kBiAlphaBitFields) {
    if (headerSize < 52) {
      // Version 1 headers keep the masks just after the header.
      const int count = h.Compression == kBiAlphaBitFields ? 4 : 3;
      r.Seek(afterHeader);
      for (int i = 0; i < count; ++i) masks[i] = r.U32();
      if (!r.Ok()) return Refuse(result, TLoadFailure::Damaged, QStringLiteral("The BMP file is truncated."));
      afterHeader += size_t(count) * 4;
    }
    h.HasMasks = true;
    // Alpha counts only when its mask is non-zero and the format can carry one: compression 6, or
    // a header of 56 bytes or more, the size from which a fourth mask is read.
    h.HasAlphaMask = masks[3] != 0 && (h.Compression == kBiAlphaBitFields || headerSize >= 56);
    h.Red.Set(masks[0]);
    h.Green.Set(masks[1]);
    h.Blue.Set(masks[2]);
    if (h.HasAlphaMask) h.Alpha.Set(masks[3]);
  }
  // A stored height of -100 gives TopDown and a Height of 100.
  h.TopDown = h.Height < 0;
  if (h.Height < 0) h.Height = -h.Height;
  // The size is judged after the sign is removed, so a top-down file is judged by its real height.
  if (!AcceptSize(h.Width, h.Height, result)) return false;

  // Every depth and compression pair that DecodeRow and DecodeRle handle. RLE8 is only taken with
  // 8 bits, RLE4 with 4, and bit fields with 16 or 32.
  const bool supported =
      (h.Compression == kBiRgb && (h.Bpp == 1 || h.Bpp == 4 || h.Bpp == 8 || h.Bpp == 16 || h.Bpp == 24 ||
                                   h.Bpp == 32)) ||
      (h.Compression == kBiRle8 && h.Bpp == 8) || (h.Compression == kBiRle4 && h.Bpp == 4) ||
      (h.HasMasks && (h.Bpp == 16 || h.Bpp == 32));
  if (!supported)
    return Refuse(result, TLoadFailure::Unsupported, QStringLiteral("BMP files with %1 bits per pixel and compression %2 are not supported.")
                              .arg(h.Bpp)
                              .arg(h.Compression));
  // Plain 16-bit pixels get five bits per channel through these masks, so DecodeRow handles them
  // as bit fields. The top bit is unused, and Alpha stays absent, reading as 255.
  if (h.Compression == kBiRgb && h.Bpp == 16) {
    h.HasMasks = true;
    h.Red.Set(0x7C00);
    h.Green.Set(0x03E0);
    h.Blue.Set(0x001F);
  }
  h.PaletteStart = afterHeader;
  const size_t entry = h.Core ? 3 : 4;
  // ColorsUsed entries, or 2 to the power of the depth when it is zero, at most 256. An 8-bit
  // Windows file with ColorsUsed 0 thus ends its palette 1024 bytes after the header. Deeper
  // pixels have no palette.
  const size_t paletteEnd = h.Bpp <= 8 ? afterHeader + entry * std::min<size_t>(h.ColorsUsed ? h.ColorsUsed : 1u << h.Bpp, 256)
                                       : afterHeader;
  // The stored pixel offset is used when it lies after the header and inside the file. Otherwise
  // the pixels are taken to follow the palette.
  h.PixelStart = (offBits >= afterHeader && offBits < size_t(data.size())) ? offBits : paletteEnd;
  return true;
}

// Always returns 256 entries, black past what the file holds, so any 8-bit index from DecodeRow or
// DecodeRle finds an entry. Entries are stored blue, green, red; the fourth byte of a Windows
// entry is ignored.
std::vector<TColor32> ReadPalette(const QByteArray& data, const TBmpHeader& h) {
  std::vector<TColor32> palette(256, clBlack32);
  if (h.Bpp > 8) return palette;
  const size_t entry = h.Core ? 3 : 4;
  size_t count = std::min<size_t>(h.ColorsUsed ? h.ColorsUsed : 1u << h.Bpp, 256);
  // A palette may not run into the pixels or past the end of the file.
  const size_t end = std::min(size_t(data.size()), std::max(h.PixelStart, h.PaletteStart));
  // A 4-bit Windows file that claims 16 colours, but whose pixels begin 40 bytes after the
  // palette, gets 10 entries.
  count = std::min(count, end > h.PaletteStart ? (end - h.PaletteStart) / entry : 0);
  const auto* p = reinterpret_cast<const uint8_t*>(data.constData()) + h.PaletteStart;
  for (size_t i = 0; i < count; ++i, p += entry) palette[i] = Color32(p[2], p[1], p[0]);
  return palette;
}

// Fills Width pixels from one stored row. Palette depths pack the leftmost pixel into the high
// bits of each byte: at 4 bits, x = 5 reads the low nibble of byte 2. 24-bit rows are stored blue,
// green, red.
void DecodeRow(const uint8_t* src, const TBmpHeader& h, const std::vector<TColor32>& palette, TColor32* dst) {
  const int32_t w = int32_t(h.Width);
  switch (h.Bpp) {
    case 1:
      for (int32_t x = 0; x < w; ++x) dst[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
      return;
    case 4:
      for (int32_t x = 0; x < w; ++x) dst[x] = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
      return;
    case 8:
      for (int32_t x = 0; x < w; ++x) dst[x] = palette[src[x]];
      return;
    case 24:
      for (int32_t x = 0; x < w; ++x, src += 3) dst[x] = Color32(src[2], src[1], src[0]);
      return;
    default:
      break;
  }
  if (!h.HasMasks) {  // 32-bit without bit fields: the fourth byte may be alpha
    // The stored bytes are copied unchanged. ReadBmp then calls OpaqueWhenAlphaUnused on the whole
    // picture.
    std::memcpy(dst, src, size_t(w) * 4);
    return;
  }
  for (int32_t x = 0; x < w; ++x) {
    uint32_t v;
    if (h.Bpp == 16) {
      // 16-bit pixels are little-endian words.
      v = uint32_t(src[0] | (src[1] << 8));
      src += 2;
    } else {
      v = uint32_t(src[0]) | (uint32_t(src[1]) << 8) | (uint32_t(src[2]) << 16) | (uint32_t(src[3]) << 24);
      src += 4;
    }
    // A missing colour mask reads as 0, and a missing alpha mask as 255.
    dst[x] = Color32(uint8_t(h.Red.Get(v, 0)), uint8_t(h.Green.Get(v, 0)), uint8_t(h.Blue.Get(v, 0)),
                     uint8_t(h.Alpha.Get(v, 255)));
  }
}

// Follows the runs into bitmap. With no bitmap it only walks them, so that a file whose
// runs end before the picture does is refused before the picture is allocated.
bool DecodeRle(const QByteArray& data, const TBmpHeader& h, const std::vector<TColor32>& palette, TBitmap32* bitmap,
               TLoadResult& result) {
  THeaderReader r(data);
  // A file cut before its runs begin has none to follow (not the header's bytes).
  if (!r.Seek(h.PixelStart)) return Refuse(result, TLoadFailure::Damaged, QStringLiteral("The BMP file is truncated."));
  // x and y count columns and rows from the first stored row. put maps y to a bitmap row and drops
  // pixels outside the picture, but still advances x.
  const int64_t w = h.Width, ht = h.Height;
  const bool four = h.Compression == kBiRle4;
  int64_t x = 0, y = 0;
  auto put = [&](uint32_t index) {
    if (x < w && y < ht) bitmap->SetPixel(int32_t(x), int32_t(h.TopDown ? y : ht - 1 - y), palette[index & 255]);
    ++x;
  };
  // The walk ends at the end-of-bitmap code, or when a line end or a delta moves y past the last
  // row. Data that runs out first is refused as truncated.
  while (y < ht) {
    if (r.Left() < 2) return Refuse(result, TLoadFailure::Damaged, QStringLiteral("The BMP file is truncated."));
    const uint8_t n = r.U8(), v = r.U8();
    // An encoded run of n pixels of v. In RLE4 the two nibbles alternate, high first: n = 3 and v
    // = 0x12 give the indices 1, 2, 1.
    if (n > 0) {
      if (!bitmap) {
        // The counting pass only moves the position.
        x += n;
      } else {
        for (int i = 0; i < n; ++i) put(four ? ((i & 1) ? v & 15 : v >> 4) : v);
      }
    } else if (v == 0) {
      x = 0;
      ++y;
    } else if (v == 1) {
      break;
    } else if (v == 2) {
      // Pixels that a delta skips keep the colour that ReadBmp cleared the bitmap to.
      const uint8_t dx = r.U8(), dy = r.U8();
      if (!r.Ok()) return Refuse(result, TLoadFailure::Damaged, QStringLiteral("The BMP file is truncated."));
      x += dx;
      y += dy;
    } else {
      // An RLE4 absolute run of 5 pixels takes 3 bytes, padded to 4. An RLE8 run of 7 takes 8.
      size_t bytes = four ? (size_t(v) + 1) / 2 : v;
      bytes += bytes & 1;  // absolute runs are padded to a whole word
      const uint8_t* p = r.Take(bytes);
      if (!p) return Refuse(result, TLoadFailure::Damaged, QStringLiteral("The BMP file is truncated."));
      if (!bitmap) {
        x += v;
      } else {
        for (int i = 0; i < v; ++i) put(four ? ((i & 1) ? p[i / 2] & 15 : p[i / 2] >> 4) : p[i]);
      }
    }
  }
  // Reaching the last row without an end-of-bitmap code also succeeds.
  return true;
}

}  // namespace

// Reads a BMP held whole in memory. RLE data is walked twice: once without a bitmap to check it,
// then into the allocated bitmap. Other files must hold every row their header declares before the
// bitmap is allocated.
void ReadBmp(const QByteArray& data, TBitmap32& bitmap, TLoadResult& result) {
  TBmpHeader h;
  if (!ReadHeader(data, h, result)) return;
  const std::vector<TColor32> palette = ReadPalette(data, h);
  const int32_t w = int32_t(h.Width), ht = int32_t(h.Height);
  if (h.Compression == kBiRle4 || h.Compression == kBiRle8) {
    if (!DecodeRle(data, h, palette, nullptr, result)) return;
    bitmap.SetSizeUninitialized(w, ht);
    bitmap.Clear(palette[0]);  // pixels the runs skip over show the first palette colour
    // This second walk repeats the one that succeeded, now storing the pixels.
    if (!DecodeRle(data, h, palette, &bitmap, result)) return;
    result.Ok = true;
    return;
  }
  // Ten pixels at 4 bits take 5 bytes, padded to a stride of 8. At 24 bits they take 30 bytes,
  // padded to 32.
  const size_t rowBytes = (size_t(w) * size_t(h.Bpp) + 7) / 8;
  const size_t stride = (rowBytes + 3) & ~size_t(3);
  // The last row may lack its padding; anything shorter is a truncated file.
  const size_t need = stride * size_t(ht - 1) + rowBytes;
  // The first test keeps the subtraction from wrapping when the offset lies past the end.
  if (h.PixelStart > size_t(data.size()) || size_t(data.size()) - h.PixelStart < need) {
    Refuse(result, TLoadFailure::Damaged, QStringLiteral("The BMP file is truncated."));
    return;
  }
  bitmap.SetSize(w, ht);
  const auto* pixels = reinterpret_cast<const uint8_t*>(data.constData()) + h.PixelStart;
  // Stored row 0 is the bottom row unless the header marked the rows top-down.
  for (int32_t y = 0; y < ht; ++y)
    DecodeRow(pixels + size_t(y) * stride, h, palette, bitmap.ScanLine(h.TopDown ? y : ht - 1 - y));
  if (h.Bpp == 32 && !h.HasMasks) OpaqueWhenAlphaUnused(bitmap);
  // Alpha is reported only for 32-bit pixels whose fourth byte can carry it (raw, or through an
  // alpha mask), and only when some pixel is translucent.
  result.HasAlpha = (h.Bpp == 32 && (!h.HasMasks || h.HasAlphaMask)) && AnyTranslucent(bitmap);
  result.Ok = true;
}

// Writes a bottom-up BMP. Files at 8 and 24 bits, and 32-bit files without alpha, are
// uncompressed. A 32-bit file that keeps alpha gets a 108-byte header with bit fields. The file
// size is known before writing starts, so the buffer is reserved once.
bool WriteBmp(const TBitmap32& bitmap, const TSaveOptions& options, QByteArray& out, QString& error) {
  const int bpp = options.BmpBitCount;
  if (bpp != 8 && bpp != 24 && bpp != 32) {
    error = QStringLiteral("BMP files are written with 8, 24 or 32 bits per pixel, not %1.").arg(bpp);
    return false;
  }
  const int32_t w = bitmap.Width(), h = bitmap.Height();
  const bool v4 = bpp == 32 && options.KeepAlpha;  // alpha needs a header with an alpha mask
  const uint32_t headerSize = v4 ? 108 : 40;
  std::vector<TColor32> palette;
  std::vector<uint8_t> indices;
  // Only 8-bit files get a palette and one index per pixel, both built from the picture.
  if (bpp == 8) BuildPalette(bitmap, 256, false, palette, indices);
  const uint32_t paletteBytes = uint32_t(palette.size()) * 4;
  // Rows are padded to whole 4-byte words: 10 pixels at 24 bits take 30 bytes, stride 32.
  const size_t stride = ((size_t(w) * size_t(bpp) + 31) / 32) * 4;
  const uint32_t offBits = 14 + headerSize + paletteBytes;
  const uint64_t fileSize = uint64_t(offBits) + uint64_t(stride) * uint64_t(h);
  // The size field holds 32 bits, so a larger picture is refused before anything is written.
  if (fileSize > 0xFFFFFFFFu) {
    error = QStringLiteral("The picture is too large for a BMP file.");
    return false;
  }
  out.clear();
  out.reserve(qsizetype(fileSize));
  out.append("BM", 2);
  PutU32(out, uint32_t(fileSize));
  PutU32(out, 0);
  PutU32(out, offBits);
  PutU32(out, headerSize);
  PutU32(out, uint32_t(w));
  PutU32(out, uint32_t(h));
  PutU16(out, 1);
  PutU16(out, uint32_t(bpp));
  PutU32(out, v4 ? kBiBitFields : kBiRgb);
  PutU32(out, uint32_t(stride * size_t(h)));
  PutU32(out, DpiToPixelsPerMetre(options.DpiX));
  PutU32(out, DpiToPixelsPerMetre(options.DpiY));
  // The palette's real length, which may be under 256.
  PutU32(out, uint32_t(palette.size()));
  PutU32(out, 0);
  if (v4) {
    PutU32(out, 0x00FF0000);
    PutU32(out, 0x0000FF00);
    PutU32(out, 0x000000FF);
    PutU32(out, 0xFF000000);
    PutU32(out, 0x73524742);  // 'sRGB'
    out.append(48, '\0');     // end points and gamma, unused with sRGB
  }
  for (TColor32 c : palette) PutU32(out, c & 0x00FFFFFFu);
  // Zeroed once. Each row overwrites only its pixel bytes, so the padding stays zero.
  QByteArray row(qsizetype(stride), '\0');
  auto* r = reinterpret_cast<uint8_t*>(row.data());
  // Bottom row first, the order that a positive height declares.
  for (int32_t y = h - 1; y >= 0; --y) {
    const TColor32* src = bitmap.ScanLine(y);
    if (bpp == 8) {
      // The indices are one byte per pixel, top row first, so row y starts at y times w.
      std::memcpy(r, indices.data() + size_t(y) * size_t(w), size_t(w));
    } else if (bpp == 24) {
      for (int32_t x = 0; x < w; ++x) {
        r[x * 3] = BlueComponent(src[x]);
        r[x * 3 + 1] = GreenComponent(src[x]);
        r[x * 3 + 2] = RedComponent(src[x]);
      }
    } else {
      std::memcpy(r, src, size_t(w) * 4);
      // Without KeepAlpha, every fourth byte is set to 255.
      if (!options.KeepAlpha)
        for (int32_t x = 0; x < w; ++x) r[x * 4 + 3] = 255;
    }
    out.append(row);
  }
  return true;
}

}  // namespace zant::codec
