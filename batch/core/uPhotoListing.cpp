/*
 * Lists a folder's photos for the batch editor by file extension, using one fixed list for
 * ordinary pictures and one for camera raw files; each list is turned into masks for ListFolder,
 * with hidden and system files included.
 */
#include "batch/core/uPhotoListing.h"

#include <QDir>

#include "FileUtil.h"
#include "uFiles.h"

namespace zant::batch {

const QStringList& BatchImageExtensions() {
  static const QStringList list{".jpg", ".bmp", ".tif", ".pcx", ".gif"};
  return list;
}

const QStringList& BatchRawExtensions() {
  static const QStringList list{".crw", ".cr2", ".raf", ".dcr", ".k25", ".kdc", ".mrw",
                                ".raw", ".pef", ".nef", ".orf", ".arw", ".sr2", ".srf"};
  return list;
}

namespace {

void ListByExtension(QStringList& List, const QString& Folder, const QStringList& extensions) {
  // An empty folder name returns at once and leaves List holding whatever it had before, rather
  // than clearing it.
  if (Folder.isEmpty()) return;
  // Hidden files count as on Windows ("any attributes").
  List = ListFolder(Folder, ExtensionMasks(extensions), QDir::Files | QDir::Hidden | QDir::System);
}

}  // namespace

void ListImageFiles(QStringList& List, const QString& Folder) {
  ListByExtension(List, Folder, BatchImageExtensions());
}

void ListRawFiles(QStringList& List, const QString& Folder) { ListByExtension(List, Folder, BatchRawExtensions()); }

}  // namespace zant::batch
