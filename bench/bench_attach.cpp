// Joining 20 camera photos of 4000 x 3000 (JPEG) into one grid page as the photo attach
// program does: loading every photo at full size, laying the page out with five columns
// of 1000 x 750 cells ("기준크기에 맞춤", paper full), drawing it and saving it as one JPEG.
// The reference is ImageMagick's montage over the same files in the same run, letting its
// JPEG decoder shrink the photos while reading (jpeg:size): decoding all 20 at full size
// exceeds the resource limits of ImageMagick's default policy. Reports seconds per page.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include "Layers.h"
#include "uAttachPage.h"

namespace {

using namespace zant;

constexpr int kPhotos = 20;
constexpr int kColumns = 5;

struct TBenchPhotos {
  QTemporaryDir dir;
  QStringList files;
  TBenchPhotos() { files = bench::WriteJpegCopies(bench::Photo(), dir.path(), "photo", kPhotos); }
};

const TBenchPhotos& Photos() {
  static const TBenchPhotos photos;
  return photos;
}

void BM_AttachGridOf20Photos(benchmark::State& state) {
  const TBenchPhotos& photos = Photos();
  const QString out = photos.dir.path() + "/page.jpg";
  for (auto _ : state) {
    attach::TAttachPage page;
    page.Settings.PageMode = attach::pmGrid;
    page.Settings.SizeMode = attach::smStandard;
    page.Settings.StandardWidth = 1000;
    page.Settings.StandardHeight = 750;
    page.Settings.Columns = kColumns;
    page.SetFillMode(attach::fmPaperFull);
    for (const QString& file : photos.files)
      if (!page.AddPhoto(file, nullptr)) state.SkipWithError("a photo did not load");
    if (!page.LayoutPage(true, nullptr, nullptr) || !page.SavePage(out, nullptr)) state.SkipWithError("no page");
  }
  state.counters["s/page"] = benchmark::Counter(double(state.iterations()),
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AttachGridOf20Photos)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void BM_MontageShrinkOnRead(benchmark::State& state) {
  const TBenchPhotos& photos = Photos();
  QStringList args{"-define", "jpeg:size=1000x750"};
  args << photos.files << "-tile" << QString("%1x").arg(kColumns) << "-geometry" << "1000x750^+5+5"
       << "-gravity" << "center" << "-extent" << "1000x750" << "-quality" << "80"
       << photos.dir.path() + "/montage.jpg";
  for (auto _ : state) {
    QProcess montage;
    montage.start("/usr/bin/montage", args);
    if (!montage.waitForFinished(600000) || montage.exitCode() != 0)
      state.SkipWithError(("montage failed: " + montage.readAllStandardError().left(200)).constData());
  }
  state.counters["s/page"] = benchmark::Counter(double(state.iterations()),
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MontageShrinkOnRead)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void BM_AttachLoadOnly(benchmark::State& state) {
  const TBenchPhotos& photos = Photos();
  for (auto _ : state) {
    attach::TAttachPage page;
    for (const QString& file : photos.files) page.AddPhoto(file, nullptr);
  }
}
BENCHMARK(BM_AttachLoadOnly)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
