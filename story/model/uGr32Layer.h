// The two kinds of area on a story page: a photo area that shows its photo cut to the
// area (or a grey placeholder while empty), and a text box whose letters are sized from
// the box so the text fills it at any zoom or output size.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "Layers.h"
#include "TextFit.h"
#include "Types.h"

namespace zant::story {

class CGraphicLib;

class CQelImageLayer : public TBitmapLayer {
 public:
  // Bitmap (the layer's own) is the shown picture: FPhoto mirrored and turned.
  explicit CQelImageLayer(TLayerCollection* owner);
  ~CQelImageLayer() override;

  TBitmap32 FPhoto;      // the photo as loaded; the filters change it
  QString FPhotoFile;    // empty until a photo is loaded
  TRect FLayoutRect;     // the area in layout pixels
  TRect FAreaRect;       // the area at the current page size, page pixels
  QString FFrameFile;    // frame file applied to the area; empty when none
  int32_t FAreaIndex = -1;
  bool FFlipHorz = false;
  bool FFlipVert = false;
  int32_t FAngle = 0;    // clockwise: 0, 90, 180, 270 or 360 (drawn like 0)
  // FPhoto has see-through parts (a PNG logo, say): the shown picture is blended over
  // the page, so they show the page's colour, whatever colour the page takes later.
  bool FSeeThrough = false;

  // Empties the shown picture and FPhoto; the photo and frame file names stay.
  void ClearPictures();
  // Loads a photo. False with a sentence for the user in message when the file is
  // missing ("파일을 찾을수 없습니다."), cannot be decoded or finds no memory for the
  // photo and its shown picture; the area then keeps what it showed. On success the
  // mirrors and the turn start afresh.
  [[nodiscard]] bool LoadPhoto(const QString& fileName, QString& message);
  // Where the shown picture goes so that it covers the whole area with its own
  // proportions, centred on it (page pixels). (0, 0, 0, 0) for an area of no size; the
  // area itself while no photo is shown.
  TRect PhotoRect() const;
  // FAngle += step, less 360 when above 360 (so 360 itself stays).
  void AddAngle(int32_t step);
  // Rebuilds the shown picture from FPhoto: mirrors first, then the turn. An empty
  // FPhoto leaves the shown picture as it is. The new picture is made aside: a memory
  // shortage throws std::bad_alloc with the shown picture as it was.
  void RenderShown();
  // Runs a one-click filter on FPhoto (see-through parts stay as they were) and shows
  // the result. False when there is no photo. A memory shortage throws std::bad_alloc
  // with the photo and its shown picture as they were.
  bool ApplyFilter(void (CGraphicLib::*filter)());
  // Draws the photo only where the area and the layer's location overlap, or the
  // placeholder over the location while empty.
  void Paint(TBitmap32& buffer) override;
};

class CQelTextLayer : public TBitmapLayer {
 public:
  explicit CQelTextLayer(TLayerCollection* owner);

  int32_t FTextIndex = -1;
  TRect FLayoutRect;  // (0, 0, 0, 0) for a free text box
  QStringList FLines{QStringLiteral("내용을 변경하려면 "), QStringLiteral("더블클릭 하십시오.")};
  QString FFontName = QStringLiteral("바탕체");
  TColor FColor = clBlack;    // system colours allowed
  int32_t FAlignment = 0;     // 0 left, 1 centre, 2 right
  TFittedFont FLogFont;       // the cell the last paint drew with (0 x 0: nothing drawn)

  // The box on screen less 5 px on every side; nothing is drawn (and FLogFont is
  // cleared) when the box is under 5 px either way or the text is empty. The font is
  // fitted so the longest line fills the width and the lines the height; text is
  // top-aligned and lines break only where the text has line breaks.
  void Paint(TBitmap32& buffer) override;
};

}  // namespace zant::story
