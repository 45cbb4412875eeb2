// The two album viewer programs, built before the editor and carried inside its own
// executable, so that the album maker can write one of them into every album it makes.
#pragma once

#include <QByteArray>

namespace zant {

enum class TAlbumViewer { Slide, Page };

// The program's bytes (no copy: they point into the editor's own read-only data).
QByteArray AlbumViewerProgram(TAlbumViewer viewer);

}  // namespace zant
