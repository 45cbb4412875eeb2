// What both album viewers share: the borderless window as large as the screen, start-up
// by a message posted on the first activation, reading the album beside the program, the
// background music, the 200 ms slide timer and the menu bar of five pictures with their
// hover frames. Each viewer derives its main window from this and shows the pictures.
#pragma once

#include <QLabel>
#include <QStringList>
#include <QWidget>

#include "Messages.h"
#include "uAlbumIndex.h"
#include "uAlbumPlaylist.h"

class QTimer;

namespace zant::viewers {

constexpr int WM_ALBUMSTART = WM_USER + 700;  // 1724
constexpr int WM_ALBUMCLOSE = WM_USER + 701;  // 1725
// The caption of the viewers' message boxes.
inline const QString kAlbumCaption = QStringLiteral("ZANTALBUM");

// An outlined rectangle whose pen colour can change (the hover frame of a menu picture).
class TShape : public QWidget {
  Q_OBJECT
 public:
  explicit TShape(QWidget* parent = nullptr);
  QColor Pen() const { return FPen; }
  void SetPen(const QColor& color);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QColor FPen = Qt::white;
};

// A clickable menu picture with a Tag, reporting the mouse entering and leaving it.
class TMenuImage : public QLabel {
  Q_OBJECT
 public:
  TMenuImage(int tag, const QString& hint, const QPixmap& picture, QWidget* parent = nullptr);
  int Tag;
 signals:
  void Clicked(TMenuImage* sender);
  void MouseEnter(TMenuImage* sender);
  void MouseLeave(TMenuImage* sender);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  // A caption installed with installEventFilter(image) clicks like the picture.
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The pictures of the menu, drawn in code: 0 previous, 1 play, 2 stop, 3 next, 4 quit.
QPixmap MenuPicture(int tag, int size = 40);

class TAlbumForm : public QWidget {
  Q_OBJECT
 public:
  // programPath: the viewer program whose album is shown (the running program's file in
  // use; tests point it into a package folder).
  TAlbumForm(const QString& programPath, bool topmost, QWidget* parent = nullptr);
  ~TAlbumForm() override;

  // The photo shown (the first of a spread in the page viewer).
  int Index() const { return FIndex; }
  int PhotoCount() const { return int(FPhotoList.size()); }
  const QStringList& MusicList() const { return MediaPlayer->FMusicList; }
  // Whether the show was stopped (the stop picture, a step by hand, the full-screen view).
  bool Stopped() const { return FStopped; }
  // The slide timer's interval has run out: the step it leads to runs now.
  void RunSlideStep();

 protected:
  // ---- the album (both viewers)
  int FIndex = 0;
  QStringList FPhotoList;
  bool FStopped = false;
  TAlbumPlaylist* MediaPlayer;
  QStringList& FMusicList() { return MediaPlayer->FMusicList; }

  // ---- controls the viewers add to or answer
  QTimer* SlideTimer;
  QWidget* pnlBottomMenu;
  QLabel* lblPlayInfo;
  TMenuImage* imgPrevious;
  TMenuImage* imgPlay;
  TMenuImage* imgStop;
  TMenuImage* imgNext;

  // The full-screen placement: at 0, 0 with the size of the screen.
  void PlaceFullScreen(bool topmost);
  // The area above the menu bar, where the viewer shows its pictures.
  QWidget* ClientArea() const { return FClientArea; }
  // Viewer set-up before the album is read (the book's geometry).
  virtual void SetupViewer() {}
  // The index was read, or found missing or damaged: nothing may say any more that the
  // album is being loaded, least of all behind the box that says it has no photos.
  virtual void LoadingEnded() {}
  // After the index was read: show the first picture and start the music.
  virtual void AlbumLoaded() = 0;
  // The slide timer's step; decides whether the timer runs again.
  virtual void AdvanceStep() = 0;
  // Escape and the quit picture.
  virtual void QuitRequested();
  // Whether a close can happen now; a viewer in the middle of a drawing loop says no and
  // closes when the loop ends.
  virtual bool CanCloseNow() { return true; }
  virtual void FormClose() {}
  // Closes the window when a close was held back by CanCloseNow().
  void CloseIfPending();
  // Tells the user that a photo could not be drawn for want of memory: every time for a
  // step asked for by hand, only the first time for the timer's steps, whose show goes
  // on past it rather than stopping at a box each interval.
  void SayShortage(bool byHand);

  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormActivate();
  void WMAlbumStart();
  void WMAlbumClose();
  // Reads the index into the lists; false (and the "not found" box) without one.
  [[nodiscard]] bool LoadAlbum();
  void SlideTimerTimer();
  void SetMenuFrameColor(const QColor& color);
  // The hover frame around menu picture <tag>.
  TShape* MenuFrame(int tag) const;
  void imgPreviousMouseEnter(TMenuImage* sender);
  void imgMenuButtonMouseLeave(TMenuImage* sender);
  void FormResize();

  bool FFirstActivation = true;
  int FSeconds = 2;
  int SlideTimerTag = 1;  // ticks counted toward the next change
  QWidget* pnlBottomMenuBack;
  TShape* shpBack_0;
  TShape* shpBack_1;
  TShape* shpBack_2;
  TShape* shpBack_3;
  TShape* shpBack_4;
  TMenuImage* imgQuit;
  QString FProgramPath;
  bool FTopmost;
  bool FClosePending = false;
  bool FShortageTold = false;
  QWidget* FClientArea;
};

}  // namespace zant::viewers
