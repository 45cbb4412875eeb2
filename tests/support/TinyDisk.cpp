/*
 * Gives a test a private tmpfs by forking a child that enters a mount namespace of its own (inside
 * a new user namespace when not root, where it maps itself to root), makes every mount private,
 * mounts the tmpfs on a fresh folder and runs the body. The child sends its findings back through
 * a pipe. The parent reads the pipe to its end before waiting. It then turns the exit status into
 * the answer: 77 gives nullopt (no disk here), 0 gives the findings, and any other status gives a
 * failure text.
 */
#include "TinyDisk.h"

#include <QFile>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ChildLeaks.h"
#include "ZantTestSupport.h"

namespace zant::test {

namespace {

// Writes text into fd, whole, as far as the pipe takes it.
void WriteAll(int fd, const QByteArray& text) {
  // write may take only part of the text, so the loop resumes after what was taken; it gives up at
  // the first call that writes nothing or fails.
  for (qsizetype done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
    if (n <= 0) return;
    done += n;
  }
}

// Writes a line such as "0 1000 1" into a file of /proc/self; false when it cannot.
bool WriteProcFile(const char* name, const QByteArray& line) {
  QFile f(QString::fromLatin1("/proc/self/") + QLatin1String(name));
  return f.open(QIODevice::WriteOnly) && f.write(line) == line.size();
}

}  // namespace

QByteArray ReadAllAndClose(int fd) {
  QByteArray said;
  char buffer[512];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) said.append(buffer, n);
  ::close(fd);
  return said;
}

std::optional<QString> OnTinyDisk(const char* options, const std::function<QString(const QString& dir)>& body) {
  const QString dir = NewFolder("disk");
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    const TChildLeaks leaks;
    ::close(pipeEnds[0]);
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid != 0) {
      // setgroups must say "deny" before gid_map is written, since an unprivileged process may not
      // write the group map otherwise.
      if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !WriteProcFile("setgroups", "deny") ||
          !WriteProcFile("uid_map", QByteArray("0 ") + QByteArray::number(uid) + " 1") ||
          !WriteProcFile("gid_map", QByteArray("0 ") + QByteArray::number(gid) + " 1"))
        ::_exit(77);
    } else if (::unshare(CLONE_NEWNS) != 0) {
      ::_exit(77);
    }
    // Mounts made here stay here, whatever the system's propagation.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, options) != 0)
      ::_exit(77);
    QString found = body(dir);
    if (!leaks.NoneLost()) found += QStringLiteral("the disk's process lost memory it allocated (the sanitizer's report is above)\n");
    WriteAll(pipeEnds[1], found.toUtf8());
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  // Reading comes before waitpid: a child whose findings outgrow the pipe's buffer would block in
  // its write until they are drained.
  const QByteArray said = ReadAllAndClose(pipeEnds[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return QStringLiteral("the disk's process was lost");
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return QStringLiteral("the disk's process ended with status %1: %2").arg(status).arg(QString::fromUtf8(said));
  return QString::fromUtf8(said);
}

}  // namespace zant::test
