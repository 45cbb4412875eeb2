// MadePicture: a null picture from Qt is a shortage, after the kept blocks went back.
#include "QtPictureMade.h"

#include "LargeMemoryLimit.h"
#include "LargeMemoryRelease.h"

namespace zant {

bool GiveBackForPicture() noexcept {
  const bool kept = KeptLargeBlockBytes() > 0;
  GiveBackKeptLargeBlocks();
  return kept;
}

QImage NewPicture(int width, int height, QImage::Format format) {
  return MadePicture([&] { return QImage(width, height, format); });
}

}  // namespace zant
