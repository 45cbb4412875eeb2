// The RAW worker: names, halving, skipping, and a real RAW file through the reader.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSemaphore>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include "BatchFixtures.h"
#include "LargeMemoryRelease.h"
#include "RefuseAllocations.h"
#include "ThreadHandOver.h"
#include "CameraPhotos.h"
#include "PictureFile.h"
#include "uModifyRaw.h"

namespace zant::batch {
namespace {

using test::WritePhoto;

bool FakeRaw(const QString& path, TBitmap32& picture, QString& why) {
  if (path.endsWith(".bad")) {
    why = "unreadable";
    return false;
  }
  picture.SetSize(3001, 2001);
  picture.Clear(path.endsWith(".NEF") ? clWhite32 : clBlack32);
  return true;
}

TEST(RawWorker, HalvesNamesAndKeepsTwoCamerasApart) {
  const QString dir = test::NewFolder() + "/";
  const QString out = dir + "out/";
  QDir().mkpath(out);
  for (const char* n : {"IMG_1.CR2", "IMG_1.NEF", "x.bad"}) {
    QFile f(dir + n);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  TRawJob job;
  job.Files = {dir + "IMG_1.CR2", dir + "IMG_1.NEF", dir + "x.bad", dir + "gone.CR2"};
  job.TargetFolder = out;
  job.HalfSize = true;
  job.SkipExisting = true;
  TRawFileThread worker(job);
  worker.SetDecoder(FakeRaw);
  EXPECT_EQ(worker.Targets(), QStringList({out + "IMG_1.jpg", out + "IMG_1_NEF.jpg", out + "x.jpg", out + "gone.jpg"}));
  worker.Execute();
  EXPECT_EQ(worker.ConvertedCount(), 2);
  EXPECT_EQ(worker.FailedCount(), 2);
  EXPECT_EQ(test::Identify("%w %h %Q", out + "IMG_1.jpg").toStdString(), "1500 1000 100");
  TBitmap32 nef;
  ASSERT_TRUE(LoadPicture(out + "IMG_1_NEF.jpg", nef).Ok);
  EXPECT_GT(RedComponent(nef.Pixel(10, 10)), 200);  // the white one, not overwritten by the black one

  TRawFileThread again(TRawJob{{dir + "IMG_1.CR2"}, out});  // a second run skips what exists
  again.SetDecoder(FakeRaw);
  again.Execute();
  EXPECT_EQ(again.SkippedCount(), 1);
  EXPECT_TRUE(again.CompletionText().startsWith("Raw 파일(들)을 Jpeg 파일(들)로 변경하였습니다."));
}

// A cancel that comes while a file is being developed is the last report: the progress
// of the file in hand is not sent after it, and nothing more is written.
TEST(RawWorkerThread, NothingFollowsTheCancelReport) {
  const QString dir = test::NewFolder() + "/";
  for (const char* n : {"a.cr2", "b.cr2"}) {
    QFile f(dir + n);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QSemaphore decoding, release;
  TRawFileThread worker(TRawJob{{dir + "a.cr2", dir + "b.cr2"}, dir});
  worker.SetDecoder([&](const QString& path, TBitmap32& picture, QString& why) {
    decoding.release();
    release.acquire();  // the file in hand takes its time
    return FakeRaw(path, picture, why);
  });
  QMutex lock;
  QStringList events;
  const auto add = [&](const QString& e) {
    QMutexLocker l(&lock);
    events << e;
  };
  QObject::connect(&worker, &TRawFileThread::WorkProgress, &worker, [&](int i) { add(QStringLiteral("progress %1").arg(i)); },
                   Qt::DirectConnection);
  QObject::connect(&worker, &TRawFileThread::WorkDone, &worker, [&] { add("done"); }, Qt::DirectConnection);
  QObject::connect(&worker, &TRawFileThread::WorkCancel, &worker, [&] { add("cancel"); }, Qt::DirectConnection);
  worker.start();
  ASSERT_TRUE(decoding.tryAcquire(1, 30000));
  worker.CancelWork();
  release.release(2);
  ASSERT_TRUE(worker.wait(zant::test::kHangMs));
  QMutexLocker l(&lock);
  EXPECT_EQ(events, QStringList{"cancel"});
  EXPECT_FALSE(QFileInfo::exists(dir + "b.jpg"));
}

// The outcome of a run on the worker's thread, read by a reader that learnt of its end
// from Qt alone (the window hears the finished signal): the whole run's counts and text.
TEST(RawWorkerThread, TheOutcomeIsReadAfterTheEnd) {
  const QString dir = test::NewFolder() + "/";
  for (const char* n : {"a.cr2", "b.bad"}) {
    QFile f(dir + n);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  auto* worker = new TRawFileThread(TRawJob{{dir + "a.cr2", dir + "b.bad"}, dir});
  worker->SetDecoder(FakeRaw);
  worker->start();
  ASSERT_TRUE(test::EndedAsQtTells(*worker));
  EXPECT_EQ(worker->ConvertedCount(), 1);
  EXPECT_EQ(worker->FailedCount(), 1);
  EXPECT_TRUE(worker->CompletionText().endsWith("b.bad - unreadable")) << worker->CompletionText().toStdString();
  delete worker;
}

// A run whose thread finds no memory for a failed file's name, or for its end report,
// ends all the same (the program lives): the name is counted among the rest, and the
// window hears the end with the whole run's counts.
TEST(RawWorkerThread, ARunThatFindsNoMemoryForANameOrItsReportEndsAndIsHeard) {
  if (!zant::test::CanRefuseAllocations()) GTEST_SKIP() << "the sanitizers' allocator refuses nothing on request";
  for (const bool atTheEnd : {false, true}) {
    SCOPED_TRACE(atTheEnd ? "the end report" : "the failed file's name");
    const QString dir = test::NewFolder() + "/";
    for (const char* n : {"a.cr2", "b.bad"}) {
      QFile f(dir + n);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    auto* worker = new TRawFileThread(TRawJob{{dir + "a.cr2", dir + "b.bad"}, dir});
    worker->SetDecoder([atTheEnd](const QString& path, TBitmap32& picture, QString& why) {
      const bool read = FakeRaw(path, picture, why);
      if (!read && !atTheEnd) {
        GiveBackKeptLargeBlocks();  // or the heap would take their memory on the refusal
        zant::test::RefuseAllocationsOnThisThread(1);  // the next is the name's
      }
      return read;
    });
    const QThread* window = QThread::currentThread();
    // First in line: the window's copy of the report is then the allocation refused.
    QObject::connect(worker, &TRawFileThread::WorkDone, worker, [window, atTheEnd] {
      if (!atTheEnd || QThread::currentThread() == window) return;
      GiveBackKeptLargeBlocks();
      zant::test::RefuseAllocationsOnThisThread(1);
    }, Qt::DirectConnection);
    TThreadHandOver handOver;
    QStringList heard;
    ConnectHandedOver(worker, &TRawFileThread::WorkDone, &handOver,
                      [&](const QString& text, int, int failed) { heard << text + QStringLiteral("|%1").arg(failed); });
    worker->start();
    ASSERT_TRUE(test::EndedAsQtTells(*worker));
    const QDeadlineTimer limit(60000);
    while (heard.isEmpty() && !limit.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    ASSERT_EQ(heard.size(), 1);
    EXPECT_TRUE(heard[0].endsWith(atTheEnd ? "b.bad - unreadable|1" : "\n외 1개|1")) << heard[0].toStdString();
    EXPECT_EQ(worker->ConvertedCount(), 1);
    delete worker;
  }
}

// A long list of failures names the first twenty and counts the rest, so it adds up.
TEST(RawWorker, TheFailedListNamesTwentyAndCountsTheRest) {
  const QString dir = test::NewFolder() + "/";
  TRawJob job;
  for (int i = 0; i < 23; ++i) {
    job.Files << dir + QStringLiteral("f%1.bad").arg(i, 2, 10, QLatin1Char('0'));
    QFile f(job.Files.back());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  job.TargetFolder = dir;
  TRawFileThread worker(job);
  worker.SetDecoder(FakeRaw);
  worker.Execute();
  EXPECT_EQ(worker.FailedCount(), 23);
  const QString text = worker.CompletionText();
  EXPECT_TRUE(text.contains("f19.bad - unreadable\n외 3개")) << text.toStdString();
  EXPECT_FALSE(text.contains("f20.bad")) << text.toStdString();
}

TEST(RawWorker, DevelopsARealRawFileThroughTheReader) {
  const QString dir = test::NewFolder() + "/";
  QFile f(dir + "camera.dng");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(test::MakeDng(64, 48));
  f.close();
  TRawJob job;
  job.Files = {dir + "camera.dng"};
  job.TargetFolder = dir;
  job.HalfSize = true;
  TRawFileThread worker(job);
  worker.Execute();
  ASSERT_EQ(worker.ConvertedCount(), 1) << worker.CompletionText().toStdString();
  EXPECT_EQ(test::Identify("%w %h %Q", dir + "camera.jpg").toStdString(), "32 24 100");
  // The camera the file names goes with the JPEG, sized for it.
  EXPECT_EQ(zant::test::ExifTool(dir + "camera.jpg", {"Make", "Model", "Orientation", "ExifImageWidth", "Warning"}),
            QStringList({"Zant", "Zant Test Camera", "1", "32", "-"}));
}

}  // namespace
}  // namespace zant::batch
