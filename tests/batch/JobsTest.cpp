// The batch jobs' arithmetic and texts, each against the values people expect.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "BatchFixtures.h"
#include "ZantTestSupport.h"
#include "uBatchJobs.h"
#include "batch/core/uRectText.h"
#include "batch/core/uPhotoListing.h"
#include "batch/core/uPictureLoaders.h"
#include "Bitmap32.h"
#include "Types.h"

namespace zant::batch {
namespace {

using test::MakeGradient;

// ---------------------------------------------------------------- resize

struct ResizeCase {
  // One resize row: options, source width and height, and the expected integer size.
  const char* name;
  TResizeOptions options;
  int32_t w, h;
  int32_t expectW, expectH;
};

class ResizeSize : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeSize, GivesThePixelSizePeopleExpect) {
  const ResizeCase& c = GetParam();
  int32_t w = 0, h = 0;
  // ResizeTarget computes the target from the options and source size, and ResizePixels turns it
  // into the whole-pixel width and height compared below.
  ResizePixels(ResizeTarget(c.options, c.w, c.h), w, h);
  EXPECT_EQ(w, c.expectW) << c.name;
  EXPECT_EQ(h, c.expectH) << c.name;
}

// Fixes the other options to zero sizes, long side and high quality, so only the mode and percent
// vary. It also builds the out-of-range mode 7.
TResizeOptions Mode(TResizeMode mode, double p) {
  return TResizeOptions{mode, p, 0, 0, TResizeSide::Long, 0, TQuality::High};
}
TResizeOptions Percent(double p) { return Mode(TResizeMode::Percent, p); }
constexpr TResizeSide kLong = TResizeSide::Long, kShort = TResizeSide::Short;
TResizeOptions Side(TResizeSide side, int32_t v) {
  return TResizeOptions{TResizeMode::OneSide, 100, 0, 0, side, v, TQuality::High};
}
TResizeOptions Pixels(int32_t w, int32_t h) {
  return TResizeOptions{TResizeMode::Pixels, 100, w, h, TResizeSide::Long, 0, TQuality::High};
}
// The eighth field set to true keeps the photo's proportion inside the w x h box.
TResizeOptions Fitted(int32_t w, int32_t h) {
  return TResizeOptions{TResizeMode::Pixels, 100, w, h, TResizeSide::Long, 0, TQuality::High, true};
}

// Worked numbers: long side 800 on 3000 x 2000 gives 2000 * 800 / 3000 = 533.3, expected 534. On
// 1000 x 667 it gives 533.6, expected 533. For the panorama, the box scale is min(1200/12000,
// 3000/3000) = 0.1, giving 1200 x 300. 1 % of 50 is 0.5, and long side 10 of 3000 x 2 is under a
// row, yet both keep at least 1 pixel.
INSTANTIATE_TEST_SUITE_P(
    Table, ResizeSize,
    ::testing::Values(ResizeCase{"50 %", Percent(50), 3000, 2000, 1500, 1000},
                      ResizeCase{"long side, wide (533.3 -> 534)", Side(kLong, 800), 3000, 2000, 800, 534},
                      ResizeCase{"long side, upright", Side(kLong, 800), 2000, 3000, 534, 800},
                      ResizeCase{"long side, square counts as upright", Side(kLong, 800), 1000, 1000, 800, 800},
                      ResizeCase{"short side, wide", Side(kShort, 800), 3000, 2000, 1200, 800},
                      ResizeCase{"533.6 rounds even and truncates to 533", Side(kLong, 800), 1000, 667, 800, 533},
                      ResizeCase{"pixel size", Pixels(640, 480), 3000, 2000, 640, 480},
                      ResizeCase{"pixel size in proportion, wide photo", Fitted(100, 100), 400, 100, 100, 25},
                      ResizeCase{"pixel size in proportion, upright photo", Fitted(100, 100), 100, 400, 25, 100},
                      ResizeCase{"a panorama in a box cut from its size", Fitted(1200, 3000), 12000, 3000, 1200, 300},
                      ResizeCase{"an exact proportion loses no pixel", Fitted(108, 27), 12000, 3000, 108, 27},
                      ResizeCase{"1 % of 50 px keeps one pixel", Percent(1), 50, 50, 1, 1},
                      ResizeCase{"long side 10 of 3000 x 2 keeps one row", Side(kLong, 10), 3000, 2, 10, 1},
                      ResizeCase{"unknown mode keeps the size", Mode(TResizeMode(7), 50), 300, 200, 300,
                                 200}));

// 5000 x 5000 is 25 million pixels and switches to FastLinear whatever the quality; 4000 x 5000 is
// exactly 20 million. Below the limit, High gives Bicubic and Middle gives Nearest, and an
// out-of-range quality 5 gives None.
TEST(ResizeFilter, FastLinearAboveTwentyMegapixelsWhateverTheQuality) {
  EXPECT_EQ(ChooseResizeFilter({5000, 5000}, TQuality::High), TResizeFilter::FastLinear);
  EXPECT_EQ(ChooseResizeFilter({5000, 5000}, TQuality::Middle), TResizeFilter::FastLinear);
  EXPECT_EQ(ChooseResizeFilter({4000, 5000}, TQuality::High), TResizeFilter::Bicubic);  // exactly 20 M is not above
  EXPECT_EQ(ChooseResizeFilter({800, 600}, TQuality::Middle), TResizeFilter::Nearest);
  EXPECT_EQ(ChooseResizeFilter({800, 600}, TQuality(5)), TResizeFilter::None);
}

// ---------------------------------------------------------------- rotate

struct AxisCase {
  // Operation and axis numbers are cast to TRotateOp and TRotateAxis; angle is the expected
  // result.
  int op, axis;
  int32_t w, h;
  int angle;
};

class RotateByAxis : public ::testing::TestWithParam<AxisCase> {};

TEST_P(RotateByAxis, TurnsOnlyThePicturesOfItsOrientation) {
  const AxisCase& c = GetParam();
  EXPECT_EQ(RotateAngle(TRotateOp(c.op), TRotateAxis(c.axis), c.w, c.h), c.angle);
}

// Traced rows: with axis 0, op 2 turns the upright 2000 x 3000 by 90 and leaves the wide 3000 x
// 2000 alone; with axis 1, the wide one turns instead. A square turns under neither of those axes.
// Axis -1 turns any size: 90, -90 and -180 for ops 2, 3 and 4.
INSTANTIATE_TEST_SUITE_P(Table, RotateByAxis,
                         ::testing::Values(AxisCase{2, 0, 2000, 3000, 90}, AxisCase{3, 0, 2000, 3000, -90},
                                           AxisCase{2, 0, 3000, 2000, 0}, AxisCase{2, 1, 3000, 2000, -90},
                                           AxisCase{3, 1, 3000, 2000, 90}, AxisCase{3, 1, 2000, 3000, 0},
                                           AxisCase{2, 0, 1000, 1000, 0}, AxisCase{2, 1, 1000, 1000, 0},
                                           AxisCase{4, 0, 2000, 3000, 0}, AxisCase{2, -1, 10, 10, 90},
                                           AxisCase{3, -1, 10, 10, -90}, AxisCase{4, -1, 10, 10, -180}));

TEST(Rotate, LeftByTheLongAxisTurnsAnUprightPictureCounterClockwise) {
  // The gradient gives pixels distinct colours, so a corner's colour shows where that corner ended
  // up.
  TBitmap32 p = MakeGradient(2, 3);
  const TColor32 topRight = p.Pixel(1, 0);
  ApplyRotation(p, TRotateOp::Left90, TRotateAxis::Long);
  ASSERT_EQ(p.Width(), 3);
  ASSERT_EQ(p.Height(), 2);
  EXPECT_EQ(p.Pixel(0, 0), topRight);  // counter-clockwise: the top-right corner comes to the top-left

  TBitmap32 wide = MakeGradient(3, 2);
  const TBitmap32 before(wide);
  ApplyRotation(wide, TRotateOp::Left90, TRotateAxis::Long);
  EXPECT_EQ(wide.Width(), 3);
  // The 3 x 2 wide picture is not upright, so left by the long axis leaves all 6 pixels unchanged.
  EXPECT_TRUE(std::equal(wide.Bits(), wide.Bits() + 6, before.Bits()));
}

TEST(Rotate, PlainFlipsMirrorTheRightWay) {
  TBitmap32 p = MakeGradient(3, 2);
  const TColor32 bottomLeft = p.Pixel(0, 1), topRight = p.Pixel(2, 0);
  TBitmap32 v(p), h(p);
  // Copies of one gradient: the vertical flip brings the bottom-left pixel to (0,0), and the
  // mirror brings the top-right pixel there.
  ApplyRotation(v, TRotateOp::FlipVertical, TRotateAxis::Plain);
  ApplyRotation(h, TRotateOp::Mirror, TRotateAxis::Plain);
  EXPECT_EQ(v.Pixel(0, 0), bottomLeft);
  EXPECT_EQ(h.Pixel(0, 0), topRight);
}

// ---------------------------------------------------------------- signature

struct PlaceCase {
  int place;
  TPoint at;
};

class SignaturePlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(SignaturePlace, NinePlacesWithAFortiethMargin) {
  // 1000 x 800 photo, 200 x 40 signature: margin 25.
  EXPECT_EQ(PlaceSignature(GetParam().place, 1000, 800, 200, 40), GetParam().at);
}

INSTANTIATE_TEST_SUITE_P(Table, SignaturePlace,
                         ::testing::Values(PlaceCase{0, {25, 25}}, PlaceCase{1, {400, 25}}, PlaceCase{2, {775, 25}},
                                           PlaceCase{3, {25, 380}}, PlaceCase{4, {400, 380}},
                                           PlaceCase{5, {775, 380}}, PlaceCase{6, {25, 735}},
                                           PlaceCase{7, {400, 735}}, PlaceCase{8, {775, 735}},
                                           PlaceCase{9, {0, 0}}, PlaceCase{-1, {0, 0}}));

TEST(SignatureFont, GrowsUntilTheTextIsWiderThanAFifthOfAWidePhoto) {
  // A fifth of 4000 is 800. The chosen size must be the smallest one whose text is wider than
  // that, so one size less must fit within 800.
  TBitmap32 photo(4000, 10);
  const QString text = QStringLiteral("2008-05-17 14:03:22");
  FitSignatureFont(photo, text);
  const int size = photo.Font.Size;
  EXPECT_GT(photo.TextWidth(text), 800);
  photo.Font.Size = size - 1;
  EXPECT_LE(photo.TextWidth(text), 800);
}

TEST(SignatureFont, StopsAt150RatherThanFallingBackToATinySize) {
  // A fifth of 30000 is 6000, which one "A" never reaches, so growth must stop at size 150.
  TBitmap32 photo(30000, 1);
  FitSignatureFont(photo, QStringLiteral("A"));
  EXPECT_EQ(photo.Font.Size, 150);
}

TEST(SignatureFont, LeavesTheFontAloneForNoTextOrNoPhoto) {
  TBitmap32 photo(100, 10), empty;
  photo.Font.Size = 33;
  empty.Font.Size = 33;
  // An empty text and a bitmap with no pixels must both leave the preset size 33 in place.
  FitSignatureFont(photo, QString());
  FitSignatureFont(empty, QStringLiteral("x"));
  EXPECT_EQ(photo.Font.Size, 33);
  EXPECT_EQ(empty.Font.Size, 33);
}

TEST(Signature, IsDrawnOpaqueInItsCornerOnly) {
  TBitmap32 photo(400, 300);
  photo.Clear(Color32(128, 128, 128));
  TSignatureStyle style;
  style.FontColor = clWhite;
  style.ShadowColor = clBlack;  // pure black must still show
  // Place 8 is expected in the bottom-right quarter of 400 x 300, so every changed pixel must lie
  // at x >= 200 and y >= 150. Every pixel must keep alpha 255. More than 10 near-black pixels show
  // that a black shadow is drawn.
  style.Place = 8;
  DrawSignature(photo, QStringLiteral("2008-05-17"), style);
  int changed = 0, dark = 0;
  for (int32_t y = 0; y < 300; ++y)
    for (int32_t x = 0; x < 400; ++x) {
      const TColor32 c = photo.Pixel(x, y);
      ASSERT_EQ(AlphaComponent(c), 255);
      if (c == Color32(128, 128, 128)) continue;
      ++changed;
      if (RedComponent(c) < 20) ++dark;
      EXPECT_GE(x, 200);
      EXPECT_GE(y, 150);
    }
  EXPECT_GT(changed, 50);
  EXPECT_GT(dark, 10);
}

// A signature on a small photo is whole at every place: nothing of it falls off an edge
// (the date cut to "8:13 09:47:23" on a 78 x 100 photo). Whole: as many pixels are
// written as the same text in the same font takes on a large sheet.
struct SmallPhotoCase {
  int32_t w, h;
  int place;
};

class SignatureOnASmallPhoto : public ::testing::TestWithParam<SmallPhotoCase> {};

TEST_P(SignatureOnASmallPhoto, IsWhole) {
  const SmallPhotoCase& c = GetParam();
  const QString text = QStringLiteral("2026:08:13 09:47:23");
  const TColor32 grey = Color32(128, 128, 128);
  TBitmap32 photo(c.w, c.h);
  photo.Clear(grey);
  TSignatureStyle style;
  style.FontColor = clWhite;
  style.Shadow = false;
  style.Place = c.place;
  DrawSignature(photo, text, style);
  int written = 0;
  for (int32_t y = 0; y < c.h; ++y)
    for (int32_t x = 0; x < c.w; ++x) written += photo.Pixel(x, y) != grey;
  // The sheet is cleared to 0, so any pixel the text touches has non-zero colour bits. The alpha
  // byte is masked off because the clear leaves it zero.
  TBitmap32 sheet(1000, 200);  // the font DrawSignature chose is left on the photo
  sheet.Clear(0);
  sheet.Font = photo.Font;
  sheet.Font.Color = clWhite;
  sheet.TextOut(10, 10, text);
  int whole = 0;
  for (int32_t y = 0; y < sheet.Height(); ++y)
    for (int32_t x = 0; x < sheet.Width(); ++x) whole += (sheet.Pixel(x, y) & 0x00FFFFFFu) != 0;
  EXPECT_GT(whole, 20);
  // Equal counts mean that no part of the text was clipped by the photo's edges.
  EXPECT_EQ(written, whole) << c.w << "x" << c.h << " place " << c.place << ", size " << photo.Font.Size;
}

INSTANTIATE_TEST_SUITE_P(Table, SignatureOnASmallPhoto,
                         ::testing::Values(SmallPhotoCase{78, 100, 8}, SmallPhotoCase{78, 100, 0},
                                           SmallPhotoCase{78, 100, 4}, SmallPhotoCase{100, 78, 8},
                                           SmallPhotoCase{120, 40, 6}, SmallPhotoCase{400, 300, 8}));

// One EXIF text row: the chosen fields, a caption, and the expected bracketed text.
struct ExifCase {
  const char* name;
  TSignatureFields fields;
  QString caption;
  QString expected;
};

class SignatureExifText : public ::testing::TestWithParam<ExifCase> {};

TEST_P(SignatureExifText, ListsTheChosenFieldsThatArePresent) {
  TSignatureExif e;
  e.HasExif = true;
  e.Make = QStringLiteral("Canon ");
  e.Model = QStringLiteral("Canon EOS 350D");
  e.HasShutter = true;
  // The APEX values are well known: 2^6.965784 is about 125, and sqrt(2)^2.970854 is about 2.8.
  e.ShutterApex = 6.965784;  // 1/125 s
  e.HasAperture = true;
  e.ApertureApex = 2.970854;  // f/2.8
  e.Iso = 400;
  e.DateTime = QStringLiteral("2008:05:17 14:03:22");
  EXPECT_EQ(ExifText(e, GetParam().caption, GetParam().fields), GetParam().expected) << GetParam().name;
}

// Make "Canon " is expected without its trailing space. The caption comes before any field, and
// with nothing present the result is an empty string rather than empty brackets. The boolean
// positions are make, model, shutter, aperture, ISO and date.
INSTANTIATE_TEST_SUITE_P(
    Table, SignatureExifText,
    ::testing::Values(
        ExifCase{"make and model", {true, true}, "", "[ Canon, Canon EOS 350D ]"},
        ExifCase{"nothing chosen", {}, "", ""},
        ExifCase{"caption only", {}, "My trip", "[ My trip ]"},
        ExifCase{"caption first", {false, true}, "Trip", "[ Trip, Canon EOS 350D ]"},
        ExifCase{"exposure as people read it",
                 {false, false, true, true, true, false},
                 "",
                 "[ 1/125, f/2.8, 400 ]"},
        ExifCase{"date", {false, false, false, false, false, true}, "", "[ 2008:05:17 14:03:22 ]"}));

TEST(SignatureExifText, SkipsFieldsTheFileLacks) {
  TSignatureExif none;
  const TSignatureFields all{true, true, true, true, true, true};
  // A default TSignatureExif has no fields present, so even with every field chosen the text is
  // empty.
  EXPECT_EQ(ExifText(none, QString(), all), QString());
}

TEST(SignatureExifText, ReadableShutterAndAperture) {
  // The shutter time is 1 / 2^Tv: 0 gives 1 s and -1 gives 2 s. A huge value gives an empty text.
  // An aperture Av of 6 gives f/2^3 = f/8, and 1 gives f/1.4.
  EXPECT_EQ(ShutterText(6.965784), "1/125");
  EXPECT_EQ(ShutterText(0), "1s");
  EXPECT_EQ(ShutterText(-1), "2s");
  EXPECT_EQ(ApertureText(6), "f/8");
  EXPECT_EQ(ApertureText(1), "f/1.4");
  EXPECT_EQ(ShutterText(1e9), "");
}

TEST(SignatureDate, TakesTheShotDateElseTheLastWriteRoundedDownToEvenSeconds) {
  TSignatureExif e;
  const QDateTime written(QDate(2008, 5, 17), QTime(14, 3, 23));
  // With no shot date, the write time 14:03:23 is rounded down to 14:03:22 and written with
  // dashes. A shot date wins and loses its surrounding spaces, and an invalid time gives an empty
  // text.
  EXPECT_EQ(FileDateText(e, written), "2008-05-17 14:03:22");
  e.DateTimeOriginal = QStringLiteral(" 2007:01:02 03:04:05 ");
  EXPECT_EQ(FileDateText(e, written), "2007:01:02 03:04:05");
  EXPECT_EQ(FileDateText(TSignatureExif{}, QDateTime()), "");
}

// ---------------------------------------------------------------- rename

struct RenameCase {
  // One rename row: the source name, a mode number cast to TRenameMode, the front and back texts,
  // find and replace, and the expected name.
  QString src;
  int mode;
  QString front, back, find, replace;
  QString expected;
};

class Rename : public ::testing::TestWithParam<RenameCase> {};

TEST_P(Rename, BuildsTheNewName) {
  const RenameCase& c = GetParam();
  EXPECT_EQ(RenameDestName(c.src, TRenameMode(c.mode), c.front, c.back, c.find, c.replace), c.expected);
}

// Traced rows: front and back wrap the stem and keep ".jpg". "a.b.c.jpg" changes dots only in the
// stem. An empty find changes nothing. Replacing each "a" of "aaa" with "aa" gives six, so
// replacement text is not searched again. A name with no extension is wrapped whole.
INSTANTIATE_TEST_SUITE_P(Table, Rename,
                         ::testing::Values(RenameCase{"photo.jpg", 0, "A_", "_B", "", "", "A_photo_B.jpg"},
                                           RenameCase{"DSC0001.JPG", 1, "", "", "DSC", "", "0001.JPG"},
                                           RenameCase{"DSC0001.JPG", 1, "", "", "", "x", "DSC0001.JPG"},
                                           RenameCase{"a.b.c.jpg", 1, "", "", ".", "-", "a-b-c.jpg"},
                                           RenameCase{"README", 0, "x", "y", "", "", "xREADMEy"},
                                           RenameCase{"aaa.jpg", 1, "", "", "a", "aa", "aaaaaa.jpg"}));

TEST(Rename, RefusesTextsThatLeaveTheFolder) {
  EXPECT_TRUE(RenameTextAllowed(QStringLiteral("변환_")));
  EXPECT_FALSE(RenameTextAllowed(QStringLiteral("../x")));
  EXPECT_FALSE(RenameTextAllowed(QStringLiteral("a\\b")));
}

// ---------------------------------------------------------------- utilities

TEST(RectText, RoundTripsAndReadsBadNumbersAsZero) {
  // Missing numbers read as 0 ("10,20"), unreadable ones read as 0, and fields after the fourth
  // are ignored.
  EXPECT_EQ(RectToText(TRect{0, 0, 0, 0}), "0,0,0,0");
  EXPECT_EQ(RectToText(TRect{-5, 10, 300, 200}), "-5,10,300,200");
  EXPECT_EQ(TextToRect("-5,10,300,200"), (TRect{-5, 10, 300, 200}));
  EXPECT_EQ(TextToRect("10,20"), (TRect{10, 20, 0, 0}));
  EXPECT_EQ(TextToRect("a,2,b,4,5,6"), (TRect{0, 2, 0, 4}));
  EXPECT_EQ(TextToRect(""), (TRect{}));
}

// Only a.JPG and c.tif are expected among the pictures: png, the raw files, the text file and the
// folder named sub.jpg are left out. The old "stale" entry is replaced, and the folder gets one
// separator whether or not one is passed. An empty folder name leaves the list untouched.
TEST(ListFiles, KeepsPhotoAndRawExtensionsWhateverTheirCase) {
  const QString dir = test::NewFolder();
  for (const char* n : {"a.JPG", "b.png", "c.tif", "d.Nef", "e.dcr", "f.txt"}) {
    QFile f(dir + "/" + n);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QDir().mkpath(dir + "/sub.jpg");
  QStringList list{"stale"};
  ListImageFiles(list, dir);
  EXPECT_EQ(list, QStringList({dir + "/a.JPG", dir + "/c.tif"}));
  ListRawFiles(list, dir + "/");
  EXPECT_EQ(list, QStringList({dir + "/d.Nef", dir + "/e.dcr"}));
  QStringList untouched{"x"};
  ListImageFiles(untouched, QString());
  EXPECT_EQ(untouched, QStringList{"x"});
}

// LoadAlphaPicture refuses a JPEG and leaves the 3 x 3 bitmap untouched. LoadLogoBitmap still
// loads it as opaque, with MasterAlpha 200. With its flag false, it clears the logo and reports
// success.
TEST(LoadPictures, AlphaLoaderTakesOnlyPngAndTga) {
  const QString dir = test::NewFolder() + "/";
  const QString jpg = test::WritePhoto(dir, "logo.jpg", 8, 6);
  TBitmap32 b(3, 3);
  EXPECT_FALSE(LoadAlphaPicture(jpg, b));
  EXPECT_EQ(b.Width(), 3);  // untouched
  TBitmap32 logo;
  EXPECT_TRUE(LoadLogoBitmap(true, jpg, logo, 200));
  ASSERT_EQ(logo.Width(), 8);
  EXPECT_EQ(AlphaComponent(logo.Pixel(4, 4)), 255);
  EXPECT_EQ(logo.MasterAlpha, 200);
  EXPECT_TRUE(LoadLogoBitmap(false, jpg, logo, 200));  // nothing to load
  EXPECT_TRUE(logo.Empty());
}

// A logo placed on the sample goes where it sits on the sample relative to each photo:
// the same corner, in proportion, whole inside the photo.
TEST(Logos, APlaceOnTheSampleIsTheSamePlaceOnEveryPhoto) {
  // The expected values follow from two rules. The logo's size scales by the ratio of short sides;
  // for example, 300 x 400 on the tall sample times 1536 / 2400 gives 192 x 256. Its offset keeps
  // its fraction of the free room: 2000 / (2400 - 300) times (10240 - 192) gives 9570. Fractions
  // outside 0..1 are clamped, a logo wider than the photo shrinks to fit, and under one pixel
  // gives an empty rectangle.
  struct {
    const char* name;
    TRect onSample;
    TPoint sample, photo;
    TRect expected;
  } const cases[] = {
      {"the sample itself", {300, 200, 400, 250}, {1000, 800}, {1000, 800}, {300, 200, 400, 250}},
      {"bottom right of a tall sample on a panorama", {2000, 14500, 2300, 14900}, {2400, 15000}, {10240, 1536},
       {9570, 1271, 9762, 1527}},
      {"top left of a small sample on a camera photo", {5, 5, 65, 25}, {78, 100}, {4000, 3000},
       {470, 139, 2778, 908}},
      {"a portrait photo of the same camera: the same size", {3800, 2800, 3960, 2960}, {4000, 3000}, {3000, 4000},
       {2810, 3786, 2970, 3946}},
      {"centred stays centred", {450, 350, 550, 450}, {1000, 800}, {300, 500}, {131, 231, 169, 269}},
      {"wider than the photo: shrunk to fit", {0, 0, 2900, 100}, {3000, 2000}, {2000, 3000}, {0, 0, 2000, 69}},
      {"partly off the sample: moved inside", {-50, 700, 150, 900}, {1000, 800}, {1000, 800}, {0, 600, 200, 800}},
      {"under a pixel on a tiny photo", {100, 100, 140, 110}, {4000, 3000}, {100, 75}, {}},
  };
  for (const auto& c : cases) {
    const TRect r = PlaceLogo(c.onSample, c.sample.X, c.sample.Y, c.photo.X, c.photo.Y);
    EXPECT_EQ(r, c.expected) << c.name << ": " << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
    if (!r.IsEmpty()) {
      EXPECT_TRUE(r.Left >= 0 && r.Top >= 0 && r.Right <= c.photo.X && r.Bottom <= c.photo.Y) << c.name;
    }
  }
}

TEST(LoadPictures, GarbageLoadsNothingAndSaysWhy) {
  const QString path = test::NewFolder() + "/broken.jpg";
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("\xFF\xD8\xFF\xE0 not really a jpeg");
  f.close();
  TBitmap32 b(2, 2);
  QString why;
  // A failed load must empty the 2 x 2 bitmap and fill why with a reason.
  EXPECT_FALSE(LoadPictureToBitmap32(path, b, &why));
  EXPECT_TRUE(b.Empty());
  EXPECT_FALSE(why.isEmpty());
}

TEST(Filters, EachChoiceRunsItsSharedRoutine) {
  TBitmap32 p = MakeGradient(16, 8);
  TBitmap32 gray(p), sepia(p), none(p);
  ApplyBatchFilter(gray, TBatchFilter::Gray);
  ApplyBatchFilter(sepia, TBatchFilter::Sepia);
  // Filter 9 is out of range, so all 128 pixels of the 16 x 8 copy must match the original. Gray
  // must give equal channels, and sepia red above blue.
  ApplyBatchFilter(none, TBatchFilter(9));
  const TColor32 g = gray.Pixel(10, 5), s = sepia.Pixel(10, 5);
  EXPECT_EQ(RedComponent(g), GreenComponent(g));
  EXPECT_EQ(GreenComponent(g), BlueComponent(g));
  EXPECT_GT(RedComponent(s), BlueComponent(s));
  EXPECT_TRUE(std::equal(none.Bits(), none.Bits() + 128, p.Bits()));
}

}  // namespace
}  // namespace zant::batch
