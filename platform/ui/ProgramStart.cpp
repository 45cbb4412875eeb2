#include "ProgramStart.h"

#include <QSemaphore>
#include <QThreadPool>
#include <QWidget>
#include <memory>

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

void KeepDrawingThreads() {
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->setExpiryTimeout(-1);  // an idle thread stays for the next picture
  // As many tasks as the pool has threads, each held until all have begun: every thread
  // is made now. The counters outlive this call, should a thread begin late.
  const int threads = pool->maxThreadCount();
  const auto begun = std::make_shared<QSemaphore>(0), go = std::make_shared<QSemaphore>(0);
  for (int i = 0; i < threads; ++i)
    pool->start([begun, go] {
      begun->release();
      go->acquire();
    });
  (void)begun->tryAcquire(threads, 10000);
  go->release(threads);
}

}  // namespace zant
