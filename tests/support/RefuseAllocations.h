// Refuses the heap's next allocations on one thread, as a system out of memory would,
// whatever their size: for the small allocations a thread makes outside its own answer
// to a shortage (a report's copies, a name in a list), which the picture blocks' refusal
// (LargeMemoryLimit.h) never reaches. The test programs' malloc in front of the system's
// (LargeRequests.cpp) does the refusing; the sanitizers have their own allocator, so under them
// it refuses nothing.
#pragma once

namespace zant::test {

// Whether allocations can be refused in this build.
bool CanRefuseAllocations();

// The next n allocations the calling thread asks of malloc (and so of operator new,
// which then throws std::bad_alloc) are refused; the ones after them are given again.
void RefuseAllocationsOnThisThread(int n);

}  // namespace zant::test
