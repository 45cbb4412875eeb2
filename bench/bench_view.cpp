// Full repaints of the image view as the editor uses it: a 4000 x 3000 canvas with ten
// layers, seen through a 1920 x 1080 view over a checkerboard. Eight photo layers of
// 1200 x 900 (blended, linear resampler, as the editor loads photos): five at their own
// size and opaque, two made translucent, one resized from a 2400 x 1800 picture; over
// them the canvas-sized key-colour layers of the painter and the shape preview.
// Target: at most 20 ms per repaint.
#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include "ImageView.h"

namespace {

using namespace zant;

void Checkerboard(TBitmap32& buffer, uint32_t) {
  for (int j = 0; j <= buffer.Height() / 13; ++j)
    for (int i = 0; i <= buffer.Width() / 13; ++i)
      buffer.FillRect(i * 13, j * 13, i * 13 + 13, j * 13 + 13, (i + j) % 2 == 0 ? 0xFFBEBEBEu : 0xFFEFEFEFu);
}

void Fill(TBitmap32& b, int seed) {
  for (int y = 0; y < b.Height(); ++y) {
    TColor32* row = b.ScanLine(y);
    for (int x = 0; x < b.Width(); ++x) row[x] = Color32(uint8_t(x + seed), uint8_t(y * 3), uint8_t(x ^ y), 255);
  }
}

void SetUpEditorView(TImgView32& view) {
  view.resize(1920, 1080);
  view.SetScrollBars(TScrollBarVisibility::svHidden);
  view.OnPaintStage = Checkerboard;
  view.Bitmap.SetSize(4000, 3000);
  Fill(view.Bitmap, 0);
  view.Changed();
  for (int i = 0; i < 8; ++i) {
    auto* photo = new TBitmapLayer(&view.Layers);
    const bool resized = i == 4;
    photo->Bitmap.SetSize(resized ? 2400 : 1200, resized ? 1800 : 900);
    Fill(photo->Bitmap, i * 31);
    photo->Bitmap.DrawMode = TDrawMode::dmBlend;
    photo->Bitmap.MasterAlpha = (i == 2 || i == 5) ? 160 : 255;
    photo->Bitmap.Resampler = TResamplerKind::Linear;
    photo->SetScaled(true);
    const double x = 200 + i * 350, y = 150 + i * 250;
    photo->SetLocation(FloatRect(x, y, x + 1200, y + 900));
  }
  for (int i = 0; i < 2; ++i) {  // painter strokes and shape preview
    auto* keyed = new TBitmapLayer(&view.Layers);
    keyed->Bitmap.SetSize(4000, 3000);
    keyed->Bitmap.Clear(clFuchsia32);
    keyed->Bitmap.FillRect(1000, 1000, 1200, 1100, clBlack32);
    keyed->Bitmap.DrawMode = TDrawMode::dmTransparent;
    keyed->Bitmap.OuterColor = clFuchsia32;
    keyed->SetScaled(true);
    keyed->SetLocation(FloatRect(0, 0, 4000, 3000));
  }
}

void BM_ViewRepaint(benchmark::State& state) {
  TImgView32 view;
  SetUpEditorView(view);
  view.SetScale(double(state.range(0)) / 100);
  view.SetScrollPos(1000, 900);
  QImage screen(1920, 1080, QImage::Format_RGB32);
  for (auto _ : state) {
    view.render(&screen);
    benchmark::DoNotOptimize(screen.constBits());
  }
  state.SetLabel("scale " + std::to_string(state.range(0)) + "%");
}
BENCHMARK(BM_ViewRepaint)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zant::bench::RunWidgetBenchmarks(argc, argv); }
