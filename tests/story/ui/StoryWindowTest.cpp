// The story program's windows on the offscreen platform: a layout chosen in the list
// becomes the page at the size choice, the size box and track bar resize it, photos go
// in from the thumbnails, saving asks and reports through the dialog service, and the
// text dialog and frame list act once per press.
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <future>
#include <thread>
#include <gtest/gtest.h>

#include "Dialogs.h"
#include "FileUtil.h"
#include "FolderTree.h"
#include "Folders.h"
#include "ImageView.h"
#include "PictureFile.h"
#include "Streams.h"
#include "DeadControls.h"
#include "LargeMemoryLimit.h"
#include "ZantTestSupport.h"
#include "NamedControl.h"
#include "ScreenFit.h"
#include "ThumbnailsRead.h"
#include "story/ui/frmContent.h"
#include "story/ui/frmEditor.h"
#include "ui/frmFrame.h"
#include "story/ui/frmMain.h"
#include "ui/frmText.h"
#include "StoryLayouts.h"
#include "uLayoutWriter.h"
#include "uPhotoThumbnail.h"
#include "uThumbnailLoader.h"
#include "ui/uThumbCache.h"

using namespace zant;
using namespace zant::story;
using zant::test::Named;

namespace {

using test_layouts::FramesFolder;
using test_layouts::StoryFolder;

void WriteLayouts() {
  ASSERT_TRUE(ForceFolder(StoryFolder()));
  TLayoutRecord r = test_layouts::FamilyLayout();
  r.TextEntries = {MakeTextEntry(0, {QStringLiteral("우리 가족")})};
  ASSERT_TRUE(WriteLayoutFile(StoryFolder() + "family.zpss", r));
  ASSERT_TRUE(WriteFileAtomically(StoryFolder() + "broken.zpss", QByteArray(4, '\0')));
}

QString WritePhotos(int count) {
  const QString dir = test::NewFolder("photos");
  for (int i = 0; i < count; ++i) {
    TBitmap32 b(40 + i, 30);
    b.Clear(Color32(uint8_t(40 * i), 100, 200));
    EXPECT_TRUE(SavePicture(b, dir + QString("/p%1.png").arg(i)));
  }
  return dir;
}

QListWidgetItem* ItemNamed(QListWidget* list, const QString& name) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text() == name) return list->item(i);
  return nullptr;
}

struct StoryWindow : ::testing::Test {
  StoryWindow() {
    WriteLayouts();
    form = std::make_unique<TMainForm>();
    form->resize(1200, 800);
    form->show();
  }
  void ChooseLayout(const QString& name) {
    auto* list = Named<QListWidget>(form.get(), "lstLayout");
    QListWidgetItem* item = ItemNamed(list, name);
    ASSERT_NE(item, nullptr);
    emit list->itemClicked(item);
  }
  TEditorForm* Editor() const { return Named<TEditorForm>(form.get(), "EditorForm"); }
  TScopedDialogs dialogs;
  std::unique_ptr<TMainForm> form;
};

TEST_F(StoryWindow, LayoutListLoadsAtThreeTimesAndSizeChoicesResize) {
  EXPECT_EQ(Named<QLabel>(form.get(), "lblContentInfo")->text(), QStringLiteral("2 개의 레이아웃 "));
  EXPECT_TRUE(Named<QFrame>(Editor(), "pnlInfo")->isVisible());
  ChooseLayout("broken");
  EXPECT_EQ(dialogs.script.Messages(), QStringList{QStringLiteral("정상적인 형태의 파일이 아닙니다.")});
  EXPECT_TRUE(Editor()->IsPageEmpty());

  ChooseLayout("family");
  EXPECT_EQ(Named<QLabel>(form.get(), "lblSizeInfo")->text(), "1500*1200");
  EXPECT_FALSE(Named<QFrame>(Editor(), "pnlInfo")->isVisible());
  EXPECT_GT(Named<TImgView32>(Editor(), "imgEditorView")->Scale(), 0);

  Named<QComboBox>(form.get(), "cbxLayoutSize")->setCurrentIndex(1);  // 3x5
  EXPECT_EQ(Named<QLabel>(form.get(), "lblSizeInfo")->text(), "1270*890");
  EXPECT_FALSE(Named<QSlider>(form.get(), "tbarResize")->isVisibleTo(form.get()));
  Named<QSlider>(form.get(), "tbarResize")->setValue(200);
  EXPECT_EQ(Named<QLabel>(form.get(), "lblSizeInfo")->text(), "1270*890");
  Named<QComboBox>(form.get(), "cbxLayoutSize")->setCurrentIndex(0);
  Named<QSlider>(form.get(), "tbarResize")->setValue(101);
  EXPECT_EQ(Named<QLabel>(form.get(), "lblSizeInfo")->text(), "504*403");
}

// The view shows the page's own picture and layers: the layout comes to the screen
// while the view's own stack stays empty.
TEST_F(StoryWindow, TheViewShowsThePageItDoesNotHoldIt) {
  ChooseLayout("family");
  auto* view = Editor()->findChild<TImgView32*>("imgEditorView");
  ASSERT_NE(view, nullptr);
  TStoryPage& page = Editor()->Page();
  EXPECT_EQ(&view->Picture(), &page.Picture());
  EXPECT_EQ(&view->LayerStack(), &page.Layers());
  EXPECT_EQ(view->Layers.Count(), 0);
  EXPECT_TRUE(view->Bitmap.Empty());
  // Fitted to the window, the whole page is in view; (40, 40) is the layout picture,
  // far from every area.
  const TPoint at = view->BitmapToControl(TPoint{40, 40});
  ASSERT_TRUE(QRect(QPoint(0, 0), view->size()).contains(QPoint(at.X, at.Y)));
  const QColor shown = view->grab().toImage().pixelColor(at.X, at.Y);
  EXPECT_EQ(shown, QColor(200, 180, 160));
}

TEST_F(StoryWindow, ZoomStopsAtTheLastStepAboveAFifthAndFitNeverReachesZero) {
  ChooseLayout("family");
  TImgView32* view = Named<TImgView32>(Editor(), "imgEditorView");
  view->SetScale(0.45);
  for (int i = 0; i < 10; ++i) Named<QToolButton>(form.get(), "btnZoomout")->click();
  EXPECT_NEAR(view->Scale(), 0.15, 1e-9);
  Editor()->resize(50, 50);  // smaller than the fitting margins
  Named<QToolButton>(form.get(), "btnZoomAuto")->click();
  EXPECT_GT(view->Scale(), 0);
}

TEST_F(StoryWindow, InsertInOrderThenSaveAsksAndReports) {
  ChooseLayout("family");
  dialogs.script.shown.clear();
  Named<QAction>(form.get(), "actSaveToFile")->trigger();
  ASSERT_EQ(dialogs.script.shown.size(), 1u);  // the incomplete-page message, no dialog
  EXPECT_EQ(dialogs.script.shown[0].text,
            QStringLiteral("편집이 완료되지 않았습니다. 포토영역에 사진을 입력 하십시오."));

  form->ShowFolder(WritePhotos(5));
  ASSERT_EQ(Named<QListWidget>(form.get(), "enmFileView")->count(), 5);
  ASSERT_TRUE(test::WaitForThumbnails(form.get()));  // the gauge counts them meanwhile
  Named<QAction>(form.get(), "actInsertToSeq")->trigger();
  EXPECT_FALSE(Named<QProgressBar>(form.get(), "Gauge")->isVisible());
  EXPECT_EQ(Editor()->Page().FirstUnfilledPhotoArea(), -1);
  EXPECT_TRUE(Editor()->Page().FPhotoAreas[1]->FPhotoFile.endsWith("p1.png"));

  const QString out = test::NewFolder("out");
  dialogs.script.shown.clear();
  dialogs.script.saveAnswers.push_back(out + "/page.png");  // typed with the JPEG filter
  dialogs.script.messageAnswers.push_back(idOk);            // the name it gets is told first
  Named<QAction>(form.get(), "actSaveToFile")->trigger();
  EXPECT_TRUE(QFileInfo::exists(out + "/page.jpg"));
  EXPECT_FALSE(QFileInfo::exists(out + "/page.png"));
  EXPECT_EQ(dialogs.script.Messages().last(), QStringLiteral("저장되었습니다."));

  // page.png again: page.jpg exists now, so the changed name asks first; No keeps it.
  const qint64 before = QFileInfo(out + "/page.jpg").lastModified().toMSecsSinceEpoch();
  dialogs.script.saveAnswers.push_back(out + "/page.png");
  dialogs.script.messageAnswers.push_back(idOk);
  dialogs.script.messageAnswers.push_back(idNo);
  Named<QAction>(form.get(), "actSaveToFile")->trigger();
  EXPECT_EQ(dialogs.script.shown.back().buttons, TMsgButtons::YesNo);
  EXPECT_EQ(QFileInfo(out + "/page.jpg").lastModified().toMSecsSinceEpoch(), before);

  // A folder that cannot be written: the failure is told, not "saved".
  dialogs.script.saveAnswers.push_back(out + "/missing/page.jpg");
  Named<QAction>(form.get(), "actSaveToFile")->trigger();
  EXPECT_NE(dialogs.script.Messages().last(), QStringLiteral("저장되었습니다."));
  EXPECT_EQ(dialogs.script.shown.back().icon, TMsgIcon::Error);

  // Another layout over photos asks first; No keeps the page and its photos.
  dialogs.script.messageAnswers.push_back(idNo);
  ChooseLayout("family");
  EXPECT_EQ(dialogs.script.Messages().last(),
            QStringLiteral("편집중인 내용을 무시하고 선택한 레이아웃을 편집하시겠습니까?"));
  EXPECT_TRUE(Editor()->Page().HasPhoto());

  // A path that is no folder empties the photo list.
  form->ShowFolder(out + "/no-such-folder");
  EXPECT_EQ(Named<QListWidget>(form.get(), "enmFileView")->count(), 0);

  // Closing with a layout open asks.
  dialogs.script.messageAnswers.push_back(idNo);
  EXPECT_FALSE(form->close());
  dialogs.script.messageAnswers.push_back(idYes);
  EXPECT_TRUE(form->close());
}

// A typed name of another picture type is saved as the chosen type under another name:
// the user is asked about that name first, as the editor asks; Cancel writes nothing.
TEST_F(StoryWindow, SavingUnderAnotherTypesNameAsksFirst) {
  ChooseLayout("family");
  form->ShowFolder(WritePhotos(5));
  Named<QAction>(form.get(), "actInsertToSeq")->trigger();
  ASSERT_EQ(Editor()->Page().FirstUnfilledPhotoArea(), -1);
  const QString out = test::NewFolder("savetype");
  struct Case { const char* typed; const char* asked; const char* written; };
  const Case cases[] = {
      {"page2.bmp", "page2.jpg", "page2.jpg"},  // typed with the JPEG filter
      {"page3.PNG", "page3.jpg", "page3.jpg"},
      {"page4.gif", "page4.jpg", "page4.jpg"},
      {"page5.JPG", nullptr, "page5.jpg"},      // the chosen type's own names ask nothing
      {"page6.jpeg", nullptr, "page6.jpg"},
      {"page7", nullptr, "page7.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    for (const int answer : {int(idCancel), int(idOk)}) {
      dialogs.script.shown.clear();
      dialogs.script.saveAnswers.push_back(out + "/" + c.typed);
      if (c.asked) dialogs.script.messageAnswers.push_back(answer);
      Named<QAction>(form.get(), "actSaveToFile")->trigger();
      const QStringList told = dialogs.script.Messages();
      if (c.asked) {
        ASSERT_FALSE(told.isEmpty());
        EXPECT_EQ(told[0], QStringLiteral("고른 형식은 Jpeg 파일입니다. 다음 이름으로 저장할까요?\n") + c.asked);
        EXPECT_EQ(dialogs.script.shown[1].buttons, TMsgButtons::OKCancel);
      }
      const bool saves = !c.asked || answer == idOk;
      EXPECT_EQ(QFileInfo::exists(out + "/" + c.written), saves);
      EXPECT_EQ(told.isEmpty() ? QString() : told.last(), saves ? QStringLiteral("저장되었습니다.") : told.value(0));
      if (!c.asked) break;  // nothing to answer
    }
    QFile::remove(out + "/" + c.written);
  }
  EXPECT_FALSE(QFileInfo::exists(out + "/page2.bmp"));
}

// A folder's photos are listed at once and their thumbnails read on a thread: the gauge
// is painted with each count read, so one slow photo (even a folder's only one) shows
// where the list is, and it goes when the list is full.
TEST_F(StoryWindow, TheGaugeCountsTheThumbnailsAsTheyCome) {
  struct TPaints : QObject {
    QList<int> Values;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Paint) Values << static_cast<QProgressBar*>(o)->value();
      return false;
    }
  } paints;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), zant::test::kHangMs));
  auto* gauge = Named<QProgressBar>(form.get(), "Gauge");
  gauge->installEventFilter(&paints);
  for (const int count : {3, 1}) {
    paints.Values.clear();
    form->ShowFolder(WritePhotos(count));
    ASSERT_EQ(Named<QListWidget>(form.get(), "enmFileView")->count(), count);
    ASSERT_TRUE(test::WaitForThumbnails(form.get()));
    for (int done = 0; done < count; ++done) EXPECT_TRUE(paints.Values.contains(done)) << count << " " << done;
    EXPECT_FALSE(gauge->isVisible());
  }
}

// A reader held back by the test stands for a photo that takes long to read (a large
// camera photo, a small file declaring a huge picture): the list is full and the window
// free while it reads; another folder, or the window closing, stops the read and waits
// for it, and nothing of the folder left reaches the list.
TEST_F(StoryWindow, ThumbnailsAreReadWhileTheWindowGoesOn) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), zant::test::kHangMs));
  auto* list = Named<QListWidget>(form.get(), "enmFileView");
  test::THeldThumbnailReader held(
      [](const QString& file, TBitmap32& thumbnail) { return LoadPhotoThumbnail(file, 77, 77, thumbnail, false); });
  Named<TThumbnailLoader>(form.get(), "ThumbnailLoader")->SetReader(held.Reader());
  form->ShowFolder(WritePhotos(3));
  ASSERT_EQ(list->count(), 3);
  held.WaitUntilEntered();
  // The window's thread is free: its events run while the reader is held.
  bool ran = false;
  QTimer::singleShot(0, form.get(), [&] { ran = true; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, zant::test::kHangMs));
  const qint64 empty = list->item(0)->icon().cacheKey();
  for (int row = 0; row < 3; ++row) EXPECT_EQ(list->item(row)->icon().cacheKey(), empty) << row;
  held.Open();
  ASSERT_TRUE(test::WaitForThumbnails(form.get()));
  for (int row = 0; row < 3; ++row) EXPECT_NE(list->item(row)->icon().cacheKey(), empty) << row;
  // Each was given its place when listed: the thumbnails drawn in lie over no other.
  QCoreApplication::processEvents();
  for (int row = 1; row < 3; ++row)
    EXPECT_FALSE(list->visualItemRect(list->item(row)).intersects(list->visualItemRect(list->item(row - 1)))) << row;

  // Another folder while the first photo of one is held: the read ends before the list
  // changes, and the photo of the folder left never reaches the new list.
  for (const bool closing : {false, true}) {
    held.NewRound();
    const QString first = WritePhotos(2);
    form->ShowFolder(first);
    held.WaitUntilEntered();
    std::thread opener = held.OpenSoon();
    if (closing) {
      form.reset();
    } else {
      TBitmap32 b(20, 20);
      b.Clear(Color32(255, 0, 0));
      const QString second = test::NewFolder("second");
      ASSERT_TRUE(SavePicture(b, second + "/red.png"));
      form->ShowFolder(second);
      ASSERT_EQ(list->count(), 1);
      ASSERT_TRUE(test::WaitForThumbnails(form.get()));
      EXPECT_EQ(list->item(0)->icon().pixmap(77, 77).toImage().pixel(38, 38), QColor(Qt::red).rgb());
    }
    opener.join();
  }
}

TEST_F(StoryWindow, ClosingWithoutALayoutAsksNothing) {
  EXPECT_TRUE(form->close());
  EXPECT_TRUE(dialogs.script.shown.empty());
}

TEST_F(StoryWindow, PressOnAnEmptyWindowOpensThePicker) {
  ChooseLayout("family");
  form->ShowFolder(WritePhotos(2));
  TEditorForm* editor = Editor();
  TImgView32* view = Named<TImgView32>(editor, "imgEditorView");
  const TPoint inWindow = view->BitmapToControl(TPoint{600, 500});  // inside area 0 (300..900 x 300..750)
  dialogs.script.dialogHandlers.push_back([](QDialog* d) {
    auto* list = Named<QListWidget>(d, "enmFileView");
    list->setCurrentRow(1);
    return int(QDialog::Accepted);
  });
  QTest::mousePress(view, Qt::LeftButton, {}, QPoint(inWindow.X, inWindow.Y));
  QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(inWindow.X, inWindow.Y));
  QApplication::processEvents();
  ASSERT_FALSE(dialogs.script.shown.empty());
  EXPECT_EQ(dialogs.script.shown[0].text, "BrowserForm");
  EXPECT_TRUE(editor->Page().FPhotoAreas[0]->FPhotoFile.endsWith("p1.png"));
}

TEST_F(StoryWindow, TextDialogKeepsAnUnknownFontName) {
  ChooseLayout("family");
  TEditorForm* editor = Editor();
  CQelTextLayer* text = editor->Page().FTextAreas[0];
  text->FFontName = QStringLiteral("없는 글꼴");
  editor->Page().SelectLayer(text);
  dialogs.script.dialogHandlers.push_back([](QDialog* d) {
    auto* form = static_cast<TTextForm*>(d);
    auto* font = Named<QComboBox>(d, "cbxTextFont");
    auto* memo = Named<QPlainTextEdit>(d, "memoTextDescription");
    EXPECT_EQ(font->currentIndex(), -1);
    EXPECT_EQ(font->placeholderText(), QStringLiteral("없는 글꼴"));  // still shown
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("우리 가족"));
    memo->setPlainText("One\nTwo");
    Named<QComboBox>(d, "cbxTextPosition")->setCurrentIndex(2);
    form->SetFontColor(TTextForm::SwatchColors()[22]);  // EE 1A 1F
    return int(QDialog::Accepted);
  });
  editor->WMEditTextArea();
  EXPECT_EQ(text->FFontName, QStringLiteral("없는 글꼴"));
  EXPECT_EQ(text->FLines, (QStringList{"One", "Two"}));
  EXPECT_EQ(text->FAlignment, 2);
  EXPECT_EQ(text->FColor, TColor(0x1F1AEE));
  EXPECT_EQ(TTextForm::SwatchColors().size(), 44u);
}

// A layout's text areas name the Windows font "바탕체", which no Linux desktop has: the box
// shows it selected (it is drawn through its stand-in), and another choice is taken.
TEST_F(StoryWindow, TextDialogShowsTheLayoutsWindowsFont) {
  ChooseLayout("family");
  TEditorForm* editor = Editor();
  CQelTextLayer* text = editor->Page().FTextAreas[0];
  ASSERT_EQ(text->FFontName, QStringLiteral("바탕체"));
  editor->Page().SelectLayer(text);
  dialogs.script.dialogHandlers.push_back([](QDialog* d) {
    auto* box = Named<QComboBox>(d, "cbxTextFont");
    EXPECT_GE(box->currentIndex(), 0);
    EXPECT_EQ(box->currentText(), QStringLiteral("바탕체"));
    box->setCurrentIndex(box->findText(QStringLiteral("굴림")));
    return int(QDialog::Accepted);
  });
  editor->WMEditTextArea();
  EXPECT_EQ(text->FFontName, QStringLiteral("굴림"));
}

TEST_F(StoryWindow, FramePressAppliesOnceAndNeedsAPhotoArea) {
  ASSERT_NO_FATAL_FAILURE(test_layouts::WriteGoldFrame());
  Named<TFrameForm>(form.get(), "FrameForm")->FillFrameList();
  ChooseLayout("family");
  auto* list = Named<QListWidget>(form.get(), "lstFrame");
  ASSERT_EQ(list->count(), 1);
  EXPECT_FALSE(list->item(0)->icon().isNull());
  dialogs.script.shown.clear();
  emit list->itemClicked(list->item(0));
  EXPECT_EQ(dialogs.script.Messages(), QStringList{QStringLiteral("포토영역을 선택해 주십시오.")});
  Editor()->Page().SelectLayer(Editor()->Page().FPhotoAreas[0]);
  emit list->itemClicked(list->item(0));
  EXPECT_EQ(Editor()->Page().FFrameLayers[0]->Bitmap.Width(), 600);
}

// A frame that found no memory for its picture is listed by name as a damaged one is, and
// says why it shows no picture.
TEST_F(StoryWindow, AFrameWithoutMemoryForItsPictureSaysWhy) {
  ASSERT_NO_FATAL_FAILURE(test_layouts::WriteGoldFrame());
  SetLargeBlockLimit(4 * 1024);
  Named<TFrameForm>(form.get(), "FrameForm")->FillFrameList();
  SetLargeBlockLimit(0);
  auto* list = Named<QListWidget>(form.get(), "lstFrame");
  ASSERT_EQ(list->count(), 1);
  EXPECT_TRUE(list->item(0)->icon().isNull());
  EXPECT_EQ(list->item(0)->toolTip(), QStringLiteral("메모리가 부족하여 액자 그림을 읽지 못했습니다."));
}

TEST_F(StoryWindow, PreviewTransferAndDeleteKey) {
  TEditorForm* editor = Editor();
  Named<QAction>(editor, "actPreview")->trigger();
  EXPECT_EQ(dialogs.script.Messages(), QStringList{QStringLiteral("미리보기할 내용이 없습니다.")});
  editor->Transfer();
  EXPECT_EQ(dialogs.script.Messages().last(), QStringLiteral("편집 완료후 전송하십시오."));

  ChooseLayout("family");
  editor->Transfer();
  EXPECT_EQ(dialogs.script.Messages().last(), QStringLiteral("포토영역[1] 이(가) 편집되지 않았습니다."));
  form->ShowFolder(WritePhotos(2));
  Named<QAction>(form.get(), "actInsertToSeq")->trigger();
  const qsizetype before = dialogs.script.shown.size();
  editor->Transfer();
  EXPECT_EQ(dialogs.script.shown.size(), size_t(before));  // written, handed on, nothing to say
  EXPECT_TRUE(QDir(TempFolder()).entryList({"data_*.jpg"}).isEmpty());  // both files removed again

  dialogs.script.dialogHandlers.push_back([](QDialog* d) {
    EXPECT_EQ(d->objectName(), "PreviewForm");
    return int(QDialog::Accepted);
  });
  Named<QAction>(editor, "actPreview")->trigger();
  EXPECT_EQ(dialogs.script.shown.back().kind, "dialog");

  // Delete on a photo area that shows a photo asks; No keeps the photo.
  editor->Page().SelectLayer(editor->Page().FPhotoAreas[0]);
  dialogs.script.messageAnswers.push_back(idNo);
  QTest::keyClick(Named<QLineEdit>(editor, "edtSetFocusControl"), Qt::Key_Delete);
  EXPECT_EQ(dialogs.script.Messages().last(), QStringLiteral("포토를 지우시겠습니까 ?"));
  EXPECT_FALSE(editor->Page().FPhotoAreas[0]->Bitmap.Empty());
  dialogs.script.messageAnswers.push_back(idYes);
  QTest::keyClick(Named<QLineEdit>(editor, "edtSetFocusControl"), Qt::Key_Delete);
  EXPECT_TRUE(editor->Page().FPhotoAreas[0]->Bitmap.Empty());
}

TEST(StoryThumbCache, ReadsAFileAgainOnlyWhenItChanged) {
  const QString dir = test::NewFolder("cache");
  TBitmap32 b(40, 20);
  b.Clear(clWhite32);
  ASSERT_TRUE(SavePicture(b, dir + "/a.png"));
  int loads = 0;
  auto load = [&](const QString& file, TBitmap32& out) {
    ++loads;
    return LoadPicture(file, out).Ok;
  };
  TThumbCache cache;
  const QIcon first = cache.Get(dir + "/a.png", 55, 55, load);
  EXPECT_FALSE(first.isNull());
  EXPECT_EQ(first.availableSizes().value(0), QSize(55, 55));
  cache.Get(dir + "/a.png", 55, 55, load);
  EXPECT_EQ(loads, 1);
  QFile f(dir + "/a.png");
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
  f.close();
  cache.Get(dir + "/a.png", 55, 55, load);
  EXPECT_EQ(loads, 2);
  EXPECT_TRUE(cache.Get(dir + "/missing.png", 55, 55, load).isNull());
}

TEST_F(StoryWindow, ADamagedCameraPhotoIsPlacedWithOneWarning) {
  // Restart markers out of step: the photo decodes whole but damaged.
  ChooseLayout("family");
  TEditorForm* editor = Editor();
  editor->Page().SelectLayer(editor->Page().FPhotoAreas[0]);
  editor->InsertPhotoToSelected(test::DataPath("damaged/restart-markers-out-of-step.jpg"));
  EXPECT_FALSE(editor->Page().FPhotoAreas[0]->Bitmap.Empty());
  ASSERT_EQ(dialogs.script.Messages().size(), 1);
  EXPECT_TRUE(dialogs.script.Messages()[0].startsWith(QStringLiteral("사진 파일이 손상되었습니다. 읽을 수 있는 부분만 보입니다.")));
}

TEST_F(StoryWindow, ExifViewShowsTheCameraOfTheSelectedPhoto) {
  ChooseLayout("family");
  TEditorForm* editor = Editor();
  editor->Page().SelectLayer(editor->Page().FPhotoAreas[0]);
  Named<QAction>(editor, "actImageExif")->trigger();
  EXPECT_EQ(dialogs.script.Messages(), QStringList{QStringLiteral("선택한 포토영역에 사진이 존재하지 않습니다.")});

  // A JPEG whose EXIF block names the camera: IFD0 with one entry, the model.
  QByteArray jpeg;
  TBitmap32 b(32, 24);
  b.Clear(Color32(80, 90, 100));
  ASSERT_TRUE(EncodePicture(b, TPictureFormat::Jpeg, jpeg));
  TByteWriter tiff;
  tiff.WriteBytes("II");
  tiff.WriteUInt16(42);
  tiff.WriteUInt32(8);
  tiff.WriteUInt16(1);
  tiff.WriteUInt16(0x0110);
  tiff.WriteUInt16(2);
  tiff.WriteUInt32(6);
  tiff.WriteUInt32(26);
  tiff.WriteUInt32(0);
  tiff.WriteBytes(QByteArray("Cam-1\0", 6));
  const QByteArray body = QByteArray("Exif\0\0", 6) + tiff.Data();
  QByteArray app1("\xFF\xE1", 2);
  app1 += char((body.size() + 2) >> 8);
  app1 += char((body.size() + 2) & 0xFF);
  const QString file = test::NewFolder("exif") + "/cam.jpg";
  ASSERT_TRUE(WriteFileAtomically(file, jpeg.left(2) + app1 + body + jpeg.mid(2)));
  ASSERT_TRUE(editor->Page().InsertPhotoToSelected(file, nullptr));

  dialogs.script.dialogHandlers.push_back([](QDialog* d) {
    EXPECT_EQ(d->objectName(), "ExifForm");
    EXPECT_EQ(Named<QLabel>(d, "lblModel")->text(), "Cam-1");
    EXPECT_EQ(d->findChild<QLabel*>("lblNoExif"), nullptr);
    return int(QDialog::Accepted);
  });
  Named<QAction>(editor, "actImageExif")->trigger();
  EXPECT_EQ(dialogs.script.shown.back().kind, "dialog");
}

TEST_F(StoryWindow, DraggingMovesTheTextBoxAndAnEmptyWindowStaysPut) {
  ChooseLayout("family");
  TEditorForm* editor = Editor();
  TImgView32* view = Named<TImgView32>(editor, "imgEditorView");
  view->SetScale(0.5);
  QApplication::processEvents();
  editor->AddTextLayer();  // (625, 565)-(875, 635)
  CQelTextLayer* box = editor->Page().FTextAreas.back();
  editor->Page().SelectLayer(nullptr);
  auto drag = [&](TPoint from, QPoint by) {
    const TPoint p = view->BitmapToControl(from);
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(p.X, p.Y));
    QTest::mouseMove(view, QPoint(p.X, p.Y) + by / 2);
    QTest::mouseMove(view, QPoint(p.X, p.Y) + by);
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(p.X, p.Y) + by);
  };
  drag(TPoint{750, 600}, QPoint(20, 10));  // 20 x 10 view pixels are 40 x 20 page pixels
  EXPECT_EQ(editor->Page().SelectedLayer(), box);
  EXPECT_EQ(box->Location(), FloatRect(665, 585, 915, 655));

  // The second window holds no photo: pressing it asks for one (nothing offered here)
  // and dragging it moves nothing.
  CQelImageLayer* area = editor->Page().FPhotoAreas[1];
  const TFloatRect before = area->Location();
  drag(TPoint{1100, 400}, QPoint(30, 30));
  EXPECT_EQ(editor->Page().SelectedLayer(), area);
  EXPECT_EQ(area->Location(), before);
}

TEST_F(StoryWindow, PageMenuStacksTheSelectionAndSetsThePageColour) {
  TEditorForm* editor = Editor();
  ChooseLayout("family");
  TStoryPage& page = editor->Page();
  CQelImageLayer* second = page.FPhotoAreas[1];
  page.SelectLayer(second);
  emit Named<TImgView32>(editor, "imgEditorView")->customContextMenuRequested(QPoint(5, 5));
  const QList<QAction*> items = Named<QMenu>(editor, "popEditMenu")->actions();
  auto* up = Named<QAction>(editor, "actUpLayer");
  auto* down = Named<QAction>(editor, "actDownLayer");
  auto* pageColour = Named<QAction>(editor, "actImageSelectGgColor");
  for (QAction* a : {up, down, pageColour}) {
    EXPECT_TRUE(items.contains(a)) << a->objectName().toStdString();
    EXPECT_TRUE(a->isVisible());
  }
  EXPECT_FALSE(up->isEnabled());  // already the topmost photo area
  EXPECT_TRUE(down->isEnabled());
  Named<QMenu>(editor, "popEditMenu")->close();
  down->trigger();
  EXPECT_EQ(page.FPhotoAreas[0], second);

  // The colour dialog starts from the last colour chosen.
  dialogs.script.dialogHandlers.push_back([](QDialog* d) {
    EXPECT_EQ(d->objectName(), "ColorDialog");
    static_cast<QColorDialog*>(d)->setCurrentColor(QColor(255, 0, 0));
    return int(QDialog::Accepted);
  });
  pageColour->trigger();
  EXPECT_EQ(page.PageColor(), Color32(255, 0, 0));
  QColor offered;
  dialogs.script.dialogHandlers.push_back([&offered](QDialog* d) {
    offered = static_cast<QColorDialog*>(d)->currentColor();
    return int(QDialog::Rejected);
  });
  pageColour->trigger();
  EXPECT_EQ(offered, QColor(255, 0, 0));
  EXPECT_EQ(page.PageColor(), Color32(255, 0, 0));
}

// Every item of the page menu, the filters included, has a caption a user can read, and
// the transfer, which visibly does nothing here, is not offered (it stays a command).
TEST_F(StoryWindow, PageMenuShowsReadableCaptionsOnly) {
  TEditorForm* editor = Editor();
  QAction* transfer = Named<QAction>(editor, "actTransfer");
  QStringList captions;
  std::function<void(QMenu*)> collect = [&](QMenu* menu) {
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) continue;
      EXPECT_NE(a, transfer);
      captions << a->text();
      if (a->menu()) collect(a->menu());
    }
  };
  collect(Named<QMenu>(editor, "popEditMenu"));
  ASSERT_EQ(captions.size(), 15);
  for (const QString& caption : captions) {
    EXPECT_FALSE(caption.startsWith("act")) << caption.toStdString();
    if (caption != "Exif") {
      EXPECT_TRUE(caption.contains(QRegularExpression("[가-힣]"))) << caption.toStdString();
    }
  }
  EXPECT_EQ(captions.removeDuplicates(), 0);
  EXPECT_EQ(transfer->text(), QStringLiteral("전송"));
  EXPECT_EQ(Named<QAction>(editor, "actFilterAutoEnhance")->text(), QStringLiteral("자동보정"));
}

// A new user presses everything: no button or shown action of the window does nothing.
// Putting photos in from a folder without any says so and changes nothing, in order and
// at random alike.
TEST_F(StoryWindow, InsertingFromAnEmptyFolderSaysThereAreNoPhotos) {
  ChooseLayout("family");
  form->ShowFolder(test::NewFolder("empty"));
  for (const char* action : {"actInsertToSeq", "actInsertToRandom"}) {
    SCOPED_TRACE(action);
    dialogs.script.shown.clear();
    Named<QAction>(form.get(), action)->trigger();
    EXPECT_EQ(dialogs.script.Messages(),
              QStringList{QStringLiteral("넣을 사진이 없습니다. 사진이 있는 폴더를 선택해 주십시오.")});
    EXPECT_FALSE(Editor()->Page().HasPhoto());
  }
}

TEST_F(StoryWindow, EveryButtonAndActionDoesSomething) {
  const QStringList dead = test::DeadControls(form.get());
  EXPECT_TRUE(dead.isEmpty()) << dead.join('\n').toStdString();
}

}  // namespace

// Shown as the program shows it, the window fits a 1280 x 768 screen.
// The program starts with the user's pictures folder chosen and its photos listed once
// the window is up; a folder chosen before that stays.
TEST(StoryStart, StartFolderIsChosenAndListedOnceTheWindowShows) {
  TScopedDialogs dialogs;
  const QString start = PicturesFolder();
  TBitmap32 b(30, 20);
  b.Clear(Color32(10, 20, 30));
  ASSERT_TRUE(SavePicture(b, start + "start-photo.png"));
  {
    TMainForm form;
    form.show();
    auto* photos = Named<QListWidget>(&form, "enmFileView");
    EXPECT_TRUE(QTest::qWaitFor([&] { return photos->count() == 1; }, zant::test::kHangMs));
    EXPECT_EQ(QDir(Named<TFolderTree>(&form, "ShellTreeView")->CurrentFolder()), QDir(start));
  }
  {
    TMainForm form;
    form.show();
    form.ShowFolder(WritePhotos(2));
    // The start step was queued when the window showed: a step queued now runs after it.
    bool after = false;
    QTimer::singleShot(0, &form, [&] { after = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return after; }, zant::test::kHangMs));
    EXPECT_EQ(Named<QListWidget>(&form, "enmFileView")->count(), 2);
  }
  QFile::remove(start + "start-photo.png");
}

TEST(StoryWindowSize, FitsACommonScreen) {
  TScopedDialogs dialogs;
  WriteLayouts();
  TMainForm form;
  form.showMaximized();
  QCoreApplication::processEvents();
  EXPECT_TRUE(test::FitsScreen(form));
}
