/*
 * Runs the freehand cut dialog. Each click on the view adds a point in photo coordinates, clamped
 * to the photo, and a paint layer draws the points as an orange path over the photo. The zoom
 * buttons change the view's scale and redraw the path, and undo drops the last point. OK needs
 * more than five points: it cuts the photo along them with CutPolygon, saves the result with alpha
 * when a result file is set, and accepts. When no result file is set, OK saves nothing.
 */
#include "frmLasso.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "Dialogs.h"
#include "EditorShared.h"
#include "MemoryShortage.h"
#include "EditorWindows.h"
#include "ImageView.h"
#include "PictureFile.h"
#include "ToolZoom.h"
#include "uLassoCut.h"
#include "WidgetNames.h"

namespace zant::editor {
namespace {

constexpr TZoomSteps kLassoZoom{0.05, 3, 0.1};

}  // namespace

TLassoForm::TLassoForm(QWidget* owner) : QDialog(owner) {
  setObjectName("LassoForm");
  setWindowTitle("자르기");
  // Only the title hint is kept among the customised flags, so the title bar has no close or
  // resize buttons and the window is left through its own buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  resize(800, 640);
  auto* layout = new QVBoxLayout(this);
  pnlTop = new QWidget(this);
  pnlTop->setObjectName("pnlTop");
  auto* top = new QHBoxLayout(pnlTop);
  top->setContentsMargins(0, 0, 0, 0);
  lblNotice = new QLabel("얼굴을 따라 마우스로 클릭하면 사진을 자를 수 있습니다.", pnlTop);
  lblNotice->setObjectName("lblNotice");
  btnZoomfit = NewNamedButton(pnlTop, "btnZoomfit", "맞춤");
  btnZoomin = NewNamedButton(pnlTop, "btnZoomin", "+");
  btnZoomactual = NewNamedButton(pnlTop, "btnZoomactual", "1:1");
  btnZoomout = NewNamedButton(pnlTop, "btnZoomout", "-");
  undo = NewNamedButton(pnlTop, "undo", "실행취소");
  btnOk = NewNamedButton(pnlTop, "btnOk", "자르기");
  btnCancel = NewNamedButton(pnlTop, "btnCancel", "닫기");
  top->addWidget(lblNotice, 1);
  for (QPushButton* b : {btnZoomfit, btnZoomin, btnZoomactual, btnZoomout, undo, btnOk, btnCancel}) top->addWidget(b);
  layout->addWidget(pnlTop);
  lblCropInfo = new QLabel("영역을 편집(자르기) 하는 중입니다. 잠시만 기다려 주십시오.", this);
  lblCropInfo->setObjectName("lblCropInfo");
  lblCropInfo->hide();
  layout->addWidget(lblCropInfo);
  imgPreview = new TImgView32(this);
  imgPreview->setObjectName("imgPreview");
  imgPreview->setCursor(Qt::CrossCursor);
  // The view draws FPicture and FLayers through pointers; the destructor detaches them before
  // these members are destroyed.
  imgPreview->ShowDocument(&FPicture, &FLayers);
  layout->addWidget(imgPreview, 1);
  // The path is drawn through this layer's callback into the view's buffer whenever the view
  // repaints.
  FPathLayer = new TPaintLayer(&FLayers, [this](TBitmap32& buffer) { PaintPath(buffer); });

  // x and y are view coordinates; AddPoint converts them to photo coordinates.
  imgPreview->OnMouseDown = [this](TMouseButton, TShiftState, int x, int y, TCustomLayer*) { AddPoint(x, y); };
  connect(btnZoomfit, &QPushButton::clicked, this, [this] { btnZoomfitClick(); });
  connect(btnZoomin, &QPushButton::clicked, this, [this] { btnZoominClick(); });
  connect(btnZoomactual, &QPushButton::clicked, this, [this] { btnZoomactualClick(); });
  connect(btnZoomout, &QPushButton::clicked, this, [this] { btnZoomoutClick(); });
  connect(undo, &QPushButton::clicked, this, [this] { undoClick(); });
  // The cut takes copies of the photo: a shortage is told over the window, which stays
  // open with its points, and never reaches the window's event loop.
  connect(btnOk, &QPushButton::clicked, this, [this] { (void)RunWithinMemory(this, [this] { btnOkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  CenterOnScreen(this);
}

TLassoForm::~TLassoForm() { imgPreview->ShowDocument(nullptr, nullptr); }

double TLassoForm::Scale() const { return imgPreview->Scale(); }

void TLassoForm::SetPicture(const TBitmap32& picture) {
  FPicture.Assign(picture);
  imgPreview->Changed();
  btnZoomfitClick();
}

void TLassoForm::AddPoint(int x, int y) {
  if (FPicture.Empty()) return;
  // A click outside the photo is pulled onto its edge, so every point lies within the picture.
  const TPoint p = ClampToPicture(imgPreview->ControlToBitmap(Point(x, y)), FPicture.Width(), FPicture.Height());
  FPoints.push_back({p.X, p.Y});
  RedrawPath();
}

void TLassoForm::undoClick() {
  if (FPoints.empty()) return;
  FPoints.pop_back();
  RedrawPath();
}

void TLassoForm::btnZoomfitClick() {
  if (FPicture.Empty()) return;
  // Leaves 100 pixels across and 150 down, below the top panel, as margin around the fitted photo.
  const double scale =
      FitScale(FPicture.Width(), FPicture.Height(), width() - 100, height() - pnlTop->height() - 150);
  // A window too small for any picture still shows it, at the smallest zoom.
  imgPreview->SetScale(std::max(scale, kLassoZoom.Least));
  RedrawPath();
}

void TLassoForm::btnZoominClick() {
  if (StepZoomIn(*imgPreview, kLassoZoom)) RedrawPath();
}

void TLassoForm::btnZoomoutClick() {
  if (StepZoomOut(*imgPreview, kLassoZoom)) RedrawPath();
}

void TLassoForm::btnZoomactualClick() {
  imgPreview->SetScale(1);
  RedrawPath();
}

void TLassoForm::RedrawPath() { imgPreview->Changed(); }

void TLassoForm::PaintPath(TBitmap32& buffer) {
  if (FPoints.empty()) return;
  const double scale = Scale();
  // Points are scaled to the screen and offset by the layers' shift rounded to whole pixels. For
  // example, (10, 7) at scale 1.5 with shift (20.4, 3.6) lands at (15 + 20, 10 + 4) = (35, 14).
  const int32_t ox = int32_t(std::lround(FLayers.ShiftX())), oy = int32_t(std::lround(FLayers.ShiftY()));
  // Screen positions are truncated, not rounded, so points and lines meet on one pixel.
  auto at = [&](const TLassoPoint& p) {
    return Point(int32_t(std::trunc(p.X * scale)) + ox, int32_t(std::trunc(p.Y * scale)) + oy);
  };
  const TColor32 orange = Color32(255, 165, 0);
  for (size_t i = 1; i < FPoints.size(); ++i) {
    const TPoint a = at(FPoints[i - 1]), b = at(FPoints[i]);
    buffer.Line(a.X, a.Y, b.X, b.Y, orange);
  }
  for (const TLassoPoint& p : FPoints) {
    const TPoint c = at(p);
    // Each point gets a square from 5 pixels before it to 6 after. The squares are drawn after the
    // lines so they stay on top.
    buffer.FrameRect(c.X - 5, c.Y - 5, c.X + 6, c.Y + 6, orange);
  }
}

void TLassoForm::btnOkClick() {
  if (FPoints.empty()) {
    ShowMessage(this, ProgramTitle(), "자르기할 영역을 선택해 주십시오.", TMsgButtons::OK, TMsgIcon::None);
    return;
  }
  // Five or fewer points are refused, so a cut needs at least six.
  if (FPoints.size() <= 5) {
    ShowMessage(this, ProgramTitle(), "자르기할 선택 영역이 너무 적습니다. 다시 선택해 주십시오.", TMsgButtons::OK,
                TMsgIcon::None);
    return;
  }
  // The notice, the disabled window and the wait cursor last until TRestore's destructor runs.
  // That covers every exit, including the save-failure return and an exception from CutPolygon.
  lblCropInfo->show();
  setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct TRestore {
    TLassoForm* form;
    ~TRestore() {
      QApplication::restoreOverrideCursor();
      form->setEnabled(true);
      form->lblCropInfo->hide();
    }
  } restore{this};
  std::vector<TPoint> points;
  points.reserve(FPoints.size());
  for (const TLassoPoint& p : FPoints) points.push_back(Point(p.X, p.Y));
  const TBitmap32 cut = CutPolygon(FPicture, points);
  if (!FResultFile.isEmpty()) {
    TSaveOptions options;
    options.KeepAlpha = true;
    QString error;
    // On a failed save the window stays open with its points, so the user can try again.
    if (!SavePicture(cut, FResultFile, options, &error)) {
      ShowMessage(this, ProgramTitle(), "잘라낸 사진을 저장하지 못했습니다.\n" + error, TMsgButtons::OK, TMsgIcon::Error);
      return;
    }
  }
  accept();
}

void InstallLassoWindow(TEditorWindows& windows) {
  // Returns true only when the cut was made and, if a file was given, saved.
  windows.Lasso = [](const TBitmap32& picture, const QString& resultFile) {
    TLassoForm dialog;
    dialog.SetResultFile(resultFile);
    dialog.SetPicture(picture);
    return Dialogs().ExecDialog(&dialog) == QDialog::Accepted;
  };
}

}  // namespace zant::editor
