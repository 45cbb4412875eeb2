// Helpers of the effects' pixel loops: exact division by a divisor known before the
// loop, and splitting independent rows or columns over the processor's cores.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "LargeMemory.h"
#include "SplitRows.h"

#if defined(__SSE2__) && !defined(ZANT_PORTABLE_EFFECTS)
#include <emmintrin.h>
#else
#include "Arith.h"
#endif

namespace zant {

// n div d with one widening multiply and a shift instead of a hardware divide.
class TDivisor {
 public:
  explicit TDivisor(uint32_t d = 1) : FFactor((uint64_t(1) << 63) / (d ? d : 1) + 1) {}
  // n div d for 0 <= n < 2^31: the factor's excess over 2^63 / d moves the product by
  // less than 2^-32, too little to carry past the next whole number.
  uint32_t Divide(uint32_t n) const { return uint32_t((unsigned __int128)n * FFactor >> 63); }

 private:
  uint64_t FFactor;
};

// Round (halves to even) for the hot loops: the processor's own conversion in the
// default rounding mode instead of a library call. x must lie well inside the int64 range.
inline int64_t RoundHalfEven(double x) {
#if defined(__SSE2__) && !defined(ZANT_PORTABLE_EFFECTS)
  return _mm_cvtsd_si64(_mm_set_sd(x));
#else
  return Round(x);
#endif
}

// Calls work(item) for every item 0..count-1 on the processor's cores, each thread taking
// the next item as it comes free: a core slowed down by other work then holds the rest up
// by one item at most, where a fixed stripe would wait for it. Results must not depend on
// which thread takes which item.
void RunInTurns(int32_t count, int64_t costPerItem, const std::function<void(int32_t)>& work);

// SplitRows (SplitRows.h) over the pixels of a w x h picture: work(begin, end) gets a range of the
// flat pixel index made of whole rows.
void RunOnPixels(int32_t w, int32_t h, int64_t costPerPixel, const std::function<void(size_t, size_t)>& work);

// Rewrites rows first .. last-1 of a picture in place in blocks on the processor's cores,
// where a row is made from the original rows up to reach away. work(y0, y1, source)
// rewrites rows y0 .. y1-1 in order; source(r) gives original row r for any r within
// reach of them, provided the block reads each of its own rows before rewriting it. The
// rows around each block edge, which both neighbours read and one rewrites, are copied
// aside first. The picture is wider than 0.
using TRowSource = std::function<const uint32_t*(int32_t)>;
void RunInRowBlocks(uint32_t* pixels, int32_t w, int32_t first, int32_t last, int reach, int64_t costPerRow,
                    const std::function<void(int32_t, int32_t, const TRowSource&)>& work);

// Working memory for large copies of a picture, not cleared, on large pages where the
// system offers them (see LargeMemory.h).
class TScratchMemory {
 public:
  explicit TScratchMemory(size_t bytes) : FSize(bytes), FBytes(static_cast<uint8_t*>(AllocateLarge(bytes))) {}
  ~TScratchMemory() { FreeLarge(FBytes, FSize); }
  TScratchMemory(const TScratchMemory&) = delete;
  TScratchMemory& operator=(const TScratchMemory&) = delete;
  uint8_t* Bytes() const { return FBytes; }

 private:
  size_t FSize;
  uint8_t* FBytes;
};

}  // namespace zant
