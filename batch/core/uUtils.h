// The batch editor's small routines: the text form of a logo rectangle kept in the
// settings file, the listing of a folder's photos and camera RAW files, and the two
// loaders that bring a logo or sample picture into a bitmap. Stateless.
#pragma once

#include <QString>
#include <QStringList>

#include "Bitmap32.h"
#include "Types.h"

namespace zant::batch {

// "Left,Top,Right,Bottom" in decimal, no blanks ("10,20,110,70").
QString RectToText(const TRect& R);
// The four comma-separated numbers in order; a missing or non-numeric token reads as 0,
// text after a fourth comma is ignored. Never fails.
TRect TextToRect(const QString& S);

// The extensions (lower case, with dot) of the photos the batch editor lists.
const QStringList& BatchImageExtensions();
// The 14 camera RAW extensions of the RAW window.
const QStringList& BatchRawExtensions();

// Clears List and adds Folder + name for every file of Folder (no descent) whose
// extension, letter case ignored, is one of the photo (RAW) extensions, in the suite's
// listing order (ListFolder, uFiles.h).
// Nothing (List untouched) for an empty Folder.
void ListImageFiles(QStringList& List, const QString& Folder);
void ListRawFiles(QStringList& List, const QString& Folder);

// ".png" and ".tga" (letter case ignored) only: Bitmap is emptied and gets the picture
// with its alpha channel through the content picture loader; true when it is not empty.
// Any other extension: false, Bitmap untouched.
[[nodiscard]] bool LoadAlphaPicture(const QString& FileName, TBitmap32& Bitmap);
// Any readable picture into Bitmap (emptied first), opaque pixels with alpha 255; true
// when Bitmap is not empty. A damaged or unreadable file gives false and *error says
// why (when given).
[[nodiscard]] bool LoadPictureToBitmap32(const QString& FileName, TBitmap32& Bitmap, QString* error = nullptr);

}  // namespace zant::batch
