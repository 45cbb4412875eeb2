// The worker over real files: what is written, what is skipped, what fails, and that no
// source is ever lost.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QCoreApplication>
#include <QDeadlineTimer>

#include "BatchFixtures.h"
#include "CameraPhotos.h"
#include "PictureFile.h"
#include "LargeMemoryLimit.h"
#include "LargeMemoryRelease.h"
#include "RefuseAllocations.h"
#include "ThreadHandOver.h"
#include "ZantTestSupport.h"
#include "uModifyThread.h"
#include "uPhotoWorksToZFrame.h"

namespace zant::batch {
namespace {

using test::WritePhoto;

std::vector<TFileNameList> Items(const QStringList& paths, const QString& dstFolder = QString(),
                                 const QString& dstExt = QString()) {
  std::vector<TFileNameList> items;
  for (const QString& p : paths) {
    TFileNameList item = MakeFileItem(p);
    if (!dstFolder.isEmpty()) item.FDstFolder = dstFolder;
    if (!dstExt.isEmpty()) item.FDstName = QFileInfo(p).completeBaseName() + dstExt;
    items.push_back(item);
  }
  return items;
}

TBatchJob Job(TBatchJobKind kind, const std::vector<TFileNameList>& items) {
  TBatchJob job;
  job.Kind = kind;
  job.Files.FFileList = items;
  return job;
}

TBitmap32 Load(const QString& path) {
  TBitmap32 b;
  const TLoadResult r = LoadPicture(path, b);
  EXPECT_TRUE(r.Ok) << path.toStdString() << ": " << r.Error.toStdString();
  return b;
}

// ---------------------------------------------------------------- duplicates

struct DupCase {
  const char* name;
  TDupRule mode;
  std::vector<int> answers; // given in order to the questions
  bool sameFolder;          // target = source
  bool deleteSource;
  int questions;            // how many were asked
  int done, skipped;
};

class Duplicates : public ::testing::TestWithParam<DupCase> {};

TEST_P(Duplicates, FollowTheModeAndTheRememberedAnswer) {
  const DupCase& c = GetParam();
  const QString dir = test::NewFolder() + "/";
  const QString out = dir + "out/";
  QDir().mkpath(out);
  QStringList sources;
  for (const char* n : {"a.bmp", "b.bmp"}) {
    sources << WritePhoto(dir, n, 40, 30);
    if (!c.sameFolder) WritePhoto(out, n, 4, 3);  // an older result is in the way
  }
  // rotate: upright pictures turn, so a written file is recognisable
  TBatchJob job = Job(TBatchJobKind::Rotate, Items(sources, c.sameFolder ? QString() : out));
  job.RotateOp = TRotateOp::Left90;
  job.RotateAxis = TRotateAxis::Plain;
  job.DupRule = c.mode;
  job.DeleteSource = c.deleteSource;
  TModifyThread worker(job);
  std::vector<int> answers = c.answers;
  int asked = 0;
  worker.SetAskDuplicate([&](const QString& text) {
    EXPECT_TRUE(text.startsWith(QStringLiteral("변경후의 파일 : ")));
    return asked < int(answers.size()) ? answers[size_t(asked++)] : kAnswerCancel;
  });
  worker.Execute();
  EXPECT_EQ(asked, c.questions) << c.name;
  EXPECT_EQ(worker.DoneCount(), c.done) << c.name;
  EXPECT_EQ(worker.SkippedCount(), c.skipped) << c.name;
  EXPECT_EQ(worker.FailedCount(), 0) << c.name;
  // The photos left alone are named with why.
  EXPECT_EQ(worker.CompletionText().contains(QStringLiteral("\n\n건너뛴 파일:\na.bmp - 같은 이름의 파일이 이미 있어 그대로 두었습니다.")),
            c.skipped > 0)
      << c.name;
  const QString target = (c.sameFolder ? dir : out) + "a.bmp";
  // Every source is still there: either untouched, or rewritten in place.
  for (const QString& s : sources) EXPECT_TRUE(QFileInfo::exists(s)) << c.name;
  const TBitmap32 a = Load(target);
  if (c.done > 0) {
    EXPECT_EQ(a.Width(), 30) << c.name;  // turned
  } else {
    EXPECT_NE(a.Width(), 30) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Duplicates,
    ::testing::Values(DupCase{"ask, No skips every one", TDupRule::Ask, {kAnswerNo}, false, false, 1, 0, 2},
                      DupCase{"ask, Cancel skips only this one", TDupRule::Ask, {kAnswerCancel, kAnswerCancel}, false, false, 2,
                              0, 2},
                      DupCase{"ask, Yes overwrites every one", TDupRule::Ask, {kAnswerYes}, false, false, 1, 2, 0},
                      DupCase{"skip mode, target is the source", TDupRule::Skip, {}, true, false, 0, 0, 2},
                      DupCase{"overwrite with delete, target is the source", TDupRule::Overwrite, {}, true, true, 0, 2, 0}));

// ---------------------------------------------------------------- sources are never lost

TEST(Worker, HundredPhotosWithTenCorruptConvertNinetyAndNameTheRest) {
  const QString dir = test::NewFolder() + "/";
  const QString out = dir + "converted/";
  QStringList sources, corrupt;
  for (int i = 0; i < 100; ++i) {
    const QString name = QStringLiteral("p%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
    if (i % 10 == 3) {
      QFile f(dir + name);
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(QByteArray("\xFF\xD8\xFF\xDB", 4) + QByteArray(200, 'x'));
      corrupt << dir + name;
      sources << dir + name;
    } else {
      sources << WritePhoto(dir, name, 24, 16);
    }
  }
  TBatchJob job = Job(TBatchJobKind::Format, Items(sources, out, ".bmp"));
  job.Format = TSaveFormat::Bmp;
  job.DeleteSource = true;
  TModifyThread worker(job);
  worker.Execute();
  EXPECT_EQ(worker.DoneCount(), 90);
  EXPECT_EQ(worker.FailedCount(), 10);
  const QString text = worker.CompletionText();
  EXPECT_TRUE(text.startsWith(QStringLiteral("형식변경 작업이 완료 되었습니다.")));
  EXPECT_TRUE(text.contains(QStringLiteral("변경 90개, 건너뜀 0개, 실패 10개")));
  for (const QString& c : corrupt) {
    EXPECT_TRUE(text.contains(QFileInfo(c).fileName()));
    EXPECT_TRUE(QFileInfo::exists(c));  // failed photos keep their source
    EXPECT_FALSE(QFileInfo::exists(out + QFileInfo(c).completeBaseName() + ".bmp"));
  }
  int written = 0;
  for (const QString& s : sources) {
    if (corrupt.contains(s)) continue;
    const QString result = out + QFileInfo(s).completeBaseName() + ".bmp";
    if (Load(result).Width() == 24) ++written;
    EXPECT_FALSE(QFileInfo::exists(s));  // deleted only once its result was there
  }
  EXPECT_EQ(written, 90);
}

// Each source that cannot be read is named with its Korean reason by kind, never with the
// decoder's words; a good photo short of memory is told so.
TEST(Worker, ASourceThatCannotBeReadIsNamedWithItsKindInKorean) {
  const QString dir = test::NewFolder() + "/";
  zant::test::WriteBytes(dir + "letter.jpg", "gallery opening on friday");
  zant::test::WriteBytes(dir + "cut.tif", QByteArray("II*\0\x40\0\0\0", 8) + QByteArray(8, '\0'));
  const QString big = WritePhoto(dir, "big.png", 400, 300);
  TBatchJob job = Job(TBatchJobKind::Filter, Items({dir + "letter.jpg", dir + "cut.tif", big}, dir + "out/"));
  job.Filter = TBatchFilter::Gray;
  TModifyThread worker(job);
  SetLargeBlockLimit(100 * 1024);
  worker.Execute();
  SetLargeBlockLimit(0);
  EXPECT_EQ(worker.FailedNames(),
            QStringList({"letter.jpg - 사진 파일이 아니거나 알 수 없는 형식입니다.",
                         "cut.tif - 파일이 손상되어 사진을 읽을 수 없습니다.",
                         "big.png - 메모리가 부족하여 사진을 열지 못했습니다."}));
}

TEST(Worker, AFailedWriteKeepsTheSource) {
  const QString dir = test::NewFolder() + "/";
  const QString src = WritePhoto(dir, "keep.jpg", 20, 10);
  // A file stands where the destination folder should be made.
  QFile blocker(dir + "out");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  TBatchJob job = Job(TBatchJobKind::Filter, Items({src}, dir + "out/sub/"));
  job.Filter = TBatchFilter::Gray;
  job.DeleteSource = true;
  TModifyThread worker(job);
  worker.Execute();
  EXPECT_EQ(worker.FailedCount(), 1);
  EXPECT_TRUE(QFileInfo::exists(src));
}

TEST(Worker, AMissingSourceIsCountedAndTheRunGoesOn) {
  const QString dir = test::NewFolder() + "/";
  const QString a = WritePhoto(dir, "a.png", 10, 10);
  TModifyThread worker(Job(TBatchJobKind::Filter, Items({dir + "gone.png", a}, dir + "out/")));
  worker.Execute();
  EXPECT_EQ(worker.FailedCount(), 1);
  EXPECT_EQ(worker.DoneCount(), 1);
  EXPECT_TRUE(QFileInfo::exists(dir + "out/a.png"));
}

// A run whose thread finds no memory for its end report (the window's copy of it) ends
// all the same: the program lives, and the window hears the end with the run's counts.
TEST(WorkerThread, TheEndIsHeardWhenItsReportFindsNoMemory) {
  if (!zant::test::CanRefuseAllocations()) GTEST_SKIP() << "the sanitizers' allocator refuses nothing on request";
  const QString dir = test::NewFolder() + "/";
  const QString a = WritePhoto(dir, "a.png", 10, 10);
  auto* worker = new TModifyThread(Job(TBatchJobKind::Filter, Items({dir + "gone.png", a}, dir + "out/")));
  const QThread* window = QThread::currentThread();
  // First in line: the window's copy of the report is then the allocation refused.
  QObject::connect(worker, &TModifyThread::WorkDone, worker, [window] {
    if (QThread::currentThread() == window) return;
    GiveBackKeptLargeBlocks();  // or the heap would take their memory on the refusal
    zant::test::RefuseAllocationsOnThisThread(1);
  }, Qt::DirectConnection);
  TThreadHandOver handOver;
  QStringList heard;
  ConnectHandedOver(worker, &TModifyThread::WorkDone, &handOver,
                    [&](bool, const QString& text, int done, int failed, bool) {
                      heard << text + QStringLiteral("|%1|%2").arg(done).arg(failed);
                    });
  worker->StartJob();
  ASSERT_TRUE(test::EndedAsQtTells(*worker));
  const QDeadlineTimer limit(60000);
  while (heard.isEmpty() && !limit.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  QCoreApplication::processEvents();
  ASSERT_EQ(heard.size(), 1);
  EXPECT_TRUE(heard[0].endsWith("|1|1")) << heard[0].toStdString();
  EXPECT_TRUE(heard[0].contains("gone.png")) << heard[0].toStdString();
  delete worker;
}

TEST(Worker, ADamagedSourceIsChangedAsFarAsItDecodesNamedAndKept) {
  // Restart markers out of step: the photo decodes whole, but damaged. It is changed, the
  // completion text names it, and the source stays even when sources are to be deleted.
  const QString dir = test::NewFolder() + "/";
  ASSERT_TRUE(QFile::copy(zant::test::DataPath("damaged/restart-markers-out-of-step.jpg"), dir + "camera.jpg"));
  const QString sound = WritePhoto(dir, "sound.jpg", 64, 64);
  TBatchJob job = Job(TBatchJobKind::Filter, Items({dir + "camera.jpg", sound}, dir + "out/"));
  job.DeleteSource = true;
  TModifyThread worker(job);
  worker.Execute();
  EXPECT_EQ(worker.DoneCount(), 2);
  EXPECT_EQ(worker.FailedCount(), 0);
  EXPECT_EQ(worker.DamagedNames(), QStringList{"camera.jpg"});
  EXPECT_TRUE(worker.CompletionText().contains(QStringLiteral("손상된 원본이라 읽을 수 있는 부분만 변경한 파일")));
  EXPECT_EQ(test::Identify("%w %h", dir + "out/camera.jpg"), "640 480");
  EXPECT_TRUE(QFileInfo::exists(dir + "camera.jpg"));
  EXPECT_FALSE(QFileInfo::exists(sound));
}

// Written over in place, a damaged source would lose what this decoder cannot read: it
// is left as it is and named among the photos not changed, with the reason.
TEST(Worker, ADamagedSourceIsNeverWrittenOverInPlace) {
  const QString dir = test::NewFolder() + "/";
  ASSERT_TRUE(QFile::copy(zant::test::DataPath("damaged/restart-markers-out-of-step.jpg"), dir + "camera.jpg"));
  const QByteArray original = test::FileBytes(dir + "camera.jpg");
  const QString sound = WritePhoto(dir, "sound.jpg", 64, 64);
  TBatchJob job = Job(TBatchJobKind::Resize, Items({dir + "camera.jpg", sound}));  // beside, same names
  job.Resize = TResizeOptions{TResizeMode::Percent, 50, 0, 0, TResizeSide::Long, 0, TQuality::Middle};
  job.DupRule = TDupRule::Overwrite;
  TModifyThread worker(job);
  worker.Execute();
  EXPECT_EQ(worker.DoneCount(), 1);
  EXPECT_EQ(worker.FailedCount(), 1);
  EXPECT_EQ(test::FileBytes(dir + "camera.jpg"), original);
  EXPECT_EQ(test::Identify("%w %h", sound), "32 32");
  const QString text = worker.CompletionText();
  EXPECT_TRUE(text.contains(QStringLiteral("변경하지 못한 파일 (원본은 그대로 남아 있습니다):\n"
                                           "camera.jpg - 원본이 손상되어 있어 덮어쓰지 않았습니다.")))
      << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("읽을 수 있는 부분만 변경한 파일"))) << text.toStdString();
}

// A photo changed only as far as its damaged source decodes is counted apart from the
// changed ones, and the list of them counts the rest after the first twenty names.
struct PartCountCase {
  int damaged, sound;
  const char* counts;  // the count line
  const char* tail;    // how the damaged list ends
};
class DamagedSourcesCount : public ::testing::TestWithParam<PartCountCase> {};

TEST_P(DamagedSourcesCount, ApartFromTheChangedOnesAndAllOfThem) {
  const PartCountCase& c = GetParam();
  const QString dir = test::NewFolder() + "/";
  QStringList sources;
  for (int i = 0; i < c.damaged; ++i) {
    const QString name = dir + QStringLiteral("d%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
    ASSERT_TRUE(QFile::copy(zant::test::DataPath("damaged/restart-markers-out-of-step.jpg"), name));
    sources << name;
  }
  for (int i = 0; i < c.sound; ++i) sources << WritePhoto(dir, QStringLiteral("s%1.png").arg(i), 8, 8);
  TBatchJob job = Job(TBatchJobKind::Rotate, Items(sources, dir + "out/"));
  job.RotateOp = TRotateOp::Left90;
  TModifyThread worker(job);
  worker.Execute();
  EXPECT_EQ(worker.DoneCount(), c.damaged + c.sound);  // every one was written
  const QString text = worker.CompletionText();
  EXPECT_TRUE(text.contains(QString::fromUtf8(c.counts))) << text.toStdString();
  EXPECT_TRUE(text.endsWith(QString::fromUtf8(c.tail))) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedSourcesCount,
    ::testing::Values(PartCountCase{1, 2, "\n\n변경 2개, 일부만 변경 1개, 건너뜀 0개, 실패 0개\n\n", "\nd00.jpg"},
                      PartCountCase{20, 0, "\n\n변경 0개, 일부만 변경 20개, 건너뜀 0개, 실패 0개\n\n", "\nd19.jpg"},
                      PartCountCase{23, 1, "\n\n변경 1개, 일부만 변경 23개, 건너뜀 0개, 실패 0개\n\n",
                                    "\nd19.jpg\n외 3개"}));

// A signature job skips the photos that carry no camera data to sign with, and names
// them as it names the failed ones: the first twenty, then how many more.
struct SkipCountCase {
  int unsigned_;     // photos without EXIF
  const char* tail;  // how the completion text ends
};
class SignatureSkips : public ::testing::TestWithParam<SkipCountCase> {};

TEST_P(SignatureSkips, AreNamedWithWhy) {
  const SkipCountCase& c = GetParam();
  const QString dir = test::NewFolder() + "/";
  QStringList sources;
  for (int i = 0; i < c.unsigned_; ++i) sources << WritePhoto(dir, QStringLiteral("s%1.png").arg(i, 2, 10, QLatin1Char('0')), 8, 8);
  TBatchJob job = Job(TBatchJobKind::Signature, Items(sources, dir + "out/"));
  job.ExifMode = true;
  TModifyThread worker(job);
  worker.Execute();
  EXPECT_EQ(worker.SkippedCount(), c.unsigned_);
  const QString text = worker.CompletionText();
  EXPECT_TRUE(text.contains(QStringLiteral("\n\n건너뛴 파일:\ns00.png - 서명에 넣을 촬영 정보(EXIF)가 없습니다.\n")))
      << text.toStdString();
  EXPECT_TRUE(text.endsWith(QString::fromUtf8(c.tail))) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, SignatureSkips,
    ::testing::Values(SkipCountCase{2, "\ns01.png - 서명에 넣을 촬영 정보(EXIF)가 없습니다."},
                      SkipCountCase{23, "\ns19.png - 서명에 넣을 촬영 정보(EXIF)가 없습니다.\n외 3개"}));

// ---------------------------------------------------------------- jobs end to end

// The logo goes where it sits on the sample relative to each photo, whatever its size; a
// photo too small to take it is named and not counted as changed.
TEST(Worker, TheLogoSitsOnEveryPhotoAsOnTheSample) {
  const QString dir = test::NewFolder() + "/";
  TBitmap32 red(30, 40);
  red.Clear(Color32(255, 0, 0));
  ASSERT_TRUE(SavePicture(red, dir + "logo.png"));
  const QString wide = WritePhoto(dir, "wide.png", 1024, 153), tiny = WritePhoto(dir, "tiny.png", 4, 4);
  TBatchJob job = Job(TBatchJobKind::Logo, Items({wide, tiny}, dir + "out/"));
  job.UseLogo[0] = true;
  job.LogoFile[0] = dir + "logo.png";
  job.LogoSample = TPoint{240, 1500};             // a tall sample
  job.LogoRect[0] = TRect{210, 1460, 240, 1500};  // in its bottom-right corner
  TModifyThread worker(job);
  worker.Execute();
  EXPECT_EQ(worker.DoneCount(), 1);
  EXPECT_EQ(worker.FailedCount(), 1);
  EXPECT_TRUE(worker.CompletionText().contains(QStringLiteral("tiny.png - 사진이 너무 작아 로고를 넣을 수 없습니다.")))
      << worker.CompletionText().toStdString();
  EXPECT_FALSE(QFileInfo::exists(dir + "out/tiny.png"));
  // Scaled as the short sides (153 / 240): a 19 x 26 logo in the bottom-right corner.
  const TBitmap32 out = Load(dir + "out/wide.png");
  EXPECT_EQ(out.Pixel(1015, 140) | 0xFF000000u, Color32(255, 0, 0));
  EXPECT_EQ(out.Pixel(1023, 152) | 0xFF000000u, Color32(255, 0, 0));
  EXPECT_NE(out.Pixel(1000, 140) | 0xFF000000u, Color32(255, 0, 0));
  EXPECT_NE(out.Pixel(1015, 120) | 0xFF000000u, Color32(255, 0, 0));
}

TEST(Worker, ResizeWritesTheLongSideAndHonoursJpegQualityForDotJpeg) {
  const QString dir = test::NewFolder() + "/";
  const QString src = WritePhoto(dir, "wide.jpeg", 640, 480);
  for (int quality : {20, 95}) {
    const QString out = dir + QStringLiteral("q%1/").arg(quality);
    TBatchJob job = Job(TBatchJobKind::Resize, Items({src}, out));
    job.Resize = TResizeOptions{TResizeMode::OneSide, 100, 0, 0, TResizeSide::Long, 200, TQuality::High};
    job.JpegQuality = quality;
    TModifyThread worker(job);
    worker.Execute();
    ASSERT_EQ(worker.DoneCount(), 1) << worker.CompletionText().toStdString();
    EXPECT_EQ(test::Identify("%w %h %Q", out + "wide.jpeg").toStdString(),
              QStringLiteral("200 150 %1").arg(quality).toStdString());
  }
}

TEST(Worker, APortraitCameraPhotoComesOutUprightWithItsDateAndCameraKept) {
  const QString dir = test::NewFolder() + "/";
  ASSERT_TRUE(zant::test::WriteCameraJpeg(dir + "portrait.jpg", 6, true));
  struct {
    TBatchJobKind job;
    QString size;
  } const cases[] = {{TBatchJobKind::Resize, "16 24"}, {TBatchJobKind::Format, "32 48"}};  // long side 24; as JPEG
  for (const auto& c : cases) {
    const QString out = dir + QStringLiteral("job%1/").arg(int(c.job));
    TBatchJob job = Job(c.job, Items({dir + "portrait.jpg"}, out));
    job.Resize = TResizeOptions{TResizeMode::OneSide, 100, 0, 0, TResizeSide::Long, 24, TQuality::High};
    job.Format = TSaveFormat::Jpeg;
    TModifyThread worker(job);
    worker.Execute();
    ASSERT_EQ(worker.DoneCount(), 1) << worker.CompletionText().toStdString();
    QString why;
    EXPECT_TRUE(zant::test::ShowsUprightBlocks(Load(out + "portrait.jpg"), &why)) << why.toStdString();
    const QStringList size = c.size.split(' ');
    EXPECT_EQ(zant::test::ExifTool(out + "portrait.jpg", {"Orientation", "Make", "Model", "DateTimeOriginal",
                                                          "ExifImageWidth", "ExifImageHeight", "ThumbnailLength"}),
              QStringList({"1", zant::test::kCameraMake, zant::test::kCameraModel, zant::test::kCameraTaken,
                           size[0], size[1], "-"}));
  }
}

TEST(Worker, ResizeRefusesAZeroPixelSize) {
  const QString dir = test::NewFolder() + "/";
  const QString src = WritePhoto(dir, "a.bmp", 30, 20);
  TBatchJob job = Job(TBatchJobKind::Resize, Items({src}, dir + "out/"));
  job.Resize = TResizeOptions{TResizeMode::Pixels, 100, 0, 20, TResizeSide::Long, 0, TQuality::High};
  TModifyThread worker(job);
  worker.Execute();
  EXPECT_EQ(worker.FailedCount(), 1);
  EXPECT_FALSE(QFileInfo::exists(dir + "out/a.bmp"));
}

struct FormatCase {
  TSaveFormat format;
  const char* ext;
  int bits;
  const char* identify;  // identify's type and depth
};

class FormatJob : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatJob, WritesTheChosenFormatAndDepth) {
  const FormatCase& c = GetParam();
  const QString dir = test::NewFolder() + "/";
  const QString src = WritePhoto(dir, "photo.png", 64, 48);
  TBatchJob job = Job(TBatchJobKind::Format, Items({src}, dir + "out/", QString(".") + c.ext));
  job.Format = c.format;
  job.BitDepth = c.bits;
  TModifyThread worker(job);
  worker.Execute();
  ASSERT_EQ(worker.DoneCount(), 1) << worker.CompletionText().toStdString();
  EXPECT_EQ(test::Identify("%m %r", dir + "out/photo." + c.ext).toStdString(), c.identify);
}

INSTANTIATE_TEST_SUITE_P(Table, FormatJob,
                         ::testing::Values(FormatCase{TSaveFormat::Bmp, "BMP", 8, "BMP3 PseudoClass sRGB"},
                                           FormatCase{TSaveFormat::Bmp, "BMP", 24, "BMP3 DirectClass sRGB"},
                                           FormatCase{TSaveFormat::Tiff, "TIF", 8, "TIFF PseudoClass sRGB"},
                                           FormatCase{TSaveFormat::Pcx, "PCX", 8, "PCX PseudoClass sRGB"},
                                           FormatCase{TSaveFormat::Pcx, "PCX", 24, "PCX DirectClass sRGB"},
                                           FormatCase{TSaveFormat::Gif, "GIF", 24, "GIF PseudoClass sRGB"},
                                           FormatCase{TSaveFormat::Jpeg, "JPG", 24, "JPEG DirectClass sRGB"}));

TEST(Worker, RandomBorderThatLoadsNothingFailsItsPhotoInsteadOfReusingTheLastOne) {
  const QString dir = test::NewFolder() + "/";
  const QString src = WritePhoto(dir, "a.bmp", 20, 20);
  QFile bad(dir + "broken.png");
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a png");
  bad.close();
  TBatchJob job = Job(TBatchJobKind::Background, Items({src}, dir + "out/"));
  job.BackgroundKind = TBackgroundKind::Border;
  job.Background.SetSize(20, 20);  // what an earlier photo's border left behind
  job.Background.Clear(clWhite32);
  job.RandomBorder = true;
  job.RandomFiles << dir + "broken.png";
  TModifyThread worker(job);
  worker.Execute();
  EXPECT_EQ(worker.FailedCount(), 1);
  EXPECT_FALSE(QFileInfo::exists(dir + "out/a.bmp"));
}

TEST(Worker, BorderIsDrawnOverThePhoto) {
  const QString dir = test::NewFolder() + "/";
  const QString src = WritePhoto(dir, "a.bmp", 40, 20);
  TBitmap32 border(10, 10);
  border.Clear(0);
  border.FillRect(0, 0, 10, 1, Color32(255, 0, 0));  // a red top edge, the rest see-through
  ASSERT_TRUE(SavePicture(border, dir + "border.png", TSaveOptions{80, 0, 0, true}));
  TBatchJob job = Job(TBatchJobKind::Background, Items({src}, dir + "out/"));
  job.BackgroundFile = dir + "border.png";
  ASSERT_TRUE(CheckJob(job).Ok);  // the check loads the border
  TModifyThread worker(job);
  worker.Execute();
  ASSERT_EQ(worker.DoneCount(), 1) << worker.CompletionText().toStdString();
  const TBitmap32 result = Load(dir + "out/a.bmp");
  EXPECT_EQ(result.Pixel(20, 0), Color32(255, 0, 0));
  EXPECT_EQ(result.Pixel(20, 15), Load(src).Pixel(20, 15));
}

TEST(Worker, AFixedBorderThatLoadsNothingIsReported) {
  TBitmap32 background(4, 4);
  EXPECT_FALSE(LoadBackgroundImage(test::NewFolder() + "/missing.png", background));
  EXPECT_TRUE(background.Empty());
}

// ---------------------------------------------------------------- the thread and its messages

// The worker adds from its thread; the test reads after the run under the same lock, since
// QThread::wait is no ordering the thread checker sees.
struct Recorder {
  void Add(const QString& e) {
    QMutexLocker l(&lock);
    events << e;
  }
  QStringList Events() {
    QMutexLocker l(&lock);
    return events;
  }

 private:
  QMutex lock;
  QStringList events;
};

// A format change whose result cannot be written says why, and a run that wrote nothing
// does not call itself complete.
TEST(Worker, AFormatChangeThatCannotBeWrittenSaysWhy) {
  const QString dir = test::NewFolder() + "/";
  const QString src = WritePhoto(dir, "one.jpg", 10, 10);
  ASSERT_TRUE(QDir().mkpath(dir + "out/one.bmp"));  // a folder where the result would go
  TBatchJob job = Job(TBatchJobKind::Format, Items({src}, dir + "out/", ".bmp"));
  job.Format = TSaveFormat::Bmp;
  job.DupRule = TDupRule::Overwrite;
  TModifyThread worker(job);
  worker.Execute();
  EXPECT_EQ(worker.FailedCount(), 1);
  ASSERT_EQ(worker.FailedNames().size(), 1);
  EXPECT_TRUE(worker.FailedNames().first().startsWith("one.jpg - 같은 이름의 폴더가 있어서"))
      << worker.FailedNames().first().toStdString();
  EXPECT_TRUE(worker.CompletionText().startsWith("형식변경 작업을 하지 못했습니다."));
  EXPECT_TRUE(QFileInfo(dir + "out/one.bmp").isDir());
}

TEST(WorkerThread, OnePhotoReportsOneProgressThenDone) {
  const QString dir = test::NewFolder() + "/";
  const QString src = WritePhoto(dir, "one.bmp", 10, 10);
  Recorder r;
  TBatchJob job = Job(TBatchJobKind::Filter, Items({src}, dir + "out/"));
  job.Filter = TBatchFilter::Sepia;
  auto* worker = new TModifyThread(job);
  QObject::connect(worker, &TModifyThread::WorkProgress, worker,
                   [&](int i, const QString& name) { r.Add(QStringLiteral("progress %1 %2").arg(i).arg(name)); },
                   Qt::DirectConnection);
  QObject::connect(worker, &TModifyThread::WorkDone, worker,
                   [&](bool deleted, const QString& text) { r.Add(QStringLiteral("done %1").arg(deleted)); },
                   Qt::DirectConnection);
  worker->StartJob();
  ASSERT_TRUE(worker->wait(zant::test::kHangMs));
  EXPECT_EQ(r.Events(), QStringList({"progress 0 one.bmp", "done 0"}));
  worker->CancelWork();  // after the end: nothing
  EXPECT_EQ(r.Events().size(), 2);
  delete worker;
}

TEST(WorkerThread, CancelIsReportedAtOnceAndNothingFollows) {
  const QString dir = test::NewFolder() + "/";
  QStringList sources;
  for (int i = 0; i < 30; ++i) sources << WritePhoto(dir, QStringLiteral("p%1.bmp").arg(i), 64, 64);
  Recorder r;
  auto* worker = new TModifyThread(Job(TBatchJobKind::Filter, Items(sources, dir + "out/")));
  QObject::connect(worker, &TModifyThread::WorkProgress, worker,
                   [&](int, const QString&) { r.Add(QStringLiteral("progress")); }, Qt::DirectConnection);
  QObject::connect(worker, &TModifyThread::WorkDone, worker, [&](bool, const QString&) { r.Add("done"); },
                   Qt::DirectConnection);
  QObject::connect(worker, &TModifyThread::WorkCancel, worker, [&](bool) { r.Add("cancel"); },
                   Qt::DirectConnection);
  std::atomic<int> seen{0};
  // The cancel comes while the first photo is in hand.
  QObject::connect(worker, &TModifyThread::WorkProgress, worker,
                   [&](int, const QString&) {
                     if (seen++ == 0) worker->CancelWork();
                   },
                   Qt::DirectConnection);
  worker->StartJob();
  ASSERT_TRUE(worker->wait(zant::test::kHangMs));
  EXPECT_EQ(r.Events(), QStringList({"progress", "cancel"}));
  EXPECT_LE(QDir(dir + "out").entryList(QDir::Files).size(), 1);
  delete worker;
}

// A question about an existing file that is still open on the window's thread when the
// run is cancelled leaves no worker waiting: the photo is skipped, the run ends, and the
// answer given later changes nothing.
TEST(WorkerThread, ACancelEndsTheWaitForAnOpenQuestion) {
  const QString dir = test::NewFolder() + "/";
  const QString out = dir + "out/";
  const QString src = WritePhoto(dir, "a.bmp", 40, 30);
  ASSERT_TRUE(QDir().mkpath(out));
  ASSERT_FALSE(WritePhoto(out, "a.bmp", 4, 3).isEmpty());  // an older result is in the way
  QThread windowThread;            // stands for the window's thread, busy with the question
  QObject window;
  window.moveToThread(&windowThread);
  windowThread.start();
  QSemaphore asked, answered;
  auto* worker = new TModifyThread(Job(TBatchJobKind::Filter, Items({src}, out)));
  worker->SetAskDuplicate(
      [&](const QString&) {
        asked.release();
        answered.acquire();  // the user has not answered yet
        return kAnswerYes;
      },
      &window);
  worker->StartJob();
  ASSERT_TRUE(asked.tryAcquire(1, 20000));
  worker->CancelWork();
  EXPECT_TRUE(worker->wait(zant::test::kHangMs));
  answered.release();
  windowThread.quit();
  windowThread.wait();
  EXPECT_EQ(Load(out + "a.bmp").Width(), 4);  // skipped: the older result is untouched
  EXPECT_TRUE(QFileInfo::exists(src));
  delete worker;
}

// ---------------------------------------------------------------- renaming

// A rename job over the files of dir: each name in names becomes its pair's second.
TBatchJob RenameJob(const QString& dir, const std::vector<std::pair<QString, QString>>& names) {
  TBatchJob job;
  job.Kind = TBatchJobKind::Rename;
  for (const auto& [from, to] : names) {
    TFileNameList item = MakeFileItem(dir + from);
    item.FDstName = to;
    job.Files.FFileList.push_back(item);
  }
  return job;
}

TEST(RenameWorker, RenamesInPlaceSkipsTheUnchangedAndNeverReplacesAFile) {
  const QString dir = test::NewFolder() + "/";
  for (const char* n : {"DSC0001.JPG", "DSC0002.JPG", "keep.JPG"}) WritePhoto(dir, n, 4, 4);
  const QString taken = WritePhoto(dir, "0002.JPG", 6, 6);  // in the way of the second rename
  const QByteArray takenBytes = test::FileBytes(taken);
  TModifyThread worker(
      RenameJob(dir, {{"DSC0001.JPG", "0001.JPG"}, {"DSC0002.JPG", "0002.JPG"}, {"keep.JPG", "keep.JPG"}}));
  QStringList renamed;
  QObject::connect(&worker, &TModifyThread::ItemRenamed, &worker,
                   [&](const QString& folder, const QString& from, const QString& to) {
                     EXPECT_EQ(folder, dir);
                     renamed << from + " -> " + to;
                   });
  worker.Execute();
  EXPECT_EQ(renamed, QStringList{"DSC0001.JPG -> 0001.JPG"});
  EXPECT_EQ(worker.DoneCount(), 1);
  EXPECT_EQ(worker.SkippedCount(), 1);
  EXPECT_EQ(worker.FailedCount(), 1);
  EXPECT_EQ(worker.CompletionText(),
            "이름변경 작업이 완료 되었습니다.\n\n변경 1개, 건너뜀 1개, 실패 1개\n\n"
            "이름을 바꾸지 못한 파일 (같은 이름의 파일이 있거나 바꿀 수 없음):\nDSC0002.JPG -> 0002.JPG\n\n"
            "이름을 바꾸지 않은 파일 (새 이름이 지금 이름과 같음):\nkeep.JPG");
  EXPECT_TRUE(QFileInfo::exists(dir + "0001.JPG"));
  EXPECT_FALSE(QFileInfo::exists(dir + "DSC0001.JPG"));
  EXPECT_TRUE(QFileInfo::exists(dir + "DSC0002.JPG"));
  EXPECT_EQ(test::FileBytes(taken), takenBytes);
  EXPECT_EQ(worker.Job().Files.FFileList[0].FSrcName, "0001.JPG");

  TModifyThread none(RenameJob(dir, {{"gone.JPG", "x.JPG"}}));
  none.Execute();
  EXPECT_TRUE(none.CompletionText().startsWith("이름변경 작업을 하지 못했습니다. 변경된 파일이 없습니다."));
}

// Closing the window mid-run: the files renamed so far keep their new names and are
// reported ahead of the cancel; the file in hand and the rest keep their old names.
TEST(RenameWorker, ACancelKeepsWhatWasRenamedAndReportsItFirst) {
  const QString dir = test::NewFolder() + "/";
  std::vector<std::pair<QString, QString>> names;
  for (int i = 0; i < 10; ++i) {
    const QString n = QStringLiteral("p%1.png").arg(i);
    WritePhoto(dir, n, 2, 2);
    names.emplace_back(n, "new_" + n);
  }
  Recorder r;
  auto* worker = new TModifyThread(RenameJob(dir, names));
  QObject::connect(worker, &TModifyThread::WorkProgress, worker,
                   [&](int i, const QString& name) {
                     r.Add(QStringLiteral("progress %1 %2").arg(i).arg(name));
                     if (i == 4) worker->CancelWork();
                   },
                   Qt::DirectConnection);
  QObject::connect(worker, &TModifyThread::ItemRenamed, worker,
                   [&](const QString&, const QString& from, const QString&) { r.Add("renamed " + from); },
                   Qt::DirectConnection);
  QObject::connect(worker, &TModifyThread::WorkDone, worker, [&](bool, const QString&) { r.Add("done"); },
                   Qt::DirectConnection);
  QObject::connect(worker, &TModifyThread::WorkCancel, worker, [&](bool deleted) { r.Add(QStringLiteral("cancel %1").arg(deleted)); },
                   Qt::DirectConnection);
  worker->StartJob();
  ASSERT_TRUE(worker->wait(zant::test::kHangMs));
  QStringList expected;
  for (int i = 0; i < 4; ++i) expected << QStringLiteral("progress %1 p%1.png").arg(i) << QStringLiteral("renamed p%1.png").arg(i);
  expected << "progress 4 p4.png" << "cancel 0";
  EXPECT_EQ(r.Events(), expected);
  for (int i = 0; i < 10; ++i) {
    const QString n = QStringLiteral("p%1.png").arg(i);
    EXPECT_EQ(QFileInfo::exists(dir + "new_" + n), i < 4) << i;
    EXPECT_EQ(QFileInfo::exists(dir + n), i >= 4) << i;
  }
  delete worker;
}

// The outcome of a run on the worker's thread, read by a reader that learnt of its end
// from Qt alone, as the window does from the finished signal: the counts, the names and
// the text are the whole run's, and the worker goes with everything the run left.
TEST(RenameWorker, TheOutcomeOfARunOnItsThreadIsReadAfterItsEnd) {
  const QString dir = test::NewFolder() + "/";
  for (const char* n : {"a.png", "keep.png"}) WritePhoto(dir, n, 2, 2);
  auto* worker = new TModifyThread(RenameJob(dir, {{"a.png", "b.png"}, {"keep.png", "keep.png"}}));
  worker->StartJob();
  ASSERT_TRUE(test::EndedAsQtTells(*worker));
  EXPECT_EQ(worker->DoneCount(), 1);
  EXPECT_EQ(worker->SkippedCount(), 1);
  EXPECT_EQ(worker->Job().Files.FFileList[0].FSrcName, "b.png");
  EXPECT_TRUE(worker->CompletionText().endsWith("keep.png")) << worker->CompletionText().toStdString();
  delete worker;
}

}  // namespace
}  // namespace zant::batch
