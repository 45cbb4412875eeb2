// Reading layout templates: the whole file for the page editor and only the thumbnail
// for the layout list. A file is taken whole or not at all, so a damaged template never
// leaves a half-built page behind.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "Bitmap32.h"
#include "uLayoutFormat.h"

namespace zant::story {

// Shown when the signature is wrong (also for an empty or unreadable file start).
extern const QString kNotLayoutMessage;

// True when the signature string unscrambles to kLayoutSignatureText.
bool IsLayoutSignature(const QByteArray& scrambled);

// Parses a whole layout file. False, with a sentence for the user in *error, when the
// signature is wrong, a count reaches past the end, a count is negative or absurd, or the
// picture block is empty or does not decode; record is then untouched. A picture with
// no memory for it throws std::bad_alloc, record untouched too. Bytes after the last
// text entry are ignored.
[[nodiscard]] bool ReadLayoutData(const QByteArray& data, TLayoutRecord& record, QString* error);
[[nodiscard]] bool ReadLayoutFile(const QString& fileName, TLayoutRecord& record, QString* error);

// The layout list's reader: true when the file is a layout and its thumbnail block holds
// a readable BMP, which then is in bitmap. Never shows anything; bitmap untouched on
// false.
[[nodiscard]] bool LoadLayoutThumbnail(const QString& fileName, TBitmap32& bitmap);

// A text entry cut at "/nn": the trimmed part before the first separator is the area
// index (text that is no number counts as 0), the trimmed part up to the next separator
// is the text, split into lines at CR LF. False when the index part is empty.
bool CutTextEntry(const QByteArray& entry, int& index, QStringList& lines);

}  // namespace zant::story
