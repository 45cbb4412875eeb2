// The story page: a layout becomes areas at the chosen size, resizing places photos,
// frames and texts from their layout rectangles, the press rules pick the right area,
// the selection frame keeps a photo's proportions, and the editing and output steps.
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include "CameraPhotos.h"
#include "FileUtil.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "uLayoutReader.h"
#include "uLayoutWriter.h"
#include "uPhotoWorksToZFrame.h"
#include "uStoryPage.h"

using namespace zant;
using namespace zant::story;

namespace {

TFloatRect F(const TRect& r) { return FloatRect(r.Left, r.Top, r.Right, r.Bottom); }

TRect R(const TFloatRect& f) { return Rect(int32_t(f.Left), int32_t(f.Top), int32_t(f.Right), int32_t(f.Bottom)); }

QString Photo(const QString& dir, const QString& name, int w, int h, TColor32 c) {
  TBitmap32 b(w, h);
  b.Clear(c);
  b.FillRect(0, 0, w / 4, h / 4, clBlack32);  // asymmetric, so turns and mirrors show
  const QString file = dir + "/" + name;
  EXPECT_TRUE(SavePicture(b, file));
  return file;
}

// A 500 x 400 layout: two photo windows and one text area.
TLayoutRecord Layout500x400() {
  TBitmap32 picture(500, 400);
  picture.Clear(Color32(200, 180, 160));
  picture.FillRect(100, 100, 300, 250, 0);
  picture.FillRect(320, 100, 420, 200, 0);
  TLayoutRecord r;
  EXPECT_TRUE(SetLayoutPictures(r, picture));
  r.PhotoAreas = {{100, 100, 300, 250}, {320, 100, 420, 200}, {5, 5, 5, 50}};  // the last has no width
  r.TextAreas = {{50, 300, 450, 380}};
  r.TextEntries = {"0/nnHello", "5/nnIgnored"};
  TLayoutRecord read;
  EXPECT_TRUE(ReadLayoutData(EncodeLayout(r), read, nullptr));
  return read;
}

QString FrameFile(const QString& dir) {
  TPhotoWorksToZFrame f;
  f.FLoaded = true;
  f.FFrameBitmap.SetSize(60, 60);
  f.FFrameBitmap.Clear(Color32(10, 20, 30));
  f.FUpLeft = f.FUpMid = f.FUpRight = {20, 20};
  f.FCtLeft = f.FCtRight = {20, 20};
  f.FBtLeft = f.FBtMid = f.FBtRight = {20, 20};
  f.FPicDrawPt = {20, 20};
  f.FExtraSpace = {40, 40};
  const QString file = dir + "/gold.ztframe";
  EXPECT_TRUE(WriteFileAtomically(file, f.SaveToZTFrameData()));
  return file;
}

struct PageFixture : ::testing::Test {
  TStoryPage page;
  QString dir = test::NewFolder("page");
  void Load() {
    page.ApplyLayout(Layout500x400());
    page.ResizePage(false, 300);
  }
};

TEST_F(PageFixture, LayoutBecomesAreasAtThreeTimesItsSize) {
  Load();
  EXPECT_EQ(page.SizeInfo(), "1500*1200");
  ASSERT_EQ(page.FPhotoAreas.size(), 2u);
  ASSERT_EQ(page.FFrameLayers.size(), 2u);
  ASSERT_EQ(page.FTextAreas.size(), 1u);
  EXPECT_EQ(page.FPhotoAreas[0]->FAreaRect, (TRect{300, 300, 900, 750}));
  EXPECT_EQ(page.FPhotoAreas[1]->FAreaIndex, 1);
  EXPECT_EQ(page.FTextAreas[0]->FLines, QStringList{"Hello"});
  // Text areas follow the page too.
  EXPECT_EQ(R(page.FTextAreas[0]->Location()), (TRect{150, 900, 1350, 1140}));
  // Stack: photo areas, the layout picture, frames, texts.
  EXPECT_EQ(page.FPhotoAreas[1]->Index(), 1);
  EXPECT_EQ(page.FBackgroundLayer->Index(), 2);
  EXPECT_EQ(page.FFrameLayers[0]->Index(), 3);
  EXPECT_EQ(page.FTextAreas[0]->Index(), 5);
  EXPECT_EQ(page.FirstUnfilledPhotoArea(), 0);
  EXPECT_FALSE(page.HasPhoto());
}

// No view is needed: the page keeps every layer in its own stack and draws itself.
TEST_F(PageFixture, PageHoldsItsLayersAndRendersWithoutAView) {
  EXPECT_TRUE(page.Picture().Empty());
  Load();
  EXPECT_EQ(page.Picture().Width(), 1500);
  EXPECT_EQ(page.Picture().Height(), 1200);
  // Two photo areas, the layout picture, two frames and the text area.
  EXPECT_EQ(page.Layers().Count(), 6);
  page.SelectLayer(page.FPhotoAreas[0]);
  EXPECT_EQ(page.Layers().Count(), 7);  // the selection frame
  TBitmap32 out;
  page.RenderPage(out);
  ASSERT_EQ(out.Width(), 1500);
  EXPECT_EQ(out.Pixel(30, 30), Color32(200, 180, 160));
  EXPECT_EQ(page.SelectedLayer(), nullptr);  // no frame in a rendered page
}

TEST_F(PageFixture, RefusedLayoutKeepsThePage) {
  Load();
  ASSERT_TRUE(WriteFileAtomically(dir + "/bad.zpss", QByteArray(4, '\0')));
  QString error;
  EXPECT_FALSE(page.LoadLayoutFile(dir + "/bad.zpss", &error));
  EXPECT_EQ(error, QStringLiteral("정상적인 형태의 파일이 아닙니다."));
  EXPECT_EQ(page.FPhotoAreas.size(), 2u);
  EXPECT_EQ(page.SizeInfo(), "1500*1200");
}

TEST_F(PageFixture, ResizeTableAndBackRestoresEverythingExactly) {
  Load();
  const QString photo = Photo(dir, "p.png", 400, 200, Color32(0, 128, 255));
  ASSERT_TRUE(page.InsertPhotoToArea(0, photo, nullptr));
  CQelTextLayer* free = page.AddTextLayer();
  ASSERT_NE(free, nullptr);
  EXPECT_EQ(R(free->Location()), (TRect{625, 565, 875, 635}));
  page.SelectLayer(nullptr);
  const TRect photoAt = R(page.FPhotoAreas[0]->Location());
  const TRect textAt = R(page.FTextAreas[0]->Location());

  struct Case {
    bool preset;
    int32_t percent, presetW, presetH;
    int32_t pageW, pageH;
    TRect area0;
  } cases[] = {
      {false, 101, 0, 0, 504, 403, {100, 100, 302, 252}},  // 1.01f is a hair below 1.01
      // 2.54 x 2.225 as float factors: 761.99 is cut to 761, but the stretched layout
      // picture's window ends at 762, and so does the photo window.
      {true, 300, 1270, 890, 1270, 890, {253, 222, 762, 556}},
      {false, 100, 0, 0, 500, 400, {100, 100, 300, 250}},
      {false, 500, 0, 0, 2500, 2000, {500, 500, 1500, 1250}},
  };
  for (const Case& c : cases) {
    page.FPresetWidth = c.presetW;
    page.FPresetHeight = c.presetH;
    page.ResizePage(c.preset, c.percent);
    EXPECT_EQ(page.PageWidth(), c.pageW) << c.percent;
    EXPECT_EQ(page.PageHeight(), c.pageH) << c.percent;
    EXPECT_EQ(page.FPhotoAreas[0]->FAreaRect, c.area0) << c.percent;
    // The photo still covers its window.
    const TRect at = R(page.FPhotoAreas[0]->Location());
    EXPECT_LE(at.Left, c.area0.Left);
    EXPECT_GE(at.Right, c.area0.Right);
  }
  page.ResizePage(false, 300);
  EXPECT_EQ(R(page.FPhotoAreas[0]->Location()), photoAt);
  EXPECT_EQ(R(page.FTextAreas[0]->Location()), textAt);
  EXPECT_EQ(page.FTextAreas[1]->Location(), F({625, 565, 875, 635}));
}

TEST_F(PageFixture, FramesAreRenderedAgainAfterAResize) {
  Load();
  const QString frame = FrameFile(dir);
  QString message;
  EXPECT_FALSE(page.ApplyFrameToSelectedArea(frame, &message));
  EXPECT_EQ(message, QStringLiteral("포토영역을 선택해 주십시오."));
  page.SelectLayer(page.FPhotoAreas[1]);
  ASSERT_TRUE(page.ApplyFrameToSelectedArea(frame, &message)) << message.toStdString();
  EXPECT_EQ(page.FFrameLayers[1]->Bitmap.Width(), 300);
  page.ResizePage(false, 100);
  EXPECT_EQ(page.FFrameLayers[1]->Bitmap.Width(), 100);
  EXPECT_EQ(page.FFrameLayers[1]->Location(), F({320, 100, 420, 200}));
  EXPECT_TRUE(page.FFrameLayers[0]->Bitmap.Empty());
  // A file that is not a frame leaves the frame as it was.
  ASSERT_TRUE(WriteFileAtomically(dir + "/junk.ztframe", "junk"));
  page.SelectLayer(page.FPhotoAreas[1]);
  EXPECT_FALSE(page.ApplyFrameToSelectedArea(dir + "/junk.ztframe", &message));
  EXPECT_EQ(page.FFrameLayers[1]->Bitmap.Width(), 100);
  EXPECT_TRUE(page.DeleteSelectedFrame(nullptr));
  EXPECT_TRUE(page.FFrameLayers[1]->Bitmap.Empty());
}

TEST_F(PageFixture, PressRulesPickTextsThenWindowsThenPhotos) {
  page.ApplyLayout(Layout500x400());  // page at layout size; the view shows it 1:1
  // Area 1 gets a wide photo that overhangs to the left over area 0's window.
  page.FPhotoAreas[1]->FAreaRect = {320, 100, 420, 200};
  ASSERT_TRUE(page.InsertPhotoToArea(1, Photo(dir, "wide.png", 800, 200, clWhite32), nullptr));
  EXPECT_EQ(R(page.FPhotoAreas[1]->Location()), (TRect{170, 100, 570, 200}));
  // A free box over area 0.
  CQelTextLayer* box = page.AddTextLayer();  // (125, 165)-(375, 235)
  page.SelectLayer(nullptr);

  struct Case {
    const char* name;
    bool onPage;
    int x, y;
    TPositionedLayer* selected;
    bool pick;
  } cases[] = {
      {"text over photo", true, 200, 200, box, false},
      {"window beats an overhanging photo", true, 290, 120, page.FPhotoAreas[0], true},
      {"photo outside its window", true, 450, 150, page.FPhotoAreas[1], false},
      {"own window", true, 350, 150, page.FPhotoAreas[1], false},
      {"nothing there", true, 10, 390, nullptr, false},
      {"outside the page", false, 600, 600, nullptr, false},
  };
  for (const Case& c : cases) {
    page.SelectLayer(page.FTextAreas[0]);
    page.SelectLayer(nullptr);
    const bool pick = page.MousePress(c.onPage, TMouseButton::mbLeft, 0, c.x, c.y);
    page.Layers().MouseUp(TMouseButton::mbLeft, 0, c.x, c.y);
    EXPECT_EQ(page.SelectedLayer(), c.selected) << c.name;
    EXPECT_EQ(pick, c.pick) << c.name;
  }
  // A right press on an empty window selects it without asking for a photo.
  page.SelectLayer(nullptr);
  EXPECT_FALSE(page.MousePress(true, TMouseButton::mbRight, 0, 150, 120));
  EXPECT_EQ(page.SelectedLayer(), page.FPhotoAreas[0]);
}

TEST_F(PageFixture, GripsReachFivePixels) {
  page.ApplyLayout(Layout500x400());
  CQelTextLayer* box = page.AddTextLayer();  // (125, 165)-(375, 235): grips at 374 / 234
  struct Case {
    int x, y;
    bool grip;
  } cases[] = {{374 + 5, 234 + 5, true}, {374 + 6, 234, false}, {125 - 5, 165 - 5, true},
               {125, 165 - 6, false},    {249, 234 + 5, true},  {250, 200, false}};
  for (const Case& c : cases) EXPECT_EQ(page.HitTestLayerEdge(box, c.x, c.y), c.grip) << c.x << "," << c.y;
  EXPECT_FALSE(page.HitTestLayerEdge(nullptr, 125, 165));
  // A press on a grip keeps the selection for the frame's resize.
  page.MousePress(true, TMouseButton::mbLeft, 0, 379, 239);
  EXPECT_EQ(page.SelectedLayer(), box);
}

TEST_F(PageFixture, SelectionFrameKeepsAPhotosProportions) {
  page.ApplyLayout(Layout500x400());
  page.SelectLayer(page.FPhotoAreas[0]);
  struct Case {
    TDragState state;
    TFloatRect proposed, result;
  } cases[] = {
      {TDragState::dsSizeTR, {0, 150, 250, 300}, {0, 150, 200, 300}},
      {TDragState::dsSizeTL, {100, 150, 400, 300}, {200, 150, 400, 300}},
      {TDragState::dsSizeBR, {0, 0, 200, 250}, {0, 0, 200, 150}},
      {TDragState::dsSizeBL, {200, 0, 400, 250}, {200, 0, 400, 150}},
      {TDragState::dsSizeR, {0, 0, 250, 300}, {0, 0, 250, 300}},
      {TDragState::dsMove, {10, 10, 410, 310}, {10, 10, 410, 310}},
  };
  const TFloatRect old{0, 0, 400, 300};
  // An empty area stays put whatever is dragged.
  for (const Case& c : cases) {
    TFloatRect n = c.proposed;
    page.ResizingKeepAspect(old, n, c.state);
    EXPECT_EQ(n, old);
  }
  ASSERT_TRUE(page.InsertPhotoToSelected(Photo(dir, "p.png", 40, 30, clWhite32), nullptr));
  for (const Case& c : cases) {
    TFloatRect n = c.proposed;
    page.ResizingKeepAspect(old, n, c.state);
    EXPECT_EQ(n, c.result) << int(c.state);
  }
}

TEST_F(PageFixture, TurnedPhotoStillCoversItsWindow) {
  page.ApplyLayout(Layout500x400());
  page.FPhotoAreas[1]->FAreaRect = {320, 100, 420, 200};  // 100 x 100
  ASSERT_TRUE(page.InsertPhotoToArea(1, Photo(dir, "p.png", 400, 200, Color32(0, 200, 0)), nullptr));
  page.SelectLayer(page.FPhotoAreas[1]);
  page.RotateSelected(90);
  EXPECT_EQ(R(page.FPhotoAreas[1]->Location()), (TRect{320, 50, 420, 250}));
  TBitmap32 out;
  page.RenderPage(out);
  ASSERT_EQ(out.Width(), 500);
  for (int y = 100; y < 200; y += 9)
    for (int x = 320; x < 420; x += 9) {
      const TColor32 c = out.Pixel(x, y);
      ASSERT_TRUE(c == Color32(0, 200, 0) || c == clBlack32) << x << "," << y;
    }
}

TEST_F(PageFixture, LeftTurnsRunThroughTheAngles) {
  page.ApplyLayout(Layout500x400());
  page.SelectLayer(page.FPhotoAreas[0]);
  std::vector<int32_t> angles;
  for (int i = 0; i < 4; ++i) {
    page.RotateSelected(270);
    angles.push_back(page.FPhotoAreas[0]->FAngle);
  }
  EXPECT_EQ(angles, (std::vector<int32_t>{270, 180, 90, 360}));
}

TEST_F(PageFixture, DeleteAsksOnlyWhenSomethingIsLost) {
  page.ApplyLayout(Layout500x400());
  std::vector<QString> asked;
  auto yes = [&](const QString& q) { asked.push_back(q); return true; };
  page.SelectLayer(page.FPhotoAreas[0]);
  EXPECT_TRUE(page.DeleteSelectedLayer(yes));
  EXPECT_TRUE(asked.empty());
  ASSERT_TRUE(page.InsertPhotoToSelected(Photo(dir, "p.png", 40, 30, clWhite32), nullptr));
  EXPECT_FALSE(page.DeleteSelectedLayer([&](const QString& q) { asked.push_back(q); return false; }));
  EXPECT_FALSE(page.FPhotoAreas[0]->Bitmap.Empty());
  EXPECT_TRUE(page.DeleteSelectedLayer(yes));
  EXPECT_EQ(asked.back(), QStringLiteral("포토를 지우시겠습니까 ?"));
  EXPECT_TRUE(page.FPhotoAreas[0]->Bitmap.Empty());
  EXPECT_EQ(page.FPhotoAreas[0]->Location(), F({100, 100, 300, 250}));
  EXPECT_EQ(page.SelectedLayer(), page.FPhotoAreas[0]);

  page.AddTextLayer();
  EXPECT_TRUE(page.DeleteSelectedLayer(yes));
  EXPECT_EQ(asked.back(), QStringLiteral("삭제하시겠습니까 ?"));
  EXPECT_EQ(page.FTextAreas.size(), 1u);
  EXPECT_EQ(page.SelectedLayer(), nullptr);
}

// The text dialog's choices on a text area: an empty font name or an alignment out of
// range keeps the area's own; the text is cut into lines at either line end.
TEST_F(PageFixture, TextAreaTakesTheTextDialogsChoices) {
  Load();
  CQelTextLayer* area = page.FTextAreas[0];
  const struct {
    QString font;
    int alignment;
    QString text;
    QString wantFont;
    int wantAlignment;
    QStringList wantLines;
  } cases[] = {
      {"굴림", 1, "하나\r\n둘", "굴림", 1, {"하나", "둘"}},
      {"", 7, "셋\n넷\n", "굴림", 1, {"셋", "넷", ""}},
      {"돋움", -1, "", "돋움", 1, {}},
      {"돋움", 2, "다섯", "돋움", 2, {"다섯"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    page.EditTextArea(area, c.font, c.alignment, clRed, c.text);
    EXPECT_EQ(area->FFontName, c.wantFont);
    EXPECT_EQ(area->FAlignment, c.wantAlignment);
    EXPECT_EQ(area->FColor, clRed);
    EXPECT_EQ(area->FLines, c.wantLines);
  }
}

TEST_F(PageFixture, InsertInOrderAndAtRandom) {
  page.ApplyLayout(Layout500x400());
  page.AddPhotoArea({10, 10, 60, 60}, 2);
  page.RestackLayers();
  ASSERT_EQ(page.FPhotoAreas.size(), 3u);
  QStringList files;
  for (int i = 0; i < 5; ++i) files << Photo(dir, QString("p%1.png").arg(i), 10 + i, 10, clWhite32);
  std::vector<std::pair<int, int>> steps;
  page.InsertInOrder(files, [&](int max, int value) { steps.emplace_back(max, value); }, nullptr);
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_EQ(steps.back(), std::make_pair(5, 5));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(page.FPhotoAreas[size_t(i)]->FPhotoFile, files[i]);
  EXPECT_EQ(page.FirstUnfilledPhotoArea(), -1);

  TStoryPage other;
  other.ApplyLayout(Layout500x400());
  other.InsertAtRandom({}, nullptr, nullptr);
  EXPECT_FALSE(other.HasPhoto());
  other.InsertAtRandom({files[3]}, nullptr, nullptr);
  for (const CQelImageLayer* area : other.FPhotoAreas) EXPECT_EQ(area->FPhotoFile, files[3]);

  // A file that vanished is skipped; one that does not decode is reported.
  ASSERT_TRUE(WriteFileAtomically(dir + "/bad.jpg", "no picture"));
  QStringList messages;
  page.InsertInOrder({dir + "/gone.png", dir + "/bad.jpg"}, nullptr, &messages);
  EXPECT_EQ(messages.size(), 1);
  EXPECT_EQ(page.FPhotoAreas[1]->FPhotoFile, files[1]);
  // A damaged camera photo is placed, and its warning is reported too.
  messages.clear();
  const QString damaged = test::DataPath("damaged/restart-markers-out-of-step.jpg");
  page.InsertInOrder({damaged, files[4]}, nullptr, &messages);
  EXPECT_EQ(page.FPhotoAreas[0]->FPhotoFile, damaged);
  EXPECT_EQ(page.FPhotoAreas[1]->FPhotoFile, files[4]);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith(QStringLiteral("사진 파일이 손상되었습니다."))) << messages[0].toStdString();
}

TEST_F(PageFixture, SizesBeyondTheBitmapLimitsKeepThePage) {
  Load();
  page.FPresetWidth = 40000;
  page.FPresetHeight = 30000;
  QString error;
  EXPECT_FALSE(page.ResizePage(true, 300, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(page.SizeInfo(), "1500*1200");
  EXPECT_EQ(page.FPhotoAreas[0]->FAreaRect, (TRect{300, 300, 900, 750}));
}

TEST_F(PageFixture, PresetTable) {
  const auto& presets = PagePresets();
  EXPECT_STREQ(presets[0].Name, "사용자 조정");
  EXPECT_EQ(presets[1].Width, 1270);
  EXPECT_EQ(presets[1].Height, 890);
  EXPECT_STREQ(presets[8].Name, "11X14");
  EXPECT_EQ(presets[8].Width, 3560);
  Load();
  page.FPresetWidth = presets[6].Width;
  page.FPresetHeight = presets[6].Height;
  page.ResizePage(true, 300);
  EXPECT_EQ(page.SizeInfo(), "2970*2100");
}

TEST_F(PageFixture, FiltersWorkOnTheSourcePhotoAndSurviveTurns) {
  page.ApplyLayout(Layout500x400());
  page.SelectLayer(page.FPhotoAreas[0]);
  EXPECT_FALSE(page.ApplyFilter(&CGraphicLib::BlackTone));  // no photo yet
  ASSERT_TRUE(page.InsertPhotoToSelected(Photo(dir, "p.png", 40, 30, Color32(200, 50, 10)), nullptr));
  page.FlipSelected(true);
  ASSERT_TRUE(page.ApplyFilter(&CGraphicLib::BlackTone));
  const TColor32 c = page.FPhotoAreas[0]->Bitmap.Pixel(20, 20);
  EXPECT_EQ(RedComponent(c), GreenComponent(c));
  EXPECT_TRUE(page.FPhotoAreas[0]->FFlipHorz);
  EXPECT_EQ(page.FPhotoAreas[0]->Bitmap.Pixel(39, 0), clBlack32);  // still mirrored
}

TEST_F(PageFixture, SavesThePageThroughTheWriter) {
  Load();
  for (size_t i = 0; i < page.FPhotoAreas.size(); ++i)
    ASSERT_TRUE(page.InsertPhotoToArea(int(i), Photo(dir, "p.png", 40, 30, Color32(9, 99, 199)), nullptr));
  QString error;
  ASSERT_TRUE(page.RenderPageToFile(dir + "/page.jpg", "jpg", &error));
  ASSERT_TRUE(page.RenderThumbnailToFile(dir + "/thumb.jpg", "jpg", 100, 100, &error));
  QProcess identify;
  identify.start("identify", {"-format", "%m %w %h\\n", dir + "/page.jpg", dir + "/thumb.jpg"});
  ASSERT_TRUE(identify.waitForFinished(zant::test::kHangMs));
  EXPECT_EQ(QString::fromUtf8(identify.readAllStandardOutput()), "JPEG 1500 1200\nJPEG 100 80\n");
  EXPECT_FALSE(page.RenderPageToFile(dir + "/missing/page.jpg", "jpg", &error));
}

TEST_F(PageFixture, APageOfOneCameraPhotoKeepsItsDateTakenAndCamera) {
  page.ApplyLayout(Layout500x400());
  const QString photo = dir + "/portrait.jpg";
  ASSERT_TRUE(test::WriteCameraJpeg(photo, 6));
  ASSERT_TRUE(page.InsertPhotoToArea(0, photo, nullptr));
  QString error;
  ASSERT_TRUE(page.RenderPageToFile(dir + "/page.jpg", "jpg", &error)) << error.toStdString();
  EXPECT_EQ(test::ExifTool(dir + "/page.jpg", {"Orientation", "Make", "Model", "DateTimeOriginal"}),
            QStringList({"1", test::kCameraMake, test::kCameraModel, test::kCameraTaken}));
}

TEST_F(PageFixture, StackingMovesAnAreaWithItsFrameAndStopsAtTheEnds) {
  Load();
  EXPECT_FALSE(page.CanMoveSelected(1));  // nothing selected
  CQelImageLayer* second = page.FPhotoAreas[1];
  page.SelectLayer(second);
  ASSERT_TRUE(page.ApplyFrameToSelectedArea(FrameFile(dir), nullptr));
  TBitmapLayer* frame = page.FFrameLayers[1];
  EXPECT_FALSE(page.MoveSelected(1));  // already the topmost photo area
  ASSERT_TRUE(page.MoveSelected(-1));
  EXPECT_EQ(page.FPhotoAreas[0], second);
  EXPECT_EQ(page.FFrameLayers[0], frame);  // the frame goes with its photo
  EXPECT_EQ(second->FAreaIndex, 0);
  EXPECT_LT(second->Index(), page.FPhotoAreas[1]->Index());
  EXPECT_LT(page.FPhotoAreas[1]->Index(), page.FBackgroundLayer->Index());
  EXPECT_EQ(page.SelectedPhotoArea(), second);
  EXPECT_FALSE(page.CanMoveSelected(-1));
  page.ResizePage(false, 100);  // the moved frame is placed over its own photo again
  EXPECT_EQ(page.FFrameLayers[0]->Location(), F({320, 100, 420, 200}));
  EXPECT_EQ(page.FFrameLayers[0]->Bitmap.Width(), 100);

  // Text areas: a new box goes under the layout's text, above every frame.
  CQelTextLayer* box = page.AddTextLayer();
  ASSERT_TRUE(page.MoveSelected(-1));
  EXPECT_EQ(page.FTextAreas[0], box);
  EXPECT_EQ(box->FTextIndex, 0);
  EXPECT_GT(box->Index(), page.FFrameLayers.back()->Index());
  EXPECT_LT(box->Index(), page.FTextAreas[1]->Index());
}

TEST_F(PageFixture, PageColourShowsThroughAndStaysThroughResizes) {
  // A layout whose picture leaves a see-through strip outside its photo windows.
  TBitmap32 picture(500, 400);
  picture.Clear(Color32(200, 180, 160));
  picture.FillRect(0, 380, 500, 400, 0);
  TLayoutRecord made, layout;
  ASSERT_TRUE(SetLayoutPictures(made, picture));
  ASSERT_TRUE(ReadLayoutData(EncodeLayout(made), layout, nullptr));
  page.ApplyLayout(layout);
  page.ResizePage(false, 300);
  ASSERT_FALSE(page.IsPageEmpty());
  const TColor32 blue = Color32(0, 0, 255);
  page.SetPageColor(blue);
  page.ResizePage(false, 100);
  EXPECT_EQ(page.Picture().Pixel(0, 0), blue);
  TBitmap32 out;
  page.RenderPage(out);
  EXPECT_EQ(out.Pixel(250, 390), blue);  // the saved page carries it
  EXPECT_EQ(out.Pixel(10, 10), Color32(200, 180, 160));
  page.ApplyLayout(Layout500x400());  // a new layout starts white
  page.ResizePage(false, 100);
  EXPECT_EQ(page.Picture().Pixel(0, 0), clWhite32);
}

// The page colour shows only where the layout picture lets it: at sizes whose factors
// are no whole numbers, the photo windows still meet the layout picture's windows, and
// the saved page shows no line of page colour around them.
TEST_F(PageFixture, WindowsMeetTheLayoutPictureAtEverySize) {
  Load();
  const TColor32 red = Color32(255, 0, 0);
  page.SetPageColor(red);
  struct Size { bool preset; int32_t percent, w, h; } sizes[] = {
      {true, 0, 1270, 890}, {true, 0, 1520, 1020}, {true, 0, 3560, 2790}, {false, 101, 0, 0}, {false, 77, 0, 0}};
  for (const Size& size : sizes) {
    page.FPresetWidth = size.w;
    page.FPresetHeight = size.h;
    ASSERT_TRUE(page.ResizePage(size.preset, size.percent));
    for (int photo = 0; photo < 2; ++photo) {  // empty windows, then windows with photos
      QString error;
      ASSERT_TRUE(page.RenderPageToFile(dir + "/page.bmp", "bmp", &error)) << error.toStdString();
      TBitmap32 saved;
      ASSERT_TRUE(LoadPicture(dir + "/page.bmp", saved).Ok);
      int shown = 0;
      for (int y = 0; y < saved.Height(); ++y)
        for (int x = 0; x < saved.Width(); ++x) shown += saved.Pixel(x, y) == red;
      EXPECT_EQ(shown, 0) << page.SizeInfo().toStdString() << (photo ? " with photos" : " empty");
      for (size_t i = 0; i < page.FPhotoAreas.size(); ++i)
        ASSERT_TRUE(page.InsertPhotoToArea(int(i), Photo(dir, "p.png", 40, 30, Color32(9, 99, 199)), nullptr));
    }
    for (CQelImageLayer* area : page.FPhotoAreas) area->ClearPictures();
  }
}

// A half see-through PNG in a photo window shows the page's colour through it, in the
// page and the saved file, also after the colour changes and after a filter.
TEST_F(PageFixture, SeeThroughPhotoLiesOnThePageColour) {
  Load();  // window 0 is (300, 300)-(900, 750): a 40 x 30 photo fills it 15 times over
  TBitmap32 logo(40, 30);
  logo.Clear(Color32(200, 0, 0, 128));
  logo.FillRect(0, 0, 10, 30, Color32(0, 0, 0, 0));  // a clear strip: the left 150 px
  TSaveOptions png;
  png.KeepAlpha = true;
  ASSERT_TRUE(SavePicture(logo, dir + "/logo.png", png));
  ASSERT_TRUE(page.InsertPhotoToArea(0, dir + "/logo.png", nullptr));
  const TColor32 blue = Color32(0, 0, 255);
  page.SetPageColor(blue);
  TBitmap32 out;
  page.RenderPage(out);
  EXPECT_EQ(out.Pixel(350, 500) | 0xFF000000u, blue);
  EXPECT_EQ(out.Pixel(700, 500) | 0xFF000000u, BlendColor32(Color32(200, 0, 0), blue, 128));

  page.SelectLayer(page.FPhotoAreas[0]);
  ASSERT_TRUE(page.ApplyFilter(&CGraphicLib::BlackTone));
  QString error;
  ASSERT_TRUE(page.RenderPageToFile(dir + "/page.bmp", "bmp", &error)) << error.toStdString();
  TBitmap32 saved;
  ASSERT_TRUE(LoadPicture(dir + "/page.bmp", saved).Ok);
  EXPECT_EQ(saved.Pixel(350, 500), blue);
  const TColor32 mixed = saved.Pixel(700, 500);  // a grey half over blue
  EXPECT_EQ(RedComponent(mixed), GreenComponent(mixed));
  EXPECT_GT(BlueComponent(mixed), RedComponent(mixed) + 100);
}

}  // namespace
