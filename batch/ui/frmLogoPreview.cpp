/*
 * Builds the logo placement window: a sample photo in a TImgView32 with four scaled bitmap layers
 * on it, one per logo slot, plus zoom buttons, an opacity slider and OK/cancel. LoadSample should
 * come before SetLogos, because a logo without a rectangle is centred on the sample's size. A
 * press on a logo selects the topmost one under the pointer and hangs a single rubber-band layer
 * on it, which then moves and resizes it, with CtrlResizeRect applied while Ctrl is held. The
 * slider writes the selected logo's master alpha, and GetLogos reads the layers' locations and
 * alphas back.
 */
#include "frmLogoPreview.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

#include "Arith.h"
#include "ImageView.h"
#include "uRects.h"
#include "batch/core/uPictureLoaders.h"
#include "Bitmap32.h"
#include "Types.h"
#include "uBatchJobs.h"

namespace zant::batch {

// Worked example: with O = {0,0,100,60} the centre is (50,30), so hw = 50 and hh = 30. Dragging
// the right edge (dsSizeR) to N.Right = 120 gives hw = 70 and the result {-20,0,120,60}, so the
// left edge moves out by the same 20.
TFloatRect CtrlResizeRect(const TFloatRect& O, const TFloatRect& N, TDragState part) {
  const double cx = (O.Left + O.Right) / 2, cy = (O.Top + O.Bottom) / 2;
  double hw = (O.Right - O.Left) / 2, hh = (O.Bottom - O.Top) / 2;
  switch (part) {
    case TDragState::dsSizeL: hw = cx - N.Left; break;
    case TDragState::dsSizeT: hh = cy - N.Top; break;
    case TDragState::dsSizeR: hw = N.Right - cx; break;
    case TDragState::dsSizeB: hh = N.Bottom - cy; break;
    case TDragState::dsSizeTL: hw = cx - N.Left; hh = cy - N.Top; break;
    case TDragState::dsSizeTR: hw = N.Right - cx; hh = cy - N.Top; break;
    case TDragState::dsSizeBL: hw = cx - N.Left; hh = N.Bottom - cy; break;
    case TDragState::dsSizeBR: hw = N.Right - cx; hh = N.Bottom - cy; break;
    // Moves and any other drag state keep the rubber band's own proposal unchanged.
    default: return N;
  }
  // An edge dragged past the centre makes the half size negative, and the floor turns it into a
  // 4-pixel span. For example, cx = 50 and N.Left = 60 give hw = -10, clamped to 2, so the result
  // spans 48..52.
  hw = std::max(hw, 2.0);
  hh = std::max(hh, 2.0);
  return TFloatRect{cx - hw, cy - hh, cx + hw, cy + hh};
}

TLogoPreviewForm::TLogoPreviewForm(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("LogoPreviewForm"));
  setWindowTitle(QStringLiteral("로고삽입 미리보기"));
  setAutoFillBackground(true);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  pnlTopMenuBack = new QFrame(this);
  pnlTopMenuBack->setObjectName(QStringLiteral("pnlTopMenuBack"));
  auto* top = new QHBoxLayout(pnlTopMenuBack);
  btnZoomIn = new QPushButton(QStringLiteral("확대"), pnlTopMenuBack);
  btnZoomActual = new QPushButton(QStringLiteral("1:1"), pnlTopMenuBack);
  btnZoomOut = new QPushButton(QStringLiteral("축소"), pnlTopMenuBack);
  btnZoomFit = new QPushButton(QStringLiteral("FIT"), pnlTopMenuBack);
  btnZoomIn->setObjectName(QStringLiteral("btnZoomIn"));
  btnZoomActual->setObjectName(QStringLiteral("btnZoomActual"));
  btnZoomOut->setObjectName(QStringLiteral("btnZoomOut"));
  btnZoomFit->setObjectName(QStringLiteral("btnZoomFit"));
  for (QPushButton* b : {btnZoomIn, btnZoomActual, btnZoomOut, btnZoomFit}) top->addWidget(b);
  top->addStretch();
  root->addWidget(pnlTopMenuBack);
  imgView = new TImgView32(this);
  imgView->setObjectName(QStringLiteral("imgView"));
  imgView->Bitmap.Resampler = TResamplerKind::Nearest;
  root->addWidget(imgView, 1);
  pnlBottomMenuBack = new QFrame(this);
  pnlBottomMenuBack->setObjectName(QStringLiteral("pnlBottomMenuBack"));
  auto* bottom = new QHBoxLayout(pnlBottomMenuBack);
  bottom->addWidget(new QLabel(QStringLiteral("투명도"), pnlBottomMenuBack));
  sbarAlpha = new QSlider(Qt::Horizontal, pnlBottomMenuBack);
  sbarAlpha->setObjectName(QStringLiteral("sbarAlpha"));
  // The slider never goes below 1, matching the clamp SetLogos applies to the stored alphas.
  sbarAlpha->setRange(1, 255);
  sbarAlpha->setValue(255);
  bottom->addWidget(sbarAlpha, 1);
  btnOK = new QPushButton(QStringLiteral("확인"), pnlBottomMenuBack);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnClose = new QPushButton(QStringLiteral("취소"), pnlBottomMenuBack);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  bottom->addWidget(btnOK);
  bottom->addWidget(btnClose);
  root->addWidget(pnlBottomMenuBack);

  // The layers start hidden and only become visible in SetLogos once a bitmap is loaded; index 3
  // is added last and is searched first on a press.
  for (int i = 0; i < 4; ++i) {
    FLogoLayer[i] = new TBitmapLayer(&imgView->Layers);
    FLogoLayer[i]->SetScaled(true);
    FLogoLayer[i]->SetVisible(false);
  }
  imgView->OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y, TCustomLayer* l) {
    imgViewMouseDown(b, s, x, y, l);
  };
  connect(sbarAlpha, &QSlider::valueChanged, this, &TLogoPreviewForm::sbarAlphaChange);
  // Zooming does nothing while the sample bitmap is empty.
  const auto zoom = [this](double to) {
    if (!imgView->Bitmap.Empty()) imgView->SetScale(to);
  };
  // Zoom in goes up in 0.1 steps while the scale is below 3, so 2.95 can still step to 3.05. Zoom
  // out goes down in 0.05 steps while the scale is above 0.2.
  connect(btnZoomIn, &QPushButton::clicked, this, [this, zoom] {
    if (imgView->Scale() < 3) zoom(imgView->Scale() + 0.1);
  });
  connect(btnZoomOut, &QPushButton::clicked, this, [this, zoom] {
    if (imgView->Scale() > 0.2) zoom(imgView->Scale() - 0.05);
  });
  connect(btnZoomActual, &QPushButton::clicked, this, [zoom] { zoom(1); });
  connect(btnZoomFit, &QPushButton::clicked, this, &TLogoPreviewForm::FitToWindow);
  connect(btnOK, &QPushButton::clicked, this, [this] {
    // FOK is set before the callback so the callback can already read Accepted().
    FOK = true;
    if (FOnDone) FOnDone();
  });
  connect(btnClose, &QPushButton::clicked, this, [this] {
    FOK = false;
    if (FOnDone) FOnDone();
  });
}

TLogoPreviewForm::~TLogoPreviewForm() {
  FSelected = nullptr;
  FRubberband = nullptr;  // the layers belong to the view's collection
}

bool TLogoPreviewForm::LoadSample(const QString& FileName) {
  // The existence check comes first so the loader is never run on a missing path. Changed() runs
  // in both cases, so the view picks up the new bitmap size.
  const bool loaded = QFileInfo::exists(FileName) && LoadPictureToBitmap32(FileName, imgView->Bitmap);
  if (!loaded) {
    imgView->Bitmap.SetSize(1000, 1000);
    imgView->Bitmap.Clear(clBlack32);
  }
  imgView->Changed();
  return loaded;
}

QStringList TLogoPreviewForm::SetLogos(const bool Use[4], const QString File[4], const TRect Rect[4],
                                       const int Alpha[4]) {
  QStringList unreadable;
  for (int i = 0; i < 4; ++i) {
    TBitmapLayer* layer = FLogoLayer[i];
    // Alphas outside 1..255 are clamped before loading. A false return lists the file as
    // unreadable whatever the reason.
    if (!LoadLogoBitmap(Use[i] && QFileInfo::exists(File[i]), File[i], layer->Bitmap, std::clamp(Alpha[i], 1, 255)))
      unreadable << File[i];
    // Visibility follows only whether the layer ended up with a bitmap.
    layer->SetVisible(!layer->Bitmap.Empty());
    if (layer->Bitmap.Empty()) continue;
    TRect r = Rect[i];
    // An empty rectangle means no placement was kept, so the logo takes its own size centred on
    // the sample. For example, a 200x100 logo on a 1000x1000 sample gets {400,450,600,550}.
    if (r.Width() == 0 || r.Height() == 0) {
      r = TRect{0, 0, layer->Bitmap.Width(), layer->Bitmap.Height()};
      CenterRectIn(r, TRect{0, 0, imgView->Bitmap.Width(), imgView->Bitmap.Height()});
    }
    layer->SetLocation(FloatRect(r));
  }
  return unreadable;
}

TPoint TLogoPreviewForm::SampleSize() const { return TPoint{imgView->Bitmap.Width(), imgView->Bitmap.Height()}; }

void TLogoPreviewForm::FitToWindow() {
  const TBitmap32& b = imgView->Bitmap;
  if (b.Empty()) return;
  // 150 pixels are subtracted from each dimension of the view. With a 1150x850 view and a
  // 2000x1000 sample, s = min(0.5, 0.7) = 0.5. A view smaller than 150 pixels gives s <= 0 and the
  // scale is left as it is.
  const double s = std::min(double(imgView->width() - 150) / b.Width(), double(imgView->height() - 150) / b.Height());
  if (s > 0) imgView->SetScale(s);
}

void TLogoPreviewForm::GetLogos(TRect Rect[4], int Alpha[4]) const {
  for (int i = 0; i < 4; ++i) {
    const TBitmapLayer* layer = FLogoLayer[i];
    if (layer->Bitmap.Empty()) continue;
    const TFloatRect& l = layer->Location();
    // Float locations are rounded to whole pixels. Layers without a bitmap leave the caller's
    // entries untouched.
    Rect[i] = TRect{int32_t(Round(l.Left)), int32_t(Round(l.Top)), int32_t(Round(l.Right)), int32_t(Round(l.Bottom))};
    Alpha[i] = layer->Bitmap.MasterAlpha;
  }
}

void TLogoPreviewForm::SelectLayer(TBitmapLayer* Layer) {
  if (Layer == FSelected) return;
  // The old rubber band is detached from its logo and hidden before the selection changes, so it
  // never keeps driving the previous logo.
  if (FRubberband) {
    FRubberband->SetChildLayer(nullptr);
    FRubberband->SetVisible(false);
  }
  FSelected = Layer;
  if (!Layer) {
    imgView->update();
    return;
  }
  // Each selection gets a fresh rubber band in place of the previous one.
  delete FRubberband;
  FRubberband = new TRubberbandLayer(&imgView->Layers);
  FRubberband->SetChildLayer(Layer);
  FRubberband->OnResizing = [](TRubberbandLayer*, const TFloatRect& oldLocation, TFloatRect& newLocation,
                               TDragState part, TShiftState shift) {
    // Only resizes made with Ctrl held are rewritten to keep the centre.
    if (shift & ssCtrl) newLocation = CtrlResizeRect(oldLocation, newLocation, part);
  };
  imgView->update();
}

void TLogoPreviewForm::imgViewMouseDown(TMouseButton button, TShiftState shift, int x, int y, TCustomLayer* layer) {
  if (!layer) {
    SelectLayer(nullptr);
    return;
  }
  // A press on a handle of the selected logo belongs to the rubber band.
  if (FRubberband && FSelected && layer == FRubberband) {
    const TDragState part = FRubberband->GetDragState(x, y);
    // Returning here leaves a press on a resize handle to the rubber band itself; a press inside
    // the band (dsMove) falls through and is hit-tested like any other.
    if (part != TDragState::dsNone && part != TDragState::dsMove) return;
  }
  sbarAlpha->setEnabled(false);
  const TFloatPoint p = imgView->ControlToBitmap(TFloatPoint{double(x), double(y)});
  // The search runs from slot 3 down, so where logos overlap the highest slot wins. The hit test
  // uses bitmap coordinates with rounded, half-open edges.
  for (int i = 3; i >= 0; --i) {
    TBitmapLayer* logo = FLogoLayer[i];
    if (!logo->Visible()) continue;
    const TFloatRect& l = logo->Location();
    if (p.X >= Round(l.Left) && p.X < Round(l.Right) && p.Y >= Round(l.Top) && p.Y < Round(l.Bottom)) {
      SelectLayer(logo);
      // The same press is passed on to the rubber band, so the drag starts at once without a
      // second click.
      imgView->Layers.SetMouseListener(FRubberband);
      FRubberband->MouseDown(button, shift, x, y);
      // This setValue writes the logo's own alpha back to it, since the logo is already selected.
      sbarAlpha->setValue(logo->Bitmap.MasterAlpha);
      sbarAlpha->setEnabled(true);
      return;
    }
  }
  // The selection is cleared before the slider is reset, so the 255 is not written into the logo
  // that was selected before.
  SelectLayer(nullptr);
  sbarAlpha->setValue(255);
  sbarAlpha->setEnabled(true);
}

void TLogoPreviewForm::sbarAlphaChange(int value) {
  // Slider changes are ignored when no loaded logo is selected.
  if (!FSelected || FSelected->Bitmap.Empty()) return;
  FSelected->Bitmap.MasterAlpha = uint8_t(value);
  FSelected->Changed();
}

}  // namespace zant::batch
