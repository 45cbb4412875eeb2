// ZantMakeMovie: turns a list of JPEG photos into an SWF slide show. The editor starts
// it by name from its own folder; nothing is returned.
#include "ProgramApplication.h"
#include "ProgramStart.h"
#include "Translations.h"

#include "movie/frmMain.h"

int main(int argc, char** argv) {
  zant::TProgramApplication app(argc, argv);  // with the net under its handlers
  zant::InstallKoreanTranslations(app);
  zant::KeepDrawingThreads();  // before a large picture needs a helper thread
  zant::movie::TMainForm form;
  form.show();
  zant::PrepareProgramFolders(&form);
  return app.exec();
}
