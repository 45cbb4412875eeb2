// ZantBatchEditor: one main window that changes many photos at once.
#include <QApplication>

#include "ProgramStart.h"
#include "Translations.h"
#include "frmBatch.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ZantBatchEditor"));
  zant::InstallKoreanTranslations(app);
  zant::KeepDrawingThreads();  // before a large picture needs a helper thread
  zant::batch::TBatchForm form;
  form.show();
  zant::PrepareProgramFolders(&form);
  return app.exec();
}
