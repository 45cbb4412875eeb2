// The character-art page writer and the grid arithmetic behind it.
#include "ImageAscii.h"

#include <QFont>
#include <QFontMetrics>
#include <cmath>
#include <cstdarg>

#include "editor/model/uColorText.h"
#include "Bitmap32.h"

namespace zant {

// The pixel height is kept at least 1 because a font cannot take a size of zero or less. Leading
// is raised to 0 because font metrics can report it as negative. Average width is kept at least 1
// so CalcCharGrid never divides by zero.
TAsciiMetrics MeasureAsciiFont(const TAsciiFont& font) {
  QFont f(font.Name);
  f.setPixelSize(std::max(font.PixelHeight, 1));
  f.setBold(font.Bold);
  f.setItalic(font.Italic);
  const QFontMetrics m(f);
  return TAsciiMetrics{m.height(), std::max(m.leading(), 0), std::max(m.averageCharWidth(), 1)};
}

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const double v = double(a) * double(b) / double(c);
  // Rounds half away from zero: 5*1/2 = 2.5 gives 3, and -5*1/2 = -2.5 gives -3.
  return int(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

void CalcCharGrid(int32_t pictureWidth, int32_t pictureHeight, int maxColumns, int maxRows,
                  const TAsciiMetrics& metrics, int& columns, int& rows) {
  // Each cell is Height+ExternalLeading tall and AveCharWidth wide. One row per picture line and
  // width*cellHeight/cellWidth columns keep the proportions. Example: width 100, cell 13x7 gives
  // round(185.7) = 186 columns.
  columns = MulDiv(pictureWidth, metrics.Height + metrics.ExternalLeading, std::max(metrics.AveCharWidth, 1));
  rows = pictureHeight;
  // A limit of 0 is no limit in that direction.
  const double limitColumns = maxColumns > 0 ? double(maxColumns) : INFINITY;
  const double limitRows = maxRows > 0 ? double(maxRows) : INFINITY;
  if (columns <= limitColumns && rows <= limitRows) return;
  // The side whose limit is the smaller share of its count is the binding one. Example: 186
  // columns and 50 rows with maxColumns 80 and no row limit gives infinity > 80/186, so rows =
  // round(50*80/186) = 22 and columns = 80.
  if (limitRows / rows > limitColumns / columns) {
    rows = MulDiv(rows, maxColumns, columns);
    columns = maxColumns;
  } else {
    columns = MulDiv(columns, maxRows, rows);
    rows = maxRows;
  }
}

void MakeCharGridBitmap(const TBitmap32& picture, int maxColumns, int maxRows, const TAsciiMetrics& metrics,
                        TBitmap32& grid) {
  int columns = 0, rows = 0;
  CalcCharGrid(picture.Width(), picture.Height(), maxColumns, maxRows, metrics, columns, rows);
  // Both sides are at least 1, which also covers the -1 that MulDiv returns for a zero divisor.
  ResampleBitmap(picture, grid, std::max(columns, 1), std::max(rows, 1), TResamplerKind::Linear);
  grid.ResetAlpha(255);  // cells compare by colour alone
}

qsizetype EstimateAsciiHtmlSize(int columns, int rows, int mode, const QString& header, const QString& footer) {
  const qsizetype fixed = header.size() + footer.size() + 256;  // typewriter, font and style tags
  const qsizetype cells = qsizetype(columns) * rows;
  // Four characters per row pay for each "<BR>". In character mode a cell writes at most six
  // characters ("&nbsp;"), plus one colour tag. In the colour modes, 180 per cell leaves room for
  // a closing and a new FONT tag at every cell.
  return fixed + qsizetype(rows) * 4 + (mode == amCharacters ? cells * 6 + 30 : cells * 180);
}

void AppendText(QString& text, const QString& part) { text += part; }

void AppendFormatted(QString& text, const char* format, ...) {
  va_list args;
  va_start(args, format);
  text += QString::vasprintf(format, args);
  va_end(args);
}

QString AsciiHtmlHeader() {
  return QStringLiteral("<HTML><BODY><TABLE BORDER=\"1\" CELLSPACING=\"0\" ALIGN=\"CENTER\" BGCOLOR=\"#%1\"><TR><TD>")
      .arg(ColorToHtmlHex(clBlack));
}

QString AsciiHtmlFooter() { return QStringLiteral("</TD></TR></TABLE></BODY></HTML>"); }

namespace {

void AppendColourTag(QString& text, int r, int g, int b) {
  // Each channel is written as two lowercase hex digits, so callers pass values from 0 to 255.
  AppendFormatted(text, "<FONT COLOR=\"#%2.2x%2.2x%2.2x\">", r, g, b);
}

void AppendCell(QString& text, QChar c) {
  // Spaces become &nbsp; so a browser does not collapse runs of them. The three markup characters
  // are escaped so they show as text.
  if (c == ' ') AppendText(text, QStringLiteral("&nbsp;"));
  else if (c == '<') AppendText(text, QStringLiteral("&lt;"));
  else if (c == '>') AppendText(text, QStringLiteral("&gt;"));
  else if (c == '&') AppendText(text, QStringLiteral("&amp;"));
  else text += c;
}

}  // namespace

void GraphicToAsciiHtml(const TBitmap32& picture, QString& text, const QString& characters, const QString& footer,
                        const QString& header, const TAsciiFont* font, int maxColumns, int mode,
                        const TAsciiMetrics* metrics) {
  text.clear();
  const TAsciiFont defaults;
  const TAsciiFont& f = font ? *font : defaults;
  const TAsciiMetrics measured = metrics ? *metrics : MeasureAsciiFont(f);
  TBitmap32 grid;
  // A row limit of 0 leaves only the column limit, so the row count follows from the picture's
  // proportions.
  MakeCharGridBitmap(picture, maxColumns, 0, measured, grid);
  // An empty character set falls back to a single space, so chars[pos] always has a character to
  // index.
  const QString chars = characters.isEmpty() ? QStringLiteral(" ") : characters;
  text.reserve(EstimateAsciiHtmlSize(grid.Width(), grid.Height(), mode, header, footer));

  AppendText(text, header);
  AppendText(text, QStringLiteral("<TT>"));
  AppendFormatted(text, "<FONT NAME=\"%s\" STYLE=\"font-size: %dpt\">", f.Name.toUtf8().constData(), f.PointSize);
  if (f.Bold) AppendText(text, QStringLiteral("<B>"));
  if (f.Italic) AppendText(text, QStringLiteral("<I>"));
  if (f.Underline) AppendText(text, QStringLiteral("<U>"));
  if (f.StrikeOut) AppendText(text, QStringLiteral("<S>"));
  if (mode == amCharacters) {
    const int32_t rgb = ColorToRGB(f.Color);
    // ColorToRGB holds red in the low byte and blue in bits 16 to 23, hence the shifts.
    AppendColourTag(text, rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
  }

  // -1 is never a 32-bit pixel value, so the first cell always counts as a change.
  int64_t lastPixel = -1;
  int lastGrey = -1;
  bool firstTag = true;
  qsizetype pos = 0;
  for (int32_t y = 0; y < grid.Height(); ++y) {
    if (y > 0) AppendText(text, QStringLiteral("<BR>"));
    for (int32_t x = 0; x < grid.Width(); ++x) {
      const TColor32 p = grid.Pixel(x, y);
      const int r = RedComponent(p), g = GreenComponent(p), b = BlueComponent(p);
      if (int64_t(p) != lastPixel) {
        if (mode == amColour) {
          if (!firstTag) AppendText(text, QStringLiteral("</FONT>"));
          AppendColourTag(text, r, g, b);
          firstTag = false;
        } else {
          // Weighted brightness from 0 to 255 (30% red, 59% green, 11% blue).
          const int grey = (r * 30 + g * 59 + b * 11) / 100;
          if (grey != lastGrey) {
            if (mode == amGrey) {
              if (!firstTag) AppendText(text, QStringLiteral("</FONT>"));
              AppendColourTag(text, grey, grey, grey);
              firstTag = false;
            } else {
              // Brightness picks the character: with 10 characters, grey 200 gives 10*200/256 = 7.
              // Grey stays below 256, so pos stays inside chars.
              pos = chars.size() * grey / 256;
            }
            lastGrey = grey;
          }
        }
        lastPixel = p;
      }
      AppendCell(text, chars[pos]);
      // In the colour modes pos is not reset per row, so the characters run on across line breaks.
      // In character mode pos holds until the grey level changes.
      if (mode != amCharacters) pos = (pos + 1) % chars.size();
    }
  }
  // The colour modes close a tag only if one was opened (an empty grid opens none). Character mode
  // always closes the tag it opened before the loop.
  if (mode != amCharacters) {
    if (!firstTag) AppendText(text, QStringLiteral("</FONT>"));
  } else {
    AppendText(text, QStringLiteral("</FONT>"));
  }
  // Style tags close in the reverse of their opening order, then the font tag, TT and the footer.
  if (f.StrikeOut) AppendText(text, QStringLiteral("</S>"));
  if (f.Underline) AppendText(text, QStringLiteral("</U>"));
  if (f.Italic) AppendText(text, QStringLiteral("</I>"));
  if (f.Bold) AppendText(text, QStringLiteral("</B>"));
  AppendText(text, QStringLiteral("</FONT>"));
  AppendText(text, QStringLiteral("</TT>"));
  AppendText(text, footer);
}

}  // namespace zant
