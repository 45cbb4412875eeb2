// Picture files in and out of 32-bit bitmaps: the formats the suite's programs open and
// save. Formats are recognised by their content (magic bytes) first and the extension
// second. Every reader checks sizes and counts before allocating (kMaxBitmapSide,
// kMaxBitmapPixels) and never reads past its input; garbage gives an error, never a crash.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "Bitmap32.h"
#include "LoadFailure.h"

namespace zant {

enum class TPictureFormat {
  Unknown, Jpeg, Png, Bmp, Gif, Tiff, Pcx, Wbmp, Tga, Jpeg2000, Raw, Pdf
};

struct TLoadOptions {
  // When above 0, the reader may deliver a smaller picture whose sides are still at
  // least this size (JPEG DCT scaling by 1/2, 1/4, 1/8; JPEG 2000 resolution levels;
  // RAW embedded thumbnail, or a RAW develop at half size).
  // 0 loads the full picture.
  int32_t MinWidth = 0;
  int32_t MinHeight = 0;
  // For camera RAW files: take the embedded preview instead of developing the file; a
  // file without one is developed at half size (down to the minimum size given).
  bool RawThumbnail = false;
};

struct TLoadResult {
  bool Ok = false;
  TPictureFormat Format = TPictureFormat::Unknown;
  // When !Ok: the kind of the failure, and Error says it to the user in Korean (the
  // reason for the kind; a picture too large names its size). Detail keeps the codec's
  // or library's own words for tests and diagnostics: it is never shown.
  TLoadFailure Failure = TLoadFailure::None;
  QString Error;
  QString Detail;
  int32_t FullWidth = 0;  // the picture's upright size in the file (before any scaling)
  int32_t FullHeight = 0;
  bool HasAlpha = false;  // the file carried an alpha channel
  // The file is damaged (cut short, corrupt data): the picture holds what could be
  // decoded and the rest is grey. Programs that write new files from a source count such
  // a source as failed; a viewer shows it and says so.
  bool Damaged = false;
  // How the file stored the picture (EXIF orientation 1..8 of a JPEG or TIFF); the
  // bitmap is already turned upright, so callers never turn it again.
  int Orientation = 1;
  // The photo's EXIF block (a TIFF structure, as ExifData.h reads it): a JPEG's own, or
  // one made from the camera values of a RAW or TIFF file; empty for other files. Handed to
  // TSaveOptions::Exif, it travels on into a JPEG made from the photo.
  QByteArray Exif = {};
};

// Pixels arrive with alpha 255 unless the file carries alpha (PNG, TGA, 32-bit BMP,
// TIFF with alpha, GIF transparency as alpha 0). CMYK and YCCK JPEGs load with correct
// colours. JPEG and TIFF pictures are turned upright as their orientation tag says, and
// a minimum size in options counts for the upright picture. On failure the bitmap is
// emptied.
[[nodiscard]] TLoadResult LoadPicture(const QString& fileName, TBitmap32& bitmap, const TLoadOptions& options = {});
[[nodiscard]] TLoadResult LoadPictureFromMemory(const QByteArray& data, TBitmap32& bitmap, const TLoadOptions& options = {},
                                  const QString& nameHint = QString());
// Format by magic bytes, else by the extension of nameHint.
TPictureFormat DetectPictureFormat(const QByteArray& head, const QString& nameHint = QString());
// The extensions (lower case, with dot) that LoadPicture understands.
QStringList ReadablePictureExtensions();

struct TSaveOptions {
  int Quality = 80;       // JPEG quality 1..100 (also the JPEG pages of PDF)
  int DpiX = 0;           // JPEG / PNG / BMP / TIFF density; 0 writes none
  int DpiY = 0;
  bool KeepAlpha = false; // PNG, TIFF, 32-bit BMP: write the alpha channel
  int BmpBitCount = 24;   // 24, 32 or 8 (8: palette by median cut / exact when <= 256 colours)
  bool Palette256 = false; // TIFF and PCX: one 8-bit palette index per pixel, palette as for BMP
  // The EXIF block of the photo the picture was made from (TLoadResult::Exif). A JPEG
  // carries it with orientation 1 and the pixel size written, its thumbnail dropped
  // (ExifForWrittenPicture); a block beyond one JPEG segment is left out. Other formats
  // ignore it.
  QByteArray Exif = {};
};

// Saves by the lower-cased extension of fileName: .jpg .jpeg .png .bmp .gif .tif .tiff
// .pcx .wbmp .pdf. The file is replaced atomically; the result is the writer's own
// (false and the old file untouched on any failure; error filled when given).
[[nodiscard]] bool SavePicture(const TBitmap32& bitmap, const QString& fileName, const TSaveOptions& options = {},
                 QString* error = nullptr);
// Encodes into memory in the given format (not Unknown / Raw / Jpeg2000).
[[nodiscard]] bool EncodePicture(const TBitmap32& bitmap, TPictureFormat format, QByteArray& out,
                   const TSaveOptions& options = {}, QString* error = nullptr);

// The EXIF block a picture file carries on into a JPEG made from it, as LoadPicture gives
// it in TLoadResult::Exif (a JPEG's own, a RAW or TIFF file's camera values), without decoding
// the picture; empty for other files and when there is none.
QByteArray ReadPictureExif(const QString& fileName);

// The picture's width and height as its file states them, read from the header without
// decoding (JPEG, PNG, GIF, BMP, PCX, TGA, TIFF, JPEG 2000; other formats are decoded), upright as
// LoadPicture gives the picture. False, both 0, when the file is missing or not a
// readable picture.
[[nodiscard]] bool ReadPictureSize(const QString& fileName, int32_t& width, int32_t& height);

// ---- JPEG specifics (libjpeg-turbo), used by the editor's JPEG unit and the SWF maker.
// How one JPEG decode went, with the library's own words when it failed.
struct TJpegDecodeReport {
  int32_t Width = 0;    // the picture's size in the file
  int32_t Height = 0;
  int Components = 0;
  bool Adobe = false;   // an Adobe marker: CMYK/YCCK inks stored inverted
  bool Damaged = false; // decoded in part; the rest is grey (see TLoadResult::Damaged)
  bool TooLarge = false;  // beyond the bitmap limits; nothing was decoded
  int Stage = 0;        // where it failed: 0 setting up, 1 reading the header, 2 the pixels
  int Code = 0;         // the library's message code of the failure
  int Scans = 0;        // the scans read, one cut short included (diagnostics)
  QString Text;         // the library's message (diagnostics only, never shown)
  TLoadFailure Failure = TLoadFailure::None;  // what the failure means for the user
};
// Decodes a whole JPEG into bitmap, sized without clearing (memory it already holds is
// reused when large enough), turned upright as its EXIF orientation says (report's
// Width and Height stay the stored ones). Pixels are B, G, R, 255 as LoadPicture gives
// them (CMYK and YCCK converted); with rawFourChannels, four-channel files without an Adobe marker keep
// their four channels as stored, in byte order. False, with report telling why, on
// failure; the bitmap's pixels are then unspecified.
[[nodiscard]] bool DecodeJpeg(const QByteArray& data, TBitmap32& bitmap, bool rawFourChannels, TJpegDecodeReport& report);
// Throws what a failed DecodeJpeg of fileName means for the user: std::bad_alloc when
// the decoder ran out of memory (every caller already tells a shortage as one),
// EBitmapSize for a picture beyond the limits, else EIJLError with the stage it failed at
// and the kind of the failure.
[[noreturn]] void ThrowJpegDecodeFailure(const QString& fileName, const TJpegDecodeReport& report);
// Reads the size (upright, as DecodeJpeg and LoadPicture turn the picture) and component
// count without decoding; false when not a JPEG.
[[nodiscard]] bool ReadJpegInfo(const QByteArray& data, int32_t& width, int32_t& height, int& components);

// ---- animated GIF
struct TGifFrame {
  TBitmap32 Picture;       // opaque pixels; quantised to 256 colours when written
  int DelayCentiseconds = 10;
};
// Writes every frame in order; loopCount 0 loops for ever. Atomic like SavePicture.
[[nodiscard]] bool SaveAnimatedGif(const std::vector<TGifFrame>& frames, const QString& fileName, int loopCount = 0,
                     QString* error = nullptr);

// ---- PDF of JPEG pages: each page as large as its picture (in points, one pixel one
// point) showing the picture encoded as JPEG with the given quality.
[[nodiscard]] bool SaveJpegPdf(const std::vector<const TBitmap32*>& pages, const QString& fileName, int quality = 100,
                 QString* error = nullptr);

// The document information of a PDF file; empty fields are left out. Stored as Unicode
// text strings, so Korean titles read back as typed.
struct TPdfInfo {
  QString Title;
  QString Author;
  QString Subject;
  QString Creator;
  QString Producer;
};

// A PDF of JPEG pages built one page at a time: each page is encoded when it is added,
// so only the compressed pages are kept until Save writes the file (atomically).
class TJpegPdfWriter {
 public:
  explicit TJpegPdfWriter(int quality = 100) : FQuality(quality) {}
  // Encodes picture as the next page, as large as the picture; false (error filled) when
  // it is empty or cannot be encoded.
  [[nodiscard]] bool AddPage(const TBitmap32& picture, QString* error = nullptr);
  int PageCount() const;
  // Writes every page added, with info; false and the old file untouched when there is
  // no page or the file cannot be written.
  [[nodiscard]] bool Save(const QString& fileName, const TPdfInfo& info, QString* error = nullptr) const;
  ~TJpegPdfWriter();

 private:
  int FQuality;
  struct TPages;
  std::shared_ptr<TPages> FPages;
};

}  // namespace zant
