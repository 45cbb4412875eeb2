/*
 * Finds the shared frames folder and the user's pictures folder, using the documents folder when
 * there is no pictures folder.
 */
#include "framemaker/uFrameFolders.h"

#include <QFileInfo>
#include <QStandardPaths>

#include "uFiles.h"

namespace zant::framemaker {

QString GetFramesFolder() { return GetContentFolder(kFramesPath); }

QString GetMyPicturesFolder() {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) return pictures;
  return GetMyDocumentsFolder();
}

}  // namespace zant::framemaker
