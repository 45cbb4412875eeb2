/*
 * Splits a count of items into contiguous stripes run on separate threads, the stripe count set by
 * cores and total cost; RunOnPixels maps row stripes to flat pixel index ranges.
 */
#include "EffectsSupport.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace zant {

void RunInStripes(int32_t count, int64_t costPerItem, const std::function<void(int32_t, int32_t)>& work) {
  if (count <= 0) return;
  const int64_t cores = std::max(1u, std::thread::hardware_concurrency());
  // One stripe per 262144 units of total cost: 1000 items costing 1000 each give 3 stripes.
  const int64_t byCost = int64_t(count) * std::max<int64_t>(costPerItem, 1) / 262144;
  // At least one, and at most 16 or the count.
  const int stripes = int(std::clamp<int64_t>(std::min(cores, byCost), 1, std::min<int64_t>(count, 16)));
  if (stripes == 1) {
    work(0, count);
    return;
  }
  std::vector<std::thread> threads;
  threads.reserve(size_t(stripes - 1));
  for (int i = 1; i < stripes; ++i)
    threads.emplace_back(work, int32_t(int64_t(count) * i / stripes), int32_t(int64_t(count) * (i + 1) / stripes));
  // count / stripes equals the first thread's start, so the stripes meet without gaps.
  work(0, int32_t(count / stripes));  // the first stripe on this thread
  for (auto& t : threads) t.join();
}

void RunOnPixels(int32_t w, int32_t h, int64_t costPerPixel, const std::function<void(size_t, size_t)>& work) {
  if (w <= 0) return;
  RunInStripes(h, int64_t(w) * costPerPixel,
               [&](int32_t y0, int32_t y1) { work(size_t(y0) * size_t(w), size_t(y1) * size_t(w)); });
}

}  // namespace zant
