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
#include <functional>

#include "Dialogs.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "OutputDialogControls.h"
#include "frmCommonDlg.h"

using namespace zant;
using namespace zant::editor;
using namespace zant::editor::test_dialog;

namespace {

// Stands in for the basket: writes count JPEGs (small unless asked) into the export folder.
void ExportPhotos(TCommonDlgForm& form, int count, QSize size = QSize(64, 48)) {
  // The factory is asked for a fresh job on each OK; the job never calls the progress callback or
  // reads the stop flag, so it always writes every photo.
  form.SetPhotoExport([count, size]() -> TCommonDlgForm::TExportJob {
    return [count, size](const QString& folder, const std::function<void(int, int)>&, const TStopFlag&) {
      TBasket::TSaveResult result;
      for (int i = 0; i < count; ++i) {
        // Each photo is 16 pixels wider than the one before, so with the default size three photos
        // are 64x48, 80x48 and 96x48.
        TBitmap32 b(size.width() + i * 16, size.height());
        b.Clear(Color32(uint8_t(60 * i), 120, 200));
        // The folder is joined with no separator, so the export folder must already end in one;
        // the ZantSave_i names are what the HTML test looks for as ZantSave_0.html and
        // ZantSave_1.html.
        const QString path = folder + QStringLiteral("ZantSave_%1.jpg").arg(i);
        EXPECT_TRUE(SavePicture(b, path));
        // Only paths listed in Written reach the maker, so a count of 0 hands it an empty list.
        result.Written << path;
      }
      return result;
    };
  });
}

// Dialogs answered as the scripted ones, noting what the gauge and the information line
// said whenever a box showed.
struct TGaugeAtMessage : TScriptedDialogs {
  // Both stay null until the form is built, so nothing is noted until the case sets them.
  QProgressBar* gauge = nullptr;
  QLabel* info = nullptr;
  QStringList seen, infoSeen;
  int MessageBox(QWidget* parent, const QString& text, const QString& caption, TMsgButtons buttons,
                 TMsgIcon icon) override {
    // The gauge's text is read at the moment the box appears, not after it is answered.
    if (gauge) seen << gauge->text();
    if (info) infoSeen << info->text();
    // The answer still goes through the scripted base, so Messages() records the box as usual.
    return TScriptedDialogs::MessageBox(parent, text, caption, buttons, icon);
  }
};

}  // namespace

// A maker that has finished shows its gauge full beside the "완료" box, and leaves it so;
// its information line no longer says the work is going on.
TEST(MakerPages, FinishedMakerShowsItsGaugeFull) {
  // One page per case: the object names of its gauge and information label, a setter that points
  // its target at a fresh folder, and the only box it may show.
  struct Case {
    TCommonDlgPage page;
    const char* gauge;
    const char* info;
    std::function<void(TCommonDlgForm&, const QString&)> target;
    const char* done;
  };
  const Case cases[] = {
      {pgAnimationGif, "gbarGifProgress", "lblGifInfo",
       [](TCommonDlgForm& form, const QString& folder) {
         Ctl<QLineEdit>(form, "edtGifSaveName")->setText(folder + "/a.gif");
         Ctl<QLineEdit>(form, "edtGifWidth")->setText("16");
         Ctl<QLineEdit>(form, "edtGifHeight")->setText("16");
       },
       "GIF 생성 \"완료\""},
      {pgSaveToHtml, "gbarHtmlProgress", "lblHtmlInfo",
       [](TCommonDlgForm& form, const QString& folder) { Ctl<QLineEdit>(form, "edtHtmlSavePath")->setText(folder + "/"); },
       "Html 생성 \"완료\""},
      {pgMultiPDF, "gbarPdfProgress", "lblPdfInfo",
       [](TCommonDlgForm& form, const QString& folder) { Ctl<QLineEdit>(form, "edtPdfSaveName")->setText(folder + "/a.pdf"); },
       "PDF 생성 \"완료\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gauge);
    // Each case builds its own dialogs and form, so what one page recorded cannot carry into the
    // next.
    TGaugeAtMessage dialogs;
    // dialogs lives only in this loop body, so it is cleared at the end of the run, before the
    // checks, and is never left installed once it is gone.
    SetDialogs(&dialogs);
    TCommonDlgForm form;
    form.SelectPage(c.page);
    c.target(form, test::NewFolder("gaugedone"));
    dialogs.gauge = Ctl<QProgressBar>(form, c.gauge);
    dialogs.info = Ctl<QLabel>(form, c.info);
    ExportPhotos(form, 3);
    ClickOk(form);
    SetDialogs(nullptr);
    EXPECT_EQ(dialogs.Messages(), QStringList{QString::fromUtf8(c.done)});
    // Exactly one box was shown, and the gauge already read 100% when it appeared, so it was
    // filled before the message.
    EXPECT_EQ(dialogs.seen, QStringList{"100%"});
    EXPECT_EQ(dialogs.infoSeen, QStringList{"INFO : 완료되었습니다."});
    // Read again after the box was answered: the gauge is not reset once the message closes.
    EXPECT_EQ(dialogs.gauge->text(), "100%");
  }
}

TEST(MakerPages, GifPageMakesTheFileNamedByItsButton) {
  TScopedDialogs dialogs;
  // The answer has no extension; the line below expects the button to add ".gif".
  const QString target = test::NewFolder("gifpage") + "/show";
  dialogs.script.saveAnswers = {target};
  TCommonDlgForm form;
  form.SelectPage(pgAnimationGif);
  Ctl<QPushButton>(form, "btnGifSaveName")->click();
  EXPECT_EQ(dialogs.script.shown.back().caption, "Animation Gif 저장파일 이름");
  ASSERT_EQ(Ctl<QLineEdit>(form, "edtGifSaveName")->text(), target + ".gif");
  Ctl<QLineEdit>(form, "edtGifWidth")->setText("32");
  Ctl<QLineEdit>(form, "edtGifHeight")->setText("24");
  // Index 1 picks a non-default effect; only the file's size is checked below.
  Ctl<QComboBox>(form, "cboxGifEffect")->setCurrentIndex(1);
  ExportPhotos(form, 3);
  ClickOk(form);
  EXPECT_EQ(dialogs.script.Messages(), QStringList{"GIF 생성 \"완료\""});
  int32_t w = 0, h = 0;
  // The size comes from the width and height fields (32x24), not from the photos, which are 64 to
  // 96 wide and 48 high.
  ASSERT_TRUE(ReadPictureSize(target + ".gif", w, h));
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 24);
  EXPECT_EQ(Ctl<QProgressBar>(form, "gbarGifProgress")->text(), "100%");  // done, and it says so
}

TEST(MakerPages, PdfPageWritesOnePagePerPhotoAndReportsFailures) {
  TScopedDialogs dialogs;
  const QString folder = test::NewFolder("pdfpage");
  // As with GIF, the PDF button adds ".pdf" to an answer that has none.
  dialogs.script.saveAnswers = {folder + "/book"};
  TCommonDlgForm form;
  form.SelectPage(pgMultiPDF);
  Ctl<QPushButton>(form, "btnPDFPath")->click();
  ASSERT_EQ(Ctl<QLineEdit>(form, "edtPdfSaveName")->text(), folder + "/book.pdf");
  // The surrounding spaces must not reach the file's title.
  Ctl<QLineEdit>(form, "edtPdfTitle")->setText("  Trip  ");
  ExportPhotos(form, 2);
  ClickOk(form);
  EXPECT_EQ(dialogs.script.Messages(), QStringList{"PDF 생성 \"완료\""});
  QFile pdf(folder + "/book.pdf");
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray bytes = pdf.readAll();
  // The trailing space keeps "/Type /Pages" from being counted, so two photos give exactly 2.
  EXPECT_EQ(bytes.count("/Type /Page "), 2);
  EXPECT_TRUE(bytes.contains("/Title <FEFF0054007200690070>"));  // "Trip", trimmed

  // No photos exported: nothing is written and the user hears why, then the dialog's line.
  TScopedDialogs again;
  // Removing the first run's file lets the last check show that the failed run wrote nothing.
  pdf.remove();
  // The file name and title stay from the first run; only the export changes, to one that writes
  // no photos.
  ExportPhotos(form, 0);
  ClickOk(form);
  ASSERT_EQ(again.script.Messages().size(), 2);
  EXPECT_EQ(again.script.Messages()[1], "PDF 파일 저장이 실패 하였습니다.");
  EXPECT_EQ(Ctl<QProgressBar>(form, "gbarPdfProgress")->value(), 0);  // not left full from the file before
  EXPECT_FALSE(QFileInfo::exists(folder + "/book.pdf"));
}

TEST(MakerPages, HtmlPageWritesAPagePerPhotoAndCloses) {
  TScopedDialogs dialogs;
  const QString folder = test::NewFolder("htmlpage");
  // The folder answer gets a trailing slash in the path field, which the maker joins file names
  // onto.
  dialogs.script.folderAnswers = {folder};
  TCommonDlgForm form;
  form.SelectPage(pgSaveToHtml);
  Ctl<QPushButton>(form, "btnHtmlPath")->click();
  ASSERT_EQ(Ctl<QLineEdit>(form, "edtHtmlSavePath")->text(), folder + "/");
  form.SetHtmlGray(true);
  ExportPhotos(form, 2);
  ClickOk(form);
  EXPECT_EQ(dialogs.script.Messages(), QStringList{"Html 생성 \"완료\""});
  // A run that succeeds closes the dialog as accepted.
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // The last photo's page must match HtmlText(true) as the form holds it after the run.
  QFile page(folder + "/ZantSave_1.html");
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(page.readAll()), form.HtmlText(true));
  EXPECT_TRUE(form.HtmlText(true).contains("<FONT NAME=\"Courier New\" STYLE=\"font-size: 8pt\">"));
  EXPECT_TRUE(QFileInfo::exists(folder + "/ZantSave_0.html"));
}

// Each photo is previewed while its page is made; a large photo does not grow the dialog,
// during the run or after it.
TEST(MakerPages, HtmlPreviewOfALargePhotoKeepsTheDialogsSize) {
  TScopedDialogs dialogs;
  TCommonDlgForm form;
  form.SelectPage(pgSaveToHtml);
  Ctl<QLineEdit>(form, "edtHtmlSavePath")->setText(test::NewFolder("htmlbig") + "/");
  // The form is shown and its events handled so the layout settles before the first size is taken.
  form.show();
  QCoreApplication::processEvents();
  const QSize first = form.size();
  QSize largest;
  // Sizes are sampled each time the gauge moves, once per page; handling events first lets a
  // resize caused by the preview happen before the sample.
  QObject::connect(Ctl<QProgressBar>(form, "gbarHtmlProgress"), &QProgressBar::valueChanged, &form, [&] {
    QCoreApplication::processEvents();
    // largest starts invalid; expandedTo keeps the larger of each side, so one sample makes it
    // valid, which the check below needs.
    largest = largest.expandedTo(form.size());
  });
  // Photos 1400 and 1416 wide by 1300 high, far larger than the dialog.
  ExportPhotos(form, 2, QSize(1400, 1300));
  ClickOk(form);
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
  // "a.JPG" is listed below along with b, so the folder adder matches the extension whatever its
  // case.
  const QString a = photo("a.JPG"), b = photo("b.jpg");
  photo("c.png");  // not a JPEG: the folder adder leaves it out
  TCommonDlgForm form;
  form.SelectPage(pgMakeMovie);

  // Nothing listed yet: OK's maker says so and the dialog stays.
  form.WMMakeMovie();
  // OK's button is still enabled afterwards, so the dialog is ready for another try.
  EXPECT_EQ(dialogs.script.Messages().back(), "먼저 동영상으로 제작할 파일을 추가 하십시오.");
  EXPECT_TRUE(Ctl<QPushButton>(form, "btnOk")->isEnabled());

  dialogs.script.folderAnswers = {folder};
  // The adder lists a then b, in that order.
  Ctl<QPushButton>(form, "btnAddMovieFolder")->click();
  EXPECT_EQ(form.PhotoList(), QStringList({a, b}));
  Ctl<QTreeWidget>(form, "lvMovieFileView")->topLevelItem(1)->setSelected(true);
  dialogs.script.openAnswers = {{b}};
  // Adding b again by file is reported as one duplicate, and the list keeps two entries.
  Ctl<QPushButton>(form, "btnAddMovieFile")->click();
  EXPECT_EQ(dialogs.script.Messages().back(), "1 개의 파일은 이미 추가되어 있는 파일입니다.");
  EXPECT_TRUE(Ctl<QTreeWidget>(form, "lvMovieFileView")->topLevelItem(1)->isSelected());  // adding keeps what the user picked
  Ctl<QTreeWidget>(form, "lvMovieFileView")->topLevelItem(1)->setSelected(false);
  EXPECT_EQ(Ctl<QLabel>(form, "lblMovieAlbumCaption")->text(), "파일 리스트 : 총 2 개");
  Ctl<QTreeWidget>(form, "lvMovieFileView")->topLevelItem(0)->setSelected(true);
  // Only the selected row, a, is removed; the row left is renumbered so its first column reads
  // "1".
  Ctl<QPushButton>(form, "btnDelMovieFile")->click();
  EXPECT_EQ(form.PhotoList(), QStringList{b});
  ASSERT_EQ(Ctl<QTreeWidget>(form, "lvMovieFileView")->topLevelItemCount(), 1);
  EXPECT_EQ(Ctl<QTreeWidget>(form, "lvMovieFileView")->topLevelItem(0)->text(0), "1");

  // With a file listed but no save name, the maker stops at the next check.
  form.WMMakeMovie();
  EXPECT_EQ(dialogs.script.Messages().back(), "먼저 동영상으로 제작할 저장이름을 추가 하십시오.");

  dialogs.script.saveAnswers = {folder + "/clip"};
  // The answer "clip" becomes clip.flv, as the final message shows.
  Ctl<QPushButton>(form, "btnMovieSaveName")->click();
  // The first entries of both boxes keep the made video small and quick.
  Ctl<QComboBox>(form, "cboxMovieEffectTime")->setCurrentIndex(0);
  Ctl<QComboBox>(form, "cboxMovieResolution")->setCurrentIndex(0);
  form.WMMakeMovie();
  EXPECT_EQ(dialogs.script.Messages().back(), "동영상 생성\r\n저장위치 : " + folder + "/clip.flv");
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // The run closes the dialog as accepted and leaves a file that is not empty.
  EXPECT_TRUE(QFileInfo(folder + "/clip.flv").size() > 0);
}
