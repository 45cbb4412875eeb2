// The pixel work behind the editor's selection view: where a selection may lie on its
// photo, the outline of the seven selection shapes, copying an area out and pasting an
// effect's result back through the shape, and red-eye removal inside an ellipse.
#pragma once

#include <QPainterPath>

#include "Bitmap32.h"

namespace zant {

// The shapes of an area selection, by the numbers of the main window's shape menu.
enum class TSelectShape : uint8_t {
  Rectangle = 0,
  RoundRectangle = 1,  // corners of a sixth of each side
  Ellipse = 2,
  Triangle = 3,
  Diamond = 4,
  Polygon = 5,  // a pentagon
  Star = 6,
};
constexpr int kSelectShapeCount = 7;
// The shape of menu item number; a number outside the menu gives the nearest shape.
constexpr TSelectShape SelectShapeOf(int number) {
  return TSelectShape(number < 0 ? 0 : number >= kSelectShapeCount ? kSelectShapeCount - 1 : number);
}
constexpr int kMinPutAreaSide = 10;

// Moves r, without resizing it, to lie inside a picture of width x height: right and down
// by what lies outside at the left or top, then left and up by what lies outside at the
// right or bottom. A rectangle larger than the picture is first cut to the picture's size,
// so it never reaches past the photo.
TRect SnapRectInside(TRect r, int32_t width, int32_t height);
// r cut to the picture (possibly empty).
TRect ClampRectToPicture(const TRect& r, int32_t width, int32_t height);

// The outline of shape over r (picture coordinates), filled with the winding rule; the
// same path draws the frame and clips the paste.
QPainterPath SelectionShapePath(TSelectShape shape, const TRect& r);

// area := the part of picture under r: sized to r, opaque black where r leaves the picture.
void CopyArea(const TBitmap32& picture, const TRect& r, TBitmap32& area);
// Stretches area into r on picture, clipped to the shape. Does nothing when r is
// narrower or lower than 10 pixels or area is empty; false then.
bool PasteArea(TBitmap32& picture, const TBitmap32& area, const TRect& r, TSelectShape shape);

// Inside the ellipse inscribed in r (cut to the picture), pixels whose red clearly
// dominates green and blue get their red lowered toward the mean of green and blue, fully
// in the inner ellipse and fading to nothing at its edge. Grey and other colours stay.
// False when r holds no pixel of the picture.
bool RemoveRedEye(TBitmap32& picture, const TRect& r);

}  // namespace zant
