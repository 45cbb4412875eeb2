#include "EffectsSupport.h"

#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace zant {
namespace {

// The cores this process may run on: the whole machine's count overstates them when the
// process is held to fewer (a container or a pinned run), and threads beyond them only
// take turns.
int64_t UsableCores() {
  static const int64_t cores = [] {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0) return int64_t(CPU_COUNT(&set));
#endif
    return int64_t(std::max(1u, std::thread::hardware_concurrency()));
  }();
  return cores;
}

}  // namespace

void RunInStripes(int32_t count, int64_t costPerItem, const std::function<void(int32_t, int32_t)>& work) {
  if (count <= 0) return;
  const int64_t cores = UsableCores();
  const int64_t byCost = int64_t(count) * std::max<int64_t>(costPerItem, 1) / 262144;
  const int stripes = int(std::clamp<int64_t>(std::min(cores, byCost), 1, std::min<int64_t>(count, 16)));
  if (stripes == 1) {
    work(0, count);
    return;
  }
  std::vector<std::thread> threads;
  threads.reserve(size_t(stripes - 1));
  for (int i = 1; i < stripes; ++i)
    threads.emplace_back(work, int32_t(int64_t(count) * i / stripes), int32_t(int64_t(count) * (i + 1) / stripes));
  work(0, int32_t(count / stripes));  // the first stripe on this thread
  for (auto& t : threads) t.join();
}

void RunInTurns(int32_t count, int64_t costPerItem, const std::function<void(int32_t)>& work) {
  std::atomic<int32_t> next{0};
  RunInStripes(count, costPerItem, [&](int32_t, int32_t) {
    for (int32_t item = next++; item < count; item = next++) work(item);
  });
}

void RunOnPixels(int32_t w, int32_t h, int64_t costPerPixel, const std::function<void(size_t, size_t)>& work) {
  if (w <= 0) return;
  RunInStripes(h, int64_t(w) * costPerPixel,
               [&](int32_t y0, int32_t y1) { work(size_t(y0) * size_t(w), size_t(y1) * size_t(w)); });
}

void RunInRowBlocks(uint32_t* pixels, int32_t w, int32_t first, int32_t last, int reach, int64_t costPerRow,
                    const std::function<void(int32_t, int32_t, const TRowSource&)>& work) {
  const int32_t rows = last - first;
  if (rows <= 0) return;
  const int blocks = int(std::clamp<int32_t>(rows / 64, 1, 16));
  auto blockStart = [&](int k) { return first + int32_t(int64_t(rows) * k / blocks); };
  auto row = [&](int32_t y) { return pixels + size_t(y) * size_t(w); };
  // Rows blockStart(k) - reach .. blockStart(k) + reach - 1 of every inner edge k.
  const size_t band = size_t(2 * reach);
  std::vector<uint32_t> kept(size_t(blocks - 1) * band * size_t(w));
  auto keptRow = [&](int k, int32_t r) { return kept.data() + (size_t(k - 1) * band + size_t(r)) * size_t(w); };
  for (int k = 1; k < blocks; ++k)
    for (int32_t r = 0; r < 2 * reach; ++r) std::copy_n(row(blockStart(k) - reach + r), w, keptRow(k, r));
  const TRowSource source = [&](int32_t y) -> const uint32_t* {
    for (int k = 1; k < blocks; ++k) {
      const int32_t r = y - (blockStart(k) - reach);
      if (r >= 0 && r < 2 * reach) return keptRow(k, r);
    }
    return row(y);
  };
  RunInStripes(blocks, costPerRow * (rows / blocks),
               [&](int32_t k0, int32_t k1) { work(blockStart(k0), blockStart(k1), source); });
}

}  // namespace zant
