/*
 * Icons are made once per path and kept with the file's modification time. Get reads a file
 * through the caller's loader only when Find has no current entry. Put both scales and stores, so
 * it can also take pictures read elsewhere.
 */
#include "uThumbCache.h"

#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <new>

#include "story/model/uAreaRects.h"
#include "Types.h"

namespace zant::story {

QIcon TThumbCache::Get(const QString& path, int width, int height,
                       const std::function<bool(const QString&, TBitmap32&)>& load) {
  QIcon icon;
  if (Find(path, icon)) return icon;
  TBitmap32 bitmap;
  bool loaded = false;
  try {
    // An empty bitmap counts as a failure even when load returns true.
    loaded = load(path, bitmap) && !bitmap.Empty();
  } catch (const std::bad_alloc&) {
    // No memory to read it now: listed without a picture, and not kept so, so that the
    // next fill of the list reads it again.
    return QIcon();
  }
  return Put(path, loaded ? bitmap.ToQImage() : QImage(), width, height);
}

bool TThumbCache::Find(const QString& path, QIcon& icon) const {
  const auto it = FEntries.constFind(path);
  // An entry goes stale once the file's time differs, and Get then reads the file again.
  if (it == FEntries.cend() || it->modified != QFileInfo(path).lastModified()) return false;
  icon = it->icon;
  return true;
}

QIcon TThumbCache::Put(const QString& path, const QImage& picture, int width, int height) {
  QIcon icon;
  if (!picture.isNull()) {
    TRect r{0, 0, picture.width(), picture.height()};
    ShrinkRectToFit(r, width, height);
    // For example, a 400 x 300 picture in a 100 x 100 field becomes 100 x 75, centred vertically.
    CenterRectIn(r, 0, 0, width, height);
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(r.Left, r.Top, r.Width(), r.Height()), picture);
    p.end();
    icon = QIcon(pixmap);
  }
  // The time is read now, after loading. insert replaces any older entry for the same path, and a
  // null icon is stored too.
  FEntries.insert(path, Entry{QFileInfo(path).lastModified(), icon});
  return icon;
}

}  // namespace zant::story
