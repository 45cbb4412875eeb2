// Picture files that go wrong the way users' files do, made for a test: a photo cut off
// half-way, a picture whose header claims more than any program opens.
#pragma once

#include <QByteArray>
#include <QString>

namespace zant::test {

// Writes a 320 x 240 JPEG of a pattern to path and cuts the file at half its length: the
// loader opens it in part, marked damaged (large enough that half the file holds whole
// rows); wholeCopy, when given, gets the file as it was before the cut. Fails the test when
// either cannot be written.
void WriteCutJpeg(const QString& path, const QString& wholeCopy = QString());

// An 8 x 8 grey PNG whose header says width x height, its checksum made to match, so
// only the size is wrong.
QByteArray PngClaiming(int width, int height);

}  // namespace zant::test
