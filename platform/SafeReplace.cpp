#include "SafeReplace.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zant {
namespace {

constexpr std::string_view kUnfinishedMark = ".zant-tmp-";
constexpr size_t kTagLength = 6;

std::string UnfinishedTag() {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 generator{std::random_device{}() ^ (uint64_t(::getpid()) << 32)};
  std::uniform_int_distribution<size_t> pick(0, sizeof kChars - 2);
  std::string tag(kTagLength, '0');
  for (char& c : tag) c = kChars[pick(generator)];
  return tag;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// ".<name>.zant-tmp-": hidden and plainly no photo. A name near the length limit is
// shortened (never inside a UTF-8 character) so the temporary name still fits; the same
// target always gets the same stem.
std::string UnfinishedStem(std::string name) {
  while (1 + name.size() + kUnfinishedMark.size() + kTagLength > NAME_MAX && !name.empty()) {
    name.pop_back();
    while (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80) name.pop_back();
    if (!name.empty() && static_cast<unsigned char>(name.back()) >= 0xC0) name.pop_back();
  }
  return "." + name + std::string(kUnfinishedMark);
}

// Removes what interrupted replacements of the target left. A replacement in progress
// holds a lock on its file, so only leftovers nobody writes any more go; where locks do
// not work (some network folders) a leftover untouched for an hour counts as abandoned.
void RemoveLeftovers(const std::string& folder, const std::string& stem) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name.size() != stem.size() + kTagLength || name.substr(0, stem.size()) != stem) continue;
    const std::string path = folder + "/" + std::string(name);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || (errno != EWOULDBLOCK && std::time(nullptr) - st.st_mtime > 3600))
        ::unlink(path.c_str());
    }
    ::close(fd);
  }
  ::closedir(dir);
}

bool SameFile(int fd, const std::string& path) {
  struct stat open {}, named {};
  return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

// Flushes the named file to disk; 0, or the errno value of the failure.
int SyncPath(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
  if (fd < 0) return errno;
  const int result = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return result;
}

}  // namespace

bool IsUnfinishedWriteName(std::string_view fileName) {
  const std::string name = NameOf(fileName);
  const size_t mark = name.rfind(kUnfinishedMark);
  return name.size() > 1 && name[0] == '.' && mark != std::string::npos && mark > 0 &&
         name.size() - mark - kUnfinishedMark.size() == kTagLength;
}

TSafeReplace::~TSafeReplace() { Discard(); }

bool TSafeReplace::Fail(int errorCode) {
  if (!FErrorCode) FErrorCode = errorCode;
  return false;
}

bool TSafeReplace::Open(const std::string& fileName) {
  Discard();
  FErrorCode = 0;
  FTarget = fileName;
  if (fileName.empty()) return Fail(EINVAL);
  // A link is replaced where it points, so the link itself survives.
  struct stat st {};
  if (::lstat(fileName.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(fileName.c_str(), buffer, sizeof buffer - 1);
    if (length > 0) {
      const std::string link(buffer, size_t(length));
      FTarget = link[0] == '/' ? link : FolderOf(fileName) + "/" + link;
    }
  }
  if (::stat(FTarget.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return Fail(EISDIR);
  const std::string name = NameOf(FTarget);
  if (name.empty()) return Fail(EISDIR);
  if (name.size() > NAME_MAX) return Fail(ENAMETOOLONG);
  const std::string folder = FolderOf(FTarget);
  const std::string stem = UnfinishedStem(name);
  RemoveLeftovers(folder, stem);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = folder + "/" + stem + UnfinishedTag();
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return Fail(errno);
    }
    // The lock tells a later save that this file is still being written. A sweep that
    // got in between the creation and the lock took the file away: try another name.
    ::flock(fd, LOCK_EX | LOCK_NB);
    if (!SameFile(fd, candidate)) {
      ::close(fd);
      continue;
    }
    FHandle = fd;
    FTemp = candidate;
    return true;
  }
  return Fail(EEXIST);
}

bool TSafeReplace::Write(const void* data, size_t size) {
  if (!IsOpen()) return Fail(EBADF);
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(FHandle, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
      Discard();
      return false;
    }
    bytes += written;
    size -= size_t(written);
  }
  return true;
}

bool TSafeReplace::Commit() {
  if (!IsOpen()) return Fail(EBADF);
  auto failWith = [&](int code) {
    Fail(code);
    Discard();
    return false;
  };
  struct stat written {};
  if (::lstat(FTemp.c_str(), &written) != 0) return failWith(errno);
  if (!S_ISREG(written.st_mode)) return failWith(EINVAL);
  // A writer that replaced the file by a rename of its own left another file under the
  // name: that one is synced.
  const int code = SameFile(FHandle, FTemp) ? (::fsync(FHandle) == 0 ? 0 : errno) : SyncPath(FTemp, 0);
  if (code) return failWith(code);
  struct stat old {};
  if (::stat(FTarget.c_str(), &old) == 0) ::chmod(FTemp.c_str(), old.st_mode & 07777);
  if (::rename(FTemp.c_str(), FTarget.c_str()) != 0) return failWith(errno);
  FTemp.clear();
  ::close(FHandle);
  FHandle = -1;
  SyncPath(FolderOf(FTarget), O_DIRECTORY);  // the rename reaches the disk with the folder
  return true;
}

void TSafeReplace::Discard() {
  if (FHandle >= 0) {
    ::close(FHandle);
    FHandle = -1;
  }
  if (!FTemp.empty()) {
    ::unlink(FTemp.c_str());
    FTemp.clear();
  }
}

}  // namespace zant
