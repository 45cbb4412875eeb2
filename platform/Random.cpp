#include "Random.h"

#include <chrono>

namespace zant {
namespace {
// A 32-bit linear congruential generator: cheap, repeatable and good enough for
// scattering pixels; not for anything that needs secrecy.
constexpr uint32_t kMultiplier = 134775813u;
constexpr uint32_t kIncrement = 1u;

uint32_t g_seed = 0;
uint32_t Next() {
  g_seed = g_seed * kMultiplier + kIncrement;
  return g_seed;
}

uint32_t Scale(uint32_t seed, uint32_t range) { return uint32_t((uint64_t(seed) * range) >> 32); }

// The step s -> a x s + c taken count times, as one such step: squaring the step halves
// the count, so any distance costs at most 64 rounds.
struct TStep {
  uint32_t a, c;
};

TStep StepOf(uint64_t count) {
  TStep result{1, 0}, power{kMultiplier, kIncrement};
  for (; count; count >>= 1) {
    if (count & 1) result = {result.a * power.a, result.c * power.a + power.c};
    power = {power.a * power.a, power.c * power.a + power.c};
  }
  return result;
}
}  // namespace

void RandSeed(uint32_t seed) { g_seed = seed; }

void Randomize() {
  g_seed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

int32_t Random(int32_t range) {
  if (range <= 0) return 0;
  return static_cast<int32_t>(Scale(Next(), static_cast<uint32_t>(range)));
}

double RandomFloat() { return Next() / 4294967296.0; }

void RandSkip(uint64_t count) {
  const TStep step = StepOf(count);
  g_seed = g_seed * step.a + step.c;
}

TRandomStream::TRandomStream(uint64_t ahead) {
  const TStep step = StepOf(ahead);
  FSeed = g_seed * step.a + step.c;
}

void TRandomStream::Draw(uint32_t range, uint32_t* out, size_t count) {
  // Four interleaved chains, each stepping four places at a time, so the multiplies of
  // neighbouring draws do not wait for each other; the stream's own point steps along.
  const TStep four = StepOf(4);
  uint32_t s0 = FSeed * kMultiplier + kIncrement;
  uint32_t s1 = s0 * kMultiplier + kIncrement;
  uint32_t s2 = s1 * kMultiplier + kIncrement;
  uint32_t s3 = s2 * kMultiplier + kIncrement;
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    out[i] = Scale(s0, range);
    out[i + 1] = Scale(s1, range);
    out[i + 2] = Scale(s2, range);
    out[i + 3] = Scale(s3, range);
    s0 = s0 * four.a + four.c;
    s1 = s1 * four.a + four.c;
    s2 = s2 * four.a + four.c;
    s3 = s3 * four.a + four.c;
    FSeed = FSeed * four.a + four.c;
  }
  for (; i < count; ++i) {
    FSeed = FSeed * kMultiplier + kIncrement;
    out[i] = Scale(FSeed, range);
  }
}

}  // namespace zant
