// The photo editor program: one main window, run until it closes.
#include <QApplication>

#include "CameraSource.h"
#include "GimpCurvesDlg.h"
#include "Random.h"
#include "frmImageProc.h"
#include "frmLasso.h"
#include "frmWarping.h"
#include "Translations.h"
#include "frmMainUI.h"

int main(int argc, char** argv) {
  zant::PreferFFmpegMediaBackend();  // cameras without GStreamer plug-ins
  QApplication app(argc, argv);
  zant::InstallKoreanTranslations(app);
  zant::Randomize();
  zant::editor::InstallCurvesWindow();
  zant::editor::InstallLassoWindow();
  zant::editor::InstallWarpingWindow();
  zant::editor::InstallOutlineWindow();
  auto* window = new zant::editor::TMainUIForm;  // frees itself when closed
  window->show();
  return app.exec();
}
