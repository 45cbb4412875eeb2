// Which sanitizer a test program is built with (gcc says so by a macro, clang by a
// feature): each changes what a test can watch. The address sanitizer keeps freed memory
// aside and ends a program whose allocation finds none; either sanitizer owns malloc and
// maps a shadow of the address space, which therefore cannot be held to a limit.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define ZANT_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZANT_TEST_UNDER_ASAN 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define ZANT_TEST_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZANT_TEST_UNDER_TSAN 1
#endif
#endif

namespace zant::test {

#ifdef ZANT_TEST_UNDER_ASAN
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif
#ifdef ZANT_TEST_UNDER_TSAN
inline constexpr bool kUnderThreadSanitizer = true;
#else
inline constexpr bool kUnderThreadSanitizer = false;
#endif

}  // namespace zant::test
