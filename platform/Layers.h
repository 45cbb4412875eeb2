// Layers shown over a picture in an image view: every program that lets the user place,
// move and resize pictures on a page (the editor's canvas, the story page, the logo
// preview, the frame maker, the photo attach page, the page-turning viewer) stacks its
// pictures in a TLayerCollection. This part has no widgets: the view (ui/ImageView.h)
// sets the collection's transform, asks it to paint into its buffer and routes the mouse.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "Bitmap32.h"
#include "Types.h"

namespace zant {

enum class TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

// Keys and buttons held during a mouse event.
using TShiftState = uint32_t;
constexpr TShiftState ssShift = 1u << 0;
constexpr TShiftState ssAlt = 1u << 1;
constexpr TShiftState ssCtrl = 1u << 2;
constexpr TShiftState ssLeft = 1u << 3;
constexpr TShiftState ssRight = 1u << 4;
constexpr TShiftState ssMiddle = 1u << 5;
constexpr TShiftState ssDouble = 1u << 6;

struct TFloatPoint {
  double X = 0;
  double Y = 0;
  friend bool operator==(const TFloatPoint&, const TFloatPoint&) = default;
};

// Layer option bits, numbered as the programs store and compare them.
constexpr uint32_t LOB_VISIBLE = 0x80000000u;
constexpr uint32_t LOB_MOUSE_EVENTS = 0x20000000u;
constexpr uint32_t LOB_NO_UPDATE = 0x10000000u;

class TLayerCollection;

// Draws bitmap stretched onto dst (view coordinates), clipped to clip, with its draw
// settings. A bitmap shown at its own size on whole pixels is copied row by row.
void DrawBitmapTo(const TBitmap32& bitmap, TBitmap32& target, const TFloatRect& dst, const TRect& clip);

// The base of every layer: its place in the stack, its options, painting and mouse.
// A layer belongs to its collection from construction: the collection deletes the
// layers it still holds, and deleting a layer takes it out of its collection.
class TCustomLayer {
 public:
  using TLayerMouseEvent = std::function<void(TCustomLayer* sender, TMouseButton button, TShiftState shift, int x, int y)>;
  using TLayerMouseMoveEvent = std::function<void(TCustomLayer* sender, TShiftState shift, int x, int y)>;

  explicit TCustomLayer(TLayerCollection* owner);
  virtual ~TCustomLayer();
  TCustomLayer(const TCustomLayer&) = delete;
  TCustomLayer& operator=(const TCustomLayer&) = delete;

  TLayerCollection* LayerCollection() const { return FLayerCollection; }

  // Position in the collection, 0 = bottom. Setting it moves the layer (clamped).
  int Index() const;
  void SetIndex(int value);
  void BringToFront();
  void SendToBack();

  uint32_t LayerOptions() const { return FLayerOptions; }
  void SetLayerOptions(uint32_t value);
  bool Visible() const { return (FLayerOptions & LOB_VISIBLE) != 0; }
  void SetVisible(bool value);
  bool MouseEvents() const { return (FLayerOptions & LOB_MOUSE_EVENTS) != 0; }
  void SetMouseEvents(bool value);

  // Tells the collection (and through it the view) that the layer must be repainted.
  void Changed();

  // True when (x, y) in view coordinates belongs to the layer.
  virtual bool HitTest(int x, int y) const { return true; }
  // Paints the layer onto the view's buffer (view coordinates).
  virtual void Paint(TBitmap32& buffer) {}

  // Called by the collection; the defaults fire the events below.
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);

  TLayerMouseEvent OnMouseDown;
  TLayerMouseMoveEvent OnMouseMove;
  TLayerMouseEvent OnMouseUp;

 protected:
  // A layer of the same collection is about to be deleted.
  virtual void Notification(TCustomLayer* layer) {}

  uint32_t FLayerOptions = LOB_VISIBLE;

 private:
  friend class TLayerCollection;
  TLayerCollection* FLayerCollection;
};

// An overlay that only paints (a selection's frame, a path being drawn): the function
// draws straight onto the view's buffer; it never takes the mouse.
class TPaintLayer : public TCustomLayer {
 public:
  TPaintLayer(TLayerCollection* owner, std::function<void(TBitmap32&)> paint)
      : TCustomLayer(owner), FPaint(std::move(paint)) {
    SetMouseEvents(false);
  }
  bool HitTest(int, int) const override { return false; }
  void Paint(TBitmap32& buffer) override { FPaint(buffer); }

 private:
  std::function<void(TBitmap32&)> FPaint;
};

// A layer with a place: Location is in bitmap coordinates when Scaled, else in view
// coordinates. Reacts to the mouse from its creation.
class TPositionedLayer : public TCustomLayer {
 public:
  explicit TPositionedLayer(TLayerCollection* owner);

  const TFloatRect& Location() const { return FLocation; }
  virtual void SetLocation(const TFloatRect& value);
  bool Scaled() const { return FScaled; }
  void SetScaled(bool value);
  // When on, whatever the layer paints is clipped to its location.
  bool Cropped = false;

  // The location in view coordinates.
  TFloatRect GetAdjustedLocation() const;
  bool HitTest(int x, int y) const override;

 private:
  TFloatRect FLocation;
  bool FScaled = false;
};

// A positioned layer showing a bitmap stretched onto its location with the bitmap's
// draw mode, master alpha and resampler.
class TBitmapLayer : public TPositionedLayer {
 public:
  explicit TBitmapLayer(TLayerCollection* owner);
  TBitmap32 Bitmap;
  void Paint(TBitmap32& buffer) override;
};

// Which part of a rubber band the mouse drags.
enum class TDragState : uint8_t {
  dsNone, dsMove, dsSizeL, dsSizeT, dsSizeR, dsSizeB, dsSizeTL, dsSizeTR, dsSizeBL, dsSizeBR
};

// The frame with eight handles around a selected layer (its child). Dragging the inside
// moves it, dragging a handle resizes it; the child follows every change. While a drag
// runs the band is the collection's mouse listener.
class TRubberbandLayer : public TPositionedLayer {
 public:
  // May change the new rectangle (bitmap coordinates when scaled).
  using TResizingEvent = std::function<void(TRubberbandLayer* sender, const TFloatRect& oldLocation,
                                            TFloatRect& newLocation, TDragState dragState, TShiftState shift)>;

  explicit TRubberbandLayer(TLayerCollection* owner);

  TPositionedLayer* ChildLayer() const { return FChildLayer; }
  // Binds the band to a layer (it takes the layer's location and scaling); nullptr
  // detaches it.
  void SetChildLayer(TPositionedLayer* value);
  void SetLocation(const TFloatRect& value) override;

  int HandleSize = 3;     // pixels on screen from a handle's centre to its edge
  double MinWidth = 0;    // in the band's coordinates
  double MinHeight = 0;
  TColor32 FrameColor = clBlack32;
  TColor32 HandleFill = clWhite32;
  TColor32 HandleFrame = clBlack32;
  // Called while a handle is dragged (not while moving), after the minimum size.
  TResizingEvent OnResizing;
  // Called for every drag, moves too, after OnResizing: the last word on the rectangle.
  TResizingEvent OnConstrain;

  // The part under (x, y) in view coordinates: handles first, then the inside.
  TDragState GetDragState(int x, int y) const;
  bool IsDragging() const { return FIsDragging; }

  bool HitTest(int x, int y) const override;
  void Paint(TBitmap32& buffer) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 protected:
  void Notification(TCustomLayer* layer) override;

 private:
  TPositionedLayer* FChildLayer = nullptr;
  bool FIsDragging = false;
  TDragState FDragState = TDragState::dsNone;
  TFloatRect FOldLocation;
  TFloatPoint FDragStart;  // in the band's coordinates
};

// The stack of layers of one view, bottom first.
class TLayerCollection {
 public:
  TLayerCollection() = default;
  ~TLayerCollection();
  TLayerCollection(const TLayerCollection&) = delete;
  TLayerCollection& operator=(const TLayerCollection&) = delete;

  int Count() const { return int(FItems.size()); }
  TCustomLayer* Items(int index) const { return FItems.at(size_t(index)); }
  // Deletes every layer.
  void Clear();

  // How scaled layers map to the view: view = bitmap * scale + shift.
  void SetTransform(double scaleX, double scaleY, double shiftX, double shiftY);
  TFloatPoint LocalToViewport(const TFloatPoint& p, bool scaled) const;
  TFloatPoint ViewportToLocal(const TFloatPoint& p, bool scaled) const;
  TFloatRect LocalToViewport(const TFloatRect& r, bool scaled) const;
  double ScaleX() const { return FScaleX; }
  double ScaleY() const { return FScaleY; }
  double ShiftX() const { return FShiftX; }
  double ShiftY() const { return FShiftY; }

  // Paints every visible layer, bottom first; rubber bands only when asked (a selection
  // frame belongs on the screen, not in a saved or printed picture).
  void Paint(TBitmap32& buffer, bool withRubberBands = true);

  // The layer that receives every mouse event until the next release; nullptr = none.
  TCustomLayer* MouseListener() const { return FMouseListener; }
  void SetMouseListener(TCustomLayer* layer) { FMouseListener = layer; }

  // The topmost visible mouse-reacting layer whose hit test succeeds, or nullptr.
  TCustomLayer* FindLayerAtPos(int x, int y) const;
  // Mouse routing: the listener gets the event, otherwise the topmost hit layer, which
  // becomes the listener on a press. Each returns the layer that got the event.
  TCustomLayer* MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  TCustomLayer* MouseMove(TShiftState shift, int x, int y);
  TCustomLayer* MouseUp(TMouseButton button, TShiftState shift, int x, int y);

  // Called when any layer changed (not between BeginUpdate and EndUpdate).
  std::function<void()> OnChange;
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  void Changed();

 private:
  friend class TCustomLayer;
  void Insert(TCustomLayer* layer);
  void Remove(TCustomLayer* layer);
  void Move(TCustomLayer* layer, int index);

  std::vector<TCustomLayer*> FItems;
  TCustomLayer* FMouseListener = nullptr;
  double FScaleX = 1, FScaleY = 1, FShiftX = 0, FShiftY = 0;
  int FUpdateCount = 0;
  bool FChangedWhileHeld = false;
};

// Paints picture and every visible layer of layers stretched onto destRect of dest, as a
// saved or printed picture shows them: no rubber band, nothing outside destRect touched.
// The collection's transform is put back afterwards, so a view showing it is not moved.
void PaintFlattened(const TBitmap32& picture, TLayerCollection& layers, TBitmap32& dest, const TRect& destRect);

}  // namespace zant
