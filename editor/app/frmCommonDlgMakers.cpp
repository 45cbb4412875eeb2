// The output dialog's makers: the album, animated GIF, HTML pages, PDF and video, each
// run on the dialog's worker over the value its page gives.
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>

#include "AlbumPrograms.h"
#include "Bitmap32.h"
#include "Errors.h"
#include "frmCommonDlg.h"
#include "pages/OutputAlbumPage.h"
#include "pages/OutputGifPage.h"
#include "pages/OutputHtmlPage.h"
#include "pages/OutputMoviePage.h"
#include "pages/OutputPdfPage.h"
#include "uMakeAlbum.h"
#include "uMakeAnimatedGif.h"
#include "uMakeHtmlFiles.h"
#include "uMakePdf.h"
#include "uMakePhotoToVideo.h"
#include "uTransitionEffects.h"

namespace zant::editor {

namespace {

const QString kAlbumFailed = QStringLiteral("앨범 생성이 실패 하였습니다.");

}  // namespace

void TCommonDlgForm::SetDefaultMakers() {
  FMakeAlbum = [](TCommonDlgForm& dialog) { return dialog.MakeAlbum(); };
  FMakeAnimatedGif = [](TCommonDlgForm& dialog, const QStringList& photos) { return dialog.MakeAnimatedGif(photos); };
  FMakeHtmlFiles = [](TCommonDlgForm& dialog, const QStringList& photos) {
    return dialog.MakeHtmlFiles(photos, dialog.FHtmlGray);
  };
  FMakePdf = [](TCommonDlgForm& dialog, const QStringList& photos) { return dialog.MakePdf(photos); };
  FMakeMovie = [](TCommonDlgForm& dialog) { return dialog.MakeMovie(); };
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

bool TCommonDlgForm::MakeAlbum() {
  const pages::TAlbumSettings settings = FAlbumPage->Value();
  const TAlbumJob& job = settings.Job;
  const QByteArray viewer = AlbumViewerProgram(settings.PageViewer ? TAlbumViewer::Page : TAlbumViewer::Slide);
  QLabel* info = FAlbumPage->Info();
  QProgressBar* gauge = FAlbumPage->Gauge();
  if (!job.Photos.isEmpty()) {
    info->setText(QStringLiteral("INFO : 앨범을 생성하는 중입니다."));
    info->repaint();
    gauge->setFormat(QStringLiteral("Making..."));
    gauge->setTextVisible(true);
    gauge->setRange(0, int(job.Photos.size()));
    gauge->setValue(0);
    info->setText(QStringLiteral("INFO : 정보를 저장하는 중입니다."));
  }
  TAlbumResult result;
  const auto progress = [this, gauge](int done, int) { FWorker.Post([gauge, done] { gauge->setValue(done); }); };
  const bool ran = RunOnWorker([&result, job, viewer, progress](const TStopFlag& stop) {
    result = zant::MakeAlbum(job, viewer, progress, &stop);
  });
  EndJob(info, gauge, ran && result.Ok);
  if (!ran || result.Stopped) return false;
  if (!result.Ok) {
    // The dialog adds "앨범 생성이 실패 하였습니다." itself; the reasons before it are said here.
    if (result.Message != kAlbumFailed) Say(result.Message, true);
    return false;
  }
  Say(result.Message, false);
  return true;
}

bool TCommonDlgForm::MakeAnimatedGif(const QStringList& photos) {
  const TGifJob job = FGifPage->Value();
  FGifPage->Info()->setText(QStringLiteral("INFO : Gif 파일을 생성하는 중입니다."));
  TGifResult result;
  const auto progress = GaugeProgress(FGifPage->Gauge());
  const bool ran = RunOnWorker([&result, photos, job, progress](const TStopFlag& stop) {
    result = zant::MakeAnimatedGif(photos, job, progress, &stop);
  });
  EndJob(FGifPage->Info(), FGifPage->Gauge(), ran && result.Ok);
  if (!ran || result.Stopped) return false;
  // On failure the OK click adds the dialog's own failure line after the reason.
  Say(result.Message, !result.Ok);
  return result.Ok;
}

bool TCommonDlgForm::MakePdf(const QStringList& photos) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FPdfPage->Info()->setText(QStringLiteral("INFO : PDF 파일을 생성하는 중입니다."));
  const TPdfJob job = FPdfPage->Value();
  TPdfResult result;
  const auto progress = GaugeProgress(FPdfPage->Gauge());
  const bool ran = RunOnWorker([&result, photos, job, progress](const TStopFlag& stop) {
    result = zant::MakePdf(photos, job, progress, &stop);
  });
  QApplication::restoreOverrideCursor();
  EndJob(FPdfPage->Info(), FPdfPage->Gauge(), ran && result.Ok);
  if (!ran || result.Stopped) return false;
  Say(result.Message, !result.Ok);
  return result.Ok;
}

bool TCommonDlgForm::MakeHtmlFiles(const QStringList& photos, bool grey) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FHtmlPage->Info()->setText(QStringLiteral("INFO : Html 파일을 생성하는 중입니다."));
  // The page font is the hidden panel's: its family and pixel height.
  const QFont pageFont = FHtmlPage->PageFont();
  TAsciiFont font;
  font.Name = pageFont.family();
  font.PixelHeight = pageFont.pixelSize() > 0 ? pageFont.pixelSize() : 11;
  font.PointSize = (font.PixelHeight * 72 + 48) / 96;
  // Fonts are measured here: the worker may not use them.
  const TAsciiMetrics metrics = MeasureAsciiFont(font);
  QString& kept = grey ? FHtmlGrayText : FHtmlColorText;
  kept.clear();
  int done = 0;
  const int total = int(photos.size());
  QProgressBar* gauge = FHtmlPage->Gauge();
  // Each page is previewed on the dialog's thread, from a copy of the photo made on the
  // worker at the size the preview shows it: a copy of the whole photo would take as
  // much memory again as the photo, twice over once it is on the screen.
  const QSize previewSize = FHtmlPage->PreviewSize().expandedTo(QSize(1, 1));
  const auto onPage = [this, &kept, &done, total, gauge, previewSize](const TBitmap32& photo, const QString& text) {
    TBitmap32 shown;
    ResampleBitmap(photo, shown, std::min(previewSize.width(), photo.Width()),
                   std::min(previewSize.height(), photo.Height()), TResamplerKind::Linear);
    FWorker.Post([this, &kept, &done, total, gauge, image = shown.ToQImage(), text] {
      FHtmlPage->ShowPreview(image, text);
      kept = text;
      gauge->setRange(0, total);
      gauge->setValue(++done);
    });
  };
  THtmlResult result;
  const QString folder = FHtmlPage->Folder();
  const bool ran = RunOnWorker([&result, photos, folder, grey, font, metrics, onPage](const TStopFlag& stop) {
    result = zant::MakeHtmlFiles(photos, folder, grey, font, onPage, &metrics, &stop);
  });
  FHtmlPage->ClearPhoto();
  EndJob(FHtmlPage->Info(), gauge, ran && result.Ok);
  QApplication::restoreOverrideCursor();
  if (!ran || result.Stopped) return false;
  Say(result.Message, !result.Ok);
  return result.Ok;
}

bool TCommonDlgForm::MakeMovie() {
  const pages::TMovieSettings settings = FMoviePage->Value();
  if (settings.Photos.isEmpty()) {
    Say(QStringLiteral("먼저 동영상으로 제작할 파일을 추가 하십시오."), false);
    return false;
  }
  if (settings.SaveName.trimmed().isEmpty()) {
    Say(QStringLiteral("먼저 동영상으로 제작할 저장이름을 추가 하십시오."), false);
    return false;
  }
  const bool random = settings.Transition == TTransitionChoice::Random;
  const uint8_t effect = uint8_t(TransitionEffectOf(settings.Transition));
  static const int kSizes[4][2] = {{320, 240}, {400, 300}, {640, 480}, {800, 600}};
  const int sizeIndex = settings.ResolutionIndex;
  const int* size = sizeIndex >= 0 && sizeIndex < 4 ? kSizes[sizeIndex] : kSizes[0];
  static const int kBitrates[3] = {1000, 700, 500};
  const int bpsIndex = settings.BpsIndex;
  const int bitrate = bpsIndex >= 0 && bpsIndex < 3 ? kBitrates[bpsIndex] : 1000;

  TBitmap32 overlay;
  const QString& borderFile = settings.BorderFile;
  if (!borderFile.isEmpty() && QFileInfo(borderFile).isFile()) {
    // The video is still worth making; the user learns why it has no border (a memory
    // shortage in Korean words too).
    if (const QString why = LoadVideoBorder(borderFile, overlay); !why.isEmpty())
      Say(QStringLiteral("테두리 그림을 읽지 못해 테두리 없이 만듭니다.\n%1").arg(why), true);
  }
  QLabel* info = FMoviePage->Info();
  QProgressBar* gauge = FMoviePage->Gauge();
  TMakePhotoToVideo maker;
  maker.Setup(settings.SaveName, true, size[0], size[1], bitrate, settings.Seconds, random, effect, &overlay,
              [this, info](const QString& text) { FWorker.Post([info, text] { info->setText(text); }); },
              GaugeProgress(gauge));
  bool made = false;
  // The maker, its border and the lists' copies are the worker's until the run ends.
  const bool ran = RunOnWorker([&made, &maker, photos = settings.Photos, music = settings.Music](const TStopFlag& stop) {
    made = maker.Execute(photos, music, &stop);
  });
  EndJob(info, gauge, ran && made);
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
