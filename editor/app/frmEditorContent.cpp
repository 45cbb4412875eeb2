// The editor's commands that put content on the canvas and change the selected layer:
// icons, text boxes, balloons, calendars and the EXIF text, turns, flips, transparency,
// the return to the original, the fitted zoom, and the editing dialogs a double click
// opens. The work on the document is done by uCanvasContent; this file asks the
// questions, opens the dialogs and shows the messages.
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QSlider>

#include "Dialogs.h"
#include "MemoryShortage.h"
#include "Messages.h"
#include "frmCalendar.h"
#include "frmCommonDlg.h"
#include "editor/app/frmEditor.h"
#include "uBasketItem.h"
#include "uCanvasContent.h"
#include "uPhotoLayer.h"
#include "uTextStyles.h"

namespace zant::editor {
namespace {

using messages::kSelectPhoto;

}  // namespace

void TEditorForm::ConnectContentCommands() {
  // Turning the photo with the background unlocked turns the canvas too: a command
  // stopped by a memory shortage says so rather than ending the editor.
  auto on = [this](QAction* action, std::function<void()> run) {
    // Each command runs inside RunWithinMemory and its result is dropped; `run` is moved into the
    // slot, so each connection owns its own copy of the command.
    connect(action, &QAction::triggered, this, [this, run = std::move(run)] { (void)RunWithinMemory(this, run); });
  };
  // The left turns pass +5 and the right turns -5, so the sign of delta alone picks the direction
  // TurnSelectedBy turns.
  on(actRotateLeft5, [this] { actRotateExecute(5); });
  on(actRotateRight5, [this] { actRotateExecute(-5); });
  on(actRotateLeft90, [this] { actRotate90Execute(false); });
  on(actRotateRight90, [this] { actRotate90Execute(true); });
  on(actFlip, [this] { actFlipExecute(true); });
  on(actFlop, [this] { actFlipExecute(false); });
  on(actReturnOriginal, [this] { actReturnOriginalExecute(); });
  on(actTextExif, [this] { actTextExifExecute(); });
  // The fitted zoom and the transparency bar are connected directly, not through the memory
  // wrapper.
  connect(actZoomAuto, &QAction::triggered, this, [this] { FitToWindow(); });
  connect(tbarMasterAlpha, &QSlider::valueChanged, this, [this](int value) { tbarMasterAlphaChange(value); });
}

// ---------------------------------------------------------------- new content

void TEditorForm::AddIconLayer(const QString& fileName) {
  // The error stays empty when zant::AddIconLayer gives no layer and no reason; nothing is said
  // then. The view repaints whether or not an icon was added.
  QString error;
  if (TIconLayer* icon = zant::AddIconLayer(*FDocument, fileName, &error))
    imgEditorView->ScrollIntoView(icon->Location());  // new content is not selected: show it
  else if (!error.isEmpty())
    Say(error, TMsgIcon::Error);
  Repaint();
}

void TEditorForm::AddTextLayer() {
  if (!HasCanvas()) {
    Say(kSelectPhoto, TMsgIcon::Error);
    return;
  }
  // Layer mode is entered before the question, so both answers (editing the selected box or adding
  // a new one) continue in layer mode.
  EnterLayerMode();
  if (IsTextLayerSelected()) {
    const int answer = ShowMessage(this, ProgramTitle(),
                                   QStringLiteral("예(Y) - 선택한 글상자를 수정하시겠습니까?\n\n"
                                                  "아니오(N) - 새 글상자를 추가하시겠습니까?"),
                                   TMsgButtons::YesNo, TMsgIcon::Question);
    if (answer == idYes) {
      // Yes posts WM_EDITLAYER rather than calling WMEditLayer, so the editing dialog opens from
      // the event loop once this handler and its message box have returned. No falls through and
      // adds a new box.
      PostMessageTo(this, WM_EDITLAYER, [this] { (void)RunWithinMemory(this, [this] { WMEditLayer(); }); });
      return;
    }
  }
  zant::AddTextLayer(*FDocument);
  Repaint();
}

void TEditorForm::AddBalloonLayer() {
  if (!HasCanvas()) {
    Say(kSelectPhoto, TMsgIcon::Error);
    return;
  }
  EnterLayerMode();
  if (IsBalloonLayerSelected()) {
    const int answer = ShowMessage(this, ProgramTitle(),
                                   QStringLiteral("예(Y) - 선택한 말풍선을 수정하시겠습니까?\n\n"
                                                  "아니오(N) - 새 말풍선을 추가하시겠습니까?"),
                                   TMsgButtons::YesNo, TMsgIcon::Question);
    if (answer == idYes) {
      PostMessageTo(this, WM_EDITLAYER, [this] { (void)RunWithinMemory(this, [this] { WMEditLayer(); }); });
      return;
    }
  }
  zant::AddBalloonLayer(*FDocument);
  Repaint();
}

void TEditorForm::AddCalendarLayer() {
  if (!HasCanvas()) {
    Say(kSelectPhoto, TMsgIcon::Error);
    return;
  }
  EnterLayerMode();
  if (IsCalendarLayerSelected()) {
    const int answer = ShowMessage(this, ProgramTitle(),
                                   QStringLiteral("예(Y) - 선택한 달력을 수정하시겠습니까?\n\n"
                                                  "아니오(N) - 새 달력을 추가하시겠습니까?"),
                                   TMsgButtons::YesNo, TMsgIcon::Question);
    if (answer == idYes) {
      PostMessageTo(this, WM_EDITLAYER, [this] { (void)RunWithinMemory(this, [this] { WMEditLayer(); }); });
      return;
    }
  }
  // A cancelled dialog, or one that made an empty calendar picture, adds nothing. Restacking and
  // repainting still run below.
  TCalendarForm dialog;
  CenterOnScreen(&dialog);
  if (Dialogs().ExecDialog(&dialog) == QDialog::Accepted && !dialog.Calendar().FBitmap.Empty()) {
    TCalendarDefaultInfo info;
    dialog.SaveToDefaultInfo(info);
    QString error;
    if (TCalendarLayer* layer = zant::AddCalendarLayer(*FDocument, dialog.Calendar().FBitmap, info, &error)) {
      // The owner hears of the calendar's picture file so it can be deleted at exit.
      emit TempFileMade(layer->FCalendarFile);
      imgEditorView->ScrollIntoView(layer->Location());  // new content is not selected: show it
    } else if (!error.isEmpty()) {
      Say(error, TMsgIcon::Error);
    }
  }
  // Restacking follows every path, including a cancelled dialog, so the layers keep the fixed
  // stacking order.
  RestackLayers();
  Repaint();
}

void TEditorForm::actTextExifExecute() {
  TPositionedLayer* selected = FDocument->SelectedLayer();
  if (!selected) {
    Say(kSelectPhoto, TMsgIcon::Error);
    return;
  }
  // With a layer selected that is not a photo, the command ends without a message. Only a photo
  // has an original file to read EXIF from.
  TImageLayer* photo = SelectedImageLayer();
  if (!photo) return;
  const QString text = ExifTextOf(photo->FOriginalFile);
  if (text.isEmpty()) {
    Say(QStringLiteral("EXIF 정보가 없습니다."), TMsgIcon::Error);
    return;
  }
  EnterLayerMode();
  AddExifTextLayer(*FDocument, text);
  Repaint();
}

// ---------------------------------------------------------------- editing a layer

void TEditorForm::LayerMouseDown(TCustomLayer* sender, TMouseButton button, TShiftState shift, int x, int y) {
  auto* layer = dynamic_cast<TPositionedLayer*>(sender);
  // Presses on layers that are not positioned, and any press in area mode, leave the selection as
  // it is.
  if (!layer || FDocument->EditMode() == TEditMode::Area) return;
  SelectLayer(layer);
  if (TRubberbandLayer* band = FDocument->RubberBand()) {
    // Making the rubber band the mouse listener sends the following moves and the release to it.
    // Its MouseDown with the same press starts the drag without a second click.
    FDocument->Layers().SetMouseListener(band);
    band->MouseDown(button, shift, x, y);
  }
}

void TEditorForm::WMEditLayer() {
  TPositionedLayer* selected = FDocument->SelectedLayer();
  if (!selected) return;
  // The first cast that succeeds picks the dialog, in the order text box, balloon, calendar,
  // photo.
  if (auto* text = dynamic_cast<TTextLayer*>(selected)) {
    TCommonDlgForm dialog(this);
    CenterOnScreen(&dialog);
    dialog.SelectPage(pgText);
    TTextStyle style = TTextStyle::LoadFrom(*text);
    dialog.LoadTextStyle(style);
    if (Dialogs().ExecDialog(&dialog) == QDialog::Accepted) {
      dialog.StoreTextStyle(style);
      FDocument->ApplyTextStyle(*text, style);
    }
    // Deselecting and then reselecting builds a fresh rubber band around the layer's possibly new
    // size. It happens after Cancel as well.
    SelectLayer(nullptr);
    SelectLayer(text);
  } else if (auto* balloon = dynamic_cast<TBalloonLayer*>(selected)) {
    TCommonDlgForm dialog(this);
    CenterOnScreen(&dialog);
    dialog.SelectPage(pgBalloon);
    TBalloonStyle style = TBalloonStyle::LoadFrom(*balloon);
    dialog.LoadBalloonStyle(style);
    if (Dialogs().ExecDialog(&dialog) == QDialog::Accepted) {
      dialog.StoreBalloonStyle(style);
      FDocument->ApplyBalloonStyle(*balloon, style);
    }
    SelectLayer(nullptr);
    SelectLayer(balloon);
  } else if (auto* calendar = dynamic_cast<TCalendarLayer*>(selected)) {
    TCalendarForm dialog;
    dialog.setWindowTitle(QStringLiteral("달력 수정"));
    CenterOnScreen(&dialog);
    dialog.LoadFromDefaultInfo(calendar->FInfo);
    dialog.LoadPreviewFile(calendar->FCalendarFile);
    if (Dialogs().ExecDialog(&dialog) == QDialog::Accepted && !dialog.Calendar().FBitmap.Empty()) {
      // Starting from the layer's own info keeps any field the dialog does not store.
      TCalendarDefaultInfo info = calendar->FInfo;
      dialog.SaveToDefaultInfo(info);
      // Only a layer that had no picture file before announces its new one, so a file already
      // reported is not reported again.
      const bool hadFile = !calendar->FCalendarFile.isEmpty();
      QString error;
      if (!ReplaceCalendarPicture(*calendar, dialog.Calendar().FBitmap, info, &error))
        Say(error, TMsgIcon::Error);
      else if (!hadFile)
        emit TempFileMade(calendar->FCalendarFile);
    }
    SelectLayer(nullptr);
    SelectLayer(calendar);
  } else if (auto* photo = dynamic_cast<TImageLayer*>(selected)) {
    // FOutlineDialog may be empty; the photo is then only reselected.
    if (FOutlineDialog) FOutlineDialog();
    SelectLayer(nullptr);
    SelectLayer(photo);
  }
  Repaint();
}

// ---------------------------------------------------------------- the selected photo or icon

void TEditorForm::tbarMasterAlphaChange(int value) {
  // The bar is switched off while it is set to a clicked layer's value.
  if (!tbarMasterAlpha->isEnabled()) return;
  // Repaints only when SetSelectedAlpha reports that the selected layer changed.
  if (SetSelectedAlpha(*FDocument, value)) Repaint();
}

void TEditorForm::actRotateExecute(int delta) {
  if (TurnSelectedBy(*FDocument, delta)) Repaint();
}

void TEditorForm::actRotate90Execute(bool clockwise) {
  TCanvasBackground background;
  const TCanvasBackground* refill = nullptr;
  // Without a basket record `refill` stays null and the turn gets no background to refill with.
  if (const TBasketItem* item = CurrentRecord()) {
    // The canvas colour is kept as the pixel value the canvas was filled with.
    background.Colour = TColor32(item->FCanvasColor);
    // The gradient is used only when the record asks for one and GradientStyleOf accepts the
    // stored style into background.Style.
    background.UseGradient = item->FUseGradient && GradientStyleOf(item->FGradientStyle, background.Style);
    background.EndColor = item->FGradientEndColor;
    background.StartColor = item->FGradientStartColor;
    refill = &background;
  }
  const bool photo = IsImageLayerSelected();
  QString problem;
  // A false result means nothing turned, so there is no repaint. A non-empty problem after a turn
  // that did happen is still shown.
  if (!TurnSelectedQuarter(*FDocument, clockwise, rbtnBackLock->isChecked(), refill, &problem)) return;
  if (!problem.isEmpty()) Say(problem, TMsgIcon::Error);
  // `photo` is read before the turn. A photo's quarter turn can change the canvas, so the view,
  // the rulers and the status line are refreshed for it.
  if (photo) {
    imgEditorView->Changed();
    UpdateRulers();
    UpdateStatusBar();
  }
  Repaint();
}

void TEditorForm::actFlipExecute(bool horizontal) {
  if (FlipSelected(*FDocument, horizontal)) Repaint();
}

void TEditorForm::actReturnOriginalExecute() {
  // Without photo records or a canvas the command does nothing and says nothing.
  if (!FRecords || !HasCanvas()) return;
  if (!IsImageLayerSelected() && !IsIconLayerSelected()) {
    Say(QStringLiteral("원본으로 되돌릴 사진 또는 아이콘을 선택해 주십시오."), TMsgIcon::Information);
    return;
  }
  if (!Confirm(QStringLiteral("원본으로 되돌리시겠습니까 ?"))) return;
  const bool photo = IsImageLayerSelected();
  QString error;
  const bool done = ReturnSelectedToOriginal(*FDocument, &error);
  if (!done && !error.isEmpty()) Say(error, TMsgIcon::Error);
  if (done) {
    // Disabling the bar around setValue makes tbarMasterAlphaChange return early. Resetting the
    // bar to 255 therefore does not set the restored layer's transparency a second time.
    tbarMasterAlpha->setEnabled(false);
    tbarMasterAlpha->setValue(255);
    tbarMasterAlpha->setEnabled(true);
  }
  if (photo) {
    if (done) {
      // The crop is cleared and the thumbnail redrawn only after a photo really returned to its
      // original. Layer mode and the status line follow for a photo even when the return failed.
      if (TBasketItem* item = CurrentRecord()) item->ClearCrop();
      UpdateBasketThumbnail();
    }
    SetEditMode(TEditMode::Layers);
    UpdateStatusBar();
  }
  Repaint();
}

// ---------------------------------------------------------------- zoom

void TEditorForm::FitToWindow() {
  const TBitmap32& canvas = FDocument->Canvas();
  // An empty canvas leaves the zoom unchanged, and this check also keeps the divisions below away
  // from zero.
  if (canvas.Width() <= 0 || canvas.Height() <= 0) return;
  const double byWidth = double(pnlEditMainBack->width() - 50) / canvas.Width();
  const double byHeight = double(pnlEditMainBack->height() - 70) / canvas.Height();
  // The panel keeps margins of 50 pixels across and 70 down, and the smaller ratio wins. Example:
  // a 1050 x 670 panel and a 2000 x 1000 canvas give 1000/2000 = 0.5 and 600/1000 = 0.6, so the
  // zoom becomes 0.5 (50 %). SetZoom clamps the result to 2..500 %.
  SetZoom(std::min(byWidth, byHeight));
}

}  // namespace zant::editor
