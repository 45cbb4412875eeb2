// Frame files: the bytes on disk are checked with a reader of the test's own, so a
// change in the writer cannot hide behind the production reader.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "Cp949.h"
#include "Errors.h"
#include "IniFile.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "uPhotoWorksToZFrame.h"

using namespace zant;

namespace {

// The test's own walk over the frame file layout.
class FieldWalker {
 public:
  // Starts at position 0 of the given bytes; every read moves the position forward.
  explicit FieldWalker(const QByteArray& data) : FData(data) {}
  // Reads four bytes as a little-endian signed integer. For example, the bytes F9 FF FF FF give
  // 0xFFFFFFF9, which is -7, the sample's direction. If fewer than four bytes remain, it records a
  // test failure and returns 0 without moving.
  int32_t Int() {
    EXPECT_LE(FPos + 4, FData.size());
    if (FPos + 4 > FData.size()) return 0;
    const auto* p = reinterpret_cast<const uint8_t*>(FData.constData() + FPos);
    FPos += 4;
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
  }
  // Reads one block: a count from Int, then that many bytes. A zero count, a negative count or a
  // count running past the data gives an empty array. The position is then left just after the
  // count, and only the last two cases also record a failure.
  QByteArray Counted() {
    const int32_t n = Int();
    EXPECT_GE(n, 0);
    EXPECT_LE(FPos + n, FData.size());
    if (n <= 0 || FPos + n > FData.size()) return {};
    const QByteArray out = FData.mid(FPos, n);
    FPos += n;
    return out;
  }
  // Lets a test prove the writer left no bytes after the last field.
  bool AtEnd() const { return FPos == FData.size(); }
  // SampleFile uses this to find where the thumbnail and skin blocks begin.
  int Position() const { return FPos; }

 private:
  QByteArray FData;
  int FPos = 0;
};

// A skin whose every pixel is distinct, so a round trip shows any change.
TBitmap32 PatternSkin(int w, int h) {
  // Red is x*4 and green is y*4. For x and y below 64 the pair never repeats, so each pixel of the
  // 60 x 60 sample differs from every other.
  TBitmap32 skin(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) skin.SetPixel(x, y, Color32(uint8_t(x * 4), uint8_t(y * 4), uint8_t(x + y)));
  return skin;
}

// Every field is set away from its default, so a field that is dropped or swapped shows up. The
// direction and two points are negative to exercise the sign, and the Hangul title exercises CP949
// text.
TPhotoWorksToZFrame SampleFrame() {
  TPhotoWorksToZFrame f;
  f.FFrameBitmap = PatternSkin(60, 60);
  f.FLoaded = true;
  f.FTitle = QString::fromUtf8("봄날 액자");
  f.FDirection = -7;
  f.FUpLeft = {20, 20};
  f.FUpMid = {20, 20};
  f.FUpRight = {20, 20};
  f.FCtLeft = {20, 20};
  f.FCtRight = {20, -20};
  f.FBtLeft = {20, 20};
  f.FBtMid = {20, 20};
  f.FBtRight = {-3, 4};
  f.FStretchMode = 1;
  f.FPicDrawPt = {20, 20};
  f.FExtraSpace = {40, 40};
  return f;
}

// Compares only the text and number fields; the tests compare the thumbnail and skin pictures on
// their own.
void ExpectSameFields(const TPhotoWorksToZFrame& a, const TPhotoWorksToZFrame& b) {
  EXPECT_EQ(a.FTitle, b.FTitle);
  EXPECT_EQ(a.FDirection, b.FDirection);
  EXPECT_EQ(a.FUpLeft, b.FUpLeft);
  EXPECT_EQ(a.FUpMid, b.FUpMid);
  EXPECT_EQ(a.FUpRight, b.FUpRight);
  EXPECT_EQ(a.FCtLeft, b.FCtLeft);
  EXPECT_EQ(a.FCtRight, b.FCtRight);
  EXPECT_EQ(a.FBtLeft, b.FBtLeft);
  EXPECT_EQ(a.FBtMid, b.FBtMid);
  EXPECT_EQ(a.FBtRight, b.FBtRight);
  EXPECT_EQ(a.FStretchMode, b.FStretchMode);
  EXPECT_EQ(a.FPicDrawPt, b.FPicDrawPt);
  EXPECT_EQ(a.FExtraSpace, b.FExtraSpace);
}

}  // namespace

// The expected layout, in order: title, thumbnail JPEG and skin BMP as counted blocks, the
// direction as a bare integer, eight points as counted text, the stretch mode as an integer, then
// two more points. AtEnd proves nothing follows.
TEST(FrameFile, WritesTheFieldsInOrderAsWholeFiles) {
  TPhotoWorksToZFrame frame = SampleFrame();
  const QString path = test::NewFolder() + "/spring.ztframe";
  ASSERT_TRUE(frame.SaveToZTFrameFile(path));

  FieldWalker w(test::ReadBytes(path));
  EXPECT_EQ(w.Counted(), ToCp949(QString::fromUtf8("봄날 액자")));
  const QByteArray jpeg = w.Counted();
  ASSERT_GE(jpeg.size(), 4);
  EXPECT_TRUE(jpeg.startsWith("\xFF\xD8") && jpeg.endsWith("\xFF\xD9"));
  TBitmap32 thumb;
  ASSERT_TRUE(LoadPictureFromMemory(jpeg, thumb).Ok);
  EXPECT_EQ(thumb.Width(), 130);
  EXPECT_EQ(thumb.Height(), 100);
  const QByteArray bmp = w.Counted();
  ASSERT_GE(bmp.size(), 54);
  EXPECT_TRUE(bmp.startsWith("BM"));
  // Bytes 2 to 5 of a BMP hold its file size, read here little-endian through a second walker.
  FieldWalker bmpHeader(bmp.mid(2, 4));
  EXPECT_EQ(bmpHeader.Int(), bmp.size());  // the BMP's own file size: the block is the whole file
  EXPECT_EQ(w.Int(), -7);
  // These are UpLeft, UpMid, UpRight, CtLeft, CtRight, BtLeft, BtMid and BtRight, in SampleFrame's
  // values.
  for (const char* text : {"20 20", "20 20", "20 20", "20 20", "20 -20", "20 20", "20 20", "-3 4"})
    EXPECT_EQ(w.Counted(), QByteArray(text));
  EXPECT_EQ(w.Int(), 1);
  EXPECT_EQ(w.Counted(), QByteArray("20 20"));
  EXPECT_EQ(w.Counted(), QByteArray("40 40"));
  EXPECT_TRUE(w.AtEnd());
}

TEST(FrameFile, RoundTripsEveryField) {
  TPhotoWorksToZFrame frame = SampleFrame();
  const QString path = test::NewFolder() + "/round.ztframe";
  ASSERT_TRUE(frame.SaveToZTFrameFile(path));

  TPhotoWorksToZFrame back;
  // The file holds no skin path, so a path set before loading must survive it.
  back.FBmpPath = "/keep/me.bmp";
  ASSERT_TRUE(back.LoadFromZTFrame(path));
  EXPECT_TRUE(back.FLoaded);
  ExpectSameFields(frame, back);
  EXPECT_EQ(back.FBmpPath, "/keep/me.bmp");
  EXPECT_EQ(back.FThumbnail.Data(), frame.FThumbnail.Data());
  ASSERT_EQ(back.FFrameBitmap.Width(), 60);
  ASSERT_EQ(back.FFrameBitmap.Height(), 60);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x)
      ASSERT_EQ(back.FFrameBitmap.Pixel(x, y) & 0xFFFFFF, frame.FFrameBitmap.Pixel(x, y) & 0xFFFFFF);
}

TEST(FrameFile, EmptyTitleAndEmptyPicturesAreZeroCounts) {
  TPhotoWorksToZFrame frame;
  frame.FLoaded = true;
  const QByteArray data = frame.SaveToZTFrameData();
  // A default frame writes zero counts for the title, thumbnail and skin: three 4-byte zeros.
  EXPECT_TRUE(data.startsWith(QByteArray(12, '\0')));  // title, thumbnail and skin counts

  // Zero-count blocks leave the reader's pictures as they were.
  TPhotoWorksToZFrame back;
  // Non-default values that show what a zero count does: the title is replaced by an empty one,
  // while the 3 x 2 skin stays.
  back.FTitle = "old";
  back.FFrameBitmap = PatternSkin(3, 2);
  ASSERT_TRUE(back.LoadFromZTFrameData(data));
  EXPECT_TRUE(back.FTitle.isEmpty());
  EXPECT_EQ(back.FFrameBitmap.Width(), 3);
}

// The sample frame's file with its thumbnail, where its thumbnail and skin blocks start,
// and copies whose thumbnail is not a JPEG and whose skin is not a BMP.
struct TSampleFile {
  // ThumbAt and SkinAt are the offsets of each block's count field, not of its first data byte.
  QByteArray Good;
  int ThumbAt = 0, SkinAt = 0;
  QByteArray NotJpeg, NotBmp;
};

TSampleFile SampleFile() {
  TPhotoWorksToZFrame frame = SampleFrame();
  // The thumbnail is made first so its block is not empty and the corruption below lands inside a
  // real JPEG.
  frame.MakeThumbnail();
  TSampleFile f;
  f.Good = frame.SaveToZTFrameData();
  FieldWalker w(f.Good);
  // Skips the title block; after this the position is the thumbnail's count.
  w.Counted();
  f.ThumbAt = w.Position();
  w.Counted();
  f.SkinAt = w.Position();
  f.NotJpeg = f.Good;
  // Adding 4 steps past the count to the block's first byte, the start of the JPEG or BMP
  // signature, which X then spoils.
  f.NotJpeg[f.ThumbAt + 4] = 'X';
  f.NotBmp = f.Good;
  f.NotBmp[f.SkinAt + 4] = 'X';
  return f;
}

// Each case must throw EZantError and must leave the target as it was: the title unchanged and
// FLoaded still false.
TEST(FrameFile, ShortOrDamagedFilesFailAndChangeNothing) {
  const TSampleFile sample = SampleFile();
  const QByteArray& good = sample.Good;
  const int thumbAt = sample.ThumbAt, skinAt = sample.SkinAt;
  const QByteArray &notJpeg = sample.NotJpeg, &notBmp = sample.NotBmp;

  // Returns a copy of the good file with v written little-endian over the four bytes at offset at.
  // It is used to forge counts far larger than the data.
  auto withInt = [&good](int at, int32_t v) {
    QByteArray d = good;
    for (int i = 0; i < 4; ++i) d[at + i] = char((uint32_t(v) >> (8 * i)) & 0xFF);
    return d;
  };
  const struct {
    const char* name;
    QByteArray data;
  } cases[] = {
      {"nothing", QByteArray()},
      {"half a count", good.left(2)},
      {"inside the title", good.left(6)},
      {"inside the thumbnail", good.left(thumbAt + 40)},
      {"inside the skin", good.left(skinAt + 60)},
      {"before the last point", good.left(good.size() - 5)},
      {"forged title count", withInt(0, 0x7FFFFFFF)},
      {"forged thumbnail count", withInt(thumbAt, 0x7FFFFFF0)},
      {"thumbnail not a JPEG", notJpeg},
      {"skin not a BMP", notBmp},
      {"garbage", QByteArray(300, '\x17')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPhotoWorksToZFrame target;
    target.FTitle = "untouched";
    // Only the exception matters here; the returned value is discarded.
    EXPECT_THROW((void)target.LoadFromZTFrameData(c.data), EZantError);
    EXPECT_EQ(target.FTitle, "untouched");
    EXPECT_FALSE(target.FLoaded);
  }
  TPhotoWorksToZFrame target;
  EXPECT_THROW((void)target.LoadFromZTFrame(test::NewFolder() + "/missing.ztframe"), EZantError);
}

// What the programs show of a failed frame file (the error's text): the cause in Korean
// with the file it concerns, never which field broke nor the picture reader's words.
TEST(FrameFile, FailuresAreSaidInKoreanWithTheFile) {
  // Each damaged input must give one fixed Korean text; the size case must give its own.
  const TSampleFile sample = SampleFile();
  const QByteArray& good = sample.Good;
  const int skinAt = sample.SkinAt;
  const QByteArray &notJpeg = sample.NotJpeg, &notBmp = sample.NotBmp;
  // A skin block holding a BMP header that claims 30000 x 30000 pixels.
  QByteArray hugeBmp("BM\0\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0", 18);
  for (const int32_t v : {30000, 30000}) hugeBmp += QByteArray(reinterpret_cast<const char*>(&v), 4);
  hugeBmp += QByteArray("\1\0\x18\0", 4) + QByteArray(24, '\0');
  // The forged skin block replaces the real skin and everything after it. Its count covers only
  // the header, and 200 zero bytes follow, so the claimed size must be what stops the reader.
  QByteArray hugeSkin = good.left(skinAt);
  const int32_t hugeCount = int32_t(hugeBmp.size());
  hugeSkin += QByteArray(reinterpret_cast<const char*>(&hugeCount), 4) + hugeBmp + QByteArray(200, '\0');

  const QString damaged = QStringLiteral("액자 파일이 잘렸거나 손상되었습니다.");
  const struct {
    const char* name;
    QByteArray data;
    QString message;
  } cases[] = {
      {"half a count", good.left(2), damaged},
      {"inside the skin", good.left(skinAt + 60), damaged},
      {"before the last point", good.left(good.size() - 5), damaged},
      {"thumbnail not a JPEG", notJpeg, damaged},
      {"skin not a BMP", notBmp, damaged},
      {"skin beyond the size limits", hugeSkin, QStringLiteral("액자 그림이 너무 커서 열 수 없습니다.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPhotoWorksToZFrame target;
    try {
      (void)target.LoadFromZTFrameData(c.data);
      ADD_FAILURE() << "read";
    } catch (const EZantError& e) {
      // UserErrorText is what a program shows. On failure e.what() is printed beside it to help
      // find the cause.
      EXPECT_EQ(UserErrorText(e), c.message);
      EXPECT_TRUE(test::HasNoLibraryWords(UserErrorText(e))) << e.what();
    }
  }

  // The file itself: missing, a folder, larger than any frame file (a sparse file), and
  // a frame whose skin file has gone when it is drawn.
  const QString dir = test::NewFolder();
  // A folder whose name looks like a frame file.
  ASSERT_TRUE(QDir(dir).mkdir("folder.ztframe"));
  {
    QFile big(dir + "/big.ztframe");
    // 256 MiB plus one byte, which is 268435457 bytes; a file of this size must be refused with
    // the too-large text.
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize((qint64(256) << 20) + 1));
  }
  const struct {
    const char* file;
    QString message;
  } files[] = {
      {"missing.ztframe", QStringLiteral("파일이 없습니다.")},
      {"folder.ztframe", QStringLiteral("파일이 아니라 폴더입니다.")},
      {"big.ztframe", QStringLiteral("파일이 너무 커서 열지 않았습니다.")},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    const QString path = dir + '/' + f.file;
    TPhotoWorksToZFrame target;
    try {
      (void)target.LoadFromZTFrame(path);
      ADD_FAILURE() << "read";
    } catch (const EZantError& e) {
      // The cause comes first, then the file path in parentheses.
      EXPECT_EQ(UserErrorText(e), f.message + " (" + path + ')');
      // The path is passed as allowed text, since a path may contain words that would otherwise
      // count as library words.
      EXPECT_TRUE(test::HasNoLibraryWords(UserErrorText(e), {path})) << e.what();
    }
  }
  // With the skin bitmap gone, MakeFrame must read the skin from FBmpPath. Because that file does
  // not exist, the error must have two lines: the skin text, then the missing-file text with the
  // path.
  TPhotoWorksToZFrame skinless = SampleFrame();
  skinless.FFrameBitmap.Delete();
  skinless.FBmpPath = dir + "/gone.bmp";
  TBitmap32 out;
  try {
    (void)skinless.MakeFrame(out, 100, 100);
    ADD_FAILURE() << "drawn";
  } catch (const EZantError& e) {
    EXPECT_EQ(UserErrorText(e), QStringLiteral("액자 그림을 읽을 수 없습니다.\n파일이 없습니다. (") + skinless.FBmpPath + ')');
    EXPECT_TRUE(test::HasNoLibraryWords(UserErrorText(e), {skinless.FBmpPath})) << e.what();
  }
}

TEST(FrameFile, FailedSavesKeepTheEarlierFile) {
  const QString dir = test::NewFolder();
  const QString path = dir + "/keep.ztframe";
  test::WriteBytes(path, "earlier frame");

  TPhotoWorksToZFrame neverLoaded;
  // A frame that was never loaded refuses to save and leaves the earlier bytes in place.
  EXPECT_FALSE(neverLoaded.SaveToZTFrameFile(path));
  EXPECT_EQ(test::ReadBytes(path), "earlier frame");

  // No skin in memory and a skin file that is gone: rendering the thumbnail fails.
  TPhotoWorksToZFrame broken = SampleFrame();
  broken.FFrameBitmap.Delete();
  broken.FBmpPath = dir + "/gone.bmp";
  EXPECT_FALSE(broken.SaveToZTFrameFile(path));
  EXPECT_EQ(test::ReadBytes(path), "earlier frame");
  // Only the original file remains in the folder, so the failed save left no other file behind.
  EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{"keep.ztframe"});

  TPhotoWorksToZFrame good = SampleFrame();
  // A folder that does not exist makes the save fail; the next call shows the same frame saves
  // over the earlier file.
  EXPECT_FALSE(good.SaveToZTFrameFile(dir + "/no/such/folder/x.ztframe"));
  EXPECT_TRUE(good.SaveToZTFrameFile(path));
  EXPECT_NE(test::ReadBytes(path), "earlier frame");
}

TEST(FrameFile, SaveTakesTheSkinFromItsFileWhenThere) {
  const QString dir = test::NewFolder();
  // A skin on disk whose size, 8 x 6, differs from the 60 x 60 skin in memory.
  ASSERT_TRUE(SavePicture(PatternSkin(8, 6), dir + "/skin.bmp"));
  TPhotoWorksToZFrame frame = SampleFrame();
  frame.FBmpPath = dir + "/skin.bmp";
  ASSERT_TRUE(frame.SaveToZTFrameFile(dir + "/f.ztframe"));
  // Saving replaced the in-memory skin with the file's and made a thumbnail from it.
  EXPECT_EQ(frame.FFrameBitmap.Width(), 8);
  EXPECT_FALSE(frame.FThumbnail.Empty());
}

struct PointCase {
  const char* text;
  TPoint expected;
};
class PointText : public ::testing::TestWithParam<PointCase> {};
TEST_P(PointText, ParsesAsTheFramesWereWritten) {
  // Starting at {7, 7} shows which coordinates each case overwrites; every expected value here
  // differs from 7.
  TPoint p{7, 7};
  TPhotoWorksToZFrame::StringToPoint(QString::fromUtf8(GetParam().text), p);
  EXPECT_EQ(p, GetParam().expected);
}
// A comma does not separate the numbers ("10,20" gives {1020, 0}). A leading space, non-numbers,
// or an x beyond int32 give {0, 0}. Trailing letters after a number are dropped, and a third
// number is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointText,
    ::testing::Values(PointCase{"10 20", {10, 20}}, PointCase{"12 30", {12, 30}}, PointCase{"10", {10, 0}},
                      PointCase{"15", {15, 0}}, PointCase{"", {0, 0}}, PointCase{"10,20", {1020, 0}},
                      PointCase{" 10 20", {0, 0}}, PointCase{"-3 4", {-3, 4}}, PointCase{"a b", {0, 0}},
                      PointCase{"12px 5", {12, 5}}, PointCase{"7 x", {7, 0}}, PointCase{"-", {0, 0}},
                      PointCase{"99999999999 5", {0, 0}}, PointCase{"-2147483648 2147483647", {INT32_MIN, INT32_MAX}},
                      PointCase{"5 6 7", {5, 6}}));

TEST(PointText, CleansAndWrites) {
  // The expected results keep a leading minus and the digits, drop what follows the digits, and
  // return text that does not start with a number, or empty text, unchanged.
  EXPECT_EQ(TPhotoWorksToZFrame::DivisionNumber("-12"), "-12");
  EXPECT_EQ(TPhotoWorksToZFrame::DivisionNumber("12px"), "12");
  EXPECT_EQ(TPhotoWorksToZFrame::DivisionNumber("x12"), "x12");
  EXPECT_EQ(TPhotoWorksToZFrame::DivisionNumber(""), "");
  EXPECT_EQ(TPhotoWorksToZFrame::PointToString({12, 30}), "12 30");
  EXPECT_EQ(TPhotoWorksToZFrame::PointToString({-3, 0}), "-3 0");
}

TEST(PointText, CutTokenTakesUpToTheFirstSeparator) {
  // CutToken puts the text before the first separator into token and keeps only what follows the
  // separator. With no separator, all of the text becomes the token and the text empties.
  QString text = "a/div/b/div/", token;
  CutToken(text, "/div/", token);
  EXPECT_EQ(token, "a");
  EXPECT_EQ(text, "b/div/");
  CutToken(text, "/div/", token);
  EXPECT_EQ(token, "b");
  EXPECT_EQ(text, "");
  text = "no separator";
  CutToken(text, "/div/", token);
  EXPECT_EQ(token, "no separator");
  EXPECT_TRUE(text.isEmpty());
}

TEST(PhotoWorksFrame, ReadsEveryKey) {
  const QString dir = test::NewFolder();
  ASSERT_TRUE(SavePicture(PatternSkin(10, 10), dir + "/wood.BMP"));
  // An ini in CP949 with CRLF line ends, one key for each field. "18px 19" checks that a unit
  // after a number is dropped.
  QByteArray ini = "[Info]\r\ntitle=" + ToCp949(QString::fromUtf8("나무 액자")) +
                   "\r\ndirection=2\r\n[Skin]\r\nupleft=10 11\r\nupmid=12 13\r\nupright=14 15\r\n"
                   "ctleft=16 17\r\nctright=18px 19\r\nbtleft=-1 2\r\nbtmid=3 4\r\nbtright=5 6\r\n"
                   "[Make]\r\nstretch_mode=1\r\npic_drawpt=7 8\r\nextraspace=9 10\r\n";
  test::WriteBytes(dir + "/wood.ini", ini);

  TPhotoWorksToZFrame f;
  ASSERT_TRUE(f.LoadIniFile(dir + "/wood.ini"));
  EXPECT_TRUE(f.FLoaded);
  EXPECT_EQ(f.FTitle, QString::fromUtf8("나무 액자"));
  EXPECT_EQ(f.FDirection, 2);
  EXPECT_EQ(f.FUpLeft, (TPoint{10, 11}));
  EXPECT_EQ(f.FUpMid, (TPoint{12, 13}));
  EXPECT_EQ(f.FUpRight, (TPoint{14, 15}));
  EXPECT_EQ(f.FCtLeft, (TPoint{16, 17}));
  EXPECT_EQ(f.FCtRight, (TPoint{18, 19}));
  EXPECT_EQ(f.FBtLeft, (TPoint{-1, 2}));
  EXPECT_EQ(f.FBtMid, (TPoint{3, 4}));
  EXPECT_EQ(f.FBtRight, (TPoint{5, 6}));
  EXPECT_EQ(f.FStretchMode, 1);
  EXPECT_EQ(f.FPicDrawPt, (TPoint{7, 8}));
  EXPECT_EQ(f.FExtraSpace, (TPoint{9, 10}));
  // The skin path points to the .BMP file beside the ini, with its own letter case.
  EXPECT_EQ(f.FBmpPath, dir + "/wood.BMP");
  EXPECT_TRUE(f.FFrameBitmap.Empty());  // the skin is loaded when rendering or saving
  EXPECT_TRUE(f.LoadFrameBmp());
  EXPECT_EQ(f.FFrameBitmap.Width(), 10);
}

TEST(PhotoWorksFrame, MissingPiecesAndFiles) {
  const QString dir = test::NewFolder();
  test::WriteBytes(dir + "/plain.ini", "[Info]\r\ntitle=x\r\n[Skin]\r\nupleft=4 4\r\n");
  TPhotoWorksToZFrame f;
  // An ini without a .bmp beside it is refused and the frame stays unloaded; a missing ini is
  // refused too.
  EXPECT_FALSE(f.LoadIniFile(dir + "/plain.ini"));  // no .bmp beside it
  EXPECT_FALSE(f.FLoaded);
  EXPECT_FALSE(f.LoadIniFile(dir + "/none.ini"));

  ASSERT_TRUE(SavePicture(PatternSkin(4, 4), dir + "/plain.bmp"));
  // Earlier values set before a load with no [Make] section; the load must reset them to zero
  // rather than keep them.
  f.FStretchMode = 5;
  f.FPicDrawPt = {1, 1};
  ASSERT_TRUE(f.LoadIniFile(dir + "/plain.ini"));
  EXPECT_EQ(f.FStretchMode, 0);
  EXPECT_EQ(f.FPicDrawPt, (TPoint{0, 0}));
  EXPECT_EQ(f.FExtraSpace, (TPoint{0, 0}));
  EXPECT_EQ(f.FUpMid, (TPoint{0, 0}));
}
