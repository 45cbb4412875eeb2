// The preview of the finished page: the page as it will be saved, on black, with zoom
// steps of 10 %, 1:1 and fit; Esc or the close image ends it.
#pragma once

#include <QDialog>

#include "Bitmap32.h"

class QAction;
class QFrame;
class QToolButton;

namespace zant {
class TImgView32;
}

namespace zant::story {

class TPreviewForm : public QDialog {
  Q_OBJECT
 public:
  explicit TPreviewForm(QWidget* parent = nullptr);
  // Shows a copy of page (opaque).
  void SetPage(const TBitmap32& page);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void actZoomAutoExecute();

  TImgView32* imgPreview;
  QFrame* Panel1;
  QToolButton* Image1;
  QToolButton* Image2;
  QToolButton* Image3;
  QToolButton* Image4;
  QToolButton* Image5;
  QAction* actZoomin;
  QAction* actZoomActual;
  QAction* actZoomout;
  QAction* actZoomAuto;
  QAction* actQuit;
};

}  // namespace zant::story
