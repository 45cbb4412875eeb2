// A test's child process that ends with _exit skips the leak check the sanitizer makes
// when a program returns from main: the child asks for one before it ends, so a leak on
// a path that only a child takes (a full disk, a bounded address space) is found too.
#pragma once

// The address sanitizer carries the leak sanitizer (gcc says so by a macro, clang by a
// feature); the thread sanitizer has none.
#if defined(__SANITIZE_ADDRESS__)
#define ZANT_CHILD_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define ZANT_CHILD_LEAK_CHECK 1
#endif
#endif

namespace zant::test {

#ifdef ZANT_CHILD_LEAK_CHECK
inline constexpr bool kChildLeaksChecked = true;
#else
inline constexpr bool kChildLeaksChecked = false;
#endif

// Made first thing in the child, asked last. A child of a process with other threads has
// only the thread that forked: what the others alone pointed to looks lost to the check
// from the start, and is not the child's. So the check counts the blocks lost at the
// child's start and at its end, and only more at the end is a leak of the child's.
class TChildLeaks {
 public:
  TChildLeaks();
  // True when the child lost no block since it started; always true in a build without
  // the leak sanitizer. Otherwise the sanitizer's report is written on the standard error.
  bool NoneLost() const;

 private:
  long FLostAtStart = 0;
};

}  // namespace zant::test
