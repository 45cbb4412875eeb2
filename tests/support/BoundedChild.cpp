#include "BoundedChild.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zant::test {
namespace {

long StatusKb(const char* field) {
  QFile f("/proc/self/status");
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(field)) return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ')[0].toLong();
  return -1;
}

}  // namespace

// "5" to clear_refs resets the kernel's high-water mark. Its counts may lag a few pages,
// so a peak just below the start counts as no growth.
long PeakGrowthKb(const std::function<void()>& f) {
  QFile reset("/proc/self/clear_refs");
  if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1) return -1;
  reset.close();
  const long before = StatusKb("VmRSS:");
  f();
  const long peak = StatusKb("VmHWM:");
  return before < 0 || peak < 0 ? -1 : std::max(0L, peak - before);
}

int InBoundedChild(long kb, const std::function<bool()>& f) {
  const long size = StatusKb("VmSize:");
  if (size < 0) return -1;
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const rlimit limit{rlim_t(size + kb) * 1024, rlim_t(size + kb) * 1024};
    _exit(setrlimit(RLIMIT_AS, &limit) == 0 && f() ? 0 : 1);
  }
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;
}

// The kernel starts a child's peak (VmPeak) at the size it has when forked.
int WithinBoundInChild(long kb, long capKb, const std::function<bool()>& f) {
  const long size = StatusKb("VmSize:");
  if (size < 0) return -1;
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    mallopt(M_ARENA_MAX, 1);
    const long start = StatusKb("VmSize:");
    const rlimit limit{rlim_t(start + capKb) * 1024, rlim_t(start + capKb) * 1024};
    if (start < 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
    const bool done = f();
    const long peak = StatusKb("VmPeak:");
    _exit(peak < 0 ? 2 : done && peak - start <= kb ? 0 : 1);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 2) return -1;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;
}

}  // namespace zant::test
