// The one random generator of a program. Effects that scatter or add noise draw from it,
// and tests seed it so their pictures are repeatable.
#pragma once

#include <cstddef>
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

// Moves the generator on as count calls of Random with a positive range would.
void RandSkip(uint64_t count);

// A private copy of the sequence for effects that draw one number per pixel: it starts
// a given number of draws past the generator's current point, so stripes of a picture
// can draw on separate threads and still get the numbers a single loop would.
class TRandomStream {
 public:
  explicit TRandomStream(uint64_t ahead = 0);
  // The next count numbers of Random(range), range >= 1, in order.
  void Draw(uint32_t range, uint32_t* out, size_t count);

 private:
  uint32_t FSeed;
};

}  // namespace zant
