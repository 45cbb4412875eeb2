#include "ChildLeaks.h"

#ifdef ZANT_CHILD_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#endif

namespace zant::test {

#ifdef ZANT_CHILD_LEAK_CHECK
namespace {

// Runs a recoverable check (it reports and goes on) with its report caught; returns how
// many blocks it calls lost ("... leaked in N allocation(s)"), the report into report.
long LostBlocks(std::string* report) {
  char path[] = "/tmp/zant-leaks-XXXXXX";
  const int file = mkstemp(path);
  if (file < 0) return 0;
  unlink(path);
  fflush(stderr);
  const int saved = dup(2);
  dup2(file, 2);
  const bool lost = __lsan_do_recoverable_leak_check() != 0;
  dup2(saved, 2);
  close(saved);
  std::string text;
  char buffer[4096];
  lseek(file, 0, SEEK_SET);
  for (ssize_t n; (n = read(file, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  close(file);
  long blocks = 0;
  const size_t at = text.rfind(" leaked in ");
  if (at != std::string::npos) blocks = strtol(text.c_str() + at + 11, nullptr, 10);
  if (lost && blocks == 0) blocks = 1;  // lost, though the summary could not be read
  if (report) *report = std::move(text);
  return blocks;
}

}  // namespace

TChildLeaks::TChildLeaks() : FLostAtStart(LostBlocks(nullptr)) {}

bool TChildLeaks::NoneLost() const {
  std::string report;
  if (LostBlocks(&report) <= FLostAtStart) return true;
  (void)!write(2, report.data(), report.size());
  return false;
}
#else
TChildLeaks::TChildLeaks() = default;
bool TChildLeaks::NoneLost() const { return true; }
#endif

}  // namespace zant::test
