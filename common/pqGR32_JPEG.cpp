#include "pqGR32_JPEG.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "Arith.h"
#include "FileUtil.h"
#include "PictureFile.h"

namespace zant {

namespace {

// The stages a failure is reported in, as the error text names them; the codec reports
// 0 setting up, 1 reading the header, 2 reading the pixels.
enum TStage { stInit = 0, stParams = 1, stRead = 2, stSave = 3 };
// The steps an EIJLError names, in the order of the decoder's stages.
const QString kStageTexts[] = {QStringLiteral("사진을 읽을 준비를 하는"), QStringLiteral("사진 정보를 읽는"),
                               QStringLiteral("사진을 읽는"), QStringLiteral("사진을 저장하는")};

// Photos larger than this are not JPEG files the editor can hold anyway.
constexpr qint64 kMaxJpegFileBytes = qint64(1) << 30;

uint8_t ClampByte(int v) { return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// The four-channel path: Y, Cb, Cr, A in memory become R, G, B, A bytes (JFIF colour
// conversion), which PremultiplyRGBA then turns into premultiplied B, G, R, A.
void YCbCrAToRGBA(unsigned char* p, size_t count) {
  for (size_t i = 0; i < count; ++i, p += 4) {
    const double y = p[0], cb = p[1] - 128.0, cr = p[2] - 128.0;
    p[0] = ClampByte(int(Round(y + 1.402 * cr)));
    p[1] = ClampByte(int(Round(y - 0.344136 * cb - 0.714136 * cr)));
    p[2] = ClampByte(int(Round(y + 1.772 * cb)));
  }
}

// Reads the whole file into data, whose memory stays with the thread for its next read.
bool ReadJpegFile(QFile& file, QByteArray& data) {
  const qint64 size = file.size();
  if (size < 0 || size > kMaxJpegFileBytes) return false;
  data.resize(size);
  return file.read(data.data(), size) == size;
}

// Decodes data into decoded as LoadJPEG delivers pictures. False, with report telling the
// failure, when the codec fails or the picture is beyond the bitmap limits.
bool DecodePicture(const QByteArray& data, TBitmap32& decoded, TJpegDecodeReport& report, bool opaque) {
  if (!DecodeJpeg(data, decoded, true, report)) return false;
  auto* pixels = reinterpret_cast<unsigned char*>(decoded.Bits());
  const size_t count = size_t(decoded.Width()) * size_t(decoded.Height());
  TColor32* p = decoded.Bits();
  if (report.Components == 4 && !report.Adobe) {
    YCbCrAToRGBA(pixels, count);
    PremultiplyRGBA(decoded.Bits(), decoded.Width(), decoded.Height());
    if (opaque)
      for (size_t i = 0; i < count; ++i) p[i] |= 0xFF000000u;
  } else if (!opaque) {
    // Opaque pictures arrive as a GDI copy would leave them: colour with alpha 0.
    for (size_t i = 0; i < count; ++i) p[i] &= 0x00FFFFFFu;
  }
  // An opaque load needs no pass of its own otherwise: the codec gives every picture but
  // the four-channel one with its alpha at 255 (a pass over a photo costs a tenth of
  // its decode).
  return true;
}

}  // namespace

void PremultiplyRGBA(uint32_t* Pixels, int32_t Width, int32_t Height) {
  if (!Pixels || Width <= 0 || Height <= 0) return;
  auto* p = reinterpret_cast<unsigned char*>(Pixels);
  const size_t count = size_t(Width) * size_t(Height);
  for (size_t i = 0; i < count; ++i, p += 4) {
    const unsigned a = p[3];
    const unsigned first = p[0];
    p[0] = uint8_t((p[2] * a + 1) >> 8);
    p[1] = uint8_t((p[1] * a + 1) >> 8);
    p[2] = uint8_t((first * a + 1) >> 8);
  }
}

void LoadJPEG(TBitmap32* Bitmap, const QString& FileName, bool* Damaged, bool Opaque) {
  if (!Bitmap) throw EZantError("Bitmap not initialised");
  const QFileInfo info(FileName);
  if (!info.exists()) throw EZantError((FileName + "\r" + QStringLiteral("파일이 없습니다.")).toStdString());
  // A folder, a pipe (whose read would wait for ever), an unreadable or empty file: said
  // in the words every reader gives.
  if (const TLoadFailure unfit = FileFailure(FileName); unfit != TLoadFailure::None)
    throw EIJLError(kStageTexts[stParams], FileName, unfit);
  const QString ext = info.suffix().toLower();
  if (ext != "jpg" && ext != "jpeg") throw EZantError((FileName + "\r" + QStringLiteral("JPEG 파일이 아닙니다.")).toStdString());

  QFile file(FileName);
  thread_local QByteArray data;
  if (!file.open(QIODevice::ReadOnly) || !ReadJpegFile(file, data))
    throw EIJLError(kStageTexts[stParams], FileName, TLoadFailure::DiskFault);
  // The picture is decoded beside Bitmap, which stays as it was should the decoder fail.
  TBitmap32 decoded;
  TJpegDecodeReport report;
  if (!DecodePicture(data, decoded, report, Opaque)) ThrowJpegDecodeFailure(FileName, report);
  const bool damaged = report.Damaged;
  if (data.capacity() > (qsizetype(64) << 20)) data = QByteArray();  // an odd huge file is not kept
  // The bitmap keeps its drawing settings and change callback; its old memory is kept
  // for the next picture of its size.
  Bitmap->SwapPixels(decoded);
  if (Damaged) *Damaged = damaged;
  Bitmap->Changed();
}

void SaveJPEG(const TBitmap32& Bitmap, const QString& FileName, uint8_t Quality) {
  if (Bitmap.Empty()) throw EZantError(QStringLiteral("저장할 사진이 없습니다.").toStdString());
  TSaveOptions options;
  options.Quality = Quality > 100 ? 100 : Quality;
  QByteArray bytes;
  QString error;
  if (!EncodePicture(Bitmap, TPictureFormat::Jpeg, bytes, options, &error))
    throw EIJLError(kStageTexts[stSave], FileName, error);
  QString written;
  if (!WriteFileAtomically(FileName, bytes, &written))
    throw EZantError((QStringLiteral("사진을 저장할 수 없습니다.\r") + written).toStdString());
}

}  // namespace zant
