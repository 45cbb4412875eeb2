#include "BoundedChild.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ChildLeaks.h"

namespace zant::test {
namespace {

// A child's exit status: what it found in the low bits, kLeaked added when it lost memory
// it allocated (the sanitizer wrote its report; the parent fails the test).
constexpr int kLeaked = 8;

// Lifts the child's address-space bound again, checks for leaks (the check needs memory of
// its own) and ends the child with its answer.
[[noreturn]] void EndChild(int answer, const rlimit& unbounded, const TChildLeaks& leaks) {
  setrlimit(RLIMIT_AS, &unbounded);
  _exit(leaks.NoneLost() ? answer : answer + kLeaked);
}

// What the child answered (-1 when it was lost or stopped); a leak fails the running test.
int ChildAnswer(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  int answer = WEXITSTATUS(status);
  if (answer >= kLeaked) {
    ADD_FAILURE() << "the bounded child process lost memory it allocated (the sanitizer's report is on the standard error)";
    answer -= kLeaked;
  }
  return answer;
}

// The limit as it is, with the soft one lowered to kb kB: the child can lift it again.
rlimit BoundTo(long kb) {
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = rlim_t(kb) * 1024;
  return limit;
}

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
    const TChildLeaks leaks;
    rlimit unbounded{};
    getrlimit(RLIMIT_AS, &unbounded);
    const rlimit limit = BoundTo(size + kb);
    EndChild(setrlimit(RLIMIT_AS, &limit) == 0 && f() ? 0 : 1, unbounded, leaks);
  }
  return ChildAnswer(pid) == 0 ? 1 : 0;
}

// The kernel starts a child's peak (VmPeak) at the size it has when forked.
int WithinBoundInChild(long kb, long capKb, const std::function<bool()>& f) {
  const long size = StatusKb("VmSize:");
  if (size < 0) return -1;
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const TChildLeaks leaks;
    mallopt(M_ARENA_MAX, 1);
    rlimit unbounded{};
    getrlimit(RLIMIT_AS, &unbounded);
    const long start = StatusKb("VmSize:");
    const rlimit limit = BoundTo(start + capKb);
    if (start < 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
    const bool done = f();
    const long peak = StatusKb("VmPeak:");
    EndChild(peak < 0 ? 2 : done && peak - start <= kb ? 0 : 1, unbounded, leaks);
  }
  const int answer = ChildAnswer(pid);
  if (answer == 2) return -1;
  return answer == 0 ? 1 : 0;
}

}  // namespace zant::test
