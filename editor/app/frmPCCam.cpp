/*
 * The camera window: the constructor lays out a live view and a still view in the same rectangle,
 * a device menu, countdown signs and buttons, and wires them to the ICameraSource it is given.
 * Each show rebuilds the device menu and connects to a camera; preview draws arriving frames, and
 * the delayed capture ticks a one-second timer through three signs before GrabFrame keeps one
 * frame and stops the camera. OK saves that frame under a fresh .jpg name in the temp folder and
 * passes it to the add-photo callback, then accepts. FCountdown, FGrabbed and FCaptured carry the
 * state between these steps.
 */
#include "frmPCCam.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "Bitmap32.h"
#include "CameraSource.h"
#include "Dialogs.h"
#include "EditorShared.h"
#include "FileUtil.h"
#include "PictureFile.h"
#include "uFiles.h"
#include "QtPictureMade.h"

namespace zant::editor {

namespace {

// Builds a hidden 40x40 countdown sign at x; a border radius of 20, half the side, draws it as a
// circle.
QLabel* NewSign(QWidget* parent, const char* name, const QString& text, int x) {
  auto* sign = new QLabel(text, parent);
  sign->setObjectName(name);
  sign->setAlignment(Qt::AlignCenter);
  sign->setGeometry(x, 262, 40, 40);
  sign->setStyleSheet("QLabel { background: #FF8102; color: white; border-radius: 20px; font-weight: bold; }");
  sign->hide();
  return sign;
}

// Returns a path not yet taken: if the automatic name exists it tries the suffix _2, then _3, so
// with both the plain name and _2 present the result ends in _3.
QString PhotoName() {
  // A folder of its own below the temp folder: the editor treats "ZantSave_" files
  // directly in the temp folder as working copies it may overwrite or delete, and this
  // photo is the original of a basket item.
  const QString folder = GetTempFolder() + "camera/";
  // The result of mkpath is not checked; a folder that cannot be made shows up later as a failed
  // save in btnOKClick.
  QDir().mkpath(folder);
  QString file = folder + MakeAutoSaveJpgName();
  for (int n = 2; QFileInfo::exists(file); ++n)
    file = folder + MakeAutoSaveName(QStringLiteral("_%1.jpg").arg(n));
  return file;
}

}  // namespace

// The window keeps only a reference to the camera, so the camera must outlive it.
TPccamForm::TPccamForm(ICameraSource& Camera, QWidget* parent) : QDialog(parent), FCamera(Camera) {
  setObjectName("PccamForm");
  setWindowTitle("사진찍기");
  setFixedSize(458, 354);

  VideoWindow = new QLabel(this);
  VideoWindow->setObjectName("VideoWindow");
  VideoWindow->setGeometry(8, 8, 320, 240);
  VideoWindow->setStyleSheet("QLabel { background: black; }");
  VideoWindow->setAlignment(Qt::AlignCenter);
  ImgBackCam = new QLabel(this);
  ImgBackCam->setObjectName("ImgBackCam");
  ImgBackCam->setGeometry(8, 8, 320, 240);
  ImgBackCam->setScaledContents(true);
  ImgBackCam->setStyleSheet("QLabel { background: black; }");
  // Of the two views in the same rectangle only one is visible at a time: the still view first,
  // the live view after preview.
  VideoWindow->hide();
  // Sits across the middle of the 240-pixel-high view and is shown only by RefreshDevices when the
  // list is empty.
  lblNotFoundDriver = new QLabel("Not Found Device", this);
  lblNotFoundDriver->setObjectName("lblNotFoundDriver");
  lblNotFoundDriver->setGeometry(8, 118, 320, 20);
  lblNotFoundDriver->setAlignment(Qt::AlignCenter);
  lblNotFoundDriver->setStyleSheet("QLabel { color: white; }");
  lblNotFoundDriver->hide();

  lblDevice = new QLabel("장치 선택", this);
  lblDevice->setObjectName("lblDevice");
  lblDevice->setGeometry(340, 8, 110, 20);
  pmuDevice = new QMenu(this);
  pmuDevice->setObjectName("pmuDevice");
  ImgShowDevice = new QToolButton(this);
  ImgShowDevice->setObjectName("ImgShowDevice");
  ImgShowDevice->setToolTip("PC 캠 드라이버 선택");
  ImgShowDevice->setText("...");
  ImgShowDevice->setGeometry(340, 30, 110, 28);
  ImgShowDevice->setMenu(pmuDevice);
  ImgShowDevice->setPopupMode(QToolButton::InstantPopup);

  btnCamPreview = new QPushButton("미 리 보 기", this);
  btnCamPreview->setObjectName("btnCamPreview");
  btnCamPreview->setGeometry(340, 120, 110, 32);
  btnCam5Capture = new QPushButton("3초후 캡쳐", this);
  btnCam5Capture->setObjectName("btnCam5Capture");
  btnCam5Capture->setGeometry(340, 160, 110, 32);
  btnOk = new QPushButton("확인", this);
  btnOk->setObjectName("btnOk");
  btnOk->setGeometry(262, 314, 90, 32);
  btnCancel = new QPushButton("취소", this);
  btnCancel->setObjectName("btnCancel");
  btnCancel->setGeometry(360, 314, 90, 32);

  pnlSnapDesign_1 = NewSign(this, "pnlSnapDesign_1", "1", 60);
  pnlSnapDesign_2 = NewSign(this, "pnlSnapDesign_2", "2", 148);
  pnlSnapDesign_3 = NewSign(this, "pnlSnapDesign_3", "3", 236);
  pnlSnapDesign_4 = NewSign(this, "pnlSnapDesign_4", "ok !", 284);

  After5Timer = new QTimer(this);
  After5Timer->setObjectName("After5Timer");
  After5Timer->setInterval(1000);

  connect(btnCamPreview, &QPushButton::clicked, this, &TPccamForm::btnCamPreviewClick);
  connect(btnCam5Capture, &QPushButton::clicked, this, &TPccamForm::btnCam5CaptureClick);
  // The photo stays in the window when there is no memory to save it, and the user hears why.
  connect(btnOk, &QPushButton::clicked, this, [this] {
    (void)RunWithinMemory(this, [this] { btnOKClick(); }, QStringLiteral("메모리가 부족하여 사진을 저장하지 못했습니다."));
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(After5Timer, &QTimer::timeout, this, &TPccamForm::After5TimerTimer);
  // Replugging a camera reruns RefreshDevices, so the menu and the connection follow the devices.
  connect(&FCamera, &ICameraSource::DevicesChanged, this, &TPccamForm::RefreshDevices);
  connect(&FCamera, &ICameraSource::FrameArrived, this, [this](const QImage& frame) {
    // Frames are scaled to the live view only while it is visible; with the still view shown they
    // are dropped.
    if (VideoWindow->isVisible())
      VideoWindow->setPixmap(QPixmap::fromImage(frame.scaled(VideoWindow->size(), Qt::KeepAspectRatio)));
  });
}

TPccamForm::~TPccamForm() {
  // Leaves no camera running once the window is gone.
  After5Timer->stop();
  FCamera.Stop();
}

void TPccamForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Refreshing on each show connects a camera before the user presses anything.
  RefreshDevices();
}

void TPccamForm::RefreshDevices() {
  const auto devices = FCamera.Devices();
  pmuDevice->clear();
  if (devices.empty()) {
    // This single item gets no handler, so choosing it does nothing.
    pmuDevice->addAction("Not Found Device");
    lblNotFoundDriver->show();
    return;
  }
  lblNotFoundDriver->hide();
  const QByteArray current = FCamera.ConnectedId();
  bool stillThere = false;
  for (const TCameraDevice& d : devices) {
    QAction* item = pmuDevice->addAction(d.Name);
    item->setCheckable(true);
    item->setChecked(d.Id == current);
    const QByteArray id = d.Id;
    connect(item, &QAction::triggered, this, [this, id] { SelectDevice(id); });
    stillThere = stillThere || d.Id == current;
  }
  // The connected camera is gone or none was connected: the first listed device is taken.
  if (!stillThere) SelectDevice(devices.front().Id);
}

// Rechecks the menu by position, so it relies on the menu items following the order of Devices().
void TPccamForm::SelectDevice(const QByteArray& Id) {
  if (!FCamera.Connect(Id) || !FCamera.Start()) TellCameraOff();
  for (QAction* item : pmuDevice->actions()) item->setChecked(false);
  const auto devices = FCamera.Devices();
  for (int i = 0; i < int(devices.size()) && i < int(pmuDevice->actions().size()); ++i)
    pmuDevice->actions()[i]->setChecked(devices[i].Id == FCamera.ConnectedId());
}

void TPccamForm::TellCameraOff() {
  ShowMessage(this, ProgramTitle(), "카메라를 켤 수 없습니다.", TMsgButtons::OK, TMsgIcon::Error);
}

void TPccamForm::btnCamPreviewClick() {
  // Start is tried twice before the user is told; the live view is shown either way.
  if (!FCamera.Start() && !FCamera.Start()) TellCameraOff();
  VideoWindow->show();
  ImgBackCam->hide();
}

void TPccamForm::btnCam5CaptureClick() {
  // Without a running camera there is nothing to count down to: the user hears why.
  if (!FCamera.Running() && !FCamera.Start()) {
    if (FCamera.Devices().empty())
      ShowMessage(this, ProgramTitle(), "연결된 카메라가 없습니다.", TMsgButtons::OK, TMsgIcon::Error);
    else
      TellCameraOff();
    return;
  }
  // Makes the live view visible so the user sees what the countdown will grab.
  if (VideoWindow->isHidden()) btnCamPreviewClick();
  FCountdown = 3;
  After5Timer->start();
  // Disabled until the final tick re-enables it, so a second click cannot restart the countdown.
  btnCam5Capture->setEnabled(false);
}

// Trace from FCountdown 3: the first tick shows "1" and leaves 2, the second "2" and 1, the third
// "3" and 0; the fourth tick falls through, grabs and resets to 3, about four seconds after the
// click.
void TPccamForm::After5TimerTimer() {
  if (FCountdown >= 1 && FCountdown <= 3) {
    btnCam5Capture->setEnabled(false);
    // The signs count up while the tag counts down: "1" first, "3" last.
    QLabel* sign = FCountdown == 3 ? pnlSnapDesign_1 : FCountdown == 2 ? pnlSnapDesign_2 : pnlSnapDesign_3;
    sign->show();
    --FCountdown;
    return;
  }
  After5Timer->stop();
  FCountdown = 3;
  GrabFrame();
  btnCam5Capture->setEnabled(true);
  // Hides the signs through the event loop, shortly after the grab.
  QTimer::singleShot(10, this, &TPccamForm::HideSigns);
}

void TPccamForm::HideSigns() {
  for (QLabel* sign : {pnlSnapDesign_1, pnlSnapDesign_2, pnlSnapDesign_3, pnlSnapDesign_4}) sign->hide();
}

void TPccamForm::GrabFrame() {
  // A camera that will not start gives no frame, and OK then tells the user so.
  if (!FCamera.Running()) (void)FCamera.Start();
  // A null frame leaves FGrabbed null, which btnOKClick refuses as no capture.
  const QImage frame = FCamera.CurrentFrame();
  // The camera stops after every grab; preview or another countdown starts it again.
  FCamera.Stop();
  ImgBackCam->show();
  VideoWindow->hide();
  FGrabbed = frame;
  ImgBackCam->setPixmap(frame.isNull() ? QPixmap() : QPixmap::fromImage(frame));
  FCaptured = true;
}

void TPccamForm::btnOKClick() {
  if (!FCaptured || FGrabbed.isNull()) {
    ShowMessage(this, ProgramTitle(), "캡처된 이미지가 없습니다.", TMsgButtons::OK, TMsgIcon::Information);
    // Nothing captured closes the window as cancelled.
    reject();
    return;
  }
  TBitmap32 picture;
  // The conversion to RGB888 drops any alpha channel before the bitmap takes the frame.
  picture.AssignFromQImage(MadePicture([this] { return FGrabbed.convertToFormat(QImage::Format_RGB888); }));
  const QString file = PhotoName();
  QString error;
  if (!SavePicture(picture, file, {}, &error)) {
    // The photo stays in the window, so the user can try again.
    ShowMessage(this, ProgramTitle(), "사진을 저장하지 못했습니다.\n" + error, TMsgButtons::OK, TMsgIcon::Error);
    return;
  }
  bool added = true;
  try {
    // Without a callback the photo counts as added.
    added = !FAddPhoto || FAddPhoto(picture, file);
  } catch (const std::bad_alloc&) {
    QFile::remove(file);  // the shortage is told as the photo not saved: so it is not
    throw;
  }
  if (!added) {
    // The file is deleted so no photo is left that the basket never took; the window stays open.
    QFile::remove(file);
    ShowMessage(this, ProgramTitle(), "사진을 바구니에 넣지 못했습니다.", TMsgButtons::OK, TMsgIcon::Error);
    return;
  }
  // The path is kept for the caller, and accept closes the window as a success.
  FSavedFile = file;
  accept();
}

}  // namespace zant::editor
