// The checks a job passes before its worker starts: what is refused, in which words, and
// which field the user is sent back to; and what a passed check leaves in the job.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "BatchFixtures.h"
#include "PictureFile.h"
#include "uBatchJob.h"

namespace zant::batch {
namespace {

using test::WritePhoto;

// One row of the check table: job kind, how the photo list is filled, an optional setup function,
// and the expected message prefix, focus field and error flag.
struct CheckCase {
  const char* name;
  TBatchJobKind kind;
  bool twoFolders;  // a second photo of the same name from another folder
  bool empty;       // no photos at all
  // Sets the job's own options; dir is the test's folder (photos in dir + "a/").
  void (*setup)(TBatchJob& job, const QString& dir);
  const char* message;  // "" for a job that passes
  // The control the user is sent back to; None when the message names no single field.
  TJobField focus;
  bool error;
};

class JobCheckTable : public ::testing::TestWithParam<CheckCase> {};

TEST_P(JobCheckTable, RefusesInTheUsersWordsAndPointsAtTheField) {
  const CheckCase& c = GetParam();
  const QString dir = test::NewFolder() + "/";
  // Both folders are made first so that twoFolders can write a second x.jpg into b, and so that a
  // setup can build paths under dir.
  QDir().mkpath(dir + "a");
  QDir().mkpath(dir + "b");
  TBatchJob job;
  job.Kind = c.kind;
  if (!c.empty) job.Files.AddFiles({WritePhoto(dir + "a/", "x.jpg", 4, 4)});
  // WritePhoto returns the path of the 4 x 4 picture it writes, which AddFiles then lists.
  if (c.twoFolders) job.Files.AddFiles({WritePhoto(dir + "b/", "x.jpg", 4, 4)});
  if (c.setup) c.setup(job, dir);
  const TJobCheck check = CheckJob(job);
  const QString expected = QString::fromUtf8(c.message);
  EXPECT_EQ(check.Ok, expected.isEmpty()) << c.name;
  if (expected.isEmpty()) {
    EXPECT_TRUE(check.Message.isEmpty()) << c.name << ": " << check.Message.toStdString();
  } else {
    // Only a prefix is compared, because the collision and unreadable-border messages end in a
    // blank line and continue with case-specific details.
    EXPECT_TRUE(check.Message.startsWith(expected)) << c.name << ": " << check.Message.toStdString();
  }
  EXPECT_EQ(check.Focus, c.focus) << c.name;
  EXPECT_EQ(check.Error, c.error) << c.name;
}

// Sets the place, its checked flag and its name together; CheckJob is expected to read all three.
void Sub(TBatchJob& job, const QString& name) {
  job.SavePlace = TSavePlace::SubFolder;
  job.Dest.SubChecked = true;
  job.Dest.SubFolder = name;
}

void Target(TBatchJob& job, const QString& folder) {
  job.SavePlace = TSavePlace::Target;
  job.Dest.TargetChecked = true;
  job.Dest.TargetFolder = folder;
}

// Saves into a valid sub-folder so that only the pixel size can fail. -1 stands for a field that
// holds no number, as the row names show.
void Pixels(TBatchJob& job, int w, int h) {
  Sub(job, "out");
  job.Resize = TResizeOptions{TResizeMode::Pixels, 100, w, h, TResizeSide::Long, -1, TQuality::Middle};
}

// The same as Pixels but for one-side mode; -1 again marks a side field with no number.
void Side(TBatchJob& job, int side) {
  Sub(job, "out");
  job.Resize = TResizeOptions{TResizeMode::OneSide, 100, -1, -1, TResizeSide::Long, side, TQuality::Middle};
}

// The file exists but holds plain text, so the check finds it yet cannot load it as a picture. The
// logo rows reuse this same path.
void BrokenBorder(TBatchJob& job, const QString& dir) {
  QFile f(dir + "border.png");
  if (f.open(QIODevice::WriteOnly)) f.write("not a picture");
  job.BackgroundFile = dir + "border.png";
}

constexpr TBatchJobKind kFilter = TBatchJobKind::Filter;
constexpr TBatchJobKind kResize = TBatchJobKind::Resize;
constexpr TBatchJobKind kBackground = TBatchJobKind::Background;
constexpr TBatchJobKind kRename = TBatchJobKind::Rename;
constexpr TBatchJobKind kLogo = TBatchJobKind::Logo;
constexpr TJobField kNone = TJobField::None;

// Traced limits: the side is accepted at 9999 and refused at 0, -1 and 10000. "x.jpg" as a
// sub-folder name clashes with the photo a/x.jpg already in that folder, the one row whose refusal
// is marked as an error. A missing border gives the same message as none chosen. A rename of an
// empty list passes, unlike the filter job.
INSTANTIATE_TEST_SUITE_P(
    Table, JobCheckTable,
    ::testing::Values(
        CheckCase{"beside the source", kFilter, false, false, nullptr, "", kNone, false},
        CheckCase{"no photos", kFilter, false, true, nullptr, "변경할 파일을 추가 하십시오.", kNone, false},
        // The list comes first, before any option of the job.
        CheckCase{"no photos, bad size", kResize, false, true, [](TBatchJob& j, const QString&) { Pixels(j, 0, 0); },
                  "변경할 파일을 추가 하십시오.", kNone, false},
        CheckCase{"sub-folder", kFilter, false, false, [](TBatchJob& j, const QString&) { Sub(j, "small"); }, "",
                  kNone, false},
        CheckCase{"empty sub-folder", kFilter, false, false, [](TBatchJob& j, const QString&) { Sub(j, " "); },
                  "폴더이름을 입력하십시오.", TJobField::SubFolder, false},
        CheckCase{"sub-folder leaving the folder", kFilter, false, false,
                  [](TBatchJob& j, const QString&) { Sub(j, "../up"); }, "폴더이름에 특수문자가 있는지 확인하십시오.",
                  kNone, false},
        CheckCase{"sub-folder that cannot be made", kFilter, false, false,
                  [](TBatchJob& j, const QString&) { Sub(j, "x.jpg"); },
                  "저장할 폴더를 만들 수 없습니다.\n저장할 곳의 경로에 폴더 대신 파일이 있습니다.", kNone, true},
        CheckCase{"no target", kFilter, false, false, [](TBatchJob& j, const QString&) { Target(j, "  "); },
                  "지정된 폴더를 선택해 주십시오.", TJobField::TargetFolder, false},
        CheckCase{"two folders into one target", kFilter, true, false,
                  [](TBatchJob& j, const QString& dir) { Target(j, dir + "out"); },
                  "같은 이름으로 저장되는 파일이 있습니다. 저장 위치나 이름을 바꿔 주십시오.\n\n", kNone, false},
        CheckCase{"two folders, each beside its source", kFilter, true, false, nullptr, "", kNone, false},
        CheckCase{"pixel width not a number", kResize, false, false,
                  [](TBatchJob& j, const QString&) { Pixels(j, -1, 600); }, "올바른 Pixel 값을 입력해 주십시오.",
                  TJobField::PixelWidth, false},
        CheckCase{"pixel height zero", kResize, false, false, [](TBatchJob& j, const QString&) { Pixels(j, 800, 0); },
                  "올바른 Pixel 값을 입력해 주십시오.", TJobField::PixelHeight, false},
        CheckCase{"pixel size", kResize, false, false, [](TBatchJob& j, const QString&) { Pixels(j, 800, 600); }, "",
                  kNone, false},
        CheckCase{"side zero", kResize, false, false, [](TBatchJob& j, const QString&) { Side(j, 0); },
                  "올바른 Pixel 값을 입력해 주십시오. (1~9999)", TJobField::SideLength, false},
        CheckCase{"side not a number", kResize, false, false, [](TBatchJob& j, const QString&) { Side(j, -1); },
                  "올바른 Pixel 값을 입력해 주십시오. (1~9999)", TJobField::SideLength, false},
        CheckCase{"side 10000", kResize, false, false, [](TBatchJob& j, const QString&) { Side(j, 10000); },
                  "올바른 Pixel 값을 입력해 주십시오. (1~9999)", TJobField::SideLength, false},
        CheckCase{"side 9999", kResize, false, false, [](TBatchJob& j, const QString&) { Side(j, 9999); }, "",
                  kNone, false},
        // Sizes the percent mode does not read are not checked.
        CheckCase{"percent with empty size fields", kResize, false, false,
                  [](TBatchJob& j, const QString&) {
                    // Percent mode with -1 sizes in every pixel field passes, because the size
                    // checks look only at the fields the chosen mode uses.
                    j.Resize = TResizeOptions{TResizeMode::Percent, 50, -1, -1, TResizeSide::Long, -1, TQuality::Middle};
                  },
                  "", kNone, false},
        CheckCase{"random border, nothing to pick", kBackground, false, false,
                  [](TBatchJob& j, const QString&) { j.RandomBorder = true; }, "합성할 배경파일이 없습니다.", kNone,
                  false},
        CheckCase{"no border chosen", kBackground, false, false, nullptr, "배경파일을 선택해 주십시오.", kNone, false},
        CheckCase{"chosen border gone", kBackground, false, false,
                  [](TBatchJob& j, const QString& dir) { j.BackgroundFile = dir + "gone.png"; },
                  "배경파일을 선택해 주십시오.", kNone, false},
        CheckCase{"border that loads nothing", kBackground, false, false, BrokenBorder, "배경파일을 읽을 수 없습니다.\n\n",
                  kNone, false},
        // A frame is read for every photo at its size; the worker reports one it cannot read.
        CheckCase{"frame file handed over by name", kBackground, false, false,
                  [](TBatchJob& j, const QString& dir) {
                    // The unreadable border passes once the kind is Frame, because the check does
                    // not load it.
                    BrokenBorder(j, dir);
                    j.BackgroundKind = TBackgroundKind::Frame;
                  },
                  "", kNone, false},
        // A logo in use that loads nothing would leave every photo without it.
        CheckCase{"logo that cannot be read", kLogo, false, false,
                  [](TBatchJob& j, const QString& dir) {
                    BrokenBorder(j, dir);
                    j.UseLogo[1] = true;
                    // Only index 1 is in use, and it points at the unreadable file; the row
                    // expects a refusal for that slot.
                    j.LogoFile[1] = j.BackgroundFile;
                  },
                  "로고 파일을 읽을 수 없습니다.", kNone, false},
        CheckCase{"logo in use without a file", kLogo, false, false,
                  [](TBatchJob& j, const QString&) { j.UseLogo[0] = true; }, "로고 파일을 읽을 수 없습니다.", kNone,
                  false},
        CheckCase{"logo file chosen but not in use", kLogo, false, false,
                  [](TBatchJob& j, const QString& dir) {
                    BrokenBorder(j, dir);
                    // Index 2 names the unreadable file but UseLogo[2] stays false, so the check
                    // ignores it.
                    j.LogoFile[2] = j.BackgroundFile;
                  },
                  "", kNone, false},
        CheckCase{"rename", kRename, false, false,
                  [](TBatchJob& j, const QString&) { j.RenameTexts = {"A_", "_B", "", ""}; }, "", kNone, false},
        CheckCase{"rename of nothing", kRename, false, true, nullptr, "", kNone, false},
        CheckCase{"rename text leading out", kRename, false, false,
                  [](TBatchJob& j, const QString&) { j.RenameTexts = {"", "", "../", "x"}; },
                  "파일 이름에는 \"/\" 나 \"\\\" 를 쓸 수 없습니다.", kNone, false},
        // The save prefix is part of a rename's names too: it may not move the file.
        CheckCase{"rename name leading out", kRename, false, false,
                  [](TBatchJob& j, const QString&) { j.Files.FFileList[0].FDstName = "sub/x.jpg"; },
                  "파일 이름에는 \"/\" 나 \"\\\" 를 쓸 수 없습니다.", kNone, false}),
    [](const ::testing::TestParamInfo<CheckCase>& info) {
      // The gtest name generator: each character that is not a letter or digit becomes '_', so "no
      // photos, bad size" becomes "no_photos__bad_size". gtest needs parameter names made only of
      // letters, digits and underscores, and the names must be distinct.
      QString n = QString::fromUtf8(info.param.name);
      for (QChar& ch : n)
        if (!ch.isLetterOrNumber()) ch = QLatin1Char('_');
      return n.toStdString();
    });

// A passing check has side effects: it creates the trimmed sub-folder on disk and rebuilds each
// destination, with the folder given a trailing separator and the prefix added in front of the
// name.
TEST(JobCheck, APassedCheckMakesTheSubFolderAndNamesIt) {
  const QString dir = test::NewFolder() + "/";
  TBatchJob job;
  job.Kind = TBatchJobKind::Filter;
  job.Files.AddFiles({WritePhoto(dir, "x.jpg", 4, 4)});
  Sub(job, " small ");
  job.Dest.Prefix = "변환_";
  ASSERT_TRUE(CheckJob(job).Ok);
  EXPECT_TRUE(QFileInfo(dir + "small").isDir());
  EXPECT_EQ(job.Files.FFileList[0].FDstFolder, dir + "small/");
  EXPECT_EQ(job.Files.FFileList[0].FDstName, "변환_x.jpg");
}

// A 10 x 8 border is written, and after the check job.Background already holds that picture at its
// size. The worker therefore receives a loaded bitmap rather than a file name.
TEST(JobCheck, ABorderPictureIsLoadedOnceForTheWholeRun) {
  const QString dir = test::NewFolder() + "/";
  TBitmap32 border(10, 8);
  border.Clear(Color32(255, 0, 0));
  ASSERT_TRUE(SavePicture(border, dir + "border.png"));
  TBatchJob job;
  job.Kind = TBatchJobKind::Background;
  job.Files.AddFiles({WritePhoto(dir, "x.jpg", 4, 4)});
  job.BackgroundFile = dir + "border.png";
  ASSERT_TRUE(CheckJob(job).Ok);
  EXPECT_EQ(job.Background.Width(), 10);
  EXPECT_EQ(job.Background.Height(), 8);
}

// The job buttons put renaming fourth; the worker's numbers put it first.
TEST(JobKinds, EachPageStartsItsOwnJob) {
  const TBatchJobKind pages[8] = {TBatchJobKind::Format, TBatchJobKind::Resize,    TBatchJobKind::Rotate,
                                  TBatchJobKind::Rename, TBatchJobKind::Signature, TBatchJobKind::Logo,
                                  TBatchJobKind::Background, TBatchJobKind::Filter};
  // Each button index from 0 to 7 must map to the kind at the same position in pages.
  for (int page = 0; page < 8; ++page) EXPECT_EQ(JobOfPage(page), pages[page]) << page;
}

}  // namespace
}  // namespace zant::batch
