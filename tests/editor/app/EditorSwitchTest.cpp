#include <gtest/gtest.h>

#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QApplication>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "Dialogs.h"
#include "ImageView.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "frmBasket.h"
#include "frmCalendar.h"
#include "editor/app/frmEditor.h"
#include "uBasketItem.h"
#include "uLassoCut.h"
#include "uPhotoLayer.h"
#include "uFiles.h"
#include "uPictureFiles.h"
#include "Bitmap32.h"
#include "uWorkingCopies.h"
#include "LargeMemoryLimit.h"
#include "NamedControl.h"

using namespace zant;
using namespace zant::editor;
using zant::test::Named;

namespace {

QString WritePicture(const QString& path, int w, int h, TColor32 colour) {
  TBitmap32 b(w, h);
  b.Clear(colour);
  EXPECT_TRUE(SaveBitmap32ByExt(b, path, "." + QFileInfo(path).suffix().toLower()));
  return path;
}

// A picture whose every pixel differs from its neighbours in colour and, when
// translucent, in alpha: a flip, turn, mask or lost transparency shows in it.
TBitmap32 Pattern(int w, int h, bool translucent) {
  TBitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixel(x, y, Color32(uint8_t(x * 7), uint8_t(y * 5), uint8_t((x + y) * 3),
                               translucent ? uint8_t(40 + (x * 13 + y * 7) % 200) : 255));
  return b;
}

QString WritePattern(const QString& path, int w, int h, bool translucent) {
  TSaveOptions options;
  options.KeepAlpha = translucent;
  EXPECT_TRUE(SavePicture(Pattern(w, h, translucent), path, options));
  return path;
}

class EditorSwitch : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new TEditorForm;
    form->resize(500, 400);
    folder = test::NewFolder();
  }
  void TearDown() override { delete form; }

  TLayerCollection& Layers() { return form->Document().Layers(); }
  // A first visit of a photo of w x h: the canvas takes the photo's size.
  QString Visit(TBasketItem& item, int w, int h, const QString& name = "photo.png") {
    const QString file = WritePicture(folder + "/" + name, w, h, 0xFF3366CCu);
    EXPECT_TRUE(form->LoadFromBasketItem(file, item));
    return file;
  }
  // What switching away does to the canvas before the next photo is built.
  void Empty() {
    form->ClearAllLayers();
    form->ClearPainter();
  }

  // Makes basket the form's records, with a photo written for each (name, size, colour)
  // added in order; the form is its canvas when asCanvas. The photos' paths, or none
  // when one could not be added.
  struct TPhotoSpec {
    const char* name;
    int w, h;
    TColor32 colour;
  };
  QStringList FillBasket(TBasketForm& basket, const std::vector<TPhotoSpec>& photos, bool asCanvas = true) {
    form->SetPhotoRecords(&basket);
    if (asCanvas) basket.SetCanvas(form);
    QStringList files;
    for (const TPhotoSpec& photo : photos) {
      files << WritePicture(folder + "/" + photo.name, photo.w, photo.h, photo.colour);
      if (!basket.AddFile(files.back())) return {};
    }
    return files;
  }

  TScopedDialogs dialogs;
  TEditorForm* form = nullptr;
  QString folder;
};

}  // namespace

TEST_F(EditorSwitch, FirstVisitSizesTheCanvasToThePhoto) {
  TBasketItem item;
  const QString file = Visit(item, 400, 300);
  EXPECT_FALSE(item.FNewPhoto);
  ASSERT_EQ(form->Document().Canvas().Width(), 400);
  EXPECT_EQ(form->Document().Canvas().Height(), 300);
  ASSERT_EQ(form->Document().ImageLayers().size(), 1u);
  EXPECT_EQ(form->Document().ImageLayers()[0]->Location(), (TFloatRect{0, 0, 400, 300}));
  EXPECT_EQ(form->Document().ImageLayers()[0]->FOriginalFile, file);
  EXPECT_EQ(form->Document().CurrentFile(), file);
  EXPECT_TRUE(form->Document().LoadTime().endsWith("ms"));
}

TEST_F(EditorSwitch, EveryLayerKindComesBackAfterASwitch) {
  TBasketItem item;
  item.FEditorValue = 7;
  Visit(item, 200, 150);
  Named<TImgView32>(form, "imgEditorView")->SetScale(0.5);

  // One layer of each kind, each with settings away from its defaults.
  TImageLayer* photo = form->Document().ImageLayers()[0];
  photo->FAlpha = 100;
  photo->FFlipHorz = true;
  photo->SetAngle(90);
  photo->FOutlineStyle = TOutlineStyle::Ellipse;
  photo->ApplyEdits();
  photo->SetLocation({10, 20, 110, 95});

  auto* icon = form->Document().NewIconLayer();
  icon->FIconFile = WritePicture(folder + "/icon.png", 8, 8, 0xFF00FF00u);
  icon->FAlpha = 77;
  icon->FFlipVert = true;
  icon->SetLocation({5, 5, 25, 25});

  auto* text = form->Document().NewTextLayer();
  text->SetText("첫째 줄\r\nsecond");
  text->FFontName = "Nanum";
  text->FTextColor = clRed;
  text->FShadow = true;
  text->FShadowColor = clBlue;
  text->FItalic = true;
  text->FAlign = 2;
  text->FBackground = true;
  text->FBackgroundShape = TTextShape::Ellipse;
  text->FBackColor = clYellow;
  text->FBorderColor = clGreen;
  text->SetLocation({30.4, 40.6, 130, 90});

  auto* balloon = form->Document().NewBalloonLayer();
  balloon->SetText("hello");
  balloon->FBrushColor = clAqua;
  balloon->FPenColor = clNavy;
  balloon->FTailPos = 1;
  balloon->SetLocation({50, 50, 150, 120});

  auto* calendar = form->Document().NewCalendarLayer();
  calendar->FCalendarFile = WritePicture(folder + "/cal.bmp", 30, 20, 0xFF808080u);
  calendar->FInfo.Year = 2024;
  calendar->FInfo.Month = 5;
  calendar->SetLocation({0, 100, 30, 120});

  const QString border = WritePicture(folder + "/BORDER.PNG", 20, 15, 0x80FFFFFFu);
  form->LoadBorder(border);
  form->Document().MakePainter().SetPixel(3, 4, 0xFFFF0000u);
  form->RestackLayers();

  ASSERT_TRUE(form->SaveToBasketItem(item));
  EXPECT_EQ(item.FCanvasWidth, 200);
  EXPECT_DOUBLE_EQ(item.FZoom, 0.5);
  EXPECT_EQ(item.FFrameFile, border);
  ASSERT_FALSE(item.FPaintFile.isEmpty());
  EXPECT_TRUE(IsAutoSaveTempFile(item.FPaintFile));
  EXPECT_TRUE(QFileInfo(item.FPaintFile).fileName().startsWith("ZantSave_paint_"));

  Empty();
  Named<TImgView32>(form, "imgEditorView")->SetScale(1);
  form->Document().SetEditorValue(0);
  EXPECT_TRUE(form->LoadFromBasketItem(folder + "/photo.png", item));

  EXPECT_EQ(form->Document().Canvas().Width(), 200);
  EXPECT_DOUBLE_EQ(Named<TImgView32>(form, "imgEditorView")->Scale(), 0.5);
  EXPECT_EQ(form->Document().EditorValue(), 7);
  ASSERT_EQ(form->Document().ImageLayers().size(), 1u);
  TImageLayer* p = form->Document().ImageLayers()[0];
  EXPECT_EQ(p->Location(), (TFloatRect{10, 20, 110, 95}));
  EXPECT_EQ(p->FAlpha, 100);
  EXPECT_TRUE(p->FFlipHorz);
  EXPECT_EQ(p->FAngle, 90);
  EXPECT_EQ(p->FOutlineStyle, TOutlineStyle::Ellipse);
  EXPECT_TRUE(IsAutoSaveTempFile(p->FImageFile));  // rebuilt from its working copy
  EXPECT_FALSE(p->FOriginal.Empty());

  ASSERT_EQ(form->Document().IconLayers().size(), 1u);
  EXPECT_EQ(form->Document().IconLayers()[0]->FAlpha, 77);
  EXPECT_TRUE(form->Document().IconLayers()[0]->FFlipVert);
  EXPECT_EQ(form->Document().IconLayers()[0]->FOriginal.Width(), 8);

  ASSERT_EQ(form->Document().TextLayers().size(), 1u);
  TTextLayer* t = form->Document().TextLayers()[0];
  EXPECT_EQ(t->FLines, (QStringList{"첫째 줄", "second"}));
  EXPECT_EQ(t->FFontName, "Nanum");
  EXPECT_EQ(t->FTextColor, clRed);
  EXPECT_TRUE(t->FShadow && t->FItalic && t->FBackground);
  EXPECT_EQ(t->FShadowColor, clBlue);
  EXPECT_EQ(t->FAlign, 2);
  EXPECT_EQ(t->FBackgroundShape, TTextShape::Ellipse);
  EXPECT_EQ(t->FBackColor, clYellow);
  EXPECT_EQ(t->FBorderColor, clGreen);
  EXPECT_EQ(t->Location(), (TFloatRect{30, 41, 130, 90}));  // whole pixels

  ASSERT_EQ(form->Document().BalloonLayers().size(), 1u);
  EXPECT_EQ(form->Document().BalloonLayers()[0]->FBrushColor, clAqua);
  EXPECT_EQ(form->Document().BalloonLayers()[0]->FPenColor, clNavy);
  EXPECT_EQ(form->Document().BalloonLayers()[0]->FTailPos, 1);

  ASSERT_EQ(form->Document().CalendarLayers().size(), 1u);
  EXPECT_EQ(form->Document().CalendarLayers()[0]->FInfo.Year, 2024);
  EXPECT_EQ(form->Document().CalendarLayers()[0]->FInfo.Month, 5);
  EXPECT_EQ(form->Document().CalendarLayers()[0]->Bitmap.Width(), 30);

  // The border (its extension in capitals) and the stroke, its key colour transparent.
  EXPECT_TRUE(form->HasContent());
  EXPECT_EQ(form->Document().ContentFile(), border);
  EXPECT_EQ(form->Document().PainterLayer()->Bitmap.Pixel(3, 4) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(form->Document().PainterLayer()->Bitmap.Pixel(0, 0) & 0xFFFFFF, kPainterKeyColor & 0xFFFFFF);
  EXPECT_EQ(form->Document().PainterLayer()->Bitmap.DrawMode, TDrawMode::dmTransparent);
}

// Leaving a photo for another and coming back shows its canvas as it was left, pixel for
// pixel, whatever kinds of layers it holds; each is made the way the user makes it. A
// canvas shows a border or a frame, so the two take turns, over the photo as it is and
// over the photo made half see-through, where the canvas below shows through.
TEST_F(EditorSwitch, EveryLayerKindLooksTheSameAfterASwitch) {
  const QString frame = QStringLiteral(ZANT_BUILT_CONTENT_DIR "/_ZANTTOOLS_/_FRAMES_/frame_01_wood.ztframe");
  // A border see-through in its middle, as the ones the suite comes with.
  TBitmap32 edges = Pattern(48, 36, true);
  edges.FillRect(6, 6, 42, 30, 0);
  const QString border = folder + "/border.png";
  TSaveOptions keepAlpha;
  keepAlpha.KeepAlpha = true;
  ASSERT_TRUE(SavePicture(edges, border, keepAlpha));
  const auto lasso = [](const TBitmap32& picture, const QString& file) {
    const std::vector<TPoint> path{{2, 2}, {50, 4}, {56, 30}, {30, 38}, {4, 34}, {10, 18}};
    TSaveOptions options;
    options.KeepAlpha = true;
    return SavePicture(CutPolygon(picture, path), file, options);
  };
  struct TCase {
    QString content;
    int photoAlpha;
  };
  for (const TCase& c : {TCase{border, 255}, TCase{frame, 255}, TCase{border, 128}, TCase{frame, 128}}) {
    const QString& content = c.content;
    SCOPED_TRACE(content.toStdString() + " under a photo of alpha " + std::to_string(c.photoAlpha));
    delete form;  // a fresh editor for each canvas
    form = new TEditorForm;
    form->resize(500, 400);
    form->Windows().Lasso = lasso;
    TBasketForm basket;
    const QStringList files = FillBasket(basket, {{"a.png", 240, 180, 0xFF3366CCu}, {"b.png", 50, 40, 0xFF00FF00u}});
    ASSERT_EQ(files.size(), 2);
    form->ShowBasketItem(files[0], 0);
    TCanvasDocument& doc = form->Document();
    doc.ImageLayers()[0]->FAlpha = c.photoAlpha;
    doc.ImageLayers()[0]->ApplyEdits();

    // A second photo, turned, mirrored, half see-through, in the shape of a mask file.
    ASSERT_TRUE(form->AddPhotoLayer(WritePattern(folder + "/p.png", 60, 40, false)));
    TImageLayer* photo = doc.ImageLayers().back();
    photo->FAlpha = 180;
    photo->FFlipHorz = true;
    photo->SetAngle(30);
    photo->FOutlineStyle = TOutlineStyle::MaskFile;
    photo->FMaskFile = WritePattern(folder + "/mask.png", 30, 20, false);
    photo->ApplyEdits();
    photo->SetLocation({20, 30, 80, 70});
    // A third cut out with the lasso.
    ASSERT_TRUE(form->AddPhotoLayer(WritePattern(folder + "/q.png", 60, 40, false)));
    form->LassoCrop();
    ASSERT_FALSE(doc.ImageLayers().back()->FCutoutFile.isEmpty());
    doc.ImageLayers().back()->SetLocation({150, 20, 205, 57});

    form->AddIconLayer(WritePattern(folder + "/stamp.png", 24, 24, true));
    ASSERT_EQ(doc.IconLayers().size(), 1u);
    doc.IconLayers()[0]->FAngle = 45;
    doc.IconLayers()[0]->FAlpha = 200;
    doc.IconLayers()[0]->ApplyEdits();
    form->SelectLayer(nullptr);
    form->AddTextLayer();
    ASSERT_EQ(doc.TextLayers().size(), 1u);
    doc.TextLayers()[0]->SetText("글자 상자\r\ntext");
    doc.TextLayers()[0]->FBackground = true;
    doc.TextLayers()[0]->SetLocation({10, 100, 110, 140});
    form->SelectLayer(nullptr);
    form->AddBalloonLayer();
    ASSERT_EQ(doc.BalloonLayers().size(), 1u);
    doc.BalloonLayers()[0]->SetText("말풍선");
    doc.BalloonLayers()[0]->SetLocation({120, 110, 220, 160});
    form->SelectLayer(nullptr);
    dialogs.script.dialogHandlers.push_back([](QDialog* d) {
      auto* dialog = dynamic_cast<TCalendarForm*>(d);
      if (!dialog) return int(QDialog::Rejected);
      // The default calendar, drawn by the window at a size that leaves the canvas around it.
      Named<QSpinBox>(dialog, "sedtWidth")->setValue(120);
      Named<QSpinBox>(dialog, "sedtHeight")->setValue(100);
      Named<QPushButton>(dialog, "btnPreview")->click();
      return int(QDialog::Accepted);
    });
    form->AddCalendarLayer();
    ASSERT_EQ(doc.CalendarLayers().size(), 1u);
    if (content.endsWith(".ztframe"))
      form->LoadFrame(content);
    else
      form->LoadBorder(content);
    ASSERT_TRUE(form->HasContent());
    doc.MakePainter().FillRect(100, 60, 140, 64, 0xFFFF0000u);
    form->SelectLayer(nullptr);
    form->RestackLayers();
    ASSERT_TRUE(dialogs.script.Messages().isEmpty()) << dialogs.script.Messages().join('\n').toStdString();
    TBitmap32 left;
    ASSERT_TRUE(form->FlattenTo(left));

    form->ShowBasketItem(files[1], 1);
    form->ShowBasketItem(files[0], 0);
    EXPECT_TRUE(dialogs.script.Messages().isEmpty()) << dialogs.script.Messages().join('\n').toStdString();
    TBitmap32 back;
    ASSERT_TRUE(form->FlattenTo(back));
    ASSERT_EQ(back.Width(), left.Width());
    ASSERT_EQ(back.Height(), left.Height());
    int differ = 0;
    for (int y = 0; y < left.Height(); ++y)
      for (int x = 0; x < left.Width(); ++x) differ += left.Pixel(x, y) != back.Pixel(x, y);
    EXPECT_EQ(differ, 0) << "pixels that differ after the switch";
    basket.SetCanvas(nullptr);
    form->SetPhotoRecords(nullptr);
  }
}

TEST_F(EditorSwitch, PaintFileIsWrittenOnlyForStrokesAndDroppedWhenWiped) {
  TBasketItem item;
  Visit(item, 40, 30);
  ASSERT_TRUE(form->SaveToBasketItem(item));
  EXPECT_TRUE(item.FPaintFile.isEmpty());

  form->Document().MakePainter().SetPixel(1, 1, 0xFF000000u);
  ASSERT_TRUE(form->SaveToBasketItem(item));
  const QString file = item.FPaintFile;
  ASSERT_TRUE(QFile::exists(file));

  form->ClearPainter();
  ASSERT_TRUE(form->SaveToBasketItem(item));
  EXPECT_TRUE(item.FPaintFile.isEmpty());
  EXPECT_FALSE(QFile::exists(file));
}

TEST_F(EditorSwitch, AFailedStoreKeepsThePreviousRecords) {
  TBasketItem item;
  Visit(item, 40, 30);
  auto* text = form->Document().NewTextLayer();
  text->SetLocation({0, 0, 20, 20});
  ASSERT_TRUE(form->SaveToBasketItem(item));
  ASSERT_EQ(item.TextLayerCount(), 1);
  ASSERT_EQ(item.ImageLayerCount(), 1);

  // The photo's working copy cannot be written: a folder stands where the file would go.
  const QString blocked = GetTempFolder() + "ZantSave_blocked_000000000.jpg";
  ASSERT_TRUE(QDir().mkpath(blocked));
  form->Document().ImageLayers()[0]->FImageFile = blocked;
  form->Document().RemoveLayer(text);
  EXPECT_FALSE(form->SaveToBasketItem(item));
  EXPECT_EQ(item.TextLayerCount(), 1);
  TImageLayerRec rec;
  ASSERT_TRUE(item.GetImageLayer(0, rec));
  EXPECT_NE(rec.ImageFile, blocked);
  QDir(blocked).removeRecursively();
}

TEST_F(EditorSwitch, ThumbnailKeepsAspectAndNeverGrows) {
  struct Case { int w, h, tw, th; };
  for (const Case c : {Case{30, 20, 30, 20}, Case{400, 300, 55, 41}, Case{20, 400, 3, 55}}) {
    form->ResizeCanvas(c.w, c.h, 0x00FFFFFF);
    QImage thumb;
    ASSERT_TRUE(form->RenderThumbnail(thumb));
    EXPECT_EQ(thumb.width(), c.tw) << c.w << "x" << c.h;
    EXPECT_EQ(thumb.height(), c.th) << c.w << "x" << c.h;
  }
}

TEST_F(EditorSwitch, SwitchingBetweenBasketPhotosKeepsEachPhotosLayers) {
  TBasketForm basket;
  const QStringList files = FillBasket(basket, {{"a.png", 60, 40, 0xFFFF0000u}, {"b.JPG", 30, 50, 0xFF00FF00u}});
  ASSERT_EQ(files.size(), 2);
  const QString a = files[0], b = files[1];
  const int ia = 0, ib = 1;

  form->ShowBasketItem(a, ia);
  EXPECT_EQ(form->Document().BasketIndex(), ia);
  EXPECT_EQ(form->Document().Canvas().Width(), 60);
  auto* text = form->Document().NewTextLayer();
  text->SetLocation({1, 2, 41, 22});
  form->Document().MakePainter().FillRect(4, 4, 7, 7, 0xFF0000FFu);

  form->ShowBasketItem(b, ib);
  EXPECT_EQ(form->Document().Canvas().Width(), 30);
  EXPECT_EQ(form->Document().Canvas().Height(), 50);
  EXPECT_TRUE(form->Document().TextLayers().empty());
  EXPECT_FALSE(form->Document().HasStrokes());

  form->ShowBasketItem(a, ia);
  EXPECT_EQ(form->Document().Canvas().Width(), 60);
  ASSERT_EQ(form->Document().TextLayers().size(), 1u);
  EXPECT_EQ(form->Document().TextLayers()[0]->Location(), (TFloatRect{1, 2, 41, 22}));
  EXPECT_EQ(form->Document().PainterLayer()->Bitmap.Pixel(5, 5) & 0xFFFFFF, 0x0000FFu);

  // The timer's refresh puts the canvas with its layers into the photo's thumbnail.
  basket.HighlightThumbnail(ia);
  form->UpdateBasketThumbnail();
  const QImage thumb = basket.findChild<QListWidget*>("enBasketView")->item(ia)->data(Qt::DecorationRole).value<QImage>();
  EXPECT_EQ(thumb.size(), QSize(55, 37));
  bool strokeShown = false;
  for (int y = 3; y < 7; ++y)
    for (int x = 3; x < 7; ++x) strokeShown |= thumb.pixelColor(x, y) == QColor(0, 0, 255);
  EXPECT_TRUE(strokeShown);

  // The gradient of the shown photo is read and written through its record.
  form->SetCanvasGradient(true, TGradientStyle::HalfCircleLeft, clWhite, clBlack);
  bool use = false;
  TGradientStyle style = TGradientStyle::Circle;
  TColor end = 0, start = 1;
  form->GetCanvasGradient(use, style, end, start);
  EXPECT_TRUE(use);
  EXPECT_EQ(style, TGradientStyle::HalfCircleLeft);
  EXPECT_EQ(end, clWhite);
  EXPECT_EQ(start, clBlack);
  form->SetPhotoRecords(nullptr);
}

// A new photo of the size of the one before takes over its canvas: nothing drawn for
// the photo before shows through, and no strokes or shape preview are left over.
TEST_F(EditorSwitch, ANewPhotoOfTheSameSizeFindsTheCanvasAndPaintingLayersClear) {
  TBasketForm basket;
  const QStringList files = FillBasket(basket, {{"a.jpg", 64, 48, 0xFFFF0000u}, {"b.jpg", 64, 48, 0xFF00FF00u}});
  ASSERT_EQ(files.size(), 2);
  const QString a = files[0], b = files[1];
  form->ShowBasketItem(a, 0);
  TCanvasDocument& doc = form->Document();
  doc.MakePainter().FillRect(4, 4, 7, 7, 0xFF0000FFu);
  doc.ShapeLayer()->Bitmap.SetSize(64, 48);
  doc.ShapeLayer()->Bitmap.SetPixel(60, 40, 0xFF00FFFFu);
  doc.Canvas().SetPixel(63, 47, 0xFF123456u);

  form->ShowBasketItem(b, 1);
  ASSERT_EQ(doc.Canvas().Width(), 64);
  EXPECT_TRUE(doc.PainterLayer()->Bitmap.Empty());
  EXPECT_TRUE(doc.ShapeLayer()->Bitmap.Empty());
  EXPECT_EQ(doc.Canvas().Pixel(63, 47), doc.CanvasColor());
  EXPECT_EQ(doc.Canvas().Pixel(0, 0), doc.CanvasColor());
}

TEST_F(EditorSwitch, APhotoThatCannotBeStoredStaysOnTheCanvas) {
  TBasketForm basket;
  const QStringList files =
      FillBasket(basket, {{"a.png", 60, 40, 0xFFFF0000u}, {"b.png", 30, 50, 0xFF00FF00u}}, /*asCanvas=*/false);
  ASSERT_EQ(files.size(), 2);
  const QString a = files[0], b = files[1];
  form->ShowBasketItem(a, 0);
  auto* text = form->Document().NewTextLayer();
  text->SetLocation({1, 2, 41, 22});

  const QString blocked = GetTempFolder() + "ZantSave_blocked_000000001.jpg";
  ASSERT_TRUE(QDir().mkpath(blocked));
  form->Document().ImageLayers()[0]->FImageFile = blocked;
  form->ShowBasketItem(b, 1);
  EXPECT_EQ(form->Document().BasketIndex(), 0);
  EXPECT_EQ(form->Document().Canvas().Width(), 60);
  EXPECT_EQ(form->Document().TextLayers().size(), 1u);
  ASSERT_EQ(dialogs.script.shown.size(), 1u);
  EXPECT_EQ(dialogs.script.shown[0].icon, TMsgIcon::Error);
  QDir(blocked).removeRecursively();
  form->SetPhotoRecords(nullptr);
}

namespace {
// Runs a pick while a message box is up, as the user could in a modal loop.
class TPickingDialogs : public TScriptedDialogs {
 public:
  std::function<void()> pick;
  int MessageBox(QWidget* parent, const QString& text, const QString& caption, TMsgButtons buttons,
                 TMsgIcon icon) override {
    if (pick) std::exchange(pick, nullptr)();
    return TScriptedDialogs::MessageBox(parent, text, caption, buttons, icon);
  }
};
}  // namespace

TEST_F(EditorSwitch, APickDuringARebuildWaitsForItsEnd) {
  TPickingDialogs picking;
  SetDialogs(&picking);
  TBasketForm basket;
  const QStringList files =
      FillBasket(basket, {{"a.png", 60, 40, 0xFFFF0000u}, {"b.png", 30, 50, 0xFF00FF00u}}, /*asCanvas=*/false);
  ASSERT_EQ(files.size(), 2);
  const QString a = files[0], b = files[1];
  // Photo a names a border that is gone, so its rebuild stops to say so.
  TBasketItem* item = basket.Item(0);
  item->FNewPhoto = false;
  item->FCanvasWidth = 20;
  item->FCanvasHeight = 20;
  item->FFrameFile = folder + "/gone-border.png";
  TTextLayerRec text;
  text.Text = "a's text\r\n";
  text.Right = text.Bottom = 20;
  item->AddTextLayer(0, text);

  picking.pick = [&] { form->ShowBasketItem(b, 1); };
  form->ShowBasketItem(a, 0);
  EXPECT_EQ(form->Document().BasketIndex(), 0);  // a's rebuild ran to its end first
  EXPECT_EQ(form->Document().TextLayers().size(), 1u);
  QApplication::processEvents();
  EXPECT_EQ(form->Document().BasketIndex(), 1);
  EXPECT_EQ(form->Document().Canvas().Width(), 30);
  EXPECT_TRUE(form->Document().TextLayers().empty());  // nothing of a's spilled onto b's canvas
  EXPECT_EQ(item->TextLayerCount(), 1);
  form->SetPhotoRecords(nullptr);
  SetDialogs(nullptr);
}

TEST_F(EditorSwitch, ADamagedWorkingCopyIsReportedOnceByNameAndTheRestIsShown) {
  TBasketItem item;
  item.FNewPhoto = false;
  item.FCanvasWidth = 60;
  item.FCanvasHeight = 40;
  TImageLayerRec damaged;
  damaged.ImageFile = folder + "/ZantSave_damaged.jpg";
  QFile f(damaged.ImageFile);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("\xFF\xD8\xFF", 3);
  f.close();
  damaged.Right = damaged.Bottom = 20;
  item.AddImageLayer(0, damaged);
  TTextLayerRec text;
  text.Text = "kept\r\n";
  text.Right = text.Bottom = 20;
  item.AddTextLayer(0, text);
  item.FPaintFile = folder + "/ZantSave_paint_gone.bmp";

  (void)form->LoadFromBasketItem("photo.jpg", item);  // what the user is told is the point here
  const QStringList messages = dialogs.script.Messages();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("ZantSave_damaged.jpg")) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains("ZantSave_paint_gone.bmp")) << messages[0].toStdString();
  EXPECT_EQ(dialogs.script.shown[0].icon, TMsgIcon::Error);
  EXPECT_EQ(form->Document().TextLayers().size(), 1u);
  EXPECT_EQ(form->Document().Canvas().Width(), 60);
}

// A damaged photo opens as far as it decodes: the user is warned that it opened in part
// and what shows, not told that it could not be read. Whether it came from the basket or
// was added onto a canvas, the warning is the same.
TEST_F(EditorSwitch, ADamagedPhotoThatOpensIsAWarningThatItOpenedInPart) {
  TBitmap32 detail(64, 160);  // detail in every row, so the cut leaves whole rows before it
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 64; ++x) detail.SetPixel(x, y, Color32(uint8_t(x * 4), uint8_t(y), uint8_t((x * y) & 255)));
  QByteArray jpeg;
  ASSERT_TRUE(EncodePicture(detail, TPictureFormat::Jpeg, jpeg, TSaveOptions{}));
  const QString cut = folder + "/cut.jpg";
  test::WriteBytes(cut, jpeg.left(jpeg.size() * 6 / 10));

  TBasketForm basket;
  const QStringList files = FillBasket(basket, {{"a.png", 60, 40, 0xFFFF0000u}}, /*asCanvas=*/false);
  ASSERT_EQ(files.size(), 1);
  ASSERT_TRUE(basket.AddFile(cut));
  EXPECT_FALSE(form->ShowBasketItem(cut, 1));  // not every part of it was read
  EXPECT_EQ(form->Document().Canvas().Width(), 64);
  ASSERT_EQ(dialogs.script.shown.size(), 1u);
  const auto warned = [&](size_t at) {
    const QString text = dialogs.script.shown[at].text;
    EXPECT_EQ(dialogs.script.shown[at].icon, TMsgIcon::Warning) << text.toStdString();
    EXPECT_TRUE(text.contains("일부만 열었습니다")) << text.toStdString();
    EXPECT_TRUE(text.contains("읽을 수 있는 부분만 보이고")) << text.toStdString();
    EXPECT_TRUE(text.contains("cut.jpg")) << text.toStdString();
    EXPECT_FALSE(text.contains("읽지 못했습니다")) << text.toStdString();
  };
  warned(0);

  form->ShowBasketItem(files[0], 0);
  ASSERT_TRUE(form->AddPhotoLayer(cut));
  ASSERT_EQ(dialogs.script.shown.size(), 2u);
  warned(1);
  EXPECT_EQ(form->AddPhotoLayers({cut}), 1);
  ASSERT_EQ(dialogs.script.shown.size(), 3u);
  warned(2);
  form->SetPhotoRecords(nullptr);
}

// A lasso cut-out whose file cannot be read when its photo is shown again is told by
// name; the layer shows the picture kept for it, and it and its record keep the cut-out.
TEST_F(EditorSwitch, AnUnreadableCutoutIsToldAndTheLayerKeepsIt) {
  form->Windows().Lasso = [](const TBitmap32& picture, const QString& file) {
    const std::vector<TPoint> path{{2, 2}, {40, 3}, {44, 30}, {20, 36}, {3, 30}, {8, 15}};
    TSaveOptions options;
    options.KeepAlpha = true;
    return SavePicture(CutPolygon(picture, path), file, options);
  };
  TBasketForm basket;
  const QStringList files = FillBasket(basket, {{"a.png", 60, 40, 0xFFFF0000u}, {"b.png", 30, 50, 0xFF00FF00u}});
  ASSERT_EQ(files.size(), 2);
  form->ShowBasketItem(files[0], 0);
  form->SelectLayer(form->Document().ImageLayers()[0]);
  form->LassoCrop();
  const QString cutout = form->Document().ImageLayers()[0]->FCutoutFile;
  ASSERT_FALSE(cutout.isEmpty());
  const TBitmap32 cut(form->Document().ImageLayers()[0]->FOriginal);

  for (const char* breakage : {"broken", "missing"}) {
    SCOPED_TRACE(breakage);
    dialogs.script.shown.clear();
    form->ShowBasketItem(files[1], 1);
    QFile::remove(cutout);
    if (QByteArray(breakage) == "broken") test::WriteBytes(cutout, "\x89PNG\r\n\x1a\nbroken");
    form->ShowBasketItem(files[0], 0);
    const QStringList messages = dialogs.script.Messages();
    ASSERT_EQ(messages.size(), 1);
    // Named by the photo it belongs to: the working file's own name means nothing to the user.
    EXPECT_TRUE(messages[0].contains(QFileInfo(files[0]).fileName())) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(": 잘라낸 사진을 읽을 수 없어")) << messages[0].toStdString();
    ASSERT_EQ(form->Document().ImageLayers().size(), 1u);
    const TImageLayer* photo = form->Document().ImageLayers()[0];
    EXPECT_EQ(photo->FCutoutFile, cutout);
    EXPECT_EQ(photo->FOriginal.Width(), cut.Width());  // the picture kept for the cut, not the photo
    EXPECT_EQ(photo->FOriginal.Height(), cut.Height());
  }
  form->ShowBasketItem(files[1], 1);
  TImageLayerRec rec;
  ASSERT_TRUE(basket.Item(0)->GetImageLayer(0, rec));
  EXPECT_EQ(rec.CutoutFile, cutout);
  basket.SetCanvas(nullptr);
  form->SetPhotoRecords(nullptr);
}

TEST_F(EditorSwitch, ThePhotoSwitchedBackToIsThePictureLeftNotItsJpegCopy) {
  TBasketForm basket;
  const QStringList files = FillBasket(basket, {{"a.jpg", 64, 48, 0xFF808080u}, {"b.jpg", 30, 50, 0xFF00FF00u}});
  ASSERT_EQ(files.size(), 2);
  const QString a = files[0], b = files[1];
  form->ShowBasketItem(a, 0);
  // A one-pixel pattern no JPEG keeps as it is.
  TImageLayer* photo = form->Document().ImageLayers()[0];
  for (int x = 0; x < 64; x += 2) photo->FOriginal.SetPixel(x, 7, 0xFFFF00FFu);
  photo->ApplyEdits();
  const TBitmap32 left(photo->FOriginal);

  form->ShowBasketItem(b, 1);
  form->ShowBasketItem(a, 0);
  ASSERT_EQ(form->Document().ImageLayers().size(), 1u);
  photo = form->Document().ImageLayers()[0];
  EXPECT_TRUE(std::equal(left.Bits(), left.Bits() + 64 * 48, photo->FOriginal.Bits()));
  EXPECT_EQ(photo->Bitmap.Pixel(2, 7), 0xFFFF00FFu);

  // The working copy is written all the same, for when memory no longer holds the photo.
  form->ShowBasketItem(b, 1);
  WorkingCopies().Flush();
  TImageLayerRec rec;
  ASSERT_TRUE(basket.Item(0)->GetImageLayer(0, rec));
  EXPECT_TRUE(IsAutoSaveTempFile(rec.ImageFile));
  TBitmap32 written;
  ASSERT_TRUE(LoadPictureFile(rec.ImageFile, written));
  EXPECT_EQ(written.Width(), 64);
  // Deleting the photo leaves no copy behind, written or about to be.
  basket.DeleteItem(0);
  WorkingCopies().Flush();
  EXPECT_FALSE(QFileInfo::exists(rec.ImageFile));
  EXPECT_FALSE(WorkingCopies().Holds(rec.ImageFile));
  basket.SetCanvas(nullptr);
  form->SetPhotoRecords(nullptr);
}

TEST_F(EditorSwitch, AWorkingCopyThatCouldNotBeWrittenIsToldAndItsPhotoKept) {
  const QString file = folder + "/gone/ZantSave_lost.jpg";
  TBitmap32 picture(8, 8);
  picture.Clear(0xFF102030u);
  WorkingCopies().Keep(file, std::move(picture));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.script.Messages().isEmpty(); }, zant::test::kHangMs));
  ASSERT_EQ(dialogs.script.Messages().size(), 1);
  EXPECT_TRUE(dialogs.script.Messages()[0].contains("ZantSave_lost.jpg"));
  EXPECT_EQ(dialogs.script.shown[0].icon, TMsgIcon::Error);
  TBitmap32 back;
  ASSERT_TRUE(WorkingCopies().Take(file, back));
  EXPECT_EQ(back.Pixel(3, 3), 0xFF102030u);
}

// A photo refused for want of memory at any of its picture blocks leaves none of them
// behind: the canvas, its painting layers and the picture all go, so a second try (or
// the next photo) finds the memory the first one took. Blocks kept for reuse are not
// counted: they go back to the system before any request is refused.
TEST_F(EditorSwitch, APhotoRefusedForWantOfMemoryLeavesNoPictureBlockHeld) {
  const QString photo = WritePicture(folder + "/big.jpg", 1200, 900, 0xFF3366CCu);
  size_t refusedRuns = 0;
  for (size_t nth = 1; nth <= 40; ++nth) {
    TEditorForm editor;
    TBasketForm basket;
    editor.SetPhotoRecords(&basket);
    ASSERT_TRUE(basket.AddFile(photo));
    const size_t before = LiveLargeBlockBytes();
    RefuseLargeBlock(nth);
    editor.ShowBasketItem(photo, 0);
    const size_t asked = LargeBlocksAsked();
    RefuseLargeBlock(0);
    if (asked < nth) break;  // every block was given: the photo opened
    if (!editor.Document().HasCanvas()) {
      ++refusedRuns;
      EXPECT_LE(LiveLargeBlockBytes(), before) << "block " << nth << " refused";
    }
    editor.SetPhotoRecords(nullptr);
  }
  EXPECT_GT(refusedRuns, 0u);
}
