// Opening camera photos into the editor's basket: 50 JPEGs of 4000 x 3000 read small,
// fitted into 55 x 55 thumbnails and shown in the strip, through the open command with
// scripted dialogs. Reports photos per second (one thread).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include "Dialogs.h"
#include "PictureFile.h"
#include "frmBasket.h"

namespace {

using namespace zant;

constexpr int kPhotos = 50;


void BM_Open50CameraPhotos(benchmark::State& state) {
  QTemporaryDir work;
  qputenv("XDG_DATA_HOME", (work.path() + "/data").toUtf8());
  const QStringList photos = bench::WriteJpegCopies(bench::Photo(), work.path(), "camera", kPhotos);

  TScopedDialogs dialogs;
  editor::TBasketForm basket;
  basket.resize(663, 84);
  basket.show();
  for (auto _ : state) {
    dialogs.script.openAnswers.push_back(photos);
    basket.OpenCommand();
    QCoreApplication::processEvents();  // the strip painted with its thumbnails
    state.PauseTiming();
    if (basket.ItemCount() != kPhotos) state.SkipWithError("not every photo was added");
    basket.ClearItems();
    state.ResumeTiming();
  }
  state.counters["photos/s"] = benchmark::Counter(double(kPhotos) * double(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Open50CameraPhotos)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return zant::bench::RunWidgetBenchmarks(argc, argv); }
