// Pictures Qt makes for us (a new QImage, a conversion, a scaled copy, a QPixmap of a
// picture) as the suite's own picture blocks are made. Qt answers a picture it found no
// memory for with a null one rather than throwing: written into, it ends the program;
// converted back, it empties the photo; drawn, it shows nothing. Every picture Qt makes
// for us of a size that is not empty comes through here, so that a shortage of Qt's is
// the suite's own shortage (std::bad_alloc), answered where every other one is.
#pragma once

#include <QImage>
#include <new>

namespace zant {

// Called when Qt made a null picture: the freed picture blocks kept for speed go back to
// the system, as they do before a picture block is refused; true when one went back, so
// that the picture is worth asking for again.
bool GiveBackForPicture() noexcept;

// What make() returns (a QImage or a QPixmap Qt makes for a size that is not empty):
// when it is null the kept blocks go back and make runs once more; null again is
// std::bad_alloc.
template <class F>
auto MadePicture(F&& make) -> decltype(make()) {
  auto made = make();
  if (made.isNull() && GiveBackForPicture()) made = make();
  if (made.isNull()) throw std::bad_alloc();
  return made;
}

// A new picture of width x height (both above 0) in format, its pixels unset; a
// shortage is std::bad_alloc, as MadePicture.
QImage NewPicture(int width, int height, QImage::Format format);

}  // namespace zant
