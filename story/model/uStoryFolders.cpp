/*
 * Points the story program's folders at the shared program and temp folders.
 */
#include "story/model/uStoryFolders.h"

#include "Folders.h"

namespace zant::story {

QString GetProgramFilesFolder() { return ProgramFolder(); }

QString GetTransferFolder() { return TempFolder(); }

}  // namespace zant::story
