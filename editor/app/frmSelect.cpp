/*
 * Runs the view used in the selection edit modes (area effects, free crop, preset photo crop,
 * red-eye). It holds a private copy of the selected photo and a rubber-band frame over it, and a
 * paint layer draws each mode's marks on top. EditModeChanged copies the photo in and places the
 * frame; dragging and releasing snaps the frame inside the picture, and commands edit only the
 * copy, setting FEdited and FAreaEdited. 완료 hands the copy, a crop or a photo sheet back to the
 * editor's image layer, and both 완료 and 취소 return the editor to Layers mode. FCompleting marks
 * those two exits, so the "keep area edits" question is asked only when the user leaves Area mode
 * some other way.
 */
#include "frmSelect.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "Dialogs.h"
#include "Errors.h"
#include "ImageView.h"
#include "editor/app/frmEditor.h"
#include "uAreaSelection.h"
#include "uBasketItem.h"
#include "uCanvasContent.h"
#include "uCanvasDocument.h"
#include "uPhotoLayer.h"
#include "uRects.h"

namespace zant::editor {

namespace {

// Asked when Area mode is left with unsaved area edits.
const QString kKeepAreaEdits = QStringLiteral("선택 영역에 적용한 효과를 사진에 반영하시겠습니까?");
const QString kNoRedEyeRemoved = QStringLiteral(
    "아직 적목을 제거하지 않았습니다.\n눈 주위를 드래그하여 영역을 선택한 뒤, 나타나는 메뉴에서 "
    "\"선택한 영역에서 적목제거\"를 골라 주세요.\n그만두려면 취소를 누르세요.");

// The picture pixels a selection frame covers. A frame dragged on an enlarged view sits
// on half pixels; its halves go away from zero rather than to the even neighbour (as the
// canvas rounds), so a frame moved by half a pixel keeps its width: 11.5-20.5 covers
// 12-21, not 12-20.
TRect SelectedPixels(const TFloatRect& r) {
  return Rect(int32_t(std::lround(r.Left)), int32_t(std::lround(r.Top)), int32_t(std::lround(r.Right)),
              int32_t(std::lround(r.Bottom)));
}

}  // namespace

TSelectForm::TSelectForm(QWidget* parent) : QWidget(parent) {
  setObjectName("SelectForm");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  auto* bar = new QHBoxLayout;
  btnComplete = new QPushButton("완료", this);
  btnComplete->setObjectName("btnComplete");
  btnComplete->setToolTip("작업내용 완료");
  btnCancel = new QPushButton("취소", this);
  btnCancel->setObjectName("btnCancel");
  btnCancel->setToolTip("작업내용 취소");
  btnSelectFlip = new QToolButton(this);
  btnSelectFlip->setObjectName("btnSelectFlip");
  btnSelectFlip->setToolTip("수평대칭");
  btnSelectFlip->setText("↔");
  btnSelectFlop = new QToolButton(this);
  btnSelectFlop->setObjectName("btnSelectFlop");
  btnSelectFlop->setToolTip("수직대칭");
  btnSelectFlop->setText("↕");
  bar->addWidget(btnComplete);
  bar->addWidget(btnCancel);
  bar->addWidget(btnSelectFlip);
  bar->addWidget(btnSelectFlop);
  bar->addStretch();
  layout->addLayout(bar);

  imgSelectView = new TImgView32(this);
  imgSelectView->setObjectName("imgSelectView");
  imgSelectView->SetBitmapAlign(TBitmapAlign::baCenter);
  imgSelectView->SetColor(0xFFD0D0D0u);
  // The view paints this form's own copy and layer list, not the editor's document; the destructor
  // detaches them.
  imgSelectView->ShowDocument(&FPicture, &FLayers);
  layout->addWidget(imgSelectView, 1);
  // Called on each repaint of the layers, so the marks follow the frame while it is dragged.
  FFrame = new TPaintLayer(&FLayers, [this](TBitmap32& buffer) { PaintSelection(buffer); });

  popRedeyeMenu = new QMenu(this);
  popRedeyeMenu->setObjectName("popRedeyeMenu");
  actRemoveRedeye = popRedeyeMenu->addAction("선택한 영역에서 적목제거");
  actRemoveRedeye->setObjectName("actRemoveRedeye");
  popRedeyeMenu->addAction("취소");  // only closes the menu
  // Kept as a function so SnapSelection only pops the menu when one is set.
  FPopupRedeyeMenu = [this](const QPoint& screen) { popRedeyeMenu->popup(screen); };

  // The view's commands make copies of the photo: a shortage stops one and is told, the
  // editor goes on.
  auto on = [this](auto* control, auto signal, std::function<void()> run) {
    // RunWithinMemory's result is dropped: a failed command just leaves the picture as it was.
    connect(control, signal, this, [this, run = std::move(run)] { (void)RunWithinMemory(this, run); });
  };
  on(btnComplete, &QPushButton::clicked, [this] { btnCompleteClick(); });
  on(btnCancel, &QPushButton::clicked, [this] { btnCancelClick(); });
  on(btnSelectFlip, &QToolButton::clicked, [this] {
    FPicture.FlipHorz();
    ImageChanged();
  });
  on(btnSelectFlop, &QToolButton::clicked, [this] {
    FPicture.FlipVert();
    ImageChanged();
  });
  on(actRemoveRedeye, &QAction::triggered, [this] { actRemoveRedeyeExecute(); });
  // Every mouse release snaps the frame back inside the picture and, in red-eye mode, offers the
  // removal menu.
  imgSelectView->OnMouseUp = [this](TMouseButton, TShiftState, int, int, TCustomLayer*) { SnapSelection(); };
}

TSelectForm::~TSelectForm() {
  // The view paints from the layers and the picture: it lets go before they go.
  imgSelectView->ShowDocument(nullptr, nullptr);
}

// ---------------------------------------------------------------- mode and selection

void TSelectForm::SetSelectMode(TEditMode mode) {
  // Any non-selection mode is treated as Layers, which also stops PaintSelection from drawing.
  FSelectMode = IsSelectionMode(mode) ? mode : TEditMode::Layers;
  if (FSelectMode == TEditMode::FreeCrop)
    btnComplete->setText("자르기");
  else if (FSelectMode == TEditMode::CropPreset)
    btnComplete->setText(QString::fromUtf8(CropPresetAt(FCropPreset).Name) + "제작");
  else
    btnComplete->setText("완료");
}

void TSelectForm::EditModeChanged(TEditMode mode, const TBitmap32* picture, double scale) {
  // Leaving Area mode by another command may keep the edits; leaving through 완료 or 취소 sets
  // FCompleting and skips the question.
  if (FSelectMode == TEditMode::Area && mode != TEditMode::Area && !FCompleting) KeepAreaEditsOnLeave();
  FAreaEdited = false;
  FEdited = false;
  if (IsSelectionMode(mode) && picture) {
    FPicture.Assign(*picture);
    SetSelectMode(mode);
    ResetSelection(true, scale);
  } else {
    // The frame layer is kept here; only ResetSelection(false, ...) frees it.
    SetSelectMode(TEditMode::Layers);
  }
}

void TSelectForm::KeepAreaEditsOnLeave() {
  // The flag is cleared before asking, so a second mode change does not ask again; the photo
  // layer's answer to TakePicture is not checked.
  if (!FAreaEdited || !FEditor) return;
  FAreaEdited = false;
  TImageLayer* photo = FEditor->SelectedImageLayer();
  if (!photo || FPicture.Empty()) return;
  if (ShowMessage(this, ProgramTitle(), kKeepAreaEdits, TMsgButtons::YesNo, TMsgIcon::Question) != idYes) return;
  photo->TakePicture(FPicture);
}

void TSelectForm::ClearView() {
  FPicture.Delete();
  imgSelectView->Changed();
}

void TSelectForm::FreeSelection() {
  delete FSelection;
  FSelection = nullptr;
  imgSelectView->Changed();
}

void TSelectForm::ResetSelection(bool show, double scale) {
  if (!show) {
    ClearView();
    FreeSelection();
    FAreaEdited = false;
    return;
  }
  const int32_t w = FPicture.Width(), h = FPicture.Height();
  // The first frame is a third of the picture's width and height, e.g. 300 x 200 for a 900 x 600
  // photo, then placed by CenterRectIn inside the picture.
  TRect r = Rect(0, 0, w / 3, h / 3);
  CenterRectIn(r, Rect(0, 0, w, h));
  // The rubber band is created once and reused for every later selection.
  if (!FSelection) {
    FSelection = new TRubberbandLayer(&FLayers);
    FSelection->SetScaled(true);
  }
  FSelection->HandleSize = 5;
  FSelection->MinWidth = FSelectMode == TEditMode::RedEye ? 3 : 5;
  FSelection->MinHeight = FSelectMode == TEditMode::RedEye ? 3 : 5;
  // Cleared so that a ratio-keeping callback from preset mode does not carry over to other modes.
  FSelection->OnResizing = nullptr;
  FSelection->SetLocation(FloatRect(r));
  if (FSelectMode == TEditMode::CropPreset) {
    // Photo sizes: the frame keeps the preset's ratio and stays at least a tenth of the photo.
    FSelection->MinWidth = w / 10;
    FSelection->MinHeight = h / 10;
    FSelection->OnResizing = [](TRubberbandLayer*, const TFloatRect& oldRect, TFloatRect& newRect, TDragState state,
                                TShiftState) { KeepPresetRatio(oldRect, newRect, state); };
    FitSelectionToPreset();
  }
  // Keeps the mode's marks painted above the rubber band.
  FFrame->BringToFront();
  // A zero or negative scale, as btnCancelClick passes, falls back to 1:1.
  imgSelectView->SetScale(scale > 0 ? scale : 1.0);
  imgSelectView->Changed();
}

TRect TSelectForm::SelectionRect() const { return FSelection ? SelectedPixels(FSelection->Location()) : TRect{}; }

void TSelectForm::SetSelectionRect(const TRect& r) {
  if (!FSelection) return;
  FSelection->SetLocation(FloatRect(r));
  imgSelectView->Changed();
}

void TSelectForm::SnapSelection() {
  if (!FSelection || FPicture.Empty()) return;
  const TRect r = SelectionRect();
  const TRect snapped = SnapRectInside(r, FPicture.Width(), FPicture.Height());
  // The frame is only moved when snapping changed it, saving a repaint.
  if (!(snapped == r)) SetSelectionRect(snapped);
  if (FSelectMode == TEditMode::RedEye && FPopupRedeyeMenu) FPopupRedeyeMenu(RedEyeMenuPoint());
}

QPoint TSelectForm::RedEyeMenuPoint() const {
  const TRect r = SelectionRect();
  // The menu opens at the frame's bottom-right corner, turned from picture pixels to view pixels
  // and then to screen coordinates.
  const TPoint p = imgSelectView->BitmapToControl(Point(r.Right, r.Bottom));
  return imgSelectView->mapToGlobal(QPoint(p.X, p.Y));
}

void TSelectForm::SetSelectShape(TSelectShape shape) {
  FSelectShape = shape;
  imgSelectView->Changed();
}

void TSelectForm::SetCropPreset(TCropPresetKind preset) {
  FCropPreset = preset;
  // The preset is remembered in any mode; caption and frame follow it only while the preset crop
  // is shown.
  if (FSelectMode != TEditMode::CropPreset) return;
  SetSelectMode(TEditMode::CropPreset);
  FitSelectionToPreset();
}

void TSelectForm::FitSelectionToPreset() {
  if (!FSelection || FPicture.Empty()) return;
  SetSelectionRect(FitRectToPreset(CropPresetAt(FCropPreset), FPicture.Width(), FPicture.Height()));
}

void TSelectForm::ImageChanged() {
  imgSelectView->Changed();
  FEdited = true;
  // Only area edits can later prompt to be kept; FEdited tells red-eye mode that something was
  // removed.
  if (FSelectMode == TEditMode::Area) FAreaEdited = true;
}

// ---------------------------------------------------------------- painting

void TSelectForm::PaintSelection(TBitmap32& buffer) {
  if (!FSelection || FSelectMode == TEditMode::Layers || FPicture.Empty()) return;
  const TRect r = SelectionRect();
  QImage view = buffer.View();
  QPainter p(&view);
  // Maps picture pixels into the layer buffer by the view's current scale and shift, so the marks
  // match the zoomed picture.
  const QTransform toView(FLayers.ScaleX(), 0, 0, FLayers.ScaleY(), FLayers.ShiftX(), FLayers.ShiftY());
  const QRectF box = toView.mapRect(QRectF(r.Left, r.Top, r.Width(), r.Height()));
  QFont font = p.font();
  switch (FSelectMode) {
    case TEditMode::Area:
      p.setPen(QPen(QColor(0, 255, 0), 1, Qt::DotLine));
      p.setBrush(Qt::NoBrush);
      p.drawPath(toView.map(SelectionShapePath(FSelectShape, r)));
      p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, "[영역 선택]");
      break;
    case TEditMode::FreeCrop:
      font.setBold(true);
      p.setFont(font);
      p.setPen(QColor(255, 255, 0));
      p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, "[자르기 영역]");
      break;
    case TEditMode::CropPreset: {
      const TCropPreset& preset = CropPresetAt(FCropPreset);
      p.setPen(QPen(QColor(0, 255, 0), 1, Qt::DotLine));
      p.setBrush(Qt::NoBrush);
      p.drawRect(box);
      font.setBold(true);
      p.setFont(font);
      p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine,
                 QString::fromUtf8(preset.Name) + " - " + QString::fromUtf8(preset.Label));
      break;
    }
    case TEditMode::RedEye:
      p.setPen(QPen(QColor(255, 255, 255), 1, Qt::DotLine));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(box);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- areas

void TSelectForm::GetAreaBitmap(TBitmap32& area) {
  if (!FSelection) {
    // With no frame the caller gets an empty bitmap rather than a stale area.
    area.Delete();
    return;
  }
  CopyArea(FPicture, SelectionRect(), area);
}

void TSelectForm::PutAreaBitmap(const TBitmap32& area) {
  // A paste that fails or has no frame leaves the edit flags unchanged.
  if (!FSelection || !PasteArea(FPicture, area, SelectionRect(), FSelectShape)) return;
  ImageChanged();
}

void TSelectForm::actRemoveRedeyeExecute() {
  // A removal that changes nothing leaves FEdited false, so 완료 still reminds the user.
  if (!FSelection || !RemoveRedEye(FPicture, SelectionRect())) return;
  ImageChanged();
}

// ---------------------------------------------------------------- complete and cancel

void TSelectForm::btnCompleteClick() {
  TImageLayer* photo = FEditor ? FEditor->SelectedImageLayer() : nullptr;
  struct TCompleting {
    bool& flag;
    ~TCompleting() { flag = false; }
  } completing{FCompleting = true};
  switch (FSelectMode) {
    case TEditMode::Area:
      if (!photo) return;
      // A photo that cannot take the area's edits (the layer tells why) leaves the view
      // as it is, with the edits still there.
      if (!photo->TakePicture(FPicture)) return;
      FEditor->SetEditMode(TEditMode::Layers);
      ResetSelection(false, 1.0);
      break;
    case TEditMode::FreeCrop: {
      if (!photo || !FSelection) break;
      const TRect crop = ClampRectToPicture(SelectionRect(), FPicture.Width(), FPicture.Height());
      TBitmap32 cut;
      CopyArea(FPicture, crop, cut);
      // An empty cut leaves the photo uncropped but still returns the editor to Layers mode.
      if (cut.Empty()) break;
      // A failed crop keeps the frame so the user can try again.
      if (!CropPhotoInPlace(FEditor->Document(), *photo, std::move(cut), crop)) return;
      ResetSelection(false, 1.0);
      break;
    }
    case TEditMode::CropPreset:
      CompleteCropPreset();
      return;
    case TEditMode::RedEye:
      if (!FEdited) {
        // 완료 would change nothing: the removal is chosen from the menu over the area.
        ShowMessage(this, ProgramTitle(), kNoRedEyeRemoved, TMsgButtons::OK, TMsgIcon::Information);
        return;
      }
      if (photo && !FPicture.Empty()) {
        // Same size as before: the layer keeps its own place on the canvas.
        if (!photo->TakePicture(FPicture)) return;
        ResetSelection(false, 1.0);
      }
      break;
    default:
      // Layers mode has nothing to complete and stays as it is.
      return;
  }
  if (FEditor) {
    FEditor->UpdateStatusBar();
    FEditor->SetEditMode(TEditMode::Layers);
  }
}

void TSelectForm::CropToPhoto() {
  if (!FSelection) return;
  const TBitmap32 photo = CropToPresetSize(FPicture, SelectionRect(), CropPresetAt(FCropPreset));
  // The frame is freed before the picture changes size; an absent frame later tells
  // CompleteCropPreset that the photo was already cut.
  FreeSelection();
  FPicture = AddPresetMargins(photo, FCropPreset);
  imgSelectView->Changed();
}

void TSelectForm::MakePhotoSheet() {
  CropToPhoto();
  // Qualified, since the member of the same name would otherwise be called.
  FPicture = zant::MakePhotoSheet(FPicture, FCropPreset);
  imgSelectView->Changed();
}

void TSelectForm::CompleteCropPreset() {
  const QString name = QString::fromUtf8(CropPresetAt(FCropPreset).Name);
  if (!FSelection) {
    // A sheet was made already: the picture is no longer the photo.
    ShowMessage(this, ProgramTitle(), "\"취소\" 후 다시 편집하여 주시기 바랍니다.", TMsgButtons::OK, TMsgIcon::Error);
    return;
  }
  const int answer = ShowMessage(this, ProgramTitle(),
                                 name + " 사진을 제작 합니다.\n\n예(Y) - " + name + " 사진이 만들어 집니다.\n아니오(N) - " +
                                     name + " 사진 크기로 자르기 합니다.",
                                 TMsgButtons::YesNoCancel, TMsgIcon::Question);
  // Cancel, or closing the box, changes nothing and keeps the mode.
  if (answer != idYes && answer != idNo) return;
  TImageLayer* photo = FEditor ? FEditor->SelectedImageLayer() : nullptr;
  try {
    if (answer == idYes)
      MakePhotoSheet();
    else
      CropToPhoto();
    // The missing frame confirms that the cut ran; only a fitted canvas frees the view and records
    // the crop.
    if (photo && !FSelection && !FPicture.Empty() && FitCanvasToPhoto(FEditor->Document(), *photo, FPicture)) {
      ResetSelection(false, 1.0);
      // The sheet prints at its physical size.
      if (TBasketItem* item = FEditor->CurrentRecord()) item->SetCrop(name, kSheetDpi);
    }
  } catch (const std::exception& e) {
    // The photo keeps its picture; the user hears why the sheet was not made.
    ShowMessage(this, ProgramTitle(), QString("사진을 만들지 못했습니다.\n%1").arg(UserErrorText(e)),
                TMsgButtons::OK, TMsgIcon::Error);
  }
  // Reached after success or a caught failure alike, so the editor always goes back to Layers
  // mode.
  if (FEditor) {
    FEditor->UpdateStatusBar();
    FEditor->SetEditMode(TEditMode::Layers);
    FEditor->UpdateBasketThumbnail();
  }
}

void TSelectForm::btnCancelClick() {
  // Set around the mode change so that leaving through 취소 throws area edits away without asking.
  FCompleting = true;
  if (FEditor) FEditor->SetEditMode(TEditMode::Layers);
  FCompleting = false;
  ResetSelection(false, 0.0);
}

}  // namespace zant::editor
