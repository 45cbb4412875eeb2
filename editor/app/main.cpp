// The photo editor program: one main window, run until it closes.
#include "CameraSource.h"
#include "EditorWindows.h"
#include "GimpCurvesDlg.h"
#include "Random.h"
#include "frmImageProc.h"
#include "frmLasso.h"
#include "frmWarping.h"
#include "ProgramApplication.h"
#include "ProgramStart.h"
#include "Translations.h"
#include "frmMainUI.h"

int main(int argc, char** argv) {
  zant::PreferFFmpegMediaBackend();  // cameras without GStreamer plug-ins
  zant::TProgramApplication app(argc, argv);  // with the net under its handlers
  zant::InstallKoreanTranslations(app);
  zant::KeepDrawingThreads();  // before a large picture needs a helper thread
  zant::Randomize();
  zant::editor::TEditorWindows windows;
  zant::editor::InstallCurvesWindow(windows);
  zant::editor::InstallLassoWindow(windows);
  zant::editor::InstallWarpingWindow(windows);
  zant::editor::InstallOutlineWindow(windows);
  auto* window = new zant::editor::TMainUIForm(std::move(windows));  // frees itself when closed
  window->show();
  zant::PrepareProgramFolders(window);
  return app.exec();
}
