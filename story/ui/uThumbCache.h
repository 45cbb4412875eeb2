// Thumbnails of the story program's lists (layouts, frames, photos) kept by file path
// and modification time: a list repaints or refills without reading its files again,
// and a file changed on disk gets a fresh thumbnail.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QString>
#include <functional>

#include "Bitmap32.h"

namespace zant::story {

class TThumbCache {
 public:
  // load(path, bitmap) fills bitmap and returns true on success. The result is scaled to
  // fit width x height (never enlarged) and centred on a transparent field of that size;
  // a file that gives no thumbnail gives a null icon (also cached until it changes), and
  // so does one load found no memory for (std::bad_alloc), not cached.
  QIcon Get(const QString& path, int width, int height,
            const std::function<bool(const QString&, TBitmap32&)>& load);
  // The icon kept for path while the file is unchanged; false when there is none.
  bool Find(const QString& path, QIcon& icon) const;
  // Keeps the icon of picture, read from path elsewhere (a null picture: none), as Get
  // would make it, and returns it.
  QIcon Put(const QString& path, const QImage& picture, int width, int height);

 private:
  struct Entry {
    QDateTime modified;
    QIcon icon;
  };
  QHash<QString, Entry> FEntries;
};

}  // namespace zant::story
