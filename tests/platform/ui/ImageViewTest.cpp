/*
 * Tests the picture view TImgView32: how scale is limited, how control and bitmap coordinates map
 * under each alignment, how scrolling and the scroll bars follow the picture, which layer a mouse
 * press reaches, how rubber band drags move a layer, how wheel and double clicks are routed, what
 * PaintTo and the screen show, and how a paint that finds no memory behaves. Most tests build a
 * shown view through ViewFixture, change its scale, alignment, scroll position, size or layers,
 * and read back positions, handler calls or pixels. The last test pairs scripted dialogs with a
 * refused memory block to make a paint fail.
 */
#include "ImageView.h"

#include "Arith.h"
#include "Dialogs.h"
#include "LargeMemoryLimit.h"
#include "MemoryShortage.h"
#include "ZantTestSupport.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace zant {
namespace {

// A shown view with a picture and hidden scroll bars, so the viewport is the widget.
struct ViewFixture {
  // The view under test; layers from AddLayer are created on view.Layers and are never deleted
  // here.
  TImgView32 view;
  // The picture is bw x bh and white; Changed() comes after filling it so the view takes the new
  // picture before it is shown. Waiting for exposure turns a view that never appears into a
  // failure after kHangMs, instead of a test of a widget that was never laid out.
  ViewFixture(int w, int h, int bw, int bh, TScrollBarVisibility bars = TScrollBarVisibility::svHidden) {
    view.SetScrollBars(bars);
    view.resize(w, h);
    view.Bitmap.SetSize(bw, bh);
    view.Bitmap.Clear(clWhite32);
    view.Changed();
    view.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&view, zant::test::kHangMs));
  }
  // A 2 x 2 bitmap stretched over where, in bitmap coordinates; the mouse test makes both layers
  // white, so which one is hit depends only on location and order.
  TBitmapLayer* AddLayer(const TFloatRect& where, TColor32 colour) {
    auto* l = new TBitmapLayer(&view.Layers);
    l->Bitmap.SetSize(2, 2);
    l->Bitmap.Clear(colour);
    l->SetScaled(true);
    l->SetLocation(where);
    return l;
  }
};

// Zero, negatives, values below 0.001 and NaN all end as 0.001, while a valid scale such as 2.5 is
// kept unchanged.
TEST(ImageView, ScaleIsClampedToAThousandth) {
  TImgView32 view;
  for (double bad : {0.0, -3.0, 0.0004, std::numeric_limits<double>::quiet_NaN()}) {
    view.SetScale(bad);
    EXPECT_EQ(view.Scale(), 0.001) << bad;
  }
  view.SetScale(2.5);
  EXPECT_EQ(view.Scale(), 2.5);
}

// The way back can differ from control: above scale 1 several screen pixels fall on one picture
// pixel.
struct ConvCase {
  TBitmapAlign align;
  double scale;
  double offX, offY;  // baCustom only
  TPoint control, bitmap, back;
};
class Conversion : public ::testing::TestWithParam<ConvCase> {};
// Offset and scale are set before the scroll position is reset to (0, 0), so every case maps from
// the same origin.
TEST_P(Conversion, ControlAndBitmapCoordinatesMatch) {
  const ConvCase& k = GetParam();
  ViewFixture f(200, 100, 100, 50);
  f.view.SetBitmapAlign(k.align);
  f.view.SetOffset(k.offX, k.offY);
  f.view.SetScale(k.scale);
  f.view.SetScrollPos(0, 0);
  // Centred at scale 2 the 200 x 100 picture fills the view, so control (199, 99) halves to (99.5,
  // 49.5) and floors to (99, 49).
  EXPECT_EQ(f.view.ControlToBitmap(k.control), k.bitmap);
  // Custom, scale 2, offset (10.5, -4): bitmap (9, 12) gives 9 * 2 + 10.5 = 28.5, which rounds to
  // 28, and 12 * 2 - 4 = 20.
  EXPECT_EQ(f.view.BitmapToControl(k.bitmap), k.back);
}
// A 100 x 50 picture in a 200 x 100 view. Centred at scale 1 it starts at (50, 25); at
// scale 2 it fills the view; at 0.5 it starts at (75, floor(37.5)). Custom offsets are
// fractional; the way back rounds halves to even.
INSTANTIATE_TEST_SUITE_P(Cases, Conversion, ::testing::Values(
    ConvCase{TBitmapAlign::baCenter, 1, 0, 0, {50, 25}, {0, 0}, {50, 25}},
    ConvCase{TBitmapAlign::baCenter, 1, 0, 0, {149, 74}, {99, 49}, {149, 74}},
    ConvCase{TBitmapAlign::baCenter, 1, 0, 0, {10, 10}, {-40, -15}, {10, 10}},
    ConvCase{TBitmapAlign::baCenter, 2, 0, 0, {199, 99}, {99, 49}, {198, 98}},
    ConvCase{TBitmapAlign::baCenter, 2, 0, 0, {1, 1}, {0, 0}, {0, 0}},
    ConvCase{TBitmapAlign::baCenter, 0.5, 0, 0, {75, 37}, {0, 0}, {75, 37}},
    ConvCase{TBitmapAlign::baCenter, 0.5, 0, 0, {76, 38}, {2, 2}, {76, 38}},
    ConvCase{TBitmapAlign::baCenter, 0.5, 0, 0, {74, 36}, {-2, -2}, {74, 36}},
    ConvCase{TBitmapAlign::baTopLeft, 1, 0, 0, {30, 20}, {30, 20}, {30, 20}},
    ConvCase{TBitmapAlign::baTopLeft, 3, 0, 0, {31, 20}, {10, 6}, {30, 18}},
    ConvCase{TBitmapAlign::baCustom, 2, 10.5, -4, {30, 20}, {9, 12}, {28, 20}},
    ConvCase{TBitmapAlign::baCustom, 0.25, 5, 5, {6, 6}, {4, 4}, {6, 6}}));

// At scale 1 the 400 x 300 picture overflows the 200 x 100 view, so svAuto shows both bars and the
// viewport shrinks.
TEST(ImageView, ScrollingMovesAPictureLargerThanTheView) {
  ViewFixture f(200, 100, 400, 300, TScrollBarVisibility::svAuto);
  auto* h = f.view.findChild<QScrollBar*>();
  ASSERT_NE(h, nullptr);
  const TRect vp = f.view.GetViewportRect();
  EXPECT_LT(vp.Width(), 200);  // both bars are shown
  EXPECT_LT(vp.Height(), 100);
  EXPECT_EQ(f.view.GetBitmapRect(), FloatRect(0, 0, 400, 300));
  // The vertical position can reach at most 300 less the viewport's height, so 1000 is clamped
  // while 30 fits.
  f.view.SetScrollPos(30, 1000);  // vertical clamped to the end
  EXPECT_EQ(f.view.ScrollPos(), QPoint(30, 300 - vp.Height()));
  EXPECT_EQ(f.view.ControlToBitmap(TPoint{0, 0}), (TPoint{30, 300 - vp.Height()}));
  // At 0.25 the picture is 100 x 75: left (200 - 100) / 2 = 50, top (100 - 75) / 2 = 12.5 shown as
  // 12, bottom 12 + 75 = 87.
  f.view.SetScale(0.25);  // now it fits: bars go, the picture is centred
  EXPECT_EQ(f.view.GetViewportRect(), Rect(0, 0, 200, 100));
  EXPECT_EQ(f.view.GetBitmapRect(), FloatRect(50, 12, 150, 87));
}

// Whatever happened before, the bars tell what the view shows: a visible bar's value is
// how far the picture's edge lies before the view's, and a picture that fits has no bar.
TEST(ImageView, BarsFollowWhatTheViewShowsThroughPicturesZoomsAndResizes) {
  // A 900 x 3000 picture in a 300 x 200 view starts with both bars shown.
  ViewFixture f(300, 200, 900, 3000, TScrollBarVisibility::svAuto);
  f.view.SetBitmapAlign(TBitmapAlign::baCenter);
  QScrollBar* horz = nullptr;
  QScrollBar* vert = nullptr;
  // The two bars are told apart by orientation, not by the order findChildren returns them in.
  for (QScrollBar* bar : f.view.findChildren<QScrollBar*>()) (bar->orientation() == Qt::Vertical ? vert : horz) = bar;
  ASSERT_TRUE(horz && vert);
  // The picture changes through the bitmap alone, without view.Changed(), so the bars must follow
  // the bitmap's own change.
  auto picture = [&f](int w, int h) {
    f.view.Bitmap.SetSize(w, h);
    f.view.Bitmap.Changed();
  };
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"shown", [] {}},
      {"scrolled to the end", [&f] { f.view.SetScrollPos(100000, 100000); }},
      {"a wide picture", [&] { picture(4000, 900); }},
      {"the tall one again", [&] { picture(900, 3000); }},
      {"zoomed in", [&f] { f.view.SetScale(2.5); }},
      {"zoomed out to fit", [&f] { f.view.SetScale(0.05); }},
      {"zoomed in again", [&f] { f.view.SetScale(1.4); }},
      {"a taller view", [&f] { f.view.resize(300, 900); }},
      {"a smaller view", [&f] { f.view.resize(120, 80); }},
      {"a tiny picture", [&] { picture(10, 10); }},
      {"scrolled to the top", [&] { picture(900, 3000); f.view.SetScrollPos(0, 0); }},
  };
  // The steps run in sequence on one view, so a bar state left over from an earlier step, such as
  // a scroll at the end of the tall picture before the wide one arrives, would show as a mismatch.
  for (const auto& [name, step] : steps) {
    step();
    // Lets queued updates run before the bars are read.
    QCoreApplication::processEvents();
    const TRect vp = f.view.GetViewportRect();
    const TFloatRect shown = f.view.GetBitmapRect();
    SCOPED_TRACE(name);
    // Only an extent larger than the viewport needs a bar; a picture that fits, such as the 10 x
    // 10 one, must hide it.
    if (shown.Bottom - shown.Top > vp.Height()) {
      EXPECT_TRUE(vert->isVisibleTo(&f.view));
      EXPECT_EQ(shown.Top, -vert->value());
      // The range is the shown height rounded up less the viewport's height: at scale 2.5 the 3000
      // rows are 7500 pixels tall.
      EXPECT_EQ(vert->maximum(), int(std::ceil(shown.Bottom - shown.Top)) - vp.Height());
    } else {
      EXPECT_FALSE(vert->isVisibleTo(&f.view));
    }
    if (shown.Right - shown.Left > vp.Width()) {
      EXPECT_TRUE(horz->isVisibleTo(&f.view));
      EXPECT_EQ(shown.Left, -horz->value());
    } else {
      EXPECT_FALSE(horz->isVisibleTo(&f.view));
    }
  }
}

// A 1000 x 1000 picture at the top left of a 200 x 100 view with no bars.
TEST(ImageView, AnAreaOutOfViewIsCentredAndOneInViewStays) {
  ViewFixture f(200, 100, 1000, 1000);
  f.view.SetBitmapAlign(TBitmapAlign::baTopLeft);
  int scrolled = 0;
  f.view.OnScroll = [&scrolled] { ++scrolled; };
  f.view.SetScrollPos(0, 0);
  // The area overlaps the visible (0, 0)-(200, 100), so neither the position changes nor OnScroll
  // fires.
  f.view.ScrollIntoView(FloatRect(150, 20, 260, 40));  // partly in view: nothing moves
  EXPECT_EQ(f.view.ScrollPos(), QPoint(0, 0));
  EXPECT_EQ(scrolled, 0);
  f.view.ScrollIntoView(FloatRect(600, 600, 700, 650));
  // The area's centre (650, 625) less half the view (100, 50) gives (550, 575).
  EXPECT_EQ(f.view.ScrollPos(), QPoint(550, 575));  // the area's centre in the middle
  EXPECT_EQ(scrolled, 1);
  // At scale 2, centring the area would need a negative position, which is clamped to 0.
  f.view.SetScale(2);
  f.view.ScrollIntoView(FloatRect(10, 10, 20, 20));
  EXPECT_EQ(f.view.ScrollPos(), QPoint(0, 0));  // as far as the picture's edge allows
}

TEST(ImageView, ZoomKeepsThePictureCentreInTheMiddle) {
  ViewFixture f(200, 100, 1000, 1000);
  f.view.SetBitmapAlign(TBitmapAlign::baTopLeft);
  // (400, 450) plus half the view (100, 50) puts picture point (500, 500) at the view's centre.
  f.view.SetScrollPos(400, 450);  // centre of the view at picture point (500, 500)
  f.view.SetScale(2);
  // After the zoom the view's centre must still map back to (500, 500) within half a picture
  // pixel.
  const TFloatPoint c = f.view.ControlToBitmap(TFloatPoint{100, 50});
  EXPECT_NEAR(c.X, 500, 0.5);
  EXPECT_NEAR(c.Y, 500, 0.5);
}

// The picture sits at ((200 - 100) / 2, (100 - 50) / 2) = (50, 25); high is added after low and
// lies over it.
TEST(ImageView, MouseEventsReportTheTopmostHitLayer) {
  ViewFixture f(200, 100, 100, 50);  // picture at (50, 25) on screen
  f.view.SetScale(1);
  auto* low = f.AddLayer(FloatRect(0, 0, 100, 50), clWhite32);
  auto* high = f.AddLayer(FloatRect(10, 10, 30, 30), clWhite32);
  struct Seen { TMouseButton button; TShiftState shift; int x, y; TCustomLayer* layer; };
  std::vector<Seen> downs;
  f.view.OnMouseDown = [&](TMouseButton b, TShiftState s, int x, int y, TCustomLayer* l) {
    downs.push_back({b, s, x, y, l});
  };
  // (65, 40) less (50, 25) is picture (15, 15), inside high's (10, 10)-(30, 30); the handler gets
  // control coordinates.
  QTest::mouseClick(&f.view, Qt::LeftButton, Qt::NoModifier, QPoint(65, 40));   // picture (15, 15)
  // Picture (5, 5) lies only in low; the shift state carries both the modifier and the pressed
  // button.
  QTest::mouseClick(&f.view, Qt::RightButton, Qt::ShiftModifier, QPoint(55, 30));  // (5, 5)
  // Off the picture the handler is still called, with no layer.
  QTest::mouseClick(&f.view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));   // outside the picture
  // A layer with mouse events off is passed over, so the same click now reaches low.
  high->SetMouseEvents(false);
  QTest::mouseClick(&f.view, Qt::LeftButton, Qt::NoModifier, QPoint(65, 40));
  ASSERT_EQ(downs.size(), 4u);
  EXPECT_EQ(downs[0].layer, high);
  EXPECT_EQ(downs[0].button, TMouseButton::mbLeft);
  EXPECT_EQ(downs[0].shift & ssLeft, ssLeft);
  EXPECT_EQ((QPoint{downs[0].x, downs[0].y}), QPoint(65, 40));
  EXPECT_EQ(downs[1].layer, low);
  EXPECT_EQ(downs[1].button, TMouseButton::mbRight);
  EXPECT_EQ(downs[1].shift & (ssShift | ssRight), ssShift | ssRight);
  EXPECT_EQ(downs[2].layer, nullptr);
  EXPECT_EQ(downs[3].layer, low);
}

struct BandDragCase {
  const char* what;
  double scale;
  bool fixedRatio;
  QPoint from, to;
  TFloatRect expected;
};
class BandDrag : public ::testing::TestWithParam<BandDragCase> {};
TEST_P(BandDrag, RubberBandFollowsTheMouse) {
  const BandDragCase& k = GetParam();
  ViewFixture f(300, 200, 100, 50);  // picture at (100, 75) at scale 1, (50, 50) at scale 2
  f.view.SetScale(k.scale);
  auto* photo = f.AddLayer(FloatRect(20, 10, 60, 30), clWhite32);
  // Created last, the band is topmost and becomes the mouse listener on a press over it.
  auto* band = new TRubberbandLayer(&f.view.Layers);  // on top: it gets the presses itself
  band->SetChildLayer(photo);
  band->HandleSize = 5;
  band->MinWidth = band->MinHeight = 10;
  // Sets the new height from the old aspect: dragging the 40 x 20 photo's edge from 159 to 219
  // makes it 100 wide, and 20 / (40 / 100) = 50 gives bottom 10 + 50 = 60.
  if (k.fixedRatio)
    band->OnResizing = [](TRubberbandLayer*, const TFloatRect& o, TFloatRect& n, TDragState, TShiftState) {
      const double w = o.Right - o.Left, h = o.Bottom - o.Top;
      n.Bottom = n.Top + double(Round(h / (w / (n.Right - n.Left))));
    };
  QTest::mousePress(&f.view, Qt::LeftButton, Qt::NoModifier, k.from);
  EXPECT_EQ(f.view.Layers.MouseListener(), band);
  // A move to the midpoint first makes the drag follow more than one step.
  QTest::mouseMove(&f.view, (k.from + k.to) / 2);
  QTest::mouseMove(&f.view, k.to);
  QTest::mouseRelease(&f.view, Qt::LeftButton, Qt::NoModifier, k.to);
  // At scale 2 a 20 pixel drag is 10 picture pixels, so (60, 30) becomes (70, 35); dragged far
  // up-left, the size stops at the 10 x 10 minimum.
  EXPECT_EQ(photo->Location(), k.expected) << k.what;
  EXPECT_EQ(band->Location(), k.expected) << k.what;
  // Releasing the button ends the capture.
  EXPECT_EQ(f.view.Layers.MouseListener(), nullptr);
}
// The photo (20, 10, 60, 30) lies on screen at (120, 85)-(160, 105) at scale 1 and at
// (90, 70)-(170, 110) at scale 2; its bottom-right handle at (159, 104) and (169, 109).
INSTANTIATE_TEST_SUITE_P(Cases, BandDrag, ::testing::Values(
    BandDragCase{"corner, scale 1", 1, false, {159, 104}, {179, 114}, FloatRect(20, 10, 80, 40)},
    BandDragCase{"corner, scale 2", 2, false, {169, 109}, {189, 119}, FloatRect(20, 10, 70, 35)},
    BandDragCase{"handle grip 5 px off", 2, false, {174, 114}, {194, 124}, FloatRect(20, 10, 70, 35)},
    BandDragCase{"move, scale 2", 2, false, {110, 80}, {90, 90}, FloatRect(10, 15, 50, 35)},
    BandDragCase{"minimum size", 2, false, {169, 109}, {1, 1}, FloatRect(20, 10, 30, 20)},
    BandDragCase{"fixed ratio", 1, true, {159, 94}, {219, 94}, FloatRect(20, 10, 120, 60)}));

TEST(ImageView, WheelAndDoubleClickReachTheirHandlers) {
  ViewFixture f(200, 100, 100, 50);
  std::vector<int> wheel;
  int doubles = 0;
  f.view.OnMouseWheelDown = [&](TShiftState, QPoint) { wheel.push_back(-1); };
  f.view.OnMouseWheelUp = [&](TShiftState, QPoint) { wheel.push_back(1); };
  f.view.OnDblClick = [&] { ++doubles; };
  // Negative deltas reach OnMouseWheelDown and positive ones OnMouseWheelUp, one call per event
  // however large: -240 still adds one entry.
  for (int delta : {-120, 120, -240}) {
    QWheelEvent e(QPointF(20, 20), QPointF(20, 20), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(&f.view, &e);
  }
  QTest::mouseDClick(&f.view, Qt::LeftButton, Qt::NoModifier, QPoint(60, 30));
  EXPECT_EQ(wheel, (std::vector<int>{-1, 1, -1}));
  EXPECT_EQ(doubles, 1);
}

// ---------------------------------------------------------------- painting

TEST(ImageView, PaintToFlattensPictureAndVisibleLayersWithoutTheSelection) {
  // PaintTo needs no shown view.
  TImgView32 view;
  view.SetScale(3);  // the view's own zoom must not matter
  view.Bitmap.SetSize(4, 2);
  view.Bitmap.Clear(Color32(0, 0, 100));
  auto* half = new TBitmapLayer(&view.Layers);
  half->Bitmap.SetSize(1, 1);
  half->Bitmap.Clear(Color32(200, 0, 0, 128));
  half->Bitmap.DrawMode = TDrawMode::dmBlend;
  half->SetScaled(true);
  half->SetLocation(FloatRect(1, 0, 3, 1));
  auto* hidden = new TBitmapLayer(&view.Layers);
  hidden->Bitmap.SetSize(1, 1);
  hidden->Bitmap.Clear(clWhite32);
  hidden->SetScaled(true);
  hidden->SetLocation(FloatRect(0, 0, 4, 2));
  hidden->SetVisible(false);
  // The band selects half but must not appear in the flattened picture.
  auto* band = new TRubberbandLayer(&view.Layers);  // a selection stays out of the picture
  band->SetChildLayer(half);

  TBitmap32 flat(4, 2);
  flat.Clear(clBlack32);
  // A 4 x 2 target for the 4 x 2 picture maps pixel to pixel whatever the view's scale.
  view.PaintTo(flat, flat.BoundsRect());
  // The half-transparent red blended at 128 over the blue picture; it covers columns 1 and 2 of
  // row 0, and the hidden white layer changes nothing.
  const TColor32 mixed = BlendColor32(Color32(200, 0, 0, 128), Color32(0, 0, 100), 128);
  const TColor32 expected[2][4] = {{Color32(0, 0, 100), mixed, mixed, Color32(0, 0, 100)},
                                   {Color32(0, 0, 100), Color32(0, 0, 100), Color32(0, 0, 100), Color32(0, 0, 100)}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(flat.Pixel(x, y), expected[y][x]) << x << "," << y;

  // Into a part of a larger target at double size: outside destRect nothing changes.
  TBitmap32 big(12, 6);
  big.Clear(clBlack32);
  // The 8 x 4 destRect is twice the picture, so each picture pixel covers 2 x 2 target pixels from
  // (2, 1); half's columns 1 to 3 land on target columns 4 to 7, rows 1 and 2.
  view.PaintTo(big, Rect(2, 1, 10, 5));
  EXPECT_EQ(big.Pixel(1, 1), clBlack32);
  EXPECT_EQ(big.Pixel(10, 4), clBlack32);
  EXPECT_EQ(big.Pixel(2, 1), Color32(0, 0, 100));
  EXPECT_EQ(big.Pixel(4, 1), mixed);
  EXPECT_EQ(big.Pixel(7, 2), mixed);
  EXPECT_EQ(big.Pixel(8, 2), Color32(0, 0, 100));
  EXPECT_EQ(big.Pixel(4, 3), Color32(0, 0, 100));
  EXPECT_EQ(big.Pixel(5, 5), clBlack32);
}

TEST(ImageView, ScreenShowsBackgroundStagePictureAndLayers) {
  // (60 - 20) / 2 = 20 and (40 - 10) / 2 = 15.
  ViewFixture f(60, 40, 20, 10);  // picture at (20, 15) to (40, 25)
  f.view.SetColor(Color32(1, 2, 3));
  std::vector<uint32_t> stages;
  // Whatever the stage handler draws into the buffer appears on screen, so (2, 2) shows its
  // square.
  f.view.OnPaintStage = [&](TBitmap32& buffer, uint32_t stage) {
    stages.push_back(stage);
    buffer.FillRect(0, 0, 5, 5, Color32(9, 9, 9));  // e.g. a checkerboard square
  };
  // dmTransparent with OuterColor fuchsia: fuchsia pixels let the white picture through, the red 2
  // x 2 corner shows.
  auto* keyed = new TBitmapLayer(&f.view.Layers);  // a painter layer: key colour shows nothing
  keyed->Bitmap.SetSize(20, 10);
  keyed->Bitmap.Clear(clFuchsia32);
  keyed->Bitmap.FillRect(0, 0, 2, 2, Color32(250, 0, 0));
  keyed->Bitmap.DrawMode = TDrawMode::dmTransparent;
  keyed->Bitmap.OuterColor = clFuchsia32;
  keyed->SetScaled(true);
  keyed->SetLocation(FloatRect(0, 0, 20, 10));
  // Converted to RGB32 so each pixel() compares as 0xFFrrggbb.
  const QImage shot = f.view.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(stages.empty());
  EXPECT_EQ(stages.front(), PST_BACKGROUND);
  EXPECT_EQ(shot.pixel(2, 2), 0xFF090909u);
  // Outside the picture the view's colour shows.
  EXPECT_EQ(shot.pixel(10, 30), 0xFF010203u);
  // Picture (1, 1), the keyed layer's red corner.
  EXPECT_EQ(shot.pixel(21, 16), 0xFFFA0000u);
  EXPECT_EQ(shot.pixel(30, 20), 0xFFFFFFFFu);
}

}  // namespace
// A view whose picture finds no memory to be drawn lets no shortage out of its paint
// (which would end the program): it says why once, not at every paint, until a paint
// has worked again.
TEST(ImageView, APaintWithoutMemoryShowsTheColourAndSaysSoOnce) {
  // The scripted service records messages instead of showing them.
  TScopedDialogs dialogs;
  ViewFixture f(120, 80, 60, 40);
  f.view.SetScale(2);
  for (int round = 0; round < 2; ++round) {
    for (int paint = 0; paint < 3; ++paint) {
      // Growing the view each time means this paint needs a new, larger buffer, which the refusal
      // then hits.
      f.view.resize(f.view.width() + 8, f.view.height() + 8);  // the paint needs a larger buffer
      // The refusal is set only around repaint(), which paints at once, and lifted before events
      // run.
      RefuseLargeBlock(1);  // that buffer's block
      EXPECT_NO_THROW(f.view.repaint());
      RefuseLargeBlock(0);
      QCoreApplication::processEvents();
    }
    // Three failing paints in a round still give exactly one message.
    ASSERT_EQ(dialogs.script.Messages(), QStringList{PaintOutOfMemoryText()}) << round;
    EXPECT_EQ(dialogs.script.shown[0].icon, TMsgIcon::Error);
    // A paint that works brings the picture back; the next failure is told again.
    EXPECT_EQ(f.view.grab().toImage().pixelColor(60, 40), QColor(Qt::white));
    // Clearing the record lets the second round check that the message is given once again after a
    // working paint.
    dialogs.script.shown.clear();
  }
}

}  // namespace zant
