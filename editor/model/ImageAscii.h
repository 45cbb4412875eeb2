// Character art: a picture drawn as an HTML page of characters, each character cell in
// the colour (or grey level) of the picture at that place. Free routines over the suite's
// 32-bit bitmaps; no widgets.
#pragma once

#include <QString>

#include "Bitmap32.h"
#include "Types.h"

namespace zant {

// The font the page names and whose cell shape decides the grid.
struct TAsciiFont {
  QString Name = QStringLiteral("Courier New");
  int PixelHeight = 11;  // the character height in pixels
  int PointSize = 8;     // as written into the page
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
  TColor Color = clBlack;  // the one colour of mode 2
};

// The font measures the grid needs: text height, external leading and average width.
struct TAsciiMetrics {
  int Height = 0;
  int ExternalLeading = 0;
  int AveCharWidth = 0;
};
// The measures of font as the platform's font engine gives them.
TAsciiMetrics MeasureAsciiFont(const TAsciiFont& font);

// Multiply then divide, rounded half away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);

// Columns and rows of character cells for a picture so tall cells keep its proportions,
// scaled down to fit maxColumns x maxRows (0: no limit in that direction).
void CalcCharGrid(int32_t pictureWidth, int32_t pictureHeight, int maxColumns, int maxRows,
                  const TAsciiMetrics& metrics, int& columns, int& rows);

// The picture reduced to one pixel per character cell.
void MakeCharGridBitmap(const TBitmap32& picture, int maxColumns, int maxRows, const TAsciiMetrics& metrics,
                        TBitmap32& grid);

// An upper bound of the page's length, reserved before writing so the text never grows.
qsizetype EstimateAsciiHtmlSize(int columns, int rows, int mode, const QString& header, const QString& footer);
void AppendText(QString& text, const QString& part);
void AppendFormatted(QString& text, const char* format, ...);

enum TAsciiMode : int { amColour = 0, amGrey = 1, amCharacters = 2 };

// The page for picture: mode 0 colours each cell, 1 greys it, 2 picks the character by
// brightness from characters in the font's colour. In modes 0 and 1 the characters run
// on cyclically across rows. metrics, when given, replace the font's measures.
void GraphicToAsciiHtml(const TBitmap32& picture, QString& text, const QString& characters, const QString& footer,
                        const QString& header, const TAsciiFont* font, int maxColumns, int mode,
                        const TAsciiMetrics* metrics = nullptr);

// The header and footer of the editor's pages.
QString AsciiHtmlHeader();
QString AsciiHtmlFooter();

}  // namespace zant
