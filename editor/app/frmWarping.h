// The warping window ("얼굴 성형"): the user drags over the photo with a soft round
// brush and the picture under it moves along with the mouse, to slim or reshape a face.
// The editor draws the result over the photo after OK.
#pragma once

#include <QDialog>

#include "Bitmap32.h"
#include "Layers.h"
#include "uWarping.h"

class QLabel;
class QPushButton;
class QSlider;

namespace zant {
class TImgView32;
}

namespace zant::editor {

class TWarpingForm : public QDialog {
  Q_OBJECT
 public:
  explicit TWarpingForm(QWidget* owner = nullptr);
  ~TWarpingForm() override;

  void SetPicture(const TBitmap32& picture);
  // Draws the warped picture onto target; pixels the warp left transparent keep target's.
  void CopyResult(TBitmap32& target) const { FWarping.CopyResult(target); }

  // The view's mouse, in view coordinates.
  void ViewMouseDown(TMouseButton button, int x, int y);
  void ViewMouseMove(TShiftState shift, int x, int y);
  void ViewMouseUp();

  void btnZoomInClick();
  void btnZoomOutClick();
  void btnZoomActualClick();
  void btnZoomFitClick();
  void btnOriginalClick();
  // Resizes the brush to the bar's value.
  void UpdateBrush();

  const TWarping& Warping() const { return FWarping; }
  TBrushLayer* BrushLayer() const { return FBrushLayer; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // ---- controls (objectName = member name)
  TImgView32* imgWarpingView;
  QSlider* sbarBrushSize;
  QLabel* lblBrushSizeInfo;
  QPushButton *btnZoomIn, *btnZoomActual, *btnZoomOut, *btnZoomFit, *btnOriginal, *btnOk, *btnCancel;

  void sbarBrushSizeChange();

  TWarping FWarping;
  TLayerCollection FLayers;
  TBrushLayer* FBrushLayer = nullptr;
};

// Sets the warping entry to this window in the editor's set of windows.
struct TEditorWindows;
void InstallWarpingWindow(TEditorWindows& windows);

}  // namespace zant::editor
