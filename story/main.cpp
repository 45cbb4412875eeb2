// ZantPhotoStory: makes one picture page from a layout template, photos, texts and
// frames, and saves it as JPEG or BMP.
#include "ProgramApplication.h"
#include "ProgramStart.h"
#include "Translations.h"
#include "story/ui/frmMain.h"

int main(int argc, char** argv) {
  zant::TProgramApplication app(argc, argv);  // with the net under its handlers
  zant::InstallKoreanTranslations(app);
  zant::KeepDrawingThreads();  // before a large picture needs a helper thread
  zant::story::TMainForm form;
  form.showMaximized();
  zant::PrepareProgramFolders(&form);
  return app.exec();
}
