// What the font boxes of the programs' text dialogs list. Settings files and story
// layouts name Windows fonts ("굴림", "바탕체"), which no Linux desktop has: the boxes
// offer those names too, so a stored name shows as chosen, and the platform draws each
// with the installed font that stands in for it (Fonts.h).
#pragma once

#include <QStringList>

namespace zant {

// The Windows Korean faces first, then the installed families, without repeats.
QStringList FontChoiceNames();

}  // namespace zant
