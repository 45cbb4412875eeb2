// What every program does on starting, as far as it can be seen from outside: once the
// drawing threads are kept, a large picture converts with no new thread to start, where
// Qt would otherwise wait for ever on one the system refused.
#include <gtest/gtest.h>

#include <QImage>
#include <unistd.h>

#include "NoRoomForThreads.h"
#include "ProgramStart.h"
#include "ZantTestSupport.h"

using namespace zant;

// In a child process whose address space has no room for a new thread's stack; the alarm
// turns a wait for ever into a failure.
TEST(ProgramStartDeathTest, KeptDrawingThreadsConvertALargePictureWithNoRoomForANewThread) {
  if (!test::kAddressSpaceCanBeHeld) GTEST_SKIP() << "the sanitizers' address space cannot be held";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(zant::test::kHangMs / 1000);
        KeepDrawingThreads();
        // Large enough for Qt to split the conversion over its pool.
        QImage picture(1024, 1024, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        if (!test::LeaveNoRoomForThreads(size_t(6) << 20)) _exit(2);
        const QImage converted = picture.convertToFormat(QImage::Format_RGB888);
        _exit(!converted.isNull() && converted.pixelColor(1023, 1023) == QColor(Qt::red) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}
