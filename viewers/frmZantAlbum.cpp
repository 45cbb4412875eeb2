#include "frmZantAlbum.h"

#include <QTimer>
#include <QVBoxLayout>
#include <new>

#include "Dialogs.h"
#include "ImageView.h"
#include "MemoryShortage.h"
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

TLoadResult TSlideAlbumForm::ReadPhoto(int index, TBitmap32& photo) const {
  const TLoadResult read = LoadPicture(FPhotoList[index], photo);
  if (read.Ok && !photo.Empty()) {
    FlattenFileOnto(photo, clWhite32);  // a PNG's see-through parts show the white page
    photo.DrawMode = TDrawMode::dmOpaque;
    photo.Resampler = TResamplerKind::Linear;
  }
  return read;
}

void TSlideAlbumForm::ShowCurrentImage(bool byHand) {
  const int count = ImageCount();
  if (count == 0) return;
  // A photo that cannot be read, or finds no memory to be read in, is passed over
  // (forward, at most once round the album) so the show goes on; a shortage is told.
  TBitmap32 photo;
  const auto read = [&] {
    try {
      const TLoadResult result = ReadPhoto(FIndex, photo);
      if (result.Ok && !photo.Empty()) return TLoadFailure::None;
      return result.Failure == TLoadFailure::None ? TLoadFailure::Damaged : result.Failure;
    } catch (const std::bad_alloc&) {  // no memory for the file's bytes
      return TLoadFailure::NoMemory;
    }
  };
  bool loaded = false;
  bool shortage = false;
  for (int tried = 0; tried < count && !loaded; ++tried) {
    FIndex = std::clamp(FIndex, 0, count - 1);
    TLoadFailure failure = read();
    if (failure == TLoadFailure::NoMemory && !FCurrentPhoto.Empty()) {
      // The photo on the screen is kept whole only for the full-screen window, which can
      // read it again: it makes room for the next, and nothing need be told if that was
      // room enough.
      FCurrentPhoto.Delete();
      failure = read();
    }
    loaded = failure == TLoadFailure::None;
    shortage = shortage || failure == TLoadFailure::NoMemory;
    if (!loaded) FIndex = (FIndex + 1) % count;
  }
  // The first frame of the change is made aside: a shortage on the way leaves the last
  // photo on the screen, whole, and the next step goes on past this one.
  TBitmap32 from, to, first;
  int effect = kEffectNone;
  if (loaded) {
    try {
      // The transition starts from what is on the screen now (a transition cut short goes
      // on from the frame it reached).
      from = ImageEnView->Bitmap;
      ComposePage(photo, to);
      // Before the first photo (or after the view changed size) the change starts from a
      // blank white page.
      if (from.Width() != to.Width() || from.Height() != to.Height()) ComposePage(TBitmap32(), from);
      effect = Random(kTransitionEffectCount);
      if (effect != kEffectNone && FTransitionMs > 0) RenderTransition(effect, from, to, 0, first);
    } catch (const std::bad_alloc&) {
      loaded = false;
      shortage = true;
    }
  }
  if (!loaded) {
    if (shortage) SayShortage(byHand);
    if (!FStopped) SlideTimer->start();
    return;
  }
  UpdatePlayInfo();
  FShownIndex = FIndex;
  FCurrentPhoto = std::move(photo);
  FFrom = std::move(from);
  FTo = std::move(to);
  FEffect = effect;
  FTransitionByHand = byHand;
  FTransitionRunning = true;
  FTransitionClock.start();
  if (FEffect == kEffectNone || FTransitionMs <= 0) {
    TransitionTick();
  } else {
    ImageEnView->Bitmap.SwapPixels(first);
    ImageEnView->Changed();
    FTransitionTimer->start();
  }
  // A photo passed over for want of memory is told once the one after it is shown.
  if (shortage) SayShortage(byHand);
}

void TSlideAlbumForm::TransitionTick() {
  if (!FTransitionRunning) return;
  const qint64 elapsed = FTransitionClock.elapsed();
  int progress = FEffect == kEffectNone || FTransitionMs <= 0
                     ? kTransitionProgressEnd
                     : int(std::min<qint64>(kTransitionProgressEnd, elapsed * kTransitionProgressEnd / FTransitionMs));
  bool shortage = false;
  try {
    RenderTransition(FEffect, FFrom, FTo, progress, ImageEnView->Bitmap);
  } catch (const std::bad_alloc&) {
    // A frame with no memory to draw it ends the change on its last picture, handed to
    // the view as it is (it needs no memory): the photo is shown all the same.
    shortage = true;
    progress = kTransitionProgressEnd;
    ImageEnView->Bitmap.SwapPixels(FTo);
    FTo.Delete();
  }
  ImageEnView->Changed();
  if (progress < kTransitionProgressEnd) return;
  FTransitionTimer->stop();
  FTransitionRunning = false;
  if (shortage) SayShortage(FTransitionByHand);
  ImageEnViewTransitionStop();
}

void TSlideAlbumForm::ImageEnViewTransitionStop() {
  if (!FStopped) SlideTimer->start();
}

void TSlideAlbumForm::AlbumLoaded() {
  UpdatePlayInfo();
  ShowCurrentImage(false);
  if (!FMusicList().isEmpty()) MediaPlayer->PlayFrom(MediaPlayer->FMusicIndex);
}

void TSlideAlbumForm::AdvanceStep() {
  FIndex = FIndex + 1 >= ImageCount() ? 0 : FIndex + 1;
  ShowCurrentImage(false);
}

void TSlideAlbumForm::SelectAlbumMenuClick(TMenuImage* sender) {
  switch (sender->Tag) {
    case 0:
      FStopped = true;
      SlideTimer->stop();
      FIndex = FIndex - 1 <= 0 ? 0 : FIndex - 1;
      ShowCurrentImage(true);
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
      ShowCurrentImage(true);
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
  // The window takes the photo over, read again from its file when it made room for
  // another: with no memory for it the window does not open, and the show stays as it was.
  (void)RunWithinMemory(
      this, kAlbumCaption,
      [this] {
        TFullScreenForm form(this);
        if (FCurrentPhoto.Empty() && FShownIndex >= 0 && FShownIndex < ImageCount() &&
            ReadPhoto(FShownIndex, FCurrentPhoto).Failure == TLoadFailure::NoMemory)
          throw std::bad_alloc();
        form.SetPicture(std::move(FCurrentPhoto));
        Dialogs().ExecDialog(&form);
      },
      PaintOutOfMemoryText());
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
