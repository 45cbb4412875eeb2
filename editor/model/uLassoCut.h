// The cut of the lasso window: the part of a photo inside a clicked polygon, as a
// picture of the polygon's bounding size that is transparent outside the polygon, so
// the cut-out sits on the canvas in its own shape.
#pragma once

#include <vector>

#include "Bitmap32.h"

namespace zant {

// Points of a lasso path are pixels of the picture; one outside is pulled onto its edge.
TPoint ClampToPicture(const TPoint& p, int32_t width, int32_t height);

// The polygon through points (closed back to the first) cut out of picture: sized to the
// points' bounding rectangle (edges included), pixels inside the polygon or on its edges
// copied, the rest transparent. A path that crosses itself is filled by the even-odd
// rule: an area wound over twice counts as outside. Empty without points.
TBitmap32 CutPolygon(const TBitmap32& picture, const std::vector<TPoint>& points);

}  // namespace zant
