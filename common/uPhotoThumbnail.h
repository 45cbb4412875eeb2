// A photo read small for the thumbnail lists: the editor's basket, the story program's
// photo list and the attach program's photo list all read their photos here, so a photo
// lists alike in each, quickly for camera photos, and is left out for the same reasons.
#pragma once

#include <QSize>
#include <QString>
#include <cstdint>

#include "Bitmap32.h"

namespace zant {

// The size a Width x Height picture takes in a BoxWidth x BoxHeight box with its own
// aspect: scaled until it touches the box, each side rounded and at least 1 pixel (a very
// thin picture keeps a visible line). With Enlarge false a picture that already fits
// keeps its size. Empty for a picture or a box without width or height.
QSize PhotoThumbnailSize(int32_t Width, int32_t Height, int32_t BoxWidth, int32_t BoxHeight, bool Enlarge = true);

// Reads FileName small (a JPEG decodes at 1/2, 1/4 or 1/8 of its size, a JPEG 2000 file
// at one of its lower resolutions, a camera RAW file gives its embedded preview or, without
// one, is developed at half size) and draws the whole picture with a linear filter into
// Thumbnail at PhotoThumbnailSize of its full size, opaque, see-through parts over white.
// Returns an empty text when it was read; otherwise why not, in the words every program
// gives for it (LoadFailureText: no file, a folder or a pipe, no permission to read it, an
// empty file, no memory, ...; a picture too large with its size and the limits), and
// Thumbnail is empty. Never throws; never waits on a pipe.
[[nodiscard]] QString LoadPhotoThumbnail(const QString& FileName, int32_t BoxWidth, int32_t BoxHeight, TBitmap32& Thumbnail,
                           bool Enlarge = true);

}  // namespace zant
