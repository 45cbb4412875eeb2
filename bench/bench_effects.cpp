// The editor's effects on a 4000 x 3000 photo, against a plain copy of the same pixels
// as the floor. Targets: the table and per-pixel routines within 4x of the copy; Blur,
// ReduceNoise at radius 5 and the 5 x 5 kernel within 40x. Each run restores the photo
// outside the timed part. Times are wall-clock: the heavier effects run on several threads.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <algorithm>
#include <functional>

#include "Random.h"
#include "uBlendModes.h"
#include "uChannelMixer.h"
#include "uColorAdjust.h"
#include "uEmboss.h"
#include "uNoiseReduce.h"
#include "uGimpCurves.h"
#include "uGradient.h"
#include "uPhotoEffects.h"
#include "uPixelEffects.h"

namespace {

using namespace zant;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Every benchmark reads the one shared photo from bench::Photo(). Effects never touch it; they
// work on copies.
const TBitmap32& Photo() { return bench::Photo(); }

// Runs effect on a fresh copy of photo each time.
void RunOn(benchmark::State& state, const TBitmap32& photo, const std::function<void(TBitmap32&)>& effect) {
  // Copied once, outside the loop. Each iteration then only overwrites the pixels and never
  // reallocates, so allocation stays out of the timings.
  TBitmap32 work(photo);
  for (auto _ : state) {
    // Restores the pixels the previous run changed, off the clock. In-place effects therefore
    // always start from the same picture.
    state.PauseTiming();
    // Assumes photo holds kWidth x kHeight 32-bit pixels: 4000 * 3000 = 12,000,000 pixels are
    // copied.
    std::copy_n(photo.Bits(), size_t(kWidth) * kHeight, work.Bits());
    state.ResumeTiming();
    effect(work);
    // Keeps the effect's writes observable, so the call cannot be dropped as dead work.
    benchmark::DoNotOptimize(work.Bits());
  }
  // Counts 4 bytes per pixel once per iteration, 48,000,000 bytes, whatever the effect reads or
  // writes. This makes the reported rates comparable with BM_CopyFloor.
  state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}

void Run(benchmark::State& state, const std::function<void(TBitmap32&)>& effect) { RunOn(state, Photo(), effect); }

// A grainier photo (+-40 levels): most window rows then differ from one centre value to
// the next, so a noise reducer that only gains on smooth pictures shows it here.
void RunOnGrainyPhoto(benchmark::State& state, const std::function<void(TBitmap32&)>& effect) {
  // Function-local static, built on the first call and shared by every grainy benchmark, so its
  // cost falls outside the timings.
  static const TBitmap32 grainy = bench::MakePhoto(kWidth, kHeight, 2, 40);
  RunOn(state, grainy, effect);
}

void BM_CopyFloor(benchmark::State& state) {
  // Times the same copy that RunOn does off the clock, giving the floor the other effects are
  // measured against.
  Run(state, [](TBitmap32& b) { std::copy_n(Photo().Bits(), size_t(kWidth) * kHeight, b.Bits()); });
}

TLookupTable Ramp() {
  TLookupTable t{};
  FillLevelRamp(t, 20, 0, 230, 255);
  return t;
}

}  // namespace

BENCHMARK(BM_CopyFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Run, AdjustRGB, [](TBitmap32& b) { AdjustRGB(b, 20, -10, 5); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Run, AdjustHSL, [](TBitmap32& b) { AdjustHSL(b, 20, 10, 5); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Run, AdjustCMYK, [](TBitmap32& b) { AdjustCMYK(b, 20, 10, 5, 30); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Run, AdjustBrightness, [](TBitmap32& b) { AdjustBrightness(b, 0.1); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Run, AdjustContrast, [](TBitmap32& b) { AdjustContrast(b, 0.3); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Run, AdjustGamma, [](TBitmap32& b) { AdjustGamma(b, 2.2); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Run, ApplyChannelLUTs, [](TBitmap32& b) {
  // Built once on first use, so FillLevelRamp is not timed; the same table serves all three
  // channels.
  static const TLookupTable t = Ramp();
  // Source and target are the same bitmap, so the tables are applied in place.
  ApplyChannelLUTs(b, b, t, t, t);
})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Run, AutoLevels, [](TBitmap32& b) { AutoLevels(b); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Run, AutoContrast, [](TBitmap32& b) { AutoContrast(b); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Run, ApplyBBoshasy100, [](TBitmap32& b) { ApplyBBoshasy(b, 100, 0); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Run, Mosaic, [](TBitmap32& b) { Mosaic(b, 10); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Run, AddNoise, [](TBitmap32& b) { AddNoise(b, 200); })->Unit(benchmark::kMillisecond)->UseRealTime();
// Radius 0 beside radius 20 shows how Blur's cost grows with the radius.
BENCHMARK_CAPTURE(Run, Blur0, [](TBitmap32& b) { Blur(b, 0); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Run, Blur20, [](TBitmap32& b) { Blur(b, 20); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Run, SplitBlur, [](TBitmap32& b) { SplitBlur(b, 15); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Run, Posterize, [](TBitmap32& b) { Posterize(b, 40); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Run, Solarize, [](TBitmap32& b) { Solarize(b, 128); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Run, Twist, [](TBitmap32& b) { Twist(b, 100); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Run, FishEye, [](TBitmap32& b) { FishEye(b, 10); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Run, EmbossRelief, [](TBitmap32& b) { EmbossRelief(b); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Run, EmbossFilter, [](TBitmap32& b) {
  // The filter is built and configured inside the timed part, so its setup counts with Apply.
  TEmbossFilter filter;
  filter.Channel = 3;
  filter.GrayMode = 0;
  filter.Apply(b);
})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Run, Convolve3x3, [](TBitmap32& b) { ConvolveByKind(b, 3); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Run, Convolve5x5, [](TBitmap32& b) { ConvolveByKind(b, 18); })->Unit(benchmark::kMillisecond)->UseRealTime();
// In place, with the same bitmap as source and target; compare with ReduceNoise5Grainy, whose only
// difference is the grainier photo.
BENCHMARK_CAPTURE(Run, ReduceNoise5, [](TBitmap32& b) { ReduceNoise(b, b, 5, 10); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Run, ReduceNoise20, [](TBitmap32& b) { ReduceNoise(b, b, 20, 10); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RunOnGrainyPhoto, ReduceNoise5Grainy, [](TBitmap32& b) { ReduceNoise(b, b, 5, 10); })->Unit(benchmark::kMillisecond)->UseRealTime();
// Blends the untouched shared photo into the restored copy.
BENCHMARK_CAPTURE(Run, BlendByName, [](TBitmap32& b) { BlendByName(Photo(), b, "average"); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Run, MixChannels, [](TBitmap32& b) {
  TChannelMixer mixer;
  mixer.SetRed(0.7f);
  mixer.SetGreen(0.2f);
  mixer.SetBlue(0.1f);
  MixChannels(mixer, b, b);
})->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the effects menu, the curves and the gradient patterns
namespace {

void BM_MenuEffect(benchmark::State& state) {
  const int tag = int(state.range(0));
  // Each menu tag runs with the same amount, 10.
  Run(state, [tag](TBitmap32& b) { ApplyPhotoEffect(b, TPhotoEffect(tag), 10); });
  // The label is the caption of the item whose tag matches; with no match there is no label, and
  // with several matches the last one wins.
  for (const TPhotoEffectItem& item : PhotoEffectMenu())
    if (int(item.Tag) == tag) state.SetLabel(item.Caption);
}

void BM_CurvesApply(benchmark::State& state) {
  // Built from the photo once, outside the timed loop; only ApplyToBitmap is measured.
  TGimpCurvesTool32 tool(Photo());
  tool.FCurves.Points[0][8] = Point(128, 160);
  // Needed after moving the point so that ApplyToBitmap uses the changed curve of channel 0.
  RecalcCurveChannel(tool.FCurves, 0);
  Run(state, [&tool](TBitmap32& b) { tool.ApplyToBitmap(b); });
}

// Not run through Run: the photo is only read, so nothing is restored and no byte count is
// reported. Each iteration times both Calculate and Draw.
void BM_Histogram(benchmark::State& state) {
  TGimpHistogram32 histogram;
  for (auto _ : state) {
    histogram.Calculate(Photo());
    histogram.Draw(0);
  }
}

void BM_GradientPattern(benchmark::State& state) {
  const int style = int(state.range(0));
  TBitmap32 b;
  // The same bitmap is painted again on every iteration, while a fresh TGradient is made each
  // time.
  for (auto _ : state) {
    TGradient().PaintPattern(b, TGradientStyle(style), clNavy, clYellow);
    benchmark::DoNotOptimize(b.Bits());
  }
}

}  // namespace

// Every tag of the effects menu, MedianFilter (12) and InkDabs (11) included; the puzzles
// with 10 rows.
BENCHMARK(BM_MenuEffect)->DenseRange(0, 21)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurvesApply)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Histogram)->Unit(benchmark::kMillisecond)->UseRealTime();
// Without UseRealTime these are timed by CPU time, in microseconds, for four of the styles.
BENCHMARK(BM_GradientPattern)->Arg(0)->Arg(9)->Arg(15)->Arg(22)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
