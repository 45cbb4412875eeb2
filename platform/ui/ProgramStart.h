// What every program of the suite does on starting, once its application object exists.
#pragma once

namespace zant {

// Takes this run's private temp folder (a start clears away the folders of programs
// that are gone, and a normal exit removes this one) and fills the shared content
// folder from the installed content; when that could not be done safely, tells the
// user why in a message box (through the dialog service).
void PrepareProgramFolders();

}  // namespace zant
