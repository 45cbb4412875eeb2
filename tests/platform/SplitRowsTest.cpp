// The row splitter keeps its threads from one call to the next: every item must still be
// run exactly once, whether the kept threads are free, busy with another caller's job,
// or the ones asking.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "SplitRows.h"
#include "ZantTestSupport.h"

using namespace zant;

namespace {

// Splits count items (cost per item as given) and returns how often each was run.
std::vector<int> RunCounts(int32_t count, int64_t cost) {
  std::vector<std::atomic<int>> runs(size_t(std::max(count, 0)));
  SplitRows(count, cost, [&](int32_t first, int32_t last) {
    for (int32_t i = first; i < last; ++i) runs[size_t(i)]++;
  });
  std::vector<int> counts;
  for (const auto& r : runs) counts.push_back(r.load());
  return counts;
}

bool AllOnce(const std::vector<int>& counts) {
  for (const int c : counts)
    if (c != 1) return false;
  return true;
}

}  // namespace

TEST(SplitRows, RunsEveryItemOnceWhateverTheSplit) {
  struct Case { int32_t count; int64_t cost; };
  // One item; too little work to split; more stripes than cores; rows of a photo.
  for (const Case c : {Case{1, 1 << 30}, Case{500, 10}, Case{17, 1 << 20}, Case{3000, 4000}}) {
    const std::vector<int> counts = RunCounts(c.count, c.cost);
    EXPECT_EQ(counts.size(), size_t(c.count));
    EXPECT_TRUE(AllOnce(counts)) << c.count << " items";
  }
  EXPECT_TRUE(RunCounts(0, 1 << 20).empty());
  // Job after job on the same kept threads: none is lost or run twice.
  for (int round = 0; round < 300; ++round) ASSERT_TRUE(AllOnce(RunCounts(64, 1 << 20))) << "round " << round;
}

TEST(SplitRows, AStripeThatSplitsAgainAndCallersSideBySideAllFinish) {
  // Inside a stripe the kept threads are busy with the outer job; the inner one must not
  // wait for them.
  std::atomic<int> inner{0};
  SplitRows(8, 1 << 20, [&](int32_t first, int32_t last) {
    for (int32_t i = first; i < last; ++i)
      SplitRows(100, 1 << 20, [&](int32_t b, int32_t e) { inner += e - b; });
  });
  EXPECT_EQ(inner.load(), 800);
  // Four callers at once: one gets the kept threads, the others start their own.
  std::vector<std::thread> callers;
  std::atomic<int> complete{0};
  for (int t = 0; t < 4; ++t)
    callers.emplace_back([&] {
      for (int round = 0; round < 50; ++round)
        if (AllOnce(RunCounts(200, 1 << 20))) ++complete;
    });
  for (auto& caller : callers) caller.join();
  EXPECT_EQ(complete.load(), 200);
}

TEST(SplitRows, AStripeThatThrowsOnTheCallingThreadEndsTheCallWithItsException) {
  // Whichever stripes the calling thread runs, the one that fails there is thrown once
  // every stripe begun elsewhere has ended, and the next call runs as usual.
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> callerFailed{false};
  EXPECT_THROW(SplitRows(16, 1 << 20,
                         [&](int32_t, int32_t) {
                           if (std::this_thread::get_id() == caller) {
                             callerFailed = true;
                             throw std::runtime_error("stripe failed");
                           }
                           // Held elsewhere until the calling thread has failed, so it surely
                           // gets a stripe however busy the machine is (the limit only turns a
                           // hang into a failure).
                           const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(zant::test::kHangMs);
                           while (!callerFailed && std::chrono::steady_clock::now() < limit)
                             std::this_thread::sleep_for(std::chrono::milliseconds(1));
                         }),
               std::runtime_error);
  EXPECT_TRUE(AllOnce(RunCounts(64, 1 << 20)));
}

namespace {

// Counts the stripes begun and ended, however they end.
struct TStripeCount {
  std::atomic<int> begun{0}, ended{0};
  struct TEnd {
    std::atomic<int>& ended;
    ~TEnd() { ++ended; }
  };
  TEnd Begin() {
    ++begun;
    return TEnd{ended};
  }
};

// Waits (without a clock) until flag is set by another thread.
void WaitFor(const std::atomic<bool>& flag) {
  while (!flag.load()) std::this_thread::yield();
}

}  // namespace

TEST(SplitRows, AStripeThatThrowsOnAKeptThreadEndsTheCallWithItsException) {
  if (UsableCores() < 2) GTEST_SKIP() << "one core: every stripe runs on the calling thread";
  // The calling thread's stripes wait until a stripe has begun elsewhere; those throw.
  // The program goes on, the caller gets the failure once every begun stripe has ended.
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> elsewhere{false};
  TStripeCount stripes;
  try {
    SplitRows(16, 1 << 20, [&](int32_t, int32_t) {
      const auto end = stripes.Begin();
      if (std::this_thread::get_id() == caller) return WaitFor(elsewhere);
      elsewhere = true;
      throw std::runtime_error("stripe failed");
    });
    ADD_FAILURE() << "no failure reached the caller";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "stripe failed");
  }
  EXPECT_EQ(stripes.begun.load(), stripes.ended.load());
  EXPECT_TRUE(AllOnce(RunCounts(64, 1 << 20)));
}

TEST(SplitRows, AStripeThatThrowsOnThreadsTheCallerStartsEndsTheCallWithItsException) {
  if (UsableCores() < 2) GTEST_SKIP() << "one core: every stripe runs on the calling thread";
  // Inside a stripe the kept threads are busy, so the inner job runs on threads of its
  // own and the stripe's thread. Either failing (on the calling thread while the others
  // still run, or on a thread of its own) comes back to the inner call, every thread
  // joined.
  for (const bool onCaller : {true, false}) {
    std::atomic<int> caught{0}, outerStripes{0};
    SplitRows(2, 1 << 24, [&](int32_t, int32_t) {
      ++outerStripes;
      const std::thread::id inner = std::this_thread::get_id();
      std::atomic<bool> elsewhere{false};
      TStripeCount stripes;
      try {
        SplitRows(8, 1 << 20, [&](int32_t, int32_t) {
          const auto end = stripes.Begin();
          const bool here = std::this_thread::get_id() == inner;
          if (here) WaitFor(elsewhere);
          else elsewhere = true;
          if (here == onCaller) throw std::runtime_error("stripe failed");
        });
      } catch (const std::runtime_error&) {
        if (stripes.begun.load() == stripes.ended.load()) ++caught;
      }
    });
    EXPECT_EQ(caught.load(), outerStripes.load()) << (onCaller ? "on the calling thread" : "elsewhere");
  }
  EXPECT_TRUE(AllOnce(RunCounts(64, 1 << 20)));
}
