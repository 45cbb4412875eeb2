// ZantBatchEditor: one main window that changes many photos at once.
#include "ProgramApplication.h"
#include "ProgramStart.h"
#include "Translations.h"
#include "frmBatch.h"

int main(int argc, char** argv) {
  zant::TProgramApplication app(argc, argv);  // with the net under its handlers
  QApplication::setApplicationName(QStringLiteral("ZantBatchEditor"));
  zant::InstallKoreanTranslations(app);
  zant::KeepDrawingThreads();  // before a large picture needs a helper thread
  zant::batch::TBatchForm form;
  form.show();
  zant::PrepareProgramFolders(&form);
  return app.exec();
}
