// The thumbnail the photo lists make (LoadPhotoThumbnail into a 128 x 128 box) of a
// 12000 x 9000 JPEG, a 4000 x 3000 JPEG, a 12000 x 9000 camera RAW file without an
// embedded preview and with one, a 4000 x 3000 JPEG 2000 in one tile and in tiles of 512
// (as opj_compress writes them), and 12000 x 9000 PNG and TIFF files (strips and tiles;
// Deflate, LZW and unpacked), each beside vipsthumbnail of the same file at the same
// size in the same run. vipsthumbnail reads the file several times in one process, so
// its start is shared out; our figure is the mean of as many reads.
// Target: every thumbnail within vipsthumbnail's time.
// PNG and TIFF, made from the rows as they are read: one run on a shared machine (load
// about 40 on 8 cores), CPU ms per photo ours / vipsthumbnail's: PNG 2543 / 3656; TIFF
// strips LZW 1802 / 3488, deflate 1869 / 2519, unpacked 751 / 1375; tiles LZW 1883 /
// 3173, deflate 1699 / 2343, unpacked 732 / 1173. Memory above what the program held:
// under 1 MB for PNG and strips, one row of tiles (12 MB) for tiles. The peak resident size after the
// RAW thumbnails is reported (a JPEG thumbnail's memory is bounded by the picture it
// decodes, a RAW one's by the raw data).
//
// The RAW row races nothing like our work. vipsthumbnail takes the DNG for a plain TIFF
// of one 16-bit channel, cannot decode its lossless JPEG strip (it warns of errors in its
// first tiles) and writes a black grey picture; a DNG stored uncompressed it shrinks as
// the sensor's mosaic, grey and undeveloped. Its time is that of reading the header and
// giving up. Ours decodes the whole sensor and develops a thumbnail from it: the RAW
// library's unpack (its lossless JPEG decoder, on one thread, whatever its half-size
// option says) takes about 1.8 s of a photo's time on an idle machine; the thumbnail
// made from the sensor data after it about 40 ms (150 ms CPU on several cores). A
// develop at half size took 0.5 s (1.7 s CPU) more, its 8-bit copy 0.3 s, and 390 MB.
// One machine, shared, three runs each (ours; vipsthumbnail's in the same run):
//   before, developed at half size: 3.41 / 3.80 / 3.83 s per photo, CPU 5.0 / 5.2 / 5.3 s,
//     peak 656 MB; vipsthumbnail 133 / 197 / 127 ms, CPU 134 / 194 / 128 ms.
//   made from the sensor data: 2.21 / 1.80 / 2.79 s, CPU 2.3 / 1.9 / 2.9 s, peak 269 MB;
//     vipsthumbnail 230 / 139 / 162 ms, CPU 226 / 140 / 163 ms.
// The DNG with a preview races nothing at all: vipsthumbnail reads it as a plain TIFF and
// fails on the preview's directory (an old-style JPEG picture), so its row reports an
// error; the DNG row above shows what it does with a camera file. Ours
// reads the directories and the preview by its offset, leaving the sensor data unread,
// and decodes the preview at the smallest scale that still covers the box.
// Same machine, one run: the JPEG 2000 thumbnails (decoded with the finest levels left
// out, 250 x 188) 10 / 12 ms of processor time per photo, vipsthumbnail's 423 / 372 ms;
// the DNG with a preview 4.9 ms, without one 4.6 s (vipsthumbnail 449 ms, see above).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <iterator>
#include <sys/resource.h>

#include "BenchSupport.h"
#include "DngStream.h"
#include "PictureFile.h"
#include "uPhotoThumbnail.h"

namespace {

using namespace zant;

constexpr int kBox = 128;

struct TSource {
  const char* Name;
  int Reads;  // per measurement, ours and vipsthumbnail's
};

const TSource kSources[] = {{"jpeg_12000x9000", 4},      {"jpeg_4000x3000", 12},     {"dng_12000x9000", 2},
                            {"jpeg2000_4000x3000", 4},   {"jpeg2000_tiled_4000x3000", 4},
                            {"dng_preview_12000x9000", 12},
                            {"png_12000x9000", 1},       {"tiff_strips_lzw", 1},     {"tiff_strips_deflate", 1},
                            {"tiff_strips_none", 1},     {"tiff_tiles_deflate", 1},  {"tiff_tiles_lzw", 1},
                            {"tiff_tiles_none", 1}};

QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

// The source file, written once per program.
QString SourceFile(int index) {
  static QString files[std::size(kSources)];
  QString& file = files[index];
  if (!file.isEmpty()) return file;
  const QString folder = Folder().path();
  switch (index) {
    case 0:
      file = bench::WriteJpegCopies(bench::MakeCameraPhoto(12000, 9000, 21), folder, "large", 1).value(0);
      break;
    case 1:
      file = bench::WriteJpegCopies(bench::Photo(), folder, "camera", 1).value(0);
      break;
    case 3:
    case 4:
      // As opj_compress writes it (decoded at a reduced level, tile by tile when tiled).
      file = bench::WriteJpeg2000(bench::Photo(), folder, index == 3 ? "photo.jp2" : "tiled.j2k", index == 3 ? 0 : 512);
      break;
    case 5: {
      // The same sensor data with a camera's 1536 x 1024 JPEG preview after it, which
      // a thumbnail is made from: read by its offset, the sensor data left unread.
      file = folder + "/preview.dng";
      QByteArray preview;
      if (!EncodePicture(bench::MakeCameraPhoto(1536, 1024, 5), TPictureFormat::Jpeg, preview)) break;
      QFile f(file);
      if (f.open(QIODevice::WriteOnly))
        f.write(test::LosslessDng(12000, 9000, test::FlatLosslessJpeg(12000, 9000), preview));
      break;
    }
    case 2: {
      // Sensor data of one level throughout, in lossless JPEG as cameras store it: the
      // develop's work is that of any photo of the size; the decoder's, at one bit a
      // sample, the least its data can ask.
      file = folder + "/raw.dng";
      QFile f(file);
      if (f.open(QIODevice::WriteOnly))
        f.write(test::LosslessDng(12000, 9000, test::FlatLosslessJpeg(12000, 9000)));
      break;
    }
    default: file = bench::LargePictureFile(bench::kLargePictureKinds[index - 6], folder); break;
  }
  return file;
}

double PeakRssMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1024.0;
}

void BM_Thumbnail(benchmark::State& state) {
  const TSource& source = kSources[state.range(0)];
  const QString file = SourceFile(int(state.range(0)));
  state.SetLabel(source.Name);
  const double resident = bench::ResetPeak();
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    const double cpu = bench::CpuMilliseconds(RUSAGE_SELF);
    for (int i = 0; i < source.Reads; ++i) {
      TBitmap32 thumbnail;
      const QString why = LoadPhotoThumbnail(file, kBox, kBox, thumbnail);
      if (!why.isEmpty()) state.SkipWithError(why.toStdString().c_str());
      benchmark::DoNotOptimize(thumbnail.Bits());
    }
    state.counters["ms_per_photo"] = double(t.elapsed()) / source.Reads;
    state.counters["cpu_ms_per_photo"] = (bench::CpuMilliseconds(RUSAGE_SELF) - cpu) / source.Reads;
  }
  state.counters["peak_rss_mb"] = PeakRssMegabytes();
  // The peak while this source's thumbnails were made (above what the program held before).
  state.counters["peak_mb_here"] = bench::PeakMegabytes() - resident;
}

void BM_VipsThumbnail(benchmark::State& state) {
  const TSource& source = kSources[state.range(0)];
  const QString file = SourceFile(int(state.range(0)));
  state.SetLabel(source.Name);
  QTemporaryDir out;
  QStringList args;
  for (int i = 0; i < source.Reads; ++i) args << file;
  args << "-s" << QString::number(kBox) << "-o" << out.path() + "/%s.jpg";
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    const double cpu = bench::CpuMilliseconds(RUSAGE_CHILDREN);
    QProcess p;
    p.start("vipsthumbnail", args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
      state.SkipWithError(("vipsthumbnail failed: " + p.readAllStandardError().left(200)).constData());
    state.counters["ms_per_photo"] = double(t.elapsed()) / source.Reads;
    state.counters["cpu_ms_per_photo"] = (bench::CpuMilliseconds(RUSAGE_CHILDREN) - cpu) / source.Reads;
  }
}
// Each source's two figures side by side.
#define ZANT_SIDE_BY_SIDE(n)                                                                            \
  BENCHMARK(BM_Thumbnail)->Arg(n)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();     \
  BENCHMARK(BM_VipsThumbnail)->Arg(n)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()
ZANT_SIDE_BY_SIDE(0);
ZANT_SIDE_BY_SIDE(1);
ZANT_SIDE_BY_SIDE(2);
ZANT_SIDE_BY_SIDE(3);
ZANT_SIDE_BY_SIDE(4);
ZANT_SIDE_BY_SIDE(5);
ZANT_SIDE_BY_SIDE(6);
ZANT_SIDE_BY_SIDE(7);
ZANT_SIDE_BY_SIDE(8);
ZANT_SIDE_BY_SIDE(9);
ZANT_SIDE_BY_SIDE(10);
ZANT_SIDE_BY_SIDE(11);
ZANT_SIDE_BY_SIDE(12);
#undef ZANT_SIDE_BY_SIDE

}  // namespace

BENCHMARK_MAIN();
