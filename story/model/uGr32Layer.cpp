#include "story/model/uGr32Layer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "Arith.h"
#include "Fonts.h"
#include "LoadFailure.h"
#include "SeeThrough.h"
#include "uGraphicLib.h"
#include "story/model/uAreaRects.h"
#include "Types.h"

namespace zant::story {

namespace {

// Gives photo the alpha of source (the same picture before a step that made it opaque),
// so its see-through parts stay see-through; true when it has any.
bool KeepSeeThrough(const TBitmap32& source, TBitmap32& photo) {
  if (source.Width() != photo.Width() || source.Height() != photo.Height() || !HasSeeThrough(source)) return false;
  const TColor32* a = source.Bits();
  TColor32* p = photo.Bits();
  const size_t count = size_t(photo.Width()) * size_t(photo.Height());
  for (size_t i = 0; i < count; ++i) p[i] = (p[i] & 0x00FFFFFFu) | (a[i] & 0xFF000000u);
  return true;
}

// The shown picture of photo: mirrors first, then the turn, blended when it has
// see-through parts. Made aside, so a shortage (std::bad_alloc) leaves whatever the
// area shows as it is.
TBitmap32 ShownPicture(const TBitmap32& photo, bool flipHorz, bool flipVert, int32_t angle, bool seeThrough) {
  TBitmap32 shown;
  shown.Assign(photo);
  if (flipHorz) shown.FlipHorz();
  if (flipVert) shown.FlipVert();
  if (angle == 90) shown.RotateClockwise90();
  if (angle == 180) shown.Rotate180();
  if (angle == 270) shown.RotateCounterClockwise90();
  shown.DrawMode = seeThrough ? TDrawMode::dmBlend : TDrawMode::dmOpaque;
  return shown;
}

}  // namespace

// ---------------------------------------------------------------- CQelImageLayer

CQelImageLayer::CQelImageLayer(TLayerCollection* owner) : TBitmapLayer(owner) {}

CQelImageLayer::~CQelImageLayer() { ClearPictures(); }

void CQelImageLayer::ClearPictures() {
  Bitmap.Delete();
  FPhoto.Delete();
  FSeeThrough = false;
  Changed();
}

bool CQelImageLayer::LoadPhoto(const QString& fileName, QString& message) {
  // The new photo and its shown picture are made beside the old ones and take their
  // place only when both are there: a photo too large for the memory left leaves the
  // area showing what it showed.
  TBitmap32 photo, shown;
  bool seeThrough = false;
  try {
    {
      CGraphicLib lib;
      if (!lib.LoadFromFile(fileName, &message)) return false;
      lib.CopyToBitmap32(photo);
      seeThrough = KeepSeeThrough(lib.Bitmap(), photo);
    }  // the decoded copy goes before the shown one is made
    shown = ShownPicture(photo, false, false, 0, seeThrough);
  } catch (const std::bad_alloc&) {
    message = QStringLiteral("사진 파일을 읽을 수 없습니다.\n%1\n%2")
                  .arg(fileName, LoadFailureText(TLoadFailure::NoMemory) + QLatin1Char('.'));
    return false;
  }
  FPhotoFile = fileName;
  FPhoto = std::move(photo);
  Bitmap = std::move(shown);
  FSeeThrough = seeThrough;
  FFlipHorz = false;
  FFlipVert = false;
  FAngle = 0;
  Changed();
  return true;
}

bool CQelImageLayer::ApplyFilter(void (CGraphicLib::*filter)()) {
  TBitmap32 filtered;
  {
    CGraphicLib lib;
    if (!lib.LoadFromBitmap(FPhoto)) return false;
    (lib.*filter)();
    lib.CopyToBitmap32(filtered);
  }
  if (FSeeThrough) KeepSeeThrough(FPhoto, filtered);
  // The photo changes only once its shown picture is made as well.
  TBitmap32 shown = ShownPicture(filtered, FFlipHorz, FFlipVert, FAngle, FSeeThrough);
  FPhoto = std::move(filtered);
  Bitmap = std::move(shown);
  Changed();
  return true;
}

TRect CQelImageLayer::PhotoRect() const {
  if (FAreaRect.Width() <= 0 || FAreaRect.Height() <= 0) return TRect{};
  if (Bitmap.Empty()) return FAreaRect;
  TRect r = Rect(0, 0, Bitmap.Width(), Bitmap.Height());
  ScaleRectToFill(r, FAreaRect.Width(), FAreaRect.Height());
  CenterRectIn(r, FAreaRect.Left, FAreaRect.Top, FAreaRect.Right, FAreaRect.Bottom);
  return r;
}

void CQelImageLayer::AddAngle(int32_t step) {
  FAngle += step;
  if (FAngle > 360) FAngle -= 360;
}

void CQelImageLayer::RenderShown() {
  if (FPhoto.Empty()) return;
  Bitmap = ShownPicture(FPhoto, FFlipHorz, FFlipVert, FAngle, FSeeThrough);
  Changed();
}

void CQelImageLayer::Paint(TBitmap32& buffer) {
  TLayerCollection* layers = LayerCollection();
  const TRect D = Rounded(GetAdjustedLocation());
  if (Bitmap.Empty()) {
    // The placeholder: a grey field saying where a photo goes.
    if (D.IsEmpty() || buffer.Empty()) return;
    buffer.FillRect(D.Left, D.Top, D.Right, D.Bottom, Color32(0xEE, 0xEE, 0xEE));
    QImage image = buffer.View();
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    TFont font;
    font.Name = QStringLiteral("궁서체");
    font.Size = 8;
    p.setFont(ToQFont(font));
    p.setPen(QColor(0x78, 0x78, 0x78));
    p.setClipRect(QRect(D.Left, D.Top, D.Width(), D.Height()));
    p.drawText(QRect(D.Left, D.Top, D.Width(), D.Height()), Qt::AlignCenter | Qt::TextSingleLine,
               QStringLiteral("포토영역"));
    return;
  }
  const TRect A = Rounded(layers->LocalToViewport(FloatRect(FAreaRect), Scaled()));
  const TRect C = IntersectRect(A, D);
  if (C.IsEmpty() || D.IsEmpty()) return;
  const int32_t w = Bitmap.Width(), h = Bitmap.Height();
  const double sx = double(w) / D.Width(), sy = double(h) / D.Height();
  // The part of the picture that lands in C: cut at the area so a photo larger than its
  // window never shows through a neighbouring one.
  TRect src;
  src.Left = int32_t(Trunc((C.Left - D.Left) * sx));
  src.Top = int32_t(Trunc((C.Top - D.Top) * sy));
  src.Right = std::min(w, src.Left + int32_t(Trunc(C.Width() * sx)));
  src.Bottom = std::min(h, src.Top + int32_t(Trunc(C.Height() * sy)));
  if (src.IsEmpty()) return;
  Bitmap.DrawTo(buffer, C, src);
}

// ---------------------------------------------------------------- CQelTextLayer

CQelTextLayer::CQelTextLayer(TLayerCollection* owner) : TBitmapLayer(owner) {}

void CQelTextLayer::Paint(TBitmap32& buffer) {
  FLogFont = TFittedFont{};
  TRect r = Rounded(GetAdjustedLocation());
  if (r.Width() < 5 || r.Height() < 5) return;
  r = Rect(r.Left + 5, r.Top + 5, r.Right - 5, r.Bottom - 5);
  if (r.IsEmpty() || LongestLineBytes(FLines) == 0) return;
  FLogFont = FitFontToBox(r.Width(), r.Height(), FLines);
  if (FLogFont.Width <= 0 || FLogFont.Height <= 0) return;
  const QFont font = DeviceFontFor(FFontName.left(31), FLogFont.Height, FLogFont.Width, 400, false);
  DrawTextLines(buffer, r, FLines, font, Color32FromColor(FColor), FAlignment);
}

}  // namespace zant::story
