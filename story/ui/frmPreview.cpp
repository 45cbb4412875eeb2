/*
 * A dialog that shows one finished page on a black view with no scroll bars, under a toolbar of
 * five tool buttons, each driven by an action: four zoom steps on the left and close on the right.
 * The caller hands the page over with SetPage, and each showing starts again at 1:1. The actions
 * change only the view's scale, never the page.
 */
#include "story/ui/frmPreview.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ImageView.h"
#include "WidgetNames.h"

namespace zant::story {

namespace {

// Builds a toolbar button that triggers action; the hint is set after the default action, so the
// button shows this hint rather than the action's own tooltip.
QToolButton* MakeImage(QWidget* owner, const char* name, QAction* action, const QString& hint) {
  auto* b = new QToolButton(owner);
  b->setObjectName(name);
  b->setDefaultAction(action);
  b->setToolTip(hint);
  b->setAutoRaise(true);
  return b;
}

}  // namespace

TPreviewForm::TPreviewForm(QWidget* parent) : QDialog(parent) {
  setObjectName("PreviewForm");
  resize(823, 684);
  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFixedHeight(31);
  Panel1->setStyleSheet("#Panel1 { background: #EEEEEE; }");
  imgPreview = new TImgView32(this);
  imgPreview->setObjectName("imgPreview");
  imgPreview->SetColor(clBlack32);
  imgPreview->SetScrollBars(TScrollBarVisibility::svHidden);

  actZoomin = MakeAction(this, "actZoomin", QStringLiteral("확대"), QStringLiteral("화면보기 확대"));
  actZoomActual = MakeAction(this, "actZoomActual", QStringLiteral("1:1"), QStringLiteral("화면보기 1:1"));
  actZoomout = MakeAction(this, "actZoomout", QStringLiteral("축소"), QStringLiteral("화면보기 축소"));
  actZoomAuto = MakeAction(this, "actZoomAuto", QStringLiteral("맞춤"), QStringLiteral("화면보기 폭과높이에 맞춤"));
  actQuit = MakeAction(this, "actQuit", QStringLiteral("닫기"), QStringLiteral("미리보기를 종료합니다."));
  Image1 = MakeImage(Panel1, "Image1", actZoomin, QStringLiteral("확대보기"));
  Image2 = MakeImage(Panel1, "Image2", actZoomActual, QStringLiteral("실제크기 보기"));
  Image3 = MakeImage(Panel1, "Image3", actZoomout, QStringLiteral("축소보기"));
  Image4 = MakeImage(Panel1, "Image4", actZoomAuto, QStringLiteral("화면에 맞춤"));
  Image5 = MakeImage(Panel1, "Image5", actQuit, QStringLiteral("닫기"));
  auto* bar = new QHBoxLayout(Panel1);
  bar->setContentsMargins(4, 2, 4, 2);
  for (QToolButton* b : {Image1, Image2, Image3, Image4}) bar->addWidget(b);
  bar->addStretch();
  bar->addWidget(Image5);
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(0, 0, 0, 0);
  main->setSpacing(0);
  main->addWidget(Panel1);
  // Stretch factor 1 gives the view all the height that the 31-pixel toolbar leaves.
  main->addWidget(imgPreview, 1);

  // The view would clamp a zoom of 0 or less; the steps stop at the last one above 0.
  connect(actZoomin, &QAction::triggered, this, [this] { imgPreview->SetScale(imgPreview->Scale() + 0.1); });
  connect(actZoomout, &QAction::triggered, this, [this] {
    // From 1.0 the steps go 0.9, 0.8 … 0.1; one more step would leave about 0, which the 1e-9
    // margin refuses even with rounding from repeated tenths, so 0.1 stays.
    if (imgPreview->Scale() - 0.1 > 1e-9) imgPreview->SetScale(imgPreview->Scale() - 0.1);
  });
  connect(actZoomActual, &QAction::triggered, this, [this] { imgPreview->SetScale(1.0); });
  connect(actZoomAuto, &QAction::triggered, this, &TPreviewForm::actZoomAutoExecute);
  connect(actQuit, &QAction::triggered, this, &QDialog::accept);
}

void TPreviewForm::SetPage(const TBitmap32& page) {
  imgPreview->Bitmap.Assign(page);
  // Alpha is set to 255 and the draw mode to opaque, so the page covers the black background
  // instead of blending with it.
  imgPreview->Bitmap.ResetAlpha(255);
  imgPreview->Bitmap.DrawMode = TDrawMode::dmOpaque;
  imgPreview->Changed();
}

void TPreviewForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Every showing resets to 1:1, whatever zoom the last one ended with.
  imgPreview->SetScale(1.0);
}

void TPreviewForm::actZoomAutoExecute() {
  const TBitmap32& b = imgPreview->Bitmap;
  const TRect view = imgPreview->GetViewportRect();
  // An empty page would give a zero divisor and an empty viewport a zero scale, so fitting does
  // nothing in either case.
  if (b.Empty() || view.IsEmpty()) return;
  // The smaller ratio makes the whole page fit: a 1600 x 900 page in an 800 x 600 viewport gives
  // min(0.5, 0.667) = 0.5.
  imgPreview->SetScale(std::min(double(view.Width()) / b.Width(), double(view.Height()) / b.Height()));
}

}  // namespace zant::story
