// The frame maker without its window: the PhotoScape frame reader, the guide geometry,
// names, listings and zoom, the frame document's opening and saving (read back with the
// test's own byte walk and an independent picture decoder), and folder conversion.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>

#include "Cp949.h"
#include "Errors.h"
#include "tests/framemaker/Fixtures.h"
#include "Folders.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "uFolderConversion.h"
#include "uFrameDocument.h"
#include "uPhotoScapeToZFrame.h"
#include "framemaker/uDateTimeNames.h"
#include "framemaker/uSkinPicture.h"
#include "framemaker/uViewZoom.h"
#include "Bitmap32.h"
#include "LargeMemoryLimit.h"
#include "Streams.h"
#include "TinyDisk.h"
#include "uContentClass.h"
#include "uFiles.h"

using namespace zant;
using namespace zant::framemaker;
using namespace fmtest;

namespace {

// ---------------------------------------------------------------- .psi reader

struct PsiCase {
  // Used both as the suffix of the test's name and as the case's label when a check fails.
  const char* name;
  QStringList lines;
  QStringList files;       // files made beside the .psi (relative, "/" separated)
  // The expected return of LoadPsiFile, and the value FLoaded must be left at afterwards.
  bool loads;
  QString title;
  QString picture;         // expected FBmpPath relative to the folder; "" = empty path
  QString refused;         // expected refusal text; "" = not refused
};

// Each PsiCase runs in a fresh folder, so files made for one case cannot satisfy another.
class PsiReader : public ::testing::TestWithParam<PsiCase> {};

// Builds a folder with an 8x8 picture for every listed file, writes the description beside them as
// frame.psi, then loads it. A case with no refusal text checks the title and the joined picture
// path even when loading fails: "MissingPictureNamesIt" loads false but still names dir/gone.png.
TEST_P(PsiReader, ReadsTitleAndPictureBesideTheFile) {
  const PsiCase& c = GetParam();
  const QString dir = test::NewFolder("psi");
  // Some listed files sit below a subfolder ("img/f.png", "sub/x.png"), so their folder is made
  // before the picture is written.
  for (const QString& f : c.files) {
    QDir().mkpath(QFileInfo(dir + "/" + f).absolutePath());
    WriteSkin(dir + "/" + f, 8, 8);
  }
  const QString psi = dir + "/frame.psi";
  WritePsi(psi, c.lines);

  TPhotoScapeToZFrame frame;
  QString refused;
  // The refusal text comes back through the pointer, and it must stay empty for every case that is
  // not refused.
  EXPECT_EQ(frame.LoadPsiFile(psi, &refused), c.loads);
  EXPECT_EQ(frame.FLoaded, c.loads);
  EXPECT_EQ(refused, c.refused);
  // A refused value must leave the picture path empty, so no later step can open a file outside
  // the folder.
  if (c.refused.isEmpty()) {
    EXPECT_EQ(frame.FTitle, c.title);
    EXPECT_EQ(frame.FBmpPath, dir + "/" + c.picture);
  } else {
    EXPECT_TRUE(frame.FBmpPath.isEmpty());
  }
  // The reader takes over no sizes: the user sets them.
  EXPECT_EQ(frame.FUpLeft, TPoint{});
  // Together with the corner check above: loading a description touches only the title and the
  // picture path.
  EXPECT_EQ(frame.FStretchMode, 0);
  EXPECT_TRUE(frame.FFrameBitmap.Empty());
}

// The cases show how a frame_file value is read. Keys match without case ("TITLE"), and a value
// splits at its first '=' only. The first of two duplicate keys wins. A backslash counts as a
// folder separator, and a name written in other case finds the file on disk ("IMG\\F.PNG" finds
// img/f.png). "." parts are dropped. Anything that climbs out of the folder, starts at a root,
// drive or server, or holds a ':' part is refused, and the refusal quotes the value exactly as
// written.
INSTANTIATE_TEST_SUITE_P(
    Cases, PsiReader,
    ::testing::Values(
        PsiCase{"RelativeJoin", {"title=나무", "frame_file=frame01.png"}, {"frame01.png"}, true, "나무", "frame01.png", ""},
        PsiCase{"SubFolderWithBackslash", {"frame_file=img\\f.png"}, {"img/f.png"}, true, "", "img/f.png", ""},
        PsiCase{"NameCaseOfWindows", {"frame_file=IMG\\F.PNG"}, {"img/f.png"}, true, "", "img/f.png", ""},
        PsiCase{"MissingTitleStillLoads", {"frame_type=1", "frame_file=a.png"}, {"a.png"}, true, "", "a.png", ""},
        PsiCase{"MissingPictureNamesIt", {"title=t", "frame_file=gone.png"}, {}, false, "t", "gone.png", ""},
        PsiCase{"EqualsInsideValue", {"TITLE=a=b", "frame_file=a.png"}, {"a.png"}, true, "a=b", "a.png", ""},
        PsiCase{"FirstOfDuplicateKeys", {"title=one", "title=two", "frame_file=a.png", "frame_file=b.png"},
                {"a.png", "b.png"}, true, "one", "a.png", ""},
        PsiCase{"ParentFolderRefused", {"frame_file=..\\a.png"}, {}, false, "", "", "..\\a.png"},
        PsiCase{"ParentInsideRefused", {"frame_file=img/../../a.png"}, {}, false, "", "", "img/../../a.png"},
        PsiCase{"AbsoluteRefused", {"frame_file=/etc/passwd"}, {}, false, "", "", "/etc/passwd"},
        PsiCase{"DriveRefused", {"frame_file=C:\\frames\\a.png"}, {}, false, "", "", "C:\\frames\\a.png"},
        // A part with a ':' would lead into the program's built-in files; refused
        // whether or not a file of that name lies beside the description.
        PsiCase{"ColonFolderRefused", {"frame_file=:.\\frame01.png"}, {"frame01.png"}, false, "", "", ":.\\frame01.png"},
        PsiCase{"ColonInsideRefused", {"frame_file=sub\\:\\x.png"}, {"sub/x.png"}, false, "", "", "sub\\:\\x.png"},
        PsiCase{"ColonNameRefused", {"frame_file=:frame01.png"}, {"frame01.png"}, false, "", "", ":frame01.png"},
        PsiCase{"DriveRelativeRefused", {"frame_file=c:frame01.png"}, {"frame01.png"}, false, "", "", "c:frame01.png"},
        PsiCase{"ServerShareRefused", {"frame_file=\\\\server\\share\\a.png"}, {}, false, "", "",
                "\\\\server\\share\\a.png"},
        PsiCase{"ParentAfterBackslashRefused", {"frame_file=sub\\..\\..\\a.png"}, {"a.png"}, false, "", "",
                "sub\\..\\..\\a.png"},
        PsiCase{"CurrentFolderPartsLeftOut", {"frame_file=.\\sub\\.\\x.png"}, {"sub/x.png"}, true, "", "sub/x.png",
                ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing description is an ordinary false. An oversized one throws EZantError instead, so a
// caller has to catch it rather than read a return value.
TEST(PsiReaderFile, MissingFileIsFalseAndHugeFileThrows) {
  TPhotoScapeToZFrame frame;
  EXPECT_FALSE(frame.LoadPsiFile(test::NewFolder("psi") + "/none.psi"));
  const QString big = test::NewFolder("psi") + "/big.psi";
  // 2 << 20 is 2,097,152 bytes of 'x', which the reader treats as too large to read.
  WriteBytes(big, QByteArray(2 << 20, 'x'));
  EXPECT_THROW((void)frame.LoadPsiFile(big), EZantError);  // throws: no answer to look at
}

// ---------------------------------------------------------------- guides

TEST(Guides, DefaultsOfA200x100Picture) {
  // For a 200x100 picture each corner takes half the width and half the height (100x50). The top
  // and bottom edges are 1 wide and 50 high, and the side edges are 100 wide and 1 high. Start and
  // End begin at {2,2} and {4,4}, and the title is empty.
  const TFrameSettings s = DefaultSettings(200, 100);
  EXPECT_EQ(s.Pieces[pcTopLeft], (TPoint{100, 50}));
  EXPECT_EQ(s.Pieces[pcTop], (TPoint{1, 50}));
  EXPECT_EQ(s.Pieces[pcTopRight], (TPoint{100, 50}));
  EXPECT_EQ(s.Pieces[pcLeft], (TPoint{100, 1}));
  EXPECT_EQ(s.Pieces[pcRight], (TPoint{100, 1}));
  EXPECT_EQ(s.Pieces[pcBottomLeft], (TPoint{100, 50}));
  EXPECT_EQ(s.Pieces[pcBottom], (TPoint{1, 50}));
  EXPECT_EQ(s.Pieces[pcBottomRight], (TPoint{100, 50}));
  EXPECT_EQ(s.Start, (TPoint{2, 2}));
  EXPECT_EQ(s.End, (TPoint{4, 4}));
  EXPECT_EQ(s.StretchMode, 0);
  EXPECT_TRUE(s.Title.isEmpty());
  // Odd sizes halve toward zero.
  EXPECT_EQ(DefaultSettings(201, 101).Pieces[pcTopLeft], (TPoint{100, 50}));

  // The top-left corner sits at the origin. The top edge starts at that corner's width (100) and
  // the top-right corner is pinned to the right side (200-100=100). The left edge starts below the
  // top-left corner (y=50). The bottom pieces hang from the bottom side (100-50=50).
  const TFrameGuides g = ComputeGuides(200, 100, s);
  EXPECT_EQ(g.Pieces[pcTopLeft], Rect(0, 0, 100, 50));
  EXPECT_EQ(g.Pieces[pcTop], Rect(100, 0, 101, 50));
  EXPECT_EQ(g.Pieces[pcTopRight], Rect(100, 0, 200, 50));
  EXPECT_EQ(g.Pieces[pcLeft], Rect(0, 50, 100, 51));
  EXPECT_EQ(g.Pieces[pcRight], Rect(100, 50, 200, 51));
  EXPECT_EQ(g.Pieces[pcBottomLeft], Rect(0, 50, 100, 100));
  EXPECT_EQ(g.Pieces[pcBottom], Rect(100, 50, 101, 100));
  EXPECT_EQ(g.Pieces[pcBottomRight], Rect(100, 50, 200, 100));
  // Both guide tests expect an area inset by Start on every side: 200-2=198 and 100-2=98 here, and
  // 300-10=290 and 200-12=188 below. End plays no part in it.
  EXPECT_EQ(g.PictureArea, Rect(2, 2, 198, 98));
  // With the defaults every piece lies inside the picture, so no piece is named.
  EXPECT_TRUE(PiecesOutsideSkin(200, 100, s).empty());
}

// Every piece gets a distinct size, so each rectangle below can only come from its own spin. The
// array order follows the piece indices, from pcTopLeft to pcBottomRight.
TEST(Guides, EveryRectangleFollowsItsSpins) {
  TFrameSettings s;
  s.Pieces = {TPoint{11, 12}, TPoint{13, 14}, TPoint{15, 16}, TPoint{17, 18},
              TPoint{19, 20}, TPoint{21, 22}, TPoint{23, 24}, TPoint{25, 26}};
  s.Start = {10, 12};
  s.End = {20, 24};
  const TFrameGuides g = ComputeGuides(300, 200, s);
  // The top edge starts at the top-left corner's width (11) and runs its own width of 13, to 24,
  // with its own height of 14.
  EXPECT_EQ(g.Pieces[pcTop], Rect(11, 0, 24, 14));
  EXPECT_EQ(g.Pieces[pcTopRight], Rect(285, 0, 300, 16));
  // The left edge starts below the top-left corner's height (12) and runs 18 down, to 30.
  EXPECT_EQ(g.Pieces[pcLeft], Rect(0, 12, 17, 30));
  // The right edge hangs from the top-right corner's left side.
  EXPECT_EQ(g.Pieces[pcRight], Rect(285, 16, 304, 36));
  // The bottom-left corner hangs from the bottom side, from 200-22=178 down to 200.
  EXPECT_EQ(g.Pieces[pcBottomLeft], Rect(0, 178, 21, 200));
  // The bottom edge starts at the bottom-left corner's width (21) and reaches 21+23=44, from
  // 200-24=176 down.
  EXPECT_EQ(g.Pieces[pcBottom], Rect(21, 176, 44, 200));
  // The bottom-right corner is pinned to the bottom-right of the picture: 300-25=275 and
  // 200-26=174.
  EXPECT_EQ(g.Pieces[pcBottomRight], Rect(275, 174, 300, 200));
  EXPECT_EQ(g.PictureArea, Rect(10, 12, 290, 188));
  // ... so a right edge wider than the corner above it reaches past the skin.
  EXPECT_EQ(PiecesOutsideSkin(300, 200, s), std::vector<int>{pcRight});
}

// The result lists only pieces with a width that extend past the picture, and it lists them in
// piece-index order.
TEST(Guides, PiecesOutsideTheSkinAreNamed) {
  TFrameSettings s = DefaultSettings(200, 100);
  s.Pieces[pcTop] = {150, 50};      // 100 + 150 > 200
  s.Pieces[pcLeft] = {100, 60};     // 50 + 60 > 100
  s.Pieces[pcBottomRight] = {0, 500};  // no width: cuts nothing, so it cannot miss
  EXPECT_EQ(PiecesOutsideSkin(200, 100, s), (std::vector<int>{pcTop, pcLeft}));
  // A 300-wide top-left corner is itself too wide. It also pushes the top edge to start at 300,
  // while the left edge, which now starts at a height of 10, fits.
  s.Pieces[pcTopLeft] = {300, 10};
  EXPECT_EQ(PiecesOutsideSkin(200, 100, s), (std::vector<int>{pcTopLeft, pcTop}));  // left now 10..70
  // Piece names are the Korean labels the window shows.
  EXPECT_EQ(PieceName(pcLeft), QStringLiteral("중앙좌측"));
}

// PieceAt checks the pieces in index order and returns the first one that holds the point, or -1
// if none does. Right and bottom edges are excluded: {3,10} misses the top-left corner (its bottom
// is 10) and falls in the left edge, {10,3} falls in nothing, and neither does {3,30}.
TEST(Guides, PointInTwoPiecesReportsTheFirstAndEdgesAreExclusive) {
  std::array<TRect, kPieceCount> pieces{};
  pieces[pcTopLeft] = Rect(0, 0, 10, 10);
  pieces[pcLeft] = Rect(0, 5, 10, 30);
  EXPECT_EQ(PieceAt(pieces, {3, 7}), pcTopLeft);
  EXPECT_EQ(PieceAt(pieces, {3, 10}), pcLeft);
  EXPECT_EQ(PieceAt(pieces, {10, 3}), -1);
  EXPECT_EQ(PieceAt(pieces, {3, 30}), -1);
}

// ---------------------------------------------------------------- routines

TEST(Routines, DateTimeNamesDropLeadingZerosOfTheDateOnly) {
  // The year, month and day are written without padding (2009-3-5 gives "200935"). The time keeps
  // two digits each for hours, minutes and seconds and three for milliseconds (14:07:09.045 gives
  // "140709045"), with an underscore between date and time.
  EXPECT_EQ(MakeDateTimeName(".ztframe", QDateTime(QDate(2009, 3, 5), QTime(14, 7, 9, 45))),
            QStringLiteral("200935_140709045.ztframe"));
  EXPECT_EQ(MakeDateTimeName(".ztframe", QDateTime(QDate(2009, 12, 12), QTime(10, 5, 3, 7))),
            QStringLiteral("20091212_100503007.ztframe"));
}

// Because the date is unpadded, two dates can give the same name. Each existing file pushes the
// next path to a further suffix: none, then "_2", then "_3".
TEST(Routines, DateTimeNamesThatSpellTheSameNeverReplaceAFrame) {
  const QString dir = test::NewFolder("names") + "/";
  const QTime t(10, 0, 0, 0);
  // 12 January and 2 November spell the same digits.
  const QString first = MakeUniqueDateTimePath(dir, ".ztframe", QDateTime(QDate(2009, 1, 12), t));
  EXPECT_EQ(first, dir + "2009112_100000000.ztframe");
  WriteBytes(first, "x");
  // 2 November spells "2009112" just as 12 January did, so it gets "_2" instead of replacing the
  // first file.
  const QString second = MakeUniqueDateTimePath(dir, ".ztframe", QDateTime(QDate(2009, 11, 2), t));
  EXPECT_EQ(second, dir + "2009112_100000000_2.ztframe");
  WriteBytes(second, "x");
  EXPECT_EQ(MakeUniqueDateTimePath(dir, ".ztframe", QDateTime(QDate(2009, 11, 2), t)),
            dir + "2009112_100000000_3.ztframe");
}

// The extension list is ';'-separated and an empty entry adds nothing. Only files count, so the
// folder "folder.ini" is left out, and so is "noext". The list is replaced rather than added to,
// which is why "stale" disappears.
TEST(Routines, FindFilesMatchesTheExtensionWithoutCase) {
  const QString dir = test::NewFolder("find");
  for (const char* name : {"Skin.INI", "skin.ini", "skin.ini.bak", "other.bmp", "noext", "b.Ini"})
    WriteBytes(dir + "/" + name, "x");
  QDir(dir).mkdir("folder.ini");
  QStringList list{"stale"};
  FindFiles(list, dir, ".ini;");
  list.sort();
  EXPECT_EQ(list, (QStringList{dir + "/Skin.INI", dir + "/b.Ini", dir + "/skin.ini"}));
  // The extension is what follows the last dot.
  FindFiles(list, dir + "/", ".BMP;.bak");
  EXPECT_EQ(list, (QStringList{dir + "/other.bmp", dir + "/skin.ini.bak"}));
}

// The three outcomes of LoadPictureToBitmap32. A missing file returns false and leaves the target
// as it was. An undecodable file throws and empties the target. A decoded picture replaces it.
TEST(Routines, LoadPictureToBitmap32) {
  const QString dir = test::NewFolder("load");
  TBitmap32 b(3, 3);
  EXPECT_FALSE(LoadPictureToBitmap32(dir + "/missing.png", b));
  EXPECT_EQ(b.Width(), 3);  // untouched

  WriteBytes(dir + "/junk.jpg", "not a picture at all");
  EXPECT_THROW((void)LoadPictureToBitmap32(dir + "/junk.jpg", b), EZantError);
  EXPECT_TRUE(b.Empty());

  TBitmap32 translucent(4, 2);
  translucent.Clear(Color32(10, 20, 30, 0));
  ASSERT_TRUE(SavePicture(translucent, dir + "/alpha.png", TSaveOptions{80, 0, 0, true}));
  ASSERT_TRUE(LoadPictureToBitmap32(dir + "/alpha.png", b));
  EXPECT_EQ(b.Width(), 4);
  // The saved alpha of 0 comes back as 255 while the colour stays, so a translucent skin loads
  // fully opaque.
  EXPECT_EQ(b.Pixel(1, 1), Color32(10, 20, 30, 255));
}

// A picture with no memory to read it into stays a shortage up to whoever tells the
// user: a text frame's picture, the skin a frame draws from its file, a new frame's skin.
// Told as a general error it was taken for a damaged file.
struct ShortageCase {
  // The name is what PrintTo prints and, with spaces made underscores, the case's test name.
  const char* name;
  std::function<void(const QString& skinFile)> read;
};
void PrintTo(const ShortageCase& c, std::ostream* out) { *out << c.name; }
class PictureShortage : public ::testing::TestWithParam<ShortageCase> {};
// Blocks are refused only while the read runs, and refusal is turned off after the catch whether
// or not anything was thrown. If nothing throws, the failure kind stays None and the first
// expectation fails.
TEST_P(PictureShortage, IsNeverCalledDamage) {
  const QString skin = test::NewFolder("short") + "/skin.bmp";
  WriteSkin(skin, 200, 150);
  // Per the save cases below, 1 refuses each picture-sized block and 0 allows them again.
  RefuseLargeBlock(1);
  TLoadFailure kind = TLoadFailure::None;
  QString told;
  try {
    GetParam().read(skin);
  } catch (const std::exception& e) {
    // Both the failure kind and the user's text come from the same exception, so a shortage
    // classified correctly but told in other words still fails.
    kind = LoadFailureOf(e);
    told = UserErrorText(e);
  }
  RefuseLargeBlock(0);
  EXPECT_EQ(kind, TLoadFailure::NoMemory) << told.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("메모리가 부족"))) << told.toStdString();
}
INSTANTIATE_TEST_SUITE_P(Cases, PictureShortage, ::testing::Values(
  ShortageCase{"text frame", [](const QString& skin) {
    // The text-frame data is four int32 values followed by the whole skin file as one block, so
    // decoding that block is what needs the refused memory.
    TByteWriter w;
    for (const int32_t v : {1, 2, 30, 40}) w.WriteInt32(v);
    w.WriteBlock(ReadBytes(skin));
    CQelImage().LoadQtxtData(w.Data());
  }},
  ShortageCase{"frame skin file", [](const QString& skin) {
    TPhotoWorksToZFrame frame;
    // FLoaded and FBmpPath are set by hand, so MakeFrame reads the skin straight from the file
    // without any description being loaded.
    frame.FLoaded = true;
    frame.FBmpPath = skin;
    TBitmap32 out;
    (void)frame.MakeFrame(out, 100, 80);
  }},
  ShortageCase{"new frame skin", [](const QString& skin) {
    TBitmap32 out;
    (void)LoadPictureToBitmap32(skin, out);
  }}),
  [](const ::testing::TestParamInfo<ShortageCase>& info) {
    // Spaces become underscores because a parameter name used in a test name may hold only
    // letters, digits and underscores.
    return QString::fromLatin1(info.param.name).replace(' ', '_').toStdString();
  });

struct ZoomCase {
  // kind 0 zooms in, 1 returns to 1.0, 2 zooms out and 3 fits the picture into the view.
  int kind;
  double current;
  int pictureW, pictureH;
  double expected;
};
class Zooming : public ::testing::TestWithParam<ZoomCase> {};
TEST_P(Zooming, InOutOneAndFit) {
  const ZoomCase& c = GetParam();
  // The view is 646x567. Fitting leaves a 20-pixel margin, which is where the cases' 626 and 547
  // come from.
  EXPECT_NEAR(ZoomScale(c.kind, c.current, 646, 567, c.pictureW, c.pictureH), c.expected, 1e-9);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, Zooming,
    ::testing::Values(ZoomCase{0, 1.0, 10, 10, 1.1}, ZoomCase{0, 5.0, 10, 10, 5.0}, ZoomCase{1, 3.0, 10, 10, 1.0},
                      ZoomCase{2, 1.0, 10, 10, 0.9}, ZoomCase{2, 0.2, 10, 10, 0.2},
                      // a small picture fits by a whole multiple: 626/300 and 547/200 round to 2 and 3
                      ZoomCase{3, 1.0, 300, 200, 2.0},
                      // a large one by the fraction, where a whole multiple would be 0
                      ZoomCase{3, 1.0, 2000, 1500, 626.0 / 2000},
                      // 626/700 would round to 1 and overflow the view
                      ZoomCase{3, 1.0, 700, 100, 626.0 / 700}));

// ---------------------------------------------------------------- document

TEST(Document, SavedFrameReadsBackFieldForField) {
  // A frame saved from the document is read three ways: by the test's own byte walk, by the
  // PhotoWorks loader and by reopening it as a document. All three must agree with the settings
  // that were set.
  const QString dir = test::NewFolder("doc");
  WriteSkin(dir + "/skin.png", 60, 40);
  TFrameDocument doc;
  QString error;
  ASSERT_TRUE(doc.OpenPicture(dir + "/skin.png", &error)) << error.toStdString();
  // Opening a picture resets the settings to the defaults for its size, here 60x40.
  EXPECT_EQ(doc.Settings(), DefaultSettings(60, 40));
  TFrameSettings s;
  s.Title = QStringLiteral("봄 액자");
  s.Pieces = {TPoint{10, 11}, TPoint{3, 9}, TPoint{12, 13}, TPoint{8, 4},
              TPoint{9, 5}, TPoint{14, 15}, TPoint{2, 7}, TPoint{16, 17}};
  s.Start = {5, 6};
  s.End = {10, 12};
  s.StretchMode = 1;
  doc.SetSettings(s);
  const QString file = dir + "/out.ztframe";
  ASSERT_TRUE(doc.SaveFrameFile(file));
  // No temporary skin picture is left anywhere.
  EXPECT_TRUE(QDir(TempFolder()).entryList({"*.bmp"}, QDir::Files).isEmpty());
  EXPECT_TRUE(QDir(dir).entryList({"*.bmp"}, QDir::Files).isEmpty());

  // The byte walk reads the layout independently of the writer. WholeFile confirms that every byte
  // was accounted for.
  const FrameFields f = WalkFrameFile(ReadBytes(file));
  ASSERT_TRUE(f.WholeFile);
  // The title is stored in CP949, and pieces, Start (DrawPt) and End (ExtraSpace) are stored as "w
  // h" text.
  EXPECT_EQ(f.Title, ToCp949(s.Title));
  EXPECT_EQ(f.Direction, 0);
  EXPECT_EQ(f.Pieces[0], "10 11");
  EXPECT_EQ(f.Pieces[4], "9 5");
  EXPECT_EQ(f.Pieces[7], "16 17");
  EXPECT_EQ(f.StretchMode, 1);
  EXPECT_EQ(f.DrawPt, "5 6");
  EXPECT_EQ(f.ExtraSpace, "10 12");
  const QImage thumb = QImage::fromData(f.Jpeg, "JPG");
  // The file carries a 130x100 JPEG thumbnail whatever the skin size, next to the full skin stored
  // as a BMP.
  EXPECT_EQ(thumb.size(), QSize(130, 100));
  const QImage skin = QImage::fromData(f.Bmp, "BMP");
  ASSERT_EQ(skin.size(), QSize(60, 40));
  const TBitmap32 pattern = PatternSkin(60, 40);
  for (QPoint p : {QPoint(0, 0), QPoint(59, 0), QPoint(31, 17), QPoint(59, 39)})
    EXPECT_EQ(skin.pixel(p) | 0xFF000000u, pattern.Pixel(p.x(), p.y()));

  // The PhotoWorks loader keeps each piece in its own field, so each one is matched to the index
  // the document used.
  TPhotoWorksToZFrame back;
  ASSERT_TRUE(back.LoadFromZTFrame(file));
  EXPECT_EQ(back.FTitle, s.Title);
  EXPECT_EQ(back.FUpLeft, s.Pieces[pcTopLeft]);
  EXPECT_EQ(back.FUpMid, s.Pieces[pcTop]);
  EXPECT_EQ(back.FUpRight, s.Pieces[pcTopRight]);
  EXPECT_EQ(back.FCtLeft, s.Pieces[pcLeft]);
  EXPECT_EQ(back.FCtRight, s.Pieces[pcRight]);
  EXPECT_EQ(back.FBtLeft, s.Pieces[pcBottomLeft]);
  EXPECT_EQ(back.FBtMid, s.Pieces[pcBottom]);
  EXPECT_EQ(back.FBtRight, s.Pieces[pcBottomRight]);
  EXPECT_EQ(back.FPicDrawPt, s.Start);
  EXPECT_EQ(back.FExtraSpace, s.End);
  EXPECT_EQ(back.FStretchMode, 1);
  EXPECT_EQ(back.FDirection, 0);

  TFrameDocument reopened;
  ASSERT_TRUE(reopened.OpenZTFrame(file, &error));
  EXPECT_EQ(reopened.Settings(), s);
  EXPECT_EQ(reopened.Skin().Pixel(31, 17), pattern.Pixel(31, 17));
}

// The PhotoWorks description names its skin as a .bmp beside it. Until that file exists, opening
// fails with its path in the message and the document stays empty.
TEST(Document, OpensPhotoWorksFramesWithEveryValue) {
  const QString dir = test::NewFolder("doc");
  WritePhotoWorksIni(dir + "/wood.ini", QStringLiteral("나무"));
  TFrameDocument doc;
  QString error;
  EXPECT_FALSE(doc.OpenPhotoWorks(dir + "/wood.ini", &error));
  EXPECT_EQ(error, dir + "/wood.bmp 파일이 없습니다.");
  EXPECT_TRUE(doc.Empty());

  WriteSkin(dir + "/wood.bmp", 50, 50);
  ASSERT_TRUE(doc.OpenPhotoWorks(dir + "/wood.ini", &error));
  EXPECT_EQ(doc.Skin().Width(), 50);
  EXPECT_EQ(doc.Settings().Title, QStringLiteral("나무"));
  // These values come from the fixture's description, and StretchMode 1 is carried over too.
  EXPECT_EQ(doc.Settings().Pieces[pcTop], (TPoint{10, 20}));
  EXPECT_EQ(doc.Settings().Pieces[pcLeft], (TPoint{20, 10}));
  EXPECT_EQ(doc.Settings().Start, (TPoint{20, 20}));
  EXPECT_EQ(doc.Settings().End, (TPoint{40, 40}));
  EXPECT_EQ(doc.Settings().StretchMode, 1);
}

// The document already holds a picture before each failing open, so the checks show that a failure
// empties it rather than keeping the previous frame.
TEST(Document, FailedOpeningsSayWhyAndLeaveTheDocumentEmpty) {
  const QString dir = test::NewFolder("doc");
  WriteSkin(dir + "/skin.png", 20, 20);
  TFrameDocument doc;
  QString error;
  ASSERT_TRUE(doc.OpenPicture(dir + "/skin.png", &error));

  WriteBytes(dir + "/bad.ztframe", QByteArray::fromHex("05000000414243"));  // cut short
  EXPECT_FALSE(doc.OpenZTFrame(dir + "/bad.ztframe", &error));
  EXPECT_TRUE(error.startsWith(QStringLiteral("파일을 열 수 없습니다.\n") + dir + "/bad.ztframe"));
  EXPECT_TRUE(doc.Empty());
  // The settings return to their default-constructed value, not to the defaults for the old
  // picture.
  EXPECT_EQ(doc.Settings(), TFrameSettings{});

  WritePsi(dir + "/out.psi", {"title=x", "frame_file=..\\skin.png"});
  // The refusal text from the description reader reaches the error unchanged, as its last part.
  EXPECT_FALSE(doc.OpenPhotoScape(dir + "/out.psi", &error));
  EXPECT_TRUE(error.endsWith("..\\skin.png")) << error.toStdString();
  WritePsi(dir + "/ok.psi", {"title=봄", "frame_file=skin.png"});
  ASSERT_TRUE(doc.OpenPhotoScape(dir + "/ok.psi", &error));
  EXPECT_EQ(doc.Settings().Title, QStringLiteral("봄"));
  // A PhotoScape frame opens with zero-sized pieces, because the reader sets no sizes.
  EXPECT_EQ(doc.Settings().Pieces[pcTopLeft], TPoint{});

  // A photo cut short opens as far as it decodes, marked damaged for the window's warning;
  // a caller that takes no damaged picture (the folder conversion) has it refused.
  ASSERT_TRUE(SavePicture(PatternSkin(64, 64), dir + "/whole.jpg", TSaveOptions{95}));
  const QByteArray jpeg = ReadBytes(dir + "/whole.jpg");
  // Keeping two thirds of the JPEG's bytes leaves a file that still decodes at its full 64x64 size
  // but is incomplete.
  WriteBytes(dir + "/cut.jpg", jpeg.left(jpeg.size() * 2 / 3));
  EXPECT_FALSE(doc.SkinDamaged());
  ASSERT_TRUE(doc.OpenPicture(dir + "/cut.jpg", &error));
  EXPECT_TRUE(doc.SkinDamaged());
  EXPECT_EQ(doc.Skin().Width(), 64);
  EXPECT_EQ(doc.Skin().Height(), 64);
  // Opening a whole picture afterwards clears the damaged mark, so the mark always describes the
  // current skin.
  ASSERT_TRUE(doc.OpenPicture(dir + "/whole.jpg", &error));
  EXPECT_FALSE(doc.SkinDamaged());
  TBitmap32 cut(2, 2);
  // The loader used by the folder conversion throws a damaged picture as EPictureDamaged and
  // empties its target.
  EXPECT_THROW((void)LoadPictureToBitmap32(dir + "/cut.jpg", cut), EPictureDamaged);
  EXPECT_TRUE(cut.Empty());

  WriteBytes(dir + "/junk.png", "junk");
  EXPECT_FALSE(doc.OpenPicture(dir + "/junk.png", &error));
  EXPECT_TRUE(doc.Empty());
  // Saving an empty document fails without creating the file.
  EXPECT_FALSE(doc.SaveFrameFile(dir + "/never.ztframe"));
  EXPECT_FALSE(QFileInfo::exists(dir + "/never.ztframe"));
}

// Frame files of the suite and of the other programs that are cut short or are not what
// their name says: the message names the file and says the cause in Korean.
TEST(Document, BrokenFramesAreSaidInKorean) {
  // A cut file, a JPEG and an INI text are each saved under a .ztframe name, and all three must be
  // told with the same damaged-frame cause.
  const QString dir = test::NewFolder("doc");
  WriteBytes(dir + "/cut.ztframe", QByteArray::fromHex("05000000414243"));
  WriteSkin(dir + "/photo.jpg", 20, 20);
  WriteBytes(dir + "/photo.ztframe", ReadBytes(dir + "/photo.jpg"));
  WriteBytes(dir + "/frame.ztframe", "[Frame]\r\nUpLeft=10 10\r\n");
  WriteBytes(dir + "/huge.psi", "title=x\r\nframe_file=skin.png\r\n" + QByteArray(1 << 20, ' '));
  const QString damaged = QStringLiteral("액자 파일이 잘렸거나 손상되었습니다.");
  const struct {
    const char* file;
    // The opener is a member-function pointer and is called through .* on a fresh document.
    bool (TFrameDocument::*open)(const QString&, QString*);
    QString cause;
  } cases[] = {
      {"cut.ztframe", &TFrameDocument::OpenZTFrame, damaged},
      {"photo.ztframe", &TFrameDocument::OpenZTFrame, damaged},
      {"frame.ztframe", &TFrameDocument::OpenZTFrame, damaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const QString path = dir + '/' + c.file;
    TFrameDocument doc;
    QString error;
    EXPECT_FALSE((doc.*c.open)(path, &error));
    // The message is the heading, the path on its own line, and the cause in parentheses, with no
    // other text.
    EXPECT_EQ(error, QStringLiteral("파일을 열 수 없습니다.\n") + path + "\n(" + c.cause + ')');
    // The path is excluded from the check, so only the words the message adds around it must avoid
    // library wording.
    EXPECT_TRUE(test::HasNoLibraryWords(error, {path})) << error.toStdString();
    EXPECT_TRUE(doc.Empty());
  }
  // A file the disk would not give names itself in its cause: the name is shown once.
  TFrameDocument doc;
  QString error;
  EXPECT_FALSE(doc.OpenPhotoScape(dir + "/huge.psi", &error));
  // Here the cause already ends with the path in parentheses, so the path does not get a separate
  // line.
  EXPECT_EQ(error, QStringLiteral("파일을 열 수 없습니다.\n파일이 너무 커서 열지 않았습니다. (") + dir + "/huge.psi)");
}

// SetSettings clamps each value to what the controls allow. A negative width becomes 0, 9000
// becomes kMaxFrameValue, and a StretchMode of 7 becomes 1.
TEST(Document, ValuesBeyondTheControlsAreClamped) {
  TFrameDocument doc;
  TFrameSettings s;
  s.Pieces[pcTop] = {-5, 9000};
  s.StretchMode = 7;
  doc.SetSettings(s);
  EXPECT_EQ(doc.Settings().Pieces[pcTop], (TPoint{0, kMaxFrameValue}));
  EXPECT_EQ(doc.Settings().StretchMode, 1);
}

// ---------------------------------------------------------------- folder conversion

TEST(FolderConversion, ConvertsWhatHasASkinAndCountsTheRest) {
  const QString src = test::NewFolder("pw"), dst = test::NewFolder("out");
  WritePhotoWorksIni(src + "/a.ini", "a");
  WriteSkin(src + "/a.bmp", 50, 50);
  WritePhotoWorksIni(src + "/b.ini", "b");
  WritePhotoWorksIni(src + "/C.INI", "c");
  WriteSkin(src + "/C.bmp", 50, 50);
  QStringList inis;
  FindFiles(inis, src, ".ini;");
  ASSERT_EQ(inis.size(), 3);
  EXPECT_EQ(inis, (QStringList{src + "/a.ini", src + "/b.ini", src + "/C.INI"}));  // by name, case aside

  std::vector<std::pair<int, int>> calls;
  // The callback receives (done, total) and returns true to go on. The last call reports 3 of 3,
  // so the description that failed is still counted as done.
  TConversionResult r = ConvertPhotoWorksFrames(inis, dst, false, [&calls](int done, int total) {
    calls.emplace_back(done, total);
    return true;
  });
  EXPECT_EQ(r.Converted, 2);
  EXPECT_EQ(r.Failed, 1);
  EXPECT_EQ(r.Skipped, 0);
  // b.ini has no skin beside it, so it fails and is the only one listed.
  EXPECT_EQ(r.FailedFiles, QStringList{src + "/b.ini"});
  // Each output takes its description's base name ("C.INI" gives "C.ztframe"). The listing sorts
  // by case, which puts "C" before "a".
  EXPECT_EQ(QDir(dst).entryList(QDir::Files, QDir::Name), (QStringList{"C.ztframe", "a.ztframe"}));
  EXPECT_EQ(calls.back(), std::make_pair(3, 3));
  TPhotoWorksToZFrame c;
  ASSERT_TRUE(c.LoadFromZTFrame(dst + "/C.ztframe"));
  EXPECT_EQ(c.FTitle, "c");
  EXPECT_EQ(c.FFrameBitmap.Width(), 50);
  EXPECT_EQ(c.FStretchMode, 1);

  // Existing frames are kept unless replacing was chosen.
  WriteBytes(dst + "/a.ztframe", "mine");
  // ExistingConversions returns the descriptions whose output file already exists, even when that
  // file is not a frame.
  EXPECT_EQ(ExistingConversions(inis, dst), (QStringList{src + "/a.ini", src + "/C.INI"}));
  // Without replacing, both existing outputs count as skipped and "mine" stays. b.ini has no skin,
  // so it fails again.
  r = ConvertPhotoWorksFrames(inis, dst, false);
  EXPECT_EQ(r.Converted, 0);
  EXPECT_EQ(r.Skipped, 2);
  EXPECT_EQ(ReadBytes(dst + "/a.ztframe"), "mine");
  r = ConvertPhotoWorksFrames(inis, dst, true);
  EXPECT_EQ(r.Converted, 2);
  EXPECT_NE(ReadBytes(dst + "/a.ztframe"), "mine");
}

// A skin that cannot be read fails its frame and leaves no output. A callback that returns false
// ends the run early.
TEST(FolderConversion, AnUnreadableSkinFailsAndStoppingEndsEarly) {
  const QString src = test::NewFolder("pw"), dst = test::NewFolder("out");
  WritePhotoWorksIni(src + "/a.ini", "a");
  WriteBytes(src + "/a.bmp", "not a bitmap");
  WritePhotoWorksIni(src + "/b.ini", "b");
  WriteSkin(src + "/b.bmp", 30, 30);
  const QStringList inis{src + "/a.ini", src + "/b.ini"};
  TConversionResult r = ConvertPhotoWorksFrames(inis, dst, true);
  EXPECT_EQ(r.Converted, 1);
  EXPECT_EQ(r.Failed, 1);
  EXPECT_FALSE(QFileInfo::exists(dst + "/a.ztframe"));
  // The callback returns false once one frame is done, so exactly one frame is counted, whichever
  // way it turned out.
  r = ConvertPhotoWorksFrames(inis, test::NewFolder("out"), true, [](int done, int) { return done < 1; });
  EXPECT_EQ(r.Converted + r.Failed + r.Skipped, 1);
}

// A frame that cannot be written says why, as every save does, whether saved from the
// window or converted from a folder: a full disk, a read-only disk, a missing folder, a
// memory shortage. Nothing is left in the folder.
struct SaveWhyCase {
  const char* name;
  const char* disk;  // tmpfs options, or nullptr for a folder of the test's own
  bool readOnly;     // the disk is made read-only before the save
  bool shortage;     // every picture-sized block is refused
  const char* target;  // below the folder, "" for the folder itself
  const char* cause;   // what the reason begins with
};
void PrintTo(const SaveWhyCase& c, std::ostream* out) { *out << c.name; }
class FrameSaveSaysWhy : public ::testing::TestWithParam<SaveWhyCase> {};
// body saves the same frame twice, once from the document and once through the folder conversion,
// into the same target. It collects every broken rule as text, so an empty string means the case
// passed.
TEST_P(FrameSaveSaysWhy, FromTheWindowAndTheFolderConversion) {
  const SaveWhyCase& c = GetParam();
  const QString src = test::NewFolder("pw");
  WritePhotoWorksIni(src + "/wood.ini", "wood");
  WriteSkin(src + "/wood.bmp", 200, 150);  // 90 KB: more than the full disk holds
  TFrameDocument doc;
  QString error;
  ASSERT_TRUE(doc.OpenPhotoWorks(src + "/wood.ini", &error)) << error.toStdString();
  const QString cause = QString::fromUtf8(c.cause);
  const auto body = [&](const QString& dir) {
    test::TFindings f;
    // Remounting read-only needs the disk to be a mount point of its own. If it cannot be done,
    // the case fails with that text instead of testing a writable disk.
    if (c.readOnly && ::mount(nullptr, QFile::encodeName(dir).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      return QStringLiteral("the disk could not be made read-only");
    // An empty target means the folder itself. "no/such" names a folder that does not exist.
    const QString target = *c.target ? dir + "/" + QString::fromUtf8(c.target) : dir;
    const QString file = target + "/wood.ztframe";
    if (c.shortage) RefuseLargeBlock(1);
    QString why;
    const bool saved = doc.SaveFrameFile(file, &why);
    // Refusal is set again before the conversion and turned off only after it, so both writers
    // meet the shortage.
    if (c.shortage) RefuseLargeBlock(1);
    const TConversionResult r = ConvertPhotoWorksFrames({src + "/wood.ini"}, target, true);
    RefuseLargeBlock(0);
    f.Check(!saved, "the frame was saved");
    f.Check(why.startsWith(cause), "the save said: " + why);
    // The conversion must fail exactly the one frame and give exactly one reason.
    f.Check(r.Failed == 1 && r.FailedReasons.size() == 1, "the conversion failed no frame");
    const QString converted = r.FailedReasons.value(0);
    f.Check(converted.startsWith(cause), "the conversion said: " + converted);
    f.Check(test::HasNoLibraryWords(why, {file}) && test::HasNoLibraryWords(converted, {file}), "English words: " + why);
    // Hidden files are included, so a leftover temporary file also counts as something left
    // behind.
    f.Check(QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty() &&
                !QFileInfo::exists(file),
            "a file was left");
    return f.Text;
  };
  // Cases without disk options run in a folder of the test's own. The others run on a small
  // temporary disk, and the test is skipped when no such disk can be mounted.
  if (!c.disk) {
    EXPECT_EQ(body(test::NewFolder("save")), QString());
    return;
  }
  const auto found = test::OnTinyDisk(c.disk, body);
  if (!found) GTEST_SKIP() << test::kNoDisk;
  EXPECT_EQ(*found, QString());
}
// The 64k disk cannot hold the 90 KB skin. The same size is used again and made read-only, the
// missing folder needs no disk of its own, and the shortage is caused by refusing memory rather
// than by the disk.
INSTANTIATE_TEST_SUITE_P(Cases, FrameSaveSaysWhy, ::testing::Values(
  SaveWhyCase{"full disk", "size=64k", false, false, "", "디스크 공간이 부족합니다."},
  SaveWhyCase{"read-only disk", "size=64k", true, false, "", "읽기 전용 디스크라서 쓸 수 없습니다."},
  SaveWhyCase{"missing folder", nullptr, false, false, "no/such", "저장할 폴더가 없습니다."},
  SaveWhyCase{"shortage", nullptr, false, true, "", "메모리가 부족"}));

}  // namespace
