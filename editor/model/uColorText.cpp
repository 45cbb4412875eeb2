/*
 * Writes a colour as "RRGGBB", taking red from ColorToRGB's lowest byte.
 */
#include "editor/model/uColorText.h"

namespace zant {

QString ColorToHtmlHex(TColor Color) {
  const int32_t rgb = ColorToRGB(Color);
  return QString::asprintf("%02X%02X%02X", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

}  // namespace zant
