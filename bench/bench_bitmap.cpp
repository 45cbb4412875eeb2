// The pieces of an image view repaint, one at a time: layers drawn at their own size
// (opaque, translucent, with soft edges), the canvas-sized key-colour layers of the
// painter and the shape preview, and resized layers through each resampler. Sizes are
// the editor's: a 1920 x 1080 view, 1200 x 900 photos, a 4000 x 3000 canvas; and the
// part of a large photo a story page shows.
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "Bitmap32.h"

namespace {

using namespace zant;

void Fill(TBitmap32& b, int seed) {
  for (int y = 0; y < b.Height(); ++y) {
    TColor32* row = b.ScanLine(y);
    for (int x = 0; x < b.Width(); ++x) row[x] = Color32(uint8_t(x + seed), uint8_t(y * 3), uint8_t(x ^ y), 255);
  }
}

TBitmap32 View() {
  TBitmap32 view(1920, 1080);
  Fill(view, 99);
  return view;
}

// A 1200 x 900 layer blended at its own size. Arg: 0 opaque, 1 master alpha 160,
// 2 pixel alpha falling off towards the edges (a soft-edged photo).
void BM_BlendLayer(benchmark::State& state) {
  TBitmap32 layer(1200, 900);
  Fill(layer, 31);
  layer.DrawMode = TDrawMode::dmBlend;
  if (state.range(0) == 1) layer.MasterAlpha = 160;
  if (state.range(0) == 2) {
    for (int y = 0; y < layer.Height(); ++y)
      for (int x = 0; x < layer.Width(); ++x) {
        const int edge = std::min(std::min(x, layer.Width() - 1 - x), std::min(y, layer.Height() - 1 - y));
        layer.SetPixel(x, y, SetAlpha(layer.Pixel(x, y), uint8_t(std::min(edge * 2, 255))));
      }
  }
  TBitmap32 view = View();
  for (auto _ : state) {
    layer.DrawTo(view, 300, 100);
    benchmark::DoNotOptimize(view.Bits());
  }
  static const char* const kNames[] = {"opaque", "master alpha 160", "soft edges"};
  state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_BlendLayer)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The painter's 4000 x 3000 key-colour layer with one stroke, seen through the view.
// Arg: the view scale in percent.
void BM_KeyColourLayer(benchmark::State& state) {
  TBitmap32 layer(4000, 3000);
  layer.Clear(clFuchsia32);
  layer.FillRect(1000, 1000, 1200, 1100, clBlack32);
  layer.DrawMode = TDrawMode::dmTransparent;
  layer.OuterColor = clFuchsia32;
  TBitmap32 view = View();
  const double scale = double(state.range(0)) / 100;
  const TFloatRect dst{-900 * scale, -800 * scale, (4000 - 900) * scale, (3000 - 800) * scale};
  for (auto _ : state) {
    if (state.range(0) == 100) {
      layer.DrawTo(view, 0, 0, TRect{900, 800, 900 + 1920, 800 + 1080});
    } else {
      layer.DrawTo(view, dst, view.BoundsRect());
    }
    benchmark::DoNotOptimize(view.Bits());
  }
  state.SetLabel("scale " + std::to_string(state.range(0)) + "%");
}
BENCHMARK(BM_KeyColourLayer)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);

// A blended layer resized into the view. Args: resampler kind, source side in percent
// of the shown 1200 x 900 (200: a 2400 x 1800 photo shown at half size; 25: a
// 300 x 225 picture enlarged four times), and master alpha.
void BM_ResizedLayer(benchmark::State& state) {
  const int percent = int(state.range(1));
  TBitmap32 layer(1200 * percent / 100, 900 * percent / 100);
  Fill(layer, 7);
  layer.DrawMode = TDrawMode::dmBlend;
  layer.Resampler = static_cast<TResamplerKind>(state.range(0));
  layer.MasterAlpha = uint8_t(state.range(2));
  TBitmap32 view = View();
  for (auto _ : state) {
    layer.DrawTo(view, TFloatRect{300.5, 100.25, 1500.5, 1000.25}, view.BoundsRect());
    benchmark::DoNotOptimize(view.Bits());
  }
  static const char* const kNames[] = {"nearest", "linear", "bicubic"};
  state.SetLabel(std::string(kNames[state.range(0)]) + " from " + std::to_string(percent) + "%, alpha " +
                 std::to_string(state.range(2)));
}
BENCHMARK(BM_ResizedLayer)
    ->Args({int(TResamplerKind::Linear), 200, 255})
    ->Args({int(TResamplerKind::Linear), 400, 255})
    ->Args({int(TResamplerKind::Linear), 25, 255})
    ->Args({int(TResamplerKind::Linear), 200, 160})
    ->Args({int(TResamplerKind::Nearest), 400, 255})
    ->Args({int(TResamplerKind::Bicubic), 200, 255})
    ->Args({int(TResamplerKind::Bicubic), 25, 255})
    ->Unit(benchmark::kMillisecond);

// The part of a 12000 x 9000 photo a story page's area shows (its middle, cut to the
// area's shape), drawn into a 1000 x 750 area of the view as each repaint does, against
// Qt's smooth drawing of the same part of the same pixels.
constexpr int kLargeW = 12000, kLargeH = 9000;
const TRect kLargePart{500, 400, 11500, 8650};
const TRect kShownArea{300, 100, 1300, 850};

void BM_PartOfALargePhoto(benchmark::State& state) {
  TBitmap32 photo(kLargeW, kLargeH);
  Fill(photo, 3);
  photo.DrawMode = TDrawMode::dmOpaque;
  photo.Resampler = TResamplerKind::Linear;
  TBitmap32 view = View();
  for (auto _ : state) {
    photo.DrawTo(view, kShownArea, kLargePart);
    benchmark::DoNotOptimize(view.Bits());
  }
}
BENCHMARK(BM_PartOfALargePhoto)->Unit(benchmark::kMillisecond);

void BM_PartOfALargePhotoQt(benchmark::State& state) {
  QImage photo(kLargeW, kLargeH, QImage::Format_RGB32);
  for (int y = 0; y < kLargeH; ++y) {
    auto* row = reinterpret_cast<TColor32*>(photo.scanLine(y));
    for (int x = 0; x < kLargeW; ++x) row[x] = Color32(uint8_t(x + 3), uint8_t(y * 3), uint8_t(x ^ y), 255);
  }
  QImage view(1920, 1080, QImage::Format_RGB32);
  view.fill(Qt::gray);
  for (auto _ : state) {
    QPainter painter(&view);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(kShownArea.Left, kShownArea.Top, kShownArea.Width(), kShownArea.Height()), photo,
                      QRectF(kLargePart.Left, kLargePart.Top, kLargePart.Width(), kLargePart.Height()));
    painter.end();
    benchmark::DoNotOptimize(view.constBits());
  }
}
BENCHMARK(BM_PartOfALargePhotoQt)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
