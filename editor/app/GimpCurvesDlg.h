// The curves dialog: the user reshapes the tone curves of the selected photo on a graph
// over its histogram, per channel, smooth through control points or drawn freely. Every
// release of the mouse applies the curves to the photo at once, so the canvas shows the
// result while the dialog is open; the editor's command puts the photo back on Cancel.
#pragma once

#include <QDialog>
#include <QLabel>
#include <functional>
#include <memory>

#include "Bitmap32.h"
#include "uGimpCurves.h"

class QComboBox;
class QPushButton;
class QToolButton;

namespace zant {
class TImageLayer;
}

namespace zant::editor {

// A fixed-size picture of a TBitmap32 that reports mouse positions in its own pixels.
class TCurvesImage : public QWidget {
  Q_OBJECT
 public:
  TCurvesImage(int width, int height, QWidget* parent);
  TBitmap32 Bitmap;
  std::function<void(int x, int y)> OnMouseDown, OnMouseMove;
  std::function<void()> OnMouseUp;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

class TfrmGimpCurves : public QDialog {
  Q_OBJECT

 public:
  // source is the photo as it was before the dialog; result the scratch picture each
  // apply writes, then copies into photo.FOriginal before rebuilding the layer.
  TfrmGimpCurves(TImageLayer& photo, const TBitmap32& source, TBitmap32& result, QWidget* owner = nullptr);
  ~TfrmGimpCurves() override;

  // A mouse position on a graph of width x height pixels (3-pixel margin) as graph
  // coordinates 0..255, y counted from the top; halves round to even.
  static TPoint GraphPoint(int X, int Y, int width, int height);

  // The graph's mouse handlers, in graph widget pixels.
  void GraphMouseDown(int X, int Y);
  void GraphMouseMove(int X, int Y);
  void GraphMouseUp();

  TGimpCurvesTool32* Tool() const { return FCurvesTool.get(); }
  bool Dragging() const { return FDragging; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  // ---- controls (objectName = member name)
  TCurvesImage *img32Graph, *img32XRange, *img32YRange;
  QComboBox* cmbbxCurvesChannel;
  QToolButton *spdbtnSmoothCurve, *spdbtnFreeCurve;
  QToolButton *spdbtnLinearHistogram, *spdbtnLogHistogram;
  QLabel *lblXCoord, *lblYCoord;
  QPushButton *btnCurveChannelRest, *btnCurvesResetAllChannels;
  QPushButton *btnOk, *btnCancel;

  void FormShow();
  void FormClose();
  void DrawParts(int flags);
  void Apply();
  int NearestSlot(int x) const;
  bool SmoothChannel() const;
  void UpdateCursor(int x);
  void cmbbxCurvesChannelChange();
  void CurveTypeClick(int type);
  void HistogramTypeClick(uint8_t type);
  void btnCurveChannelRestClick();
  void btnCurvesResetAllChannelsClick();

  TImageLayer& FPhoto;
  const TBitmap32& FSource;
  TBitmap32& FResult;
  std::unique_ptr<TGimpCurvesTool32> FCurvesTool;
  bool FDragging = false;
};

// Sets the curves entry to this dialog in the editor's set of windows.
struct TEditorWindows;
void InstallCurvesWindow(TEditorWindows& windows);

}  // namespace zant::editor
