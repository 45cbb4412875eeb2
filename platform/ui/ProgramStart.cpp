#include "ProgramStart.h"

#include <QWidget>

#include "Dialogs.h"
#include "Folders.h"

namespace zant {

void PrepareProgramFolders(QWidget* window) {
  (void)TempFolder();  // made now, so the folders of gone programs go even if this run writes none
  (void)CommonFilesFolder();
  const QString problem = ContentFolderProblem();
  if (!problem.isEmpty())
    ShowMessage(window, window ? window->windowTitle() : QString(), problem, TMsgButtons::OK, TMsgIcon::Warning);
}

}  // namespace zant
