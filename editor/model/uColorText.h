// A colour as the six hexadecimal digits web pages write it, for the pages and albums
// the editor makes. Stateless.
#pragma once

#include <QString>

#include "Types.h"

namespace zant {

// The colour (system colours resolved) as "RRGGBB", upper case.
QString ColorToHtmlHex(TColor Color);

}  // namespace zant
