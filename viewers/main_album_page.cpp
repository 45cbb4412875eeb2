// ZantAlbum_page: the page-turning album viewer. The editor's album maker writes this
// program into an album folder; started from there it shows the album beside it as a book.
#include "ProgramApplication.h"
#include "ProgramStart.h"
#include "Translations.h"
#include "viewers/frmMain.h"

int main(int argc, char** argv) {
  zant::TProgramApplication app(argc, argv);  // with the net under its handlers
  zant::InstallKoreanTranslations(app);
  zant::KeepDrawingThreads();  // before a large picture needs a helper thread
  zant::viewers::TMainForm form(QCoreApplication::applicationFilePath());
  form.show();
  return app.exec();
}
