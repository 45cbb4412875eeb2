// JPEG files in and out of 32-bit bitmaps for the photo path: every ".jpg" photo the
// editor opens and the JPEG working copies of its photo layers go through here, with
// the channel rules the layers expect (grey and colour files arrive with alpha 0,
// four-channel files with their alpha and colours premultiplied by it).
#pragma once

#include <QString>
#include <cstdint>

#include "Bitmap32.h"
#include "Errors.h"

namespace zant {

// Loads FileName into Bitmap. Plain EZantError when Bitmap is null, the file does not
// exist or its extension is not .jpg/.jpeg (any letter case); EIJLError when the codec
// fails; EBitmapSize for a picture beyond the bitmap limits. On any failure Bitmap is
// left as it was. One- and three-channel files load opaque colours with alpha 0;
// four-channel files (Y, Cb, Cr, alpha) load premultiplied by PremultiplyRGBA, except
// CMYK/YCCK files marked as such, whose colours are converted and whose alpha is 0.
// A damaged file (cut short, corrupt data) loads what could be decoded, the rest grey;
// *Damaged, when given, tells whether it was. Opaque: every pixel gets alpha 255
// instead (colours as above), for callers that make the picture opaque anyway.
void LoadJPEG(TBitmap32* Bitmap, const QString& FileName, bool* Damaged = nullptr, bool Opaque = false);

// Writes Bitmap as a three-channel YCbCr JPEG of the given quality (0..100); alpha is
// dropped, not composited. The file is replaced atomically. Plain EZantError "No image
// to save" for an empty bitmap, EIJLError when the codec fails, EZantError when the file
// cannot be written.
void SaveJPEG(const TBitmap32& Bitmap, const QString& FileName, uint8_t Quality);

// Swaps the first and third byte of every pixel and scales each colour byte c by its
// alpha a as (c * a + 1) shr 8; alpha is kept. Pixels are packed, Width per row.
void PremultiplyRGBA(uint32_t* Pixels, int32_t Width, int32_t Height);

}  // namespace zant
