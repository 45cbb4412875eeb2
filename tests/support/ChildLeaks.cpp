#include "ChildLeaks.h"

#ifdef ZANT_CHILD_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace zant::test {

bool ChildLeakedNothing() {
#ifdef ZANT_CHILD_LEAK_CHECK
  // The recoverable check reports and goes on, so the child can still say what it found;
  // with detect_leaks=0 it finds nothing.
  return __lsan_do_recoverable_leak_check() == 0;
#else
  return true;
#endif
}

}  // namespace zant::test
