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

namespace zant::editor {

void TMainUIForm::InstallDeviceWindows() {
  EditorWindows().Print = [](const TBitmap32& canvas) {
    TQtPrinterDevice printer;
    TPrintForm form(printer);
    CenterOnScreen(&form);
    form.SetPicture(canvas);
    Dialogs().ExecDialog(&form);
  };
  // The entries outlive this window; they reach the main window of the moment.
  EditorWindows().Webcam = [] {
    TQtCameraSource camera;
    TPccamForm form(camera);
    form.FAddPhoto = [](const TBitmap32& picture, const QString& file) {
      return MainUIForm && MainUIForm->AddWebcamPhoto(picture, file);
    };
    CenterOnScreen(&form);
    Dialogs().ExecDialog(&form);
  };
  EditorWindows().Capture = [] {
    TQtScreenGrabber grabber;
    TCaptureForm form(grabber);
    CenterOnScreen(&form);
    Dialogs().ExecDialog(&form);
  };
}

bool TMainUIForm::AddWebcamPhoto(const TBitmap32& Picture, const QString& FileName) {
  const int side = TBasketForm::ThumbnailSide;
  const QImage thumbnail = Picture.ToQImage().scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  // AddItem takes the photo whatever the basket holds: the limit is for opening files.
  if (!BasketForm || !BasketForm->AddItem(thumbnail, FileName)) return false;
  // A temporary file of the editor until the user saves the photo elsewhere.
  FTempFiles << FileName;
  BasketForm->UpdateCountLabel();
  return true;
}

}  // namespace zant::editor
