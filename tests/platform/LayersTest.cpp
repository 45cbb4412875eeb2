/*
 * Tests for the layer collection, which stacks layers, finds the one under a point, routes mouse
 * presses, moves and releases to it, and paints the visible ones into a buffer, and for the rubber
 * band layer, which moves and resizes a child layer by dragged handles. Each test builds a
 * collection and adds layers created with it as their parent; the tests never delete them, except
 * where deletion is what is tested. A transform set on the collection maps a scaled layer's bitmap
 * coordinates to view coordinates, and both hit testing and painting follow it.
 */
#include "Layers.h"

#include <gtest/gtest.h>

#include "Arith.h"

#include <vector>

namespace zant {
namespace {

// A bitmap layer of w x h pixels in one colour, placed at where; a bitmap smaller than its
// location is stretched over it, so the 1 x 1 layers of the painting test fill their whole span.
TBitmapLayer* SolidLayer(TLayerCollection& c, const TFloatRect& where, TColor32 colour, int w = 4, int h = 4) {
  auto* layer = new TBitmapLayer(&c);
  layer->Bitmap.SetSize(w, h);
  layer->Bitmap.Clear(colour);
  layer->SetLocation(where);
  return layer;
}

// The stacking order bottom first: index 0 is the bottom layer and the last index is the top, as
// BringToFront moving a to the end shows.
std::vector<TCustomLayer*> Order(const TLayerCollection& c) {
  std::vector<TCustomLayer*> v;
  for (int i = 0; i < c.Count(); ++i) v.push_back(c.Items(i));
  return v;
}

// ---------------------------------------------------------------- stacking

TEST(LayerCollection, RestackingMovesLayersAndClampsIndexes) {
  TLayerCollection c;
  auto* a = new TPositionedLayer(&c);
  auto* b = new TPositionedLayer(&c);
  auto* d = new TPositionedLayer(&c);
  EXPECT_EQ(Order(c), (std::vector<TCustomLayer*>{a, b, d}));
  a->BringToFront();
  EXPECT_EQ(Order(c), (std::vector<TCustomLayer*>{b, d, a}));
  a->SendToBack();
  EXPECT_EQ(Order(c), (std::vector<TCustomLayer*>{a, b, d}));
  // d moves from index 2 to 1 and pushes b up one place, so nothing is lost or duplicated.
  d->SetIndex(1);
  EXPECT_EQ(Order(c), (std::vector<TCustomLayer*>{a, d, b}));
  // Out-of-range indexes clamp to the ends: -5 gives 0 and 99 gives Count() - 1, which is 2.
  b->SetIndex(-5);
  EXPECT_EQ(b->Index(), 0);
  b->SetIndex(99);
  EXPECT_EQ(b->Index(), 2);
}

TEST(LayerCollection, DeletingALayerLeavesNoDanglingReferences) {
  TLayerCollection c;
  auto* photo = new TBitmapLayer(&c);
  photo->SetLocation(FloatRect(0, 0, 10, 10));
  auto* band = new TRubberbandLayer(&c);
  band->SetChildLayer(photo);
  c.SetMouseListener(photo);
  int changes = 0;
  c.OnChange = [&] { ++changes; };
  // Deleting the layer directly removes it from the collection and clears both the band's child
  // and the mouse listener that pointed at it.
  delete photo;
  EXPECT_EQ(c.Count(), 1);
  EXPECT_EQ(band->ChildLayer(), nullptr);
  EXPECT_EQ(c.MouseListener(), nullptr);
  EXPECT_GT(changes, 0);
  // The band still works on its own once its child is gone.
  band->SetLocation(FloatRect(1, 1, 5, 5));
  // Clear removes the band that is left, so the count drops to zero.
  c.Clear();
  EXPECT_EQ(c.Count(), 0);
}

TEST(LayerCollection, ChangesAreHeldDuringAnUpdate) {
  TLayerCollection c;
  int changes = 0;
  c.OnChange = [&] { ++changes; };
  // While an update is open, OnChange is held: adding the layer and hiding it give one call at
  // EndUpdate, not two.
  c.BeginUpdate();
  auto* l = SolidLayer(c, FloatRect(0, 0, 4, 4), clWhite32);
  l->SetVisible(false);
  EXPECT_EQ(changes, 0);
  c.EndUpdate();
  EXPECT_EQ(changes, 1);
  l->Bitmap.Changed();  // the bitmap's own change reaches the view
  EXPECT_EQ(changes, 2);
}

// ---------------------------------------------------------------- hit testing

TEST(LayerCollection, HitTestFindsTheTopmostVisibleMouseReactingLayer) {
  TLayerCollection c;
  auto* bottom = SolidLayer(c, FloatRect(0, 0, 100, 100), clWhite32);
  auto* middle = SolidLayer(c, FloatRect(20, 20, 60, 60), clWhite32);
  auto* top = SolidLayer(c, FloatRect(40, 40, 80, 80), clWhite32);
  // The plain layer is on top and would cover every point, but it takes no mouse events, so hit
  // testing passes over it.
  auto* plain = new TCustomLayer(&c);  // covers everything but takes no mouse
  EXPECT_FALSE(plain->MouseEvents());
  EXPECT_EQ(c.FindLayerAtPos(50, 50), top);
  EXPECT_EQ(c.FindLayerAtPos(30, 30), middle);
  EXPECT_EQ(c.FindLayerAtPos(79, 79), top);
  // A location's right and bottom edges are exclusive: top covers 40..79 and middle ends before
  // 60, so 80, 80 falls through to bottom.
  EXPECT_EQ(c.FindLayerAtPos(80, 80), bottom);  // right and bottom edges are outside
  EXPECT_EQ(c.FindLayerAtPos(100, 5), nullptr);
  top->SetVisible(false);
  EXPECT_EQ(c.FindLayerAtPos(50, 50), middle);
  middle->SetMouseEvents(false);
  EXPECT_EQ(c.FindLayerAtPos(50, 50), bottom);
  // Setting both option bits makes top visible and mouse-reacting again at once.
  top->SetLayerOptions(LOB_VISIBLE | LOB_MOUSE_EVENTS);
  EXPECT_EQ(c.FindLayerAtPos(50, 50), top);
}

// One hit-testing case: the collection's scale and shifts, a view point, and whether that point
// lands on the layer.
struct ScaledHitCase {
  double scale, shiftX, shiftY;
  int x, y;
  bool hit;
};
class ScaledHit : public ::testing::TestWithParam<ScaledHitCase> {};
TEST_P(ScaledHit, ScaledLayersAreHitInViewCoordinates) {
  const ScaledHitCase& k = GetParam();
  TLayerCollection c;
  auto* l = SolidLayer(c, FloatRect(10, 10, 20, 20), clWhite32);
  l->SetScaled(true);
  c.SetTransform(k.scale, k.scale, k.shiftX, k.shiftY);
  // View x is scale times bitmap x plus shift, so the layer at 10..20 covers 50..89 by 25..64 at
  // scale 2 with shifts 30, 5, and 105..109 at scale 0.5 with shift 100; 110 is already outside.
  EXPECT_EQ(c.FindLayerAtPos(k.x, k.y) == l, k.hit);
}
INSTANTIATE_TEST_SUITE_P(Cases, ScaledHit, ::testing::Values(
    ScaledHitCase{1, 0, 0, 10, 10, true}, ScaledHitCase{1, 0, 0, 20, 15, false},
    ScaledHitCase{2, 0, 0, 20, 20, true}, ScaledHitCase{2, 0, 0, 39, 39, true},
    ScaledHitCase{2, 0, 0, 40, 30, false}, ScaledHitCase{2, 0, 0, 19, 30, false},
    ScaledHitCase{2, 30, 5, 50, 25, true}, ScaledHitCase{2, 30, 5, 49, 25, false},
    ScaledHitCase{0.5, 100, 100, 105, 105, true}, ScaledHitCase{0.5, 100, 100, 110, 105, false}));

// ---------------------------------------------------------------- mouse routing

TEST(LayerCollection, PressedLayerListensUntilTheRelease) {
  TLayerCollection c;
  auto* under = SolidLayer(c, FloatRect(0, 0, 100, 100), clWhite32);
  auto* over = SolidLayer(c, FloatRect(0, 0, 10, 10), clWhite32);
  std::vector<int> moves;
  over->OnMouseMove = [&](TCustomLayer*, TShiftState, int x, int) { moves.push_back(x); };
  // The press returns the layer it hit and makes that layer the listener.
  EXPECT_EQ(c.MouseDown(TMouseButton::mbLeft, ssLeft, 5, 5), over);
  EXPECT_EQ(c.MouseListener(), over);
  EXPECT_EQ(c.MouseMove(ssLeft, 50, 50), over);  // dragged far outside: still the pressed layer
  EXPECT_EQ(c.MouseUp(TMouseButton::mbLeft, 0, 60, 60), over);
  // Only the one move was recorded; the press and release go to other handlers.
  EXPECT_EQ(moves, (std::vector<int>{50}));
  EXPECT_EQ(c.MouseListener(), nullptr);
  // Once the button is released, moves go to whatever hit testing finds, here the layer
  // underneath.
  EXPECT_EQ(c.MouseMove(0, 50, 50), under);
  // A press over no layer returns null.
  EXPECT_EQ(c.MouseDown(TMouseButton::mbLeft, ssLeft, 200, 200), nullptr);
}

TEST(LayerCollection, ALayerDeletedByItsOwnHandlerIsNotReported) {
  TLayerCollection c;
  auto* l = SolidLayer(c, FloatRect(0, 0, 10, 10), clWhite32);
  l->OnMouseDown = [](TCustomLayer* sender, TMouseButton, TShiftState, int, int) { delete sender; };
  // The handler deletes its own layer, so MouseDown returns null rather than a pointer to the
  // freed layer.
  EXPECT_EQ(c.MouseDown(TMouseButton::mbLeft, ssLeft, 5, 5), nullptr);
  EXPECT_EQ(c.Count(), 0);
  EXPECT_EQ(c.MouseListener(), nullptr);
}

// ---------------------------------------------------------------- painting

TEST(LayerPainting, LayersPaintBottomFirstWithTheirDrawModes) {
  TLayerCollection c;
  TBitmap32 buffer(8, 1);
  buffer.Clear(Color32(0, 0, 0));
  SolidLayer(c, FloatRect(0, 0, 6, 1), Color32(200, 0, 0), 1, 1);      // opaque red over 0..5
  SolidLayer(c, FloatRect(2, 0, 4, 1), Color32(0, 0, 200), 1, 1);      // opaque blue over 2..3
  auto* half = SolidLayer(c, FloatRect(3, 0, 5, 1), Color32(0, 200, 0), 1, 1);
  half->Bitmap.DrawMode = TDrawMode::dmBlend;
  half->Bitmap.MasterAlpha = 128;                                       // half green over 3..4
  auto* keyed = new TBitmapLayer(&c);                                   // key colour shows nothing
  keyed->Bitmap.SetSize(8, 1);
  keyed->Bitmap.Clear(clFuchsia32);
  keyed->Bitmap.SetPixel(7, 0, clWhite32);
  keyed->Bitmap.DrawMode = TDrawMode::dmTransparent;
  keyed->Bitmap.OuterColor = clFuchsia32;
  keyed->SetLocation(FloatRect(0, 0, 8, 1));
  auto* hidden = SolidLayer(c, FloatRect(0, 0, 8, 1), clWhite32, 1, 1);
  hidden->SetVisible(false);
  // Expected row: red over 0..5, blue over 2..3, half green blended over blue at 3 and over red at
  // 4; pixel 6 stays black because the keyed layer's fuchsia shows nothing, pixel 7 is its one
  // white pixel, and the hidden white layer paints nothing.
  c.Paint(buffer);
  const TColor32 halfGreenOverBlue = BlendColor32(Color32(0, 200, 0), Color32(0, 0, 200), 128);
  const TColor32 halfGreenOverRed = BlendColor32(Color32(0, 200, 0), Color32(200, 0, 0), 128);
  const TColor32 expected[8] = {Color32(200, 0, 0), Color32(200, 0, 0), Color32(0, 0, 200), halfGreenOverBlue,
                                halfGreenOverRed,   Color32(200, 0, 0), Color32(0, 0, 0),   clWhite32};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(buffer.Pixel(x, 0), expected[x]) << "x = " << x;
}

TEST(LayerPainting, ScaledLayersFollowTheTransformAndCroppedOnesStayInside) {
  TLayerCollection c;
  auto* l = new TBitmapLayer(&c);
  l->Bitmap.SetSize(2, 1);
  l->Bitmap.SetPixel(0, 0, Color32(10, 0, 0));
  l->Bitmap.SetPixel(1, 0, Color32(20, 0, 0));
  l->SetLocation(FloatRect(1, 0, 3, 1));
  l->SetScaled(true);
  c.SetTransform(2, 2, 3, 0);  // bitmap x 1..3 -> view x 5..9
  TBitmap32 buffer(10, 2);
  buffer.Clear(0);
  c.Paint(buffer);
  const TColor32 row[10] = {0, 0, 0, 0, 0, Color32(10, 0, 0), Color32(10, 0, 0), Color32(20, 0, 0), Color32(20, 0, 0), 0};
  // Scale 2 makes each source pixel two view pixels wide, and view rows 0 and 1 both lie inside
  // the layer, so row 1 is checked.
  for (int x = 0; x < 10; ++x) EXPECT_EQ(buffer.Pixel(x, 1), row[x]) << "x = " << x;
  // The adjusted location is the layer's rectangle in view coordinates after the transform.
  EXPECT_EQ(l->GetAdjustedLocation(), FloatRect(5, 0, 9, 2));
}

// The row-copy shortcut for layers at their own size must give the resampled result.
TEST(LayerPainting, OwnSizeShortcutMatchesTheStretchedDrawing) {
  TBitmap32 src(5, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) src.SetPixel(x, y, Color32(uint8_t(40 * x), uint8_t(60 * y), 7, uint8_t(50 + 40 * x)));
  src.DrawMode = TDrawMode::dmBlend;
  // The origins include whole, fractional and negative positions, and 6.49 leaves most of the
  // picture off the 9-pixel-wide buffer.
  const double origins[] = {0, 2, -1.5, 0.2, 0.5, 0.7, 1.5, 2.5, -0.3, 6.49};
  for (TResamplerKind kind : {TResamplerKind::Nearest, TResamplerKind::Linear}) {
    src.Resampler = kind;
    for (double ox : origins) {
      for (TRect clip : {Rect(0, 0, 9, 7), Rect(1, 2, 6, 5)}) {
        // The destination keeps the bitmap's own 5 x 4 size, so only the origin varies; y moves by
        // half of x.
        const TFloatRect dst = FloatRect(ox, ox / 2, ox + 5, ox / 2 + 4);
        TBitmap32 fast(9, 7), slow(9, 7);
        fast.Clear(Color32(9, 9, 9));
        slow.Clear(Color32(9, 9, 9));
        DrawBitmapTo(src, fast, dst, clip);
        src.DrawTo(slow, dst, clip);
        // ASSERT stops at the first differing pixel, so one mismatch does not flood the output.
        for (int y = 0; y < 7; ++y)
          for (int x = 0; x < 9; ++x)
            ASSERT_EQ(fast.Pixel(x, y), slow.Pixel(x, y)) << "origin " << ox << " at " << x << "," << y;
      }
    }
  }
}

// ---------------------------------------------------------------- rubber band

struct BandFixture {
  TLayerCollection c;
  TBitmapLayer* photo;
  TRubberbandLayer* band;
  // Both axes share the scale and shift; the photo is scaled, so its location is in bitmap
  // coordinates while the mouse works in view ones. Handles reach 5 view pixels and sizes stop at
  // 10.
  explicit BandFixture(double scale = 1, double shift = 0) {
    c.SetTransform(scale, scale, shift, shift);
    photo = SolidLayer(c, FloatRect(100, 100, 300, 200), clWhite32);
    photo->SetScaled(true);
    band = new TRubberbandLayer(&c);
    band->SetChildLayer(photo);
    band->HandleSize = 5;
    band->MinWidth = band->MinHeight = 10;
  }
  // A drag as the view delivers it: press, moves, release.
  void Drag(int x0, int y0, int x1, int y1, TShiftState shift = 0) {
    c.MouseDown(TMouseButton::mbLeft, ssLeft | shift, x0, y0);
    // A midpoint move comes before the last one, so each drag goes through two move steps.
    c.MouseMove(ssLeft | shift, (x0 + x1) / 2, (y0 + y1) / 2);
    c.MouseMove(ssLeft | shift, x1, y1);
    c.MouseUp(TMouseButton::mbLeft, shift, x1, y1);
  }
};

struct GripCase {
  double scale, shift;
  int x, y;
  TDragState expected;
};
class BandGrips : public ::testing::TestWithParam<GripCase> {};
TEST_P(BandGrips, HandlesSitOnTheScreenRectangle) {
  const GripCase& k = GetParam();
  BandFixture f(k.scale, k.shift);
  EXPECT_EQ(f.band->GetDragState(k.x, k.y), k.expected);
  // The band answers a hit test exactly where some drag state applies: the handles reach
  // HandleSize past the rectangle, so 304, 204 is still a grip and 305 is not.
  EXPECT_EQ(f.band->HitTest(k.x, k.y), k.expected != TDragState::dsNone);
}
// Bitmap rectangle (100, 100, 300, 200). At scale 1 the screen rectangle's last pixels
// are x 299, y 199; at scale 2 with shift 10: (210, 210) to (609, 409).
INSTANTIATE_TEST_SUITE_P(Cases, BandGrips, ::testing::Values(
    GripCase{1, 0, 299, 199, TDragState::dsSizeBR}, GripCase{1, 0, 304, 204, TDragState::dsSizeBR},
    GripCase{1, 0, 305, 199, TDragState::dsNone}, GripCase{1, 0, 95, 95, TDragState::dsSizeTL},
    GripCase{1, 0, 299, 100, TDragState::dsSizeTR}, GripCase{1, 0, 100, 199, TDragState::dsSizeBL},
    GripCase{1, 0, 199, 100, TDragState::dsSizeT}, GripCase{1, 0, 199, 199, TDragState::dsSizeB},
    GripCase{1, 0, 100, 149, TDragState::dsSizeL}, GripCase{1, 0, 299, 149, TDragState::dsSizeR},
    GripCase{1, 0, 150, 130, TDragState::dsMove}, GripCase{1, 0, 94, 149, TDragState::dsNone},
    GripCase{2, 10, 609, 409, TDragState::dsSizeBR}, GripCase{2, 10, 210, 210, TDragState::dsSizeTL},
    GripCase{2, 10, 409, 210, TDragState::dsSizeT}, GripCase{2, 10, 299, 300, TDragState::dsMove},
    GripCase{2, 10, 203, 300, TDragState::dsNone}));

TEST(RubberBand, MovingAndResizingChangeTheChildInBitmapCoordinates) {
  BandFixture f(2, 10);
  f.Drag(300, 300, 340, 320);  // move by 40, 20 screen pixels = 20, 10 bitmap pixels
  // The band's location follows the child it moves.
  EXPECT_EQ(f.photo->Location(), FloatRect(120, 110, 320, 210));
  EXPECT_EQ(f.band->Location(), f.photo->Location());
  EXPECT_FALSE(f.band->IsDragging());
  f.Drag(649, 429, 689, 449);  // bottom-right handle (2 * 320 + 10 - 1, 2 * 210 + 10 - 1)
  EXPECT_EQ(f.photo->Location(), FloatRect(120, 110, 340, 220));
}

TEST(RubberBand, ResizingStopsAtTheMinimumSize) {
  BandFixture f;
  // The bottom-right corner stops where the band is 10 x 10, the minimum.
  f.Drag(299, 199, 0, 0);  // bottom-right dragged past the top-left corner
  EXPECT_EQ(f.photo->Location(), FloatRect(100, 100, 110, 110));
  // Dragging the top-left corner right and down cannot shrink the band below the minimum it
  // already has.
  f.Drag(100, 100, 500, 105);  // top-left dragged far right and a little down
  EXPECT_EQ(f.photo->Location(), FloatRect(100, 100, 110, 110));
  f.band->MinWidth = f.band->MinHeight = 0;
  f.Drag(109, 109, 0, 0);  // no minimum: the band flattens but never turns inside out
  EXPECT_EQ(f.photo->Location(), FloatRect(100, 100, 100, 100));
}

TEST(RubberBand, ResizingHookMayChangeTheRectangleAndMovesAreLeftAlone) {
  BandFixture f;
  std::vector<TDragState> seen;
  // Fixed ratio on the old rectangle's proportions, as the editor attaches it.
  f.band->OnResizing = [&](TRubberbandLayer*, const TFloatRect& o, TFloatRect& n, TDragState s, TShiftState) {
    seen.push_back(s);
    const double w = o.Right - o.Left, h = o.Bottom - o.Top;
    // Worked example: a 200 x 100 rectangle dragged to width 300 gives a height of 100 / (200 /
    // 300) = 150, so the bottom goes from 100 to 250.
    n.Bottom = n.Top + double(Round(h / (w / (n.Right - n.Left))));
  };
  f.Drag(299, 149, 399, 149);  // right edge of the 200 x 100 photo to width 300
  EXPECT_EQ(f.photo->Location(), FloatRect(100, 100, 400, 250));
  f.Drag(200, 150, 210, 160);  // a move: no resizing call
  EXPECT_EQ(f.photo->Location(), FloatRect(110, 110, 410, 260));
  // The two moves of the resizing drag each call the hook; the move drag calls it none.
  EXPECT_EQ(seen, (std::vector<TDragState>{TDragState::dsSizeR, TDragState::dsSizeR}));
}

TEST(RubberBand, ConstrainHookKeepsTheSizeWhileMoving) {
  BandFixture f;
  f.band->OnConstrain = [](TRubberbandLayer*, const TFloatRect& o, TFloatRect& n, TDragState, TShiftState) {
    // The new rectangle gets a rounded origin and the old width and height, so a corner drag
    // changes nothing and a move keeps the size.
    n = FloatRect(Round(n.Left), Round(n.Top), Round(n.Left) + (o.Right - o.Left), Round(n.Top) + (o.Bottom - o.Top));
  };
  f.Drag(299, 199, 350, 260);  // a corner drag cannot resize
  EXPECT_EQ(f.photo->Location(), FloatRect(100, 100, 300, 200));
  f.Drag(150, 150, 175, 140);
  // The move of 25, -10 shifts the photo by the same amount, since the scale is 1.
  EXPECT_EQ(f.photo->Location(), FloatRect(125, 90, 325, 190));
}

TEST(RubberBand, RightButtonAndPressesOutsideStartNoDrag) {
  BandFixture f;
  f.c.SetMouseListener(f.band);
  // The band is made the listener, yet a right-button press starts no drag.
  f.c.MouseDown(TMouseButton::mbRight, ssRight, 150, 150);
  EXPECT_FALSE(f.band->IsDragging());
  f.c.MouseUp(TMouseButton::mbRight, 0, 150, 150);
  f.c.SetMouseListener(f.band);
  // A left press outside the band and its handles starts no drag either, so the following move
  // leaves the photo where it was.
  f.c.MouseDown(TMouseButton::mbLeft, ssLeft, 10, 10);
  EXPECT_FALSE(f.band->IsDragging());
  f.c.MouseMove(ssLeft, 50, 50);
  EXPECT_EQ(f.photo->Location(), FloatRect(100, 100, 300, 200));
}

}  // namespace
}  // namespace zant
