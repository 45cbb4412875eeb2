#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <vector>

#include "Dialogs.h"
#include "PictureFile.h"
#include "ScreenGrabber.h"
#include "ZantTestSupport.h"
#include "NamedControl.h"
#include "frmCapture.h"
#include "uFiles.h"

using namespace zant;
using namespace zant::editor;

namespace {

// An 800 x 600 screen at (0, 0) whose left half is red and right half blue.
class FakeGrabber : public IScreenGrabber {
 public:
  // Matches the picture that GrabScreen builds, so a whole-screen capture is stored as an 800 x
  // 600 file.
  QRect ScreenRect() const override { return QRect(0, 0, 800, 600); }
  // Answers before returning, so a hole capture's file already exists when click() returns. grabs
  // counts every request, and onGrab runs before the picture is built so a test can look at the
  // window at grab time.
  void GrabScreen(TGrabbed done) override {
    ++grabs;
    if (onGrab) onGrab();
    // The failing path hands back an empty image together with the message "no screen", which the
    // form must show to the user as an error.
    if (fail) {
      done(QImage(), "no screen");
      return;
    }
    QImage screen(800, 600, QImage::Format_RGB32);
    screen.fill(Qt::red);
    // Columns 400 to 799 turn blue, so a window at x 420 that is 300 wide covers columns 420 to
    // 719, which are all blue.
    for (int y = 0; y < 600; ++y)
      for (int x = 400; x < 800; ++x) screen.setPixel(x, y, qRgb(0, 0, 255));
    done(screen, QString());
  }
  int grabs = 0;
  bool fail = false;
  std::function<void()> onGrab;
};

// Gives an invalid QSize when the file cannot be read, so a failed read never equals the real size
// it is compared with.
QSize FileSize(const QString& file) {
  int32_t w = 0, h = 0;
  return ReadPictureSize(file, w, h) ? QSize(w, h) : QSize();
}

// The form sits wholly over the blue half. A blue centre pixel therefore proves that the picture
// was cut from the screen at the hole's place, and not from the window or the red half.
TEST(CaptureForm, CapturesWhatTheHoleShowsAndLeavesTheHoleSeeThrough) {
  TScopedDialogs dialogs;
  FakeGrabber grabber;
  TCaptureForm form(grabber);
  form.setGeometry(420, 50, 300, 300);  // over the blue half only
  form.show();
  const QRect hole = form.HoleRect();
  // The mask leaves the hole's centre out, so the screen shows through it. The frame corner and
  // the top menu stay in the mask and keep taking clicks.
  EXPECT_FALSE(form.mask().contains(hole.center()));
  EXPECT_TRUE(form.mask().contains(QPoint(2, 2)));
  EXPECT_TRUE(form.mask().contains(QPoint(150, 50)));  // the top menu stays

  test::Named<QPushButton>(&form, "spSkinButton2")->click();
  ASSERT_EQ(form.CapturedFiles().size(), 1);
  const QString file = form.CapturedFiles()[0];
  // The file is the size of the hole, not the whole form, so only the hole's part of the screen is
  // cropped.
  EXPECT_EQ(FileSize(file), hole.size());
  TBitmap32 picture;
  ASSERT_TRUE(LoadPicture(file, picture).Ok);
  const QColor centre = QColor::fromRgb(picture.ToQImage().pixel(hole.width() / 2, hole.height() / 2));
  EXPECT_GT(centre.blue(), 200);
  EXPECT_LT(centre.red(), 50);
  // Both the count label and the list gain exactly one entry for a single capture.
  EXPECT_EQ(test::Named<QLabel>(&form, "lblCaptureInfo")->text(), "총갯수 : 1");
  EXPECT_EQ(test::Named<QListWidget>(&form, "ImageEnMView")->count(), 1);
  EXPECT_TRUE(QFileInfo(file).fileName().startsWith("ZantSave_"));
  EXPECT_FALSE(file.startsWith(GetMyDocumentsFolder()));
}

// SetSettleTime(0) removes the wait before the grab. Whole-screen grabs finish later, so the test
// waits for CaptureDone, and onGrab checks both the widget and its native window at the moment the
// screen is read.
TEST(CaptureForm, WholeScreenIsReadWithTheWindowOffItAndTheWindowComesBack) {
  TScopedDialogs dialogs;
  FakeGrabber grabber;
  TCaptureForm form(grabber);
  form.SetSettleTime(0);
  form.move(100, 80);
  form.show();
  const QPoint before = form.pos();
  bool offScreen = false;
  grabber.onGrab = [&] {
    offScreen = !form.isVisible() && !(form.windowHandle() && form.windowHandle()->isVisible());
  };
  QSignalSpy done(&form, &TCaptureForm::CaptureDone);
  test::Named<QPushButton>(&form, "spSkinButton1")->click();
  // wait() runs the event loop until CaptureDone fires. The failing grab below fires it too, which
  // is why the second wait also succeeds.
  ASSERT_TRUE(done.wait());
  EXPECT_TRUE(offScreen);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.pos(), before);
  ASSERT_EQ(form.CapturedFiles().size(), 1);
  EXPECT_EQ(FileSize(form.CapturedFiles()[0]), QSize(800, 600));

  // A screen that cannot be read is told; nothing is listed and the window comes back.
  grabber.fail = true;
  test::Named<QPushButton>(&form, "spSkinButton1")->click();
  ASSERT_TRUE(done.wait());
  // The failed grab adds no file; the count stays at the first capture's one.
  EXPECT_EQ(form.CapturedFiles().size(), 1);
  EXPECT_EQ(form.pos(), before);
  // Exactly one dialog is shown, with the Error icon and text that carries the grabber's own
  // message.
  ASSERT_EQ(dialogs.script.shown.size(), 1u);
  EXPECT_TRUE(dialogs.script.shown[0].text.contains("no screen"));
  EXPECT_EQ(dialogs.script.shown[0].icon, TMsgIcon::Error);
}

// Run as the capture command runs it: a whole-screen grab hides the window for a moment,
// and the window stays open until the user ends it.
TEST(CaptureForm, AModalRunOutlastsAWholeScreenGrab) {
  // exec() runs a modal loop. The whole-screen click is queued with a zero timer so it runs inside
  // that loop, and a second zero timer after CaptureDone checks visibility once the hide and show
  // are over.
  TScopedDialogs dialogs;
  FakeGrabber grabber;
  TCaptureForm form(grabber);
  form.SetSettleTime(0);
  bool openAfterGrab = false;
  QObject::connect(&form, &TCaptureForm::CaptureDone, &form, [&] {
    QTimer::singleShot(0, &form, [&] {
      openAfterGrab = form.isVisible();
      // The answer is scripted before the end button is pressed, so its Yes/No question gets Yes
      // and exec returns Accepted.
      dialogs.script.messageAnswers = {idYes};  // end the capture
      test::Named<QPushButton>(&form, "spSkinButton4")->click();
    });
  });
  QTimer::singleShot(0, &form, [&] { test::Named<QPushButton>(&form, "spSkinButton1")->click(); });
  EXPECT_EQ(form.exec(), int(QDialog::Accepted));
  EXPECT_TRUE(openAfterGrab);
  EXPECT_EQ(grabber.grabs, 1);
  EXPECT_EQ(form.CapturedFiles().size(), 1);
}

// A desktop that answers later (as the portal does): the window goes on meanwhile, takes
// no second grab, stores the picture once it comes, and a window closed before the
// answer is left alone by it.
class LateGrabber : public IScreenGrabber {
 public:
  QRect ScreenRect() const override { return QRect(0, 0, 800, 600); }
  // Only stores the callback, so the form stays in its grabbing state until Answer is called.
  void GrabScreen(TGrabbed done) override { pending.push_back(std::move(done)); }
  void Answer() {
    QImage screen(800, 600, QImage::Format_RGB32);
    screen.fill(Qt::green);
    // Every stored callback gets the same green picture and the list is then cleared, so a later
    // Answer reaches only the grabs made after this one.
    for (auto& done : pending) done(screen, QString());
    pending.clear();
  }
  std::vector<TGrabbed> pending;
};

TEST(CaptureForm, AnAnswerThatComesLaterIsStoredOnce) {
  TScopedDialogs dialogs;
  LateGrabber grabber;
  {
    TCaptureForm form(grabber);
    form.setGeometry(100, 100, 300, 300);
    form.show();
    QSignalSpy done(&form, &TCaptureForm::CaptureDone);
    auto* hole = test::Named<QPushButton>(&form, "spSkinButton2");
    auto* whole = test::Named<QPushButton>(&form, "spSkinButton1");
    hole->click();
    // While a grab is pending, both capture buttons are disabled. The direct slot calls below go
    // around the disabled buttons and must still start no second grab, which leaves pending at one
    // entry.
    EXPECT_TRUE(form.Grabbing());
    EXPECT_FALSE(hole->isEnabled());
    EXPECT_FALSE(whole->isEnabled());
    form.spSkinButton2Click();  // a second grab while the first waits is not taken
    form.spSkinButton1Click();
    EXPECT_EQ(grabber.pending.size(), 1u);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.CapturedFiles().isEmpty());

    grabber.Answer();
    EXPECT_EQ(done.count(), 1);
    EXPECT_FALSE(form.Grabbing());
    EXPECT_TRUE(hole->isEnabled());
    ASSERT_EQ(form.CapturedFiles().size(), 1);
    EXPECT_EQ(FileSize(form.CapturedFiles()[0]), form.HoleRect().size());

    // Starts a grab that is still waiting when the form is destroyed at the end of this block.
    hole->click();
  }
  // This Answer calls back for a form that no longer exists. The test expects no dialog and no
  // crash.
  grabber.Answer();  // the window is gone: nothing is stored, nothing breaks
  EXPECT_TRUE(dialogs.script.shown.empty());
}

// Two hole captures get distinct names. The folder already holds a file with the first capture's
// name. After saving, the folder holds 3 ZantSave_ files: the user's untouched file, a copy of the
// first capture under another name, and the second capture.
TEST(CaptureForm, SavingCopiesEveryCaptureWithoutReplacingAndClosingDeletesOnlyTheCaptures) {
  const QString folder = test::NewFolder("saved");
  QStringList captures;
  {
    TScopedDialogs dialogs;
    FakeGrabber grabber;
    auto form = std::make_unique<TCaptureForm>(grabber);
    form->show();
    test::Named<QPushButton>(form.get(), "spSkinButton2")->click();
    test::Named<QPushButton>(form.get(), "spSkinButton2")->click();
    captures = form->CapturedFiles();
    ASSERT_EQ(captures.size(), 2);
    ASSERT_NE(captures[0], captures[1]);
    // A photo of the user's that happens to carry the first capture's name.
    const QString mine = folder + "/" + QFileInfo(captures[0]).fileName();
    QFile own(mine);
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("mine");
    own.close();

    dialogs.script.folderAnswers.push_back(folder);
    test::Named<QPushButton>(form.get(), "spSkinButton3")->click();
    EXPECT_EQ(dialogs.script.shown[0].kind, "folder");
    EXPECT_EQ(dialogs.script.shown[0].caption, "저장위치선택");
    EXPECT_EQ(dialogs.script.Messages(), QStringList{"파일이 저장되었습니다."});
    QFile check(mine);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), "mine");
    const QStringList saved = QDir(folder).entryList({"ZantSave_*.jpg"}, QDir::Files);
    EXPECT_EQ(saved.size(), 3);
    // Saving again adds nothing: the copies are already there.
    dialogs.script.folderAnswers.push_back(folder);
    test::Named<QPushButton>(form.get(), "spSkinButton3")->click();
    EXPECT_EQ(QDir(folder).entryList({"ZantSave_*.jpg"}, QDir::Files).size(), 3);
    // Cancelling the folder choice copies nothing and says nothing.
    const size_t shown = dialogs.script.shown.size();
    test::Named<QPushButton>(form.get(), "spSkinButton3")->click();
    EXPECT_EQ(dialogs.script.shown.size(), shown + 1);
    // The form is destroyed while the scripted dialogs still exist. Destruction must delete the
    // captures (checked below) but not the copies in the chosen folder.
    form.reset();
  }
  for (const QString& file : captures) EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
  EXPECT_EQ(QDir(folder).entryList({"ZantSave_*.jpg"}, QDir::Files).size(), 3);
}

// Saving into the captures' own folder counts as a success. The capture file is then kept when the
// window closes, so the test removes it itself.
TEST(CaptureForm, CapturesSavedIntoTheirOwnFolderOutliveTheWindow) {
  TScopedDialogs dialogs;
  FakeGrabber grabber;
  QString capture;
  {
    TCaptureForm form(grabber);
    form.show();
    test::Named<QPushButton>(&form, "spSkinButton2")->click();
    ASSERT_EQ(form.CapturedFiles().size(), 1);
    capture = form.CapturedFiles()[0];
    dialogs.script.folderAnswers.push_back(QFileInfo(capture).absolutePath());
    test::Named<QPushButton>(&form, "spSkinButton3")->click();
    EXPECT_EQ(dialogs.script.Messages(), QStringList{"파일이 저장되었습니다."});
  }
  EXPECT_TRUE(QFileInfo::exists(capture));
  QFile::remove(capture);
}

TEST(CaptureForm, ACopyThatFailsIsToldNotReportedAsSaved) {
  TScopedDialogs dialogs;
  FakeGrabber grabber;
  TCaptureForm form(grabber);
  form.show();
  test::Named<QPushButton>(&form, "spSkinButton2")->click();
  // A "folder" that is a file: nothing can be written into it.
  const QString notAFolder = test::NewFolder("file") + "/plain";
  QFile plain(notAFolder);
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  dialogs.script.folderAnswers.push_back(notAFolder);
  test::Named<QPushButton>(&form, "spSkinButton3")->click();
  ASSERT_EQ(dialogs.script.Messages().size(), 1);
  EXPECT_TRUE(dialogs.script.Messages()[0].startsWith("다음 파일을 저장하지 못했습니다."));
  // The failure message names the capture that could not be copied.
  EXPECT_TRUE(dialogs.script.Messages()[0].contains(QFileInfo(form.CapturedFiles()[0]).fileName()));
}

// The scripted answers are No, then Yes. The first press of the end button leaves the form open;
// the second accepts it. The question offers Yes/No buttons.
TEST(CaptureForm, LeavingAsksFirst) {
  TScopedDialogs dialogs;
  FakeGrabber grabber;
  TCaptureForm form(grabber);
  form.show();
  dialogs.script.messageAnswers = {idNo, idYes};
  test::Named<QPushButton>(&form, "spSkinButton4")->click();
  EXPECT_TRUE(form.isVisible());
  test::Named<QPushButton>(&form, "spSkinButton4")->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  ASSERT_EQ(dialogs.script.shown.size(), 2u);
  EXPECT_EQ(dialogs.script.shown[0].text, "캡쳐작업을 종료하고 편집화면으로 되돌아 가시겠습니까 ?");
  EXPECT_EQ(dialogs.script.shown[0].buttons, TMsgButtons::YesNo);
}

}  // namespace
