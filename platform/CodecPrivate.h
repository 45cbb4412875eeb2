// What the picture-file codecs share among themselves and with PictureFile.cpp: one
// reader and one writer per format, a bounded byte reader for the formats we parse
// ourselves, and the palette builder behind 8-bit BMP and GIF. Not for other units.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "PictureFile.h"

struct GifFileType;  // giflib's writer state
class QFile;

namespace zant::codec {

// A picture file's bytes as its reader asks for them (PictureSource.cpp): read from an
// open file where they lie, or taken from bytes in memory (kept by the caller).
class TPictureSource {
 public:
  explicit TPictureSource(const QByteArray& data);
  // file: open for reading; its size is taken now, and the file is read from where it
  // stands, without copying it whole.
  explicit TPictureSource(QFile& file);
  uint64_t Size() const { return FSize; }
  // Up to n bytes at pos into out: n unless the source ends first. A read the disk refuses,
  // or a file that ends before the size it had, gives what came and sets Fault.
  size_t ReadAt(uint64_t pos, void* out, size_t n);
  // The same for a few bytes read far apart (a walk over a file's chunk headers): read
  // as they stand, not buffered ahead.
  size_t Peek(uint64_t pos, void* out, size_t n);
  // Up to n bytes at pos (fewer at the end), for the bounded readers of ExifData.h.
  QByteArray Bytes(qint64 pos, qint64 n);
  // The bytes themselves when the source is in memory; nullptr for a file.
  const uint8_t* Memory() const { return FData; }
  bool Fault() const { return FFault; }
  // The system's words for the fault.
  const QString& FaultText() const { return FFaultText; }

 private:
  size_t ReadDirect(uint64_t pos, uint8_t* out, size_t n);
  const uint8_t* FData = nullptr;
  QFile* FFile = nullptr;
  int FHandle = -1;
  uint64_t FSize = 0;
  std::vector<uint8_t> FBuffer;
  uint64_t FBufferPos = 0;
  bool FFault = false;
  QString FFaultText;
};

// A picture made small while it is read (ShrinkWhileReading.cpp): each of its pixels is the
// mean of the block of Factor x Factor pixels of the whole picture it stands for (colours
// weighted by their alpha), whatever order the pixels come in. A reader asked for a
// thumbnail feeds it rows or pixels as they are decoded and never holds the whole picture.
class TShrinkingPicture {
 public:
  // The factor by which a width x height picture may shrink and keep its sides at least
  // options' minimum: 1 (read it whole) when no minimum is asked, or the picture is less
  // than four times larger, where the sums cost more than the picture they spare.
  static uint32_t FactorFor(uint32_t width, uint32_t height, const TLoadOptions& options);
  // Takes the sums' memory (std::bad_alloc when there is none).
  TShrinkingPicture(uint32_t width, uint32_t height, uint32_t factor);
  uint32_t Factor() const { return FFactor; }
  // count pixels of row y from column x on.
  void AddRow(uint32_t x, uint32_t y, const TColor32* pixels, uint32_t count);
  // count pixels of row y, one every step columns from x on (a pass of an interlaced picture).
  void AddSpaced(uint32_t x, uint32_t step, uint32_t y, const TColor32* pixels, uint32_t count);
  // The small picture; a pixel whose block no pixel reached is kMissingColour.
  void Finish(TBitmap32& small) const;

 private:
  struct TSums {
    uint32_t Alpha = 0, Blue = 0, Green = 0, Red = 0, Count = 0;
  };
  void Add(TSums& s, TColor32 p) {
    const uint32_t a = p >> 24;
    s.Alpha += a;
    s.Blue += (p & 0xFF) * a;
    s.Green += ((p >> 8) & 0xFF) * a;
    s.Red += ((p >> 16) & 0xFF) * a;
    ++s.Count;
  }
  uint32_t FWidth, FHeight, FFactor, FSmallWidth, FSmallHeight;
  std::vector<TSums> FSums;
};

// ---- readers. Each fills bitmap and result (Ok, FullWidth/FullHeight, HasAlpha, and on
// failure Failure with the codec's words in Detail); the caller empties the bitmap and
// words Error when Ok is false.
void ReadJpeg(const QByteArray& data, TBitmap32& bitmap, const TLoadOptions& options, TLoadResult& result);
// The same from file (open, at its start), read in pieces as the picture is decoded; a
// read that fails is a DiskFault.
void ReadJpegFile(QFile& file, TBitmap32& bitmap, const TLoadOptions& options, TLoadResult& result);
// PNG and TIFF read from a source as they are decoded; with a minimum size in options
// they may give a smaller picture, made while reading (TShrinkingPicture). A read the
// disk refuses is a DiskFault.
void ReadPng(TPictureSource& source, TBitmap32& bitmap, const TLoadOptions& options, TLoadResult& result);
void ReadTiff(TPictureSource& source, TBitmap32& bitmap, const TLoadOptions& options, TLoadResult& result);
void ReadBmp(const QByteArray& data, TBitmap32& bitmap, TLoadResult& result);
// GIF read from a source as giflib asks for it.
void ReadGif(TPictureSource& source, TBitmap32& bitmap, TLoadResult& result);
void ReadPcx(const QByteArray& data, TBitmap32& bitmap, TLoadResult& result);
void ReadWbmp(const QByteArray& data, TBitmap32& bitmap, TLoadResult& result);
void ReadTga(const QByteArray& data, TBitmap32& bitmap, TLoadResult& result);
void ReadJpeg2000(const QByteArray& data, TBitmap32& bitmap, const TLoadOptions& options, TLoadResult& result);
// The same from file (open), each piece read as the decoder asks for it; a read that
// fails is a DiskFault.
void ReadJpeg2000File(QFile& file, TBitmap32& bitmap, const TLoadOptions& options, TLoadResult& result);
// The picture size the main header of a JPEG 2000 file (or of its first part) declares,
// read without decoding; false when data holds no readable code stream header.
[[nodiscard]] bool ReadJpeg2000Size(const QByteArray& data, int64_t& width, int64_t& height);
void ReadRaw(const QByteArray& data, TBitmap32& bitmap, const TLoadOptions& options, TLoadResult& result);
// The same from file (open): LibRaw reads what it needs of it by name (the preview of a
// thumbnail by its offset, the sensor data only for a develop).
void ReadRawFile(QFile& file, TBitmap32& bitmap, const TLoadOptions& options, TLoadResult& result);
// The camera values of a RAW file as an EXIF block (see TLoadResult::Exif); empty when
// LibRaw cannot open it or it names no camera. Only the file's directories are read.
QByteArray ReadRawExif(QFile& file);

// ---- writers (the bitmap is not empty). False with error filled on failure.
// exifBlock, when given, goes into an APP1 segment as it stands (ExifForWrittenPicture).
[[nodiscard]] bool WriteJpeg(const TBitmap32& bitmap, int quality, int dpiX, int dpiY, QByteArray& out, QString& error,
               const QByteArray& exifBlock = QByteArray());
[[nodiscard]] bool WritePng(const TBitmap32& bitmap, const TSaveOptions& options, QByteArray& out, QString& error);
[[nodiscard]] bool WriteBmp(const TBitmap32& bitmap, const TSaveOptions& options, QByteArray& out, QString& error);
[[nodiscard]] bool WriteGif(const std::vector<TGifFrame>& frames, int loopCount, bool animated, QByteArray& out,
              QString& error);
// The pieces of a GIF file after its screen descriptor, for the whole-file writer above
// and the streaming writer (GifWriter.h): one image with its own palette and, when
// animated, its graphic control extension; the NETSCAPE2.0 loop extension.
bool PutGifFrame(GifFileType* gif, const TBitmap32& picture, int delay, bool animated, bool allowTransparency);
bool PutGifLoop(GifFileType* gif, int loopCount);
[[nodiscard]] bool WriteGifStill(const TBitmap32& bitmap, QByteArray& out, QString& error);
[[nodiscard]] bool WriteTiff(const TBitmap32& bitmap, const TSaveOptions& options, QByteArray& out, QString& error);
[[nodiscard]] bool WritePcx(const TBitmap32& bitmap, const TSaveOptions& options, QByteArray& out, QString& error);
[[nodiscard]] bool WriteWbmp(const TBitmap32& bitmap, QByteArray& out, QString& error);
// A PDF page as the writer takes it: the picture's size (one pixel one point) and its
// JPEG bytes, embedded as they are.
struct TPdfJpegPage {
  QByteArray Jpeg;
  int32_t Width = 0;
  int32_t Height = 0;
};
[[nodiscard]] bool WritePdfPages(const std::vector<TPdfJpegPage>& pages, const TPdfInfo& info, QByteArray& out, QString& error);
[[nodiscard]] bool WritePdf(const std::vector<const TBitmap32*>& pages, int quality, QByteArray& out, QString& error);

// ---- shared helpers
// The colour of the pixels a damaged file does not hold: the grey of a cut JPEG's
// missing rows, which libjpeg decodes as blocks of nothing but their mean.
constexpr TColor32 kMissingColour = Color32(128, 128, 128);
// Records the size in the file and refuses sizes of 0 (damaged) or outside the bitmap
// limits (too large, Error naming the size).
bool AcceptSize(int64_t width, int64_t height, TLoadResult& result);
// Sets the kind of the failure and the codec's words (Detail, never shown) and returns
// false, for one-line refusals.
bool Refuse(TLoadResult& result, TLoadFailure kind, const QString& detail);
// The kind of a library's failure told only in its words (libpng, libtiff and OpenJPEG
// have no codes for it): a shortage ("Out of memory", "Not enough memory", "No space
// ...") or otherwise.
TLoadFailure ShortageOr(const QString& libraryWords, TLoadFailure otherwise);
// True when a libjpeg warning says part of the picture was lost: the data ended early, or
// an entropy segment or restart marker was corrupt. Stray bytes between segments lose
// nothing. JpegWordsLosePictureData reads the warning as libjpeg words it, for readers of
// JPEG data inside another format (TIFF), whose library hands on only the words.
bool JpegWarningLosesPictureData(int code);
bool JpegWordsLosePictureData(const char* words);
// Whether bytes more of memory could be had now: a block that large is taken from the
// system and given back untouched. For a library's failure that may or may not be a
// shortage (one that fails silently, or in words that fit both): it is said as one only
// when the memory the picture needs is truly not there.
bool MemoryAvailable(uint64_t bytes);
// True when some pixel is not opaque.
bool AnyTranslucent(const TBitmap32& bitmap);
// Writers that leave the alpha bytes of a 32-bit format at zero mean an opaque picture,
// not an invisible one: when every alpha is 0, all become 255.
void OpaqueWhenAlphaUnused(TBitmap32& bitmap);
// Pixels per metre for a density in dots per inch (0 stays 0).
uint32_t DpiToPixelsPerMetre(int dpi);

// Reads little-endian numbers from a picture file's bytes. Unlike the stream reader of
// Streams.h, a read past the end gives 0 and clears Ok for good, so a parser can read a
// whole header and check once; Take hands out bytes in place, without copying.
class THeaderReader {
 public:
  THeaderReader(const uint8_t* data, size_t size) : FData(data), FSize(size) {}
  explicit THeaderReader(const QByteArray& data)
      : FData(reinterpret_cast<const uint8_t*>(data.constData())), FSize(size_t(data.size())) {}
  bool Ok() const { return FOk; }
  size_t Pos() const { return FPos; }
  size_t Size() const { return FSize; }
  size_t Left() const { return FSize - FPos; }
  bool Seek(size_t pos) {
    if (pos > FSize) return FOk = false;
    FPos = pos;
    return true;
  }
  bool Skip(size_t n) { return n <= Left() ? Seek(FPos + n) : (FOk = false); }
  uint8_t U8() { return Left() >= 1 ? FData[FPos++] : Fail(); }
  uint16_t U16() {
    if (Left() < 2) return Fail();
    const uint16_t v = uint16_t(FData[FPos] | (FData[FPos + 1] << 8));
    FPos += 2;
    return v;
  }
  uint32_t U32() {
    if (Left() < 4) return Fail();
    const uint32_t v = uint32_t(FData[FPos]) | (uint32_t(FData[FPos + 1]) << 8) |
                       (uint32_t(FData[FPos + 2]) << 16) | (uint32_t(FData[FPos + 3]) << 24);
    FPos += 4;
    return v;
  }
  // n bytes in place, or nullptr (and Ok cleared) when fewer are left.
  const uint8_t* Take(size_t n) {
    if (n > Left()) {
      FOk = false;
      return nullptr;
    }
    const uint8_t* p = FData + FPos;
    FPos += n;
    return p;
  }

 private:
  uint8_t Fail() {
    FOk = false;
    FPos = FSize;
    return 0;
  }
  const uint8_t* FData;
  size_t FSize;
  size_t FPos = 0;
  bool FOk = true;
};

// Little-endian writers for the formats we build byte by byte.
void PutU16(QByteArray& out, uint32_t v);
void PutU32(QByteArray& out, uint32_t v);

// A palette of at most maxColors opaque colours for the bitmap and one index per pixel
// (row by row): the exact colours when there are few enough, else median cut. With
// clearSlot, pixels whose alpha is below 128 take no part and get the index
// palette.size() (the caller adds the transparent entry there).
void BuildPalette(const TBitmap32& bitmap, int maxColors, bool clearSlot, std::vector<TColor32>& palette,
                  std::vector<uint8_t>& indices);

}  // namespace zant::codec
