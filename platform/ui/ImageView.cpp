/*
 * Shows either the view's own picture and layer stack or a document's pair chosen by ShowDocument.
 * The picture is drawn at FScale and moved by two child scroll bars. UpdateScrollBars sizes and
 * ranges the bars from the scaled picture, and UpdateTransform then hands the layers the same
 * scale and the picture's top-left corner, so they line up with the picture. Painting goes through
 * the off-screen FBuffer: view colour, the OnPaintStage background, the picture and the layers.
 * Mouse events become TShiftState and TMouseButton values, go to the layer stack first, and then
 * go to the On* handlers with the layer it returned. FUpdatingBars keeps the view's own setValue
 * calls from acting as user scrolls.
 */
#include "ImageView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <new>

#include "Arith.h"
#include "Dialogs.h"
#include "MemoryShortage.h"

namespace zant {

namespace {

// Merges the keyboard modifiers and the held mouse buttons into one bit set. For example, Ctrl
// held while dragging with the left button gives ssCtrl | ssLeft.
TShiftState ShiftFrom(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
  TShiftState s = 0;
  if (mods & Qt::ShiftModifier) s |= ssShift;
  if (mods & Qt::AltModifier) s |= ssAlt;
  if (mods & Qt::ControlModifier) s |= ssCtrl;
  if (buttons & Qt::LeftButton) s |= ssLeft;
  if (buttons & Qt::RightButton) s |= ssRight;
  if (buttons & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

// Only left, right and middle have a TMouseButton. Any other button returns false, and the press
// and release handlers then drop the event.
bool ButtonFrom(Qt::MouseButton b, TMouseButton& out) {
  switch (b) {
    case Qt::LeftButton: out = TMouseButton::mbLeft; return true;
    case Qt::RightButton: out = TMouseButton::mbRight; return true;
    case Qt::MiddleButton: out = TMouseButton::mbMiddle; return true;
    default: return false;
  }
}

}  // namespace

// Mouse tracking lets moves with no button held reach the layers. Opaque painting tells Qt that
// paintEvent draws the view itself, so Qt does not clear it first.
TImgView32::TImgView32(QWidget* parent)
    : QWidget(parent), FHorzBar(new QScrollBar(Qt::Horizontal, this)), FVertBar(new QScrollBar(Qt::Vertical, this)) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  FHorzBar->hide();
  FVertBar->hide();
  // Acts only on scrolls the view did not make itself. The view's own setValue calls run with
  // FUpdatingBars set and refresh the transform themselves.
  auto scrolled = [this] {
    if (FUpdatingBars) return;
    UpdateTransform();
    update();
    if (OnScroll) OnScroll();
  };
  connect(FHorzBar, &QScrollBar::valueChanged, this, scrolled);
  connect(FVertBar, &QScrollBar::valueChanged, this, scrolled);
  // These hooks make the view's own Bitmap and Layers the defaults. ShowDocument hooks whichever
  // pair is shown.
  Bitmap.SetOnChange([this] { Changed(); });
  Layers.OnChange = [this] { update(); };
  UpdateScrollBars();
}

TImgView32::~TImgView32() {
  // A document shown from outside keeps its layers; only the hooks into it go.
  ShowDocument(nullptr, nullptr);
  // Layers may still report changes while they are deleted; the widget is going away.
  Layers.OnChange = nullptr;
  Layers.Clear();
}

// Only an outside picture or stack loses its hook here. The view's own pair is hooked again below
// whenever it is shown.
void TImgView32::ShowDocument(TBitmap32* picture, TLayerCollection* layers) {
  if (FPicture != &Bitmap) FPicture->SetOnChange(nullptr);
  if (FLayers != &Layers) FLayers->OnChange = nullptr;
  FPicture = picture ? picture : &Bitmap;
  FLayers = layers ? layers : &Layers;
  FPicture->SetOnChange([this] { Changed(); });
  FLayers->OnChange = [this] { update(); };
  // The new picture may have another size, so the bars, the transform and the screen are all
  // brought up to date.
  Changed();
}

void TImgView32::SetScale(double value) {
  if (!(value >= 0.001)) value = 0.001;
  if (value == FScale) return;
  const TRect vp = GetViewportRect();
  // The centre is taken in picture coordinates while the old scale still holds. For example, with
  // a 400 x 300 view centred on picture point (500, 200) and a new scale of 2, the bars go to
  // (1000 - 200, 400 - 150) = (800, 250), clamped to their new ranges.
  const TFloatPoint centre = ControlToBitmap(TFloatPoint{vp.Width() / 2.0, vp.Height() / 2.0});
  FScale = value;
  // The ranges are widened for the new scale before the values are set, because setValue clamps to
  // the range the bar has at the time.
  UpdateScrollBars();
  // Scroll so that the same picture point stays in the middle of the view.
  FUpdatingBars = true;
  FHorzBar->setValue(int(Round(centre.X * FScale - vp.Width() / 2.0)));
  FVertBar->setValue(int(Round(centre.Y * FScale - vp.Height() / 2.0)));
  FUpdatingBars = false;
  UpdateTransform();
  update();
  if (OnScaleChange) OnScaleChange();
}

void TImgView32::SetBitmapAlign(TBitmapAlign value) {
  FBitmapAlign = value;
  UpdateScrollBars();
  update();
}

// The offset is read only by AxisShift when the alignment is baCustom. The bars are left as they
// are.
void TImgView32::SetOffset(double horz, double vert) {
  FOffsetHorz = horz;
  FOffsetVert = vert;
  UpdateTransform();
  update();
}

void TImgView32::SetScrollBars(TScrollBarVisibility value) {
  FScrollBars = value;
  UpdateScrollBars();
  update();
}

// A bar clamps any value beyond its range. OnScroll is not raised here; ScrollIntoView raises it
// itself.
void TImgView32::SetScrollPos(int horz, int vert) {
  FUpdatingBars = true;
  FHorzBar->setValue(horz);
  FVertBar->setValue(vert);
  FUpdatingBars = false;
  UpdateTransform();
  update();
}

QPoint TImgView32::ScrollPos() const { return QPoint(FHorzBar->value(), FVertBar->value()); }

void TImgView32::ScrollIntoView(const TFloatRect& area) {
  const TRect vp = GetViewportRect();
  const TFloatPoint a = BitmapToControl(TFloatPoint{area.Left, area.Top});
  const TFloatPoint b = BitmapToControl(TFloatPoint{area.Right, area.Bottom});
  // The edges are compared strictly, so an area that only touches the view's border counts as not
  // seen.
  const bool seen = std::min(a.X, b.X) < vp.Right && std::max(a.X, b.X) > vp.Left && std::min(a.Y, b.Y) < vp.Bottom &&
                    std::max(a.Y, b.Y) > vp.Top;
  if (seen) return;
  // This is the area's centre in scaled picture pixels. Subtracting half the view turns it into
  // scroll values, in the same way SetScale does.
  const double cx = (area.Left + area.Right) / 2 * FScale, cy = (area.Top + area.Bottom) / 2 * FScale;
  SetScrollPos(int(Round(cx - vp.Width() / 2.0)), int(Round(cy - vp.Height() / 2.0)));
  if (OnScroll) OnScroll();
}

void TImgView32::SetColor(TColor32 value) {
  FColor = value;
  update();
}

TRect TImgView32::GetViewportRect() const {
  // A bar takes room only while it is set visible, and the size is clamped at zero when the widget
  // is smaller than a bar.
  const int w = width() - (FVertBar->isVisibleTo(this) ? FVertBar->width() : 0);
  const int h = height() - (FHorzBar->isVisibleTo(this) ? FHorzBar->height() : 0);
  return TRect{0, 0, std::max(w, 0), std::max(h, 0)};
}

// Gives the picture's left or top edge in view pixels along one axis. baCustom uses the fixed
// offset. baTopLeft gives 0 when the picture fits, otherwise minus the scroll value. baCenter
// gives a fitting picture the floored half of the spare room: content 300 in a 501 viewport starts
// at floor(100.5) = 100.
double TImgView32::AxisShift(double content, int viewport, int scrollPos, double offset) const {
  switch (FBitmapAlign) {
    case TBitmapAlign::baCustom:
      return offset;
    case TBitmapAlign::baCenter:
      // A picture smaller than the view sits in the middle on whole pixels.
      if (content <= viewport) return std::floor((viewport - content) / 2);
      return -scrollPos;
    case TBitmapAlign::baTopLeft:
      break;
  }
  return content <= viewport ? 0 : -scrollPos;
}

TFloatRect TImgView32::GetBitmapRect() const {
  const TRect vp = GetViewportRect();
  // The edges are negative when the picture is scrolled, so GetBitmapRect may start left of or
  // above the view.
  const double w = (*FPicture).Width() * FScale, h = (*FPicture).Height() * FScale;
  const double x = AxisShift(w, vp.Width(), FHorzBar->value(), FOffsetHorz);
  const double y = AxisShift(h, vp.Height(), FVertBar->value(), FOffsetVert);
  return TFloatRect{x, y, x + w, y + h};
}

TFloatPoint TImgView32::ControlToBitmap(const TFloatPoint& p) const {
  const TFloatRect r = GetBitmapRect();
  // FScale is never below 0.001 because SetScale enforces that, so the division is always defined.
  return TFloatPoint{(p.X - r.Left) / FScale, (p.Y - r.Top) / FScale};
}

TPoint TImgView32::ControlToBitmap(const TPoint& p) const {
  const TFloatPoint f = ControlToBitmap(TFloatPoint{double(p.X), double(p.Y)});
  // Flooring rather than truncating gives points left of or above the picture negative pixels:
  // -0.5 becomes -1, not 0.
  return TPoint{int32_t(std::floor(f.X)), int32_t(std::floor(f.Y))};
}

TFloatPoint TImgView32::BitmapToControl(const TFloatPoint& p) const {
  const TFloatRect r = GetBitmapRect();
  return TFloatPoint{p.X * FScale + r.Left, p.Y * FScale + r.Top};
}

TPoint TImgView32::BitmapToControl(const TPoint& p) const {
  const TFloatPoint f = BitmapToControl(TFloatPoint{double(p.X), double(p.Y)});
  return TPoint{int32_t(Round(f.X)), int32_t(Round(f.Y))};
}

// Must run after every change of scale, scroll position, alignment, viewport or picture size, or
// the layers drift off the picture.
void TImgView32::UpdateTransform() {
  const TFloatRect r = GetBitmapRect();
  (*FLayers).SetTransform(FScale, FScale, r.Left, r.Top);
}

void TImgView32::UpdateScrollBars() {
  FUpdatingBars = true;
  // The size is remembered so that paintEvent can notice a picture resized without a call to
  // Changed().
  FKnownWidth = (*FPicture).Width();
  FKnownHeight = (*FPicture).Height();
  const double cw = (*FPicture).Width() * FScale, ch = (*FPicture).Height() * FScale;
  const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const bool custom = FBitmapAlign == TBitmapAlign::baCustom;
  bool showH = false, showV = false;
  if (FScrollBars == TScrollBarVisibility::svAlways) {
    showH = showV = true;
  } else if (FScrollBars == TScrollBarVisibility::svAuto && !custom) {
    // Each bar takes room from the other direction, so decide twice.
    for (int pass = 0; pass < 2; ++pass) {
      showH = cw > width() - (showV ? extent : 0);
      showV = ch > height() - (showH ? extent : 0);
    }
  }
  const int vw = std::max(0, width() - (showV ? extent : 0));
  const int vh = std::max(0, height() - (showH ? extent : 0));
  // The geometry is set whether or not the bar shows. A hidden bar still gives its value to
  // AxisShift.
  FHorzBar->setGeometry(0, height() - extent, vw, extent);
  FVertBar->setGeometry(width() - extent, 0, extent, vh);
  // The range is the scaled size minus the viewport, rounded up so the last partial pixel can be
  // reached. A width of 1000.4 in a 600-pixel view gives 401; content that fits gives 0.
  FHorzBar->setRange(0, std::max(0, int(std::ceil(cw)) - vw));
  FVertBar->setRange(0, std::max(0, int(std::ceil(ch)) - vh));
  FHorzBar->setPageStep(std::max(1, vw));
  FVertBar->setPageStep(std::max(1, vh));
  // One step is a twentieth of the view and at least 1. The wheel fallback moves three steps per
  // notch.
  FHorzBar->setSingleStep(std::max(1, vw / 20));
  FVertBar->setSingleStep(std::max(1, vh / 20));
  FHorzBar->setVisible(showH);
  FVertBar->setVisible(showV);
  FUpdatingBars = false;
  // setRange may have clamped the scroll values while the flag was set, so the transform is taken
  // again afterwards.
  UpdateTransform();
}

void TImgView32::Changed() {
  UpdateScrollBars();
  update();
}

void TImgView32::RenderBuffer() {
  const TRect vp = GetViewportRect();
  // The buffer is reallocated only when the viewport size changes. A zero-sized viewport leaves it
  // empty, and paintEvent then draws nothing from it.
  if (FBuffer.Width() != vp.Width() || FBuffer.Height() != vp.Height()) FBuffer.SetSize(vp.Width(), vp.Height());
  if (FBuffer.Empty()) return;
  FBuffer.Clear(FColor);
  if (OnPaintStage) OnPaintStage(FBuffer, PST_BACKGROUND);
  // The transform is refreshed just before drawing, so the layers paint against the same rectangle
  // the picture is drawn into.
  UpdateTransform();
  DrawBitmapTo((*FPicture), FBuffer, GetBitmapRect(), FBuffer.BoundsRect());
  (*FLayers).Paint(FBuffer);
}

void TImgView32::PaintTo(TBitmap32& dest, const TRect& destRect) {
  // Draws straight into dest, without FBuffer, the view colour or OnPaintStage.
  PaintFlattened(*FPicture, *FLayers, dest, destRect);
}

void TImgView32::paintEvent(QPaintEvent*) {
  // This catches a picture whose size changed without a call to Changed(), before the buffer is
  // drawn against stale bars.
  if ((*FPicture).Width() != FKnownWidth || (*FPicture).Height() != FKnownHeight) UpdateScrollBars();
  // A picture too large for the memory left is not drawn: the view shows its colour, and
  // the user is told once, after the paint (a box never opens inside one). A shortage
  // let out of a paint would end the program.
  bool drawn = true;
  try {
    RenderBuffer();
  } catch (const std::bad_alloc&) {
    drawn = false;
  }
  // The message is queued, so it opens after this paint returns. It opens only on the first failed
  // paint in a row.
  if (!drawn && !FPaintFailed)
    QMetaObject::invokeMethod(
        this,
        [this] {
          ShowMessage(this, window()->windowTitle(), PaintOutOfMemoryText(), TMsgButtons::OK, TMsgIcon::Error);
        },
        Qt::QueuedConnection);
  // A successful paint clears the flag, so a later shortage is told again.
  FPaintFailed = !drawn;
  QPainter painter(this);
  if (!drawn) {
    painter.fillRect(rect(), QColor::fromRgb(FColor));
  } else if (!FBuffer.Empty()) {
    // The buffer's alpha bytes mean nothing on screen: show it as an opaque picture.
    const QImage image(reinterpret_cast<const uchar*>(FBuffer.Bits()), FBuffer.Width(), FBuffer.Height(),
                       FBuffer.Width() * 4, QImage::Format_RGB32);
    painter.drawImage(0, 0, image);
  }
  // When both bars show, the square between them belongs to neither, so it is filled with the
  // window colour.
  if (FHorzBar->isVisibleTo(this) && FVertBar->isVisibleTo(this))
    painter.fillRect(FVertBar->x(), FHorzBar->y(), FVertBar->width(), FHorzBar->height(), palette().window());
}

// A new size changes the viewport, which can change which bars are needed and where the picture
// sits.
void TImgView32::resizeEvent(QResizeEvent*) { UpdateScrollBars(); }

void TImgView32::mousePressEvent(QMouseEvent* event) {
  TMouseButton button;
  if (!ButtonFrom(event->button(), button)) return;
  const QPoint p = event->position().toPoint();
  const TShiftState shift = ShiftFrom(event->modifiers(), event->buttons());
  // x and y are view coordinates, not picture pixels. Handlers convert them with ControlToBitmap.
  TCustomLayer* layer = (*FLayers).MouseDown(button, shift, p.x(), p.y());
  if (OnMouseDown) OnMouseDown(button, shift, p.x(), p.y(), layer);
}

void TImgView32::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  const TShiftState shift = ShiftFrom(event->modifiers(), event->buttons());
  // Moves are passed on whatever buttons are held, including none, because tracking is on.
  TCustomLayer* layer = (*FLayers).MouseMove(shift, p.x(), p.y());
  if (OnMouseMove) OnMouseMove(shift, p.x(), p.y(), layer);
}

void TImgView32::mouseReleaseEvent(QMouseEvent* event) {
  TMouseButton button;
  if (!ButtonFrom(event->button(), button)) return;
  const QPoint p = event->position().toPoint();
  const TShiftState shift = ShiftFrom(event->modifiers(), event->buttons());
  TCustomLayer* layer = (*FLayers).MouseUp(button, shift, p.x(), p.y());
  if (OnMouseUp) OnMouseUp(button, shift, p.x(), p.y(), layer);
}

void TImgView32::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click is a press too (with ssDouble), then the click.
  TMouseButton button;
  if (ButtonFrom(event->button(), button)) {
    const QPoint p = event->position().toPoint();
    const TShiftState shift = ShiftFrom(event->modifiers(), event->buttons()) | ssDouble;
    TCustomLayer* layer = (*FLayers).MouseDown(button, shift, p.x(), p.y());
    if (OnMouseDown) OnMouseDown(button, shift, p.x(), p.y(), layer);
  }
  // OnDblClick runs for any button, including those that ButtonFrom drops.
  if (OnDblClick) OnDblClick();
}

void TImgView32::wheelEvent(QWheelEvent* event) {
  const int dy = event->angleDelta().y();
  if (dy == 0) return;
  const TShiftState shift = ShiftFrom(event->modifiers(), event->buttons());
  const QPoint p = event->position().toPoint();
  // Only the vertical turn counts. The handler chosen by the turn's sign replaces the default
  // scrolling.
  const TMouseWheelEvent& handler = dy < 0 ? OnMouseWheelDown : OnMouseWheelUp;
  if (handler) {
    handler(shift, p);
  } else {
    // A standard notch of 120 moves three single steps. With dy = 120 and a step of 20, the value
    // drops by 60, towards the top.
    FVertBar->setValue(FVertBar->value() - int(dy * 3.0 * FVertBar->singleStep() / 120));
  }
  // Accepting the event keeps the wheel from reaching the parent widget.
  event->accept();
}

void PaintCheckerboard(TBitmap32& buffer) {
  if (buffer.Empty()) return;
  // The extra column and row cover the partial squares at the right and bottom edges.
  const int columns = buffer.Width() / 13 + 1, rows = buffer.Height() / 13 + 1;
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i) {
      // Squares whose column and row have the same parity take the darker grey, which gives the
      // alternating pattern.
      const TColor32 c = (i % 2) == (j % 2) ? 0xFFBEBEBEu : 0xFFEFEFEFu;
      buffer.FillRect(i * 13, j * 13, i * 13 + 13, j * 13 + 13, c);
    }
}

}  // namespace zant
