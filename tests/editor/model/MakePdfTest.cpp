// The multi-page PDF maker read back with poppler's pdfinfo and pdftoppm.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "PictureFile.h"
#include "TroubledFiles.h"
#include "ZantTestSupport.h"
#include "uMakePdf.h"

using namespace zant;

namespace {

// Runs a tool and returns its standard output as text. A timeout or a non-zero exit is recorded as
// a test failure, with the tool's error output, but the test keeps going. The output is returned
// anyway, so the later regex checks then fail on its content.
QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  EXPECT_TRUE(p.waitForFinished(zant::test::kHangMs)) << program.toStdString();
  EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Every photo is one solid colour (40, 90, 200), so the middle of each rendered page can be
// checked against it.
QString WritePhoto(const QString& folder, const QString& name, int w, int h) {
  TBitmap32 b(w, h);
  b.Clear(Color32(40, 90, 200));
  const QString path = folder + "/" + name;
  EXPECT_TRUE(SavePicture(b, path));
  return path;
}

}  // namespace

TEST(MakePdf, PagesSizesAndInfoReadBack) {
  const QString dir = test::NewFolder("pdf");
  const QStringList photos = {WritePhoto(dir, "a.jpg", 800, 600), WritePhoto(dir, "b.jpg", 600, 800),
                              WritePhoto(dir, "c.jpg", 1024, 768)};
  TPdfJob job;
  job.FileName = dir + "/album.pdf";
  // The blanks around the title matter: pdfinfo's line must end right after "Trip", so trailing
  // blanks have to be trimmed before the title is written.
  job.Title = QStringLiteral("  여행 Trip  ");
  job.Author = QStringLiteral("홍길동");
  job.Subject = QStringLiteral("바다");
  QFile old(job.FileName);  // an existing file of that name is replaced
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  const TPdfResult r = MakePdf(photos, job);
  ASSERT_TRUE(r.Ok) << r.Message.toStdString();

  // With -f and -l, pdfinfo also prints each page's size in that range, which the "Page N size"
  // checks rely on.
  const QString info = RunTool("pdfinfo", {"-f", "1", "-l", "3", job.FileName});
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\n"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+여행 Trip\\n"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression("Author:\\s+홍길동\\n")));
  EXPECT_TRUE(info.contains(QRegularExpression("Subject:\\s+바다\\n")));
  // Escaped because the creator text may hold regex metacharacters such as dots or brackets.
  const QString creator = QRegularExpression::escape(PdfCreatorText());
  EXPECT_TRUE(info.contains(QRegularExpression("Creator:\\s+" + creator + "\\n"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression("Producer:\\s+" + creator + "\\n")));
  // Each page is as many points as its photo has pixels, e.g. 800 x 600 pixels gives 800 x 600
  // pts.
  EXPECT_TRUE(info.contains(QRegularExpression("Page    1 size:\\s+800 x 600 pts")));
  EXPECT_TRUE(info.contains(QRegularExpression("Page    2 size:\\s+600 x 800 pts")));
  EXPECT_TRUE(info.contains(QRegularExpression("Page    3 size:\\s+1024 x 768 pts")));

  // Every page renders, at one pixel per point, in the photo's colour.
  RunTool("pdftoppm", {"-r", "72", "-png", job.FileName, dir + "/page"});
  // At 72 dpi, pdftoppm draws one pixel per point, so each page width equals its photo width.
  const QString pages[] = {dir + "/page-1.png", dir + "/page-2.png", dir + "/page-3.png"};
  const int widths[] = {800, 600, 1024};
  for (int i = 0; i < 3; ++i) {
    TBitmap32 page;
    ASSERT_TRUE(LoadPicture(pages[i], page).Ok) << i;
    EXPECT_EQ(page.Width(), widths[i]);
    const TColor32 c = page.Pixel(page.Width() / 2, page.Height() / 2);
    // A tolerance of 4 allows for JPEG and rendering rounding; green is not checked.
    EXPECT_NEAR(RedComponent(c), 40, 4);
    EXPECT_NEAR(BlueComponent(c), 200, 4);
  }
}

TEST(MakePdf, RefusesEmptyListsAndUnreadablePhotosLeavingNoFile) {
  const QString dir = test::NewFolder("pdfbad");
  TPdfJob job;
  job.FileName = dir + "/out.pdf";
  EXPECT_FALSE(MakePdf({}, job).Ok);
  EXPECT_FALSE(QFileInfo::exists(job.FileName));
  QFile bad(dir + "/bad.jpg");
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("garbage");
  bad.close();
  // The readable photo comes first. The run still fails on the later unreadable one and leaves no
  // partial file, rather than skipping it.
  const TPdfResult r = MakePdf({WritePhoto(dir, "a.jpg", 10, 10), bad.fileName()}, job);
  EXPECT_FALSE(r.Ok);
  EXPECT_TRUE(r.Message.contains("bad.jpg"));
  EXPECT_FALSE(QFileInfo::exists(job.FileName));
}

// A damaged photo gets its page from what could be read and is named after the success
// text; the file is made.
TEST(MakePdf, ADamagedPhotoGetsItsPageAndIsNamed) {
  const QString dir = test::NewFolder("pdfdamaged");
  const QString cut = dir + "/cut.jpg";
  // Stops here if the damaged JPEG could not be written.
  ASSERT_NO_FATAL_FAILURE(test::WriteCutJpeg(cut));
  TPdfJob job;
  job.FileName = dir + "/out.pdf";
  const TPdfResult r = MakePdf({WritePhoto(dir, "a.jpg", 80, 60), cut}, job);
  ASSERT_TRUE(r.Ok) << r.Message.toStdString();
  EXPECT_EQ(r.Partial, QStringList{cut});
  EXPECT_EQ(r.Message, QStringLiteral("PDF 생성 \"완료\"\n\n다음 사진은 손상되어 읽을 수 있는 부분만 넣었습니다.\n\n") + cut);
  const QString info = RunTool("pdfinfo", {"-f", "1", "-l", "2", job.FileName});
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\n"))) << info.toStdString();
  // Page 2 is the damaged photo's page: it still exists, at 320 x 240 points.
  EXPECT_TRUE(info.contains(QRegularExpression("Page    2 size:\\s+320 x 240 pts"))) << info.toStdString();
}
