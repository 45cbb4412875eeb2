// Picture files and bitmap drawing at photo size (4000 x 3000): JPEG load, thumbnail
// load and save through the picture-file layer, with libjpeg-turbo's own decode of the
// same file to BGRA as the reference; TIFF load (LZW strips as the suite writes them),
// which reads strip by strip to find missing ones, with libtiff's own whole-picture RGBA
// read of the same file as the reference; a small progressive JPEG declaring 14000 x
// 14000 (a DC scan of a kilobyte, then forty AC scans), opened marked damaged, with
// djpeg's decode of the same file as the reference; a 12000 x 9000 camera-like JPEG
// opened from its file beside djpeg of it; a JPEG 2000 of the photo in one tile and in
// tiles, opened from its file, beside opj_decompress; and blend and stretch of the bitmap.
// Targets: a full load into a reused bitmap at most 1.15x the reference (aim 1.05x); the
// small progressive file within a few times djpeg's decode, which writes no picture; a
// thumbnail (fits 130 x 100) at
// least 5x faster than a full load. On a busy machine compare the load with the
// reference under --benchmark_enable_random_interleaving=true --benchmark_repetitions=9.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>
#include <tiffio.h>

#include "LargeMemoryLimit.h"
#include "PictureFile.h"
#include "ProgressiveJpegStream.h"
#include "Random.h"

namespace {

using namespace zant;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Gradients with strong grain and random alpha, so the JPEG carries detail like a photo.
const TBitmap32& Photo() {
  static const TBitmap32 photo = bench::MakePhoto(kWidth, kHeight, 7, 12, true);
  return photo;
}

const QByteArray& PhotoJpeg() {
  static const QByteArray jpeg = [] {
    QByteArray data;
    TSaveOptions options;
    options.Quality = 90;
    if (!EncodePicture(Photo(), TPictureFormat::Jpeg, data, options)) qFatal("the benchmark photo could not be encoded");
    return data;
  }();
  return jpeg;
}

void BM_JpegLoad(benchmark::State& state) {
  const QByteArray& jpeg = PhotoJpeg();
  for (auto _ : state) {
    TBitmap32 b;
    const TLoadResult r = LoadPictureFromMemory(jpeg, b);
    if (!r.Ok) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(b.Bits());
  }
}
BENCHMARK(BM_JpegLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// Loading photo after photo into one bitmap, as switching photos does: its memory is
// reused and not cleared before the decoder writes it.
void BM_JpegLoadReused(benchmark::State& state) {
  const QByteArray& jpeg = PhotoJpeg();
  TBitmap32 b;
  for (auto _ : state) {
    const TLoadResult r = LoadPictureFromMemory(jpeg, b);
    if (!r.Ok) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(b.Bits());
  }
}
BENCHMARK(BM_JpegLoadReused)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: libjpeg-turbo alone, from memory into a BGRA buffer allocated once, so only
// the decoder's own work is timed (a fresh buffer adds the system's page faults, which
// vary with the machine's load more than the decode does).
void BM_JpegReferenceDecode(benchmark::State& state) {
  const QByteArray& jpeg = PhotoJpeg();
  std::vector<unsigned char> buffer(size_t(kWidth) * kHeight * 4);
  for (auto _ : state) {
    jpeg_decompress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.constData()), jpeg.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    const size_t stride = size_t(info.output_width) * 4;
    unsigned char* pixels = buffer.data();
    while (info.output_scanline < info.output_height) {
      JSAMPROW rows[8];
      const unsigned n = std::min(8u, info.output_height - info.output_scanline);
      for (unsigned i = 0; i < n; ++i) rows[i] = pixels + stride * (info.output_scanline + i);
      jpeg_read_scanlines(&info, rows, n);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    benchmark::DoNotOptimize(pixels);
  }
}
BENCHMARK(BM_JpegReferenceDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

const QByteArray& PhotoTiff() {
  static const QByteArray tiff = [] {
    QByteArray data;
    if (!EncodePicture(Photo(), TPictureFormat::Tiff, data)) qFatal("the benchmark photo could not be encoded");
    return data;
  }();
  return tiff;
}

void BM_TiffLoadReused(benchmark::State& state) {
  const QByteArray& tiff = PhotoTiff();
  TBitmap32 b;
  for (auto _ : state) {
    const TLoadResult r = LoadPictureFromMemory(tiff, b);
    if (!r.Ok || r.Damaged) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(b.Bits());
  }
}
BENCHMARK(BM_TiffLoadReused)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: libtiff's own RGBA read of the whole picture in one call, from a file
// in the temporary folder (its usual way in), into a buffer allocated once.
void BM_TiffReferenceDecode(benchmark::State& state) {
  const QByteArray& tiff = PhotoTiff();
  QTemporaryFile file(QDir::tempPath() + QStringLiteral("/zant-bench-XXXXXX.tif"));
  if (!file.open() || file.write(tiff) != tiff.size() || !file.flush()) qFatal("the reference file could not be written");
  const QByteArray path = file.fileName().toLocal8Bit();
  std::vector<uint32_t> raster(size_t(kWidth) * kHeight);
  for (auto _ : state) {
    TIFF* t = TIFFOpen(path.constData(), "r");
    if (!t || !TIFFReadRGBAImageOriented(t, kWidth, kHeight, raster.data(), ORIENTATION_TOPLEFT, 0))
      state.SkipWithError("reference read failed");
    if (t) TIFFClose(t);
    benchmark::DoNotOptimize(raster.data());
  }
}
BENCHMARK(BM_TiffReferenceDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening 12000 x 9000 PNG and TIFF files (strips and tiles; Deflate, LZW, unpacked)
// through the picture loader, beside the reference decoder of the format on the same
// file in the same run: tiffcp writing an unpacked copy, pngtopnm (netpbm, on libpng)
// writing to nothing. Figures per open: CPU time, and the peak resident size (ours above
// what the program held before: at most 1.5 times the picture's 432 MB; the reference
// tool's its own, by GNU time). Target: CPU within 1.2x the reference.
// One run on a shared machine (load about 40 on 8 cores), CPU ms per open, ours against
// the reference's, and our peak: PNG 2489 / 9111 (pngtopnm), 412 MB; TIFF strips LZW
// 1988 / 2133, deflate 1205 / 1871, unpacked 340 / 728; tiles of 256 LZW 1552 / 6523,
// deflate 1233 / 6512, unpacked 207 / 5112; every TIFF 412 MB (0.95x the picture; the
// file was read whole first before, 1.1 GB).
QTemporaryDir& LargeFolder() {
  static QTemporaryDir dir;
  return dir;
}

void BM_LargeOpen(benchmark::State& state) {
  const QString kind = QString::fromLatin1(bench::kLargePictureKinds[state.range(0)]);
  const QString file = bench::LargePictureFile(kind, LargeFolder().path());
  state.SetLabel(kind.toStdString());
  if (file.isEmpty()) state.SkipWithError("the file could not be written");
  // Freed picture blocks kept for the next picture stay resident: the picture opened is
  // counted once, whether its block is fresh or kept.
  const double resident = bench::ResetPeak() - double(KeptLargeBlockBytes()) / (1024.0 * 1024.0);
  for (auto _ : state) {
    const double cpu = bench::CpuMilliseconds(RUSAGE_SELF);
    TBitmap32 b;
    const TLoadResult r = LoadPicture(file, b);
    if (!r.Ok || r.Damaged) state.SkipWithError("load failed");
    state.counters["cpu_ms"] = bench::CpuMilliseconds(RUSAGE_SELF) - cpu;
  }
  state.counters["peak_mb"] = bench::PeakMegabytes() - resident;
}

void BM_LargeOpenReference(benchmark::State& state) {
  const QString kind = QString::fromLatin1(bench::kLargePictureKinds[state.range(0)]);
  const QString file = bench::LargePictureFile(kind, LargeFolder().path());
  state.SetLabel(kind.toStdString());
  const QString copy = LargeFolder().path() + "/reference-copy.tif";
  const QString peakFile = LargeFolder().path() + "/reference-peak";
  // GNU time writes the tool's peak resident size (kB) to peakFile.
  const QString tool = kind == "png" ? "pngtopnm '" + file + "' > /dev/null"
                                     : "tiffcp -m 0 -c none '" + file + "' '" + copy + "'";
  const QString line = "/usr/bin/time -f %M -o '" + peakFile + "' sh -c \"" + tool + "\"";
  for (auto _ : state) {
    QFile::remove(copy);
    const double cpu = bench::CpuMilliseconds(RUSAGE_CHILDREN);
    if (QProcess::execute("/bin/sh", {"-c", line}) != 0) state.SkipWithError("the reference tool failed");
    state.counters["cpu_ms"] = bench::CpuMilliseconds(RUSAGE_CHILDREN) - cpu;
    QFile peak(peakFile);
    if (peak.open(QIODevice::ReadOnly)) state.counters["peak_mb"] = peak.readAll().trimmed().toDouble() / 1024.0;
  }
  QFile::remove(copy);
}
#define ZANT_LARGE_OPEN(n)                                                                          \
  BENCHMARK(BM_LargeOpen)->Arg(n)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();         \
  BENCHMARK(BM_LargeOpenReference)->Arg(n)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()
ZANT_LARGE_OPEN(0);
ZANT_LARGE_OPEN(1);
ZANT_LARGE_OPEN(2);
ZANT_LARGE_OPEN(3);
ZANT_LARGE_OPEN(4);
ZANT_LARGE_OPEN(5);
ZANT_LARGE_OPEN(6);
#undef ZANT_LARGE_OPEN

void BM_JpegThumbnailLoad(benchmark::State& state) {
  const QByteArray& jpeg = PhotoJpeg();
  TLoadOptions options;
  options.MinWidth = 130;
  options.MinHeight = 100;
  for (auto _ : state) {
    TBitmap32 b;
    if (!LoadPictureFromMemory(jpeg, b, options).Ok) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(b.Bits());
  }
}
BENCHMARK(BM_JpegThumbnailLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_JpegSave(benchmark::State& state) {
  const TBitmap32& photo = Photo();
  TSaveOptions options;
  options.Quality = 90;
  for (auto _ : state) {
    QByteArray data;
    if (!EncodePicture(photo, TPictureFormat::Jpeg, data, options)) state.SkipWithError("save failed");
    benchmark::DoNotOptimize(data.data());
  }
}
BENCHMARK(BM_JpegSave)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 12000 x 9000 JPEG with the detail of a camera photo (quality 90), written once per
// program, opened from its file as the programs open a photo, beside djpeg of the same
// file written to nothing in the same run. Processor time is counted beside the clock's
// (ours as the process's, djpeg's as its child's): on a busy machine it tells the two
// apart better. One machine, shared (load about 32 on 8 cores), three repetitions of
// five opens interleaved, medians: ours 517 ms CPU (420 to 576), 570 ms on the clock;
// djpeg 589 ms CPU (mean 563), 643 ms on the clock.
QTemporaryDir& LargeJpegFolder() {
  static QTemporaryDir dir;
  return dir;
}

const QString& LargeJpegFile() {
  static const QString file =
      bench::WriteJpegCopies(bench::MakeCameraPhoto(12000, 9000, 21), LargeJpegFolder().path(), "large", 1).value(0);
  return file;
}

// Runs open once an iteration and counts its processor time (who: RUSAGE_SELF for ours,
// RUSAGE_CHILDREN for a tool's) as cpu_ms.
template <typename Open>
void CountProcessorTime(benchmark::State& state, int who, const Open& open) {
  double cpu = 0;
  for (auto _ : state) {
    const double before = bench::CpuMilliseconds(who);
    open();
    cpu += bench::CpuMilliseconds(who) - before;
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

void BM_JpegOpenLarge(benchmark::State& state) {
  const QString& file = LargeJpegFile();  // made before the first measure
  CountProcessorTime(state, RUSAGE_SELF, [&] {
    TBitmap32 b;
    const TLoadResult r = LoadPicture(file, b);
    if (!r.Ok || r.Damaged || b.Width() != 12000) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(b.Bits());
  });
}
BENCHMARK(BM_JpegOpenLarge)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_JpegOpenLargeDjpeg(benchmark::State& state) {
  const QString& file = LargeJpegFile();
  CountProcessorTime(state, RUSAGE_CHILDREN, [&] {
    QProcess djpeg;
    djpeg.start(QStringLiteral("djpeg"), {QStringLiteral("-outfile"), QStringLiteral("/dev/null"), file});
    if (!djpeg.waitForFinished(-1) || djpeg.exitStatus() != QProcess::NormalExit || djpeg.exitCode() != 0)
      state.SkipWithError("djpeg failed (package libjpeg-turbo-progs)");
  });
}
BENCHMARK(BM_JpegOpenLargeDjpeg)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The photo (translucent pixels) blended over an opaque picture of the same size.
// 14 KB of a progressive grey file declaring 14000 x 14000: its DC scan holds a
// kilobyte, the top rows; forty AC scans of end-of-band runs follow it.
const QByteArray& SmallProgressiveJpeg() {
  static const QByteArray jpeg = [] {
    std::vector<test::TJpegScan> scans{{{0}, 0, 0, 0, 0, 1000}};
    for (int i = 0; i < 40; ++i) scans.push_back({{0}, 1, 63});
    return test::ProgressiveJpeg(14000, 14000, {0x11}, scans);
  }();
  return jpeg;
}

void BM_SmallProgressiveJpegLoad(benchmark::State& state) {
  const QByteArray& jpeg = SmallProgressiveJpeg();
  for (auto _ : state) {
    TBitmap32 b;
    const TLoadResult r = LoadPictureFromMemory(jpeg, b);
    if (!r.Ok || !r.Damaged) state.SkipWithError("not opened as damaged");
    benchmark::DoNotOptimize(b.Bits());
  }
}
BENCHMARK(BM_SmallProgressiveJpegLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: djpeg of the same file, written to nothing.
void BM_SmallProgressiveJpegDjpeg(benchmark::State& state) {
  QTemporaryFile file(QDir::tempPath() + QStringLiteral("/zant-bench-XXXXXX.jpg"));
  if (!file.open() || file.write(SmallProgressiveJpeg()) != SmallProgressiveJpeg().size() || !file.flush()) {
    state.SkipWithError("the file could not be written");
    return;
  }
  for (auto _ : state) {
    QProcess djpeg;
    djpeg.start(QStringLiteral("djpeg"), {QStringLiteral("-outfile"), QStringLiteral("/dev/null"), file.fileName()});
    // It ends with 2 when the file warned, as this one does.
    if (!djpeg.waitForFinished(-1) || djpeg.exitStatus() != QProcess::NormalExit || djpeg.exitCode() > 2)
      state.SkipWithError("djpeg failed (package libjpeg-turbo-progs)");
  }
}
BENCHMARK(BM_SmallProgressiveJpegDjpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- JPEG 2000: the photo as opj_compress writes it (20:1), in one tile (arg 0) and in
// tiles of 512 (arg 1), opened from the file through the picture-file layer, beside
// opj_decompress of the same file in the same run, compared by processor time
// (opj_decompress also writes the picture out as PPM into a temporary folder, a few tens
// of milliseconds of its time). Target: within 1.2x opj_decompress's processor time.
// One shared machine (load about 40 on 8 cores), interleaved, three repetitions of three:
// one tile 2.07 s against 1.99 s (1.04x), tiles of 512 2.07 s against 2.39 s (0.87x).
const QString& Jpeg2000File(int tiled) {
  static QTemporaryDir dir;
  static QString files[2];
  QString& file = files[tiled];
  if (file.isEmpty())
    file = bench::WriteJpeg2000(Photo(), dir.path(), tiled ? "tiled.j2k" : "photo.jp2", tiled ? 512 : 0);
  if (file.isEmpty()) qFatal("opj_compress could not write the benchmark photo");
  return file;
}

void BM_Jpeg2000Load(benchmark::State& state) {
  const QString& file = Jpeg2000File(int(state.range(0)));
  TBitmap32 b;
  for (auto _ : state) {
    const double cpu = bench::CpuMilliseconds(RUSAGE_SELF);
    const TLoadResult r = LoadPicture(file, b);
    if (!r.Ok) state.SkipWithError("load failed");
    state.counters["cpu_ms"] = bench::CpuMilliseconds(RUSAGE_SELF) - cpu;
    benchmark::DoNotOptimize(b.Bits());
  }
}
BENCHMARK(BM_Jpeg2000Load)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Jpeg2000OpjDecompress(benchmark::State& state) {
  const QString& file = Jpeg2000File(int(state.range(0)));
  QTemporaryDir out;
  for (auto _ : state) {
    const double cpu = bench::CpuMilliseconds(RUSAGE_CHILDREN);
    QProcess p;
    p.start("opj_decompress", {"-i", file, "-o", out.path() + "/out.ppm"});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
      state.SkipWithError("opj_decompress failed");
    state.counters["cpu_ms"] = bench::CpuMilliseconds(RUSAGE_CHILDREN) - cpu;
  }
}
BENCHMARK(BM_Jpeg2000OpjDecompress)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_DrawBlend(benchmark::State& state) {
  TBitmap32 source(Photo());
  source.DrawMode = TDrawMode::dmBlend;
  source.MasterAlpha = 200;
  TBitmap32 target(kWidth, kHeight);
  target.Clear(Color32(40, 80, 120));
  for (auto _ : state) {
    source.DrawTo(target, 0, 0);
    benchmark::DoNotOptimize(target.Bits());
  }
}
BENCHMARK(BM_DrawBlend)->Unit(benchmark::kMillisecond)->UseRealTime();

// The photo stretched onto a 3000 x 2250 target with each resampler (arg: the kind).
void BM_Stretch(benchmark::State& state) {
  TBitmap32 source(Photo());
  source.Resampler = static_cast<TResamplerKind>(state.range(0));
  TBitmap32 target(3000, 2250);
  for (auto _ : state) {
    source.DrawTo(target, TRect{0, 0, 3000, 2250});
    benchmark::DoNotOptimize(target.Bits());
  }
  static const char* const kNames[] = {"nearest", "linear", "bicubic"};
  state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_Stretch)
    ->Arg(int(TResamplerKind::Nearest))
    ->Arg(int(TResamplerKind::Linear))
    ->Arg(int(TResamplerKind::Bicubic))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
