// Rendering a frame around a full-size photo, as the batch editor does for every photo
// of a job: 4000 x 3000 with a 300 x 300 skin of 60-pixel pieces, edges repeated and
// stretched. Target: each at most twice the time of one full-size TBitmap32 copy
// measured in the same run (BM_Bitmap32Copy).
#include <benchmark/benchmark.h>

#include "uPhotoWorksToZFrame.h"

namespace {

using namespace zant;

TPhotoWorksToZFrame BenchFrame(int stretchMode) {
  TPhotoWorksToZFrame f;
  f.FLoaded = true;
  f.FFrameBitmap.SetSize(300, 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x) f.FFrameBitmap.SetPixel(x, y, Color32(uint8_t(x), uint8_t(y), uint8_t(x ^ y)));
  f.FUpLeft = f.FUpMid = f.FUpRight = {60, 60};
  f.FCtLeft = f.FCtRight = {60, 60};
  f.FBtLeft = f.FBtMid = f.FBtRight = {60, 60};
  f.FStretchMode = stretchMode;
  f.FPicDrawPt = {60, 60};
  f.FExtraSpace = {120, 120};
  return f;
}

void BM_Bitmap32Copy(benchmark::State& state) {
  TBitmap32 source(4000, 3000);
  source.Clear(0xFF336699u);
  for (auto _ : state) {
    TBitmap32 copy(source);
    benchmark::DoNotOptimize(copy.Bits());
  }
}
BENCHMARK(BM_Bitmap32Copy)->Unit(benchmark::kMillisecond);

void BM_MakeFrame(benchmark::State& state) {
  const TPhotoWorksToZFrame frame = BenchFrame(int(state.range(0)));
  for (auto _ : state) {
    TBitmap32 out;
    benchmark::DoNotOptimize(frame.MakeFrame(out, 4000, 3000));
    benchmark::DoNotOptimize(out.Bits());
  }
}
BENCHMARK(BM_MakeFrame)->Arg(1)->ArgName("tile")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeFrame)->Arg(0)->ArgName("stretch")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
