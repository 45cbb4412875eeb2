#include "ProgramStart.h"

#include <QGuiApplication>

#include "Dialogs.h"
#include "Folders.h"

namespace zant {

void PrepareProgramFolders() {
  (void)TempFolder();  // made now, so the folders of gone programs go even if this run writes none
  (void)CommonFilesFolder();
  const QString problem = ContentFolderProblem();
  if (!problem.isEmpty())
    ShowMessage(nullptr, QGuiApplication::applicationDisplayName(), problem, TMsgButtons::OK, TMsgIcon::Warning);
}

}  // namespace zant
