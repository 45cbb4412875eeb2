// Switching the editor's canvas between two basket photos of 4000 x 3000, each with five
// layers (the photo, an icon, a text box, a balloon and a calendar): storing one photo's
// records and working copy, then rebuilding the other from its records. Reports the time
// of one switch. The photo layers hand their pixel memory on to the next photo's layers
// (fresh photo-sized memory is handed out by the system page by page, which costs more
// than decoding), and the picture of the photo left stays in memory while its working
// copy is written in the background, so the photo switched back to is not decoded.
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "EditorDecorations.h"
#include "Dialogs.h"
#include "ImageView.h"
#include "PictureFile.h"
#include "frmBasket.h"
#include "editor/app/frmEditor.h"
#include "uPhotoLayer.h"
#include "uPictureFiles.h"
#include "Bitmap32.h"

namespace {

using namespace zant;
using namespace zant::editor;

QString MakePhoto(const QString& path, uint8_t tint) {
  TBitmap32 photo(4000, 3000);
  for (int y = 0; y < photo.Height(); ++y) {
    TColor32* row = photo.ScanLine(y);
    for (int x = 0; x < photo.Width(); ++x) row[x] = Color32(uint8_t(x * 5 + y + tint), uint8_t((x ^ y) + y / 3), tint);
  }
  QByteArray jpeg;
  if (!EncodePicture(photo, TPictureFormat::Jpeg, jpeg, TSaveOptions{90})) qFatal("the benchmark photo could not be encoded");
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(jpeg);
  return path;
}

void BM_SwitchPhotosWithFiveLayers(benchmark::State& state) {
  QTemporaryDir work;
  qputenv("XDG_DATA_HOME", (work.path() + "/data").toUtf8());
  const QString a = MakePhoto(work.path() + "/a.jpg", 40);
  const QString b = MakePhoto(work.path() + "/b.jpg", 200);
  TBitmap32 small(300, 300);
  small.Clear(Color32(10, 200, 30));
  const QString picture = work.path() + "/icon.bmp";
  if (!SaveBitmap32ByExt(small, picture, ".bmp")) state.SkipWithError("the icon was not written");

  TScopedDialogs dialogs;
  TEditorForm form;
  form.resize(1280, 800);
  form.show();
  TBasketForm basket;
  form.SetPhotoRecords(&basket);
  basket.SetCanvas(&form);
  if (!basket.AddFile(a) || !basket.AddFile(b)) state.SkipWithError("not added");
  basket.SelectPhoto(0);
  bench::AddDecorations(form, picture);
  basket.SelectPhoto(1);
  bench::AddDecorations(form, picture);
  if (form.Document().IconLayers().size() != 1 || form.Document().ImageLayers().size() != 1) state.SkipWithError("canvas not built");

  int next = 0;
  for (auto _ : state) {
    basket.SelectPhoto(next);
    next = 1 - next;
  }
  if (form.Document().TextLayers().size() != 1) state.SkipWithError("a switch lost a layer");
  basket.SetCanvas(nullptr);
  form.SetPhotoRecords(nullptr);
}
BENCHMARK(BM_SwitchPhotosWithFiveLayers)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return zant::bench::RunWidgetBenchmarks(argc, argv); }
