// Whole movies: the header, the tag sequence of the slide show, the thumbnail's slide,
// and the three calls' handling of bad handles, bad photos, sizes and failed writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/swf/Fixtures.h"
#include "SWFMovie.h"
#include "SwfReader.h"
#include "ZantMakeSWF.h"
#include "BoundedChild.h"
#include "NoRoomForThreads.h"

using swftest::Bytes;

namespace {

// Tag codes in file order, so that a test compares the whole tag sequence in one check.
std::vector<int> Codes(const swftest::File& f) {
  std::vector<int> codes;
  for (const swftest::Tag& t : f.Tags) codes.push_back(t.Code);
  return codes;
}

// Parses data and checks what every movie shares: an uncompressed version-3 header whose length
// field equals the file's size, and the long tag header on every tag except End, ShowFrame and
// SetBackgroundColor (codes 0, 1 and 9); a parse error throws and so fails the calling test.
swftest::File ReadChecked(const std::string& path, const Bytes& data) {
  swftest::File f = swftest::ReadFile(data);  // throws when a tag passes the end
  EXPECT_EQ(f.Signature, "FWS") << path;
  EXPECT_EQ(f.Version, 3);
  EXPECT_EQ(f.FileLength, data.size());
  for (const swftest::Tag& t : f.Tags) {
    // Only these three tags use the short header.
    const bool shortTag = t.Code == 0 || t.Code == 1 || t.Code == 9;
    EXPECT_EQ(t.LongHeader, !shortTag) << "tag " << t.Code;
  }
  return f;
}

// Each test gets its own folder holding a 500 x 400 photo and a 50 x 50 thumbnail, written in
// SetUp; no file exists yet at the movie path.
struct SlideFixture : ::testing::Test {
  std::string dir = swftest::Folder();
  std::string photo = dir + "a.jpg";
  std::string thumb = dir + "b.jpg";
  std::string out = dir + "movie.swf";
  Bytes photoBytes = swftest::TinyJpeg(500, 400, 0x21);
  Bytes thumbBytes = swftest::TinyJpeg(50, 50, 0x42);
  void SetUp() override {
    swftest::WriteBytes(photo, photoBytes);
    swftest::WriteBytes(thumb, thumbBytes);
  }
};

TEST(SwfMovieHeader, EmptyMovieIs23BytesAndTheBackgroundAddsFive) {
  const std::string dir = swftest::Folder();
  zant::swf::CSWFMovie movie;
  ASSERT_TRUE(movie.Open(dir + "empty.swf", 500, 400, 12));
  EXPECT_FALSE(movie.Open(dir + "other.swf", 10, 10, 12));  // already open
  ASSERT_TRUE(movie.Close());
  // 23 bytes: 8 for signature, version and length, a 9-byte RECT of the stage in twips (500 px is
  // 10000), the frame rate 12 as 8.8 fixed point with the low byte first, a frame count of 0, and
  // the End tag.
  const Bytes expected = {'F',  'W',  'S',  3,    23,   0,    0,    0,     // signature, version, length
                          0x78, 0x00, 0x04, 0xE2, 0x00, 0x00, 0x0F, 0xA0, 0x00,  // 0, 10000, 0, 8000 twips
                          0x00, 0x0C, 0x00, 0x00,                                  // 12 fps, 0 frames
                          0x00, 0x00};                                             // End
  EXPECT_EQ(swftest::LoadBytes(dir + "empty.swf"), expected);
  EXPECT_FALSE(movie.Close());  // closing twice writes nothing

  // The C calls add a white SetBackgroundColor, which CSWFMovie on its own does not write.
  int32_t handle = CreateSWFFile((dir + "white.swf").c_str(), 500, 400, 12);
  ASSERT_NE(handle, 0);
  EXPECT_EQ(DestroySWFFile(&handle), 1);
  Bytes white = expected;
  // The length becomes 23 + 5 = 28; the 5 bytes are the short header 0x243 (code 9 shifted by 6,
  // length 3) with the low byte first, then white RGB, all placed before End.
  white[4] = 28;
  const Bytes background = {0x43, 0x02, 0xFF, 0xFF, 0xFF};
  white.insert(white.end() - 2, background.begin(), background.end());
  EXPECT_EQ(swftest::LoadBytes(dir + "white.swf"), white);
}

TEST_F(SlideFixture, OnePhotoWithoutThumbnailForThirtyFrames) {
  int32_t h = CreateSWFFile(out.c_str(), 500, 400, 12);
  ASSERT_NE(h, 0);
  EXPECT_EQ(AddPhotoFrame(h, photo.c_str(), "", 30), ZANT_SWF_PHOTO_ADDED);
  ASSERT_EQ(DestroySWFFile(&h), 1);
  EXPECT_EQ(h, 0);

  const Bytes data = swftest::LoadBytes(out);
  const swftest::File f = ReadChecked(out, data);
  EXPECT_EQ(f.FrameCount, 30);
  // Background, bitmap, shape and the first placement come first, then a move and a ShowFrame for
  // each frame (codes 26 and 1), then End: 65 tags in all.
  std::vector<int> expected = {9, 21, 32, 26};
  for (int i = 0; i < 30; ++i) expected.insert(expected.end(), {26, 1});
  expected.push_back(0);
  EXPECT_EQ(Codes(f), expected);

  // DefineBitsJPEG2: id 0, an empty table block, the file as it is, EOI.
  const swftest::Tag& bits = f.Tags[1];
  // The long header sits 6 bytes before the body: code 21 shifted by 6, with length 0x3F, gives
  // 0x057F with the low byte first, followed by a 4-byte length.
  EXPECT_EQ(data[bits.Offset - 6], 0x7F);
  EXPECT_EQ(data[bits.Offset - 5], 0x05);
  // 2 bytes of id, 4 for the empty table block and the 2 of the closing EOI: the photo plus 8.
  ASSERT_EQ(bits.Length, photoBytes.size() + 8);
  Bytes body(data.begin() + bits.Offset, data.begin() + bits.Offset + bits.Length);
  Bytes want = {0x00, 0x00, 0xFF, 0xD9, 0xFF, 0xD8};
  want.insert(want.end(), photoBytes.begin(), photoBytes.end());
  want.insert(want.end(), {0xFF, 0xD9});
  EXPECT_EQ(body, want);

  const swftest::Shape shape = swftest::ReadDefineShape3(data, f.Tags[2]);
  EXPECT_EQ(shape.Id, 1);
  ASSERT_EQ(shape.Fills.size(), 1u);
  EXPECT_EQ(shape.Fills[0].BitmapId, 0);

  const swftest::Place placed = swftest::ReadPlaceObject2(data, f.Tags[3]);
  // 0x06 sets the has-character and has-matrix flags of a new placement; 0x05 below means move
  // plus matrix.
  EXPECT_EQ(placed.Flags, 0x06);
  EXPECT_EQ(placed.Depth, 1);
  EXPECT_EQ(placed.CharacterId, 1);
  EXPECT_EQ(placed.M.TranslateBits, 0);
  // Visits every second tag from index 4, each one a move just before its ShowFrame; the test i +
  // 1 < size leaves End out.
  for (size_t i = 4; i + 1 < f.Tags.size(); i += 2) {
    const swftest::Place moved = swftest::ReadPlaceObject2(data, f.Tags[i]);
    EXPECT_EQ(moved.Flags, 0x05);
    EXPECT_EQ(moved.Depth, 1);
    EXPECT_EQ(moved.M.TranslateBits, 0);
  }
}

TEST_F(SlideFixture, ThumbnailsSlideRightThenLeftOnAlternatePhotos) {
  int32_t h = CreateSWFFile(out.c_str(), 500, 400, 12);
  EXPECT_EQ(AddPhotoFrame(h, photo.c_str(), thumb.c_str(), 30), ZANT_SWF_PHOTO_ADDED);
  EXPECT_EQ(AddPhotoFrame(h, thumb.c_str(), photo.c_str(), 30), ZANT_SWF_PHOTO_ADDED);
  ASSERT_EQ(DestroySWFFile(&h), 1);

  const Bytes data = swftest::LoadBytes(out);
  const swftest::File f = ReadChecked(out, data);
  EXPECT_EQ(f.FrameCount, 60);

  // Ids per photo: bitmap, photo shape (its depth too), thumbnail shape, thumbnail bitmap.
  std::vector<int> defined;
  std::map<int, std::vector<int32_t>> xs;  // moves per depth
  for (const swftest::Tag& t : f.Tags) {
    // A DefineBitsJPEG2 body starts with its character id, low byte first.
    if (t.Code == 21) defined.push_back(data[t.Offset] | (data[t.Offset + 1] << 8));
    if (t.Code == 32) defined.push_back(swftest::ReadDefineShape3(data, t).Id);
    if (t.Code == 26) {
      const swftest::Place p = swftest::ReadPlaceObject2(data, t);
      // Only moves count here: the reader gives a placement without a character a negative id.
      if (p.CharacterId >= 0) continue;
      xs[p.Depth].push_back(p.M.TranslateX);
      // Depths 2 and 6 hold the two thumbnail shapes; depths 1 and 5, the photos, also get one
      // move per frame.
      if (p.Depth == 2 || p.Depth == 6) {
        EXPECT_EQ(p.M.TranslateY, 7000);  // y = 400 - 50
      }
    }
  }
  // The thumbnail's bitmap (id 3) is defined before its shape (id 2), and the second photo's ids
  // are 4 higher.
  EXPECT_EQ(defined, (std::vector<int>{0, 1, 3, 2, 4, 5, 7, 6}));
  ASSERT_EQ(xs[2].size(), 30u);
  ASSERT_EQ(xs[6].size(), 30u);
  EXPECT_EQ(xs[1].size(), 30u);
  EXPECT_EQ(xs[5].size(), 30u);
  for (int k = 1; k <= 30; ++k) {
    // 300 twips is 15 px, so the 30 steps end at 450 px, where the 50 px thumbnail meets the right
    // edge of the 500 px stage.
    EXPECT_EQ(xs[2][k - 1], 300 * k) << k;         // 15 px steps up to 450
    // The second photo's thumbnail starts one step left of 450 px and reaches 0 on the 30th frame.
    EXPECT_EQ(xs[6][k - 1], (450 - 15 * k) * 20);  // 435 px down to 0
  }
}

TEST_F(SlideFixture, ZeroFramesDefinesThePicturesButShowsNoFrame) {
  int32_t h = CreateSWFFile(out.c_str(), 500, 400, 12);
  EXPECT_EQ(AddPhotoFrame(h, photo.c_str(), thumb.c_str(), 0), ZANT_SWF_PHOTO_ADDED);
  ASSERT_EQ(DestroySWFFile(&h), 1);
  const swftest::File f = ReadChecked(out, swftest::LoadBytes(out));
  EXPECT_EQ(f.FrameCount, 0);
  // Each photo is defined and placed once, with no move and no ShowFrame.
  EXPECT_EQ(Codes(f), (std::vector<int>{9, 21, 32, 26, 21, 32, 26, 0}));
}

// A photo the library found no memory for is told as a shortage, never as a photo refused:
// the photo is sound, and the movie maker says so.
TEST_F(SlideFixture, APhotoWithoutMemoryIsToldAsAShortage) {
  if (!zant::test::kAddressSpaceCanBeHeld) GTEST_SKIP() << "the sanitizers' address space cannot be held";
  Bytes large = swftest::TinyJpeg();
  // The inserted bytes sit before EOI, so the file grows but the library still accepts it as a
  // photo, as the last call shows.
  large.insert(large.end() - 2, size_t(48) << 20, uint8_t(0x11));  // 48 MB of scan data
  const std::string path = dir + "large.jpg";
  swftest::WriteBytes(path, large);
  int32_t h = CreateSWFFile(out.c_str(), 500, 400, 12);
  ASSERT_NE(h, 0);
  // The child's memory may grow by 16 MB: the photo's copy cannot be made.
  const int verdict = zant::test::InBoundedChild(16 * 1024, [&] {
    return AddPhotoFrame(h, path.c_str(), "", 10) == ZANT_SWF_PHOTO_NO_MEMORY;
  });
  if (verdict < 0) GTEST_SKIP() << "the system cannot bound a child's memory here";
  EXPECT_EQ(verdict, 1);
  // The failed call left the handle usable: without the bound, the same photo is accepted.
  EXPECT_EQ(AddPhotoFrame(h, path.c_str(), "", 10), ZANT_SWF_PHOTO_ADDED);  // with room, the same photo goes in
  ASSERT_EQ(DestroySWFFile(&h), 1);
}

TEST_F(SlideFixture, PhotosThatAreNotJpegsAreRefusedAndLeaveNothing) {
  Bytes truncated = photoBytes;
  // SOI and APP0 take 20 bytes, so 24 bytes keep only the SOF0 marker and its length.
  truncated.resize(24);  // ends inside the frame header
  Bytes noFrame = {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xD9};
  Bytes zeroWidth = swftest::TinyJpeg(0, 16);
  Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0};
  const std::pair<const char*, Bytes> bad[] = {
      {"truncated", truncated}, {"noframe", noFrame}, {"zerowidth", zeroWidth}, {"png", png}, {"empty", {}}};
  int32_t h = CreateSWFFile(out.c_str(), 500, 400, 12);
  for (const auto& [name, bytes] : bad) {
    const std::string path = dir + name + ".jpg";
    swftest::WriteBytes(path, bytes);
    // A refused photo adds no tag: the final tag list shows only the two calls that were accepted.
    EXPECT_EQ(AddPhotoFrame(h, path.c_str(), "", 10), ZANT_SWF_PHOTO_REFUSED) << name;
  }
  EXPECT_EQ(AddPhotoFrame(h, (dir + "missing.jpg").c_str(), "", 10), ZANT_SWF_PHOTO_REFUSED);
  // A negative frame count and a null path are refused the same way as a bad file.
  EXPECT_EQ(AddPhotoFrame(h, photo.c_str(), "", -1), ZANT_SWF_PHOTO_REFUSED);
  EXPECT_EQ(AddPhotoFrame(h, nullptr, "", 10), ZANT_SWF_PHOTO_REFUSED);
  // An unreadable thumbnail drops only the thumbnail; ids then grow by three.
  EXPECT_EQ(AddPhotoFrame(h, photo.c_str(), (dir + "png.jpg").c_str(), 2), ZANT_SWF_PHOTO_WITHOUT_THUMB);
  EXPECT_EQ(AddPhotoFrame(h, photo.c_str(), "", 1), ZANT_SWF_PHOTO_ADDED);
  ASSERT_EQ(DestroySWFFile(&h), 1);

  const Bytes data = swftest::LoadBytes(out);
  const swftest::File f = ReadChecked(out, data);
  EXPECT_EQ(f.FrameCount, 3);
  // The frames add up to 2 + 1 = 3; each accepted photo gives a bitmap, a shape and a placement,
  // then a move and a ShowFrame per frame, with no tags for the dropped thumbnail.
  EXPECT_EQ(Codes(f), (std::vector<int>{9, 21, 32, 26, 26, 1, 26, 1, 21, 32, 26, 26, 1, 0}));
  EXPECT_EQ(data[f.Tags[8].Offset], 3);  // the second photo's bitmap id
}

TEST(SwfJpegCheck, WalksMarkerSegmentsWithinTheData) {
  const Bytes sof = {0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x10, 0x00, 0x20, 0x01, 0x01, 0x11, 0x00};
  // Appends a baseline frame header for 32 x 16 to the given head.
  auto with = [&](Bytes head) {
    head.insert(head.end(), sof.begin(), sof.end());
    return head;
  };
  struct Case {
    const char* name;
    Bytes data;
    bool jpeg;
  };
  // Fill bytes 0xFF may come before a marker, and RST markers carry no length; C2 counts as a
  // frame while C4 does not; a length counts its own two bytes, so a length below 2 is refused.
  const Case cases[] = {
      {"plain", with({0xFF, 0xD8}), true},
      {"fill bytes and a restart marker first", with({0xFF, 0xD8, 0xFF, 0xFF, 0xD0}), true},
      {"progressive frame", {0xFF, 0xD8, 0xFF, 0xC2, 0x00, 0x08, 0x08, 0x00, 0x01, 0x00, 0x01, 0x01}, true},
      {"huffman table is not a frame", {0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x08, 0x08, 0x00, 0x01, 0x00, 0x01, 0x01}, false},
      {"segment length below 2", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01, 0xFF, 0xD9}, false},
      {"segment passes the end", {0xFF, 0xD8, 0xFF, 0xE0, 0x40, 0x00, 0x00, 0x00}, false},
      {"frame header too short", {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x07, 0x08, 0x00, 0x10, 0x00, 0x20}, false},
      {"no marker after SOI", {0xFF, 0xD8, 0x00, 0x00}, false},
      {"only fill bytes", {0xFF, 0xD8, 0xFF, 0xFF, 0xFF}, false},
      {"SOI alone", {0xFF, 0xD8}, false},
  };
  for (const Case& c : cases) {
    int32_t w = 0, h = 0;
    EXPECT_EQ(zant::swf::IsJpegData(c.data, &w, &h), c.jpeg) << c.name;
    // Only the plain case reads the size back: 0x0020 wide and 0x0010 high.
    if (c.jpeg && c.data == with({0xFF, 0xD8})) {
      EXPECT_EQ(w, 32);
      EXPECT_EQ(h, 16);
    }
  }
}

// 65535 frames fill the movie's 16-bit frame count, so one more frame is refused, while a photo
// with zero frames still fits.
TEST_F(SlideFixture, FrameCountsPastTheSixteenBitFieldAreRefused) {
  int32_t h = CreateSWFFile(out.c_str(), 100, 100, 12);
  EXPECT_EQ(AddPhotoFrame(h, photo.c_str(), "", 65535), ZANT_SWF_PHOTO_ADDED);
  EXPECT_EQ(AddPhotoFrame(h, photo.c_str(), "", 1), ZANT_SWF_PHOTO_REFUSED);
  EXPECT_EQ(AddPhotoFrame(h, photo.c_str(), "", 0), ZANT_SWF_PHOTO_ADDED);
  ASSERT_EQ(DestroySWFFile(&h), 1);
  EXPECT_EQ(ReadChecked(out, swftest::LoadBytes(out)).FrameCount, 65535);
}

TEST_F(SlideFixture, HandlesAreCheckedAndClearedOnDestroy) {
  int32_t h = CreateSWFFile(out.c_str(), 200, 200, 12);
  ASSERT_NE(h, 0);
  const int32_t copy = h;
  EXPECT_EQ(DestroySWFFile(&h), 1);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(DestroySWFFile(&h), 0);  // the variable holds 0: nothing happens

  int32_t stale = copy;
  // A copy of a handle that was destroyed is refused, and destroying through it clears the copy
  // and returns 0.
  EXPECT_EQ(AddPhotoFrame(stale, photo.c_str(), "", 1), ZANT_SWF_PHOTO_REFUSED);
  EXPECT_EQ(DestroySWFFile(&stale), 0);  // already destroyed
  EXPECT_EQ(stale, 0);
  // A made-up value is refused and cleared in the same way; a null pointer returns 0.
  int32_t made_up = 0x5A5A5A;
  EXPECT_EQ(DestroySWFFile(&made_up), 0);
  EXPECT_EQ(made_up, 0);
  EXPECT_EQ(DestroySWFFile(nullptr), 0);
}

TEST_F(SlideFixture, StageSizesAndPathsThatCannotBeWrittenAreRefused) {
  // 1638 px is 32760 twips, the value read back below; 1639 px would be 32780.
  const std::pair<int32_t, int32_t> badSizes[] = {{0, 10}, {10, 0}, {-5, 10}, {1639, 10}, {10, 1639}};
  for (const auto& [w, h] : badSizes) EXPECT_EQ(CreateSWFFile(out.c_str(), w, h, 12), 0) << w << "x" << h;
  EXPECT_EQ(CreateSWFFile((dir + "no/such/folder/m.swf").c_str(), 100, 100, 12), 0);
  EXPECT_EQ(CreateSWFFile(dir.c_str(), 100, 100, 12), 0);  // a folder
  EXPECT_EQ(CreateSWFFile(nullptr, 100, 100, 12), 0);
  // Refused calls leave nothing behind: only a.jpg and b.jpg remain.
  EXPECT_EQ(swftest::EntryCount(dir), 2);  // the two photos; no probe left behind

  int32_t h = CreateSWFFile(out.c_str(), 1638, 1638, 12);
  ASSERT_NE(h, 0);
  EXPECT_EQ(DestroySWFFile(&h), 1);
  const swftest::File f = ReadChecked(out, swftest::LoadBytes(out));
  EXPECT_EQ(f.FrameSize.XMax, 32760);
  EXPECT_EQ(f.FrameSize.YMax, 32760);
}

TEST_F(SlideFixture, AnExistingFileIsReplacedOnlyWhenTheMovieIsWritten) {
  const Bytes old = {'o', 'l', 'd'};
  swftest::WriteBytes(out, old);
  int32_t h = CreateSWFFile(out.c_str(), 100, 100, 12);
  ASSERT_NE(h, 0);
  // Creating the handle leaves the old contents in place, and so does adding a photo.
  EXPECT_EQ(swftest::LoadBytes(out), old);
  ASSERT_EQ(AddPhotoFrame(h, photo.c_str(), "", 3), ZANT_SWF_PHOTO_ADDED);
  EXPECT_EQ(swftest::LoadBytes(out), old);
  ASSERT_EQ(DestroySWFFile(&h), 1);
  EXPECT_EQ(ReadChecked(out, swftest::LoadBytes(out)).FrameCount, 3);
  // Only a.jpg, b.jpg and movie.swf are there.
  EXPECT_EQ(swftest::EntryCount(dir), 3);  // no temporary file left beside it
}

TEST(SwfMovieWrite, AFailedWriteIsReported) {
  const std::string dir = swftest::Folder() + "gone/";
  std::filesystem::create_directories(dir);
  int32_t h = CreateSWFFile((dir + "m.swf").c_str(), 100, 100, 12);
  ASSERT_NE(h, 0);
  // Removing the folder after the handle exists makes the final write fail: destroy reports 0 but
  // still clears the handle, and it does not create the folder again.
  std::filesystem::remove_all(dir);
  EXPECT_EQ(DestroySWFFile(&h), 0);
  EXPECT_EQ(h, 0);
  EXPECT_FALSE(std::filesystem::exists(dir));
}

}  // namespace
