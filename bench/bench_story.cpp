// The story program's one-click filters on a 4000 x 3000 photo, next to a plain copy of
// the same pixels as the floor and the editor's soft glow as the reference for the
// story's own. Each run restores the photo outside the timed part; times are wall-clock
// (the Gaussian passes run on several threads).
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "uColorAdjust.h"
#include "uGraphicLib.h"

namespace {

using namespace zant;

void RunOn(benchmark::State& state, const std::function<void(TBitmap32&)>& effect) {
  const TBitmap32& photo = bench::Photo();
  const size_t n = size_t(photo.Width()) * size_t(photo.Height());
  TBitmap32 work(photo);
  for (auto _ : state) {
    state.PauseTiming();
    std::copy_n(photo.Bits(), n, work.Bits());
    state.ResumeTiming();
    effect(work);
    benchmark::DoNotOptimize(work.Bits());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n) * 4);
}

// Runs a filter of the story program's picture worker on the photo.
void RunFilter(benchmark::State& state, void (story::CGraphicLib::*filter)()) {
  RunOn(state, [filter](TBitmap32& b) {
    story::CGraphicLib lib;
    if (!lib.LoadFromBitmap(b)) std::abort();  // the photo is never empty
    (lib.*filter)();
    lib.CopyToBitmap32(b);
  });
}

void BM_CopyFloor(benchmark::State& state) {
  const TBitmap32& photo = bench::Photo();
  RunOn(state, [&photo](TBitmap32& b) {
    std::copy_n(photo.Bits(), size_t(photo.Width()) * size_t(photo.Height()), b.Bits());
  });
}

}  // namespace

BENCHMARK(BM_CopyFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RunOn, EditorSoftGlow100, [](TBitmap32& b) { ApplyBBoshasy(b, 100, 0); })
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RunFilter, Blur, &story::CGraphicLib::Blur)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RunFilter, BBoshassy, &story::CGraphicLib::BBoshassy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RunFilter, AutoEnhance, &story::CGraphicLib::AutoEnhance)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RunFilter, WhiteBalance1, &story::CGraphicLib::WhiteBalance1)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RunFilter, SepiaTone, &story::CGraphicLib::SepiaTone)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
