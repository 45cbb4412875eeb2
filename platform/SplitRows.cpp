#include "SplitRows.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace zant {

int32_t UsableCores() {
  static const int32_t cores = [] {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0) return int32_t(CPU_COUNT(&set));
#endif
    return int32_t(std::max(1u, std::thread::hardware_concurrency()));
  }();
  return cores;
}

}  // namespace zant
