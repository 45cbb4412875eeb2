/*
 * Tests for the editor's canvas content: where new layers are placed for a canvas size, adding
 * text, balloon, icon and calendar layers, the error text for stamps, borders and frames that give
 * no picture, quarter turns of a photo or icon with the canvas free or locked, return to the
 * original, in-place crops and the rubber band, and camera text from missing or damaged data.
 * WritePicture makes every input picture. The CanvasContent fixture starts each test on a 600 x
 * 400 canvas. Memory shortages are made with SetLargeBlockLimit, which is set back to 0 right
 * after the call under test so later rows and tests run unlimited.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "LargeMemoryLimit.h"
#include "PictureFile.h"
#include "Streams.h"
#include "ZantTestSupport.h"
#include "uAreaSelection.h"
#include "uCanvasContent.h"
#include "uCanvasDocument.h"
#include "uPhotoLayer.h"
#include "uPhotoWorksToZFrame.h"

using namespace zant;

namespace {

// Writes a gradient so nearby pixels differ: red is x*5 and green y*7, both cut to uint8_t (x = 60
// gives 300, kept as 44), and blue is 90. Encoding and write failures are only EXPECTs, so the
// path comes back even when no file was written.
QString WritePicture(const QString& name, int width, int height, TPictureFormat format = TPictureFormat::Png) {
  TBitmap32 picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.SetPixel(x, y, Color32(uint8_t(x * 5), uint8_t(y * 7), 90));
  QByteArray bytes;
  EXPECT_TRUE(EncodePicture(picture, format, bytes));
  const QString path = zant::test::NewFolder("pictures") + "/" + name;
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return path;
}

// Truncates each edge toward zero, so a location of 20.6 gives 20. An expected 21 therefore means
// the layer itself holds at least 21.
TRect Whole(const TFloatRect& r) {
  return TRect{int32_t(r.Left), int32_t(r.Top), int32_t(r.Right), int32_t(r.Bottom)};
}

struct PlaceCase {
  const char* kind;
  int width, height;
  TRect expected;
};

class NewLayerPlace : public ::testing::TestWithParam<PlaceCase> {};

// Any kind other than icon, text or exif falls to the calendar, always with a 600 x 500 calendar
// picture.
TEST_P(NewLayerPlace, FollowsTheCanvasSize) {
  const PlaceCase& c = GetParam();
  const std::string kind = c.kind;
  TRect r;
  if (kind == "icon") r = NewIconRect(c.width, c.height);
  else if (kind == "text") r = NewTextBoxRect(c.width, c.height);
  else if (kind == "exif") r = NewExifTextRect(c.width, c.height);
  else r = NewCalendarRect(c.width, c.height, 600, 500);
  EXPECT_EQ(r, c.expected);
}

// The expected boxes, worked from the cases: an icon is 100 x 75 centred on 800 x 600, shrinking
// to an empty box at the centre of 7 x 7. A text box is 100 x 100 centred on 900 x 1100. Camera
// text takes the 300 x 100 bottom-right corner. A 600 x 500 calendar centred on 400 x 300 reaches
// 100 past each edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewLayerPlace,
    ::testing::Values(PlaceCase{"icon", 800, 600, {350, 262, 450, 337}},
                      PlaceCase{"icon", 7, 7, {3, 3, 3, 3}},
                      PlaceCase{"text", 900, 1100, {400, 500, 500, 600}},
                      PlaceCase{"text", 640, 480, {284, 218, 355, 261}},
                      PlaceCase{"exif", 900, 1700, {600, 1600, 900, 1700}},
                      // a calendar larger than the canvas overlaps its edges
                      PlaceCase{"calendar", 400, 300, {-100, -100, 500, 400}},
                      PlaceCase{"calendar", 1000, 800, {200, 150, 800, 650}}));

class CanvasContent : public ::testing::Test {
 protected:
  void SetUp() override { doc.ResizeCanvas(600, 400, Color32(10, 20, 30)); }
  TCanvasDocument doc;
};

TEST_F(CanvasContent, NewTextBoxesAndBalloonsAreSelectedWithTheirFirstLooks) {
  TTextLayer* text = AddTextLayer(doc);
  ASSERT_NE(text, nullptr);
  // A new text box starts with its shadow on, coloured 0x808080.
  EXPECT_TRUE(text->FShadow);
  EXPECT_EQ(text->FShadowColor, 0x808080);
  EXPECT_EQ(doc.SelectedLayer(), text);
  EXPECT_EQ(Whole(text->Location()), NewTextBoxRect(600, 400));
  TBalloonLayer* balloon = AddBalloonLayer(doc);
  ASSERT_NE(balloon, nullptr);
  EXPECT_EQ(balloon->FTailPos, 3);
  EXPECT_EQ(doc.SelectedLayer(), balloon);
  // The first balloon gets index 0, and a second text box gets an index other than the first's.
  EXPECT_EQ(balloon->FIndex, 0);
  EXPECT_NE(AddTextLayer(doc)->FIndex, text->FIndex);

  TCanvasDocument empty;
  // A document with no canvas refuses both kinds and returns null.
  EXPECT_EQ(AddTextLayer(empty), nullptr);
  EXPECT_EQ(AddBalloonLayer(empty), nullptr);
}

TEST_F(CanvasContent, IconIsPlacedOrRefusedWithoutLeavingALayer) {
  QString error;
  TIconLayer* icon = AddIconLayer(doc, WritePicture("heart.png", 30, 20), &error);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(Whole(icon->Location()), NewIconRect(600, 400));
  EXPECT_EQ(icon->FOriginal.Width(), 30);
  EXPECT_EQ(icon->Bitmap.MasterAlpha, 255);

  const QString broken = zant::test::NewFolder("icons") + "/broken.png";
  test::WriteBytes(broken, "\x89PNG not really");
  EXPECT_EQ(AddIconLayer(doc, broken, &error), nullptr);
  EXPECT_TRUE(error.contains(broken));
  error.clear();
  // A broken file is refused with its path in the error. A missing one is refused silently, and
  // neither leaves a layer behind.
  EXPECT_EQ(AddIconLayer(doc, broken + ".gone", &error), nullptr);  // missing files are ignored
  EXPECT_TRUE(error.isEmpty());
  EXPECT_EQ(doc.IconLayers().size(), 1u);
}

// A stamp that gives no picture is refused with its cause after its name: a shortage as a
// shortage (the stamp is sound), never the bare "cannot read".
TEST_F(CanvasContent, AStampNotPlacedSaysWhy) {
  const QString folder = zant::test::NewFolder("stamps");
  const QString large = WritePicture("large.png", 400, 400), empty = folder + "/empty.png",
                text = folder + "/text.png";
  test::WriteBytes(empty, "");
  test::WriteBytes(text, "a letter, not a picture");
  const struct {
    const char* name;
    QString file;
    // 0 means no limit. The limit applies only to the one AddIconLayer call.
    size_t blockLimit;  // 0: none
    QString cause;
  } rows[] = {
      // 400 x 400 takes 640 KB, more than the limit lets one block have.
      {"no memory", large, 256 * 1024, "메모리가 부족하여 사진을 열지 못했습니다."},
      {"empty", empty, 0, "파일이 비어 있습니다."},
      {"not a picture", text, 0, "사진 파일이 아니거나 알 수 없는 형식입니다."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QString error;
    SetLargeBlockLimit(row.blockLimit);
    TIconLayer* layer = AddIconLayer(doc, row.file, &error);
    SetLargeBlockLimit(0);
    EXPECT_EQ(layer, nullptr);
    // The message is the fixed header line, then the file path, then the cause, each on its own
    // line.
    EXPECT_EQ(error, QStringLiteral("그림을 읽을 수 없습니다.\n") + row.file + "\n" + row.cause);
  }
  EXPECT_TRUE(doc.IconLayers().empty());
}

TEST_F(CanvasContent, CalendarKeepsItsPictureInAPrivateFile) {
  TBitmap32 calendar(700, 500);
  calendar.Clear(Color32(1, 2, 3));
  TCalendarDefaultInfo info;
  info.Year = 2027;
  TCalendarLayer* layer = AddCalendarLayer(doc, calendar, info);
  ASSERT_NE(layer, nullptr);
  // A 700 x 500 calendar centred on the 600 x 400 canvas overhangs 50 on every side.
  EXPECT_EQ(Whole(layer->Location()), (TRect{-50, -50, 650, 450}));
  EXPECT_EQ(layer->FInfo.Year, 2027);
  EXPECT_TRUE(layer->FCalendarFile.startsWith(zant::test::RunFolder()));
  TBitmap32 saved;
  ASSERT_TRUE(LoadPicture(layer->FCalendarFile, saved).Ok);
  EXPECT_EQ(saved.Width(), 700);

  // An edit keeps the top-left corner and takes the new size, in the same file.
  const QString file = layer->FCalendarFile;
  layer->SetLocation(TFloatRect{10.4, 20.6, 710.4, 520.6});
  TBitmap32 smaller(300, 200);
  ASSERT_TRUE(ReplaceCalendarPicture(*layer, smaller, info));
  // The top-left corner 10.4, 20.6 becomes 10, 21, and the 300 x 200 size is added to it, giving
  // 310, 221.
  EXPECT_EQ(Whole(layer->Location()), (TRect{10, 21, 310, 221}));
  EXPECT_EQ(layer->FCalendarFile, file);
  // An empty picture is refused.
  EXPECT_FALSE(ReplaceCalendarPicture(*layer, TBitmap32(), info));
}

// Turning a photo by a quarter, with the background free or locked; an icon turns in its
// own box whatever the lock says.
struct QuarterCase {
  // When photo is false, an icon is turned instead. Clockwise turns give -90 and the others -270.
  // canvasWidth and canvasHeight are the canvas size expected after the turn, and box is the
  // turned layer's expected box.
  bool photo;
  bool clockwise;
  bool locked;
  int canvasWidth, canvasHeight;
  TRect box;
  int angle;
};

class QuarterTurn : public ::testing::TestWithParam<QuarterCase> {};

TEST_P(QuarterTurn, CanvasAndBoxes) {
  const QuarterCase& c = GetParam();
  TCanvasDocument doc;
  doc.ResizeCanvas(600, 400, Color32(10, 20, 30));
  // A single stroke at (10, 20) on the painter shows whether the painter turned with the canvas.
  doc.MakePainter().SetPixel(10, 20, Color32(1, 2, 3));
  TPositionedLayer* layer = nullptr;
  if (c.photo) {
    // The photo covers the whole 600 x 400 canvas, so a free turn gives a 400 x 600 canvas with
    // the photo filling it.
    ASSERT_TRUE(doc.AddPhotoLayer(WritePicture("p.png", 600, 400)));
    layer = doc.SelectedLayer();
  } else {
    layer = AddIconLayer(doc, WritePicture("i.png", 40, 20));
    // An 80 x 40 box: turned, it keeps its top-left and swaps its sides, becoming {100, 50, 140,
    // 130}.
    layer->SetLocation(TFloatRect{100, 50, 180, 90});
    doc.SelectLayer(layer);
  }
  // Its first value is the colour the freed canvas is filled with, checked at pixel (5, 5) below.
  const TCanvasBackground background{Color32(200, 100, 50), false, TGradientStyle::Circle, 0, 0};
  ASSERT_TRUE(TurnSelectedQuarter(doc, c.clockwise, c.locked, &background));
  EXPECT_EQ(doc.Canvas().Width(), c.canvasWidth);
  EXPECT_EQ(doc.Canvas().Height(), c.canvasHeight);
  EXPECT_EQ(Whole(layer->Location()), c.box);
  EXPECT_EQ(Whole(doc.PainterLayer()->Location()), (TRect{0, 0, c.canvasWidth, c.canvasHeight}));
  EXPECT_EQ(doc.PainterLayer()->Bitmap.Width(), c.canvasWidth);
  const int angle = c.photo ? static_cast<TImageLayer*>(layer)->FAngle : static_cast<TIconLayer*>(layer)->FAngle;
  EXPECT_EQ(angle, c.angle);
  EXPECT_EQ(doc.SelectedLayer(), layer);
  if (c.photo && !c.locked) {
    EXPECT_EQ(doc.Canvas().Pixel(5, 5), Color32(200, 100, 50));
    // The stroke turned with the canvas.
    const TPoint p = c.clockwise ? TPoint{400 - 1 - 20, 10} : TPoint{20, 600 - 1 - 10};
    EXPECT_EQ(doc.PainterLayer()->Bitmap.Pixel(p.X, p.Y), Color32(1, 2, 3));
  } else {
    EXPECT_EQ(doc.Canvas().Pixel(5, 5), Color32(10, 20, 30));
    EXPECT_EQ(doc.PainterLayer()->Bitmap.Pixel(10, 20), Color32(1, 2, 3));
  }
  // The shape preview holds no picture through the turn; one made for a drag after it
  // covers the canvas as it is now.
  EXPECT_TRUE(doc.ShapeLayer()->Bitmap.Empty());
  EXPECT_EQ(Whole(doc.ShapeLayer()->Location()), (TRect{0, 0, c.canvasWidth, c.canvasHeight}));
  // A line drag in painter mode gives the preview its picture, which must match the turned canvas
  // size.
  ASSERT_TRUE(doc.SetEditMode(TEditMode::Painter));
  doc.SetPaintTool(TPaintTool::Line);
  doc.PaintBegin({20, 20});
  doc.PaintMove({120, 90});
  EXPECT_EQ(doc.ShapeLayer()->Bitmap.Width(), c.canvasWidth);
  EXPECT_EQ(doc.ShapeLayer()->Bitmap.Height(), c.canvasHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuarterTurn,
    ::testing::Values(QuarterCase{true, true, false, 400, 600, {0, 0, 400, 600}, -90},
                      QuarterCase{true, false, false, 400, 600, {0, 0, 400, 600}, -270},
                      QuarterCase{true, true, true, 600, 400, {0, 0, 600, 400}, -90},
                      QuarterCase{false, true, false, 600, 400, {100, 50, 140, 130}, -90},
                      QuarterCase{false, false, true, 600, 400, {100, 50, 140, 130}, -270}));

// A frame is drawn for its canvas: after the canvas turns it is drawn again at the new
// size; a border picture stays as it is and stretches over the turned canvas.
TEST_F(CanvasContent, FrameIsDrawnAgainForTheTurnedCanvas) {
  TPhotoWorksToZFrame frame;
  frame.FFrameBitmap.SetSize(60, 60);
  frame.FFrameBitmap.Clear(Color32(90, 90, 90));
  frame.FLoaded = true;
  // All eight anchor points are the same 20, 20 on the 60 x 60 frame picture.
  for (TPoint* p : {&frame.FUpLeft, &frame.FUpMid, &frame.FUpRight, &frame.FCtLeft, &frame.FCtRight, &frame.FBtLeft,
                    &frame.FBtMid, &frame.FBtRight})
    *p = TPoint{20, 20};
  frame.FPicDrawPt = {20, 20};
  frame.FExtraSpace = {40, 40};
  const QString file = zant::test::NewFolder("frames") + "/f.ztframe";
  ASSERT_TRUE(frame.SaveToZTFrameFile(file));
  ASSERT_TRUE(doc.LoadFrame(file));
  // A frame is drawn at the canvas size, 600 wide here, not at its own 60.
  ASSERT_EQ(doc.ContentLayer()->Bitmap.Width(), 600);
  ASSERT_TRUE(doc.AddPhotoLayer(WritePicture("p.png", 60, 40)));
  ASSERT_TRUE(TurnSelectedQuarter(doc, true, false, nullptr));
  EXPECT_EQ(doc.ContentLayer()->Bitmap.Width(), 400);
  EXPECT_EQ(doc.ContentLayer()->Bitmap.Height(), 600);
  EXPECT_EQ(Whole(doc.ContentLayer()->Location()), (TRect{0, 0, 400, 600}));
  EXPECT_EQ(doc.ContentFile(), file);

  ASSERT_TRUE(doc.LoadBorder(WritePicture("border.png", 30, 20)));
  // A second clockwise turn brings the canvas back to 600 x 400. The border keeps its 30 x 20
  // picture and is only stretched over the canvas.
  ASSERT_TRUE(TurnSelectedQuarter(doc, true, false, nullptr));
  EXPECT_EQ(doc.ContentLayer()->Bitmap.Width(), 30);
  EXPECT_EQ(Whole(doc.ContentLayer()->Location()), (TRect{0, 0, 600, 400}));
}

TEST_F(CanvasContent, UnreadableBorderOrFrameKeepsTheShownOne) {
  const QString good = WritePicture("good.png", 30, 20);
  ASSERT_TRUE(doc.LoadBorder(good));
  const QString folder = zant::test::NewFolder("bad");
  for (const QString& name : {QString("bad.png"), QString("bad.ztframe")}) {
    test::WriteBytes(folder + "/" + name, "not what it says");
    QString error;
    // A bad .png is tried as a border and a bad .ztframe as a frame. Either way the good border
    // stays shown.
    const bool loaded = name.endsWith(".png") ? doc.LoadBorder(folder + "/" + name, &error)
                                              : doc.LoadFrame(folder + "/" + name, &error);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(error.contains(name)) << error.toStdString();
    EXPECT_EQ(doc.ContentFile(), good);
    EXPECT_EQ(doc.ContentLayer()->Bitmap.Width(), 30);
  }
}

// A border that does not fit in memory is said to be so, whether a plain or a packed
// picture; the shown one stays.
TEST_F(CanvasContent, ABorderShortOfMemoryIsToldAsOne) {
  const QString good = WritePicture("good.png", 30, 20);
  ASSERT_TRUE(doc.LoadBorder(good));
  const QString large = WritePicture("large.png", 400, 300);
  TByteWriter packed;  // a ".qimg": the colour block, then the mask block
  // Each block holds a 400 x 300 picture, the colour as BMP and the mask as PNG.
  packed.WriteBlock(test::ReadBytes(WritePicture("colour.bmp", 400, 300, TPictureFormat::Bmp)));
  packed.WriteBlock(test::ReadBytes(WritePicture("mask.png", 400, 300)));
  const QString folder = zant::test::NewFolder("short");
  test::WriteBytes(folder + "/large.qimg", packed.Data());
  for (const QString& file : {large, folder + "/large.qimg"}) {
    QString error;
    // 400 x 300 x 4 bytes is 480,000, more than the 204,800 allowed.
    SetLargeBlockLimit(200 * 1024);  // none of the 480 KB pictures fits
    EXPECT_FALSE(doc.LoadBorder(file, &error));
    SetLargeBlockLimit(0);
    // Unlike the stamp message, this one is the file name, a colon and the cause, with no path and
    // no closing full stop.
    EXPECT_EQ(error, QFileInfo(file).fileName() + ": 메모리가 부족하여 사진을 열지 못했습니다");
    EXPECT_EQ(doc.ContentFile(), good);
    EXPECT_EQ(doc.ContentLayer()->Bitmap.Width(), 30);
  }
}

TEST_F(CanvasContent, TurnsFlipsAndTransparencyNeedAPhotoOrIcon) {
  // With nothing selected, every operation is refused.
  EXPECT_FALSE(TurnSelectedBy(doc, 5));
  EXPECT_FALSE(TurnSelectedQuarter(doc, true, false, nullptr));
  EXPECT_FALSE(FlipSelected(doc, true));
  EXPECT_FALSE(SetSelectedAlpha(doc, 10));
  AddTextLayer(doc);
  // A text box is neither photo nor icon, so it too is refused and the canvas stays 600 wide.
  EXPECT_FALSE(TurnSelectedBy(doc, 5));
  EXPECT_EQ(doc.Canvas().Width(), 600);

  TIconLayer* icon = AddIconLayer(doc, WritePicture("i.png", 40, 20));
  doc.SelectLayer(icon);
  const TFloatRect box = icon->Location();
  ASSERT_TRUE(TurnSelectedBy(doc, 5));
  ASSERT_TRUE(TurnSelectedBy(doc, 5));
  EXPECT_EQ(icon->FAngle, 10);
  // Free-angle turns add up in FAngle (5 + 5 = 10) and leave the box unchanged.
  EXPECT_EQ(icon->Location(), box);
  ASSERT_TRUE(SetSelectedAlpha(doc, 100));
  EXPECT_EQ(icon->FAlpha, 100);
  // The alpha reaches both the stored value and the shown bitmap's master alpha.
  EXPECT_EQ(icon->Bitmap.MasterAlpha, 100);
  ASSERT_TRUE(FlipSelected(doc, false));
  // false flips vertically only.
  EXPECT_TRUE(icon->FFlipVert);
  EXPECT_FALSE(icon->FFlipHorz);
}

TEST_F(CanvasContent, ReturnToOriginalShowsTheWholePhotoAgain) {
  const QString original = WritePicture("photo.png", 60, 40);
  ASSERT_TRUE(doc.AddPhotoLayer(original));
  TImageLayer* photo = doc.SelectedImageLayer();
  // As a crop leaves it: a smaller picture in a moved box, turned, mirrored, faded.
  TBitmap32 cropped(20, 10);
  photo->FOriginal.Assign(cropped);
  photo->FAngle = 90;
  photo->FFlipHorz = true;
  photo->FAlpha = 100;
  // ApplyEdits rebuilds the shown picture from the cropped, turned and mirrored state before the
  // box is moved.
  photo->ApplyEdits();
  photo->SetLocation(TFloatRect{30, 30, 130, 80});

  // An original that cannot be read costs nothing.
  const QByteArray good = [&] {
    QFile f(original);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  test::WriteBytes(original, "garbage");
  QString error;
  // A failed read leaves the layer exactly as the crop left it.
  EXPECT_FALSE(ReturnSelectedToOriginal(doc, &error));
  EXPECT_TRUE(error.contains(original));
  EXPECT_EQ(photo->FOriginal.Width(), 20);
  EXPECT_EQ(photo->FAngle, 90);

  test::WriteBytes(original, good);
  ASSERT_TRUE(ReturnSelectedToOriginal(doc, &error));
  EXPECT_EQ(photo->FOriginal.Width(), 60);
  // Back to the whole 60 x 40 photo at the canvas origin, with angle, mirror and fade cleared.
  EXPECT_EQ(Whole(photo->Location()), (TRect{0, 0, 60, 40}));
  EXPECT_EQ(photo->FAngle, 0);
  EXPECT_FALSE(photo->FFlipHorz);
  EXPECT_EQ(photo->FAlpha, 255);
  EXPECT_EQ(doc.SelectedLayer(), photo);
  EXPECT_TRUE(doc.ShapeLayer()->Bitmap.Empty());  // placed over the canvas, holding nothing
  EXPECT_EQ(Whole(doc.ShapeLayer()->Location()), (TRect{0, 0, 600, 400}));

  QFile::remove(original);
  EXPECT_FALSE(ReturnSelectedToOriginal(doc, &error));
  // A missing original gets a fixed message with no path.
  EXPECT_EQ(error, "원본파일이 존재하지 않습니다.");
}

TEST_F(CanvasContent, CroppedPhotoKeepsItsPlaceAndOnlyItsOwnBandFollows) {
  ASSERT_TRUE(doc.AddPhotoLayer(WritePicture("first.png", 60, 40)));
  TImageLayer* first = doc.SelectedImageLayer();
  ASSERT_TRUE(doc.AddPhotoLayer(WritePicture("second.png", 60, 40)));
  TImageLayer* second = doc.SelectedImageLayer();
  ASSERT_NE(first, second);
  const TColor32 corner = second->FOriginal.Pixel(20, 10);
  // 60 x 40 shown as 120 x 40: two canvas units per pixel across, one down.
  second->SetLocation(TFloatRect{10, 20, 130, 60});  // moved, twice as wide, as high as it is
  doc.RubberBand()->SetLocation(second->Location());
  // Cropping to the whole picture keeps the box as it was.
  CropPhotoInPlace(doc, *second, TBitmap32(second->FOriginal), TRect{0, 0, 60, 40});  // the whole: no change
  EXPECT_EQ(second->Location(), (TFloatRect{10, 20, 130, 60}));

  TBitmap32 part;
  CopyArea(second->FOriginal, TRect{20, 10, 50, 30}, part);
  CropPhotoInPlace(doc, *second, std::move(part), TRect{20, 10, 50, 30});
  ASSERT_EQ(second->FOriginal.Width(), 30);
  EXPECT_EQ(second->FOriginal.Pixel(0, 0), corner);
  EXPECT_EQ(second->Bitmap.Width(), 30);  // the shown picture is rebuilt
  // Crop {20, 10, 50, 30} maps to left 10 + 20*2 = 50, top 20 + 10 = 30, right 10 + 50*2 = 110,
  // bottom 20 + 30 = 50.
  EXPECT_EQ(second->Location(), (TFloatRect{50, 30, 110, 50}));
  EXPECT_EQ(doc.RubberBand()->Location(), second->Location());

  // The band belongs to the selected photo: another photo's crop leaves it, and the
  // selected photo with it.
  const TFloatRect band = doc.RubberBand()->Location();
  first->SetLocation(TFloatRect{0, 0, 60, 40});
  // At scale 1 the crop rect becomes the new box directly.
  CropPhotoInPlace(doc, *first, TBitmap32(10, 10), TRect{5, 5, 15, 15});
  EXPECT_EQ(first->Location(), (TFloatRect{5, 5, 15, 15}));
  EXPECT_EQ(doc.RubberBand()->Location(), band);
  EXPECT_EQ(second->Location(), band);
}

TEST(CanvasExif, MissingOrDamagedCameraDataGivesNoText) {
  EXPECT_TRUE(ExifTextOf(WritePicture("plain.jpg", 8, 8, TPictureFormat::Jpeg)).isEmpty());
  // A JPEG with no camera block and a missing file both give empty text.
  EXPECT_TRUE(ExifTextOf(zant::test::RunFolder() + "/gone.jpg").isEmpty());
  // A JPEG whose camera block is cut short and filled with noise.
  QByteArray jpeg;
  TBitmap32 picture(8, 8);
  ASSERT_TRUE(EncodePicture(picture, TPictureFormat::Jpeg, jpeg));
  // A 22-byte block header, followed by 30 noise bytes, is inserted right after the JPEG's
  // two-byte start marker.
  QByteArray app1("\xFF\xE1\x00\x40" "Exif\0\0" "MM\x00\x2A\x00\x00\x00\x08\x00\x05\xFF\xFF", 22);
  app1 += QByteArray(30, '\xEE');
  jpeg.insert(2, app1);
  const QString damaged = zant::test::NewFolder("exif") + "/damaged.jpg";
  test::WriteBytes(damaged, jpeg);
  EXPECT_TRUE(ExifTextOf(damaged).isEmpty());
}

}  // namespace
