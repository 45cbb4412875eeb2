// Files that claim a huge picture but hold only a little of it: each reader refuses them
// at the cost of what they hold, never by first allocating and clearing the picture they
// claim. Memory is measured as the growth of the process's peak resident size. A sound
// file as large opens when there is memory for it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <functional>
#include <new>
#include <vector>
#include <zlib.h>

#include "BoundedChild.h"
#include "DngStream.h"
#include "J2kStream.h"
#include "LargeMemory.h"
#include "LargeMemoryLimit.h"
#include "ProgressiveJpegStream.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "Sanitizers.h"

using namespace zant;

namespace {

using test::InBoundedChild;
using test::PeakGrowthKb;

QByteArray Fixture(const char* name) {
  QFile f(test::DataPath(QStringLiteral("damaged/") + name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Le16(QByteArray& d, uint32_t v) {
  d += char(v & 0xFF);
  d += char((v >> 8) & 0xFF);
}
void Le32(QByteArray& d, uint32_t v) {
  Le16(d, v & 0xFFFF);
  Le16(d, v >> 16);
}
void Be32(QByteArray& d, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) d += char((v >> shift) & 0xFF);
}

// 14000 x 14000 in RLE8 with a few runs and no end mark.
QByteArray RunsEndEarlyBmp() {
  QByteArray d("BM");
  Le32(d, 0);
  Le32(d, 0);
  Le32(d, 54 + 1024);
  Le32(d, 40);
  Le32(d, 14000);
  Le32(d, 14000);
  Le16(d, 1);
  Le16(d, 8);
  Le32(d, 1);  // RLE8
  d += QByteArray(20, '\0');
  d += QByteArray(1024, '\x40');
  for (int i = 0; i < 50; ++i) d += QByteArray("\xFF\x07", 2);
  return d;
}

// 30000 x 6666 one-bit lines, about the data that many lines could pack into, but held
// as plain bytes that fill only a few hundred lines.
QByteArray RunsEndEarlyPcx() {
  QByteArray d;
  d += char(0x0A);
  d += char(5);
  d += char(1);
  d += char(1);
  Le16(d, 0);
  Le16(d, 0);
  Le16(d, 29999);
  Le16(d, 6665);
  d += QByteArray(4 + 48 + 1, '\0');
  d += char(1);  // one plane
  Le16(d, 3750);
  d += QByteArray(128 - d.size(), '\0');
  return d + QByteArray(800000, '\x15');
}

// 14000 x 14000 grey in run-length packets: as many bytes as runs of 128 would need,
// all of them in raw packets that cover a few million pixels.
QByteArray RunsEndEarlyTga() {
  QByteArray d(18, '\0');
  d[2] = 11;  // grey, run-length coded
  d[12] = d[14] = char(14000 & 0xFF);
  d[13] = d[15] = char(14000 >> 8);
  d[16] = 8;
  d[17] = 0x20;
  QByteArray packet(129, '\x55');
  packet[0] = char(0x7F);
  while (d.size() < 14000LL * 14000 / 64 + 4096) d += packet;
  return d;
}

QByteArray Chunk(const char* type, const QByteArray& body) {
  QByteArray d;
  Be32(d, uint32_t(body.size()));
  const QByteArray typed = QByteArray(type, 4) + body;
  d += typed;
  Be32(d, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))));
  return d;
}

// 14000 x 14000 with enough bytes to pass for very well packed data, none of it valid.
QByteArray GarbagePng(int bitDepth) {
  QByteArray header;
  Be32(header, 14000);
  Be32(header, 14000);
  header += char(bitDepth);
  header += char(2);  // RGB
  header += QByteArray(3, '\0');
  return QByteArray("\x89PNG\r\n\x1A\n", 8) + Chunk("IHDR", header) + Chunk("IDAT", QByteArray(32000, '\x5A')) +
         Chunk("IEND", {});
}

// 14000 x 14000 RGB in one uncompressed strip, with a thousand bytes of it.
QByteArray ShortStripTiff() {
  QByteArray d("II*\0", 4);
  Le32(d, 8);
  const uint32_t entries[][3] = {{256, 4, 14000}, {257, 4, 14000}, {258, 3, 8},      {259, 3, 1},
                                 {262, 3, 2},     {273, 4, 122},   {277, 3, 3},      {278, 4, 14000},
                                 {279, 4, 14000u * 14000u * 3u}};
  Le16(d, 9);
  for (const auto& e : entries) {
    Le16(d, e[0]);
    Le16(d, e[1]);
    Le32(d, 1);
    Le32(d, e[2]);  // short values sit in the low half, little-endian
  }
  Le32(d, 0);
  return d + QByteArray(1000, '\x80');
}

// 14000 x 14000 RGB, black, in one Deflate strip: 588 MB unpacked, 570 KB in the file.
QByteArray BlackOneStripTiff() {
  constexpr uint32_t side = 14000;
  QByteArray strip;
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_RLE), Z_OK);
  std::vector<Bytef> zeros(1 << 20), out(1 << 16);
  for (uint64_t left = uint64_t(side) * side * 3; left > 0 || z.avail_in > 0;) {
    if (z.avail_in == 0) {
      z.next_in = zeros.data();
      z.avail_in = uInt(std::min<uint64_t>(left, zeros.size()));
      left -= z.avail_in;
    }
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_NO_FLUSH);
    strip.append(reinterpret_cast<const char*>(out.data()), qsizetype(out.size() - z.avail_out));
  }
  for (int end = Z_OK; end != Z_STREAM_END;) {
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    end = deflate(&z, Z_FINISH);
    strip.append(reinterpret_cast<const char*>(out.data()), qsizetype(out.size() - z.avail_out));
  }
  deflateEnd(&z);
  QByteArray d("II*\0", 4);
  Le32(d, 8);
  const uint32_t entries[][3] = {{256, 4, side}, {257, 4, side}, {258, 3, 8},      {259, 3, 8},
                                 {262, 3, 2},    {273, 4, 122},  {277, 3, 3},      {278, 4, side},
                                 {279, 4, uint32_t(strip.size())}};
  Le16(d, 9);
  for (const auto& e : entries) {
    Le16(d, e[0]);
    Le16(d, e[1]);
    Le32(d, 1);
    Le32(d, e[2]);
  }
  Le32(d, 0);
  return d + strip;
}

QByteArray Box(const char* type, const QByteArray& body) {
  QByteArray d;
  Be32(d, uint32_t(8 + body.size()));
  return d + QByteArray(type, 4) + body;
}

// A grey code stream in the boxes of a .jp2 file.
QByteArray Jp2File(const QByteArray& stream, uint32_t width, uint32_t height) {
  QByteArray header;
  Be32(header, height);
  Be32(header, width);
  header += QByteArray("\x00\x01\x07\x07\x00\x00", 6);
  QByteArray colour("\x01\x00\x00", 3);
  Be32(colour, 17);  // grey
  return QByteArray("\0\0\0\x0CjP  \r\n\x87\n", 12) + Box("ftyp", QByteArray("jp2 \0\0\0\0jp2 ", 12)) +
         Box("jp2h", Box("ihdr", header) + Box("colr", colour)) + Box("jp2c", stream);
}

struct ClaimCase {
  const char* Name;
  QByteArray (*Make)();
};

void PrintTo(const ClaimCase& c, std::ostream* os) { *os << c.Name; }

class HugeClaim : public ::testing::TestWithParam<ClaimCase> {};

TEST_P(HugeClaim, IsRefusedAtTheCostOfWhatTheFileHolds) {
  const QByteArray data = GetParam().Make();
  ASSERT_FALSE(data.isEmpty());
  TBitmap32 b;
  TLoadResult r;
  const long growth = PeakGrowthKb([&] { r = LoadPictureFromMemory(data, b, {}, GetParam().Name); });
  EXPECT_FALSE(r.Ok);
  EXPECT_FALSE(r.Error.isEmpty());
  EXPECT_TRUE(b.Empty());
  if (growth < 0) GTEST_SKIP() << "this system does not report peak memory";
  EXPECT_LT(growth, 100 * 1024) << "kB above the resident size before reading";
}

INSTANTIATE_TEST_SUITE_P(
    Files, HugeClaim,
    ::testing::Values(
        // A 320 x 240 screen, one frame of 14000 x 14000, four bytes of picture data (35 bytes).
        ClaimCase{"screen.gif", [] { return Fixture("frame-14000-square-four-bytes.gif"); }},
        // 9536 x 17488 whose data decodes about 200 lines of one colour, then ends (2.4 KB).
        ClaimCase{"lines.gif", [] { return Fixture("frame-9536x17488-data-ends-early.gif"); }},
        ClaimCase{"runs.bmp", RunsEndEarlyBmp}, ClaimCase{"runs.pcx", RunsEndEarlyPcx},
        ClaimCase{"runs.tga", RunsEndEarlyTga}, ClaimCase{"garbage.png", [] { return GarbagePng(8); }},
        ClaimCase{"garbage16.png", [] { return GarbagePng(16); }}, ClaimCase{"strip.tif", ShortStripTiff},
        // 255 x 255 in tiles of one pixel: 65025 tiles declared, one present (97 bytes).
        ClaimCase{"tiles.j2k", [] { return test::J2kStream(255, 255, 1, 1, 1); }},
        ClaimCase{"tiles.jp2", [] { return Jp2File(test::J2kStream(255, 255, 1, 1, 1), 255, 255); }},
        // 1500 x 1500 in 350 components (1.5 KB).
        ClaimCase{"components.j2k", [] { return test::J2kStream(1500, 1500, 1500, 350, 1); }},
        // 4000 x 3000 RGB in code blocks of 4 x 4 (105 bytes).
        ClaimCase{"blocks.j2k", [] { return test::J2kStream(4000, 3000, 4000, 3, 1, 0); }},
        // 7000 x 7000 RGB in one tile of empty packets, whole (105 bytes): a blank picture
        // of 147 million samples that OpenJPEG would build and transform in full, seconds
        // of work; 12000 x 12000 grey in a .jp2.
        ClaimCase{"blank.j2k", [] { return test::J2kStream(7000, 7000, 7000, 3, 1); }},
        ClaimCase{"blank.jp2", [] { return Jp2File(test::J2kStream(12000, 12000, 12000, 1, 1), 12000, 12000); }},
        // 7000 x 7000 in tiles of 1024, a tile-part each (900 bytes).
        ClaimCase{"blanktiles.j2k", [] { return test::J2kStream(7000, 7000, 1024, 3, 7 * 7); }}),
    [](const auto& info) {
      std::string n = info.param.Name;
      n[n.find('.')] = '_';
      return n;
    });

// The address sanitizer ends a program whose allocation finds no memory instead of
// handing back null, so a shortage inside a library can only be watched without it.
constexpr bool kAllocationsMayFail = !test::kUnderAddressSanitizer;

// A sound picture in one strip larger than any fixed bound on a block opens when there is
// memory for the picture and the strip, and is a shortage, said as one, when the picture
// fits but its strip does not.
TEST(SoundTiff, OneLargeStripOpensWithTheMemory) {
  const QByteArray data = BlackOneStripTiff();
  const int opened = InBoundedChild(2048L * 1024, [&] {
    TBitmap32 b;
    const TLoadResult r = LoadPictureFromMemory(data, b, {}, "one-strip.tif");
    return r.Ok && !r.Damaged && b.Width() == 14000 && b.Height() == 14000 &&
           b.Pixel(0, 0) == Color32(0, 0, 0) && b.Pixel(13999, 13999) == Color32(0, 0, 0);
  });
  if (opened < 0) GTEST_SKIP() << "no child process with a bounded address space";
  EXPECT_EQ(opened, 1);
}

TEST(SoundTiff, OneLargeStripIsAShortageWithoutTheMemory) {
  if (!kAllocationsMayFail) GTEST_SKIP() << "allocations end the program under the address sanitizer";
  const QByteArray data = BlackOneStripTiff();
  const int shortage = InBoundedChild(1024L * 1024, [&] {
    TBitmap32 b;
    const TLoadResult r = LoadPictureFromMemory(data, b, {}, "one-strip.tif");
    return !r.Ok && r.Failure == TLoadFailure::NoMemory && b.Empty();
  });
  if (shortage < 0) GTEST_SKIP() << "no child process with a bounded address space";
  EXPECT_EQ(shortage, 1);
}

// Gives back the freed picture blocks kept for reuse, so that a child's bounded address
// space counts the memory its reading takes anew: a kept block given back there, as
// every one is when the system refuses a block, would add its size to the bound.
void GiveBackKeptBlocks() {
  SetLargeBlockLimit(1);
  try {
    FreeLarge(AllocateLarge(2), 2);
  } catch (const std::bad_alloc&) {
  }
  SetLargeBlockLimit(0);
}

// 14000 x 14000 in colour without subsampling, as cjpeg -progressive -sample 1x1 writes
// it: its coefficients take 1.2 GB beside the picture's 784 MB. Flat grey in 1.2 MB.
QByteArray SoundProgressive444() {
  using Scan = test::TJpegScan;
  return test::ProgressiveJpeg(14000, 14000, {0x11, 0x11, 0x11},
                               {Scan{{0, 1, 2}}, Scan{{0}, 1, 63}, Scan{{1}, 1, 63}, Scan{{2}, 1, 63}});
}

// A sound picture within the size rule whose decoder's working memory is larger than
// the picture opens when there is memory for both, and is a shortage, said as one, when
// there is not: never refused as too large. Two picture-sized blocks are asked for, the
// coefficients and the picture, and either refused is a shortage.
TEST(SoundProgressiveJpeg, OpensWithTheMemoryAndIsAShortageWithout) {
  const QByteArray data = SoundProgressive444();
  GiveBackKeptBlocks();
  const int opened = InBoundedChild(2560L * 1024, [&] {
    TBitmap32 b;
    const TLoadResult r = LoadPictureFromMemory(data, b, {}, "photo.jpg");
    return r.Ok && !r.Damaged && b.Width() == 14000 && b.Height() == 14000 &&
           b.Pixel(0, 0) == Color32(128, 128, 128) && b.Pixel(13999, 13999) == Color32(128, 128, 128);
  });
  if (opened < 0) GTEST_SKIP() << "no child process with a bounded address space";
  EXPECT_EQ(opened, 1);
  for (const size_t nth : {1u, 2u}) {
    const int refused = InBoundedChild(2560L * 1024, [&] {
      TBitmap32 b;
      RefuseLargeBlock(nth);
      const TLoadResult r = LoadPictureFromMemory(data, b, {}, "photo.jpg");
      const size_t asked = LargeBlocksAsked();
      RefuseLargeBlock(0);
      return !r.Ok && r.Failure == TLoadFailure::NoMemory && b.Empty() && asked == nth;
    });
    EXPECT_EQ(refused, 1) << "block " << nth << " refused";
  }
}

// A JPEG save whose file outgrows the memory left is told as a shortage, in the words
// every shortage has, and the file it was to replace stays as it was. Noise at quality
// 100 takes about 2 bytes a pixel, more than the first buffer the encoder sizes for a
// photo, so the buffer grows twice; the bound leaves room for its first growth only.
TEST(JpegSave, ShortOfMemoryIsAShortageAndKeepsTheFile) {
  if (!kAllocationsMayFail) GTEST_SKIP() << "allocations end the program under the address sanitizer";
  TBitmap32 noise(4000, 4000);
  uint32_t seed = 1;
  for (int y = 0; y < noise.Height(); ++y)
    for (int x = 0; x < noise.Width(); ++x) {
      seed = seed * 1664525u + 1013904223u;
      noise.ScanLine(y)[x] = Color32(uint8_t(seed >> 24), uint8_t(seed >> 16), uint8_t(seed >> 8));
    }
  const QString folder = test::NewFolder();
  const QString file = folder + "/photo.jpg";
  const QByteArray before("the photo as it was");
  test::WriteBytes(file, before);
  TSaveOptions options;
  options.Quality = 100;
  GiveBackKeptBlocks();
  // The buffer holds 1.2 bytes a pixel first (19.2 MB), then 28.8 MB, then 43.2 MB.
  const int shortage = InBoundedChild(36L * 1024, [&] {
    QString error;
    const bool saved = SavePicture(noise, file, options, &error);
    return !saved && error.contains(QStringLiteral("메모리가 부족")) && test::ReadBytes(file) == before &&
           QDir(folder).entryList(QDir::Files) == QStringList{"photo.jpg"};
  });
  if (shortage < 0) GTEST_SKIP() << "no child process with a bounded address space";
  EXPECT_EQ(shortage, 1);
  // With the memory, the same save is made.
  QString error;
  ASSERT_TRUE(SavePicture(noise, file, options, &error)) << error.toStdString();
  EXPECT_GT(test::ReadBytes(file).size(), 4000 * 4000 * 6 / 5);
}

// 500 x 500 in 350 components, all packets empty: the reader decodes the four it shows,
// so the blank picture costs about what a four-component one does.
TEST(ManyComponents, CostNoMoreThanTheFourShown) {
  const QByteArray data = test::J2kStream(500, 500, 500, 350, 1);
  TBitmap32 b;
  TLoadResult r;
  const long growth = PeakGrowthKb([&] { r = LoadPictureFromMemory(data, b, {}, "components.j2k"); });
  ASSERT_TRUE(r.Ok) << r.Error.toStdString();
  EXPECT_EQ(b.Width(), 500);
  EXPECT_EQ(b.ScanLine(250)[250], Color32(128, 128, 128, 128));
  if (growth < 0) GTEST_SKIP() << "this system does not report peak memory";
  EXPECT_LT(growth, 100 * 1024) << "kB above the resident size before reading";
}

// A large blank picture compresses to a few bytes per tile and is still a picture.
TEST(BlankPicture, ReadsInOneTileOrMany) {
  for (const uint32_t tile : {6000u, 256u}) {
    const uint32_t tiles = tile == 6000 ? 1 : ((6000 + 255) / 256) * ((4000 + 255) / 256);
    const QByteArray data = test::J2kStream(6000, 4000, tile, 1, tiles);
    TBitmap32 b;
    const TLoadResult r = LoadPictureFromMemory(data, b, {}, "blank.j2k");
    ASSERT_TRUE(r.Ok) << tile << ": " << r.Error.toStdString();
    EXPECT_EQ(b.Width(), 6000);
    EXPECT_EQ(b.Height(), 4000);
    EXPECT_EQ(b.ScanLine(3999)[5999], Color32(128, 128, 128));
  }
}

// A code stream whose data ends before the picture is filled opens with what it has and
// is marked damaged, as a cut JPEG is, so every program says so: a tile short of the
// tile-parts it declares, the last tiles missing, a stream without its end marker.
TEST(BlankPicture, TilesMissingAtTheEndOpenMarkedDamaged) {
  const uint32_t tiles = ((6000 + 255) / 256) * ((4000 + 255) / 256);
  const QByteArray whole = test::J2kStream(6000, 4000, 256, 1, tiles);
  struct { const char* name; QByteArray data; bool damaged; } cases[] = {
      {"whole", whole, false},
      {"a tile short of its tile-parts", [] {
         QByteArray d = test::J2kStream(600, 400, 600, 1, 1);
         d[d.indexOf("\xFF\x90") + 11] = 2;  // TNsot: two tile-parts, one present
         return d;
       }(), true},
      {"the last tiles missing", test::J2kStream(6000, 4000, 256, 1, tiles - 3), true},
      {"no end marker", whole.left(whole.size() - 2), true},
  };
  for (const auto& c : cases) {
    TBitmap32 b;
    const TLoadResult r = LoadPictureFromMemory(c.data, b, {}, "blank.j2k");
    ASSERT_TRUE(r.Ok) << c.name << ": " << r.Error.toStdString();
    EXPECT_EQ(r.Damaged, c.damaged) << c.name;
    EXPECT_FALSE(b.Empty());
  }
}

// A cut file's last tile-part may declare gigabytes: opening what is there, marked
// damaged, costs what the file holds, not what it declares.
TEST(BlankPicture, ATilePartDeclaringGigabytesCostsWhatItHolds) {
  const uint32_t tiles = ((600 + 255) / 256) * ((400 + 255) / 256);
  QByteArray data = test::J2kStream(600, 400, 256, 1, tiles);
  const qsizetype last = data.lastIndexOf("\xFF\x90");
  ASSERT_GT(last, 0);
  for (int i = 0; i < 4; ++i) data[last + 6 + i] = "\x7E\0\0\0"[i];  // Psot
  const int verdict = InBoundedChild(256 * 1024, [&] {
    TBitmap32 b;
    const TLoadResult r = LoadPictureFromMemory(data, b, {}, "cut.j2k");
    return r.Ok && r.Damaged && b.Width() == 600;
  });
  if (verdict < 0) GTEST_SKIP() << "no child process with a bounded address space";
  EXPECT_EQ(verdict, 1);
}

// 40 x 30 in six tiles, a few hundred bytes: a tile-part whose length lands on no marker,
// then one declaring 2 GB; a tile-part declaring 2 GB inside another's data; the first
// tile-part running to the end (its tiles missing), one declaring 2 GB inside it. The
// decoder finds tile-parts by their markers all the same; each file opens, marked
// damaged, at the cost of what it holds.
TEST(BlankPicture, ATilePartDeclaringGigabytesWhereTheLengthsLoseTheirWayCostsWhatItHolds) {
  for (const char* name :
       {"tile-part-off-by-one-then-gigabytes.j2k", "tile-part-inside-another-declares-gigabytes.j2k",
        "tile-part-to-the-end-then-gigabytes.j2k"}) {
    const QByteArray data = Fixture(name);
    ASSERT_FALSE(data.isEmpty()) << name;
    const int verdict = InBoundedChild(256 * 1024, [&] {
      TBitmap32 b;
      const TLoadResult r = LoadPictureFromMemory(data, b, {}, "cut.j2k");
      return r.Ok && r.Damaged && b.Width() == 40 && b.Height() == 30;
    });
    if (verdict < 0) GTEST_SKIP() << "no child process with a bounded address space";
    EXPECT_EQ(verdict, 1) << name;
  }
}

// A CR3 file of 68 bytes whose second box gives a 64-bit length of 0 is refused as
// damaged at once: the RAW library would walk its boxes for ever. Lengths it walks past
// (8) are left to it.
TEST(CameraFileBoxes, ABoxOfNoLengthIsDamage) {
  const QByteArray ftyp = QByteArray("\0\0\0\x0C" "ftypcrx ", 12);
  for (const char length : {'\0', '\x08'}) {
    const QByteArray data = ftyp + QByteArray("\0\0\0\x01" "moov" "\0\0\0\0\0\0\0", 15) + length +
                            QByteArray(40, '\0');
    TBitmap32 b;
    const TLoadResult r = LoadPictureFromMemory(data, b, {}, "photo.cr3");
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(r.Error.isEmpty());
    if (length == 0) EXPECT_EQ(r.Failure, TLoadFailure::Damaged) << r.Detail.toStdString();
  }
}

// A file is read as its reader asks, never copied whole first: a .jp2 whose code stream
// follows a 'free' box of 768 MB (a hole in the file, taking no disk) opens, whole and
// as a thumbnail, in a child whose memory may grow by a quarter of a gigabyte.
TEST(FileReadAsAsked, AJpeg2000FileIsNotCopiedWhole) {
  const QString path = test::NewFolder() + "/spaced.jp2";
  {
    const QByteArray picture = Jp2File(test::J2kStream(640, 480, 256, 1, 3 * 2), 640, 480);
    const qsizetype stream = picture.indexOf("jp2c") - 4;
    constexpr qint64 kFree = 768LL * 1024 * 1024;
    QByteArray freeBox;
    Be32(freeBox, uint32_t(kFree));
    freeBox += "free";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(picture.left(stream) + freeBox), stream + 8);
    ASSERT_TRUE(f.seek(stream + kFree));
    ASSERT_EQ(f.write(picture.mid(stream)), picture.size() - stream);
  }
  for (const int least : {0, 40}) {
    const int verdict = InBoundedChild(256 * 1024, [&] {
      TBitmap32 b;
      TLoadOptions options;
      options.MinWidth = options.MinHeight = least;
      const TLoadResult r = LoadPicture(path, b, options);
      return r.Ok && !r.Damaged && r.FullWidth == 640 && b.Width() == (least ? 80 : 640) &&
             b.Pixel(5, 5) == Color32(128, 128, 128);
    });
    if (verdict < 0) GTEST_SKIP() << "no child process with a bounded address space";
    EXPECT_EQ(verdict, 1) << "smallest " << least;
  }
}

// ---- a sound photo that the memory cannot hold is said to be short of memory, never
// damaged or unsupported, and the program that reads it lives on: each is read in a child
// whose address space may grow by the bound alone. (A child must not get as far as
// LibRaw's parallel loops: the threads of the parent's OpenMP pool are not there in it.)

struct ShortageCase {
  const char* Name;
  QByteArray (*Make)();
  const char* Hint;
  long BoundMb;
};

void PrintTo(const ShortageCase& c, std::ostream* os) { *os << c.Name << " in " << c.BoundMb << " MB"; }

class TooLittleMemory : public ::testing::TestWithParam<ShortageCase> {};

TEST_P(TooLittleMemory, IsSaidAsAShortage) {
  const ShortageCase& c = GetParam();
  if (!kAllocationsMayFail) GTEST_SKIP() << "allocations end the program under the address sanitizer";
  const QByteArray data = c.Make();
  GiveBackKeptBlocks();
  const int verdict = InBoundedChild(c.BoundMb * 1024, [&] {
    TBitmap32 b;
    const TLoadResult r = LoadPictureFromMemory(data, b, {}, c.Hint);
    return !r.Ok && r.Failure == TLoadFailure::NoMemory && b.Empty();
  });
  if (verdict < 0) GTEST_SKIP() << "no child process with a bounded address space";
  EXPECT_EQ(verdict, 1) << "read, called damaged or unsupported, or the reader ended the program";
}

// 8000 x 6000 RGB, blank, in 40 KB (a comment holds what a file must of so large a
// picture): OpenJPEG needs the whole picture's samples all the same (2.3 GB for the
// tile of one, the picture's of the other).
QByteArray OneTileJ2k() { return test::J2kStream(8000, 6000, 8000, 3, 1, 4, -1, 40000); }
QByteArray TiledJ2k() { return test::J2kStream(8000, 6000, 1024, 3, 8 * 6, 4, -1, 40000); }
// The same in a .jp2 file, whose wrapper has the last word when the stream inside fails.
QByteArray OneTileJp2() { return Jp2File(OneTileJ2k(), 8000, 6000); }
QByteArray TiledJp2() { return Jp2File(TiledJ2k(), 8000, 6000); }
// 8000 x 6000 of lossless sensor data in 6 MB, as a camera's DNG holds it.
QByteArray FlatDng() { return test::LosslessDng(8000, 6000, test::FlatLosslessJpeg(8000, 6000)); }

INSTANTIATE_TEST_SUITE_P(
    Photos, TooLittleMemory,
    ::testing::Values(ShortageCase{"one tile", OneTileJ2k, "photo.j2k", 300},
                      ShortageCase{"one tile", OneTileJ2k, "photo.j2k", 500},
                      ShortageCase{"tiles", TiledJ2k, "photo.j2k", 300},
                      ShortageCase{"tiles", TiledJ2k, "photo.j2k", 500},
                      ShortageCase{"jp2 one tile", OneTileJp2, "photo.jp2", 500},
                      ShortageCase{"jp2 tiles", TiledJp2, "photo.jp2", 500},
                      ShortageCase{"DNG", FlatDng, "photo.dng", 400},
                      ShortageCase{"DNG", FlatDng, "photo.dng", 700},
                      ShortageCase{"progressive JPEG", SoundProgressive444, "photo.jpg", 800},
                      ShortageCase{"progressive JPEG", SoundProgressive444, "photo.jpg", 1100}),
    [](const auto& info) {
      std::string n = std::string(info.param.Name) + "_" + std::to_string(info.param.BoundMb) + "MB";
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

}  // namespace
