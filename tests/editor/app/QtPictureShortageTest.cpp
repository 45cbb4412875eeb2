// The editor's commands that have Qt make pictures of the photo (printing, the makers'
// pages and their previews, a webcam photo's thumbnail), walked with each large request
// refused in turn, Qt's own among them: no shortage leaves a handler, each is told in
// words for what was not done (never as an edit), and a make that failed leaves nothing
// behind in the user's folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Bitmap32.h"
#include "CameraSource.h"
#include "Dialogs.h"
#include "EditorWindows.h"
#include "LargeRequests.h"
#include "MainWindowParts.h"
#include "NamedControl.h"
#include "OutputDialogControls.h"
#include "PictureFile.h"
#include "PrinterDevice.h"
#include "ShortageWalk.h"
#include "ZantTestSupport.h"
#include "frmBasket.h"
#include "frmMainUI.h"
#include "frmPCCam.h"
#include "frmPrint.h"

using namespace zant;
using namespace zant::editor;
using test_parts::Part;
using zant::test::Named;

namespace {

const QString kShortage = QStringLiteral("메모리가 부족");
const QString kAsAnEdit = QStringLiteral("편집을 적용");
const QRegularExpression kNotMade(QStringLiteral("만들지 (못했|않았)습니다|내보내지 못해 빼고|저장이 실패"));

// A photo of a megapixel and more: every picture Qt makes of it is a large request.
TBitmap32 Photo() {
  TBitmap32 b(1200, 1000);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, Color32(uint8_t(x), uint8_t(y), uint8_t(x ^ y)));
  return b;
}

// A printer that takes every page.
class PaperPrinter : public IPrinterDevice {
 public:
  bool Ready() const override { return true; }
  int DpiX() const override { return 100; }
  int DpiY() const override { return 100; }
  QSize PhysicalPageSize() const override { return QSize(850, 1100); }
  QSize PageSize() const override { return QSize(800, 1050); }
  bool Landscape() const override { return false; }
  void SetLandscape(bool) override {}
  bool Setup(QWidget*) override { return false; }
  bool PrintPicture(const QImage& picture, const QRect&, QString*) override { return !picture.isNull(); }
};

// A camera whose frame is the photo.
class PhotoCamera : public ICameraSource {
 public:
  std::vector<TCameraDevice> Devices() const override { return {{"cam0", "Camera"}}; }
  bool Connect(const QByteArray& id) override { return (connected = id) == "cam0"; }
  QByteArray ConnectedId() const override { return connected; }
  bool Start() override { return running = true; }
  void Stop() override { running = false; }
  bool Running() const override { return running; }
  QImage CurrentFrame() const override { return running ? frame : QImage(); }
  QByteArray connected;
  bool running = false;
  QImage frame = Photo().ToQImage();
};

class QtPictureShortage : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::LargeRequestsRefused())
      GTEST_SKIP() << "the sanitizers own malloc: Qt's requests cannot be refused under them";
    TEditorWindows windows;
    windows.Print = [](const TBitmap32& canvas) {
      PaperPrinter printer;
      TPrintForm print(printer);
      print.SetPicture(canvas);
      Dialogs().ExecDialog(&print);
    };
    form = new TMainUIForm(std::move(windows));
    form->show();
    QCoreApplication::processEvents();
    folder = test::NewFolder("photos");
    ASSERT_TRUE(SavePicture(Photo(), folder + "/photo.png"));
    ASSERT_TRUE(Part<TBasketForm>()->AddFile(folder + "/photo.png"));
    dialogs.script.shown.clear();
  }
  void TearDown() override {
    if (form) {
      Part<TBasketForm>()->ClearItems();
      delete form.data();
    }
  }
  // The next modal window is handled by act; a shortage that leaves one of its handlers
  // fails the test there, where a real window would end the program.
  void Answer(std::function<int(QDialog&)> act) {
    dialogs.script.dialogHandlers.push_back([act = std::move(act)](QDialog* d) {
      int result = QDialog::Rejected;
      try {
        result = act(*d);
      } catch (const std::bad_alloc&) {
        ADD_FAILURE() << "a shortage left a handler of " << d->objectName().toStdString();
      }
      return result;
    });
  }
  // The output page's maker run into out, as the user does from the basket's menu.
  void Make(const char* action, const char* saveName, const QString& out) {
    Answer([saveName, out](QDialog& d) {
      Named<QLineEdit>(&d, saveName)->setText(out);
      test_dialog::ClickOk(d);
      return int(QDialog::Rejected);
    });
    Named<QAction>(Part<TBasketForm>(), action)->trigger();
  }

  TScopedDialogs dialogs;
  QPointer<TMainUIForm> form;
  QString folder;
};

}  // namespace

TEST_F(QtPictureShortage, EachIsToldAsWhatWasNotDoneAndLeavesNothingBehind) {
  const QString made = test::NewFolder("made");
  PhotoCamera camera;
  const struct {
    const char* name;
    std::function<void()> command;
    QRegularExpression told;  // what a told shortage says was not done
  } rows[] = {
      {"print",
       [&] {
         Answer([](QDialog& d) {
           Named<QPushButton>(&d, "btnPrint")->click();
           return d.result();
         });
         Named<QAction>(form, "actPrintFile")->trigger();
       },
       QRegularExpression(QStringLiteral("인쇄하지 못했습니다"))},
      // A maker says its file was not made, or that a photo was left out of it.
      {"Html pages", [&] { Make("actSaveToHtmlColor", "edtHtmlSavePath", made); }, kNotMade},
      {"animated GIF", [&] { Make("actSaveAnimationGif", "edtGifSaveName", made + "/a.gif"); }, kNotMade},
      {"PDF", [&] { Make("actSavePdf", "edtPdfSaveName", made + "/a.pdf"); }, kNotMade},
      {"webcam photo",
       [&] {
         TPccamForm cam(camera);
         cam.SetAddPhoto([&](const TBitmap32& picture, const QString& file) {
           return form->AddWebcamPhoto(picture, file);
         });
         cam.show();
         cam.btnCamPreviewClick();
         cam.GrabFrame();
         Named<QPushButton>(&cam, "btnOk")->click();
       },
       QRegularExpression(QStringLiteral("사진을 저장하지 못했습니다"))},
  };
  for (const auto& row : rows) {
    int told = 0;
    int items = 0;
    QStringList madeBefore;
    const size_t blocks = test::RefuseEachBlockInTurn(
        row.name,
        [&] {
          QCoreApplication::processEvents();
          items = Part<TBasketForm>()->ItemCount();
          madeBefore = QDir(made).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
          dialogs.script.shown.clear();
        },
        [&] {
          row.command();
          dialogs.script.dialogHandlers.clear();
        },
        [&](size_t nth) {
          QCoreApplication::processEvents();
          const QString said = dialogs.script.Messages().join('\n');
          SCOPED_TRACE(std::string(row.name) + ", request " + std::to_string(nth) + " refused: " + said.toStdString());
          EXPECT_FALSE(said.contains(kAsAnEdit));
          // A staging folder or a half-made file of a failed make is gone with it.
          for (const QString& entry : QDir(made).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            EXPECT_FALSE(entry.startsWith('.')) << entry.toStdString();
          if (!said.contains(kShortage)) return;
          ++told;
          EXPECT_TRUE(said.contains(row.told)) << row.told.pattern().toStdString();
          // What was not made left nothing: no page, no webcam photo in the basket.
          EXPECT_EQ(QDir(made).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), madeBefore);
          EXPECT_EQ(Part<TBasketForm>()->ItemCount(), items);
        });
    EXPECT_GT(blocks, 0u) << row.name;
    EXPECT_GT(told, 0) << row.name << ": no shortage was told";
    QDir(made).removeRecursively();
    QDir().mkpath(made);
  }
}
