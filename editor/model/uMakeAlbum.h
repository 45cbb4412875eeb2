// The album package maker behind the output dialog's album page: a folder named by the
// album holding one of the two viewer programs, copies of the photos and the music in
// "AlbumData", the scrambled index the viewer reads, and "Autorun.INF". No widgets: the
// dialog passes the lists and the viewer program's bytes and shows the outcome.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "uWorkerRun.h"

namespace zant {

struct TAlbumJob {
  QString SaveName;    // the album program path the user chose (edtSaveName)
  QStringList Photos;  // in list order
  QStringList Music;   // in the order added
  int Seconds = 3;     // per picture; clamped into 1..10
};

struct TAlbumResult {
  bool Ok = false;
  // The text of the box to show: the success text, or why it failed.
  QString Message;
  QString AlbumFolder;   // with trailing "/"
  QString ProgramPath;
  QString IndexPath;
  int PhotosCopied = 0;
  int MusicCopied = 0;
  int FailedCopies = 0;  // photos and music left out because they could not be copied
  QStringList Partial;   // damaged photos: the viewer shows what can be read of them
  bool Stopped = false;  // the run was asked to stop and took back what it had written
};

// The index text before scrambling: each music copy name + "/div/", "//div//", the
// seconds, "//div//", each photo copy name + "/div/", "//div//".
QByteArray AlbumIndexText(const QStringList& musicNames, int seconds, const QStringList& photoNames);

// "[autorun]", "OPEN=" + the program's file name, "ICON=AUTORUN.ICO,0", each ended by
// CR LF, written beside programPath. False when it could not be written.
[[nodiscard]] bool WriteAutorunInf(const QString& programPath);

// Writes the package for job.SaveName = folder D + name N: the album folder D/stem/ (stem
// = N without a trailing ".exe", any case), the viewer program D/stem/stem (viewerProgram
// byte for byte, mode 0755), D/stem/AlbumData/Album_0000001... copies (photos without
// extension, music with its own; a music file without extension is not copied), the index
// D/stem/stem.zabm and Autorun.INF. Every write is checked: a viewer program that cannot
// be written, no photo copied or an index that cannot be written fail (no index is left
// half-written); copies that fail are left out and counted. A photo whose file is
// damaged is copied as it is (the viewer shows what can be read of it, the rest grey)
// and named after the success text. progress(k, n) is called
// after each photo. stop is checked after every copy. A run that fails or stops takes
// back what it wrote: the folders it created go whole, and so do the files it added to
// folders that were there; a file it replaced keeps its new copy.
[[nodiscard]] TAlbumResult MakeAlbum(const TAlbumJob& job, const QByteArray& viewerProgram,
                       const std::function<void(int done, int total)>& progress = {},
                       const TStopFlag* stop = nullptr);

}  // namespace zant
