// The application icons of the suite's programs, drawn at any size for the desktop's
// icon theme. Each known program has its own picture; a program added later gets the
// suite's plain photo picture until it is given one.
#pragma once

#include <QImage>
#include <QString>

namespace zant::content {

// The icon of the program (its executable name) as a size x size ARGB picture.
QImage DrawProgramIcon(const QString& program, int size);

}  // namespace zant::content
