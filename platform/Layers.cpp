/*
 * Draws layers over a picture and routes the mouse to them. A collection keeps its layers in paint
 * order, with the first painted first and the last on top, and deletes them when cleared. Each
 * layer reports its changes through the collection, which holds them between BeginUpdate and
 * EndUpdate and then calls OnChange once. Positioned layers keep a local rectangle; when Scaled,
 * the collection's scale and shift map it to viewport pixels. Bitmap layers draw a bitmap there,
 * and rubberband layers draw a frame with eight grips and move or resize themselves and a child
 * layer under the mouse.
 */
#include "Layers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zant {

namespace {

// Half-open: with Left 0 and Right 10, x 9 is inside and x 10 is not.
bool Contains(const TFloatRect& r, int x, int y) {
  return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

// A frame of alternating dark and light runs, so it shows on any picture.
void DrawStippledFrame(TBitmap32& buffer, const TRect& r, TColor32 dark) {
  if (r.IsEmpty()) return;
  // The counter runs clockwise around the whole frame in runs of four: i 0–3 is dark, 4–7 white,
  // and so on, so the runs carry on across corners.
  auto put = [&](int x, int y, int i) { buffer.SetPixelS(x, y, (i / 4) % 2 == 0 ? dark : clWhite32); };
  int i = 0;
  for (int x = r.Left; x < r.Right; ++x) put(x, r.Top, i++);
  // Each side starts one pixel past the corner the side before it drew, so no corner pixel is
  // drawn twice.
  for (int y = r.Top + 1; y < r.Bottom; ++y) put(r.Right - 1, y, i++);
  for (int x = r.Right - 2; x >= r.Left; --x) put(x, r.Bottom - 1, i++);
  for (int y = r.Bottom - 2; y > r.Top; --y) put(r.Left, y, i++);
}

// Copies pixels as they are (no draw mode); the caller keeps inside both bitmaps.
void CopyPixels(const TBitmap32& src, const TRect& r, TBitmap32& dst, int x, int y) {
  // Nothing is clipped here; the rectangle must fit in src, and the place it goes must fit in dst.
  for (int row = 0; row < r.Height(); ++row)
    std::copy_n(src.ScanLine(r.Top + row) + r.Left, r.Width(), dst.ScanLine(y + row) + x);
}

}  // namespace

// A bitmap shown at its own size on whole pixels becomes a plain copy of the visible part;
// anything else goes through the bitmap's own scaling draw.
void DrawBitmapTo(const TBitmap32& bitmap, TBitmap32& target, const TFloatRect& dst, const TRect& clip) {
  if (bitmap.Empty() || target.Empty()) return;
  const bool ownSize = dst.Right - dst.Left == bitmap.Width() && dst.Bottom - dst.Top == bitmap.Height();
  // Such far positions take the general path, so the integer conversions below stay in range.
  const bool far = std::fabs(dst.Left) > 1e9 || std::fabs(dst.Top) > 1e9;
  if (ownSize && !far) {
    // Nearest sampling at its own size picks source pixel (x - ceil(left - 0.5)) for
    // every target pixel x, whatever the fraction; the other resamplers are plain
    // copies only on whole pixels.
    const bool nearest = bitmap.Resampler == TResamplerKind::Nearest;
    // Left 3.4 gives ceil(2.9) = 3, and left 3.6 gives ceil(3.1) = 4. For another resampler, left
    // 3.4 is not whole and takes the general path.
    const double x = nearest ? std::ceil(dst.Left - 0.5) : dst.Left;
    const double y = nearest ? std::ceil(dst.Top - 0.5) : dst.Top;
    if (x == std::floor(x) && y == std::floor(y)) {
      const int64_t ix = int64_t(x), iy = int64_t(y);
      const TRect area = IntersectRect(clip, target.BoundsRect());
      // The placed bitmap is cut to the clip. With ix = -5, width 20 and clip 0..100, l is 0 and r
      // is 15, so the source starts at column 5.
      const int64_t l = std::max<int64_t>(area.Left, ix), t = std::max<int64_t>(area.Top, iy);
      const int64_t r = std::min<int64_t>(area.Right, ix + bitmap.Width());
      const int64_t b = std::min<int64_t>(area.Bottom, iy + bitmap.Height());
      if (r <= l || b <= t) return;
      bitmap.DrawTo(target, int32_t(l), int32_t(t),
                    TRect{int32_t(l - ix), int32_t(t - iy), int32_t(r - ix), int32_t(b - iy)});
      return;
    }
  }
  // Scaled, fractional or far placement.
  bitmap.DrawTo(target, dst, clip);
}

// ---------------------------------------------------------------- TCustomLayer

TCustomLayer::TCustomLayer(TLayerCollection* owner) : FLayerCollection(owner) {
  // Insert appends, so a new layer starts on top and the collection reports a change.
  if (FLayerCollection) FLayerCollection->Insert(this);
}

TCustomLayer::~TCustomLayer() {
  // Remove also tells the other layers and drops this layer from mouse capture.
  if (FLayerCollection) FLayerCollection->Remove(this);
}

int TCustomLayer::Index() const {
  if (!FLayerCollection) return -1;
  const auto& items = FLayerCollection->FItems;
  const auto it = std::find(items.begin(), items.end(), this);
  return it == items.end() ? -1 : int(it - items.begin());
}

void TCustomLayer::SetIndex(int value) {
  // Move clamps the index into the list and ignores a layer the collection does not hold.
  if (FLayerCollection) FLayerCollection->Move(this, value);
}

void TCustomLayer::BringToFront() {
  if (FLayerCollection) SetIndex(FLayerCollection->Count() - 1);
}

void TCustomLayer::SendToBack() { SetIndex(0); }

void TCustomLayer::SetLayerOptions(uint32_t value) {
  // Equal options are not reported, so setting the same visibility causes no repaint.
  if (value == FLayerOptions) return;
  FLayerOptions = value;
  Changed();
}

void TCustomLayer::SetVisible(bool value) {
  SetLayerOptions(value ? (FLayerOptions | LOB_VISIBLE) : (FLayerOptions & ~LOB_VISIBLE));
}

void TCustomLayer::SetMouseEvents(bool value) {
  SetLayerOptions(value ? (FLayerOptions | LOB_MOUSE_EVENTS) : (FLayerOptions & ~LOB_MOUSE_EVENTS));
}

void TCustomLayer::Changed() {
  if (FLayerCollection) FLayerCollection->Changed();
}

void TCustomLayer::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TCustomLayer::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TCustomLayer::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

// ---------------------------------------------------------------- TPositionedLayer

TPositionedLayer::TPositionedLayer(TLayerCollection* owner) : TCustomLayer(owner) {
  // Positioned layers start visible and taking mouse events.
  FLayerOptions = LOB_VISIBLE | LOB_MOUSE_EVENTS;
}

void TPositionedLayer::SetLocation(const TFloatRect& value) {
  if (value == FLocation) return;
  FLocation = value;
  Changed();
}

void TPositionedLayer::SetScaled(bool value) {
  if (value == FScaled) return;
  FScaled = value;
  Changed();
}

TFloatRect TPositionedLayer::GetAdjustedLocation() const {
  const TLayerCollection* owner = LayerCollection();
  // Without an owner there is no transform, and the location serves as viewport pixels.
  return owner ? owner->LocalToViewport(FLocation, FScaled) : FLocation;
}

bool TPositionedLayer::HitTest(int x, int y) const { return Contains(GetAdjustedLocation(), x, y); }

// ---------------------------------------------------------------- TBitmapLayer

TBitmapLayer::TBitmapLayer(TLayerCollection* owner) : TPositionedLayer(owner) {
  // A change to the bitmap counts as a change to the layer, so the owner can repaint.
  Bitmap.SetOnChange([this] { Changed(); });
}

void TBitmapLayer::Paint(TBitmap32& buffer) {
  if (Bitmap.Empty() || buffer.Empty()) return;
  const TFloatRect dst = GetAdjustedLocation();
  // Only the target pixels inside the clip are visited, so a big layer seen through a
  // small view costs only what shows.
  TRect clip = buffer.BoundsRect();
  // Cropped limits drawing to the layer's rounded rectangle.
  if (Cropped) clip = IntersectRect(clip, Rounded(dst));
  DrawBitmapTo(Bitmap, buffer, dst, clip);
}

// ---------------------------------------------------------------- TRubberbandLayer

TRubberbandLayer::TRubberbandLayer(TLayerCollection* owner) : TPositionedLayer(owner) {}

void TRubberbandLayer::SetChildLayer(TPositionedLayer* value) {
  FChildLayer = value;
  if (value) {
    SetScaled(value->Scaled());
    // The base setter is used so the band takes the child's place without writing it back to the
    // child.
    TPositionedLayer::SetLocation(value->Location());
  }
}

void TRubberbandLayer::SetLocation(const TFloatRect& value) {
  TPositionedLayer::SetLocation(value);
  // The child follows every location the band is given, drags included.
  if (FChildLayer) FChildLayer->SetLocation(value);
}

void TRubberbandLayer::Notification(TCustomLayer* layer) {
  // Called by the collection when a layer is removed, so the band never holds a deleted child.
  if (layer == FChildLayer) FChildLayer = nullptr;
}

TDragState TRubberbandLayer::GetDragState(int x, int y) const {
  const TRect r = Rounded(GetAdjustedLocation());
  // Right and bottom are the last pixels inside the band, not the edges past it.
  const int l = r.Left, t = r.Top, rt = r.Right - 1, b = r.Bottom - 1;
  const int mx = (l + rt) / 2, my = (t + b) / 2;
  // A grip is hit within HandleSize pixels on both axes.
  auto near = [this](int a, int b) { return std::abs(a - b) <= HandleSize; };
  struct Grip { int x, y; TDragState state; };
  // Corners before sides, so a small band still offers its corners.
  const Grip grips[] = {{rt, b, TDragState::dsSizeBR}, {l, b, TDragState::dsSizeBL}, {rt, t, TDragState::dsSizeTR},
                        {l, t, TDragState::dsSizeTL},  {rt, my, TDragState::dsSizeR}, {mx, b, TDragState::dsSizeB},
                        {l, my, TDragState::dsSizeL},  {mx, t, TDragState::dsSizeT}};
  for (const Grip& g : grips)
    if (near(x, g.x) && near(y, g.y)) return g.state;
  // Inside the band but off every grip, the band moves.
  return PtInRect(r, Point(x, y)) ? TDragState::dsMove : TDragState::dsNone;
}

bool TRubberbandLayer::HitTest(int x, int y) const { return GetDragState(x, y) != TDragState::dsNone; }

void TRubberbandLayer::Paint(TBitmap32& buffer) {
  const TRect r = Rounded(GetAdjustedLocation());
  DrawStippledFrame(buffer, r, FrameColor);
  const int l = r.Left, t = r.Top, rt = r.Right - 1, b = r.Bottom - 1;
  const int mx = (l + rt) / 2, my = (t + b) / 2;
  // Each grip is a square 2 × hs + 1 wide: HandleSize 3 gives 7 by 7, and 0 still gives 3 by 3.
  const int hs = std::max(HandleSize, 1);
  const TPoint grips[] = {{l, t}, {mx, t}, {rt, t}, {rt, my}, {rt, b}, {mx, b}, {l, b}, {l, my}};
  for (const TPoint& g : grips) {
    buffer.FillRect(g.X - hs, g.Y - hs, g.X + hs + 1, g.Y + hs + 1, HandleFill);
    buffer.FrameRect(g.X - hs, g.Y - hs, g.X + hs + 1, g.Y + hs + 1, HandleFrame);
  }
}

void TRubberbandLayer::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Only the left button starts a drag; a second press during a drag starts nothing new.
  if (button == TMouseButton::mbLeft && !FIsDragging) {
    FDragState = GetDragState(x, y);
    FIsDragging = FDragState != TDragState::dsNone;
    if (FIsDragging) {
      FOldLocation = Location();
      const TLayerCollection* owner = LayerCollection();
      // The start is kept in local coordinates, so the later deltas apply to FOldLocation at any
      // zoom.
      FDragStart = owner ? owner->ViewportToLocal(TFloatPoint{double(x), double(y)}, Scaled())
                         : TFloatPoint{double(x), double(y)};
    }
  }
  TPositionedLayer::MouseDown(button, shift, x, y);
}

void TRubberbandLayer::MouseMove(TShiftState shift, int x, int y) {
  TPositionedLayer::MouseMove(shift, x, y);
  if (!FIsDragging) return;
  const TLayerCollection* owner = LayerCollection();
  const TFloatPoint p = owner ? owner->ViewportToLocal(TFloatPoint{double(x), double(y)}, Scaled())
                              : TFloatPoint{double(x), double(y)};
  // Deltas are measured from the press, not the last move, so rounding never builds up.
  const double dx = p.X - FDragStart.X, dy = p.Y - FDragStart.Y;
  const TFloatRect& o = FOldLocation;
  TFloatRect n = o;
  if (FDragState == TDragState::dsMove) {
    n = TFloatRect{o.Left + dx, o.Top + dy, o.Right + dx, o.Bottom + dy};
  } else {
    const bool left = FDragState == TDragState::dsSizeL || FDragState == TDragState::dsSizeTL ||
                      FDragState == TDragState::dsSizeBL;
    const bool right = FDragState == TDragState::dsSizeR || FDragState == TDragState::dsSizeTR ||
                       FDragState == TDragState::dsSizeBR;
    const bool top = FDragState == TDragState::dsSizeT || FDragState == TDragState::dsSizeTL ||
                     FDragState == TDragState::dsSizeTR;
    const bool bottom = FDragState == TDragState::dsSizeB || FDragState == TDragState::dsSizeBL ||
                        FDragState == TDragState::dsSizeBR;
    // A corner sets two flags and moves two edges.
    if (left) n.Left += dx;
    if (right) n.Right += dx;
    if (top) n.Top += dy;
    if (bottom) n.Bottom += dy;
    // The dragged edge stops at the minimum size; the band never turns inside out.
    const double minW = std::max(MinWidth, 0.0), minH = std::max(MinHeight, 0.0);
    // With MinWidth 10, dragging Left to 95 against Right 100 leaves width 5, so Left goes back to
    // 90. When the left edge is not dragged, Right is pushed out instead.
    if (n.Right - n.Left < minW) {
      if (left) n.Left = n.Right - minW;
      else n.Right = n.Left + minW;
    }
    if (n.Bottom - n.Top < minH) {
      if (top) n.Top = n.Bottom - minH;
      else n.Bottom = n.Top + minH;
    }
    // OnResizing is called only for resizes and OnConstrain for moves too, both before the new
    // location is set.
    if (OnResizing) OnResizing(this, o, n, FDragState, shift);
  }
  if (OnConstrain) OnConstrain(this, o, n, FDragState, shift);
  SetLocation(n);
}

void TRubberbandLayer::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // Any button's release ends the drag.
  FIsDragging = false;
  FDragState = TDragState::dsNone;
  TPositionedLayer::MouseUp(button, shift, x, y);
}

// ---------------------------------------------------------------- TLayerCollection

TLayerCollection::~TLayerCollection() {
  // Cleared first, so the layers deleted below call no handler of a collection being destroyed.
  OnChange = nullptr;
  Clear();
}

void TLayerCollection::Clear() {
  BeginUpdate();
  while (!FItems.empty()) delete FItems.back();
  // One OnChange covers all the deletions, and only when the update count comes back to zero.
  EndUpdate();
}

void TLayerCollection::Insert(TCustomLayer* layer) {
  FItems.push_back(layer);
  Changed();
}

void TLayerCollection::Remove(TCustomLayer* layer) {
  const auto it = std::find(FItems.begin(), FItems.end(), layer);
  if (it == FItems.end()) return;
  FItems.erase(it);
  if (FMouseListener == layer) FMouseListener = nullptr;
  for (TCustomLayer* other : FItems) other->Notification(layer);
  Changed();
}

void TLayerCollection::Move(TCustomLayer* layer, int index) {
  const auto it = std::find(FItems.begin(), FItems.end(), layer);
  if (it == FItems.end()) return;
  // With three layers, index 99 becomes 2 and index -4 becomes 0.
  index = std::clamp(index, 0, Count() - 1);
  if (int(it - FItems.begin()) == index) return;
  FItems.erase(it);
  FItems.insert(FItems.begin() + index, layer);
  Changed();
}

void TLayerCollection::SetTransform(double scaleX, double scaleY, double shiftX, double shiftY) {
  FScaleX = scaleX;
  FScaleY = scaleY;
  FShiftX = shiftX;
  FShiftY = shiftY;
}

TFloatPoint TLayerCollection::LocalToViewport(const TFloatPoint& p, bool scaled) const {
  if (!scaled) return p;
  return TFloatPoint{p.X * FScaleX + FShiftX, p.Y * FScaleY + FShiftY};
}

TFloatPoint TLayerCollection::ViewportToLocal(const TFloatPoint& p, bool scaled) const {
  if (!scaled) return p;
  return TFloatPoint{(p.X - FShiftX) / FScaleX, (p.Y - FShiftY) / FScaleY};
}

TFloatRect TLayerCollection::LocalToViewport(const TFloatRect& r, bool scaled) const {
  // The rectangle is mapped by its two corners.
  const TFloatPoint a = LocalToViewport(TFloatPoint{r.Left, r.Top}, scaled);
  const TFloatPoint b = LocalToViewport(TFloatPoint{r.Right, r.Bottom}, scaled);
  return TFloatRect{a.X, a.Y, b.X, b.Y};
}

void TLayerCollection::Paint(TBitmap32& buffer, bool withRubberBands) {
  for (size_t i = 0; i < FItems.size(); ++i) {
    TCustomLayer* layer = FItems[i];
    if (!layer->Visible()) continue;
    // Flattened output leaves out rubberbands, which are only editing aids.
    if (!withRubberBands && dynamic_cast<TRubberbandLayer*>(layer)) continue;
    layer->Paint(buffer);
  }
}

TCustomLayer* TLayerCollection::FindLayerAtPos(int x, int y) const {
  // The top layer is asked first, so the layer drawn over the others wins the point.
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it) {
    const TCustomLayer* l = *it;
    // A layer must be both visible and taking mouse events to be found.
    if ((l->LayerOptions() & (LOB_VISIBLE | LOB_MOUSE_EVENTS)) == (LOB_VISIBLE | LOB_MOUSE_EVENTS) && l->HitTest(x, y))
      return *it;
  }
  return nullptr;
}

namespace {
// A layer's own mouse handler may delete layers; never hand out a deleted one.
TCustomLayer* StillThere(const std::vector<TCustomLayer*>& items, TCustomLayer* layer) {
  return std::find(items.begin(), items.end(), layer) != items.end() ? layer : nullptr;
}
}  // namespace

TCustomLayer* TLayerCollection::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // After a press the same layer keeps getting events, even outside itself, until the button is
  // released.
  TCustomLayer* layer = FMouseListener ? FMouseListener : FindLayerAtPos(x, y);
  if (!layer) return nullptr;
  FMouseListener = layer;
  layer->MouseDown(button, shift, x, y);
  // Null when the layer's handler deleted it.
  return StillThere(FItems, layer);
}

TCustomLayer* TLayerCollection::MouseMove(TShiftState shift, int x, int y) {
  TCustomLayer* layer = FMouseListener ? FMouseListener : FindLayerAtPos(x, y);
  if (!layer) return nullptr;
  layer->MouseMove(shift, x, y);
  return StillThere(FItems, layer);
}

TCustomLayer* TLayerCollection::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomLayer* layer = FMouseListener ? FMouseListener : FindLayerAtPos(x, y);
  // Capture ends before the handler runs, so the handler can delete the layer.
  FMouseListener = nullptr;
  if (!layer) return nullptr;
  layer->MouseUp(button, shift, x, y);
  return StillThere(FItems, layer);
}

void TLayerCollection::EndUpdate() {
  // An EndUpdate without a BeginUpdate is ignored. OnChange fires only when something changed
  // while updates were held.
  if (FUpdateCount > 0 && --FUpdateCount == 0 && FChangedWhileHeld) {
    FChangedWhileHeld = false;
    if (OnChange) OnChange();
  }
}

void TLayerCollection::Changed() {
  // Held changes are only noted; EndUpdate reports them once.
  if (FUpdateCount > 0) {
    FChangedWhileHeld = true;
    return;
  }
  if (OnChange) OnChange();
}

void PaintFlattened(const TBitmap32& picture, TLayerCollection& layers, TBitmap32& dest, const TRect& destRect) {
  if (dest.Empty() || destRect.IsEmpty() || picture.Empty()) return;
  const TRect clip = IntersectRect(destRect, dest.BoundsRect());
  if (clip.IsEmpty()) return;
  // Layers paint wherever the buffer reaches; when destRect covers only part of dest they
  // paint into a copy of that part, which then goes back.
  const bool whole = clip == dest.BoundsRect();
  TBitmap32 part;
  if (!whole) {
    part.SetSize(clip.Width(), clip.Height());
    CopyPixels(dest, clip, part, 0, 0);
  }
  TBitmap32& target = whole ? dest : part;
  // Positions are relative to the part when one is used.
  const double left = destRect.Left - (whole ? 0 : clip.Left), top = destRect.Top - (whole ? 0 : clip.Top);
  const double sx = layers.ScaleX(), sy = layers.ScaleY(), dx = layers.ShiftX(), dy = layers.ShiftY();
  // Picture pixels map onto destRect: a picture 1000 wide in a destRect 500 wide gives scale 0.5,
  // shifted to the rectangle's corner.
  layers.SetTransform(double(destRect.Width()) / picture.Width(), double(destRect.Height()) / picture.Height(), left,
                      top);
  DrawBitmapTo(picture, target, TFloatRect{left, top, left + destRect.Width(), top + destRect.Height()},
               target.BoundsRect());
  layers.Paint(target, false);
  // The old transform comes back, so the view's own layer placement is unchanged.
  layers.SetTransform(sx, sy, dx, dy);
  // The painted part goes back to where it came from.
  if (!whole) CopyPixels(part, part.BoundsRect(), dest, clip.Left, clip.Top);
}

}  // namespace zant
