// Outlines of photo layers: the picture is cut to a round rectangle or an ellipse,
// faded out towards its edges or an oval, or masked by a grey picture file. Each routine
// rewrites the bitmap's alpha from a grey mask (black transparent, white opaque) and
// keeps the colours. The photo layer applies them on every rebuild; the outline window
// calls them for its preview.
#pragma once

#include <QString>

#include "Bitmap32.h"
#include "LoadFailure.h"
#include "Types.h"

namespace zant {

// Round rectangle over the whole picture with corner size corner (0..255): white
// inside, a one-pixel black outline, so the outermost ring turns transparent.
void RoundRectMaskBitmap(TBitmap32& bitmap, int corner);
// The same with an ellipse touching the picture's sides.
void EllipseMaskBitmap(TBitmap32& bitmap);
// The picture file (any readable format) stretched over the bitmap; its intensity
// becomes the alpha. A file that gives no mask leaves the bitmap as it is and says why:
// NoFile when none is named or it is missing, else the reader's kind; None once the mask
// is applied, and for an empty bitmap. A memory shortage throws std::bad_alloc.
[[nodiscard]] TLoadFailure FileMaskBitmap(TBitmap32& bitmap, const QString& fileName);
// Fades the picture out: 0 left edge, 1 top, 2 right, 3 bottom, 4 left and right,
// 5 top and bottom, 6 oval; over a quarter of the width (height). Other kinds make the
// picture opaque. Pictures under 50 pixels wide are too small for the oval and stay
// opaque with kind 6.
void FadeBitmapEdges(TBitmap32& bitmap, int kind);

// Two-colour gradient over r (clipped): mode 0 runs from start at the left to end at
// the right, mode 1 from top to bottom. Pixels get alpha 0, as any GDI drawing.
void GradientFillRect(TBitmap32& canvas, const TRect& r, TColor start, TColor end, int mode);
// Concentric ellipses over r (Left = Top = 0) on black: outer at the rim, lightening
// towards inner over about a fifth of the width inwards.
void RadialGradientEllipses(TBitmap32& canvas, const TRect& r, TColor inner, TColor outer);

}  // namespace zant
