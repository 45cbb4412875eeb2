// The worker run a window waits on: the caller's thread keeps handling its events while
// the job runs, the job's reports arrive there in order before Run returns, a stop asked
// there reaches the job, and a job that throws is a failure with its reason.
#include <gtest/gtest.h>

#include <QThread>
#include <QTimer>
#include <chrono>
#include <semaphore>
#include <new>
#include <stdexcept>

#include "Errors.h"
#include "NoRoomForThreads.h"
#include "ZantTestSupport.h"
#include "uWorkerRun.h"

using namespace zant;

TEST(WorkerRun, CallerAnswersEventsAndReportsArriveInOrder) {
  TWorkerRun worker;
  std::binary_semaphore gate{0};
  QList<int> reports;
  bool timerDuringRun = false, secondRunRefused = false, stopSeen = false, offThread = false;
  QString refusal;
  // Fires only once the caller waits in Run: asks for a stop, tries a second run, then
  // lets the job go on.
  QTimer::singleShot(0, &worker, [&] {
    timerDuringRun = worker.Running();
    worker.RequestStop();
    secondRunRefused = !worker.Run([](const TStopFlag&) { ADD_FAILURE() << "a second job ran"; }, &refusal);
    gate.release();
  });
  const QThread* caller = QThread::currentThread();
  const bool ran = worker.Run([&](const TStopFlag& stop) {
    offThread = QThread::currentThread() != caller;
    for (int i = 1; i <= 100; ++i) worker.Post([&reports, i] { reports << i; });
    // Released by the caller's thread; the limit only turns a hang into a failure.
    if (gate.try_acquire_for(std::chrono::minutes(1))) stopSeen = stop.load();
    worker.Post([&reports] { reports << 101; });
  });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(offThread);
  EXPECT_TRUE(timerDuringRun);
  EXPECT_TRUE(secondRunRefused);
  EXPECT_FALSE(refusal.isEmpty());
  EXPECT_TRUE(stopSeen);
  ASSERT_EQ(reports.size(), 101);
  for (int i = 0; i < 101; ++i) EXPECT_EQ(reports[i], i + 1);
  EXPECT_FALSE(worker.Running());

  // The next run starts without the last run's stop.
  bool stopAtStart = true;
  EXPECT_TRUE(worker.Run([&](const TStopFlag& stop) { stopAtStart = stop.load(); }));
  EXPECT_FALSE(stopAtStart);
}

TEST(WorkerRun, AJobThatThrowsFailsWithItsReason) {
  TWorkerRun worker;
  QString error;
  EXPECT_FALSE(worker.Run([](const TStopFlag&) { throw EZantError("디스크가 없습니다."); }, &error));
  EXPECT_TRUE(error.endsWith(QStringLiteral("디스크가 없습니다."))) << error.toStdString();
  // The standard library's English is not shown.
  EXPECT_FALSE(worker.Run([](const TStopFlag&) { throw std::runtime_error("disk gone"); }, &error));
  EXPECT_FALSE(error.contains("disk gone")) << error.toStdString();
  EXPECT_FALSE(worker.Running());
  EXPECT_TRUE(worker.Run([](const TStopFlag&) {}));
  // A memory shortage is told in the user's words, not the library's.
  EXPECT_FALSE(worker.Run([](const TStopFlag&) { throw std::bad_alloc(); }, &error));
  EXPECT_TRUE(error.endsWith(QStringLiteral("메모리가 부족합니다."))) << error.toStdString();
  EXPECT_FALSE(error.contains("bad_alloc")) << error.toStdString();
}

// A thread the system will not start leaves nobody waiting for it: the run fails at once,
// saying why in the user's words, instead of holding the window for good. In a child
// process whose address space has no room for a thread's stack; the alarm turns a wait
// for good into a failure.
TEST(WorkerRunDeathTest, AThreadThatCannotStartFailsTheRunAtOnce) {
  if (!test::kAddressSpaceCanBeHeld) GTEST_SKIP() << "the sanitizers' address space cannot be held";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(zant::test::kHangMs / 1000);
        if (!test::LeaveNoRoomForThreads()) _exit(2);
        TWorkerRun worker;
        QString error;
        bool ran = true;
        try {
          ran = worker.Run([](const TStopFlag&) {}, &error);
        } catch (...) {
          _exit(3);
        }
        _exit(!ran && error == QStringLiteral("메모리가 부족하여 작업을 시작하지 못했습니다.") && !worker.Running() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}
