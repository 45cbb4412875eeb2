// The main window's entries to the windows that work with the system's devices: the
// printer, the PC cameras and the screen. Each creates its window on the real device,
// shows it modally and frees it when it returns.
#include <QImage>

#include "Bitmap32.h"
#include "CameraSource.h"
#include "Dialogs.h"
#include "EditorWindows.h"
#include "PrinterDevice.h"
#include "ScreenGrabber.h"
#include "frmBasket.h"
#include "frmCapture.h"
#include "frmMainUI.h"
#include "frmPCCam.h"
#include "frmPrint.h"
#include "QtPictureMade.h"

namespace zant::editor {

void TMainUIForm::InstallDeviceWindows(TEditorWindows& windows) {
  if (!windows.Print) windows.Print = [](const TBitmap32& canvas) {
    TQtPrinterDevice printer;
    TPrintForm form(printer);
    CenterOnScreen(&form);
    form.SetPicture(canvas);
    Dialogs().ExecDialog(&form);
  };
  // The entries belong to this window's editor, so this window outlives them.
  if (!windows.Webcam) windows.Webcam = [this] {
    TQtCameraSource camera;
    TPccamForm form(camera);
    form.SetAddPhoto([this](const TBitmap32& picture, const QString& file) { return AddWebcamPhoto(picture, file); });
    CenterOnScreen(&form);
    Dialogs().ExecDialog(&form);
  };
  if (!windows.Capture) windows.Capture = [] {
    TQtScreenGrabber grabber;
    TCaptureForm form(grabber);
    CenterOnScreen(&form);
    Dialogs().ExecDialog(&form);
  };
}

bool TMainUIForm::AddWebcamPhoto(const TBitmap32& Picture, const QString& FileName) {
  const int side = TBasketForm::ThumbnailSide;
  const QImage thumbnail =
      MadePicture([&] { return Picture.ToQImage().scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation); });
  // AddItem takes the photo whatever the basket holds: the limit is for opening files.
  if (!FBasket || !FBasket->AddItem(thumbnail, FileName)) return false;
  // A temporary file of the editor until the user saves the photo elsewhere.
  FTempFiles << FileName;
  FBasket->UpdateCountLabel();
  return true;
}

}  // namespace zant::editor
