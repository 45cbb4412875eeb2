// The photos and camera RAW files of a folder, as the batch editor lists them.
#pragma once

#include <QString>
#include <QStringList>

namespace zant::batch {

// The extensions (lower case, with dot) of the photos the batch editor lists.
const QStringList& BatchImageExtensions();
// The 14 camera RAW extensions of the RAW window.
const QStringList& BatchRawExtensions();

// Clears List and adds Folder + name for every file of Folder (no descent) whose
// extension, letter case ignored, is one of the photo (RAW) extensions, in the suite's
// listing order (ListFolder, uFiles.h).
// Nothing (List untouched) for an empty Folder.
void ListImageFiles(QStringList& List, const QString& Folder);
void ListRawFiles(QStringList& List, const QString& Folder);

}  // namespace zant::batch
