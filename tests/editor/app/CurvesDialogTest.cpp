/*
 * Exercises the curves dialog through its mouse handlers, its buttons and the editor's curves
 * command. GraphPoint turns a widget pixel into a graph column and row with a margin and clamping,
 * and the fixture builds a dialog over a gradient photo with a source copy and a result bitmap. A
 * press adds or grabs a point, lifts the curve at once and starts a drag. The photo changes only
 * on release, and a failed release leaves it as it was. Cancel on the command puts back the exact
 * pixels that were there before the dialog opened.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <cstring>

#include "Dialogs.h"
#include "EditorWindows.h"
#include "GimpCurvesDlg.h"
#include "LargeMemoryLimit.h"
#include "NamedControl.h"
#include "PictureFile.h"
#include "EditorWithPhoto.h"
#include "ZantTestSupport.h"
#include "editor/app/frmEditor.h"
#include "uPhotoLayer.h"
#include "PixelCompare.h"

using namespace zant;
using namespace zant::editor;

namespace {

using test::SamePixels;

// The first widget pixel that maps onto graph column / row v of the 256-pixel graph.
int WidgetPos(int v) {
  // Scans widget pixels 0 to 299 and returns the first whose column is v, or -1 if none maps
  // there; with a 3-pixel margin on a 256-pixel graph, v 0 gives 3.
  for (int p = 0; p < 300; ++p)
    if (TfrmGimpCurves::GraphPoint(p, 0, 256, 256).X == v) return p;
  return -1;
}

// Each test gets a photo layer, a dialog bound to it, and source, a copy of the photo's pixels
// taken before the dialog exists, to compare against.
class CurvesDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new TEditorForm;
    ASSERT_NO_FATAL_FAILURE(test_support::PutGradientPhoto(*form));
    ASSERT_TRUE(form->SelectedImageLayer());
    // The copy is taken before the dialog is made, so it holds the photo with no curve applied.
    source.Assign(form->SelectedImageLayer()->FOriginal);
    dialog = new TfrmGimpCurves(*form->SelectedImageLayer(), source, result);
    dialog->show();
  }
  void TearDown() override {
    delete dialog;
    delete form;
  }
  const TCurvesData& Curves() { return dialog->Tool()->FCurves; }
  int UsedPoints(int channel) {
    int n = 0;
    // A slot whose X is -1 is unused, so this counts only the points the channel really has.
    for (const TPoint& p : Curves().Points[size_t(channel)]) n += p.X != -1;
    return n;
  }

  TEditorForm* form = nullptr;
  TfrmGimpCurves* dialog = nullptr;
  TBitmap32 source, result;
};

TEST(CurvesGraph, MouseMapsOntoGraphWithMarginAndClamp) {
  struct Row {
    int X, Y, x, y;
  } rows[] = {{3, 3, 0, 0}, {0, 0, 0, 0}, {253, 253, 255, 255}, {400, -50, 255, 0}, {128, 3, 128, 0}};
  // Columns and rows use the same mapping: (p - 3) / 250 x 255, clamped to 0..255, so 3 gives 0,
  // 253 gives 255, and 400 and -50 clamp to 255 and 0.
  for (const Row& r : rows) {
    const TPoint p = TfrmGimpCurves::GraphPoint(r.X, r.Y, 256, 256);
    EXPECT_EQ(p.X, r.x) << r.X;
    EXPECT_EQ(p.Y, r.y) << r.Y;
  }
  // (X - 3) / 2 x 255 = 127.5 goes to the even neighbour.
  EXPECT_EQ(TfrmGimpCurves::GraphPoint(4, 4, 8, 8).X, 128);
}

TEST_F(CurvesDialog, ClickAddsPointLiftsCurveAndAppliesOnRelease) {
  ASSERT_TRUE(dialog->Tool());
  // Widget row 3 is graph row 0, the top of the graph, so the new point at column 128 takes the
  // value 255.
  dialog->GraphMouseDown(128, 3);
  EXPECT_TRUE(dialog->Dragging());
  EXPECT_EQ(Curves().Points[0][8].X, 128);
  EXPECT_EQ(Curves().Points[0][8].Y, 255);
  EXPECT_GT(Curves().Curve[0][128], 200);
  EXPECT_TRUE(SamePixels(form->SelectedImageLayer()->FOriginal, source));  // not before release
  dialog->GraphMouseUp();
  EXPECT_FALSE(dialog->Dragging());
  EXPECT_FALSE(SamePixels(form->SelectedImageLayer()->FOriginal, source));
  EXPECT_TRUE(SamePixels(form->SelectedImageLayer()->FOriginal, result));
  // "모두 초기화" brings the photo back to the identity curves.
  test::Named<QPushButton>(dialog, "btnCurvesResetAllChannels")->click();
  EXPECT_TRUE(SamePixels(form->SelectedImageLayer()->FOriginal, source));
}

// A release that finds no memory for the curves' result leaves the photo as it was and
// says so in words a user reads; the dialog goes on and the next release applies.
TEST_F(CurvesDialog, AReleaseWithoutMemoryKeepsThePhotoAndSaysSo) {
  TScopedDialogs dialogs;
  dialog->GraphMouseDown(128, 3);
  // The limit is set only around the release, so the press before it still succeeds and the
  // failure comes from the release alone.
  SetLargeBlockLimit(4000);  // the photo's copy takes 4800 bytes
  dialog->GraphMouseUp();
  // The limit goes back to 0 before the checks, so the second release below can find its memory.
  SetLargeBlockLimit(0);
  EXPECT_TRUE(SamePixels(form->SelectedImageLayer()->FOriginal, source));
  ASSERT_EQ(dialogs.script.shown.size(), 1u);
  EXPECT_EQ(dialogs.script.shown[0].icon, TMsgIcon::Error);
  EXPECT_TRUE(dialogs.script.shown[0].text.startsWith("메모리가 부족하여")) << dialogs.script.shown[0].text.toStdString();
  dialog->GraphMouseDown(128, 3);
  dialog->GraphMouseUp();
  EXPECT_FALSE(SamePixels(form->SelectedImageLayer()->FOriginal, source));
}

TEST_F(CurvesDialog, PointDraggedPastNeighbourDisappearsAndComesBack) {
  // Row 128 maps to graph row 128, which makes a third point beside the two already in channel 0.
  dialog->GraphMouseDown(128, 128);
  ASSERT_EQ(UsedPoints(0), 3);
  dialog->GraphMouseMove(WidgetPos(0), 128);  // onto the point at x 0: outside the bounds
  EXPECT_EQ(UsedPoints(0), 2);
  dialog->GraphMouseMove(WidgetPos(100), 128);
  EXPECT_EQ(UsedPoints(0), 3);
  // The point comes back in slot 6 once its column, 100, lies between its neighbours again.
  EXPECT_EQ(Curves().Points[0][6].X, 100);
  dialog->GraphMouseUp();
  EXPECT_EQ(dialog->Tool()->FGrabPoint, -1);
}

TEST_F(CurvesDialog, FreeStrokeFillsEveryColumnOnALine) {
  test::Named<QToolButton>(dialog, "spdbtnFreeCurve")->click();
  ASSERT_EQ(Curves().CurveType[0], kFreeCurve);
  // In free mode each column holds the value 255 - row. A stroke from row 200 at column 10 to row
  // 100 at column 20 sets column 15 to 255 - 150 = 105 and leaves columns 9 and 21 on the identity
  // line.
  dialog->GraphMouseDown(WidgetPos(10), WidgetPos(200));
  dialog->GraphMouseMove(WidgetPos(20), WidgetPos(100));
  for (int i = 10; i <= 20; ++i) EXPECT_EQ(Curves().Curve[0][size_t(i)], 255 - (200 - 10 * (i - 10))) << i;
  EXPECT_EQ(Curves().Curve[0][9], 9);
  EXPECT_EQ(Curves().Curve[0][21], 21);
  // Backwards over the same columns draws the line the other way round.
  dialog->GraphMouseMove(WidgetPos(15), WidgetPos(100));
  // The line runs from the last column, 20, back to 15, all at row 100, so every one of those
  // columns becomes 255 - 100.
  for (int i = 15; i <= 20; ++i) EXPECT_EQ(Curves().Curve[0][size_t(i)], 155) << i;
}

TEST_F(CurvesDialog, ChannelResetTouchesOnlyThatChannelAndLabelsFollowMouse) {
  // The labels show the graph position under the mouse, here the top-left corner of the graph at
  // widget pixel (3, 3).
  dialog->GraphMouseMove(3, 3);
  EXPECT_EQ(test::Named<QLabel>(dialog, "lblXCoord")->text(), "X: 0");
  EXPECT_EQ(test::Named<QLabel>(dialog, "lblYCoord")->text(), "Y: 0");
  test::Named<QComboBox>(dialog, "cmbbxCurvesChannel")->setCurrentIndex(1);
  dialog->GraphMouseDown(128, 3);
  dialog->GraphMouseUp();
  test::Named<QComboBox>(dialog, "cmbbxCurvesChannel")->setCurrentIndex(2);
  dialog->GraphMouseDown(128, 3);
  dialog->GraphMouseUp();
  // The reset acts on the channel now chosen in the box (2), so channel 1 keeps the point added to
  // it before.
  test::Named<QPushButton>(dialog, "btnCurveChannelRest")->click();
  EXPECT_EQ(Curves().Curve[2][128], 128);
  EXPECT_GT(Curves().Curve[1][128], 200);
}

// The editor's command end to end: the dialog edits live, Cancel restores exactly.
TEST(CurvesCommand, CancelRestoresPhotoExactlyAndOkKeepsEdit) {
  TScopedDialogs dialogs;
  TEditorForm form;
  form.ResizeCanvas(100, 80, Color32(1, 2, 3));
  TBitmap32 photo(30, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) photo.SetPixel(x, y, Color32(x * 8, y * 12, 77, 200));
  const QString file = test::NewFolder("photo") + "/p.png";
  ASSERT_TRUE(SavePicture(photo, file));
  ASSERT_TRUE(form.AddPhotoLayer(file));
  TBitmap32 before;
  before.Assign(form.SelectedImageLayer()->FOriginal);
  InstallCurvesWindow(form.Windows());
  bool changedLive = false;
  // Queues a handler that runs the modal dialog. It lifts channel 0, switches to channel 3 and
  // adds a point there, notes whether the photo already changed while the dialog was open, and
  // then closes with the given answer.
  auto edit = [&](int answer) {
    dialogs.script.dialogHandlers.push_back([&, answer](QDialog* d) {
      auto* c = dynamic_cast<TfrmGimpCurves*>(d);
      if (!c) return int(QDialog::Rejected);
      c->show();
      c->GraphMouseDown(128, 3);
      c->GraphMouseUp();
      test::Named<QComboBox>(c, "cmbbxCurvesChannel")->setCurrentIndex(3);
      c->GraphMouseDown(60, 200);
      c->GraphMouseUp();
      changedLive = !SamePixels(form.SelectedImageLayer()->FOriginal, before);
      return answer;
    });
  };
  // The first run is rejected, so the photo must change during the edit and still match before
  // afterwards, pixel for pixel.
  edit(QDialog::Rejected);
  form.actCurveImageExecute();
  EXPECT_TRUE(changedLive);
  EXPECT_TRUE(SamePixels(form.SelectedImageLayer()->FOriginal, before));
  edit(QDialog::Accepted);
  form.actCurveImageExecute();
  EXPECT_FALSE(SamePixels(form.SelectedImageLayer()->FOriginal, before));
}

}  // namespace
