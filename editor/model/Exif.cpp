#include "Exif.h"

#include <QFile>
#include <cmath>

#include "Arith.h"
#include "Cp949.h"

namespace zant {
namespace {

// The walker never needs more than the scan window plus one whole APP1 segment.
constexpr qint64 kReadLimit = 2 + 20 + 9 + 2 * 1001 + 65536 + 16;

// A bounded view of the TIFF data inside the APP1 segment: every read checks that it
// stays inside the segment, so offsets from the file can point anywhere.
class TiffBlock {
 public:
  TiffBlock(const QByteArray& data, qint64 start, qint64 end) : d(data), base(start), limit(end) {}
  bool bigEndian = false;

  bool U16(qint64 off, uint16_t& v) const {
    if (off < 0 || base + off + 2 > limit) return false;
    const auto* p = reinterpret_cast<const uint8_t*>(d.constData() + base + off);
    v = bigEndian ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
    return true;
  }
  bool U32(qint64 off, uint32_t& v) const {
    if (off < 0 || base + off + 4 > limit) return false;
    const auto* p = reinterpret_cast<const uint8_t*>(d.constData() + base + off);
    v = bigEndian ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
                  : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
    return true;
  }
  // ASCII value of the entry at entryOff: at most count - 1 bytes, up to a zero byte,
  // inline when it fits the 4-byte value field; trailing blanks and controls trimmed.
  QString Ascii(qint64 entryOff) const {
    uint32_t count = 0, offset = 0;
    if (!U32(entryOff + 4, count) || count == 0) return {};
    qint64 at = entryOff + 8;
    if (count > 4) {
      if (!U32(entryOff + 8, offset)) return {};
      at = offset;
    }
    QByteArray bytes;
    for (uint32_t i = 0; i + 1 < count; ++i) {
      if (at + i < 0 || base + at + qint64(i) >= limit) return {};
      const char c = d.at(qsizetype(base + at + i));
      if (c == 0) break;
      bytes.append(c);
    }
    while (!bytes.isEmpty() && uint8_t(bytes.back()) <= ' ') bytes.chop(1);
    return FromCp949(bytes);
  }

 private:
  const QByteArray& d;
  qint64 base;
  qint64 limit;
};

uint16_t Word(const QByteArray& d, qint64 at) {
  return uint16_t(uint8_t(d.at(qsizetype(at))) << 8 | uint8_t(d.at(qsizetype(at + 1))));
}

// Where the APP1 segment starts, or -1: right after the start of image, after an
// APP0 of the usual length, or by the word scan the Windows reader used.
qint64 FindApp1(const QByteArray& d) {
  auto has = [&](qint64 at, qint64 n) { return at >= 0 && at + n <= d.size(); };
  qint64 seg = 2;
  if (!has(seg, 9)) return -1;
  if (Word(d, seg) == 0xFFE0) {
    seg = 20;
    if (!has(seg, 9)) return -1;
  }
  if (Word(d, seg) == 0xFFE1) return seg;
  qint64 at = seg + 9;
  for (int words = 0; words < 1001 && has(at, 2); ++words, at += 2) {
    if (Word(d, at) == 0xFFE1) return has(at, 9) ? at : -1;
  }
  return -1;
}

}  // namespace

QString ShutterSpeedText(double v) {
  if (v >= 65535) return QStringLiteral("1 seconds");
  // 2^v no longer fits a whole number from 2^63 on: such a value is as unreadable as a
  // broken one, so it gives no text rather than a garbage count.
  if (!(v < 62.5)) return QString();
  return QStringLiteral("1/%1 seconds").arg(Round(std::pow(2.0, v)));
}

void TExif::Clear() {
  HasExif = false;
  Model.clear();
  DateTimeOriginal.clear();
  ISOSpeed = 0;
  ShutterSpeed.clear();
}

void TExif::ReadFromFile(const QString& fileName) {
  QFile f(fileName);
  if (!f.exists()) return;
  Clear();
  if (!f.open(QIODevice::ReadOnly)) return;
  ReadFromBytes(f.read(kReadLimit));
}

void TExif::ReadFromBytes(const QByteArray& d) {
  Clear();
  if (d.size() < 2 || uint8_t(d[0]) != 0xFF || uint8_t(d[1]) != 0xD8) return;
  const qint64 seg = FindApp1(d);
  if (seg < 0) return;
  // Only an EXIF APP1 counts (an XMP block shares the marker).
  if (d.mid(qsizetype(seg + 4), 6) != QByteArray("Exif\0\0", 6)) return;
  HasExif = true;
  const qint64 end = std::min<qint64>(d.size(), seg + 2 + Word(d, seg + 2));
  TiffBlock t(d, seg + 10, end);
  if (seg + 12 > end) return;
  t.bigEndian = d.mid(qsizetype(seg + 10), 2) == "MM";

  uint32_t ifd0 = 0;
  uint16_t count = 0;
  if (!t.U32(4, ifd0) || !t.U16(ifd0, count)) return;
  if (count == 0) count = 100;
  uint32_t exifIfd = 0;
  bool haveExifIfd = false;
  for (uint32_t i = 0; i < count; ++i) {
    const qint64 e = qint64(ifd0) + 2 + 12 * qint64(i);
    uint16_t tag = 0;
    if (!t.U16(e, tag) || tag == 0) break;
    if (tag == 0x0110) Model = t.Ascii(e);
    if (tag == 0x8769) haveExifIfd = t.U32(e + 8, exifIfd);
  }
  if (!haveExifIfd || !t.U16(exifIfd, count)) return;
  for (uint32_t i = 0; i < count; ++i) {
    const qint64 e = qint64(exifIfd) + 2 + 12 * qint64(i);
    uint16_t tag = 0;
    if (!t.U16(e, tag) || tag == 0) break;
    if (tag == 0x9003) {
      DateTimeOriginal = t.Ascii(e);
    } else if (tag == 0x8827) {
      uint16_t iso = 0;
      if (t.U16(e + 8, iso)) ISOSpeed = iso;
    } else if (tag == 0x9201) {
      uint32_t offset = 0, num = 0, den = 0;
      // A zero denominator has no value; the numerator is read unsigned, as the
      // Windows reader did, so long exposures land on "1 seconds".
      if (t.U32(e + 8, offset) && t.U32(offset, num) && t.U32(qint64(offset) + 4, den) && den != 0)
        ShutterSpeed = ShutterSpeedText(double(num) / double(den));
    }
  }
}

}  // namespace zant
