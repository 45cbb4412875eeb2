// A ceiling on the picture-sized blocks of AllocateLarge (LargeMemory.h), so that tests
// can walk the programs' paths for a photo that no longer fits in memory without taking
// the machine's memory. Programs never set one.
#pragma once

#include <cstddef>

namespace zant {

// From now on AllocateLarge refuses (std::bad_alloc) every block above bytes, as a
// system out of memory would; 0 lifts the limit.
void SetLargeBlockLimit(size_t bytes) noexcept;

}  // namespace zant
