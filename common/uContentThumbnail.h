// The cached list thumbnails of border, texture and icon pictures: a 130 x 100 bitmap
// beside each picture, named "_THUMB_" + its lower-case name with ".png" made ".bmp".
// The editor's content browser makes them on first listing, the starter content ships
// them, and the thumbnail pickers of the editor and the batch editor list them.
#pragma once

#include <QString>

#include "Bitmap32.h"

namespace zant {

constexpr int32_t kContentThumbWidth = 130;
constexpr int32_t kContentThumbHeight = 100;

// Folder + "_THUMB_" + the file name in lower case with every ".png" replaced by ".bmp".
// Two pictures whose names differ only in letter case would meet in that one name, so
// while the folder holds another picture of the same lower-case name, a name with
// capitals gets a name of its own: the lower-case stem + "~" + eight hex digits drawn
// from its exact name + ".bmp". An all lower-case name always keeps the plain one.
QString ContentThumbnailFile(const QString& contentFile);

// True when the cache of contentFile exists, is not older than the picture and reads as
// a 130 x 100 picture (into thumbnail, when given). Anything else is to be made again:
// a cut-short or foreign cache would otherwise stand for ever.
bool ContentThumbnailIsCurrent(const QString& contentFile, TBitmap32* thumbnail = nullptr);

// The picture stretched to exactly 130 x 100 (aspect not kept, linear filter) and laid
// over white, opaque; a picture that shows only near-white (a white fade or frame) is
// laid over grey instead, so it can be seen on the list. An empty picture gives a white
// thumbnail.
void MakeContentThumbnail(const TBitmap32& picture, TBitmap32& thumbnail);

// Loads the content picture (CQelImage rules) and writes its thumbnail file. False
// when the picture cannot be read (nothing is written) or the file cannot be saved;
// error, when given, says which.
[[nodiscard]] bool WriteContentThumbnail(const QString& contentFile, QString* error = nullptr);

}  // namespace zant
