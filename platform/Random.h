// The one random generator of a program. Effects that scatter or add noise draw from it,
// and tests seed it so their pictures are repeatable.
#pragma once

#include <cstdint>

namespace zant {

// Restarts the sequence; the same seed gives the same numbers.
void RandSeed(uint32_t seed);
// Seeds from the clock (program start-up).
void Randomize();
// A whole number in 0 .. range-1; 0 when range <= 0.
int32_t Random(int32_t range);
// A number in [0, 1).
double RandomFloat();

}  // namespace zant
