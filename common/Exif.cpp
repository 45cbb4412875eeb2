#include "Exif.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "Arith.h"
#include "Cp949.h"
#include "ExifData.h"

namespace zant {
namespace {

// "II*\0" or "MM\0*": the file (or block) is a TIFF structure.
bool IsTiffHeader(const QByteArray& d) {
  return d.size() >= 4 && (d.startsWith(QByteArray("II*\0", 4)) || d.startsWith(QByteArray("MM\0*", 4)));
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
  const TTiffBlock t(d, start, end);
  const auto text = [&t](qint64 entry) { return FromCp949(t.Ascii(entry)); };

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
    if (tag == 0x010F) Make = text(e);
    if (tag == 0x0110) Model = text(e);
    if (tag == 0x0132) DateTime = text(e);
    if (tag == 0x8769) haveExifIfd = t.U32(e + 8, exifIfd);
  }
  if (!haveExifIfd || !t.U16(exifIfd, count)) return;
  for (uint32_t i = 0; i < count; ++i) {
    const qint64 e = qint64(exifIfd) + 2 + 12 * qint64(i);
    uint16_t tag = 0;
    if (!t.U16(e, tag) || tag == 0) break;
    if (tag == 0x9003) {
      DateTimeOriginal = text(e);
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

void GetExifSummary(const QString& FileName, QString& Text) {
  if (!QFileInfo::exists(FileName)) return;
  TExif exif;
  exif.ReadFromFile(FileName);
  if (!exif.HasExif) return;
  Text = exif.Model + " | " + exif.DateTimeOriginal + " | " + QString::number(exif.ISOSpeed);
  if (!exif.ShutterSpeed.isEmpty()) Text += " | " + exif.ShutterSpeed;
}

}  // namespace zant
