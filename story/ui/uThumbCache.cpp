#include "uThumbCache.h"

#include <QFileInfo>
#include <QPainter>
#include <QPixmap>

#include "story/model/uAreaRects.h"
#include "Types.h"

namespace zant::story {

QIcon TThumbCache::Get(const QString& path, int width, int height,
                       const std::function<bool(const QString&, TBitmap32&)>& load) {
  const QDateTime modified = QFileInfo(path).lastModified();
  const auto it = FEntries.constFind(path);
  if (it != FEntries.cend() && it->modified == modified) return it->icon;
  QIcon icon;
  TBitmap32 bitmap;
  if (load(path, bitmap) && !bitmap.Empty()) {
    TRect r = bitmap.BoundsRect();
    ShrinkRectToFit(r, width, height);
    CenterRectIn(r, 0, 0, width, height);
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(r.Left, r.Top, r.Width(), r.Height()), bitmap.ToQImage());
    p.end();
    icon = QIcon(pixmap);
  }
  FEntries.insert(path, Entry{modified, icon});
  return icon;
}

}  // namespace zant::story
