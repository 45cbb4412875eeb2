// The editor's commands and the windows they open meet a memory shortage at each picture
// block they take, in turn: no shortage leaves a command or a window's handler (a modal
// window runs an event loop of its own, where one would end the program), each is told
// in Korean, and the photo stays as it was, or changed only as the message says. What a
// photo shows is always what its stored picture gives.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <functional>
#include <iterator>
#include <string>
#include <typeinfo>

#include "Dialogs.h"
#include "EditorWindows.h"
#include "GimpCurvesDlg.h"
#include "ImageView.h"
#include "Layers.h"
#include "MainWindowParts.h"
#include "NamedControl.h"
#include "OutputDialogControls.h"
#include "PictureFile.h"
#include "ShortageWalk.h"
#include "ZantTestSupport.h"
#include "editor/app/frmEditor.h"
#include "frmBasket.h"
#include "frmImageProc.h"
#include "frmLasso.h"
#include "frmMainUI.h"
#include "frmSelect.h"
#include "frmWarping.h"
#include "uCanvasDocument.h"
#include "uPhotoEffects.h"
#include "uPhotoLayer.h"

using namespace zant;
using namespace zant::editor;
using test_parts::Part;
using zant::test::Named;

namespace {

const QString kShortage = QStringLiteral("메모리가 부족");
// A preview that could not be drawn leaves the dialog open: its OK goes on to change the
// photo as it would have.
const QString kPreviewOnly = QStringLiteral("미리 보기를 그리지 못했습니다");

QString Place(const TFloatRect& r) {
  return QStringLiteral("(%1,%2,%3,%4)").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
}

// What a photo layer shows when its picture is built afresh from what it stores.
QString RebuiltFromStored(const TImageLayer& photo) {
  TLayerCollection scratch;
  auto* copy = new TImageLayer(&scratch);
  copy->FOriginal = photo.FOriginal;
  copy->FOutlineStyle = photo.FOutlineStyle;
  copy->FOutlineParam = photo.FOutlineParam;
  copy->FMaskFile = photo.FMaskFile;
  copy->FFlipHorz = photo.FFlipHorz;
  copy->FFlipVert = photo.FFlipVert;
  copy->FAngle = photo.FAngle;
  copy->FAlpha = photo.FAlpha;
  copy->ApplyEdits();
  return test::PictureDigest(copy->Bitmap);
}

// How a picture is drawn over what lies under it.
QString DrawnAs(const TBitmap32& b) {
  return QStringLiteral("draw %1 combine %2 alpha %3 key %4 resampling %5")
      .arg(int(b.DrawMode))
      .arg(int(b.CombineMode))
      .arg(b.MasterAlpha)
      .arg(b.OuterColor, 8, 16, QChar('0'))
      .arg(int(b.Resampler));
}

// Everything of the document a command may change, as text: a difference names itself.
// Every layer of the stack, bottom first, with its place, options and pictures and how
// they are drawn; the view's own marks (selection frames, painted overlays) are left out.
QString DocumentState(TCanvasDocument& doc) {
  QString s = QStringLiteral("photo %1 canvas %2 %3 painter %4 mode %5\n")
                  .arg(doc.BasketIndex())
                  .arg(test::PictureDigest(doc.Canvas()), DrawnAs(doc.Canvas()),
                       test::PictureDigest(doc.PainterLayer()->Bitmap))
                  .arg(int(doc.EditMode()));
  for (int i = 0; i < doc.Layers().Count(); ++i) {
    const TCustomLayer* l = doc.Layers().Items(i);
    if (dynamic_cast<const TRubberbandLayer*>(l) || dynamic_cast<const TPaintLayer*>(l)) continue;
    s += QStringLiteral("%1 %2 options %3").arg(i).arg(typeid(*l).name()).arg(l->LayerOptions(), 0, 16);
    if (const auto* p = dynamic_cast<const TPositionedLayer*>(l))
      s += QStringLiteral(" at %1 scaled %2 cropped %3").arg(Place(p->Location())).arg(p->Scaled()).arg(p->Cropped);
    if (const auto* b = dynamic_cast<const TBitmapLayer*>(l))
      s += QStringLiteral(" shows %1 %2").arg(test::PictureDigest(b->Bitmap), DrawnAs(b->Bitmap));
    if (const auto* photo = dynamic_cast<const TImageLayer*>(l))
      s += QStringLiteral(" stores %1 %2 edits %3 %4 %5%6 %7 %8 cut-out %9 damaged %10")
               .arg(test::PictureDigest(photo->FOriginal), DrawnAs(photo->FOriginal))
               .arg(int(photo->FOutlineStyle))
               .arg(photo->FOutlineParam)
               .arg(photo->FFlipHorz)
               .arg(photo->FFlipVert)
               .arg(photo->FAngle)
               .arg(photo->FAlpha)
               .arg(QFileInfo(photo->FCutoutFile).fileName())
               .arg(photo->FDamaged);
    s += '\n';
  }
  return s + QStringLiteral("photos %1 icons %2 texts %3 balloons %4 calendars %5")
                 .arg(doc.ImageLayers().size())
                 .arg(doc.IconLayers().size())
                 .arg(doc.TextLayers().size())
                 .arg(doc.BalloonLayers().size())
                 .arg(doc.CalendarLayers().size());
}

QString WriteGradient(const QString& path, int w, int h, int blue) {
  TBitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, Color32(uint8_t(x * 6), uint8_t(y * 8), uint8_t(blue)));
  EXPECT_TRUE(SavePicture(b, path));
  return path;
}

class EditorShortage : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    TEditorWindows windows;
    InstallCurvesWindow(windows);
    InstallLassoWindow(windows);
    InstallWarpingWindow(windows);
    InstallOutlineWindow(windows);
    form = new TMainUIForm(std::move(windows));
    form->show();
    QCoreApplication::processEvents();
    folder = test::NewFolder("photos");
    ASSERT_TRUE(Part<TBasketForm>()->AddFile(WriteGradient(folder + "/second.png", 36, 24, 40)));
    ASSERT_TRUE(Part<TBasketForm>()->AddFile(WriteGradient(folder + "/first.png", 40, 30, 100)));
    SelectPhoto();
    dialogs.script.shown.clear();
  }
  void TearDown() override {
    if (form) {
      Part<TBasketForm>()->ClearItems();
      delete form.data();
    }
  }
  TEditorForm* Editor() const { return Part<TEditorForm>(); }
  TCanvasDocument& Doc() const { return Editor()->Document(); }
  QAction* Action(const QObject* owner, const char* name) const { return Named<QAction>(owner, name); }
  // The photo on the canvas, selected, in layer mode.
  void SelectPhoto() {
    Editor()->SetEditMode(TEditMode::Layers);
    if (!Doc().ImageLayers().empty()) Editor()->SelectLayer(Doc().ImageLayers()[0]);
  }
  // The next modal window is handled by act: a shortage that leaves one of the window's
  // handlers fails the test there, where a real window would end the program.
  void Answer(std::function<int(QDialog&)> act) {
    dialogs.script.dialogHandlers.push_back([act = std::move(act)](QDialog* d) {
      int result = QDialog::Rejected;
      try {
        result = act(*d);
      } catch (const std::bad_alloc&) {
        ADD_FAILURE() << "a shortage left a handler of " << d->objectName().toStdString();
      }
      return result;
    });
  }
  // A drag across the photo with a painter tool, through the view's mouse handlers. The
  // shape's preview goes quietly without memory (the drag goes on unseen); the strokes'
  // picture, made at the first stroke, is told when it cannot be made.
  void PainterDrag(TPaintTool tool) {
    Editor()->SetEditMode(TEditMode::Painter);
    if (Doc().EditMode() != TEditMode::Painter) return;
    Doc().SetPaintTool(tool);
    auto* view = Named<TImgView32>(Editor(), "imgEditorView");
    const TPoint from = view->BitmapToControl(Point(5, 5)), to = view->BitmapToControl(Point(30, 20));
    view->OnMouseDown(TMouseButton::mbLeft, ssLeft, from.X, from.Y, nullptr);
    view->OnMouseMove(ssLeft, (from.X + to.X) / 2, (from.Y + to.Y) / 2, nullptr);
    view->OnMouseMove(ssLeft, to.X, to.Y, nullptr);
    view->OnMouseUp(TMouseButton::mbLeft, 0, to.X, to.Y, nullptr);
    if (!dialogs.script.Messages().join('\n').contains(kShortage)) EXPECT_TRUE(Doc().HasStrokes());
    EXPECT_TRUE(Doc().ShapeLayer()->Bitmap.Empty());
    SelectPhoto();
  }
  QAction* QuickEffect(TPhotoEffect effect) const {
    for (QAction* a : Named<QMenu>(form, "popFilterEx")->actions())
      if (a->data().toInt() == int(effect)) return a;
    ADD_FAILURE() << "no quick effect " << int(effect);
    return nullptr;
  }

  TScopedDialogs dialogs;
  QPointer<TMainUIForm> form;
  QString folder;
};

}  // namespace

// The commands are dealt out to this many tests, each on a window of its own, so that
// the sanitizer builds run them side by side.
constexpr int kParts = 4;

// Every command that takes picture memory, with each of its blocks refused in turn.
TEST_P(EditorShortage, EveryCommandSaysAShortageAndKeepsThePhoto) {
  const auto accepted = [](QDialog&) { return int(QDialog::Accepted); };
  const auto slide = [](QDialog& d, const char* name) {
    auto* s = Named<QSlider>(&d, name);
    s->setValue(s->value() == s->maximum() ? s->minimum() : s->value() + 1);
  };
  const QString gif = test::NewFolder("out") + "/a.gif";
  const struct {
    const char* name;
    std::function<void()> command;
    // The part of a shortage message that says the document changed after all.
    QString partial;
    // What each run starts from, with every block given.
    std::function<void()> prepare;
  } rows[] = {
      {"RGB dialog",
       [&] {
         Answer([&](QDialog& d) {
           slide(d, "tbarRed");
           return int(QDialog::Accepted);
         });
         Action(form, "actFilterRGB")->trigger();
       },
       kPreviewOnly},
      {"twist dialog",
       [&] {
         Answer([&](QDialog& d) {
           slide(d, "tbarFilterEtc");
           return int(QDialog::Accepted);
         });
         Action(form, "actFilterTwist")->trigger();
       },
       kPreviewOnly},
      {"channel mix dialog",
       [&] {
         Answer([&](QDialog& d) {
           slide(d, "gbarCMRedScale");
           return int(QDialog::Accepted);
         });
         Action(form, "actFilterChannelMix")->trigger();
       },
       kPreviewOnly},
      {"emboss dialog",
       [&] {
         Answer([&](QDialog& d) {
           slide(d, "tbarAzimuth");
           return int(QDialog::Accepted);
         });
         Action(form, "actFilterEmboss")->trigger();
       },
       kPreviewOnly},
      {"quick effect", [&] { QuickEffect(TPhotoEffect::Sepia)->trigger(); }},
      {"automatic contrast", [&] { Action(form, "actAutoContrast")->trigger(); }},
      {"curves",
       [&] {
         Answer([](QDialog& d) {
           auto& curves = dynamic_cast<TfrmGimpCurves&>(d);
           curves.show();
           curves.GraphMouseDown(128, 3);
           curves.GraphMouseUp();
           test::Named<QPushButton>(&d, "btnOk")->click();
           return d.result();
         });
         Action(form, "actCurveImage")->trigger();
       },
       kPreviewOnly},
      {"warping",
       [&] {
         Answer([](QDialog& d) {
           auto* view = Named<TImgView32>(&d, "imgWarpingView");
           view->OnMouseDown(TMouseButton::mbLeft, ssLeft, 20, 15, nullptr);
           view->OnMouseMove(ssLeft, 26, 18, nullptr);
           view->OnMouseUp(TMouseButton::mbLeft, 0, 26, 18, nullptr);
           Named<QPushButton>(&d, "btnOk")->click();
           return d.result();
         });
         Action(form, "actFilterWarping")->trigger();
       }},
      {"outline",
       [&] {
         Answer([](QDialog& d) {
           Named<QRadioButton>(&d, "rbtnStyleEllipse")->click();
           return int(QDialog::Accepted);
         });
         Action(form, "actFilterImageProc")->trigger();
       },
       kPreviewOnly},
      {"area effect",
       [&] {
         if (Doc().EditMode() != TEditMode::Area) Named<QCheckBox>(form, "rbtnSelectLayer")->click();
         if (Doc().EditMode() != TEditMode::Area) return;
         Answer([&](QDialog& d) {
           slide(d, "tbarRed");
           return int(QDialog::Accepted);
         });
         Action(form, "actFilterRGB")->trigger();
         Named<QPushButton>(Part<TSelectForm>(), "btnComplete")->click();
         SelectPhoto();
       },
       kPreviewOnly},
      {"red eye",
       [&] {
         Action(Named<QObject>(form, "alstMain"), "actRemoveRedeye")->trigger();
         if (Doc().EditMode() != TEditMode::RedEye) return;  // told why; the user goes no further
         Action(Part<TSelectForm>(), "actRemoveRedeye")->trigger();
         Named<QPushButton>(Part<TSelectForm>(), "btnComplete")->click();
         SelectPhoto();
       }},
      {"turn a quarter", [&] { Action(Editor(), "actRotateRight90")->trigger(); }},
      {"turn five degrees", [&] { Action(Editor(), "actRotateLeft5")->trigger(); }},
      {"mirror", [&] { Action(Editor(), "actFlip")->trigger(); }},
      {"calendar",
       [&] {
         Answer([](QDialog& d) {
           Named<QPushButton>(&d, "btnPreview")->click();
           Named<QPushButton>(&d, "btnOk")->click();
           return d.result();
         });
         Action(form, "actAddCalendar")->trigger();
         SelectPhoto();
       },
       QString(),
       // One calendar at a time: each added would take blocks of its own in the next run.
       [&] {
         Doc().DeleteCalendarLayers();
         SelectPhoto();
       }},
      {"new canvas",
       [&] {
         Answer([](QDialog& d) {
           test_dialog::ClickOk(d);
           return d.result();
         });
         Action(form, "actNewCanvas")->trigger();
         SelectPhoto();
       }},
      {"free crop",
       [&] {
         Action(form, "mnuFreeSelect")->trigger();
         if (Doc().EditMode() != TEditMode::FreeCrop) return;
         Named<QPushButton>(Part<TSelectForm>(), "btnComplete")->click();
         SelectPhoto();
       }},
      {"lasso",
       [&] {
         Answer([](QDialog& d) {
           auto* view = Named<TImgView32>(&d, "imgPreview");
           view->SetScale(1);
           const TPoint at = view->BitmapToControl(Point(0, 0));
           for (const TPoint p : {Point(2, 2), Point(30, 3), Point(35, 15), Point(30, 26), Point(5, 27), Point(1, 14)})
             view->OnMouseDown(TMouseButton::mbLeft, ssLeft, at.X + p.X, at.Y + p.Y, nullptr);
           Named<QPushButton>(&d, "btnOk")->click();
           return d.result();
         });
         Action(form, "N32")->trigger();
       }},
      {"pen stroke", [&] { PainterDrag(TPaintTool::Pen); }, QString(), [&] { Doc().ClearPainter(); }},
      {"shape drag", [&] { PainterDrag(TPaintTool::Rectangle); }, QString(), [&] { Doc().ClearPainter(); }},
      {"return to the original",
       [&] {
         dialogs.script.messageAnswers = {idYes};
         Action(Editor(), "actReturnOriginal")->trigger();
         SelectPhoto();
       }},
      {"switch photos",
       [&] {
         const int shown = Doc().BasketIndex();
         Part<TBasketForm>()->SelectPhoto(shown == 1 ? 0 : 1);
         SelectPhoto();
       },
       // The photo left behind is stored; the one wanted could not be opened.
       QStringLiteral("사진을 열지 못했습니다")},
      {"animated GIF",
       [&] {
         Answer([&](QDialog& d) {
           Named<QLineEdit>(&d, "edtGifSaveName")->setText(gif);
           Named<QLineEdit>(&d, "edtGifWidth")->setText("16");
           Named<QLineEdit>(&d, "edtGifHeight")->setText("16");
           test_dialog::ClickOk(d);
           return int(QDialog::Rejected);
         });
         Action(Part<TBasketForm>(), "actSaveAnimationGif")->trigger();
       }},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    if (int(i % kParts) != GetParam()) continue;
    const auto& row = rows[i];
    QString before;
    int told = 0;
    const size_t blocks = test::RefuseEachBlockInTurn(
        row.name,
        [&] {
          QCoreApplication::processEvents();  // what the run before posted
          if (row.prepare) row.prepare();
          before = DocumentState(Doc());
          dialogs.script.shown.clear();
        },
        [&] {
          row.command();
          dialogs.script.dialogHandlers.clear();
        },
        [&](size_t nth) {
          QCoreApplication::processEvents();  // the layers tell their failures once the command is done
          const QString said = dialogs.script.Messages().join('\n');
          SCOPED_TRACE(std::string(row.name) + ", block " + std::to_string(nth) + " refused: " + said.toStdString());
          // A shortage is never told as another failure, nor in a library's words. A block
          // that is only a help (a thumbnail, a picture made ready ahead) may go quietly.
          for (const auto& shown : dialogs.script.shown)
            if (shown.kind == "message" && (shown.icon == TMsgIcon::Error || shown.icon == TMsgIcon::Warning))
              EXPECT_TRUE(shown.text.contains(kShortage)) << shown.text.toStdString();
          EXPECT_FALSE(said.contains("std::") || said.contains("bad_alloc"));
          // A photo that never showed (its opening ran short) has nothing shown to compare.
          for (const TImageLayer* photo : Doc().ImageLayers())
            if (!photo->Bitmap.Empty()) EXPECT_EQ(test::PictureDigest(photo->Bitmap), RebuiltFromStored(*photo));
          if (!said.contains(kShortage)) return;
          ++told;
          if (!row.partial.isEmpty() && said.contains(row.partial)) return;  // changed as it says
          EXPECT_EQ(DocumentState(Doc()).toStdString(), before.toStdString());
        });
    EXPECT_GT(blocks, 0u) << row.name;
    EXPECT_GT(told, 0) << row.name << ": no shortage was told";
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, EditorShortage, ::testing::Range(0, kParts));
