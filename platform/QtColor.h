// The 24-bit colour values that settings files keep ($00BBGGRR, system colours allowed)
// and Qt's colour, both ways. Windows and painters meet here so that no program keeps
// its own conversion.
#pragma once

#include <QColor>

#include "Types.h"

namespace zant {

// System colours resolve as ColorToRGB resolves them; the result is opaque.
inline QColor ToQColor(TColor c) {
  const int32_t rgb = ColorToRGB(c);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// Alpha is dropped: settings keep only the three channels.
inline TColor FromQColor(const QColor& c) { return TColor(c.red() | (c.green() << 8) | (c.blue() << 16)); }

}  // namespace zant
