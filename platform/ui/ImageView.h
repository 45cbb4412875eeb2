// The image view every program puts its page or canvas in: a picture (Bitmap) shown at
// a zoom (Scale) and scroll position, with a stack of layers over it (Layers). It turns
// Qt mouse events into layer events and reports the layer under the mouse, converts
// between view and picture coordinates, and can paint itself into any bitmap (flattening,
// thumbnails). The programs hook their handlers into the On* members.
#pragma once

#include <QWidget>
#include <functional>

#include "Bitmap32.h"
#include "Layers.h"
#include "Types.h"

class QScrollBar;

namespace zant {

enum class TBitmapAlign : uint8_t { baTopLeft, baCenter, baCustom };
enum class TScrollBarVisibility : uint8_t { svAlways, svHidden, svAuto };

// Paint stages: the background (where OnPaintStage draws, e.g. a checkerboard), then the
// picture, then the layers.
constexpr uint32_t PST_BACKGROUND = 0;

// The background stage of a page or canvas view: 13 x 13 pixel squares of two light
// greys, so the page's own edges and colours stand out from the view.
void PaintCheckerboard(TBitmap32& buffer);

class TImgView32 : public QWidget {
  Q_OBJECT

 public:
  using TImgMouseEvent = std::function<void(TMouseButton button, TShiftState shift, int x, int y, TCustomLayer* layer)>;
  using TImgMouseMoveEvent = std::function<void(TShiftState shift, int x, int y, TCustomLayer* layer)>;
  using TMouseWheelEvent = std::function<void(TShiftState shift, QPoint mousePos)>;
  using TPaintStageEvent = std::function<void(TBitmap32& buffer, uint32_t stage)>;

  explicit TImgView32(QWidget* parent = nullptr);
  ~TImgView32() override;

  // The picture. After changing its size call Changed() (or let Bitmap.Changed() do it).
  TBitmap32 Bitmap;
  TLayerCollection Layers;

  // Shows a picture and layer stack kept by a document outside the view (the editor's
  // canvas) instead of Bitmap and Layers; nullptr for either goes back to the view's own.
  // The view hooks their change reports until it shows something else or is deleted, so
  // the document must outlive the view or be detached first.
  void ShowDocument(TBitmap32* picture, TLayerCollection* layers);
  TBitmap32& Picture() const { return *FPicture; }
  TLayerCollection& LayerStack() const { return *FLayers; }

  double Scale() const { return FScale; }
  // Values below 0.001 (and NaN) become 0.001. Keeps the picture point at the centre of
  // the view where it was.
  void SetScale(double value);

  TBitmapAlign BitmapAlign() const { return FBitmapAlign; }
  void SetBitmapAlign(TBitmapAlign value);
  // The picture's top-left corner in the view when BitmapAlign is baCustom.
  void SetOffset(double horz, double vert);

  TScrollBarVisibility ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollBarVisibility value);
  // Scroll position in view pixels (0 = picture's left or top edge at the view's).
  void SetScrollPos(int horz, int vert);
  QPoint ScrollPos() const;
  // When no part of area (picture pixels) lies in the view, scrolls so that the area's
  // centre is in the middle of the view; an area already in view stays where it is.
  void ScrollIntoView(const TFloatRect& area);

  TColor32 Color() const { return FColor; }
  void SetColor(TColor32 value);

  // The part of the widget the picture is shown in (without the scroll bars).
  TRect GetViewportRect() const;
  // Where the whole picture lies in view coordinates.
  TFloatRect GetBitmapRect() const;

  TPoint ControlToBitmap(const TPoint& p) const;     // rounded down to the pixel under p
  TFloatPoint ControlToBitmap(const TFloatPoint& p) const;
  TPoint BitmapToControl(const TPoint& p) const;     // rounded to the nearest
  TFloatPoint BitmapToControl(const TFloatPoint& p) const;

  // Paints the picture and every visible layer stretched onto destRect of dest (no
  // background stage, no rubber band: a selection may stay while the picture is saved or
  // printed); what lies outside destRect is left alone.
  void PaintTo(TBitmap32& dest, const TRect& destRect);
  // The picture changed (size or pixels): scroll bars and screen are brought up to date.
  void Changed();

  TImgMouseEvent OnMouseDown;
  TImgMouseMoveEvent OnMouseMove;
  TImgMouseEvent OnMouseUp;
  // Wheel turned towards the user / away. With no handler the wheel scrolls.
  TMouseWheelEvent OnMouseWheelDown;
  TMouseWheelEvent OnMouseWheelUp;
  std::function<void()> OnDblClick;
  TPaintStageEvent OnPaintStage;
  std::function<void()> OnScaleChange;
  std::function<void()> OnScroll;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void UpdateScrollBars();
  void UpdateTransform();
  void RenderBuffer();
  double AxisShift(double content, int viewport, int scrollPos, double offset) const;

  TBitmap32* FPicture = &Bitmap;
  TLayerCollection* FLayers = &Layers;
  double FScale = 1.0;
  TBitmapAlign FBitmapAlign = TBitmapAlign::baCenter;
  TScrollBarVisibility FScrollBars = TScrollBarVisibility::svAuto;
  double FOffsetHorz = 0;
  double FOffsetVert = 0;
  TColor32 FColor = Color32(0xC0, 0xC0, 0xC0);
  QScrollBar* FHorzBar;
  QScrollBar* FVertBar;
  TBitmap32 FBuffer;
  // The last paint found no memory for the picture: the user has heard so, and hears it
  // again only after a paint that worked.
  bool FPaintFailed = false;
  int FKnownWidth = -1;
  int FKnownHeight = -1;
  bool FUpdatingBars = false;
};

}  // namespace zant
