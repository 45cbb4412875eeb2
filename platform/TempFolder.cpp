// The temp folder of one run of a program: in: the system temp folder (or the tests'
// $ZANT_TEMP_DIR); out: a folder no other run and no other user shares, gone after a
// normal exit, and cleared away by a later start when the program was killed.
//
// Each run's folder holds a lock file locked with flock for as long as the program runs.
// The kernel releases that lock however the program ends, so a lock another start can
// take means its program is gone; a process id alone could have been handed to a new
// program meanwhile. A folder is made under a name no start takes for a run's, locked,
// and only then renamed into view, so no start can find a run's folder unlocked. The lock
// file itself is locked under a making name and only then renamed to its own, so a lock
// file that can be taken always means its program is gone.
//
// A start killed before its rename leaves a making folder; one killed while the user's
// folder was another's leaves a fallback folder beside it. A later start removes either
// once its lock can be taken, or, without a lock file, once it is older than any start
// takes to lock it: younger, it may be a start still on its way.
#include "Folders.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace zant {
namespace {

constexpr const char* kRunPrefix = "run-";
constexpr const char* kMakingPrefix = ".new-";
constexpr const char* kLockName = ".lock";
constexpr const char* kLockMakingName = ".lock-new";
// A folder without a lock file this much older than now is no start on its way: a start
// locks its folder within moments of making it.
constexpr time_t kLocklessAge = 5 * 60;

// One run folder this process made and holds.
struct TRunFolder {
  std::string base;  // the per-user folder it was made in (lookup key)
  std::string dir;   // the run folder, ending with "/"
  int lock = -1;
  pid_t owner = 0;
};

std::mutex g_runMutex;
// Never destroyed: the exit handler below reads it after static objects may be gone.
std::vector<TRunFolder>& Runs() {
  static auto* runs = new std::vector<TRunFolder>;
  return *runs;
}

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// Removes name below the open folder parent with everything in it, never following a
// link out of it. True when it is gone.
bool RemoveTreeAt(int parent, const char* name) {
  if (::unlinkat(parent, name, 0) == 0 || errno == ENOENT) return true;
  const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return false;
  }
  // Names first, removal after: removing while reading may skip entries.
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string n = entry->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  for (const std::string& n : names) RemoveTreeAt(::dirfd(dir), n.c_str());
  ::closedir(dir);
  return ::unlinkat(parent, name, AT_REMOVEDIR) == 0 || errno == ENOENT;
}

bool RemoveTree(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const size_t slash = p.rfind('/');
  if (slash == std::string::npos) return false;
  const int parent = ::open(slash == 0 ? "/" : p.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent < 0) return false;
  const bool gone = RemoveTreeAt(parent, p.c_str() + slash + 1);
  ::close(parent);
  return gone;
}

// What a start may do with a folder it finds: whether it is the user's own and its
// program is gone. A folder of another user, a link or a lock file that is no plain file
// of the user is never gone; a lock held by a running program (this one's too: each open
// file is its own lock) refuses. Without a lock file the folder is gone only when
// locklessGone says so.
bool FolderIsGone(int parent, const char* name, bool (*locklessGone)(const struct stat& folder)) {
  struct stat st {};
  if (::fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
    return false;
  const int folderFd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folderFd < 0) return false;
  const int lock = ::openat(folderFd, kLockName, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  const int openError = errno;
  ::close(folderFd);
  if (lock < 0) return openError == ENOENT && locklessGone(st);
  struct stat lockSt {};
  // The lock is let go again when the descriptor closes; the folder goes all the same,
  // as a start on its way never lets a taken lock file be seen.
  const bool gone = ::fstat(lock, &lockSt) == 0 && S_ISREG(lockSt.st_mode) && lockSt.st_uid == ::geteuid() &&
                    ::flock(lock, LOCK_EX | LOCK_NB) == 0;
  ::close(lock);
  return gone;
}

bool NeverWithoutLock(const struct stat&) { return false; }

bool OlderThanAnyStart(const struct stat& folder) {
  const time_t now = std::time(nullptr);
  return folder.st_mtime < now && now - folder.st_mtime > kLocklessAge;
}

// Removes each folder in parent whose name begins with prefix and whose program is gone
// (FolderIsGone).
void RemoveGoneFolders(const std::string& parent, const char* prefix,
                       bool (*locklessGone)(const struct stat& folder)) {
  const int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (parentFd < 0) return;
  DIR* dir = ::fdopendir(parentFd);
  if (!dir) {
    ::close(parentFd);
    return;
  }
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir))
    if (std::string(entry->d_name).rfind(prefix, 0) == 0) names.push_back(entry->d_name);
  for (const std::string& name : names)
    if (FolderIsGone(::dirfd(dir), name.c_str(), locklessGone)) RemoveTreeAt(::dirfd(dir), name.c_str());
  ::closedir(dir);
}

// Removes the folders in base whose program is gone: run folders of programs that ended
// without a normal exit, and making folders of starts killed before their rename. A run
// folder without its lock file was never one of ours and stays.
void RemoveGoneRuns(const std::string& base) {
  RemoveGoneFolders(base, kRunPrefix, NeverWithoutLock);
  RemoveGoneFolders(base, kMakingPrefix, OlderThanAnyStart);
}

// Makes a folder from pattern (ending with "XXXXXX", mode 0700) with its lock file
// locked; renamed to the run prefix when inView is set. Empty on failure.
TRunFolder MakeLockedFolder(const std::string& parent, const char* prefix, bool inView) {
  std::string made = parent + prefix + "XXXXXX";
  if (!::mkdtemp(made.data())) return {};
  const std::string makingLock = made + "/" + kLockMakingName;
  const int lock = ::open(makingLock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0 ||
      ::rename(makingLock.c_str(), (made + "/" + kLockName).c_str()) != 0) {
    if (lock >= 0) ::close(lock);
    RemoveTree(made);
    return {};
  }
  // The program's id, for a person looking into the folder; no start relies on it.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::write(lock, pid.data(), pid.size()) < 0) {
    // Only a note; the lock is what counts.
  }
  std::string dir = made;
  if (inView) {
    dir = parent + kRunPrefix + made.substr(made.size() - 6);
    if (::rename(made.c_str(), dir.c_str()) != 0) {
      ::close(lock);
      RemoveTree(made);
      return {};
    }
  }
  TRunFolder run;
  run.dir = WithSlash(dir);
  run.lock = lock;
  run.owner = ::getpid();
  return run;
}

// A normal exit removes the folders this process made; a child that was forked from it
// and exits has none of its own.
void RemoveOwnRuns() {
  const std::lock_guard<std::mutex> hold(g_runMutex);
  for (TRunFolder& run : Runs()) {
    if (run.owner != ::getpid()) continue;
    RemoveTree(run.dir);
    ::close(run.lock);
    run.owner = 0;
  }
}

// A folder only this user may enter: created with mode 0700, or an existing one we own
// that is tightened to 0700. Anything else (a link, another user's folder) is refused.
bool PrivateFolder(const std::string& dir) {
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
  if ((st.st_mode & 07777) != 0700 && ::chmod(dir.c_str(), 0700) != 0) return false;
  return true;
}

}  // namespace

QString TempFolder() {
  const QByteArray env = qgetenv("ZANT_TEMP_DIR");
  if (!env.isEmpty()) {
    // The caller's own folder, used as it stands and never removed.
    QString dir = QDir::cleanPath(QDir(QFile::decodeName(env)).absolutePath());
    if (!dir.endsWith('/')) dir += '/';
    if (ForceFolder(dir)) ::chmod(QFile::encodeName(dir).constData(), 0700);
    return dir;
  }
  const std::string system = QFile::encodeName(QDir::tempPath()).toStdString();
  const std::string uid = std::to_string(::geteuid());
  const std::string base = WithSlash(system) + "zant-" + uid + "/";
  const std::lock_guard<std::mutex> hold(g_runMutex);
  for (const TRunFolder& run : Runs())
    if (run.base == base && run.owner == ::getpid()) return QFile::decodeName(QByteArray::fromStdString(run.dir));
  // Fallback folders of earlier runs, whoever holds the usual name now.
  const std::string fallbackPrefix = "zant-" + uid + "-";
  RemoveGoneFolders(WithSlash(system), fallbackPrefix.c_str(), OlderThanAnyStart);
  TRunFolder run;
  if (PrivateFolder(base.substr(0, base.size() - 1))) {
    RemoveGoneRuns(base);
    run = MakeLockedFolder(base, kMakingPrefix, true);
    if (run.dir.empty()) return QFile::decodeName(QByteArray::fromStdString(base));  // a full disk: the shared one
  } else {
    // Someone else holds the usual name: a fresh private folder beside it for this run.
    run = MakeLockedFolder(WithSlash(system), fallbackPrefix.c_str(), false);
    if (run.dir.empty()) return QFile::decodeName(QByteArray::fromStdString(WithSlash(system)));
  }
  run.base = base;
  static const bool registered = std::atexit(RemoveOwnRuns) == 0;
  (void)registered;
  Runs().push_back(run);
  return QFile::decodeName(QByteArray::fromStdString(run.dir));
}

}  // namespace zant
