// The folders the story program works in, each ending with "/".
#pragma once

#include <QString>

namespace zant::story {

QString GetProgramFilesFolder();  // the installed program's folder
// Where the transfer command puts the page and its thumbnail while it hands them on:
// the private temp folder.
QString GetTransferFolder();

}  // namespace zant::story
