// The selection view that takes the canvas's place while the user works on part of one
// photo: an area in one of seven shapes that the effects are then limited to, a free
// crop, crops at fixed photo sizes, and red-eye removal inside an ellipse. It works on a
// copy of the photo and hands the result back to the photo layer on completion.
#pragma once

#include <QWidget>
#include <functional>

#include "Bitmap32.h"
#include "EditorShared.h"
#include "Layers.h"
#include "uAreaSelection.h"
#include "uCanvasDocument.h"
#include "uCropPresets.h"

class QAction;
class QMenu;
class QPushButton;
class QToolButton;

namespace zant {
class TImgView32;
}

namespace zant::editor {

class TEditorForm;

class TSelectForm : public QWidget, public TSelectionView {
  Q_OBJECT
 public:
  explicit TSelectForm(QWidget* parent = nullptr);
  ~TSelectForm() override;

  // The editor whose selected photo this view works on.
  void SetEditor(TEditorForm* editor) { FEditor = editor; }

  // ---- TSelectionView
  TEditMode SelectMode() const override { return FSelectMode; }
  void ResetSelection(bool show, double scale) override;
  void GetAreaBitmap(TBitmap32& area) override;
  void PutAreaBitmap(const TBitmap32& area) override;
  void SetCropPreset(TCropPresetKind preset) override;
  void SetSelectShape(TSelectShape shape) override;
  void EditModeChanged(TEditMode mode, const TBitmap32* picture, double scale) override;

  // Caption of btnComplete follows the mode.
  void SetSelectMode(TEditMode mode);

  // The selection rectangle in picture pixels; empty without a selection.
  TRect SelectionRect() const;
  void SetSelectionRect(const TRect& r);
  // What a mouse release does: snaps the selection inside the picture and, in red-eye
  // mode, opens the menu at its bottom-right corner.
  void SnapSelection();
  // The screen point where the red-eye menu opens.
  QPoint RedEyeMenuPoint() const;

  const TBitmap32& Picture() const { return FPicture; }
  TSelectShape SelectShape() const { return FSelectShape; }
  TCropPresetKind CropPreset() const { return FCropPreset; }
  bool AreaEdited() const { return FAreaEdited; }

  // The sheet (Yes) or the single photo with its margins (No) from the crop preset.
  void MakePhotoSheet();
  void CropToPhoto();

  void btnCompleteClick();
  void btnCancelClick();
  void actRemoveRedeyeExecute();

  // Opens the red-eye menu; tests replace it.
  std::function<void(const QPoint& screen)> FPopupRedeyeMenu;

 private:
  // ---- controls (objectName = member name)
  TImgView32* imgSelectView;
  QPushButton *btnComplete, *btnCancel;
  QToolButton *btnSelectFlip, *btnSelectFlop;
  QMenu* popRedeyeMenu;
  QAction* actRemoveRedeye;

  void ClearView();
  void FreeSelection();
  void PaintSelection(TBitmap32& buffer);
  void ImageChanged();
  // Asks whether effects applied to the area go to the photo when area mode ends
  // without "완료"; keeps them on Yes.
  void KeepAreaEditsOnLeave();
  void FitSelectionToPreset();
  void CompleteCropPreset();

  TEditorForm* FEditor = nullptr;
  TBitmap32 FPicture;
  TLayerCollection FLayers;
  TRubberbandLayer* FSelection = nullptr;
  TCustomLayer* FFrame = nullptr;
  TEditMode FSelectMode = TEditMode::Layers;
  TSelectShape FSelectShape = TSelectShape::Rectangle;
  TCropPresetKind FCropPreset = TCropPresetKind::Id;
  bool FAreaEdited = false;
  bool FEdited = false;  // the working picture changed since the mode began
  bool FCompleting = false;
};

}  // namespace zant::editor
