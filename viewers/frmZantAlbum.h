// The slide viewer's window: one photo at a time, each change drawn as a transition
// picked at random from the suite's catalogue, with a menu to step, play, stop and quit,
// and a full-screen window for the current photo. Start-up, the album, the music and the
// timer come from TAlbumForm.
#pragma once

#include <QElapsedTimer>

#include "Bitmap32.h"
#include "PictureFile.h"
#include "uAlbumForm.h"

namespace zant {
class TImgView32;
}

namespace zant::viewers {

class TFullScreenForm;

class TSlideAlbumForm : public TAlbumForm {
  Q_OBJECT
 public:
  explicit TSlideAlbumForm(const QString& programPath, QWidget* parent = nullptr);
  ~TSlideAlbumForm() override;

  // The photo on the screen, as read from its file; empty once it made room for the next
  // photo in a shortage, or went to the full-screen window.
  const TBitmap32& CurrentPhoto() const { return FCurrentPhoto; }
  bool TransitionRunning() const { return FTransitionRunning; }
  int CurrentEffect() const { return FEffect; }
  // Length of a transition; 1000 ms in the program.
  void SetTransitionDuration(int ms) { FTransitionMs = ms; }

 protected:
  void AlbumLoaded() override;
  void AdvanceStep() override;
  void FormClose() override;

 private:
  // Shows photo FIndex with a transition; byHand: the user asked for it (a shortage is
  // then told each time, not only once).
  void ShowCurrentImage(bool byHand);
  int ImageCount() const { return PhotoCount(); }
  void UpdatePlayInfo();
  void ShowFullScreen(TImgView32* source);
  // Reads photo index of the album as the show draws it (see-through parts on white).
  TLoadResult ReadPhoto(int index, TBitmap32& photo) const;
  void SelectAlbumMenuClick(TMenuImage* sender);
  void ImageEnViewDblClick();
  void ImageEnViewTransitionStop();
  void TransitionTick();
  // The photo fitted into a white page as large as the view.
  void ComposePage(const TBitmap32& photo, TBitmap32& page) const;

  TImgView32* ImageEnView;
  QLabel* imgEmpty;
  TBitmap32 FCurrentPhoto;
  int FShownIndex = -1;  // the photo on the screen
  TBitmap32 FFrom;
  TBitmap32 FTo;
  QTimer* FTransitionTimer;
  QElapsedTimer FTransitionClock;
  int FTransitionMs = 1000;
  int FEffect = 0;
  bool FTransitionRunning = false;
  bool FTransitionByHand = false;  // the change running was asked for by hand
};

}  // namespace zant::viewers
