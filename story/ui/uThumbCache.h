// Thumbnails of the story program's lists (layouts, frames, photos) kept by file path
// and modification time: a list repaints or refills without reading its files again,
// and a file changed on disk gets a fresh thumbnail.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QString>
#include <functional>

#include "Bitmap32.h"

namespace zant::story {

class TThumbCache {
 public:
  // load(path, bitmap) fills bitmap and returns true on success. The result is scaled to
  // fit width x height (never enlarged) and centred on a transparent field of that size;
  // a file that gives no thumbnail gives a null icon (also cached until it changes).
  QIcon Get(const QString& path, int width, int height,
            const std::function<bool(const QString&, TBitmap32&)>& load);

 private:
  struct Entry {
    QDateTime modified;
    QIcon icon;
  };
  QHash<QString, Entry> FEntries;
};

}  // namespace zant::story
