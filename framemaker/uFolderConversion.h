// Turns a folder of PhotoWorks frames (each ".ini" with its ".bmp") into the suite's
// frame files in one go, so a whole skin collection becomes usable in the editor, the
// story program and the batch editor. The frame maker's window asks for the folders and
// what to do with frames that already exist, then shows the counts.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace zant::framemaker {

struct TConversionResult {
  int Converted = 0;
  int Failed = 0;        // no ".bmp", an unreadable or damaged skin, or the frame file not written
  int Skipped = 0;       // a frame file of that name existed and was kept
  QStringList FailedFiles;  // the ".ini" files that failed, in order
  QStringList FailedReasons;  // why each of them failed, in Korean, in the same order
};

// The frame file an ".ini" becomes in targetFolder: its name with ".ztframe".
QString ConvertedFramePath(const QString& iniFile, const QString& targetFolder);
// Those of iniFiles whose frame file already exists in targetFolder.
QStringList ExistingConversions(const QStringList& iniFiles, const QString& targetFolder);

// Converts every ".ini" of iniFiles, in order, into targetFolder. An existing frame file
// is replaced only when replaceExisting; otherwise it is kept and counted as skipped.
// progress, when given, hears (done, total) before each file and may return false to
// stop early (the files not reached are counted nowhere).
[[nodiscard]] TConversionResult ConvertPhotoWorksFrames(const QStringList& iniFiles, const QString& targetFolder,
                                          bool replaceExisting,
                                          const std::function<bool(int done, int total)>& progress = {});

}  // namespace zant::framemaker
