// Memory that pictures kept only for speed can give back before a picture-sized block is
// taken fresh from the system (LargeMemory.h). Fresh memory costs a page fault and a
// clear per page on its first touch, which for a photo can take longer than decoding
// it; a picture whose contents are safe in a file can go instead, and its block serves
// the new picture at once.
#pragma once

#include <cstddef>

namespace zant {

// Frees one picture whose block is of blockBytes (as LargeBlockBytes gives them), so that
// a freed block of that size is kept for reuse; true when one was freed. Called on the
// allocating thread with no lock of the allocator held.
using TLargeMemoryReleaser = bool (*)(size_t blockBytes);

// From now on AllocateLarge asks releaser before it takes memory from the system; null
// asks nobody. One releaser at a time: the last one set counts.
void SetLargeMemoryReleaser(TLargeMemoryReleaser releaser) noexcept;

// The program met a shortage outside the picture blocks (a window, a list, a dialog):
// every kept block goes back to the system, and so does every block freed from now on
// until the system gives a picture block again, as after a block it refused.
void GiveBackKeptLargeBlocks() noexcept;

// The size of the block AllocateLarge gives for bytes; 0 for requests small enough to
// come from the heap, whose memory is never kept.
size_t LargeBlockBytes(size_t bytes) noexcept;

}  // namespace zant
