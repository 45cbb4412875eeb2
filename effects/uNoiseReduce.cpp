#include "uNoiseReduce.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#if defined(__SSE2__) && !defined(ZANT_PORTABLE_EFFECTS)
#include <emmintrin.h>
#endif

#include "Arith.h"
#include "EffectsSupport.h"

namespace zant {
namespace {

// The selective Gaussian blur of the three colour planes. Each pixel sums the rows of its
// vertical window, and a row's sums depend on the centre value only through which of the
// row's samples pass. While the window slides down a column, each window row's sums are
// kept with the range of centre values they hold for, so a pixel recomputes only the
// rows whose range misses its own value. Where every sample of a row passes, the range is
// (largest sample - reach) .. (smallest sample + reach); otherwise the sums are kept for
// their own centre value only. On a photo's smooth areas nearly every row is reused.
// Sixteen neighbouring columns go down together, one vector lane each with its own cache,
// in blocks of rows so that neighbouring groups share the rows they read; the threads
// take chunks of a few groups in turn. The result does not depend on the split.
class TSelectiveBlur {
 public:
  static constexpr int kLanes = 16;
  static constexpr int kBlockRows = 32;
  static constexpr int kChunkGroups = 4;
  static constexpr int kAhead = 8;  // rows fetched ahead

  TSelectiveBlur(const TBitmap32& src, int radius, int maxDelta)
      : FW(src.Width()), FH(src.Height()), FR(radius), FDelta(std::min(maxDelta, 256)),
        FWeights(MakeGaussianWeights(radius)),
        // Each row is padded with R copies of its first sample on the left and R + 16 of
        // its last on the right, so that all taps of a group read inside the row. Taps
        // outside the picture weigh 0; their copied samples leave a window's smallest and
        // largest sample as they are.
        FStride(size_t(FW) + size_t(2 * FR + kLanes)),
        FMemory(FStride * size_t(FH) * 3) {
    int64_t sum = 0;
    for (uint16_t weight : FWeights) sum += weight;
    FWeightSum = sum;
#if defined(__SSE2__) && !defined(ZANT_PORTABLE_EFFECTS)
    // The vector code keeps row sums, and sums of two rows, in signed 16-bit lanes, which
    // holds while the weights add up to at most 16383 (every radius up to about 85); N and
    // T then stay below 2^28. Up to 4095, N + T div 256 stays below 2^24, where a float
    // quotient cut toward zero is the integer one.
    FVector = sum <= 16383;
    FFloatQuotient = sum <= 4095;
#endif
    // The window's weights are symmetric: rows k and 2R - k share weight k, two of them
    // to a multiply-add.
    for (int k = 0; k <= FR; k += 2)
      FFoldedPairs.push_back(int32_t(FWeights[size_t(k)]) | int32_t(k + 1 <= FR ? FWeights[size_t(k + 1)] : 0) << 16);
    for (int c = 0; c < 3; ++c) FPlane[c] = FMemory.Bytes() + size_t(c) * FStride * size_t(FH);
    SplitRows(FH, int64_t(FW) * 2, [&](int32_t y0, int32_t y1) {
      for (int32_t y = y0; y < y1; ++y) {
        uint8_t* rows[3];
        for (int c = 0; c < 3; ++c) rows[c] = FPlane[c] + size_t(y) * FStride + size_t(FR);
        SplitRow(src.ScanLine(y), FW, rows);
        for (uint8_t* row : rows) {
          std::fill(row - FR, row, row[0]);
          std::fill(row + FW, row - FR + FStride, row[FW - 1]);
        }
      }
    });
  }

  // Blurs the colour channels into dst (w x h), whose alpha stays. The source is held in
  // the planes, so dst may be the source picture.
  void Run(TBitmap32& dst) const {
    const int32_t groups = (FW + kLanes - 1) / kLanes;
    const int32_t chunks = (groups + kChunkGroups - 1) / kChunkGroups;
    const int m = 2 * FR + 1;
    RunInTurns(chunks, int64_t(FH) * 3 * kLanes * kChunkGroups * m, [&](int32_t chunk) {
      // Per group and plane a ring of the window's 2R + 1 rows: row j in entry
      // (j + R) mod (2R + 1).
      std::vector<TRowEntry> rings(size_t(kChunkGroups) * 3 * size_t(m));
      std::vector<TPlaneState> states(size_t(kChunkGroups) * 3);
      std::vector<TTap> taps(static_cast<size_t>(m + 1));
      std::vector<int> window(static_cast<size_t>(m));
      const int32_t g0 = chunk * kChunkGroups, g1 = std::min(groups, g0 + kChunkGroups);
      for (int32_t y0 = 0; y0 < FH; y0 += kBlockRows)
        for (int32_t g = g0; g < g1; ++g)
          RunBlock(g * kLanes, y0, std::min(FH, y0 + kBlockRows), dst, taps.data(), window.data(),
                   rings.data() + size_t(g - g0) * 3 * size_t(m), states.data() + size_t(g - g0) * 3);
    });
  }

 private:
  // The sums of one window row for the sixteen columns of a group, and per column the
  // centre values Lo .. Hi they hold for.
  struct alignas(16) TRowEntry {
    uint8_t Lo[kLanes];
    uint8_t Hi[kLanes];
    // 32-bit sums; the vector code keeps 16-bit ones in the first half instead, reaching
    // them only through vector loads and stores.
    uint32_t Sum[kLanes];
    uint32_t Total[kLanes];
    bool Whole;  // every sample passed in every column (Total is then the taps' total)
  };
  // A group's cache state of one plane beyond its ring.
  struct TPlaneState {
    bool LastWhole;  // the row last new to the window passed whole
    int NotWhole;    // ring entries not whole, rows outside the picture among them
  };
  // One tap (offset d - R) of a group: its weight in each column, 0 where the tap's
  // column lies outside the picture.
  struct alignas(16) TTap {
    uint16_t Weight16[kLanes];
    uint8_t Weight8[kLanes];
  };

  // Rows yBegin .. yEnd - 1 of columns x0 .. x0 + 15 (those inside the picture) of all
  // three planes; ring and state hold the group's cache of the three planes from the rows
  // above. taps has room for 2R + 2 entries: the last gets each column's total weight.
  void RunBlock(int32_t x0, int32_t yBegin, int32_t yEnd, TBitmap32& dst, TTap* taps, int* window,
                TRowEntry* ring, TPlaneState* state) const {
    const int m = 2 * FR + 1;
    for (int i = 0; i < kLanes; ++i) {
      uint16_t total = 0;
      for (int d = 0; d < m; ++d) {
        const int32_t column = x0 + i + d - FR;
        taps[d].Weight16[i] = column >= 0 && column < FW ? FWeights[size_t(d)] : 0;
        taps[d].Weight8[i] = uint8_t(taps[d].Weight16[i]);
        total = uint16_t(total + taps[d].Weight16[i]);
      }
      taps[m].Weight16[i] = total;
    }
    const int lanes = std::min<int32_t>(kLanes, FW - x0);
    for (int32_t y = yBegin; y < yEnd; ++y) {
      // The window's rows y - R .. y + R, top to bottom, as ring entries.
      const int top = int(y % m);
      for (int k = 0; k < m; ++k) window[k] = top + k < m ? top + k : top + k - m;
      // The window walks down a column band whose rows lie a page or more apart, too far
      // for the processor to fetch ahead on its own: ask for the rows a few steps ahead.
      if (y + kAhead < FH) {
        const size_t row = size_t(std::min(y + kAhead + FR, FH - 1));
        for (int c = 0; c < 3; ++c) {
          const uint8_t* band = FPlane[c] + row * FStride + size_t(x0);
          for (int at = 0; at < 2 * FR + kLanes; at += 64) Prefetch(band + at);
          Prefetch(band + 2 * FR + kLanes - 1);
        }
        Prefetch(dst.ScanLine(y + kAhead) + x0);
      }
      uint8_t result[3][kLanes];
      for (int c = 0; c < 3; ++c) {
        TRowEntry* rows = ring + c * m;
        const uint8_t* plane = FPlane[c] + size_t(x0);  // column x0 - R of row 0
        const uint8_t* centre = plane + size_t(y) * FStride + size_t(FR);
        // Rows outside the picture count nothing. A row new to the window is first tried
        // whole while the one before passed whole; rows whose range was missed seldom do.
        TPlaneState& cache = state[c];
        auto compute = [&](int k, bool tryWhole) {
          const int32_t j = y - FR + k;
          const bool inside = j >= 0 && j < FH;
          TRowEntry& entry = rows[window[k]];
          cache.NotWhole -= !entry.Whole;
          if (inside)
            entry.Whole = RowSelectiveSum(plane + size_t(j) * FStride, taps, centre, entry, tryWhole);
          else
            entry = OutsideRow();
          cache.NotWhole += !entry.Whole;
          return inside ? entry.Whole : tryWhole;
        };
        if (y == 0) {
          for (int k = 0; k < m; ++k) rows[k].Whole = false;
          cache = TPlaneState{true, m};
          for (int k = 0; k < m; ++k) cache.LastWhole = compute(k, cache.LastWhole);
        } else {
          cache.LastWhole = compute(m - 1, cache.LastWhole);  // row y + R
          // The new row holds for v, so the whole ring can be checked in ring order.
          if (Misses(rows, m, centre))
            for (int k = 0; k < m - 1; ++k)
              if (Misses(rows + window[k], 1, centre)) compute(k, false);
        }
        WeightedRows(rows, window, cache.NotWhole == 0, taps, lanes, result[c]);
      }
      StoreRow(result, lanes, dst.ScanLine(y) + x0);
    }
  }

  // A row above or below the picture: it counts nothing for any centre value.
  static TRowEntry OutsideRow() {
    TRowEntry row{};
    std::fill(std::begin(row.Hi), std::end(row.Hi), uint8_t(255));
    return row;
  }

  // The red, green and blue bytes of a row of w pixels into their planes.
  static void SplitRow(const TColor32* p, int32_t w, uint8_t* const (&rows)[3]) {
    int32_t x = 0;
#if defined(__SSE2__) && !defined(ZANT_PORTABLE_EFFECTS)
    const __m128i low = _mm_set1_epi32(0xFF);
    for (; x + kLanes <= w; x += kLanes) {
      __m128i pixels[4];
      for (int q = 0; q < 4; ++q) pixels[q] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x + 4 * q));
      for (int c = 0; c < 3; ++c) {
        // Channel c sits at bit 16 - 8c of each pixel.
        const __m128i shift = _mm_cvtsi32_si128(16 - 8 * c);
        __m128i bytes[4];
        for (int q = 0; q < 4; ++q) bytes[q] = _mm_and_si128(_mm_srl_epi32(pixels[q], shift), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[c] + x),
                         _mm_packus_epi16(_mm_packs_epi32(bytes[0], bytes[1]), _mm_packs_epi32(bytes[2], bytes[3])));
      }
    }
#endif
    for (; x < w; ++x) {
      rows[0][x] = RedComponent(p[x]);
      rows[1][x] = GreenComponent(p[x]);
      rows[2][x] = BlueComponent(p[x]);
    }
  }

  static void Prefetch(const void* at) {
#if defined(__SSE2__) && !defined(ZANT_PORTABLE_EFFECTS)
    _mm_prefetch(static_cast<const char*>(at), _MM_HINT_T0);
#else
    (void)at;
#endif
  }

  // Whether the centre value of any column lies outside the range one of count rows
  // holds for.
  static bool Misses(const TRowEntry* rows, int count, const uint8_t* centre) {
#if defined(__SSE2__) && !defined(ZANT_PORTABLE_EFFECTS)
    // The ranges' intersection: the largest Lo and the smallest Hi.
    __m128i lo = _mm_setzero_si128(), hi = _mm_set1_epi8(char(-1));
    for (int k = 0; k < count; ++k) {
      const TRowEntry& row = rows[k];
      lo = _mm_max_epu8(lo, _mm_load_si128(reinterpret_cast<const __m128i*>(row.Lo)));
      hi = _mm_min_epu8(hi, _mm_load_si128(reinterpret_cast<const __m128i*>(row.Hi)));
    }
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(centre));
    const __m128i outside = _mm_or_si128(_mm_subs_epu8(lo, v), _mm_subs_epu8(v, hi));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(outside, _mm_setzero_si128())) != 0xFFFF;
#else
    for (int k = 0; k < count; ++k) {
      const TRowEntry& row = rows[k];
      for (int i = 0; i < kLanes; ++i)
        if (centre[i] < row.Lo[i] || centre[i] > row.Hi[i]) return true;
    }
    return false;
#endif
  }

  // The sums of one window row for the sixteen columns (samples from column x0 - R) over
  // the samples strictly within maxDelta of each column's centre value, and the centre
  // values they hold for. Returns whether every sample passed in every column; with
  // tryWhole the row is first summed as if they did, which costs half as much.
  bool RowSelectiveSum(const uint8_t* samples, const TTap* taps, const uint8_t* centre, TRowEntry& entry,
                       bool tryWhole) const {
    const int reach = FDelta - 1;  // maxDelta 256 lets all pass
#if defined(__SSE2__) && !defined(ZANT_PORTABLE_EFFECTS)
    if (FVector) {
      if (tryWhole && WholeRowSum(samples, taps, centre, entry)) return true;
      // Per tap: |sample - v| <= reach as a byte mask; (sample x weight) shr 8 is the high
      // half of (sample shl 8) x weight.
      const __m128i zero = _mm_setzero_si128();
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(centre));
      const __m128i r = _mm_set1_epi8(char(reach));
      __m128i sum0 = zero, sum1 = zero, total0 = zero, total1 = zero;
      __m128i lowest = _mm_set1_epi8(char(-1)), highest = zero;
      for (int d = 0; d <= 2 * FR; ++d) {
        const TTap& tap = taps[d];
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + d));
        const __m128i distance = _mm_or_si128(_mm_subs_epu8(s, v), _mm_subs_epu8(v, s));
        const __m128i pass = _mm_cmpeq_epi8(_mm_subs_epu8(distance, r), zero);
        const __m128i kept = _mm_and_si128(s, pass);
        sum0 = _mm_add_epi16(sum0, _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, kept),
                                                   _mm_load_si128(reinterpret_cast<const __m128i*>(tap.Weight16))));
        sum1 = _mm_add_epi16(sum1, _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, kept),
                                                   _mm_load_si128(reinterpret_cast<const __m128i*>(tap.Weight16 + 8))));
        const __m128i weight = _mm_and_si128(pass, _mm_load_si128(reinterpret_cast<const __m128i*>(tap.Weight8)));
        total0 = _mm_add_epi16(total0, _mm_unpacklo_epi8(weight, zero));
        total1 = _mm_add_epi16(total1, _mm_unpackhi_epi8(weight, zero));
        lowest = _mm_min_epu8(lowest, s);
        highest = _mm_max_epu8(highest, s);
      }
      __m128i* sums = reinterpret_cast<__m128i*>(entry.Sum);
      __m128i* totals = reinterpret_cast<__m128i*>(entry.Total);
      _mm_store_si128(sums, sum0);
      _mm_store_si128(sums + 1, sum1);
      _mm_store_si128(totals, total0);
      _mm_store_si128(totals + 1, total1);
      // Every sample passes for the centre values from highest - reach to lowest + reach;
      // where v lies outside, some failed and the sums hold for v alone.
      const __m128i lo = _mm_subs_epu8(highest, r), hi = _mm_adds_epu8(lowest, r);
      const __m128i inside = _mm_cmpeq_epi8(_mm_or_si128(_mm_subs_epu8(lo, v), _mm_subs_epu8(v, hi)), zero);
      _mm_store_si128(reinterpret_cast<__m128i*>(entry.Lo), _mm_or_si128(_mm_and_si128(inside, lo), _mm_andnot_si128(inside, v)));
      _mm_store_si128(reinterpret_cast<__m128i*>(entry.Hi), _mm_or_si128(_mm_and_si128(inside, hi), _mm_andnot_si128(inside, v)));
      return _mm_movemask_epi8(inside) == 0xFFFF;
    }
#endif
    bool allInside = true;
    for (int i = 0; i < kLanes; ++i) {
      const int v = centre[i];
      uint32_t sum = 0, total = 0;
      int lowest = 255, highest = 0;
      for (int d = 0; d <= 2 * FR; ++d) {
        const int s = samples[d + i];
        lowest = std::min(lowest, s);
        highest = std::max(highest, s);
        if (std::abs(s - v) <= reach) {
          sum += (uint32_t(s) * taps[d].Weight16[i]) >> 8;
          total += taps[d].Weight16[i];
        }
      }
      entry.Sum[i] = sum;
      entry.Total[i] = total;
      const int lo = std::max(0, highest - reach), hi = std::min(255, lowest + reach);
      const bool inside = v >= lo && v <= hi;
      entry.Lo[i] = uint8_t(inside ? lo : v);
      entry.Hi[i] = uint8_t(inside ? hi : v);
      allInside = allInside && inside;
    }
    return allInside;
  }

#if defined(__SSE2__) && !defined(ZANT_PORTABLE_EFFECTS)
  // The vector sums of a row where every sample passes in every column: the products
  // without masks and the columns' total weights (taps[2R + 1]). False, with the entry
  // left as it was, where some sample fails.
  bool WholeRowSum(const uint8_t* samples, const TTap* taps, const uint8_t* centre, TRowEntry& entry) const {
    const __m128i zero = _mm_setzero_si128();
    __m128i sum0 = zero, sum1 = zero;
    __m128i lowest = _mm_set1_epi8(char(-1)), highest = zero;
    for (int d = 0; d <= 2 * FR; ++d) {
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + d));
      sum0 = _mm_add_epi16(sum0, _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, s),
                                                 _mm_load_si128(reinterpret_cast<const __m128i*>(taps[d].Weight16))));
      sum1 = _mm_add_epi16(sum1, _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, s),
                                                 _mm_load_si128(reinterpret_cast<const __m128i*>(taps[d].Weight16 + 8))));
      lowest = _mm_min_epu8(lowest, s);
      highest = _mm_max_epu8(highest, s);
    }
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(centre));
    const __m128i r = _mm_set1_epi8(char(FDelta - 1));
    const __m128i lo = _mm_subs_epu8(highest, r), hi = _mm_adds_epu8(lowest, r);
    const __m128i inside = _mm_cmpeq_epi8(_mm_or_si128(_mm_subs_epu8(lo, v), _mm_subs_epu8(v, hi)), zero);
    if (_mm_movemask_epi8(inside) != 0xFFFF) return false;
    const TTap& totals = taps[2 * FR + 1];
    __m128i* sums = reinterpret_cast<__m128i*>(entry.Sum);
    __m128i* weights = reinterpret_cast<__m128i*>(entry.Total);
    _mm_store_si128(sums, sum0);
    _mm_store_si128(sums + 1, sum1);
    _mm_store_si128(weights, _mm_load_si128(reinterpret_cast<const __m128i*>(totals.Weight16)));
    _mm_store_si128(weights + 1, _mm_load_si128(reinterpret_cast<const __m128i*>(totals.Weight16 + 8)));
    _mm_store_si128(reinterpret_cast<__m128i*>(entry.Lo), lo);
    _mm_store_si128(reinterpret_cast<__m128i*>(entry.Hi), hi);
    return true;
  }
#endif

#if defined(__SSE2__) && !defined(ZANT_PORTABLE_EFFECTS)
  using TSums = uint32_t (TRowEntry::*)[kLanes];

  // The window's row sums (field Sum or Total) times the rows' weights, each column in a
  // 32-bit lane of acc. Rows k and 2R - k are added first, as they share a weight; then
  // two such sums meet their two weights in one multiply-add per column. Each row's sums
  // are two vectors of eight columns.
  void FoldedRows(const TRowEntry* rows, const int* window, TSums field, __m128i (&acc)[4]) const {
    for (__m128i& a : acc) a = _mm_setzero_si128();
    auto load = [&](int k, int half) {
      return _mm_load_si128(reinterpret_cast<const __m128i*>(rows[window[k]].*field) + half);
    };
    auto add = [&](__m128i folded0, __m128i folded1, int32_t weights, int half) {
      const __m128i w = _mm_set1_epi32(weights);
      acc[2 * half] = _mm_add_epi32(acc[2 * half], _mm_madd_epi16(_mm_unpacklo_epi16(folded0, folded1), w));
      acc[2 * half + 1] = _mm_add_epi32(acc[2 * half + 1], _mm_madd_epi16(_mm_unpackhi_epi16(folded0, folded1), w));
    };
    int k = 0;
    for (; k + 1 < FR; k += 2)
      for (int half = 0; half < 2; ++half)
        add(_mm_add_epi16(load(k, half), load(2 * FR - k, half)), _mm_add_epi16(load(k + 1, half), load(2 * FR - k - 1, half)),
            FFoldedPairs[size_t(k / 2)], half);
    // The middle row pairs with rows R - 1 and R + 1 (odd R) or with nothing (even R).
    for (int half = 0; half < 2; ++half)
      add(k < FR ? _mm_add_epi16(load(k, half), load(2 * FR - k, half)) : load(FR, half),
          k < FR ? load(FR, half) : _mm_setzero_si128(), FFoldedPairs[size_t(k / 2)], half);
  }
#endif

  // N and T of each column from the window's rows, and the channel byte N div (T div 256),
  // for the first lanes columns. allWhole: every sample of every row inside the picture
  // passed, and no row lies outside, so T is each column's total weight (taps[2R + 1])
  // times the sum of the row weights.
  void WeightedRows(const TRowEntry* rows, const int* window, bool allWhole, const TTap* taps, int lanes,
                    uint8_t* result) const {
#if defined(__SSE2__) && !defined(ZANT_PORTABLE_EFFECTS)
    if (FVector) {
      __m128i n[4], t[4];
      FoldedRows(rows, window, &TRowEntry::Sum, n);
      if (allWhole) {
        const __m128i rowWeights = _mm_set1_epi16(int16_t(FWeightSum));
        for (int half = 0; half < 2; ++half) {
          const __m128i total = _mm_load_si128(reinterpret_cast<const __m128i*>(taps[2 * FR + 1].Weight16) + half);
          const __m128i low = _mm_mullo_epi16(total, rowWeights), high = _mm_mulhi_epu16(total, rowWeights);
          t[2 * half] = _mm_unpacklo_epi16(low, high);
          t[2 * half + 1] = _mm_unpackhi_epi16(low, high);
        }
      } else {
        FoldedRows(rows, window, &TRowEntry::Total, t);
      }
      // Columns outside the picture may divide by 0; their bytes are not used.
      __m128i quotient[4];
      for (int q = 0; q < 4; ++q) {
        const __m128i divisor = _mm_srli_epi32(t[q], 8);
        if (FFloatQuotient) {
          quotient[q] = _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(n[q]), _mm_cvtepi32_ps(divisor)));
        } else {
          // Below 2^31 a double quotient cut toward zero is the integer one.
          const __m128i low = _mm_cvttpd_epi32(_mm_div_pd(_mm_cvtepi32_pd(n[q]), _mm_cvtepi32_pd(divisor)));
          const __m128i high = _mm_cvttpd_epi32(
              _mm_div_pd(_mm_cvtepi32_pd(_mm_srli_si128(n[q], 8)), _mm_cvtepi32_pd(_mm_srli_si128(divisor, 8))));
          quotient[q] = _mm_unpacklo_epi64(low, high);
        }
      }
      // The truncated divisor can push the mean past 255: the packs saturate.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(result),
                       _mm_packus_epi16(_mm_packs_epi32(quotient[0], quotient[1]), _mm_packs_epi32(quotient[2], quotient[3])));
      return;
    }
#endif
    for (int i = 0; i < lanes; ++i) {
      int64_t n = 0, t = 0;
      for (int k = 0; k <= 2 * FR; ++k) {
        n += int64_t(FWeights[size_t(k)]) * rows[window[k]].Sum[i];
        t += int64_t(FWeights[size_t(k)]) * rows[window[k]].Total[i];
      }
      // The centre always passes, so t div 256 is at least 254.
      result[i] = uint8_t(std::min<int64_t>(n / (t / 256), 255));
    }
  }

  // The group's bytes into the colour channels of its pixels of one row; alpha stays.
  static void StoreRow(const uint8_t (&result)[3][kLanes], int lanes, TColor32* row) {
#if defined(__SSE2__) && !defined(ZANT_PORTABLE_EFFECTS)
    if (lanes == kLanes) {
      const __m128i zero = _mm_setzero_si128();
      const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(result[0]));
      const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(result[1]));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(result[2]));
      const __m128i bg[2] = {_mm_unpacklo_epi8(b, g), _mm_unpackhi_epi8(b, g)};
      const __m128i r0[2] = {_mm_unpacklo_epi8(r, zero), _mm_unpackhi_epi8(r, zero)};
      const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
      for (int q = 0; q < 4; ++q) {
        const __m128i colour = q % 2 ? _mm_unpackhi_epi16(bg[q / 2], r0[q / 2]) : _mm_unpacklo_epi16(bg[q / 2], r0[q / 2]);
        __m128i* at = reinterpret_cast<__m128i*>(row + 4 * q);
        _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(_mm_loadu_si128(at), alpha), colour));
      }
      return;
    }
#endif
    for (int i = 0; i < lanes; ++i)
      row[i] = (row[i] & 0xFF000000u) | (TColor32(result[0][i]) << 16) | (TColor32(result[1][i]) << 8) | result[2][i];
  }

  int32_t FW, FH;
  int FR;
  int FDelta;  // limited to 256, which already lets every sample pass
  // Read only by the vector loops, which the portable build leaves out.
  [[maybe_unused]] bool FVector = false;
  [[maybe_unused]] bool FFloatQuotient = false;
  std::vector<uint16_t> FWeights;
  int64_t FWeightSum = 0;
  std::vector<int32_t> FFoldedPairs;  // weights k and k + 1 (0 past the centre) as 16-bit halves
  size_t FStride;
  TScratchMemory FMemory;
  uint8_t* FPlane[3];
};

}  // namespace

std::vector<uint16_t> MakeGaussianWeights(int radius) {
  if (radius <= 0) return {};
  std::vector<uint16_t> weights(size_t(2 * radius + 5), 0);
  const Extended sigma = Extended(radius) / 3.329042969L;
  const float c = float(-0.5L / (sigma * sigma));
  for (int i = -radius; i <= radius; ++i)
    weights[size_t(radius + i)] = uint16_t(Round(std::exp(Extended(i) * i * c) * 255));
  return weights;
}

void ReduceNoise(const TBitmap32& src, TBitmap32& dst, int radius, int maxDelta) {
  if (src.Empty()) {
    if (&dst != &src) dst.Delete();
    return;
  }
  const int32_t w = src.Width(), h = src.Height();
  if (&dst != &src && (dst.Width() != w || dst.Height() != h)) dst.Assign(src);
  if (radius > 0 && maxDelta > 0) {
    TSelectiveBlur(src, radius, maxDelta).Run(dst);
  } else if (&dst != &src) {
    // Radius 0 has no spread and maxDelta 0 lets no sample pass: both would divide by
    // zero, so the picture is left as src has it.
    const TColor32* s = src.Bits();
    TColor32* d = dst.Bits();
    const size_t count = src.PixelCount();
    for (size_t i = 0; i < count; ++i) d[i] = (d[i] & 0xFF000000u) | (s[i] & 0x00FFFFFFu);
  }
  dst.Changed();
}

}  // namespace zant
