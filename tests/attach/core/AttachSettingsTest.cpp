// autoattach.dat: defaults, the drop-down mappings and values the controls cannot hold.
#include <gtest/gtest.h>

#include <QFile>

#include "IniFile.h"
#include "ZantTestSupport.h"
#include "uAttachPage.h"
#include "uAttachSettings.h"
#include "uPageLayout.h"

namespace zant::attach {
namespace {

// EXPECT_TRUE does not stop the test, so if the open fails the returned path names a file that was
// never written, and loading it gives the defaults.
QString WriteIni(const QByteArray& text) {
  const QString path = test::NewFolder() + "/autoattach.dat";
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
  return path;
}

TEST(AttachSettingsFile, MissingFileGivesTheDefaults) {
  // The folder is new and nothing is written to it, so the load runs on a path that does not
  // exist.
  const TAttachSettings s = LoadAttachSettings(test::NewFolder() + "/none.dat");
  EXPECT_EQ(s.PageModeIndex, 0);
  EXPECT_EQ(s.PageSizeModeIndex, 4);  // 0 read as "작은사진크기에 맞춤"
  EXPECT_EQ(s.StandardWidth, 500);
  EXPECT_EQ(s.StandardHeight, 500);
  EXPECT_EQ(s.Block, 1);
  EXPECT_EQ(s.MarginC, 10);
}

TEST(AttachSettingsFile, PageSizeModeZeroIsReadAsSmallestPhoto) {
  struct Case { const char* value; int index; };
  // Only 1, 3 and 4 come back unchanged. "0" is turned into 4, and so are the out-of-range "9" and
  // the non-numeric "x". For example, PAGESIZEMODE=9 gives PageSizeModeIndex 4.
  for (const Case& c : {Case{"0", 4}, Case{"1", 1}, Case{"3", 3}, Case{"4", 4}, Case{"9", 4}, Case{"x", 4}}) {
    const TAttachSettings s = LoadAttachSettings(WriteIni(QByteArray("[ATTACH]\r\nPAGESIZEMODE=") + c.value + "\r\n"));
    EXPECT_EQ(s.PageSizeModeIndex, c.index) << c.value;
  }
}

TEST(AttachSettingsFile, ValuesOutsideTheControlsAreBroughtIn) {
  // Each value lies outside its control. The expectations below show that PAGEMODE and BLOCK go
  // back to their defaults (7 becomes 0, 45 becomes 1). The other values are clamped: width 0
  // becomes 10, height 99999 becomes 1000, left margin -3 becomes 0, centre margin 300 becomes 255
  // and ROUND 999 becomes 256.
  const TAttachSettings s = LoadAttachSettings(WriteIni(
      "[ATTACH]\r\nPAGEMODE=7\r\nSTANDARDW=0\r\nSTANDARDH=99999\r\nBLOCK=45\r\nMARGINL=-3\r\nMARGINC=300\r\nROUND=999\r\n"));
  EXPECT_EQ(s.PageModeIndex, 0);
  EXPECT_EQ(s.StandardWidth, 10);
  EXPECT_EQ(s.StandardHeight, 1000);
  EXPECT_EQ(s.Block, 1);
  EXPECT_EQ(s.MarginL, 0);
  EXPECT_EQ(s.MarginC, 255);
  EXPECT_EQ(s.Round, 256);
}

// Every value away from its default.
TAttachSettings Sample(int pageSizeModeIndex) {
  TAttachSettings s;
  s.PageModeIndex = 2;
  s.PageSizeModeIndex = pageSizeModeIndex;
  s.StandardWidth = 640;
  s.StandardHeight = 480;
  s.BackColor = 0x00FF80;
  s.Round = 30;
  s.Block = 4;
  s.MarginL = 1;
  s.MarginT = 2;
  s.MarginR = 3;
  s.MarginB = 4;
  s.MarginC = 5;
  return s;
}

TEST(AttachSettingsFile, WrittenValuesReadBack) {
  const TAttachSettings s = Sample(3);
  const QString path = test::NewFolder() + "/autoattach.dat";
  ASSERT_TRUE(SaveAttachSettings(path, s));
  // The raw keys are read back through TIniFile, not through LoadAttachSettings. This checks the
  // key names, that index 3 is stored as written, and that BGCOLOR holds the colour as a plain
  // integer.
  const TIniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("ATTACH", "PAGESIZEMODE", -1), 3);
  EXPECT_EQ(ini.ReadInteger("ATTACH", "BGCOLOR", -1), 0x00FF80);
  const TAttachSettings r = LoadAttachSettings(path);
  EXPECT_EQ(r.PageModeIndex, 2);
  EXPECT_EQ(r.StandardWidth, 640);
  EXPECT_EQ(r.Block, 4);
  EXPECT_EQ(r.MarginB, 4);
  EXPECT_EQ(r.MarginC, 5);
}

TEST(AttachSettingsFile, DropDownIndicesMapOntoShapesAndBases) {
  EXPECT_EQ(PageModeFromIndex(0), pmHorizontal);
  EXPECT_EQ(PageModeFromIndex(1), pmVertical);
  EXPECT_EQ(PageModeFromIndex(2), pmGrid);
  const TSizeMode bases[] = {smStandard, smOwnSize, smFirstPhoto, smLargestPhoto, smSmallestPhoto};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(SizeModeFromIndex(i), bases[i]) << i;
  // And back, so a page's shape and base show in the drop-downs as they were chosen.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(IndexOfPageMode(PageModeFromIndex(i)), i) << i;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(IndexOfSizeMode(SizeModeFromIndex(i)), i) << i;
}

// The page holds the settings while the program runs: what the file gave comes back out
// of the page unchanged, and the page lays out by it.
TEST(AttachSettingsFile, APageTakesTheFileAndGivesItBack) {
  // Unlike loading from the file, applying index 0 to a page keeps smStandard, as the next checks
  // show.
  const TAttachSettings s = Sample(0);  // "기준크기에 맞춤": chosen in the window, not at start
  TAttachPage page;
  ApplyAttachSettings(s, page);
  EXPECT_EQ(page.Settings.PageMode, pmGrid);
  EXPECT_EQ(page.Settings.SizeMode, smStandard);
  EXPECT_EQ(page.Settings.Columns, 4);
  EXPECT_EQ(page.Settings.Spacing, 5);
  EXPECT_EQ(page.Settings.MarginR, 3);
  EXPECT_EQ(page.BackColor, TColor(0x00FF80));
  EXPECT_EQ(page.Round, 30);
  // Comparing the two saved files byte for byte covers every field, including those not checked
  // above. Any value the page drops or changes would make the files differ.
  const TAttachSettings back = AttachSettingsOf(page);
  const QString a = test::NewFolder() + "/a.dat", b = test::NewFolder() + "/b.dat";
  ASSERT_TRUE(SaveAttachSettings(a, s));
  ASSERT_TRUE(SaveAttachSettings(b, back));
  QFile fa(a), fb(b);
  ASSERT_TRUE(fa.open(QIODevice::ReadOnly));
  ASSERT_TRUE(fb.open(QIODevice::ReadOnly));
  EXPECT_EQ(fa.readAll(), fb.readAll());
}

}  // namespace
}  // namespace zant::attach
