// Exact integer division by a divisor known before a pixel loop: one widening multiply
// and a shift instead of a hardware divide in every pixel.
#pragma once

#include <cstdint>

namespace zant {

class TDivisor {
 public:
  explicit TDivisor(uint32_t d = 1) : FFactor((uint64_t(1) << 63) / (d ? d : 1) + 1) {}
  // n div d for 0 <= n < 2^31: the factor's excess over 2^63 / d moves the product by
  // less than 2^-32, too little to carry past the next whole number.
  uint32_t Divide(uint32_t n) const { return uint32_t((unsigned __int128)n * FFactor >> 63); }

 private:
  uint64_t FFactor;
};

}  // namespace zant
