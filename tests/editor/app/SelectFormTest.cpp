/*
 * Drives TSelectForm linked to a TEditorForm through its editing modes and checks what reaches the
 * selected photo layer. Each test starts from a 400 by 300 canvas holding a 90 by 60 gradient
 * photo. No two of its pixels match, so the copy in before shows both whether a pixel changed and
 * where it came from. Area, red-eye and crop work happen on the form's own picture and reach the
 * photo only when completed. Questions go through the scripted dialogs, whose answers the tests
 * queue in advance.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cstring>

#include "Dialogs.h"
#include "ImageView.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "editor/app/frmEditor.h"
#include "frmSelect.h"
#include "uCanvasDocument.h"
#include "uBasketItem.h"
#include "uCropPresets.h"

#include <QFile>
#include "uPhotoLayer.h"
#include "PixelCompare.h"

using namespace zant;
using namespace zant::editor;

namespace {

using test::SamePixels;

TBitmap32 White(int w, int h) {
  TBitmap32 b(w, h);
  b.Clear(clWhite32);
  return b;
}

class SelectFormTest : public ::testing::Test {
 protected:
  // The two forms are linked both ways before the photo is added. The red-eye popup is replaced by
  // a recorder of the points it would open at.
  void SetUp() override {
    editor = new TEditorForm;
    editor->resize(640, 480);
    editor->ResizeCanvas(400, 300, Color32(1, 2, 3));
    select = new TSelectForm;
    select->resize(640, 480);
    editor->SetSelectionView(select);
    select->SetEditor(editor);
    select->FPopupRedeyeMenu = [this](const QPoint& p) { menuAt.push_back(p); };
    TBitmap32 photo(90, 60);
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 90; ++x) photo.SetPixel(x, y, Color32(x * 2, y * 3, 90));
    const QString file = test::NewFolder("photo") + "/photo.png";
    ASSERT_TRUE(SavePicture(photo, file));
    ASSERT_TRUE(editor->AddPhotoLayer(file));
    ASSERT_TRUE(Photo());
    before.Assign(Photo()->FOriginal);
  }
  // The editor is unlinked from the selection view before either form is deleted, so it holds no
  // pointer to a deleted form.
  void TearDown() override {
    editor->SetSelectionView(nullptr);
    delete select;
    delete editor;
  }
  TImageLayer* Photo() { return editor->SelectedImageLayer(); }

  TScopedDialogs dialogs;
  TEditorForm* editor = nullptr;
  TSelectForm* select = nullptr;
  TBitmap32 before;
  std::vector<QPoint> menuAt;
};

// The area is a third of the 90 by 60 photo each way, centred: 30 wide from 30, 20 tall from 20.
// Pasting white through the ellipse whitens the centre at 45,30 but not the corner at 30,20.
TEST_F(SelectFormTest, AreaModeWorksOnCopyAndCompletesIntoPhoto) {
  editor->SetEditMode(TEditMode::Area);
  ASSERT_EQ(select->SelectMode(), TEditMode::Area);
  EXPECT_TRUE(SamePixels(select->Picture(), before));
  EXPECT_EQ(select->SelectionRect(), Rect(30, 20, 60, 40));  // a third of the photo, centred
  TBitmap32 area;
  select->GetAreaBitmap(area);
  EXPECT_EQ(area.Width(), 30);
  EXPECT_EQ(area.Pixel(0, 0), before.Pixel(30, 20));
  select->SetSelectShape(TSelectShape::Ellipse);
  select->PutAreaBitmap(White(30, 20));
  EXPECT_TRUE(SamePixels(Photo()->FOriginal, before));  // the photo waits for "완료"
  select->findChild<QAbstractButton*>("btnComplete")->click();
  EXPECT_EQ(editor->CanvasEditMode(), TEditMode::Layers);
  EXPECT_EQ(Photo()->FOriginal.Pixel(45, 30), clWhite32);
  EXPECT_EQ(Photo()->FOriginal.Pixel(30, 20), before.Pixel(30, 20));  // outside the ellipse
  EXPECT_TRUE(select->Picture().Empty());
  EXPECT_TRUE(dialogs.script.Messages().isEmpty());
}

// Messages pile up across the loop: the first pass, answered no, leaves one, and the second,
// answered yes, leaves two. Only yes keeps the pasted white in the photo; the closing steps add
// none.
TEST_F(SelectFormTest, LeavingAreaModeOtherwiseAsksToKeepEffects) {
  for (const int answer : {idNo, idYes}) {
    Photo()->FOriginal.Assign(before);
    editor->SetEditMode(TEditMode::Area);
    select->PutAreaBitmap(White(10, 10));
    dialogs.script.messageAnswers.push_back(answer);
    editor->SetEditMode(TEditMode::Layers);  // a tab change, the box unticked, a basket pick
    ASSERT_EQ(dialogs.script.Messages().size(), answer == idNo ? 1 : 2);
    EXPECT_EQ(SamePixels(Photo()->FOriginal, before), answer == idNo);
  }
  // Nothing applied, nothing asked; cancel never asks either.
  editor->SetEditMode(TEditMode::Area);
  editor->SetEditMode(TEditMode::Layers);
  editor->SetEditMode(TEditMode::Area);
  select->PutAreaBitmap(White(10, 10));
  select->findChild<QAbstractButton*>("btnCancel")->click();
  EXPECT_EQ(dialogs.script.Messages().size(), 2);
  EXPECT_TRUE(select->Picture().Empty());
}

// The photo is shown at 10,20 at 180 by 120, twice its size. Cropping picture pixels 20..60 by
// 10..50 gives 40 by 40. It is placed at 10 + 20×2 = 50 and 20 + 10×2 = 40, still doubled, so it
// ends at 130 and 120.
TEST_F(SelectFormTest, FreeCropKeepsPlaceOfMovedAndScaledPhoto) {
  Photo()->SetLocation(TFloatRect{10, 20, 190, 140});  // moved and twice the size
  editor->SetEditMode(TEditMode::FreeCrop);
  EXPECT_EQ(select->findChild<QAbstractButton*>("btnComplete")->text(), "자르기");
  select->SetSelectionRect(Rect(20, 10, 60, 50));
  select->findChild<QAbstractButton*>("btnComplete")->click();
  EXPECT_EQ(editor->CanvasEditMode(), TEditMode::Layers);
  ASSERT_EQ(Photo()->FOriginal.Width(), 40);
  ASSERT_EQ(Photo()->FOriginal.Height(), 40);
  EXPECT_EQ(Photo()->FOriginal.Pixel(0, 0), before.Pixel(20, 10));
  const TFloatRect loc = Photo()->Location();
  EXPECT_DOUBLE_EQ(loc.Left, 50);
  EXPECT_DOUBLE_EQ(loc.Top, 40);
  EXPECT_DOUBLE_EQ(loc.Right, 130);
  EXPECT_DOUBLE_EQ(loc.Bottom, 120);
}

// A press at picture 45,30 and a move of one screen pixel down and right shift the 31 by 21 frame
// one picture pixel each way; it is still 31 by 21 after the move.
TEST_F(SelectFormTest, FrameDraggedByHalfAPixelKeepsItsWidth) {
  // At twice the size one screen pixel is half a picture pixel: the frame's edges sit on
  // halves, and a frame 31 pixels wide still covers 31.
  editor->SetEditMode(TEditMode::Area);
  select->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(select, zant::test::kHangMs));
  select->ResetSelection(true, 2.0);
  select->SetSelectionRect(Rect(30, 20, 61, 41));
  auto* view = select->findChild<TImgView32*>("imgSelectView");
  ASSERT_TRUE(view);
  const TPoint from = view->BitmapToControl(Point(45, 30));
  auto send = [view](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), view->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(view, &e);
  };
  send(QEvent::MouseButtonPress, QPoint(from.X, from.Y), Qt::LeftButton);
  send(QEvent::MouseMove, QPoint(from.X + 1, from.Y + 1), Qt::LeftButton);
  send(QEvent::MouseButtonRelease, QPoint(from.X + 1, from.Y + 1), Qt::NoButton);
  EXPECT_EQ(select->SelectionRect(), Rect(31, 21, 62, 42));
}

// Snapping moves a frame that hangs outside the 90 by 60 photo back inside without resizing it.
// For example, -20..20 becomes 0..40, and 70..100 by 50..70 becomes 60..90 by 40..60. The popup is
// recorded only in red-eye mode.
TEST_F(SelectFormTest, ReleaseSnapsInsideAndRedEyeMenuFollows) {
  editor->SetEditMode(TEditMode::Area);
  select->SetSelectionRect(Rect(-20, 10, 20, 40));
  select->SnapSelection();
  EXPECT_EQ(select->SelectionRect(), Rect(0, 10, 40, 40));
  select->SetSelectionRect(Rect(70, 50, 100, 70));
  select->SnapSelection();
  EXPECT_EQ(select->SelectionRect(), Rect(60, 40, 90, 60));
  EXPECT_TRUE(menuAt.empty());  // the red-eye menu belongs to mode 4 only
  editor->SetEditMode(TEditMode::RedEye);
  select->SnapSelection();
  ASSERT_EQ(menuAt.size(), 1u);
  EXPECT_EQ(menuAt[0], select->RedEyeMenuPoint());
}

// The red square lies inside the selection 20..40 by 10..30. After removal its red reads 35, the
// mean of its green 30 and blue 40. The grey outside stays, and the layer's location is untouched.
TEST_F(SelectFormTest, RedEyeRemovalCompletesInPlace) {
  TBitmap32 eye(60, 40);
  eye.Clear(Color32(200, 200, 200));
  for (int y = 15; y < 25; ++y)
    for (int x = 25; x < 35; ++x) eye.SetPixel(x, y, Color32(230, 30, 40));
  Photo()->FOriginal.Assign(eye);
  Photo()->ApplyEdits();
  const TFloatRect loc = Photo()->Location();
  editor->SetEditMode(TEditMode::RedEye);
  select->SetSelectionRect(Rect(20, 10, 40, 30));
  select->findChild<QAction*>("actRemoveRedeye")->trigger();
  select->findChild<QAbstractButton*>("btnComplete")->click();
  EXPECT_EQ(editor->CanvasEditMode(), TEditMode::Layers);
  EXPECT_EQ(Photo()->FOriginal.Pixel(30, 20), Color32(35, 30, 40));
  EXPECT_EQ(Photo()->FOriginal.Pixel(5, 5), Color32(200, 200, 200));
  EXPECT_EQ(Photo()->Location().Left, loc.Left);
  EXPECT_EQ(Photo()->Location().Right, loc.Right);
}

// 완료 before any removal was chosen from the area's menu would change nothing: the user
// hears how the removal is made and stays in red-eye mode; 취소 still leaves.
TEST_F(SelectFormTest, CompletingRedEyeWithNothingRemovedSaysHowAndStays) {
  editor->SetEditMode(TEditMode::RedEye);
  select->SetSelectionRect(Rect(20, 10, 40, 30));
  select->findChild<QAbstractButton*>("btnComplete")->click();
  ASSERT_EQ(dialogs.script.Messages().size(), 1);
  EXPECT_TRUE(dialogs.script.Messages()[0].contains("선택한 영역에서 적목제거")) << dialogs.script.Messages()[0].toStdString();
  EXPECT_EQ(editor->CanvasEditMode(), TEditMode::RedEye);
  EXPECT_TRUE(SamePixels(Photo()->FOriginal, before));
  select->findChild<QAbstractButton*>("btnCancel")->click();
  EXPECT_EQ(editor->CanvasEditMode(), TEditMode::Layers);
  EXPECT_EQ(dialogs.script.Messages().size(), 1);
}

// Flip mirrors left to right, so the top-left shows pixel 89,0. Flop then mirrors top to bottom,
// bringing 89,59 there.
TEST_F(SelectFormTest, FlipsMirrorTheWorkingPicture) {
  editor->SetEditMode(TEditMode::Area);
  select->findChild<QAbstractButton*>("btnSelectFlip")->click();
  EXPECT_EQ(select->Picture().Pixel(0, 0), before.Pixel(89, 0));
  select->findChild<QAbstractButton*>("btnSelectFlop")->click();
  EXPECT_EQ(select->Picture().Pixel(0, 0), before.Pixel(89, 59));
}

}  // namespace

namespace {

// One basket record for the canvas.
class OneRecord : public TPhotoRecords {
 public:
  // Only index 0 has an item; any other index gives null.
  TBasketItem* Item(int index) const override { return index == 0 ? const_cast<TBasketItem*>(&item) : nullptr; }
  int HighlightedIndex() const override { return 0; }
  void SetThumbnail(int, const QImage&) override { ++thumbnails; }
  TBasketItem item;
  int thumbnails = 0;
};

// The JFIF density of a JPEG file: units and horizontal density.
std::pair<int, int> JfifDensity(const QString& file) {
  // Reads the JFIF APP0 header. After the identifier and its terminator come two version bytes,
  // then the units byte at offset 7 and the big-endian horizontal density at 8 and 9. Returns -1
  // twice if the file cannot be opened or the header is cut short.
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {-1, -1};
  const QByteArray b = f.readAll();
  const int at = b.indexOf("JFIF");
  if (at < 0 || at + 10 >= b.size()) return {-1, -1};
  return {uint8_t(b[at + 7]), (uint8_t(b[at + 8]) << 8) | uint8_t(b[at + 9])};
}

// The preset is chosen before the mode, and the button's text follows later preset changes. Cancel
// keeps the mode and the photo. Yes builds a 1520 by 1020 sheet, resizes the canvas to it and
// writes the caption into the basket record. No builds a single 280 by 330 photo with white at
// 14,14.
TEST_F(SelectFormTest, CropPresetMakesSheetOrSinglePhoto) {
  OneRecord records;
  editor->SetPhotoRecords(&records);
  editor->Document().SetBasketIndex(0);
  select->SetCropPreset(TCropPresetKind::Passport);  // the crop menu chooses the preset, then the mode
  editor->SetEditMode(TEditMode::CropPreset);
  EXPECT_EQ(select->findChild<QAbstractButton*>("btnComplete")->text(), "여권제작");
  EXPECT_EQ(select->SelectionRect(), FitRectToPreset(CropPresetAt(TCropPresetKind::Passport), 90, 60));
  select->SetCropPreset(TCropPresetKind::Id);
  EXPECT_EQ(select->findChild<QAbstractButton*>("btnComplete")->text(), "증명제작");

  dialogs.script.messageAnswers.push_back(idCancel);
  select->findChild<QAbstractButton*>("btnComplete")->click();
  EXPECT_EQ(editor->CanvasEditMode(), TEditMode::CropPreset);
  EXPECT_TRUE(SamePixels(Photo()->FOriginal, before));

  dialogs.script.messageAnswers.push_back(idYes);
  select->findChild<QAbstractButton*>("btnComplete")->click();
  EXPECT_EQ(editor->CanvasEditMode(), TEditMode::Layers);
  EXPECT_EQ(Photo()->FOriginal.Width(), 1520);
  EXPECT_EQ(Photo()->FOriginal.Height(), 1020);
  EXPECT_EQ(editor->Document().Canvas().Width(), 1520);
  EXPECT_TRUE(dialogs.script.Messages().last().startsWith("증명 사진을 제작 합니다."));
  EXPECT_EQ(records.item.FCropCaption, "증명");
  // The sheet is saved with its printing density: 254 dots per inch, one per tenth mm.
  const QString saved = test::NewFolder("sheet") + "/sheet.jpg";
  ASSERT_TRUE(editor->SaveFlattened(saved, ".jpg"));
  // A units byte of 1 means dots per inch in JFIF.
  EXPECT_EQ(JfifDensity(saved), std::make_pair(1, 254));

  Photo()->FOriginal.Assign(before);
  editor->SetEditMode(TEditMode::CropPreset);
  dialogs.script.messageAnswers.push_back(idNo);
  select->findChild<QAbstractButton*>("btnComplete")->click();
  EXPECT_EQ(Photo()->FOriginal.Width(), 280);
  EXPECT_EQ(Photo()->FOriginal.Height(), 330);
  EXPECT_EQ(Photo()->FOriginal.Pixel(14, 14), clWhite32);
  // records lives on the stack, so the editor is detached from it before the test ends.
  editor->SetPhotoRecords(nullptr);
}

}  // namespace
