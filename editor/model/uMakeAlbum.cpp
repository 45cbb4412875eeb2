#include "uMakeAlbum.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "Cp949.h"
#include "FileUtil.h"
#include "Folders.h"
#include "PictureFile.h"
#include "UEncrypt.h"
#include "uAlbumPackage.h"
#include "uDamagedPhotos.h"
#include "uFiles.h"

namespace zant {

namespace {

const QString kFailed = QStringLiteral("앨범 생성이 실패 하였습니다.");

QString AutorunPath(const QString& programPath) {
  return JoinPath(QFileInfo(programPath).absolutePath(), QStringLiteral("Autorun.INF"));
}

TAlbumResult Failure(TAlbumResult r, const QString& message) {
  r.Ok = false;
  r.Message = message;
  return r;
}

TAlbumResult Stopped(TAlbumResult r) {
  r.Stopped = true;
  return Failure(r, QStringLiteral("앨범 만들기를 중단했습니다."));
}

// The outermost folder on the way to folder that does not exist yet: what ForceFolder
// is about to create. Empty when folder exists.
QString FirstMissingFolder(const QString& folder) {
  QString missing;
  for (QString path = QDir::cleanPath(folder); !QFileInfo::exists(path);) {
    missing = path;
    const QString parent = QFileInfo(path).path();
    if (parent == path) break;
    path = parent;
  }
  return missing;
}

// What one run adds to the disk, taken back unless the run is kept: the first folder it
// creates goes whole; files it adds outside that folder go one by one. A file that was
// there before is never removed.
class TAlbumUndo {
 public:
  explicit TAlbumUndo(const QString& dataFolder) : FFolder(FirstMissingFolder(dataFolder)) {}
  TAlbumUndo(const TAlbumUndo&) = delete;
  TAlbumUndo& operator=(const TAlbumUndo&) = delete;
  ~TAlbumUndo() {
    if (FKept) return;
    for (const QString& file : FFiles) QFile::remove(file);
    if (!FFolder.isEmpty()) QDir(FFolder).removeRecursively();
  }
  // Before path is written.
  void Note(const QString& path) {
    if (!FFolder.isEmpty() && path.startsWith(FFolder + QLatin1Char('/'))) return;
    if (!QFileInfo::exists(path)) FFiles << path;
  }
  void Keep() { FKept = true; }

 private:
  QString FFolder;
  QStringList FFiles;
  bool FKept = false;
};

// Whether the photo's file is damaged, so that the viewer will show only part of it. The
// picture is decoded at its smallest (a JPEG at an eighth): the whole data is still read,
// which is where the damage shows.
bool OpensInPart(const QString& photo) {
  TBitmap32 look;
  TLoadOptions smallest;
  smallest.MinWidth = smallest.MinHeight = 1;
  const TLoadResult loaded = LoadPicture(photo, look, smallest);
  return loaded.Ok && loaded.Damaged;
}

}  // namespace

QByteArray AlbumIndexText(const QStringList& musicNames, int seconds, const QStringList& photoNames) {
  QByteArray text;
  for (const QString& name : musicNames) text += ToCp949(name) + kAlbumItemSeparator;
  text += kAlbumPartSeparator;
  text += QByteArray::number(seconds);
  text += kAlbumPartSeparator;
  for (const QString& name : photoNames) text += ToCp949(name) + kAlbumItemSeparator;
  text += kAlbumPartSeparator;
  return text;
}

bool WriteAutorunInf(const QString& programPath) {
  const QFileInfo program(programPath);
  const QByteArray text = "[autorun]\r\nOPEN=" + ToCp949(program.fileName()) + "\r\nICON=AUTORUN.ICO,0\r\n";
  return WriteFileAtomically(AutorunPath(programPath), text);
}

TAlbumResult MakeAlbum(const TAlbumJob& job, const QByteArray& viewerProgram,
                       const std::function<void(int done, int total)>& progress, const TStopFlag* stop) {
  TAlbumResult r;
  if (job.Photos.isEmpty()) return Failure(r, QStringLiteral("파일을 추가 하십시오."));
  const QString stem = AlbumStem(job.SaveName);
  if (stem.isEmpty() || stem == QLatin1String(".") || stem == QLatin1String("..")) return Failure(r, kFailed);
  r.AlbumFolder = JoinPath(QFileInfo(job.SaveName).absolutePath(), stem) + QLatin1Char('/');
  r.ProgramPath = r.AlbumFolder + stem;
  r.IndexPath = r.AlbumFolder + AlbumIndexName(stem);
  const QString dataFolder = r.AlbumFolder + QLatin1String(kAlbumDataFolder) + QLatin1Char('/');
  QString why;
  TAlbumUndo undo(dataFolder);
  if (!ForceFolder(dataFolder, &why)) return Failure(r, kFailed + QLatin1Char('\n') + why);

  // The viewer program, executable, replaced in one step.
  undo.Note(r.ProgramPath);
  const bool programWritten = !viewerProgram.isEmpty() && ReplaceFileVia(r.ProgramPath, [&](const QString& temp) {
    QFile f(temp);
    if (!f.open(QIODevice::WriteOnly) || f.write(viewerProgram) != viewerProgram.size()) return false;
    f.close();
    return f.error() == QFileDevice::NoError &&
           f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                            QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                            QFileDevice::ExeOther);
  });
  if (!programWritten) return Failure(r, QStringLiteral("앨범을 제작할 수 없습니다."));

  QStringList musicNames, photoNames;
  for (int k = 1; k <= int(job.Music.size()); ++k) {
    const QString suffix = QFileInfo(job.Music[k - 1]).suffix();
    // Without an extension the copy would take the name of photo k.
    const QString name = suffix.isEmpty() ? QString() : AlbumItemName(k, QLatin1Char('.') + suffix);
    if (!name.isEmpty()) undo.Note(dataFolder + name);
    if (!name.isEmpty() && CopyFileOverwrite(job.Music[k - 1], dataFolder + name)) {
      musicNames << name;
      ++r.MusicCopied;
    } else {
      ++r.FailedCopies;
    }
    if (StopRequested(stop)) return Stopped(r);
  }
  const int total = int(job.Photos.size());
  for (int k = 1; k <= total; ++k) {
    const QString name = AlbumItemName(k);
    undo.Note(dataFolder + name);
    if (CopyFileOverwrite(job.Photos[k - 1], dataFolder + name)) {
      photoNames << name;
      ++r.PhotosCopied;
      if (OpensInPart(job.Photos[k - 1])) r.Partial << job.Photos[k - 1];
    } else {
      ++r.FailedCopies;
    }
    if (progress) progress(k, total);
    if (StopRequested(stop)) return Stopped(r);
  }
  if (r.PhotosCopied == 0) return Failure(r, kFailed);

  const int seconds = std::clamp(job.Seconds, kAlbumMinSeconds, kAlbumMaxSeconds);
  const QByteArray index = Encrypt(AlbumIndexText(musicNames, seconds, photoNames), kAlbumScrambleKey);
  undo.Note(r.IndexPath);
  undo.Note(AutorunPath(r.ProgramPath));
  if (!WriteFileAtomically(r.IndexPath, index, &why)) return Failure(r, kFailed + QLatin1Char('\n') + why);
  if (!WriteAutorunInf(r.ProgramPath)) return Failure(r, kFailed);

  undo.Keep();
  r.Ok = true;
  r.Message = QFileInfo(r.IndexPath).absolutePath() + QStringLiteral(" 폴더에 앨범이 생성되었습니다.");
  if (r.FailedCopies > 0)
    r.Message += QStringLiteral("\n복사하지 못한 파일 %1개는 앨범에서 빠졌습니다.").arg(r.FailedCopies);
  if (!r.Partial.isEmpty()) r.Message += QStringLiteral("\n\n") + PartlyReadPhotosText(r.Partial);
  return r;
}

}  // namespace zant
