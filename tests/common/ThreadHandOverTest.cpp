// Reports from a thread of ours reach the window's thread through the hand-over: in the
// order posted, on the receiving thread, with what the worker wrote before posting
// visible there (the ThreadSanitizer run of this program checks that it sees the order),
// and never after the hand-over is gone.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <memory>
#include <thread>
#include <vector>

#include "LargeMemoryRelease.h"
#include "RefuseAllocations.h"
#include "ThreadHandOver.h"
#include "uThumbnailLoader.h"
#include "ZantTestSupport.h"

using namespace zant;

namespace {

// Handles the calling thread's events until done says so (or the wait is taken for a hang).
template <typename Done>
bool HandleEventsUntil(Done done) {
  QEventLoop loop;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  tick.start(1);
  QTimer::singleShot(test::kHangMs, &loop, &QEventLoop::quit);
  loop.exec();
  return done();
}

// A report made of plain memory the worker writes and the window reads.
struct TReport {
  int Index = 0;
  std::vector<int> Values;
};

// A worker object whose signal carries a type of ours, as the makers' stages do.
class THandOverReporter : public QObject {
  Q_OBJECT
 public:
  enum class TStage { Copying, Making };
  Q_ENUM(TStage)
 signals:
  void Stage(THandOverReporter::TStage stage, const QString& text);
};

}  // namespace

TEST(ThreadHandOver, CallsFromAThreadRunOnTheReceiverInOrderWithWhatTheWorkerWrote) {
  TThreadHandOver handOver;
  std::vector<TReport> received;
  bool allOnReceiver = true;
  const QThread* receiver = QThread::currentThread();
  std::thread worker([&] {
    for (int i = 0; i < 200; ++i) {
      auto report = std::make_shared<TReport>();
      report->Index = i;
      report->Values.assign(64, i);
      handOver.Post([&, report] {
        allOnReceiver = allOnReceiver && QThread::currentThread() == receiver;
        received.push_back(*report);
      });
    }
  });
  EXPECT_TRUE(HandleEventsUntil([&] { return received.size() == 200; }));
  worker.join();
  ASSERT_EQ(received.size(), 200u);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(received[i].Index, i);
    EXPECT_EQ(received[i].Values, std::vector<int>(64, i));
  }
  EXPECT_TRUE(allOnReceiver);
}

// A call that opens a nested event loop (a message box) keeps the later calls in their
// order, whether the loop runs them or they wait for it; calls waiting when the hand-over
// goes, or dropped, never run.
TEST(ThreadHandOver, NestedLoopsKeepTheOrderAndWaitingCallsGoWithTheObject) {
  QList<int> order;
  {
    TThreadHandOver handOver;
    handOver.Post([&] {
      order << 1;
      QEventLoop nested;
      QTimer::singleShot(20, &nested, &QEventLoop::quit);
      nested.exec();
      order << 2;
    });
    handOver.Post([&] { order << 3; });
    handOver.Post([&] { order << 4; });
    EXPECT_TRUE(HandleEventsUntil([&] { return order.size() == 4; }));
    ASSERT_EQ(order.size(), 4);
    EXPECT_EQ(order.first(), 1);
    EXPECT_LT(order.indexOf(1), order.indexOf(2));
    EXPECT_LT(order.indexOf(3), order.indexOf(4));

    handOver.Post([&] { order << 5; });
    handOver.DropWaiting();
    handOver.Post([&] { order << 6; });
  }
  auto gone = std::make_unique<TThreadHandOver>();
  gone->Post([&] { order << 7; });
  gone.reset();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(order.size(), 4);
}

// A closed hand-over drops what waits and what a worker posts later, until it is opened
// again: a window that closes it on a run's end report hears nothing more of that run.
TEST(ThreadHandOver, AClosedHandOverTakesNothingUntilOpened) {
  QList<int> order;
  TThreadHandOver handOver;
  handOver.Post([&] { order << 1; });
  handOver.Close();
  std::thread late([&] { handOver.Post([&] { order << 2; }); });
  late.join();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_TRUE(order.isEmpty());
  handOver.Open();
  handOver.Post([&] { order << 3; });
  EXPECT_TRUE(HandleEventsUntil([&] { return !order.isEmpty(); }));
  EXPECT_EQ(order, QList<int>{3});
}

// A signal emitted on a worker reaches the slot on the receiver's thread with copies of
// its arguments; once the hand-over is gone the connection is too.
TEST(ThreadHandOver, ConnectedSignalsArriveOnTheReceiverWithCopies) {
  THandOverReporter reporter;
  auto handOver = std::make_unique<TThreadHandOver>();
  QList<std::pair<THandOverReporter::TStage, QString>> received;
  bool allOnReceiver = true;
  const QThread* receiver = QThread::currentThread();
  ConnectHandedOver(&reporter, &THandOverReporter::Stage, handOver.get(),
                    [&](THandOverReporter::TStage stage, const QString& text) {
                      allOnReceiver = allOnReceiver && QThread::currentThread() == receiver;
                      received.append({stage, text});
                    });
  std::thread worker([&] {
    QString text = QStringLiteral("사진 1");
    emit reporter.Stage(THandOverReporter::TStage::Copying, text);
    text = QStringLiteral("사진 2");  // the first report keeps its own copy
    emit reporter.Stage(THandOverReporter::TStage::Making, text);
  });
  worker.join();
  EXPECT_TRUE(HandleEventsUntil([&] { return received.size() == 2; }));
  EXPECT_EQ(received, (QList<std::pair<THandOverReporter::TStage, QString>>{
                          {THandOverReporter::TStage::Copying, QStringLiteral("사진 1")},
                          {THandOverReporter::TStage::Making, QStringLiteral("사진 2")}}));
  EXPECT_TRUE(allOnReceiver);

  handOver.reset();
  emit reporter.Stage(THandOverReporter::TStage::Copying, QString());
  QCoreApplication::processEvents();
  EXPECT_EQ(received.size(), 2);
}

#include "ThreadHandOverTest.moc"

// A thumbnail run whose thread finds no memory for its reports (a thumbnail's hand-over,
// the run's end) still ends as the window hears it: the files it could not hand over keep
// their placeholders, and Finished comes once, so no gauge stays up for good.
TEST(ThumbnailLoader, ARunWhoseReportsFindNoMemoryStillEnds) {
  if (!test::CanRefuseAllocations()) GTEST_SKIP() << "the sanitizers' allocator refuses nothing on request";
  const QStringList files{"a.jpg", "b.jpg"};
  TThumbnailLoader loader([](const QString& file, TBitmap32&) {
    // The last file's hand-over and the end's find no memory on the loader's thread.
    if (file == QLatin1String("b.jpg")) {
      GiveBackKeptLargeBlocks();  // or the heap would take their memory on a refusal
      test::RefuseAllocationsOnThisThread(2);
    }
    return QStringLiteral("읽지 못했습니다");
  });
  int finished = 0;
  QList<int> loaded;
  QObject::connect(&loader, &TThumbnailLoader::Finished, [&] { ++finished; });
  QObject::connect(&loader, &TThumbnailLoader::Loaded, [&](int index) { loaded << index; });
  loader.Start(files);
  ASSERT_TRUE(HandleEventsUntil([&] { return finished > 0; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(loaded, QList<int>{0});
  EXPECT_FALSE(loader.Running());
}

// The end prepared before a run is told once, on the receiver's thread, when the run
// posts it; a run stopped and awaited posts nothing that is still told.
TEST(EndReport, IsToldOnceOnTheReceiverAndNotAfterItWasDropped) {
  TEndReport report;
  std::vector<bool> onReceiver;
  const QThread* receiver = QThread::currentThread();
  report.Prepare([&] { onReceiver.push_back(QThread::currentThread() == receiver); });
  std::thread([&] {
    report.Post();
    report.Post();  // a second post of one run tells nothing more
  }).join();
  ASSERT_TRUE(HandleEventsUntil([&] { return !onReceiver.empty(); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(onReceiver, std::vector<bool>{true});

  report.Prepare([&] { onReceiver.push_back(false); });
  std::thread([&] { report.Post(); }).join();
  report.Drop();
  report.Prepare([&] { onReceiver.push_back(false); });  // a new run, not yet posted
  QCoreApplication::processEvents();
  EXPECT_EQ(onReceiver.size(), 1u);
}
