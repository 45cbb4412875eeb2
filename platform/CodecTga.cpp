// Targa pictures, parsed by our own code: colour-mapped, true-colour and grey files,
// plain or run-length coded, 8/15/16/24/32 bits, with the origin corner the file names.
#include "CodecPrivate.h"

namespace zant::codec {

namespace {

struct TTgaHeader {
  uint8_t IdLength, MapType, ImageType;
  uint16_t MapFirst, MapLength;
  uint8_t MapDepth;
  uint16_t Width, Height;
  uint8_t Depth, Descriptor;
};

uint8_t Scale5(uint32_t v) { return uint8_t((v * 255 + 15) / 31); }

// One pixel of the given depth. The attribute bit of 16-bit pixels counts only when the
// header announces alpha bits; the fourth byte of 32-bit pixels is taken as alpha even
// when the header forgets to say so, as several writers do (all-zero alpha is undone later).
TColor32 Decode(const uint8_t* p, int depth, int alphaBits) {
  switch (depth) {
    case 8: return Color32(p[0], p[0], p[0]);
    case 15:
    case 16: {
      const uint32_t v = uint32_t(p[0] | (p[1] << 8));
      const uint8_t a = (depth == 16 && alphaBits > 0) ? ((v & 0x8000) ? 255 : 0) : 255;
      return Color32(Scale5((v >> 10) & 31), Scale5((v >> 5) & 31), Scale5(v & 31), a);
    }
    case 24: return Color32(p[2], p[1], p[0]);
    default: return Color32(p[2], p[1], p[0], p[3]);
  }
}

// Walks the run-length packets of count pixels (bytes each) without decoding them: false
// when the data ends first.
bool RunsFillPicture(THeaderReader r, size_t count, size_t bytes) {
  for (size_t i = 0; i < count && r.Ok();) {
    const uint8_t packet = r.U8();
    const size_t n = std::min<size_t>((packet & 0x7F) + 1, count - i);
    r.Take((packet & 0x80) ? bytes : bytes * n);
    i += n;
  }
  return r.Ok();
}

}  // namespace

void ReadTga(const QByteArray& data, TBitmap32& bitmap, TLoadResult& result) {
  THeaderReader r(data);
  TTgaHeader h;
  h.IdLength = r.U8();
  h.MapType = r.U8();
  h.ImageType = r.U8();
  h.MapFirst = r.U16();
  h.MapLength = r.U16();
  h.MapDepth = r.U8();
  r.Skip(4);
  h.Width = r.U16();
  h.Height = r.U16();
  h.Depth = r.U8();
  h.Descriptor = r.U8();
  const int kind = h.ImageType & 7;  // 1 colour-mapped, 2 true colour, 3 grey
  const bool rle = (h.ImageType & 8) != 0;
  const bool depthOk = (kind == 1 && h.Depth == 8 && h.MapType == 1) ||
                       (kind == 2 && (h.Depth == 15 || h.Depth == 16 || h.Depth == 24 || h.Depth == 32)) ||
                       (kind == 3 && h.Depth == 8);
  if (!r.Ok() || h.MapType > 1 || (h.ImageType & ~11) != 0 || kind == 0) {
    Refuse(result, TLoadFailure::NotAPicture, QStringLiteral("The file is not a TGA picture."));
    return;
  }
  if (!AcceptSize(h.Width, h.Height, result)) return;
  if (!depthOk) {
    Refuse(result, TLoadFailure::Unsupported, QStringLiteral("TGA files of type %1 with %2 bits per pixel are not supported.")
                       .arg(h.ImageType)
                       .arg(h.Depth));
    return;
  }
  r.Skip(h.IdLength);
  std::vector<TColor32> palette;
  const int alphaBits = h.Descriptor & 15;
  if (h.MapType == 1) {
    const int mapDepth = h.MapDepth;
    if (mapDepth != 15 && mapDepth != 16 && mapDepth != 24 && mapDepth != 32) {
      Refuse(result, TLoadFailure::Unsupported, QStringLiteral("The TGA file has a colour map of %1 bits, which is not supported.").arg(mapDepth));
      return;
    }
    const size_t entry = (size_t(mapDepth) + 7) / 8;
    const uint8_t* map = r.Take(entry * h.MapLength);
    if (!map) {
      Refuse(result, TLoadFailure::Damaged, QStringLiteral("The TGA file is truncated."));
      return;
    }
    if (kind == 1) {
      palette.assign(256, clBlack32);
      for (size_t i = 0; i < h.MapLength; ++i) {
        const size_t index = h.MapFirst + i;
        if (index < 256) palette[index] = Decode(map + i * entry, mapDepth, alphaBits);
      }
    }
  }
  if (!r.Ok()) {
    Refuse(result, TLoadFailure::Damaged, QStringLiteral("The TGA file is truncated."));
    return;
  }
  const size_t bytes = (size_t(h.Depth) + 7) / 8;
  const size_t count = size_t(h.Width) * size_t(h.Height);
  // A run packet of two bytes or more stands for at most 128 pixels.
  if ((!rle && r.Left() / bytes < count) || (rle && (r.Left() < count / 64 || !RunsFillPicture(r, count, bytes)))) {
    Refuse(result, TLoadFailure::Damaged, QStringLiteral("The TGA file is truncated."));
    return;
  }
  auto pixel = [&](const uint8_t* p) { return kind == 1 ? palette[p[0]] : Decode(p, h.Depth, alphaBits); };
  bitmap.SetSizeUninitialized(h.Width, h.Height);  // every pixel is set below
  const bool topDown = (h.Descriptor & 0x20) != 0, rightToLeft = (h.Descriptor & 0x10) != 0;
  auto put = [&](size_t i, TColor32 c) {
    const size_t row = i / h.Width, column = i % h.Width;
    const int32_t y = int32_t(topDown ? row : h.Height - 1 - row);
    const int32_t x = int32_t(rightToLeft ? h.Width - 1 - column : column);
    bitmap.SetPixel(x, y, c);
  };
  for (size_t i = 0; i < count;) {
    if (!rle) {
      put(i++, pixel(r.Take(bytes)));
      continue;
    }
    const uint8_t packet = r.U8();
    const size_t n = std::min<size_t>((packet & 0x7F) + 1, count - i);
    if (packet & 0x80) {
      const uint8_t* p = r.Take(bytes);
      if (!p) break;
      const TColor32 c = pixel(p);
      for (size_t k = 0; k < n; ++k) put(i++, c);
    } else {
      const uint8_t* p = r.Take(bytes * n);
      if (!p) break;
      for (size_t k = 0; k < n; ++k) put(i++, pixel(p + k * bytes));
    }
  }
  if (!r.Ok()) {
    Refuse(result, TLoadFailure::Damaged, QStringLiteral("The TGA file is truncated."));
    return;
  }
  const int pixelDepth = kind == 1 ? h.MapDepth : h.Depth;
  const bool alpha = pixelDepth == 32 || (pixelDepth == 16 && alphaBits > 0);
  if (alpha) OpaqueWhenAlphaUnused(bitmap);
  result.HasAlpha = alpha && AnyTranslucent(bitmap);
  result.Ok = true;
}

}  // namespace zant::codec
