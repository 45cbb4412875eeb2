// How the photo attach program reads the photos it joins: ".jpg" files through the JPEG
// decoder with the JPEG errors reaching the caller, everything else through the picture
// file readers, quietly failing. See-through parts of a picture keep their alpha: the page
// lays them on its own colour when it draws the photo.
#pragma once

#include <QString>
#include <cstdint>

#include "Bitmap32.h"
#include "Errors.h"

namespace zant::attach {

// The JPEG decoder's refusal is the suite's one JPEG error.
using zant::EIJLError;

// The reduced-size path could not read the file ("Could not load") or decode it ("Could
// not decode").
class EJPEGLoadError : public EZantError {
 public:
  using EZantError::EZantError;
};
class EJPEGDrawError : public EZantError {
 public:
  using EZantError::EZantError;
};

// Loads the JPEG file into Bitmap. The caller has checked the extension; a null Bitmap
// throws EZantError "Bitmap not initialised". Scale 0 decodes the full picture (EIJLError
// on failure); 1, 2 and 3 decode at a half, a quarter and an eighth of each side
// (EJPEGLoadError / EJPEGDrawError). Pixels come out opaque. On failure Bitmap is left as
// it was.
// With Damaged given, a full decode of a damaged file keeps what decodes and sets
// *Damaged instead of throwing.
void LoadJPEG(TBitmap32* Bitmap, const QString& FileName, int Scale, bool* Damaged = nullptr);

// Empties Bitmap and loads the picture: a ".jpg" name (any letter case) through LoadJPEG,
// which throws its errors; any other name, or a ".jpg" that gave nothing, through the
// picture readers by content, failing quietly. With Fit the picture is scaled to fit
// W x H, otherwise kept at its size. Pictures with transparency keep it (JPEG photos are
// opaque). False when Bitmap ends empty.
// A damaged file is refused, unless Damaged is given: then what decodes is kept and
// *Damaged says so. *Failure, when given, says why a quiet failure failed.
[[nodiscard]] bool LoadPictureFile(const QString& FileName, TBitmap32& Bitmap, bool Fit = false, int32_t W = 0, int32_t H = 0,
                     bool* Damaged = nullptr, TLoadFailure* Failure = nullptr);

}  // namespace zant::attach
