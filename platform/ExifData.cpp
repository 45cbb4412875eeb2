#include "ExifData.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace zant {

namespace {

// The segments walked before the scan at most: real files carry a handful (JFIF, EXIF,
// XMP, colour profile pieces, tables); a longer chain is not a photo's header.
constexpr int kMaxSegments = 1024;

constexpr uint16_t kTagImageWidth = 0x0100;
constexpr uint16_t kTagImageLength = 0x0101;
constexpr uint16_t kTagMake = 0x010F;
constexpr uint16_t kTagModel = 0x0110;
constexpr uint16_t kTagOrientation = 0x0112;
constexpr uint16_t kTagDateTime = 0x0132;
constexpr uint16_t kTagThumbnailOffset = 0x0201;
constexpr uint16_t kTagThumbnailLength = 0x0202;
constexpr uint16_t kTagExposureTime = 0x829A;
constexpr uint16_t kTagFNumber = 0x829D;
constexpr uint16_t kTagExifIfd = 0x8769;
constexpr uint16_t kTagIsoSpeed = 0x8827;
constexpr uint16_t kTagDateTimeOriginal = 0x9003;
constexpr uint16_t kTagFocalLength = 0x920A;
constexpr uint16_t kTagPixelXDimension = 0xA002;
constexpr uint16_t kTagPixelYDimension = 0xA003;

constexpr uint16_t kTypeAscii = 2;
constexpr uint16_t kTypeShort = 3;
constexpr uint16_t kTypeLong = 4;
constexpr uint16_t kTypeRational = 5;

// The date and time form EXIF stores ("2024:05:06 07:08:09").
const QString kExifDateFormat = QStringLiteral("yyyy:MM:dd HH:mm:ss");

uint16_t Word(const QByteArray& d, qint64 at) {
  return uint16_t(uint8_t(d.at(qsizetype(at))) << 8 | uint8_t(d.at(qsizetype(at + 1))));
}

bool IsTiffHeader(const QByteArray& d) {
  return d.size() >= 8 && (d.startsWith(QByteArray("II*\0", 4)) || d.startsWith(QByteArray("MM\0*", 4)));
}

// ---- writing TIFF directories in the byte order of the block they go into

void Put16(QByteArray& out, bool big, uint32_t v) {
  if (big) {
    out.append(char((v >> 8) & 0xFF));
    out.append(char(v & 0xFF));
  } else {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
  }
}

void Put32(QByteArray& out, bool big, uint32_t v) {
  if (big) {
    Put16(out, big, v >> 16);
    Put16(out, big, v & 0xFFFF);
  } else {
    Put16(out, big, v & 0xFFFF);
    Put16(out, big, v >> 16);
  }
}

void Patch32(QByteArray& out, qsizetype at, bool big, uint32_t v) {
  QByteArray bytes;
  Put32(bytes, big, v);
  out.replace(at, 4, bytes);
}

// One directory entry: either copied whole from a block (Field holds its 12 bytes, and
// any offset in it stays valid because the block's bytes stay where they were), or new
// (type, count and the value's bytes; values over four bytes go after the directory).
struct TEntry {
  uint16_t Tag = 0;
  QByteArray Field;  // the 12 bytes of a copied entry
  uint16_t Type = 0;
  uint32_t Count = 0;
  QByteArray Value;
};

TEntry NumberEntry(uint16_t tag, uint16_t type, uint32_t value, bool big) {
  TEntry e{tag, {}, type, 1, {}};
  if (type == kTypeShort) {
    Put16(e.Value, big, value);
  } else {
    Put32(e.Value, big, value);
  }
  return e;
}

TEntry AsciiEntry(uint16_t tag, const QByteArray& text) {
  QByteArray value = text;
  value.append('\0');
  return TEntry{tag, {}, kTypeAscii, uint32_t(value.size()), value};
}

// A rational as EXIF writers give exposure values: 1/n below a second, tenths above.
TEntry RationalEntry(uint16_t tag, double value, bool big) {
  uint32_t num = 0, den = 1;
  if (value > 0 && value < 1) {
    num = 1;
    den = uint32_t(std::lround(1.0 / value));
  } else if (value >= 1 && value < 1e8) {
    num = uint32_t(std::lround(value * 10));
    den = 10;
  }
  TEntry e{tag, {}, kTypeRational, 1, {}};
  Put32(e.Value, big, num);
  Put32(e.Value, big, den);
  return e;
}

void Replace(std::vector<TEntry>& entries, TEntry entry) {
  std::erase_if(entries, [&](const TEntry& e) { return e.Tag == entry.Tag; });
  entries.push_back(std::move(entry));
}

// Appends a directory of entries (sorted by tag, as readers expect) at an even offset,
// followed by the values that do not fit their entries; the next-directory link is 0.
// Gives the directory's offset; positions[i] is where entry i's value field stands.
uint32_t WriteDirectory(QByteArray& out, bool big, std::vector<TEntry>& entries, std::vector<qsizetype>* positions) {
  std::stable_sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) { return a.Tag < b.Tag; });
  if (out.size() % 2) out.append('\0');
  const uint32_t at = uint32_t(out.size());
  qsizetype data = out.size() + 2 + 12 * qsizetype(entries.size()) + 4;
  QByteArray values;
  Put16(out, big, uint32_t(entries.size()));
  for (const TEntry& e : entries) {
    if (positions) positions->push_back(out.size() + 8);
    if (!e.Field.isEmpty()) {
      out.append(e.Field);
      continue;
    }
    Put16(out, big, e.Tag);
    Put16(out, big, e.Type);
    Put32(out, big, e.Count);
    if (e.Value.size() <= 4) {
      out.append(e.Value);
      out.append(4 - e.Value.size(), '\0');
    } else {
      Put32(out, big, uint32_t(data + values.size()));
      values.append(e.Value);
      if (values.size() % 2) values.append('\0');
    }
  }
  Put32(out, big, 0);
  out.append(values);
  return at;
}

// The entries of the directory at dirOff, copied whole, and its link to the next one.
bool ReadDirectory(const TTiffBlock& t, const QByteArray& block, uint32_t dirOff, std::vector<TEntry>& entries,
                   uint32_t* next) {
  uint16_t count = 0;
  if (!t.U16(dirOff, count) || count > TTiffBlock::kMaxEntries) return false;
  const qint64 end = qint64(dirOff) + 2 + 12 * qint64(count);
  if (end + (next ? 4 : 0) > t.Size()) return false;
  for (uint16_t i = 0; i < count; ++i) {
    const qint64 e = qint64(dirOff) + 2 + 12 * qint64(i);
    uint16_t tag = 0;
    if (!t.U16(e, tag)) return false;
    entries.push_back(TEntry{tag, block.mid(qsizetype(e), 12), 0, 0, {}});
  }
  if (next && !t.U32(end, *next)) return false;
  return true;
}

}  // namespace

// ---------------------------------------------------------------- reading

TTiffBlock::TTiffBlock(const QByteArray& data, qint64 start, qint64 end)
    : d(data), FBase(start), FLimit(std::min<qint64>(end, data.size())) {
  FBigEndian = FLimit - FBase >= 2 && d.at(qsizetype(start)) == 'M' && d.at(qsizetype(start + 1)) == 'M';
}

namespace {
const QByteArray kNoBytes;
// The pages a file's block is read in.
constexpr qint64 kPageBytes = 4096;
}  // namespace

TTiffBlock::TTiffBlock(std::function<QByteArray(qint64, qint64)> read, qint64 size)
    : d(kNoBytes), FBase(0), FLimit(std::max<qint64>(size, 0)), FRead(std::move(read)) {
  uint8_t mark[2] = {};
  FBigEndian = Get(0, 2, mark) && mark[0] == 'M' && mark[1] == 'M';
}

bool TTiffBlock::Get(qint64 off, qint64 n, uint8_t* out) const {
  if (off < 0 || n < 0 || FBase + off + n > FLimit) return false;
  if (!FRead) {
    std::memcpy(out, d.constData() + FBase + off, size_t(n));
    return true;
  }
  for (qint64 at = off; at < off + n;) {
    const qint64 start = at / kPageBytes * kPageBytes;
    const TPage* page = nullptr;
    for (const TPage& p : FPages)
      if (p.Start == start) page = &p;
    if (!page) {
      TPage& fresh = FPages[FNextPage];
      FNextPage = (FNextPage + 1) % int(std::size(FPages));
      fresh.Start = start;
      fresh.Bytes = FRead(start, std::min(kPageBytes, FLimit - start));
      page = &fresh;
    }
    const qint64 take = std::min(off + n - at, start + kPageBytes - at);
    if (at - start + take > page->Bytes.size()) return false;  // the file could not be read there
    std::memcpy(out + (at - off), page->Bytes.constData() + (at - start), size_t(take));
    at += take;
  }
  return true;
}

bool TTiffBlock::U16(qint64 off, uint16_t& v) const {
  uint8_t p[2];
  if (!Get(off, 2, p)) return false;
  v = FBigEndian ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
  return true;
}

bool TTiffBlock::U32(qint64 off, uint32_t& v) const {
  uint8_t p[4];
  if (!Get(off, 4, p)) return false;
  v = FBigEndian ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
                 : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
  return true;
}

bool TTiffBlock::FirstDirectory(uint32_t& offset) const {
  uint16_t magic = 0;
  uint8_t mark[2] = {};
  return Get(0, 2, mark) && mark[0] == mark[1] && (mark[0] == 'I' || mark[0] == 'M') && U16(2, magic) &&
         magic == 42 && U32(4, offset);
}

bool TTiffBlock::FindEntry(uint32_t dirOff, uint16_t tag, qint64& entryOff) const {
  uint16_t count = 0;
  if (!U16(dirOff, count) || count > kMaxEntries) return false;
  for (uint16_t i = 0; i < count; ++i) {
    const qint64 e = qint64(dirOff) + 2 + 12 * qint64(i);
    uint16_t t = 0;
    if (!U16(e, t)) return false;
    if (t == tag) {
      entryOff = e;
      return true;
    }
  }
  return false;
}

QByteArray TTiffBlock::Ascii(qint64 entryOff) const {
  uint32_t count = 0, offset = 0;
  if (!U32(entryOff + 4, count) || count == 0) return {};
  qint64 at = entryOff + 8;
  if (count > 4) {
    if (!U32(entryOff + 8, offset)) return {};
    at = offset;
  }
  QByteArray bytes;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t c = 0;
    if (!Get(at + i, 1, &c)) return {};
    if (c == 0) break;
    bytes.append(char(c));
  }
  while (!bytes.isEmpty() && uint8_t(bytes.back()) <= ' ') bytes.chop(1);
  return bytes;
}

bool TTiffBlock::Number(qint64 entryOff, uint32_t& v) const {
  uint16_t type = 0, shortValue = 0;
  if (!U16(entryOff + 2, type)) return false;
  if (type == kTypeShort && U16(entryOff + 8, shortValue)) {
    v = shortValue;
    return true;
  }
  return type == kTypeLong && U32(entryOff + 8, v);
}

qint64 FindExifSegment(const std::function<QByteArray(qint64, qint64)>& read, uint16_t& length) {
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

QByteArray JpegExifBlock(const QByteArray& jpeg) {
  uint16_t length = 0;
  const qint64 seg =
      FindExifSegment([&jpeg](qint64 pos, qint64 n) { return jpeg.mid(qsizetype(pos), qsizetype(n)); }, length);
  if (seg < 0) return {};
  return jpeg.mid(qsizetype(seg + 10), qsizetype(length) - 8);
}

int StoredOrientation(const QByteArray& data) {
  const bool tiff = IsTiffHeader(data);
  // A JPEG's block is found in place: no copy of the file's head is made for it.
  qint64 start = 0, end = data.size();
  if (!tiff) {
    uint16_t length = 0;
    const qint64 seg =
        FindExifSegment([&data](qint64 pos, qint64 n) { return data.mid(qsizetype(pos), qsizetype(n)); }, length);
    if (seg < 0) return 1;
    start = seg + 10;
    end = seg + 2 + length;
  }
  return StoredOrientation(TTiffBlock(data, start, end));
}

int StoredOrientation(const TTiffBlock& t) {
  uint32_t ifd0 = 0, value = 0;
  qint64 entry = 0;
  if (!t.FirstDirectory(ifd0) || !t.FindEntry(ifd0, kTagOrientation, entry) || !t.Number(entry, value)) return 1;
  return value >= 1 && value <= 8 ? int(value) : 1;
}

void TurnUpright(TBitmap32& bitmap, int orientation) {
  if (orientation < 2 || orientation > 8 || bitmap.Empty()) return;
  // The turns go through a second bitmap whose pixels are then swapped in, so the
  // caller's bitmap keeps its settings and change callback.
  TBitmap32 turned;
  switch (orientation) {
    case 2: bitmap.FlipHorz(&turned); break;
    case 3: bitmap.Rotate180(&turned); break;
    case 4: bitmap.FlipVert(&turned); break;
    case 5:
      bitmap.RotateClockwise90(&turned);
      turned.FlipHorz();
      break;
    case 6: bitmap.RotateClockwise90(&turned); break;
    case 7:
      bitmap.RotateClockwise90(&turned);
      turned.FlipVert();
      break;
    case 8: bitmap.RotateCounterClockwise90(&turned); break;
    default: return;
  }
  bitmap.SwapPixels(turned);
}

// ---------------------------------------------------------------- writing

QByteArray ExifForWrittenPicture(const QByteArray& source, int32_t width, int32_t height) {
  const TTiffBlock t(source, 0, source.size());
  uint32_t ifd0 = 0, next = 0;
  std::vector<TEntry> main, exif;
  if (source.size() > kMaxExifBlockBytes || !t.FirstDirectory(ifd0) || !ReadDirectory(t, source, ifd0, main, &next))
    return {};
  const bool big = t.BigEndian();
  qint64 entry = 0;
  uint32_t exifOff = 0;
  if (t.FindEntry(ifd0, kTagExifIfd, entry) && t.U32(entry + 8, exifOff) && !ReadDirectory(t, source, exifOff, exif, nullptr))
    exif.clear();

  // The thumbnail's directory is left out. Its picture usually ends the block, and is
  // cut off then; anywhere else its bytes stay but nothing refers to them.
  qsizetype keep = source.size();
  uint32_t thumbOff = 0, thumbLength = 0;
  if (next != 0 && t.FindEntry(next, kTagThumbnailOffset, entry) && t.Number(entry, thumbOff) &&
      t.FindEntry(next, kTagThumbnailLength, entry) && t.Number(entry, thumbLength) && thumbOff >= 8 &&
      qint64(thumbOff) + thumbLength == source.size())
    keep = qsizetype(thumbOff);

  std::erase_if(main, [](const TEntry& e) { return e.Tag == kTagThumbnailOffset || e.Tag == kTagThumbnailLength; });
  for (const uint16_t tag : {kTagImageWidth, kTagImageLength}) {
    if (std::any_of(main.begin(), main.end(), [&](const TEntry& e) { return e.Tag == tag; }))
      Replace(main, NumberEntry(tag, kTypeLong, uint32_t(tag == kTagImageWidth ? width : height), big));
  }
  Replace(main, NumberEntry(kTagOrientation, kTypeShort, 1, big));
  Replace(main, NumberEntry(kTagExifIfd, kTypeLong, 0, big));
  Replace(exif, NumberEntry(kTagPixelXDimension, kTypeLong, uint32_t(width), big));
  Replace(exif, NumberEntry(kTagPixelYDimension, kTypeLong, uint32_t(height), big));

  // The camera's bytes stay where they were, so every offset in them (maker notes, GPS,
  // values of the entries copied) still holds; the new directories follow them.
  QByteArray out = source.left(keep);
  std::vector<qsizetype> positions;
  const uint32_t newMain = WriteDirectory(out, big, main, &positions);
  const uint32_t newExif = WriteDirectory(out, big, exif, nullptr);
  const auto link = std::find_if(main.begin(), main.end(), [](const TEntry& e) { return e.Tag == kTagExifIfd; });
  Patch32(out, positions[size_t(link - main.begin())], big, newExif);
  Patch32(out, 4, big, newMain);
  if (out.size() > kMaxExifBlockBytes) return {};
  return out;
}

QByteArray BuildExifBlock(const TCameraValues& values) {
  constexpr bool big = false;
  QByteArray out("II*\0", 4);
  Put32(out, big, 8);
  std::vector<TEntry> main, exif;
  if (!values.Make.isEmpty()) main.push_back(AsciiEntry(kTagMake, values.Make.toLatin1()));
  if (!values.Model.isEmpty()) main.push_back(AsciiEntry(kTagModel, values.Model.toLatin1()));
  main.push_back(NumberEntry(kTagOrientation, kTypeShort, 1, big));
  if (values.Taken > 0) {
    const QByteArray taken =
        QDateTime::fromSecsSinceEpoch(qint64(values.Taken)).toString(kExifDateFormat).toLatin1();
    main.push_back(AsciiEntry(kTagDateTime, taken));
    exif.push_back(AsciiEntry(kTagDateTimeOriginal, taken));
  }
  if (values.ExposureSeconds > 0) exif.push_back(RationalEntry(kTagExposureTime, values.ExposureSeconds, big));
  if (values.FNumber > 0) exif.push_back(RationalEntry(kTagFNumber, values.FNumber, big));
  if (values.IsoSpeed >= 1 && values.IsoSpeed <= 65535)
    exif.push_back(NumberEntry(kTagIsoSpeed, kTypeShort, uint32_t(std::lround(values.IsoSpeed)), big));
  if (values.FocalLengthMm > 0) exif.push_back(RationalEntry(kTagFocalLength, values.FocalLengthMm, big));
  main.push_back(NumberEntry(kTagExifIfd, kTypeLong, 0, big));
  std::vector<qsizetype> positions;
  WriteDirectory(out, big, main, &positions);
  const uint32_t exifAt = WriteDirectory(out, big, exif, nullptr);
  const auto link = std::find_if(main.begin(), main.end(), [](const TEntry& e) { return e.Tag == kTagExifIfd; });
  Patch32(out, positions[size_t(link - main.begin())], big, exifAt);
  return out;
}

namespace {

// The first value of a RATIONAL entry, or of a SHORT or LONG one; 0 when it has none or
// its denominator is 0.
double EntryValue(const TTiffBlock& t, qint64 entryOff) {
  uint16_t type = 0;
  uint32_t count = 0, at = 0, num = 0, den = 0;
  if (!t.U16(entryOff + 2, type)) return 0;
  if (type != kTypeRational) return t.Number(entryOff, num) ? double(num) : 0;
  if (!t.U32(entryOff + 4, count) || count == 0 || !t.U32(entryOff + 8, at) || !t.U32(at, num) ||
      !t.U32(qint64(at) + 4, den) || den == 0)
    return 0;
  return double(num) / den;
}

}  // namespace

QByteArray TiffCameraExif(const QByteArray& tiff) { return TiffCameraExif(TTiffBlock(tiff, 0, tiff.size())); }

QByteArray TiffCameraExif(const TTiffBlock& t) {
  uint32_t ifd0 = 0, exifOff = 0;
  if (!t.FirstDirectory(ifd0)) return {};
  qint64 entry = 0;
  const auto text = [&](uint32_t dir, uint16_t tag) {
    return t.FindEntry(dir, tag, entry) ? QString::fromLatin1(t.Ascii(entry)).trimmed() : QString();
  };
  TCameraValues values;
  values.Make = text(ifd0, kTagMake);
  values.Model = text(ifd0, kTagModel);
  // Only the date taken: the first directory's date is when the file was last changed.
  QString taken;
  if (t.FindEntry(ifd0, kTagExifIfd, entry) && t.U32(entry + 8, exifOff) && exifOff != 0) {
    taken = text(exifOff, kTagDateTimeOriginal);
    const auto value = [&](uint16_t tag) { return t.FindEntry(exifOff, tag, entry) ? EntryValue(t, entry) : 0.0; };
    values.ExposureSeconds = float(value(kTagExposureTime));
    values.FNumber = float(value(kTagFNumber));
    values.IsoSpeed = float(value(kTagIsoSpeed));
    values.FocalLengthMm = float(value(kTagFocalLength));
  }
  const QDateTime when = QDateTime::fromString(taken, kExifDateFormat);
  if (when.isValid()) values.Taken = std::time_t(when.toSecsSinceEpoch());
  if (values.Make.isEmpty() && values.Model.isEmpty() && values.Taken <= 0) return {};
  return BuildExifBlock(values);
}

}  // namespace zant
