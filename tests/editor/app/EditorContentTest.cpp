/*
 * Covers the editor's content commands: text boxes, balloons, calendars, icons, EXIF text,
 * transparency, quarter turns, going back to the original and zoom to fit. The fixture gives the
 * form a fake basket with one record and a 600 by 400 canvas, and it scripts every message and
 * modal dialog. Dialog handlers fill in or check the dialog's controls and choose its answer. The
 * tests then read the document's layers and the basket record to see what the command did.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>

#include "ColorButton.h"
#include "Dialogs.h"
#include "EditorShared.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "OutputDialogControls.h"
#include "frmCalendar.h"
#include "frmCommonDlg.h"
#include "editor/app/frmEditor.h"
#include "uBasketItem.h"
#include "uCanvasContent.h"
#include "uCanvasDocument.h"
#include "uPhotoLayer.h"
#include "NamedControl.h"

using namespace zant;
using namespace zant::editor;
using zant::test::Named;
using namespace zant::editor::test_dialog;

namespace {

// The exact Yes/No question the text command asks when a text box is selected.
const QString kEditText = "예(Y) - 선택한 글상자를 수정하시겠습니까?\n\n아니오(N) - 새 글상자를 추가하시겠습니까?";

// Writes a one-colour picture into a fresh content folder; the check does not stop the test on
// failure.
QString WritePicture(const QString& name, int w, int h) {
  TBitmap32 b(w, h);
  b.Clear(Color32(40, 80, 120));
  const QString path = test::NewFolder("content") + "/" + name;
  EXPECT_TRUE(SavePicture(b, path));
  return path;
}

// The basket as the editor sees it: one record, the photo shown.
class OneRecord : public TPhotoRecords {
 public:
  // Only index 0 exists; the const_cast lets the const lookup hand out the record that the editor
  // writes into.
  TBasketItem* Item(int index) const override { return index == 0 ? const_cast<TBasketItem*>(&item) : nullptr; }
  int HighlightedIndex() const override { return 0; }
  // Counts thumbnail updates instead of drawing them.
  void SetThumbnail(int, const QImage&) override { ++thumbnails; }
  TBasketItem item;
  int thumbnails = 0;
};

class EditorContent : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new TEditorForm;
    form->resize(640, 480);
    // The records and the basket index 0 must be set before content commands run, because they
    // read and write the highlighted record.
    form->SetPhotoRecords(&records);
    form->Document().SetBasketIndex(0);
    form->ResizeCanvas(600, 400, Color32(1, 2, 3));
  }
  void TearDown() override { delete form; }
  TCanvasDocument& Doc() { return form->Document(); }

  TImgView32* View() const { return Named<TImgView32>(form, "imgEditorView"); }

  TScopedDialogs dialogs;
  OneRecord records;
  TEditorForm* form = nullptr;
};

// With a text box selected the text command asks first; Yes opens the text page filled
// from the box and takes the edits back on OK, No adds another box.
TEST_F(EditorContent, TextCommandEditsTheSelectedBoxOnYes) {
  // With no box selected the first call adds one without asking; Messages() later holds only the
  // question from the second call.
  form->AddTextLayer();
  ASSERT_EQ(Doc().TextLayers().size(), 1u);
  TTextLayer* text = Doc().TextLayers()[0];
  // FAlign 2 is the value the dialog must show as right-aligned.
  text->SetText("첫 줄\r\n둘째 줄");
  text->FAlign = 2;
  int page = 0;
  QString memo;
  dialogs.script.messageAnswers = {idYes};
  dialogs.script.dialogHandlers.push_back([&](QDialog* d) {
    auto* dialog = qobject_cast<TCommonDlgForm*>(d);
    if (!dialog) return int(QDialog::Rejected);
    page = int(dialog->Page());
    memo = Ctl<QPlainTextEdit>(*dialog, "memoText")->toPlainText();
    // The text page starts from the box's own settings, so the right-alignment radio is already
    // checked.
    EXPECT_TRUE(Ctl<QRadioButton>(*dialog, "rbtnRight")->isChecked());
    EXPECT_TRUE(Ctl<QCheckBox>(*dialog, "rbtnUseShadow")->isChecked());
    Ctl<QPlainTextEdit>(*dialog, "memoText")->setPlainText("새 글");
    Ctl<QRadioButton>(*dialog, "rbtnCenter")->setChecked(true);
    // Shape 3 turns the background on with the rounded-rectangle shape, as checked below.
    Ctl<QRadioButton>(*dialog, "rbtnUseShape_3")->setChecked(true);
    Ctl<TColorButton>(*dialog, "spShadowColor")->SetColor(clRed);
    return int(QDialog::Accepted);
  });
  form->AddTextLayer();
  EXPECT_EQ(dialogs.script.Messages(), QStringList{kEditText});
  EXPECT_EQ(dialogs.script.shown.back().buttons, TMsgButtons::YesNo);
  QCoreApplication::processEvents();
  EXPECT_EQ(page, int(pgText));
  EXPECT_TRUE(memo.startsWith("첫 줄\n둘째 줄"));
  EXPECT_EQ(Doc().TextLayers().size(), 1u);
  // The memo's lines come back joined with CR LF and ending in CR LF, and centre alignment is
  // stored as FAlign 1.
  EXPECT_EQ(text->GetText(), "새 글\r\n");
  EXPECT_EQ(text->FAlign, 1);
  EXPECT_TRUE(text->FBackground);
  EXPECT_EQ(text->FBackgroundShape, TTextShape::RoundRect);
  EXPECT_EQ(text->FShadowColor, clRed);
  EXPECT_EQ(Doc().SelectedLayer(), text);

  dialogs.script.messageAnswers = {idNo};
  form->AddTextLayer();
  EXPECT_EQ(Doc().TextLayers().size(), 2u);
}

// On a photo larger than the view, a box added in its middle is brought into view, so
// the user sees what the command made.
TEST_F(EditorContent, AddedBoxIsBroughtIntoView) {
  form->show();
  // At zoom 1 a 4000 by 3000 canvas is much larger than the view. Scrolled to the top-left, a box
  // placed mid-canvas would be out of sight unless the command scrolls to it.
  form->ResizeCanvas(4000, 3000, Color32(1, 2, 3));
  form->SetZoom(1.0);
  View()->SetScrollPos(0, 0);
  form->AddTextLayer();
  ASSERT_EQ(Doc().TextLayers().size(), 1u);
  const TFloatRect box = Doc().TextLayers()[0]->Location();
  const TFloatPoint centre = View()->BitmapToControl(
      TFloatPoint{(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2});
  const TRect vp = View()->GetViewportRect();
  // The box's centre must land within a pixel of the viewport's centre.
  EXPECT_NEAR(centre.X, vp.Width() / 2.0, 1.0);
  EXPECT_NEAR(centre.Y, vp.Height() / 2.0, 1.0);

  // A stamp is not selected when it is added, and is shown all the same.
  View()->SetScrollPos(0, 0);
  form->AddIconLayer(WritePicture("stamp.png", 40, 40));
  ASSERT_EQ(Doc().IconLayers().size(), 1u);
  const TFloatRect stamp = Doc().IconLayers()[0]->Location();
  const TFloatPoint at = View()->BitmapToControl(TFloatPoint{stamp.Left, stamp.Top});
  EXPECT_TRUE(at.X >= 0 && at.X < vp.Width() && at.Y >= 0 && at.Y < vp.Height()) << at.X << "," << at.Y;
}

TEST_F(EditorContent, DoubleClickOpensTheBalloonPage) {
  form->AddBalloonLayer();
  TBalloonLayer* balloon = Doc().BalloonLayers()[0];
  dialogs.script.dialogHandlers.push_back([&](QDialog* d) {
    auto* dialog = qobject_cast<TCommonDlgForm*>(d);
    EXPECT_NE(dialog, nullptr);
    if (!dialog) return int(QDialog::Rejected);
    EXPECT_EQ(int(dialog->Page()), int(pgBalloon));
    EXPECT_TRUE(Ctl<QRadioButton>(*dialog, "rbtnBalloonTail3")->isChecked());
    Ctl<QRadioButton>(*dialog, "rbtnBalloonTail1")->setChecked(true);
    Ctl<QRadioButton>(*dialog, "rbtnBalloonRight")->setChecked(true);
    Ctl<QPlainTextEdit>(*dialog, "memoBalloonText")->setPlainText("안녕");
    return int(QDialog::Accepted);
  });
  form->imgEditorViewDblClick();
  QCoreApplication::processEvents();
  // Tail radio 1 and right alignment come back as FTailPos 1 and FAlign 2.
  EXPECT_EQ(balloon->FTailPos, 1);
  EXPECT_EQ(balloon->FAlign, 2);
  EXPECT_EQ(balloon->GetText(), "안녕\r\n");
}

TEST_F(EditorContent, NewCalendarIsPlacedAndItsFileHandedOver) {
  QSignalSpy made(form, &TEditorForm::TempFileMade);
  dialogs.script.dialogHandlers.push_back([&](QDialog* d) {
    auto* dialog = dynamic_cast<TCalendarForm*>(d);
    EXPECT_NE(dialog, nullptr);
    if (!dialog) return int(QDialog::Rejected);
    // Giving the calendar an 800 by 300 bitmap sets the size the editor places.
    dialog->Calendar().FBitmap.SetSize(800, 300);
    return int(QDialog::Accepted);
  });
  form->AddCalendarLayer();
  ASSERT_EQ(Doc().CalendarLayers().size(), 1u);
  const TFloatRect r = Doc().CalendarLayers()[0]->Location();
  // The calendar keeps its size and is centred, even past the edge: (600 - 800) / 2 = -100 and
  // (400 - 300) / 2 = 50.
  EXPECT_EQ(r.Left, -100);
  EXPECT_EQ(r.Top, 50);
  // The calendar's picture is written to a file, and the path is handed out once through
  // TempFileMade.
  ASSERT_EQ(made.count(), 1);
  EXPECT_TRUE(QFileInfo::exists(made[0][0].toString()));

  // Cancelled: nothing is added.
  form->SelectLayer(nullptr);
  // No handler is queued this time, so the calendar dialog does not return Accepted and no layer
  // is added.
  form->AddCalendarLayer();
  EXPECT_EQ(Doc().CalendarLayers().size(), 1u);
}

TEST_F(EditorContent, UnreadableIconIsNamedAndAddsNothing) {
  const QString bad = test::NewFolder("icons") + "/star.png";
  QFile f(bad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a picture");
  f.close();
  // The file is not a picture, so the icon command fails, adds nothing and names the file in its
  // one message.
  form->AddIconLayer(bad);
  EXPECT_TRUE(Doc().IconLayers().empty());
  ASSERT_EQ(dialogs.script.Messages().size(), 1);
  EXPECT_TRUE(dialogs.script.Messages()[0].contains(bad));
}

TEST_F(EditorContent, ExifTextNeedsUsableCameraData) {
  Named<QAction>(form, "actTextExif")->trigger();
  EXPECT_EQ(dialogs.script.Messages(), QStringList{"사진을 선택해 주세요."});
  // A picture written by SavePicture has no camera data, so the second try reaches the
  // missing-EXIF message and adds no text box.
  ASSERT_TRUE(Doc().AddPhotoLayer(WritePicture("plain.jpg", 60, 40)));
  Named<QAction>(form, "actTextExif")->trigger();
  EXPECT_EQ(dialogs.script.Messages().back(), "EXIF 정보가 없습니다.");
  EXPECT_TRUE(Doc().TextLayers().empty());
}

// The bar's value becomes the selected photo's transparency and survives a store to the
// basket record and a rebuild from it.
TEST_F(EditorContent, TransparencyBarSetsThePhotosAlpha) {
  const QString photo = WritePicture("photo.png", 60, 40);
  ASSERT_TRUE(Doc().AddPhotoLayer(photo));
  TImageLayer* layer = Doc().SelectedImageLayer();
  // The slider writes both the layer's FAlpha and its bitmap's MasterAlpha.
  Named<QSlider>(form, "tbarMasterAlpha")->setValue(120);
  EXPECT_EQ(layer->FAlpha, 120);
  EXPECT_EQ(layer->Bitmap.MasterAlpha, 120);
  // With FNewPhoto false the record is treated as already visited. Saving, releasing and loading
  // it again must bring back the same alpha; the empty string from the load means it succeeded.
  records.item.FNewPhoto = false;  // as after the photo's first visit
  ASSERT_TRUE(Doc().SaveToBasketItem(records.item));
  Doc().ReleaseForSwitch();
  EXPECT_TRUE(Doc().LoadFromBasketItem(photo, records.item).isEmpty());
  ASSERT_EQ(Doc().ImageLayers().size(), 1u);
  EXPECT_EQ(Doc().ImageLayers()[0]->FAlpha, 120);
}

TEST_F(EditorContent, QuarterTurnRefillsTheSwappedCanvasFromTheRecord) {
  records.item.FCanvasColor = TColor(Color32(9, 8, 7));
  ASSERT_TRUE(Doc().AddPhotoLayer(WritePicture("photo.png", 600, 400)));
  // With the back lock off, a quarter turn swaps the canvas to 400 by 600 and fills it with the
  // record's canvas colour.
  Named<QCheckBox>(form, "rbtnBackLock")->setChecked(false);
  Named<QAction>(form, "actRotateRight90")->trigger();
  EXPECT_EQ(Doc().Canvas().Width(), 400);
  EXPECT_EQ(Doc().Canvas().Height(), 600);
  EXPECT_EQ(Doc().Canvas().Pixel(0, 0), Color32(9, 8, 7));
  Named<QCheckBox>(form, "rbtnBackLock")->setChecked(true);
  // With the lock on, the canvas keeps its size and only the photo turns.
  Named<QAction>(form, "actRotateLeft90")->trigger();
  EXPECT_EQ(Doc().Canvas().Width(), 400);
  EXPECT_EQ(Doc().SelectedImageLayer()->FAngle, -360);
}

TEST_F(EditorContent, ReturnToOriginalAsksAndDropsTheCropCaption) {
  Named<QAction>(form, "actReturnOriginal")->trigger();
  EXPECT_EQ(dialogs.script.Messages(), QStringList{"원본으로 되돌릴 사진 또는 아이콘을 선택해 주십시오."});
  ASSERT_TRUE(Doc().AddPhotoLayer(WritePicture("photo.png", 60, 40)));
  TImageLayer* photo = Doc().SelectedImageLayer();
  // The original is shrunk and moved so that the restore can be seen in its width and place.
  photo->FOriginal.SetSize(20, 10);
  photo->SetLocation(TFloatRect{100, 100, 140, 120});
  // The crop caption must be cleared by the restore.
  records.item.FCropCaption = "4x6";

  dialogs.script.messageAnswers = {idNo};
  Named<QAction>(form, "actReturnOriginal")->trigger();
  EXPECT_EQ(photo->FOriginal.Width(), 20);
  dialogs.script.messageAnswers = {idYes};
  // Yes reloads the photo from its file at full size, 60 by 40, places it at the canvas origin,
  // clears the crop caption and resets the transparency bar to 255.
  Named<QAction>(form, "actReturnOriginal")->trigger();
  EXPECT_EQ(dialogs.script.Messages().back(), "원본으로 되돌리시겠습니까 ?");
  EXPECT_EQ(photo->FOriginal.Width(), 60);
  EXPECT_EQ(photo->Location(), (TFloatRect{0, 0, 60, 40}));
  EXPECT_TRUE(records.item.FCropCaption.isEmpty());
  EXPECT_EQ(Named<QSlider>(form, "tbarMasterAlpha")->value(), 255);
}

}  // namespace

namespace {

TEST_F(EditorContent, FitToWindowShowsTheWholeCanvasAndZoomOutStopsAboveZero) {
  form->show();
  QCoreApplication::processEvents();
  // Fit to window leaves 50 pixels across and 70 down in the panel, and takes the smaller ratio so
  // the whole 600 by 400 canvas fits.
  const double expected = std::min(double(Named<QFrame>(form, "pnlEditMainBack")->width() - 50) / 600,
                                   double(Named<QFrame>(form, "pnlEditMainBack")->height() - 70) / 400);
  Named<QAction>(form, "actZoomAuto")->trigger();
  EXPECT_DOUBLE_EQ(View()->Scale(), expected);
  // Forty steps out must still leave a positive scale no smaller than 0.001.
  for (int i = 0; i < 40; ++i) Named<QAction>(form, "actZoomOut")->trigger();
  EXPECT_GT(View()->Scale(), 0.0);
  EXPECT_GE(View()->Scale(), 0.001);

  form->ClearCanvas();
  const double before = View()->Scale();
  // After ClearCanvas there is nothing to fit, so the scale must not change.
  form->FitToWindow();  // no canvas: nothing changes
  EXPECT_EQ(View()->Scale(), before);
}

}  // namespace

namespace {

TEST_F(EditorContent, ToolbarTurnsAndFlipsReachTheSelectedIcon) {
  form->AddIconLayer(WritePicture("icon.png", 40, 20));
  ASSERT_EQ(Doc().IconLayers().size(), 1u);
  TIconLayer* icon = Doc().IconLayers()[0];
  form->SelectLayer(icon);
  // A left turn adds to FAngle and a right turn subtracts: 0 + 5 = 5, then 5 - 5 - 5 = -5.
  Named<QAction>(form, "actRotateLeft5")->trigger();
  EXPECT_EQ(icon->FAngle, 5);
  Named<QAction>(form, "actRotateRight5")->trigger();
  Named<QAction>(form, "actRotateRight5")->trigger();
  EXPECT_EQ(icon->FAngle, -5);
  Named<QAction>(form, "actFlip")->trigger();
  EXPECT_TRUE(icon->FFlipHorz);
  Named<QAction>(form, "actFlop")->trigger();
  EXPECT_TRUE(icon->FFlipVert);
  const TFloatRect before = icon->Location();
  Named<QAction>(form, "actRotateLeft90")->trigger();
  // The expected -275 equals -5 + 90 - 360, and the turn swaps the icon's width and height.
  EXPECT_EQ(icon->FAngle, -275);
  EXPECT_EQ(icon->Location().Right - icon->Location().Left, before.Bottom - before.Top);
  EXPECT_EQ(Doc().Canvas().Width(), 600);  // an icon never turns the canvas
}

}  // namespace
