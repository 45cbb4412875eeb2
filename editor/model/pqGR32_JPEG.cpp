#include "pqGR32_JPEG.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThreadPool>
#include <algorithm>
#include <condition_variable>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <sys/stat.h>

#include <jpeglib.h>
#include <jerror.h>

#include "Arith.h"

namespace zant {

namespace {

// The stages a failure is reported in, as the error text names them.
enum TStage { stInit = 0, stParams = 1, stRead = 2, stSave = 3 };
const char* const kStageTexts[] = {"initialising for", "reading parameters of", "reading", "Saving"};

// Photos larger than this are not JPEG files the editor can hold anyway.
constexpr qint64 kMaxJpegFileBytes = qint64(1) << 30;

struct TErrorMgr {
  jpeg_error_mgr pub;
  jmp_buf jump;
};

void ErrorExit(j_common_ptr cinfo) { longjmp(reinterpret_cast<TErrorMgr*>(cinfo->err)->jump, 1); }
void NoOutput(j_common_ptr) {}

// What a codec run reports back; plain data only, because the codec leaves by longjmp.
struct TCodecResult {
  int stage = stInit;
  int code = 0;
  char text[JMSG_LENGTH_MAX] = {};
  bool tooLarge = false;
  int width = 0;
  int height = 0;
  int components = 0;
  bool adobe = false;            // an Adobe marker: real CMYK / YCCK ink values
};

jpeg_error_mgr* UseErrorManager(TErrorMgr& err) {
  jpeg_std_error(&err.pub);
  err.pub.error_exit = ErrorExit;
  err.pub.output_message = NoOutput;
  return &err.pub;
}

// After a longjmp: records the stage, code and text of the failure, frees the codec.
void NoteFailure(j_common_ptr cinfo, TErrorMgr& err, int stage, TCodecResult& out) {
  out.stage = stage;
  out.code = err.pub.msg_code;
  (*err.pub.format_message)(cinfo, out.text);
  jpeg_destroy(cinfo);
}

// One decoder run in two steps, so that the pixel memory can be sized by C++ code between
// the header and the pixels: the codec leaves by longjmp, which must cross no frame that
// holds a C++ object.
struct TJpegDecoder {
  jpeg_decompress_struct cinfo;
  TErrorMgr err;
  TCodecResult out;
};

// Reads the header. On false the decoder is already freed; tooLarge tells a picture
// beyond the bitmap limits from a codec failure.
bool ReadJpegHeader(TJpegDecoder& d, const unsigned char* data, unsigned long size) {
  std::memset(&d.cinfo, 0, sizeof d.cinfo);
  volatile int stage = stInit;
  d.cinfo.err = UseErrorManager(d.err);
  if (setjmp(d.err.jump)) {
    NoteFailure(reinterpret_cast<j_common_ptr>(&d.cinfo), d.err, stage, d.out);
    return false;
  }
  jpeg_create_decompress(&d.cinfo);
  stage = stParams;
  jpeg_mem_src(&d.cinfo, data, size);
  jpeg_read_header(&d.cinfo, TRUE);
  d.out.width = int(d.cinfo.image_width);
  d.out.height = int(d.cinfo.image_height);
  d.out.components = d.cinfo.num_components;
  d.out.adobe = d.cinfo.saw_Adobe_marker;
  if (!BitmapSizeAllowed(d.out.width, d.out.height)) {
    d.out.tooLarge = true;
    jpeg_destroy_decompress(&d.cinfo);
    return false;
  }
  return true;
}

// Decodes into width * height * 4 bytes: B, G, R, 255 for one- and three-channel files,
// the four raw channels (after YCCK -> CMYK) for four-channel files. Every other channel
// count is refused by the codec's colour conversion. Frees the decoder either way.
bool ReadJpegPixels(TJpegDecoder& d, unsigned char* pixels) {
  if (setjmp(d.err.jump)) {
    NoteFailure(reinterpret_cast<j_common_ptr>(&d.cinfo), d.err, stRead, d.out);
    return false;
  }
  d.cinfo.out_color_space = d.cinfo.num_components == 4 ? JCS_CMYK : JCS_EXT_BGRX;
  jpeg_start_decompress(&d.cinfo);
  const size_t stride = size_t(d.out.width) * 4;
  while (d.cinfo.output_scanline < d.cinfo.output_height) {
    JSAMPROW row = pixels + stride * d.cinfo.output_scanline;
    jpeg_read_scanlines(&d.cinfo, &row, 1);
  }
  jpeg_finish_decompress(&d.cinfo);
  jpeg_destroy_decompress(&d.cinfo);
  return true;
}

// Encodes B, G, R, x pixels as a three-channel YCbCr JPEG into a malloc'd buffer.
bool EncodeJpeg(const unsigned char* pixels, int width, int height, int quality, unsigned char** buffer,
                unsigned long* size, TCodecResult& out) {
  jpeg_compress_struct cinfo;
  TErrorMgr err;
  std::memset(&cinfo, 0, sizeof cinfo);
  volatile int stage = stInit;
  cinfo.err = UseErrorManager(err);
  if (setjmp(err.jump)) {
    NoteFailure(reinterpret_cast<j_common_ptr>(&cinfo), err, stage, out);
    std::free(*buffer);
    *buffer = nullptr;
    return false;
  }
  jpeg_create_compress(&cinfo);
  stage = stSave;
  jpeg_mem_dest(&cinfo, buffer, size);
  cinfo.image_width = JDIMENSION(width);
  cinfo.image_height = JDIMENSION(height);
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_EXT_BGRX;  // the fourth byte (alpha) is ignored
  jpeg_set_defaults(&cinfo);
  jpeg_set_colorspace(&cinfo, JCS_YCbCr);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  const size_t stride = size_t(width) * 4;
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<unsigned char*>(pixels) + stride * cinfo.next_scanline;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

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

// Adobe CMYK (ink values stored inverted) to opaque-colour B, G, R with alpha 0.
void InvertedCmykToBGR0(unsigned char* p, size_t count) {
  for (size_t i = 0; i < count; ++i, p += 4) {
    const int c = p[0], m = p[1], y = p[2], k = p[3];
    p[0] = uint8_t((y * k + 127) / 255);
    p[1] = uint8_t((m * k + 127) / 255);
    p[2] = uint8_t((c * k + 127) / 255);
    p[3] = 0;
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

// Gives target the pixels of decoded and decoded the old pixel memory of target; target
// keeps its drawing settings and change callback.
void TradePixels(TBitmap32& target, TBitmap32& decoded) {
  TBitmap32 old(std::move(target));
  target = std::move(decoded);
  target.DrawMode = old.DrawMode;
  target.CombineMode = old.CombineMode;
  target.MasterAlpha = old.MasterAlpha;
  target.OuterColor = old.OuterColor;
  target.Resampler = old.Resampler;
  target.Font = old.Font;
  decoded = std::move(old);
}

// Decodes data into decoded (sized here) as LoadJPEG delivers pictures. False, with out
// telling the failure, when the codec fails or the picture is beyond the bitmap limits.
bool DecodePicture(const unsigned char* data, unsigned long size, TBitmap32& decoded, TCodecResult& out) {
  TJpegDecoder d;
  if (!ReadJpegHeader(d, data, size)) {
    out = d.out;
    return false;
  }
  try {
    decoded.SetSize(d.out.width, d.out.height);
  } catch (...) {
    jpeg_destroy_decompress(&d.cinfo);
    throw;
  }
  auto* pixels = reinterpret_cast<unsigned char*>(decoded.Bits());
  const bool ok = ReadJpegPixels(d, pixels);
  out = d.out;
  if (!ok) return false;
  const size_t count = size_t(out.width) * size_t(out.height);
  if (out.components == 4) {
    if (out.adobe) {
      InvertedCmykToBGR0(pixels, count);
    } else {
      YCbCrAToRGBA(pixels, count);
      PremultiplyRGBA(decoded.Bits(), out.width, out.height);
    }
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

void DecodeInBackground(const std::shared_ptr<TReadyPicture>& job, unsigned char* buffer, unsigned long size) {
  {
    const std::lock_guard<std::mutex> hold(job->lock);
    if (job->cancelled) {
      std::free(buffer);
      return;
    }
    job->started = true;
  }
  TBitmap32 picture = TakeSpare();
  TCodecResult r;
  bool ok = false;
  try {
    ok = DecodePicture(buffer, size, picture, r);
  } catch (...) {
  }
  std::free(buffer);
  const std::lock_guard<std::mutex> hold(job->lock);
  job->picture = std::move(picture);
  job->ok = ok;
  job->done = true;
  job->finished.notify_all();
}

// Takes buffer (malloc'd, the bytes just written to fileName) for a background decode.
void OfferWrittenPicture(const QString& fileName, unsigned char* buffer, unsigned long size) {
  auto job = std::make_shared<TReadyPicture>();
  job->fileName = fileName;
  if (!StampOf(fileName, job->stamp)) {
    std::free(buffer);
    return;
  }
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
  QThreadPool::globalInstance()->start([job, buffer, size] { DecodeInBackground(job, buffer, size); });
}

// The picture decoded from fileName as it is now on disk, moved into decoded; false when
// there is none (never offered, rewritten since, not yet started or failed).
bool TakeReadyPicture(const QString& fileName, TBitmap32& decoded) {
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
  return true;
}

}  // namespace

EIJLError::EIJLError(const QString& stage, const QString& fileName, const QString& errorText, int code)
    : EZantError(QStringLiteral("Error %1 image:\r%2\rError: %3\rIJL Error number: %4")
                     .arg(stage, fileName, errorText)
                     .arg(code)
                     .toStdString()),
      FCode(code) {}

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

void LoadJPEG(TBitmap32* Bitmap, const QString& FileName) {
  if (!Bitmap) throw EZantError("Bitmap not initialised");
  const QFileInfo info(FileName);
  if (!info.exists() || !info.isFile()) throw EZantError((FileName + "\r" + "does not exist").toStdString());
  const QString ext = info.suffix().toLower();
  if (ext != "jpg" && ext != "jpeg") throw EZantError((FileName + "\r" + "is not a JPEG file").toStdString());

  TBitmap32 decoded;
  if (!TakeReadyPicture(FileName, decoded)) {
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxJpegFileBytes)
      throw EIJLError(kStageTexts[stParams], FileName, "The file cannot be read", 0);
    const QByteArray data = file.readAll();
    // The picture is decoded beside Bitmap, which stays as it was should the decoder fail.
    decoded = TakeSpare();
    TCodecResult r;
    if (!DecodePicture(reinterpret_cast<const unsigned char*>(data.constData()), static_cast<unsigned long>(data.size()),
                       decoded, r)) {
      KeepSpare(std::move(decoded));
      if (r.tooLarge)
        throw EBitmapSize(QStringLiteral("%1\r%2 x %3 pixels is too large").arg(FileName).arg(r.width).arg(r.height)
                              .toStdString());
      throw EIJLError(kStageTexts[r.stage], FileName, QString::fromLocal8Bit(r.text), r.code);
    }
  }
  TradePixels(*Bitmap, decoded);
  KeepSpare(std::move(decoded));
  Bitmap->Changed();
}

void SaveJPEG(const TBitmap32& Bitmap, const QString& FileName, uint8_t Quality) {
  if (Bitmap.Empty()) throw EZantError("No image to save");
  TCodecResult r;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const int quality = Quality > 100 ? 100 : Quality;
  if (!EncodeJpeg(reinterpret_cast<const unsigned char*>(Bitmap.Bits()), Bitmap.Width(), Bitmap.Height(), quality,
                  &buffer, &size, r))
    throw EIJLError(kStageTexts[r.stage], FileName, QString::fromLocal8Bit(r.text), r.code);

  QSaveFile out(FileName);
  const bool written = out.open(QIODevice::WriteOnly) &&
                       out.write(reinterpret_cast<const char*>(buffer), qint64(size)) == qint64(size) &&
                       out.commit();
  if (!written) {
    std::free(buffer);
    throw EZantError((FileName + "\r" + "could not be written").toStdString());
  }
  // The files written here are working copies, read back when their photo is shown again;
  // pictures too large to keep a second copy of are read from the file then.
  if (int64_t(Bitmap.Width()) * Bitmap.Height() <= kMaxSparePixels)
    OfferWrittenPicture(FileName, buffer, size);
  else
    std::free(buffer);
}

}  // namespace zant
