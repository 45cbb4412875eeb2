// The list of photos, their destination names, collisions and the settings file.
#include <gtest/gtest.h>

#include <QFile>

#include "IniFile.h"
#include "BatchFixtures.h"
#include "ZantTestSupport.h"
#include "uBatchFileList.h"
#include "uBatchSettings.h"

namespace zant::batch {
namespace {

struct DestCase {
  const char* name;
  int mode;
  TDestNameOptions o;
  QString folder, file;
};

class DestNames : public ::testing::TestWithParam<DestCase> {};

TEST_P(DestNames, FollowPagePlaceAndPrefix) {
  const DestCase& c = GetParam();
  TBatchFileList list;
  // Each case starts from one photo whose destination folder is preset to "/earlier/". A case that
  // turns its place off can then show that BuildDestNames leaves the old folder alone instead of
  // recomputing it.
  list.AddFiles({"/photos/2008/photo.bmp"});
  list.FFileList[0].FDstFolder = "/earlier/";
  list.BuildDestNames(TSavePlace(c.mode), c.o);
  EXPECT_EQ(list.FFileList[0].FDstFolder.toStdString(), c.folder.toStdString()) << c.name;
  EXPECT_EQ(list.FFileList[0].FDstName.toStdString(), c.file.toStdString()) << c.name;
}

// Fills TDestNameOptions in field order: sub-folder checked, sub-folder name, target checked,
// target name, prefix, and format extension. An empty extension keeps the source's own extension,
// as the "same folder" row shows.
TDestNameOptions Opt(bool sub, QString subName, bool target, QString targetName, QString prefix, QString ext) {
  return TDestNameOptions{sub, subName, target, targetName, prefix, ext};
}

// Traced rows: the prefix " 변환_ " loses its spaces. " small " becomes "small/" under the source
// folder, and "small/" is not doubled to "small//". A whitespace-only sub-folder keeps "/earlier/"
// but still applies the "p_" prefix. The target "/out" gains one trailing separator. The mode
// number is cast straight to TSavePlace.
INSTANTIATE_TEST_SUITE_P(
    Table, DestNames,
    ::testing::Values(
        DestCase{"same folder", 0, Opt(false, "", false, "", "", ""), "/photos/2008/", "photo.bmp"},
        DestCase{"format page", 0, Opt(false, "", false, "", "", "GIF"), "/photos/2008/", "photo.GIF"},
        DestCase{"format page with prefix", 0, Opt(false, "", false, "", " 변환_ ", "GIF"), "/photos/2008/",
                 "변환_photo.GIF"},
        DestCase{"sub-folder", 1, Opt(true, " small ", false, "", "", ""), "/photos/2008/small/", "photo.bmp"},
        DestCase{"sub-folder with separator", 1, Opt(true, "small/", false, "", "", ""), "/photos/2008/small/",
                 "photo.bmp"},
        DestCase{"sub-folder place off keeps the folder", 1, Opt(false, "small", false, "", "", ""), "/earlier/",
                 "photo.bmp"},
        DestCase{"empty sub-folder keeps the folder", 1, Opt(true, "  ", false, "", "p_", ""), "/earlier/",
                 "p_photo.bmp"},
        DestCase{"target", 2, Opt(false, "", true, "/out", "", "JPG"), "/out/", "photo.JPG"},
        DestCase{"target with separator", 2, Opt(false, "", true, "/out/", "", ""), "/out/", "photo.bmp"},
        DestCase{"target off keeps the folder", 2, Opt(false, "", false, "/out", "", ""), "/earlier/",
                 "photo.bmp"}));

// The format job keeps the source's own spelling of an extension that names the chosen
// format: on Linux a.JPG beside a.jpg would be a second photo, not the original changed.
TEST(FileList, TheFormatKeepsTheSourcesOwnSpellingOfItsExtension) {
  // When the source's extension already names the format, it is kept in its own case; jpeg counts
  // as JPG and tiff as TIF. Otherwise only the last extension is replaced by the format name as
  // given ("a.jpeg.bmp" becomes "a.jpeg.JPG"). A name with no extension gains one.
  struct {
    const char* source;
    const char* format;
    const char* dest;
  } const cases[] = {{"a.jpg", "JPG", "a.jpg"},     {"a.JPG", "JPG", "a.JPG"},   {"a.jpeg", "JPG", "a.jpeg"},
                     {"a.Jpeg", "JPG", "a.Jpeg"},   {"a.tiff", "TIF", "a.tiff"}, {"a.tif", "TIF", "a.tif"},
                     {"a.bmp", "BMP", "a.bmp"},     {"a.gif", "GIF", "a.gif"},   {"a.png", "JPG", "a.JPG"},
                     {"a.jpg", "BMP", "a.BMP"},     {"a.tif", "JPG", "a.JPG"},   {"a.jpeg.bmp", "JPG", "a.jpeg.JPG"},
                     {"noext", "GIF", "noext.GIF"}};
  for (const auto& c : cases) {
    TBatchFileList list;
    list.AddFiles({QStringLiteral("/photos/") + c.source});
    list.BuildDestNames(TSavePlace::Beside, Opt(false, "", false, "", "변환_", c.format));
    EXPECT_EQ(list.FFileList[0].FDstName, QStringLiteral("변환_") + c.dest) << c.source << " " << c.format;
    // The format chosen afterwards on the page gives the same names.
    list.BuildDestNames(TSavePlace::Beside, Opt(false, "", false, "", "", "PCX"));
    list.SetDestFormat(c.format);
    EXPECT_EQ(list.FFileList[0].FDstName, QString::fromUtf8(c.dest)) << c.source << " " << c.format;
  }
}

// Only a.jpg and b.jpg exist on disk. The second AddFiles returns 2 for the two paths already
// listed and still adds the missing c.jpg, making 3. DropMissingFiles then removes only c.jpg,
// returns 1, and leaves b.jpg at index 1. FSrcName holds the bare name without the folder.
TEST(FileList, AddingSkipsWhatIsListedAndDropsWhatIsGone) {
  const QString dir = test::NewFolder() + "/";
  for (const char* n : {"a.jpg", "b.jpg"}) {
    QFile f(dir + n);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  TBatchFileList list;
  EXPECT_EQ(list.AddFiles({dir + "a.jpg", dir + "b.jpg"}), 0);
  EXPECT_EQ(list.AddFiles({dir + "b.jpg", dir + "a.jpg", dir + "c.jpg"}), 2);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.DropMissingFiles(), 1);
  EXPECT_EQ(list.FFileList[1].FSrcName, "b.jpg");
}

// One row: source paths, a save-place number cast to TSavePlace, name options, and whether two
// destinations are expected to clash.
struct CollisionCase {
  const char* name;
  QStringList sources;
  int mode;
  TDestNameOptions o;
  bool collides;
};

class Collisions : public ::testing::TestWithParam<CollisionCase> {};

TEST_P(Collisions, AreFoundBeforeStarting) {
  const CollisionCase& c = GetParam();
  TBatchFileList list;
  list.AddFiles(c.sources);
  list.BuildDestNames(TSavePlace(c.mode), c.o);
  // FindDestCollision returns a text that is empty only when no two destination paths coincide.
  EXPECT_EQ(!list.FindDestCollision().isEmpty(), c.collides) << c.name;
}

// Traced rows: x.bmp and x.gif both become s/x.JPG. x.bmp turns into x.JPG, which is another
// listed source. Photos that each overwrite only themselves do not count. A sub-folder under each
// source folder keeps /a/s/x.jpg apart from /b/s/x.jpg.
INSTANTIATE_TEST_SUITE_P(
    Table, Collisions,
    ::testing::Values(
        CollisionCase{"two folders into one target", {"/a/x.jpg", "/b/x.jpg"}, 2, Opt(false, "", true, "/t", "", ""),
                      true},
        CollisionCase{"same names, other extensions, one format", {"/a/x.bmp", "/a/x.gif"}, 1,
                      Opt(true, "s", false, "", "", "JPG"), true},
        CollisionCase{"a result over another listed photo", {"/a/x.JPG", "/a/x.bmp"}, 0,
                      Opt(false, "", false, "", "", "JPG"), true},
        CollisionCase{"every photo over itself", {"/a/x.jpg", "/a/y.jpg"}, 0, Opt(false, "", false, "", "", ""),
                      false},
        CollisionCase{"sub-folders keep folders apart", {"/a/x.jpg", "/b/x.jpg"}, 1,
                      Opt(true, "s", false, "", "", ""), false}));

TEST(SubFolderName, StaysOneFolderDown) {
  EXPECT_TRUE(SubFolderNameAllowed("작은사진"));
  // Each of these is refused: empty or blank names, the "." and ".." names, and names holding
  // either slash, since any of them would not give one folder directly below the source.
  for (const char* bad : {"", "  ", "..", "a/b", "a\\b", "."}) EXPECT_FALSE(SubFolderNameAllowed(bad)) << bad;
}

// EverySettingChanged gives a settings value that differs from the defaults, so equality after
// loading proves that every key was written and read back. The raw INI reads check the stored
// form: a rectangle as comma-separated text.
TEST(Settings, EveryKeyRoundTrips) {
  const QString file = test::NewFolder() + "/zantbatcheditor.dat";
  const TBatchSettings s = test::EverySettingChanged("/logos/");
  ASSERT_TRUE(SaveBatchSettings(s, file));
  EXPECT_TRUE(LoadBatchSettings(file) == s);
  TIniFile ini(file);
  EXPECT_EQ(ini.ReadString("LOGO", "LOGORECT0", ""), "-5,10,300,200");
  // The choices are kept by their numbers, as the file has always had them.
  EXPECT_EQ(ini.ReadInteger("SAVEOPTION", "QUESTIONDUPLICATE", -1), 2);
  EXPECT_EQ(ini.ReadInteger("FORMAT", "FILEFORMAT", -1), 3);
}

// The inner block ends the TIniFile writer before LoadBatchSettings reads the same file. By the
// table, duplicate numbers 0, 1 and 2 read as Ask, Skip and Overwrite, and 3 or -1 fall back to
// Ask. Format 0 reads as Jpeg, 4 as Gif and 1 as Bmp, while 5 or -1 fall back to Jpeg.
TEST(Settings, StoredChoiceNumbersReadAsTheirChoices) {
  const QString file = test::NewFolder() + "/zantbatcheditor.dat";
  struct {
    int dup, format;
    TDupRule rule;
    TSaveFormat saved;
  } const cases[] = {{0, 0, TDupRule::Ask, TSaveFormat::Jpeg},   {1, 4, TDupRule::Skip, TSaveFormat::Gif},
                     {2, 1, TDupRule::Overwrite, TSaveFormat::Bmp}, {3, 5, TDupRule::Ask, TSaveFormat::Jpeg},
                     {-1, -1, TDupRule::Ask, TSaveFormat::Jpeg}};
  for (const auto& c : cases) {
    {
      TIniFile ini(file);
      ini.WriteInteger("SAVEOPTION", "QUESTIONDUPLICATE", c.dup);
      ini.WriteInteger("FORMAT", "FILEFORMAT", c.format);
      ASSERT_TRUE(ini.UpdateFile());
    }
    const TBatchSettings s = LoadBatchSettings(file);
    EXPECT_EQ(s.QuestionDuplicate, c.rule) << c.dup;
    EXPECT_EQ(s.FileFormat, c.saved) << c.format;
  }
}

// With no file, loading equals a default-constructed TBatchSettings. Each value written next is
// out of range or unreadable, and each expected value is what loading falls back to: SELECTWORK 3
// gives Percent, CHECKSELECT 9 gives Beside, and "c:\" gives an empty target. JPEG quality 0 gives
// 100, blend 7 gives 50, alpha 300 gives 255, and "garbage" gives an empty rectangle.
TEST(Settings, MissingFileGivesDefaultsAndBadValuesFallBack) {
  const QString file = test::NewFolder() + "/zantbatcheditor.dat";
  EXPECT_TRUE(LoadBatchSettings(file) == TBatchSettings{});
  {
    TIniFile ini(file);
    ini.WriteInteger("RESIZE", "SELECTWORK", 3);
    ini.WriteInteger("SAVEPATH", "CHECKSELECT", 9);
    ini.WriteString("SAVEPATH", "PATHTARGET", "c:\\");
    ini.WriteInteger("SAVEOPTION", "SAVEJPEGQUALITY", 0);
    ini.WriteInteger("SIGNATURE", "SIGNATUREBLENDVALUE", 7);
    ini.WriteInteger("LOGO", "LOGOALPHA2", 300);
    ini.WriteString("LOGO", "LOGORECT1", "garbage");
    ASSERT_TRUE(ini.UpdateFile());
  }
  const TBatchSettings s = LoadBatchSettings(file);
  EXPECT_EQ(s.ResizeWork, TResizeMode::Percent);
  EXPECT_EQ(s.SavePlace, TSavePlace::Beside);
  EXPECT_EQ(s.PathTarget, "");
  EXPECT_EQ(s.JpegQuality, 100);
  EXPECT_EQ(s.SignatureBlendValue, 50);
  EXPECT_EQ(s.LogoAlpha[2], 255);
  EXPECT_EQ(s.LogoRect[1], (TRect{}));
}

}  // namespace
}  // namespace zant::batch
