// The batch editor's windows on the offscreen platform, answered by the scripted dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "BatchFixtures.h"
#include "NoRoomForThreads.h"
#include "DeadControls.h"
#include "Dialogs.h"
#include "IniFile.h"
#include "PictureFile.h"
#include "ScreenFit.h"
#include "dlg_ComboBoxEx.h"
#include "dlg_ZTFrameDisplay.h"
#include "uFiles.h"
#include "frmBatch.h"
#include "frmLogoPreview.h"
#include "frmRawFile.h"
#include "ImageView.h"
#include "LargeMemoryLimit.h"
#include "uBatchSettings.h"
#include "uPhotoWorksToZFrame.h"

namespace zant::batch {
namespace {

using test::WritePhoto;

// The form's control of that name; a failure when it has none.
template <typename T>
T* Ctl(const QObject& form, const char* name) {
  T* w = form.findChild<T*>(QString::fromLatin1(name));
  if (!w) ADD_FAILURE() << "no control " << name;
  return w;
}

// Waits (processing events) until done() holds; false when that is taken for a hang.
template <typename F>
bool WaitFor(F done) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > zant::test::kHangMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

class BatchFormTest : public ::testing::Test {
 protected:
  void SetUp() override { QFile::remove(BatchSettingsFileName()); }
  TScopedDialogs dialogs;
};

TEST_F(BatchFormTest, FirstStartSavesBesideTheSourceAndHasNoTarget) {
  TBatchForm form;
  EXPECT_TRUE(Ctl<QRadioButton>(form, "ckboxSavePath_Same")->isChecked());
  EXPECT_EQ(Ctl<QLineEdit>(form, "edtSavePath_Target")->text(), "");
  EXPECT_EQ(form.windowTitle(), "일괄 편집기 (Zant Batch Editor) - version 1.0.0.10");
  EXPECT_TRUE(Ctl<QPushButton>(form, "btnCancelWork")->isHidden());
}

TEST_F(BatchFormTest, FormatPageNamesFollowTheFormatAndThePrefix) {
  const QString dir = test::NewFolder() + "/";
  const QString src = WritePhoto(dir, "photo.bmp", 8, 8);
  TBatchForm form;
  form.AddFiles({src});
  Ctl<QComboBox>(form, "cbxFormat_Format")->setCurrentText("GIF");
  form.cbxFormat_FormatChange();
  EXPECT_EQ(form.FileList().FFileList[0].FDstName, "photo.GIF");
  EXPECT_EQ(Ctl<QComboBox>(form, "cbxFormat_Bit")->currentText(), "8");
  Ctl<QCheckBox>(form, "ckboxSaveAddString")->setChecked(true);
  form.ckboxSaveAddStringClick();
  EXPECT_EQ(form.FileList().FFileList[0].FDstName, "변환_photo.GIF");
  Ctl<QPushButton>(form, "btnMenu_1")->click();  // another page keeps the source name, and saves below it again
  EXPECT_EQ(form.FileList().FFileList[0].FDstName, "변환_photo.bmp");
  EXPECT_TRUE(Ctl<QRadioButton>(form, "ckboxSavePath_Sub")->isChecked());
  EXPECT_EQ(Ctl<QComboBox>(form, "cbxQuestionDuplicate")->currentIndex(), 0);
  form.AddFiles({src});
  EXPECT_EQ(dialogs.script.Messages().last(), "1 개의 파일은 이미 추가되어 있어서 제외 되었습니다.");
}

TEST_F(BatchFormTest, ResizePageTakesTheSizeOfTheOnlyPhotoAndKeepsProportions) {
  const QString dir = test::NewFolder() + "/";
  const QString src = WritePhoto(dir, "wide.png", 300, 200);
  TBatchForm form;
  Ctl<QPushButton>(form, "btnMenu_1")->click();
  form.AddFiles({src});
  EXPECT_EQ(Ctl<QLineEdit>(form, "ckboxSizePixelWidth")->text(), "300");
  EXPECT_EQ(Ctl<QLineEdit>(form, "ckboxSizePixelHeight")->text(), "200");
  Ctl<QLineEdit>(form, "ckboxSizePixelWidth")->setText("150");
  form.ckboxSizePixelWidthKeyUp(1);
  EXPECT_EQ(Ctl<QLineEdit>(form, "ckboxSizePixelHeight")->text(), "100");
}

// A panorama wider than the four digits a user may type fills the size fields whole;
// typing stays limited to four digits and the other side follows in proportion; the
// job writes the size shown.
TEST_F(BatchFormTest, APanoramaFillsTheSizeFieldsWhole) {
  const QString dir = test::NewFolder() + "/";
  TBatchForm form;
  Ctl<QPushButton>(form, "btnMenu_1")->click();
  form.AddFiles({WritePhoto(dir, "pano.jpg", 12000, 300)});
  QLineEdit* width = Ctl<QLineEdit>(form, "ckboxSizePixelWidth");
  QLineEdit* height = Ctl<QLineEdit>(form, "ckboxSizePixelHeight");
  EXPECT_EQ(width->text(), "12000");
  EXPECT_EQ(height->text(), "300");
  Ctl<QRadioButton>(form, "ckboxSizePixel")->click();
  width->selectAll();
  QTest::keyClicks(width, "24005");
  EXPECT_EQ(width->text(), "2400");
  EXPECT_EQ(height->text(), "60");
  Ctl<QLineEdit>(form, "edtSavePath_Sub")->setText("out");
  Ctl<QRadioButton>(form, "ckboxSavePath_Sub")->click();
  Ctl<QPushButton>(form, "btnStartWork")->click();
  ASSERT_TRUE(WaitFor([&] { return !form.Running(); }));
  EXPECT_EQ(test::Identify("%w %h", dir + "out/pano.jpg"), "2400 60") << dialogs.script.Messages().last().toStdString();
}

// With "크기에 비례" on, a size typed for one photo never changes another photo's
// proportions: each is fitted into the size.
TEST_F(BatchFormTest, KeepingProportionsFitsEveryPhotoIntoTheSize) {
  const QString dir = test::NewFolder() + "/";
  TBatchForm form;
  Ctl<QPushButton>(form, "btnMenu_1")->click();
  form.AddFiles({WritePhoto(dir, "square.png", 300, 300)});
  Ctl<QRadioButton>(form, "ckboxSizePixel")->click();
  QLineEdit* width = Ctl<QLineEdit>(form, "ckboxSizePixelWidth");
  width->selectAll();
  QTest::keyClicks(width, "100");
  ASSERT_EQ(Ctl<QLineEdit>(form, "ckboxSizePixelHeight")->text(), "100");
  form.AddFiles({WritePhoto(dir, "wide.png", 400, 100), WritePhoto(dir, "tall.png", 50, 200)});
  Ctl<QLineEdit>(form, "edtSavePath_Sub")->setText("out");
  Ctl<QRadioButton>(form, "ckboxSavePath_Sub")->click();
  Ctl<QPushButton>(form, "btnStartWork")->click();
  ASSERT_TRUE(WaitFor([&] { return !form.Running(); }));
  EXPECT_EQ(test::Identify("%w %h", dir + "out/square.png"), "100 100");
  EXPECT_EQ(test::Identify("%w %h", dir + "out/wide.png"), "100 25");
  EXPECT_EQ(test::Identify("%w %h", dir + "out/tall.png"), "25 100");
}

struct ValidateCase {
  const char* name;
  int place;            // 0 same, 1 sub, 2 target
  const char* sub;
  bool withTarget;
  bool twoFolders;      // photos of the same name from two folders
  bool deleteSources;
  const char* message;  // expected message, "" for none
  bool ok;
};

class ValidateJobTable : public BatchFormTest, public ::testing::WithParamInterface<ValidateCase> {};

TEST_P(ValidateJobTable, RefusesWhatCannotBeWritten) {
  const ValidateCase& c = GetParam();
  const QString dir = test::NewFolder() + "/";
  QDir().mkpath(dir + "a");
  QDir().mkpath(dir + "b");
  TBatchForm form;
  Ctl<QPushButton>(form, "btnMenu_7")->click();
  form.AddFiles({WritePhoto(dir + "a/", "x.jpg", 4, 4)});
  if (c.twoFolders) form.AddFiles({WritePhoto(dir + "b/", "x.jpg", 4, 4)});
  Ctl<QLineEdit>(form, "edtSavePath_Sub")->setText(c.sub);
  Ctl<QLineEdit>(form, "edtSavePath_Target")->setText(c.withTarget ? dir + "out" : "");
  (c.place == 0 ? Ctl<QRadioButton>(form, "ckboxSavePath_Same") : c.place == 1 ? Ctl<QRadioButton>(form, "ckboxSavePath_Sub") : Ctl<QRadioButton>(form, "ckboxSavePath_Target"))
      ->click();
  Ctl<QCheckBox>(form, "ckboxSavedDelete")->setChecked(c.deleteSources);
  dialogs.script.messageAnswers.push_back(idNo);
  dialogs.script.shown.clear();
  EXPECT_EQ(form.ValidateJob(), c.ok) << c.name;
  const QStringList shown = dialogs.script.Messages();
  if (QString(c.message).isEmpty()) {
    EXPECT_TRUE(shown.isEmpty()) << c.name;
  } else {
    ASSERT_FALSE(shown.isEmpty()) << c.name;
    EXPECT_TRUE(shown.last().startsWith(QString::fromUtf8(c.message))) << c.name << " " << shown.last().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ValidateJobTable,
    ::testing::Values(
        ValidateCase{"sub-folder", 1, "small", false, false, false, "", true},
        ValidateCase{"empty sub-folder", 1, " ", false, false, false, "폴더이름을 입력하십시오.", false},
        ValidateCase{"sub-folder leaving the folder", 1, "../up", false, false, false,
                     "폴더이름에 특수문자가 있는지 확인하십시오.", false},
        // A good name that cannot become a folder (here a file of that name is there; a
        // read-only folder alike) says why, not that the name has odd characters.
        ValidateCase{"sub-folder that cannot be made", 1, "x.jpg", false, false, false,
                     "저장할 폴더를 만들 수 없습니다.\n저장할 곳의 경로에 폴더 대신 파일이 있습니다.", false},
        ValidateCase{"no target", 2, "", false, false, false, "지정된 폴더를 선택해 주십시오.", false},
        ValidateCase{"two folders into one target", 2, "", true, true, false, "같은 이름으로 저장되는 파일이 있습니다.",
                     false},
        ValidateCase{"delete answered No", 0, "", false, false, true, "(주의) 변환후 원본파일 삭제", false}));

// The sub-folder name starts as a request to type one: starting without a name says so
// and makes no folder called by the request; the file keeps the request as it always had.
TEST_F(BatchFormTest, AnUntouchedSubFolderNameIsARequestNotAName) {
  const QString dir = test::NewFolder() + "/";
  {
    TBatchForm form;
    EXPECT_TRUE(Ctl<QLineEdit>(form, "edtSavePath_Sub")->text().isEmpty());
    EXPECT_EQ(Ctl<QLineEdit>(form, "edtSavePath_Sub")->placeholderText(), "폴더이름을 입력하세요.");
    form.AddFiles({WritePhoto(dir, "a.jpg", 4, 4)});
    Ctl<QRadioButton>(form, "ckboxSavePath_Sub")->click();
    Ctl<QPushButton>(form, "btnStartWork")->click();
    EXPECT_FALSE(form.Running());
    EXPECT_EQ(dialogs.script.Messages().last(), "폴더이름을 입력하십시오.");
    EXPECT_TRUE(QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    form.close();
  }
  EXPECT_EQ(LoadBatchSettings(BatchSettingsFileName()).PathSub, "폴더이름을 입력하세요.");
  TBatchForm again;
  EXPECT_TRUE(Ctl<QLineEdit>(again, "edtSavePath_Sub")->text().isEmpty());
}

// A job refused after its sub-folder name passed leaves no empty folder behind: neither
// a later check nor the user's No to deleting the sources.
TEST_F(BatchFormTest, ARefusedJobLeavesNoSubFolder) {
  struct {
    const char* name;
    int page;
    void (*setup)(TBatchForm& form);
    const char* message;
  } const cases[] = {
      {"resize size not given", 1,
       [](TBatchForm& form) {
         Ctl<QRadioButton>(form, "ckboxSizePixel")->click();
         Ctl<QLineEdit>(form, "ckboxSizePixelWidth")->setText("0");
       },
       "올바른 Pixel 값을 입력해 주십시오."},
      {"no background chosen", 6, [](TBatchForm&) {}, "배경파일을 선택해 주십시오."},
      {"delete answered No", 7, [](TBatchForm& form) { Ctl<QCheckBox>(form, "ckboxSavedDelete")->setChecked(true); },
       "(주의) 변환후 원본파일 삭제"},
  };
  const QString borders = GetContentFolder(kBordersPath);
  QDir(borders).removeRecursively();
  for (const auto& c : cases) {
    const QString dir = test::NewFolder() + "/";
    TBatchForm form;
    Ctl<QPushButton>(form, QStringLiteral("btnMenu_%1").arg(c.page).toLatin1().constData())->click();
    form.AddFiles({WritePhoto(dir, "a.jpg", 4, 4)});
    Ctl<QLineEdit>(form, "edtSavePath_Sub")->setText("out");
    Ctl<QRadioButton>(form, "ckboxSavePath_Sub")->click();
    c.setup(form);
    dialogs.script.messageAnswers.push_back(idNo);
    EXPECT_FALSE(form.ValidateJob()) << c.name;
    EXPECT_TRUE(dialogs.script.Messages().last().startsWith(QString::fromUtf8(c.message)))
        << c.name << ": " << dialogs.script.Messages().last().toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir + "out")) << c.name;
  }
}

// Asks the question about the running job in a real box over the window, as the desktop
// does, and notes whether the box had to be closed for want of an answer: the job's end
// closes it, however long the job takes; the box's own timer only turns a hang into a
// failure.
class TLiveRunQuestion : public TScriptedDialogs {
 public:
  QString question;
  bool unanswered = false;
  int MessageBox(QWidget* parent, const QString& text, const QString& caption, TMsgButtons buttons,
                 TMsgIcon icon) override {
    if (text != question) return TScriptedDialogs::MessageBox(parent, text, caption, buttons, icon);
    shown.push_back({"message", caption, text, buttons, icon});
    QMessageBox box(parent);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    QTimer::singleShot(zant::test::kHangMs, &box, [&] {
      unanswered = true;
      box.done(QMessageBox::Yes);
    });
    return box.exec() == QMessageBox::Yes ? idYes : idNo;
  }
};

// A question about the running job that is still up when a short job ends goes with the
// job's end, which is shown instead; the window stays as it was.
TEST(BatchRunQuestion, GoesWhenTheJobEndsFirst) {
  for (const char* button : {"btnCancelWork", "btnClose"}) {
    QFile::remove(BatchSettingsFileName());
    TLiveRunQuestion live;
    live.question = QString::fromLatin1(button) == "btnClose" ? "변경작업중입니다. 프로그램을 종료 하시겠습니까 ?"
                                                               : "변경작업중입니다. 변경작업을 취소 하시겠습니까 ?";
    SetDialogs(&live);
    const QString dir = test::NewFolder() + "/";
    {
      TBatchForm form;
      form.show();
      Ctl<QPushButton>(form, "btnMenu_7")->click();
      for (int i = 0; i < 5; ++i) form.AddFiles({WritePhoto(dir, QStringLiteral("p%1.png").arg(i), 32, 32)});
      Ctl<QLineEdit>(form, "edtSavePath_Sub")->setText("out");
      Ctl<QRadioButton>(form, "ckboxSavePath_Sub")->click();
      Ctl<QPushButton>(form, "btnStartWork")->click();
      ASSERT_TRUE(form.Running()) << button;
      Ctl<QPushButton>(form, button)->click();  // the job ends while the question is up
      EXPECT_FALSE(live.unanswered) << button;
      ASSERT_TRUE(WaitFor([&] { return !form.Running(); })) << button;
      EXPECT_TRUE(live.Messages().last().startsWith("필터적용 작업이 완료 되었습니다.")) << button;
      EXPECT_TRUE(form.isVisible()) << button;
      EXPECT_TRUE(form.findChildren<QMessageBox*>().isEmpty()) << button;
      form.hide();
    }
    SetDialogs(nullptr);
  }
}

// A folder without a photo to list says so instead of adding nothing without a word.
TEST_F(BatchFormTest, AFolderWithoutPhotosSaysSo) {
  const QString dir = test::NewFolder() + "/";
  zant::test::WriteBytes(dir + "notes.txt", QByteArray());
  TBatchForm form;
  dialogs.script.folderAnswers.push_back(dir);
  Ctl<QPushButton>(form, "btnOpenFolder")->click();
  EXPECT_EQ(form.FileList().Count(), 0);
  ASSERT_FALSE(dialogs.script.Messages().isEmpty());
  EXPECT_EQ(dialogs.script.Messages().last(), "선택한 폴더에 추가할 사진 파일이 없습니다.\n\n" + dir);
}

// The format job beside the sources writes over them under their own names, whatever
// the letter case of their extension, rather than doubling every photo.
TEST_F(BatchFormTest, TheFormatJobBesideTheSourcesChangesThem) {
  const QString dir = test::NewFolder() + "/";
  TBatchForm form;
  form.AddFiles({WritePhoto(dir, "a.jpg", 8, 8), WritePhoto(dir, "b.JPEG", 8, 8), WritePhoto(dir, "c.png", 8, 8)});
  Ctl<QComboBox>(form, "cbxFormat_Format")->setCurrentText("JPG");
  form.cbxFormat_FormatChange();
  Ctl<QRadioButton>(form, "ckboxSavePath_Same")->click();
  Ctl<QComboBox>(form, "cbxQuestionDuplicate")->setCurrentIndex(int(TDupRule::Overwrite));
  QStringList names;
  for (const TFileNameList& item : form.FileList().FFileList) names << item.FDstName;
  EXPECT_EQ(names, QStringList({"a.jpg", "b.JPEG", "c.JPG"}));
  Ctl<QPushButton>(form, "btnStartWork")->click();
  ASSERT_TRUE(WaitFor([&] { return !form.Running(); }));
  EXPECT_TRUE(dialogs.script.Messages().last().contains("변경 3개")) << dialogs.script.Messages().last().toStdString();
  EXPECT_EQ(QDir(dir).entryList(QDir::Files, QDir::Name), QStringList({"a.jpg", "b.JPEG", "c.JPG", "c.png"}));
}

TEST_F(BatchFormTest, AnEmptyListIsRefused) {
  TBatchForm form;
  EXPECT_FALSE(form.ValidateJob());
  EXPECT_EQ(dialogs.script.Messages().last(), "변경할 파일을 추가 하십시오.");
}

TEST_F(BatchFormTest, IdleRunningIdleWithAWorkerThatFails) {
  const QString dir = test::NewFolder() + "/";
  QFile bad(dir + "broken.jpg");
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("garbage");
  bad.close();
  TBatchForm form;
  Ctl<QPushButton>(form, "btnMenu_7")->click();
  form.AddFiles({dir + "broken.jpg", WritePhoto(dir, "good.jpg", 8, 8)});
  Ctl<QLineEdit>(form, "edtSavePath_Sub")->setText("out");
  Ctl<QRadioButton>(form, "ckboxSavePath_Sub")->click();
  Ctl<QPushButton>(form, "btnStartWork")->click();
  EXPECT_TRUE(form.Running());
  EXPECT_FALSE(Ctl<QPushButton>(form, "btnStartWork")->isEnabled());
  EXPECT_FALSE(Ctl<QPushButton>(form, "btnCancelWork")->isHidden());
  ASSERT_TRUE(WaitFor([&] { return !form.Running(); }));
  EXPECT_TRUE(Ctl<QPushButton>(form, "btnStartWork")->isEnabled());
  EXPECT_TRUE(Ctl<QPushButton>(form, "btnCancelWork")->isHidden());
  const QString text = dialogs.script.Messages().last();
  EXPECT_TRUE(text.startsWith("필터적용 작업이 완료 되었습니다.")) << text.toStdString();
  EXPECT_TRUE(text.contains("변경 1개, 건너뜀 0개, 실패 1개"));
  EXPECT_TRUE(text.contains("broken.jpg"));
  EXPECT_EQ(dialogs.script.shown.back().icon, TMsgIcon::Warning);  // one photo failed
  EXPECT_TRUE(QFileInfo::exists(dir + "out/good.jpg"));
}

// A damaged source changed as far as it decodes is a warning, as a damaged photo is
// wherever the suite opens one, though nothing failed.
TEST_F(BatchFormTest, ARunWithADamagedSourceEndsWithAWarning) {
  const QString dir = test::NewFolder() + "/";
  ASSERT_TRUE(QFile::copy(zant::test::DataPath("damaged/restart-markers-out-of-step.jpg"), dir + "camera.jpg"));
  TBatchForm form;
  Ctl<QPushButton>(form, "btnMenu_7")->click();
  form.AddFiles({dir + "camera.jpg"});
  Ctl<QLineEdit>(form, "edtSavePath_Sub")->setText("out");
  Ctl<QRadioButton>(form, "ckboxSavePath_Sub")->click();
  Ctl<QPushButton>(form, "btnStartWork")->click();
  ASSERT_TRUE(WaitFor([&] { return !form.Running(); }));
  ASSERT_FALSE(dialogs.script.shown.empty());
  const QString text = dialogs.script.Messages().last();
  EXPECT_TRUE(text.contains("변경 1개, 건너뜀 0개, 실패 0개")) << text.toStdString();
  EXPECT_TRUE(text.contains("읽을 수 있는 부분만 변경한 파일")) << text.toStdString();
  EXPECT_EQ(dialogs.script.shown.back().icon, TMsgIcon::Warning);
}

// A run that wrote nothing is no completion: the box is an error and says why each
// photo failed.
TEST_F(BatchFormTest, ARunThatWroteNothingEndsWithAnError) {
  const QString dir = test::NewFolder() + "/";
  zant::test::WriteBytes(dir + "notes", QByteArray());
  TBatchForm form;
  Ctl<QPushButton>(form, "btnMenu_7")->click();
  form.AddFiles({WritePhoto(dir, "a.jpg", 8, 8), WritePhoto(dir, "b.jpg", 8, 8)});
  Ctl<QLineEdit>(form, "edtSavePath_Target")->setText(dir + "notes/out");  // below a file: nothing can be written
  Ctl<QRadioButton>(form, "ckboxSavePath_Target")->click();
  Ctl<QPushButton>(form, "btnStartWork")->click();
  ASSERT_TRUE(WaitFor([&] { return !form.Running(); }));
  ASSERT_FALSE(dialogs.script.shown.empty());
  const QString text = dialogs.script.Messages().last();
  EXPECT_TRUE(text.startsWith("필터적용 작업을 하지 못했습니다.")) << text.toStdString();
  EXPECT_FALSE(text.contains("완료")) << text.toStdString();
  EXPECT_TRUE(text.contains("변경 0개, 건너뜀 0개, 실패 2개"));
  EXPECT_TRUE(text.contains("a.jpg - 저장할 폴더를 만들 수 없습니다. 저장할 곳의 경로에 폴더 대신 파일이 있습니다."))
      << text.toStdString();
  EXPECT_EQ(dialogs.script.shown.back().icon, TMsgIcon::Error);
  EXPECT_TRUE(QFileInfo(dir + "notes").isFile());
}

TEST_F(BatchFormTest, ResizeFieldsAreCheckedBeforeAnyWorkerStarts) {
  const QString dir = test::NewFolder() + "/";
  TBatchForm form;
  Ctl<QPushButton>(form, "btnMenu_1")->click();
  form.AddFiles({WritePhoto(dir, "a.png", 10, 10)});
  Ctl<QLineEdit>(form, "edtSavePath_Sub")->setText("out");
  Ctl<QRadioButton>(form, "ckboxSavePath_Sub")->click();
  Ctl<QRadioButton>(form, "ckboxSizePixel")->click();
  Ctl<QLineEdit>(form, "ckboxSizePixelWidth")->setText("0");
  Ctl<QPushButton>(form, "btnStartWork")->click();
  EXPECT_FALSE(form.Running());
  EXPECT_EQ(dialogs.script.Messages().last(), "올바른 Pixel 값을 입력해 주십시오.");
  Ctl<QRadioButton>(form, "ckboxSizeSpec")->click();
  for (const char* v : {"0", ""}) {
    Ctl<QLineEdit>(form, "ckboxSizeSpecValue")->setText(v);
    Ctl<QPushButton>(form, "btnStartWork")->click();
    EXPECT_FALSE(form.Running()) << v;
    EXPECT_EQ(dialogs.script.Messages().last(), "올바른 Pixel 값을 입력해 주십시오. (1~9999)") << v;
  }
  Ctl<QLineEdit>(form, "ckboxSizeSpecValue")->setText("10000");  // the field holds four digits at most
  EXPECT_EQ(Ctl<QLineEdit>(form, "ckboxSizeSpecValue")->text(), "1000");
}

TEST_F(BatchFormTest, RenameNeverOverwritesAndRefusesSeparators) {
  const QString dir = test::NewFolder() + "/";
  WritePhoto(dir, "DSC0001.JPG", 4, 4);
  WritePhoto(dir, "DSC0002.JPG", 4, 4);
  WritePhoto(dir, "0002.JPG", 4, 4);  // in the way of the second rename
  TBatchForm form;
  Ctl<QPushButton>(form, "btnMenu_3")->click();
  form.AddFiles({dir + "DSC0001.JPG", dir + "DSC0002.JPG"});
  Ctl<QRadioButton>(form, "ckboxChangeStr")->click();
  Ctl<QLineEdit>(form, "edtChangeSrc")->setText("../");
  form.edtFrontEndStrKeyUp();
  Ctl<QPushButton>(form, "btnStartWork")->click();
  EXPECT_TRUE(dialogs.script.Messages().last().startsWith("파일 이름에는"));
  EXPECT_TRUE(QFileInfo::exists(dir + "DSC0001.JPG"));
  Ctl<QLineEdit>(form, "edtChangeSrc")->setText("DSC");
  form.edtFrontEndStrKeyUp();
  EXPECT_EQ(form.FileList().FFileList[0].FDstName, "0001.JPG");
  Ctl<QPushButton>(form, "btnStartWork")->click();
  // The worker renames; the window is back at once and shows the run until it ends.
  EXPECT_TRUE(form.Running());
  EXPECT_FALSE(Ctl<QPushButton>(form, "btnCancelWork")->isHidden());
  EXPECT_FALSE(Ctl<QPushButton>(form, "btnStartWork")->isEnabled());
  ASSERT_TRUE(WaitFor([&] { return !form.Running(); }));
  EXPECT_TRUE(dialogs.script.Messages().last().startsWith("이름변경 작업이 완료 되었습니다."));
  EXPECT_TRUE(dialogs.script.Messages().last().contains("변경 1개, 건너뜀 0개, 실패 1개"));
  EXPECT_TRUE(QFileInfo::exists(dir + "0001.JPG"));
  EXPECT_TRUE(QFileInfo::exists(dir + "DSC0002.JPG"));  // kept: its new name was taken
  EXPECT_EQ(test::FileBytes(dir + "0002.JPG").size() > 0, true);
  EXPECT_EQ(form.FileList().FFileList[0].FSrcName, "0001.JPG");
  EXPECT_EQ(Ctl<QTreeWidget>(form, "lvFileList")->topLevelItem(0)->text(0), "0001.JPG");
  EXPECT_TRUE(Ctl<QPushButton>(form, "btnCancelWork")->isHidden());
}

// The names on the rename page are the rule's whatever changed after it was typed
// (photos added, another save place, the other rule chosen), and the run gives exactly
// those; a file the rule leaves as it is is skipped and the end box says why.
TEST_F(BatchFormTest, RenameGivesTheNamesTheRuleShowsWhateverChangedAfterIt) {
  const QString dir = test::NewFolder() + "/";
  for (const char* n : {"a.jpg", "b.jpg", "c.jpg"}) WritePhoto(dir, n, 4, 4);
  TBatchForm form;
  form.show();
  QTreeWidget* list = Ctl<QTreeWidget>(form, "lvFileList");
  const auto shown = [&] {
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i) names << list->topLevelItem(i)->text(1);
    return names;
  };
  Ctl<QPushButton>(form, "btnMenu_3")->click();
  form.AddFiles({dir + "a.jpg"});
  QTest::keyClicks(Ctl<QLineEdit>(form, "edtFrontStr"), "new_");
  EXPECT_EQ(shown(), QStringList{"new_a.jpg"});
  form.AddFiles({dir + "b.jpg"});
  EXPECT_EQ(shown(), QStringList({"new_a.jpg", "new_b.jpg"}));
  Ctl<QRadioButton>(form, "ckboxSavePath_Same")->click();
  Ctl<QCheckBox>(form, "ckboxSaveAddString")->click();  // the save prefix has no part in a rename
  EXPECT_EQ(shown(), QStringList({"new_a.jpg", "new_b.jpg"}));
  Ctl<QPushButton>(form, "btnStartWork")->click();
  ASSERT_TRUE(WaitFor([&] { return !form.Running(); }));
  EXPECT_TRUE(dialogs.script.Messages().last().contains("변경 2개, 건너뜀 0개, 실패 0개"))
      << dialogs.script.Messages().last().toStdString();
  EXPECT_TRUE(QFileInfo::exists(dir + "new_a.jpg"));
  EXPECT_TRUE(QFileInfo::exists(dir + "new_b.jpg"));

  // The other rule, chosen after the texts were typed, is the rule.
  Ctl<QLineEdit>(form, "edtChangeSrc")->setText("new_a");
  Ctl<QLineEdit>(form, "edtChangeDst")->setText("A");
  Ctl<QRadioButton>(form, "ckboxChangeStr")->click();
  form.AddFiles({dir + "c.jpg"});
  EXPECT_EQ(shown(), QStringList({"A.jpg", "new_b.jpg", "c.jpg"}));
  Ctl<QPushButton>(form, "btnStartWork")->click();
  ASSERT_TRUE(WaitFor([&] { return !form.Running(); }));
  const QString text = dialogs.script.Messages().last();
  EXPECT_TRUE(text.contains("변경 1개, 건너뜀 2개, 실패 0개")) << text.toStdString();
  EXPECT_TRUE(text.endsWith("이름을 바꾸지 않은 파일 (새 이름이 지금 이름과 같음):\nnew_b.jpg\nc.jpg")) << text.toStdString();
  EXPECT_TRUE(QFileInfo::exists(dir + "A.jpg"));
  form.hide();
}

// After a rename the list's new names are what the next run gives the files as they are
// now called, and the next run gives exactly those.
struct RenameAgainCase {
  const char* front;
  const char* back;
  const char* find;     // the replacing rule when set
  const char* replace;
  const char* first;    // the file's name after the first run
  const char* next;     // what the list then shows, and the second run gives
};
class RenameAgain : public ::testing::TestWithParam<RenameAgainCase> {};

TEST_P(RenameAgain, TheListShowsWhatTheNextRunDoes) {
  const RenameAgainCase& c = GetParam();
  TScopedDialogs dialogs;
  QFile::remove(BatchSettingsFileName());
  const QString dir = test::NewFolder() + "/";
  WritePhoto(dir, "text.jpg", 4, 4);
  TBatchForm form;
  QTreeWidget* list = Ctl<QTreeWidget>(form, "lvFileList");
  Ctl<QPushButton>(form, "btnMenu_3")->click();
  form.AddFiles({dir + "text.jpg"});
  if (*c.find) {
    Ctl<QRadioButton>(form, "ckboxChangeStr")->click();
    Ctl<QLineEdit>(form, "edtChangeSrc")->setText(c.find);
    Ctl<QLineEdit>(form, "edtChangeDst")->setText(c.replace);
  } else {
    Ctl<QLineEdit>(form, "edtFrontStr")->setText(c.front);
    Ctl<QLineEdit>(form, "edtBackStr")->setText(c.back);
  }
  form.edtFrontEndStrKeyUp();
  Ctl<QPushButton>(form, "btnStartWork")->click();
  ASSERT_TRUE(WaitFor([&] { return !form.Running(); }));
  ASSERT_TRUE(QFileInfo::exists(dir + c.first)) << dialogs.script.Messages().last().toStdString();
  EXPECT_EQ(list->topLevelItem(0)->text(0), QString(c.first));
  EXPECT_EQ(list->topLevelItem(0)->text(1), QString(c.next));
  EXPECT_EQ(form.FileList().FFileList[0].FDstName, QString(c.next));

  Ctl<QPushButton>(form, "btnStartWork")->click();
  ASSERT_TRUE(WaitFor([&] { return !form.Running(); }));
  EXPECT_TRUE(QFileInfo::exists(dir + c.next)) << dialogs.script.Messages().last().toStdString();
  EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{c.next});
}

INSTANTIATE_TEST_SUITE_P(
    Rules, RenameAgain,
    ::testing::Values(RenameAgainCase{"", "_back", "", "", "text_back.jpg", "text_back_back.jpg"},
                      RenameAgainCase{"x_", "", "", "", "x_text.jpg", "x_x_text.jpg"},
                      // the name no longer holds what the rule replaces: the next run leaves it
                      RenameAgainCase{"", "", "text", "photo", "photo.jpg", "photo.jpg"}));

// After the end of a run was reported nothing of it reaches the window: a progress report
// sent after the cancel report, or after the completion report, is not shown.
TEST_F(BatchFormTest, NothingOfARunIsShownAfterItsEndReport) {
  const QString dir = test::NewFolder() + "/";
  QStringList photos;
  for (int i = 0; i < 3; ++i) photos << WritePhoto(dir, QStringLiteral("p%1.png").arg(i), 16, 16);
  for (const bool cancel : {true, false}) {
    TBatchForm form;
    Ctl<QPushButton>(form, "btnMenu_7")->click();
    form.AddFiles(photos);
    Ctl<QLineEdit>(form, "edtSavePath_Sub")->setText(cancel ? "cancelled" : "done");
    Ctl<QRadioButton>(form, "ckboxSavePath_Sub")->click();
    const qsizetype before = dialogs.script.Messages().size();
    Ctl<QPushButton>(form, "btnStartWork")->click();
    auto* worker = form.findChild<TModifyThread*>();
    ASSERT_NE(worker, nullptr);
    if (cancel) {
      worker->CancelWork();  // (or the run has ended already: its end was reported then)
      emit worker->WorkProgress(1, "late.png");
    } else {
      // Sent on the worker's thread right after its completion report.
      QObject::connect(worker, &TModifyThread::WorkDone, worker,
                       [worker] { emit worker->WorkProgress(1, "late.png"); }, Qt::DirectConnection);
    }
    ASSERT_TRUE(WaitFor([&] { return !form.Running() && dialogs.script.Messages().size() > before; })) << cancel;
    QApplication::processEvents();
    EXPECT_FALSE(Ctl<QProgressBar>(form, "gbarProgress")->format().contains("late.png")) << cancel;
    EXPECT_TRUE(Ctl<QProgressBar>(form, "gbarProgress")->isHidden()) << cancel;
  }
}

// Closing the window during a rename stops it after the file in hand: the window waits
// for the worker to finish (the close is put off, nothing blocks), every file has one of
// its two names, none is lost, and the list names each file as it now is.
TEST_F(BatchFormTest, ClosingDuringARenameStopsItAndTheListFollowsTheFiles) {
  const QString dir = test::NewFolder() + "/";
  QStringList paths;
  for (int i = 0; i < 200; ++i) paths << WritePhoto(dir, QStringLiteral("p%1.png").arg(i, 3, 10, QLatin1Char('0')), 1, 1);
  TBatchForm form;
  Ctl<QPushButton>(form, "btnMenu_3")->click();
  form.AddFiles(paths);
  Ctl<QLineEdit>(form, "edtFrontStr")->setText("x_");
  form.edtFrontEndStrKeyUp();
  form.show();
  Ctl<QPushButton>(form, "btnStartWork")->click();
  ASSERT_TRUE(form.Running());
  dialogs.script.messageAnswers.push_back(idYes);  // "프로그램을 종료 하시겠습니까?"
  EXPECT_FALSE(form.close());  // put off until the worker has finished
  EXPECT_TRUE(form.isVisible());
  ASSERT_TRUE(WaitFor([&] { return !form.isVisible(); }));
  EXPECT_FALSE(form.Running());
  EXPECT_EQ(dialogs.script.Messages().count("프로그램을 종료 하시겠습니까?"), 1);
  const QString last = dialogs.script.Messages().last();
  EXPECT_TRUE(last == "변경작업을 취소 합니다." || last.startsWith("이름변경 작업이 완료 되었습니다.")) << last.toStdString();
  for (const QString& p : paths) {
    const QFileInfo f(p);
    EXPECT_NE(f.exists(), QFileInfo::exists(dir + "x_" + f.fileName())) << p.toStdString();
  }
  ASSERT_EQ(form.FileList().Count(), 200);
  for (const TFileNameList& item : form.FileList().FFileList)
    EXPECT_TRUE(QFileInfo::exists(item.FSrcFolder + item.FSrcName)) << item.FSrcName.toStdString();
}

TEST_F(BatchFormTest, SettingsRestoreEveryPageAndRoundTrip) {
  TBatchSettings s;
  s.FileFormat = TSaveFormat::Bmp;
  s.FileBit = 1;     // "8"
  s.ResizeWork = TResizeMode::OneSide;
  s.SavePlace = TSavePlace::SubFolder;
  s.PathSub = "작게";
  s.SignatureWork = 1;
  s.OptionModel = true;
  s.RotateWork = 1;
  ASSERT_TRUE(SaveBatchSettings(s, BatchSettingsFileName()));
  {
    TBatchForm form;
    EXPECT_EQ(Ctl<QComboBox>(form, "cbxFormat_Format")->currentText(), "BMP");
    EXPECT_EQ(Ctl<QComboBox>(form, "cbxFormat_Bit")->currentText(), "8");
    EXPECT_TRUE(Ctl<QRadioButton>(form, "ckboxSizeSpec")->isChecked());
    EXPECT_TRUE(Ctl<QFrame>(form, "pnlSizeSpecBack")->isEnabled());
    EXPECT_TRUE(Ctl<QRadioButton>(form, "ckboxSavePath_Sub")->isChecked());
    EXPECT_TRUE(Ctl<QCheckBox>(form, "rboxModel")->isChecked());
    EXPECT_TRUE(Ctl<QFrame>(form, "pnlRotate1")->isEnabled());
    form.SaveSettings();
  }
  const TBatchSettings back = LoadBatchSettings(BatchSettingsFileName());
  EXPECT_EQ(back.FileFormat, TSaveFormat::Bmp);
  EXPECT_EQ(back.FileBit, 1);
  EXPECT_EQ(back.ResizeWork, TResizeMode::OneSide);
  EXPECT_EQ(back.PathSub, "작게");
  EXPECT_EQ(back.SignatureWork, 1);
}

TEST_F(BatchFormTest, BackgroundStartNeedsAPictureThatLoads) {
  const QString borders = GetCommonFilesFolder() + "_ZANTTOOLS_/_BORDERS_/";
  QDir(borders).removeRecursively();
  const QString dir = test::NewFolder() + "/";
  TBatchForm empty;
  Ctl<QPushButton>(empty, "btnMenu_6")->click();
  empty.AddFiles({WritePhoto(dir, "a.jpg", 8, 8)});
  Ctl<QLineEdit>(empty, "edtSavePath_Sub")->setText("out");
  Ctl<QCheckBox>(empty, "ckboxRandomBorder")->setChecked(true);
  Ctl<QPushButton>(empty, "btnStartWork")->click();
  EXPECT_EQ(dialogs.script.Messages().last(), "합성할 배경파일이 없습니다.");
  Ctl<QCheckBox>(empty, "ckboxRandomBorder")->setChecked(false);
  Ctl<QPushButton>(empty, "btnStartWork")->click();
  EXPECT_EQ(dialogs.script.Messages().last(), "배경파일을 선택해 주십시오.");
  EXPECT_FALSE(empty.Running());

  // A border whose thumbnail is listed but whose picture is broken: the start refuses
  // rather than rewriting every photo unchanged.
  ASSERT_TRUE(QDir().mkpath(borders));
  ASSERT_TRUE(SavePicture(test::MakeGradient(130, 100), borders + "_THUMB_frame.bmp"));
  QFile broken(borders + "Frame.PNG");
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("not a picture");
  broken.close();
  TBatchForm form;
  Ctl<QPushButton>(form, "btnMenu_6")->click();
  form.AddFiles({dir + "a.jpg"});
  Ctl<QLineEdit>(form, "edtSavePath_Sub")->setText("out");
  ASSERT_EQ(form.findChild<Tdlg_ComboBoxExForm*>()->ItemCount(), 1);
  form.findChild<Tdlg_ComboBoxExForm*>()->SetItemIndex(0);
  Ctl<QPushButton>(form, "btnStartWork")->click();
  EXPECT_TRUE(dialogs.script.Messages().last().startsWith("배경파일을 읽을 수 없습니다.")) << dialogs.script.Messages().last().toStdString();
  EXPECT_FALSE(form.Running());
  QDir(borders).removeRecursively();
}

// The frame the picker shows when the window opens, restored from the last session, is
// the frame the job lays on the photos; the same for the border picker.
TEST_F(BatchFormTest, TheFrameShownAtStartIsTheFrameUsed) {
  const QString frames = GetContentFolder(kFramesPath);
  QDir(frames).removeRecursively();
  ASSERT_TRUE(QDir().mkpath(frames));
  TPhotoWorksToZFrame wood;
  wood.FFrameBitmap = TBitmap32(60, 60);
  wood.FFrameBitmap.Clear(Color32(120, 70, 20));
  wood.FLoaded = true;
  wood.FTitle = QStringLiteral("원목 액자");
  for (TPoint* p : {&wood.FUpLeft, &wood.FUpMid, &wood.FUpRight, &wood.FCtLeft, &wood.FCtRight, &wood.FBtLeft,
                    &wood.FBtMid, &wood.FBtRight})
    *p = {10, 10};
  wood.FPicDrawPt = {10, 10};
  ASSERT_TRUE(wood.SaveToZTFrameFile(frames + "frame_01_wood.ztframe"));
  TBatchSettings s;
  s.BorderWork = TBackgroundKind::Frame;
  s.SelectFrameIndex = 0;
  ASSERT_TRUE(SaveBatchSettings(s, BatchSettingsFileName()));

  const QString dir = test::NewFolder() + "/";
  TBatchForm form;
  Ctl<QPushButton>(form, "btnMenu_6")->click();
  ASSERT_TRUE(Ctl<QRadioButton>(form, "ckboxZtframe")->isChecked());
  EXPECT_EQ(Ctl<QComboBox>(*form.findChild<TZtframeForm*>(), "cbxItem")->currentText(), QStringLiteral("원목 액자"));
  form.AddFiles({WritePhoto(dir, "a.png", 40, 30)});
  Ctl<QLineEdit>(form, "edtSavePath_Sub")->setText("out");
  Ctl<QRadioButton>(form, "ckboxSavePath_Sub")->click();
  Ctl<QPushButton>(form, "btnStartWork")->click();
  ASSERT_TRUE(form.Running()) << dialogs.script.Messages().join('\n').toStdString();
  ASSERT_TRUE(WaitFor([&] { return !form.Running(); }));
  EXPECT_TRUE(dialogs.script.Messages().last().contains("변경 1개")) << dialogs.script.Messages().last().toStdString();
  TBitmap32 framed;
  ASSERT_TRUE(LoadPicture(dir + "out/a.png", framed).Ok);
  EXPECT_EQ(framed.Pixel(2, 2) | 0xFF000000u, Color32(120, 70, 20));
  QDir(frames).removeRecursively();
}

TEST_F(BatchFormTest, FramePickerSkipsAFrameItCannotRead) {
  const QString dir = test::NewFolder() + "/";
  QFile bad(dir + "broken.ztframe");
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a frame");
  bad.close();
  TZtframeForm picker;
  picker.FillFrameList(dir);
  QComboBox* cbxItem = Ctl<QComboBox>(picker, "cbxItem");
  EXPECT_EQ(cbxItem->count(), 0);
  EXPECT_TRUE(picker.SelectedFile().isEmpty());
  picker.FillFrameList(dir + "missing/");
  EXPECT_EQ(cbxItem->count(), 0);
}

// A sound frame that found no memory for its picture is no broken one: it stays on the
// list by its file name, and its tooltip says why it shows no picture.
TEST_F(BatchFormTest, FramePickerKeepsAFrameThatFoundNoMemoryAndSaysWhy) {
  const QString dir = test::NewFolder() + "/";
  TPhotoWorksToZFrame wood;
  wood.FFrameBitmap = TBitmap32(300, 300);  // 360 KB as read back
  wood.FFrameBitmap.Clear(Color32(120, 70, 20));
  wood.FLoaded = true;
  wood.FTitle = QStringLiteral("원목 액자");
  ASSERT_TRUE(wood.SaveToZTFrameFile(dir + "wood.ztframe"));
  TZtframeForm picker;
  SetLargeBlockLimit(64 * 1024);
  picker.FillFrameList(dir);
  SetLargeBlockLimit(0);
  QComboBox* cbxItem = Ctl<QComboBox>(picker, "cbxItem");
  ASSERT_EQ(cbxItem->count(), 1);
  EXPECT_EQ(cbxItem->itemText(0), QStringLiteral("wood"));
  EXPECT_EQ(cbxItem->itemData(0, Qt::ToolTipRole).toString(), QStringLiteral("메모리가 부족하여 액자 그림을 읽지 못했습니다."));
  EXPECT_EQ(picker.FileList(), QStringList{dir + "wood.ztframe"});
  picker.FillFrameList(dir);  // with the memory back, the frame by its title
  EXPECT_EQ(cbxItem->itemText(0), QStringLiteral("원목 액자"));
}

// ---------------------------------------------------------------- logo placement

struct CtrlCase {
  TDragState part;
  TFloatRect dragged;
  TFloatRect expected;
};

class CtrlResize : public ::testing::TestWithParam<CtrlCase> {};

TEST_P(CtrlResize, KeepsTheLogoCentred) {
  const TFloatRect old{450, 375, 550, 425};  // 100 x 50 centred at (500, 400)
  EXPECT_EQ(CtrlResizeRect(old, GetParam().dragged, GetParam().part), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CtrlResize,
    ::testing::Values(CtrlCase{TDragState::dsSizeR, {450, 375, 600, 425}, {400, 375, 600, 425}},
                      CtrlCase{TDragState::dsSizeL, {480, 375, 550, 425}, {480, 375, 520, 425}},
                      CtrlCase{TDragState::dsSizeT, {450, 350, 550, 425}, {450, 350, 550, 450}},
                      CtrlCase{TDragState::dsSizeB, {450, 375, 550, 500}, {450, 300, 550, 500}},
                      CtrlCase{TDragState::dsSizeBR, {450, 375, 560, 430}, {440, 370, 560, 430}},
                      CtrlCase{TDragState::dsSizeTL, {499, 399, 550, 425}, {498, 398, 502, 402}},
                      CtrlCase{TDragState::dsMove, {10, 10, 110, 60}, {10, 10, 110, 60}}));

TEST_F(BatchFormTest, ANewLogoIsCentredAndTheHigherOfTwoIsPicked) {
  const QString dir = test::NewFolder() + "/";
  const QString sample = WritePhoto(dir, "sample.png", 1000, 800);
  const QString logo = WritePhoto(dir, "logo.jpg", 200, 100);
  TLogoPreviewForm preview;
  preview.resize(800, 600);
  preview.show();
  ASSERT_TRUE(preview.LoadSample(sample));
  const bool use[4] = {true, true, false, false};
  const QString files[4] = {logo, logo, "", ""};
  const TRect rects[4] = {TRect{}, TRect{400, 350, 600, 450}, TRect{}, TRect{}};
  const int alpha[4] = {255, 120, 255, 255};
  EXPECT_TRUE(preview.SetLogos(use, files, rects, alpha).isEmpty());
  TImgView32* imgView = Ctl<TImgView32>(preview, "imgView");
  ASSERT_TRUE(imgView);
  // The four logos are the view's first layers, in their order.
  const auto logoLayer = [imgView](int i) { return dynamic_cast<TBitmapLayer*>(imgView->Layers.Items(i)); };
  ASSERT_TRUE(logoLayer(0) && logoLayer(1) && logoLayer(2) && logoLayer(3));
  EXPECT_EQ(logoLayer(0)->Location(), (TFloatRect{400, 350, 600, 450}));
  EXPECT_FALSE(logoLayer(2)->Visible());
  imgView->SetScale(0.5);
  QApplication::processEvents();
  const TPoint at = imgView->BitmapToControl(TPoint{500, 400});
  QTest::mousePress(imgView, Qt::LeftButton, Qt::NoModifier, QPoint(at.X, at.Y));
  QTest::mouseRelease(imgView, Qt::LeftButton, Qt::NoModifier, QPoint(at.X, at.Y));
  // The rubber band the press put up frames the higher logo.
  TRubberbandLayer* band = nullptr;
  for (int i = 0; i < imgView->Layers.Count() && !band; ++i)
    band = dynamic_cast<TRubberbandLayer*>(imgView->Layers.Items(i));
  ASSERT_TRUE(band);
  EXPECT_EQ(band->ChildLayer(), logoLayer(1));
  QSlider* sbarAlpha = Ctl<QSlider>(preview, "sbarAlpha");
  EXPECT_EQ(sbarAlpha->value(), 120);
  sbarAlpha->setValue(77);
  TRect out[4];
  int outAlpha[4] = {1, 2, 3, 4};
  preview.GetLogos(out, outAlpha);
  EXPECT_EQ(out[0], (TRect{400, 350, 600, 450}));
  EXPECT_EQ(outAlpha[1], 77);
  EXPECT_EQ(outAlpha[2], 3);  // not loaded: left alone
}

TEST_F(BatchFormTest, MissingSampleGivesABlackThousandSquare) {
  TLogoPreviewForm preview;
  EXPECT_FALSE(preview.LoadSample(test::NewFolder() + "/none.jpg"));
  TImgView32* imgView = Ctl<TImgView32>(preview, "imgView");
  ASSERT_TRUE(imgView);
  EXPECT_EQ(imgView->Bitmap.Width(), 1000);
  EXPECT_EQ(imgView->Bitmap.Pixel(500, 500), clBlack32);
}

// A photo cut short before its first rows cannot be a sample: the logos are placed on
// the first photo of the list that can be read, and the user is told when none can.
TEST_F(BatchFormTest, TheLogoSampleIsThePhotoOfTheListThatCanBeRead) {
  const QString dir = test::NewFolder() + "/";
  const QByteArray whole = test::FileBytes(WritePhoto(dir, "whole.jpg", 64, 48));
  const qsizetype scan = whole.indexOf("\xFF\xDA");
  ASSERT_GT(scan, 0);
  QFile cut(dir + "cut.jpg");
  ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
  cut.write(whole.left(scan + 16));  // the headers and nothing of the picture
  cut.close();
  const QString good = WritePhoto(dir, "good.png", 640, 480);
  const auto sampleOf = [](const TBatchForm& form) -> const TBitmap32* {
    auto* preview = form.findChild<TLogoPreviewForm*>();
    TImgView32* view = preview ? preview->findChild<TImgView32*>(QStringLiteral("imgView")) : nullptr;
    return view ? &view->Bitmap : nullptr;
  };
  {
    TBatchForm form;
    Ctl<QPushButton>(form, "btnMenu_5")->click();
    form.AddFiles({dir + "cut.jpg", good});
    dialogs.script.shown.clear();
    Ctl<QPushButton>(form, "btnReposLogo")->click();
    const TBitmap32* sample = sampleOf(form);
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->Width(), 640);
    EXPECT_EQ(sample->Height(), 480);
    EXPECT_TRUE(dialogs.script.Messages().isEmpty());
  }
  TBatchForm form;
  Ctl<QPushButton>(form, "btnMenu_5")->click();
  form.AddFiles({dir + "cut.jpg"});
  Ctl<QPushButton>(form, "btnReposLogo")->click();
  const TBitmap32* sample = sampleOf(form);
  ASSERT_TRUE(sample);
  EXPECT_EQ(sample->Width(), 1000);
  EXPECT_TRUE(dialogs.script.Messages().last().startsWith("목록의 사진을 하나도 읽을 수 없습니다."))
      << dialogs.script.Messages().join('\n').toStdString();
}

// Logos placed on a small first photo land on the camera photos where they sit on it,
// whole and in proportion, however the photos' sizes differ from the sample's.
TEST_F(BatchFormTest, LogosPlacedOnASmallSampleFitEveryPhoto) {
  const QString dir = test::NewFolder() + "/";
  TBitmap32 red(60, 20);
  red.Clear(Color32(255, 0, 0));
  ASSERT_TRUE(SavePicture(red, dir + "logo.png"));
  TBatchForm form;
  form.show();
  Ctl<QPushButton>(form, "btnMenu_5")->click();
  form.AddFiles({WritePhoto(dir, "small.png", 78, 100), WritePhoto(dir, "wide.png", 800, 600),
                 WritePhoto(dir, "tall.png", 600, 800)});
  dialogs.script.openAnswers.push_back({dir + "logo.png"});
  Ctl<QPushButton>(form, "btnLogoSelect0")->click();  // opens the placement window on small.png
  QPointer<TLogoPreviewForm> preview = form.findChild<TLogoPreviewForm*>();
  ASSERT_TRUE(preview && preview->isVisible());
  Ctl<QPushButton>(*preview, "btnOK")->click();  // the logo stays centred on the sample
  ASSERT_TRUE(WaitFor([&] { return !preview || !preview->isVisible(); }));
  Ctl<QLineEdit>(form, "edtSavePath_Sub")->setText("out");
  Ctl<QRadioButton>(form, "ckboxSavePath_Sub")->click();
  Ctl<QPushButton>(form, "btnStartWork")->click();
  ASSERT_TRUE(WaitFor([&] { return !form.Running(); }));
  EXPECT_TRUE(dialogs.script.Messages().last().contains("변경 3개")) << dialogs.script.Messages().last().toStdString();
  // Centred on each photo, scaled as the short sides (600 / 78): 462 x 154, red to its edges.
  struct {
    const char* name;
    TRect logo;
  } const photos[] = {
      {"small.png", {9, 40, 69, 60}}, {"wide.png", {169, 223, 631, 377}}, {"tall.png", {69, 323, 531, 477}}};
  for (const auto& p : photos) {
    TBitmap32 out;
    ASSERT_TRUE(LoadPicture(dir + "out/" + p.name, out).Ok) << p.name;
    const auto isRed = [&out](int32_t x, int32_t y) { return (out.Pixel(x, y) | 0xFF000000u) == Color32(255, 0, 0); };
    EXPECT_TRUE(isRed(p.logo.Left + 1, p.logo.Top + 1)) << p.name;
    EXPECT_TRUE(isRed(p.logo.Right - 2, p.logo.Bottom - 2)) << p.name;
    EXPECT_FALSE(isRed(p.logo.Left - 3, p.logo.Top + 1)) << p.name;
    EXPECT_FALSE(isRed(p.logo.Right - 2, p.logo.Bottom + 2)) << p.name;
  }
}

// ---------------------------------------------------------------- RAW

bool FakeRaw(const QString& path, TBitmap32& picture, QString& why) {
  if (path.endsWith(".bad")) {
    why = "unreadable";
    return false;
  }
  picture.SetSize(3001, 2001);
  picture.Clear(path.endsWith(".NEF") ? clWhite32 : clBlack32);
  return true;
}

TEST_F(BatchFormTest, RawWindowRefusesAnEmptyListAndRunsBackToIdle) {
  const QString dir = test::NewFolder() + "/";
  TRawFileForm raw;
  QPushButton* btnStartWork = Ctl<QPushButton>(raw, "btnStartWork");
  btnStartWork->click();
  EXPECT_EQ(dialogs.script.Messages().last(), "변경할 파일을 추가 하십시오.");
  QFile f(dir + "a.cr2");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  raw.AddFiles({dir + "a.cr2", dir + "A.CR2"});
  EXPECT_EQ(raw.FileList().size(), 1);
  ASSERT_TRUE(raw.StartInto(dir, FakeRaw));
  EXPECT_FALSE(btnStartWork->isEnabled());
  ASSERT_TRUE(WaitFor([&] { return !raw.Running(); }));
  EXPECT_TRUE(btnStartWork->isEnabled());
  EXPECT_TRUE(QFileInfo::exists(dir + "a.jpg"));
  // The worker's reports reach the window: its completion is shown.
  EXPECT_TRUE(dialogs.script.Messages().last().startsWith("Raw 파일(들)을 Jpeg 파일(들)로 변경하였습니다."))
      << dialogs.script.Messages().last().toStdString();
}

// Closing the RAW window during a run waits for the file in hand: the close is put off
// until the worker has finished, and what was written is whole.
TEST_F(BatchFormTest, ClosingTheRawWindowWaitsForTheFileInHand) {
  const QString dir = test::NewFolder() + "/";
  QStringList files;
  for (const char* n : {"a.cr2", "b.cr2"}) {
    QFile f(dir + n);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    files << dir + n;
  }
  QSemaphore decoding, release;
  TRawFileForm raw;
  raw.show();
  raw.AddFiles(files);
  ASSERT_TRUE(raw.StartInto(dir, [&](const QString& path, TBitmap32& picture, QString& why) {
    decoding.release();
    release.acquire();  // the file in hand takes its time
    return FakeRaw(path, picture, why);
  }));
  ASSERT_TRUE(decoding.tryAcquire(1, 20000));
  dialogs.script.messageAnswers.push_back(idYes);  // "변경작업중입니다. 닫기 하시겠습니까 ?"
  Ctl<QPushButton>(raw, "btnClose")->click();
  EXPECT_TRUE(raw.isVisible());  // put off
  EXPECT_TRUE(raw.Running());
  release.release(2);
  ASSERT_TRUE(WaitFor([&] { return !raw.isVisible(); }));
  EXPECT_FALSE(raw.Running());
  EXPECT_TRUE(QFileInfo::exists(dir + "a.jpg"));
  EXPECT_FALSE(QFileInfo::exists(dir + "b.jpg"));
  EXPECT_EQ(dialogs.script.Messages().last(), "변경작업을 취소 합니다.");
}

// The RAW window's close question alike: the end of a short run takes it away, and the
// window stays.
TEST(BatchRunQuestion, TheRawWindowsQuestionGoesWhenTheJobEndsFirst) {
  TLiveRunQuestion live;
  live.question = "변경작업중입니다. 닫기 하시겠습니까 ?";
  SetDialogs(&live);
  const QString dir = test::NewFolder() + "/";
  QStringList files;
  for (const char* n : {"a.cr2", "b.cr2"}) {
    QFile f(dir + n);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    files << dir + n;
  }
  {
    TRawFileForm raw;
    raw.show();
    raw.AddFiles(files);
    ASSERT_TRUE(raw.StartInto(dir, FakeRaw));
    Ctl<QPushButton>(raw, "btnClose")->click();  // the run ends while the question is up
    EXPECT_FALSE(live.unanswered);
    ASSERT_TRUE(WaitFor([&] { return !raw.Running(); }));
    EXPECT_NE(live.Messages().last(), live.question);
    EXPECT_TRUE(raw.isVisible());
    EXPECT_TRUE(raw.findChildren<QMessageBox*>().isEmpty());
  }
  SetDialogs(nullptr);
}

// A new user presses everything: no button or shown action of the window does nothing.
TEST_F(BatchFormTest, EveryButtonAndActionDoesSomething) {
  TBatchForm form;
  const QStringList dead = zant::test::DeadControls(&form);
  EXPECT_TRUE(dead.isEmpty()) << dead.join('\n').toStdString();
}

// A run the system gives no thread for is no run the window waits on for good: it says
// why and takes a start again. In a child process whose address space has no room for a
// thread's stack.
TEST_F(BatchFormTest, ARunWithNoThreadSaysWhyAndTheWindowTakesAStartAgain) {
  if (!zant::test::kAddressSpaceCanBeHeld) GTEST_SKIP() << "the sanitizers' address space cannot be held";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const QString dir = test::NewFolder() + "/";
  TBatchForm form;
  form.AddFiles({WritePhoto(dir, "a.png", 8, 8)});
  Ctl<QComboBox>(form, "cbxFormat_Format")->setCurrentText("JPG");
  form.cbxFormat_FormatChange();
  EXPECT_EXIT(
      {
        alarm(zant::test::kHangMs / 1000);
        if (!zant::test::LeaveNoRoomForThreads()) _exit(2);
        try {
          Ctl<QPushButton>(form, "btnStartWork")->click();
        } catch (...) {
          _exit(3);
        }
        const bool told = dialogs.script.Messages().contains(QStringLiteral("메모리가 부족하여 작업을 시작하지 못했습니다."));
        _exit(told && !form.Running() && Ctl<QPushButton>(form, "btnStartWork")->isEnabled() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zant::batch

// Shown as the program shows it, the window fits a 1280 x 768 screen.
TEST(BatchWindowSize, FitsACommonScreen) {
  zant::TScopedDialogs dialogs;
  zant::batch::TBatchForm form;
  form.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(zant::test::FitsScreen(form));
}

