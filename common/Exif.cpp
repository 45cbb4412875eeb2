#include "Exif.h"

#include <QFile>
#include <cmath>

#include "Arith.h"
#include "Cp949.h"

namespace zant {
namespace {

// The segments walked before the scan at most: real files carry a handful (JFIF, EXIF,
// XMP, colour profile pieces, tables); a longer chain is not a photo's header.
constexpr int kMaxSegments = 1024;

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
  // ASCII value of the entry at entryOff: at most count bytes, up to a zero byte (writers
  // that leave out the terminating zero count only the characters), inline when it fits
  // the 4-byte value field; trailing blanks and controls trimmed.
  QString Ascii(qint64 entryOff) const {
    uint32_t count = 0, offset = 0;
    if (!U32(entryOff + 4, count) || count == 0) return {};
    qint64 at = entryOff + 8;
    if (count > 4) {
      if (!U32(entryOff + 8, offset)) return {};
      at = offset;
    }
    QByteArray bytes;
    for (uint32_t i = 0; i < count; ++i) {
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

// "II*\0" or "MM\0*": the file (or block) is a TIFF structure.
bool IsTiffHeader(const QByteArray& d) {
  return d.size() >= 4 && (d.startsWith(QByteArray("II*\0", 4)) || d.startsWith(QByteArray("MM\0*", 4)));
}

uint16_t Word(const QByteArray& d, qint64 at) {
  return uint16_t(uint8_t(d.at(qsizetype(at))) << 8 | uint8_t(d.at(qsizetype(at + 1))));
}

// Walks the marker segments of a JPEG from the start of image to the start of scan and
// gives the position of the first APP1 segment whose content starts with "Exif\0\0" (at
// its marker) and the segment's length field, or -1. Other segments (JFIF, colour
// profiles, XMP in its own APP1) may come first in any order. read(pos, n) gives up to n
// bytes at pos.
template <class Read>
qint64 FindExifSegment(Read read, uint16_t& length) {
  const QByteArray start = read(0, 2);
  if (start.size() < 2 || Word(start, 0) != 0xFFD8) return -1;
  qint64 pos = 2;
  for (int steps = 0; steps < kMaxSegments; ++steps) {
    const QByteArray head = read(pos, 4);
    if (head.size() < 2 || uint8_t(head[0]) != 0xFF) return -1;
    const uint8_t marker = uint8_t(head[1]);
    if (marker == 0xFF) {  // a fill byte before the marker
      ++pos;
      continue;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length field
      pos += 2;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9 || head.size() < 4) return -1;
    const uint16_t size = Word(head, 2);
    if (size < 2) return -1;
    if (marker == 0xE1 && size >= 8 && read(pos + 4, 6) == QByteArray("Exif\0\0", 6)) {
      length = size;
      return pos;
    }
    pos += 2 + qint64(size);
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
  Make.clear();
  Model.clear();
  DateTime.clear();
  DateTimeOriginal.clear();
  ISOSpeed = 0;
  ShutterSpeed.clear();
  HasShutterSpeedValue = false;
  ShutterSpeedValue = 0;
  HasApertureValue = false;
  ApertureValue = 0;
}

void TExif::ReadFromFile(const QString& fileName) {
  QFile f(fileName);
  if (!f.exists()) return;
  Clear();
  if (!f.open(QIODevice::ReadOnly)) return;
  if (IsTiffHeader(f.peek(4))) {
    // A TIFF's directories may sit anywhere, often after the pixels: the file is mapped
    // rather than read, and every read stays inside it.
    const qint64 size = f.size();
    uchar* p = size > 0 ? f.map(0, size) : nullptr;
    if (!p) return;
    ReadFromBytes(QByteArray::fromRawData(reinterpret_cast<const char*>(p), qsizetype(size)));
    f.unmap(p);
    return;
  }
  uint16_t length = 0;
  const qint64 seg = FindExifSegment(
      [&f](qint64 pos, qint64 n) { return f.seek(pos) ? f.read(n) : QByteArray(); }, length);
  if (seg < 0 || !f.seek(seg)) return;
  // The segment alone, behind a start of image, as the in-memory reader expects a file.
  ReadFromBytes(QByteArray("\xFF\xD8", 2) + f.read(2 + qint64(length)));
}

void TExif::ReadFromBytes(const QByteArray& d) {
  Clear();
  if (IsTiffHeader(d)) {
    // A TIFF always has the structure; it counts as carrying camera data when some was
    // found in it.
    ReadTiffStructure(d, 0, d.size());
    HasExif = !Make.isEmpty() || !Model.isEmpty() || !DateTime.isEmpty() || !DateTimeOriginal.isEmpty() ||
              ISOSpeed != 0 || HasShutterSpeedValue || HasApertureValue;
    return;
  }
  uint16_t length = 0;
  const qint64 seg = FindExifSegment([&d](qint64 pos, qint64 n) { return d.mid(qsizetype(pos), qsizetype(n)); }, length);
  if (seg < 0) return;
  HasExif = true;
  const qint64 end = std::min<qint64>(d.size(), seg + 2 + length);
  if (seg + 12 > end) return;
  ReadTiffStructure(d, seg + 10, end);
}

void TExif::ReadTiffStructure(const QByteArray& d, qint64 start, qint64 end) {
  TiffBlock t(d, start, end);
  t.bigEndian = d.mid(qsizetype(start), 2) == "MM";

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
    if (tag == 0x010F) Make = t.Ascii(e);
    if (tag == 0x0110) Model = t.Ascii(e);
    if (tag == 0x0132) DateTime = t.Ascii(e);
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
      // A zero denominator has no value; for the stamp the numerator is read unsigned,
      // so long exposures (negative APEX values) land on "1 seconds"; the value itself
      // is signed, as the tag is.
      if (t.U32(e + 8, offset) && t.U32(offset, num) && t.U32(qint64(offset) + 4, den) && den != 0) {
        ShutterSpeed = ShutterSpeedText(double(num) / double(den));
        ShutterSpeedValue = double(int32_t(num)) / double(int32_t(den));
        HasShutterSpeedValue = int32_t(den) != 0;
      }
    } else if (tag == 0x9202) {
      uint32_t offset = 0, num = 0, den = 0;
      if (t.U32(e + 8, offset) && t.U32(offset, num) && t.U32(qint64(offset) + 4, den) && den != 0) {
        ApertureValue = double(num) / double(den);
        HasApertureValue = true;
      }
    }
  }
}

}  // namespace zant
