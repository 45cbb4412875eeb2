// Small rectangle and path routines of the photo attach program: placing a laid-out photo
// in its strip cell (centred across the strip, its edge on the strip's line) and making a
// folder path ready to have a file name appended.
#pragma once

#include <QString>

#include "Types.h"

namespace zant::attach {

// R keeps its size; its left edge centres it horizontally in Outer (integer division,
// halves toward zero) and its top takes Outer's top.
void CenterRectHorz(TRect& R, const TRect& Outer);
// R keeps its size; its left takes Outer's left and its top centres it vertically.
void CenterRectVert(TRect& R, const TRect& Outer);

// The folder with the separator appended when it is not empty and does not end with
// one; an empty text stays empty.
QString AddBackslash(const QString& text);

}  // namespace zant::attach
