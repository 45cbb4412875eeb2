// Writing files the way users expect: a replaced file is written to a temporary file in
// the same folder and renamed over the old one, so a failure leaves the old file whole.
// Temporary files get unique names in the private temp folder.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace zant {

// Replaces fileName with data atomically; false (old file untouched) on any failure.
bool WriteFileAtomically(const QString& fileName, const QByteArray& data);

// Calls write with the path of a temporary file beside fileName; when write returns
// true and the file was written, renames it over fileName. On failure the temporary
// file is removed and fileName is untouched. For writers (libraries) that want a path.
bool ReplaceFileVia(const QString& fileName, const std::function<bool(const QString& tempPath)>& write);

// A new, unique, not yet existing path in TempFolder() with the given prefix and
// extension (".bmp"); the caller creates and later deletes the file.
QString UniqueTempPath(const QString& prefix, const QString& ext);

// Whole file into memory, refusing files above maxBytes; false when missing,
// unreadable or too large.
bool ReadWholeFile(const QString& fileName, QByteArray& data, qint64 maxBytes = qint64(1) << 31);

// The existing file that path names, its file name matched without regard to case
// (files made on Windows keep whatever case their maker gave them); the exact name
// wins when it exists. Empty when no file of that name is there.
QString FindFileIgnoringCase(const QString& path);

// Extension with its dot, lower-cased ("photo.JPG" -> ".jpg"); "" when none.
QString LowerExt(const QString& fileName);

}  // namespace zant
