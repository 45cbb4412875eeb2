/*
 * Runs the multi-core loops of the effects over SplitRows: single items handed out through a
 * shared counter, whole-row pixel ranges, and in-place row blocks whose edge rows are copied aside
 * before any block rewrites them.
 */
#include "EffectsSupport.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace zant {

void RunInTurns(int32_t count, int64_t costPerItem, const std::function<void(int32_t)>& work) {
  std::atomic<int32_t> next{0};
  SplitRows(count, costPerItem, [&](int32_t, int32_t) {
    // The range SplitRows gives is ignored: each thread pulls items from the atomic counter until
    // count is reached, so each item runs exactly once.
    for (int32_t item = next++; item < count; item = next++) work(item);
  });
}

void RunOnPixels(int32_t w, int32_t h, int64_t costPerPixel, const std::function<void(size_t, size_t)>& work) {
  if (w <= 0) return;
  SplitRows(h, int64_t(w) * costPerPixel,
            [&](int32_t y0, int32_t y1) { work(size_t(y0) * size_t(w), size_t(y1) * size_t(w)); });
}

void RunInRowBlocks(uint32_t* pixels, int32_t w, int32_t first, int32_t last, int reach, int64_t costPerRow,
                    const std::function<void(int32_t, int32_t, const TRowSource&)>& work) {
  const int32_t rows = last - first;
  if (rows <= 0) return;
  // About one block per 64 rows, 1 to 16: 200 rows give 3 blocks, starting at first, first + 66
  // and first + 133.
  const int blocks = int(std::clamp<int32_t>(rows / 64, 1, 16));
  auto blockStart = [&](int k) { return first + int32_t(int64_t(rows) * k / blocks); };
  auto row = [&](int32_t y) { return pixels + size_t(y) * size_t(w); };
  // Rows blockStart(k) - reach .. blockStart(k) + reach - 1 of every inner edge k.
  const size_t band = size_t(2 * reach);
  std::vector<uint32_t> kept(size_t(blocks - 1) * band * size_t(w));
  auto keptRow = [&](int k, int32_t r) { return kept.data() + (size_t(k - 1) * band + size_t(r)) * size_t(w); };
  // Bands are copied before any block starts, so both neighbours of an edge read original rows.
  for (int k = 1; k < blocks; ++k)
    for (int32_t r = 0; r < 2 * reach; ++r) std::copy_n(row(blockStart(k) - reach + r), w, keptRow(k, r));
  // Rows outside every band come from the picture itself, which is why a block must read its own
  // row before rewriting it.
  const TRowSource source = [&](int32_t y) -> const uint32_t* {
    for (int k = 1; k < blocks; ++k) {
      const int32_t r = y - (blockStart(k) - reach);
      if (r >= 0 && r < 2 * reach) return keptRow(k, r);
    }
    return row(y);
  };
  // Splits block indices rather than rows; each block costs about costPerRow times its row count.
  SplitRows(blocks, costPerRow * (rows / blocks),
               [&](int32_t k0, int32_t k1) { work(blockStart(k0), blockStart(k1), source); });
}

}  // namespace zant
