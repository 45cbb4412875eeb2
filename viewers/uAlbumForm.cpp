/*
 * Gives the album viewers their shared window: a frameless white window with a client area above a
 * dark bottom bar of five framed round buttons. The first activation posts an album-start step: it
 * places the window full screen, lets the subclass build its viewer, loads the album index, then
 * either reports an empty album and closes or calls AlbumLoaded. A 200 ms slide timer counts ticks
 * up to FSeconds * 5 before each AdvanceStep, and the subclass restarts it once a step is shown. A
 * close is put off while CanCloseNow refuses, and CloseIfPending posts it again later.
 */
#include "uAlbumForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "Dialogs.h"
#include "MemoryShortage.h"

namespace zant::viewers {

// ---- TShape

TShape::TShape(QWidget* parent) : QWidget(parent) {}

// Repaints at once, so a hover colour shows without waiting for another paint.
void TShape::SetPen(const QColor& color) {
  FPen = color;
  update();
}

void TShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(QPen(FPen, 2));
  // The 2-pixel pen is centred on the path, so the rectangle is pulled in one pixel on each side
  // to keep the whole stroke inside the widget.
  p.drawRect(rect().adjusted(1, 1, -1, -1));
}

// ---- TMenuImage

TMenuImage::TMenuImage(int tag, const QString& hint, const QPixmap& picture, QWidget* parent)
    : QLabel(parent), Tag(tag) {
  setPixmap(picture);
  setToolTip(hint);
  setAlignment(Qt::AlignCenter);
  setCursor(Qt::PointingHandCursor);
}

void TMenuImage::mouseReleaseEvent(QMouseEvent* event) {
  // A click counts only when the left button is released inside the label, so pressing and
  // dragging off it cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Clicked(this);
}
void TMenuImage::enterEvent(QEnterEvent*) { emit MouseEnter(this); }
bool TMenuImage::eventFilter(QObject* watched, QEvent* event) {
  // Left releases on other objects this label filters also count as clicks; skipping the label
  // itself keeps such a release from being reported twice, here and in mouseReleaseEvent.
  if (watched != this && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    emit Clicked(this);
  return QLabel::eventFilter(watched, event);
}
void TMenuImage::leaveEvent(QEvent*) { emit MouseLeave(this); }

// Tags 0 to 3 draw previous, play, stop and next over a dark disc; any other tag draws the quit
// cross. For size 40 the disc spans 38 pixels from (1,1).
QPixmap MenuPicture(int tag, int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(0x50, 0x50, 0x50));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
  p.setBrush(Qt::white);
  const double s = size;
  // For tag 0 at size 40: x0 = 22 and dir = -1, so the base runs from y 12 to 28 at x 22 and the
  // tip sits at x 10, y 20.
  const auto triangle = [&](double x0, double dir) {  // dir +1 points right
    QPainterPath path;
    path.moveTo(x0, s * 0.3);
    path.lineTo(x0 + dir * s * 0.3, s * 0.5);
    path.lineTo(x0, s * 0.7);
    path.closeSubpath();
    p.drawPath(path);
  };
  switch (tag) {
    case 0: triangle(s * 0.55, -1); p.drawRect(QRectF(s * 0.22, s * 0.3, s * 0.06, s * 0.4)); break;
    case 1: triangle(s * 0.38, 1); break;
    case 2: p.drawRect(QRectF(s * 0.32, s * 0.32, s * 0.36, s * 0.36)); break;
    case 3: triangle(s * 0.45, 1); p.drawRect(QRectF(s * 0.72, s * 0.3, s * 0.06, s * 0.4)); break;
    default:
      p.setPen(QPen(Qt::white, s * 0.08, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(s * 0.32, s * 0.32), QPointF(s * 0.68, s * 0.68));
      p.drawLine(QPointF(s * 0.68, s * 0.32), QPointF(s * 0.32, s * 0.68));
  }
  return pm;
}

// ---- TAlbumForm

TAlbumForm::TAlbumForm(const QString& programPath, bool topmost, QWidget* parent)
    : QWidget(parent), FProgramPath(programPath), FTopmost(topmost) {
  // FormCreate
  setWindowFlag(Qt::FramelessWindowHint, true);
  // Only the slide viewer asks for a topmost window; PlaceFullScreen can change this later.
  setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  MediaPlayer = new TAlbumPlaylist(this);
  MediaPlayer->setObjectName(QStringLiteral("MediaPlayer"));

  SlideTimer = new QTimer(this);
  SlideTimer->setObjectName(QStringLiteral("SlideTimer"));
  // At 200 ms there are five ticks a second, which is why SlideTimerTimer waits FSeconds * 5
  // ticks.
  SlideTimer->setInterval(200);
  connect(SlideTimer, &QTimer::timeout, this, &TAlbumForm::SlideTimerTimer);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  FClientArea = new QWidget(this);
  outer->addWidget(FClientArea, 1);

  pnlBottomMenuBack = new QWidget(this);
  pnlBottomMenuBack->setObjectName(QStringLiteral("pnlBottomMenuBack"));
  pnlBottomMenuBack->setFixedHeight(60);
  pnlBottomMenuBack->setAutoFillBackground(true);
  QPalette back = pnlBottomMenuBack->palette();
  back.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
  pnlBottomMenuBack->setPalette(back);
  outer->addWidget(pnlBottomMenuBack);
  // Lets FormResize re-centre the button row whenever the bar changes size.
  pnlBottomMenuBack->installEventFilter(this);

  pnlBottomMenu = new QWidget(pnlBottomMenuBack);
  pnlBottomMenu->setObjectName(QStringLiteral("pnlBottomMenu"));
  auto* row = new QHBoxLayout(pnlBottomMenu);
  row->setContentsMargins(6, 4, 6, 4);
  row->setSpacing(6);
  lblPlayInfo = new QLabel(QStringLiteral("앨범 0/0 "), pnlBottomMenu);
  lblPlayInfo->setObjectName(QStringLiteral("lblPlayInfo"));
  lblPlayInfo->setStyleSheet(QStringLiteral("color: white;"));
  lblPlayInfo->setMinimumWidth(110);
  row->addWidget(lblPlayInfo);

  // Both tables are indexed by tag, in the same order as the glyphs in MenuPicture and the cases
  // of the subclasses' menu handlers.
  static const char* const kHints[5] = {"이전 앨범화면", "앨범 재생", "재생 멈춤", "다음 앨범화면", "앨범 종료"};
  static const char* const kImageNames[5] = {"imgPrevious", "imgPlay", "imgStop", "imgNext", "imgQuit"};
  TShape** shapes[5] = {&shpBack_0, &shpBack_1, &shpBack_2, &shpBack_3, &shpBack_4};
  TMenuImage** images[5] = {&imgPrevious, &imgPlay, &imgStop, &imgNext, &imgQuit};
  for (int tag = 0; tag < 5; ++tag) {
    auto* shape = new TShape(pnlBottomMenu);
    shape->setObjectName(QStringLiteral("shpBack_%1").arg(tag));
    shape->setFixedSize(48, 48);
    auto* image = new TMenuImage(tag, QString::fromUtf8(kHints[tag]), MenuPicture(tag), shape);
    image->setObjectName(QLatin1String(kImageNames[tag]));
    // Sits the 40-pixel image 4 pixels inside its 48-pixel frame, leaving room for the frame's
    // 2-pixel outline.
    image->setGeometry(4, 4, 40, 40);
    connect(image, &TMenuImage::MouseEnter, this, &TAlbumForm::imgPreviousMouseEnter);
    connect(image, &TMenuImage::MouseLeave, this, &TAlbumForm::imgMenuButtonMouseLeave);
    *shapes[tag] = shape;
    *images[tag] = image;
    row->addWidget(shape);
  }
  pnlBottomMenu->adjustSize();
  // Only quit is handled here; the subclass connects the other four buttons.
  connect(imgQuit, &TMenuImage::Clicked, this, [this] { QuitRequested(); });

  FIndex = 0;
  // The default wait between photos, until LoadAlbum replaces it with the album's own value.
  FSeconds = 2;
  FStopped = false;
  SetMenuFrameColor(Qt::white);
}

TAlbumForm::~TAlbumForm() = default;

TShape* TAlbumForm::MenuFrame(int tag) const {
  // Looks the frame up by object name and returns null when no such frame exists.
  return findChild<TShape*>(QStringLiteral("shpBack_%1").arg(tag));
}

void TAlbumForm::SetMenuFrameColor(const QColor& color) {
  for (int n = 0; n <= 4; ++n) {
    TShape* shape = MenuFrame(n);
    // Stops at the first missing frame.
    if (!shape) break;
    shape->SetPen(color);
  }
}

void TAlbumForm::imgPreviousMouseEnter(TMenuImage* sender) {
  if (TShape* shape = MenuFrame(sender->Tag)) shape->SetPen(QColor(0x80, 0x80, 0x80));
}

void TAlbumForm::imgMenuButtonMouseLeave(TMenuImage* sender) {
  if (TShape* shape = MenuFrame(sender->Tag)) shape->SetPen(Qt::white);
}

void TAlbumForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormActivate();
}

void TAlbumForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TAlbumForm::FormActivate() {
  // Both a show event and an activation change call this, so the flag lets only the first one
  // start the album. Posting the start lets the window finish showing first.
  if (!FFirstActivation) return;
  FFirstActivation = false;
  PostMessageTo(this, WM_ALBUMSTART, [this] { WMAlbumStart(); });
}

void TAlbumForm::PlaceFullScreen(bool topmost) {
  const bool wasVisible = isVisible();
  // Changing the flags hides a shown window, so they change only when they must.
  if (bool(windowFlags() & Qt::WindowStaysOnTopHint) != topmost) setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
  // Falls back to the primary screen while the window has no screen yet.
  if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
    setGeometry(screen->geometry());
  if (wasVisible && !isVisible()) show();
  // The viewers size their pictures from the new geometry right after this.
  if (layout()) layout()->activate();
}

void TAlbumForm::WMAlbumStart() {
  PlaceFullScreen(FTopmost);
  SetupViewer();
  // LoadAlbum tells the user of a missing index itself; the empty photo list below then
  // says so too and closes the viewer.
  (void)LoadAlbum();
  LoadingEnded();
  if (FPhotoList.isEmpty()) {
    ShowMessage(this, kAlbumCaption, QStringLiteral("앨범사진들을 찾을수 없습니다."), TMsgButtons::OK, TMsgIcon::Error);
    PostMessageTo(this, WM_ALBUMCLOSE, [this] { WMAlbumClose(); });
    return;
  }
  AlbumLoaded();
}

void TAlbumForm::WMAlbumClose() { close(); }

bool TAlbumForm::LoadAlbum() {
  TAlbumContents contents;
  QString indexName;
  if (LoadAlbumIndex(FProgramPath, contents, &indexName) == TAlbumLoad::IndexMissing) {
    ShowMessage(this, kAlbumCaption, indexName + QStringLiteral(" 파일을 찾을수 없습니다."), TMsgButtons::OK,
                TMsgIcon::Error);
    return false;
  }
  FMusicList() = contents.Music;
  FSeconds = contents.Seconds;
  FPhotoList = contents.Photos;
  return true;
}

void TAlbumForm::SlideTimerTimer() {
  // With FSeconds = 2 the tag restarts at 1 and climbs to 10 over nine ticks; the tenth tick
  // advances, so the step comes after 10 × 200 ms = 2 s.
  if (SlideTimerTag < FSeconds * 5) {
    ++SlideTimerTag;
    return;
  }
  // Stopped before the step, so a slow load or transition gets no extra ticks; the subclass starts
  // the timer again when it is done.
  SlideTimer->stop();
  SlideTimerTag = 1;
  AdvanceStep();
}

void TAlbumForm::RunSlideStep() {
  // Setting the tag to the limit makes the call below advance at once, without waiting.
  SlideTimerTag = FSeconds * 5;
  SlideTimerTimer();
}

void TAlbumForm::QuitRequested() { PostMessageTo(this, WM_ALBUMCLOSE, [this] { WMAlbumClose(); }); }

void TAlbumForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    QuitRequested();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TAlbumForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TAlbumForm::CloseIfPending() {
  if (FClosePending) PostMessageTo(this, WM_ALBUMCLOSE, [this] { WMAlbumClose(); });
}

void TAlbumForm::SayShortage(bool byHand) {
  // An automatic step reports a memory shortage only once per run, while a step the user asked for
  // reports it every time.
  if (!byHand && FShortageTold) return;
  FShortageTold = true;
  ShowMessage(this, kAlbumCaption, PaintOutOfMemoryText(), TMsgButtons::OK, TMsgIcon::Error);
}

bool TAlbumForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pnlBottomMenuBack && event->type() == QEvent::Resize) FormResize();
  return QWidget::eventFilter(watched, event);
}

void TAlbumForm::FormResize() {
  pnlBottomMenu->adjustSize();
  pnlBottomMenu->move((pnlBottomMenuBack->width() - pnlBottomMenu->width()) / 2,
                      (pnlBottomMenuBack->height() - pnlBottomMenu->height()) / 2);
}

void TAlbumForm::closeEvent(QCloseEvent* event) {
  // Stops the show first, so no new step starts during a close.
  FStopped = true;
  SlideTimer->stop();
  if (!CanCloseNow()) {
    // The close is ignored while a page turn runs; CloseIfPending posts it again once the turn
    // ends.
    FClosePending = true;
    event->ignore();
    return;
  }
  FClosePending = false;
  // The music and the subclass's own clean-up run only when the close actually goes ahead.
  MediaPlayer->Close();
  FormClose();
  QWidget::closeEvent(event);
}

}  // namespace zant::viewers
