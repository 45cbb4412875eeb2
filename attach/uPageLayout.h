// Where each photo of the attach page goes and how large it is drawn, for the three page
// shapes and the five page bases, and how large the page becomes. One computation serves
// the size check and the layout itself, so the two can never disagree.
#pragma once

#include <cstdint>
#include <vector>

#include "Types.h"

namespace zant::attach {

// Page shapes. The settings file stores the drop-down's index, not these numbers
// (uAttachSettings maps one onto the other).
enum class TPageMode : uint8_t { pmHorizontal = 0, pmVertical = 1, pmGrid = 2 };
using enum TPageMode;
// Page bases: what fixes the reference size RW x RH.
enum class TSizeMode : uint8_t { smOwnSize = 0, smStandard = 1, smFirstPhoto = 2, smLargestPhoto = 3, smSmallestPhoto = 4 };
using enum TSizeMode;

// The largest page side the program makes; exactly this size is allowed.
constexpr int64_t kMaxPageSide = 10000;

struct TPageSettings {
  TPageMode PageMode = pmHorizontal;
  TSizeMode SizeMode = smOwnSize;
  int32_t StandardWidth = 500;
  int32_t StandardHeight = 500;
  int32_t MarginL = 10, MarginT = 10, MarginR = 10, MarginB = 10;
  int32_t Spacing = 1;
  int32_t Columns = 1;  // grid only; below 1 nothing is laid out
};

struct TPhotoSize {
  int32_t Width = 0;
  int32_t Height = 0;
};

struct TPhotoPlace {
  TRect Rect;  // where the photo is drawn, page coordinates
  TRect Cell;  // its cell on a grid page (the fill modes use it); else the same as Rect
};

struct TPageLayout {
  bool Valid = false;  // false when nothing can be laid out (no photos, no column count)
  int32_t RefWidth = 0;
  int32_t RefHeight = 0;
  std::vector<TPhotoPlace> Places;  // one per photo, in list order
  int64_t Width = 0;                // the page size
  int64_t Height = 0;
};

// Lays the photos out by the page's rules. Every scaling step rounds to whole pixels,
// halves to even, in the order the rules give.
TPageLayout ComputePageLayout(const std::vector<TPhotoSize>& photos, const TPageSettings& settings);

// True when the page fits the limit (no photos: true).
bool PageSizeAllowed(const TPageLayout& layout);

}  // namespace zant::attach
