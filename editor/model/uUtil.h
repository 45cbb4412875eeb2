// The editor's everyday helpers: star shapes and colour text. The rectangle, folder,
// file-name and picture-file helpers that every program shares live in common/
// (uRects.h, uFiles.h, uPictureFiles.h) and come with this header. Stateless.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QTime>
#include <vector>

#include "Bitmap32.h"
#include "Types.h"
#include "uFiles.h"
#include "uPictureFiles.h"
#include "uRects.h"

namespace zant {

// ---- shapes
// Vertices of a regular polygon (Corners points) or star (2 * Corners points, inner
// radius half the outer) inscribed in R, first vertex at 54 degrees.
std::vector<TPoint> MakeStarPoints(bool Star, int Corners, const TRect& R);

// ---- colours
// The colour (system colours resolved) as "RRGGBB", upper case.
QString ColorToHtmlHex(TColor Color);

}  // namespace zant
