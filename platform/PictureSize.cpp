// Picture sizes from file headers, for windows that show or propose a size before the
// picture is needed (the batch editor's size fields).
#include <QFile>

#include "CodecPrivate.h"
#include "ExifData.h"
#include "PictureFile.h"

namespace zant {
namespace {

// The header part of a file that holds every format's size: a JPEG's frame header comes
// after its EXIF block and thumbnail, which may take up to a few hundred kilobytes.
constexpr qint64 kHeadBytes = 1 << 20;

uint32_t Be32(const QByteArray& d, qsizetype at) {
  const auto* p = reinterpret_cast<const uint8_t*>(d.constData() + at);
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The first directory's width (256) and height (257) of a TIFF structure.
bool TiffSize(const QByteArray& d, int64_t& w, int64_t& h) {
  const bool big = d.startsWith("MM");
  const auto u16 = [&](qsizetype at) -> int64_t {
    if (at < 0 || at + 2 > d.size()) return -1;
    const auto* p = reinterpret_cast<const uint8_t*>(d.constData() + at);
    return big ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]);
  };
  const auto u32 = [&](qsizetype at) -> int64_t {
    if (at < 0 || at + 4 > d.size()) return -1;
    const auto* p = reinterpret_cast<const uint8_t*>(d.constData() + at);
    return big ? int64_t(Be32(d, at)) : int64_t(uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
  };
  const int64_t ifd = u32(4);
  const int64_t count = u16(qsizetype(ifd));
  if (ifd < 0 || count < 0) return false;
  w = h = 0;
  for (int64_t i = 0; i < count; ++i) {
    const qsizetype e = qsizetype(ifd + 2 + 12 * i);
    const int64_t tag = u16(e), type = u16(e + 2);
    if (tag < 0 || type < 0) return false;
    const int64_t value = type == 3 ? u16(e + 8) : u32(e + 8);
    if (tag == 256) w = value;
    if (tag == 257) h = value;
  }
  return w > 0 && h > 0;
}

}  // namespace

bool ReadPictureSize(const QString& fileName, int32_t& width, int32_t& height) {
  width = height = 0;
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) return false;
  QByteArray head = f.read(kHeadBytes);
  int64_t w = 0, h = 0;
  bool known = true;
  switch (DetectPictureFormat(head, fileName)) {
    case TPictureFormat::Jpeg: {
      int components = 0;
      int32_t jw = 0, jh = 0;
      if (!ReadJpegInfo(head, jw, jh, components) && f.size() > head.size()) {
        head += f.readAll();  // a frame header beyond the usual head
        if (!ReadJpegInfo(head, jw, jh, components)) jw = jh = 0;
      }
      w = jw;
      h = jh;
      break;
    }
    case TPictureFormat::Png:
      if (head.size() >= 24) {
        w = Be32(head, 16);
        h = Be32(head, 20);
      }
      break;
    case TPictureFormat::Gif: {
      codec::THeaderReader r(head);
      r.Skip(6);
      w = r.U16();
      h = r.U16();
      if (!r.Ok()) w = h = 0;
      break;
    }
    case TPictureFormat::Bmp: {
      codec::THeaderReader r(head);
      r.Skip(14);
      const uint32_t size = r.U32();
      if (size == 12) {  // the old OS/2 header has 16-bit sides
        w = r.U16();
        h = r.U16();
      } else {
        w = int32_t(r.U32());
        h = int32_t(r.U32());
        h = h < 0 ? -h : h;  // top-down pictures store a negative height
      }
      if (!r.Ok()) w = h = 0;
      break;
    }
    case TPictureFormat::Pcx: {
      codec::THeaderReader r(head);
      r.Skip(4);
      const int64_t x0 = r.U16(), y0 = r.U16(), x1 = r.U16(), y1 = r.U16();
      if (r.Ok() && x1 >= x0 && y1 >= y0) {
        w = x1 - x0 + 1;
        h = y1 - y0 + 1;
      }
      break;
    }
    case TPictureFormat::Tga: {
      codec::THeaderReader r(head);
      r.Skip(12);
      w = r.U16();
      h = r.U16();
      if (!r.Ok()) w = h = 0;
      break;
    }
    case TPictureFormat::Tiff:
      if (!TiffSize(head, w, h) && f.size() > head.size()) {
        head += f.readAll();
        TiffSize(head, w, h);
      }
      break;
    case TPictureFormat::Jpeg2000:
      // A .jp2 file's boxes before the code stream may outgrow the usual head.
      if (!codec::ReadJpeg2000Size(head, w, h) && f.size() > head.size()) {
        head += f.readAll();
        if (!codec::ReadJpeg2000Size(head, w, h)) w = h = 0;
      }
      break;
    default: known = false; break;
  }
  // The size of the picture as the programs get it: turned upright (the JPEG reader's
  // size is already).
  if (known && DetectPictureFormat(head, fileName) == TPictureFormat::Tiff &&
      OrientationSwapsSides(StoredOrientation(head)))
    std::swap(w, h);
  if (!known) {
    f.close();
    TBitmap32 picture;
    const TLoadResult r = LoadPicture(fileName, picture);
    if (!r.Ok) return false;
    w = r.FullWidth;
    h = r.FullHeight;
  }
  if (w <= 0 || h <= 0 || !BitmapSizeAllowed(w, h)) return false;
  width = int32_t(w);
  height = int32_t(h);
  return true;
}

}  // namespace zant
