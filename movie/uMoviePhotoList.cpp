/*
 * Keeps the ordered list of photo paths. Add appends paths not yet listed (exact case), AddFolder
 * lists a folder's "*.jpg" entries and hands them to Add, and Remove drops rows. Changed is
 * emitted only when the list really changed.
 */
#include "uMoviePhotoList.h"

#include <algorithm>

#include "uMovieFiles.h"

namespace zant::movie {

TMoviePhotoList::TMoviePhotoList(QObject* parent) : QObject(parent) {}

bool TMoviePhotoList::Contains(const QString& path) const { return FPhotos.contains(path, Qt::CaseSensitive); }

int TMoviePhotoList::Add(const QStringList& paths) {
  int duplicates = 0;
  bool added = false;
  for (const QString& path : paths) {
    // A path repeated within paths counts too, since FPhotos already holds its first copy:
    // ["a","a"] on an empty list returns 1.
    if (Contains(path)) {
      ++duplicates;
      continue;
    }
    FPhotos << path;
    added = true;
  }
  if (added) emit Changed();
  return duplicates;
}

int TMoviePhotoList::AddFolder(const QString& folder) {
  QStringList files;
  ListFolderFiles(files, folder, QStringLiteral("*.jpg"));
  return Add(files);
}

bool TMoviePhotoList::Remove(const QList<int>& rows) {
  QList<int> sorted = rows;
  std::sort(sorted.begin(), sorted.end());
  // A row given twice would otherwise be removed twice, taking out a different photo: {2,2,0}
  // becomes {0,2}.
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  bool removed = false;
  // From the last row to the first, so the rows still to go keep their numbers.
  for (auto it = sorted.crbegin(); it != sorted.crend(); ++it) {
    if (*it < 0 || *it >= FPhotos.size()) continue;
    FPhotos.removeAt(*it);
    removed = true;
  }
  if (removed) emit Changed();
  return removed;
}

}  // namespace zant::movie
