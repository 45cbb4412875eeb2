// The canvas document on its own, without any window: building, stacking, hit testing,
// and the round trip through a basket record, including records whose files are damaged.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSize>
#include <algorithm>
#include <functional>

#include "CameraPhotos.h"
#include "LargeMemoryLimit.h"
#include "PictureFile.h"
#include "PixelCompare.h"
#include "ShortageWalk.h"
#include "TroubledFiles.h"
#include "ZantTestSupport.h"
#include "uBasketItem.h"
#include "uCanvasDocument.h"
#include "uPhotoLayer.h"
#include "uFiles.h"
#include "uPictureFiles.h"
#include "Bitmap32.h"

using namespace zant;

namespace {

QString WritePicture(const QString& path, int w, int h, TColor32 colour) {
  TBitmap32 b(w, h);
  b.Clear(colour);
  EXPECT_TRUE(SaveBitmap32ByExt(b, path, "." + QFileInfo(path).suffix().toLower()));
  return path;
}

QString WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return path;
}

// A PNG whose header says 30000 x 30000 (its checksum made to match): beyond the area
// the editor opens.
QByteArray SquarePng30000() { return test::PngClaiming(30000, 30000); }

class CanvasDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = test::NewFolder();
    QObject::connect(&doc, &TCanvasDocument::LayersChanged, [this] { ++layersChanged; });
  }
  // A first visit of a w x h photo: the canvas takes its size, the photo is layer 0.
  QString Open(TBasketItem& item, int w, int h) {
    const QString file = WritePicture(folder + "/photo.png", w, h, 0xFF3366CCu);
    EXPECT_TRUE(doc.LoadFromBasketItem(file, item).isEmpty());
    return file;
  }
  template <class T>
  T* Put(T* layer, const TFloatRect& r) {
    layer->SetLocation(r);
    return layer;
  }

  TCanvasDocument doc;
  QString folder;
  int layersChanged = 0;
};

}  // namespace

TEST_F(CanvasDocument, KindsStackInTheirFixedOrderAndTheTopmostIsHitFirst) {
  TBasketItem item;
  Open(item, 100, 80);
  const TFloatRect r{10, 10, 50, 40};
  // Made in a scrambled order on purpose: the kind decides the stacking, not the order.
  auto* balloon = Put(doc.NewBalloonLayer(), r);
  auto* text = Put(doc.NewTextLayer(), r);
  auto* icon = Put(doc.NewIconLayer(), r);
  auto* calendar = Put(doc.NewCalendarLayer(), r);
  auto* photo = Put(doc.NewImageLayer(), r);
  EXPECT_GE(layersChanged, 5);
  doc.SelectLayer(text);  // the band joins the collection above everything

  TLayerCollection& layers = doc.Layers();
  const std::vector<TCustomLayer*> expected{doc.ImageLayers()[0], photo, doc.ContentLayer(), calendar, icon,
                                            text, balloon, doc.PainterLayer(), doc.ShapeLayer(), doc.RubberBand()};
  ASSERT_EQ(layers.Count(), int(expected.size()));
  for (int i = 0; i < layers.Count(); ++i) EXPECT_EQ(layers.Items(i), expected[size_t(i)]) << i;
  EXPECT_EQ(photo->FIndex, 1);

  // Peeling the stack from the top: each removal uncovers the next kind down.
  const TPoint p{20, 20};
  for (TPositionedLayer* top : std::vector<TPositionedLayer*>{balloon, text, icon, calendar, photo}) {
    EXPECT_EQ(doc.LayerAtCanvasPoint(p), top);
    doc.RemoveLayer(top);
  }
  EXPECT_EQ(doc.LayerAtCanvasPoint(p), doc.ImageLayers()[0]);  // the photo under everything
  EXPECT_EQ(doc.LayerAtCanvasPoint(TPoint{100, 80}), nullptr);  // right and bottom edges are outside
  EXPECT_EQ(doc.SelectedLayer(), nullptr);                      // the selected text went with its layer
  EXPECT_EQ(doc.RubberBand(), nullptr);
}

TEST_F(CanvasDocument, MovingStaysWithinItsKind) {
  TBasketItem item;
  Open(item, 100, 80);
  auto* a = doc.NewTextLayer();
  auto* b = doc.NewTextLayer();
  auto* balloon = doc.NewBalloonLayer();
  doc.SelectLayer(b);
  doc.MoveLayerUp();  // already the top text box: stays, and never passes the balloon
  EXPECT_EQ(doc.TextLayers(), (std::vector<TTextLayer*>{a, b}));
  doc.MoveLayerDown();
  EXPECT_EQ(doc.TextLayers(), (std::vector<TTextLayer*>{b, a}));
  EXPECT_EQ(b->FIndex, 0);
  EXPECT_LT(a->Index(), balloon->Index());
}

TEST_F(CanvasDocument, EveryLayerKindSurvivesAStoreAndALoadIntoAnotherDocument) {
  TBasketItem item;
  item.FEditorValue = 7;
  Open(item, 200, 150);
  doc.SetZoom(0.5);
  TImageLayer* photo = doc.ImageLayers()[0];
  photo->FAlpha = 100;
  photo->FFlipHorz = true;
  photo->SetAngle(90);
  photo->ApplyEdits();
  photo->SetLocation({10, 20, 110, 95});
  auto* icon = Put(doc.NewIconLayer(), {5, 5, 25, 25});
  icon->FIconFile = WritePicture(folder + "/icon.png", 8, 8, 0xFF00FF00u);
  icon->FAlpha = 77;
  auto* text = Put(doc.NewTextLayer(), {30, 40, 130, 90});
  text->SetText("첫째 줄\r\nsecond");
  text->FShadow = true;
  text->FAlign = 2;
  auto* balloon = Put(doc.NewBalloonLayer(), {50, 50, 150, 120});
  balloon->SetText("hello");
  balloon->FTailPos = 1;
  auto* calendar = Put(doc.NewCalendarLayer(), {0, 100, 30, 120});
  calendar->FCalendarFile = WritePicture(folder + "/cal.bmp", 30, 20, 0xFF808080u);
  calendar->FInfo.Month = 5;
  const QString border = WritePicture(folder + "/border.png", 20, 15, 0x80FFFFFFu);
  ASSERT_TRUE(doc.LoadBorder(border));
  doc.MakePainter().SetPixel(3, 4, 0xFFFF0000u);

  QString error;
  ASSERT_TRUE(doc.SaveToBasketItem(item, &error)) << error.toStdString();
  EXPECT_TRUE(IsAutoSaveTempFile(item.FPaintFile));

  TCanvasDocument back;
  EXPECT_TRUE(back.LoadFromBasketItem("photo.png", item).isEmpty());
  EXPECT_EQ(back.Canvas().Width(), 200);
  EXPECT_EQ(back.Zoom(), 0.5);
  EXPECT_EQ(back.EditorValue(), 7);
  ASSERT_EQ(back.ImageLayers().size(), 1u);
  EXPECT_EQ(back.ImageLayers()[0]->Location(), (TFloatRect{10, 20, 110, 95}));
  EXPECT_EQ(back.ImageLayers()[0]->FAlpha, 100);
  EXPECT_EQ(back.ImageLayers()[0]->FAngle, 90);
  EXPECT_EQ(back.ImageLayers()[0]->FOriginal.Width(), 200);  // read back from its working copy
  ASSERT_EQ(back.IconLayers().size(), 1u);
  EXPECT_EQ(back.IconLayers()[0]->FAlpha, 77);
  EXPECT_EQ(back.IconLayers()[0]->FOriginal.Width(), 8);
  ASSERT_EQ(back.TextLayers().size(), 1u);
  EXPECT_EQ(back.TextLayers()[0]->GetText(), "첫째 줄\r\nsecond\r\n");
  EXPECT_TRUE(back.TextLayers()[0]->FShadow);
  ASSERT_EQ(back.BalloonLayers().size(), 1u);
  EXPECT_EQ(back.BalloonLayers()[0]->FTailPos, 1);
  ASSERT_EQ(back.CalendarLayers().size(), 1u);
  EXPECT_EQ(back.CalendarLayers()[0]->FInfo.Month, 5);
  EXPECT_EQ(back.ContentFile(), border);
  EXPECT_TRUE(back.HasContent());
  EXPECT_EQ(back.PainterLayer()->Bitmap.Pixel(3, 4) & 0xFFFFFFu, 0xFF0000u);
  // What was made from the record stores back to the same record.
  TBasketItem again = item;
  ASSERT_TRUE(back.SaveToBasketItem(again));
  TTextLayerRec t1, t2;
  item.GetTextLayer(0, t1);
  again.GetTextLayer(0, t2);
  EXPECT_EQ(t1, t2);
}

TEST_F(CanvasDocument, ADamagedWorkingCopyKeepsTheOtherLayersAndIsNamedOnce) {
  TBasketItem item;
  item.FNewPhoto = false;
  item.FCanvasWidth = 60;
  item.FCanvasHeight = 40;
  TImageLayerRec good, damaged, cut;
  good.ImageFile = WritePicture(folder + "/good.bmp", 30, 20, 0xFF00FF00u);
  // Another copy cut in the middle of its picture data: it shows in part and is named.
  {
    TBitmap32 photo(64, 64);
    for (int y = 0; y < 64; ++y)  // busy enough that the picture data outweighs the headers
      for (int x = 0; x < 64; ++x) photo.SetPixel(x, y, Color32(uint8_t(x * 37 ^ y * 11), uint8_t(x * y), uint8_t(y * 53)));
    QByteArray jpeg;
    ASSERT_TRUE(EncodePicture(photo, TPictureFormat::Jpeg, jpeg, TSaveOptions{90}));
    cut.ImageFile = WriteBytes(folder + "/ZantSave_half.jpg", jpeg.left(jpeg.size() * 2 / 3));
    cut.Right = cut.Bottom = 10;
  }
  good.Right = 30, good.Bottom = 20;
  // A working copy cut short: the JPEG signature and nothing else.
  damaged.ImageFile = WriteBytes(folder + "/ZantSave_cut.jpg", QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10));
  damaged.Left = 5, damaged.Right = 25, damaged.Bottom = 20;
  item.AddImageLayer(0, good);
  item.AddImageLayer(1, damaged);
  item.AddImageLayer(2, cut);
  TTextLayerRec text;
  text.Text = "kept\r\n";
  text.Right = text.Bottom = 20;
  item.AddTextLayer(0, text);
  TIconLayerRec gone;
  gone.IconFile = folder + "/gone.png";
  item.AddIconLayer(0, gone);

  const QStringList problems = doc.LoadFromBasketItem("photo.jpg", item);
  ASSERT_EQ(problems.size(), 3) << problems.join(" | ").toStdString();
  EXPECT_TRUE(problems[0].startsWith("ZantSave_cut.jpg: ")) << problems[0].toStdString();
  EXPECT_TRUE(problems[1].startsWith("ZantSave_half.jpg: ")) << problems[1].toStdString();
  EXPECT_TRUE(problems[2].startsWith("gone.png: ")) << problems[2].toStdString();
  ASSERT_EQ(doc.ImageLayers().size(), 3u);
  EXPECT_EQ(doc.ImageLayers()[0]->FOriginal.Width(), 30);
  EXPECT_TRUE(doc.ImageLayers()[1]->FOriginal.Empty());
  EXPECT_EQ(doc.ImageLayers()[2]->FOriginal.Width(), 64);
  EXPECT_EQ(doc.TextLayers().size(), 1u);
  EXPECT_EQ(doc.Canvas().Width(), 60);

  // Stored again, the record still names the damaged copy instead of losing the layer.
  ASSERT_TRUE(doc.SaveToBasketItem(item));
  TImageLayerRec rec;
  ASSERT_TRUE(item.GetImageLayer(1, rec));
  EXPECT_EQ(rec.ImageFile, damaged.ImageFile);
}

// Every file of a record that gives no picture is named with why: a photo that found no
// memory is said to be short of memory, never damaged, whatever its format, so nobody
// deletes a good photo on our word; other files by the kind of their refusal.
TEST_F(CanvasDocument, AFileOfARecordThatGivesNoPictureIsNamedByItsKindAndAShortageIsNoDamage) {
  TBasketItem item;
  item.FNewPhoto = false;
  item.FCanvasWidth = 60;
  item.FCanvasHeight = 40;
  const struct {
    const char* name;
    QByteArray bytes;  // null: a picture of 400 x 300, more than the memory left
    QString reason;
  } rows[] = {
      {"big.jpg", {}, "메모리가 부족하여 사진을 열지 못했습니다"},
      {"big.png", {}, "메모리가 부족하여 사진을 열지 못했습니다"},
      {"big.bmp", {}, "메모리가 부족하여 사진을 열지 못했습니다"},
      {"letter.jpg", "gallery opening on friday", "사진 파일이 아니거나 알 수 없는 형식입니다"},
      {"cut.jpg", QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10), "파일이 손상되어 사진을 읽을 수 없습니다"},
      {"gone.png", QByteArray(), "파일이 없습니다"},
      {"huge.png", SquarePng30000(), "사진이 너무 커서 이 프로그램에서 열 수 없습니다"},
  };
  QStringList expected;
  for (int i = 0; i < int(std::size(rows)); ++i) {
    TImageLayerRec rec;
    rec.ImageFile = folder + "/" + rows[i].name;
    if (rows[i].bytes.isNull() && QString(rows[i].name).startsWith("big"))
      WritePicture(rec.ImageFile, 400, 300, 0xFF3366CCu);
    else if (!rows[i].bytes.isNull())
      WriteBytes(rec.ImageFile, rows[i].bytes);
    rec.Right = rec.Bottom = 10;
    item.AddImageLayer(i, rec);
    expected << QStringLiteral("%1: %2").arg(rows[i].name, rows[i].reason);
  }
  TIconLayerRec icon;
  icon.IconFile = WritePicture(folder + "/stamp.png", 400, 300, 0xFF00FF00u);
  icon.Right = icon.Bottom = 10;
  item.AddIconLayer(0, icon);
  expected << "stamp.png: 메모리가 부족하여 사진을 열지 못했습니다";

  QStringList problems;
  {
    SetLargeBlockLimit(200 * 1024);  // the canvas fits, none of the 480 KB pictures
    problems = doc.LoadFromBasketItem("photo.jpg", item);
    SetLargeBlockLimit(0);
  }
  EXPECT_EQ(problems, expected);

  // Added as a layer, a photo short of memory is told so as well.
  QString error;
  SetLargeBlockLimit(200 * 1024);
  EXPECT_FALSE(doc.AddPhotoLayer(folder + "/big.jpg", &error));
  SetLargeBlockLimit(0);
  EXPECT_TRUE(error.startsWith("사진을 읽을 수 없습니다. 메모리가 부족하여 사진을 열지 못했습니다.")) << error.toStdString();
}

// A photo whose outline mask cannot be read is shown without that outline and no longer
// claims it, so the next store does not keep a shape nobody sees; the reading names the
// mask and why. A readable mask is applied.
TEST_F(CanvasDocument, AnOutlineMaskThatCannotBeReadIsDroppedAndNamed) {
  const struct {
    const char* name;
    QByteArray bytes;  // null: no file
    const char* reason;  // empty: read
  } rows[] = {
      {"gone.bmp", QByteArray(), "파일이 없습니다"},
      {"junk.bmp", "not a picture", "사진 파일이 아니거나 알 수 없는 형식입니다"},
      {"half.bmp", QByteArray(), ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const QString mask = folder + "/" + row.name;
    if (!row.bytes.isNull()) WriteBytes(mask, row.bytes);
    if (!*row.reason) {
      TBitmap32 half(10, 10);
      half.Clear(clWhite32);
      half.FillRect(0, 0, 5, 10, clBlack32);
      ASSERT_TRUE(SaveBitmap32ByExt(half, mask, ".bmp"));
    }
    TBasketItem item;
    item.FNewPhoto = false;
    item.FCanvasWidth = 60;
    item.FCanvasHeight = 40;
    TImageLayerRec rec;
    rec.ImageFile = WritePicture(folder + "/photo.png", 60, 40, 0xFF3366CCu);
    rec.Right = 60;
    rec.Bottom = 40;
    rec.OutlineStyle = int(TOutlineStyle::MaskFile);
    rec.MaskFile = mask;
    item.AddImageLayer(0, rec);
    TCanvasDocument back;
    const QStringList problems = back.LoadFromBasketItem(rec.ImageFile, item);
    ASSERT_EQ(back.ImageLayers().size(), 1u);
    const TImageLayer* photo = back.ImageLayers()[0];
    if (!*row.reason) {
      EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
      EXPECT_EQ(photo->FOutlineStyle, TOutlineStyle::MaskFile);
      EXPECT_EQ(AlphaComponent(photo->Bitmap.Pixel(1, 1)), 0);
      continue;
    }
    EXPECT_EQ(problems, QStringList{QStringLiteral("%1: 외곽 모양의 마스크 그림을 읽을 수 없어 외곽 모양 없이 보입니다 (%2)")
                                        .arg(row.name, QString::fromUtf8(row.reason))});
    EXPECT_EQ(photo->FOutlineStyle, TOutlineStyle::None);
    EXPECT_TRUE(photo->FMaskFile.isEmpty());
    EXPECT_EQ(AlphaComponent(photo->Bitmap.Pixel(1, 1)), 255);
    TBasketItem stored;
    ASSERT_TRUE(back.SaveToBasketItem(stored));
    TImageLayerRec again;
    ASSERT_TRUE(stored.GetImageLayer(0, again));
    EXPECT_EQ(again.OutlineStyle, int(TOutlineStyle::None));
    EXPECT_TRUE(again.MaskFile.isEmpty());
  }
}

TEST_F(CanvasDocument, AddPhotoLayerReadsFirstAndAddsNothingOnFailure) {
  TBasketItem item;
  Open(item, 100, 80);
  QByteArray png;
  TBitmap32 small(40, 30);
  small.Clear(0xFFFF0000u);
  ASSERT_TRUE(EncodePicture(small, TPictureFormat::Png, png, TSaveOptions{}));
  struct Case {
    const char* name;
    QByteArray bytes;  // empty: no file at all
  };
  for (const Case& c : {Case{"missing.png", {}}, Case{"notes.png", "plain text, not a picture"},
                        Case{"cut.png", png.left(png.size() / 2)}, Case{"empty.bmp", QByteArray("", 0)}}) {
    const QString path = folder + "/" + c.name;
    if (!c.bytes.isNull()) WriteBytes(path, c.bytes);
    QString error;
    EXPECT_FALSE(doc.AddPhotoLayer(path, &error)) << c.name;
    EXPECT_TRUE(error.contains(path)) << c.name << ": " << error.toStdString();
    EXPECT_EQ(doc.ImageLayers().size(), 1u) << c.name;
    EXPECT_EQ(doc.Layers().Count(), 4) << c.name;  // photo, border, painter, shape: nothing left behind
  }

  // A readable one that is larger than the canvas is fitted and centred, then selected.
  const QString big = WritePicture(folder + "/big.png", 200, 100, 0xFF0000FFu);
  ASSERT_TRUE(doc.AddPhotoLayer(big));
  ASSERT_EQ(doc.ImageLayers().size(), 2u);
  EXPECT_EQ(doc.ImageLayers()[1]->Location(), (TFloatRect{0, 15, 100, 65}));
  EXPECT_EQ(doc.SelectedLayer(), doc.ImageLayers()[1]);

  // A JPEG cut short is added with what decodes, and the warning names it.
  TBitmap32 photo(64, 160);  // detail in every row, so the cut leaves whole rows before it
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 64; ++x) photo.SetPixel(x, y, Color32(uint8_t(x * 4), uint8_t(y), uint8_t((x * y) & 255)));
  QByteArray jpeg;
  ASSERT_TRUE(EncodePicture(photo, TPictureFormat::Jpeg, jpeg, TSaveOptions{}));
  const QString cut = WriteBytes(folder + "/cut.jpg", jpeg.left(jpeg.size() * 6 / 10));
  QString error, warning;
  ASSERT_TRUE(doc.AddPhotoLayer(cut, &error, &warning)) << error.toStdString();
  EXPECT_TRUE(warning.startsWith("cut.jpg: ")) << warning.toStdString();
  EXPECT_EQ(doc.ImageLayers().size(), 3u);
  warning.clear();
  ASSERT_TRUE(doc.AddPhotoLayer(big, &error, &warning));
  EXPECT_TRUE(warning.isEmpty());
  // So is a photo whose restart markers fell out of step after a lost piece of its data.
  const QString outOfStep = test::DataPath("damaged/restart-markers-out-of-step.jpg");
  ASSERT_TRUE(doc.AddPhotoLayer(outOfStep, &error, &warning)) << error.toStdString();
  EXPECT_TRUE(warning.startsWith("restart-markers-out-of-step.jpg: ")) << warning.toStdString();
  EXPECT_TRUE(warning.contains("손상된 파일입니다")) << warning.toStdString();

  TCanvasDocument empty;
  EXPECT_FALSE(empty.AddPhotoLayer(big, &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST_F(CanvasDocument, AnEmptiedCanvasOpensItsPhotoAgainOnTheNextVisit) {
  TBasketItem item;
  Open(item, 50, 30);
  doc.ClearAllLayers();
  EXPECT_FALSE(doc.HasCanvas());
  ASSERT_TRUE(doc.SaveToBasketItem(item));
  EXPECT_TRUE(item.FNewPhoto);

  doc.ReleaseForSwitch();
  EXPECT_TRUE(doc.LoadFromBasketItem(folder + "/photo.png", item).isEmpty());
  EXPECT_EQ(doc.Canvas().Width(), 50);
  EXPECT_EQ(doc.Canvas().Height(), 30);
  EXPECT_EQ(doc.ImageLayers().size(), 1u);
}

TEST_F(CanvasDocument, APortraitCameraPhotoIsUprightOnEveryVisitAndItsSaveKeepsTheCamera) {
  const QString photo = folder + "/portrait.jpg";
  ASSERT_TRUE(test::WriteCameraJpeg(photo, 6, true));
  TBasketItem item;
  QString why;
  for (int visit = 0; visit < 2; ++visit) {  // the second reads the working copies the first left
    SCOPED_TRACE(visit);
    ASSERT_TRUE(doc.LoadFromBasketItem(photo, item).isEmpty());
    EXPECT_EQ(QSize(doc.Canvas().Width(), doc.Canvas().Height()), QSize(2 * test::kBlockSide, 3 * test::kBlockSide));
    TBitmap32 flat;
    ASSERT_TRUE(doc.FlattenTo(flat));
    EXPECT_TRUE(test::ShowsUprightBlocks(flat, &why)) << why.toStdString();
    ASSERT_TRUE(doc.SaveToBasketItem(item));
    doc.ReleaseForSwitch();
  }
  ASSERT_TRUE(doc.LoadFromBasketItem(photo, item).isEmpty());
  EXPECT_EQ(doc.SourcePhoto(), photo);
  TBitmap32 flat;
  ASSERT_TRUE(doc.FlattenTo(flat));
  ASSERT_TRUE(SavePhotoByExt(flat, folder + "/saved.jpg", ".jpg", 0, doc.SourcePhoto()));
  EXPECT_EQ(test::ExifTool(folder + "/saved.jpg", {"Orientation", "Make", "Model", "DateTimeOriginal", "ExifImageWidth",
                                                   "ExifImageHeight", "ThumbnailLength"}),
            QStringList({"1", test::kCameraMake, test::kCameraModel, test::kCameraTaken, "32", "48", "-"}));
  TBitmap32 back;
  ASSERT_TRUE(LoadPictureFile(folder + "/saved.jpg", back));
  EXPECT_TRUE(test::ShowsUprightBlocks(back, &why)) << why.toStdString();

  // A picture made of two photos has no one camera.
  ASSERT_TRUE(doc.AddPhotoLayer(WritePicture(folder + "/other.png", 10, 10, 0xFF00FF00u)));
  EXPECT_TRUE(doc.SourcePhoto().isEmpty());
}

TEST_F(CanvasDocument, EachNewPhotoAndAPortraitCameraPhotoFindBlankLayersOfTheirOwnSize) {
  // The canvas and painting layers are made ready while a photo decodes, at the size its
  // header gives (upright) or the size before: whichever was right, every new photo gets
  // blank layers of its own size, strokes and all of the photo before gone.
  const QString portrait = folder + "/portrait.jpg";  // stored 48 x 32, shown 32 x 48
  ASSERT_TRUE(test::WriteCameraJpeg(portrait, 6));
  TBitmap32 detailed(70, 50);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 70; ++x) detailed.SetPixel(x, y, Color32(uint8_t(x * 37 + y), uint8_t(y * 11), uint8_t(x ^ y)));
  ASSERT_TRUE(SaveBitmap32ByExt(detailed, folder + "/whole.jpg", ".jpg"));
  const QByteArray whole = test::ReadBytes(folder + "/whole.jpg");
  const QString cut = WriteBytes(folder + "/cut.jpg", whole.left(whole.size() * 3 / 4));
  struct Visit { QString file; QSize size; };
  const Visit visits[] = {
      {WritePicture(folder + "/a.jpg", 120, 90, 0xFF2040C0u), {120, 90}},
      {WritePicture(folder + "/b.jpg", 120, 90, 0xFFC04020u), {120, 90}},
      {portrait, {32, 48}},
      {WritePicture(folder + "/c.png", 50, 70, 0xFF20C040u), {50, 70}},
      {cut, {70, 50}},  // the header is whole, the pixels are not
      {WritePicture(folder + "/d.bmp", 50, 70, 0xFF000000u), {50, 70}},
  };
  for (const Visit& visit : visits) {
    SCOPED_TRACE(visit.file.toStdString());
    TBasketItem item;
    // Only the cut photo is short of pixels, and says so.
    EXPECT_EQ(doc.LoadFromBasketItem(visit.file, item).isEmpty(), visit.file != cut);
    const QSize shown(doc.Canvas().Width(), doc.Canvas().Height());
    ASSERT_EQ(shown, visit.size);
    const TColor32 colour = TColor32(item.FCanvasColor);
    const TBitmap32& canvas = doc.Canvas();
    ASSERT_EQ(QSize(canvas.Width(), canvas.Height()), visit.size);
    EXPECT_TRUE(std::all_of(canvas.Bits(), canvas.Bits() + canvas.PixelCount(),
                            [colour](TColor32 c) { return c == colour; }));
    // The painting layers are made only once something is drawn.
    EXPECT_TRUE(doc.PainterLayer()->Bitmap.Empty());
    EXPECT_TRUE(doc.ShapeLayer()->Bitmap.Empty());
    // What the next photo must not inherit: a preview too, left by a drag that never ended.
    doc.Canvas().FillRect(0, 0, 10, 10, 0xFF123456u);
    doc.MakePainter().FillRect(0, 0, 10, 10, 0xFF654321u);
    doc.ShapeLayer()->Bitmap.SetSize(visit.size.width(), visit.size.height());
    doc.ShapeLayer()->Bitmap.FillRect(5, 5, 9, 9, 0xFF111111u);
    doc.ReleaseForSwitch();
  }
}

TEST_F(CanvasDocument, StrokesLeftOnASwitchComeBackFromMemoryWhileTheirFileIsWrittenBehind) {
  const QString first = WritePicture(folder + "/first.png", 60, 40, 0xFF3366CCu);
  const QString second = WritePicture(folder + "/second.png", 30, 20, 0xFF33CC66u);
  TBasketItem item, other;
  ASSERT_TRUE(doc.LoadFromBasketItem(first, item).isEmpty());
  doc.MakePainter().SetPixel(5, 6, 0xFF102030u);
  ASSERT_TRUE(doc.StoreForSwitch(item));
  doc.ReleaseForSwitch();
  ASSERT_TRUE(IsAutoSaveTempFile(item.FPaintFile));
  EXPECT_TRUE(WorkingCopies().Holds(item.FPaintFile)) << "handed over, not written on the switch";

  // The next photo gets a blank painter of its own size.
  ASSERT_TRUE(doc.LoadFromBasketItem(second, other).isEmpty());
  EXPECT_FALSE(doc.HasStrokes());
  EXPECT_EQ(doc.MakePainter().Width(), 30);

  // The file behind: every stroke and the key colour exactly.
  WorkingCopies().Flush();
  TBitmap32 written;
  ASSERT_TRUE(LoadPictureFile(item.FPaintFile, written));
  EXPECT_EQ(written.Pixel(5, 6) & 0xFFFFFFu, 0x102030u);
  EXPECT_EQ(written.Pixel(0, 0) & 0xFFFFFFu, kPainterKeyColor & 0xFFFFFFu);

  // The way back takes them from memory: without the file they still come.
  ASSERT_TRUE(doc.StoreForSwitch(other));
  doc.ReleaseForSwitch();
  ASSERT_TRUE(QFile::remove(item.FPaintFile));
  ASSERT_TRUE(doc.LoadFromBasketItem(first, item).isEmpty());
  EXPECT_EQ(doc.PainterLayer()->Bitmap.Pixel(5, 6), 0xFF102030u);
  EXPECT_EQ(doc.PainterLayer()->Bitmap.Pixel(59, 39), kPainterKeyColor);
  EXPECT_EQ(doc.PainterLayer()->Bitmap.DrawMode, TDrawMode::dmTransparent);

  // Wiped and left: no file, and no write still waiting brings the strokes back.
  const QString paintFile = item.FPaintFile;
  doc.ClearPainter();
  ASSERT_TRUE(doc.StoreForSwitch(item));
  doc.ReleaseForSwitch();
  WorkingCopies().Flush();
  EXPECT_TRUE(item.FPaintFile.isEmpty());
  EXPECT_FALSE(QFile::exists(paintFile));
  EXPECT_FALSE(WorkingCopies().Holds(paintFile));
}

TEST_F(CanvasDocument, SeeThroughPartsOfAPhotoShowWhite) {
  TBitmap32 src(4, 2);
  src.Clear(Color32(0, 0, 0, 0));                  // fully see-through
  src.FillRect(0, 0, 2, 2, Color32(10, 20, 30, 255));  // left half opaque
  TSaveOptions keep;
  keep.KeepAlpha = true;
  ASSERT_TRUE(SavePicture(src, folder + "/cutout.png", keep));
  TBasketItem item;
  ASSERT_TRUE(doc.LoadFromBasketItem(folder + "/cutout.png", item).isEmpty());
  TBitmap32 flat;
  ASSERT_TRUE(doc.FlattenTo(flat));
  EXPECT_EQ(flat.Pixel(0, 0) & 0xFFFFFFu, 0x0A141Eu);
  EXPECT_EQ(flat.Pixel(3, 1) & 0xFFFFFFu, 0xFFFFFFu);
}

TEST_F(CanvasDocument, EditModesFollowTheSelectionRules) {
  TBasketItem item;
  Open(item, 40, 30);
  int reported = -1;
  QObject::connect(&doc, &TCanvasDocument::EditModeChanged, [&reported](TEditMode mode) { reported = int(mode); });
  EXPECT_FALSE(doc.SetEditMode(TEditMode::FreeCrop));  // a selection mode needs a selected layer
  EXPECT_FALSE(doc.SetEditMode(TEditMode(6)));
  EXPECT_FALSE(doc.SetEditMode(TEditMode::Layers));  // already there
  doc.SelectLayer(doc.ImageLayers()[0]);
  EXPECT_TRUE(doc.SetEditMode(TEditMode::FreeCrop));
  EXPECT_EQ(reported, 2);
  EXPECT_TRUE(doc.SetEditMode(TEditMode::Painter));  // the painter drops the selection
  EXPECT_EQ(doc.SelectedLayer(), nullptr);
  EXPECT_FALSE(doc.SetEditMode(TEditMode::CropPreset));
  EXPECT_TRUE(doc.SetEditMode(TEditMode::Layers));
  EXPECT_EQ(reported, 0);
}

TEST_F(CanvasDocument, AStrokeIsFoundWhereverItIsOnAPhotoSizedPainter) {
  // Big enough for the scan to be split over threads: a stroke at either end, at a
  // stripe's edge or alone in the middle is found all the same.
  TBasketItem item;
  Open(item, 2000, 1200);
  EXPECT_FALSE(doc.HasStrokes());
  ASSERT_EQ(doc.MakePainter().Width(), 2000);
  EXPECT_FALSE(doc.HasStrokes());
  for (const TPoint at : {TPoint{0, 0}, TPoint{1999, 599}, TPoint{0, 600}, TPoint{1000, 150}, TPoint{1999, 1199}}) {
    doc.ClearPainter();
    doc.MakePainter().SetPixel(at.X, at.Y, Color32(1, 2, 3));
    EXPECT_TRUE(doc.HasStrokes()) << at.X << "," << at.Y;
  }
  doc.ClearPainter();
  doc.MakePainter().SetPixel(7, 900, kPainterKeyColor ^ 0xFF000000u);  // only its alpha differs: no stroke
  EXPECT_FALSE(doc.HasStrokes());
}

TEST_F(CanvasDocument, PainterDrawsOnlyDragsThatBeganInPainterMode) {
  TBasketItem item;
  Open(item, 40, 30);
  // Outside the painter mode a drag leaves the strokes alone.
  doc.PaintBegin({5, 5});
  doc.PaintMove({20, 5});
  EXPECT_FALSE(doc.HasStrokes());

  ASSERT_TRUE(doc.SetEditMode(TEditMode::Painter));
  doc.SetPaintTool(TPaintTool::Rectangle);  // rectangle: a preview while dragging, the shape on release
  doc.PaintBegin({5, 5});
  doc.PaintMove({20, 15});
  EXPECT_FALSE(doc.HasStrokes());
  EXPECT_NE(doc.ShapeLayer()->Bitmap.Pixel(5, 5), kPainterKeyColor);
  doc.PaintEnd({20, 15});
  EXPECT_TRUE(doc.HasStrokes());
  EXPECT_TRUE(doc.ShapeLayer()->Bitmap.Empty());  // preview given back

  doc.ClearPainter();
  doc.PaintBegin({5, 5});
  doc.PaintCancel();  // a press that ends outside the canvas draws nothing
  doc.PaintEnd({20, 15});
  EXPECT_FALSE(doc.HasStrokes());

  doc.SetPaintTool(TPaintTool::Pen);  // pen: every move draws
  doc.PaintBegin({2, 2});
  doc.PaintMove({30, 2});
  EXPECT_TRUE(doc.HasStrokes());
}

// A shape dragged with the painter shows its preview while the drag goes on and lands on
// the painter layer when it ends, pixel for pixel as it always has. An opened photo holds
// no picture for either layer; the preview's is held for the drag only, and the strokes'
// from the first shape on.
TEST_F(CanvasDocument, AShapePreviewHoldsAPictureOnlyWhileItsDragGoesOn) {
  TBasketItem item;
  const size_t before = LiveLargeBlockBytes();
  Open(item, 1200, 900);
  const size_t opened = LiveLargeBlockBytes();
  size_t block = 0;
  {
    const TBitmap32 probe(1200, 900);
    block = LiveLargeBlockBytes() - opened;
  }
  ASSERT_GT(block, 0u);
  // The canvas, the photo's picture and its shown copy.
  EXPECT_EQ(opened - before, 3 * block);
  EXPECT_TRUE(doc.PainterLayer()->Bitmap.Empty());
  EXPECT_TRUE(doc.ShapeLayer()->Bitmap.Empty());

  ASSERT_TRUE(doc.SetEditMode(TEditMode::Painter));
  doc.ShowToolPage(true);
  doc.SetShapePenColor(clRed);
  doc.SetShapeBrushColor(clBlue);
  doc.SetShapePenWidth(5);
  const struct {
    TPaintTool tool;
    TBrushStyle brush;
    TPoint from, mid, to;
    // The picture as test::PictureDigest gives it: the preview shows the shape at the
    // last move only, exactly as the release leaves it on the painter layer.
    const char* drawn;
  } drags[] = {
      {TPaintTool::Line, TBrushStyle::None, {100, 100}, {300, 200}, {500, 400}, "1200x900:374df659"},
      {TPaintTool::Rectangle, TBrushStyle::Solid, {900, 800}, {700, 600}, {600, 500}, "1200x900:e0afab58"},
      {TPaintTool::Ellipse, TBrushStyle::None, {1000, 700}, {1100, 800}, {1300, 1000}, "1200x900:667071df"},  // ends off the canvas
  };
  for (const auto& d : drags) {
    SCOPED_TRACE(int(d.tool));
    doc.ClearPainter();
    doc.SetPaintTool(d.tool);
    doc.SetBrushStyle(d.brush);
    doc.PaintBegin(d.from);
    doc.PaintMove(d.mid);
    doc.PaintMove(d.to);
    EXPECT_EQ(test::PictureDigest(doc.ShapeLayer()->Bitmap).toStdString(), d.drawn);
    EXPECT_TRUE(doc.PainterLayer()->Bitmap.Empty());
    EXPECT_EQ(LiveLargeBlockBytes(), opened + block);
    doc.PaintEnd(d.to);
    EXPECT_EQ(test::PictureDigest(doc.PainterLayer()->Bitmap).toStdString(), d.drawn);
    EXPECT_TRUE(doc.ShapeLayer()->Bitmap.Empty());
    EXPECT_EQ(LiveLargeBlockBytes(), opened + block);  // the strokes' picture, the preview's given back
  }
}

// Without memory for its preview a shape drag goes on unseen, asking once, and its
// release draws the shape as a drag with a preview does. A drag given up, or the painter
// wiped while it goes on, gives the preview back.
TEST_F(CanvasDocument, AShapeDragWithoutMemoryForItsPreviewStillDrawsItsShape) {
  TBasketItem item;
  Open(item, 1200, 900);
  ASSERT_TRUE(doc.SetEditMode(TEditMode::Painter));
  doc.ShowToolPage(true);
  doc.SetPaintTool(TPaintTool::Rectangle);
  const auto drag = [this](size_t refuse) {
    doc.ClearPainter();
    doc.PaintBegin({100, 100});
    RefuseLargeBlock(refuse);
    doc.PaintMove({200, 150});
    doc.PaintMove({300, 200});
    const size_t asked = LargeBlocksAsked();
    RefuseLargeBlock(0);
    EXPECT_EQ(doc.ShapeLayer()->Bitmap.Empty(), refuse != 0);
    doc.PaintEnd({300, 200});
    return asked;
  };
  EXPECT_EQ(drag(1), 1u);  // refused once, not asked again at the next move
  EXPECT_TRUE(doc.HasStrokes());
  const TBitmap32 unseen = doc.PainterLayer()->Bitmap;
  drag(0);
  EXPECT_TRUE(test::SamePixels(unseen, doc.PainterLayer()->Bitmap));
  EXPECT_TRUE(doc.ShapeLayer()->Bitmap.Empty());

  const std::function<void()> stops[] = {[this] { doc.PaintCancel(); }, [this] { doc.ClearPainter(); }};
  for (const auto& stop : stops) {
    doc.PaintBegin({100, 100});
    doc.PaintMove({200, 150});
    ASSERT_FALSE(doc.ShapeLayer()->Bitmap.Empty());
    stop();
    EXPECT_TRUE(doc.ShapeLayer()->Bitmap.Empty());
  }
}

// The strokes' picture is made by the first stroke, not by the open, and given back when
// the painter is wiped; the eraser over nothing drawn makes none. A shortage at the first
// stroke ends the drag (its caller tells it) with nothing made and nothing asked again.
TEST_F(CanvasDocument, ThePainterLayerHoldsAPictureOnlyOnceSomethingIsDrawn) {
  TBasketItem item;
  Open(item, 1200, 900);
  ASSERT_TRUE(doc.SetEditMode(TEditMode::Painter));
  const TBitmap32& painter = doc.PainterLayer()->Bitmap;
  EXPECT_TRUE(painter.Empty());
  const auto drag = [this](TPaintTool tool) {
    doc.SetPaintTool(tool);
    doc.PaintBegin({10, 10});
    doc.PaintMove({400, 300});
    doc.PaintMove({900, 100});
    doc.PaintEnd({900, 100});
  };
  drag(TPaintTool::Eraser);
  EXPECT_TRUE(painter.Empty());

  doc.SetPaintTool(TPaintTool::Pen);
  doc.PaintBegin({10, 10});
  RefuseLargeBlock(1);
  EXPECT_THROW(doc.PaintMove({400, 300}), std::bad_alloc);
  const size_t asked = LargeBlocksAsked();
  doc.PaintMove({900, 100});
  doc.PaintEnd({900, 100});
  EXPECT_EQ(LargeBlocksAsked(), asked);
  RefuseLargeBlock(0);
  EXPECT_TRUE(painter.Empty());
  EXPECT_FALSE(doc.HasStrokes());

  doc.ClearPainter();
  drag(TPaintTool::Pen);
  EXPECT_EQ(test::PictureDigest(painter).toStdString(), "1200x900:027bacb3");  // as on a painter made with the canvas
  EXPECT_EQ(painter.DrawMode, TDrawMode::dmTransparent);
  EXPECT_EQ(painter.OuterColor, kPainterKeyColor);
  doc.ClearPainter();
  EXPECT_TRUE(painter.Empty());
  EXPECT_FALSE(doc.HasStrokes());
}
