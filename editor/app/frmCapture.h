// The screen capture window: a see-through frame the user places over any part of the
// screen (playing videos included); it captures that part or the whole screen into JPEG
// files kept privately until the user copies them into a folder. Closing the window
// deletes its own captures. The main window's capture command opens it.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace zant {
class IScreenGrabber;
}

namespace zant::editor {

class TCaptureForm : public QDialog {
  Q_OBJECT
 public:
  explicit TCaptureForm(IScreenGrabber& Grabber, QWidget* parent = nullptr);
  ~TCaptureForm() override;  // deletes the captures

  // The see-through part, in window coordinates.
  QRect HoleRect() const;
  // Saves picture as a new JPEG capture and lists it; false (told to the user) when it
  // was not written.
  [[nodiscard]] bool StoreCapture(const QImage& Picture);
  void DeleteCapturedFiles();

  // Full paths of this window's captures.
  const QStringList& CapturedFiles() const { return FCapturedFiles; }
  // How long the window stays off the screen before a whole-screen grab, once the
  // window system has taken it off, so the desktop has redrawn what it covered.
  void SetSettleTime(int Ms) { FSettleMs = Ms; }

  // Runs the window modally until it is closed; a whole-screen grab, which hides the
  // window for a moment, does not end the run.
  int exec() override;
  // True from a click on a capture button until its picture is stored or told failed.
  bool Grabbing() const { return FGrabbing; }

 signals:
  // A capture ended: its picture was stored, or the user was told why not; after a
  // whole-screen grab the window is back.
  void CaptureDone();

 public slots:
  void spSkinButton2Click();  // the hole
  void spSkinButton1Click();  // the whole screen
  void spSkinButton3Click();  // "저장하기"
  void spSkinButton4Click();  // "종료하기"

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QFrame* pnlTopMenu;
  QPushButton* spSkinButton2;
  QPushButton* spSkinButton1;
  QLabel* lblCaptureInfo;
  QListWidget* ImageEnMView;
  QPushButton* spSkinButton3;
  QPushButton* spSkinButton4;

  // Reads the screen; then stores the part of it under hole (in desktop coordinates;
  // the whole screen without one) and calls then.
  void GrabAndStore(std::optional<QRect> hole, std::function<void()> then);
  // The whole-screen grab's steps: the window is off the screen, the desktop has had
  // the settle time to redraw, the picture is read and the window comes back.
  void OffScreen();
  void UpdateCount();

  IScreenGrabber& FGrabber;
  QStringList FCapturedFiles;
  int FSettleMs = 500;
  bool FGrabbing = false;
  QTimer* FOffScreenWait;      // how long the window system gets to take the window off
  QPoint FComeBackAt;          // where the window was before a whole-screen grab
  QString FFolder;            // the private folder of the captures
  QStringList FKeptInPlace;   // captures the user saved into their own folder
};

}  // namespace zant::editor
