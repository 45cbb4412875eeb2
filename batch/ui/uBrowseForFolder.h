// The batch editor's folder chooser: the dialog service's folder dialog opened on a
// starting folder, answering only folders that exist.
#pragma once

#include <QString>

class QWidget;

namespace zant::batch {

// True with Folder set (ending with "/") when the user chose an existing folder; false
// and Folder empty when cancelled. An InitialFolder that does not exist (the Windows
// "c:\") opens on the user's documents folder.
bool BrowseForFolder(QWidget* parent, const QString& Title, const QString& InitialFolder, QString& Folder);

}  // namespace zant::batch
