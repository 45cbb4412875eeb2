// The page document: photos added and taken back, laid out, moved without redrawing,
// refused pages leaving everything as it was, and the saved page read back by an outside
// tool.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "CameraPhotos.h"
#include "LargeMemoryLimit.h"
#include "Layers.h"
#include "PictureFile.h"
#include "TroubledFiles.h"
#include "ZantTestSupport.h"
#include "uAttachPage.h"

namespace zant::attach {
namespace {

QString Photo(const QString& dir, const QString& name, int w, int h, TColor32 c) {
  TBitmap32 b(w, h);
  b.Clear(c);
  const QString path = dir + "/" + name;
  EXPECT_TRUE(SavePicture(b, path, TSaveOptions{95}));
  return path;
}

bool Near(TColor32 a, TColor32 b) {
  auto d = [](int x, int y) { return std::abs(x - y) <= 12; };
  return d(RedComponent(a), RedComponent(b)) && d(GreenComponent(a), GreenComponent(b)) &&
         d(BlueComponent(a), BlueComponent(b));
}

struct PageFixture : ::testing::Test {
  TAttachPage page;
  const TBitmap32& canvas = page.Canvas();
  TLayerCollection& layers = page.Layers();
  QString dir = test::NewFolder("page");

  void Add(const QString& name, int w, int h, TColor32 c = 0xFF3060C0u) {
    QString error;
    ASSERT_NE(page.AddPhoto(Photo(dir, name, w, h, c), &error), nullptr) << error.toStdString();
  }
  TRect LocationOf(int i) const {
    const TFloatRect& r = page.PhotoLayers()[size_t(i)]->Location();
    return TRect{int32_t(r.Left), int32_t(r.Top), int32_t(r.Right), int32_t(r.Bottom)};
  }
};

TEST_F(PageFixture, LayoutPlacesEveryPhotoWhereTheSizeCheckMeasuredIt) {
  page.Settings.PageMode = pmGrid;
  page.Settings.SizeMode = smFirstPhoto;
  page.Settings.Columns = 2;
  page.SetFillMode(fmPaperFull);
  Add("a.jpg", 40, 30);
  Add("b.jpg", 30, 30);
  Add("c.jpg", 40, 10);
  int progressCalls = 0;
  QString error;
  ASSERT_TRUE(page.LayoutPage(true, [&](int index, int count) { ++progressCalls; EXPECT_EQ(count, 3); }, &error));
  EXPECT_EQ(progressCalls, 3);
  const TPageLayout layout = page.ComputeLayout();
  EXPECT_EQ(canvas.Width(), layout.Width);
  EXPECT_EQ(canvas.Height(), layout.Height);
  for (int i = 0; i < 3; ++i) {
    // Paper full: every photo fills its cell.
    EXPECT_EQ(LocationOf(i), layout.Places[size_t(i)].Cell) << i;
    EXPECT_EQ(page.PhotoLayers()[size_t(i)]->Bitmap.Width(), 40);
  }
}

TEST_F(PageFixture, MovedPhotosKeepTheirPictureResizedOnesAreDrawnAgain) {
  page.Settings.PageMode = pmHorizontal;
  page.Settings.SizeMode = smLargestPhoto;
  Add("a.jpg", 40, 30);
  Add("b.jpg", 20, 30);
  Add("c.jpg", 60, 60);
  ASSERT_TRUE(page.LayoutPage(true, nullptr, nullptr));
  EXPECT_EQ(page.PhotoLayers()[1]->Bitmap.Width(), 40);  // 20 x 30 brought to the 60 px strip
  const TColor32* secondBits = page.PhotoLayers()[1]->Bitmap.Bits();
  page.Settings.MarginL = 50;  // a margin moves every photo, sizes stay
  ASSERT_TRUE(page.LayoutPage(false, nullptr, nullptr));
  EXPECT_EQ(page.PhotoLayers()[1]->Bitmap.Bits(), secondBits);
  EXPECT_EQ(LocationOf(0).Left, 50);

  // Without the 60 x 60 photo the strip is 30 px high: the 20 x 30 photo is drawn at its
  // new size, not stretched from its old picture.
  page.DeletePhoto(page.PhotoLayers()[2]);
  ASSERT_TRUE(page.LayoutPage(false, nullptr, nullptr));
  EXPECT_EQ(page.PhotoLayers()[1]->Bitmap.Width(), 20);
  EXPECT_EQ(page.PhotoLayers()[1]->Bitmap.Height(), 30);
  EXPECT_EQ(LocationOf(1).Width(), 20);
}

TEST_F(PageFixture, ARefusedLayoutLeavesThePageAsItWas) {
  page.Settings.PageMode = pmHorizontal;
  page.Settings.SizeMode = smFirstPhoto;
  Add("a.jpg", 40, 30);
  ASSERT_TRUE(page.LayoutPage(true, nullptr, nullptr));
  const TRect before = LocationOf(0);
  const int32_t canvasWidth = canvas.Width();
  page.Settings.SizeMode = smStandard;  // 500 x 500 standard, then a strip 9990 px high
  page.Settings.StandardHeight = 9990;
  EXPECT_FALSE(page.CheckPageSize());
  QString error;
  EXPECT_FALSE(page.LayoutPage(true, nullptr, &error));
  EXPECT_EQ(error, PageTooLargeMessage());
  EXPECT_EQ(LocationOf(0), before);
  EXPECT_EQ(canvas.Width(), canvasWidth);
}

// A photo that cannot go onto the page says why in Korean, by its kind, without the
// decoder's words: text named as a photo, a picture too large, a photo short of memory.
TEST_F(PageFixture, AnUnreadablePhotoSaysItsKindInKorean) {
  test::WriteBytes(dir + "/letter.jpg", "gallery opening on friday");
  // The header says 30000 x 30000.
  test::WriteBytes(dir + "/huge.png", test::PngClaiming(30000, 30000));
  TBitmap32 photo(400, 300);
  photo.Clear(0xFF3366CCu);
  ASSERT_TRUE(SavePicture(photo, dir + "/big.jpg"));
  ASSERT_TRUE(SavePicture(photo, dir + "/big.png"));
  const struct {
    const char* name;
    QString error;
  } rows[] = {
      {"letter.jpg", "사진 정보를 읽는 중 오류가 났습니다.\n" + dir + "/letter.jpg\n사진 파일이 아니거나 알 수 없는 형식입니다."},
      {"huge.png", "사진 파일을 읽을 수 없습니다.\n사진이 너무 커서 이 프로그램에서 열 수 없습니다."},
      {"big.jpg", "메모리가 부족하여 사진을 그릴 수 없습니다."},
      {"big.png", "메모리가 부족하여 사진을 그릴 수 없습니다."},
  };
  for (const auto& row : rows) {
    QString error;
    SetLargeBlockLimit(100 * 1024);
    EXPECT_EQ(page.AddPhoto(dir + "/" + row.name, &error), nullptr) << row.name;
    SetLargeBlockLimit(0);
    EXPECT_EQ(error, row.error) << row.name;
  }
  EXPECT_EQ(layers.Count(), 0);
}

// A photo that cannot be drawn again with the new corners keeps its picture, and the
// user hears why by its kind: only a real shortage is called one.
TEST_F(PageFixture, ARedrawThatFailsSaysItsKind) {
  const struct {
    const char* name;
    TFloatRect place;  // where the photo lies on the page
    size_t blockLimit;
    QString error;
  } rows[] = {
      {"beyond the size limits", {0, 0, 40000, 10}, 0,
       "사진을 그리지 못했습니다.\n사진이 너무 큽니다 (40000 x 10 픽셀)."},
      {"short of memory", {0, 0, 400, 300}, 100 * 1024, "메모리가 부족하여 사진을 그릴 수 없습니다."},
  };
  page.Settings.PageMode = pmHorizontal;
  page.Settings.SizeMode = smOwnSize;
  Add("a.jpg", 400, 300);
  ASSERT_TRUE(page.LayoutPage(true, nullptr, nullptr));
  TImageLayer* photo = page.PhotoLayers()[0];
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    photo->SetLocation(row.place);
    const TColor32* before = photo->Bitmap.Bits();
    QString error;
    SetLargeBlockLimit(row.blockLimit);
    EXPECT_FALSE(page.SetRound(30, &error));
    SetLargeBlockLimit(0);
    EXPECT_EQ(error, row.error);
    EXPECT_EQ(photo->Bitmap.Bits(), before);
  }
}

TEST_F(PageFixture, UnreadablePhotosAreNotAddedAndAddedOnesCanBeTakenBack) {
  QFile bad(dir + "/bad.jpg");
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("\xFF\xD8 broken");
  bad.close();
  QString error;
  EXPECT_EQ(page.AddPhoto(dir + "/bad.jpg", &error), nullptr);
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(page.AddPhoto(dir + "/missing.png", &error), nullptr);
  EXPECT_EQ(layers.Count(), 0);
  // A camera photo with its restart markers out of step decodes whole but damaged: it
  // goes onto the page with a warning; a sound one leaves no message.
  error.clear();
  TImageLayer* damaged = page.AddPhoto(test::DataPath("damaged/restart-markers-out-of-step.jpg"), &error);
  ASSERT_NE(damaged, nullptr);
  EXPECT_EQ(error, QStringLiteral("사진 파일이 손상되었습니다. 읽을 수 있는 부분만 넣었습니다."));
  EXPECT_EQ(damaged->FSource.Width(), 640);
  page.RemovePhotosFrom(0);
  error.clear();
  Add("a.jpg", 10, 10);
  Add("b.jpg", 10, 10);
  Add("c.jpg", 10, 10);
  page.RemovePhotosFrom(1);
  EXPECT_EQ(page.Count(), 1);
  EXPECT_EQ(layers.Count(), 1);
}

TEST_F(PageFixture, SavedPageIsOneOpaqueJpegOfThePageSize) {
  page.Settings.PageMode = pmVertical;
  page.Settings.SizeMode = smLargestPhoto;
  page.Settings.Spacing = 4;
  page.BackColor = 0x00FFFF;  // yellow margins ($00BBGGRR)
  Add("red.jpg", 80, 40, 0xFFE00000u);
  Add("blue.jpg", 40, 20, 0xFF0000E0u);
  ASSERT_TRUE(page.LayoutPage(true, nullptr, nullptr));
  const TBitmap32 rendered = page.RenderPage();
  EXPECT_TRUE(Near(rendered.Pixel(2, 2), 0xFFFFFF00u));
  EXPECT_TRUE(Near(rendered.Pixel(50, 30), 0xFFE00000u));
  EXPECT_TRUE(Near(rendered.Pixel(50, 80), 0xFF0000E0u));
  EXPECT_EQ(AlphaComponent(rendered.Pixel(50, 80)), 255);

  const QString file = dir + "/page.jpg";
  QString error;
  ASSERT_TRUE(page.SavePage(file, &error)) << error.toStdString();
  QProcess identify;
  identify.start("identify", {"-format", "%m %w %h", file});
  ASSERT_TRUE(identify.waitForFinished(zant::test::kHangMs));
  EXPECT_EQ(QString::fromUtf8(identify.readAllStandardOutput()).trimmed(),
            QString("JPEG %1 %2").arg(10 + 80 + 10).arg(10 + 40 + 4 + 40 + 10));
}

TEST_F(PageFixture, APageOfOnePortraitCameraPhotoIsUprightAndKeepsItsCamera) {
  const QString photo = dir + "/portrait.jpg";
  ASSERT_TRUE(test::WriteCameraJpeg(photo, 6));
  QString error;
  ASSERT_NE(page.AddPhoto(photo, &error), nullptr) << error.toStdString();
  ASSERT_TRUE(page.LayoutPage(true, nullptr, nullptr));
  const QString file = dir + "/one.jpg";
  ASSERT_TRUE(page.SavePage(file, &error)) << error.toStdString();
  EXPECT_EQ(test::ExifTool(file, {"Orientation", "Make", "Model", "DateTimeOriginal"}),
            QStringList({"1", test::kCameraMake, test::kCameraModel, test::kCameraTaken}));
  // The photo stands on the page as the camera was held.
  TBitmap32 saved;
  ASSERT_TRUE(LoadPicture(file, saved).Ok);
  TBitmap32 inner(2 * test::kBlockSide, 3 * test::kBlockSide);
  saved.DrawTo(inner, inner.BoundsRect(), LocationOf(0));
  QString why;
  EXPECT_TRUE(test::ShowsUprightBlocks(inner, &why)) << why.toStdString();

  // Two photos make a page of no one camera.
  Add("second.jpg", 20, 20);
  ASSERT_TRUE(page.LayoutPage(true, nullptr, nullptr));
  ASSERT_TRUE(page.SavePage(file, &error)) << error.toStdString();
  EXPECT_EQ(test::ExifTool(file, {"Make"}), QStringList({"-"}));
}

// A half see-through PNG shows the page's colour through it, and follows a new colour;
// the saved page is never black there.
TEST_F(PageFixture, SeeThroughPhotosLieOnThePageColour) {
  page.Settings.PageMode = pmVertical;
  page.Settings.SizeMode = smLargestPhoto;
  page.Round = 0;
  page.BackColor = 0x00FFFF;  // yellow ($00BBGGRR)
  TBitmap32 logo(40, 30);
  logo.Clear(Color32(200, 0, 0, 128));               // red, half see-through
  logo.FillRect(0, 0, 10, 30, Color32(0, 0, 0, 0));  // a clear strip on the left
  TSaveOptions png;
  png.KeepAlpha = true;
  ASSERT_TRUE(SavePicture(logo, dir + "/logo.png", png));
  QString error;
  ASSERT_NE(page.AddPhoto(dir + "/logo.png", &error), nullptr) << error.toStdString();
  ASSERT_TRUE(page.LayoutPage(true, nullptr, nullptr));
  const TRect r = LocationOf(0);
  TBitmap32 rendered = page.RenderPage();
  EXPECT_EQ(rendered.Pixel(r.Left + 2, r.Top + 15), 0xFFFFFF00u);  // the clear strip: the page
  EXPECT_EQ(rendered.Pixel(r.Left + 30, r.Top + 15), BlendColor32(Color32(200, 0, 0), 0xFFFFFF00u, 128));
  EXPECT_EQ(AlphaComponent(rendered.Pixel(r.Left + 30, r.Top + 15)), 255);

  page.BackColor = 0xFF0000;  // blue
  ASSERT_TRUE(page.ApplyRoundToAll(&error));
  ASSERT_TRUE(page.LayoutPage(true, nullptr, nullptr));
  rendered = page.RenderPage();
  EXPECT_EQ(rendered.Pixel(r.Left + 2, r.Top + 15), 0xFF0000FFu);
  EXPECT_EQ(rendered.Pixel(r.Left + 30, r.Top + 15), BlendColor32(Color32(200, 0, 0), 0xFF0000FFu, 128));

  ASSERT_TRUE(page.SavePage(dir + "/page.jpg", &error)) << error.toStdString();
  TBitmap32 back;
  ASSERT_TRUE(LoadPicture(dir + "/page.jpg", back).Ok);
  EXPECT_TRUE(Near(back.Pixel(r.Left + 30, r.Top + 15), BlendColor32(Color32(200, 0, 0), 0xFF0000FFu, 128)));
}

// No view is needed: a press on a photo selects it and frames it, a drag of the frame
// leaves the photo where the layout put it, and a photo taken off the page takes its
// frame with it.
TEST_F(PageFixture, APressSelectsAPhotoAndTheFrameNeverMovesIt) {
  page.Settings.PageMode = pmHorizontal;
  page.Settings.SizeMode = smOwnSize;
  Add("a.jpg", 40, 30);
  Add("b.jpg", 40, 30);
  ASSERT_TRUE(page.LayoutPage(true, nullptr, nullptr));
  const TRect second = LocationOf(1);
  const int x = (second.Left + second.Right) / 2, y = (second.Top + second.Bottom) / 2;
  EXPECT_EQ(layers.MouseDown(TMouseButton::mbLeft, ssLeft, x, y), page.PhotoLayers()[1]);
  EXPECT_EQ(page.Selected(), page.PhotoLayers()[1]);
  EXPECT_EQ(layers.Count(), 3);  // the frame
  layers.MouseMove(ssLeft, x + 25, y + 15);
  layers.MouseUp(TMouseButton::mbLeft, 0, x + 25, y + 15);
  EXPECT_EQ(LocationOf(1), second);

  page.SelectPhoto(page.PhotoLayers()[0]);
  EXPECT_EQ(layers.Count(), 3);  // one frame at a time
  page.DeletePhoto(page.PhotoLayers()[0]);
  EXPECT_EQ(page.Selected(), nullptr);
  EXPECT_EQ(layers.Count(), 1);
  page.SelectPhoto(page.PhotoLayers()[0]);
  page.ClearAll();
  EXPECT_EQ(page.Selected(), nullptr);
  EXPECT_EQ(layers.Count(), 0);
  EXPECT_TRUE(canvas.Empty());
}

// A new page colour fills the laid-out canvas at once and the rounded corners follow it;
// before any layout there is no canvas to fill.
TEST_F(PageFixture, ANewColourFillsTheCanvasAndTheCorners) {
  QString error;
  ASSERT_TRUE(page.SetBackColor(0x0000FF, &error));
  EXPECT_TRUE(canvas.Empty());
  page.Settings.PageMode = pmHorizontal;
  page.Settings.SizeMode = smOwnSize;
  Add("a.jpg", 40, 30, 0xFF00C000u);
  ASSERT_TRUE(page.SetRound(20, &error));
  ASSERT_TRUE(page.LayoutPage(true, nullptr, nullptr));
  EXPECT_EQ(canvas.Pixel(0, 0), 0xFFFF0000u);
  ASSERT_TRUE(page.SetBackColor(0xFF0000, &error));  // blue ($00BBGGRR)
  EXPECT_EQ(canvas.Pixel(0, 0), 0xFF0000FFu);
  const TImageLayer* photo = page.PhotoLayers()[0];
  EXPECT_EQ(photo->FRound, 20);
  EXPECT_EQ(photo->Bitmap.Pixel(0, 0), 0xFF0000FFu);  // the corner in the page colour
  EXPECT_GT(GreenComponent(photo->Bitmap.Pixel(20, 15)), 150);
}

TEST_F(PageFixture, AFailedSaveIsReportedAndTouchesNothing) {
  Add("a.jpg", 10, 10);
  ASSERT_TRUE(page.LayoutPage(true, nullptr, nullptr));
  QString error;
  EXPECT_FALSE(page.SavePage(dir + "/no/such/folder/page.jpg", &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(dir + "/no/such/folder/page.jpg"));
}

}  // namespace
}  // namespace zant::attach
