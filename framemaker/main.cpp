// ZantFrameMaker: makes the suite's nine-slice frames from pictures and from frames of
// other photo programs, and puts them where the editor and the other programs find them.
#include "Random.h"
#include "ProgramApplication.h"
#include "ProgramStart.h"
#include "Translations.h"
#include "framemaker/frmMain.h"

int main(int argc, char** argv) {
  zant::TProgramApplication app(argc, argv);  // with the net under its handlers
  app.setApplicationName(QStringLiteral("ZantFrameMaker"));
  zant::InstallKoreanTranslations(app);
  zant::KeepDrawingThreads();  // before a large picture needs a helper thread
  zant::Randomize();  // the preview picks its sample photo at random
  zant::framemaker::TMainForm form;
  form.show();
  zant::PrepareProgramFolders(&form);
  return app.exec();
}
