// The lasso window: the user clicks points around part of a photo (a face, say); the
// polygon through them is cut out and saved as a PNG that the editor then shows as the
// photo's cut-out.
#pragma once

#include <QDialog>
#include <vector>

#include "Bitmap32.h"
#include "Layers.h"

class QLabel;
class QPushButton;

namespace zant {
class TImgView32;
}

namespace zant::editor {

struct TLassoPoint {
  int32_t X = 0, Y = 0;
};

class TLassoForm : public QDialog {
  Q_OBJECT
 public:
  explicit TLassoForm(QWidget* owner = nullptr);
  ~TLassoForm() override;

  // The preview shows a copy of picture, zoomed to fit.
  void SetPicture(const TBitmap32& picture);
  // A click on the preview at view position (x, y): the picture point under it, pulled
  // onto the picture when outside, joins the path.
  void AddPoint(int x, int y);
  void undoClick();
  void btnZoomfitClick();
  void btnZoominClick();
  void btnZoomoutClick();
  void btnZoomactualClick();
  // Cuts and saves; the dialog ends with OK only when the PNG was written.
  void btnOkClick();

  const std::vector<TLassoPoint>& Points() const { return FPoints; }
  double Scale() const;

  // Where the cut-out PNG goes; empty: nowhere (the dialog only ends).
  void SetResultFile(const QString& file) { FResultFile = file; }
  const QString& ResultFile() const { return FResultFile; }

 private:
  // ---- controls (objectName = member name)
  TImgView32* imgPreview;
  QLabel *lblNotice, *lblCropInfo;
  QPushButton *btnZoomfit, *btnZoomin, *btnZoomactual, *btnZoomout;
  QPushButton *undo, *btnOk, *btnCancel;
  QWidget* pnlTop;

  void RedrawPath();
  void PaintPath(TBitmap32& buffer);

  QString FResultFile;
  TBitmap32 FPicture;
  TLayerCollection FLayers;
  TCustomLayer* FPathLayer = nullptr;
  std::vector<TLassoPoint> FPoints;
};

// Sets the lasso entry to this window in the editor's set of windows.
struct TEditorWindows;
void InstallLassoWindow(TEditorWindows& windows);

}  // namespace zant::editor
