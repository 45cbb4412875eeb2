// The batch editor's resize job over 100 camera-size photos (4000 x 3000 JPEG, quality
// 90) to a 1600-pixel long side at quality 90, beside ImageMagick's convert and
// vipsthumbnail on the same files in the same run; and saving a JPEG through the
// picture-file layer beside libjpeg-turbo's own compress of the same picture.
// Targets: the job faster per photo than vipsthumbnail and at least 3x faster than
// convert; a JPEG save at most 1.15x the reference compress. Memory stays flat: the
// job's peak resident size is reported before and after the run.
// ZANT_BENCH_PHOTOS overrides the number of photos (100).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <jpeglib.h>

#include "BenchSupport.h"
#include "PictureFile.h"
#include "uModifyThread.h"

namespace {

using namespace zant;

int PhotoCount() {
  const char* n = std::getenv("ZANT_BENCH_PHOTOS");
  return n ? std::max(1, std::atoi(n)) : 100;
}

struct Photos {
  QTemporaryDir dir;
  QStringList paths;
};

const Photos& SourcePhotos() {
  static Photos* photos = [] {
    auto* p = new Photos;
    p->paths = bench::WriteJpegCopies(bench::Photo(), p->dir.path(), QStringLiteral("photo"), PhotoCount());
    return p;
  }();
  return *photos;
}

double PeakRssMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1024.0;
}

void BM_BatchResizeJob(benchmark::State& state) {
  const Photos& photos = SourcePhotos();
  const double rssBefore = PeakRssMegabytes();
  for (auto _ : state) {
    QTemporaryDir out;
    std::vector<batch::TFileNameList> items;
    for (const QString& p : photos.paths) {
      batch::TFileNameList item = batch::MakeFileItem(p);
      item.FDstFolder = out.path() + "/";
      items.push_back(item);
    }
    batch::TBatchJob job;
    job.Kind = batch::TBatchJobKind::Resize;
    job.Files.FFileList = items;
    job.Resize = batch::TResizeOptions{batch::TResizeMode::OneSide, 100, 0, 0, batch::TResizeSide::Long, 1600,
                                       batch::TQuality::High};  // long side, high quality
    job.JpegQuality = 90;
    batch::TModifyThread worker(job);
    QElapsedTimer t;
    t.start();
    worker.Execute();
    state.counters["ms_per_photo"] = double(t.elapsed()) / photos.paths.size();
    if (worker.DoneCount() != photos.paths.size()) state.SkipWithError("photos failed");
  }
  state.counters["peak_rss_mb_before"] = rssBefore;
  state.counters["peak_rss_mb_after"] = PeakRssMegabytes();
}
BENCHMARK(BM_BatchResizeJob)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

bool Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void BM_VipsThumbnail(benchmark::State& state) {
  const Photos& photos = SourcePhotos();
  for (auto _ : state) {
    QTemporaryDir out;
    QElapsedTimer t;
    t.start();
    // One process for every file, as vipsthumbnail is used on a folder.
    QStringList args = photos.paths;
    args << "-s" << "1600" << "-o" << out.path() + "/%s.jpg[Q=90]";
    if (!Run("vipsthumbnail", args)) state.SkipWithError("vipsthumbnail failed (package libvips-tools)");
    state.counters["ms_per_photo"] = double(t.elapsed()) / photos.paths.size();
  }
}
BENCHMARK(BM_VipsThumbnail)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_ImageMagickConvert(benchmark::State& state) {
  const Photos& photos = SourcePhotos();
  // The program itself, not a shell wrapper that may stand in front of it on the path.
  const QString convert = QFileInfo::exists("/usr/bin/convert") ? "/usr/bin/convert" : "convert";
  for (auto _ : state) {
    QTemporaryDir out;
    QElapsedTimer t;
    t.start();
    for (const QString& p : photos.paths) {
      if (!Run(convert, {p, "-resize", "1600x1600", "-quality", "90", out.path() + "/" + QFileInfo(p).fileName()})) {
        state.SkipWithError("convert failed");
        break;
      }
    }
    state.counters["ms_per_photo"] = double(t.elapsed()) / photos.paths.size();
  }
}
BENCHMARK(BM_ImageMagickConvert)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// ---- JPEG save of a 1600 x 1200 picture at quality 90

const TBitmap32& SavePhoto() {
  static const TBitmap32 photo = bench::MakePhoto(1600, 1200, 11, 12);
  return photo;
}

void BM_JpegEncode(benchmark::State& state) {
  TSaveOptions options;
  options.Quality = 90;
  for (auto _ : state) {
    QByteArray data;
    if (!EncodePicture(SavePhoto(), TPictureFormat::Jpeg, data, options)) state.SkipWithError("encode failed");
    benchmark::DoNotOptimize(data.data());
  }
}
BENCHMARK(BM_JpegEncode)->Unit(benchmark::kMillisecond)->UseRealTime();

// libjpeg-turbo's own compress of photo's BGRX rows at quality 90, into whatever
// destination the caller gave info.
void CompressWithReference(jpeg_compress_struct& info, const TBitmap32& photo) {
  info.image_width = JDIMENSION(photo.Width());
  info.image_height = JDIMENSION(photo.Height());
  info.input_components = 4;
  info.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(photo.ScanLine(int32_t(info.next_scanline))));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
}

// The floor: libjpeg-turbo alone, BGRX rows into a buffer it need not grow.
void BM_JpegReferenceCompress(benchmark::State& state) {
  const TBitmap32& photo = SavePhoto();
  for (auto _ : state) {
    unsigned long size = 4 * 1024 * 1024;
    auto* buffer = static_cast<unsigned char*>(std::malloc(size));
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    CompressWithReference(info, photo);
    jpeg_destroy_compress(&info);
    benchmark::DoNotOptimize(buffer);
    std::free(buffer);
  }
}
BENCHMARK(BM_JpegReferenceCompress)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same compress written to a file and flushed to the disk, as a save must be.
void BM_JpegReferenceCompressToFile(benchmark::State& state) {
  const TBitmap32& photo = SavePhoto();
  QTemporaryDir dir;
  const QByteArray path = (dir.path() + "/reference.jpg").toLocal8Bit();
  for (auto _ : state) {
    FILE* f = std::fopen(path.constData(), "wb");
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f);
    CompressWithReference(info, photo);
    jpeg_destroy_compress(&info);
    std::fflush(f);
    fdatasync(fileno(f));
    std::fclose(f);
  }
}
BENCHMARK(BM_JpegReferenceCompressToFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// Through the picture-file layer: encoded, written beside the target, flushed, renamed.
void BM_JpegSaveFile(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/save.jpg";
  TSaveOptions options;
  options.Quality = 90;
  for (auto _ : state)
    if (!SavePicture(SavePhoto(), path, options)) state.SkipWithError("save failed");
}
BENCHMARK(BM_JpegSaveFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Widgets are not needed, but the worker draws text, which wants the application object.
int main(int argc, char** argv) { return zant::bench::RunWidgetBenchmarks(argc, argv); }
