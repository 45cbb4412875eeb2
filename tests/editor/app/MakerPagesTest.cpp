// The GIF and PDF pages end to end: the name buttons, OK, the export of real photos, the
// maker's file and the box that reports it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include "Dialogs.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "frmCommonDlg.h"

using namespace zant;
using namespace zant::editor;

namespace {

// Stands in for the basket: writes count JPEGs (small unless asked) into the export folder.
void ExportPhotos(TCommonDlgForm& form, int count, QSize size = QSize(64, 48)) {
  form.FExportPhotos = [count, size](QStringList& files, const QString& folder, QProgressBar*, QStringList&) {
    for (int i = 0; i < count; ++i) {
      TBitmap32 b(size.width() + i * 16, size.height());
      b.Clear(Color32(uint8_t(60 * i), 120, 200));
      const QString path = folder + QStringLiteral("ZantSave_%1.jpg").arg(i);
      EXPECT_TRUE(SavePicture(b, path));
      files << path;
    }
  };
}

}  // namespace

TEST(MakerPages, GifPageMakesTheFileNamedByItsButton) {
  TScopedDialogs dialogs;
  const QString target = test::NewFolder("gifpage") + "/show";
  dialogs.script.saveAnswers = {target};
  TCommonDlgForm form;
  form.SelectPage(pgAnimationGif);
  form.btnGifSaveName->click();
  EXPECT_EQ(dialogs.script.shown.back().caption, "Animation Gif 저장파일 이름");
  ASSERT_EQ(form.edtGifSaveName->text(), target + ".gif");
  form.edtGifWidth->setText("32");
  form.edtGifHeight->setText("24");
  form.cboxGifEffect->setCurrentIndex(1);
  ExportPhotos(form, 3);
  form.btnOkClick();
  EXPECT_EQ(dialogs.script.Messages(), QStringList{"GIF 생성 \"완료\""});
  int32_t w = 0, h = 0;
  ASSERT_TRUE(ReadPictureSize(target + ".gif", w, h));
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 24);
  EXPECT_EQ(form.gbarGifProgress->value(), 0);
}

TEST(MakerPages, PdfPageWritesOnePagePerPhotoAndReportsFailures) {
  TScopedDialogs dialogs;
  const QString folder = test::NewFolder("pdfpage");
  dialogs.script.saveAnswers = {folder + "/book"};
  TCommonDlgForm form;
  form.SelectPage(pgMultiPDF);
  form.btnPDFPath->click();
  ASSERT_EQ(form.edtPdfSaveName->text(), folder + "/book.pdf");
  form.edtPdfTitle->setText("  Trip  ");
  ExportPhotos(form, 2);
  form.btnOkClick();
  EXPECT_EQ(dialogs.script.Messages(), QStringList{"PDF 생성 \"완료\""});
  QFile pdf(folder + "/book.pdf");
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray bytes = pdf.readAll();
  EXPECT_EQ(bytes.count("/Type /Page "), 2);
  EXPECT_TRUE(bytes.contains("/Title <FEFF0054007200690070>"));  // "Trip", trimmed

  // No photos exported: nothing is written and the user hears why, then the dialog's line.
  TScopedDialogs again;
  pdf.remove();
  ExportPhotos(form, 0);
  form.btnOkClick();
  ASSERT_EQ(again.script.Messages().size(), 2);
  EXPECT_EQ(again.script.Messages()[1], "PDF 파일 저장이 실패 하였습니다.");
  EXPECT_FALSE(QFileInfo::exists(folder + "/book.pdf"));
}

TEST(MakerPages, HtmlPageWritesAPagePerPhotoAndCloses) {
  TScopedDialogs dialogs;
  const QString folder = test::NewFolder("htmlpage");
  dialogs.script.folderAnswers = {folder};
  TCommonDlgForm form;
  form.SelectPage(pgSaveToHtml);
  form.btnHtmlPath->click();
  ASSERT_EQ(form.edtHtmlSavePath->text(), folder + "/");
  form.FHtmlGray = true;
  ExportPhotos(form, 2);
  form.btnOkClick();
  EXPECT_EQ(dialogs.script.Messages(), QStringList{"Html 생성 \"완료\""});
  EXPECT_EQ(form.result(), QDialog::Accepted);
  QFile page(folder + "/ZantSave_1.html");
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(page.readAll()), form.FHtmlGrayText);
  EXPECT_TRUE(form.FHtmlGrayText.contains("<FONT NAME=\"Courier New\" STYLE=\"font-size: 8pt\">"));
  EXPECT_TRUE(QFileInfo::exists(folder + "/ZantSave_0.html"));
}

// Each photo is previewed while its page is made; a large photo does not grow the dialog,
// during the run or after it.
TEST(MakerPages, HtmlPreviewOfALargePhotoKeepsTheDialogsSize) {
  TScopedDialogs dialogs;
  TCommonDlgForm form;
  form.SelectPage(pgSaveToHtml);
  form.edtHtmlSavePath->setText(test::NewFolder("htmlbig") + "/");
  form.show();
  QCoreApplication::processEvents();
  const QSize first = form.size();
  QSize largest;
  QObject::connect(form.gbarHtmlProgress, &QProgressBar::valueChanged, &form, [&] {
    QCoreApplication::processEvents();
    largest = largest.expandedTo(form.size());
  });
  ExportPhotos(form, 2, QSize(1400, 1300));
  form.btnOkClick();
  EXPECT_EQ(dialogs.script.Messages(), QStringList{"Html 생성 \"완료\""});
  EXPECT_TRUE(largest.isValid());
  EXPECT_EQ(largest, first);
  EXPECT_EQ(form.size(), first);
  EXPECT_LE(form.minimumSizeHint().height(), 768);
}

TEST(MakerPages, VideoPageListsPhotosAndMakesTheVideo) {
  TScopedDialogs dialogs;
  const QString folder = test::NewFolder("videopage");
  auto photo = [&](const QString& name) {
    TBitmap32 b(80, 60);
    b.Clear(Color32(10, 200, 90));
    EXPECT_TRUE(SavePicture(b, folder + "/" + name, {}));
    return folder + "/" + name;
  };
  const QString a = photo("a.JPG"), b = photo("b.jpg");
  photo("c.png");  // not a JPEG: the folder adder leaves it out
  TCommonDlgForm form;
  form.SelectPage(pgMakeMovie);

  // Nothing listed yet: OK's maker says so and the dialog stays.
  form.WMMakeMovie();
  EXPECT_EQ(dialogs.script.Messages().back(), "먼저 동영상으로 제작할 파일을 추가 하십시오.");
  EXPECT_TRUE(form.btnOk->isEnabled());

  dialogs.script.folderAnswers = {folder};
  form.btnAddMovieFolder->click();
  EXPECT_EQ(form.FPhotoList, QStringList({a, b}));
  form.lvMovieFileView->topLevelItem(1)->setSelected(true);
  dialogs.script.openAnswers = {{b}};
  form.btnAddMovieFile->click();
  EXPECT_EQ(dialogs.script.Messages().back(), "1 개의 파일은 이미 추가되어 있는 파일입니다.");
  EXPECT_TRUE(form.lvMovieFileView->topLevelItem(1)->isSelected());  // adding keeps what the user picked
  form.lvMovieFileView->topLevelItem(1)->setSelected(false);
  EXPECT_EQ(form.lblMovieAlbumCaption->text(), "파일 리스트 : 총 2 개");
  form.lvMovieFileView->topLevelItem(0)->setSelected(true);
  form.btnDelMovieFile->click();
  EXPECT_EQ(form.FPhotoList, QStringList{b});
  ASSERT_EQ(form.lvMovieFileView->topLevelItemCount(), 1);
  EXPECT_EQ(form.lvMovieFileView->topLevelItem(0)->text(0), "1");

  form.WMMakeMovie();
  EXPECT_EQ(dialogs.script.Messages().back(), "먼저 동영상으로 제작할 저장이름을 추가 하십시오.");

  dialogs.script.saveAnswers = {folder + "/clip"};
  form.btnMovieSaveName->click();
  form.cboxMovieEffectTime->setCurrentIndex(0);
  form.cboxMovieResolution->setCurrentIndex(0);
  form.WMMakeMovie();
  EXPECT_EQ(dialogs.script.Messages().back(), "동영상 생성\r\n저장위치 : " + folder + "/clip.flv");
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_TRUE(QFileInfo(folder + "/clip.flv").size() > 0);
}
