#include "RefuseAllocations.h"

#include <cerrno>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZANT_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ZANT_OWN_ALLOCATOR 1
#endif
#endif

#if !defined(ZANT_OWN_ALLOCATOR) && defined(__GLIBC__)
namespace {

// Static thread storage of the program itself: reading it takes no allocation.
thread_local int tRefuse = 0;

}  // namespace

extern "C" {
void* __libc_malloc(size_t bytes);

// In front of the C library's; what it gives is freed by the library's own free.
void* malloc(size_t bytes) {
  if (tRefuse > 0) {
    --tRefuse;
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_malloc(bytes);
}
}

namespace zant::test {
bool CanRefuseAllocations() { return true; }
void RefuseAllocationsOnThisThread(int n) { tRefuse = n; }
}  // namespace zant::test

#else

namespace zant::test {
bool CanRefuseAllocations() { return false; }
void RefuseAllocationsOnThisThread(int) {}
}  // namespace zant::test

#endif
