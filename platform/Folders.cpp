#include "Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "FileUtil.h"

namespace zant {
namespace {

QString EnvPath(const char* name) {
  const QByteArray value = qgetenv(name);
  return value.isEmpty() ? QString() : QFile::decodeName(value);
}

QString WithSlash(const QString& dir) {
  QString path = QDir::cleanPath(QDir(dir).absolutePath());
  if (!path.endsWith('/')) path += '/';
  return path;
}

QString HomeFolder() {
  const QString home = EnvPath("HOME");
  return home.isEmpty() ? QDir::homePath() : home;
}

// A folder only this user may enter: created with mode 0700, or an existing one we own
// that is tightened to 0700. Anything else (a link, another user's folder) is refused.
bool PrivateFolder(const QString& dir) {
  const QByteArray path = QFile::encodeName(dir);
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
  if ((st.st_mode & 07777) != 0700 && ::chmod(path.constData(), 0700) != 0) return false;
  return true;
}

// The list of installed files already offered to this folder, kept in the folder itself.
constexpr const char* kSeedManifest = ".zant-seeded";
// Far more than any content install names; a larger file is not ours.
constexpr qint64 kMaxManifestBytes = qint64(4) << 20;

}  // namespace

void SeedFolder(const QString& source, const QString& target) {
  const QString root = WithSlash(target);
  const QString manifestFile = root + QLatin1String(kSeedManifest);
  // What earlier starts already offered, one relative path a line.
  QSet<QString> offered;
  {
    QFile manifest(manifestFile);
    if (manifest.size() <= kMaxManifestBytes && manifest.open(QIODevice::ReadOnly))
      for (const QByteArray& line : manifest.readAll().split('\n'))
        if (!line.isEmpty()) offered.insert(QString::fromUtf8(line));
  }
  bool changed = false;
  QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  const QDir from(source);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString relative = from.relativeFilePath(file);
    if (offered.contains(relative)) continue;  // the user's to keep, change or delete
    const QString dest = root + relative;
    if (!QFileInfo::exists(dest)) {
      QDir().mkpath(QFileInfo(dest).absolutePath());
      // A copy that fails (a full disk) is tried again on the next start.
      if (!QFile::copy(file, dest)) continue;
      // The installed content may be read-only; the user's copy is theirs to edit.
      QFile::setPermissions(dest, QFile::permissions(dest) | QFileDevice::WriteOwner);
    }
    offered.insert(relative);
    changed = true;
  }
  if (!changed) return;
  QStringList lines(offered.begin(), offered.end());
  lines.sort();
  WriteFileAtomically(manifestFile, lines.join('\n').toUtf8() + '\n');
}

bool ForceFolder(const QString& dir) {
  if (dir.isEmpty()) return false;
  return QDir().mkpath(dir) && QFileInfo(dir).isDir();
}

QString ConfigFolder() {
  QString base = EnvPath("XDG_CONFIG_HOME");
  if (base.isEmpty() || QDir::isRelativePath(base)) base = HomeFolder() + "/.config";
  const QString dir = WithSlash(base + "/zant");
  ForceFolder(dir);
  return dir;
}

QString CommonFilesFolder() {
  QString base = EnvPath("XDG_DATA_HOME");
  if (base.isEmpty() || QDir::isRelativePath(base)) base = HomeFolder() + "/.local/share";
  const QString dir = WithSlash(base + "/zant");
  ForceFolder(dir);
  // Seeding walks the installed content once per program run and folder.
  static std::mutex mutex;
  static QStringList seeded;
  const std::lock_guard<std::mutex> lock(mutex);
  if (!seeded.contains(dir)) {
    seeded << dir;
    const QString content = InstalledContentFolder();
    if (!content.isEmpty() && QFileInfo(content).isDir() && WithSlash(content) != dir) SeedFolder(content, dir);
  }
  return dir;
}

QString DocumentsFolder() {
  const QString env = EnvPath("ZANT_DOCUMENTS_DIR");
  if (!env.isEmpty()) return WithSlash(env);
  const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!docs.isEmpty() && QFileInfo(docs).isDir()) return WithSlash(docs);
  return WithSlash(HomeFolder());
}

QString PicturesFolder() {
  if (!EnvPath("ZANT_DOCUMENTS_DIR").isEmpty()) return DocumentsFolder();
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) return WithSlash(pictures);
  return DocumentsFolder();
}

QString TempFolder() {
  const QString env = EnvPath("ZANT_TEMP_DIR");
  if (!env.isEmpty()) {
    const QString dir = WithSlash(env);
    ForceFolder(dir);
    ::chmod(QFile::encodeName(dir).constData(), 0700);
    return dir;
  }
  const QString dir = WithSlash(QDir::tempPath() + "/zant-" + QString::number(::geteuid()));
  if (PrivateFolder(dir)) return dir;
  // Someone else holds the usual name: fall back to a fresh private folder for this run.
  static QTemporaryDir fallback(QDir::tempPath() + "/zant-" + QString::number(::geteuid()) + "-XXXXXX");
  return WithSlash(fallback.path());
}

QString ProgramFolder() {
  const QString env = EnvPath("ZANT_PROGRAM_DIR");
  QString dir = env;
  if (dir.isEmpty() && QCoreApplication::instance()) dir = QCoreApplication::applicationDirPath();
  if (dir.isEmpty()) dir = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
  dir = WithSlash(dir);
  ForceFolder(dir);
  return dir;
}

QString InstalledContentFolder() {
  const QString env = EnvPath("ZANT_CONTENT_DIR");
  if (!env.isEmpty()) return WithSlash(env);
  QStringList candidates;
  QString exeDir;
  if (QCoreApplication::instance()) exeDir = QCoreApplication::applicationDirPath();
  if (!exeDir.isEmpty()) candidates << exeDir + "/../share/zant/content";
  // A program run from its build folder finds the content of the source tree it was built from.
  candidates << QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../content";
  for (const QString& c : candidates)
    if (QFileInfo(c).isDir()) return WithSlash(c);
  return QString();
}

}  // namespace zant
