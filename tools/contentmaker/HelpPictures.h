// The pictures of the programs' help pages: sketches of the windows with numbered marks
// that the pages explain, and examples drawn with the suite's own frame renderer and
// photo effects, so the pages show what the programs really make. Drawn by the build,
// the same way on every run, beside the pages in share/zant/help/images.
#pragma once

#include <QString>

#include "StarterPictures.h"

namespace zant::content {

// Every help picture, named as the pages refer to them ("images/<name>.png").
std::vector<TArtPicture> DrawHelpPictures();

// Writes every help picture into folder (created when missing) as PNG. False, with
// *error naming the picture, when one cannot be written.
bool WriteHelpPictures(const QString& folder, QString* error);

}  // namespace zant::content
