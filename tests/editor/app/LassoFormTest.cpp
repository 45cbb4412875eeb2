/*
 * Tests the lasso cut dialog as a user drives it: points go in through the preview's coordinates,
 * undo drops the newest, and OK writes the cut picture. Points are kept in picture coordinates and
 * clamped to the picture. The written PNG covers the points' bounding box and is transparent
 * outside the polygon. Scripted dialogs record messages instead of showing them.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QPushButton>

#include "Dialogs.h"
#include "EditorWindows.h"
#include "ImageView.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "NamedControl.h"
#include "frmLasso.h"

using namespace zant;
using namespace zant::editor;

namespace {

// Red and green equal the column and row, so a colour read back from a cut names the picture point
// it came from.
TBitmap32 Photo(int w, int h) {
  TBitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, Color32(x, y, 50));
  return b;
}

// Clicks the view where picture point (x, y) shows.
void Click(TLassoForm& f, int x, int y) {
  // AddPoint takes view coordinates, so the picture point is first mapped through the preview's
  // current scale.
  const TPoint v = test::Named<TImgView32>(&f, "imgPreview")->BitmapToControl(Point(x, y));
  f.AddPoint(v.X, v.Y);
}

TEST(LassoForm, NeedsSixPointsThenWritesTransparentPng) {
  TScopedDialogs dialogs;
  TLassoForm form;
  form.show();
  form.SetPicture(Photo(120, 90));
  form.SetResultFile(test::NewFolder("cut") + "/cut.png");
  form.undoClick();  // nothing to undo
  test::Named<QPushButton>(&form, "btnOk")->click();
  // The bounding box runs x 10..110 and y 5..80, which gives the 101 by 76 cut checked below.
  const TPoint corners[] = {{10, 10}, {60, 5}, {100, 10}, {110, 60}, {60, 80}, {10, 60}};
  // Only five corners, to get the too-few message.
  for (int i = 0; i < 5; ++i) Click(form, corners[i].X, corners[i].Y);
  test::Named<QPushButton>(&form, "btnOk")->click();
  EXPECT_EQ(dialogs.script.Messages(),
            (QStringList{"자르기할 영역을 선택해 주십시오.", "자르기할 선택 영역이 너무 적습니다. 다시 선택해 주십시오."}));
  EXPECT_FALSE(QFileInfo::exists(form.ResultFile()));
  Click(form, corners[5].X, corners[5].Y);
  ASSERT_EQ(form.Points().size(), 6u);
  EXPECT_EQ(form.Points()[1].X, 60);
  form.btnOkClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // Read back by Qt's own PNG reader.
  const QImage cut(form.ResultFile());
  ASSERT_FALSE(cut.isNull());
  EXPECT_EQ(cut.width(), 101);
  EXPECT_EQ(cut.height(), 76);
  // Cut pixel (0, 75) is picture point (10, 80), below the polygon's edge from (10, 60) to (60,
  // 80).
  EXPECT_EQ(qAlpha(cut.pixel(0, 75)), 0);  // outside the polygon
  // Cut pixel (50, 40) is picture point (60, 45), whose colour is (60, 45, 50).
  EXPECT_EQ(cut.pixel(50, 40), qRgba(60, 45, 50, 255));
}

TEST(LassoForm, ClicksOutsideAreClampedAndUndoDropsLast) {
  TLassoForm form;
  form.show();
  form.SetPicture(Photo(50, 40));
  form.AddPoint(-500, -500);
  form.AddPoint(5000, 5000);
  ASSERT_EQ(form.Points().size(), 2u);
  EXPECT_EQ(form.Points()[0].X, 0);
  // Clamped to the last column and row of the 50 x 40 picture.
  EXPECT_EQ(form.Points()[1].X, 49);
  EXPECT_EQ(form.Points()[1].Y, 39);
  form.undoClick();
  EXPECT_EQ(form.Points().size(), 1u);
}

TEST(LassoForm, ZoomStepsStopAtTheirLimits) {
  TLassoForm form;
  form.SetPicture(Photo(50, 40));
  // From 2.98, one zoom-in step reaches 3.03, and the next step leaves the scale there.
  test::Named<TImgView32>(&form, "imgPreview")->SetScale(2.98);
  form.btnZoominClick();
  EXPECT_NEAR(form.Scale(), 3.03, 1e-9);
  form.btnZoominClick();
  EXPECT_NEAR(form.Scale(), 3.03, 1e-9);
  test::Named<TImgView32>(&form, "imgPreview")->SetScale(0.1);
  form.btnZoomoutClick();
  EXPECT_NEAR(form.Scale(), 0.1, 1e-9);
  form.btnZoomactualClick();
  EXPECT_EQ(form.Scale(), 1);
}

TEST(LassoForm, SaveFailureIsShownAndDialogStays) {
  TScopedDialogs dialogs;
  TLassoForm form;
  form.show();
  form.SetPicture(Photo(60, 60));
  // The folder does not exist, so writing the PNG fails.
  form.SetResultFile(test::NewFolder("cut") + "/no/such/folder/cut.png");
  for (const TPoint p : {Point(1, 1), Point(30, 0), Point(59, 1), Point(59, 59), Point(30, 58), Point(0, 59)})
    Click(form, p.X, p.Y);
  form.btnOkClick();
  ASSERT_EQ(dialogs.script.Messages().size(), 1);
  EXPECT_TRUE(dialogs.script.Messages()[0].startsWith("잘라낸 사진을 저장하지 못했습니다."));
  EXPECT_NE(form.result(), QDialog::Accepted);
}

}  // namespace
