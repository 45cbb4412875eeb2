// The movie maker's file routines: listing a folder's photos and preparing each photo
// for the SWF writer (fitted into the stage on white, or stretched into a thumbnail).
#pragma once

#include <QString>
#include <QStringList>

namespace zant::movie {

enum class TResizeMode { Stretch, Fit };

// List becomes Folder + name of every entry of Folder that matches Mask, letter case
// ignored (in the suite's listing order, ListFiles; not recursive).
void ListFolderFiles(QStringList& List, const QString& Folder, const QString& Mask);

// What became of one picture ResizeImageFile was asked for.
struct TResized {
  bool Ok = false;
  // The source is damaged (cut short, corrupt data): the result holds what could be
  // read, the rest grey.
  bool Damaged = false;
  // When !Ok: the system had no memory for it (the source may be sound), and why it
  // failed, a phrase for a line "name: reason" (UnreadReason's words for a source that
  // gave no picture, the writer's for a result that could not be written).
  bool NoMemory = false;
  QString Reason;
};

// Loads Source and saves a Width x Height picture to Destination in the format of its
// extension (the same file may be both). Stretch resamples the whole picture (bicubic);
// Fit scales it by the smaller ratio (small pictures grow too), resamples it (linear)
// and centres it on white. Destination is untouched when the source cannot be read or
// the result cannot be written; a memory shortage on the way is such a failure too and
// never leaves it.
[[nodiscard]] TResized ResizeImageFile(const QString& Source, const QString& Destination, TResizeMode Mode, int Width,
                                       int Height);

}  // namespace zant::movie
