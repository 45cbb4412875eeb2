// The editor's effect commands: the filter dialog's ten pages, the automatic
// corrections and the effects menu, each on the selected photo or, in area mode, on the
// area chosen in the selection view; and the commands that hand the photo or the canvas
// to a window of its own (curves, warping, lasso, outline, printing).
//
// A command works on a copy (the work picture) and writes it back only when the effect
// ran to its end, so a cancelled dialog or a failure leaves the photo as it was.
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <functional>

#include "Dialogs.h"
#include "EditorWindows.h"
#include "Errors.h"
#include "MemoryShortage.h"
#include "uContentClass.h"
#include "FileUtil.h"
#include "editor/app/frmEditor.h"
#include "frmFilter.h"
#include "uCanvasContent.h"
#include "uFiles.h"
#include "uPhotoEffects.h"
#include "uPhotoLayer.h"
#include "uRects.h"

namespace zant::editor {
namespace {

using messages::kSelectPhoto;
// An area smaller than this in either direction gives the effects nothing to work with
// and the selection view nothing to paste back.
constexpr int kMinAreaSide = 10;

// The hourglass while an effect runs, back to normal however the effect ends.
class TBusyCursor {
 public:
  TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// A picture drawn in another mode for as long as this lives; its own mode is back however
// the scope ends.
class TDrawModeFor {
 public:
  TDrawModeFor(TBitmap32& bitmap, TDrawMode mode) : FBitmap(bitmap), FMode(bitmap.DrawMode) { bitmap.DrawMode = mode; }
  ~TDrawModeFor() { FBitmap.DrawMode = FMode; }
  TDrawModeFor(const TDrawModeFor&) = delete;
  TDrawModeFor& operator=(const TDrawModeFor&) = delete;

 private:
  TBitmap32& FBitmap;
  const TDrawMode FMode;
};

// Reads a row count typed into the puzzle's input box: -1 when it is not a whole number.
int RowsFromText(const QString& text) {
  bool ok = false;
  const int rows = text.trimmed().toInt(&ok);
  return ok ? rows : -1;
}

}  // namespace

// ---------------------------------------------------------------- work picture

bool TEditorForm::GetEffectSource(TBitmap32& work) {
  TImageLayer* photo = SelectedImageLayer();
  if (!photo) return false;
  if (FDocument->EditMode() == TEditMode::Area) {
    if (FSelection) FSelection->GetAreaBitmap(work);
    if (work.Width() < kMinAreaSide || work.Height() < kMinAreaSide) {
      // The effect would have nothing to show; say so rather than let OK do nothing.
      Say(QStringLiteral("선택한 영역이 너무 작습니다.\n가로, 세로 10 픽셀 이상의 영역을 선택해 주세요."),
          TMsgIcon::Error);
      return false;
    }
    return true;
  }
  work.Assign(photo->FOriginal);
  return !work.Empty();
}

void TEditorForm::PutEffectResult(TBitmap32& work) {
  if (FDocument->EditMode() == TEditMode::Area) {
    if (FSelection) FSelection->PutAreaBitmap(work);
    return;
  }
  TImageLayer* photo = SelectedImageLayer();
  if (!photo) return;
  // The work picture is spent: its memory becomes the photo's, with no second copy.
  photo->TakePicture(std::move(work));
  Repaint();
}

// ---------------------------------------------------------------- the filter dialog

void TEditorForm::RunFilterDialog(TFilterPage page, std::optional<TFilterKind> kind,
                                  const std::function<void(TFilterForm&, TBitmap32&)>& apply) {
  if (!IsImageLayerSelected()) {
    Say(kSelectPhoto, TMsgIcon::Error);
    return;
  }
  TBitmap32 work;
  bool done = false;
  (void)RunWithinMemory(this, [&] {
    // The area is copied out at once; the whole photo only after OK; till then the
    // preview is made from the photo itself.
    TImageLayer* photo = SelectedImageLayer();
    const bool whole = FDocument->EditMode() != TEditMode::Area;
    if (whole ? photo->FOriginal.Empty() : !GetEffectSource(work)) return;
    TBitmap32& source = whole ? photo->FOriginal : work;
    // Over the main window, where the user's eyes are, as the message boxes open.
    TFilterForm dialog(window());
    PlaceOverWhenShown(&dialog, window());
    dialog.ShowPage(page);
    if (kind) dialog.SetFilterKind(*kind);
    if (page != TFilterPage::NoiseReducer) {  // the noise reducer has no preview
      // The preview shows the picture as an opaque one; told so, the dialog needs no copy.
      // The photo blends again however the preview ends, a shortage included.
      const TDrawModeFor opaque(source, TDrawMode::dmOpaque);
      dialog.SetPreviewSource(source);
    }
    if (Dialogs().ExecDialog(&dialog) != QDialog::Accepted) return;
    TBusyCursor busy;
    if (whole) work.Assign(photo->FOriginal);
    apply(dialog, work);
    done = true;
  }, EffectOutOfMemoryText());
  if (done) PutEffectResult(work);
}

void TEditorForm::AdjustRGBDialog() {
  RunFilterDialog(TFilterPage::RGB, std::nullopt, [this](TFilterForm& d, TBitmap32& work) {
    int r = 0, g = 0, b = 0;
    d.GetRGBValues(r, g, b);
    FEffects.AdjustRGB(work, r, g, b);
  });
}

void TEditorForm::AdjustHSLDialog() {
  RunFilterDialog(TFilterPage::HSL, std::nullopt, [this](TFilterForm& d, TBitmap32& work) {
    int h = 0, s = 0, l = 0;
    d.GetHSLValues(h, s, l);
    FEffects.AdjustHSL(work, h, s, l);
  });
}

void TEditorForm::AdjustCMYKDialog() {
  RunFilterDialog(TFilterPage::CMYK, std::nullopt, [this](TFilterForm& d, TBitmap32& work) {
    int c = 0, m = 0, k = 0, y = 0;
    d.GetCMYKValues(c, m, k, y);
    FEffects.AdjustCMYK(work, c, m, k, y);
  });
}

void TEditorForm::AdjustCBGDialog() {
  RunFilterDialog(TFilterPage::ContrastBrightnessGamma, std::nullopt, [this](TFilterForm& d, TBitmap32& work) {
    double contrast = 0, brightness = 0, gamma = 1;
    d.GetCBGValues(contrast, brightness, gamma);
    FEffects.AdjustContrast(work, contrast);
    FEffects.AdjustBrightness(work, brightness);
    FEffects.AdjustGamma(work, gamma);
  });
}

void TEditorForm::MosaicDialog() {
  RunFilterDialog(TFilterPage::Mosaic, std::nullopt, [this](TFilterForm& d, TBitmap32& work) {
    int v = 0;
    d.GetMosaicValue(v);
    FEffects.Mosaic(work, v);
  });
}

void TEditorForm::FilterEffect(TFilterKind Kind) {
  RunFilterDialog(TFilterPage::Filters, Kind, [this, Kind](TFilterForm& d, TBitmap32& work) {
    int v = 0;
    d.GetFilterValue(v);
    FEffects.Filter(work, Kind, v);
  });
}

void TEditorForm::NoiseReducerDialog() {
  RunFilterDialog(TFilterPage::NoiseReducer, std::nullopt, [this](TFilterForm& d, TBitmap32& work) {
    int radius = 0, threshold = 0;
    d.GetNoiseReducerValues(radius, threshold);
    FEffects.ReduceNoise(work, work, radius, threshold);
  });
}

void TEditorForm::BBoshasyDialog() {
  RunFilterDialog(TFilterPage::BBoshasy, std::nullopt, [this](TFilterForm& d, TBitmap32& work) {
    int v = 0;
    d.GetBBoshasyValue(v);
    FEffects.BBoshasy(work, v, 0);
  });
}

void TEditorForm::EmbossDialog() {
  RunFilterDialog(TFilterPage::Emboss, std::nullopt, [](TFilterForm& d, TBitmap32& work) { d.ApplyEmboss(work); });
}

void TEditorForm::ChannelMixDialog() {
  RunFilterDialog(TFilterPage::ChannelMix, std::nullopt, [](TFilterForm& d, TBitmap32& work) { d.ApplyChannelMix(work); });
}

// ---------------------------------------------------------------- one-shot effects

void TEditorForm::AutoAdjust(int Kind) {
  TImageLayer* photo = SelectedImageLayer();
  if (!photo) {
    Say(kSelectPhoto, TMsgIcon::Error);
    return;
  }
  EnterLayerMode();
  TBusyCursor busy;
  // "대비조정" stretches each channel; "레벨조정" runs the fixed shift.
  if (Kind == 0)
    photo->AutoLevels();
  else
    photo->AutoContrast();
  Repaint();
}

void TEditorForm::ApplyQuickEffect(TPhotoEffect Tag) {
  if (!IsImageLayerSelected()) {
    Say(kSelectPhoto, TMsgIcon::Error);
    return;
  }
  int rows = 2;
  if (Tag == TPhotoEffect::Puzzle || Tag == TPhotoEffect::PuzzleMove) {
    const bool move = Tag == TPhotoEffect::PuzzleMove;
    const int most = move ? 100 : 30;
    QString text;
    // The question goes with the range into the box, where it is read whole; a title bar
    // cuts a long caption short.
    const QString question = move ? QStringLiteral("퍼즐Move효과시 적용할 Row 갯수를 입력해 주십시오.")
                                  : QStringLiteral("퍼즐효과시 적용할 Row 갯수를 입력해 주십시오.");
    if (!Dialogs().InputQuery(this, move ? QStringLiteral("퍼즐 Move 효과") : QStringLiteral("퍼즐 효과"),
                              question + QStringLiteral("\n입력 범위 : 2~%1").arg(most), text))
      return;
    rows = RowsFromText(text);
    if (rows == -1) return;
    if (rows < 2 || rows > most) {
      Say(QStringLiteral("입력 범위(2~%1)를 초과하였습니다.").arg(most), TMsgIcon::Error);
      return;
    }
  }
  TBitmap32 work;
  bool applied = false;
  (void)RunWithinMemory(this, [&] {
    if (!GetEffectSource(work)) return;
    TBusyCursor busy;
    applied = ApplyPhotoEffect(work, Tag, rows);
  }, EffectOutOfMemoryText());
  if (applied) PutEffectResult(work);
}

// ---------------------------------------------------------------- windows of their own

void TEditorForm::actCurveImageExecute() {
  TImageLayer* photo = SelectedImageLayer();
  if (!photo || !WindowReady(FWindows.Curves, this)) return;
  EnterLayerMode();
  (void)RunWithinMemory(this, [&] {
    TBitmap32 before, result;
    before.Assign(photo->FOriginal);
    // The dialog edits the photo live, its shown copy with it; Cancel puts back the
    // photo as it was.
    if (!FWindows.Curves(*photo, before, result)) photo->TakePicture(std::move(before));
  });
  Repaint();
}

void TEditorForm::WarpSelectedPhoto() {
  TImageLayer* photo = SelectedImageLayer();
  if (!photo || !WindowReady(FWindows.Warping, this)) return;
  // The window works on copies of its own and writes the result only on OK, into a copy
  // the photo takes once its shown copy is built as well.
  bool warped = false;
  (void)RunWithinMemory(this, [&] { warped = photo->EditPicture(FWindows.Warping); });
  if (!warped) return;
  Repaint();
}

void TEditorForm::LassoCrop() {
  TImageLayer* photo = SelectedImageLayer();
  if (!photo || !WindowReady(FWindows.Lasso, this)) return;
  // A private working file: the layer deletes it with its other working files.
  const QString resultFile = GetTempFolder() + QFileInfo(UniqueTempPath(QStringLiteral("ZantSave_"), ".png")).fileName();
  if (!FWindows.Lasso(photo->FOriginal, resultFile) || !QFileInfo(resultFile).isFile()) {
    QFile::remove(resultFile);
    return;
  }
  // The cut-out is read into a picture of its own: the photo is replaced only by a
  // cut-out that loaded, never emptied by one that did not.
  TBitmap32 cutout;
  QString error;
  try {
    CQelImage picture;  // keeps the cut-out's transparency
    picture.LoadFromFile(resultFile);
    picture.ToBitmap32(cutout);
    if (cutout.Empty())
      error = picture.Failure() == TLoadFailure::NoMemory ? LoadFailureText(TLoadFailure::NoMemory) + QLatin1Char('.')
                                                          : QStringLiteral("그림을 읽을 수 없습니다.");
  } catch (const std::exception& e) {
    error = UserErrorText(e);
  }
  if (!error.isEmpty()) {
    QFile::remove(resultFile);
    Say(QStringLiteral("잘라낸 사진을 읽지 못해 사진을 그대로 둡니다.\n") + error, TMsgIcon::Error);
    return;
  }
  // A cut-out the photo could not show is not kept: the photo stays as it was.
  if (!PutCutout(*FDocument, *photo, std::move(cutout), resultFile)) QFile::remove(resultFile);
  Repaint();
}

void TEditorForm::OutlineDialog() {
  TImageLayer* photo = SelectedImageLayer();
  if (!photo) {
    Say(kSelectPhoto, TMsgIcon::Error);
    return;
  }
  if (!WindowReady(FWindows.Outline, this)) return;
  TBitmap32 preview;
  if (!GetEffectSource(preview)) return;
  TOutlineStyle style = photo->FOutlineStyle;
  uint8_t param = photo->FOutlineParam;
  QString mask = photo->FMaskFile;
  if (!FWindows.Outline(preview, style, param, mask)) return;
  TBusyCursor busy;
  SetOutline(*photo, style, param, mask);
  Repaint();
  if (!photo->FUnreadMaskFile.isEmpty())
    Say(QStringLiteral("마스크 그림을 읽지 못해 사진에 외곽 모양을 주지 못했습니다.\n%1: %2")
            .arg(QFileInfo(photo->FUnreadMaskFile).fileName(), photo->FUnreadMaskReason),
        TMsgIcon::Error);
}

void TEditorForm::PrintCanvas() {
  if (!HasCanvas() || !WindowReady(FWindows.Print, this)) return;
  TBitmap32 canvas;
  if (!FlattenTo(canvas)) return;
  FWindows.Print(canvas);
}

}  // namespace zant::editor
