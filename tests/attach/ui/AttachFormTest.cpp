// The photo attach window on the offscreen platform with scripted dialogs: settings at
// start, adding photos in selection order, the size dialog, refusals, deleting, clearing,
// quitting, saving, zoom and the selection frame.
#include <gtest/gtest.h>

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <atomic>
#include <future>
#include <memory>
#include <new>
#include <thread>

#include "Dialogs.h"
#include "IniFile.h"
#include "PictureFile.h"
#include "DeadControls.h"
#include "ZantTestSupport.h"
#include "ScreenFit.h"
#include "ThumbnailsRead.h"
#include "attach/frmMain.h"
#include "uAttachSettings.h"
#include "uPhotoThumbnail.h"
#include "uThumbnailLoader.h"

using namespace zant;
using namespace zant::attach;

namespace {

const QString kTooLarge =
    QStringLiteral("만들어야할 사진크기가 너무큽니다.\n\n \"페이지 기준\"을 기준크기 또는 작은사진크기에 맞춰보십시오.");

struct AttachForm : ::testing::Test {
  TScopedDialogs dialogs;
  QString dir = test::NewFolder("photos");
  std::unique_ptr<TMainForm> form;

  AttachForm() { QFile::remove(AttachSettingsPath()); }
  ~AttachForm() override {
    // Closing questions are not part of these tests.
    form.reset();
  }

  void Open(const QByteArray& settings = {}) {
    if (!settings.isEmpty()) {
      QFile f(AttachSettingsPath());
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("[ATTACH]\r\n" + settings);
    }
    form = std::make_unique<TMainForm>();
  }
  template <class T>
  T* Find(const char* name) {
    T* w = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QString Photo(const QString& name, int w, int h, TColor32 c = 0xFF4080C0u) {
    TBitmap32 b(w, h);
    b.Clear(c);
    EXPECT_TRUE(SavePicture(b, dir + "/" + name, TSaveOptions{90}));
    return dir + "/" + name;
  }
  // Shows the folder and selects the thumbnails of these rows, in this order, then adds.
  void AddRows(std::initializer_list<int> rows) {
    form->SelectFolder(dir);
    QListWidget* list = Find<QListWidget>("ImageEnMView");
    list->clearSelection();
    for (int row : rows) list->item(row)->setSelected(true);
    Find<QPushButton>("btnAddImage")->click();
  }
  QString SizeInfo() { return Find<QLabel>("lblSizeInfo")->text(); }
  int DialogsShown() const {
    return int(std::count_if(dialogs.script.shown.begin(), dialogs.script.shown.end(),
                             [](const auto& s) { return s.kind == "dialog"; }));
  }
};

TEST_F(AttachForm, StartsWithTheShapeAndBaseOfTheSettingsFile) {
  Photo("a.jpg", 40, 30);
  Photo("b.jpg", 80, 60);
  Open("PAGEMODE=1\r\nPAGESIZEMODE=3\r\n");
  EXPECT_EQ(form->windowTitle(), QStringLiteral("사진 이어붙이기 (Zant PhotoAttach) - version 1.0.0.1"));
  EXPECT_EQ(Find<QComboBox>("cbxPageMode")->currentText(), QStringLiteral("세로형"));
  EXPECT_EQ(Find<QComboBox>("cbxPageSizeMode")->currentText(), QStringLiteral("큰사진크기에 맞춤"));
  AddRows({0, 1});
  // A vertical strip as wide as the largest photo: both 80 x 60, margins and spacing 10.
  EXPECT_EQ(SizeInfo(), QStringLiteral("100x150"));
  EXPECT_EQ(DialogsShown(), 0);
  EXPECT_TRUE(form->isEnabled());
}

TEST_F(AttachForm, StandardBaseInTheFileStartsOnSmallestPhotoWithoutTheSizeDialog) {
  Open("PAGESIZEMODE=0\r\n");
  EXPECT_EQ(Find<QComboBox>("cbxPageSizeMode")->currentText(), QStringLiteral("작은사진크기에 맞춤"));
  EXPECT_EQ(form->Page().Settings.SizeMode, smSmallestPhoto);
  EXPECT_EQ(DialogsShown(), 0);
}

TEST_F(AttachForm, SizeDialogAsksForTheStripsSideAndCancelChangesNothing) {
  Photo("a.jpg", 40, 30);
  Open();
  AddRows({0});
  ASSERT_EQ(SizeInfo(), QStringLiteral("60x50"));
  bool widthShown = true, heightShown = false;
  dialogs.script.dialogHandlers.push_back([&](QDialog* d) {
    widthShown = !d->findChild<QSpinBox*>("imgWidth")->isHidden();
    heightShown = !d->findChild<QSpinBox*>("imgHeight")->isHidden();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Pixel 설정"));
    EXPECT_EQ(d->findChild<QLabel*>("lblInfo")->text(), QStringLiteral("세로 Pixel 을 기준으로 합니다."));
    return int(QDialog::Rejected);
  });
  QComboBox* base = Find<QComboBox>("cbxPageSizeMode");
  base->setCurrentIndex(0);  // "기준크기에 맞춤"
  EXPECT_FALSE(widthShown);
  EXPECT_TRUE(heightShown);
  EXPECT_EQ(base->currentIndex(), 4);
  EXPECT_EQ(form->Page().Settings.SizeMode, smSmallestPhoto);
  EXPECT_EQ(SizeInfo(), QStringLiteral("60x50"));

  dialogs.script.dialogHandlers.push_back([](QDialog* d) {
    d->findChild<QSpinBox*>("imgHeight")->setValue(200);
    return int(QDialog::Accepted);
  });
  base->setCurrentIndex(0);
  EXPECT_EQ(form->Page().Settings.SizeMode, smStandard);
  EXPECT_EQ(form->Page().Settings.StandardHeight, 200);
  EXPECT_EQ(SizeInfo(), QStringLiteral("287x220"));  // 40 x 30 brought to 200 high: 267 x 200
}

// The page keeps its settings: a grid on a standard size chosen in the window is what
// closing writes, and the view shows the page's own canvas and layers.
TEST_F(AttachForm, ThePageKeepsTheSettingsTheWindowShows) {
  Photo("a.jpg", 40, 30);
  Open();
  AddRows({0});
  auto* view = Find<TImgView32>("imgView");
  EXPECT_EQ(&view->Picture(), &form->Page().Canvas());
  EXPECT_EQ(&view->LayerStack(), &form->Page().Layers());
  EXPECT_EQ(view->Layers.Count(), 0);
  dialogs.script.dialogHandlers.push_back([](QDialog* d) {
    d->findChild<QSpinBox*>("imgWidth")->setValue(120);
    d->findChild<QSpinBox*>("imgHeight")->setValue(90);
    return int(QDialog::Accepted);
  });
  {
    // One change report for the three drop-downs: the shape and grid first, then the base.
    const QSignalBlocker quiet(Find<QComboBox>("cbxPageMode"));
    Find<QComboBox>("cbxPageMode")->setCurrentIndex(2);
    const QSignalBlocker quietToo(Find<QComboBox>("cbxBlockCount"));
    Find<QComboBox>("cbxBlockCount")->setCurrentIndex(2);
  }
  Find<QComboBox>("cbxPageSizeMode")->setCurrentIndex(0);
  EXPECT_EQ(DialogsShown(), 1);
  EXPECT_EQ(form->Page().Settings.PageMode, pmGrid);
  EXPECT_EQ(form->Page().Settings.Columns, 3);
  EXPECT_EQ(form->Page().Settings.StandardWidth, 120);
  EXPECT_EQ(SizeInfo(), QStringLiteral("140x110"));  // one 120 x 90 cell and the margins
  Find<QSpinBox>("sedtMarginT")->setValue(4);
  EXPECT_EQ(form->Page().Settings.MarginT, 4);
  dialogs.script.messageAnswers = {idYes};
  EXPECT_TRUE(form->close());
  const TAttachSettings saved = LoadAttachSettings(AttachSettingsPath());
  EXPECT_EQ(saved.PageModeIndex, 2);
  EXPECT_EQ(saved.Block, 3);
  EXPECT_EQ(saved.StandardWidth, 120);
  EXPECT_EQ(saved.StandardHeight, 90);
  EXPECT_EQ(saved.MarginT, 4);
  EXPECT_EQ(TIniFile(AttachSettingsPath()).ReadInteger("ATTACH", "PAGESIZEMODE", -1), 0);
}

TEST_F(AttachForm, PhotosGoOnThePageInTheOrderTheyWereSelected) {
  const QString a = Photo("a.jpg", 30, 30), b = Photo("b.jpg", 30, 30), c = Photo("c.jpg", 30, 30);
  Open();
  AddRows({2, 0, 1});
  EXPECT_EQ(form->SelectionOrder(), (QStringList{c, a, b}));
  ASSERT_EQ(form->Page().Count(), 3);
  EXPECT_EQ(form->Page().PhotoLayers()[0]->FSourceFile, c);
  EXPECT_EQ(form->Page().PhotoLayers()[2]->FSourceFile, b);
  // Picked again after being let go, a thumbnail goes to the end.
  QListWidget* list = Find<QListWidget>("ImageEnMView");
  list->item(0)->setSelected(false);
  list->item(0)->setSelected(true);
  EXPECT_EQ(form->SelectionOrder(), (QStringList{c, b, a}));
}

// The thumbnails are read after the list is shown; a click on the middle of any of them,
// or on its name, picks that photo alone, in every row.
TEST_F(AttachForm, AClickAnywhereOnAThumbnailPicksIt) {
  for (int i = 0; i < 11; ++i) Photo(QStringLiteral("사진 %1.jpg").arg(i, 2, 10, QLatin1Char('0')), 120, 90);
  QFile bad(dir + "/broken.jpg");  // never gets a picture
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("garbage");
  bad.close();
  Open();
  form->resize(1000, 700);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), zant::test::kHangMs));
  form->SelectFolder(dir);
  QListWidget* list = Find<QListWidget>("ImageEnMView");
  ASSERT_EQ(list->count(), 12);
  const qint64 blank = list->item(0)->icon().cacheKey();
  // Every readable photo's picture has come.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        for (int row = 0; row < list->count(); ++row)
          if (list->item(row)->text() != "broken.jpg" && list->item(row)->icon().cacheKey() == blank) return false;
        return true;
      },
      zant::test::kHangMs));
  QCoreApplication::processEvents();
  int rows = 0, lastTop = -1;
  for (int row = 0; row < list->count(); ++row) {
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    const QRect r = list->visualItemRect(item);
    if (r.top() != lastTop) ++rows, lastTop = r.top();
    for (const QPoint at : {QPoint(r.center().x(), r.top() + 37), QPoint(r.center().x(), r.bottom() - 4)}) {
      QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
      ASSERT_EQ(list->selectedItems().size(), 1) << item->text().toStdString() << " at " << at.y();
      EXPECT_EQ(list->selectedItems()[0], item) << item->text().toStdString();
    }
    EXPECT_GE(r.height(), 75) << item->text().toStdString();
  }
  EXPECT_GE(rows, 3);
  Find<QPushButton>("btnAddImage")->click();
  EXPECT_EQ(form->Page().Count(), 1);
}

// A reader held back by the test stands for a photo that takes long to read (a large
// camera photo, a small file declaring a huge picture): the list is full and the window
// free while it reads, a photo the memory has no room for keeps its blank picture, and
// another folder, or the window closing, stops the read and waits for it.
TEST_F(AttachForm, ThumbnailsAreReadWhileTheWindowGoesOn) {
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) Photo(name, 80, 60, 0xFFFF0000u);
  Open();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), zant::test::kHangMs));
  test::THeldThumbnailReader held([](const QString& file, TBitmap32& thumbnail) {
    if (file.endsWith("b.jpg")) throw std::bad_alloc();
    return LoadPhotoThumbnail(file, 100, 75, thumbnail);
  });
  Find<TThumbnailLoader>("ThumbnailLoader")->SetReader(held.Reader());
  form->SelectFolder(dir);
  QListWidget* list = Find<QListWidget>("ImageEnMView");
  ASSERT_EQ(list->count(), 3);
  const qint64 blank = list->item(0)->icon().cacheKey();
  held.WaitUntilEntered();
  bool ran = false;
  QTimer::singleShot(0, form.get(), [&] { ran = true; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, zant::test::kHangMs));  // the window's thread is free
  held.Open();
  ASSERT_TRUE(test::WaitForThumbnails(form.get()));
  EXPECT_NE(list->item(0)->icon().cacheKey(), blank);
  EXPECT_EQ(list->item(1)->icon().cacheKey(), blank);
  EXPECT_NE(list->item(2)->icon().cacheKey(), blank);
  // The middle of a thumbnail: the photo's colour, within the JPEG's rounding.
  const auto middle = [&](int row) {
    const QRgb c = list->item(row)->icon().pixmap(100, 75).toImage().pixel(50, 37);
    return QColor(qRed(c) / 16 * 16, qGreen(c) / 16 * 16, qBlue(c) / 16 * 16);
  };
  EXPECT_EQ(middle(2), QColor(240, 0, 0));

  for (const bool closing : {false, true}) {
    SCOPED_TRACE(closing ? "closing" : "another folder");
    held.NewRound();
    form->SelectFolder(QDir::rootPath());  // the tree reports only a change of folder
    form->SelectFolder(dir);
    held.WaitUntilEntered();
    std::thread opener = held.OpenSoon();
    if (closing) {
      form.reset();
    } else {
      const QString other = test::NewFolder("other");
      TBitmap32 b(40, 30);
      b.Clear(Color32(0, 0, 255));
      ASSERT_TRUE(SavePicture(b, other + "/blue.png"));
      form->SelectFolder(other);
      ASSERT_EQ(list->count(), 1);
      ASSERT_TRUE(test::WaitForThumbnails(form.get()));
      EXPECT_EQ(middle(0), QColor(0, 0, 240));
    }
    opener.join();
  }
}

TEST_F(AttachForm, AnUnreadablePhotoIsSkippedWithAMessage) {
  Photo("a.jpg", 30, 20);
  QFile bad(dir + "/b.jpg");
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("garbage");
  bad.close();
  Open();
  AddRows({0, 1});
  EXPECT_EQ(form->Page().Count(), 1);
  ASSERT_EQ(dialogs.script.Messages().size(), 1);
  EXPECT_TRUE(dialogs.script.Messages()[0].contains("b.jpg"));
  EXPECT_TRUE(form->isEnabled());
  EXPECT_EQ(SizeInfo(), QStringLiteral("50x40"));
}

TEST_F(AttachForm, PhotosAddedForARefusedPageAreTakenBackOut) {
  Photo("a.jpg", 40, 30);
  Photo("b.jpg", 6000, 20);
  Photo("c.jpg", 6000, 20);
  Open();
  Find<QComboBox>("cbxPageSizeMode")->setCurrentIndex(1);  // own size
  AddRows({0});
  ASSERT_EQ(SizeInfo(), QStringLiteral("60x50"));
  AddRows({1, 2});
  EXPECT_EQ(dialogs.script.Messages(), QStringList{kTooLarge});
  EXPECT_EQ(form->Page().Count(), 1);
  EXPECT_EQ(form->Page().Layers().Count(), 1);
  EXPECT_EQ(SizeInfo(), QStringLiteral("60x50"));
}

TEST_F(AttachForm, SavingAddsJpgUnlessTheNameEndsInIt) {
  Photo("a.jpg", 40, 30);
  Open();
  AddRows({0});
  struct Case { const char* typed; const char* written; };
  for (const Case& c : {Case{"page.JPG", "page.JPG"}, Case{"page.png", "page.png.jpg"}}) {
    dialogs.script.shown.clear();
    dialogs.script.saveAnswers.push_back(dir + "/" + c.typed);
    Find<QPushButton>("btnSave")->click();
    const QString written = dir + "/" + c.written;
    EXPECT_EQ(dialogs.script.Messages(), QStringList{QStringLiteral("저장되었습니다.\n저장위치 : ") + written});
    QProcess identify;
    identify.start("identify", {"-format", "%m %w %h", written});
    ASSERT_TRUE(identify.waitForFinished(zant::test::kHangMs));
    EXPECT_EQ(QString::fromUtf8(identify.readAllStandardOutput()).trimmed(), QStringLiteral("JPEG 60 50"));
  }
  EXPECT_FALSE(QFile::exists(dir + "/page.png"));
  EXPECT_FALSE(QFile::exists(dir + "/page.JPG.jpg"));
}

// A page saved into the folder the list shows joins the list at once with its thumbnail;
// the thumbnails read before are not read again and the photos picked stay picked. Saved
// over a listed file, that file's thumbnail is read anew; saved elsewhere, the list is as
// it was.
TEST_F(AttachForm, APageSavedIntoTheListedFolderIsListed) {
  Photo("a.jpg", 40, 30, 0xFFFF0000u);
  Photo("b.jpg", 40, 30, 0xFF0000FFu);
  Open();
  AddRows({1, 0});
  QListWidget* list = Find<QListWidget>("ImageEnMView");
  ASSERT_TRUE(test::WaitForThumbnails(form.get()));
  const auto names = [&] {
    QStringList n;
    for (int row = 0; row < list->count(); ++row) n << list->item(row)->text();
    return n;
  };
  const auto icon = [&](const QString& name) {
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? qint64(-1) : found[0]->icon().cacheKey();
  };
  // The middle of a thumbnail: the page's two photos side by side, red on the left.
  const auto left = [&](const QString& name) {
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    if (found.isEmpty()) return QColor();
    const QRgb c = found[0]->icon().pixmap(100, 75).toImage().pixel(30, 37);
    return QColor(qRed(c) / 16 * 16, qGreen(c) / 16 * 16, qBlue(c) / 16 * 16);
  };
  const qint64 a = icon("a.jpg"), b = icon("b.jpg");
  const QStringList picked = form->SelectionOrder();
  ASSERT_EQ(picked.size(), 2);

  const QString other = test::NewFolder("elsewhere");
  struct Case {
    const char* name;
    QString saveAs;
    QStringList listed;
  } cases[] = {
      {"into the folder", dir + "/page.jpg", {"a.jpg", "b.jpg", "page.jpg"}},
      {"elsewhere", other + "/page.jpg", {"a.jpg", "b.jpg", "page.jpg"}},
      {"over a listed photo", dir + "/a.jpg", {"a.jpg", "b.jpg", "page.jpg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const qint64 page = icon("page.jpg");
    dialogs.script.saveAnswers.push_back(c.saveAs);
    Find<QPushButton>("btnSave")->click();
    ASSERT_TRUE(test::WaitForThumbnails(form.get()));
    EXPECT_EQ(names(), c.listed);
    EXPECT_EQ(form->SelectionOrder(), picked);
    EXPECT_EQ(list->selectedItems().size(), 2);
    EXPECT_EQ(icon("b.jpg"), b);  // kept, not read again
    EXPECT_EQ(left("page.jpg"), QColor(0, 0, 240));  // blue first: picked first
    if (c.saveAs == dir + "/a.jpg") {
      EXPECT_NE(icon("a.jpg"), a);
      EXPECT_EQ(left("a.jpg"), QColor(0, 0, 240));  // the page now
    } else {
      EXPECT_EQ(icon("a.jpg"), a);
    }
    if (c.saveAs == other + "/page.jpg") EXPECT_EQ(icon("page.jpg"), page);
  }
}

// A name of spaces alone, with or without its extension, is refused with a word and
// writes nothing.
TEST_F(AttachForm, SavingUnderABlankNameIsRefused) {
  Photo("a.jpg", 40, 30);
  Open();
  AddRows({0});
  for (const char* typed : {" ", "   ", " .jpg", ".jpg", "  .JPG"}) {
    SCOPED_TRACE(typed);
    dialogs.script.shown.clear();
    dialogs.script.saveAnswers.push_back(dir + "/" + typed);
    Find<QPushButton>("btnSave")->click();
    EXPECT_EQ(dialogs.script.Messages(), QStringList{QStringLiteral("저장할 파일 이름을 입력해 주십시오.")});
  }
  EXPECT_EQ(QDir(dir).entryList({"*.jpg", "*.JPG", ".jpg", ".JPG"}, QDir::Files | QDir::Hidden).size(), 1);  // a.jpg
}

TEST_F(AttachForm, SavingNothingOrToNowhereIsReported) {
  Open();
  Find<QPushButton>("btnSave")->click();
  EXPECT_EQ(dialogs.script.Messages(), QStringList{QStringLiteral("저장할 사진이 없습니다.")});
  Photo("a.jpg", 40, 30);
  AddRows({0});
  dialogs.script.shown.clear();
  dialogs.script.saveAnswers.push_back(dir + "/missing/page.jpg");
  Find<QPushButton>("btnSave")->click();
  ASSERT_EQ(dialogs.script.Messages().size(), 1);
  EXPECT_TRUE(dialogs.script.Messages()[0].startsWith(QStringLiteral("저장하지 못했습니다.")));
}

TEST_F(AttachForm, DeleteAsksThenLaysOutTheRest) {
  Photo("a.jpg", 40, 30);
  Photo("b.jpg", 40, 30);
  Open();
  AddRows({0, 1});
  ASSERT_EQ(SizeInfo(), QStringLiteral("110x50"));
  form->Page().SelectPhoto(form->Page().PhotoLayers()[0]);
  dialogs.script.messageAnswers = {idNo};
  QTest::keyClick(form.get(), Qt::Key_Delete);
  EXPECT_EQ(form->Page().Count(), 2);
  EXPECT_EQ(dialogs.script.Messages(), QStringList{QStringLiteral("선택한 사진을 삭제 하시겠습니까?")});
  dialogs.script.messageAnswers = {idYes};
  form->findChild<QAction*>("N1")->trigger();
  EXPECT_EQ(form->Page().Count(), 1);
  EXPECT_EQ(form->Page().Selected(), nullptr);
  EXPECT_EQ(SizeInfo(), QStringLiteral("60x50"));
  // The last photo gone: the page is empty again.
  form->Page().SelectPhoto(form->Page().PhotoLayers()[0]);
  dialogs.script.messageAnswers = {idYes};
  QTest::keyClick(form.get(), Qt::Key_Delete);
  EXPECT_TRUE(form->Page().Canvas().Empty());
  EXPECT_FALSE(Find<QWidget>("pnlInfo")->isHidden());
}

TEST_F(AttachForm, MarginsMoveThePhotosWithoutDrawingThemAgain) {
  Photo("a.jpg", 40, 30);
  Photo("b.jpg", 40, 30);
  Open();
  AddRows({0, 1});
  const TImageLayer* second = form->Page().PhotoLayers()[1];
  const TColor32* bits = second->Bitmap.Bits();
  Find<QSpinBox>("sedtMarginL")->setValue(30);
  EXPECT_EQ(second->Location().Left, 30 + 40 + 10);
  EXPECT_EQ(second->Bitmap.Bits(), bits);
  EXPECT_EQ(SizeInfo(), QStringLiteral("130x50"));
}

TEST_F(AttachForm, TheFrameSelectsButNeverMovesAPhoto) {
  Photo("a.jpg", 40, 30);
  Open();
  form->resize(1200, 800);
  form->show();
  AddRows({0});
  TImgView32* view = Find<TImgView32>("imgView");
  TImageLayer* photo = form->Page().PhotoLayers()[0];
  const TFloatRect before = photo->Location();
  const TFloatRect onScreen = view->LayerStack().LocalToViewport(before, true);
  const QPoint centre(int((onScreen.Left + onScreen.Right) / 2), int((onScreen.Top + onScreen.Bottom) / 2));
  QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, centre);
  EXPECT_EQ(form->Page().Selected(), photo);
  view->LayerStack().MouseMove(ssLeft, centre.x() + 25, centre.y() + 15);
  view->LayerStack().MouseUp(TMouseButton::mbLeft, 0, centre.x() + 25, centre.y() + 15);
  EXPECT_EQ(photo->Location(), before);
  QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, centre);
  QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));  // off the page
  EXPECT_EQ(form->Page().Selected(), nullptr);
}

TEST_F(AttachForm, ClearingAndQuittingAskFirst) {
  Photo("a.jpg", 40, 30);
  Open();
  AddRows({0});
  dialogs.script.messageAnswers = {idNo};
  Find<QPushButton>("btnClear")->click();
  EXPECT_EQ(form->Page().Count(), 1);
  dialogs.script.messageAnswers = {idNo};
  EXPECT_FALSE(form->close());
  EXPECT_FALSE(QFile::exists(AttachSettingsPath()));
  dialogs.script.messageAnswers = {idYes};
  Find<QPushButton>("btnClear")->click();
  EXPECT_EQ(form->Page().Count(), 0);
  EXPECT_EQ(SizeInfo(), QStringLiteral("0x0"));
  EXPECT_FALSE(Find<QWidget>("pnlInfo")->isHidden());
  EXPECT_EQ(dialogs.script.Messages(),
            (QStringList{QStringLiteral("사진넣기한 데이터들을 전부 삭제하시겠습니까?"),
                         QStringLiteral("프로그램을 종료하시겠습니까?"),
                         QStringLiteral("사진넣기한 데이터들을 전부 삭제하시겠습니까?")}));
  Find<QSpinBox>("sedtMarginC")->setValue(7);
  EXPECT_TRUE(form->close());  // an empty page closes without asking and keeps the settings
  EXPECT_EQ(LoadAttachSettings(AttachSettingsPath()).MarginC, 7);
}

TEST_F(AttachForm, PlaceholdersAndTheContactLink) {
  Open();
  Find<QPushButton>("btnMail")->click();
  Find<QPushButton>("btnSaveToWeb")->click();
  EXPECT_EQ(dialogs.script.Messages(), (QStringList{QStringLiteral("준비중입니다."), QStringLiteral("업체를 모집중입니다.")}));
  QTest::mouseClick(Find<QLineEdit>("edtMakeInfo"), Qt::LeftButton);
  ASSERT_EQ(dialogs.script.shown.back().kind, QStringLiteral("shell"));
  EXPECT_TRUE(dialogs.script.shown.back().text.startsWith("mailto:"));
  // A desktop without a mail program: the user is told, with the address to write to.
  dialogs.script.shellResult = false;
  QTest::mouseClick(Find<QLineEdit>("edtMakeInfo"), Qt::LeftButton);
  ASSERT_EQ(dialogs.script.shown.back().kind, QStringLiteral("message"));
  EXPECT_TRUE(dialogs.script.shown.back().text.startsWith(QStringLiteral("메일을 보낼 프로그램을 찾지 못했습니다.")));
  EXPECT_TRUE(dialogs.script.shown.back().text.endsWith(QStringLiteral("help@zantphoto.example")));
}

TEST_F(AttachForm, WheelTowardsTheUserZoomsIn) {
  Open();
  TImgView32* view = Find<TImgView32>("imgView");
  auto wheel = [&](int dy) {
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &event);
  };
  wheel(-120);
  EXPECT_DOUBLE_EQ(view->Scale(), 1.1);
  wheel(120);
  EXPECT_NEAR(view->Scale(), 1.0, 1e-12);
  view->SetScale(5);
  Find<QPushButton>("btnZoomin")->click();
  EXPECT_EQ(view->Scale(), 5);
  Find<QPushButton>("btnZoomActual")->click();
  EXPECT_EQ(view->Scale(), 1);
  Find<QPushButton>("btnZoomFit")->click();  // nothing to fit
  EXPECT_EQ(view->Scale(), 1);
}

TEST_F(AttachForm, FillStylesBelongToGridsWithABase) {
  Photo("a.jpg", 40, 30);
  Open();
  QComboBox* shape = Find<QComboBox>("cbxPageMode");
  QComboBox* base = Find<QComboBox>("cbxPageSizeMode");
  QWidget* block = Find<QWidget>("pnlBlockSetup");
  QRadioButton* stretch = Find<QRadioButton>("rboxStretch");
  EXPECT_TRUE(block->isHidden());
  EXPECT_TRUE(Find<QRadioButton>("rboxPaperFull")->isChecked());
  shape->setCurrentIndex(2);
  EXPECT_FALSE(block->isHidden());
  EXPECT_TRUE(stretch->isEnabled());
  base->setCurrentIndex(1);  // own size: photos keep their size, no fill style
  EXPECT_FALSE(stretch->isEnabled());
  base->setCurrentIndex(2);
  AddRows({0});
  EXPECT_EQ(form->Page().PhotoLayers()[0]->FFitMode, fmPaperFull);
  stretch->click();
  EXPECT_EQ(form->Page().PhotoLayers()[0]->FFitMode, fmStretch);
}

TEST_F(AttachForm, RoundingAndBackgroundColourRedrawThePhotos) {
  Photo("a.jpg", 40, 30, 0xFF00C000u);
  Open();
  AddRows({0});
  dialogs.script.dialogHandlers.push_back([](QDialog* d) {
    static_cast<QColorDialog*>(d)->setCurrentColor(QColor(255, 0, 0));
    return int(QDialog::Accepted);
  });
  Find<QPushButton>("btnSelectBGColor")->click();
  EXPECT_EQ(form->Page().Canvas().Pixel(0, 0), 0xFFFF0000u);
  Find<QSpinBox>("sedtRound")->setValue(20);
  const TImageLayer* photo = form->Page().PhotoLayers()[0];
  EXPECT_EQ(photo->FRound, 20);
  EXPECT_EQ(photo->Bitmap.Pixel(0, 0), 0xFFFF0000u);  // the corner in the page colour
  EXPECT_GT(GreenComponent(photo->Bitmap.Pixel(20, 15)), 150);
}

// A new user presses everything: no button or shown action of the window does nothing.
TEST_F(AttachForm, EveryButtonAndActionDoesSomething) {
  Open();
  const QStringList dead = test::DeadControls(form.get());
  EXPECT_TRUE(dead.isEmpty()) << dead.join('\n').toStdString();
}

}  // namespace

// Shown as the program shows it, the window fits a 1280 x 768 screen.
TEST(AttachWindowSize, FitsACommonScreen) {
  TScopedDialogs dialogs;
  TMainForm form;
  form.showMaximized();
  QCoreApplication::processEvents();
  EXPECT_TRUE(test::FitsScreen(form));
}
