/*
 * Drives the editor form with synthetic mouse events on its image view and checks layer picking,
 * edge handles, fixed and free ratio resizing, calendar moves, painter strokes, nudging, the
 * colour readout, wheel zoom and the checkerboard background. The fixture opens a shown 700×500
 * editor, finds its view by object name and maps canvas coordinates to view points, so every case
 * is written in canvas pixels. Drag sends a press, a move to the midpoint, a move to the end and a
 * release, so a tool always sees moves before the release; Click is a drag that goes nowhere.
 * Painter checks read the painter layer's bitmap, where untouched pixels hold the key colour.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <cmath>
#include <cstring>
#include <QMouseEvent>
#include <QSlider>

#include "Dialogs.h"
#include "ImageView.h"
#include "editor/app/frmEditor.h"
#include "uPhotoLayer.h"
#include "NamedControl.h"

using namespace zant;
using namespace zant::editor;
using zant::test::Named;

namespace {

class EditorMouse : public ::testing::Test {
 protected:
  // The form is shown and events are processed before the view is looked up, so At maps points on
  // a view that has already been laid out.
  void SetUp() override {
    form = new TEditorForm;
    form->resize(700, 500);
    form->show();
    QApplication::processEvents();
    view = Named<TImgView32>(form, "imgEditorView");
  }
  void TearDown() override { delete form; }

  // The view point over canvas point (x, y).
  QPoint At(double x, double y) const {
    // Floor rather than a plain int cast, so canvas points left of or above the canvas (such as -5
    // or -20) land on the outer side of the edge instead of being rounded towards zero.
    const TFloatPoint p = view->BitmapToControl(TFloatPoint{x, y});
    return QPoint(int(std::floor(p.X)), int(std::floor(p.Y)));
  }
  void Send(QEvent::Type type, const QPoint& p, Qt::MouseButtons held) {
    // The button that changes is always the left one; held is the button state after the event,
    // which is why a release passes NoButton.
    QMouseEvent e(type, QPointF(p), QPointF(view->mapToGlobal(p)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(view, &e);
  }
  void Drag(const QPoint& from, const QPoint& to) {
    Send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    const QPoint mid = (from + to) / 2;
    Send(QEvent::MouseMove, mid, Qt::LeftButton);
    Send(QEvent::MouseMove, to, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, to, Qt::NoButton);
  }
  void Click(const QPoint& p) { Drag(p, p); }

  // Calls the given TCanvasDocument factory member on the form's document and places the new layer
  // at r before returning it.
  template <class T>
  T* Add(T* (TCanvasDocument::*make)(), const TFloatRect& r) {
    T* l = (form->Document().*make)();
    l->SetLocation(r);
    return l;
  }
  void Painter(int tool) {
    form->SetEditMode(TEditMode::Painter);
    form->Document().SetPaintTool(TPaintTool(tool));
  }
  const TBitmap32& Strokes() const { return form->Document().PainterLayer()->Bitmap; }
  // An empty bitmap counts as all key, since the loops never run.
  static bool AllKey(const TBitmap32& b) {
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x)
        if (b.Pixel(x, y) != kPainterKeyColor) return false;
    return true;
  }

  TScopedDialogs dialogs;
  TEditorForm* form = nullptr;
  TImgView32* view = nullptr;
};

}  // namespace

TEST_F(EditorMouse, ClickPicksTheTopmostLayerAndOutsideDeselects) {
  form->ResizeCanvas(200, 150, 0x00FFFFFF);
  auto* photo = Add(&TCanvasDocument::NewImageLayer, {0, 0, 200, 150});
  auto* text = Add(&TCanvasDocument::NewTextLayer, {20, 20, 80, 60});
  auto* calendar = Add(&TCanvasDocument::NewCalendarLayer, {100, 80, 160, 130});
  auto* icon = Add(&TCanvasDocument::NewIconLayer, {120, 90, 150, 120});
  form->RestackLayers();
  view->Changed();

  struct Case {
    double x, y;
    TPositionedLayer* expected;
  };
  // Layers were added photo, text, calendar, icon, so later ones win where they overlap. (79.5,
  // 59.5) is the last pixel inside the text (20..80), and (86, 40) just past it falls through to
  // the photo. The final icon case follows a deselecting click, to show picking still works
  // afterwards.
  const Case cases[] = {{50, 40, text},     {130, 100, icon}, {105, 85, calendar}, {10, 140, photo},
                        {79.5, 59.5, text}, {86, 40, photo}, {-5, 40, nullptr},   {130, 100, icon}};
  for (const Case& c : cases) {
    Click(At(c.x, c.y));
    EXPECT_EQ(form->Document().SelectedLayer(), c.expected) << c.x << "," << c.y;
  }
  Click(At(210, 160));  // beside the canvas
  EXPECT_EQ(form->Document().SelectedLayer(), nullptr);
}

TEST_F(EditorMouse, HandlesLieWithinFivePixelsOnScreenAtAnyScale) {
  form->ResizeCanvas(300, 200, 0x00FFFFFF);
  auto* photo = Add(&TCanvasDocument::NewImageLayer, {20, 20, 120, 70});
  for (double scale : {1.0, 2.0}) {
    view->SetScale(scale);
    // Right and Bottom are made inclusive: a layer spanning 20..120 gives Left 20 and Right 119,
    // so each offset in the cases counts from the last pixel the layer covers.
    const TRect r{int(std::lround(photo->GetAdjustedLocation().Left)), int(std::lround(photo->GetAdjustedLocation().Top)),
                  int(std::lround(photo->GetAdjustedLocation().Right)) - 1,
                  int(std::lround(photo->GetAdjustedLocation().Bottom)) - 1};
    const int mx = (r.Left + r.Right) / 2, my = (r.Top + r.Bottom) / 2;
    struct Case { int x, y; bool handle; };
    // Five pixels past an edge is still a handle and six is not, on either side; the centre is
    // never one.
    const Case cases[] = {{r.Right, r.Bottom, true},        {r.Right + 5, r.Bottom + 5, true},
                          {r.Right + 6, r.Bottom, false},   {r.Left - 5, r.Top, true},
                          {r.Left, my + 5, true},           {r.Left + 6, my, false},
                          {mx, r.Top - 5, true},            {mx, r.Bottom + 6, false},
                          {mx, my, false},                  {r.Right, my - 5, true}};
    for (const Case& c : cases)
      EXPECT_EQ(form->HitTestLayerEdge(photo, c.x, c.y), c.handle) << "scale " << scale << " at " << c.x << "," << c.y;
  }
  // A null layer is never a handle.
  EXPECT_FALSE(form->HitTestLayerEdge(nullptr, 0, 0));
}

TEST_F(EditorMouse, FixedRatioDragOfTheRightEdgeKeepsProportions) {
  form->ResizeCanvas(400, 300, 0x00FFFFFF);
  auto* photo = Add(&TCanvasDocument::NewImageLayer, {0, 0, 200, 100});
  form->RestackLayers();
  Click(At(100, 50));
  ASSERT_EQ(form->Document().SelectedLayer(), photo);
  // 199.5 lies inside the last column of the 200-wide photo. With the fixed ratio on, the 2:1
  // shape holds, so the extra 100 in width brings 50 in height.
  const QPoint edge = At(199.5, 50);
  Drag(edge, edge + QPoint(100, 0));
  EXPECT_EQ(photo->Location(), (TFloatRect{0, 0, 300, 150}));

  // Unticked, the same drag changes only the width.
  Named<QCheckBox>(form, "rbtnSelectSize")->setChecked(false);
  // setChecked does not emit clicked, so the handler is called by hand to switch to the free
  // ratio.
  form->rbtnSelectSizeClick();
  EXPECT_EQ(Named<QCheckBox>(form, "rbtnSelectSize")->text(), "자유비율");
  const QPoint edge2 = At(299.5, 75);
  Drag(edge2, edge2 + QPoint(50, 0));
  EXPECT_EQ(photo->Location(), (TFloatRect{0, 0, 350, 150}));
}

TEST_F(EditorMouse, CalendarMovesButKeepsItsSize) {
  form->ResizeCanvas(400, 300, 0x00FFFFFF);
  auto* calendar = Add(&TCanvasDocument::NewCalendarLayer, {100, 100, 160, 140});
  form->RestackLayers();
  Drag(At(130, 120), At(140, 125));
  EXPECT_EQ(form->Document().SelectedLayer(), calendar);
  // The drag of (10, 5) moves the whole 60×40 rectangle by exactly that amount.
  EXPECT_EQ(calendar->Location(), (TFloatRect{110, 105, 170, 145}));
  // Its corner is no handle: a drag there moves it too.
  Drag(At(169.5, 144.5), At(179.5, 144.5));
  const TFloatRect r = calendar->Location();
  EXPECT_DOUBLE_EQ(r.Right - r.Left, 60);
  EXPECT_DOUBLE_EQ(r.Bottom - r.Top, 40);
}

TEST_F(EditorMouse, PenDrawsAndEraserRestoresTheKeyExactly) {
  form->ResizeCanvas(60, 40, 0x00FFFFFF);
  form->Document().SetPenColor(clFuchsia);  // the key itself: it must not vanish
  form->Document().SetPenWidth(3);
  Painter(0);
  Drag(At(10.5, 20.5), At(40.5, 20.5));
  // The stroke reads one step off pure fuchsia in its red byte, so a pen in the key colour still
  // leaves visible pixels.
  EXPECT_EQ(Strokes().Pixel(25, 20), 0xFFFE00FFu);
  EXPECT_EQ(Strokes().Pixel(25, 5), kPainterKeyColor);

  form->Document().SetEraserWidth(12);
  Painter(1);
  // A 12-wide eraser from 5 to 45 covers the whole 3-wide stroke from 10 to 40, and every erased
  // pixel must come back as exactly the key.
  Drag(At(5.5, 20.5), At(45.5, 20.5));
  EXPECT_TRUE(AllKey(Strokes()));
}

TEST_F(EditorMouse, ShapesAreTheSameWhicheverWayTheyAreDragged) {
  form->ResizeCanvas(60, 50, 0x00FFFFFF);
  form->Document().SetShapePenColor(clRed);
  form->Document().SetShapeBrushColor(clBlue);
  form->Document().SetShapePenWidth(2);
  form->Document().SetBrushStyle(TBrushStyle::Solid);
  // Tools 3 and 4 are each drawn corner to corner and then in reverse, and the two bitmaps are
  // compared byte by byte: 60×50 pixels of 4 bytes each.
  for (int tool : {3, 4}) {
    Painter(tool);
    form->ClearPainter();
    Drag(At(10.5, 10.5), At(40.5, 30.5));
    const TBitmap32 forward = Strokes();
    form->ClearPainter();
    Drag(At(40.5, 30.5), At(10.5, 10.5));
    EXPECT_EQ(std::memcmp(forward.Bits(), Strokes().Bits(), size_t(60 * 50 * 4)), 0) << "tool " << tool;
    EXPECT_FALSE(AllKey(Strokes()));
    // No pixel of a half-blended key colour: every pixel is the key, the pen or the fill.
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 60; ++x) {
        const TColor32 c = Strokes().Pixel(x, y);
        // The only colours allowed are the key, opaque red for the pen and opaque blue for the
        // fill.
        ASSERT_TRUE(c == kPainterKeyColor || c == 0xFFFF0000u || c == 0xFF0000FFu) << std::hex << c;
      }
    EXPECT_TRUE(form->Document().ShapeLayer()->Bitmap.Empty());  // the preview is given back at the release
  }
}

TEST_F(EditorMouse, LineClickWithoutMovingLeavesOnlyAPoint) {
  form->ResizeCanvas(60, 50, 0x00FFFFFF);
  form->Document().SetShapePenWidth(3);
  Painter(2);
  Click(At(30.5, 25.5));
  int painted = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 60; ++x) painted += Strokes().Pixel(x, y) != kPainterKeyColor;
  EXPECT_GT(painted, 0);
  // Nine pixels is a 3×3 spot, the most a pen 3 wide leaves at one point.
  EXPECT_LE(painted, 9);  // no dot (radius 4) and no arrow head
}

TEST_F(EditorMouse, PainterIgnoresADragThatBeganBesideTheCanvas) {
  form->ResizeCanvas(60, 50, 0x00FFFFFF);
  for (int tool : {0, 3}) {
    Painter(tool);
    // The press lands 20 pixels left of the canvas, so neither the pen (0) nor shape tool 3 may
    // paint even though the drag ends inside.
    Drag(At(-20, 10), At(30, 25));
    EXPECT_TRUE(AllKey(Strokes())) << "tool " << tool;
  }
}

TEST_F(EditorMouse, NudgeMovesTheSelectionOnWholePixels) {
  form->ResizeCanvas(100, 100, 0);
  auto* text = Add(&TCanvasDocument::NewTextLayer, {10.4, 10.6, 30.4, 20.6});
  form->NudgeSelectedLayer(2, 0);  // nothing selected: nothing moves
  EXPECT_EQ(text->Location(), (TFloatRect{10.4, 10.6, 30.4, 20.6}));
  form->SelectLayer(text);
  form->NudgeSelectedLayer(0, -2);
  // The layer snaps to whole pixels while keeping its 20×10 size: left 10.4 becomes 10, and top
  // 10.6 moved up 2 becomes 9.
  EXPECT_EQ(text->Location(), (TFloatRect{10, 9, 30, 19}));
  EXPECT_EQ(form->Document().RubberBand()->Location(), text->Location());
}

TEST_F(EditorMouse, ReadoutWheelAndCheckerboard) {
  // The text is upper-case hex RRGGBB with a trailing space; alpha is dropped, so a zero alpha
  // still prints its colour.
  EXPECT_EQ(TEditorForm::PixelColorText(0xFFFF0000u), "FF0000 ");
  EXPECT_EQ(TEditorForm::PixelColorText(0x000A0B0Cu), "0A0B0C ");

  Named<QSlider>(form, "tbarViewSize")->setValue(100);
  // Each wheel step moves the zoom slider by one: down adds one and up takes one away, so 100 goes
  // to 101 and then to 99.
  view->OnMouseWheelDown(0, QPoint());
  EXPECT_EQ(Named<QSlider>(form, "tbarViewSize")->value(), 101);
  view->OnMouseWheelUp(0, QPoint());
  view->OnMouseWheelUp(0, QPoint());
  EXPECT_EQ(Named<QSlider>(form, "tbarViewSize")->value(), 99);

  TBitmap32 buffer(30, 30);
  form->imgEditorViewPaintStage(buffer, PST_BACKGROUND);
  // The samples fit squares that begin at multiples of 13, alternating between grey BEBEBE and
  // EFEFEF, with dark squares where the column and row indices have the same parity.
  EXPECT_EQ(buffer.Pixel(0, 0), 0xFFBEBEBEu);
  EXPECT_EQ(buffer.Pixel(12, 12), 0xFFBEBEBEu);
  EXPECT_EQ(buffer.Pixel(13, 0), 0xFFEFEFEFu);
  EXPECT_EQ(buffer.Pixel(0, 13), 0xFFEFEFEFu);
  EXPECT_EQ(buffer.Pixel(13, 13), 0xFFBEBEBEu);
  EXPECT_EQ(buffer.Pixel(29, 29), 0xFFBEBEBEu);
}
