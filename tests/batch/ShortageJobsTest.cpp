// Every batch job meets a memory shortage at each picture block it takes, in turn: the
// shortage never leaves the worker, the photo it hit is named as short of memory, and no
// source is lost nor a result left half written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>
#include <string>

#include "BatchFixtures.h"
#include "PictureFile.h"
#include "ShortageWalk.h"
#include "ZantTestSupport.h"
#include "uBatchJob.h"
#include "uModifyThread.h"

namespace zant::batch {
namespace {

// The check below matches this by containment, so a failed name may carry the photo's name and
// other text around it.
const QString kShortage = QStringLiteral("메모리가 부족");

TEST(ShortageJobs, EveryJobNamesTheShortPhotoAndLosesNoSource) {
  // Each row pairs a job kind with a setter that fills only that kind's fields; the setter gets
  // the run's folder so it can write files the job reads, as the logo row does.
  const struct {
    const char* name;
    TBatchJobKind kind;
    std::function<void(TBatchJob&, const QString& dir)> set;
  } rows[] = {
      {"format", TBatchJobKind::Format, [](TBatchJob& job, const QString&) { job.Format = TSaveFormat::Bmp; }},
      {"resize", TBatchJobKind::Resize,
       [](TBatchJob& job, const QString&) {
         job.Resize = TResizeOptions{TResizeMode::Percent, 150, 0, 0, TResizeSide::Long, 0, TQuality::High};
       }},
      {"rotate", TBatchJobKind::Rotate,
       [](TBatchJob& job, const QString&) {
         job.RotateOp = TRotateOp::Left90;
         job.RotateAxis = TRotateAxis::Plain;
       }},
      {"signature", TBatchJobKind::Signature, [](TBatchJob& job, const QString&) { job.Caption = "Zant"; }},
      {"logo", TBatchJobKind::Logo,
       [](TBatchJob& job, const QString& dir) {
         TBitmap32 logo(12, 8);
         logo.Clear(Color32(200, 30, 30));
         EXPECT_TRUE(SavePicture(logo, dir + "logo.png"));
         job.UseLogo[0] = true;
         job.LogoFile[0] = dir + "logo.png";
       }},
      {"border", TBatchJobKind::Background,
       [](TBatchJob& job, const QString&) {
         job.BackgroundKind = TBackgroundKind::Border;
         job.Background.SetSize(10, 10);
         // Half-transparent red, alpha 128 of 255, so the border has to be blended rather than
         // copied.
         job.Background.Clear(Color32(255, 0, 0, 128));
       }},
      {"filter", TBatchJobKind::Filter, [](TBatchJob& job, const QString&) { job.Filter = TBatchFilter::Gray; }},
  };
  for (const auto& row : rows) {
    QString dir;
    QStringList sources;
    TBatchJob job;
    std::unique_ptr<TModifyThread> worker;
    // The three lambdas share dir, sources, job and worker by reference: the setup builds them
    // before each run, and the check reads what that run left.
    const size_t blocks = zant::test::RefuseEachBlockInTurn(
        row.name,
        [&] {
          // Fresh photos each run: a run that finishes deletes them.
          dir = test::NewFolder(row.name) + "/";
          sources = {test::WritePhoto(dir, "a.jpg", 48, 32), test::WritePhoto(dir, "b.png", 40, 30)};
          job = TBatchJob();
          job.Kind = row.kind;
          for (const QString& source : sources) {
            TFileNameList item = MakeFileItem(source);
            item.FDstFolder = dir + "out/";
            job.Files.FFileList.push_back(item);
          }
          // With sources deleted on success, whether a source still exists tells a done photo from
          // a failed one.
          job.DeleteSource = true;
          row.set(job, dir);
          worker = std::make_unique<TModifyThread>(job);
        },
        [&] { worker->Execute(); },
        [&](size_t nth) {
          SCOPED_TRACE(std::string(row.name) + ", block " + std::to_string(nth) + " refused");
          // Each photo lands in exactly one of the three counts, so with two photos the sum is 2
          // whichever block was refused.
          EXPECT_EQ(worker->DoneCount() + worker->FailedCount() + worker->SkippedCount(), 2);
          EXPECT_GT(worker->FailedCount(), 0) << worker->CompletionText().toStdString();
          for (const QString& failed : worker->FailedNames()) EXPECT_TRUE(failed.contains(kShortage)) << failed.toStdString();
          // A photo that failed keeps its source and leaves no result; one done has its result.
          const QStringList results = QDir(dir + "out/").entryList(QDir::Files);
          for (const QString& source : sources) {
            const QString name = QFileInfo(source).completeBaseName();
            // A photo counts as failed when its file name, such as a.jpg, appears anywhere in the
            // joined failed list.
            const bool failed = worker->FailedNames().join('\n').contains(QFileInfo(source).fileName());
            EXPECT_EQ(QFileInfo::exists(source), failed) << name.toStdString();
            // Results are matched by base name and a dot, because the output extension can differ
            // from the source's: "^a\." matches a.bmp from the format job.
            EXPECT_EQ(results.filter(QRegularExpression("^" + name + "\\.")).size(), failed ? 0 : 1)
                << name.toStdString() << ": " << results.join(' ').toStdString();
          }
        });
    // A count of zero would mean nothing was refused, and the row would pass without meeting any
    // shortage.
    EXPECT_GT(blocks, 0u) << row.name;
  }
}

}  // namespace
}  // namespace zant::batch
