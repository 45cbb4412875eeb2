// The text form of a logo rectangle, as the batch editor's settings file keeps it.
#pragma once

#include <QString>

#include "Types.h"

namespace zant::batch {

// "Left,Top,Right,Bottom" in decimal, no blanks ("10,20,110,70").
QString RectToText(const TRect& R);
// The four comma-separated numbers in order; a missing or non-numeric token reads as 0,
// text after a fourth comma is ignored. Never fails.
TRect TextToRect(const QString& S);

}  // namespace zant::batch
