// Wireless bitmaps (WBMP type 0): one bit a pixel, 1 white and 0 black, rows padded to
// whole bytes, sizes as multi-byte integers (seven bits a byte, high bit = more).
#include "CodecPrivate.h"

namespace zant::codec {

namespace {

// A multi-byte integer of at most four bytes (28 bits), enough for any allowed side.
bool ReadMultiByte(THeaderReader& r, uint32_t& value) {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    if (r.Left() == 0) return false;
    const uint8_t b = r.U8();
    value = (value << 7) | (b & 0x7F);
    if (!(b & 0x80)) return true;
  }
  return false;
}

void PutMultiByte(QByteArray& out, uint32_t value) {
  char bytes[5];
  int n = 0;
  do {
    bytes[n++] = char(value & 0x7F);
    value >>= 7;
  } while (value);
  for (int i = n - 1; i >= 0; --i) out.append(char(bytes[i] | (i > 0 ? 0x80 : 0)));
}

}  // namespace

void ReadWbmp(const QByteArray& data, TBitmap32& bitmap, TLoadResult& result) {
  THeaderReader r(data);
  uint32_t type = 0, width = 0, height = 0;
  if (!ReadMultiByte(r, type) || type != 0) {
    Refuse(result, TLoadFailure::NotAPicture, QStringLiteral("The file is not a WBMP picture of type 0."));
    return;
  }
  // The fixed header byte; its extension headers (high bit) are not used by type 0.
  const uint8_t fixed = r.U8();
  if (!r.Ok() || (fixed & 0x9F) != 0 || !ReadMultiByte(r, width) || !ReadMultiByte(r, height)) {
    Refuse(result, TLoadFailure::NotAPicture, QStringLiteral("The file is not a WBMP picture of type 0."));
    return;
  }
  if (!AcceptSize(width, height, result)) return;
  const size_t stride = (size_t(width) + 7) / 8;
  if (r.Left() / stride < height) {
    Refuse(result, TLoadFailure::Damaged, QStringLiteral("The WBMP file is truncated."));
    return;
  }
  bitmap.SetSize(int32_t(width), int32_t(height));
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* row = r.Take(stride);
    TColor32* dst = bitmap.ScanLine(int32_t(y));
    for (uint32_t x = 0; x < width; ++x) dst[x] = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? clWhite32 : clBlack32;
  }
  result.Ok = true;
}

bool WriteWbmp(const TBitmap32& bitmap, QByteArray& out, QString& error) {
  const uint32_t w = uint32_t(bitmap.Width()), h = uint32_t(bitmap.Height());
  out.clear();
  out.append(char(0));
  out.append(char(0));
  PutMultiByte(out, w);
  PutMultiByte(out, h);
  const size_t stride = (size_t(w) + 7) / 8;
  QByteArray row(qsizetype(stride), '\0');
  for (uint32_t y = 0; y < h; ++y) {
    row.fill('\0');
    const TColor32* src = bitmap.ScanLine(int32_t(y));
    // Light pixels become white, the rest black.
    for (uint32_t x = 0; x < w; ++x)
      if (Intensity(src[x]) >= 128) row[qsizetype(x >> 3)] = char(row[qsizetype(x >> 3)] | (0x80 >> (x & 7)));
    out.append(row);
  }
  return true;
}

}  // namespace zant::codec
