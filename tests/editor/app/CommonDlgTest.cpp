/*
 * Tests for the multi-page output dialog. Each test picks a page with SelectPage, since the tab
 * bar stays hidden. Controls are found by object name, OK is pressed, and the test checks the
 * messages recorded by TScopedDialogs, the dialog result and the focus. The OutputDialogExport
 * fixture plugs in a photo export whose job runs on a worker, plus a maker callback. Together they
 * cover the private copies, progress, locking and the messages for left-out and damaged photos.
 * Other tests cover size checks, save-name checks, content folders and settings stored through
 * TCommonConfig's ini file, the text and balloon accessors, and the movie page.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "ColorButton.h"
#include "Dialogs.h"
#include "Folders.h"
#include "IniFile.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "OutputDialogControls.h"
#include "dlg_ComboBoxEx.h"
#include "frmCommonDlg.h"
#include "frmMainUI.h"
#include "uCommonConfig.h"

using namespace zant;
using namespace zant::editor;
using namespace zant::editor::test_dialog;

namespace {

// kSmall is expected for a new-canvas width or height that is empty or 0, and kLarge for one above
// 5000. The GIF pair covers 0 and values above 1000.
const QString kSmall = "화면크기가 최소 0 이상이어야 합니다.";
const QString kLarge = "화면크기가 최대 5000 을 넘을수 없습니다.";
const QString kGifSmall = "크기가 최소 0 이상이어야 합니다.";
const QString kGifLarge = "크기가 최대 1000 을 넘을수 없습니다.";

// page is 1 (new canvas) or 4 (GIF). width and height are typed into that page's edits. focus is
// the object name that must hold the focus after a rejection.
struct SizeCase {
  int page;
  const char* width;
  const char* height;
  QString message;  // empty: accepted
  const char* focus;
};

class OutputDialogSize : public ::testing::TestWithParam<SizeCase> {};

// The first failing check wins, its message is shown and the focus goes to its edit.
TEST_P(OutputDialogSize, ChecksInOrder) {
  const SizeCase& c = GetParam();
  TScopedDialogs dialogs;
  TCommonDlgForm form;
  form.SelectPage(TCommonDlgPage(c.page));
  Ctl<QCheckBox>(form, "chkNewInput")->click();  // the size edits take the focus only when they are enabled
  form.show();
  // Makes the form the active window, so focusWidget() reports the edit that the form focuses on a
  // rejection.
  QApplication::setActiveWindow(&form);
  QLineEdit* w = c.page == 1 ? Ctl<QLineEdit>(form, "edtNewWidth") : Ctl<QLineEdit>(form, "edtGifWidth");
  QLineEdit* h = c.page == 1 ? Ctl<QLineEdit>(form, "edtNewHeight") : Ctl<QLineEdit>(form, "edtGifHeight");
  w->setText(c.width);
  h->setText(c.height);
  ClickOk(form);
  if (c.message.isEmpty()) {
    if (c.page == 1) {
      EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    // The GIF page goes on to its save name, which is missing here.
    if (c.page == 4) {
      EXPECT_EQ(dialogs.script.Messages(), QStringList{"저장이름을 입력해 주십시오."});
    } else {
      EXPECT_TRUE(dialogs.script.Messages().isEmpty());
    }
    return;
  }
  EXPECT_EQ(dialogs.script.Messages(), QStringList{c.message});
  // Size errors use the Error icon and carry the program title as their caption.
  EXPECT_EQ(dialogs.script.shown.back().icon, TMsgIcon::Error);
  EXPECT_EQ(dialogs.script.shown.back().caption, ProgramTitle());
  EXPECT_NE(form.result(), QDialog::Accepted);
  ASSERT_NE(form.focusWidget(), nullptr);
  EXPECT_EQ(form.focusWidget()->objectName(), c.focus);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputDialogSize,
    ::testing::Values(SizeCase{1, "5000", "5000", "", ""}, SizeCase{1, "1", "1", "", ""},
                      SizeCase{1, "", "100", kSmall, "edtNewWidth"},
                      SizeCase{1, "0", "6000", kSmall, "edtNewWidth"},
                      SizeCase{1, "100", "5001", kLarge, "edtNewHeight"},
                      SizeCase{1, "9999", "0", kSmall, "edtNewHeight"},
                      SizeCase{1, "5001", "100", kLarge, "edtNewWidth"},
                      SizeCase{4, "1000", "1000", "", ""}, SizeCase{4, "0", "10", kGifSmall, "edtGifWidth"},
                      SizeCase{4, "10", "1001", kGifLarge, "edtGifHeight"},
                      SizeCase{4, "10", "0", kGifSmall, "edtGifHeight"},
                      SizeCase{4, "1001", "10", kGifLarge, "edtGifWidth"}));

// Pages 1 to 7 and 9 each map to their own sheet, window title and OK caption. The cancel caption
// is the same on every page, and the hidden tab bar leaves SelectPage as the only way between
// pages.
TEST(OutputDialog, PagesShowTheirCaptionsAndOkCaptions) {
  TCommonDlgForm form;
  EXPECT_EQ(form.Page(), pgNone);
  const struct {
    int page;
    const char* sheet;
    const char* caption;
    const char* ok;
  } pages[] = {{1, "tshtNewCanvas", "배경크기 설정", "확인"},   {2, "tshtText", "글상자 수정", "확인"},
               {3, "tshtSlideAlbum", "앨범 제작", "제작"},      {4, "tshtAnimationGif", "애니메이션Gif", "저장"},
               {5, "tshtSaveTohtml", "html 로 저장", "저장"},   {6, "tshtBalloon", "말풍선 수정", "확인"},
               {7, "tshtContentPathLink", "외부콘텐츠 링크 설정", "확인"},
               {9, "tshtMultiPDF", "PDF 파일 저장", "저장"}};
  for (const auto& p : pages) {
    form.SelectPage(TCommonDlgPage(p.page));
    EXPECT_EQ(int(form.Page()), p.page);
    EXPECT_EQ(Ctl<QTabWidget>(form, "pctrlCommon")->currentWidget()->objectName(), p.sheet);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8(p.caption));
    EXPECT_EQ(Ctl<QPushButton>(form, "btnOk")->text(), QString::fromUtf8(p.ok));
  }
  EXPECT_EQ(Ctl<QPushButton>(form, "btnCancel")->text(), "닫기");
  EXPECT_FALSE(Ctl<QTabWidget>(form, "pctrlCommon")->tabBar()->isVisible());
}

// Paper radio 5 writes 2970 x 2100 and radio 7 writes 3560 x 2790. SetPaperSize(8) matches no
// paper and leaves the edits as they are. The input panel stays disabled until chkNewInput is
// checked.
TEST(OutputDialog, PaperRadiosWriteThePrintSize) {
  TCommonDlgForm form;
  form.SelectPage(pgNewCanvas);
  Ctl<QRadioButton>(form, "rbtnNewCanvas5")->click();
  EXPECT_EQ(Ctl<QLineEdit>(form, "edtNewWidth")->text(), "2970");
  EXPECT_EQ(Ctl<QLineEdit>(form, "edtNewHeight")->text(), "2100");
  Ctl<QRadioButton>(form, "rbtnNewCanvas7")->click();
  EXPECT_EQ(Ctl<QLineEdit>(form, "edtNewWidth")->text(), "3560");
  EXPECT_EQ(Ctl<QLineEdit>(form, "edtNewHeight")->text(), "2790");
  form.SetPaperSize(8);  // not a paper: nothing written
  EXPECT_EQ(Ctl<QLineEdit>(form, "edtNewWidth")->text(), "3560");
  EXPECT_FALSE(Ctl<QFrame>(form, "pnlInputBack")->isEnabled());
  Ctl<QCheckBox>(form, "chkNewInput")->click();
  EXPECT_TRUE(Ctl<QFrame>(form, "pnlInputBack")->isEnabled());
}

// A canvas as wide as a phone's panorama shows its size whole; what the user types is
// still held to four digits.
TEST(OutputDialog, ANewCanvasPageShowsAPanoramaSizeWhole) {
  TCommonDlgForm form;
  TNewCanvasSettings settings;
  settings.Width = 12000;
  settings.Height = 3000;
  form.ShowNewCanvasSettings(settings);
  form.SelectPage(pgNewCanvas);
  QLineEdit* width = Ctl<QLineEdit>(form, "edtNewWidth");
  EXPECT_EQ(width->text(), "12000");
  EXPECT_EQ(Ctl<QLineEdit>(form, "edtNewHeight")->text(), "3000");
  EXPECT_EQ(form.NewCanvasSettings().Width, 12000);
  Ctl<QCheckBox>(form, "chkNewInput")->click();
  width->selectAll();
  QTest::keyClicks(width, "24005");
  EXPECT_EQ(width->text(), "2400");
}

// Each case gets the Information icon, not Error. A bare "x.gif" and paths inside the missing
// "gone" folder are refused with the same words as an empty name.
TEST(OutputDialog, SaveNamesMustNameAnExistingFolder) {
  const QString folder = zant::test::NewFolder("out");
  const struct {
    int page;
    const char* edit;
    QString value;
    QString message;
  } cases[] = {
      {3, "edtSaveName", "", "앨범 이름을 입력해 주십시오."},
      {4, "edtGifSaveName", "", "저장이름을 입력해 주십시오."},
      {4, "edtGifSaveName", "x.gif", "저장이름을 입력해 주십시오."},
      {9, "edtPdfSaveName", folder + "/gone/x.pdf", "저장이름을 입력해 주십시오."},
      {5, "edtHtmlSavePath", folder + "/gone", "저장위치를 선택해 주십시오."},
      {10, "edtMovieSaveName", "", "저장할 동영상 이름을 입력해 주십시오."},
  };
  // A fresh form and a fresh dialog script per case keep messages from one case out of the next.
  for (const auto& c : cases) {
    TScopedDialogs dialogs;
    TCommonDlgForm form;
    form.SelectPage(TCommonDlgPage(c.page));
    Ctl<QLineEdit>(form, c.edit)->setText(c.value);
    ClickOk(form);
    EXPECT_EQ(dialogs.script.Messages(), QStringList{c.message}) << c.page;
    EXPECT_EQ(dialogs.script.shown.back().icon, TMsgIcon::Information);
    EXPECT_NE(form.result(), QDialog::Accepted);
  }
}

// The basket's edited copies live in a folder of their own in the private temp folder
// while the maker runs on them, with the page locked, and are gone afterwards.
class OutputDialogExport : public ::testing::Test {
 protected:
  // Puts the GIF page's save name inside a new folder, so the save-name checks pass and OK reaches
  // the export.
  void SetUp() override {
    form.SelectPage(pgAnimationGif);
    Ctl<QLineEdit>(form, "edtGifSaveName")->setText(zant::test::NewFolder("gif") + "/movie.gif");
    // Read on the dialog's thread when the maker starts, with the page saying so; the
    // copies are written on the worker.
    form.SetPhotoExport([this]() -> TCommonDlgForm::TExportJob {
      EXPECT_EQ(Ctl<QLabel>(form, "lblGifInfo")->text(), "INFO : 편집중인 사진을 점검하는 중입니다.");
      // The photo on the canvas is stored here first, as the editor does.
      if (photos.contains("large-photo.jpg")) throw std::bad_alloc();
      // photos is copied into the job, so the worker reads its own list and not the fixture's.
      return [this, photos = photos](const QString& folder, const std::function<void(int, int)>& progress,
                                     const TStopFlag&) {
        TBasket::TSaveResult result;
        exportFolders << folder;
        for (const QString& photo : photos) {
          // Names starting with "bad" go to Failed with no file. Names starting with "damaged" are
          // written and also listed in Partial.
          if (photo.startsWith("bad")) {
            result.Failed << photo;
            continue;
          }
          // folder and the name are joined with no separator added. Opening for writing creates an
          // empty file whose full path goes into Written and, from there, into the maker's list.
          QFile f(folder + photo + ".jpg");
          EXPECT_TRUE(f.open(QIODevice::WriteOnly));
          result.Written << f.fileName();
          if (photo.startsWith("damaged")) result.Partial << photo;
        }
        result.Reasons = reasons;
        // One progress call of n out of n. For two photos the gauge therefore reaches 2, which
        // gaugeHighest records.
        progress(int(photos.size()), int(photos.size()));
        return result;
      };
    });
    QObject::connect(Ctl<QProgressBar>(form, "gbarGifProgress"), &QProgressBar::valueChanged, &form,
                     [this](int value) { gaugeHighest = std::max(gaugeHighest, value); });
    // The maker checks that every copy exists while it runs and records whether the page was
    // locked. Its return value, makerResult, decides whether the dialog reports success.
    form.SetPhotoMaker(pgAnimationGif, [this](TCommonDlgForm& dialog, const QStringList& list) {
      ++makerRuns;
      made = list;
      for (const QString& f : list) EXPECT_TRUE(QFileInfo::exists(f));
      // The cancel button stays: it stops the maker.
      lockedWhileMaking = !Ctl<QPushButton>(dialog, "btnOk")->isEnabled() &&
                          Ctl<QPushButton>(dialog, "btnCancel")->isEnabled() &&
                          !Ctl<QTabWidget>(dialog, "pctrlCommon")->isEnabled() && dialog.Busy();
      return makerResult;
    });
  }

  TScopedDialogs dialogs;
  TCommonDlgForm form;
  QStringList photos{"one", "two"};
  QStringList reasons;  // the export's reasons for the photos it could not write
  QStringList exportFolders;
  QStringList made;
  int makerRuns = 0;
  bool makerResult = true;
  bool lockedWhileMaking = false;
  // The highest value the GIF gauge showed, captured through its valueChanged signal.
  int gaugeHighest = 0;
};

// The copies go under TempFolder() and are gone once the maker returns. OK comes back, the info
// label is cleared, no message is shown and the dialog stays open.
TEST_F(OutputDialogExport, CopiesAreMadePrivatelyAndDeletedAfterTheMaker) {
  ClickOk(form);
  ASSERT_EQ(makerRuns, 1);
  ASSERT_EQ(made.size(), 2);
  EXPECT_TRUE(made[0].startsWith(TempFolder()));
  EXPECT_TRUE(lockedWhileMaking);
  EXPECT_EQ(gaugeHighest, 2);  // the export's progress showed on the page's gauge
  for (const QString& f : made) EXPECT_FALSE(QFileInfo::exists(f));
  EXPECT_TRUE(Ctl<QPushButton>(form, "btnOk")->isEnabled());
  EXPECT_EQ(Ctl<QLabel>(form, "lblGifInfo")->text(), "INFO : ");
  EXPECT_TRUE(dialogs.script.Messages().isEmpty());
  EXPECT_NE(form.result(), QDialog::Accepted);  // the GIF page stays open for another go

  // Another OK exports again, into a folder of its own.
  ClickOk(form);
  EXPECT_EQ(makerRuns, 2);
  ASSERT_EQ(exportFolders.size(), 2);
  EXPECT_NE(exportFolders[0], exportFolders[1]);
}

// A false maker result brings the GIF failure message, and the copies are still deleted.
TEST_F(OutputDialogExport, FailedMakerIsToldAndItsCopiesStillGo) {
  makerResult = false;
  ClickOk(form);
  EXPECT_EQ(dialogs.script.Messages(), QStringList{"Gif 파일 저장이 실패 하였습니다."});
  for (const QString& f : made) EXPECT_FALSE(QFileInfo::exists(f));
  EXPECT_TRUE(Ctl<QPushButton>(form, "btnOk")->isEnabled());
}

// A shortage while the photo being edited is stored for the copies stops the run with
// words for the file not made, not for an edit; the page comes back for another go.
TEST_F(OutputDialogExport, AShortageWhileStoringThePhotoIsToldAsTheFileNotMade) {
  photos = {"one", "large-photo.jpg"};
  ClickOk(form);
  EXPECT_EQ(makerRuns, 0);
  EXPECT_EQ(dialogs.script.Messages(), QStringList{"메모리가 부족하여 Gif 파일을 만들지 못했습니다.\n사진은 그대로입니다."});
  EXPECT_TRUE(Ctl<QPushButton>(form, "btnOk")->isEnabled());
  EXPECT_TRUE(exportFolders.isEmpty());
}

// The photo that failed is left out of the maker's list and named in an Error message. Afterwards
// the export folder holds no files.
TEST_F(OutputDialogExport, PhotosThatFailToExportAreNamedAndLeftOutOfTheFile) {
  photos = {"one", "bad-photo.jpg", "two"};
  ClickOk(form);
  ASSERT_EQ(makerRuns, 1);
  ASSERT_EQ(made.size(), 2);
  EXPECT_TRUE(made[0].endsWith("one.jpg"));
  EXPECT_TRUE(made[1].endsWith("two.jpg"));
  ASSERT_EQ(dialogs.script.Messages().size(), 1);
  EXPECT_EQ(dialogs.script.Messages()[0], "다음 사진을 내보내지 못해 빼고 만듭니다.\nbad-photo.jpg");
  EXPECT_EQ(dialogs.script.shown.back().icon, TMsgIcon::Error);
  EXPECT_TRUE(QDir(exportFolders[0]).entryList(QDir::Files).isEmpty());
}

// Left out, a photo is named with the reason it could not be written; a damaged photo
// goes in with what could be read of it and is named once the file is made.
TEST_F(OutputDialogExport, LeftOutPhotosComeWithTheirReasonAndDamagedOnesAreNamedAfterTheFile) {
  photos = {"one", "bad-photo.jpg", "damaged-photo.jpg"};
  reasons = {"다음 파일을 읽지 못했습니다.\nbad-photo.jpg: 파일이 없습니다"};
  ClickOk(form);
  ASSERT_EQ(makerRuns, 1);
  ASSERT_EQ(made.size(), 2);
  EXPECT_TRUE(made[1].endsWith("damaged-photo.jpg.jpg"));
  EXPECT_EQ(dialogs.script.Messages(),
            (QStringList{"다음 사진을 내보내지 못해 빼고 만듭니다.\nbad-photo.jpg\n\n다음 파일을 읽지 못했습니다.\n"
                         "bad-photo.jpg: 파일이 없습니다",
                         "다음 사진은 손상되어 읽을 수 있는 부분만 넣었습니다.\n\ndamaged-photo.jpg"}));
  EXPECT_EQ(dialogs.script.shown.back().icon, TMsgIcon::Warning);

  // A maker that fails made no file to name them in.
  dialogs.script.shown.clear();
  photos = {"damaged-photo.jpg"};
  reasons.clear();
  makerResult = false;
  ClickOk(form);
  EXPECT_EQ(dialogs.script.Messages(), QStringList{"Gif 파일 저장이 실패 하였습니다."});
}

// With every photo left out, the maker is never called. One Error message lists the names, one per
// line, and ends by saying no file was made.
TEST_F(OutputDialogExport, WhenNoPhotoCouldBeExportedTheUserHearsThatNoFileWasMade) {
  photos = {"bad-one.jpg", "bad-two.jpg"};
  ClickOk(form);
  EXPECT_EQ(makerRuns, 0);
  ASSERT_EQ(dialogs.script.Messages().size(), 1);
  const QString told = dialogs.script.Messages()[0];
  EXPECT_TRUE(told.contains("bad-one.jpg\nbad-two.jpg")) << told.toStdString();
  EXPECT_TRUE(told.endsWith("내보낸 사진이 없어 파일을 만들지 않았습니다.")) << told.toStdString();
  EXPECT_EQ(dialogs.script.shown.back().icon, TMsgIcon::Error);
  EXPECT_TRUE(Ctl<QPushButton>(form, "btnOk")->isEnabled());
}

// The export gives back an empty job. The HTML page is accepted only when the maker returns true;
// a false result shows a message and the page stays open.
TEST(OutputDialog, HtmlPageClosesOnlyWhenItsPagesWereMade) {
  for (const bool result : {false, true}) {
    TScopedDialogs dialogs;
    TCommonDlgForm form;
    form.SelectPage(pgSaveToHtml);
    Ctl<QLineEdit>(form, "edtHtmlSavePath")->setText(zant::test::NewFolder("html"));
    form.SetPhotoExport([]() -> TCommonDlgForm::TExportJob { return {}; });
    form.SetPhotoMaker(pgSaveToHtml, [&](TCommonDlgForm&, const QStringList&) { return result; });
    ClickOk(form);
    EXPECT_EQ(form.result() == QDialog::Accepted, result);
    EXPECT_EQ(dialogs.script.Messages().isEmpty(), result);
  }
}

// The folder answers are a, b, a, a missing folder, a cancel, c and a. Five border presses keep a
// and b, dropping the repeat, the missing folder and the cancel. The two icon presses keep c and
// a. None of the dropped answers shows a message, since shown[5] is still the first icon dialog.
TEST(OutputDialog, ContentFoldersAreAddedOnceAndSaved) {
  const QString root = zant::test::NewFolder("folders");
  const QString a = root + "/A", b = root + "/B", c = root + "/C";
  for (const QString& f : {a, b, c}) ASSERT_TRUE(QDir().mkpath(f));
  {
    TScopedDialogs dialogs;
    dialogs.script.folderAnswers = {a, b, a, root + "/none", "", c, a};
    TCommonDlgForm form;
    form.SelectPage(pgContentPathLink);
    for (int i = 0; i < 5; ++i) Ctl<QPushButton>(form, "btnAddBorderPath")->click();
    Ctl<QPushButton>(form, "btnAddIconPath")->click();
    Ctl<QPushButton>(form, "btnAddIconPath")->click();  // the same folder may be in both lists
    EXPECT_EQ(dialogs.script.shown[0].caption, "보더(png)가 들어있는 폴더 선택");
    EXPECT_EQ(dialogs.script.shown[5].caption, "아이콘(png)이 들어있는 폴더 선택");
    EXPECT_EQ(Ctl<QListWidget>(form, "lbBorderPath")->count(), 2);
    EXPECT_EQ(Ctl<QListWidget>(form, "lbIconPath")->count(), 2);
    Ctl<QListWidget>(form, "lbIconPath")->clearSelection();
    // With nothing selected, Delete only asks for a selection.
    Ctl<QPushButton>(form, "btnIconDel")->click();
    EXPECT_EQ(dialogs.script.Messages(), QStringList{"삭제할 폴더를 선택해 주십시오."});
    Ctl<QListWidget>(form, "lbIconPath")->item(1)->setSelected(true);
    // Removes a, the second icon entry, so only c is saved for icons.
    Ctl<QPushButton>(form, "btnIconDel")->click();
    ClickOk(form);
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
  const TIniFile ini(TCommonConfig::DefaultFileName());
  // Each list is stored as folders followed by ";", in the order they were added.
  EXPECT_EQ(ini.ReadString("CONTENTPATH", "BORDER", ""), a + ";" + b + ";");
  EXPECT_EQ(ini.ReadString("CONTENTPATH", "ICON", ""), c + ";");

  // With a gone from disk, loading lists only b, so folders that no longer exist are dropped when
  // read.
  ASSERT_TRUE(QDir(a).removeRecursively());
  TCommonDlgForm form;
  form.SelectPage(pgContentPathLink);
  ASSERT_EQ(Ctl<QListWidget>(form, "lbBorderPath")->count(), 1);
  EXPECT_EQ(Ctl<QListWidget>(form, "lbBorderPath")->item(0)->text(), b);
  QDir(b).removeRecursively();
  QDir(c).removeRecursively();
  // Saving empty lists resets the stored content paths for later tests.
  EXPECT_TRUE(TCommonConfig().SaveContentPaths({}, {}));
}

TEST(OutputDialog, SettingsButtonsSaveAndLoadThePageControls) {
  {
    TCommonDlgForm form;
    form.SelectPage(pgText);
    Ctl<QPlainTextEdit>(form, "memoText")->setPlainText("첫째 줄\n둘째 줄");
    TCommonDlgForm::SelectFontName(Ctl<QComboBox>(form, "spFontName"), "돋움");
    Ctl<TColorButton>(form, "spTextColor")->SetColor(0x0000FF);
    Ctl<QRadioButton>(form, "rbtnRight")->setChecked(true);
    Ctl<QFrame>(form, "Shape2")->setFocus();
    // Clicking the Shape2 frame checks rbtnUseShape_2, which GetTextShape later reports as kind 1.
    QTest::mouseClick(Ctl<QFrame>(form, "Shape2"), Qt::LeftButton);
    EXPECT_TRUE(Ctl<QRadioButton>(form, "rbtnUseShape_2")->isChecked());
    Ctl<QCheckBox>(form, "rbtnUseShadow")->setChecked(true);
    Ctl<QPushButton>(form, "btnTextSave")->click();
    // The paper radio is clicked before the width is typed, so the stored height is radio 3's
    // value, 1270, while the width is 777.
    Ctl<QRadioButton>(form, "rbtnNewCanvas3")->click();
    Ctl<QLineEdit>(form, "edtNewWidth")->setText("777");
    Ctl<QPushButton>(form, "btnNewCanvasSave")->click();
  }
  TCommonDlgForm form;
  Ctl<QPushButton>(form, "btnTextLoad")->click();
  EXPECT_EQ(Ctl<QPlainTextEdit>(form, "memoText")->toPlainText(), "첫째 줄\n둘째 줄");
  EXPECT_EQ(Ctl<QComboBox>(form, "spFontName")->currentText(), "돋움");
  EXPECT_EQ(Ctl<TColorButton>(form, "spTextColor")->Color(), 0x0000FF);
  EXPECT_TRUE(Ctl<QRadioButton>(form, "rbtnRight")->isChecked());
  EXPECT_TRUE(Ctl<QRadioButton>(form, "rbtnUseShape_2")->isChecked());
  EXPECT_TRUE(Ctl<QCheckBox>(form, "rbtnUseShadow")->isChecked());
  bool useShape = false;
  int kind = -1;
  form.GetTextShape(useShape, kind);
  EXPECT_TRUE(useShape);
  EXPECT_EQ(kind, 1);

  // Picking radio 0 first shows that loading really restores radio 3 and its stored sizes.
  Ctl<QRadioButton>(form, "rbtnNewCanvas0")->click();
  Ctl<QPushButton>(form, "btnNewCanvasLoad")->click();
  EXPECT_TRUE(Ctl<QRadioButton>(form, "rbtnNewCanvas3")->isChecked());
  EXPECT_EQ(Ctl<QLineEdit>(form, "edtNewWidth")->text(), "777");
  EXPECT_EQ(Ctl<QLineEdit>(form, "edtNewHeight")->text(), "1270");

  // A stored paper number that names no radio leaves the radios as they were, while the
  // stored sizes still reach the edits.
  {
    TIniFile ini(TCommonConfig::DefaultFileName());
    ini.WriteInteger("NEWCANVAS", "NEWINPUT_PRINTSIZE", 9);
    ini.WriteString("NEWCANVAS", "NEWINPUT_CANVASWIDTH", "640");
  }
  Ctl<QRadioButton>(form, "rbtnNewCanvas6")->click();
  Ctl<QPushButton>(form, "btnNewCanvasLoad")->click();
  EXPECT_TRUE(Ctl<QRadioButton>(form, "rbtnNewCanvas6")->isChecked());
  EXPECT_EQ(Ctl<QLineEdit>(form, "edtNewWidth")->text(), "640");
  // Removes the settings file so later tests start from defaults.
  QFile::remove(TCommonConfig::DefaultFileName());
}

TEST(OutputDialog, TextAndBalloonAccessors) {
  TCommonDlgForm form;
  bool use = true;
  int kind = 9;
  // Without a shape, GetTextShape sets use to false and leaves kind at its earlier 9.
  form.SetTextShape(false, 2);
  form.GetTextShape(use, kind);
  EXPECT_FALSE(use);
  EXPECT_EQ(kind, 9);  // untouched for a transparent background
  // Kind 5 matches no radio, so radio 0 stays checked.
  form.SetTextShape(true, 5);  // no such kind: nothing changes
  EXPECT_TRUE(Ctl<QRadioButton>(form, "rbtnUseShape_0")->isChecked());
  // Text and balloon alignment round-trip for 0 to 2; the balloon tail round-trips for 0 to 3.
  for (uint8_t v = 0; v < 4; ++v) {
    uint8_t align = 9, tail = 9;
    if (v < 3) {
      form.SetTextAlign(v);
      form.GetTextAlign(align);
      EXPECT_EQ(align, v);
      form.SetBalloonAlign(v);
      form.GetBalloonAlign(align);
      EXPECT_EQ(align, v);
    }
    form.SetBalloonTail(v);
    form.GetBalloonTail(tail);
    EXPECT_EQ(tail, v);
  }
}

// The video page embeds the border picker listing the shared borders, with item 1 chosen
// and its picture ready for the maker.
TEST(OutputDialog, MoviePagePicksTheSecondBorder) {
  // Each border has a "_THUMB_" bitmap and a png of the same name, in the shared tools folder.
  const QString borders = CommonFilesFolder() + "_ZANTTOOLS_/_BORDERS_/";
  ASSERT_TRUE(QDir().mkpath(borders));
  for (const char* name : {"a", "b"}) {
    TBitmap32 picture(13, 10);
    ASSERT_TRUE(SavePicture(picture, borders + "_THUMB_" + name + ".bmp"));
    ASSERT_TRUE(SavePicture(picture, borders + name + ".png"));
  }
  TCommonDlgForm form;
  form.SelectPage(pgMakeMovie);
  ASSERT_NE(form.findChild<Tdlg_ComboBoxExForm*>(), nullptr);
  EXPECT_EQ(form.findChild<Tdlg_ComboBoxExForm*>()->parentWidget(), Ctl<QFrame>(form, "pnlBorderBack"));
  // Item 1 is "b", whose png is what SelectedFile returns for the maker.
  EXPECT_EQ(form.findChild<Tdlg_ComboBoxExForm*>()->GetItemIndex(), 1);
  EXPECT_EQ(form.findChild<Tdlg_ComboBoxExForm*>()->SelectedFile(), borders + "b.png");
  EXPECT_EQ(form.windowTitle(), "사진수량/옵션에 따라 1~10분 이상 소요될 수 있습니다.");
  QDir(borders).removeRecursively();
}

// The maker set with SetPageMaker does not run inside the click, only once events are processed. A
// reject() issued while it runs leaves the dialog visible until it returns, and OK is enabled
// again afterwards.
TEST(OutputDialog, MovieMakerRunsAfterTheClickWithThePageLocked) {
  TCommonDlgForm form;
  form.SelectPage(pgMakeMovie);
  Ctl<QLineEdit>(form, "edtMovieSaveName")->setText(zant::test::NewFolder("movie") + "/a.flv");
  bool locked = false;
  int runs = 0;
  form.SetPageMaker(pgMakeMovie, [&](TCommonDlgForm& dialog) {
    ++runs;
    locked = !Ctl<QPushButton>(dialog, "btnOk")->isEnabled() && !Ctl<QTabWidget>(dialog, "pctrlCommon")->isEnabled();
    dialog.reject();  // closing waits until the maker has stopped
    EXPECT_TRUE(dialog.isVisible());
    return true;
  });
  form.show();
  ClickOk(form);
  EXPECT_EQ(runs, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(locked);
  EXPECT_TRUE(Ctl<QPushButton>(form, "btnOk")->isEnabled());
}

}  // namespace
