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

// Loads Source and saves a Width x Height picture to Destination in the format of its
// extension (the same file may be both). Stretch resamples the whole picture (bicubic);
// Fit scales it by the smaller ratio (small pictures grow too), resamples it (linear)
// and centres it on white. False, with Destination untouched, when the source cannot be
// read or the result cannot be written. A damaged source (cut short, corrupt data) gives
// what could be read, the rest grey; *Damaged, when given, says so.
[[nodiscard]] bool ResizeImageFile(const QString& Source, const QString& Destination, TResizeMode Mode, int Width, int Height,
                                   bool* Damaged = nullptr);

}  // namespace zant::movie
