// What every program of the suite does on starting, once its main window is shown.
#pragma once

class QWidget;

namespace zant {

// Takes this run's private temp folder (a start clears away the folders of programs
// that are gone, and a normal exit removes this one) and fills the shared content
// folder from the installed content; when that could not be done safely, tells the
// user why in a message box (through the dialog service) over window, with its title.
void PrepareProgramFolders(QWidget* window);

}  // namespace zant
