/*
 * Opens the folder dialog on an existing start folder and returns the choice with one trailing
 * slash, so /home/a becomes /home/a/ while /home/a/ stays as it is.
 */
#include "uBrowseForFolder.h"

#include <QFileInfo>

#include "Dialogs.h"
#include "uFiles.h"

namespace zant::batch {

bool BrowseForFolder(QWidget* parent, const QString& Title, const QString& InitialFolder, QString& Folder) {
  Folder.clear();
  const QString start = QFileInfo(InitialFolder).isDir() ? InitialFolder : GetMyDocumentsFolder();
  const QString chosen = Dialogs().SelectFolder(parent, Title, start);
  if (chosen.isEmpty() || !QFileInfo(chosen).isDir()) return false;
  Folder = chosen.endsWith(QLatin1Char('/')) ? chosen : chosen + QLatin1Char('/');
  return true;
}

}  // namespace zant::batch
