/*
 * Finds the help folder from the program folder and opens a page from it in the desktop's browser.
 * A message box tells the user when the page is not installed or when no browser takes it.
 */
#include "HelpPages.h"

#include <QDir>
#include <QFileInfo>

#include "Folders.h"

namespace zant {

// cleanPath folds away the ../ step. The trailing slash lets callers add a file name directly.
QString HelpFolder() { return QDir::cleanPath(ProgramFolder() + QStringLiteral("../share/zant/help")) + '/'; }

bool OpenHelpPage(QWidget* parent, const QString& caption, const QString& fileName, const QString& missingText,
                  TMsgIcon missingIcon) {
  const QString page = HelpFolder() + fileName;
  // The file is checked first, so a missing page gets the caller's own text and icon rather than
  // the browser message.
  if (!QFileInfo(page).isFile()) {
    ShowMessage(parent, caption, missingText, TMsgButtons::OK, missingIcon);
    return false;
  }
  if (Dialogs().ShellOpen(page)) return true;
  ShowMessage(parent, caption, QStringLiteral("도움말을 열 웹 브라우저를 찾지 못했습니다.\n") + page, TMsgButtons::OK,
              TMsgIcon::Warning);
  return false;
}

}  // namespace zant
