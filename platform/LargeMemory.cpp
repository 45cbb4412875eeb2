#include "LargeMemory.h"
#include "LargeMemoryLimit.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zant {
namespace {

constexpr size_t kLargePage = size_t(2) << 20;
constexpr size_t kLargeBlock = 2 * kLargePage;

std::atomic<size_t> gBlockLimit{0};

}  // namespace

void SetLargeBlockLimit(size_t bytes) noexcept { gBlockLimit.store(bytes, std::memory_order_relaxed); }

void* AllocateLarge(size_t bytes) {
  const size_t limit = gBlockLimit.load(std::memory_order_relaxed);
  if (limit != 0 && bytes > limit) throw std::bad_alloc();
  if (bytes < kLargeBlock) return ::operator new(bytes == 0 ? 1 : bytes);
  if (bytes > SIZE_MAX - kLargePage) throw std::bad_alloc();
  const size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
  void* block = std::aligned_alloc(kLargePage, rounded);
  if (!block) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  madvise(block, rounded, MADV_HUGEPAGE);  // only a hint: small pages work as well
#endif
  return block;
}

void FreeLarge(void* block, size_t bytes) noexcept {
  if (!block) return;
  if (bytes < kLargeBlock)
    ::operator delete(block);
  else
    std::free(block);
}

}  // namespace zant
