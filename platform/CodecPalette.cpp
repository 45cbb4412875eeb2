// Palettes for the 8-bit writers (BMP, GIF): a picture with few colours keeps them
// exactly; others get a median-cut palette built from a 15-bit colour histogram, whose
// entries are the true means of the pixels they stand for.
#include <algorithm>
#include <unordered_map>

#include "CodecPrivate.h"

namespace zant::codec {

namespace {

// One bin of the 15-bit colour space. Count is the number of pixels that fall in it, and R, G and
// B are the sums of their full 8-bit channels. This lets a palette entry be the true mean instead
// of the truncated 5-bit value.
struct TCell {
  uint32_t Key = 0;  // 5 bits per channel: r << 10 | g << 5 | b
  uint64_t Count = 0;
  uint64_t R = 0, G = 0, B = 0;
};

// Axis 0 reads red (shift 10), 1 reads green (shift 5) and 2 reads blue (shift 0). For example,
// key 0x7FFF gives 31 on every axis.
int CellChannel(uint32_t key, int axis) { return int((key >> (10 - 5 * axis)) & 31); }

// A run of cells in the shared cells vector. Splits keep the runs contiguous and non-overlapping,
// and Measure fills in Count, Axis and Range.
struct TBox {
  size_t Begin = 0, End = 0;  // cells [Begin, End)
  uint64_t Count = 0;
  int Axis = 0;
  int Range = 0;  // of Axis, in cell units
};

// Sums the pixels of the box and picks the channel whose cell coordinates spread widest. The
// strict > keeps the lower axis on a tie, so red wins over green and green over blue.
void Measure(const std::vector<TCell>& cells, TBox& box) {
  int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
  box.Count = 0;
  for (size_t i = box.Begin; i < box.End; ++i) {
    box.Count += cells[i].Count;
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], CellChannel(cells[i].Key, a));
      hi[a] = std::max(hi[a], CellChannel(cells[i].Key, a));
    }
  }
  box.Axis = 0;
  for (int a = 1; a < 3; ++a)
    if (hi[a] - lo[a] > hi[box.Axis] - lo[box.Axis]) box.Axis = a;
  box.Range = hi[box.Axis] - lo[box.Axis];
}

// With clearSlot, pixels whose alpha is under 128 take no part in the palette; BuildPalette gives
// them the index after the last entry.
bool Skipped(TColor32 c, bool clearSlot) { return clearSlot && AlphaComponent(c) < 128; }

// The exact colours; false when there are more than maxColors.
bool ExactPalette(const TBitmap32& bitmap, int maxColors, bool clearSlot, std::vector<TColor32>& palette,
                  std::vector<uint8_t>& indices) {
  // The uint8_t slots are enough because BuildPalette clamps maxColors to at most 256.
  std::unordered_map<TColor32, uint8_t> index;
  const size_t n = size_t(bitmap.Width()) * size_t(bitmap.Height());
  const TColor32* p = bitmap.Bits();
  // The last colour and its index are cached, so a run of equal pixels costs one comparison each
  // instead of a hash lookup.
  TColor32 last = 0;
  uint8_t lastIndex = 0;
  bool haveLast = false;
  for (size_t i = 0; i < n; ++i) {
    if (Skipped(p[i], clearSlot)) {
      indices[i] = 0;  // fixed below, once the palette size is known
      continue;
    }
    // Alpha is forced to opaque, so colours that differ only in alpha share one entry.
    const TColor32 c = p[i] | 0xFF000000u;
    if (!haveLast || c != last) {
      auto it = index.find(c);
      if (it == index.end()) {
        // On false, palette and indices are left partly filled. BuildPalette clears the palette,
        // and MedianCut rewrites the index of every pixel that is not skipped.
        if (int(palette.size()) >= maxColors) return false;
        it = index.emplace(c, uint8_t(palette.size())).first;
        palette.push_back(c);
      }
      last = c;
      lastIndex = it->second;
      haveLast = true;
    }
    indices[i] = lastIndex;
  }
  return true;
}

void MedianCut(const TBitmap32& bitmap, int maxColors, bool clearSlot, std::vector<TColor32>& palette,
               std::vector<uint8_t>& indices) {
  // 2^15 bins, one per key, built from the top 5 bits of each channel; for example, r = 200 lands
  // in red bin 25.
  std::vector<TCell> histogram(32768);
  const size_t n = size_t(bitmap.Width()) * size_t(bitmap.Height());
  const TColor32* p = bitmap.Bits();
  for (size_t i = 0; i < n; ++i) {
    if (Skipped(p[i], clearSlot)) continue;
    const uint32_t r = RedComponent(p[i]), g = GreenComponent(p[i]), b = BlueComponent(p[i]);
    TCell& cell = histogram[((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)];
    cell.Count++;
    cell.R += r;
    cell.G += g;
    cell.B += b;
  }
  std::vector<TCell> cells;
  // Only occupied bins are kept. Each copy stores its key because its position no longer gives it.
  for (uint32_t k = 0; k < histogram.size(); ++k) {
    if (histogram[k].Count == 0) continue;
    histogram[k].Key = k;
    cells.push_back(histogram[k]);
  }
  std::vector<TBox> boxes;
  // When every pixel is skipped there are no boxes and the palette stays empty.
  if (!cells.empty()) {
    boxes.push_back(TBox{0, cells.size()});
    Measure(cells, boxes[0]);
  }
  // Split the box that covers the most pixels times the widest spread, at its median.
  while (int(boxes.size()) < maxColors) {
    int best = -1;
    uint64_t bestScore = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      // For example, 1000 pixels with a range of 20 (score 20000) is split before 5000 pixels with
      // a range of 3 (score 15000).
      const uint64_t score = boxes[i].Count * uint64_t(boxes[i].Range);
      // A box of one cell or of zero range cannot be split. When none is left, the loop ends with
      // fewer than maxColors entries.
      if (boxes[i].End - boxes[i].Begin > 1 && boxes[i].Range > 0 && score > bestScore) {
        best = int(i);
        bestScore = score;
      }
    }
    if (best < 0) break;
    TBox box = boxes[size_t(best)];
    const int axis = box.Axis;
    // Sorting only this box's slice leaves every other box's run valid.
    std::sort(cells.begin() + std::ptrdiff_t(box.Begin), cells.begin() + std::ptrdiff_t(box.End),
              [axis](const TCell& a, const TCell& b) { return CellChannel(a.Key, axis) < CellChannel(b.Key, axis); });
    uint64_t sum = 0;
    size_t split = box.Begin + 1;
    // Split stays within (Begin, End), so both halves keep at least one cell. For counts 1, 1, 8
    // (total 10), the sum never reaches half before the last cell, so split = Begin + 2: low holds
    // 2 pixels and high holds 8.
    for (size_t i = box.Begin; i < box.End - 1; ++i) {
      sum += cells[i].Count;
      split = i + 1;
      if (sum * 2 >= box.Count) break;
    }
    TBox low{box.Begin, split}, high{split, box.End};
    Measure(cells, low);
    Measure(cells, high);
    // Low takes the split box's place and high is appended, so each pass adds exactly one box.
    boxes[size_t(best)] = low;
    boxes.push_back(high);
  }
  // Maps each occupied key to its box. A box index doubles as the palette index, because entries
  // are pushed in box order.
  std::vector<int16_t> cellIndex(32768, -1);
  for (size_t bi = 0; bi < boxes.size(); ++bi) {
    uint64_t r = 0, g = 0, b = 0, count = 0;
    for (size_t i = boxes[bi].Begin; i < boxes[bi].End; ++i) {
      r += cells[i].R;
      g += cells[i].G;
      b += cells[i].B;
      count += cells[i].Count;
      cellIndex[cells[i].Key] = int16_t(bi);
    }
    // Rounded mean, for example red sums of 301 over 2 pixels give (301 + 1) / 2 = 151. Count is
    // never zero, since every box holds occupied cells.
    palette.push_back(Color32(uint8_t((r + count / 2) / count), uint8_t((g + count / 2) / count),
                              uint8_t((b + count / 2) / count)));
  }
  for (size_t i = 0; i < n; ++i) {
    if (Skipped(p[i], clearSlot)) continue;
    const uint32_t key = ((RedComponent(p[i]) >> 3) << 10) | ((GreenComponent(p[i]) >> 3) << 5) |
                         (BlueComponent(p[i]) >> 3);
    indices[i] = uint8_t(cellIndex[key]);
  }
}

}  // namespace

void BuildPalette(const TBitmap32& bitmap, int maxColors, bool clearSlot, std::vector<TColor32>& palette,
                  std::vector<uint8_t>& indices) {
  // With clearSlot, one index is kept back for the skipped pixels, so the palette holds at most
  // 255 entries.
  maxColors = std::clamp(maxColors, 1, clearSlot ? 255 : 256);
  const size_t n = size_t(bitmap.Width()) * size_t(bitmap.Height());
  indices.assign(n, 0);
  palette.clear();
  if (!ExactPalette(bitmap, maxColors, clearSlot, palette, indices)) {
    palette.clear();
    MedianCut(bitmap, maxColors, clearSlot, palette, indices);
  }
  // An empty or fully transparent picture still gets one entry.
  if (palette.empty()) palette.push_back(clBlack32);
  // Skipped pixels take the slot right after the last entry; with 40 colours, they get index 40.
  if (clearSlot) {
    const TColor32* p = bitmap.Bits();
    for (size_t i = 0; i < n; ++i)
      if (Skipped(p[i], true)) indices[i] = uint8_t(palette.size());
  }
}

}  // namespace zant::codec
