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

#include "Dialogs.h"
#include "PictureFile.h"
#include "frmMain.h"

namespace {

using namespace zant;

constexpr int kPhotos = 50;

// One 4000 x 3000 photo with detail everywhere, written kPhotos times under other names.
QStringList MakePhotos(const QString& folder) {
  TBitmap32 photo(4000, 3000);
  for (int y = 0; y < photo.Height(); ++y) {
    TColor32* row = photo.ScanLine(y);
    for (int x = 0; x < photo.Width(); ++x)
      row[x] = Color32(uint8_t(x * 7 + y), uint8_t((x ^ y) + y / 5), uint8_t(x / 3 + y * 2));
  }
  QByteArray jpeg;
  EncodePicture(photo, TPictureFormat::Jpeg, jpeg, TSaveOptions{90});
  QStringList paths;
  for (int i = 0; i < kPhotos; ++i) {
    const QString path = folder + QStringLiteral("/photo%1.jpg").arg(i, 2, 10, QChar('0'));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(jpeg);
    paths << path;
  }
  return paths;
}

void BM_MovieOf50Photos(benchmark::State& state) {
  QTemporaryDir work;
  qputenv("ZANT_TEMP_DIR", (work.path() + "/temp").toUtf8());
  QDir().mkpath(work.path() + "/temp");
  const QStringList photos = MakePhotos(work.path());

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

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
