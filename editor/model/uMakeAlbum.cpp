#include "uMakeAlbum.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "Cp949.h"
#include "FileUtil.h"
#include "Folders.h"
#include "UEncrypt.h"
#include "uAlbumPackage.h"
#include "uFiles.h"

namespace zant {

namespace {

const QString kFailed = QStringLiteral("앨범 생성이 실패 하였습니다.");

TAlbumResult Failure(TAlbumResult r, const QString& message) {
  r.Ok = false;
  r.Message = message;
  return r;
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
  return WriteFileAtomically(JoinPath(program.absolutePath(), QStringLiteral("Autorun.INF")), text);
}

TAlbumResult MakeAlbum(const TAlbumJob& job, const QByteArray& viewerProgram,
                       const std::function<void(int done, int total)>& progress) {
  TAlbumResult r;
  if (job.Photos.isEmpty()) return Failure(r, QStringLiteral("파일을 추가 하십시오."));
  const QString stem = AlbumStem(job.SaveName);
  if (stem.isEmpty() || stem == QLatin1String(".") || stem == QLatin1String("..")) return Failure(r, kFailed);
  r.AlbumFolder = JoinPath(QFileInfo(job.SaveName).absolutePath(), stem) + QLatin1Char('/');
  r.ProgramPath = r.AlbumFolder + stem;
  r.IndexPath = r.AlbumFolder + AlbumIndexName(stem);
  const QString dataFolder = r.AlbumFolder + QLatin1String(kAlbumDataFolder) + QLatin1Char('/');
  QString why;
  if (!ForceFolder(dataFolder, &why)) return Failure(r, kFailed + QLatin1Char('\n') + why);

  // The viewer program, executable, replaced in one step.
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
    if (!name.isEmpty() && CopyFileOverwrite(job.Music[k - 1], dataFolder + name)) {
      musicNames << name;
      ++r.MusicCopied;
    } else {
      ++r.FailedCopies;
    }
  }
  const int total = int(job.Photos.size());
  for (int k = 1; k <= total; ++k) {
    const QString name = AlbumItemName(k);
    if (CopyFileOverwrite(job.Photos[k - 1], dataFolder + name)) {
      photoNames << name;
      ++r.PhotosCopied;
    } else {
      ++r.FailedCopies;
    }
    if (progress) progress(k, total);
  }
  if (r.PhotosCopied == 0) return Failure(r, kFailed);

  const int seconds = std::clamp(job.Seconds, kAlbumMinSeconds, kAlbumMaxSeconds);
  const QByteArray index = Encrypt(AlbumIndexText(musicNames, seconds, photoNames), kAlbumScrambleKey);
  if (!WriteFileAtomically(r.IndexPath, index, &why)) return Failure(r, kFailed + QLatin1Char('\n') + why);
  if (!WriteAutorunInf(r.ProgramPath)) return Failure(r, kFailed);

  r.Ok = true;
  r.Message = QFileInfo(r.IndexPath).absolutePath() + QStringLiteral(" 폴더에 앨범이 생성되었습니다.");
  if (r.FailedCopies > 0)
    r.Message += QStringLiteral("\n복사하지 못한 파일 %1개는 앨범에서 빠졌습니다.").arg(r.FailedCopies);
  return r;
}

}  // namespace zant
