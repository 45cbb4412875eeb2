// Fonts by their Windows names: the suite's settings and layouts name fonts such as
// "굴림" or "Arial"; one substitution table maps each to an installed font, and point
// sizes become pixel sizes at 96 DPI, so text is measured and drawn as the Windows
// programs did.
#pragma once

#include <QFont>
#include <QString>

#include "Types.h"

namespace zant {

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A font as the Windows programs describe it.
struct TFont {
  QString Name = QStringLiteral("굴림");
  int Size = 9;          // points; a negative value is a pixel height (Windows rule)
  TColor Color = clBlack;
  uint8_t Style = 0;     // TFontStyle bits
  friend bool operator==(const TFont&, const TFont&) = default;
};

// The installed family that stands in for a Windows font name; unknown names fall back
// to the Korean sans-serif family.
QString SubstituteFontFamily(const QString& windowsName);

// Pixel height of a point size at 96 DPI: Round(points * 96 / 72); a negative size is
// already in pixels.
int PointsToPixels(int points);

// The QFont for a TFont: substituted family, pixel size, style; hinting full so that
// glyph metrics match across runs.
QFont ToQFont(const TFont& font);

}  // namespace zant
