// The frame maker's small routines: where frames are kept, the date-time names of frames
// saved straight into the shared frames folder, listing a folder's files by extension,
// and loading any picture as the skin of a new frame.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "Bitmap32.h"
#include "Errors.h"

namespace zant::framemaker {

// The shared frames folder ("_ZANTTOOLS_/_FRAMES_/" of the common files folder) where
// the editor, the story program and the batch editor look for frames; ends with "/".
// Not created here.
QString GetFramesFolder();
// The user's pictures folder (the documents folder when the desktop names none).
QString GetMyPicturesFolder();

// Year, month and day without leading zeros, "_", then hours, minutes and seconds with
// two digits and milliseconds with three, then ext: 5 March 2009 14:07:09.045 gives
// "200935_140709045" + ext.
QString MakeDateTimeName(const QString& ext, const QDateTime& when);
QString MakeDateTimeName(const QString& ext);
// MakeDateTimeName of now, made unique in folder: since 2009-1-12 and 2009-11-2 (or two
// saves in one millisecond) spell the same name, a taken name gets "_2", "_3" ... before
// the extension. Returns the full path (folder ends with "/").
QString MakeUniqueDateTimePath(const QString& folder, const QString& ext, const QDateTime& when);

// A picture that decoded only in part: a frame made from it would carry the grey gap.
class EPictureDamaged : public EZantError {
 public:
  using EZantError::EZantError;
};

// Loads a picture of any readable format into bitmap, opaque (a picture's own alpha is
// dropped: the skin is cut into pieces by colour). False, bitmap untouched, when the
// file does not exist; otherwise bitmap is emptied first and a picture that cannot be
// read throws EZantError with the reader's reason, one that is damaged EPictureDamaged
// (bitmap left empty). True when bitmap is not empty.
[[nodiscard]] bool LoadPictureToBitmap32(const QString& fileName, TBitmap32& bitmap);

// The zoom of the view after one of the zoom commands: 0 in (+0.1 up to 5), 1 one to
// one, 2 out (-0.1 down to 0.2), 3 fit. Fit makes the picture fill the view less a
// 20-pixel margin by a whole multiple (rounded, halves to even), as pixel-exact guides
// read best; a picture larger than the view fits by the fraction instead, since a whole
// multiple would be 0 and show nothing. Other kinds keep current.
double ZoomScale(int kind, double current, int viewWidth, int viewHeight, int pictureWidth, int pictureHeight);

}  // namespace zant::framemaker
