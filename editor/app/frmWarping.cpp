/*
 * Builds the warping dialog and feeds its input to the TWarping engine. Presses, moves and
 * releases on the view become BeginStroke, MoveStroke and EndStroke in picture pixels. The slider
 * sets both the engine's brush size and the round brush layer drawn over the view. The view shows
 * FWarping.Result() with FLayers on top, so each engine change is followed by Changed() to
 * repaint. SetPicture must run before the user works, and InstallWarpingWindow writes the result
 * into the caller's picture only when the dialog is accepted.
 */
#include "frmWarping.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "Dialogs.h"
#include "EditorShared.h"
#include "EditorWindows.h"
#include "ImageView.h"
#include "ToolZoom.h"
#include "WidgetNames.h"

namespace zant::editor {
namespace {

// Zoom steps passed to StepZoomIn and StepZoomOut, so the zoom buttons and the Ctrl+keypad keys
// move through the same steps.
constexpr TZoomSteps kWarpingZoom{0.1, 3, 0.1};

}  // namespace

TWarpingForm::TWarpingForm(QWidget* owner) : QDialog(owner) {
  setObjectName("WarpingForm");
  setWindowTitle("얼굴 성형");
  setWindowState(Qt::WindowMaximized);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addStretch();
  top->addWidget(new QLabel("브러시 크기", this));
  sbarBrushSize = new QSlider(Qt::Horizontal, this);
  sbarBrushSize->setObjectName("sbarBrushSize");
  sbarBrushSize->setRange(5, 500);
  sbarBrushSize->setValue(100);
  sbarBrushSize->setFixedWidth(200);
  // The label shows the bar's value divided by 5, the same as sbarBrushSizeChange, so the starting
  // value 100 reads "20px". The brush circle's radius is value/2 instead, 50 here.
  lblBrushSizeInfo = new QLabel(QString("%1px").arg(100 / 5), this);
  lblBrushSizeInfo->setObjectName("lblBrushSizeInfo");
  btnZoomIn = NewNamedButton(this, "btnZoomIn", "확대");
  btnZoomActual = NewNamedButton(this, "btnZoomActual", "1:1");
  btnZoomOut = NewNamedButton(this, "btnZoomOut", "축소");
  btnZoomFit = NewNamedButton(this, "btnZoomFit", "FIT");
  btnOriginal = NewNamedButton(this, "btnOriginal", "원본");
  top->addWidget(sbarBrushSize);
  top->addWidget(lblBrushSizeInfo);
  for (QPushButton* b : {btnZoomIn, btnZoomActual, btnZoomOut, btnZoomFit, btnOriginal}) top->addWidget(b);
  top->addStretch();
  layout->addLayout(top);
  imgWarpingView = new TImgView32(this);
  imgWarpingView->setObjectName("imgWarpingView");
  imgWarpingView->setToolTip("마우스로 얼굴 주변을 드래그 하면 성형이 됩니다.");
  imgWarpingView->SetBitmapAlign(TBitmapAlign::baCenter);
  imgWarpingView->SetColor(0xFFD0D0D0u);
  // The view reads the engine's result bitmap and FLayers directly. The destructor detaches both
  // because these members are destroyed before the child view.
  imgWarpingView->ShowDocument(&FWarping.Result(), &FLayers);
  layout->addWidget(imgWarpingView, 1);
  auto* bottom = new QHBoxLayout;
  btnOk = NewNamedButton(this, "btnOk", "확인");
  btnCancel = NewNamedButton(this, "btnCancel", "취소");
  bottom->addStretch();
  bottom->addWidget(btnOk);
  bottom->addWidget(btnCancel);
  bottom->addStretch();
  layout->addLayout(bottom);
  // The brush circle belongs to FLayers, so the view draws it over the picture.
  FBrushLayer = new TBrushLayer(&FLayers);

  // The strokes, the brush and the way back to the original take memory of the
  // picture's size: a shortage is told over the window, which goes on, and never reaches
  // the window's event loop.
  const auto withinMemory = [this](const std::function<void()>& handler) { (void)RunWithinMemory(this, handler); };
  // Mouse down and mouse move can grow the stroke data, so they run inside withinMemory. Mouse up
  // goes straight to ViewMouseUp.
  imgWarpingView->OnMouseDown = [this, withinMemory](TMouseButton b, TShiftState, int x, int y, TCustomLayer*) {
    withinMemory([&] { ViewMouseDown(b, x, y); });
  };
  imgWarpingView->OnMouseMove = [this, withinMemory](TShiftState s, int x, int y, TCustomLayer*) {
    withinMemory([&] { ViewMouseMove(s, x, y); });
  };
  imgWarpingView->OnMouseUp = [this](TMouseButton, TShiftState, int, int, TCustomLayer*) { ViewMouseUp(); };
  // valueChanged fires on every step of a drag and only previews the circle. sliderReleased then
  // hands the final size to the engine.
  connect(sbarBrushSize, &QSlider::valueChanged, this, [this, withinMemory] { withinMemory([this] { sbarBrushSizeChange(); }); });
  connect(sbarBrushSize, &QSlider::sliderReleased, this, [this, withinMemory] { withinMemory([this] { UpdateBrush(); }); });
  connect(btnZoomIn, &QPushButton::clicked, this, [this] { btnZoomInClick(); });
  connect(btnZoomOut, &QPushButton::clicked, this, [this] { btnZoomOutClick(); });
  connect(btnZoomActual, &QPushButton::clicked, this, [this] { btnZoomActualClick(); });
  connect(btnZoomFit, &QPushButton::clicked, this, [this] { btnZoomFitClick(); });
  connect(btnOriginal, &QPushButton::clicked, this, [this, withinMemory] { withinMemory([this] { btnOriginalClick(); }); });
  // The dialog result from accept or reject is what InstallWarpingWindow checks before copying the
  // picture back.
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The view is deleted later with the dialog's children, so it must stop pointing at FWarping and
// FLayers first.
TWarpingForm::~TWarpingForm() { imgWarpingView->ShowDocument(nullptr, nullptr); }

void TWarpingForm::SetPicture(const TBitmap32& picture) {
  FWarping.SetPicture(picture);
  // Syncs the engine's brush with the slider as soon as a picture is loaded.
  UpdateBrush();
  imgWarpingView->Changed();
}

void TWarpingForm::UpdateBrush() {
  FWarping.SetBrushSize(sbarBrushSize->value());
  // The radius comes from the engine's BrushSize(), not the slider. This keeps the circle matched
  // to whatever size the engine took: 100 gives a radius of 50 if the engine keeps 100.
  FBrushLayer->SetRadius(FWarping.BrushSize() / 2);
}

void TWarpingForm::sbarBrushSizeChange() {
  const int s = sbarBrushSize->value();
  lblBrushSizeInfo->setText(QString("%1px").arg(s / 5));
  // During a drag the circle previews the new size centred in the view. The engine keeps its old
  // size until the slider is released.
  FBrushLayer->SetRadius(s / 2);
  FBrushLayer->SetCenter(imgWarpingView->width() / 2, imgWarpingView->height() / 2);
  // A change from the keyboard has no release to wait for.
  if (!sbarBrushSize->isSliderDown()) UpdateBrush();
  imgWarpingView->update();
}

void TWarpingForm::ViewMouseDown(TMouseButton button, int x, int y) {
  // Any other button starts no stroke.
  if (button != TMouseButton::mbLeft && button != TMouseButton::mbRight) return;
  const TPoint p = imgWarpingView->ControlToBitmap(Point(x, y));
  // The engine receives 1 for the right button and 0 for the left.
  FWarping.BeginStroke(button == TMouseButton::mbRight ? 1 : 0, p.X, p.Y);
}

void TWarpingForm::ViewMouseMove(TShiftState shift, int x, int y) {
  // The circle follows the pointer in view coordinates even with no button held. Only the stroke
  // needs picture coordinates.
  FBrushLayer->SetCenter(x, y);
  if (!(shift & (ssLeft | ssRight))) return;
  const TPoint p = imgWarpingView->ControlToBitmap(Point(x, y));
  FWarping.MoveStroke(p.X, p.Y);
  imgWarpingView->Changed();
}

void TWarpingForm::ViewMouseUp() { FWarping.EndStroke(); }

void TWarpingForm::btnZoomInClick() { StepZoomIn(*imgWarpingView, kWarpingZoom); }

void TWarpingForm::btnZoomOutClick() { StepZoomOut(*imgWarpingView, kWarpingZoom); }

void TWarpingForm::btnZoomActualClick() { imgWarpingView->SetScale(1); }

void TWarpingForm::btnZoomFitClick() {
  const TBitmap32& picture = FWarping.Result();
  if (picture.Empty()) return;
  // Leaves a margin of 50 pixels across and 70 down inside the view. A non-positive result keeps
  // the current scale.
  const double scale =
      FitScale(picture.Width(), picture.Height(), imgWarpingView->width() - 50, imgWarpingView->height() - 70);
  if (scale > 0) imgWarpingView->SetScale(scale);
}

void TWarpingForm::btnOriginalClick() {
  // Drops all strokes by returning the engine to the picture given to SetPicture.
  FWarping.Reset();
  imgWarpingView->Changed();
}

void TWarpingForm::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  // Matches only Ctrl with a keypad key: the keypad flag must be set and the other modifiers must
  // be exactly Ctrl. Ctrl with the main keyboard's plus therefore falls through to QDialog.
  if ((event->modifiers() & Qt::KeypadModifier) && mods == Qt::ControlModifier) {
    if (event->key() == Qt::Key_Plus) {
      btnZoomInClick();
      return;
    }
    if (event->key() == Qt::Key_Minus) {
      btnZoomOutClick();
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

void InstallWarpingWindow(TEditorWindows& windows) {
  // The dialog lives only for this call. picture changes only on OK, where CopyResult draws the
  // warp over it.
  windows.Warping = [](TBitmap32& picture) {
    TWarpingForm dialog;
    dialog.SetPicture(picture);
    if (Dialogs().ExecDialog(&dialog) != QDialog::Accepted) return false;
    dialog.CopyResult(picture);
    return true;
  };
}

}  // namespace zant::editor
