// Layout templates: what the writer produces is what the reader takes, byte for byte as
// the format lays it out; damaged, short or foreign files are refused whole with a
// sentence for the user, and the thumbnail reader never shows anything.
#include <QFile>
#include <gtest/gtest.h>

#include "Cp949.h"
#include "FileUtil.h"
#include "PictureFile.h"
#include "Streams.h"
#include "UEncrypt.h"
#include "ZantTestSupport.h"
#include "uLayoutReader.h"
#include "uLayoutWriter.h"

using namespace zant;
using namespace zant::story;

namespace {

// A 50 x 40 layout picture: opaque grey with a transparent photo window.
TBitmap32 LayoutPicture() {
  TBitmap32 b(50, 40);
  b.Clear(Color32(90, 90, 90));
  // Colour 0 has alpha 0, so this 20 x 20 square stays see-through; the read-back test checks
  // alpha 0 at (10, 10).
  b.FillRect(5, 5, 25, 25, 0);
  return b;
}

// SetLayoutPictures fills the record's Picture and Thumbnail blocks from one bitmap; later tests
// clear or cut these on a copy to build damaged records.
TLayoutRecord Fixture(std::vector<QByteArray> entries = {"0/nnHello"}) {
  TLayoutRecord r;
  EXPECT_TRUE(SetLayoutPictures(r, LayoutPicture()));
  r.PhotoAreas = {{5, 5, 25, 25}, {30, 5, 45, 20}};
  r.TextAreas = {{5, 30, 45, 38}};
  r.TextEntries = std::move(entries);
  return r;
}

// Reads four bytes as a little-endian int32, so the bytes 09 00 00 00 give 9; the caller must keep
// at + 4 within b.
int32_t Int32At(const QByteArray& b, qsizetype at) {
  const auto* p = reinterpret_cast<const uint8_t*>(b.constData() + at);
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// The walk follows the format: signature block, BMP block, PNG block, photo rectangles, text
// rectangles, text entries, each preceded by its int32 count or length.
TEST(LayoutFile, WriterLaysTheItemsOutFromOffsetZero) {
  const TLayoutRecord r = Fixture();
  const QByteArray bytes = EncodeLayout(r);
  const int32_t L = Int32At(bytes, 0);
  EXPECT_EQ(Decrypt(bytes.mid(4, L), kLayoutKey), kLayoutSignatureText);
  const int32_t n1 = Int32At(bytes, 4 + L);
  EXPECT_EQ(bytes.mid(8 + L, 2), "BM");
  // Four bytes for L, L signature bytes, four for n1, then n1 BMP bytes.
  const qsizetype picAt = 8 + L + n1;
  const int32_t n2 = Int32At(bytes, picAt);
  // A PNG's first byte comes before the letters "PNG", hence the + 1.
  EXPECT_EQ(bytes.mid(picAt + 4 + 1, 3), "PNG");
  qsizetype at = picAt + 4 + n2;
  EXPECT_EQ(Int32At(bytes, at), 2);
  // Each rectangle is four int32s, so the second one's left sits 16 bytes after the first.
  EXPECT_EQ(Int32At(bytes, at + 4 + 16), 30);  // second photo rectangle's left
  at += 4 + 2 * 16;
  EXPECT_EQ(Int32At(bytes, at), 1);
  at += 4 + 16;
  EXPECT_EQ(Int32At(bytes, at), 1);
  // The one entry's length, 9, is the byte count of "0/nnHello".
  EXPECT_EQ(Int32At(bytes, at + 4), 9);
  EXPECT_EQ(bytes.mid(at + 8), "0/nnHello");
}

TEST(LayoutFile, ReadsBackAreasEntriesAndTheTransparentPicture) {
  // The second entry carries non-ASCII lines, so the round trip covers MakeTextEntry's bytes as
  // well as plain ASCII.
  TLayoutRecord in = Fixture({"0/nnHello", MakeTextEntry(1, {"첫 줄", "둘째"})});
  TLayoutRecord out;
  QString error;
  // Bytes after the last entry are not read.
  ASSERT_TRUE(ReadLayoutData(EncodeLayout(in) + "trailing", out, &error)) << error.toStdString();
  EXPECT_EQ(out.PhotoAreas, in.PhotoAreas);
  EXPECT_EQ(out.TextAreas, in.TextAreas);
  EXPECT_EQ(out.TextEntries, in.TextEntries);
  ASSERT_EQ(out.Background.Width(), 50);
  ASSERT_EQ(out.Background.Height(), 40);
  EXPECT_EQ(AlphaComponent(out.Background.Pixel(10, 10)), 0);
  EXPECT_EQ(out.Background.Pixel(0, 0), Color32(90, 90, 90));

  const QString file = test::NewFolder("layout") + "/a.zpss";
  ASSERT_TRUE(WriteLayoutFile(file, in));
  TLayoutRecord fromFile;
  EXPECT_TRUE(ReadLayoutFile(file, fromFile, &error));
  EXPECT_EQ(fromFile.PhotoAreas.size(), 2u);
}

TEST(LayoutFile, RefusesForeignDamagedAndPictureLessFiles) {
  const QByteArray good = EncodeLayout(Fixture());
  TByteWriter hugeCount;
  hugeCount.WriteBlock(Encrypt(kLayoutSignatureText, kLayoutKey));
  // A zero-length first block, then the real PNG, so the bytes follow the writer's layout as far
  // as the photo count.
  hugeCount.WriteInt32(0);
  hugeCount.WriteBlock(Fixture().Picture);
  hugeCount.WriteInt32(0x7FFFFFFF);
  TLayoutRecord noPicture = Fixture();
  noPicture.Picture.clear();
  TLayoutRecord badPicture = Fixture();
  // Starts like a PNG but has no image that decodes.
  badPicture.Picture = QByteArray("\x89PNG\r\n\x1a\nnot really", 18);
  TLayoutRecord cutPicture = Fixture();
  cutPicture.Picture = cutPicture.Picture.left(cutPicture.Picture.size() - 20);
  TByteWriter wrongSignature;
  // The signature encrypted under another key; case "wrong key" appends the rest of a good file
  // after it.
  wrongSignature.WriteBlock(Encrypt(kLayoutSignatureText, kLayoutKey + 1));

  // signatureMessage says whether the error must be exactly kNotLayoutMessage; only the three
  // cases that fail at the signature expect it.
  struct Case {
    const char* name;
    QByteArray data;
    bool signatureMessage;
  } cases[] = {
      {"four zero bytes", QByteArray(4, '\0'), true},
      {"empty file", QByteArray(), true},
      {"wrong key", wrongSignature.Data() + good.mid(4 + Int32At(good, 0)), true},
      {"cut in the picture block", good.left(good.size() / 2), false},
      {"cut in the last entry", good.left(good.size() - 3), false},
      {"photo count 0x7FFFFFFF", hugeCount.Data(), false},
      {"empty picture block", EncodeLayout(noPicture), false},
      {"picture that does not decode", EncodeLayout(badPicture), false},
      {"picture cut short", EncodeLayout(cutPicture), false},
  };
  // The record starts with one sentinel rectangle, so the last check proves a refused file changes
  // nothing in it.
  for (const Case& c : cases) {
    TLayoutRecord out;
    out.PhotoAreas = {{1, 2, 3, 4}};
    QString error;
    EXPECT_FALSE(ReadLayoutData(c.data, out, &error)) << c.name;
    EXPECT_FALSE(error.isEmpty()) << c.name;
    EXPECT_EQ(error == kNotLayoutMessage, c.signatureMessage) << c.name;
    EXPECT_EQ(out.PhotoAreas, (std::vector<TRect>{{1, 2, 3, 4}})) << c.name << ": record changed";
  }
}

TEST(LayoutFile, ThumbnailReaderTakesOnlyValidLayoutsWithAThumbnail) {
  const QString dir = test::NewFolder("thumbs");
  TLayoutRecord withThumb = Fixture();
  TLayoutRecord noThumb = Fixture();
  noThumb.Thumbnail.clear();
  ASSERT_TRUE(WriteLayoutFile(dir + "/a.zpss", withThumb));
  ASSERT_TRUE(WriteLayoutFile(dir + "/b.zpss", noThumb));
  // Four zero bytes and, below, the first 40 bytes of a valid layout: neither reaches a thumbnail.
  ASSERT_TRUE(WriteFileAtomically(dir + "/c.zpss", QByteArray(4, '\0')));
  ASSERT_TRUE(WriteFileAtomically(dir + "/d.zpss", EncodeLayout(withThumb).left(40)));

  TBitmap32 thumb;
  ASSERT_TRUE(LoadLayoutThumbnail(dir + "/a.zpss", thumb));
  EXPECT_EQ(thumb.Width(), 55);  // 50 x 40 fitted into 55 x 55
  EXPECT_EQ(thumb.Height(), 44);
  for (const char* name : {"b.zpss", "c.zpss", "d.zpss", "missing.zpss"}) {
    // A 3 x 3 target shows that a failed read leaves the caller's bitmap as it was.
    TBitmap32 kept(3, 3);
    EXPECT_FALSE(LoadLayoutThumbnail(dir + "/" + name, kept)) << name;
    EXPECT_EQ(kept.Width(), 3) << name;
  }
  // A layout without a thumbnail still loads in the editor.
  TLayoutRecord out;
  // A null error pointer is accepted.
  EXPECT_TRUE(ReadLayoutData(EncodeLayout(noThumb), out, nullptr));
}

TEST(LayoutFile, TextEntriesCutAtTheSeparator) {
  struct Case {
    QByteArray entry;
    bool ok;
    int index;
    QStringList lines;
  } cases[] = {
      {"0/nnHello", true, 0, {"Hello"}},
      {"0/nnFirst/nnSecond", true, 0, {"First"}},
      {" 1 /nn  Trimmed text \r\n", true, 1, {"Trimmed text"}},
      {"2/nnOne\r\nTwo", true, 2, {"One", "Two"}},
      {"abc/nnX", true, 0, {"X"}},  // an index that is no number counts as 0
      {"5", true, 5, {}},          // all index, empty text
      {"/nnX", false, 0, {}},
      {"  ", false, 0, {}},
      {ToCp949(QStringLiteral("0/nn안녕")), true, 0, {QStringLiteral("안녕")}},
  };
  for (const Case& c : cases) {
    // Sentinel values; on a refused entry they are not checked, so CutTextEntry may leave them as
    // they are or change them.
    int index = -7;
    QStringList lines{"old"};
    EXPECT_EQ(CutTextEntry(c.entry, index, lines), c.ok) << c.entry.constData();
    if (!c.ok) continue;
    EXPECT_EQ(index, c.index) << c.entry.constData();
    EXPECT_EQ(lines, c.lines) << c.entry.constData();
  }
}

}  // namespace
