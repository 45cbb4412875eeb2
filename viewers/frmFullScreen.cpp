/*
 * Shows one photo full screen in a TImgView32 beneath a 30-pixel menu bar. The bar holds four zoom
 * buttons and a close button, each a TMenuImage with a tag. Three fields, FAutoFit, FZoom and
 * FDragScroll, hold the zoom state: the click handlers set them and ApplyZoom turns them into the
 * view's scale. SetPicture moves the photo in, and the mouse handlers scroll it by dragging only
 * while FDragScroll is set. Escape and the close button both end in done, which frees the picture.
 */
#include "frmFullScreen.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "ImageView.h"
#include "uAlbumForm.h"

namespace zant::viewers {

namespace {

// Draws a 24x24 white-on-transparent button picture for a tag. Tag 4 is a cross; the others are a
// magnifier with a plus (0), a minus (1), a square (2), or "1:1" for any other tag. The tags match
// the loop index in the constructor.
QPixmap ZoomPicture(int tag) {
  QPixmap pm(24, 24);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::white, 2));
  if (tag == 4) {  // close
    p.drawLine(6, 6, 18, 18);
    p.drawLine(18, 6, 6, 18);
    return pm;
  }
  // Lens and handle shared by all four zoom pictures.
  p.drawEllipse(QRectF(3, 3, 13, 13));
  p.drawLine(QPointF(14, 14), QPointF(21, 21));
  switch (tag) {
    case 0: p.drawLine(6, 9, 13, 9); p.drawLine(9, 6, 9, 13); break;
    case 1: p.drawLine(6, 9, 13, 9); break;
    case 2: p.drawRect(QRectF(6.5, 6.5, 6, 6)); break;
    default: p.setFont(QFont(QStringLiteral("Sans"), 5)); p.drawText(QRectF(3, 3, 13, 13), Qt::AlignCenter, "1:1");
  }
  return pm;
}

}  // namespace

TFullScreenForm::TFullScreenForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("TFullScreenForm"));
  // Topmost and without border from the start: changing window flags later hides a
  // shown window, which left the screen black behind an invisible dialog.
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  pnlTopMenu = new QWidget(this);
  pnlTopMenu->setObjectName(QStringLiteral("pnlTopMenu"));
  pnlTopMenu->setFixedHeight(30);
  pnlTopMenu->setAutoFillBackground(true);
  QPalette pal = pnlTopMenu->palette();
  pal.setColor(QPalette::Window, QColor(0x57, 0x57, 0x57));  // 5723991
  pnlTopMenu->setPalette(pal);
  auto* row = new QHBoxLayout(pnlTopMenu);
  row->setContentsMargins(6, 2, 6, 2);
  // These arrays, and the image, caption and handler arrays below, are indexed by the same tag
  // 0..3, so reordering one means reordering all of them.
  static const char* const kHints[4] = {"사진을 확대합니다.", "사진을 축소 합니다.", "화면맞춤 합니다.",
                                        "사진을 실제크기로 봅니다."};
  static const char* const kCaptions[4] = {"확대보기", "축소보기", "화면맞춤", "실제보기"};
  static const char* const kNames[4] = {"imgZoomIn", "imgZoomOut", "imgZoomAuto", "imgZoomActual"};
  TMenuImage** images[4] = {&imgZoomIn, &imgZoomOut, &imgZoomAuto, &imgZoomActual};
  QLabel** captions[4] = {&lblMenuCaption_0, &lblMenuCaption_1, &lblMenuCaption_2, &lblMenuCaption_3};
  void (TFullScreenForm::*handlers[4])() = {&TFullScreenForm::imgZoomInClick, &TFullScreenForm::imgZoomOutClick,
                                            &TFullScreenForm::imgZoomAutoClick, &TFullScreenForm::imgZoomActualClick};
  for (int tag = 0; tag < 4; ++tag) {
    auto* image = new TMenuImage(tag, QString::fromUtf8(kHints[tag]), ZoomPicture(tag), pnlTopMenu);
    image->setObjectName(QLatin1String(kNames[tag]));
    auto* caption = new QLabel(QString::fromUtf8(kCaptions[tag]), pnlTopMenu);
    caption->setObjectName(QStringLiteral("lblMenuCaption_%1").arg(tag));
    caption->setStyleSheet(QStringLiteral("color: #E1E1E1;"));
    caption->setCursor(Qt::PointingHandCursor);
    // The caption acts as its picture: a click on either does the same.
    caption->installEventFilter(image);
    connect(image, &TMenuImage::Clicked, this, handlers[tag]);
    connect(image, &TMenuImage::MouseEnter, this, &TFullScreenForm::imgZoomMouseEnter);
    connect(image, &TMenuImage::MouseLeave, this, &TFullScreenForm::imgZoomMouseLeave);
    row->addWidget(image);
    row->addWidget(caption);
    row->addSpacing(10);
    *images[tag] = image;
    *captions[tag] = caption;
  }
  row->addStretch(1);
  // The close button has tag 4 and comes after the stretch, so it sits at the right end of the
  // bar.
  imgClose = new TMenuImage(4, QStringLiteral("닫기 (ESC)"), ZoomPicture(4), pnlTopMenu);
  imgClose->setObjectName(QStringLiteral("imgClose"));
  connect(imgClose, &TMenuImage::Clicked, this, &TFullScreenForm::imgCloseClick);
  row->addWidget(imgClose);
  outer->addWidget(pnlTopMenu);

  imgFullView = new TImgView32(this);
  imgFullView->setObjectName(QStringLiteral("imgFullView"));
  imgFullView->SetColor(clBlack32);
  imgFullView->SetScrollBars(TScrollBarVisibility::svHidden);
  imgFullView->setCursor(Qt::ArrowCursor);
  outer->addWidget(imgFullView, 1);
  // FormCreate: the mouse scrolls the picture by dragging (while zoomed by hand).
  imgFullView->OnMouseDown = [this](TMouseButton button, TShiftState, int x, int y, TCustomLayer*) {
    // A drag starts only with the left button while FDragScroll is set. It records both the press
    // point and the scroll position, so each move is measured from the start of the drag and
    // errors do not pile up.
    if (!FDragScroll || button != TMouseButton::mbLeft) return;
    FDragging = true;
    FDragFrom = QPoint(x, y);
    FScrollFrom = imgFullView->ScrollPos();
  };
  imgFullView->OnMouseMove = [this](TShiftState, int x, int y, TCustomLayer*) {
    if (!FDragging) return;
    // Example: a press at (100,100) with scroll (50,20), then a move to (130,90), sets the scroll
    // to (50-30, 20+10) = (20,30), so the picture follows the pointer.
    imgFullView->SetScrollPos(FScrollFrom.x() - (x - FDragFrom.x()), FScrollFrom.y() - (y - FDragFrom.y()));
  };
  imgFullView->OnMouseUp = [this](TMouseButton, TShiftState, int, int, TCustomLayer*) { FDragging = false; };
  // Opens maximized; FormActivate then sets the geometry to the whole screen when the window is
  // shown.
  setWindowState(Qt::WindowMaximized);
}

TFullScreenForm::~TFullScreenForm() = default;

void TFullScreenForm::SetPicture(TBitmap32 picture) {
  // Swaps pixels with the by-value argument, so the old pixels leave with the parameter when this
  // returns.
  imgFullView->Bitmap.SwapPixels(picture);
  imgFullView->Bitmap.DrawMode = TDrawMode::dmOpaque;
  imgFullView->Changed();
  ApplyZoom();
}

void TFullScreenForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TFullScreenForm::FormActivate() {
  // Topmost since the constructor; here only the place: the whole screen.
  if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
    setGeometry(screen->geometry());
}

void TFullScreenForm::ApplyZoom() {
  const TBitmap32& b = imgFullView->Bitmap;
  if (FAutoFit) {
    const TRect view = imgFullView->GetViewportRect();
    double scale = 1;
    // The scale is the smaller ratio, so the whole photo fits. For example, 2000x1000 in a
    // 1000x800 viewport gives min(0.5, 0.8) = 0.5. An empty bitmap or a zero-sized viewport keeps
    // the scale at 1, so nothing is divided by zero.
    if (!b.Empty() && view.Width() > 0 && view.Height() > 0)
      scale = std::min(double(view.Width()) / b.Width(), double(view.Height()) / b.Height());
    imgFullView->SetScale(scale);
  } else {
    // FZoom is a percent: 150 gives a scale of 1.5.
    imgFullView->SetScale(FZoom / 100.0);
  }
}

void TFullScreenForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Only the fitted scale depends on the viewport size.
  if (FAutoFit) ApplyZoom();
}

void TFullScreenForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Escape closes with result 1, the same as the close button.
    done(1);
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFullScreenForm::done(int result) {
  // FormClose: the picture goes with the window.
  imgFullView->Bitmap.Delete();
  QDialog::done(result);
}

void TFullScreenForm::imgCloseClick() { done(1); }

void TFullScreenForm::imgZoomInClick() {
  // On leaving fit mode, the fitted scale becomes the starting percent, so the zoom steps from
  // what is shown: a fitted scale of 0.5 becomes 50, then 60.
  if (FAutoFit) FZoom = int(std::lround(imgFullView->Scale() * 100));
  FAutoFit = false;
  FZoom += 10;
  FDragScroll = true;
  ApplyZoom();
}

void TFullScreenForm::imgZoomOutClick() {
  if (FAutoFit) FZoom = int(std::lround(imgFullView->Scale() * 100));
  FAutoFit = false;
  FZoom = std::max(10, FZoom - 10);  // never below a tenth: the picture must stay visible
  FDragScroll = true;
  ApplyZoom();
}

void TFullScreenForm::imgZoomAutoClick() {
  FAutoFit = true;
  FDragScroll = false;
  // Clearing FDragging stops a drag in progress from scrolling the picture any further.
  FDragging = false;
  ApplyZoom();
}

void TFullScreenForm::imgZoomActualClick() {
  FAutoFit = false;
  // Actual size always sets 100 percent, whatever the zoom was before.
  FZoom = 100;
  FDragScroll = true;
  ApplyZoom();
}

QLabel* TFullScreenForm::Caption(int tag) const {
  // Finds a caption by the object name the constructor gave it.
  return findChild<QLabel*>(QStringLiteral("lblMenuCaption_%1").arg(tag));
}

void TFullScreenForm::imgZoomMouseEnter(TMenuImage* sender) {
  // Turns the hovered button's caption white and the rest grey; the sender's Tag matches the
  // caption number.
  for (int n = 0; n < 4; ++n)
    Caption(n)->setStyleSheet(n == sender->Tag ? QStringLiteral("color: #FFFFFF;") : QStringLiteral("color: #E1E1E1;"));
}

void TFullScreenForm::imgZoomMouseLeave(TMenuImage*) {
  // Restores the default grey on all four captions.
  for (int n = 0; n < 4; ++n) Caption(n)->setStyleSheet(QStringLiteral("color: #E1E1E1;"));
}

}  // namespace zant::viewers
