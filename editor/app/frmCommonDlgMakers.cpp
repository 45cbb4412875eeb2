// The output dialog's maker pages: the animated GIF (page 4), HTML pages (page 5), PDF
// (page 9) and video (page 10) handlers, and the makers run over the page's values.
#include <QApplication>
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
#include "uMakePhotoToVideo.h"
#include "uTransitionEffects.h"
#include "uContentClass.h"
#include "dlg_ComboBoxEx.h"
#include "Errors.h"
#include <QCheckBox>
#include <QTreeWidget>
#include "editor/model/uUtil.h"

namespace zant::editor {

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
  connect(btnAddMovieFile, &QPushButton::clicked, this, &TCommonDlgForm::btnAddMovieFileClick);
  connect(btnAddMovieFolder, &QPushButton::clicked, this, &TCommonDlgForm::btnAddMovieFolderClick);
  connect(btnDelMovieFile, &QPushButton::clicked, this, &TCommonDlgForm::btnDelMovieFileClick);
  connect(btnAddMovieMusic, &QPushButton::clicked, this, &TCommonDlgForm::btnAddMovieMusicClick);
  connect(btnMovieSaveName, &QPushButton::clicked, this, &TCommonDlgForm::btnMovieSaveNameClick);
  if (!FMakeMovie) FMakeMovie = [](TCommonDlgForm& dialog) { return dialog.MakeMovie(); };
  if (!FMakePdf) FMakePdf = [](TCommonDlgForm& dialog, const QStringList& photos) { return dialog.MakePdf(photos); };
}

void TCommonDlgForm::SetPhotoMaker(TCommonDlgPage page, TPhotoMaker maker) {
  switch (page) {
    case pgAnimationGif: FMakeAnimatedGif = std::move(maker); break;
    case pgSaveToHtml: FMakeHtmlFiles = std::move(maker); break;
    case pgMultiPDF: FMakePdf = std::move(maker); break;
    default: break;
  }
}

void TCommonDlgForm::SetPageMaker(TCommonDlgPage page, TPageMaker maker) {
  switch (page) {
    case pgSlideAlbum: FMakeAlbum = std::move(maker); break;
    case pgMakeMovie: FMakeMovie = std::move(maker); break;
    default: break;
  }
}

void TCommonDlgForm::btnGifSaveNameClick() {
  AskSaveName(edtGifSaveName, QStringLiteral("Animation Gif 저장파일 이름"), QStringLiteral("Animation Gif (*.gif)"),
              QStringLiteral("gif"));
}

void TCommonDlgForm::btnHtmlPathClick() {
  const QString folder = Dialogs().SelectFolder(this, QStringLiteral("Html 저장위치"), QString());
  if (folder.isEmpty()) return;
  edtHtmlSavePath->setText(JoinPath(folder, QString()));
}

void TCommonDlgForm::btnPDFPathClick() {
  AskSaveName(edtPdfSaveName, QStringLiteral("PDF 저장파일 이름"), QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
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
  TGifResult result;
  const auto progress = GaugeProgress(gbarGifProgress);
  const bool ran = RunOnWorker([&result, photos, job, progress](const TStopFlag& stop) {
    result = zant::MakeAnimatedGif(photos, job, progress, &stop);
  });
  EndGauge(gbarGifProgress, ran && result.Ok);
  if (!ran || result.Stopped) return false;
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
  TPdfResult result;
  const auto progress = GaugeProgress(gbarPdfProgress);
  const bool ran = RunOnWorker([&result, photos, job, progress](const TStopFlag& stop) {
    result = zant::MakePdf(photos, job, progress, &stop);
  });
  QApplication::restoreOverrideCursor();
  EndGauge(gbarPdfProgress, ran && result.Ok);
  if (!ran || result.Stopped) return false;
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
  // Fonts are measured here: the worker may not use them.
  const TAsciiMetrics metrics = MeasureAsciiFont(font);
  QString& kept = grey ? FHtmlGrayText : FHtmlColorText;
  kept.clear();
  int done = 0;
  const int total = int(photos.size());
  // Each page is previewed on the dialog's thread, from a copy of the photo.
  const auto onPage = [this, &kept, &done, total](const TBitmap32& photo, const QString& text) {
    FWorker.Post([this, &kept, &done, total, image = photo.ToQImage(), text] {
      ClearHtmlPreview();
      imgWebSaveToHtml->setPixmap(QPixmap::fromImage(image));
      kept = text;
      webSaveToHtml->setHtml(text);
      gbarHtmlProgress->setRange(0, total);
      gbarHtmlProgress->setValue(++done);
    });
  };
  THtmlResult result;
  const QString folder = edtHtmlSavePath->text();
  const bool ran = RunOnWorker([&result, photos, folder, grey, font, metrics, onPage](const TStopFlag& stop) {
    result = zant::MakeHtmlFiles(photos, folder, grey, font, onPage, &metrics, &stop);
  });
  imgWebSaveToHtml->clear();
  EndGauge(gbarHtmlProgress, ran && result.Ok);
  QApplication::restoreOverrideCursor();
  if (!ran || result.Stopped) return false;
  Say(result.Message, !result.Ok);
  return result.Ok;
}

// ------------------------------------------------------------------ page 10: video

void TCommonDlgForm::UpdateMovieCaption() { ShowPhotoCount(lblMovieAlbumCaption); }

void TCommonDlgForm::btnAddMovieFileClick() {
  AddPhotos(Dialogs().OpenFiles(this, QStringLiteral("사진 파일 열기 - 마우스로 여러개 선택"), QString(),
                                QStringLiteral("Image Files (*.jpg *.bmp *.jpeg)"), true),
            lvMovieFileView);
  UpdateMovieCaption();
}

void TCommonDlgForm::btnAddMovieFolderClick() {
  QStringList photos;
  if (AskFolderPhotos(photos)) AddPhotos(photos, lvMovieFileView);
  UpdateMovieCaption();
}

void TCommonDlgForm::btnDelMovieFileClick() {
  DeleteSelectedPhotos(lvMovieFileView);
  UpdateMovieCaption();
}

void TCommonDlgForm::btnAddMovieMusicClick() { AddMusic(cboxMovieMusic, btnAddMovieMusic); }

void TCommonDlgForm::btnMovieSaveNameClick() {
  // No extension is added here: the video maker gives the name its own.
  AskSaveName(edtMovieSaveName, QStringLiteral("동영상 파일이름"), QStringLiteral("FLV 동영상 파일 (*.flv)"), QString());
}

bool TCommonDlgForm::MakeMovie() {
  if (FPhotoList.isEmpty()) {
    Say(QStringLiteral("먼저 동영상으로 제작할 파일을 추가 하십시오."), false);
    return false;
  }
  if (edtMovieSaveName->text().trimmed().isEmpty()) {
    Say(QStringLiteral("먼저 동영상으로 제작할 저장이름을 추가 하십시오."), false);
    return false;
  }
  QString borderFile;
  if (rbtnUseMovieBorder->isChecked() && dlg_ComboBoxExForm) borderFile = dlg_ComboBoxExForm->SelectedFile();
  const int effectIndex = cboxMovieEffect->currentIndex();
  const bool random = effectIndex == 0;
  const uint8_t effect = effectIndex > 0 && effectIndex < int(TransitionEffectNumbers.size())
                             ? uint8_t(TransitionEffectNumbers[size_t(effectIndex)])
                             : uint8_t(kEffectNone);
  static const int kSizes[4][2] = {{320, 240}, {400, 300}, {640, 480}, {800, 600}};
  const int sizeIndex = cboxMovieResolution->currentIndex();
  const int* size = sizeIndex >= 0 && sizeIndex < 4 ? kSizes[sizeIndex] : kSizes[0];
  static const int kBitrates[3] = {1000, 700, 500};
  const int bpsIndex = cboxMovieBps->currentIndex();
  const int bitrate = bpsIndex >= 0 && bpsIndex < 3 ? kBitrates[bpsIndex] : 1000;
  const int seconds = cboxMovieEffectTime->currentIndex() + 1;

  TBitmap32 overlay;
  if (!borderFile.isEmpty() && QFileInfo(borderFile).isFile()) {
    try {
      CQelImage border;
      border.LoadFromFile(borderFile);
      border.ToBitmap32(overlay);
    } catch (const EZantError& e) {
      // The video is still worth making; the user learns why it has no border.
      Say(QStringLiteral("테두리 그림을 읽지 못해 테두리 없이 만듭니다.\n%1").arg(QString::fromStdString(e.what())), true);
      overlay.Delete();
    }
  }
  TMakePhotoToVideo maker;
  maker.Setup(edtMovieSaveName->text(), true, size[0], size[1], bitrate, seconds, random, effect, &overlay,
              [this](const QString& text) { FWorker.Post([this, text] { lblMakeMovieInfo->setText(text); }); },
              GaugeProgress(gbarMakeMovie));
  bool made = false;
  // The maker, its border and the lists' copies are the worker's until the run ends.
  const bool ran = RunOnWorker([&made, &maker, photos = FPhotoList, music = FMusicList](const TStopFlag& stop) {
    made = maker.Execute(photos, music, &stop);
  });
  EndGauge(gbarMakeMovie, ran && made);
  if (!ran || maker.Stopped()) return false;
  if (!made) {
    Say(maker.Message(), true);
    return false;
  }
  QString text = QStringLiteral("동영상 생성\r\n저장위치 : ") + maker.FileName();
  if (!maker.Message().isEmpty()) text += QStringLiteral("\n\n") + maker.Message();
  Say(text, false);
  return true;
}

}  // namespace zant::editor
