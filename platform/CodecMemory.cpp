// Whether a picture's memory is there, for the readers whose libraries cannot say why they
// failed (see MemoryAvailable in CodecPrivate.h).
#include <cstdint>
#include <cstdlib>

#include "CodecPrivate.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zant::codec {

bool MemoryAvailable(uint64_t bytes) {
  if (bytes == 0) return true;
  if (bytes > SIZE_MAX) return false;
#if defined(__linux__)
  // A mapping as large blocks come from the allocator; its pages are never touched, so
  // asking costs no memory. (A malloc and free of the same block may be left out by the
  // compiler altogether.)
  void* block = mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return false;
  munmap(block, size_t(bytes));
  return true;
#else
  void* volatile block = std::malloc(size_t(bytes));
  if (!block) return false;
  std::free(block);
  return true;
#endif
}

}  // namespace zant::codec
