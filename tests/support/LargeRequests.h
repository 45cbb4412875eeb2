// The test programs' allocator counts every large request made with malloc, calloc or
// realloc (Qt's pictures and arrays, a library's buffers) among the blocks a shortage
// walk refuses in turn (LargeMemoryLimit.h, ShortageWalk.h): Qt answers a request the
// system refused with a null picture or a std::bad_alloc of its own, which a walk of the
// suite's blocks alone never meets. The sanitizers own malloc, so under them only the
// suite's blocks are refused.
#pragma once

#include <cstddef>

namespace zant::test {

// The smallest request counted: a picture of a megapixel, never the small requests of
// a window or a list.
constexpr size_t kLargeRequestBytes = size_t(4) << 20;

// False under the sanitizers: there a walk refuses only the suite's own blocks.
bool LargeRequestsRefused() noexcept;

}  // namespace zant::test
