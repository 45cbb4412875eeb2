#include "Random.h"

#include <atomic>
#include <chrono>

namespace zant {
namespace {
// A 32-bit linear congruential generator: cheap, repeatable and good enough for
// scattering pixels; not for anything that needs secrecy.
constexpr uint32_t kMultiplier = 134775813u;
constexpr uint32_t kIncrement = 1u;

// The batch worker and the window's thread both draw from the generator, so every step
// is one atomic exchange: two threads never take the same number or lose a step.
std::atomic<uint32_t> g_seed{0};

template <typename TAdvance>
uint32_t Advance(TAdvance advance) {
  uint32_t seed = g_seed.load(std::memory_order_relaxed);
  while (!g_seed.compare_exchange_weak(seed, advance(seed), std::memory_order_relaxed)) {
  }
  return advance(seed);
}

uint32_t Next() {
  return Advance([](uint32_t s) { return s * kMultiplier + kIncrement; });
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

void RandSeed(uint32_t seed) { g_seed.store(seed, std::memory_order_relaxed); }

void Randomize() {
  g_seed.store(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()),
               std::memory_order_relaxed);
}

int32_t Random(int32_t range) {
  if (range <= 0) return 0;
  return static_cast<int32_t>(Scale(Next(), static_cast<uint32_t>(range)));
}

double RandomFloat() { return Next() / 4294967296.0; }

void RandSkip(uint64_t count) {
  const TStep step = StepOf(count);
  Advance([step](uint32_t s) { return s * step.a + step.c; });
}

TRandomStream::TRandomStream(uint64_t ahead) {
  const TStep step = StepOf(ahead);
  FSeed = g_seed.load(std::memory_order_relaxed) * step.a + step.c;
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
