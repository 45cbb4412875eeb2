/*
 * Computes a page layout in one pass over the photo sizes. A reference size RW x RH is chosen from
 * the page base. Each photo is scaled by its page shape's steps, then placed along a strip or into
 * a grid cell while running totals give the page size. Positions are summed in 64 bits, and
 * PageSizeAllowed checks the resulting sides against kMaxPageSide.
 */
#include "uPageLayout.h"

#include <algorithm>

#include "uAttachUtil.h"
#include "uRects.h"

namespace zant::attach {

namespace {

// Widened before multiplying: two 32-bit sides such as 70000 x 70000 would overflow a 32-bit
// product.
int64_t Area(const TPhotoSize& p) { return int64_t(p.Width) * int64_t(p.Height); }

// The first photo with the largest (or smallest) area: ties go to the earlier photo.
const TPhotoSize& PhotoByArea(const std::vector<TPhotoSize>& photos, bool largest) {
  // Needs a non-empty list; ComputePageLayout returns before reaching here when there are no
  // photos.
  const TPhotoSize* best = &photos.front();
  for (const TPhotoSize& p : photos)
    if (largest ? Area(p) > Area(*best) : Area(p) < Area(*best)) best = &p;
  return *best;
}

void ReferenceSize(const std::vector<TPhotoSize>& photos, const TPageSettings& s, int32_t& rw, int32_t& rh) {
  TPhotoSize ref;
  switch (s.SizeMode) {
    case smOwnSize:
      ref = PhotoByArea(photos, true);
      // An own-size grid cell is square on the larger side: a largest photo of 800 x 600 gives 800
      // x 800.
      if (s.PageMode == pmGrid) ref.Width = ref.Height = std::max(ref.Width, ref.Height);
      break;
    case smStandard: ref = {s.StandardWidth, s.StandardHeight}; break;
    case smFirstPhoto: ref = photos.front(); break;
    case smLargestPhoto: ref = PhotoByArea(photos, true); break;
    // Any other base, the smallest-photo one included, takes the first photo of least area.
    default: ref = PhotoByArea(photos, false); break;
  }
  rw = ref.Width;
  rh = ref.Height;
}

// True when either side is over the reference, e.g. 600 x 300 against 500 x 500.
bool Exceeds(const TRect& r, int32_t rw, int32_t rh) { return RectWidth(r) > rw || RectHeight(r) > rh; }

// Scaling steps of a horizontal strip: every photo is brought to the strip's height.
void HorizontalSteps(TRect& r, TSizeMode base, int32_t w, int32_t h, int32_t rw, int32_t rh) {
  // Own size uses ShrinkRectToFit alone; every other base ends with checks that scale again when
  // the height is below rh (for the standard base, also when it is above).
  switch (base) {
    case smOwnSize: ShrinkRectToFit(r, rw, rh); break;
    case smStandard:
      if (rw < w) ScaleRectToFit(r, w, rh); else ScaleRectToFill(r, w, rh);
      if (RectHeight(r) < rh) ScaleRectToFill(r, w, rh);
      if (RectHeight(r) > rh) ScaleRectToFit(r, w, rh);
      break;
    case smFirstPhoto:
      if (rw < w) ScaleRectToFill(r, rw, rh); else ScaleRectToFit(r, rw, rh);
      if (Exceeds(r, rw, rh)) ScaleRectToFit(r, rw, rh);
      if (RectHeight(r) < rh) ScaleRectToFill(r, rw, rh);
      break;
    case smLargestPhoto:
      if (rw < w) ScaleRectToFill(r, rw, rh); else ScaleRectToFit(r, rw, rh);
      if (RectHeight(r) < rh) ScaleRectToFill(r, rw, rh);
      break;
    default:
      ScaleRectToFit(r, rw, rh);
      if (RectHeight(r) < rh) ScaleRectToFill(r, rw, rh);
      break;
  }
}

// Scaling steps of a vertical strip: every photo is brought to the strip's width.
void VerticalSteps(TRect& r, TSizeMode base, int32_t w, int32_t h, int32_t rw, int32_t rh) {
  // Mirrors HorizontalSteps with the axes swapped: the closing checks correct the width against
  // rw.
  switch (base) {
    case smOwnSize: ShrinkRectToFit(r, rw, rh); break;
    case smStandard:
      if (rh < h) ScaleRectToFit(r, rw, h); else ScaleRectToFill(r, rw, h);
      if (RectWidth(r) < rw) ScaleRectToFill(r, rw, h);
      if (RectWidth(r) > rw) ScaleRectToFit(r, rw, h);
      break;
    case smFirstPhoto:
      if (rh < h) ScaleRectToFill(r, rw, rh); else ScaleRectToFit(r, rw, rh);
      if (Exceeds(r, rw, rh)) ScaleRectToFit(r, rw, rh);
      if (RectWidth(r) < rw) ScaleRectToFill(r, rw, rh);
      break;
    case smLargestPhoto:
      if (rh < h) ScaleRectToFill(r, rw, rh); else ScaleRectToFit(r, rw, rh);
      if (RectWidth(r) < rw) ScaleRectToFill(r, rw, rh);
      break;
    default:
      ScaleRectToFit(r, rw, rh);
      if (RectWidth(r) < rw) ScaleRectToFill(r, rw, rh);
      break;
  }
}

// Scaling steps of a grid photo: it is brought inside its cell (own size: left as it is).
void GridSteps(TRect& r, TSizeMode base, int32_t w, int32_t rw, int32_t rh) {
  // No step here forces a side to the reference; with own size the photo keeps its full size and
  // is only centred in its cell.
  switch (base) {
    case smOwnSize: break;
    case smStandard: ScaleRectToFit(r, rw, rh); break;
    case smFirstPhoto:
    case smLargestPhoto:
      if (rw < w) ScaleRectToFill(r, rw, rh); else ScaleRectToFit(r, rw, rh);
      if (Exceeds(r, rw, rh)) ScaleRectToFit(r, rw, rh);
      break;
    default:
      ScaleRectToFit(r, rw, rh);
      if (Exceeds(r, rw, rh)) ScaleRectToFit(r, rw, rh);
      break;
  }
}

}  // namespace

TPageLayout ComputePageLayout(const std::vector<TPhotoSize>& photos, const TPageSettings& s) {
  TPageLayout layout;
  // With no photos the layout stays invalid, and PageSizeAllowed accepts it.
  if (photos.empty()) return layout;
  // The row test below takes i modulo Columns, so a grid without a positive column count is
  // refused first.
  if (s.PageMode == pmGrid && s.Columns < 1) return layout;
  int32_t rw = 0, rh = 0;
  ReferenceSize(photos, s, rw, rh);
  // A zero reference side, e.g. a chosen photo of width 0, leaves the layout invalid.
  if (rw <= 0 || rh <= 0) return layout;
  layout.RefWidth = rw;
  layout.RefHeight = rh;
  layout.Places.reserve(photos.size());

  // Positions run in 64 bits; a page far beyond the limit stops early (it is refused
  // anyway) before a coordinate could leave the 32-bit range of a rectangle.
  constexpr int64_t kFarBeyond = int64_t(1) << 30;
  int64_t x = s.MarginL, y = s.MarginT;
  int64_t extent = 0;    // strips: the photos and the spacing between them
  int64_t widestRow = 0; // grid
  int64_t rowWidth = 0;
  int64_t rows = 1;
  for (size_t i = 0; i < photos.size(); ++i) {
    const int32_t w = photos[i].Width, h = photos[i].Height;
    TRect r{0, 0, w, h};
    TPhotoPlace place;
    if (s.PageMode == pmHorizontal) {
      HorizontalSteps(r, s.SizeMode, w, h, rw, rh);
      // The strip cell is rw wide and rh high; only the own-size base uses it, to centre the photo
      // vertically.
      const TRect cell{int32_t(x), s.MarginT, int32_t(x + rw), s.MarginT + rh};
      if (s.SizeMode == smOwnSize) {
        CenterRectVert(r, cell);
      } else {
        r = TRect{int32_t(x), s.MarginT, int32_t(x + RectWidth(r)), s.MarginT + RectHeight(r)};
      }
      place = {r, r};
      // Spacing counts only between photos: widths 300 and 200 with spacing 10 give extent 510,
      // while x moves by 310 and then 210.
      extent += RectWidth(r) + (i > 0 ? s.Spacing : 0);
      x += RectWidth(r) + s.Spacing;
    } else if (s.PageMode == pmVertical) {
      VerticalSteps(r, s.SizeMode, w, h, rw, rh);
      const TRect cell{s.MarginL, int32_t(y), s.MarginL + rw, int32_t(y + rh)};
      if (s.SizeMode == smOwnSize) {
        CenterRectHorz(r, cell);
      } else {
        r = TRect{s.MarginL, int32_t(y), s.MarginL + RectWidth(r), int32_t(y + RectHeight(r))};
      }
      place = {r, r};
      extent += RectHeight(r) + (i > 0 ? s.Spacing : 0);
      y += RectHeight(r) + s.Spacing;
    } else {
      // A new row begins every Columns photos: with 3 columns, photo 3 returns to the left margin,
      // rh plus spacing lower.
      if (i > 0 && i % size_t(s.Columns) == 0) {
        x = s.MarginL;
        y += rh + s.Spacing;
        ++rows;
        rowWidth = 0;
      }
      GridSteps(r, s.SizeMode, w, rw, rh);
      const TRect cell{int32_t(x), int32_t(y), int32_t(x + rw), int32_t(y + rh)};
      CenterRectIn(r, cell);
      // Rect is the photo centred in its cell; Cell keeps the whole rw x rh cell for the fill
      // modes.
      place = {r, cell};
      // Rows are measured in cells, not in photo widths: 3 cells of rw 100 with spacing 10 give
      // 320.
      rowWidth += rw + (rowWidth > 0 ? s.Spacing : 0);
      widestRow = std::max(widestRow, rowWidth);
      x += rw + s.Spacing;
    }
    layout.Places.push_back(place);
    // Both sides are forced above kMaxPageSide so that PageSizeAllowed refuses the page; Places
    // holds only the photos placed so far.
    if (x > kFarBeyond || y > kFarBeyond) {
      layout.Valid = true;
      layout.Width = std::max<int64_t>(x, kMaxPageSide + 1);
      layout.Height = std::max<int64_t>(y, kMaxPageSide + 1);
      return layout;
    }
  }

  if (s.PageMode == pmHorizontal) {
    layout.Width = s.MarginL + extent + s.MarginR;
    // Widened so that the margins plus rh are summed in 64 bits.
    layout.Height = int64_t(s.MarginT) + rh + s.MarginB;
  } else if (s.PageMode == pmVertical) {
    layout.Width = int64_t(s.MarginL) + rw + s.MarginR;
    layout.Height = s.MarginT + extent + s.MarginB;
  } else {
    layout.Width = s.MarginL + widestRow + s.MarginR;
    // E.g. 5 photos in 3 columns with rh 100 and spacing 10: 2 rows, so the height is MarginT +
    // 200 + 10 + MarginB.
    layout.Height = s.MarginT + rows * rh + (rows - 1) * s.Spacing + s.MarginB;
  }
  layout.Valid = true;
  return layout;
}

bool PageSizeAllowed(const TPageLayout& layout) {
  // An invalid layout passes because there is no page to refuse; sides of exactly kMaxPageSide
  // pass too.
  return !layout.Valid || (layout.Width <= kMaxPageSide && layout.Height <= kMaxPageSide);
}

}  // namespace zant::attach
