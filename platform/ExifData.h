// The EXIF data of camera photos at the level of picture files: where a JPEG or TIFF keeps
// it, the orientation the camera was held in (so every program gets pictures upright from
// the picture loader), and the block a JPEG written from a photo carries on (date taken
// and camera kept, orientation and pixel size made true for the pixels written).
// common/Exif reads the camera values for display through the same bounded walker.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <ctime>
#include <functional>

#include "Bitmap32.h"

namespace zant {

// A bounded view of a TIFF structure (a TIFF file, or the block inside a JPEG's EXIF
// segment) in d[start, end): every read checks that it stays inside, so offsets taken
// from the file can point anywhere. Offsets are relative to the structure's header.
class TTiffBlock {
 public:
  TTiffBlock(const QByteArray& data, qint64 start, qint64 end);
  // A TIFF file of size bytes read where it lies, a few pages as the walk asks for them:
  // read(pos, n) gives up to n bytes at pos. Only what the walk looks at is read.
  TTiffBlock(std::function<QByteArray(qint64, qint64)> read, qint64 size);
  bool BigEndian() const { return FBigEndian; }
  qint64 Size() const { return FLimit - FBase; }
  [[nodiscard]] bool U16(qint64 off, uint16_t& v) const;
  [[nodiscard]] bool U32(qint64 off, uint32_t& v) const;
  // The first directory's offset from the header ("II*\0" / "MM\0*"); false when the
  // bytes are no TIFF header.
  [[nodiscard]] bool FirstDirectory(uint32_t& offset) const;
  // The 12-byte entry of tag in the directory at dirOff (its offset in *entryOff);
  // directories of more than kMaxEntries are taken as damaged.
  [[nodiscard]] bool FindEntry(uint32_t dirOff, uint16_t tag, qint64& entryOff) const;
  // ASCII value of the entry at entryOff: at most count bytes, up to a zero byte (writers
  // that leave out the terminating zero count only the characters), inline when it fits
  // the 4-byte value field; trailing blanks and controls trimmed. Bytes as stored.
  QByteArray Ascii(qint64 entryOff) const;
  // An entry's SHORT or LONG value (the first one).
  [[nodiscard]] bool Number(qint64 entryOff, uint32_t& v) const;
  static constexpr int kMaxEntries = 1000;

 private:
  // n bytes at off from the block's start (inside it) into out.
  bool Get(qint64 off, qint64 n, uint8_t* out) const;
  const QByteArray& d;
  qint64 FBase;
  qint64 FLimit;
  bool FBigEndian = false;
  // A file read in pages: the last few read are kept.
  std::function<QByteArray(qint64, qint64)> FRead;
  struct TPage {
    qint64 Start = -1;
    QByteArray Bytes;
  };
  mutable TPage FPages[4];
  mutable int FNextPage = 0;
};

// The first APP1 segment of a JPEG whose content starts with "Exif\0\0", wherever it
// stands among the header segments: its position (at the marker) and length field, or
// -1. read(pos, n) gives up to n bytes at pos, so files need not be read whole.
qint64 FindExifSegment(const std::function<QByteArray(qint64, qint64)>& read, uint16_t& length);

// The TIFF structure of a JPEG's EXIF segment (what follows "Exif\0\0"); empty when the
// JPEG has none.
QByteArray JpegExifBlock(const QByteArray& jpeg);

// The orientation (1..8, as the EXIF tag numbers them) that a JPEG's EXIF block or a
// TIFF's first directory states; 1 when there is none or the value is not one of them.
int StoredOrientation(const QByteArray& data);
// The orientation a TIFF's first directory states, 1 when none.
int StoredOrientation(const TTiffBlock& tiff);
// Orientations 5 to 8 store the picture turned by a quarter: width and height trade places.
inline bool OrientationSwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }
// Turns a picture stored as orientation says into the upright one (2 mirrored, 3 upside
// down, 4 flipped, 5 transposed, 6 turned a quarter anticlockwise, 7 transversed, 8
// turned a quarter clockwise, as cameras write them). Other values leave it alone.
void TurnUpright(TBitmap32& bitmap, int orientation);

// The EXIF block for a JPEG of width x height pixels written from a photo whose block is
// source: everything kept as the camera wrote it (maker notes and GPS included, their
// offsets untouched), except that the orientation is 1, the pixel sizes are the ones
// written, and the embedded thumbnail, which shows the old picture, is dropped. Empty
// when source is not a readable TIFF structure or the result is beyond one JPEG segment
// (kMaxExifBlockBytes).
QByteArray ExifForWrittenPicture(const QByteArray& source, int32_t width, int32_t height);
// The most a JPEG's EXIF segment can hold after its "Exif\0\0" mark.
constexpr qsizetype kMaxExifBlockBytes = 65535 - 2 - 6;

// Camera values from a file that has no EXIF block of its own (camera RAW files).
struct TCameraValues {
  QString Make;
  QString Model;
  std::time_t Taken = 0;     // when the photo was taken (0: unknown)
  float IsoSpeed = 0;
  float ExposureSeconds = 0;
  float FNumber = 0;
  float FocalLengthMm = 0;
};
// An EXIF block (little-endian TIFF structure) holding the known values.
QByteArray BuildExifBlock(const TCameraValues& values);

// The camera values a TIFF photo keeps in its first directory and its EXIF directory
// (maker, model, date taken, ISO speed, exposure, aperture, focal length) as an EXIF block
// a JPEG made from it carries on; empty when tiff is no TIFF file or names neither a
// camera nor a date taken. The TIFF's own directories cannot travel as they are: they
// point at its picture data.
QByteArray TiffCameraExif(const QByteArray& tiff);
QByteArray TiffCameraExif(const TTiffBlock& tiff);

}  // namespace zant
