// The state of the warping window without its widgets: the source picture, the
// displacement field the brush strokes accumulate into, the brush stamps, and the
// rendering of the warped picture. Each stroke touches only the stamp's square.
#pragma once

#include <array>

#include "Bitmap32.h"
#include "BrushAuxiliaries.h"
#include "RemapTransform.h"

namespace zant {

class TWarping {
 public:
  // Sets up for picture: the field all zero, the result equal to the picture.
  void SetPicture(const TBitmap32& picture);
  // Stamp side S (5..500); rebuilds both stamps. Stamp 1 stays zero: the right button
  // pushes nothing.
  void SetBrushSize(int size);
  int BrushSize() const { return FBrushSize; }
  TGenericBrush& Brush() { return FBrush; }

  // A press of button stamp 0 (left) or 1 (right) at picture point (x, y): the stroke
  // starts there with no motion yet.
  void BeginStroke(int stamp, int x, int y);
  bool Stroking() const { return FStroking; }
  void EndStroke() { FStroking = false; }
  // The mouse at picture point (x, y) during a stroke: the picture under the brush moves
  // along, smoothed over successive moves. Ignored without a stroke.
  void MoveStroke(int x, int y);
  // Brush stamp applied with its top-left corner at p.
  void ApplyBrush(const TPoint& p);
  // Back to the unwarped picture.
  void Reset();

  const TBitmap32& Result() const { return FResult; }
  TBitmap32& Result() { return FResult; }
  const TVectorMap& Field() const { return FRemap; }
  TFixedVector LastDelta() const { return FLastDelta; }
  // Draws the result onto target at (0, 0), blending by alpha: pixels the warp left
  // transparent keep target's.
  void CopyResult(TBitmap32& target) const;

 private:
  void BuildBrushMaps();

  TBitmap32 FSource;
  TBitmap32 FResult;
  TVectorMap FRemap;
  std::array<TVectorMap, 2> FBrushMaps;
  TVectorMap FTemp;
  TGenericBrush FBrush;
  int FBrushSize = 100;
  int FStamp = 0;
  bool FStroking = false;
  TPoint FLastPos;
  TFixedVector FLastDelta;
};

}  // namespace zant
