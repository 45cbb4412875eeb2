// The suite's help pages: web pages installed in share/zant/help beside the programs'
// bin/ folder, opened in the desktop's browser by the programs' help commands.
#pragma once

#include <QString>

#include "Dialogs.h"

class QWidget;

namespace zant {

// The installed help pages: <program folder>/../share/zant/help/, where an install puts
// them beside share/zant/content, and the build tree beside its bin/. Not created.
QString HelpFolder();

// Opens the help page fileName of HelpFolder() in the desktop's browser through the
// dialog service. When the page is not installed, says missingText with missingIcon;
// when the desktop cannot open it, says so with the page's path. True when the desktop
// took the page.
bool OpenHelpPage(QWidget* parent, const QString& caption, const QString& fileName, const QString& missingText,
                  TMsgIcon missingIcon);

}  // namespace zant
