/*
 * Exercises TWarpingForm directly and through the editor's window table. A striped gradient is
 * warped by drags sent straight to the form's mouse handlers, and Same compares the results byte
 * by byte. The zoom buttons, keypad shortcuts, brush bar and 원본 button are checked against the
 * view's scale, the brush and the picture windows.Warping returns.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QSlider>
#include <QLabel>
#include <cstring>

#include "Dialogs.h"
#include "EditorWindows.h"
#include "ImageView.h"
#include "NamedControl.h"
#include "frmWarping.h"

using namespace zant;
using namespace zant::editor;

namespace {

// Blue flips every 8 columns, so a sideways push visibly moves the stripes.
TBitmap32 Picture() {
  TBitmap32 b(160, 120);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) b.SetPixel(x, y, Color32(x, y, (x / 8) % 2 ? 255 : 0));
  return b;
}

// Compares the sizes first, then every pixel as 4 bytes.
bool Same(const TBitmap32& a, const TBitmap32& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::memcmp(a.Bits(), b.Bits(), size_t(a.Width()) * size_t(a.Height()) * 4) == 0;
}

// Converts both picture points to view coordinates, then sends a press, one move with the matching
// shift state and a release, so each call makes one whole stroke.
void Drag(TWarpingForm& f, TMouseButton button, TPoint from, TPoint to) {
  const TPoint a = test::Named<TImgView32>(&f, "imgWarpingView")->BitmapToControl(from), b = test::Named<TImgView32>(&f, "imgWarpingView")->BitmapToControl(to);
  f.ViewMouseDown(button, a.X, a.Y);
  f.ViewMouseMove(button == TMouseButton::mbLeft ? ssLeft : ssRight, b.X, b.Y);
  f.ViewMouseUp();
}

// From 2.95, one zoom-in step passes the top to 3.05 and a second is refused. Ctrl with keypad
// plus or minus steps by 0.1, while Ctrl with the main plus key does nothing. Zooming out from
// 0.15 never reaches zero.
TEST(WarpingForm, ZoomStepsKeyboardAndLimits) {
  TWarpingForm form;
  form.SetPicture(Picture());
  test::Named<TImgView32>(&form, "imgWarpingView")->SetScale(2.95);
  form.btnZoomInClick();
  EXPECT_NEAR(test::Named<TImgView32>(&form, "imgWarpingView")->Scale(), 3.05, 1e-9);
  form.btnZoomInClick();
  EXPECT_NEAR(test::Named<TImgView32>(&form, "imgWarpingView")->Scale(), 3.05, 1e-9);
  test::Named<TImgView32>(&form, "imgWarpingView")->SetScale(1);
  QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
  QApplication::sendEvent(&form, &plus);
  EXPECT_NEAR(test::Named<TImgView32>(&form, "imgWarpingView")->Scale(), 1.1, 1e-9);
  QKeyEvent minus(QEvent::KeyPress, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
  QApplication::sendEvent(&form, &minus);
  QApplication::sendEvent(&form, &minus);
  EXPECT_NEAR(test::Named<TImgView32>(&form, "imgWarpingView")->Scale(), 0.9, 1e-9);
  QKeyEvent mainPlus(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier);  // not the keypad
  QApplication::sendEvent(&form, &mainPlus);
  EXPECT_NEAR(test::Named<TImgView32>(&form, "imgWarpingView")->Scale(), 0.9, 1e-9);
  test::Named<TImgView32>(&form, "imgWarpingView")->SetScale(0.15);
  form.btnZoomOutClick();
  EXPECT_GT(test::Named<TImgView32>(&form, "imgWarpingView")->Scale(), 0);
  form.btnZoomOutClick();
  EXPECT_GT(test::Named<TImgView32>(&form, "imgWarpingView")->Scale(), 0);
}

// The brush starts at 100. At 60 the label reads 12px and the brush layer's radius is half the
// size, 30.
TEST(WarpingForm, BrushBarSizesBrush) {
  TWarpingForm form;
  form.SetPicture(Picture());
  EXPECT_EQ(form.Warping().BrushSize(), 100);
  test::Named<QSlider>(&form, "sbarBrushSize")->setValue(60);
  EXPECT_EQ(test::Named<QLabel>(&form, "lblBrushSizeInfo")->text(), "12px");
  EXPECT_EQ(form.BrushLayer()->Radius(), 30);
  EXPECT_EQ(form.Warping().BrushSize(), 60);
}

TEST(WarpingForm, LeftDragWarpsRightDragAndStrayMoveDoNot) {
  TWarpingForm form;
  form.resize(400, 300);
  form.SetPicture(Picture());
  test::Named<QSlider>(&form, "sbarBrushSize")->setValue(40);
  const TBitmap32 before = Picture();
  Drag(form, TMouseButton::mbRight, Point(60, 60), Point(80, 60));
  EXPECT_TRUE(Same(form.Warping().Result(), before));
  // A move with the button held whose press never reached the view pushes nothing.
  form.ViewMouseMove(ssLeft, 100, 100);
  EXPECT_TRUE(Same(form.Warping().Result(), before));
  Drag(form, TMouseButton::mbLeft, Point(60, 60), Point(80, 60));
  EXPECT_FALSE(Same(form.Warping().Result(), before));
}

// The editor's entry end to end: "원본" after strokes, then OK, leaves the photo as it was.
TEST(WarpingForm, OriginalThenOkLeavesPictureAndStrokeThenOkChangesIt) {
  // InstallWarpingWindow fills windows.Warping. Each pass queues a handler for the modal form it
  // opens; the handler makes two strokes and, in the first pass only, presses 원본 before accepting.
  TScopedDialogs dialogs;
  TEditorWindows windows;
  InstallWarpingWindow(windows);
  for (const bool reset : {true, false}) {
    dialogs.script.dialogHandlers.push_back([reset](QDialog* d) {
      auto* f = dynamic_cast<TWarpingForm*>(d);
      if (!f) return int(QDialog::Rejected);
      f->resize(400, 300);
      test::Named<QSlider>(f, "sbarBrushSize")->setValue(40);
      Drag(*f, TMouseButton::mbLeft, Point(60, 60), Point(75, 65));
      Drag(*f, TMouseButton::mbLeft, Point(90, 40), Point(70, 50));
      if (reset) test::Named<QPushButton>(f, "btnOriginal")->click();
      return int(QDialog::Accepted);
    });
    TBitmap32 picture = Picture();
    ASSERT_TRUE(windows.Warping(picture));
    EXPECT_EQ(Same(picture, Picture()), reset);
  }
}

}  // namespace
