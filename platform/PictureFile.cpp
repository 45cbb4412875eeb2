#include "PictureFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>
#include <functional>
#include <new>
#include <optional>

#include "CodecPrivate.h"
#include "Errors.h"
#include "ExifData.h"
#include "FileUtil.h"

namespace zant {

namespace {

// Camera RAW files; several are TIFF inside, so the extension decides for those.
const char* const kRawExtensions[] = {".cr2", ".crw", ".nef", ".nrw", ".arw", ".srf", ".sr2", ".dng",
                                      ".orf", ".rw2", ".pef", ".raf", ".srw", ".raw", ".3fr", ".erf",
                                      ".kdc", ".mos", ".mrw", ".x3f", ".rwl", ".iiq", ".dcr", ".k25"};

bool IsRawExtension(const QString& ext) {
  for (const char* e : kRawExtensions)
    if (ext == QLatin1String(e)) return true;
  return false;
}

bool StartsWith(const QByteArray& head, const char* magic, int size) {
  return head.size() >= size && std::memcmp(head.constData(), magic, size_t(size)) == 0;
}

TPictureFormat FormatByExtension(const QString& ext) {
  struct TExt {
    const char* Ext;
    TPictureFormat Format;
  };
  static const TExt kTable[] = {
      {".jpg", TPictureFormat::Jpeg},  {".jpeg", TPictureFormat::Jpeg},  {".jpe", TPictureFormat::Jpeg},
      {".jfif", TPictureFormat::Jpeg}, {".png", TPictureFormat::Png},    {".bmp", TPictureFormat::Bmp},
      {".dib", TPictureFormat::Bmp},   {".gif", TPictureFormat::Gif},    {".tif", TPictureFormat::Tiff},
      {".tiff", TPictureFormat::Tiff}, {".pcx", TPictureFormat::Pcx},    {".wbmp", TPictureFormat::Wbmp},
      {".wbm", TPictureFormat::Wbmp},  {".tga", TPictureFormat::Tga},    {".vda", TPictureFormat::Tga},
      {".icb", TPictureFormat::Tga},   {".vst", TPictureFormat::Tga},    {".jp2", TPictureFormat::Jpeg2000},
      {".j2k", TPictureFormat::Jpeg2000}, {".j2c", TPictureFormat::Jpeg2000},
      {".jpc", TPictureFormat::Jpeg2000}, {".jpx", TPictureFormat::Jpeg2000}, {".pdf", TPictureFormat::Pdf},
  };
  for (const TExt& e : kTable)
    if (ext == QLatin1String(e.Ext)) return e.Format;
  return IsRawExtension(ext) ? TPictureFormat::Raw : TPictureFormat::Unknown;
}

QString FormatName(TPictureFormat format) {
  switch (format) {
    case TPictureFormat::Jpeg: return QStringLiteral("JPEG");
    case TPictureFormat::Png: return QStringLiteral("PNG");
    case TPictureFormat::Bmp: return QStringLiteral("BMP");
    case TPictureFormat::Gif: return QStringLiteral("GIF");
    case TPictureFormat::Tiff: return QStringLiteral("TIFF");
    case TPictureFormat::Pcx: return QStringLiteral("PCX");
    case TPictureFormat::Wbmp: return QStringLiteral("WBMP");
    case TPictureFormat::Tga: return QStringLiteral("TGA");
    case TPictureFormat::Jpeg2000: return QStringLiteral("JPEG 2000");
    case TPictureFormat::Raw: return QStringLiteral("카메라 RAW");
    case TPictureFormat::Pdf: return QStringLiteral("PDF");
    case TPictureFormat::Unknown: break;
  }
  return QStringLiteral("알 수 없는");
}

// A failure told to the user: a text already in the programs' language stands as it is;
// a codec's or library's own words are left out (they help nobody at home).
QString ForTheUser(const QString& sentence, const QString& detail) {
  for (const QChar c : detail)
    if (c.script() == QChar::Script_Hangul) return detail;
  return sentence;
}

void Dispatch(const QByteArray& data, TBitmap32& bitmap, const TLoadOptions& options, TLoadResult& result) {
  using namespace codec;
  switch (result.Format) {
    case TPictureFormat::Jpeg: ReadJpeg(data, bitmap, options, result); return;
    case TPictureFormat::Png: {
      TPictureSource source(data);
      ReadPng(source, bitmap, options, result);
      return;
    }
    case TPictureFormat::Bmp: ReadBmp(data, bitmap, result); return;
    case TPictureFormat::Gif: {
      TPictureSource source(data);
      ReadGif(source, bitmap, result);
      return;
    }
    case TPictureFormat::Tiff: {
      TPictureSource source(data);
      ReadTiff(source, bitmap, options, result);
      return;
    }
    case TPictureFormat::Pcx: ReadPcx(data, bitmap, result); return;
    case TPictureFormat::Wbmp: ReadWbmp(data, bitmap, result); return;
    case TPictureFormat::Tga: ReadTga(data, bitmap, result); return;
    case TPictureFormat::Jpeg2000: ReadJpeg2000(data, bitmap, options, result); return;
    case TPictureFormat::Raw: ReadRaw(data, bitmap, options, result); return;
    case TPictureFormat::Pdf:
      result.Failure = TLoadFailure::Unsupported;
      result.Error = QStringLiteral("PDF 파일은 사진으로 열 수 없습니다.");
      return;
    case TPictureFormat::Unknown: break;
  }
  result.Failure = TLoadFailure::NotAPicture;
}

}  // namespace

TPictureFormat DetectPictureFormat(const QByteArray& head, const QString& nameHint) {
  const QString ext = LowerExt(nameHint);
  if (StartsWith(head, "\xFF\xD8\xFF", 3)) return TPictureFormat::Jpeg;
  if (StartsWith(head, "\x89PNG\r\n\x1A\n", 8)) return TPictureFormat::Png;
  if (StartsWith(head, "GIF87a", 6) || StartsWith(head, "GIF89a", 6)) return TPictureFormat::Gif;
  if (StartsWith(head, "\0\0\0\x0CjP  \r\n\x87\n", 12) || StartsWith(head, "\xFF\x4F\xFF\x51", 4))
    return TPictureFormat::Jpeg2000;
  if (StartsWith(head, "%PDF", 4)) return TPictureFormat::Pdf;
  if (StartsWith(head, "FUJIFILMCCD-RAW", 15) || StartsWith(head, "IIRO", 4) || StartsWith(head, "IIRS", 4) ||
      StartsWith(head, "IIU\0", 4) || StartsWith(head, "FOVb", 4) ||
      (head.size() >= 12 && std::memcmp(head.constData() + 4, "ftypcrx ", 8) == 0))
    return TPictureFormat::Raw;
  if (StartsWith(head, "II*\0", 4) || StartsWith(head, "MM\0*", 4) || StartsWith(head, "II+\0", 4) ||
      StartsWith(head, "MM\0+", 4))
    return IsRawExtension(ext) ? TPictureFormat::Raw : TPictureFormat::Tiff;
  if (StartsWith(head, "BM", 2) && head.size() >= 18) return TPictureFormat::Bmp;
  // PCX has a one-byte mark; the version, encoding and depth fields make it reliable enough.
  if (head.size() >= 4 && uint8_t(head[0]) == 0x0A && uint8_t(head[1]) <= 5 && uint8_t(head[2]) <= 1 &&
      (head[3] == 1 || head[3] == 2 || head[3] == 4 || head[3] == 8))
    return TPictureFormat::Pcx;
  // TGA and WBMP carry no mark at all: only their extension names them.
  return FormatByExtension(ext);
}

QStringList ReadablePictureExtensions() {
  QStringList list = {".jpg", ".jpeg", ".jpe", ".jfif", ".png", ".bmp", ".dib", ".gif", ".tif",
                      ".tiff", ".pcx", ".wbmp", ".wbm", ".tga", ".vda", ".icb", ".vst", ".jp2",
                      ".j2k", ".j2c", ".jpc", ".jpx"};
  for (const char* e : kRawExtensions) list << QLatin1String(e);
  return list;
}

namespace {

// What a photo's file says beside its picture: the orientation it was stored in and the
// EXIF block for TLoadResult::Exif (asked for only once the picture was read).
struct TStoredFacts {
  int Orientation = 1;
  std::function<QByteArray()> Exif;
};

// The facts a file's first bytes give: head holds them, at least through a JPEG's EXIF
// block (a TIFF's are read from the whole).
TStoredFacts FactsIn(const QByteArray& head, TPictureFormat format) {
  TStoredFacts facts;
  if (format == TPictureFormat::Jpeg || format == TPictureFormat::Tiff) facts.Orientation = StoredOrientation(head);
  if (format == TPictureFormat::Jpeg) facts.Exif = [&head] { return JpegExifBlock(head); };
  if (format == TPictureFormat::Tiff) facts.Exif = [&head] { return TiffCameraExif(head); };
  return facts;
}

// Runs read (one format's reader, given the options for the picture as it is stored) and
// turns the picture upright as facts say.
template <typename TRead>
void ReadUpright(const TStoredFacts& facts, TBitmap32& bitmap, const TLoadOptions& options, TLoadResult& result,
                 TRead read) {
  try {
    // Cameras store a photo as the sensor saw it and say in the EXIF orientation how it
    // was held: the picture is turned upright here, once, for every program. A minimum
    // size asked for the upright picture counts for the stored one.
    result.Orientation = facts.Orientation;
    TLoadOptions stored = options;
    if (OrientationSwapsSides(result.Orientation)) std::swap(stored.MinWidth, stored.MinHeight);
    read(stored);
    if (result.Ok) {
      TurnUpright(bitmap, result.Orientation);
      if (OrientationSwapsSides(result.Orientation)) std::swap(result.FullWidth, result.FullHeight);
      if (facts.Exif) result.Exif = facts.Exif();
    }
  } catch (const std::exception& e) {
    // A reader's own failures are typed; anything else is a fault in our code, told as
    // one (Fault) and never as a damaged file. The programs carry on; the fuzz targets
    // stop at it.
    result.Ok = false;
    result.Failure = LoadFailureOf(e);
    result.Error.clear();
    result.Detail = QString::fromUtf8(e.what());
  }
}

// After a failed read: empties the bitmap and says the failure in words for the user.
// head holds the file's first bytes (64 are looked at).
void WordFailure(const QByteArray& head, TBitmap32& bitmap, TLoadResult& result) {
  bitmap.Delete();
  // A reader that refused without a kind had found broken data.
  if (result.Failure == TLoadFailure::None) result.Failure = TLoadFailure::Damaged;
  // A file that does not even begin as its format does was only named so: it is no
  // picture rather than a damaged one. TGA and WBMP carry no mark, and camera RAW
  // files are known by their names.
  const bool marked = result.Format != TPictureFormat::Tga && result.Format != TPictureFormat::Wbmp &&
                      result.Format != TPictureFormat::Raw;
  if (result.Failure == TLoadFailure::Damaged && marked && DetectPictureFormat(head.left(64)) != result.Format)
    result.Failure = TLoadFailure::NotAPicture;
  if (result.Error.isEmpty()) result.Error = LoadFailureText(result.Failure) + QLatin1Char('.');
}

// The first bytes of a JPEG file, through its EXIF segment when it has one: all that the
// orientation and the EXIF block are read from, so the rest need not be held.
QByteArray JpegHead(QFile& file) {
  uint16_t length = 0;
  const qint64 seg =
      FindExifSegment([&file](qint64 pos, qint64 n) { return file.seek(pos) ? file.read(n) : QByteArray(); }, length);
  return file.seek(0) ? file.read(std::max<qint64>(64, seg < 0 ? 0 : seg + 2 + length)) : QByteArray();
}

// A picture read from its open file by read(stored options, result), the reader taking
// the file as it needs it; head holds the file's first bytes (64 at least, or the whole
// file when it is shorter).
template <typename TRead>
TLoadResult LoadFromFile(QFile& file, const QByteArray& head, TPictureFormat format, const TStoredFacts& facts,
                         TBitmap32& bitmap, const TLoadOptions& options, TRead read) {
  TLoadResult result;
  result.Format = format;
  ReadUpright(facts, bitmap, options, result, [&](const TLoadOptions& stored) { read(stored, result); });
  if (!result.Ok) {
    if (result.Failure == TLoadFailure::DiskFault)
      result.Error = QStringLiteral("%1. (%2)").arg(LoadFailureText(result.Failure), file.fileName());
    WordFailure(head, bitmap, result);
  }
  return result;
}

// A picture whose reader takes bytes in memory: the file is read whole first. Only the
// small formats come here (their pictures are bounded by the bitmap limits, and their
// readers parse bytes in place).
TLoadResult LoadWholeFile(const QString& fileName, TBitmap32& bitmap, const TLoadOptions& options) {
  QByteArray data;
  if (!ReadWholeFile(fileName, data)) {
    bitmap.Delete();
    TLoadResult result;
    result.Failure = QFileInfo::exists(fileName) ? TLoadFailure::DiskFault : TLoadFailure::NoFile;
    result.Error = QStringLiteral("%1. (%2)").arg(LoadFailureText(result.Failure), fileName);
    return result;
  }
  return LoadPictureFromMemory(data, bitmap, options, fileName);
}

}  // namespace

TLoadResult LoadPictureFromMemory(const QByteArray& data, TBitmap32& bitmap, const TLoadOptions& options,
                                  const QString& nameHint) {
  TLoadResult result;
  result.Format = DetectPictureFormat(data.left(64), nameHint);
  if (data.isEmpty()) {
    result.Failure = TLoadFailure::Empty;  // worded below as every program says it
  } else {
    ReadUpright(FactsIn(data, result.Format), bitmap, options, result,
                [&](const TLoadOptions& stored) { Dispatch(data, bitmap, stored, result); });
  }
  if (!result.Ok) WordFailure(data, bitmap, result);
  return result;
}

namespace {

// The refusal of a file that is no plain, readable file with bytes in it (FileFailure),
// said before anything is opened; nothing when it may be read.
std::optional<TLoadResult> RefuseUnfitFile(const QString& fileName, TBitmap32& bitmap) {
  const TLoadFailure unfit = FileFailure(fileName);
  if (unfit == TLoadFailure::None) return std::nullopt;
  bitmap.Delete();
  TLoadResult result;
  result.Failure = unfit;
  result.Error = QStringLiteral("%1. (%2)").arg(LoadFailureText(unfit), fileName);
  return result;
}

}  // namespace

TLoadResult LoadPicture(const QString& fileName, TBitmap32& bitmap, const TLoadOptions& options) {
  if (auto refused = RefuseUnfitFile(fileName, bitmap)) return *refused;  // a pipe would block the read
  // The file is opened once and its first bytes name the format; each format's reader
  // then takes the file as it needs it, and only the small formats are read whole.
  QFile file(fileName);
  QByteArray head;
  if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ||
      (head = file.read(64)).isEmpty())
    return LoadWholeFile(fileName, bitmap, options);  // says why, as for any file it cannot read
  using namespace codec;
  const TPictureFormat format = DetectPictureFormat(head, fileName);
  switch (format) {
    case TPictureFormat::Jpeg: {
      const QByteArray jpegHead = JpegHead(file);
      return LoadFromFile(file, head, format, FactsIn(jpegHead, format), bitmap, options,
                          [&](const TLoadOptions& stored, TLoadResult& result) {
                            if (file.seek(0))
                              ReadJpegFile(file, bitmap, stored, result);
                            else
                              Refuse(result, TLoadFailure::DiskFault, file.errorString());
                          });
    }
    case TPictureFormat::Png: {
      TPictureSource source(file);
      return LoadFromFile(file, head, format, {}, bitmap, options,
                          [&](const TLoadOptions& stored, TLoadResult& result) {
                            ReadPng(source, bitmap, stored, result);
                          });
    }
    case TPictureFormat::Tiff: {
      // The orientation and the camera values are read from the directory where it lies.
      TPictureSource source(file);
      const TTiffBlock directory([&](qint64 pos, qint64 n) { return source.Bytes(pos, n); }, qint64(source.Size()));
      TStoredFacts facts;
      facts.Orientation = StoredOrientation(directory);
      facts.Exif = [&] { return TiffCameraExif(directory); };
      return LoadFromFile(file, head, format, facts, bitmap, options,
                          [&](const TLoadOptions& stored, TLoadResult& result) {
                            ReadTiff(source, bitmap, stored, result);
                          });
    }
    case TPictureFormat::Gif: {
      TPictureSource source(file);
      return LoadFromFile(file, head, format, {}, bitmap, options,
                          [&](const TLoadOptions&, TLoadResult& result) { ReadGif(source, bitmap, result); });
    }
    // A JPEG 2000 or camera RAW file is read as its decoder asks: a RAW file's preview is
    // a small part of it.
    case TPictureFormat::Jpeg2000:
    case TPictureFormat::Raw:
      return LoadFromFile(file, head, format, {}, bitmap, options,
                          [&](const TLoadOptions& stored, TLoadResult& result) {
                            if (!file.seek(0))
                              Refuse(result, TLoadFailure::DiskFault, file.errorString());
                            else if (format == TPictureFormat::Jpeg2000)
                              ReadJpeg2000File(file, bitmap, stored, result);
                            else
                              ReadRawFile(file, bitmap, stored, result);
                          });
    // BMP, PCX, TGA and WBMP are parsed in place from their bytes: read whole, within the
    // bounds ReadWholeFile keeps.
    default: return LoadWholeFile(fileName, bitmap, options);
  }
}

QByteArray ReadPictureExif(const QString& fileName) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) return {};
  switch (DetectPictureFormat(f.peek(64), fileName)) {
    case TPictureFormat::Jpeg: {
      // Only the header segments are read: the block sits before the picture data.
      uint16_t length = 0;
      const qint64 seg =
          FindExifSegment([&f](qint64 pos, qint64 n) { return f.seek(pos) ? f.read(n) : QByteArray(); }, length);
      if (seg < 0 || !f.seek(seg + 10)) return {};
      return f.read(qint64(length) - 8);
    }
    case TPictureFormat::Raw: return codec::ReadRawExif(f);
    case TPictureFormat::Tiff: {
      // Only the directories and the values they point to are read.
      codec::TPictureSource source(f);
      return TiffCameraExif(
          TTiffBlock([&source](qint64 pos, qint64 n) { return source.Bytes(pos, n); }, qint64(source.Size())));
    }
    default: return {};
  }
}

bool EncodePicture(const TBitmap32& bitmap, TPictureFormat format, QByteArray& out, const TSaveOptions& options,
                   QString* error) {
  using namespace codec;
  out.clear();
  QString message;
  bool ok = false;
  if (bitmap.Empty()) {
    message = QStringLiteral("저장할 그림이 없습니다.");
  } else {
    try {
      switch (format) {
        case TPictureFormat::Jpeg: {
          const QByteArray exif =
              options.Exif.isEmpty() ? QByteArray() : ExifForWrittenPicture(options.Exif, bitmap.Width(), bitmap.Height());
          ok = WriteJpeg(bitmap, options.Quality, options.DpiX, options.DpiY, out, message, exif);
          break;
        }
        case TPictureFormat::Png: ok = WritePng(bitmap, options, out, message); break;
        case TPictureFormat::Bmp: ok = WriteBmp(bitmap, options, out, message); break;
        case TPictureFormat::Gif: ok = WriteGifStill(bitmap, out, message); break;
        case TPictureFormat::Tiff: ok = WriteTiff(bitmap, options, out, message); break;
        case TPictureFormat::Pcx: ok = WritePcx(bitmap, options, out, message); break;
        case TPictureFormat::Wbmp: ok = WriteWbmp(bitmap, out, message); break;
        case TPictureFormat::Pdf: ok = WritePdf({&bitmap}, options.Quality, out, message); break;
        default: message = QStringLiteral("%1 형식으로는 저장할 수 없습니다.").arg(FormatName(format)); break;
      }
    } catch (const std::bad_alloc&) {
      ok = false;
      message = QStringLiteral("메모리가 부족하여 사진을 저장할 수 없습니다.");
    }
  }
  if (!ok) {
    out.clear();
    if (error)
      *error = ForTheUser(QStringLiteral("사진을 %1 형식으로 만들 수 없습니다.").arg(FormatName(format)), message);
  }
  return ok;
}

namespace {

// Runs an encoder into memory and replaces the file with the result; the file is left
// alone when encoding or writing fails.
bool WriteEncoded(const QString& fileName, QString* error, const std::function<bool(QByteArray&, QString&)>& encode) {
  QByteArray data;
  QString message;
  bool ok = false;
  try {
    ok = encode(data, message);
  } catch (const std::bad_alloc&) {
    message = QStringLiteral("메모리가 부족하여 사진을 저장할 수 없습니다.");
  }
  if (!ok) {
    if (error) *error = ForTheUser(QStringLiteral("사진을 파일 형식에 맞게 만들 수 없습니다."), message);
    return false;
  }
  return WriteFileAtomically(fileName, data, error);
}

}  // namespace

bool SavePicture(const TBitmap32& bitmap, const QString& fileName, const TSaveOptions& options, QString* error) {
  const QString ext = LowerExt(fileName);
  static const QStringList kWritable = {".jpg", ".jpeg", ".png", ".bmp", ".gif", ".tif",
                                        ".tiff", ".pcx", ".wbmp", ".pdf"};
  const TPictureFormat format = FormatByExtension(ext);
  if (!kWritable.contains(ext)) {
    if (error) *error = QStringLiteral("\"%1\" 확장자로는 사진을 저장할 수 없습니다.").arg(ext);
    return false;
  }
  return WriteEncoded(fileName, error, [&](QByteArray& data, QString& message) {
    return EncodePicture(bitmap, format, data, options, &message);
  });
}

bool SaveAnimatedGif(const std::vector<TGifFrame>& frames, const QString& fileName, int loopCount,
                     QString* error) {
  return WriteEncoded(fileName, error, [&](QByteArray& data, QString& message) {
    return codec::WriteGif(frames, loopCount, true, data, message);
  });
}

bool SaveJpegPdf(const std::vector<const TBitmap32*>& pages, const QString& fileName, int quality,
                 QString* error) {
  return WriteEncoded(fileName, error, [&](QByteArray& data, QString& message) {
    return codec::WritePdf(pages, quality, data, message);
  });
}

// ---------------------------------------------------------------- shared helpers

namespace codec {

bool Refuse(TLoadResult& result, TLoadFailure kind, const QString& detail) {
  result.Ok = false;
  result.Failure = kind;
  result.Error.clear();
  result.Detail = detail;
  return false;
}

TLoadFailure ShortageOr(const QString& libraryWords, TLoadFailure otherwise) {
  const bool shortage = libraryWords.contains(QLatin1String("memory"), Qt::CaseInsensitive) ||
                        libraryWords.contains(QLatin1String("No space"), Qt::CaseInsensitive);
  return shortage ? TLoadFailure::NoMemory : otherwise;
}

bool AcceptSize(int64_t width, int64_t height, TLoadResult& result) {
  result.FullWidth = int32_t(std::min<int64_t>(std::max<int64_t>(width, 0), INT32_MAX));
  result.FullHeight = int32_t(std::min<int64_t>(std::max<int64_t>(height, 0), INT32_MAX));
  if (width <= 0 || height <= 0) return Refuse(result, TLoadFailure::Damaged, QStringLiteral("no pixels"));
  if (!BitmapSizeAllowed(width, height)) {
    Refuse(result, TLoadFailure::TooLarge, {});
    result.Error = PictureTooLargeText(width, height) + QLatin1Char('.');
    return false;
  }
  return true;
}

bool AnyTranslucent(const TBitmap32& bitmap) {
  const size_t n = size_t(bitmap.Width()) * size_t(bitmap.Height());
  const TColor32* p = bitmap.Bits();
  for (size_t i = 0; i < n; ++i)
    if (p[i] < 0xFF000000u) return true;
  return false;
}

void OpaqueWhenAlphaUnused(TBitmap32& bitmap) {
  const size_t n = size_t(bitmap.Width()) * size_t(bitmap.Height());
  const TColor32* p = bitmap.Bits();
  for (size_t i = 0; i < n; ++i)
    if (p[i] >> 24) return;
  bitmap.ResetAlpha(255);
}

uint32_t DpiToPixelsPerMetre(int dpi) {
  if (dpi <= 0) return 0;
  return uint32_t(double(dpi) / 0.0254 + 0.5);
}

void PutU16(QByteArray& out, uint32_t v) {
  out.append(char(v & 0xFF));
  out.append(char((v >> 8) & 0xFF));
}

void PutU32(QByteArray& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

}  // namespace codec

void ThrowJpegDecodeFailure(const QString& fileName, const TJpegDecodeReport& report) {
  if (report.TooLarge)
    throw EBitmapSize(QStringLiteral("%1\r%2 x %3 픽셀은 너무 커서 열 수 없습니다.")
                          .arg(fileName)
                          .arg(report.Width)
                          .arg(report.Height)
                          .toStdString());
  if (report.Failure == TLoadFailure::NoMemory) throw std::bad_alloc();
  static const QString kStages[] = {QStringLiteral("사진을 읽을 준비를 하는"), QStringLiteral("사진 정보를 읽는"),
                                    QStringLiteral("사진을 읽는")};
  const TLoadFailure kind = report.Failure == TLoadFailure::None ? TLoadFailure::Damaged : report.Failure;
  throw EIJLError(kStages[std::clamp(report.Stage, 0, 2)], fileName, kind, report.Code);
}

}  // namespace zant
