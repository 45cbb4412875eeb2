// Text boxes whose letters follow the box: the editor's text and balloon layers and the
// story page's text areas size their font from the box, so text grows and shrinks with
// the box, the zoom and the output scale. One formula and one way of drawing serve them
// all; each caller keeps its own rules for boxes too small to draw in.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "Bitmap32.h"
#include "Types.h"

namespace zant {

// Length in CP949 bytes of the longest line (a Hangul syllable counts 2, as the Windows
// programs counted it); 0 when no line holds text.
int32_t LongestLineBytes(const QStringList& lines);

struct TFittedFont {
  int32_t Width = 0;   // average character width: box width div longest line's bytes
  int32_t Height = 0;  // character cell height: box height div number of lines
};
// The font cell that makes the lines fill a box of boxWidth x boxHeight pixels. The
// longest line counts at least 1 byte and the text at least one line, so an empty text
// never divides by zero (callers that draw nothing for it test that first).
TFittedFont FitFontToBox(int32_t boxWidth, int32_t boxHeight, const QStringList& lines);

// The font a device would pick for a description by cell height and average character
// width (pixels; 0 lets the face choose), measured on the substituted face: crisp, fully
// hinted, so pixels match across runs. A negative height is a character height.
QFont DeviceFontFor(const QString& faceName, int32_t height, int32_t width, int32_t weight, bool italic);

// Draws the lines top-down into box with font, clipped to box, one line per entry (no
// wrapping), each aligned by align (0 left, 1 centre, 2 right). escapement turns each
// line about its start (tenths of a degree, counter-clockwise). Glyphs are not smoothed.
// Where the widest line runs wider than the box, the font is narrowed until it fits, so
// no letter is cut off at the box's edge; lines that fit are drawn with font as it is.
void DrawTextLines(TBitmap32& buffer, const TRect& box, const QStringList& lines, const QFont& font,
                   TColor32 color, int align, int32_t escapement = 0);

}  // namespace zant
