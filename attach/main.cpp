// ZantPhotoAttach: joins photos side by side, top to bottom or in a grid into one page
// and saves the page as one JPEG file.
#include "ProgramApplication.h"
#include "ProgramStart.h"
#include "Translations.h"
#include "attach/frmMain.h"

int main(int argc, char** argv) {
  zant::TProgramApplication app(argc, argv);  // with the net under its handlers
  zant::InstallKoreanTranslations(app);
  zant::KeepDrawingThreads();  // before a large picture needs a helper thread
  zant::attach::TMainForm form;
  form.showMaximized();
  zant::PrepareProgramFolders(&form);
  return app.exec();
}
