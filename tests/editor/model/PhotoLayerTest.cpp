/*
 * Tests the picture, icon, text, balloon and calendar layers kept in a TLayerCollection. They
 * cover default fields, how text splits into lines and how the font cell is sized from the box,
 * where painting stops, balloon tails, and how ApplyEdits rebuilds Bitmap from FOriginal by
 * mirroring, then turning, then outlining, then setting alpha. They also cover how a memory
 * shortage is reported and rolled back, and which working-copy files are written, reused or
 * deleted. Each layer is made with new and handed the collection pointer, and no test deletes one.
 * The helpers build a four-colour quadrant picture and measure results through bounding boxes, far
 * corners and exact bitmap comparison.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

#include "Folders.h"
#include "LargeMemoryLimit.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "pqGR32_JPEG.h"
#include "uWorkingCopies.h"
#include "uPhotoLayer.h"
#include "uFiles.h"
#include "uPictureFiles.h"
#include "Bitmap32.h"

using namespace zant;

namespace {

// With white these give four distinct quadrant colours, so any mirror or turn is told apart by
// sampling one point per quadrant.
constexpr TColor32 kRed = Color32(255, 0, 0);
constexpr TColor32 kGreen = Color32(0, 255, 0);
constexpr TColor32 kBlue = Color32(0, 0, 255);

// A square picture whose four quadrants have different colours, so every mirror and
// turn gives a different arrangement.
TBitmap32 Quadrants(int32_t side) {
  TBitmap32 b(side, side);
  // For an odd side the right and bottom quadrants get the extra column and row; every caller
  // passes an even side.
  const int32_t h = side / 2;
  b.FillRect(0, 0, h, h, kRed);
  b.FillRect(h, 0, side, h, kGreen);
  b.FillRect(0, h, h, side, kBlue);
  b.FillRect(h, h, side, side, clWhite32);
  return b;
}

// Bounding box of the pixels whose alpha is not 0.
TRect OpaqueBox(const TBitmap32& b) {
  // The box starts inverted so that the first opaque pixel sets all four edges. A fully
  // transparent bitmap returns this inverted box, with a negative width and height.
  TRect box{b.Width(), b.Height(), -1, -1};
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x)
      if (AlphaComponent(b.Pixel(x, y)) != 0) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        // Right and Bottom are exclusive, one past the last opaque pixel, so a fully opaque 100 x
        // 100 picture gives Rect(0, 0, 100, 100).
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
      }
  return box;
}

// Rightmost column and lowest row holding a pixel of colour c; -1 when none.
TPoint FarCorner(const TBitmap32& b, TColor32 c) {
  // X and Y are maximised separately, so the returned point need not itself be a pixel of colour
  // c. Only the colour bits are compared, so alpha is ignored.
  TPoint far{-1, -1};
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x)
      if ((b.Pixel(x, y) & 0xFFFFFF) == (c & 0xFFFFFF)) far = Point(std::max(far.X, x), std::max(far.Y, y));
  return far;
}

TBitmap32 WhiteBuffer(int32_t w, int32_t h) {
  TBitmap32 b(w, h);
  b.Clear(clWhite32);
  return b;
}

bool SameBitmap(const TBitmap32& a, const TBitmap32& b) {
  // Sizes are compared first, so std::equal never reads past the end of b.
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::equal(a.Bits(), a.Bits() + size_t(a.Width()) * a.Height(), b.Bits());
}

void SavePng(const TBitmap32& b, const QString& path, bool keepAlpha = false) {
  TSaveOptions options;
  options.KeepAlpha = keepAlpha;
  // A failed ASSERT here returns only from this helper; the calling test goes on.
  ASSERT_TRUE(SavePicture(b, path, options));
}

}  // namespace

// GetPictureWidth and GetPictureHeight report -1 while no picture has been built, and each of the
// four layers joins the collection.
TEST(PhotoLayers, StartWithTheirDefaults) {
  TLayerCollection layers;
  auto* image = new TImageLayer(&layers);
  EXPECT_TRUE(image->FOriginal.Empty());
  EXPECT_EQ(image->FAlpha, 255);
  EXPECT_EQ(image->FOutlineStyle, TOutlineStyle::None);
  EXPECT_EQ(image->GetPictureWidth(), -1);
  EXPECT_EQ(image->GetPictureHeight(), -1);

  auto* icon = new TIconLayer(&layers);
  EXPECT_EQ(icon->FIndex, -1);
  EXPECT_EQ(icon->FAlpha, 255);

  auto* text = new TTextLayer(&layers);
  EXPECT_EQ(text->GetText(), QString(" Double Click \r\n"));
  EXPECT_EQ(text->FFontName, QString("궁서체"));
  EXPECT_EQ(text->FAlign, 1);
  EXPECT_FALSE(text->FBackground);
  EXPECT_EQ(text->FShadowColor, clWhite);
  EXPECT_EQ(text->FBackColor, clWhite);
  EXPECT_EQ(text->FBorderColor, clBlack);

  auto* balloon = new TBalloonLayer(&layers);
  EXPECT_TRUE(balloon->FBackground);
  EXPECT_EQ(balloon->FTailPos, 3);
  EXPECT_EQ(balloon->FPenColor, clBlack);
  // The tooltip background of the fixed system colour table.
  EXPECT_EQ(ColorToRGB(balloon->FBrushColor), 0xE1FFFF);
  EXPECT_EQ(layers.Count(), 4);
}

// ---- text lines

struct LinesCase {
  // count is what LineCount reports, and it may differ from the size of lines: empty text splits
  // into no lines yet counts as one. longest is measured in bytes.
  const char* text;
  QStringList lines;
  int count;
  int longest;
};
class TextLines : public ::testing::TestWithParam<LinesCase> {};

// The round trip shows that GetText writes breaks that split back into the same lines, without
// adding an empty line at the end.
TEST_P(TextLines, SplitAtEveryKindOfBreak) {
  TLayerCollection layers;
  auto* layer = new TTextLayer(&layers);
  layer->SetText(QString::fromUtf8(GetParam().text));
  EXPECT_EQ(layer->FLines, GetParam().lines);
  EXPECT_EQ(layer->LineCount(), GetParam().count);
  EXPECT_EQ(layer->MaxLineLength(), GetParam().longest);
  // What GetText gives back sets the same lines again.
  const QStringList before = layer->FLines;
  layer->SetText(layer->GetText());
  EXPECT_EQ(layer->FLines, before);
}

// The cases mix CRLF, LF and lone CR. A trailing break adds no empty line, a single LF gives one
// empty line, and empty text still reports one line with a longest length of 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLines,
    ::testing::Values(LinesCase{"a\r\nbc", {"a", "bc"}, 2, 2}, LinesCase{"a\nbc\rd", {"a", "bc", "d"}, 3, 2},
                      LinesCase{"a\r\n\r\nb\r\n", {"a", "", "b"}, 3, 1}, LinesCase{"", {}, 1, 1},
                      LinesCase{"\n", {""}, 1, 1},
                      // Korean characters count two bytes each, as the box's width rule expects.
                      LinesCase{"가나다\r\nabcde", {QString::fromUtf8("가나다"), "abcde"}, 2, 6}));

// ---- text box font: the cell width is the box's width per byte of the longest line,
// the cell height the box's height per line.

struct FontCase {
  // width and height are the expected FLogFont cell size after Paint has fitted it.
  const char* name;
  bool balloon;
  TFloatRect location;
  const char* text;
  int32_t width;
  int32_t height;
};
class TextBoxFont : public ::testing::TestWithParam<FontCase> {};

// Paint computes the cell size, and it must pass the escapement, italic flag and face name through
// unchanged.
TEST_P(TextBoxFont, FitsTheShrunkBox) {
  const FontCase& c = GetParam();
  TLayerCollection layers;
  TTextBoxLayer* layer = c.balloon ? static_cast<TTextBoxLayer*>(new TBalloonLayer(&layers))
                                   : static_cast<TTextBoxLayer*>(new TTextLayer(&layers));
  layer->SetLocation(c.location);
  layer->SetText(QString::fromUtf8(c.text));
  layer->FEscapement = 450;
  layer->FItalic = true;
  layer->FFontName = "Arial";
  TBitmap32 buffer = WhiteBuffer(400, 300);
  layer->Paint(buffer);
  EXPECT_EQ(layer->FLogFont.Width, c.width);
  EXPECT_EQ(layer->FLogFont.Height, c.height);
  EXPECT_EQ(layer->FLogFont.Escapement, 450);
  EXPECT_TRUE(layer->FLogFont.Italic);
  EXPECT_EQ(layer->FLogFont.FaceName, QString("Arial"));
}

// Korean: four characters are 8 bytes on one line, so 160 / 8 = 20 wide and 90 high.
// LongerThanWide: the 100 x 50 box shrinks to 80 x 40, and 91 bytes give 80 / 91 = 0 by integer
// division, so the width can reach 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextBoxFont,
    ::testing::Values(
        // 200 x 112 loses a tenth on each side: 160 x 90 for three lines of at most 8 bytes.
        FontCase{"ThreeLines", false, {10, 10, 210, 122}, "abcdefgh\r\nab\r\nabc", 20, 30},
        FontCase{"Korean", false, {10, 10, 210, 122}, "가나다라", 20, 90},
        FontCase{"LongerThanWide", false, {0, 0, 100, 50}, "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890", 0, 40},
        // A balloon loses 5 pixels twice on each side: 180 x 92.
        FontCase{"Balloon", true, {0, 0, 200, 112}, "123456789\r\nab", 20, 46}),
    [](const auto& info) { return std::string(info.param.name); });

// The shadow is offset down and to the right by the font width divided by 11.
TEST(TextLayerPaint, ShadowFollowsTheFontWidth) {
  struct {
    TFloatRect location;
    const char* text;
    int32_t fontWidth;
    int32_t offset;
  } cases[] = {
      {{10, 10, 210, 122}, "abcdefgh\r\nab\r\nabc", 20, 1},  // 20 div 11
      {{10, 10, 175, 110}, "WMWM", 33, 3},                  // 133 div 4 = 33; 33 div 11
  };
  for (const auto& c : cases) {
    TLayerCollection layers;
    auto* layer = new TTextLayer(&layers);
    layer->SetLocation(c.location);
    layer->SetText(c.text);
    layer->FShadow = true;
    layer->FShadowColor = clRed;
    layer->FTextColor = clBlue;
    TBitmap32 buffer = WhiteBuffer(300, 200);
    layer->Paint(buffer);
    EXPECT_EQ(layer->FLogFont.Width, c.fontWidth);
    // The offset is measured between the far corners of the blue text and the red shadow, and
    // those corners move together when the shadow is shifted.
    const TPoint text = FarCorner(buffer, Color32FromColor(clBlue));
    const TPoint shadow = FarCorner(buffer, Color32FromColor(clRed));
    // This guarantees the text was drawn before the offsets are subtracted, since FarCorner
    // returns -1 when nothing is found.
    ASSERT_GE(text.X, 0) << c.text;
    EXPECT_EQ(shadow.X - text.X, c.offset) << c.text;
    EXPECT_EQ(shadow.Y - text.Y, c.offset) << c.text;
  }
}

TEST(TextLayerPaint, TextStaysInsideItsBoxAndFollowsTheAlignment) {
  TLayerCollection layers;
  auto* layer = new TTextLayer(&layers);
  // The 200 x 100 location loses a tenth on each side, 20 by 10, which leaves 160 x 80.
  layer->SetLocation(FloatRect(20, 20, 220, 120));  // text box 160 x 80 from (40, 30)
  layer->SetText("iii\r\nMMMMMMMMMMMMMMMMMMMMMMMM");
  int32_t lefts[3];
  for (int align = 0; align < 3; ++align) {
    layer->FAlign = uint8_t(align);
    TBitmap32 buffer = WhiteBuffer(300, 200);
    layer->Paint(buffer);
    int32_t left = 300;
    for (int32_t y = 0; y < 200; ++y)
      for (int32_t x = 0; x < 300; ++x)
        if (buffer.Pixel(x, y) != clWhite32) {
          // The long second line is wider than the box, so this check proves it is clipped at the
          // box edge.
          EXPECT_TRUE(x >= 40 && x < 200 && y >= 30 && y < 110) << x << "," << y;
          // Two lines share 80 rows, so the first line ends at row 30 + 40 = 70.
          if (y < 70) left = std::min(left, x);  // the short first line
        }
    lefts[align] = left;
  }
  // Alignments 0, 1 and 2 move the first line's left edge steadily to the right.
  EXPECT_LT(lefts[0], lefts[1]);
  EXPECT_LT(lefts[1], lefts[2]);
}

// Nothing may be drawn, background included, when the location is under 10 pixels in either
// direction. Heights of 9.4 and 9.6 fall on opposite sides of the expected result. Edges given in
// reversed order must draw nothing as well.
TEST(TextLayerPaint, BelowTenPixelsNothingIsDrawn) {
  struct {
    bool balloon;
    TFloatRect location;
    bool paints;
  } cases[] = {
      {false, {10, 10, 19, 60}, false},   {false, {10, 10, 60, 19.4}, false}, {false, {10, 10, 60, 19.6}, true},
      {false, {10, 10, 20, 20}, true},    {true, {10, 10, 19, 60}, false},    {true, {10, 10, 60, 30}, true},
      {false, {19, 10, 10, 60}, false},  // edges given the other way round
  };
  for (const auto& c : cases) {
    TLayerCollection layers;
    TTextBoxLayer* layer;
    if (c.balloon) {
      layer = new TBalloonLayer(&layers);
    } else {
      auto* text = new TTextLayer(&layers);
      // The background is switched on so that a plain text layer with its default text changes
      // pixels whenever it paints at all. A balloon has a background by default.
      text->FBackground = true;
      text->FBackColor = clYellow;
      layer = text;
    }
    layer->SetLocation(c.location);
    const TBitmap32 before = WhiteBuffer(100, 100);
    // A copy of the white buffer is kept to compare against after Paint.
    TBitmap32 buffer(before);
    layer->Paint(buffer);
    EXPECT_EQ(!SameBitmap(before, buffer), c.paints) << c.balloon << " " << c.location.Right << "x" << c.location.Bottom;
  }
}

// ---- balloon tails

TEST(BalloonPaint, TailOnlyWhenTheBalloonIsWiderThan35) {
  // The test expects a 36-wide balloon to draw no tail and a 46-wide one to draw a tail, detected
  // as any non-white pixel at or below row 75.
  for (const auto& [width, tail] : {std::pair{36, false}, std::pair{46, true}}) {
    TLayerCollection layers;
    auto* layer = new TBalloonLayer(&layers);
    layer->SetLocation(FloatRect(0, 20, width, 80));  // round rectangle ends at row 75
    TBitmap32 buffer = WhiteBuffer(100, 100);
    layer->Paint(buffer);
    bool below = false;
    for (int32_t y = 75; y < 100; ++y)
      for (int32_t x = 0; x < 100; ++x) below = below || buffer.Pixel(x, y) != clWhite32;
    EXPECT_EQ(below, tail) << width;
  }
}

TEST(BalloonPaint, TailTableForEveryCorner) {
  // R = (10, 40)-(150, 110): base c = 140 / 14 = 10, height e = 70 / 7 = 10, inset 30.
  struct {
    int pos;
    TPoint apex;       // tip in the pen colour
    TPoint base;       // middle of the base in the fill colour
    TPoint beyond;     // outside the tip: untouched
  } cases[] = {
      {0, {45, 30}, {44, 40}, {45, 27}},
      {1, {115, 30}, {115, 40}, {115, 27}},
      {2, {45, 120}, {45, 109}, {45, 123}},
      {3, {115, 120}, {115, 109}, {115, 123}},
  };
  const TColor32 brush = Color32FromColor(clYellow), pen = Color32FromColor(clBlue);
  for (const auto& c : cases) {
    TBitmap32 bitmap = WhiteBuffer(200, 160);
    TLayerCanvas canvas(bitmap);
    canvas.BrushColor = clYellow;
    canvas.PenColor = clBlue;
    // DrawTail is static and draws straight into the given canvas, using its brush for the fill
    // and its pen for the outline.
    TBalloonLayer::DrawTail(c.pos, canvas, 30, Rect(10, 40, 150, 110));
    EXPECT_EQ(bitmap.Pixel(c.apex.X, c.apex.Y), pen) << c.pos;
    EXPECT_EQ(bitmap.Pixel(c.base.X, c.base.Y), brush) << c.pos;
    EXPECT_EQ(bitmap.Pixel(c.beyond.X, c.beyond.Y), clWhite32) << c.pos;
    // Whatever DrawTail does with the pen along the way, the canvas must end with the pen colour
    // it started with.
    EXPECT_EQ(canvas.PenColor, clBlue) << "pen restored";
  }
  TBitmap32 bitmap = WhiteBuffer(200, 160);
  const TBitmap32 before(bitmap);
  TLayerCanvas canvas(bitmap);
  // Position 4 is outside the table and must leave every pixel as it was.
  TBalloonLayer::DrawTail(4, canvas, 30, Rect(10, 40, 150, 110));
  EXPECT_TRUE(SameBitmap(bitmap, before));
}

// ---- rebuilding a picture layer

TEST(PhotoLayerEdits, MirrorComesBeforeTheTurn) {
  // Sample points in the middle of each quadrant: top-left, top-right, bottom-left, bottom-right.
  const TPoint at[4] = {{25, 25}, {75, 25}, {25, 75}, {75, 75}};
  struct {
    bool flipHorz, flipVert;
    int32_t angle;
    TColor32 expected[4];
  } cases[] = {
      {false, false, 0, {kRed, kGreen, kBlue, clWhite32}},
      {true, false, 0, {kGreen, kRed, clWhite32, kBlue}},
      {false, true, 0, {kBlue, clWhite32, kRed, kGreen}},
      // A positive angle turns counter-clockwise on screen.
      {false, false, 90, {kGreen, clWhite32, kRed, kBlue}},
      // Mirrored first, then turned; the other order would give white, green, blue, red.
      {true, false, 90, {kRed, kBlue, kGreen, clWhite32}},
  };
  // Each case starts from a fresh layer; ApplyEdits builds Bitmap from FOriginal using the flip
  // and angle settings. A square keeps its 100-pixel width after a 90-degree turn.
  for (const auto& c : cases) {
    TLayerCollection layers;
    auto* layer = new TImageLayer(&layers);
    layer->FOriginal = Quadrants(100);
    layer->FFlipHorz = c.flipHorz;
    layer->FFlipVert = c.flipVert;
    layer->SetAngle(c.angle);
    layer->ApplyEdits();
    ASSERT_EQ(layer->GetPictureWidth(), 100);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(layer->Bitmap.Pixel(at[i].X, at[i].Y), c.expected[i])
          << "flip " << c.flipHorz << c.flipVert << " angle " << c.angle << " point " << i;
  }
}

TEST(PhotoLayerEdits, ATakenPictureIsShownWithTheEditsAndACopyNeedsNoNewMemory) {
  TLayerCollection layers;
  auto* layer = new TImageLayer(&layers);
  layer->FFlipHorz = true;
  TBitmap32 picture = Quadrants(100);
  const TColor32* held = picture.Bits();
  // Moving the picture in hands over its pixel memory, so FOriginal points at the same block.
  // Bitmap is rebuilt at once with the mirror, which puts green at the top left.
  ASSERT_TRUE(layer->TakePicture(std::move(picture)));
  EXPECT_EQ(layer->FOriginal.Bits(), held);  // taken over, not copied
  EXPECT_EQ(layer->Bitmap.Pixel(25, 25), kGreen);

  // A photo of the same size handed over as a copy lands in the memory held already.
  const TBitmap32 edited = Quadrants(100);
  // Passed as an lvalue, the photo is copied, and because its size matches, the copy goes into the
  // block FOriginal already holds.
  ASSERT_TRUE(layer->TakePicture(edited));
  EXPECT_EQ(layer->FOriginal.Bits(), held);
  EXPECT_EQ(edited.Width(), 100);  // the caller keeps its own
  EXPECT_EQ(layer->FOriginal.Pixel(25, 25), kRed);
}

// The outline is applied to the mirrored picture, so the kind-0 fade lands on the output's left
// side. Alpha is then applied as MasterAlpha with blend drawing, and FOriginal is never changed.
TEST(PhotoLayerEdits, OutlineFollowsTheMirrorAndAlphaIsSetLast) {
  TLayerCollection layers;
  auto* layer = new TImageLayer(&layers);
  layer->FOriginal = Quadrants(100);
  layer->FOutlineStyle = TOutlineStyle::FadedEdges;  // faded left edge
  layer->FOutlineParam = 0;
  layer->FFlipHorz = true;
  layer->FAlpha = 128;
  layer->ApplyEdits();
  // The fade lies on the left of the mirrored picture, not on the right.
  EXPECT_LT(AlphaComponent(layer->Bitmap.Pixel(0, 50)), 32);
  EXPECT_EQ(AlphaComponent(layer->Bitmap.Pixel(99, 50)), 255);
  EXPECT_EQ(layer->Bitmap.DrawMode, TDrawMode::dmBlend);
  EXPECT_EQ(layer->Bitmap.MasterAlpha, 128);
  EXPECT_EQ(layer->FOriginal.Pixel(0, 0), kRed) << "the original is never changed";

  // A missing mask file keeps the whole picture; an empty original gives an empty layer.
  layer->FOutlineStyle = TOutlineStyle::MaskFile;
  layer->FMaskFile = test::NewFolder() + "/missing.png";
  layer->FFlipHorz = false;
  layer->ApplyEdits();
  EXPECT_EQ(OpaqueBox(layer->Bitmap), Rect(0, 0, 100, 100));
  // After Delete, ApplyEdits has nothing to build from, and the layer reports -1 again.
  layer->FOriginal.Delete();
  layer->ApplyEdits();
  EXPECT_EQ(layer->GetPictureWidth(), -1);
}

TEST(PhotoLayerEdits, SetAngleTakesOffOneTurn) {
  TLayerCollection layers;
  auto* layer = new TImageLayer(&layers);
  auto* icon = new TIconLayer(&layers);
  // The test expects exactly one 360 to be taken off angles above 360: 450 gives 90 and 800 gives
  // 440, while 720 gives 360. The test expects 360 itself and negative angles to stay as given,
  // for photo and icon layers alike.
  for (const auto& [in, out] : {std::pair{450, 90}, {800, 440}, {720, 360}, {360, 360}, {-30, -30}}) {
    layer->SetAngle(in);
    icon->SetAngle(in);
    EXPECT_EQ(layer->FAngle, out) << in;
    EXPECT_EQ(icon->FAngle, out) << in;
  }
}

// A turned picture is scaled down so that it fits inside the unchanged w x h layer. Turned 90
// degrees, 200 x 100 becomes about 50 x 100. A 45-degree square becomes a diamond whose points
// touch the sides. The box sizes are checked to within 2 pixels.
TEST(PhotoLayerEdits, TurnedPictureShrinksInsideTheUnchangedLayer) {
  struct {
    int32_t w, h, angle;
    int32_t boxW, boxH;  // size of the visible (non-transparent) picture
  } cases[] = {
      {200, 100, 90, 50, 100},   // s = min(200 / 99, 100 / 199) = 0.5025
      {200, 100, -90, 50, 100},
      {200, 100, 180, 200, 100},
      {200, 100, 720, 200, 100},  // kept as 360: a full turn, scaled just above 1
      {100, 100, 45, 100, 100},   // a diamond touching the sides
  };
  for (const auto& c : cases) {
    TLayerCollection layers;
    auto* layer = new TImageLayer(&layers);
    layer->FOriginal.SetSize(c.w, c.h);
    // An opaque black picture makes OpaqueBox measure exactly the area the turned picture covers.
    layer->FOriginal.Clear(clBlack32);
    layer->SetAngle(c.angle);
    layer->ApplyEdits();
    EXPECT_EQ(layer->GetPictureWidth(), c.w);
    EXPECT_EQ(layer->GetPictureHeight(), c.h);
    const TRect box = OpaqueBox(layer->Bitmap);
    EXPECT_NEAR(box.Width(), c.boxW, 2) << c.angle;
    EXPECT_NEAR(box.Height(), c.boxH, 2) << c.angle;
    if (c.angle == 45) {
      EXPECT_EQ(AlphaComponent(layer->Bitmap.Pixel(2, 2)), 0) << "corners of a diamond are empty";
      EXPECT_EQ(AlphaComponent(layer->Bitmap.Pixel(50, 50)), 255);
    }
  }
}

// While it lives, every picture-sized block above bytes is refused as a full memory
// refuses it; so is what the report is told.
struct TMemoryRunsOut {
  explicit TMemoryRunsOut(size_t bytes) {
    SetLargeBlockLimit(bytes);
    SetLayerFailureReport([this](const QString& message) { told << message; });
  }
  ~TMemoryRunsOut() {
    SetLargeBlockLimit(0);
    SetLayerFailureReport(nullptr);
  }
  // Collects every report message in order, so a test can check that exactly one was sent.
  QStringList told;
};

TEST(PhotoLayerEdits, AnEditThatRunsOutOfMemoryKeepsTheLayerAsItWasAndSaysSoOnce) {
  TLayerCollection layers;
  auto* layer = new TImageLayer(&layers);
  auto* icon = new TIconLayer(&layers);
  // The loop runs once for the photo layer and once for the icon layer. Both are restored at the
  // top of every pass, so the one not under test never carries the failed settings of the previous
  // pass.
  for (TBitmapLayer* each : std::initializer_list<TBitmapLayer*>{layer, icon}) {
    // 200 x 200 pixels at 4 bytes each are 160,000 bytes, which is above the 102,400-byte limit
    // set below, so a rebuild that needs a block this size fails.
    layer->FOriginal = Quadrants(200);  // 160 KB
    icon->FOriginal = layer->FOriginal;
    layer->FFlipHorz = icon->FFlipHorz = true;
    layer->SetAngle(0);
    icon->SetAngle(0);
    layer->FAlpha = icon->FAlpha = 255;
    ASSERT_TRUE(layer->ApplyEdits());
    ASSERT_TRUE(icon->ApplyEdits());
    const TBitmap32 shown(each->Bitmap);
    {
      TMemoryRunsOut memory(100 * 1024);
      layer->SetAngle(90);
      icon->SetAngle(90);
      layer->FAlpha = icon->FAlpha = 100;
      // A failed rebuild returns false and reports once. Bitmap stays pixel for pixel as it was,
      // and angle and alpha return to the values that built it. The flip was not changed, so it
      // stays on.
      EXPECT_FALSE(each == layer ? layer->ApplyEdits() : icon->ApplyEdits());
      ASSERT_EQ(memory.told.size(), 1);
      EXPECT_TRUE(memory.told[0].startsWith("메모리가 부족하여 사진에 편집을 적용하지 못했습니다.")) << memory.told[0].toStdString();
    }
    // The picture and the settings that made it, not half of a turn.
    EXPECT_TRUE(SameBitmap(each->Bitmap, shown));
    EXPECT_EQ(each->Bitmap.MasterAlpha, 255);
    EXPECT_EQ(each == layer ? layer->FAngle : icon->FAngle, 0);
    EXPECT_EQ(each == layer ? layer->FAlpha : icon->FAlpha, 255);
    EXPECT_TRUE(each == layer ? layer->FFlipHorz : icon->FFlipHorz);
  }
  // With the memory back the same turn is made.
  layer->SetAngle(90);
  ASSERT_TRUE(layer->ApplyEdits());
  EXPECT_EQ(layer->Bitmap.Pixel(25, 25), kRed);

  // A layer that never showed its picture keeps its settings: they may be a stored record's.
  auto* stored = new TImageLayer(&layers);
  stored->FOriginal = Quadrants(200);
  stored->SetAngle(90);
  {
    TMemoryRunsOut memory(100 * 1024);
    EXPECT_FALSE(stored->ApplyEdits());
  }
  EXPECT_TRUE(stored->Bitmap.Empty());
  EXPECT_EQ(stored->FAngle, 90);
}

// A shortage is told in words a user reads, never by its C++ name; and a layer rebuilt
// while a photo opens names the opening, not an edit nobody made.
TEST(PhotoLayerEdits, AShortageNamesWhatWasBeingDoneWithoutJargon) {
  TLayerCollection layers;
  auto* layer = new TImageLayer(&layers);
  layer->FOriginal = Quadrants(200);  // 160 KB
  const struct {
    const char* purpose;  // none: an edit
    QString told;
  } rows[] = {
      {nullptr, "메모리가 부족하여 사진에 편집을 적용하지 못했습니다.\n사진은 편집하기 전 그대로입니다."},
      {"사진을 열지 못했습니다.", "메모리가 부족하여 사진을 열지 못했습니다."},
  };
  for (const auto& row : rows) {
    TMemoryRunsOut memory(100 * 1024);
    // Emplacing the purpose opens a scope that lasts until the optional is destroyed at the end of
    // the pass; with no purpose the edit message is expected. The whole message is compared.
    std::optional<TLayerRebuildPurpose> purpose;
    if (row.purpose) purpose.emplace(QString::fromUtf8(row.purpose));
    EXPECT_FALSE(layer->ApplyEdits());
    ASSERT_EQ(memory.told.size(), 1);
    EXPECT_EQ(memory.told[0], row.told);
  }
  // The purpose ends with its scope.
  TMemoryRunsOut memory(100 * 1024);
  EXPECT_FALSE(layer->ApplyEdits());
  ASSERT_EQ(memory.told.size(), 1);
  EXPECT_TRUE(memory.told[0].contains("편집")) << memory.told[0].toStdString();
}

// ApplyEdits on an icon with no picture leaves Bitmap empty. Mirror plus a 90-degree turn puts red
// at the top left, as for the photo layer. ResetEdits only clears the settings; another ApplyEdits
// is needed before Bitmap shows the result.
TEST(IconLayerEdits, FlipsTurnAndReset) {
  TLayerCollection layers;
  auto* icon = new TIconLayer(&layers);
  icon->ApplyEdits();  // nothing loaded yet
  EXPECT_TRUE(icon->Bitmap.Empty());
  icon->FOriginal = Quadrants(100);
  icon->FFlipHorz = true;
  icon->SetAngle(90);
  icon->FAlpha = 40;
  icon->ApplyEdits();
  EXPECT_EQ(icon->Bitmap.Pixel(25, 25), kRed);
  EXPECT_EQ(icon->Bitmap.Pixel(75, 25), kBlue);
  EXPECT_EQ(icon->Bitmap.MasterAlpha, 40);
  icon->ResetEdits();
  icon->ApplyEdits();
  EXPECT_EQ(icon->Bitmap.Pixel(75, 25), kGreen);
  EXPECT_EQ(icon->Bitmap.MasterAlpha, 255);
}

// ---- files of a picture layer

TEST(PhotoLayerFiles, LoadPrefersAWorkingCutout) {
  const QString dir = test::NewFolder() + "/";
  TBitmap32 photo(8, 6);
  photo.Clear(kGreen);
  SavePng(photo, dir + "photo.png");
  TBitmap32 cut(5, 4);
  cut.Clear(SetAlpha(kRed, 90));
  SavePng(cut, dir + "cut.png", true);
  QFile broken(dir + "broken.png");
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("not a picture");
  broken.close();

  TLayerCollection layers;
  // A cut-out file that loads takes precedence, keeps its own alpha and clears FImageFile.
  auto* layer = new TImageLayer(&layers);
  layer->FCutoutFile = dir + "cut.png";
  layer->LoadFromFile(dir + "photo.png");
  EXPECT_EQ(layer->FOriginal.Width(), 5);
  EXPECT_EQ(AlphaComponent(layer->FOriginal.Pixel(0, 0)), 90) << "the cut-out keeps its alpha";
  EXPECT_TRUE(layer->FImageFile.isEmpty());

  // A cut-out that cannot be decoded falls back to the photo, which is made opaque and drawn in
  // blend mode, and FImageFile is set.
  layer->FCutoutFile = dir + "broken.png";
  layer->LoadFromFile(dir + "photo.png");
  EXPECT_EQ(layer->FOriginal.Width(), 8);
  EXPECT_EQ(AlphaComponent(layer->FOriginal.Pixel(0, 0)), 255) << "photos are made opaque";
  EXPECT_EQ(layer->FOriginal.DrawMode, TDrawMode::dmBlend);
  EXPECT_EQ(layer->FImageFile, dir + "photo.png");

  layer->FCutoutFile.clear();
  // A photo that cannot be loaded leaves FOriginal empty but keeps the previous FImageFile.
  layer->LoadFromFile(dir + "missing.png");
  EXPECT_TRUE(layer->FOriginal.Empty());
  EXPECT_EQ(layer->FImageFile, dir + "photo.png");
}

TEST(PhotoLayerFiles, WorkingCopiesAreUniqueAndRewrittenInPlace) {
  TLayerCollection layers;
  auto* first = new TImageLayer(&layers);
  auto* second = new TImageLayer(&layers);
  // Both layers start from the same base name and each gets a distinct temporary name starting
  // with the prefix, the name without its last extension, and an underscore.
  for (TImageLayer* layer : {first, second}) {
    layer->FImageFile = test::NewFolder() + "/my.photo.jpg";
    layer->FOriginal.SetSize(16, 8);
    layer->FOriginal.Clear(kBlue);
    ASSERT_TRUE(layer->SaveWorkingCopy());
    EXPECT_TRUE(IsAutoSaveTempFile(layer->FImageFile)) << layer->FImageFile.toStdString();
    EXPECT_TRUE(QFileInfo(layer->FImageFile).fileName().startsWith("ZantSave_my.photo_")) << layer->FImageFile.toStdString();
    EXPECT_TRUE(QFileInfo::exists(layer->FImageFile));
  }
  EXPECT_NE(first->FImageFile, second->FImageFile) << "two layers of one photo never share a file";

  const QString copy = first->FImageFile;
  // Saving again after the picture changes reuses the same name and overwrites that file.
  first->FOriginal.SetSize(24, 8);
  ASSERT_TRUE(first->SaveWorkingCopy());
  EXPECT_EQ(first->FImageFile, copy);
  TBitmap32 loaded;
  ASSERT_TRUE(LoadPictureFile(copy, loaded));
  EXPECT_EQ(loaded.Width(), 24);

  // Nothing to write: the name is set, no file appears.
  auto* empty = new TImageLayer(&layers);
  empty->FImageFile = "noext";
  EXPECT_FALSE(empty->SaveWorkingCopy());
  EXPECT_TRUE(QFileInfo(empty->FImageFile).fileName().startsWith("ZantSave__"));
  EXPECT_FALSE(QFileInfo::exists(empty->FImageFile));
}

// A photo handed over as it was decoded keeps its file's own bytes as its working copy;
// one edited after the decode, in whatever way, gets its edit written, and a damaged
// file's picture (its missing part filled in) is never taken for the file.
TEST(PhotoLayerFiles, AWorkingCopyIsThePhotosOwnFileOnlyWhileThePictureIsAsDecoded) {
  const QString dir = test::NewFolder() + "/";
  SaveJPEG(Quadrants(64), dir + "photo.jpg", 90);
  struct TCase {
    const char* what;
    QString file;
    bool edit;
    bool sameBytes;
  };
  const TCase cases[] = {
      {"as decoded", dir + "photo.jpg", false, true},
      {"one pixel edited", dir + "photo.jpg", true, false},
      {"damaged file", test::DataPath("damaged/restart-markers-out-of-step.jpg"), false, false},
  };
  // NameWorkingCopy picks the copy's name, HandOverWorkingCopy queues the picture, and Flush
  // forces the write so the file's bytes can be compared. Whatever gets written must read back to
  // the exact pixel shown at (3, 3), the edited one included.
  for (const TCase& c : cases) {
    TLayerCollection layers;
    auto* layer = new TImageLayer(&layers);
    bool damaged = false;
    layer->LoadFromFile(c.file, &damaged);
    ASSERT_FALSE(layer->FOriginal.Empty()) << c.what;
    if (c.edit) layer->FOriginal.SetPixel(3, 3, Color32(9, 9, 9, 255));
    const TBitmap32 shown(layer->FOriginal);
    layer->NameWorkingCopy();
    const QString copy = layer->FImageFile;
    ASSERT_TRUE(layer->HandOverWorkingCopy());
    WorkingCopies().Flush();
    EXPECT_EQ(test::ReadBytes(copy) == test::ReadBytes(c.file), c.sameBytes) << c.what;
    auto* back = new TImageLayer(&layers);
    back->LoadFromFile(copy);
    EXPECT_EQ(back->FOriginal.Pixel(3, 3), shown.Pixel(3, 3)) << c.what;
    // The copy is dropped from the queue before the file is removed, so it cannot be written again
    // later.
    WorkingCopies().Discard(copy);
    QFile::remove(copy);
  }
}

// The test expects ResetEdits to delete the image and cut-out files only when they carry the
// prefix and sit in the temp or work folder. Prefixed files in a user folder and unprefixed temp
// files survive. The file names stay in their fields, and so does the mask file, while every other
// edit setting goes back to its default.
TEST(PhotoLayerFiles, ResetDeletesOnlyFilesTheProgramMade) {
  const QString user = test::NewFolder() + "/";
  auto touch = [](const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("x");
    return path;
  };
  // The work folder must exist before the cases create files in it.
  ASSERT_TRUE(ForceFolder(GetWorkFolder()));
  struct {
    QString image;
    QString cutout;
    bool imageDeleted, cutoutDeleted;
  } cases[] = {
      {touch(GetTempFolder() + "ZantSave_a_1.jpg"), touch(GetWorkFolder() + "ZantSave_b.png"), true, true},
      {touch(user + "ZantSave_photo.jpg"), touch(user + "ZantSave_cut.png"), false, false},
      {touch(user + "photo.jpg"), touch(GetTempFolder() + "mine.png"), false, false},
      {touch(GetTempFolder() + "ZantSave_c.jpg"), touch(GetTempFolder() + "ZantSave_cut.png"), true, true},
  };
  for (const auto& c : cases) {
    TLayerCollection layers;
    auto* layer = new TImageLayer(&layers);
    layer->FImageFile = c.image;
    layer->FCutoutFile = c.cutout;
    layer->FMaskFile = "mask.png";
    layer->FOutlineStyle = TOutlineStyle::Ellipse;
    layer->FOutlineParam = 9;
    layer->FAlpha = 7;
    layer->FFlipHorz = layer->FFlipVert = true;
    layer->FAngle = 30;
    layer->ResetEdits();
    EXPECT_EQ(!QFileInfo::exists(c.image), c.imageDeleted) << c.image.toStdString();
    EXPECT_EQ(!QFileInfo::exists(c.cutout), c.cutoutDeleted) << c.cutout.toStdString();
    EXPECT_EQ(layer->FImageFile, c.image);
    EXPECT_EQ(layer->FCutoutFile, c.cutout);
    EXPECT_EQ(layer->FMaskFile, QString("mask.png"));
    EXPECT_EQ(layer->FOutlineStyle, TOutlineStyle::None);
    EXPECT_EQ(layer->FOutlineParam + layer->FAngle, 0);
    EXPECT_EQ(layer->FAlpha, 255);
    EXPECT_FALSE(layer->FFlipHorz || layer->FFlipVert);
  }
}

// ---- calendar layer

TEST(CalendarLayer, LoadsItsPictureWithAlphaAndCopiesItsSettings) {
  const QString file = test::NewFolder() + "/ZantSave_cal.bmp";
  TBitmap32 picture(30, 20);
  picture.Clear(SetAlpha(kBlue, 100));
  TSaveOptions options;
  options.KeepAlpha = true;
  options.BmpBitCount = 32;
  ASSERT_TRUE(SavePicture(picture, file, options));

  TLayerCollection layers;
  auto* layer = new TCalendarLayer(&layers);
  layer->FCalendarFile = file + ".missing";
  layer->LoadCalendarImage();
  EXPECT_TRUE(layer->Bitmap.Empty());
  layer->FCalendarFile = file;
  // LoadCalendarImage leaves Bitmap empty when its file cannot be loaded. A 32-bit BMP keeps its
  // alpha of 100 and is drawn in blend mode.
  layer->LoadCalendarImage();
  ASSERT_EQ(layer->Bitmap.Width(), 30);
  EXPECT_EQ(AlphaComponent(layer->Bitmap.Pixel(3, 3)), 100);
  EXPECT_EQ(layer->Bitmap.DrawMode, TDrawMode::dmBlend);

  layer->FInfo.FileName = file;
  layer->FInfo.Year = 2031;
  layer->FInfo.DayInfo.FontName = "바탕";
  TCalendarDefaultInfo copy;
  // The copy must equal FInfo field for field and own its strings: changing the layer's font name
  // afterwards leaves the copy's font name as it was.
  CopyCalendarInfo(*layer, copy);
  EXPECT_EQ(copy, layer->FInfo);
  layer->FInfo.DayInfo.FontName = "굴림";
  EXPECT_EQ(copy.DayInfo.FontName, QString("바탕"));
}
