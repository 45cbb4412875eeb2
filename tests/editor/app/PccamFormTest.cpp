/*
 * Drives the webcam capture dialog against FakeCamera, an ICameraSource whose devices, start
 * failures and frame each test sets, while TScopedDialogs records every message the form shows.
 * Controls are reached by object name and some slots are called directly, so countdown ticks and
 * grabs run without real time or hardware. The tests cover the four-tick countdown and grab,
 * saving the photo and handing it over on OK, refusals when nothing is grabbed, the save fails or
 * the camera will not start, and how the device menu follows plugging. The last test adds a webcam
 * photo to a full basket and checks that deleting the main window removes its file.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

#include "Bitmap32.h"
#include "CameraSource.h"
#include "Dialogs.h"
#include "PictureFile.h"
#include "EditorWindows.h"
#include "ZantTestSupport.h"
#include "frmBasket.h"
#include "frmMainUI.h"
#include "frmPCCam.h"
#include "uFiles.h"
#include "MainWindowParts.h"
#include "NamedControl.h"

using namespace zant;
using namespace zant::editor;
using test_parts::Part;

namespace {

// Cameras that exist only in the test: a list of devices and one frame to give.
class FakeCamera : public ICameraSource {
 public:
  // Returned by value, so a later Plug does not change a list the form already holds.
  std::vector<TCameraDevice> Devices() const override { return devices; }
  // Only an id in the current device list connects; each success is appended to connects, so a
  // test can count reconnections as well as see the current device.
  bool Connect(const QByteArray& id) override {
    for (const auto& d : devices)
      if (d.Id == id) {
        connected = id;
        connects << id;
        return true;
      }
    return false;
  }
  QByteArray ConnectedId() const override { return connected; }
  // The assignment makes running follow the result, so a failed start also clears a running state;
  // starting needs a connected id and startFails unset.
  bool Start() override { return running = !connected.isEmpty() && !startFails; }
  void Stop() override { running = false; }
  bool Running() const override { return running; }
  // A stopped camera gives a null image, so a frame is seen only between Start and Stop.
  QImage CurrentFrame() const override { return running ? frame : QImage(); }
  // Replaces the list and emits DevicesChanged, the signal on which the form rebuilds its device
  // menu and picks a camera.
  void Plug(std::vector<TCameraDevice> now) {
    devices = std::move(now);
    emit DevicesChanged();
  }

  // Two devices by default, so a new form finds a camera; tests clear the list to have none.
  std::vector<TCameraDevice> devices{{"cam0", "Front camera"}, {"cam1", "USB camera"}};
  QByteArray connected;
  QList<QByteArray> connects;
  bool running = false;
  bool startFails = false;  // a camera another program holds
  // A 64 x 48 solid frame; that size is what the tests expect from Grabbed, from the handed-over
  // picture and from the saved file.
  QImage frame = [] {
    QImage i(64, 48, QImage::Format_RGB32);
    i.fill(QColor(200, 40, 40));
    return i;
  }();
};

// Texts of the countdown labels not hidden, in panel order; isHidden reports only explicit hiding,
// so this works whether or not the window is on screen.
QStringList VisibleSigns(const TPccamForm& form) {
  QStringList shown;
  for (const char* name : {"pnlSnapDesign_1", "pnlSnapDesign_2", "pnlSnapDesign_3", "pnlSnapDesign_4"})
    if (const QLabel* sign = test::Named<QLabel>(&form, name); !sign->isHidden()) shown << sign->text();
  return shown;
}

// The timer slot is called directly instead of waiting a second per tick; a second round checks
// that another capture starts again from no signs.
TEST(PccamForm, CountdownShowsOneTwoThreeAndGrabsOnTheFourthTickEveryTime) {
  TScopedDialogs dialogs;
  FakeCamera camera;
  TPccamForm form(camera);
  form.show();
  EXPECT_EQ(test::Named<QTimer>(&form, "After5Timer")->interval(), 1000);
  for (int round = 0; round < 2; ++round) {
    test::Named<QPushButton>(&form, "btnCam5Capture")->click();
    EXPECT_TRUE(test::Named<QTimer>(&form, "After5Timer")->isActive());
    EXPECT_FALSE(test::Named<QPushButton>(&form, "btnCam5Capture")->isEnabled());
    EXPECT_TRUE(VisibleSigns(form).isEmpty());
    const QStringList expected[] = {{"1"}, {"1", "2"}, {"1", "2", "3"}};
    for (const QStringList& signs : expected) {
      form.After5TimerTimer();
      EXPECT_EQ(VisibleSigns(form), signs) << round;
      // In round 0 nothing may be captured before the fourth tick; in round 1 Captured is still
      // true from round 0, so only round 0 is checked.
      EXPECT_FALSE(form.Captured() && round == 0);
    }
    form.After5TimerTimer();
    EXPECT_FALSE(test::Named<QTimer>(&form, "After5Timer")->isActive());
    EXPECT_TRUE(form.Captured());
    EXPECT_EQ(form.Grabbed().size(), QSize(64, 48));
    EXPECT_FALSE(camera.running);  // the grab stops the camera on the frame it kept
    EXPECT_TRUE(test::Named<QPushButton>(&form, "btnCam5Capture")->isEnabled());
    EXPECT_FALSE(test::Named<QLabel>(&form, "ImgBackCam")->isHidden());
    EXPECT_TRUE(test::Named<QLabel>(&form, "VideoWindow")->isHidden());
    // The signs are cleared later, not at the grab itself, so the test waits for them up to the
    // hang limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return VisibleSigns(form).isEmpty(); }, zant::test::kHangMs));
  }
}

TEST(PccamForm, OkKeepsThePhotoPrivatelyAndHandsItOver) {
  TScopedDialogs dialogs;
  FakeCamera camera;
  TPccamForm form(camera);
  form.show();
  QString handed;
  QSize handedSize;
  // Replaces the hand-over to the main window; returning true accepts the photo, and the callback
  // records the file and picture size it was given.
  form.SetAddPhoto([&](const TBitmap32& picture, const QString& file) {
    handed = file;
    handedSize = QSize(picture.Width(), picture.Height());
    return true;
  });
  // Preview then GrabFrame give a picture at once, without the countdown.
  form.btnCamPreviewClick();
  form.GrabFrame();
  test::Named<QPushButton>(&form, "btnOk")->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_TRUE(dialogs.script.shown.empty());
  ASSERT_FALSE(handed.isEmpty());
  EXPECT_EQ(handed, form.SavedFile());
  EXPECT_EQ(handedSize, QSize(64, 48));
  EXPECT_TRUE(QFileInfo(handed).fileName().startsWith("ZantSave_"));
  EXPECT_TRUE(handed.startsWith(GetTempFolder()));
  EXPECT_FALSE(handed.startsWith(GetMyDocumentsFolder()));
  // Not a working copy, which editing the photo would overwrite or delete.
  EXPECT_FALSE(IsAutoSaveTempFile(handed));
  int32_t w = 0, h = 0;
  EXPECT_TRUE(ReadPictureSize(handed, w, h));
  EXPECT_EQ(QSize(w, h), QSize(64, 48));
  QFile::remove(handed);
}

// Three ways OK must not accept: nothing grabbed, a grab from a camera with no frame, and a save
// that fails.
TEST(PccamForm, NothingGrabbedOrNotSavedNeverEndsWithOk) {
  {
    TScopedDialogs dialogs;
    FakeCamera camera;
    TPccamForm form(camera);
    test::Named<QPushButton>(&form, "btnOk")->click();
    EXPECT_EQ(dialogs.script.Messages(), QStringList{"캡처된 이미지가 없습니다."});
    EXPECT_EQ(form.result(), QDialog::Rejected);
  }
  {
    // A grab from a camera that gave no frame yet holds no picture either.
    TScopedDialogs dialogs;
    FakeCamera camera;
    camera.frame = QImage();
    TPccamForm form(camera);
    form.show();
    form.GrabFrame();
    test::Named<QPushButton>(&form, "btnOk")->click();
    EXPECT_EQ(dialogs.script.Messages(), QStringList{"캡처된 이미지가 없습니다."});
  }
  {
    // The photo's folder cannot be made: the save fails, is told, and the window stays.
    TScopedDialogs dialogs;
    // A plain file named camera stands where the photo folder would be made, so saving fails;
    // removeRecursively first clears a real folder left by earlier runs, and the file is removed
    // after the click.
    const QString blocker = GetTempFolder() + "camera";
    QDir(blocker).removeRecursively();
    QFile block(blocker);
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    block.close();
    FakeCamera camera;
    TPccamForm form(camera);
    form.show();
    bool handed = false;
    form.SetAddPhoto([&](const TBitmap32&, const QString&) { return handed = true; });
    form.GrabFrame();
    test::Named<QPushButton>(&form, "btnOk")->click();
    QFile::remove(blocker);
    EXPECT_FALSE(handed);
    ASSERT_EQ(dialogs.script.shown.size(), 1u);
    EXPECT_TRUE(dialogs.script.shown[0].text.startsWith("사진을 저장하지 못했습니다."));
    EXPECT_NE(form.result(), QDialog::Accepted);
  }
}

// A camera that will not switch on is told each time the user asks for it, by choosing
// it or by asking for the preview.
TEST(PccamForm, ACameraThatWillNotStartIsTold) {
  // Each entry is one way of asking for the camera; every pass gets its own form, camera and
  // message record.
  const std::vector<std::pair<const char*, std::function<void(TPccamForm&)>>> asks = {
      {"choosing it", [](TPccamForm& form) { form.SelectDevice("cam1"); }},
      {"the preview", [](TPccamForm& form) { test::Named<QPushButton>(&form, "btnCamPreview")->click(); }},
  };
  for (const auto& [name, ask] : asks) {
    SCOPED_TRACE(name);
    TScopedDialogs dialogs;
    FakeCamera camera;
    TPccamForm form(camera);
    form.show();
    // Set after show, so opening the form connects normally and only the later ask fails; before
    // excludes any messages shown while opening.
    camera.startFails = true;
    const size_t before = dialogs.script.Messages().size();
    ask(form);
    ASSERT_EQ(dialogs.script.Messages().size(), before + 1);
    EXPECT_EQ(dialogs.script.Messages().back(), QStringLiteral("카메라를 켤 수 없습니다."));
  }
}

// Without a camera that runs, "3초후 캡쳐" starts no countdown and the user hears why.
TEST(PccamForm, ACaptureWithoutARunningCameraSaysWhy) {
  // Each row gives a way the camera is missing and the one message expected for it.
  const struct {
    const char* name;
    bool devices, startFails;
    QString told;
  } rows[] = {{"no camera", false, false, "연결된 카메라가 없습니다."},
              {"held by another program", true, true, "카메라를 켤 수 없습니다."}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TScopedDialogs dialogs;
    FakeCamera camera;
    if (!row.devices) camera.devices.clear();
    camera.startFails = row.startFails;
    TPccamForm form(camera);
    form.show();
    // Drops messages shown while opening, so only the capture's message is compared.
    dialogs.script.shown.clear();
    test::Named<QPushButton>(&form, "btnCam5Capture")->click();
    EXPECT_EQ(dialogs.script.Messages(), QStringList{row.told});
    EXPECT_FALSE(test::Named<QTimer>(&form, "After5Timer")->isActive());
    EXPECT_TRUE(test::Named<QPushButton>(&form, "btnCam5Capture")->isEnabled());
  }
}

TEST(PccamForm, DeviceMenuFollowsPluggingAndKeepsTheChosenCamera) {
  TScopedDialogs dialogs;
  FakeCamera camera;
  camera.devices.clear();
  TPccamForm form(camera);
  form.show();
  // With no devices the menu holds a single placeholder entry and the driver label is shown.
  ASSERT_EQ(test::Named<QMenu>(&form, "pmuDevice")->actions().size(), 1);
  EXPECT_EQ(test::Named<QMenu>(&form, "pmuDevice")->actions()[0]->text(), "Not Found Device");
  EXPECT_FALSE(test::Named<QLabel>(&form, "lblNotFoundDriver")->isHidden());

  camera.Plug({{"cam0", "Front camera"}, {"cam1", "USB camera"}});
  EXPECT_TRUE(test::Named<QLabel>(&form, "lblNotFoundDriver")->isHidden());
  // Plugging cameras in connects the first one without any choice by the user.
  EXPECT_EQ(camera.connected, "cam0");
  test::Named<QMenu>(&form, "pmuDevice")->actions()[1]->trigger();
  EXPECT_EQ(camera.connected, "cam1");
  EXPECT_TRUE(test::Named<QMenu>(&form, "pmuDevice")->actions()[1]->isChecked());

  // Another camera comes and the window is activated again: the chosen one stays.
  camera.Plug({{"cam0", "Front camera"}, {"cam1", "USB camera"}, {"cam2", "Third"}});
  // Hiding and showing activates the window again; connects still holds only cam0 and cam1, so
  // nothing was reconnected.
  form.hide();
  form.show();
  EXPECT_EQ(camera.connected, "cam1");
  EXPECT_EQ(camera.connects, (QList<QByteArray>{"cam0", "cam1"}));
  // The chosen camera is pulled out: the first left takes over.
  camera.Plug({{"cam2", "Third"}});
  // cam1 is gone, so the first remaining device, cam2, is connected and is the only menu entry.
  EXPECT_EQ(camera.connected, "cam2");
  ASSERT_EQ(test::Named<QMenu>(&form, "pmuDevice")->actions().size(), 1);
  EXPECT_EQ(test::Named<QMenu>(&form, "pmuDevice")->actions()[0]->text(), "Third");
}

}  // namespace

namespace {

// Fills the basket to BasketLimit with plain pictures; a webcam photo is still taken as item
// BasketLimit + 1 and listed among the main window's temp files, while a file that does not exist
// is refused without a message.
TEST(WebcamPhoto, GoesIntoAFullBasketAndIsDeletedAtExit) {
  TScopedDialogs dialogs;
  auto* main = new TMainUIForm;
  const QString folder = test::NewFolder("cam");
  QImage small(8, 8, QImage::Format_RGB32);
  small.fill(Qt::green);
  const QString some = folder + "/some.png";
  ASSERT_TRUE(small.save(some));
  for (int i = 0; i < TBasketForm::BasketLimit; ++i) ASSERT_TRUE(Part<TBasketForm>()->AddItem(small, some));
  TBitmap32 photo(64, 48);
  const QString file = folder + "/ZantSave_120000000.jpg";
  ASSERT_TRUE(SavePicture(photo, file));
  EXPECT_TRUE(main->AddWebcamPhoto(photo, file));
  EXPECT_EQ(Part<TBasketForm>()->ItemCount(), TBasketForm::BasketLimit + 1);
  EXPECT_TRUE(main->TempFiles().contains(file));
  EXPECT_FALSE(main->AddWebcamPhoto(photo, folder + "/gone.jpg"));
  EXPECT_EQ(Part<TBasketForm>()->ItemCount(), TBasketForm::BasketLimit + 1);
  EXPECT_TRUE(dialogs.script.Messages().isEmpty());
  Part<TBasketForm>()->ClearItems();
  delete main;
  // Deleting the main window removes the photo's file.
  EXPECT_FALSE(QFileInfo::exists(file));
}

}  // namespace
