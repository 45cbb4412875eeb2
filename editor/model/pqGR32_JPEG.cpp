#include "pqGR32_JPEG.h"

#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <sys/stat.h>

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

// The pixel memory of the bitmap a load last replaced, kept for the next load: switching
// photos frees and loads pictures of one size over and over, and fresh memory of that
// size costs far more (the system hands it out page by page) than decoding into memory
// already at hand. Only memory that a caller gave up is kept, never more than one block,
// and none above kMaxSparePixels (which also bounds the pictures decoded ahead).
constexpr int64_t kMaxSparePixels = 32'000'000;

// Never destroyed: background decodes may still run while the program exits.
std::mutex& SpareLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

TBitmap32& SpareBitmap() {
  static auto* spare = new TBitmap32;
  return *spare;
}

TBitmap32 TakeSpare() {
  const std::lock_guard<std::mutex> hold(SpareLock());
  return std::move(SpareBitmap());
}

void KeepSpare(TBitmap32&& bitmap) {
  if (int64_t(bitmap.Width()) * bitmap.Height() > kMaxSparePixels) return;
  const std::lock_guard<std::mutex> hold(SpareLock());
  SpareBitmap() = std::move(bitmap);
}

// Decodes data into decoded as LoadJPEG delivers pictures. False, with report telling the
// failure, when the codec fails or the picture is beyond the bitmap limits.
bool DecodePicture(const QByteArray& data, TBitmap32& decoded, TJpegDecodeReport& report) {
  if (!DecodeJpeg(data, decoded, true, report)) return false;
  auto* pixels = reinterpret_cast<unsigned char*>(decoded.Bits());
  const size_t count = size_t(decoded.Width()) * size_t(decoded.Height());
  if (report.Components == 4 && !report.Adobe) {
    YCbCrAToRGBA(pixels, count);
    PremultiplyRGBA(decoded.Bits(), decoded.Width(), decoded.Height());
  } else {
    // Opaque pictures arrive as a GDI copy would leave them: colour with alpha 0.
    TColor32* p = decoded.Bits();
    for (size_t i = 0; i < count; ++i) p[i] &= 0x00FFFFFFu;
  }
  return true;
}

// What identifies one writing of a file: a rewrite, in place or by replacement, changes
// the inode, the size or the modification time (nanoseconds).
struct TFileStamp {
  quint64 device = 0, inode = 0;
  qint64 size = -1, seconds = 0, nanoseconds = 0;
  bool operator==(const TFileStamp&) const = default;
};

bool StampOf(const QString& fileName, TFileStamp& stamp) {
  struct stat st;
  if (::stat(QFile::encodeName(fileName).constData(), &st) != 0) return false;
  stamp.device = quint64(st.st_dev);
  stamp.inode = quint64(st.st_ino);
  stamp.size = qint64(st.st_size);
  stamp.seconds = qint64(st.st_mtim.tv_sec);
  stamp.nanoseconds = qint64(st.st_mtim.tv_nsec);
  return true;
}

// A working copy the writer decodes in the background right after writing it: the photo
// switched back to later finds its picture ready instead of decoding it then. The bytes
// decoded are the ones written, so the picture is the one the file gives.
struct TReadyPicture {
  QString fileName;
  TFileStamp stamp;
  std::mutex lock;
  std::condition_variable finished;
  bool started = false, cancelled = false, done = false, ok = false;
  TBitmap32 picture;
  bool damaged = false;
};

// At most this many decoded pictures wait for their files to be read.
constexpr size_t kMaxReadyPictures = 2;

std::mutex& ReadyLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

std::deque<std::shared_ptr<TReadyPicture>>& ReadyPictures() {
  static auto* ready = new std::deque<std::shared_ptr<TReadyPicture>>;
  return *ready;
}

void Cancel(TReadyPicture& job) {
  const std::lock_guard<std::mutex> hold(job.lock);
  job.cancelled = true;
}

void DecodeInBackground(const std::shared_ptr<TReadyPicture>& job, const QByteArray& bytes) {
  {
    const std::lock_guard<std::mutex> hold(job->lock);
    if (job->cancelled) return;
    job->started = true;
  }
  TBitmap32 picture = TakeSpare();
  TJpegDecodeReport report;
  bool ok = false;
  try {
    ok = DecodePicture(bytes, picture, report);
  } catch (const std::exception&) {
    // Out of memory in the background: the file is decoded again when it is read, and
    // that decode reports whatever goes wrong.
    ok = false;
  }
  const std::lock_guard<std::mutex> hold(job->lock);
  job->picture = std::move(picture);
  job->ok = ok;
  job->damaged = report.Damaged;
  job->done = true;
  job->finished.notify_all();
}

// Takes bytes (just written to fileName) for a background decode.
void OfferWrittenPicture(const QString& fileName, const QByteArray& bytes) {
  auto job = std::make_shared<TReadyPicture>();
  job->fileName = fileName;
  if (!StampOf(fileName, job->stamp)) return;
  {
    const std::lock_guard<std::mutex> hold(ReadyLock());
    auto& ready = ReadyPictures();
    for (auto it = ready.begin(); it != ready.end();) {
      if ((*it)->fileName == fileName) {
        Cancel(**it);
        it = ready.erase(it);
      } else {
        ++it;
      }
    }
    ready.push_back(job);
    while (ready.size() > kMaxReadyPictures) {
      Cancel(*ready.front());
      ready.pop_front();
    }
  }
  QThreadPool::globalInstance()->start([job, bytes] { DecodeInBackground(job, bytes); });
}

// The picture decoded from fileName as it is now on disk, moved into decoded; false when
// there is none (never offered, rewritten since, not yet started or failed).
bool TakeReadyPicture(const QString& fileName, TBitmap32& decoded, bool& damaged) {
  std::shared_ptr<TReadyPicture> job;
  {
    const std::lock_guard<std::mutex> hold(ReadyLock());
    auto& ready = ReadyPictures();
    const auto it = std::find_if(ready.begin(), ready.end(), [&](const auto& j) { return j->fileName == fileName; });
    if (it == ready.end()) return false;
    job = *it;
    ready.erase(it);
  }
  TFileStamp now;
  std::unique_lock<std::mutex> hold(job->lock);
  // A decode still waiting for a thread is not waited for: reading the file is as quick.
  if (!job->started || !StampOf(fileName, now) || !(now == job->stamp)) {
    job->cancelled = true;
    return false;
  }
  job->finished.wait(hold, [&] { return job->done; });
  if (!job->ok) return false;
  decoded = std::move(job->picture);
  damaged = job->damaged;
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

void LoadJPEG(TBitmap32* Bitmap, const QString& FileName, bool* Damaged) {
  if (!Bitmap) throw EZantError("Bitmap not initialised");
  const QFileInfo info(FileName);
  if (!info.exists() || !info.isFile()) throw EZantError((FileName + "\r" + QStringLiteral("파일이 없습니다.")).toStdString());
  const QString ext = info.suffix().toLower();
  if (ext != "jpg" && ext != "jpeg") throw EZantError((FileName + "\r" + QStringLiteral("JPEG 파일이 아닙니다.")).toStdString());

  TBitmap32 decoded;
  bool damaged = false;
  if (!TakeReadyPicture(FileName, decoded, damaged)) {
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxJpegFileBytes)
      throw EIJLError(kStageTexts[stParams], FileName, QStringLiteral("파일을 읽을 수 없습니다."), 0);
    const QByteArray data = file.readAll();
    // The picture is decoded beside Bitmap, which stays as it was should the decoder fail.
    decoded = TakeSpare();
    TJpegDecodeReport report;
    if (!DecodePicture(data, decoded, report)) {
      KeepSpare(std::move(decoded));
      if (report.TooLarge)
        throw EBitmapSize(QStringLiteral("%1\r%2 x %3 픽셀은 너무 커서 열 수 없습니다.")
                              .arg(FileName)
                              .arg(report.Width)
                              .arg(report.Height)
                              .toStdString());
      throw EIJLError(kStageTexts[std::clamp(report.Stage, 0, int(stRead))], FileName, report.Text, report.Code);
    }
    damaged = report.Damaged;
  }
  // The bitmap keeps its drawing settings and change callback; decoded takes the old
  // memory for the next load.
  Bitmap->SwapPixels(decoded);
  KeepSpare(std::move(decoded));
  if (Damaged) *Damaged = damaged;
  Bitmap->Changed();
}

void SaveJPEG(const TBitmap32& Bitmap, const QString& FileName, uint8_t Quality) {
  if (Bitmap.Empty()) throw EZantError("No image to save");
  TSaveOptions options;
  options.Quality = Quality > 100 ? 100 : Quality;
  QByteArray bytes;
  QString error;
  if (!EncodePicture(Bitmap, TPictureFormat::Jpeg, bytes, options, &error))
    throw EIJLError(kStageTexts[stSave], FileName, error, 0);
  QString written;
  if (!WriteFileAtomically(FileName, bytes, &written))
    throw EZantError((QStringLiteral("사진을 저장할 수 없습니다.\r") + written).toStdString());
  // The files written here are working copies, read back when their photo is shown again;
  // pictures too large to keep a second copy of are read from the file then.
  if (int64_t(Bitmap.Width()) * Bitmap.Height() <= kMaxSparePixels) OfferWrittenPicture(FileName, bytes);
}

}  // namespace zant
