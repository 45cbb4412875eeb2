// LargeRequests: malloc, calloc and realloc of the test programs, which refuse a request
// when a test asked for the thread's next ones to be refused (RefuseAllocations.h), count
// a large request and refuse it when it is the walk's turn, and otherwise hand it to the C
// library's own allocator. free and the aligned requests stay the C library's: they
// take and give memory of the same heap.
#include "LargeRequests.h"

#include <cerrno>
#include <cstdlib>

#include "LargeMemoryLimit.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZANT_OWN_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ZANT_OWN_MALLOC 0
#endif
#endif
#if !defined(ZANT_OWN_MALLOC) && defined(__GLIBC__)
#define ZANT_OWN_MALLOC 1
#elif !defined(ZANT_OWN_MALLOC)
#define ZANT_OWN_MALLOC 0
#endif

namespace zant::test {

bool LargeRequestsRefused() noexcept { return ZANT_OWN_MALLOC != 0; }

// How many of the calling thread's next requests, of any size, are refused
// (RefuseAllocations.h): static thread storage of the program, read without a request.
thread_local int tRefuseNextRequests = 0;

}  // namespace zant::test

#if ZANT_OWN_MALLOC

// The C library's own allocator behind its public names.
extern "C" {
void* __libc_malloc(size_t bytes) noexcept;
void* __libc_calloc(size_t count, size_t bytes) noexcept;
void* __libc_realloc(void* block, size_t bytes) noexcept;
}

namespace {

// True when a request of bytes is the one the walk refuses now.
bool Refused(size_t bytes) noexcept {
  if (zant::test::tRefuseNextRequests > 0) {
    --zant::test::tRefuseNextRequests;
    errno = ENOMEM;
    return true;
  }
  if (bytes < zant::test::kLargeRequestBytes || !zant::CountLargeRequest()) return false;
  errno = ENOMEM;
  return true;
}

}  // namespace

extern "C" {

void* malloc(size_t bytes) noexcept { return Refused(bytes) ? nullptr : __libc_malloc(bytes); }

void* calloc(size_t count, size_t bytes) noexcept {
  size_t total = 0;
  if (!__builtin_mul_overflow(count, bytes, &total) && Refused(total)) return nullptr;
  return __libc_calloc(count, bytes);
}

void* realloc(void* block, size_t bytes) noexcept { return Refused(bytes) ? nullptr : __libc_realloc(block, bytes); }

}  // extern "C"

#endif
