// One full-HD frame of a picture transition (the slide viewer draws one every 15 ms), and
// one frame of the page-turning viewer's perspective page, each beside the plain work of
// the same size measured in the same run: copying the frame, and stretching the page.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "BenchSupport.h"
#include "ProjectiveTransform.h"
#include "uTransitionEffects.h"

namespace {

using namespace zant;

const TBitmap32& From() {
  static const TBitmap32 b = bench::MakePhoto(1920, 1080, 1, 4);
  return b;
}
const TBitmap32& To() {
  static const TBitmap32 b = bench::MakePhoto(1920, 1080, 2, 4);
  return b;
}

void BM_CopyFrame(benchmark::State& state) {
  TBitmap32 dest(1920, 1080);
  for (auto _ : state) {
    std::copy_n(To().Bits(), 1920 * 1080, dest.Bits());
    benchmark::DoNotOptimize(dest.Bits());
  }
}
BENCHMARK(BM_CopyFrame)->Unit(benchmark::kMillisecond);

// Effects of several families: the cross-fade (3), a push (5), the four-way unfold (29), a
// soft wipe (27) and two mask effects further on (100, 120).
void BM_TransitionFrame(benchmark::State& state) {
  TBitmap32 dest;
  for (auto _ : state) {
    RenderTransition(int(state.range(0)), From(), To(), 500, dest);
    benchmark::DoNotOptimize(dest.Bits());
  }
}
BENCHMARK(BM_TransitionFrame)->Arg(3)->Arg(5)->Arg(29)->Arg(27)->Arg(100)->Arg(120)->Unit(benchmark::kMillisecond);

void BM_StretchPage(benchmark::State& state) {
  TBitmap32 page(935, 980), dest(935, 1150);
  page.Clear(clWhite32);
  for (auto _ : state) {
    page.DrawTo(dest, Rect(0, 85, 935, 1065));
    benchmark::DoNotOptimize(dest.Bits());
  }
}
BENCHMARK(BM_StretchPage)->Unit(benchmark::kMillisecond);

void BM_PerspectivePage(benchmark::State& state) {
  TBitmap32 page(935, 980), dest(935, 1150);
  page.Clear(clWhite32);
  TProjectiveTransformation t;
  t.SrcRect = FloatRect(0, 0, 934, 979);
  t.X0 = 0; t.Y0 = 168; t.X1 = 700; t.Y1 = 60; t.X2 = 700; t.Y2 = 1040; t.X3 = 0; t.Y3 = 1148;
  for (auto _ : state) {
    Transform(dest, page, t);
    benchmark::DoNotOptimize(dest.Bits());
  }
}
BENCHMARK(BM_PerspectivePage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
