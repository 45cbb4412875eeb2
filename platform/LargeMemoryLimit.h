// A ceiling on the picture-sized blocks of AllocateLarge (LargeMemory.h), so that tests
// can walk the programs' paths for a photo that no longer fits in memory without taking
// the machine's memory. Programs never set one.
#pragma once

#include <cstddef>

namespace zant {

// From now on AllocateLarge refuses (std::bad_alloc) every block above bytes, as a
// system out of memory would; 0 lifts the limit.
void SetLargeBlockLimit(size_t bytes) noexcept;

// From now on AllocateLarge counts the blocks asked of it, on any thread, and refuses
// the nth one (1: the next) as a system out of memory would, so that a test can fail
// each block of a command in turn; the blocks after it are given again. 0 refuses none
// and stops the count.
void RefuseLargeBlock(size_t nth) noexcept;
// Counts a large request made around AllocateLarge (a picture or an array Qt makes for
// us, seen by the test programs' allocator) among the blocks RefuseLargeBlock counts;
// true when it is the one to refuse. Nothing else happens: the system's allocator does
// not give kept blocks back when it refuses one.
bool CountLargeRequest() noexcept;
// How many blocks were asked of AllocateLarge (and large requests counted) since the
// last RefuseLargeBlock that set one to refuse, the refused one included.
size_t LargeBlocksAsked() noexcept;

// The bytes of freed blocks kept now for the next picture of their size.
size_t KeptLargeBlockBytes() noexcept;
// The bytes of picture-sized blocks handed out by AllocateLarge and not yet freed (kept
// blocks not among them), so that a test can tell what a command left holding memory.
size_t LiveLargeBlockBytes() noexcept;

}  // namespace zant
