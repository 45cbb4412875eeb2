// A process whose address space leaves no room for a new thread's stack, as a photo
// program held to a few gigabytes meets it: QThread::start and std::thread then fail. For
// the child of a death test in the "threadsafe" style, a fresh process whose library has
// no freed thread stacks at hand to reuse; the sanitizers' address space cannot be held.
#pragma once
#include "Sanitizers.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

namespace zant::test {

constexpr bool kAddressSpaceCanBeHeld = !kUnderAddressSanitizer && !kUnderThreadSanitizer;

// Holds the address space to what the process maps now and spare bytes more (less than
// a thread's stack); false when the limit could not be set.
inline bool LeaveNoRoomForThreads(size_t spare = size_t(2) << 20) {
  long pages = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return false;
  const bool read = std::fscanf(statm, "%ld", &pages) == 1;
  std::fclose(statm);
  if (!read || pages <= 0) return false;
  const rlim_t now = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
  const rlimit limit{now + spare, now + spare};
  return setrlimit(RLIMIT_AS, &limit) == 0;
}

}  // namespace zant::test
