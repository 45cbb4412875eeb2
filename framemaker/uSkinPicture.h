// Loading any picture as the skin of a new frame, opaque; a damaged one as far as it
// decodes where the caller warns of it, else refused.
#pragma once

#include <QString>

#include "Bitmap32.h"
#include "Errors.h"

namespace zant::framemaker {

// A picture that decoded only in part: a frame made from it would carry the grey gap.
class EPictureDamaged : public EZantError {
 public:
  using EZantError::EZantError;
};

// Loads a picture of any readable format into bitmap, opaque (a picture's own alpha is
// dropped: the skin is cut into pieces by colour). False, bitmap untouched, when the
// file does not exist; otherwise bitmap is emptied first and a picture that cannot be
// read throws EZantError with the reader's reason (EOutOfMemory for a shortage). One that
// is damaged loads as far as it decodes, the rest grey, when damaged is given (*damaged
// then says so, for the caller to warn); without it, it throws EPictureDamaged (bitmap
// left empty). True when bitmap is not empty.
[[nodiscard]] bool LoadPictureToBitmap32(const QString& fileName, TBitmap32& bitmap, bool* damaged = nullptr);

}  // namespace zant::framemaker
