// Writing files the way users expect: a replaced file is written to a temporary file in
// the same folder and renamed over the old one (TSafeReplace, SafeReplace.h), so a
// failure leaves the old file whole, and a failure says why in words for the user.
// Temporary working files get unique names in the private temp folder.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "SafeReplace.h"

namespace zant {

// The cause of a failed write in words for the user (Korean), with the file it concerns:
// "디스크 공간이 부족합니다. (/home/me/a.jpg)". errorCode is an errno value.
QString WriteErrorText(int errorCode, const QString& fileName);

// The errno value that best explains why a writer library failed on path: its own
// errno when that names a cause of writing (a memory shortage too), ENOSPC when the disk
// is full, else 0 (no known cause). For writers that report failure without a reason.
int LikelyWriteCause(int errorCode, const QString& path);

// True for a file name (with or without folder) that an unfinished replacement left or
// is still writing (SafeReplace.h); folder listings leave such names out.
bool IsUnfinishedWriteName(const QString& fileName);

// Replaces fileName with data atomically; false (old file untouched, error filled when
// given) on any failure.
[[nodiscard]] bool WriteFileAtomically(const QString& fileName, const QByteArray& data, QString* error = nullptr);

// Calls write with the path of a temporary file beside fileName; when write returns
// true and the file was written, renames it over fileName. On failure the temporary
// file is removed and fileName is untouched. For writers (libraries) that want a path.
[[nodiscard]] bool ReplaceFileVia(const QString& fileName, const std::function<bool(const QString& tempPath)>& write,
                    QString* error = nullptr);

// A new, unique, not yet existing path in TempFolder() with the given prefix and
// extension (".bmp"); the caller creates and later deletes the file.
QString UniqueTempPath(const QString& prefix, const QString& ext);

// Whole file into memory, refusing files above maxBytes; false when missing,
// unreadable or too large. No memory for it is a std::bad_alloc, which the caller
// answers as a shortage (never a file that cannot be read).
[[nodiscard]] bool ReadWholeFile(const QString& fileName, QByteArray& data, qint64 maxBytes = qint64(1) << 31);
// Why ReadWholeFile refused fileName, in words for the user (Korean) with the file, as
// WriteErrorText says a write: not there, larger than maxBytes, or a read the disk refused.
QString ReadErrorText(const QString& fileName, qint64 maxBytes);

// ---- the order of file names, the one every folder listing shows
// Letter case aside, runs of digits by their value (IMG_2.jpg before IMG_10.jpg), other
// characters by their code, so punctuation and digits come first, then Latin letters,
// then Hangul in dictionary order; names are compared composed, so a Hangul name stored
// decomposed sorts with the others. Names equal so far go by their exact spelling, so
// two different names never compare equal and the order never depends on the disk's.
// -1, 0 or 1 as a sorts before, with or after b.
int CompareFileNames(const QString& a, const QString& b);
// Sorts names (file names, or paths in one folder) into CompareFileNames order.
void SortFileNames(QStringList& names);

// ---- names matched without regard to letter case (files made on Windows keep whatever
// case their maker gave them)
enum class TEntryKind { File, Folder, Either };

// The names of the entries of folder of that kind whose name equals name without regard
// to letter case (the exact spelling among them), in CompareFileNames order. Hidden
// entries count. Nothing for an empty folder or a name that is no plain name ("",
// ".", "..", or with a "/").
QStringList EntriesIgnoringCase(const QString& folder, const QString& name, TEntryKind kind);

// The entry of folder of that kind named name, letter case ignored: the exact spelling
// when it exists as that kind, else the first of EntriesIgnoringCase, so the choice
// among names differing only in case is always the same. folder + "/" + the name found;
// empty when there is none.
QString FindEntryIgnoringCase(const QString& folder, const QString& name, TEntryKind kind);

// The existing file that path names, its file name matched as FindEntryIgnoringCase
// does. Empty when no file of that name is there.
QString FindFileIgnoringCase(const QString& path);

// Extension with its dot, lower-cased ("photo.JPG" -> ".jpg"); "" when none.
QString LowerExt(const QString& fileName);

}  // namespace zant
