#include <gtest/gtest.h>

#include "EffectsSupport.h"

namespace zant {
namespace {

// Quotients change exactly at multiples of the divisor, so checking both sides of every
// multiple covers each divisor the pixel loops use.
TEST(EffectsSupport, DivisorIsExactAtEveryStep) {
  for (uint32_t d = 1; d <= 1530; ++d) {
    const TDivisor div(d);
    for (uint32_t q = 0; q * d <= 65025 * 2; ++q) {
      const uint32_t n = q * d;
      ASSERT_EQ(div.Divide(n), q) << n << " / " << d;
      if (n > 0) {
        ASSERT_EQ(div.Divide(n - 1), q - 1) << n - 1 << " / " << d;
      }
    }
  }
  for (uint32_t d : {1u, 3u, 25u, 65535u}) {
    const TDivisor div(d);
    for (uint32_t n : {0x7FFFFFFFu, 0x7FFFFFFFu - 1, 0x40000000u, 1u}) ASSERT_EQ(div.Divide(n), n / d) << n << " / " << d;
  }
}

}  // namespace
}  // namespace zant
