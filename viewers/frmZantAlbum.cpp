#include "frmZantAlbum.h"

#include <QTimer>
#include <QVBoxLayout>

#include "Dialogs.h"
#include "ImageView.h"
#include "PictureFile.h"
#include "Random.h"
#include "SeeThrough.h"
#include "frmFullScreen.h"
#include "uRects.h"
#include "uTransitionEffects.h"

namespace zant::viewers {

TSlideAlbumForm::TSlideAlbumForm(const QString& programPath, QWidget* parent) : TAlbumForm(programPath, true, parent) {
  setWindowTitle(QStringLiteral("Zant Album"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  ImageEnView = new TImgView32(ClientArea());
  ImageEnView->setObjectName(QStringLiteral("ImageEnView"));
  ImageEnView->SetColor(clWhite32);
  ImageEnView->SetScrollBars(TScrollBarVisibility::svHidden);
  ImageEnView->SetBitmapAlign(TBitmapAlign::baCenter);
  ImageEnView->setCursor(Qt::PointingHandCursor);
  ImageEnView->setToolTip(QStringLiteral("더블클릭 - 이미지 원본 보기"));
  ImageEnView->OnDblClick = [this] { ImageEnViewDblClick(); };
  layout->addWidget(ImageEnView);

  imgEmpty = new QLabel(this);
  imgEmpty->setObjectName(QStringLiteral("imgEmpty"));
  imgEmpty->setGeometry(-1000, 0, 16, 16);
  imgEmpty->hide();

  FTransitionTimer = new QTimer(this);
  FTransitionTimer->setInterval(15);
  connect(FTransitionTimer, &QTimer::timeout, this, &TSlideAlbumForm::TransitionTick);

  for (TMenuImage* image : {imgPrevious, imgPlay, imgStop, imgNext})
    connect(image, &TMenuImage::Clicked, this, &TSlideAlbumForm::SelectAlbumMenuClick);
  Randomize();
}

TSlideAlbumForm::~TSlideAlbumForm() { FTransitionTimer->stop(); }

void TSlideAlbumForm::UpdatePlayInfo() {
  lblPlayInfo->setText(QStringLiteral("앨범 %1/%2").arg(FIndex + 1).arg(ImageCount()));
}

void TSlideAlbumForm::ComposePage(const TBitmap32& photo, TBitmap32& page) const {
  const int w = std::max(1, ImageEnView->width()), h = std::max(1, ImageEnView->height());
  page.SetSize(w, h);
  page.Clear(clWhite32);
  if (photo.Empty()) return;
  TRect r = Rect(0, 0, photo.Width(), photo.Height());
  ShrinkRectToFit(r, w, h);
  CenterRectIn(r, Rect(0, 0, w, h));
  photo.DrawTo(page, r);  // with the photo's own settings: opaque, smoothed
}

void TSlideAlbumForm::ShowCurrentImage() {
  const int count = ImageCount();
  if (count == 0) return;
  // A photo that cannot be read is passed over (forward, at most once round the album)
  // so the show goes on.
  TBitmap32 photo;
  bool loaded = false;
  for (int tried = 0; tried < count && !loaded; ++tried) {
    FIndex = std::clamp(FIndex, 0, count - 1);
    loaded = LoadPicture(FPhotoList[FIndex], photo).Ok && !photo.Empty();
    if (!loaded) FIndex = (FIndex + 1) % count;
  }
  if (!loaded) {
    if (!FStopped) SlideTimer->start();
    return;
  }
  UpdatePlayInfo();
  FlattenFileOnto(photo, clWhite32);  // a PNG's see-through parts show the white page
  photo.DrawMode = TDrawMode::dmOpaque;
  photo.Resampler = TResamplerKind::Linear;
  FCurrentPhoto = std::move(photo);
  // The transition starts from what is on the screen now (a transition cut short goes on
  // from the frame it reached).
  FFrom = ImageEnView->Bitmap;
  ComposePage(FCurrentPhoto, FTo);
  // Before the first photo (or after the view changed size) the change starts from a
  // blank white page.
  if (FFrom.Width() != FTo.Width() || FFrom.Height() != FTo.Height()) ComposePage(TBitmap32(), FFrom);
  FEffect = Random(kTransitionEffectCount);
  FTransitionRunning = true;
  FTransitionClock.start();
  if (FEffect == kEffectNone || FTransitionMs <= 0) {
    TransitionTick();
  } else {
    RenderTransition(FEffect, FFrom, FTo, 0, ImageEnView->Bitmap);
    ImageEnView->Changed();
    FTransitionTimer->start();
  }
}

void TSlideAlbumForm::TransitionTick() {
  if (!FTransitionRunning) return;
  const qint64 elapsed = FTransitionClock.elapsed();
  const int progress = FEffect == kEffectNone || FTransitionMs <= 0
                           ? kTransitionProgressEnd
                           : int(std::min<qint64>(kTransitionProgressEnd, elapsed * kTransitionProgressEnd / FTransitionMs));
  RenderTransition(FEffect, FFrom, FTo, progress, ImageEnView->Bitmap);
  ImageEnView->Changed();
  if (progress < kTransitionProgressEnd) return;
  FTransitionTimer->stop();
  FTransitionRunning = false;
  ImageEnViewTransitionStop();
}

void TSlideAlbumForm::ImageEnViewTransitionStop() {
  if (!FStopped) SlideTimer->start();
}

void TSlideAlbumForm::AlbumLoaded() {
  UpdatePlayInfo();
  ShowCurrentImage();
  if (!FMusicList().isEmpty()) MediaPlayer->PlayFrom(MediaPlayer->FMusicIndex);
}

void TSlideAlbumForm::AdvanceStep() {
  FIndex = FIndex + 1 >= ImageCount() ? 0 : FIndex + 1;
  ShowCurrentImage();
}

void TSlideAlbumForm::SelectAlbumMenuClick(TMenuImage* sender) {
  switch (sender->Tag) {
    case 0:
      FStopped = true;
      SlideTimer->stop();
      FIndex = FIndex - 1 <= 0 ? 0 : FIndex - 1;
      ShowCurrentImage();
      break;
    case 1:
      FStopped = false;
      SlideTimer->start();
      break;
    case 2:
      FStopped = true;
      SlideTimer->stop();
      break;
    case 3:
      FStopped = true;
      SlideTimer->stop();
      FIndex = FIndex + 1 > ImageCount() - 1 ? ImageCount() - 1 : FIndex + 1;
      ShowCurrentImage();
      break;
    default: break;
  }
}

void TSlideAlbumForm::ImageEnViewDblClick() { ShowFullScreen(ImageEnView); }

void TSlideAlbumForm::ShowFullScreen(TImgView32*) {
  FStopped = true;
  SlideTimer->stop();
  // Not topmost while the full-screen window is open, so that it can come to the front.
  PlaceFullScreen(false);
  TFullScreenForm form(this);
  form.SetPicture(FCurrentPhoto);
  Dialogs().ExecDialog(&form);
  PlaceFullScreen(true);
}

void TSlideAlbumForm::FormClose() {
  FTransitionTimer->stop();
  FTransitionRunning = false;
  FPhotoList.clear();
  FMusicList().clear();
  ImageEnView->Bitmap.Delete();
}

}  // namespace zant::viewers
