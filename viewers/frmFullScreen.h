// The slide viewer's full-screen window: the current photo on black, opened at its actual
// size, with zoom in, zoom out, fit to screen and actual size, and dragging to scroll
// while it is not fitted to the screen.
#pragma once

#include <QDialog>

#include "Bitmap32.h"

class QLabel;

namespace zant {
class TImgView32;
}

namespace zant::viewers {

class TMenuImage;

class TFullScreenForm : public QDialog {
  Q_OBJECT
 public:
  explicit TFullScreenForm(QWidget* owner);
  ~TFullScreenForm() override;

  // The photo shown: a photo moved in is taken over, not copied.
  void SetPicture(TBitmap32 picture);
  bool AutoFit() const { return FAutoFit; }
  int Zoom() const { return FZoom; }      // percent
  bool DragScroll() const { return FDragScroll; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void done(int result) override;

 private:
  TImgView32* imgFullView;
  QWidget* pnlTopMenu;
  TMenuImage* imgZoomIn;
  TMenuImage* imgZoomOut;
  TMenuImage* imgZoomAuto;
  TMenuImage* imgZoomActual;
  QLabel* lblMenuCaption_0;
  QLabel* lblMenuCaption_1;
  QLabel* lblMenuCaption_2;
  QLabel* lblMenuCaption_3;
  TMenuImage* imgClose;
  void imgCloseClick();
  void imgZoomInClick();
  void imgZoomOutClick();
  void imgZoomAutoClick();
  void imgZoomActualClick();
  void imgZoomMouseEnter(TMenuImage* sender);
  void imgZoomMouseLeave(TMenuImage* sender);
  void FormActivate();
  void ApplyZoom();
  QLabel* Caption(int tag) const;

  // The photo opens at its actual size, scrolled by dragging.
  bool FAutoFit = false;
  bool FDragScroll = true;
  int FZoom = 100;
  bool FDragging = false;
  QPoint FDragFrom;
  QPoint FScrollFrom;
};

}  // namespace zant::viewers
