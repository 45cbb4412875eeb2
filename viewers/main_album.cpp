// ZantAlbum: the slide-show album viewer. The editor's album maker writes this program
// into an album folder; started from there it plays the album beside it.
#include "ProgramApplication.h"
#include "ProgramStart.h"
#include "Translations.h"
#include "frmZantAlbum.h"

int main(int argc, char** argv) {
  zant::TProgramApplication app(argc, argv);  // with the net under its handlers
  zant::InstallKoreanTranslations(app);
  zant::KeepDrawingThreads();  // before a large picture needs a helper thread
  QApplication::setApplicationName(QStringLiteral("Zant Album"));
  zant::viewers::TSlideAlbumForm form(QCoreApplication::applicationFilePath());
  form.show();
  return app.exec();
}
