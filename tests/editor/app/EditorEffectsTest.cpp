#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QSlider>
#include <cstring>
#include <functional>

#include "Dialogs.h"
#include "EditorShared.h"
#include "EditorWindows.h"
#include "PictureFile.h"
#include "EditorWithPhoto.h"
#include "ZantTestSupport.h"
#include "frmBasket.h"
#include "editor/app/frmEditor.h"
#include "uBasketItem.h"
#include "frmFilter.h"
#include "GimpCurvesDlg.h"
#include "frmWarping.h"
#include "LargeMemory.h"
#include "LargeMemoryLimit.h"
#include "SplitRows.h"
#include "NamedControl.h"
#include "uCanvasDocument.h"
#include "uColorAdjust.h"
#include "uFiles.h"
#include "uPhotoLayer.h"
#include "PixelCompare.h"

using namespace zant;
using namespace zant::editor;

namespace {

const QString kSelectPhoto = "사진을 선택해 주세요.";

using test::SamePixels;

// A selection view with a fixed area, remembering what came back.
class FakeAreaSelection : public TSelectionView {
 public:
  TEditMode SelectMode() const override { return TEditMode(mode); }
  void ResetSelection(bool, double) override { ++resets; }
  void GetAreaBitmap(TBitmap32& out) override { out.Assign(area); }
  void PutAreaBitmap(const TBitmap32& in) override {
    put.Assign(in);
    ++puts;
  }
  void SetCropPreset(TCropPresetKind preset) override { presets.push_back(int(preset)); }
  void SetSelectShape(TSelectShape shape) override { shapes.push_back(int(shape)); }
  int mode = 1;
  int resets = 0;
  int puts = 0;
  TBitmap32 area;
  TBitmap32 put;
  std::vector<int> presets, shapes;
};

class EditorEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new TEditorForm;
    ASSERT_NO_FATAL_FAILURE(test_support::PutGradientPhoto(*form));
    ASSERT_TRUE(Photo());
    before.Assign(Photo()->FOriginal);
    // Every routine records its call and marks the picture, so a write-back shows.
    auto mark = [](TBitmap32& b) { b.SetPixel(0, 0, Color32(1, 2, 3)); };
    TEffectRoutines& e = form->EffectRoutines();
    e.AdjustRGB = [=, this](TBitmap32& b, int r, int g, int bl) { calls << QString("RGB %1 %2 %3").arg(r).arg(g).arg(bl); mark(b); };
    e.AdjustHSL = [=, this](TBitmap32& b, int h, int s, int l) { calls << QString("HSL %1 %2 %3").arg(h).arg(s).arg(l); mark(b); };
    e.AdjustCMYK = [=, this](TBitmap32& b, int c, int m, int k, int y) {
      calls << QString("CMYK %1 %2 %3 %4").arg(c).arg(m).arg(k).arg(y);
      mark(b);
    };
    e.AdjustContrast = [=, this](TBitmap32& b, double v) { calls << QString("contrast %1").arg(v); mark(b); };
    e.AdjustBrightness = [=, this](TBitmap32&, double v) { calls << QString("brightness %1").arg(v); };
    e.AdjustGamma = [=, this](TBitmap32&, double v) { calls << QString("gamma %1").arg(v); };
    e.Mosaic = [=, this](TBitmap32& b, int v) { calls << QString("mosaic %1").arg(v); mark(b); };
    e.Filter = [=, this](TBitmap32& b, TFilterKind k, int v) { calls << QString("filter %1 %2").arg(int(k)).arg(v); mark(b); };
    e.ReduceNoise = [=, this](const TBitmap32& src, TBitmap32& dst, int r, int t) {
      calls << QString("noise %1 %2 %3").arg(r).arg(t).arg(&src == &dst ? "same" : "apart");
      mark(dst);
    };
    e.BBoshasy = [=, this](TBitmap32& b, int v, int k) { calls << QString("bboshasy %1 %2").arg(v).arg(k); mark(b); };
  }
  void TearDown() override {
    delete form;
  }
  TImageLayer* Photo() { return form->SelectedImageLayer(); }
  // The next dialog gets its sliders set, tells its page and kind, and ends with result.
  void AnswerDialog(const std::function<void(TFilterForm&)>& set, int result) {
    dialogs.script.dialogHandlers.push_back([=, this](QDialog* d) {
      auto* f = dynamic_cast<TFilterForm*>(d);
      if (!f) return int(QDialog::Rejected);
      shownPage = int(f->Page());
      shownKind = int(f->FilterKind());
      set(*f);
      return result;
    });
  }

  TScopedDialogs dialogs;
  TEditorForm* form = nullptr;
  TBitmap32 before;
  QStringList calls;
  int shownPage = -1;
  int shownKind = -1;
};

struct DialogRow {
  const char* name;
  std::function<void(TEditorForm&)> command;
  int page;
  int kind;
  std::function<void(TFilterForm&)> set;
  QStringList expected;
};

std::vector<DialogRow> DialogRows() {
  auto filter = [](int kind, const QString& value) {
    return DialogRow{"filter", [kind](TEditorForm& f) { f.FilterEffect(TFilterKind(kind)); }, 5, kind,
                     [](TFilterForm& d) { test::Named<QSlider>(&d, "tbarFilterEtc")->setValue(7); },
                     {QString("filter %1 %2").arg(kind).arg(value)}};
  };
  std::vector<DialogRow> rows = {
      {"rgb", [](TEditorForm& f) { f.AdjustRGBDialog(); }, 0, 0,
       [](TFilterForm& d) {
         test::Named<QSlider>(&d, "tbarRed")->setValue(10);
         test::Named<QSlider>(&d, "tbarGreen")->setValue(20);
         test::Named<QSlider>(&d, "tbarBlue")->setValue(30);
       },
       {"RGB 10 20 30"}},
      {"hsl", [](TEditorForm& f) { f.AdjustHSLDialog(); }, 1, 0,
       [](TFilterForm& d) {
         test::Named<QSlider>(&d, "tbarHue")->setValue(5);
         test::Named<QSlider>(&d, "tbarSaturation")->setValue(6);
         test::Named<QSlider>(&d, "tbarLightness")->setValue(7);
       },
       {"HSL 5 6 7"}},
      // Cyan, magenta, black, yellow: the order the CMYK routine takes them in.
      {"cmyk", [](TEditorForm& f) { f.AdjustCMYKDialog(); }, 2, 0,
       [](TFilterForm& d) {
         test::Named<QSlider>(&d, "tbarCyan")->setValue(11);
         test::Named<QSlider>(&d, "tbarMagenta")->setValue(22);
         test::Named<QSlider>(&d, "tbarYellow")->setValue(44);
         test::Named<QSlider>(&d, "tbarBlack")->setValue(33);
       },
       {"CMYK 11 22 33 44"}},
      {"cbg", [](TEditorForm& f) { f.AdjustCBGDialog(); }, 3, 0,
       [](TFilterForm& d) {
         test::Named<QSlider>(&d, "tbarContrast")->setValue(25);
         test::Named<QSlider>(&d, "tbarBrightness")->setValue(-50);
         test::Named<QSlider>(&d, "tbarGamma")->setValue(200);
       },
       {"contrast 0.25", "brightness -0.5", "gamma 2"}},
      {"mosaic", [](TEditorForm& f) { f.MosaicDialog(); }, 4, 0, [](TFilterForm& d) { test::Named<QSlider>(&d, "tbarMosaic")->setValue(9); },
       {"mosaic 9"}},
      {"noise reducer", [](TEditorForm& f) { f.NoiseReducerDialog(); }, 6, 0,
       [](TFilterForm& d) {
         test::Named<QSlider>(&d, "tbarRadius")->setValue(3);
         test::Named<QSlider>(&d, "tbarThreshold")->setValue(12);
       },
       {"noise 3 12 same"}},
      {"bboshasy", [](TEditorForm& f) { f.BBoshasyDialog(); }, 7, 0, [](TFilterForm& d) { test::Named<QSlider>(&d, "tbarBBoshasy")->setValue(77); },
       {"bboshasy 77 0"}},
  };
  // Solarize and twist take the slider's distance from 255.
  for (int kind : {0, 1, 2, 3, 6}) rows.push_back(filter(kind, "7"));
  for (int kind : {4, 5}) rows.push_back(filter(kind, "248"));
  return rows;
}

}  // namespace

// Each dialog row opens its page (and kind), passes the dialog's values to its routine
// in the routine's order, and writes the result back into the photo.
TEST_F(EditorEffects, DialogRowsCallTheirRoutineWithTheDialogsValues) {
  for (const DialogRow& row : DialogRows()) {
    SCOPED_TRACE(row.name + std::to_string(row.kind));
    calls.clear();
    Photo()->FOriginal.Assign(before);
    AnswerDialog(row.set, QDialog::Accepted);
    row.command(*form);
    EXPECT_EQ(shownPage, row.page);
    if (row.page == 5) {
      EXPECT_EQ(shownKind, row.kind);
    }
    EXPECT_EQ(calls, row.expected);
    EXPECT_EQ(Photo()->FOriginal.Pixel(0, 0), Color32(1, 2, 3));
  }
}

// The dialog opens over the middle of the main window, as the message boxes do, whatever
// the window's place and size and whichever page (each page sizes the dialog anew).
TEST_F(EditorEffects, DialogOpensOverTheMiddleOfTheMainWindow) {
  QWidget main;
  form->setParent(&main);
  const QRect places[] = {{0, 0, 800, 600}, {40, 30, 700, 520}, {260, 180, 520, 400}};
  const std::pair<const char*, std::function<void(TEditorForm&)>> pages[] = {
      {"rgb", [](TEditorForm& f) { f.AdjustRGBDialog(); }},
      {"mosaic", [](TEditorForm& f) { f.MosaicDialog(); }},
      {"mix", [](TEditorForm& f) { f.ChannelMixDialog(); }}};
  for (const QRect& place : places) {
    main.setGeometry(place);
    main.show();
    QCoreApplication::processEvents();
    for (const auto& [name, open] : pages) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(place.x()) + "," + std::to_string(place.y()));
      QRect shown;
      dialogs.script.dialogHandlers.push_back([&](QDialog* d) {
        d->show();
        QCoreApplication::processEvents();
        shown = d->frameGeometry();
        d->hide();
        return int(QDialog::Rejected);
      });
      open(*form);
      EXPECT_FALSE(shown.isEmpty());
      EXPECT_NEAR(shown.center().x(), main.frameGeometry().center().x(), 1);
      EXPECT_NEAR(shown.center().y(), main.frameGeometry().center().y(), 1);
    }
  }
  main.hide();
  form->setParent(nullptr);
}

// Cancel leaves the photo byte for byte as it was and calls no routine, the dialog's own
// emboss and channel mix included.
TEST_F(EditorEffects, CancelLeavesThePhotoUntouched) {
  std::vector<DialogRow> rows = DialogRows();
  rows.push_back({"emboss", [](TEditorForm& f) { f.EmbossDialog(); }, 8, 0, [](TFilterForm&) {}, {}});
  rows.push_back({"mix", [](TEditorForm& f) { f.ChannelMixDialog(); }, 9, 0, [](TFilterForm&) {}, {}});
  for (const DialogRow& row : rows) {
    SCOPED_TRACE(row.name);
    calls.clear();
    AnswerDialog(row.set, QDialog::Rejected);
    row.command(*form);
    EXPECT_EQ(shownPage, row.page);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(SamePixels(Photo()->FOriginal, before));
  }
}

// In area mode an effect works on the chosen area and hands it back to the selection
// view; the photo itself is left to the view. An area under 10 pixels is refused with a
// reason before any dialog opens, instead of doing nothing after OK.
TEST_F(EditorEffects, AreaModeWorksOnTheAreaOnly) {
  FakeAreaSelection view;
  form->SetSelectionView(&view);
  view.area = TBitmap32(20, 12);
  view.area.Clear(Color32(9, 9, 9));
  ASSERT_TRUE(form->Document().SetEditMode(TEditMode::Area));
  AnswerDialog([](TFilterForm& d) { test::Named<QSlider>(&d, "tbarRed")->setValue(10); }, QDialog::Accepted);
  form->AdjustRGBDialog();
  EXPECT_EQ(calls, QStringList{"RGB 10 0 0"});
  ASSERT_EQ(view.puts, 1);
  EXPECT_EQ(view.put.Width(), 20);
  EXPECT_EQ(view.put.Pixel(0, 0), Color32(1, 2, 3));
  EXPECT_EQ(view.put.Pixel(5, 5), Color32(9, 9, 9));
  EXPECT_TRUE(SamePixels(Photo()->FOriginal, before));

  // The effects menu too.
  form->ApplyQuickEffect(TPhotoEffect::Invert);
  EXPECT_EQ(view.puts, 2);
  EXPECT_EQ(view.put.Pixel(5, 5), Color32(255 - 9, 255 - 9, 255 - 9));
  EXPECT_TRUE(SamePixels(Photo()->FOriginal, before));

  for (TBitmap32 small : {TBitmap32(9, 40), TBitmap32(40, 9), TBitmap32()}) {
    view.area.Assign(small);
    dialogs.script.shown.clear();
    form->MosaicDialog();
    ASSERT_EQ(dialogs.script.shown.size(), 1u);
    EXPECT_EQ(dialogs.script.shown[0].kind, "message");
    EXPECT_TRUE(dialogs.script.shown[0].text.contains("10 픽셀"));
  }
  EXPECT_EQ(view.puts, 2);
}

// An effect that runs out of memory on the threads it splits the rows over leaves the
// photo as it was and says so once; the editor goes on.
TEST_F(EditorEffects, AnEffectThatRunsOutOfMemoryLeavesThePhotoAndSaysSoOnce) {
  TEffectRoutines& e = form->EffectRoutines();
  // Every stripe takes scratch memory of a photo's size, beyond the limit below.
  const auto scratchInStripes = [](TBitmap32& b, TFilterKind, int) {
    SplitRows(b.Height(), 1 << 20, [](int32_t, int32_t) {
      void* scratch = AllocateLarge(size_t(8) << 20);
      FreeLarge(scratch, size_t(8) << 20);
    });
    b.SetPixel(0, 0, Color32(1, 2, 3));
  };
  e.Filter = scratchInStripes;
  AnswerDialog([](TFilterForm&) {}, QDialog::Accepted);
  SetLargeBlockLimit(size_t(1) << 20);  // the work picture's copy takes 4800 bytes
  form->FilterEffect(TFilterKind::Twist);
  SetLargeBlockLimit(0);
  EXPECT_TRUE(SamePixels(Photo()->FOriginal, before));
  QStringList told;
  for (const auto& shown : dialogs.script.shown)
    if (shown.kind == "message") {
      told << shown.text;
      EXPECT_EQ(shown.icon, TMsgIcon::Error);
    }
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told[0].startsWith("메모리가 부족하여")) << told[0].toStdString();
  // With the memory back the same effect is written into the photo.
  AnswerDialog([](TFilterForm&) {}, QDialog::Accepted);
  form->FilterEffect(TFilterKind::Twist);
  EXPECT_EQ(Photo()->FOriginal.Pixel(0, 0), Color32(1, 2, 3));
}

// Every command on the photo that finds no memory for its copies leaves the photo as it
// was and says so once, in words a user reads; the editor goes on.
TEST_F(EditorEffects, CommandsThatRunOutOfMemoryLeaveThePhotoAndSaySo) {
  InstallCurvesWindow(form->Windows());
  InstallWarpingWindow(form->Windows());
  const struct {
    const char* name;
    std::function<void()> command;
  } rows[] = {
      {"curves", [&] { form->actCurveImageExecute(); }},
      {"warping", [&] { form->WarpSelectedPhoto(); }},
      {"quick effect", [&] { form->ApplyQuickEffect(TPhotoEffect::Sepia); }},
  };
  for (const auto& row : rows) {
    dialogs.script.shown.clear();
    SetLargeBlockLimit(4000);  // every copy of the photo (4800 bytes) is refused
    row.command();
    SetLargeBlockLimit(0);
    EXPECT_TRUE(SamePixels(Photo()->FOriginal, before)) << row.name;
    ASSERT_EQ(dialogs.script.shown.size(), 1u) << row.name;
    EXPECT_EQ(dialogs.script.shown[0].icon, TMsgIcon::Error) << row.name;
    const QString told = dialogs.script.shown[0].text;
    EXPECT_TRUE(told.startsWith("메모리가 부족하여")) << row.name << ": " << told.toStdString();
    EXPECT_FALSE(told.contains("std::")) << row.name;
  }
}

// Without a selected photo every command that needs one says so and opens nothing.
TEST_F(EditorEffects, CommandsWithoutAPhotoSaySelectAPhoto) {
  form->SelectLayer(nullptr);
  const std::vector<std::function<void()>> commands = {
      [&] { form->AdjustRGBDialog(); },     [&] { form->AdjustHSLDialog(); },   [&] { form->AdjustCMYKDialog(); },
      [&] { form->AdjustCBGDialog(); },     [&] { form->MosaicDialog(); },      [&] { form->FilterEffect(TFilterKind::Posterize); },
      [&] { form->NoiseReducerDialog(); },  [&] { form->BBoshasyDialog(); },    [&] { form->EmbossDialog(); },
      [&] { form->ChannelMixDialog(); },    [&] { form->AutoAdjust(0); },       [&] { form->ApplyQuickEffect(TPhotoEffect::Puzzle); },
      [&] { form->ApplyQuickEffect(TPhotoEffect::Sepia); },   [&] { form->OutlineDialog(); }};
  for (const auto& command : commands) command();
  ASSERT_EQ(dialogs.script.shown.size(), commands.size());
  for (const auto& shown : dialogs.script.shown) {
    EXPECT_EQ(shown.kind, "message");
    EXPECT_EQ(shown.text, kSelectPhoto);
    EXPECT_EQ(shown.icon, TMsgIcon::Error);
  }
}

// The puzzles ask for their row count: out of range is refused with the range, anything
// that is not a whole number or a cancelled box ends silently, the ends of the range work.
TEST_F(EditorEffects, PuzzleRowCountsAreCheckedAgainstTheirRange) {
  struct Case {
    TPhotoEffect tag;
    bool confirmed;
    QString text;
    QString message;  // empty: none
    bool applied;
  };
  const Case cases[] = {
      {TPhotoEffect::Puzzle, true, "1", "입력 범위(2~30)를 초과하였습니다.", false},
      {TPhotoEffect::Puzzle, true, "31", "입력 범위(2~30)를 초과하였습니다.", false},
      {TPhotoEffect::Puzzle, true, "abc", "", false},
      {TPhotoEffect::Puzzle, true, "-1", "", false},
      {TPhotoEffect::Puzzle, false, "5", "", false},
      {TPhotoEffect::Puzzle, true, "2", "", true},
      {TPhotoEffect::PuzzleMove, true, "101", "입력 범위(2~100)를 초과하였습니다.", false},
      {TPhotoEffect::PuzzleMove, true, "100", "", true},
  };
  // Large enough for a hundred rows of tiles.
  before = TBitmap32(300, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) before.SetPixel(x, y, Color32(x, y, x ^ y));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    Photo()->FOriginal.Assign(before);
    dialogs.script.shown.clear();
    dialogs.script.inputAnswers.push_back({c.confirmed, c.text});
    form->ApplyQuickEffect(c.tag);
    ASSERT_GE(dialogs.script.shown.size(), 1u);
    EXPECT_EQ(dialogs.script.shown[0].kind, "input");
    EXPECT_EQ(dialogs.script.shown[0].caption, c.tag == TPhotoEffect::Puzzle ? "퍼즐 효과" : "퍼즐 Move 효과");
    EXPECT_EQ(dialogs.script.shown[0].text, c.tag == TPhotoEffect::Puzzle
                                                ? "퍼즐효과시 적용할 Row 갯수를 입력해 주십시오.\n입력 범위 : 2~30"
                                                : "퍼즐Move효과시 적용할 Row 갯수를 입력해 주십시오.\n입력 범위 : 2~100");
    EXPECT_EQ(dialogs.script.Messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    EXPECT_EQ(!SamePixels(Photo()->FOriginal, before), c.applied);
  }
}

// "대비조정" (kind 0) is the per-channel stretch, "레벨조정" (kind 1) the fixed shift; both
// work on the whole photo and end area mode.
TEST_F(EditorEffects, AutomaticCorrectionsRunTheirRoutineOnTheWholePhoto) {
  FakeAreaSelection view;
  form->SetSelectionView(&view);
  for (int kind : {0, 1}) {
    SCOPED_TRACE(kind);
    Photo()->FOriginal.Assign(before);
    ASSERT_TRUE(form->Document().SetEditMode(TEditMode::Area));
    form->AutoAdjust(kind);
    TBitmap32 expected(before);
    if (kind == 0)
      AutoLevels(expected);
    else
      AutoContrast(expected);
    EXPECT_FALSE(SamePixels(expected, before));
    EXPECT_TRUE(SamePixels(Photo()->FOriginal, expected));
    EXPECT_EQ(form->Document().EditMode(), TEditMode::Layers);
  }
}

// The lasso's cut-out replaces the photo, centred at its own size, from a private work
// file; a result that cannot be read keeps the photo, is reported and is not left behind.
TEST_F(EditorEffects, LassoCutoutReplacesThePhotoOnlyWhenItLoads) {
  QString written;
  bool garbage = false;
  form->Windows().Lasso = [&](const TBitmap32& picture, const QString& file) {
    EXPECT_EQ(picture.Width(), 40);
    written = file;
    if (garbage) {
      QFile f(file);
      f.open(QIODevice::WriteOnly);
      f.write("\x89PNG\r\n\x1a\nbroken");
      return true;
    }
    TBitmap32 cut(30, 20);
    cut.Clear(Color32(200, 10, 10, 128));
    TSaveOptions keep;
    keep.KeepAlpha = true;
    return SavePicture(cut, file, keep);
  };
  garbage = true;
  form->LassoCrop();
  EXPECT_TRUE(SamePixels(Photo()->FOriginal, before));
  EXPECT_EQ(dialogs.script.Messages().size(), 1);
  EXPECT_FALSE(QFileInfo::exists(written));
  EXPECT_TRUE(Photo()->FCutoutFile.isEmpty());

  garbage = false;
  form->LassoCrop();
  ASSERT_EQ(Photo()->FOriginal.Width(), 30);
  EXPECT_EQ(AlphaComponent(Photo()->FOriginal.Pixel(3, 3)), 128);
  EXPECT_EQ(Photo()->FCutoutFile, written);
  EXPECT_TRUE(IsAutoSaveTempFile(written));
  EXPECT_TRUE(written.endsWith(".png"));
  const TFloatRect at = Photo()->Location();
  EXPECT_EQ(at, FloatRect(85, 65, 115, 85));
  // The cut-out goes with the layer's other working files.
  Photo()->ResetEdits();
  EXPECT_FALSE(QFileInfo::exists(written));
}

// Deleting a basket photo deletes its layers' cut-outs with their other working files;
// a cut-out outside the private temp folder is the user's and stays.
TEST(LassoCutoutFiles, GoWithTheBasketPhoto) {
  TScopedDialogs dialogs;
  TBasketForm basket;
  TBitmap32 photo(20, 20);
  photo.Clear(clWhite32);
  const QString folder = test::NewFolder("basket") + "/";
  ASSERT_TRUE(SavePicture(photo, folder + "a.png"));
  ASSERT_TRUE(basket.AddFile(folder + "a.png"));
  const QString cutout = GetTempFolder() + "ZantSave_cut.png";
  const QString users = folder + "ZantSave_mine.png";
  for (const QString& file : {cutout, users}) ASSERT_TRUE(SavePicture(photo, file));
  TImageLayerRec own{}, foreign{};
  own.CutoutFile = cutout;
  foreign.CutoutFile = users;
  basket.Item(0)->AddImageLayer(0, own);
  basket.Item(0)->AddImageLayer(1, foreign);
  basket.DeleteItem(0);
  EXPECT_FALSE(QFileInfo::exists(cutout));
  EXPECT_TRUE(QFileInfo::exists(users));
}
