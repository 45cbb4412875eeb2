// Album indexes come from album folders that may hold anything: whatever the text, the
// viewer's lists name only files inside the data folder and the seconds stay in range.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "viewers/uAlbumIndex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zant::viewers;
  static QTemporaryDir album;
  static const QString dataFolder = [] {
    const QString folder = album.path() + "/AlbumData";
    QDir().mkpath(folder + "/Album_0000009");
    for (const char* name : {"Album_0000001", "Album_0000002.mp3"}) {
      QFile f(folder + "/" + name);
      f.open(QIODevice::WriteOnly);
      f.write("x");
    }
    QFile outside(album.path() + "/outside");
    outside.open(QIODevice::WriteOnly);
    return folder;
  }();
  const TAlbumContents c = ParseAlbumIndex(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), dataFolder);
  if (c.Seconds < 1 || c.Seconds > 10) std::abort();
  for (const QStringList* list : {&c.Music, &c.Photos})
    for (const QString& path : *list)
      if (!path.startsWith(dataFolder + "/") || path.mid(dataFolder.size() + 1).contains('/')) std::abort();
  return 0;
}
