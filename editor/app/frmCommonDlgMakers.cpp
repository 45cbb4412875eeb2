// The output dialog's maker pages: the animated GIF (page 4), HTML pages (page 5), PDF
// (page 9) and video (page 10) handlers, and the makers run over the page's values.
#include <QApplication>
#include <QCoreApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QPixmap>

#include "ColorButton.h"
#include "Dialogs.h"
#include "frmCommonDlg.h"
#include "uMakeAnimatedGif.h"
#include "uMakeHtmlFiles.h"
#include "uMakePdf.h"
#include "uUtil.h"

namespace zant::editor {

namespace {

// The gauge follows a maker; the dialog repaints between its steps.
std::function<void(int, int)> GaugeProgress(QProgressBar* gauge) {
  return [gauge](int done, int total) {
    gauge->setRange(0, total);
    gauge->setValue(done);
    QCoreApplication::processEvents();
  };
}

}  // namespace

void TCommonDlgForm::ConnectMakerPages() {
  connect(btnGifSaveName, &QPushButton::clicked, this, &TCommonDlgForm::btnGifSaveNameClick);
  connect(btnHtmlPath, &QPushButton::clicked, this, &TCommonDlgForm::btnHtmlPathClick);
  connect(btnPDFPath, &QPushButton::clicked, this, &TCommonDlgForm::btnPDFPathClick);
  if (!FMakeAnimatedGif)
    FMakeAnimatedGif = [](TCommonDlgForm& dialog, const QStringList& photos) { return dialog.MakeAnimatedGif(photos); };
  if (!FMakeHtmlFiles)
    FMakeHtmlFiles = [](TCommonDlgForm& dialog, const QStringList& photos) {
      return dialog.MakeHtmlFiles(photos, dialog.FHtmlGray);
    };
  if (!FMakePdf) FMakePdf = [](TCommonDlgForm& dialog, const QStringList& photos) { return dialog.MakePdf(photos); };
}

void TCommonDlgForm::btnGifSaveNameClick() {
  QString name = Dialogs().SaveFile(this, QStringLiteral("Animation Gif 저장파일 이름"), QString(),
                                    QStringLiteral("Animation Gif (*.gif)"));
  if (name.isEmpty()) return;
  if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".gif");
  edtGifSaveName->setText(name);
}

void TCommonDlgForm::btnHtmlPathClick() {
  const QString folder = Dialogs().SelectFolder(this, QStringLiteral("Html 저장위치"), QString());
  if (folder.isEmpty()) return;
  edtHtmlSavePath->setText(JoinPath(folder, QString()));
}

void TCommonDlgForm::btnPDFPathClick() {
  QString name = Dialogs().SaveFile(this, QStringLiteral("PDF 저장파일 이름"), QString(), QStringLiteral("PDF (*.pdf)"));
  if (name.isEmpty()) return;
  if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".pdf");
  edtPdfSaveName->setText(name);
}

bool TCommonDlgForm::MakeAnimatedGif(const QStringList& photos) {
  TGifJob job;
  job.FileName = edtGifSaveName->text();
  job.Width = edtGifWidth->text().toInt();
  job.Height = edtGifHeight->text().toInt();
  job.Interval = edtFrameSecond->text();
  job.EffectIndex = cboxGifEffect->currentIndex();
  job.Color = spGifColor->Color();
  job.ImageFull = rbtnGifImageFull->isChecked();
  lblGifInfo->setText(QStringLiteral("INFO : Gif 파일을 생성하는 중입니다."));
  const TGifResult result = zant::MakeAnimatedGif(photos, job, GaugeProgress(gbarGifProgress));
  gbarGifProgress->setValue(0);
  // On failure the OK click adds the dialog's own failure line after the reason.
  Say(result.Message, !result.Ok);
  return result.Ok;
}

bool TCommonDlgForm::MakePdf(const QStringList& photos) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  lblPdfInfo->setText(QStringLiteral("INFO : PDF 파일을 생성하는 중입니다."));
  TPdfJob job;
  job.FileName = edtPdfSaveName->text();
  job.Title = edtPdfTitle->text();
  job.Author = edtPdfAuthor->text();
  job.Subject = edtPdfSubject->text();
  const TPdfResult result = zant::MakePdf(photos, job, GaugeProgress(gbarPdfProgress));
  QApplication::restoreOverrideCursor();
  gbarPdfProgress->setValue(0);
  Say(result.Message, !result.Ok);
  return result.Ok;
}

void TCommonDlgForm::ClearHtmlPreview() {
  if (!webSaveToHtml->document()->isEmpty()) webSaveToHtml->clear();
}

bool TCommonDlgForm::MakeHtmlFiles(const QStringList& photos, bool grey) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  lblHtmlInfo->setText(QStringLiteral("INFO : Html 파일을 생성하는 중입니다."));
  // The page font is the hidden panel's: its family and pixel height.
  TAsciiFont font;
  font.Name = pnlFont->font().family();
  font.PixelHeight = pnlFont->font().pixelSize() > 0 ? pnlFont->font().pixelSize() : 11;
  font.PointSize = (font.PixelHeight * 72 + 48) / 96;
  QString& kept = grey ? FHtmlGrayText : FHtmlColorText;
  kept.clear();
  int done = 0;
  const auto progress = GaugeProgress(gbarHtmlProgress);
  const THtmlResult result =
      zant::MakeHtmlFiles(photos, edtHtmlSavePath->text(), grey, font, [&](const TBitmap32& photo, const QString& text) {
        ClearHtmlPreview();
        imgWebSaveToHtml->setPixmap(QPixmap::fromImage(photo.ToQImage()));
        kept = text;
        webSaveToHtml->setHtml(text);
        progress(++done, int(photos.size()));
      });
  imgWebSaveToHtml->clear();
  gbarHtmlProgress->setValue(0);
  QApplication::restoreOverrideCursor();
  Say(result.Message, !result.Ok);
  return result.Ok;
}

}  // namespace zant::editor
