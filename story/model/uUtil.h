// The story program's everyday helpers: rectangle fitting for photo areas (these
// truncate, unlike the editor's rounding ones, so page geometry matches layouts made
// for this program), the shared folders, file names for the transfer command, a
// one-folder file listing and the token cutter of layout text entries.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "Types.h"
#include "uFiles.h"

namespace zant::story {

// ---- rectangles, changed in place; w and h are R's width and height. A rectangle
// with no width or height is left as it is (there is no ratio to keep).
// Moves R, size kept, to the centre of (left, top, right, bottom); the offset is
// halved toward zero, so a larger R lies half out on each side.
void CenterRectIn(TRect& R, int32_t left, int32_t top, int32_t right, int32_t bottom);
// Keeps R when it already fits W x H; otherwise scales it down like ScaleRectToFit.
void ShrinkRectToFit(TRect& R, int32_t W, int32_t H);
// f = min(W / w, H / h); Right = trunc(Left + w f), Bottom = trunc(Top + h f).
void ScaleRectToFit(TRect& R, int32_t W, int32_t H);
// The cover scale: f = max(W / w, H / h), truncated the same way.
void ScaleRectToFill(TRect& R, int32_t W, int32_t H);

// ---- folders, each ending with "/"
QString GetProgramFilesFolder();  // the installed program's folder
// Where the transfer command puts the page and its thumbnail while it hands them on:
// the private temp folder.
QString GetTransferFolder();

// ---- names and files
// Paths are joined with JoinPath and folders listed with FindFiles, the suite's own
// (uFiles.h, included here for the story program's units).
// "data_" + yyyyMMddhhmmss + milliseconds (3 digits) + ext, from the local time (or the
// given one): data_20080305140709045.jpg.
QString MakeTimeStampName(const QString& ext);
QString MakeTimeStampName(const QString& ext, const QDateTime& time);
// folder joined with MakeTimeStampName(ext, time) when no file of that name exists and
// taken does not hold that path; otherwise the first free one of the same name with
// "_1", "_2", ... before ext. Two names made within one millisecond so differ without
// waiting.
QString MakeFreeTimeStampPath(const QString& folder, const QString& ext, const QStringList& taken = {});
QString MakeFreeTimeStampPath(const QString& folder, const QString& ext, const QStringList& taken,
                              const QDateTime& time);
// Cuts text at the first separator (letter case counts): returns what came before it,
// trimmed of blanks and control characters, and text keeps what follows the separator
// untrimmed. Without the separator the whole text (trimmed) is returned and text
// becomes empty.
QString CutTrimmedToken(QString& text, const QString& separator);
// Blanks and control characters (everything up to U+0020) removed at both ends.
QString TrimControls(const QString& text);

}  // namespace zant::story
