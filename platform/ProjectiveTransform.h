// Perspective drawing of a flat picture: a source rectangle mapped onto any four-cornered
// destination, as the page-turning album viewer lifts and folds its pages. It draws with
// the source bitmap's own resampler, draw mode and master alpha, like DrawTo.
#pragma once

#include "Bitmap32.h"
#include "Layers.h"

namespace zant {

class TProjectiveTransformation {
 public:
  // The part of the source to map. Source pixel centres sit on whole coordinates, so
  // (0, 0, width - 1, height - 1) takes the whole picture.
  TFloatRect SrcRect;
  // Destination corners for the source's top-left (X0, Y0), top-right (X1, Y1),
  // bottom-right (X2, Y2) and bottom-left (X3, Y3); destination pixels also sit on whole
  // coordinates.
  double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, X3 = 0, Y3 = 0;

  // False when the corners enclose no area (all on one line, e.g. a page folded flat
  // against the spine) or the source rectangle is empty: such a mapping draws nothing.
  bool IsValid() const;
  // Source point -> destination point (meaningful only when IsValid()).
  TFloatPoint Transform(const TFloatPoint& p) const;
  // Destination point -> source point; false when the point is not inside the corners.
  bool ReverseTransform(const TFloatPoint& p, TFloatPoint& source) const;

 private:
  friend void Transform(TBitmap32&, const TBitmap32&, const TProjectiveTransformation&);
  struct TMatrix {
    double m[3][3];
  };
  // The unit square -> the corners, and back; false for a degenerate quad.
  bool Matrices(TMatrix& forward, TMatrix& inverse) const;
  bool Reverse(const TMatrix& inverse, const TFloatPoint& p, TFloatPoint& source) const;
};

// Draws source through the transformation onto target: every target pixel whose position
// maps back inside the source rectangle gets the source pixel there (nearest or linear by
// source.Resampler; bicubic counts as linear), put with source.DrawMode, CombineMode and
// MasterAlpha. Clipped to the target; a degenerate mapping or an empty bitmap draws
// nothing and raises no error.
void Transform(TBitmap32& target, const TBitmap32& source, const TProjectiveTransformation& transformation);

}  // namespace zant
