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
#include "dlg_ComboBoxEx.h"
#include "frmCommonDlg.h"
#include "frmMainUI.h"
#include "uCommonConfig.h"

using namespace zant;
using namespace zant::editor;

static void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

const QString kSmall = "화면크기가 최소 0 이상이어야 합니다.";
const QString kLarge = "화면크기가 최대 5000 을 넘을수 없습니다.";
const QString kGifSmall = "크기가 최소 0 이상이어야 합니다.";
const QString kGifLarge = "크기가 최대 1000 을 넘을수 없습니다.";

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
  form.SelectPage(c.page);
  form.chkNewInput->click();  // the size edits take the focus only when they are enabled
  form.show();
  QApplication::setActiveWindow(&form);
  QLineEdit* w = c.page == 1 ? form.edtNewWidth : form.edtGifWidth;
  QLineEdit* h = c.page == 1 ? form.edtNewHeight : form.edtGifHeight;
  w->setText(c.width);
  h->setText(c.height);
  form.btnOkClick();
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

TEST(OutputDialog, PagesShowTheirCaptionsAndOkCaptions) {
  TCommonDlgForm form;
  EXPECT_EQ(form.Page(), 0);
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
    form.SelectPage(p.page);
    EXPECT_EQ(form.Page(), p.page);
    EXPECT_EQ(form.pctrlCommon->currentWidget()->objectName(), p.sheet);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8(p.caption));
    EXPECT_EQ(form.btnOk->text(), QString::fromUtf8(p.ok));
  }
  EXPECT_EQ(form.btnCancel->text(), "닫기");
  EXPECT_FALSE(form.pctrlCommon->tabBar()->isVisible());
}

TEST(OutputDialog, PaperRadiosWriteThePrintSize) {
  TCommonDlgForm form;
  form.SelectPage(1);
  form.rbtnNewCanvas[5]->click();
  EXPECT_EQ(form.edtNewWidth->text(), "2970");
  EXPECT_EQ(form.edtNewHeight->text(), "2100");
  form.rbtnNewCanvas[7]->click();
  EXPECT_EQ(form.edtNewWidth->text(), "3560");
  EXPECT_EQ(form.edtNewHeight->text(), "2790");
  form.SetPaperSize(8);  // not a paper: nothing written
  EXPECT_EQ(form.edtNewWidth->text(), "3560");
  EXPECT_FALSE(form.pnlInputBack->isEnabled());
  form.chkNewInput->click();
  EXPECT_TRUE(form.pnlInputBack->isEnabled());
}

TEST(OutputDialog, SaveNamesMustNameAnExistingFolder) {
  const QString folder = zant::test::NewFolder("out");
  const struct {
    int page;
    QLineEdit* TCommonDlgForm::*edit;
    QString value;
    QString message;
  } cases[] = {
      {3, &TCommonDlgForm::edtSaveName, "", "앨범 이름을 입력해 주십시오."},
      {4, &TCommonDlgForm::edtGifSaveName, "", "저장이름을 입력해 주십시오."},
      {4, &TCommonDlgForm::edtGifSaveName, "x.gif", "저장이름을 입력해 주십시오."},
      {9, &TCommonDlgForm::edtPdfSaveName, folder + "/gone/x.pdf", "저장이름을 입력해 주십시오."},
      {5, &TCommonDlgForm::edtHtmlSavePath, folder + "/gone", "저장위치를 선택해 주십시오."},
      {10, &TCommonDlgForm::edtMovieSaveName, "", "저장할 동영상 이름을 입력해 주십시오."},
  };
  for (const auto& c : cases) {
    TScopedDialogs dialogs;
    TCommonDlgForm form;
    form.SelectPage(c.page);
    (form.*c.edit)->setText(c.value);
    form.btnOkClick();
    EXPECT_EQ(dialogs.script.Messages(), QStringList{c.message}) << c.page;
    EXPECT_EQ(dialogs.script.shown.back().icon, TMsgIcon::Information);
    EXPECT_NE(form.result(), QDialog::Accepted);
  }
}

// The basket's edited copies live in a folder of their own in the private temp folder
// while the maker runs on them, with the page locked, and are gone afterwards.
class OutputDialogExport : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SelectPage(4);
    form.edtGifSaveName->setText(zant::test::NewFolder("gif") + "/movie.gif");
    form.FExportPhotos = [this](QStringList& files, const QString& folder, QProgressBar* gauge, QStringList& failed) {
      EXPECT_EQ(gauge, form.gbarGifProgress);
      EXPECT_EQ(form.lblGifInfo->text(), "INFO : 편집중인 사진을 점검하는 중입니다.");
      exportFolders << folder;
      for (const QString& photo : photos) {
        if (photo.startsWith("bad")) {
          failed << photo;
          continue;
        }
        QFile f(folder + photo + ".jpg");
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        files << f.fileName();
      }
    };
    form.FMakeAnimatedGif = [this](TCommonDlgForm& dialog, const QStringList& list) {
      ++makerRuns;
      made = list;
      for (const QString& f : list) EXPECT_TRUE(QFileInfo::exists(f));
      // The cancel button stays: it stops the maker.
      lockedWhileMaking = !dialog.btnOk->isEnabled() && dialog.btnCancel->isEnabled() &&
                          !dialog.pctrlCommon->isEnabled() && dialog.Busy();
      return makerResult;
    };
  }

  TScopedDialogs dialogs;
  TCommonDlgForm form;
  QStringList photos{"one", "two"};
  QStringList exportFolders;
  QStringList made;
  int makerRuns = 0;
  bool makerResult = true;
  bool lockedWhileMaking = false;
};

TEST_F(OutputDialogExport, CopiesAreMadePrivatelyAndDeletedAfterTheMaker) {
  form.btnOkClick();
  ASSERT_EQ(makerRuns, 1);
  ASSERT_EQ(made.size(), 2);
  EXPECT_TRUE(made[0].startsWith(TempFolder()));
  EXPECT_TRUE(lockedWhileMaking);
  for (const QString& f : made) EXPECT_FALSE(QFileInfo::exists(f));
  EXPECT_TRUE(form.btnOk->isEnabled());
  EXPECT_EQ(form.lblGifInfo->text(), "INFO : ");
  EXPECT_TRUE(dialogs.script.Messages().isEmpty());
  EXPECT_NE(form.result(), QDialog::Accepted);  // the GIF page stays open for another go

  // Another OK exports again, into a folder of its own.
  form.btnOkClick();
  EXPECT_EQ(makerRuns, 2);
  ASSERT_EQ(exportFolders.size(), 2);
  EXPECT_NE(exportFolders[0], exportFolders[1]);
}

TEST_F(OutputDialogExport, FailedMakerIsToldAndItsCopiesStillGo) {
  makerResult = false;
  form.btnOkClick();
  EXPECT_EQ(dialogs.script.Messages(), QStringList{"Gif 파일 저장이 실패 하였습니다."});
  for (const QString& f : made) EXPECT_FALSE(QFileInfo::exists(f));
  EXPECT_TRUE(form.btnOk->isEnabled());
}

TEST_F(OutputDialogExport, PhotosThatFailToExportAreNamedAndLeftOutOfTheFile) {
  photos = {"one", "bad-photo.jpg", "two"};
  form.btnOkClick();
  ASSERT_EQ(makerRuns, 1);
  ASSERT_EQ(made.size(), 2);
  EXPECT_TRUE(made[0].endsWith("one.jpg"));
  EXPECT_TRUE(made[1].endsWith("two.jpg"));
  ASSERT_EQ(dialogs.script.Messages().size(), 1);
  EXPECT_EQ(dialogs.script.Messages()[0], "다음 사진을 내보내지 못해 빼고 만듭니다.\nbad-photo.jpg");
  EXPECT_EQ(dialogs.script.shown.back().icon, TMsgIcon::Error);
  EXPECT_TRUE(QDir(exportFolders[0]).entryList(QDir::Files).isEmpty());
}

TEST_F(OutputDialogExport, WhenNoPhotoCouldBeExportedTheUserHearsThatNoFileWasMade) {
  photos = {"bad-one.jpg", "bad-two.jpg"};
  form.btnOkClick();
  EXPECT_EQ(makerRuns, 0);
  ASSERT_EQ(dialogs.script.Messages().size(), 1);
  const QString told = dialogs.script.Messages()[0];
  EXPECT_TRUE(told.contains("bad-one.jpg\nbad-two.jpg")) << told.toStdString();
  EXPECT_TRUE(told.endsWith("내보낸 사진이 없어 파일을 만들지 않았습니다.")) << told.toStdString();
  EXPECT_EQ(dialogs.script.shown.back().icon, TMsgIcon::Error);
  EXPECT_TRUE(form.btnOk->isEnabled());
}

TEST(OutputDialog, HtmlPageClosesOnlyWhenItsPagesWereMade) {
  for (const bool result : {false, true}) {
    TScopedDialogs dialogs;
    TCommonDlgForm form;
    form.SelectPage(5);
    form.edtHtmlSavePath->setText(zant::test::NewFolder("html"));
    form.FExportPhotos = [](QStringList&, const QString&, QProgressBar*, QStringList&) {};
    form.FMakeHtmlFiles = [&](TCommonDlgForm&, const QStringList&) { return result; };
    form.btnOkClick();
    EXPECT_EQ(form.result() == QDialog::Accepted, result);
    EXPECT_EQ(dialogs.script.Messages().isEmpty(), result);
  }
}

TEST(OutputDialog, ContentFoldersAreAddedOnceAndSaved) {
  const QString root = zant::test::NewFolder("folders");
  const QString a = root + "/A", b = root + "/B", c = root + "/C";
  for (const QString& f : {a, b, c}) ASSERT_TRUE(QDir().mkpath(f));
  {
    TScopedDialogs dialogs;
    dialogs.script.folderAnswers = {a, b, a, root + "/none", "", c, a};
    TCommonDlgForm form;
    form.SelectPage(7);
    for (int i = 0; i < 5; ++i) form.btnAddBorderPath->click();
    form.btnAddIconPath->click();
    form.btnAddIconPath->click();  // the same folder may be in both lists
    EXPECT_EQ(dialogs.script.shown[0].caption, "보더(png)가 들어있는 폴더 선택");
    EXPECT_EQ(dialogs.script.shown[5].caption, "아이콘(png)이 들어있는 폴더 선택");
    EXPECT_EQ(form.lbBorderPath->count(), 2);
    EXPECT_EQ(form.lbIconPath->count(), 2);
    form.lbIconPath->clearSelection();
    form.btnIconDel->click();
    EXPECT_EQ(dialogs.script.Messages(), QStringList{"삭제할 폴더를 선택해 주십시오."});
    form.lbIconPath->item(1)->setSelected(true);
    form.btnIconDel->click();
    form.btnOkClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
  const TIniFile ini(TCommonConfig::DefaultFileName());
  EXPECT_EQ(ini.ReadString("CONTENTPATH", "BORDER", ""), a + ";" + b + ";");
  EXPECT_EQ(ini.ReadString("CONTENTPATH", "ICON", ""), c + ";");

  ASSERT_TRUE(QDir(a).removeRecursively());
  TCommonDlgForm form;
  form.SelectPage(7);
  ASSERT_EQ(form.lbBorderPath->count(), 1);
  EXPECT_EQ(form.lbBorderPath->item(0)->text(), b);
  QDir(b).removeRecursively();
  QDir(c).removeRecursively();
  TCommonConfig().SaveContentPaths({}, {});
}

TEST(OutputDialog, SettingsButtonsSaveAndLoadThePageControls) {
  {
    TCommonDlgForm form;
    form.SelectPage(2);
    form.memoText->setPlainText("첫째 줄\n둘째 줄");
    TCommonDlgForm::SelectFontName(form.spFontName, "돋움");
    form.spTextColor->SetColor(0x0000FF);
    form.rbtnRight->setChecked(true);
    form.Shape2->setFocus();
    QTest::mouseClick(form.Shape2, Qt::LeftButton);
    EXPECT_TRUE(form.rbtnUseShape_2->isChecked());
    form.rbtnUseShadow->setChecked(true);
    form.btnTextSave->click();
    form.rbtnNewCanvas[3]->click();
    form.edtNewWidth->setText("777");
    form.btnNewCanvasSave->click();
  }
  TCommonDlgForm form;
  form.btnTextLoad->click();
  EXPECT_EQ(form.memoText->toPlainText(), "첫째 줄\n둘째 줄");
  EXPECT_EQ(form.spFontName->currentText(), "돋움");
  EXPECT_EQ(form.spTextColor->Color(), 0x0000FF);
  EXPECT_TRUE(form.rbtnRight->isChecked());
  EXPECT_TRUE(form.rbtnUseShape_2->isChecked());
  EXPECT_TRUE(form.rbtnUseShadow->isChecked());
  bool useShape = false;
  int kind = -1;
  form.GetTextShape(useShape, kind);
  EXPECT_TRUE(useShape);
  EXPECT_EQ(kind, 1);

  form.rbtnNewCanvas[0]->click();
  form.btnNewCanvasLoad->click();
  EXPECT_TRUE(form.rbtnNewCanvas[3]->isChecked());
  EXPECT_EQ(form.edtNewWidth->text(), "777");
  EXPECT_EQ(form.edtNewHeight->text(), "1270");

  // A stored paper number that names no radio leaves the radios as they were, while the
  // stored sizes still reach the edits.
  {
    TIniFile ini(TCommonConfig::DefaultFileName());
    ini.WriteInteger("NEWCANVAS", "NEWINPUT_PRINTSIZE", 9);
    ini.WriteString("NEWCANVAS", "NEWINPUT_CANVASWIDTH", "640");
  }
  form.rbtnNewCanvas[6]->click();
  form.btnNewCanvasLoad->click();
  EXPECT_TRUE(form.rbtnNewCanvas[6]->isChecked());
  EXPECT_EQ(form.edtNewWidth->text(), "640");
  QFile::remove(TCommonConfig::DefaultFileName());
}

TEST(OutputDialog, TextAndBalloonAccessors) {
  TCommonDlgForm form;
  bool use = true;
  int kind = 9;
  form.SetTextShape(false, 2);
  form.GetTextShape(use, kind);
  EXPECT_FALSE(use);
  EXPECT_EQ(kind, 9);  // untouched for a transparent background
  form.SetTextShape(true, 5);  // no such kind: nothing changes
  EXPECT_TRUE(form.rbtnUseShape_0->isChecked());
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
  const QString borders = CommonFilesFolder() + "_ZANTTOOLS_/_BORDERS_/";
  ASSERT_TRUE(QDir().mkpath(borders));
  for (const char* name : {"a", "b"}) {
    TBitmap32 picture(13, 10);
    ASSERT_TRUE(SavePicture(picture, borders + "_THUMB_" + name + ".bmp"));
    ASSERT_TRUE(SavePicture(picture, borders + name + ".png"));
  }
  TCommonDlgForm form;
  form.SelectPage(10);
  ASSERT_NE(form.dlg_ComboBoxExForm, nullptr);
  EXPECT_EQ(form.dlg_ComboBoxExForm->parentWidget(), form.pnlBorderBack);
  EXPECT_EQ(form.dlg_ComboBoxExForm->GetItemIndex(), 1);
  EXPECT_EQ(form.dlg_ComboBoxExForm->FSelectedFile, borders + "b.png");
  EXPECT_EQ(form.windowTitle(), "사진수량/옵션에 따라 1~10분 이상 소요될 수 있습니다.");
  QDir(borders).removeRecursively();
}

TEST(OutputDialog, MovieMakerRunsAfterTheClickWithThePageLocked) {
  TCommonDlgForm form;
  form.SelectPage(10);
  form.edtMovieSaveName->setText(zant::test::NewFolder("movie") + "/a.flv");
  bool locked = false;
  int runs = 0;
  form.FMakeMovie = [&](TCommonDlgForm& dialog) {
    ++runs;
    locked = !dialog.btnOk->isEnabled() && !dialog.pctrlCommon->isEnabled();
    dialog.reject();  // closing waits until the maker has stopped
    EXPECT_TRUE(dialog.isVisible());
    return true;
  };
  form.show();
  form.btnOkClick();
  EXPECT_EQ(runs, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(locked);
  EXPECT_TRUE(form.btnOk->isEnabled());
}

}  // namespace
