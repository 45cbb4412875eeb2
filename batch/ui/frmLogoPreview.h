// The logo placement window: a sample photo with the logo page's four logos as layers
// that the user moves and resizes (Ctrl keeps a logo centred) and whose opacity he sets;
// on OK the main window takes the rectangles and opacities back for the logo job.
#pragma once

#include <QWidget>
#include <functional>

#include "Layers.h"

class QPushButton;
class QSlider;
class QFrame;

namespace zant {
class TImgView32;
}

namespace zant::batch {

// The new rectangle of a Ctrl-resize: the old rectangle's centre stays, the dragged
// edges set the half width and height (at least 2 each). Other drags keep N.
TFloatRect CtrlResizeRect(const TFloatRect& O, const TFloatRect& N, TDragState part);

class TLogoPreviewForm : public QWidget {
  Q_OBJECT
 public:
  explicit TLogoPreviewForm(QWidget* parent = nullptr);
  ~TLogoPreviewForm() override;

  // The sample photo; true when it was loaded. A file that is missing or cannot be read
  // gives an opaque black 1000 x 1000 sample instead, and false.
  [[nodiscard]] bool LoadSample(const QString& FileName);
  // Loads the logos in use; a logo without a rectangle is centred at its own size. A
  // missing file hides its logo; the files that exist but cannot be read are returned.
  [[nodiscard]] QStringList SetLogos(const bool Use[4], const QString File[4], const TRect Rect[4],
                                     const int Alpha[4]);
  void FitToWindow();
  // The size of the sample shown (the stand-in's when none was loaded).
  TPoint SampleSize() const;
  // Rectangles (rounded) and opacities of the loaded logos; the others are left alone.
  void GetLogos(TRect Rect[4], int Alpha[4]) const;
  void SelectLayer(TBitmapLayer* Layer);

  // Called on OK and cancel (the main window's WM_LOGOPOSITION); the window does not
  // close itself.
  void SetOnDone(std::function<void()> OnDone) { FOnDone = std::move(OnDone); }
  // True when the window was left with OK: the main window takes the logos back.
  bool Accepted() const { return FOK; }

 private slots:
  void sbarAlphaChange(int value);

 private:
  void imgViewMouseDown(TMouseButton button, TShiftState shift, int x, int y, TCustomLayer* layer);

  bool FOK = false;
  std::function<void()> FOnDone;

  TImgView32* imgView;
  QFrame *pnlTopMenuBack, *pnlBottomMenuBack;
  QPushButton *btnZoomIn, *btnZoomActual, *btnZoomOut, *btnZoomFit, *btnOK, *btnClose;
  QSlider* sbarAlpha;
  TBitmapLayer* FLogoLayer[4];
  TBitmapLayer* FSelected = nullptr;
  TRubberbandLayer* FRubberband = nullptr;
};

}  // namespace zant::batch
