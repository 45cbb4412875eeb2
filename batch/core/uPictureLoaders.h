// The two loaders that bring a logo or sample picture of the batch editor into a
// bitmap: one keeping the picture's alpha channel, one making it opaque.
#pragma once

#include <QString>

#include "Bitmap32.h"

namespace zant::batch {

// ".png" and ".tga" (letter case ignored) only: Bitmap is emptied and gets the picture
// with its alpha channel through the content picture loader; true when it is not empty.
// Any other extension: false, Bitmap untouched. A picture with no memory for it throws
// std::bad_alloc (as the loader below does).
[[nodiscard]] bool LoadAlphaPicture(const QString& FileName, TBitmap32& Bitmap);
// Any readable picture into Bitmap (emptied first), opaque pixels with alpha 255; true
// when Bitmap is not empty. A damaged or unreadable file gives false and *error says
// why (when given); a memory shortage throws std::bad_alloc.
[[nodiscard]] bool LoadPictureToBitmap32(const QString& FileName, TBitmap32& Bitmap, QString* error = nullptr);

}  // namespace zant::batch
