// One photo of the attach page: a layer of the page view that keeps the photo at full
// size and shows it rendered at the size and fit the page layout gave, with its corners
// rounded off in the page's background colour.
#pragma once

#include <QString>
#include <cstdint>

#include "Bitmap32.h"
#include "Layers.h"
#include "LoadFailure.h"
#include "Types.h"

namespace zant::attach {

// How a grid photo fills its cell.
enum class TFitMode : uint8_t {
  fmAsLaidOut = 0,   // the rectangle the layout gave
  fmStretch = 1,     // "늘이기": the whole photo squeezed into the cell
  fmPaperFull = 2,   // "페이퍼 풀": the cell covered, the photo's centre cropped out
  fmImageFull = 3,   // "이미지 풀": the whole photo fitted inside the cell
};
using enum TFitMode;

class TImageLayer : public TBitmapLayer {
 public:
  explicit TImageLayer(TLayerCollection* owner);

  TFitMode FFitMode = fmAsLaidOut;
  QString FSourceFile;  // empty when loading failed
  TBitmap32 FSource;    // the photo at full size
  TRect FCellRect;      // the grid cell the layout gave
  int32_t FRound = 50;  // width and height of the ellipse rounding each corner; 0 = square
  TColor FRoundColor = 0;  // the page colour: rounded corners and see-through parts show it
  bool FSeeThrough = false;  // FSource has see-through parts (set when it loads)

  // Loads the photo. False (and FSourceFile empty) when it cannot be read; JPEG decoder
  // errors (EIJLError) reach the caller, also with FSourceFile emptied.
  // A damaged file loads what decodes when damaged is given, and *damaged says so.
  // *failure, when given, says why a file that gave no picture failed.
  [[nodiscard]] bool LoadSource(const QString& file, bool* damaged = nullptr, TLoadFailure* failure = nullptr);

  // Renders the layer bitmap for the current location and fit mode (only when render is
  // set; otherwise the existing bitmap is kept) and rounds its corners.
  void LayoutSource(bool render);

  // Where the layer goes for a rectangle the layout gave in a cell: the cell for the
  // stretch and paper-full fits, the rectangle itself otherwise.
  TRect PlacedRect(const TRect& laidOut, const TRect& cell) const;
  // Renders the photo for a layer placed at location into target (sized to it), with the
  // fit mode's part of the photo, its see-through parts laid on FRoundColor, and the
  // rounded corners. Leaves target alone on throw.
  void RenderInto(TBitmap32& target, const TRect& location) const;

  // Paints the cut-off corners of b in FRoundColor, opaque: everything outside the
  // rounded rectangle (0, 0, width, height) whose corner ellipses are FRound x FRound.
  // The rounded rectangle's interior and its outline are left as they are.
  void ApplyRoundMask(TBitmap32& b) const;
};

}  // namespace zant::attach
