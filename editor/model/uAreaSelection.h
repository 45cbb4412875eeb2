// The pixel work behind the editor's selection view: where a selection may lie on its
// photo, the outline of the seven selection shapes, copying an area out and pasting an
// effect's result back through the shape, and red-eye removal inside an ellipse.
#pragma once

#include <QPainterPath>

#include "Bitmap32.h"

namespace zant {

constexpr int kSelectShapeCount = 7;  // rectangle ... star
constexpr int kMinPutAreaSide = 10;

// Moves r, without resizing it, to lie inside a picture of width x height: right and down
// by what lies outside at the left or top, then left and up by what lies outside at the
// right or bottom. A rectangle larger than the picture is first cut to the picture's size,
// so it never reaches past the photo.
TRect SnapRectInside(TRect r, int32_t width, int32_t height);
// r cut to the picture (possibly empty).
TRect ClampRectToPicture(const TRect& r, int32_t width, int32_t height);

// The outline of shape 0..6 over r (picture coordinates), filled with the winding rule;
// the same path draws the frame and clips the paste.
QPainterPath SelectionShapePath(int shape, const TRect& r);

// area := the part of picture under r: sized to r, opaque black where r leaves the picture.
void CopyArea(const TBitmap32& picture, const TRect& r, TBitmap32& area);
// Stretches area into r on picture, clipped to the shape. Does nothing when r is
// narrower or lower than 10 pixels or area is empty; false then.
bool PasteArea(TBitmap32& picture, const TBitmap32& area, const TRect& r, int shape);

// Inside the ellipse inscribed in r (cut to the picture), pixels whose red clearly
// dominates green and blue get their red lowered toward the mean of green and blue, fully
// in the inner ellipse and fading to nothing at its edge. Grey and other colours stay.
// False when r holds no pixel of the picture.
bool RemoveRedEye(TBitmap32& picture, const TRect& r);

}  // namespace zant
