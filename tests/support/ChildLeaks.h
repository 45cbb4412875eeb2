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

// True when nothing the child allocated is lost; always true in a build without the leak
// sanitizer. The sanitizer writes what leaked, with its stacks, on the standard error.
bool ChildLeakedNothing();

}  // namespace zant::test
