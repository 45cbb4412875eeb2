// The freed picture blocks kept for speed, when memory runs out: freeing one takes no
// memory, a shortage of the heap gives them back before the heap's request is refused,
// and a block given on one thread leaves alone the shortage another thread just met.
#include <gtest/gtest.h>

#include <new>
#include <thread>

#include "BoundedChild.h"
#include "LargeMemory.h"
#include "LargeMemoryLimit.h"
#include "LargeMemoryRelease.h"

using namespace zant;

namespace {

constexpr size_t kMegabyte = size_t(1) << 20;

// Takes every piece of the heap there is, largest first down to the smallest a request
// gets, and gives them back when it goes. The pieces are chained through their own first
// bytes, so holding them costs nothing more.
class TExhaustedHeap {
 public:
  TExhaustedHeap() {
    for (const size_t piece : {kMegabyte, size_t(64) << 10, size_t(4) << 10, size_t(256), sizeof(void*)})
      for (;;) {
        void* p = nullptr;
        try {
          p = ::operator new(piece);
        } catch (const std::bad_alloc&) {
          break;
        }
        *static_cast<void**>(p) = FPieces;
        FPieces = p;
      }
  }
  ~TExhaustedHeap() {
    while (FPieces) {
      void* next = *static_cast<void**>(FPieces);
      ::operator delete(FPieces);
      FPieces = next;
    }
  }
  TExhaustedHeap(const TExhaustedHeap&) = delete;
  TExhaustedHeap& operator=(const TExhaustedHeap&) = delete;

 private:
  void* FPieces = nullptr;
};

}  // namespace

// The freeing of a block comes first in a shortage: a command unwinds through the
// destructors of its pictures while the heap has nothing left to give.
TEST(LargeMemory, ABlockIsFreedWhileTheHeapHasNoMemoryLeft) {
  if (!KeepsFreedLargeBlocks()) GTEST_SKIP() << "no block is kept under the address sanitizer";
  const size_t bytes = 12 * kMegabyte;
  const int verdict = test::InBoundedChild(64 * 1024, [&] {
    void* block = AllocateLarge(bytes);
    SetLargeBlockLimit(kMegabyte);  // the system refuses a block: freed ones go back from now on
    try {
      FreeLarge(AllocateLarge(bytes), bytes);
    } catch (const std::bad_alloc&) {
    }
    SetLargeBlockLimit(0);
    {
      TExhaustedHeap heap;
      FreeLarge(block, bytes);
    }
    return KeptLargeBlockBytes() == 0;
  });
  if (verdict < 0) GTEST_SKIP() << "no child process with a bounded address space";
  EXPECT_EQ(verdict, 1) << "freeing a block with the heap exhausted ended the program";
}

// A block kept for the next picture is memory the heap may need: the heap's requests are
// refused only once every kept block went back.
TEST(LargeMemory, TheHeapIsRefusedOnlyOnceNoBlockIsKept) {
  if (!KeepsFreedLargeBlocks()) GTEST_SKIP() << "no block is kept under the address sanitizer";
  const size_t kept = 64 * kMegabyte + 3 * 4096;  // a size no other picture has
  FreeLarge(AllocateLarge(8 * kMegabyte), 8 * kMegabyte);  // how much may be kept is settled here
  const int verdict = test::InBoundedChild(96 * 1024, [&] {
    // A fresh block, so that no shortage of an earlier test is still marked.
    FreeLarge(AllocateLarge(kept), kept);
    if (KeptLargeBlockBytes() < kept) return false;
    const TExhaustedHeap heap;
    return KeptLargeBlockBytes() == 0;
  });
  if (verdict < 0) GTEST_SKIP() << "no child process with a bounded address space";
  EXPECT_EQ(verdict, 1) << "the heap was refused memory a kept block held";
}

// A thread that meets a shortage marks it, so that the blocks its command frees as it
// unwinds go back. A fresh block another thread asked for before that shortage says
// nothing of the memory now, and leaves the mark; a request begun after it clears it.
TEST(LargeMemory, ABlockAskedBeforeAShortageElsewhereLeavesItsMark) {
  if (!KeepsFreedLargeBlocks()) GTEST_SKIP() << "no block is kept under the address sanitizer";
  static bool refusedElsewhere = false;
  refusedElsewhere = false;
  // Asked while this thread's request is under way, before it takes fresh memory.
  SetLargeMemoryReleaser([](size_t) {
    std::thread([] {
      SetLargeBlockLimit(kMegabyte);
      try {
        FreeLarge(AllocateLarge(8 * kMegabyte), 8 * kMegabyte);
      } catch (const std::bad_alloc&) {
        refusedElsewhere = true;
      }
      SetLargeBlockLimit(0);
    }).join();
    return false;
  });
  const size_t bytes = 37 * kMegabyte;  // a size nothing keeps, so the releaser is asked
  void* block = AllocateLarge(bytes);
  SetLargeMemoryReleaser(nullptr);
  ASSERT_TRUE(refusedElsewhere);
  FreeLarge(block, bytes);
  EXPECT_EQ(KeptLargeBlockBytes(), 0u) << "a block freed after the other thread's shortage was kept";
  FreeLarge(AllocateLarge(bytes), bytes);
  EXPECT_GE(KeptLargeBlockBytes(), bytes) << "a block given after the shortage did not end it";
}
