// The story program's helpers: truncating rectangle fits, the one-folder file listing,
// time-stamped names and the trimmed token cutter of layout text entries.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "ZantTestSupport.h"
#include "story/model/uAreaRects.h"
#include "story/model/uStoryFolders.h"
#include "story/model/uTimeStampNames.h"
#include "story/model/uLayoutTokens.h"
#include "uFiles.h"
#include "Types.h"

using namespace zant;
using namespace zant::story;

namespace {

// One table row: the rectangle given, the target width and height, and what each of the three
// functions must turn that rectangle into; the name labels failures and becomes the test's own
// name.
struct FitCase {
  const char* name;
  TRect in;
  int32_t W, H;
  TRect fill, fit, shrink;
};

class StoryRectFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(StoryRectFit, TruncatesTowardZero) {
  const FitCase& c = GetParam();
  TRect r = c.in;
  ScaleRectToFill(r, c.W, c.H);
  EXPECT_EQ(r, c.fill) << c.name;
  // r is reset to c.in before each call because every function rewrites its rectangle in place, so
  // one result must not feed the next.
  r = c.in;
  ScaleRectToFit(r, c.W, c.H);
  EXPECT_EQ(r, c.fit) << c.name;
  r = c.in;
  ShrinkRectToFit(r, c.W, c.H);
  EXPECT_EQ(r, c.shrink) << c.name;
}

// The rectangles are left, top, right, bottom. For the wide photo, 400 x 200 filling 100 x 100
// keeps the height at 100, giving 200 x 100. Fitting it gives 100 x 50. Shrinking gives the same,
// since it is larger than the target. A zero width leaves all three unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoryRectFit,
    ::testing::Values(
        FitCase{"wide photo", {0, 0, 400, 200}, 100, 100, {0, 0, 200, 100}, {0, 0, 100, 50}, {0, 0, 100, 50}},
        // trunc(-50 + 200) = 150: the left edge stays where it was.
        FitCase{"negative left", {-50, 0, 350, 200}, 100, 100, {-50, 0, 150, 100}, {-50, 0, 50, 50}, {-50, 0, 50, 50}},
        // 200 / 3 = 66.67: truncation gives 66 where rounding would give 67.
        FitCase{"thirds", {0, 0, 300, 200}, 100, 100, {0, 0, 150, 100}, {0, 0, 100, 66}, {0, 0, 100, 66}},
        FitCase{"no width", {5, 5, 5, 20}, 100, 100, {5, 5, 5, 20}, {5, 5, 5, 20}, {5, 5, 5, 20}}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in parameter names, so each space
      // becomes an underscore.
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

// The offsets come from (outer size - rect size) / 2. For example, (1500 - 250) / 2 = 625 and
// (1200 - 70) / 2 = 565.
TEST(StoryRect, CenterRectInHalvesTheOffsetTowardZero) {
  TRect r{0, 0, 200, 100};
  CenterRectIn(r, 0, 0, 100, 100);
  EXPECT_EQ(r, (TRect{-50, 0, 150, 100}));
  r = TRect{0, 0, 250, 70};
  CenterRectIn(r, 0, 0, 1500, 1200);
  EXPECT_EQ(r, (TRect{625, 565, 875, 635}));
  r = TRect{0, 0, 101, 10};
  CenterRectIn(r, 0, 0, 100, 10);  // -1 div 2 = 0
  EXPECT_EQ(r, (TRect{0, 0, 101, 10}));
}

// Only plain files directly in the folder are listed. The extension is matched without regard to
// case, so a.ZPSS counts. A folder named x.zpss, the .bak file and sub/d.zpss are all left out.
TEST(StoryFiles, FindFilesListsMatchingFilesOfOneFolderOnly) {
  const QString dir = test::NewFolder("find");
  for (const char* name : {"a.ZPSS", "b.zpss", "a.zpss.bak", "c.jpg", "noext"}) {
    QFile f(dir + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(QDir(dir).mkpath("x.zpss"));
  ASSERT_TRUE(QDir(dir).mkpath("sub"));
  QFile deep(dir + "/sub/d.zpss");
  ASSERT_TRUE(deep.open(QIODevice::WriteOnly));

  QStringList list{"old entry"};
  // The list's old entry is gone afterwards: FindFiles replaces the contents rather than
  // appending.
  FindFiles(list, dir, ".zpss");
  EXPECT_EQ(list, (QStringList{dir + "/a.ZPSS", dir + "/b.zpss"}));

  // A trailing slash on the folder adds no second slash. Extensions are split at ';' and their
  // spaces trimmed.
  FindFiles(list, dir + "/", " .jpg ; .ZPSS");
  EXPECT_EQ(list, (QStringList{dir + "/a.ZPSS", dir + "/b.zpss", dir + "/c.jpg"}));

  QStringList untouched{"kept"};
  // An empty folder name leaves the list as it was instead of clearing it.
  FindFiles(untouched, QString(), ".zpss");
  EXPECT_EQ(untouched, QStringList{"kept"});
}

TEST(StoryFiles, JoinPathAndTimeStampNames) {
  EXPECT_EQ(JoinPath("/a/b", "c.jpg"), "/a/b/c.jpg");
  EXPECT_EQ(JoinPath("/a/b/", "c.jpg"), "/a/b/c.jpg");
  // Any run of trailing slashes on the folder collapses into one separator.
  EXPECT_EQ(JoinPath("/a//", "c"), "/a/c");  // the suite's one JoinPath
  EXPECT_TRUE(GetTransferFolder().endsWith('/'));

  // The name is "data_", then year, month, day, hour, minute, second and milliseconds as 2008 03
  // 05 14 07 09 045, then the extension.
  const QDateTime t(QDate(2008, 3, 5), QTime(14, 7, 9, 45));
  EXPECT_EQ(MakeTimeStampName(".jpg", t), "data_20080305140709045.jpg");
}

// The transfer's page and thumbnail names, made in one millisecond, differ by a suffix
// that only a name already taken gets.
TEST(StoryFiles, FreeTimeStampPathsDifferWithoutWaiting) {
  const QString dir = test::NewFolder("stamp");
  const QDateTime t(QDate(2008, 3, 5), QTime(14, 7, 9, 45));
  // The third argument lists paths already handed out. With none taken the bare stamp comes back,
  // and with it taken the suffix "_1" is added.
  const QString first = MakeFreeTimeStampPath(dir, ".jpg", {}, t);
  EXPECT_EQ(first, dir + "/data_20080305140709045.jpg");
  EXPECT_EQ(MakeFreeTimeStampPath(dir, ".jpg", {first}, t), dir + "/data_20080305140709045_1.jpg");
  test::WriteBytes(first, "x");
  test::WriteBytes(dir + "/data_20080305140709045_1.jpg", "x");
  // Files on disk count as taken too: with the bare name and "_1" both written, "_2" comes next. A
  // different extension starts free again.
  EXPECT_EQ(MakeFreeTimeStampPath(dir, ".jpg", {}, t), dir + "/data_20080305140709045_2.jpg");
  EXPECT_EQ(MakeFreeTimeStampPath(dir, ".bmp", {}, t), dir + "/data_20080305140709045.bmp");
}

// The token is the text before the first separator, trimmed. The text keeps everything after that
// separator untrimmed, such as " Hello".
TEST(StoryText, CutTrimmedTokenTrimsTheTokenOnly) {
  struct Case {
    QString text, separator, token, rest;
  } cases[] = {
      {" 3 /nn Hello", "/nn", "3", " Hello"},
      {"\t0/nnFirst/nnSecond", "/nn", "0", "First/nnSecond"},
      {"  no separator \r\n", "/nn", "no separator", ""},
      {"A/NNb", "/nn", "A/NNb", ""},  // the separator's letter case counts
      {"/nnX", "/nn", "", "X"},
      {"", "/nn", "", ""},
  };
  for (const Case& c : cases) {
    // Each case works on a copy, because CutTrimmedToken shortens its text argument in place.
    QString text = c.text;
    EXPECT_EQ(CutTrimmedToken(text, c.separator), c.token) << c.text.toStdString();
    EXPECT_EQ(text, c.rest) << c.text.toStdString();
  }
}

}  // namespace
