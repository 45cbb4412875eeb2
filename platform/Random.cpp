#include "Random.h"

#include <chrono>

namespace zant {
namespace {
// A 32-bit linear congruential generator: cheap, repeatable and good enough for
// scattering pixels; not for anything that needs secrecy.
uint32_t g_seed = 0;
uint32_t Next() {
  g_seed = g_seed * 134775813u + 1u;
  return g_seed;
}
}  // namespace

void RandSeed(uint32_t seed) { g_seed = seed; }

void Randomize() {
  g_seed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

int32_t Random(int32_t range) {
  if (range <= 0) return 0;
  return static_cast<int32_t>((static_cast<uint64_t>(Next()) * static_cast<uint32_t>(range)) >> 32);
}

double RandomFloat() { return Next() / 4294967296.0; }

}  // namespace zant
