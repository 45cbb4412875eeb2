#include "Folders.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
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

// The list of installed files already offered to this folder, kept in the folder itself:
// one relative path a line, with a tab and the digest of what was given when known.
constexpr const char* kSeedManifest = ".zant-seeded";
// Far more than any content install names; a larger file is not ours.
constexpr qint64 kMaxManifestBytes = qint64(4) << 20;

// Hex SHA-1 of a file's bytes; empty when it cannot be read.
QByteArray FileDigest(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha1);
  if (!hash.addData(&f)) return {};
  return hash.result().toHex();
}

}  // namespace

bool SeedFolder(const QString& source, const QString& target, QString* error) {
  const QString root = WithSlash(target);
  const QString manifestFile = root + QLatin1String(kSeedManifest);
  // Without the list, files given now would be given again after the user deleted them:
  // nothing new is given then, and the user hears why.
  auto fail = [&](const QString& cause) {
    if (error)
      *error = QStringLiteral("설치된 자료(액자, 테두리, 배경 등)의 목록을 쓸 수 없어 새 자료를 넣지 않았습니다. "
                              "목록 없이 넣으면 지운 자료가 다음 실행 때 되살아나기 때문입니다.\n") +
               cause;
    return false;
  };
  // What earlier starts already offered, with the digest of what was given (empty when
  // an older list did not keep it).
  QHash<QString, QByteArray> offered;
  const QFileInfo listInfo(manifestFile);
  const QDateTime listed = listInfo.exists() ? listInfo.lastModified() : QDateTime();
  if (listInfo.exists() || listInfo.isSymLink()) {
    QFile manifest(manifestFile);
    if (!listInfo.isFile()) return fail(WriteErrorText(listInfo.isDir() ? EISDIR : ENOENT, manifestFile));
    if (manifest.size() <= kMaxManifestBytes) {
      if (!manifest.open(QIODevice::ReadOnly)) return fail(WriteErrorText(EACCES, manifestFile));
      for (const QByteArray& line : manifest.readAll().split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        const QByteArray name = tab < 0 ? line : line.left(tab);
        if (!name.isEmpty()) offered.insert(QString::fromUtf8(name), tab < 0 ? QByteArray() : line.mid(tab + 1));
      }
    }
  }
  bool changed = false;
  QStringList copied;       // given by this call, taken back when the list cannot be written
  QStringList madeFolders;  // folders this call made for them, deepest last
  QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  const QDir from(source);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString relative = from.relativeFilePath(file);
    const QString dest = root + relative;
    const auto given = offered.find(relative);
    if (given == offered.end()) {
      if (!QFileInfo::exists(dest)) {
        QStringList missing;
        for (QString up = QFileInfo(dest).absolutePath(); !QFileInfo::exists(up) && up.size() > root.size();
             up = QFileInfo(up).absolutePath())
          missing.prepend(up);
        QDir().mkpath(QFileInfo(dest).absolutePath());
        madeFolders << missing;
        // A copy that fails (a full disk) is tried again on the next start.
        if (!QFile::copy(file, dest)) continue;
        copied << dest;
        // The installed content may be read-only; the user's copy is theirs to edit.
        QFile::setPermissions(dest, QFile::permissions(dest) | QFileDevice::WriteOwner);
      }
      offered.insert(relative, FileDigest(file));
      changed = true;
      continue;
    }
    // Offered before, so the user's to keep, change or delete. Only an installed file
    // newer than the list may carry a mended picture: it replaces a copy the user never
    // touched (still the bytes given) and nothing else.
    if (listed.isValid() && QFileInfo(file).lastModified() <= listed) continue;
    changed = true;  // the list is written again, so the next start looks no further
    const QByteArray now = FileDigest(file);
    if (now.isEmpty() || now == given.value() || !QFileInfo::exists(dest)) continue;
    const QByteArray mine = FileDigest(dest);
    if (given.value().isEmpty()) {
      // An older list kept no digest: learn it when the copy is what is installed now.
      if (mine == now) given.value() = now;
      continue;
    }
    if (mine != given.value()) continue;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || !WriteFileAtomically(dest, in.readAll())) continue;
    given.value() = now;
  }
  if (!changed) return true;
  QStringList lines;
  for (auto i = offered.cbegin(); i != offered.cend(); ++i)
    lines << (i.value().isEmpty() ? i.key() : i.key() + '\t' + QString::fromLatin1(i.value()));
  lines.sort();
  QString cause;
  if (WriteFileAtomically(manifestFile, lines.join('\n').toUtf8() + '\n', &cause)) return true;
  // A mended copy may stay: the old list still names what it replaced, so it is kept.
  for (const QString& file : copied) QFile::remove(file);
  for (auto i = madeFolders.crbegin(); i != madeFolders.crend(); ++i) QDir().rmdir(*i);
  return fail(cause);
}

bool ForceFolder(const QString& dir, QString* error) {
  auto fail = [&](int code) {
    if (error) *error = WriteErrorText(code, dir);
    return false;
  };
  if (dir.isEmpty()) return fail(ENOENT);
  // One level at a time, so the level that cannot be made tells why.
  const QString path = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
  qsizetype at = 0;
  while (at >= 0) {
    at = path.indexOf('/', at + 1);
    const QString level = at < 0 ? path : path.left(at);
    if (level.isEmpty()) continue;
    const QByteArray name = QFile::encodeName(level);
    struct stat st {};
    if (::stat(name.constData(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return fail(ENOTDIR);
      continue;
    }
    if (::mkdir(name.constData(), 0777) != 0 && errno != EEXIST) return fail(errno);
  }
  return QFileInfo(dir).isDir() || fail(ENOTDIR);
}

QString ConfigFolder() {
  QString base = EnvPath("XDG_CONFIG_HOME");
  if (base.isEmpty() || QDir::isRelativePath(base)) base = HomeFolder() + "/.config";
  const QString dir = WithSlash(base + "/zant");
  // A folder that cannot be made is reported by the save that needs it, with its cause.
  (void)ForceFolder(dir);
  return dir;
}

namespace {
std::mutex g_seedMutex;
QStringList g_seeded;      // folders seeded in this run
QString g_contentProblem;  // why the last of them could not be
}  // namespace

QString ContentFolderProblem() {
  const std::lock_guard<std::mutex> lock(g_seedMutex);
  return g_contentProblem;
}

QString CommonFilesFolder() {
  QString base = EnvPath("XDG_DATA_HOME");
  if (base.isEmpty() || QDir::isRelativePath(base)) base = HomeFolder() + "/.local/share";
  const QString dir = WithSlash(base + "/zant");
  // A folder that cannot be made fails the seeding below, which keeps the cause.
  (void)ForceFolder(dir);
  // Seeding walks the installed content once per program run and folder.
  const std::lock_guard<std::mutex> lock(g_seedMutex);
  if (!g_seeded.contains(dir)) {
    g_seeded << dir;
    const QString content = InstalledContentFolder();
    QString problem;
    if (!content.isEmpty() && QFileInfo(content).isDir() && WithSlash(content) != dir &&
        !SeedFolder(content, dir, &problem))
      g_contentProblem = problem;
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

QString ProgramFolder() {
  const QString env = EnvPath("ZANT_PROGRAM_DIR");
  QString dir = env;
  if (dir.isEmpty() && QCoreApplication::instance()) dir = QCoreApplication::applicationDirPath();
  if (dir.isEmpty()) dir = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
  dir = WithSlash(dir);
  (void)ForceFolder(dir);  // only ever read from; a missing one reads as empty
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
