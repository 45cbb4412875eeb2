// Memory for picture-sized blocks. Blocks from 4 MB up are aligned to 2 MB and advised
// to take large pages where the system offers them: a fresh block of small pages costs
// one page fault per 4 KB on first touch, which for a photo can take longer than the
// work done on it, and scattered reads over large pages miss the address cache less.
// Smaller blocks come from the ordinary heap. A few freed blocks are kept for the next
// picture of their size, whose pages are then already at hand; they go back to the system
// whenever it has no memory for a block or the heap none for an ordinary request, before
// that request is refused or tried again, so that they never cause a shortage themselves.
// The heap's shortages are seen through operator new's handler, set when the first block
// is asked for; a handler set before it is still called once no kept block is left.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace zant {

// Uninitialised memory of at least bytes; throws std::bad_alloc when there is none.
void* AllocateLarge(size_t bytes);
// Gives back a block of AllocateLarge with the same byte count. Takes no memory of the
// heap, so it works while the heap has none.
void FreeLarge(void* block, size_t bytes) noexcept;
// Makes a block of bytes ready ahead of its use, on a thread of its own: taken from the
// system and touched page by page there, then kept as a freed block is, so that the next
// AllocateLarge of that size finds it. Does nothing when such a block is kept already or
// one is being made, and for blocks small enough to come from the heap.
void PrepareLarge(size_t bytes);
// Whether freed blocks are kept for reuse at all: not under the address sanitizer,
// which must see every block go back to catch a use after free.
bool KeepsFreedLargeBlocks();

// An allocator over AllocateLarge, for the pixel vectors of pictures.
template <class T>
struct TLargeAllocator {
  using value_type = T;
  TLargeAllocator() = default;
  template <class U>
  TLargeAllocator(const TLargeAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(AllocateLarge(n * sizeof(T))); }
  void deallocate(T* p, size_t n) noexcept { FreeLarge(p, n * sizeof(T)); }
  // Elements made without a value are left uninitialised (a picture that is written
  // whole next need not be cleared first); with a value they are constructed as usual.
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    if constexpr (sizeof...(Args) == 0)
      ::new (static_cast<void*>(p)) U;
    else
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <class U>
  bool operator==(const TLargeAllocator<U>&) const { return true; }
};

}  // namespace zant
