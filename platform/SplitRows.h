// Splitting the rows of a picture routine over a few threads, for the platform's own
// pixel loops (resampling, filling and copying photo-sized bitmaps).
#pragma once

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

namespace zant {

// Runs work(begin, end) over 0..count split among a few threads; small jobs stay on
// the calling thread, and so does a stripe the system gives no thread for.
template <typename Work>
void SplitRows(int32_t count, int64_t costPerRow, const Work& work) {
  const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
  const int64_t total = int64_t(count) * costPerRow;
  const int32_t threads = int32_t(std::min<int64_t>({int64_t(hw), 8, std::max<int64_t>(1, total / 2'000'000)}));
  if (threads <= 1 || count < 2 * threads) {
    work(0, count);
    return;
  }
  std::vector<std::thread> pool;
  const int32_t step = (count + threads - 1) / threads;
  for (int32_t t = 1; t < threads; ++t) {
    const int32_t b = t * step, e = std::min(count, b + step);
    if (b >= e) continue;
    try {
      pool.emplace_back([&work, b, e] { work(b, e); });
    } catch (const std::system_error&) {
      work(b, e);
    }
  }
  work(0, std::min(count, step));
  for (auto& th : pool) th.join();
}

}  // namespace zant
