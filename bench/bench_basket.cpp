// Opening camera photos into the editor's basket: 50 JPEGs of 4000 x 3000 read small,
// fitted into 55 x 55 thumbnails and shown in the strip, through the open command with
// scripted dialogs. Reports photos per second (one thread).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "Dialogs.h"
#include "PictureFile.h"
#include "frmBasket.h"

namespace {

using namespace zant;

constexpr int kPhotos = 50;

// One 4000 x 3000 photo with detail everywhere, written kPhotos times under other names.
QStringList MakePhotos(const QString& folder) {
  TBitmap32 photo(4000, 3000);
  for (int y = 0; y < photo.Height(); ++y) {
    TColor32* row = photo.ScanLine(y);
    for (int x = 0; x < photo.Width(); ++x)
      row[x] = Color32(uint8_t(x * 5 + y), uint8_t((x ^ y) + y / 3), uint8_t(x / 2 + y * 3));
  }
  QByteArray jpeg;
  EncodePicture(photo, TPictureFormat::Jpeg, jpeg, TSaveOptions{90});
  QStringList paths;
  for (int i = 0; i < kPhotos; ++i) {
    const QString path = folder + QStringLiteral("/camera%1.jpg").arg(i, 2, 10, QChar('0'));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(jpeg);
    paths << path;
  }
  return paths;
}

void BM_Open50CameraPhotos(benchmark::State& state) {
  QTemporaryDir work;
  qputenv("XDG_DATA_HOME", (work.path() + "/data").toUtf8());
  const QStringList photos = MakePhotos(work.path());

  TScopedDialogs dialogs;
  editor::TBasketForm basket;
  basket.resize(663, 84);
  basket.show();
  for (auto _ : state) {
    dialogs.script.openAnswers.push_back(photos);
    basket.actOpenOriginal->trigger();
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

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
