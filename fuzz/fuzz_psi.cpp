// Frame descriptions of the other photo program come from anywhere: whatever the bytes,
// reading one must not crash and the picture it names must stay inside the folder of
// the description.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "framemaker/uPhotoScapeToZFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir dir;
  static const bool made = [] {
    QDir(dir.path()).mkpath("sub");
    QFile picture(dir.path() + "/frame01.png");
    return picture.open(QIODevice::WriteOnly);
  }();
  if (!made) return 0;
  const QString psi = dir.path() + "/frame.psi";
  {
    QFile f(psi);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  zant::framemaker::TPhotoScapeToZFrame frame;
  try {
    // A description that loads has its picture: FLoaded says the same.
    if (frame.LoadPsiFile(psi) != frame.FLoaded) std::abort();
  } catch (const std::exception&) {
    return 0;  // unreadable text is the caller's to report
  }
  if (!frame.FBmpPath.isEmpty() && !QDir::cleanPath(frame.FBmpPath).startsWith(dir.path() + "/") &&
      QDir::cleanPath(frame.FBmpPath) != dir.path())
    std::abort();
  return 0;
}
