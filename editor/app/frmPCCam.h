// The webcam window: shows the live picture of a PC camera, takes a photo after a short
// countdown and, on OK, keeps it as a private temporary file and hands it to the basket.
// The main window's webcam command opens it.
#pragma once

#include <QDialog>
#include <QImage>
#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;

namespace zant {
class ICameraSource;
class TBitmap32;
}  // namespace zant

namespace zant::editor {

class TPccamForm : public QDialog {
  Q_OBJECT
 public:
  explicit TPccamForm(ICameraSource& Camera, QWidget* parent = nullptr);
  ~TPccamForm() override;

  // Takes the saved photo into the editor (the basket); false when it was not taken.
  void SetAddPhoto(std::function<bool(const TBitmap32& Picture, const QString& FileName)> AddPhoto) {
    FAddPhoto = std::move(AddPhoto);
  }

  // The device menu after the devices changed: the connected camera stays while it is
  // plugged in, otherwise the first one is connected.
  void RefreshDevices();
  // Connects the camera with this id and runs it.
  void SelectDevice(const QByteArray& Id);
  // Copies the camera's current frame into ImgBackCam and stops the camera.
  void GrabFrame();

  // Whether a frame was grabbed, the frame ImgBackCam shows, and the photo's file after OK.
  bool Captured() const { return FCaptured; }
  const QImage& Grabbed() const { return FGrabbed; }
  const QString& SavedFile() const { return FSavedFile; }

 public slots:
  void btnCamPreviewClick();
  void btnCam5CaptureClick();
  void After5TimerTimer();
  void btnOKClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void HideSigns();
  // Tells the user that the chosen camera cannot be switched on.
  void TellCameraOff();

  std::function<bool(const TBitmap32& Picture, const QString& FileName)> FAddPhoto;
  bool FCaptured = false;
  QImage FGrabbed;  // the frame ImgBackCam shows
  QString FSavedFile;  // the photo's file after OK

  QLabel* VideoWindow;
  QLabel* ImgBackCam;
  QLabel* lblNotFoundDriver;
  QToolButton* ImgShowDevice;
  QMenu* pmuDevice;
  QLabel* lblDevice;
  QPushButton* btnCamPreview;
  QPushButton* btnCam5Capture;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QLabel* pnlSnapDesign_1;
  QLabel* pnlSnapDesign_2;
  QLabel* pnlSnapDesign_3;
  QLabel* pnlSnapDesign_4;
  QTimer* After5Timer;
  int FCountdown = 3;  // the timer's tag

  ICameraSource& FCamera;
};

}  // namespace zant::editor
