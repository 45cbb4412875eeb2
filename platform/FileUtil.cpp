#include "FileUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>
#include <sys/statvfs.h>

#include "Folders.h"
#include "LargeMemoryRelease.h"

namespace zant {
namespace {

QString RandomNameTag() {
  return QString::number(QRandomGenerator::global()->generate64(), 36).rightJustified(13, '0');
}

}  // namespace

int LikelyWriteCause(int errorCode, const QString& path) {
  switch (errorCode) {
    case ENOSPC: case EDQUOT: case EFBIG: case EIO: case EACCES: case EPERM: case EROFS: case ENOMEM: return errorCode;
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
    default: cause = QStringLiteral("파일을 쓸 수 없습니다."); break;  // the system's own words are English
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
    const QString candidate = folder + prefix + RandomNameTag() + dotExt;
    if (!QFileInfo::exists(candidate)) return candidate;
  }
}

namespace {

// size bytes for a file's contents, made here rather than inside Qt's reader, so that no
// memory for them is a std::bad_alloc that reaches the caller. The blocks kept for speed
// go back before the request is refused: the heap does not ask for them itself.
QByteArray FileBuffer(qint64 size) {
  try {
    return QByteArray(qsizetype(size), Qt::Uninitialized);
  } catch (const std::bad_alloc&) {
  }
  GiveBackKeptLargeBlocks();
  return QByteArray(qsizetype(size), Qt::Uninitialized);
}

}  // namespace

bool ReadWholeFile(const QString& fileName, QByteArray& data, qint64 maxBytes) {
  data.clear();
  QFile file(fileName);
  if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
  const qint64 size = file.size();
  if (size < 0 || size > maxBytes) return false;
  // One byte past the size seen, so a file that grows meanwhile is still bounded.
  QByteArray buffer = FileBuffer(size + 1);
  qint64 got = 0;
  while (got < buffer.size()) {
    const qint64 n = file.read(buffer.data() + got, buffer.size() - got);
    if (n < 0) return false;
    if (n == 0) break;
    got += n;
  }
  if (got > maxBytes) return false;
  buffer.truncate(qsizetype(got));
  data = std::move(buffer);
  return true;
}

QString ReadErrorText(const QString& fileName, qint64 maxBytes) {
  const QFileInfo info(fileName);
  QString cause;
  if (!info.exists())
    cause = QStringLiteral("파일이 없습니다.");
  else if (!info.isFile())
    cause = QStringLiteral("파일이 아니라 폴더입니다.");
  else if (info.size() > maxBytes)
    cause = QStringLiteral("파일이 너무 커서 열지 않았습니다.");
  else
    cause = QStringLiteral("디스크에서 파일을 읽지 못했습니다.");
  return cause + QStringLiteral(" (%1)").arg(QDir::toNativeSeparators(fileName));
}

// ---------------------------------------------------------------- file name order

namespace {

bool IsAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Compares two names as CompareFileNames orders them, before its final tie-break.
int CompareNaturally(QStringView a, QStringView b) {
  qsizetype i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsAsciiDigit(a[i]) && IsAsciiDigit(b[j])) {
      // Two numbers: leading zeros aside, the longer one is larger, else the first digit
      // that differs decides. No conversion, so no number is too long.
      while (i < a.size() && a[i] == QLatin1Char('0')) ++i;
      while (j < b.size() && b[j] == QLatin1Char('0')) ++j;
      qsizetype endA = i, endB = j;
      while (endA < a.size() && IsAsciiDigit(a[endA])) ++endA;
      while (endB < b.size() && IsAsciiDigit(b[endB])) ++endB;
      if (endA - i != endB - j) return endA - i < endB - j ? -1 : 1;
      for (; i < endA; ++i, ++j)
        if (a[i] != b[j]) return a[i] < b[j] ? -1 : 1;
      j = endB;
      continue;
    }
    if (a[i] != b[j]) return a[i].unicode() < b[j].unicode() ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.size()) return 1;
  return j < b.size() ? -1 : 0;
}

// What a name is compared as: composed, then case-folded.
QString SortKey(const QString& name) { return name.normalized(QString::NormalizationForm_C).toCaseFolded(); }

int CompareKeyed(const QString& keyA, const QString& nameA, const QString& keyB, const QString& nameB) {
  if (const int natural = CompareNaturally(keyA, keyB)) return natural;
  // Only the spelling differs (letter case, leading zeros, composition): the exact
  // names decide, so two names never compare equal and the order is always the same.
  if (keyA != keyB) return keyA < keyB ? -1 : 1;
  return nameA == nameB ? 0 : (nameA < nameB ? -1 : 1);
}

bool IsPlainName(const QString& name) {
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains('/');
}

// folder + "/" + a plain name. QDir::filePath would take a name beginning with ':' for a
// path among the program's built-in files, outside the folder.
QString InFolder(const QDir& dir, const QString& name) {
  const QString base = dir.path();
  return base.endsWith('/') ? base + name : base + '/' + name;
}

bool IsOfKind(const QFileInfo& info, TEntryKind kind) {
  switch (kind) {
    case TEntryKind::File: return info.isFile();
    case TEntryKind::Folder: return info.isDir();
    case TEntryKind::Either: return info.exists();
  }
  return false;
}

}  // namespace

int CompareFileNames(const QString& a, const QString& b) { return CompareKeyed(SortKey(a), a, SortKey(b), b); }

void SortFileNames(QStringList& names) {
  // Each key is made once: a folder of thousands of photos is sorted on every listing.
  struct TEntry {
    QString Key, Name;
  };
  std::vector<TEntry> entries;
  entries.reserve(size_t(names.size()));
  for (QString& name : names) entries.push_back({SortKey(name), std::move(name)});
  std::sort(entries.begin(), entries.end(),
            [](const TEntry& a, const TEntry& b) { return CompareKeyed(a.Key, a.Name, b.Key, b.Name) < 0; });
  names.clear();
  for (TEntry& entry : entries) names << std::move(entry.Name);
}

// ---------------------------------------------------------------- names ignoring case

QStringList EntriesIgnoringCase(const QString& folder, const QString& name, TEntryKind kind) {
  if (folder.isEmpty() || !IsPlainName(name)) return {};
  const QDir dir(folder);
  QStringList found;
  // Every kind is listed and then asked: a link is taken for what it points at, and a
  // broken one is no entry of any kind.
  for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                            QDir::Unsorted))
    if (entry.compare(name, Qt::CaseInsensitive) == 0 && IsOfKind(QFileInfo(InFolder(dir, entry)), kind))
      found << entry;
  SortFileNames(found);
  return found;
}

QString FindEntryIgnoringCase(const QString& folder, const QString& name, TEntryKind kind) {
  if (folder.isEmpty() || !IsPlainName(name)) return QString();
  const QDir dir(folder);
  if (IsOfKind(QFileInfo(InFolder(dir, name)), kind)) return InFolder(dir, name);
  const QStringList found = EntriesIgnoringCase(folder, name, kind);
  return found.isEmpty() ? QString() : InFolder(dir, found.first());
}

QString FindFileIgnoringCase(const QString& path) {
  if (path.isEmpty()) return QString();
  const QFileInfo info(path);
  if (info.isFile()) return info.filePath();
  return FindEntryIgnoringCase(info.path(), info.fileName(), TEntryKind::File);
}

QString LowerExt(const QString& fileName) {
  const qsizetype slash = std::max(fileName.lastIndexOf('/'), fileName.lastIndexOf('\\'));
  const qsizetype dot = fileName.lastIndexOf('.');
  if (dot < 0 || dot < slash) return QString();
  return fileName.mid(dot).toLower();
}

}  // namespace zant
