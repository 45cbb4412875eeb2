// The window's options as values: the settings file's values come back whole through
// them, and the job they make reads each page's part as the worker needs it.
#include <gtest/gtest.h>

#include <QFile>

#include "BatchFixtures.h"
#include "uBatchOptions.h"

namespace zant::batch {
namespace {

// Every stored value, none at its default, survives the way through the pages' values:
// also the choices of the way that is off (the plain turn while turning by an axis), the
// prefix while its box is off and the depth of a format with two.
TEST(Options, TheSettingsComeBackWholeThroughThePagesValues) {
  const QString dir = test::NewFolder() + "/";
  for (int i = 0; i < 4; ++i) test::WritePhoto(dir, QStringLiteral("%1.png").arg(i), 4, 4);
  TBatchSettings s = test::EverySettingChanged(dir);
  s.CheckAddString = false;  // the prefix is kept while its box is off
  EXPECT_TRUE(SettingsFromOptions(OptionsFromSettings(s)) == s);
  // The defaults too: the untouched sub-folder name is the request the file keeps.
  EXPECT_TRUE(SettingsFromOptions(OptionsFromSettings(TBatchSettings{})) == TBatchSettings{});
  EXPECT_EQ(OptionsFromSettings(TBatchSettings{}).Save.SubFolder, "");
}

// Each job takes its own page's part; the save options name the files alike for all.
TEST(Options, EachJobTakesItsPagesPart) {
  TBatchOptions o;
  o.Save.PrefixOn = false;
  o.Save.Prefix = "p_";
  o.Save.DeleteSource = true;
  o.Format.Format = TSaveFormat::Gif;
  o.Rotate = TRotateValue{true, TRotateOp::Mirror, TRotateAxis::Short, true, TQuality::High};
  TBatchJob rotate = MakeJob(TBatchJobKind::Rotate, {}, o);
  EXPECT_EQ(rotate.RotateAxis, TRotateAxis::Short);
  EXPECT_EQ(rotate.RotateOp, TRotateOp::Right90);
  EXPECT_EQ(rotate.Dest.FormatExt, "");
  EXPECT_EQ(rotate.Dest.Prefix, "");
  EXPECT_TRUE(rotate.DeleteSource);
  o.Rotate.ByAxis = false;
  rotate = MakeJob(TBatchJobKind::Rotate, {}, o);
  EXPECT_EQ(rotate.RotateAxis, TRotateAxis::Plain);
  EXPECT_EQ(rotate.RotateOp, TRotateOp::Mirror);
  o.Save.PrefixOn = true;
  const TBatchJob format = MakeJob(TBatchJobKind::Format, {}, o);
  EXPECT_EQ(format.Dest.FormatExt, "GIF");
  EXPECT_EQ(format.Dest.Prefix, "p_");
  EXPECT_FALSE(MakeJob(TBatchJobKind::Rename, {}, o).DeleteSource);  // the renamed file is the source
  o.Background.Kind = TBackgroundKind::Frame;
  o.Background.BorderFile = "border.png";
  o.Background.FrameFile = "wood.ztframe";
  o.Background.FrameFiles = QStringList{"wood.ztframe", "gold.ztframe"};
  const TBatchJob background = MakeJob(TBatchJobKind::Background, {}, o);
  EXPECT_EQ(background.BackgroundFile, "wood.ztframe");
  EXPECT_EQ(background.RandomFiles, o.Background.FrameFiles);
}

// A rename job's names are its rule's, whatever names the list carried when it was made
// (the save place's, with or without the prefix, after photos were added).
struct RenameRuleCase {
  const char* name;
  TRenameValue rule;
  const char* listed;    // the destination name the list carried
  const char* expected;  // the name the job gives photo.jpg
};

class RenameJobNames : public ::testing::TestWithParam<RenameRuleCase> {};

TEST_P(RenameJobNames, AreTheRulesWhateverTheListCarried) {
  const RenameRuleCase& c = GetParam();
  TBatchFileList files;
  files.AddFiles({QStringLiteral("/photos/photo.jpg")});
  files.FFileList[0].FDstName = QString::fromUtf8(c.listed);
  TBatchOptions o;
  o.Rename = c.rule;
  o.Save.PrefixOn = true;
  const TBatchJob job = MakeJob(TBatchJobKind::Rename, files, o);
  ASSERT_EQ(job.Files.Count(), 1);
  EXPECT_EQ(job.Files.FFileList[0].FDstName, QString::fromUtf8(c.expected)) << c.name;
  EXPECT_EQ(job.Files.FFileList[0].FSrcName, "photo.jpg") << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RenameJobNames,
    ::testing::Values(
        RenameRuleCase{"front text, plain name listed", {TRenameMode::AddText, "new_", "", "", ""}, "photo.jpg",
                       "new_photo.jpg"},
        RenameRuleCase{"front and back, prefix name listed", {TRenameMode::AddText, "A_", "_B", "", ""},
                       "변환_photo.jpg", "A_photo_B.jpg"},
        RenameRuleCase{"replace", {TRenameMode::Replace, "x", "", "pho", "PHO"}, "photo.jpg", "PHOto.jpg"},
        RenameRuleCase{"no rule text: the save prefix's name, as listed before a rule is typed",
                       {TRenameMode::AddText, "", "", "", ""}, "photo.jpg", "변환_photo.jpg"},
        RenameRuleCase{"nothing to find: the save prefix's name", {TRenameMode::Replace, "x", "", "", "y"},
                       "photo.jpg", "변환_photo.jpg"}));

}  // namespace
}  // namespace zant::batch
