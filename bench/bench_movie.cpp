// A slide show as the movie maker makes it: 50 camera photos of 4000 x 3000 (JPEG) into
// a 1024 x 768 movie at the default 3 seconds per photo, through the window's OK button
// with scripted dialogs: copying, thumbnails, fitting and the SWF writer. Reports photos
// per second.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include "Dialogs.h"
#include "PictureFile.h"
#include "movie/frmMain.h"

namespace {

using namespace zant;

constexpr int kPhotos = 50;


void BM_MovieOf50Photos(benchmark::State& state) {
  QTemporaryDir work;
  qputenv("ZANT_TEMP_DIR", (work.path() + "/temp").toUtf8());
  QDir().mkpath(work.path() + "/temp");
  const QStringList photos = bench::WriteJpegCopies(bench::Photo(), work.path(), "photo", kPhotos);

  TScopedDialogs dialogs;
  movie::TMainForm form;
  dialogs.script.openAnswers.push_back(photos);
  form.findChild<QPushButton*>("btnSelectFile")->click();
  form.findChild<QLineEdit*>("edtSwfWidth")->setText("1024");
  form.findChild<QLineEdit*>("edtSwfHeight")->setText("768");
  dialogs.script.saveAnswers.push_back(work.path() + "/show.swf");
  form.findChild<QPushButton*>("btnSwfSaveName")->click();

  for (auto _ : state) form.findChild<QPushButton*>("btnOk")->click();
  state.counters["photos/s"] = benchmark::Counter(double(kPhotos) * double(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MovieOf50Photos)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return zant::bench::RunWidgetBenchmarks(argc, argv); }
