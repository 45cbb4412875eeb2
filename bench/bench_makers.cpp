// The editor's GIF and video makers over 20 camera photos (4000 x 3000 JPEG) at
// 640 x 480: the GIF with a transition per photo (eleven frames each), the video at the
// page's default 3 seconds per photo in silence. Reports seconds per photo.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "uMakeAnimatedGif.h"
#include "uMakePhotoToVideo.h"

namespace {

using namespace zant;

constexpr int kPhotos = 20;

void ReportSecondsPerPhoto(benchmark::State& state, double seconds) {
  state.counters["s/photo"] = seconds / double(kPhotos) / double(state.iterations());
}

void BM_AnimatedGifOf20Photos(benchmark::State& state) {
  QTemporaryDir work;
  const QStringList photos = bench::WriteJpegCopies(bench::Photo(), work.path(), "photo", kPhotos);
  TGifJob job;
  job.FileName = work.path() + "/show.gif";
  job.Width = 640;
  job.Height = 480;
  job.Transition = TTransitionChoice::PushRight;  // every photo gets its ten in-between frames
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!MakeAnimatedGif(photos, job).Ok) state.SkipWithError("the GIF was not made");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  ReportSecondsPerPhoto(state, seconds);
}
BENCHMARK(BM_AnimatedGifOf20Photos)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_VideoOf20Photos(benchmark::State& state) {
  QTemporaryDir work;
  const QStringList photos = bench::WriteJpegCopies(bench::Photo(), work.path(), "photo", kPhotos);
  double seconds = 0;
  for (auto _ : state) {
    TMakePhotoToVideo maker;
    maker.Setup(work.path() + "/show.flv", true, 640, 480, 700, 3, false, 3, nullptr);
    const auto start = std::chrono::steady_clock::now();
    if (!maker.Execute(photos, {})) state.SkipWithError("the video was not made");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  ReportSecondsPerPhoto(state, seconds);
}
BENCHMARK(BM_VideoOf20Photos)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return zant::bench::RunWidgetBenchmarks(argc, argv); }
