// The test children that end with _exit (a small disk of their own, a bounded address
// space) are checked for leaks as a program's end is: memory lost on a path that only a
// child takes fails the test.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <cstdlib>

#include "BoundedChild.h"
#include "ChildLeaks.h"
#include "TinyDisk.h"
#include "ZantTestSupport.h"

using namespace zant;

namespace {

// Loses a few blocks of 4 KB, as a failed write that forgets its buffer would; apart from
// the caller's frame, so no pointer to them is left where the check looks.
[[gnu::noinline]] void LoseMemory() {
  for (int i = 0; i < 4; ++i) {
    volatile char* lost = static_cast<char*>(std::malloc(4096));
    lost[0] = char(i);
  }
}

bool LeaksChecked() {
  return test::kChildLeaksChecked &&
         !QProcessEnvironment::systemEnvironment().value(QStringLiteral("ASAN_OPTIONS")).contains("detect_leaks=0");
}

}  // namespace

TEST(ChildLeaks, MemoryLostOnATinyDiskIsFound) {
  if (!LeaksChecked()) GTEST_SKIP() << "no leak sanitizer in this build";
  const auto lost = test::OnTinyDisk("size=64k", [](const QString&) {
    LoseMemory();
    return QString();
  });
  if (!lost) GTEST_SKIP() << test::kNoDisk;
  EXPECT_TRUE(lost->contains(QStringLiteral("lost memory"))) << lost->toStdString();
  // A child that loses nothing says nothing.
  EXPECT_EQ(test::OnTinyDisk("size=64k", [](const QString&) { return QString(); }), QString());
}

TEST(ChildLeaks, MemoryLostInABoundedChildIsFound) {
  if (!LeaksChecked()) GTEST_SKIP() << "no leak sanitizer in this build";
  int answer = -1;
  EXPECT_NONFATAL_FAILURE(answer = test::InBoundedChild(64 * 1024,
                                                         [] {
                                                           LoseMemory();
                                                           return true;
                                                         }),
                          "lost memory");
  EXPECT_EQ(answer, 1);  // what f answered still comes back
  EXPECT_NONFATAL_FAILURE(test::WithinBoundInChild(64 * 1024, 256 * 1024,
                                                   [] {
                                                     LoseMemory();
                                                     return true;
                                                   }),
                          "lost memory");
  EXPECT_EQ(test::InBoundedChild(64 * 1024, [] { return true; }), 1);
}
