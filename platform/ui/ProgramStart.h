// What every program of the suite does on starting, once its main window is shown.
#pragma once

class QWidget;

namespace zant {

// Takes this run's private temp folder (a start clears away the folders of programs
// that are gone, and a normal exit removes this one) and fills the shared content
// folder from the installed content; when that could not be done safely, tells the
// user why in a message box (through the dialog service) over window, with its title.
void PrepareProgramFolders(QWidget* window);

// Qt draws, fills and converts large pictures on the threads of its global pool and waits
// for them; a pool thread the system will not start (no memory left for its stack) is
// waited for forever, and the program stops answering. The pool's threads are started
// here, once, while memory is plentiful, and kept for the program's life, so no drawing
// ever needs a new one. Called once the application object exists.
void KeepDrawingThreads();

}  // namespace zant
