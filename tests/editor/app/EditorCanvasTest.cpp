/*
 * Drives the editor form's canvas as a whole: control names, layer stacking and moving, adding
 * photos, deleting with questions, edit modes, canvas resize, flattening and saving, zoom and
 * rulers. The fixture shows a 640 by 480 form, keeps the messages the form asks for in a scripted
 * dialog set, and records the last state the form wanted for the selection view. Layers come from
 * the document's factory methods and are placed directly. Canvas, content, painter and shape
 * layers exist apart from the user's layers. Most tests first call ResizeCanvas, because many
 * commands do nothing without a canvas.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSlider>
#include <cmath>

#include "Dialogs.h"
#include "HorizRuler.h"
#include "ImageView.h"
#include "VertRuler.h"
#include "ZantTestSupport.h"
#include "editor/app/frmEditor.h"
#include "uPhotoLayer.h"
#include "uPictureFiles.h"
#include "Bitmap32.h"
#include "NamedControl.h"

using namespace zant;
using namespace zant::editor;
using zant::test::Named;

namespace {

// Fully opaque red and blue in 0xAARRGGBB order.
constexpr TColor32 kRed = 0xFFFF0000u;
constexpr TColor32 kBlue = 0xFF0000FFu;
// The caption every error and question from the form is expected to carry.
const QString kCaption = QStringLiteral("잔트포토 (Zant Photo Editor)");

// A picture file of the given size filled with one colour.
QString WritePicture(const QString& folder, const QString& name, int w, int h, TColor32 colour) {
  // Writes a one-colour picture in the format chosen by the name's suffix. The check does not stop
  // the test, so the path comes back even when writing failed, and the later load is what shows
  // it.
  TBitmap32 b(w, h);
  b.Clear(colour);
  const QString path = folder + "/" + name;
  EXPECT_TRUE(SaveBitmap32ByExt(b, path, "." + QFileInfo(name).suffix()));
  return path;
}

class EditorCanvas : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new TEditorForm;
    // Keeps the last flag the form sent, so tests can tell whether the selection view was asked to
    // show or hide.
    QObject::connect(form, &TEditorForm::SelectionViewWanted, [this](bool shown) { selectionViewShown = shown; });
    form->resize(640, 480);
    form->show();
    folder = test::NewFolder();
  }
  void TearDown() override {
    delete form;
  }

  TLayerCollection& Layers() { return form->Document().Layers(); }
  TImageLayer* AddImage(const TFloatRect& r) {
    TImageLayer* l = form->Document().NewImageLayer();
    l->SetLocation(r);
    return l;
  }
  template <class T>
  T* Add(T* (TCanvasDocument::*make)()) {
    T* l = (form->Document().*make)();
    l->SetLocation(TFloatRect{10, 10, 60, 40});
    return l;
  }
  // The layers of the collection that are the document's, bottom first.
  std::vector<TCustomLayer*> Stack() {
    std::vector<TCustomLayer*> out;
    // Rubber band layers only mark the selection, so they are dropped here. Comparing Stack with a
    // list is then not upset by whether something is selected.
    for (int i = 0; i < Layers().Count(); ++i)
      if (!dynamic_cast<TRubberbandLayer*>(Layers().Items(i))) out.push_back(Layers().Items(i));
    return out;
  }

  TImgView32* View() const { return Named<TImgView32>(form, "imgEditorView"); }

  // A member, so it catches every message and file dialog the form shows during the test.
  TScopedDialogs dialogs;
  bool selectionViewShown = false;  // what the form asked of the selection view last
  TEditorForm* form = nullptr;
  QString folder;
};

}  // namespace

TEST_F(EditorCanvas, ControlsCarryTheirNames) {
  for (const char* name : {"pnlEditBottom", "rbtnSelectSize", "rbtnBackLock", "btnDel", "btnUpLayer", "btnDownLayer",
                           "lblMasterAlphaInfo", "tbarMasterAlpha", "tbarViewSize", "lblViewInfo", "HorzRuler",
                           "VertRuler", "imgEditorView", "pnlEditMainBack"})
    EXPECT_NE(form->findChild<QWidget*>(name), nullptr) << name;
  // The view's background grey, with no basket record and no canvas, is the state of a freshly
  // made form.
  EXPECT_EQ(View()->Color(), Color32(0xC5, 0xC5, 0xC5));
  EXPECT_EQ(form->Document().BasketIndex(), -1);
  EXPECT_FALSE(form->HasCanvas());
  // The top ruler lies over the left ruler and the view; the view sits right of the left ruler.
  EXPECT_LT(Named<THorizRuler>(form, "HorzRuler")->geometry().bottom(), View()->geometry().top());
  EXPECT_LE(Named<TVertRuler>(form, "VertRuler")->geometry().right(), View()->geometry().left());
}

TEST_F(EditorCanvas, RestackPutsKindsInTheirFixedOrderWithPainterOnTop) {
  form->ResizeCanvas(100, 80, 0x00FFFFFF);
  // Created in a scrambled order on purpose.
  auto* balloon = Add(&TCanvasDocument::NewBalloonLayer);
  auto* text1 = Add(&TCanvasDocument::NewTextLayer);
  auto* icon = Add(&TCanvasDocument::NewIconLayer);
  auto* photo1 = AddImage({0, 0, 50, 50});
  auto* calendar = Add(&TCanvasDocument::NewCalendarLayer);
  auto* text2 = Add(&TCanvasDocument::NewTextLayer);
  auto* photo2 = AddImage({0, 0, 20, 20});
  form->SelectLayer(text1);  // a rubber band joins the collection
  form->RestackLayers();

  // Bottom first: photos, the content layer, calendars, icons, text boxes and balloons, then the
  // painter and shape layers. Within a kind the creation order is kept, which is why photo1 stays
  // under photo2 and text1 under text2.
  const std::vector<TCustomLayer*> expected{photo1, photo2, form->Document().ContentLayer(), calendar, icon, text1, text2,
                                            balloon, form->Document().PainterLayer(), form->Document().ShapeLayer()};
  EXPECT_EQ(Stack(), expected);
  EXPECT_TRUE(dynamic_cast<TRubberbandLayer*>(Layers().Items(Layers().Count() - 1)));
  // FIndex is the place within its kind, counted from 0: photo2 and text2 are each the second of
  // their kind, and the one balloon is first.
  EXPECT_EQ(photo2->FIndex, 1);
  EXPECT_EQ(text2->FIndex, 1);
  EXPECT_EQ(balloon->FIndex, 0);
}

TEST_F(EditorCanvas, MovingStaysWithinItsKindAndStopsAtTheEnds) {
  form->ResizeCanvas(100, 80, 0x00FFFFFF);
  auto* a = Add(&TCanvasDocument::NewTextLayer);
  auto* b = Add(&TCanvasDocument::NewTextLayer);
  auto* c = Add(&TCanvasDocument::NewTextLayer);
  auto* balloon = Add(&TCanvasDocument::NewBalloonLayer);
  form->RestackLayers();
  using Texts = std::vector<TTextLayer*>;

  // Moving swaps a layer only with a neighbour of the same kind, so the kind's order changes while
  // the order between kinds does not.
  form->SelectLayer(c);
  form->MoveLayerUp();  // already the top text box: never above the balloon
  EXPECT_EQ(form->Document().TextLayers(), (Texts{a, b, c}));
  EXPECT_LT(c->Index(), balloon->Index());

  form->MoveLayerDown();
  EXPECT_EQ(form->Document().TextLayers(), (Texts{a, c, b}));
  // After a move FIndex is renumbered, so c, now second of three, has 1.
  EXPECT_EQ(c->FIndex, 1);
  EXPECT_LT(c->Index(), b->Index());
  form->MoveLayerDown();
  form->MoveLayerDown();  // at the bottom already
  EXPECT_EQ(form->Document().TextLayers(), (Texts{c, a, b}));
  EXPECT_EQ(c->FIndex, 0);

  form->SelectLayer(balloon);
  // With no other balloon to swap with, a move down changes nothing and the balloon stays above
  // every text box.
  form->MoveLayerDown();  // the only balloon: it stays above every text box
  EXPECT_GT(balloon->Index(), b->Index());
}

struct AddCase {
  const char* name;
  int w, h;
  TFloatRect expected;
};

// Reuses the canvas fixture and adds one picture size with its expected place per case.
class AddPhoto : public EditorCanvas, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddPhoto, FitsAndCentresOnTheCanvas) {
  form->ResizeCanvas(100, 80, 0x00FFFFFF);
  const QString file = WritePicture(folder, "p.png", GetParam().w, GetParam().h, kRed);
  ASSERT_TRUE(form->AddPhotoLayer(file));
  ASSERT_EQ(form->Document().ImageLayers().size(), 1u);
  TImageLayer* layer = form->Document().ImageLayers()[0];
  EXPECT_EQ(layer->Location(), GetParam().expected);
  EXPECT_EQ(form->Document().SelectedLayer(), layer);
  EXPECT_EQ(layer->FOriginalFile, file);
  EXPECT_TRUE(dialogs.script.shown.empty());
}

// On a 100 by 80 canvas a photo is scaled down to fit and centred. 200x100 becomes 100x50 with top
// (80 - 50) / 2 = 15, 40x160 becomes 20x80 with left (100 - 20) / 2 = 40, and 40x20 is not
// enlarged, so it sits at (30, 30). The lambda names each case after its name field.
INSTANTIATE_TEST_SUITE_P(Sizes, AddPhoto,
                         ::testing::Values(AddCase{"Wider", 200, 100, {0, 15, 100, 65}},
                                           AddCase{"Higher", 40, 160, {40, 0, 60, 80}},
                                           AddCase{"Smaller", 40, 20, {30, 30, 70, 50}},
                                           AddCase{"AsWide", 100, 40, {0, 20, 100, 60}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorCanvas, AddPhotoThatCannotBeReadLeavesNoLayerAndSaysWhy) {
  const QString picture = WritePicture(folder, "ok.png", 10, 10, kRed);
  // Without a canvas the call fails before it reads the file, so it shows no message.
  EXPECT_FALSE(form->AddPhotoLayer(picture));  // no canvas yet: nothing, silently
  EXPECT_TRUE(dialogs.script.shown.empty());

  form->ResizeCanvas(100, 80, 0x00FFFFFF);
  QFile junk(folder + "/junk.png");
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("this is not a picture");
  junk.close();
  const int before = Layers().Count();
  // A missing file, a file that is not a picture, and a folder each fail the same way: no new
  // layer and exactly one error that names the path.
  for (const QString& file : {folder + "/missing.png", junk.fileName(), folder}) {
    dialogs.script.shown.clear();
    EXPECT_FALSE(form->AddPhotoLayer(file)) << file.toStdString();
    EXPECT_EQ(Layers().Count(), before) << file.toStdString();
    ASSERT_EQ(dialogs.script.shown.size(), 1u) << file.toStdString();
    EXPECT_EQ(dialogs.script.shown[0].caption, kCaption);
    EXPECT_EQ(dialogs.script.shown[0].icon, TMsgIcon::Error);
    EXPECT_TRUE(dialogs.script.shown[0].text.contains(file));
  }
  EXPECT_TRUE(form->Document().ImageLayers().empty());
  EXPECT_EQ(form->Document().SelectedLayer(), nullptr);
}

TEST_F(EditorCanvas, AddPhotoCommandNeedsACanvas) {
  // Without a canvas the command only asks the user to choose a photo from the basket first.
  Named<QAction>(form, "actAddPhoto")->trigger();
  EXPECT_EQ(dialogs.script.Messages(), QStringList{"먼저 바구니에서 사진을 선택해 주세요."});
  form->ResizeCanvas(50, 50, 0);
  // The queued list is the answer to the next open-file dialog, so the command adds this picture.
  dialogs.script.openAnswers.push_back(QStringList{WritePicture(folder, "a.bmp", 10, 10, kBlue)});
  Named<QAction>(form, "actAddPhoto")->trigger();
  EXPECT_EQ(form->Document().ImageLayers().size(), 1u);
  EXPECT_EQ(dialogs.script.shown.back().kind, "open");
  EXPECT_EQ(dialogs.script.shown.back().caption, "사진추가");
}

TEST_F(EditorCanvas, DeleteSelectedAsksAndRemovesOnlyWhatWasMeant) {
  Named<QAction>(form, "actDelSelect")->trigger();  // no canvas: nothing at all
  EXPECT_TRUE(dialogs.script.shown.empty());

  form->ResizeCanvas(100, 80, 0x00FFFFFF);
  // A canvas with nothing selected and no content gives an information message instead of a
  // question.
  Named<QAction>(form, "actDelSelect")->trigger();
  EXPECT_EQ(dialogs.script.Messages(), QStringList{"삭제할 객체를 선택해 주십시오"});
  EXPECT_EQ(dialogs.script.shown.back().icon, TMsgIcon::Information);

  // Nothing selected with a border shown: the question names the border.
  form->Document().ContentLayer()->Bitmap.SetSize(100, 80);
  // Giving the content layer a size makes HasContent true, which makes the border the thing to
  // delete.
  dialogs.script.shown.clear();
  // The answers are used in order: No keeps the content the first time and Yes removes it the
  // second time.
  dialogs.script.messageAnswers = {idNo, idYes};
  Named<QAction>(form, "actDelSelect")->trigger();
  EXPECT_TRUE(form->HasContent());
  Named<QAction>(form, "actDelSelect")->trigger();
  EXPECT_FALSE(form->HasContent());
  EXPECT_EQ(dialogs.script.Messages(), (QStringList{"보더 또는 액자를 삭제하시겠습니까?", "보더 또는 액자를 삭제하시겠습니까?"}));
  EXPECT_EQ(dialogs.script.shown[0].caption, kCaption);
  EXPECT_EQ(dialogs.script.shown[0].buttons, TMsgButtons::YesNo);
  EXPECT_EQ(dialogs.script.shown[0].icon, TMsgIcon::Question);

  // A selected text box: No keeps it; any other answer (the box closed) deletes it.
  auto* a = Add(&TCanvasDocument::NewTextLayer);
  auto* b = Add(&TCanvasDocument::NewTextLayer);
  form->RestackLayers();
  form->SelectLayer(a);
  dialogs.script.shown.clear();
  // Cancel stands for the question box being closed. Only No keeps the box, so this second answer
  // deletes a.
  dialogs.script.messageAnswers = {idNo, idCancel};
  Named<QAction>(form, "actDelSelect")->trigger();
  EXPECT_EQ(form->Document().TextLayers().size(), 2u);
  Named<QAction>(form, "actDelSelect")->trigger();
  EXPECT_EQ(dialogs.script.Messages(), (QStringList{"삭제하시겠습니까?", "삭제하시겠습니까?"}));
  ASSERT_EQ(form->Document().TextLayers().size(), 1u);
  EXPECT_EQ(form->Document().TextLayers()[0], b);
  EXPECT_EQ(b->FIndex, 0);
  EXPECT_EQ(form->Document().SelectedLayer(), nullptr);
}

TEST_F(EditorCanvas, DeleteSelectedPhotoDropsItsWorkingCopy) {
  form->ResizeCanvas(100, 80, 0x00FFFFFF);
  ASSERT_TRUE(form->AddPhotoLayer(WritePicture(folder, "a.png", 30, 30, kRed)));
  ASSERT_TRUE(form->AddPhotoLayer(WritePicture(folder, "b.png", 30, 30, kBlue)));
  TImageLayer* first = form->Document().ImageLayers()[0];
  // Saving a working copy gives the layer an FImageFile apart from the user's picture, so there is
  // something to see removed.
  ASSERT_TRUE(first->SaveWorkingCopy());
  const QString copy = first->FImageFile;
  ASSERT_TRUE(QFile::exists(copy));
  form->SelectLayer(first);
  dialogs.script.messageAnswers = {idYes};
  Named<QAction>(form, "actDelSelect")->trigger();
  // Deleting the layer removes its working copy from disk, and the remaining photo is renumbered
  // to 0.
  EXPECT_FALSE(QFile::exists(copy));
  ASSERT_EQ(form->Document().ImageLayers().size(), 1u);
  EXPECT_EQ(form->Document().ImageLayers()[0]->FIndex, 0);
  EXPECT_TRUE(QFile::exists(folder + "/a.png"));  // the user's own file stays
}

TEST_F(EditorCanvas, DeleteAllOfAKindAsksEvenWithoutACanvas) {
  struct Kind {
    QAction* action;
    std::function<size_t()> count;
  };
  // No ResizeCanvas here: the layers exist without a canvas, and these commands still ask and act.
  Add(&TCanvasDocument::NewIconLayer);
  Add(&TCanvasDocument::NewTextLayer);
  Add(&TCanvasDocument::NewBalloonLayer);
  Add(&TCanvasDocument::NewCalendarLayer);
  AddImage({0, 0, 5, 5});
  const std::vector<Kind> kinds{
      {Named<QAction>(form, "actDelAllIconLayer"), [&] { return form->Document().IconLayers().size(); }},
      {Named<QAction>(form, "actDelAllTextLayer"), [&] { return form->Document().TextLayers().size(); }},
      {Named<QAction>(form, "actDelAllBalloonLayer"), [&] { return form->Document().BalloonLayers().size(); }},
      {Named<QAction>(form, "actDelCalendar"), [&] { return form->Document().CalendarLayers().size(); }},
      {Named<QAction>(form, "actDeAlllImageLayer"), [&] { return form->Document().ImageLayers().size(); }}};
  for (const Kind& kind : kinds) {
    dialogs.script.shown.clear();
    // Each kind first gets No, which must keep its one layer, and then Yes, which must remove it.
    dialogs.script.messageAnswers = {idNo, idYes};
    kind.action->trigger();
    EXPECT_EQ(kind.count(), 1u) << kind.action->objectName().toStdString();
    kind.action->trigger();
    EXPECT_EQ(kind.count(), 0u) << kind.action->objectName().toStdString();
    EXPECT_EQ(dialogs.script.Messages(), (QStringList{"모두 삭제하시겠습니까?", "모두 삭제하시겠습니까?"}));
  }
}

TEST_F(EditorCanvas, DeleteAllAsksOnlyWithACanvasAndLeavesNoDocument) {
  Named<QAction>(form, "actDelAll")->trigger();
  EXPECT_TRUE(dialogs.script.shown.empty());
  form->ResizeCanvas(100, 80, 0x00FFFFFF);
  ASSERT_TRUE(form->AddPhotoLayer(WritePicture(folder, "a.png", 30, 30, kRed)));
  Add(&TCanvasDocument::NewTextLayer);
  // With content present as well, Delete All has a photo, a text box and content to remove.
  form->Document().ContentLayer()->Bitmap.SetSize(100, 80);
  dialogs.script.messageAnswers = {idNo, idYes};
  Named<QAction>(form, "actDelAll")->trigger();
  EXPECT_TRUE(form->HasCanvas());
  Named<QAction>(form, "actDelAll")->trigger();
  EXPECT_EQ(dialogs.script.Messages(), (QStringList{"삭제하시겠습니까?", "삭제하시겠습니까?"}));
  EXPECT_FALSE(form->HasCanvas());
  EXPECT_FALSE(form->HasContent());
  EXPECT_TRUE(form->Document().ImageLayers().empty());
  EXPECT_TRUE(form->Document().TextLayers().empty());
  EXPECT_EQ(form->Document().SelectedLayer(), nullptr);
  // Only the layers outside the user's own remain: content, painter and shape.
  EXPECT_EQ(Stack().size(), 3u);  // content, painter and shape layers remain for the next photo
}

TEST_F(EditorCanvas, EditModesSwitchBetweenCanvasAndSelectionView) {
  form->ResizeCanvas(100, 80, 0x00FFFFFF);
  ASSERT_TRUE(form->AddPhotoLayer(WritePicture(folder, "a.png", 30, 30, kRed)));
  TImageLayer* photo = form->Document().ImageLayers()[0];
  // The bar is set away from 255 so that entering Area mode can be seen to reset it.
  Named<QSlider>(form, "tbarMasterAlpha")->setValue(40);

  form->SelectLayer(nullptr);
  // Area mode with no photo selected is refused and the mode stays Layers.
  form->SetEditMode(TEditMode::Area);  // needs a selected photo
  EXPECT_EQ(form->Document().EditMode(), TEditMode::Layers);

  form->SelectLayer(photo);
  form->SetEditMode(TEditMode::Area);
  EXPECT_EQ(form->Document().EditMode(), TEditMode::Area);
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(selectionViewShown);
  // Entering Area mode hides the form, asks for the selection view and puts the transparency bar
  // back to 255.
  EXPECT_EQ(Named<QSlider>(form, "tbarMasterAlpha")->value(), 255);

  form->SelectLayer(nullptr);
  // Leaving Area mode needs a selected photo too; without one the mode and the selection view stay
  // as they are.
  form->SetEditMode(TEditMode::Layers);  // nothing selected: the selection view stays
  EXPECT_EQ(form->Document().EditMode(), TEditMode::Area);
  EXPECT_TRUE(selectionViewShown);

  form->SelectLayer(photo);
  form->SetEditMode(TEditMode::Layers);
  EXPECT_EQ(form->Document().EditMode(), TEditMode::Layers);
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(selectionViewShown);

  // Painter mode drops the selection and keeps the form visible.
  form->SetEditMode(TEditMode::Painter);  // the painter deselects
  EXPECT_EQ(form->Document().EditMode(), TEditMode::Painter);
  EXPECT_EQ(form->Document().SelectedLayer(), nullptr);
  EXPECT_TRUE(form->isVisible());
  form->SetEditMode(TEditMode::Layers);
  EXPECT_EQ(form->Document().EditMode(), TEditMode::Layers);
}

TEST_F(EditorCanvas, ResizingTheCanvasClearsThePainter) {
  form->ResizeCanvas(40, 30, 0x00102030);
  // The canvas is filled with the given colour, and the document keeps that colour too.
  EXPECT_EQ(form->Document().Canvas().Pixel(5, 5), 0x00102030u);
  EXPECT_EQ(form->Document().CanvasColor(), 0x00102030u);
  form->Document().MakePainter().SetPixel(3, 3, kRed);
  form->ResizeCanvas(60, 50, 0);
  EXPECT_TRUE(form->Document().PainterLayer()->Bitmap.Empty());
  EXPECT_FALSE(form->Document().HasStrokes());
  // The painter bitmap is made again on demand at the new canvas size, so a stroke after a resize
  // can reach the whole canvas.
  EXPECT_EQ(form->Document().MakePainter().Width(), 60);  // a stroke after it covers the new canvas
  EXPECT_EQ(form->Document().ContentLayer()->Location(), (TFloatRect{0, 0, 60, 50}));
  EXPECT_FALSE(form->Document().ShapeLayer()->Visible());
}

TEST_F(EditorCanvas, FlattenBlendsVisibleLayersPerPixelAndKeepsTheSelection) {
  form->ResizeCanvas(3, 2, 0x00FFFFFF);
  // A half-transparent red photo over the left column, a painter stroke at (2, 1).
  TImageLayer* photo = AddImage({0, 0, 1, 2});
  // The photo is one column wide, so only column 0 of the 3 by 2 canvas is covered; FAlpha 128 is
  // applied by ApplyEdits.
  photo->FOriginal.SetSize(1, 2);
  photo->FOriginal.Clear(kRed);
  photo->FAlpha = 128;
  photo->ApplyEdits();
  form->Document().MakePainter().SetPixel(2, 1, Color32(0, 0, 255));
  form->RestackLayers();
  form->SelectLayer(photo);

  TBitmap32 flat;
  ASSERT_TRUE(form->FlattenTo(flat));
  ASSERT_EQ(flat.Width(), 3);
  ASSERT_EQ(flat.Height(), 2);
  // Red at alpha 128 over white keeps red at 255 and brings green and blue to 255 x (1 - 128/255),
  // about 127, so a difference of 1 is allowed for rounding.
  for (int y = 0; y < 2; ++y) {
    const TColor32 left = flat.Pixel(0, y);
    EXPECT_EQ(RedComponent(left), 255);
    EXPECT_NEAR(GreenComponent(left), 127, 1);
    EXPECT_NEAR(BlueComponent(left), 127, 1);
    EXPECT_EQ(flat.Pixel(1, y) & 0xFFFFFF, 0xFFFFFFu);  // the key colour of the painter stays unseen
  }
  EXPECT_EQ(flat.Pixel(2, 0) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(flat.Pixel(2, 1) & 0xFFFFFF, 0x0000FFu);
  // Saving or printing must not cost the user the selection.
  EXPECT_EQ(form->Document().SelectedLayer(), photo);
  ASSERT_NE(form->Document().RubberBand(), nullptr);
  EXPECT_TRUE(form->Document().RubberBand()->Visible());
  EXPECT_EQ(form->Document().RubberBand()->ChildLayer(), photo);
}

TEST_F(EditorCanvas, SaveFlattenedReportsTheWritersResult) {
  TBitmap32 none;
  // With no canvas, FlattenTo fails, and so does SaveFlattened, which writes nothing.
  EXPECT_FALSE(form->FlattenTo(none));
  EXPECT_FALSE(form->SaveFlattened(folder + "/x.png", ".png"));

  form->ResizeCanvas(8, 6, 0x0000FF00);
  const QString target = folder + "/out.png";
  ASSERT_TRUE(form->SaveFlattened(target, ".png"));
  TBitmap32 back;
  ASSERT_TRUE(LoadPictureFile(target, back));
  EXPECT_EQ(back.Width(), 8);
  EXPECT_EQ(back.Pixel(3, 3) & 0xFFFFFF, 0x00FF00u);

  // A format that cannot be written or a folder that does not exist: false, and the
  // file that was there stays whole.
  const QByteArray before = [&] { QFile f(target); f.open(QIODevice::ReadOnly); return f.readAll(); }();
  // The old file's bytes are read first, so these checks show that a failed save leaves the
  // earlier file as it was.
  EXPECT_FALSE(form->SaveFlattened(target, ".xyz"));
  EXPECT_FALSE(form->SaveFlattened(folder + "/no/such/folder/out.png", ".png"));
  QFile f(target);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
}

TEST_F(EditorCanvas, ZoomBarScalesTheViewAndRulersFollow) {
  form->ResizeCanvas(200, 100, 0);
  QSlider* zoom = Named<QSlider>(form, "tbarViewSize");
  QLabel* zoomText = Named<QLabel>(form, "lblViewInfo");
  THorizRuler* top = Named<THorizRuler>(form, "HorzRuler");
  // The slider's value is a percentage: 50 gives a view scale of 0.5, and the label and the top
  // ruler follow.
  zoom->setValue(50);
  EXPECT_DOUBLE_EQ(View()->Scale(), 0.5);
  EXPECT_EQ(zoomText->text(), "50%");
  EXPECT_FLOAT_EQ(top->Scale(), 0.5f);
  EXPECT_EQ(top->TextUnit(), "px");
  // A scale set on the view directly reaches the slider only through SyncZoomBar, which then reads
  // 200.
  View()->SetScale(2.0);
  form->SyncZoomBar();
  EXPECT_EQ(zoom->value(), 200);
  EXPECT_DOUBLE_EQ(View()->Scale(), 2.0);
  EXPECT_EQ(zoomText->text(), "200%");

  // Tick 0 of both rulers stays over the canvas's corner when the view changes size.
  zoom->setValue(50);
  form->resize(900, 700);
  QApplication::processEvents();
  const TFloatRect shown = View()->GetBitmapRect();
  // The horizontal ruler starts left of the view, so its offset adds that gap to where the bitmap
  // starts in the view. The vertical ruler needs no such gap.
  const int viewLeft = View()->x() - top->x();
  EXPECT_EQ(top->ScalaOffset(), int(std::lround(shown.Left)) + viewLeft);
  EXPECT_EQ(Named<TVertRuler>(form, "VertRuler")->ScalaOffset(), int(std::lround(shown.Top)));
}

TEST_F(EditorCanvas, ScreenshotWithPhotoTextAndRulers) {
  form->ResizeCanvas(320, 200, 0x00FFFFFF);
  ASSERT_TRUE(form->AddPhotoLayer(WritePicture(folder, "photo.png", 240, 160, Color32(40, 120, 200))));
  auto* text = Add(&TCanvasDocument::NewTextLayer);
  text->SetLocation(TFloatRect{40, 60, 280, 140});
  text->FFontName = QStringLiteral("굴림");
  text->SetText(QStringLiteral("잔트포토\nZant"));
  text->FTextColor = clRed;
  form->RestackLayers();
  form->SyncZoomBar();
  QApplication::processEvents();

  const QImage shot = form->grab().toImage();
  // The image is saved next to the test program so it can be looked at by hand.
  const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("EditorCanvasScreenshot.png");
  ASSERT_TRUE(shot.save(path));
  // Not a golden image: only that the photo and the rulers' white show up.
  const QPoint inView = View()->mapTo(form, View()->rect().center());
  EXPECT_NE(shot.pixelColor(inView), QColor(0xC5, 0xC5, 0xC5));
  THorizRuler* ruler = Named<THorizRuler>(form, "HorzRuler");
  const QPoint inRuler = ruler->mapTo(form, QPoint(ruler->width() - 3, 3));
  EXPECT_EQ(shot.pixelColor(inRuler), QColor(Qt::white));
}

TEST_F(EditorCanvas, TheTransparencyBarComingAndGoingMovesNothing) {
  form->ResizeCanvas(200, 150, 0x00FFFFFF);
  AddImage({0, 0, 200, 150});
  auto* text = Add(&TCanvasDocument::NewTextLayer);
  QApplication::processEvents();
  // Turns a bitmap position into view coordinates and calls the view's mouse-down handler
  // directly, then lets queued events run so that layout changes land before the checks.
  const auto click = [&](double x, double y) {
    const TPoint p = View()->BitmapToControl(TPoint{int(x), int(y)});
    form->imgEditorViewMouseDown(TMouseButton::mbLeft, ssLeft, p.X, p.Y, nullptr);
    QApplication::processEvents();
  };
  click(150, 120);  // the photo: the bar shows
  ASSERT_TRUE(Named<QSlider>(form, "tbarMasterAlpha")->isVisible());
  const QRect view = View()->geometry();
  const QRect zoom = Named<QSlider>(form, "tbarViewSize")->geometry();
  // The text box lies over the photo at (20, 20), so this click selects it, and the bar hides. The
  // view and the zoom bar must keep the geometry they had while the bar was shown.
  click(20, 20);  // the text box: no transparency for it
  ASSERT_EQ(form->Document().SelectedLayer(), text);
  EXPECT_FALSE(Named<QSlider>(form, "tbarMasterAlpha")->isVisible());
  EXPECT_EQ(View()->geometry(), view);
  EXPECT_EQ(Named<QSlider>(form, "tbarViewSize")->geometry(), zoom);
}
