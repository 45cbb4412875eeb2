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
  EXPECT_THROW(SplitRows(16, 1 << 20,
                         [&](int32_t, int32_t) {
                           if (std::this_thread::get_id() == caller) throw std::runtime_error("stripe failed");
                           // Slow elsewhere, so the calling thread surely gets a stripe.
                           std::this_thread::sleep_for(std::chrono::milliseconds(5));
                         }),
               std::runtime_error);
  EXPECT_TRUE(AllOnce(RunCounts(64, 1 << 20)));
}
