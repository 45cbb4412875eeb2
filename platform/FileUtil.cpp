#include "FileUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Folders.h"

namespace zant {
namespace {

QString RandomTag() {
  return QString::number(QRandomGenerator::global()->generate64(), 36).rightJustified(13, '0');
}

// Flushes a finished file to disk so the rename below can never publish an empty file
// after a power failure.
bool SyncFile(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

bool WriteFileAtomically(const QString& fileName, const QByteArray& data) {
  if (fileName.isEmpty()) return false;
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // The bytes are pushed out and checked before the rename: a disk that fills up (or a
  // size limit) shows only when the buffer goes out, and commit() would still put the
  // cut-short file in place of the old one.
  if (file.write(data) != data.size() || !file.flush() || file.error() != QFileDevice::NoError) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

bool ReplaceFileVia(const QString& fileName, const std::function<bool(const QString& tempPath)>& write) {
  if (fileName.isEmpty() || !write) return false;
  // A link is replaced where it points, as QSaveFile does, so the link itself survives.
  const QFileInfo given(fileName);
  const QString path = given.isSymLink() ? given.symLinkTarget() : fileName;
  const QFileInfo target(path);
  if (target.isDir()) return false;
  // The temporary file keeps the target's extension: some writers choose their format by it.
  const QString dir = target.absolutePath();
  const QString suffix = target.suffix().isEmpty() ? QString() : "." + target.suffix();
  QString temp;
  for (int attempt = 0; attempt < 100 && temp.isEmpty(); ++attempt) {
    const QString candidate = dir + "/.~" + target.completeBaseName() + "-" + RandomTag() + suffix;
    if (!QFileInfo::exists(candidate)) temp = candidate;
  }
  if (temp.isEmpty()) return false;

  bool ok = false;
  try {
    ok = write(temp);
  } catch (...) {
    QFile::remove(temp);
    throw;
  }
  const QFileInfo written(temp);
  ok = ok && written.exists() && written.isFile() && !written.isSymLink() && SyncFile(temp);
  if (ok) {
    struct stat old {};
    if (::stat(QFile::encodeName(path).constData(), &old) == 0)
      ::chmod(QFile::encodeName(temp).constData(), old.st_mode & 07777);
    ok = std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) == 0;
  }
  if (!ok) QFile::remove(temp);
  return ok;
}

QString UniqueTempPath(const QString& prefix, const QString& ext) {
  const QString folder = TempFolder();
  const QString dotExt = ext.isEmpty() || ext.startsWith('.') ? ext : "." + ext;
  while (true) {
    const QString candidate = folder + prefix + RandomTag() + dotExt;
    if (!QFileInfo::exists(candidate)) return candidate;
  }
}

bool ReadWholeFile(const QString& fileName, QByteArray& data, qint64 maxBytes) {
  data.clear();
  QFile file(fileName);
  if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly)) return false;
  const qint64 size = file.size();
  if (size < 0 || size > maxBytes) return false;
  // Read at most one byte past the size seen, so a file that grows meanwhile is still bounded.
  QByteArray buffer = file.read(size + 1);
  if (buffer.size() > maxBytes || file.error() != QFileDevice::NoError) return false;
  data = std::move(buffer);
  return true;
}

QString FindFileIgnoringCase(const QString& path) {
  if (path.isEmpty()) return QString();
  const QFileInfo info(path);
  if (info.isFile()) return info.filePath();
  const QString wanted = info.fileName();
  const QStringList names = info.dir().entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QString& name : names)
    if (name.compare(wanted, Qt::CaseInsensitive) == 0) return info.dir().filePath(name);
  return QString();
}

QString LowerExt(const QString& fileName) {
  const qsizetype slash = std::max(fileName.lastIndexOf('/'), fileName.lastIndexOf('\\'));
  const qsizetype dot = fileName.lastIndexOf('.');
  if (dot < 0 || dot < slash) return QString();
  return fileName.mid(dot).toLower();
}

}  // namespace zant
