// What a user of the editor waits for on camera photos of 12 and 24 MP (the argument):
// a click on a basket photo until the canvas shows it, a switch between two photos with
// a few layers each, the filter dialog opening with its preview, a blur applied, the
// curves opening, one curves drag until the canvas shows it, the warping window opening,
// a save as JPEG, and noise reduction on a 3 MP photo. The windows are the real ones on
// the offscreen platform; a wait ends when the window the user looks at has painted.
//
// Each wait is reported with a counter ratio_<wait>: its time over libjpeg-turbo's own
// decode of the same JPEG file (read from disk into a BGRA buffer allocated once),
// measured in the same run. Targets: every ratio at most 2.0, open and switch at most 1.5
// (noise reduction is measured, not held to one). The photos are made once per run with
// the detail of a camera photo (textures at several scales, hard edges and sensor grain),
// so the JPEG carries as much to decode as a camera's file of that size.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QSlider>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <jpeglib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "BenchSupport.h"
#include "EditorDecorations.h"
#include "Dialogs.h"
#include "EditorWindows.h"
#include "GimpCurvesDlg.h"
#include "ImageView.h"
#include "PictureFile.h"
#include "frmBasket.h"
#include "editor/app/frmEditor.h"
#include "frmWarping.h"
#include "uPhotoLayer.h"
#include "uPictureFiles.h"
#include "Bitmap32.h"

namespace {

using namespace zant;
using namespace zant::editor;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// One photo size of the run: its JPEG bytes, a file of them and the reference decode.
struct TPhotoCase {
  int width = 0, height = 0;
  QByteArray jpeg;
  QString file;
  double referenceSeconds = 0;
};

QTemporaryDir& WorkFolder() {
  static QTemporaryDir folder;
  return folder;
}

// libjpeg-turbo alone: the file read and decoded to BGRA into pixels.
bool ReferenceDecode(const QString& file, std::vector<unsigned char>& pixels) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray data = f.readAll();
  jpeg_decompress_struct info;
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()), data.size());
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&info);
  const size_t stride = size_t(info.output_width) * 4;
  pixels.resize(stride * info.output_height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[8];
    const unsigned n = std::min(8u, info.output_height - info.output_scanline);
    for (unsigned i = 0; i < n; ++i) rows[i] = pixels.data() + stride * (info.output_scanline + i);
    jpeg_read_scanlines(&info, rows, n);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

// The median of seven reference decodes (the buffer allocated by a first, untimed one).
double MeasureReference(const QString& file) {
  std::vector<unsigned char> pixels;
  ReferenceDecode(file, pixels);
  std::vector<double> times;
  for (int i = 0; i < 7; ++i) {
    const auto start = Clock::now();
    ReferenceDecode(file, pixels);
    times.push_back(Seconds(start));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// count files holding the photo's JPEG bytes, named apart so each is a new file.
QStringList PhotoFiles(const TPhotoCase& c, const QString& prefix, int count) {
  QStringList paths;
  for (int i = 0; i < count; ++i) {
    const QString path = WorkFolder().path() + QStringLiteral("/%1%2x%3_%4.jpg").arg(prefix).arg(c.width).arg(c.height).arg(i);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(c.jpeg);
    paths << path;
  }
  return paths;
}

// Megapixels -> the photo of that size, made, written and measured once per run.
const TPhotoCase& PhotoCase(int megapixels) {
  static std::map<int, TPhotoCase> cases;
  auto it = cases.find(megapixels);
  if (it != cases.end()) return it->second;
  TPhotoCase c;
  switch (megapixels) {
    case 3: c.width = 2000, c.height = 1500; break;
    case 24: c.width = 6000, c.height = 4000; break;
    default: c.width = 4000, c.height = 3000; break;
  }
  const TBitmap32 photo = bench::MakeCameraPhoto(c.width, c.height, uint32_t(megapixels));
  TSaveOptions options;
  options.Quality = 92;
  if (!EncodePicture(photo, TPictureFormat::Jpeg, c.jpeg, options)) qFatal("the benchmark photo could not be encoded");
  c.file = PhotoFiles(c, QStringLiteral("reference"), 1).first();
  c.referenceSeconds = MeasureReference(c.file);
  return cases.emplace(megapixels, std::move(c)).first->second;
}

// Counts the paint events of one widget.
class TPaintCounter : public QObject {
 public:
  explicit TPaintCounter(QWidget* widget) : FWidget(widget) { widget->installEventFilter(this); }
  ~TPaintCounter() override {
    if (FWidget) FWidget->removeEventFilter(this);
  }
  int Count() const { return FCount; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++FCount;
    return false;
  }

 private:
  QPointer<QWidget> FWidget;
  int FCount = 0;
};

// Runs the event loop until widget has painted once more than before (a widget nobody
// asked to repaint is asked to).
void WaitForPaint(QWidget* widget, TPaintCounter& counter, int before) {
  for (int round = 0; counter.Count() == before; ++round) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (counter.Count() == before && round > 0) widget->update();
    if (round > 1000) break;
  }
}

// The editor and its basket as the main window holds them, on a 1280 x 800 screen.
struct TEditorSession {
  TScopedDialogs dialogs;
  TEditorForm form;
  TBasketForm basket;
  // The canvas view, found once: the editor keeps its controls to itself.
  TImgView32* view = form.findChild<TImgView32*>(QStringLiteral("imgEditorView"));
  TPaintCounter paints{view};

  TEditorSession() {
    form.resize(1280, 720);
    form.show();
    basket.resize(1280, 84);
    basket.show();
    form.SetPhotoRecords(&basket);
    basket.SetCanvas(&form);
    InstallCurvesWindow(form.Windows());
    InstallWarpingWindow(form.Windows());
  }
  ~TEditorSession() {
    basket.SetCanvas(nullptr);
    form.SetPhotoRecords(nullptr);
  }
  // Picks photo index as a click on its thumbnail does and waits for the canvas.
  void Pick(int index) {
    const int before = paints.Count();
    basket.SelectPhoto(index);
    basket.HighlightThumbnail(index);
    WaitForPaint(view, paints, before);
  }
  // Selects the photo layer, as a click on it does.
  bool SelectPhotoLayer() {
    if (form.Document().ImageLayers().empty()) return false;
    form.SelectLayer(form.Document().ImageLayers().front());
    return form.SelectedImageLayer() != nullptr;
  }
  void WaitForCanvas(int before) { WaitForPaint(view, paints, before); }
};

// A session showing one photo of the case, its photo layer selected.
bool OpenOne(TEditorSession& s, const TPhotoCase& c, const QString& prefix) {
  const QStringList files = PhotoFiles(c, prefix, 1);
  if (s.basket.AddFiles(files) != 1) return false;
  s.Pick(0);
  return s.SelectPhotoLayer();
}

void Report(benchmark::State& state, const char* wait, const TPhotoCase& c, double totalSeconds, int64_t count) {
  if (count <= 0 || c.referenceSeconds <= 0) return;
  state.counters[std::string("ratio_") + wait] = totalSeconds / double(count) / c.referenceSeconds;
  state.counters["reference_ms"] = c.referenceSeconds * 1000;
  state.SetLabel(QStringLiteral("%1 x %2").arg(c.width).arg(c.height).toStdString());
}

// ---------------------------------------------------------------- the waits

void BM_ReferenceDecode(benchmark::State& state) {
  const TPhotoCase& c = PhotoCase(int(state.range(0)));
  std::vector<unsigned char> pixels;
  ReferenceDecode(c.file, pixels);  // the buffer is allocated outside the timing
  for (auto _ : state)
    if (!ReferenceDecode(c.file, pixels)) state.SkipWithError("no reference decode");
  state.counters["reference_ms"] = c.referenceSeconds * 1000;
}
BENCHMARK(BM_ReferenceDecode)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond)->UseRealTime();

// A click on a photo that has not been on the canvas before, until the canvas shows it.
void BM_OpenPhoto(benchmark::State& state) {
  const TPhotoCase& c = PhotoCase(int(state.range(0)));
  TEditorSession s;
  const int count = 6;
  if (s.basket.AddFiles(PhotoFiles(c, QStringLiteral("open"), count)) != count) state.SkipWithError("not added");
  s.Pick(0);
  int next = 1;
  double total = 0;
  for (auto _ : state) {
    if (next == count) {
      // Every photo has been shown: new files take their places.
      state.PauseTiming();
      s.basket.ClearItems();
      s.form.ForgetPhoto();
      s.basket.AddFiles(PhotoFiles(c, QStringLiteral("open"), count));
      next = 0;
      state.ResumeTiming();
    }
    const auto start = Clock::now();
    s.Pick(next++);
    const double t = Seconds(start);
    total += t;
    state.SetIterationTime(t);
  }
  if (s.form.Document().ImageLayers().size() != 1) state.SkipWithError("the photo was not shown");
  Report(state, "open", c, total, state.iterations());
}
BENCHMARK(BM_OpenPhoto)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond)->Iterations(6)->UseManualTime();

// Back and forth between two photos with five layers and a pen stroke each.
void BM_SwitchPhotos(benchmark::State& state) {
  const TPhotoCase& c = PhotoCase(int(state.range(0)));
  TEditorSession s;
  TBitmap32 small(300, 300);
  small.Clear(Color32(10, 200, 30));
  const QString picture = WorkFolder().path() + "/icon.bmp";
  if (!SaveBitmap32ByExt(small, picture, ".bmp")) state.SkipWithError("the icon was not written");
  if (s.basket.AddFiles(PhotoFiles(c, QStringLiteral("switch"), 2)) != 2) state.SkipWithError("not added");
  s.Pick(0);
  bench::AddDecorations(s.form, picture);
  s.Pick(1);
  bench::AddDecorations(s.form, picture);
  int next = 0;
  double total = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    s.Pick(next);
    const double t = Seconds(start);
    total += t;
    state.SetIterationTime(t);
    next = 1 - next;
  }
  if (s.form.Document().TextLayers().size() != 1 || s.form.Document().ImageLayers().size() != 1 ||
      !s.form.Document().HasStrokes())
    state.SkipWithError("a switch lost a layer");
  Report(state, "switch", c, total, state.iterations());
}
BENCHMARK(BM_SwitchPhotos)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

// Shows a modal dialog the scripted service was handed and waits until preview (a
// widget of it) has painted; the seconds since start go to *seconds.
void ShowAndWait(QDialog* dialog, const char* previewName, Clock::time_point start, double* seconds) {
  // Finding the preview is the bench's own step, not the window's: its time is left out.
  const Clock::time_point lookup = Clock::now();
  QWidget* preview = dialog->findChild<QWidget*>(QLatin1String(previewName));
  start += Clock::now() - lookup;
  if (!preview) {
    std::fprintf(stderr, "no control named %s in the dialog\n", previewName);
    std::abort();
  }
  TPaintCounter counter(preview);
  dialog->show();
  WaitForPaint(preview, counter, 0);
  *seconds = Seconds(start);
}

// The blur's filter dialog, from the menu command until its preview is shown.
void BM_FilterDialogOpen(benchmark::State& state) {
  const TPhotoCase& c = PhotoCase(int(state.range(0)));
  TEditorSession s;
  if (!OpenOne(s, c, QStringLiteral("filter"))) state.SkipWithError("no photo");
  double total = 0;
  for (auto _ : state) {
    double t = 0;
    Clock::time_point start;
    s.dialogs.script.dialogHandlers.push_back([&](QDialog* d) {
      ShowAndWait(d, "imgFilterETC", start, &t);
      return int(QDialog::Rejected);
    });
    start = Clock::now();
    s.form.FilterEffect(TFilterKind::Blur);
    total += t;
    state.SetIterationTime(t);
  }
  Report(state, "filter_open", c, total, state.iterations());
}
BENCHMARK(BM_FilterDialogOpen)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// The blur at 5 applied with OK, until the canvas shows the blurred photo.
void BM_BlurApply(benchmark::State& state) {
  const TPhotoCase& c = PhotoCase(int(state.range(0)));
  TEditorSession s;
  if (!OpenOne(s, c, QStringLiteral("blur"))) state.SkipWithError("no photo");
  double total = 0;
  for (auto _ : state) {
    Clock::time_point start;
    s.dialogs.script.dialogHandlers.push_back([&](QDialog* d) {
      d->findChild<QSlider*>(QStringLiteral("tbarFilterEtc"))->setValue(5);
      start = Clock::now();  // OK pressed
      return int(QDialog::Accepted);
    });
    const int before = s.paints.Count();
    s.form.FilterEffect(TFilterKind::Blur);
    s.WaitForCanvas(before);
    const double t = Seconds(start);
    total += t;
    state.SetIterationTime(t);
  }
  Report(state, "blur_apply", c, total, state.iterations());
}
BENCHMARK(BM_BlurApply)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// The curves dialog, from the menu command until its graph is shown.
void BM_CurvesOpen(benchmark::State& state) {
  const TPhotoCase& c = PhotoCase(int(state.range(0)));
  TEditorSession s;
  if (!OpenOne(s, c, QStringLiteral("curves"))) state.SkipWithError("no photo");
  double total = 0;
  for (auto _ : state) {
    double t = 0;
    Clock::time_point start;
    s.dialogs.script.dialogHandlers.push_back([&](QDialog* d) {
      ShowAndWait(d, "img32Graph", start, &t);
      return int(QDialog::Rejected);
    });
    start = Clock::now();
    s.form.actCurveImageExecute();
    total += t;
    state.SetIterationTime(t);
  }
  Report(state, "curves_open", c, total, state.iterations());
}
BENCHMARK(BM_CurvesOpen)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// One drag of the value curve in the open curves dialog (press, move, release), until
// the canvas behind shows the photo through the new curve.
void BM_CurvesDrag(benchmark::State& state) {
  const TPhotoCase& c = PhotoCase(int(state.range(0)));
  TEditorSession s;
  if (!OpenOne(s, c, QStringLiteral("drag"))) state.SkipWithError("no photo");
  double total = 0;
  s.dialogs.script.dialogHandlers.push_back([&](QDialog* d) {
    auto* curves = static_cast<TfrmGimpCurves*>(d);
    double unused = 0;
    ShowAndWait(d, "img32Graph", Clock::now(), &unused);
    int step = 0;
    for (auto _ : state) {
      const int y = 100 + (step++ % 2) * 40;  // up and down again, so each drag changes the curve
      const int before = s.paints.Count();
      const auto start = Clock::now();
      curves->GraphMouseDown(131, 131);
      curves->GraphMouseMove(131, y);
      curves->GraphMouseUp();
      s.view->Changed();
      s.WaitForCanvas(before);
      const double t = Seconds(start);
      total += t;
      state.SetIterationTime(t);
    }
    return int(QDialog::Rejected);
  });
  s.form.actCurveImageExecute();
  Report(state, "curves_drag", c, total, state.iterations());
}
BENCHMARK(BM_CurvesDrag)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// The warping window, from the menu command until it shows the photo.
void BM_WarpingOpen(benchmark::State& state) {
  const TPhotoCase& c = PhotoCase(int(state.range(0)));
  TEditorSession s;
  if (!OpenOne(s, c, QStringLiteral("warp"))) state.SkipWithError("no photo");
  double total = 0;
  for (auto _ : state) {
    double t = 0;
    Clock::time_point start;
    s.dialogs.script.dialogHandlers.push_back([&](QDialog* d) {
      ShowAndWait(d, "imgWarpingView", start, &t);
      return int(QDialog::Rejected);
    });
    start = Clock::now();
    s.form.WarpSelectedPhoto();
    total += t;
    state.SetIterationTime(t);
  }
  Report(state, "warping_open", c, total, state.iterations());
}
BENCHMARK(BM_WarpingOpen)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// The basket's save of the photo shown as a JPEG file, from the save dialog's answer
// until the "saved" message.
void BM_SaveJpeg(benchmark::State& state) {
  const TPhotoCase& c = PhotoCase(int(state.range(0)));
  TEditorSession s;
  if (!OpenOne(s, c, QStringLiteral("save"))) state.SkipWithError("no photo");
  const QString target = WorkFolder().path() + QStringLiteral("/saved%1.jpg").arg(c.width);
  QAction* save = s.basket.findChild<QAction*>(QStringLiteral("actSave"));
  double total = 0;
  for (auto _ : state) {
    s.dialogs.script.saveAnswers.push_back(target);
    s.dialogs.script.shown.clear();
    const auto start = Clock::now();
    save->trigger();
    const double t = Seconds(start);
    total += t;
    state.SetIterationTime(t);
    if (s.dialogs.script.Messages() != QStringList{QStringLiteral("저장되었습니다.")}) state.SkipWithError("not saved");
  }
  Report(state, "save_jpeg", c, total, state.iterations());
}
BENCHMARK(BM_SaveJpeg)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// Noise reduction at radius 10 and threshold 10 on a 3 MP photo, from OK until the
// canvas shows the result. Measured, not held to a target.
void BM_NoiseReduction(benchmark::State& state) {
  const TPhotoCase& c = PhotoCase(3);
  TEditorSession s;
  if (!OpenOne(s, c, QStringLiteral("noise"))) state.SkipWithError("no photo");
  double total = 0;
  for (auto _ : state) {
    Clock::time_point start;
    s.dialogs.script.dialogHandlers.push_back([&](QDialog* d) {
      d->findChild<QSlider*>(QStringLiteral("tbarRadius"))->setValue(10);
      d->findChild<QSlider*>(QStringLiteral("tbarThreshold"))->setValue(10);
      start = Clock::now();
      return int(QDialog::Accepted);
    });
    const int before = s.paints.Count();
    s.form.NoiseReducerDialog();
    s.WaitForCanvas(before);
    const double t = Seconds(start);
    total += t;
    state.SetIterationTime(t);
  }
  Report(state, "noise_reduction", c, total, state.iterations());
}
BENCHMARK(BM_NoiseReduction)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  // Working copies and settings stay in the run's own folder.
  const QString root = WorkFolder().path();
  qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
  qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
  qputenv("ZANT_DOCUMENTS_DIR", (root + "/documents").toUtf8());
  qputenv("ZANT_TEMP_DIR", (root + "/temp").toUtf8());
  return zant::bench::RunWidgetBenchmarks(argc, argv);
}
