#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <cstring>

#include "ColorButton.h"
#include "Dialogs.h"
#include "EditorShared.h"
#include "EditorWindows.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "OutputDialogControls.h"
#include "frmBasket.h"
#include "frmCommonDlg.h"
#include "editor/app/frmEditor.h"
#include "frmFilter.h"
#include "frmMainUI.h"
#include "uCanvasDocument.h"
#include "uPhotoLayer.h"
#include "MainWindowParts.h"
#include "NamedControl.h"

using namespace zant;
using namespace zant::editor;
using namespace zant::editor::test_dialog;
using test_parts::Part;
using zant::test::Named;

namespace {

const QString kSelectPhotoText = "사진을 선택해 주세요.";

class FakeModeSelection : public TSelectionView {
 public:
  TEditMode SelectMode() const override { return TEditMode(mode); }
  void ResetSelection(bool keep, double m) override { resets << QString("%1 %2").arg(keep).arg(m); }
  void GetAreaBitmap(TBitmap32& out) override { out.SetSize(20, 20); }
  void PutAreaBitmap(const TBitmap32&) override {}
  void SetCropPreset(TCropPresetKind preset) override { presets.push_back(int(preset)); }
  void SetSelectShape(TSelectShape shape) override { shapes.push_back(int(shape)); }
  int mode = 0;
  QStringList resets;
  std::vector<int> presets, shapes;
};

class MainCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new TMainUIForm;
    form->show();
    QCoreApplication::processEvents();
    dialogs.script.shown.clear();
    Part<TEditorForm>()->SetSelectionView(&view);
  }
  void TearDown() override {
    if (form) {
      Part<TBasketForm>()->ClearItems();
      delete form.data();
    }
  }
  TCanvasDocument& Doc() { return Part<TEditorForm>()->Document(); }
  // The effects tab's area box.
  QCheckBox* AreaBox() { return Named<QCheckBox>(form, "rbtnSelectLayer"); }
  // A canvas with one selected photo.
  void AddPhoto() {
    Part<TEditorForm>()->ResizeCanvas(200, 150, Color32(10, 20, 30));
    TBitmap32 photo(40, 30);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) photo.SetPixel(x, y, Color32(x * 5, y * 7, 90));
    const QString file = test::NewFolder("photo") + "/photo.png";
    ASSERT_TRUE(SavePicture(photo, file));
    ASSERT_TRUE(Part<TEditorForm>()->AddPhotoLayer(file));
    ASSERT_TRUE(Part<TEditorForm>()->IsImageLayerSelected());
  }
  // The next modal window tells its name and page, then is cancelled.
  void WatchDialog() {
    dialogs.script.dialogHandlers.push_back([this](QDialog* d) {
      if (auto* f = dynamic_cast<TFilterForm*>(d)) seen << QString("filter %1 %2").arg(int(f->Page())).arg(int(f->FilterKind()));
      if (auto* c = dynamic_cast<TCommonDlgForm*>(d)) seen << QString("common %1").arg(int(c->Page()));
      return int(QDialog::Rejected);
    });
  }

  TScopedDialogs dialogs;
  QPointer<TMainUIForm> form;
  FakeModeSelection view;
  QStringList seen;
};

}  // namespace

// Every command of the list reaches its feature: the filter actions their dialog page
// (kind), the output dialog commands their page, the others what they change.
TEST_F(MainCommands, EachActionReachesItsFeature) {
  AddPhoto();
  const struct {
    const char* action;
    QString expected;
  } dialogRows[] = {
      {"actFilterRGB", "filter 0 0"},        {"actFilterHSL", "filter 1 0"},       {"actFilterCMYK", "filter 2 0"},
      {"actFilterCBG", "filter 3 0"},        {"actFilterMosaic", "filter 4 0"},    {"actFilterNoise", "filter 5 0"},
      {"actFilterBlur", "filter 5 1"},       {"actFilterSplitBlur", "filter 5 2"}, {"actFilterPosterize", "filter 5 3"},
      {"actFilterSolarize", "filter 5 4"},   {"actFilterTwist", "filter 5 5"},     {"actFilterFishEye", "filter 5 6"},
      {"actFilterNoiseReducer", "filter 6 0"}, {"actFilterBBoshasy", "filter 7 0"}, {"actFilterEmboss", "filter 8 0"},
      {"actFilterChannelMix", "filter 9 0"}, {"actNewCanvas", "common 1"},       {"actMakeSlideAlbum", "common 3"},
      {"actPaypal", "common 8"},             {"actMakeMovie", "common 10"},
  };
  for (const auto& row : dialogRows) {
    SCOPED_TRACE(row.action);
    seen.clear();
    WatchDialog();
    form->ExecuteAction(row.action);
    EXPECT_EQ(seen, QStringList{row.expected});
  }
  seen.clear();
  WatchDialog();
  Named<QPushButton>(form, "btnPaypal")->click();
  EXPECT_EQ(seen, QStringList{"common 8"});
  EXPECT_TRUE(dialogs.script.Messages().isEmpty());

  const TBitmap32 before(Part<TEditorForm>()->SelectedImageLayer()->FOriginal);
  form->ExecuteAction("actAutoContrast");
  const TBitmap32& after = Part<TEditorForm>()->SelectedImageLayer()->FOriginal;
  EXPECT_NE(std::memcmp(after.Bits(), before.Bits(), 40 * 30 * 4), 0);

  form->ExecuteAction("actAddText");
  EXPECT_EQ(Doc().TextLayers().size(), 1u);
  form->ExecuteAction("actAddBalloonText");
  EXPECT_EQ(Doc().BalloonLayers().size(), 1u);

  // The painter action has no handler of its own.
  form->ExecuteAction("actPainter");
  EXPECT_EQ(Doc().EditMode(), TEditMode::Layers);

  // Red eye: the selection view's mode 4, on the photo.
  Part<TEditorForm>()->SelectLayer(Doc().ImageLayers()[0]);
  form->ExecuteAction("actRemoveRedeye");
  EXPECT_EQ(Doc().EditMode(), TEditMode::RedEye);
}

// Commands that need a photo say so and do nothing else; the canvas settings need a canvas.
TEST_F(MainCommands, PhotoCommandsWithoutAPhotoSaySelectAPhoto) {
  const char* const actions[] = {"actCurveImage", "actFilterRGB",    "actFilterNoise",     "actFilterEmboss",
                                 "actAutoContrast", "actAutoLevel",  "actFilterImageProc", "actRemoveRedeye",
                                 "actNewCanvas"};
  for (const char* action : actions) form->ExecuteAction(action);
  form->popSelectCutStyle(1);
  AreaBox()->click();
  const size_t count = std::size(actions) + 2;
  ASSERT_EQ(dialogs.script.shown.size(), count);
  for (const auto& shown : dialogs.script.shown) {
    EXPECT_EQ(shown.text, kSelectPhotoText);
    EXPECT_EQ(shown.icon, TMsgIcon::Error);
  }
  EXPECT_EQ(Doc().EditMode(), TEditMode::Layers);
  EXPECT_TRUE(view.presets.empty());
  // A refused tick leaves the box unticked, so the next click does not act inverted.
  EXPECT_FALSE(AreaBox()->isChecked());
}

// The area box ticks into area mode and out again, and shows the mode whatever changed
// it: a photo picked in the basket, a tab, a command that leaves area mode.
TEST_F(MainCommands, AreaBoxAlwaysShowsAreaMode) {
  AddPhoto();
  AreaBox()->click();
  EXPECT_EQ(Doc().EditMode(), TEditMode::Area);
  EXPECT_TRUE(AreaBox()->isChecked());
  AreaBox()->click();
  EXPECT_EQ(Doc().EditMode(), TEditMode::Layers);
  EXPECT_FALSE(AreaBox()->isChecked());

  AreaBox()->click();
  Part<TEditorForm>()->LeaveSelectionMode();  // what the basket does before it shows another photo
  EXPECT_FALSE(AreaBox()->isChecked());
  EXPECT_EQ(view.resets, QStringList{"0 0"});  // and the selection view lets go of the photo
  view.resets.clear();

  AreaBox()->click();
  form->ExecuteAction("actAutoLevel");  // the corrections work on the whole photo
  EXPECT_EQ(Doc().EditMode(), TEditMode::Layers);
  EXPECT_FALSE(AreaBox()->isChecked());

  // Free crop is left before area mode starts.
  view.mode = 2;
  AreaBox()->click();
  EXPECT_EQ(view.resets, QStringList{"0 0"});
  EXPECT_EQ(Doc().EditMode(), TEditMode::Area);
  // The album and movie commands leave area mode first.
  view.mode = 1;
  form->ExecuteAction("actMakeMovie");
  EXPECT_EQ(Doc().EditMode(), TEditMode::Layers);
  EXPECT_FALSE(AreaBox()->isChecked());
}

// Crop presets apply every time but switch the mode once; the radio tick follows the
// six crop items and the first five shapes, not the lasso, polygon or star.
TEST_F(MainCommands, CropAndShapeMenus) {
  AddPhoto();
  QSignalSpy modes(&Doc(), &TCanvasDocument::EditModeChanged);
  Named<QAction>(form, "N2")->trigger();
  Named<QAction>(form, "N2")->trigger();
  EXPECT_EQ(view.presets, (std::vector<int>{0, 0}));
  EXPECT_EQ(modes.count(), 1);
  EXPECT_EQ(Doc().EditMode(), TEditMode::CropPreset);
  EXPECT_EQ(Named<QPushButton>(form, "btnCutMenu")->text(), "자르기 - 증  명");
  EXPECT_TRUE(Named<QAction>(form, "N2")->isChecked());
  EXPECT_FALSE(Named<QAction>(form, "mnuFreeSelect")->isChecked());
  EXPECT_FALSE(Named<QAction>(form, "N6")->isVisible());

  Named<QAction>(form, "N32")->trigger();  // the lasso: no window in this build, and no tick
  EXPECT_TRUE(Named<QAction>(form, "N2")->isChecked());
  EXPECT_EQ(Named<QPushButton>(form, "btnCutMenu")->text(), "자르기 - 증  명");

  Named<QAction>(form, "mnuFreeSelect")->trigger();
  EXPECT_EQ(Doc().EditMode(), TEditMode::FreeCrop);
  EXPECT_EQ(Named<QPushButton>(form, "btnCutMenu")->text(), "자르기 - 자  유");

  const QList<QAction*> shapes = Named<QMenu>(form, "popSelectStyle")->actions();
  ASSERT_EQ(shapes.size(), 7);
  EXPECT_TRUE(shapes[0]->isChecked());
  shapes[2]->trigger();
  shapes[5]->trigger();
  shapes[6]->trigger();
  EXPECT_EQ(view.shapes, (std::vector<int>{2, 5, 6}));
  EXPECT_TRUE(shapes[2]->isChecked());
  EXPECT_FALSE(shapes[5]->isChecked());
  EXPECT_FALSE(shapes[6]->isChecked());
}

// The effects menu lists the items in order with their tags, the hidden one hidden, and
// an item runs its effect; the shape menu opens at its own button.
TEST_F(MainCommands, EffectsMenuAndPopupPlaces) {
  QStringList captions;
  for (QAction* a : Named<QMenu>(form, "popFilterEx")->actions())
    if (!a->isSeparator()) captions << a->text() + (a->isVisible() ? "" : "*");
  EXPECT_EQ(captions.size(), 22);
  EXPECT_EQ(captions[3], "황갈색");
  EXPECT_EQ(captions[12], "흑백분배*");
  EXPECT_EQ(captions.last(), "퍼즐 Move 효과");

  AddPhoto();
  const TBitmap32 before(Part<TEditorForm>()->SelectedImageLayer()->FOriginal);
  for (QAction* a : Named<QMenu>(form, "popFilterEx")->actions())
    if (a->text() == "반전") a->trigger();
  EXPECT_EQ(Part<TEditorForm>()->SelectedImageLayer()->FOriginal.Pixel(1, 1) & 0xFFFFFF, ~before.Pixel(1, 1) & 0xFFFFFF);

  Named<QTabWidget>(form, "pctrlEdit")->setCurrentWidget(Named<QWidget>(form, "tshtFilter"));
  QCoreApplication::processEvents();
  QPushButton* shapeButton = Named<QPushButton>(form, "btnSelectStyle");
  const QPoint at = form->PopupPoint(shapeButton, Named<QWidget>(form, "tshtFilter"));
  EXPECT_EQ(at, shapeButton->mapToGlobal(QPoint(shapeButton->width(), 0)));
  form->ExecuteAction("actSelectStyle");
  EXPECT_TRUE(Named<QMenu>(form, "popSelectStyle")->isVisible());
  Named<QMenu>(form, "popSelectStyle")->hide();
}

// The painter starts with a white pen, sizes of 1, a yellow line and a green fill;
// its controls set the painter, tabs switch the mode and each sub-page keeps its tool.
TEST_F(MainCommands, PainterTab) {
  AddPhoto();
  EXPECT_EQ(Doc().Painter().PenColor, clWhite);
  EXPECT_EQ(Doc().Painter().PenWidth, 1);
  EXPECT_EQ(Doc().Painter().EraserWidth, 1);
  EXPECT_EQ(Doc().Painter().ShapePenWidth, 1);
  EXPECT_EQ(Doc().Painter().ShapePenColor, clYellow);
  EXPECT_EQ(Doc().Painter().ShapeBrushColor, clGreen);
  EXPECT_EQ(Doc().Painter().BrushStyle, TBrushStyle::None);
  EXPECT_FALSE(Named<QPushButton>(form, "btnLine")->isEnabled());
  EXPECT_FALSE(Named<QPushButton>(form, "btnBrushStyle0")->isEnabled());

  Named<QPushButton>(form, "btnPainterPenSize3")->click();
  EXPECT_EQ(Doc().Painter().PenWidth, 6);
  EXPECT_EQ(Named<QLabel>(form, "lblPainterInfo")->text(), "6px");
  Named<QPushButton>(form, "btnEraserPenSize7")->click();
  EXPECT_EQ(Doc().Painter().EraserWidth, 14);
  EXPECT_EQ(Doc().PaintTool(), TPaintTool::Eraser);
  Named<QScrollBar>(form, "sbarPainterPenSize")->setValue(9);
  EXPECT_EQ(Doc().PaintTool(), TPaintTool::Pen);
  Named<QPushButton>(form, "btnShapePenSize1")->click();
  EXPECT_EQ(Doc().Painter().ShapePenWidth, 2);
  EXPECT_EQ(Named<QLabel>(form, "lblShapeInfo")->text(), "2px");

  Named<QPushButton>(form, "btnBrushStyle6")->click();
  EXPECT_EQ(Doc().Painter().BrushStyle, TBrushStyle::Cross);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(Named<QPushButton>(form, QString("btnBrushStyle%1").arg(i))->isEnabled(), i != 6) << i;

  for (const char* name : {"cbtnPenColor", "cbtnShapePenColor", "cbtnShapeBrushColor"}) {
    TColorButton* b = Named<TColorButton>(form, name);
    b->SetColor(clFuchsia);
    EXPECT_EQ(b->Color(), 0xFF00FE);
  }
  EXPECT_EQ(Doc().Painter().PenColor, 0xFF00FE);
  EXPECT_EQ(Doc().Painter().ShapeBrushColor, 0xFF00FE);

  // Tabs: the painter tab is mode 5 with the shape preview on the shape page only.
  Named<QTabWidget>(form, "pctrlEdit")->setCurrentWidget(Named<QWidget>(form, "tshtPainter"));
  EXPECT_EQ(Doc().EditMode(), TEditMode::Painter);
  EXPECT_FALSE(Doc().ShapeLayer()->Visible());
  Named<QTabWidget>(form, "pctrlPainter")->setCurrentIndex(1);
  EXPECT_TRUE(Doc().ShapeLayer()->Visible());
  EXPECT_EQ(Doc().PaintTool(), TPaintTool::Line);  // the line until another shape is chosen
  Named<QPushButton>(form, "btnEllipse")->click();
  EXPECT_EQ(Doc().PaintTool(), TPaintTool::Ellipse);
  EXPECT_FALSE(Named<QPushButton>(form, "btnEllipse")->isEnabled());
  EXPECT_TRUE(Named<QPushButton>(form, "btnLine")->isEnabled());
  Named<QTabWidget>(form, "pctrlPainter")->setCurrentIndex(0);
  EXPECT_EQ(Doc().PaintTool(), TPaintTool::Pen);
  EXPECT_FALSE(Doc().ShapeLayer()->Visible());
  Named<QTabWidget>(form, "pctrlPainter")->setCurrentIndex(1);
  EXPECT_EQ(Doc().PaintTool(), TPaintTool::Ellipse);

  Named<QTabWidget>(form, "pctrlEdit")->setCurrentWidget(Named<QWidget>(form, "tshtFilter"));
  EXPECT_EQ(Doc().EditMode(), TEditMode::Layers);
}

// The help page lies in share/zant/help beside the program's bin/ folder, and the movie
// maker beside the program; a missing one is said. The page opens in the desktop's
// browser; the movie maker is started as a program of its own with no arguments.
TEST_F(MainCommands, HelpAndMovieMaker) {
  const QString folder = QCoreApplication::applicationDirPath();
  QFile::remove(folder + "/ZantMakeMovie");
  form->ExecuteAction("actHelpFile");  // this test run's program folder has no help beside it
  form->ExecuteAction("actSwf");
  ASSERT_EQ(dialogs.script.Messages().size(), 2);
  EXPECT_EQ(dialogs.script.Messages()[0], "도움말 파일이 없습니다.");
  EXPECT_TRUE(dialogs.script.Messages()[1].contains("ZantMakeMovie"));

  // Started from the build, the editor finds the page the build wrote.
  const QByteArray testProgramFolder = qgetenv("ZANT_PROGRAM_DIR");
  qputenv("ZANT_PROGRAM_DIR", ZANT_BUILD_BIN_DIR);
  dialogs.script.shown.clear();
  form->ExecuteAction("actHelpFile");
  qputenv("ZANT_PROGRAM_DIR", testProgramFolder);
  ASSERT_EQ(dialogs.script.shown.size(), 1u);
  EXPECT_EQ(dialogs.script.shown[0].kind, "shell");
  EXPECT_EQ(QFileInfo(dialogs.script.shown[0].text).canonicalFilePath(),
            QFileInfo(QStringLiteral(ZANT_BUILD_SHARE_DIR "/zant/help/help.html")).canonicalFilePath());
  EXPECT_TRUE(QFileInfo(dialogs.script.shown[0].text).isFile());
  // A desktop without a browser is said, with the page to open by hand.
  qputenv("ZANT_PROGRAM_DIR", ZANT_BUILD_BIN_DIR);
  dialogs.script.shellResult = false;
  form->ExecuteAction("actHelpFile");
  dialogs.script.shellResult = true;
  qputenv("ZANT_PROGRAM_DIR", testProgramFolder);
  ASSERT_EQ(dialogs.script.Messages().size(), 1);
  EXPECT_TRUE(dialogs.script.Messages()[0].endsWith("/zant/help/help.html"));
  dialogs.script.shown.clear();

  QFile maker(folder + "/ZantMakeMovie");
  ASSERT_TRUE(maker.open(QIODevice::WriteOnly));
  maker.write("#!/bin/sh\n");
  maker.close();
  maker.setPermissions(maker.permissions() | QFileDevice::ExeOwner);
  dialogs.script.shown.clear();
  form->ExecuteAction("actSwf");
  ASSERT_EQ(dialogs.script.shown.size(), 1u);
  EXPECT_EQ(dialogs.script.shown[0].kind, "start");
  EXPECT_EQ(dialogs.script.shown[0].caption, folder + "/ZantMakeMovie");
  EXPECT_EQ(dialogs.script.shown[0].text, "");

  dialogs.script.shown.clear();
  dialogs.script.shellResult = false;  // the program would not start
  form->ExecuteAction("actSwf");
  EXPECT_EQ(dialogs.script.Messages(), QStringList{"동영상 제작 프로그램을 실행하지 못했습니다."});
  QFile::remove(folder + "/ZantMakeMovie");
}

// The canvas page shows the canvas as it is (its colour as the settings keep colours)
// and OK makes the new canvas from what the page holds.
TEST_F(MainCommands, CanvasSettingsShowAndApplyTheCanvas) {
  AddPhoto();
  QString shownSize;
  TColor shownColour = 0;
  dialogs.script.dialogHandlers.push_back([&](QDialog* d) {
    auto* page = dynamic_cast<TCommonDlgForm*>(d);
    if (!page) return int(QDialog::Rejected);
    shownSize = Ctl<QLineEdit>(*page, "edtNewWidth")->text() + "x" + Ctl<QLineEdit>(*page, "edtNewHeight")->text();
    shownColour = Ctl<TColorButton>(*page, "cbtnCanvasColor")->Color();
    Ctl<QLineEdit>(*page, "edtNewWidth")->setText("320");
    Ctl<QLineEdit>(*page, "edtNewHeight")->setText("240");
    Ctl<TColorButton>(*page, "cbtnCanvasColor")->SetColor(0x0000FF);  // red, as $00BBGGRR
    Ctl<QCheckBox>(*page, "chkUseGradient")->setChecked(false);
    return int(QDialog::Accepted);
  });
  form->ExecuteAction("actNewCanvas");
  EXPECT_EQ(shownSize, "200x150");
  EXPECT_EQ(shownColour, 0x1E140A);  // the canvas's (10, 20, 30)
  EXPECT_EQ(Doc().Canvas().Width(), 320);
  EXPECT_EQ(Doc().Canvas().Height(), 240);
  EXPECT_EQ(Doc().Canvas().Pixel(5, 5), Color32(255, 0, 0));
}

// The commands whose windows are built elsewhere reach their entry with the photo or
// the canvas, and take the result back as the window answers.
TEST_F(MainCommands, WindowCommandsReachTheirEntries) {
  AddPhoto();
  TImageLayer* photo = Part<TEditorForm>()->SelectedImageLayer();
  const TBitmap32 before(photo->FOriginal);
  QStringList reached;
  TEditorWindows& w = form->Windows();
  // Curves edits live; Cancel puts the photo back as it was before the dialog.
  w.Curves = [&](TImageLayer& layer, const TBitmap32& source, TBitmap32&) {
    reached << QString("curves %1").arg(source.Width());
    layer.FOriginal.Clear(clWhite32);
    layer.ApplyEdits();
    return false;
  };
  w.Warping = [&](TBitmap32& picture) {
    reached << "warping";
    picture.Clear(clBlack32);
    return true;
  };
  // The outline window picks a mask picture that can be read: one that cannot is said.
  const QString heart = test::NewFolder("masks") + "/heart.png";
  ASSERT_TRUE(SavePicture(TBitmap32(8, 8), heart));
  w.Outline = [&](const TBitmap32& preview, TOutlineStyle& style, uint8_t& param, QString& mask) {
    reached << QString("outline %1 %2").arg(preview.Width()).arg(int(style));
    style = TOutlineStyle::MaskFile;
    param = 0;
    mask = heart;
    return true;
  };
  w.Print = [&](const TBitmap32& canvas) { reached << QString("print %1x%2").arg(canvas.Width()).arg(canvas.Height()); };
  w.Webcam = [&] { reached << "webcam"; };
  w.Capture = [&] { reached << QString("capture %1").arg(form->isMinimized()); };

  form->ExecuteAction("actCurveImage");
  EXPECT_EQ(std::memcmp(photo->FOriginal.Bits(), before.Bits(), 40 * 30 * 4), 0);
  form->ExecuteAction("actFilterImageProc");
  EXPECT_EQ(photo->FOutlineStyle, TOutlineStyle::MaskFile);
  EXPECT_EQ(photo->FMaskFile, heart);
  form->ExecuteAction("actFilterWarping");
  EXPECT_EQ(photo->FOriginal.Pixel(3, 3), clBlack32);
  form->ExecuteAction("actPrintFile");
  form->ExecuteAction("actPccam");
  form->ExecuteAction("actCapture");
  EXPECT_FALSE(form->isMinimized());
  EXPECT_EQ(reached, (QStringList{"curves 40", "outline 40 0", "warping", "print 200x150", "webcam", "capture 1"}));
  EXPECT_TRUE(dialogs.script.Messages().isEmpty());
  // A mask picture gone since is said, and the photo claims no outline it does not show.
  ASSERT_TRUE(QFile::remove(heart));
  form->ExecuteAction("actFilterImageProc");
  EXPECT_EQ(photo->FOutlineStyle, TOutlineStyle::None);
  EXPECT_TRUE(photo->FMaskFile.isEmpty());
  EXPECT_EQ(dialogs.script.Messages(),
            QStringList{"마스크 그림을 읽지 못해 사진에 외곽 모양을 주지 못했습니다.\nheart.png: 파일이 없습니다"});
  dialogs.script.shown.clear();
  w = TEditorWindows{};

  // Without their windows the commands change nothing and say why, each once.
  const TBitmap32 kept(photo->FOriginal);
  for (const char* action : {"actCurveImage", "actFilterWarping", "actFilterImageProc", "actPrintFile", "actPccam",
                             "actCapture"})
    form->ExecuteAction(action);
  const QString missing = "이 기능의 창을 열 수 없습니다. 프로그램을 다시 설치해 주십시오.";
  EXPECT_EQ(dialogs.script.Messages(), QStringList(6, missing));
  for (const auto& shown : dialogs.script.shown) EXPECT_EQ(shown.icon, TMsgIcon::Error);
  EXPECT_EQ(std::memcmp(photo->FOriginal.Bits(), kept.Bits(), 40 * 30 * 4), 0);
  EXPECT_FALSE(form->isMinimized());
}

// A filter or red eye chosen during free crop first leaves the crop, with the selection
// view's picture emptied, then works on the photo.
TEST_F(MainCommands, FiltersLeaveFreeCropFirst) {
  AddPhoto();
  Named<QAction>(form, "mnuFreeSelect")->trigger();
  ASSERT_EQ(Doc().EditMode(), TEditMode::FreeCrop);
  view.mode = 2;
  WatchDialog();
  form->ExecuteAction("actFilterHSL");
  EXPECT_EQ(view.resets, QStringList{"0 0"});
  EXPECT_EQ(Doc().EditMode(), TEditMode::Layers);
  EXPECT_EQ(seen, QStringList{"filter 1 0"});
  // In a crop preset (mode 3) nothing is reset.
  Named<QAction>(form, "N3")->trigger();
  view.mode = 3;
  form->ExecuteAction("actFilterMosaic");
  EXPECT_EQ(view.resets.size(), 1);
  EXPECT_EQ(Doc().EditMode(), TEditMode::CropPreset);
}
