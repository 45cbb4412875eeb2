// Writing layout templates: the content build makes the starter layouts with it and the
// tests make their fixtures. Everything it writes, ReadLayoutData accepts.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "Bitmap32.h"
#include "uLayoutFormat.h"

namespace zant::story {

// The text entry for area index: "index/nn" then the lines joined by CR LF, in CP949.
QByteArray MakeTextEntry(int index, const QStringList& lines);

// Fills record.Picture with the picture as PNG (alpha kept: transparent pixels are the
// photo windows) and record.Thumbnail with a BMP of it scaled to fit thumbSide x
// thumbSide. False when the picture is empty or cannot be encoded.
[[nodiscard]] bool SetLayoutPictures(TLayoutRecord& record, const TBitmap32& picture, int thumbSide = 55);

// The file's bytes: signature, thumbnail, picture, areas and entries as they are in
// record (Background is not written).
QByteArray EncodeLayout(const TLayoutRecord& record);
// Replaces fileName atomically with EncodeLayout(record); false on any failure.
[[nodiscard]] bool WriteLayoutFile(const QString& fileName, const TLayoutRecord& record);

}  // namespace zant::story
