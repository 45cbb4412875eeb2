#include "FileUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <sys/statvfs.h>

#include "Folders.h"

namespace zant {
namespace {

QString RandomTag() {
  return QString::number(QRandomGenerator::global()->generate64(), 36).rightJustified(13, '0');
}

}  // namespace

int LikelyWriteCause(int errorCode, const QString& path) {
  switch (errorCode) {
    case ENOSPC: case EDQUOT: case EFBIG: case EIO: case EACCES: case EPERM: case EROFS: return errorCode;
    default: break;
  }
  struct statvfs fs {};
  if (::statvfs(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &fs) == 0 && fs.f_bavail == 0)
    return ENOSPC;
  return 0;
}

QString WriteErrorText(int errorCode, const QString& fileName) {
  QString cause;
  switch (errorCode) {
    case ENOSPC:
    case EDQUOT: cause = QStringLiteral("디스크 공간이 부족합니다."); break;
    case EFBIG: cause = QStringLiteral("파일이 너무 커서 이 디스크에 쓸 수 없습니다."); break;
    case EACCES:
    case EPERM: cause = QStringLiteral("폴더에 쓸 권한이 없습니다."); break;
    case EROFS: cause = QStringLiteral("읽기 전용 디스크라서 쓸 수 없습니다."); break;
    case ENOENT: cause = QStringLiteral("저장할 폴더가 없습니다."); break;
    case ENOTDIR: cause = QStringLiteral("저장할 곳의 경로에 폴더 대신 파일이 있습니다."); break;
    case EISDIR: cause = QStringLiteral("같은 이름의 폴더가 있어서 파일로 저장할 수 없습니다."); break;
    case ENAMETOOLONG: cause = QStringLiteral("파일 이름이 너무 깁니다."); break;
    case EINVAL:
    case EILSEQ: cause = QStringLiteral("파일 이름이 올바르지 않습니다. 쓸 수 없는 문자가 들어 있습니다."); break;
    case EIO: cause = QStringLiteral("디스크에 쓰는 중 오류가 났습니다."); break;
    case EBUSY:
    case ETXTBSY: cause = QStringLiteral("파일이 사용 중입니다."); break;
    case ENOMEM: cause = QStringLiteral("메모리가 부족합니다."); break;
    case 0: cause = QStringLiteral("파일을 쓸 수 없습니다."); break;
    default:
      cause = QStringLiteral("파일을 쓸 수 없습니다. (%1)").arg(QString::fromLocal8Bit(std::strerror(errorCode)));
      break;
  }
  return fileName.isEmpty() ? cause : cause + QStringLiteral(" (%1)").arg(QDir::toNativeSeparators(fileName));
}

bool IsUnfinishedWriteName(const QString& fileName) {
  return IsUnfinishedWriteName(std::string_view(QFile::encodeName(fileName).toStdString()));
}

// ---------------------------------------------------------------- one-call forms

bool WriteFileAtomically(const QString& fileName, const QByteArray& data, QString* error) {
  TSafeReplace file;
  // Every byte is written and checked before the rename: a disk that fills up (or a size
  // limit) must never put a cut-short file in place of the old one.
  if (file.Open(QFile::encodeName(fileName).toStdString()) && file.Write(data.constData(), size_t(data.size())) &&
      file.Commit())
    return true;
  if (error) *error = WriteErrorText(file.ErrorCode(), fileName);
  return false;
}

bool ReplaceFileVia(const QString& fileName, const std::function<bool(const QString& tempPath)>& write,
                    QString* error) {
  TSafeReplace file;
  auto failed = [&](int code) {
    file.Fail(code);
    if (error) *error = WriteErrorText(file.ErrorCode(), fileName);
    return false;
  };
  if (!write) return failed(EINVAL);
  if (!file.Open(QFile::encodeName(fileName).toStdString())) return failed(0);
  const QString temp = QFile::decodeName(QByteArray::fromStdString(file.TempPath()));
  errno = 0;
  const bool ok = write(temp);  // an exception removes the file on the way out
  const int writerCode = errno;
  // A writer that says yes but left nothing (or no file) has not written the target.
  const QFileInfo written(temp);
  if (!ok || !written.isFile() || written.isSymLink() || written.size() == 0)
    return failed(LikelyWriteCause(writerCode, temp));
  if (!file.Commit()) return failed(0);
  return true;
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
