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
  EditorWindows().Webcam = [this] {
    TQtCameraSource camera;
    TPccamForm form(camera);
    // The photo is a temporary file of the editor (deleted at exit unless the user saves
    // it elsewhere); the webcam may pass the basket's limit.
    form.FAddPhoto = [this](const TBitmap32& picture, const QString& file) {
      const int side = TBasketForm::ThumbnailSide;
      const QImage thumbnail = picture.ToQImage().scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
      if (!BasketForm || !BasketForm->AddItem(thumbnail, file)) return false;
      FTempFiles << file;
      BasketForm->UpdateCountLabel();
      return true;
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

}  // namespace zant::editor
