#include "viewers/frmMain.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <new>
#include <utility>

#include "Arith.h"
#include "Dialogs.h"
#include "ImageView.h"
#include "Layers.h"
#include "PictureFile.h"
#include "SeeThrough.h"
#include "uRects.h"

namespace zant::viewers {

TBookGeometry BookGeometry(int viewWidth, int viewHeight) {
  TBookGeometry g;
  // A view too small for a book still gets pages of at least one pixel.
  g.W = std::max(2, viewWidth - 50);
  g.H = std::max(1, viewHeight - 100);
  g.Half = g.W / 2;
  g.Lift = int(Round(g.W * 0.18 / 2));
  g.Left = (viewWidth - g.W) / 2;
  g.Top = (viewHeight - g.H) / 2 + 38;
  return g;
}

TTurnStep TurnStep(int t, int half) {
  // The angle is kept as a 32-bit float of t * 3.14 / 90 (3.14, not pi): at t = 45 the
  // page stands exactly edge-on (c = 0) and at t = 90 it lies flat one pixel short of -half.
  const float theta = float(t * 3.14 / 90);
  TTurnStep step;
  step.c = int(Trunc(std::cos(Extended(theta)) * half));
  step.s = int(Trunc(std::sin(Extended(theta)) * half * Extended(0.18)));
  return step;
}

namespace {
// The two fitting choices sit on the dark menu bar, where the style's own radio marks
// hardly show: the chosen one gets a bright ring with an amber dot and white text, the
// other a dim hollow ring and grey text. Same font either way, so nothing shifts.
const char* const kFitChoiceStyle =
    "QRadioButton { color: #9A9A9A; spacing: 6px; }"
    "QRadioButton:checked { color: #FFFFFF; }"
    "QRadioButton::indicator { width: 12px; height: 12px; border-radius: 7px;"
    "  border: 1px solid #7A7A7A; background: #303030; }"
    "QRadioButton::indicator:unchecked:hover { border-color: #C8C8C8; }"
    "QRadioButton::indicator:checked { border: 1px solid #FFFFFF;"
    "  background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5,"
    "  stop:0 #FFC629, stop:0.55 #FFC629, stop:0.65 #303030, stop:1 #303030); }";
}  // namespace

TMainForm::TMainForm(const QString& programPath, QWidget* parent) : TAlbumForm(programPath, false, parent) {
  setWindowTitle(QStringLiteral("ZantAlbum"));
  auto* clientLayout = new QVBoxLayout(ClientArea());
  clientLayout->setContentsMargins(0, 0, 0, 0);
  pnlClientBack = new QLabel(QStringLiteral("이미지를 불러오는 중입니다."), ClientArea());
  pnlClientBack->setObjectName(QStringLiteral("pnlClientBack"));
  static_cast<QLabel*>(pnlClientBack)->setAlignment(Qt::AlignCenter);
  pnlClientBack->setAutoFillBackground(true);
  clientLayout->addWidget(pnlClientBack);
  auto* backLayout = new QVBoxLayout(pnlClientBack);
  backLayout->setContentsMargins(0, 0, 0, 0);
  imgView = new TImgView32(pnlClientBack);
  imgView->setObjectName(QStringLiteral("imgView"));
  imgView->SetBitmapAlign(TBitmapAlign::baCenter);
  imgView->SetScrollBars(TScrollBarVisibility::svHidden);
  imgView->SetColor(clWhite32);
  backLayout->addWidget(imgView);
  lblInfo = new QLabel(QStringLiteral("앨범 이미지를 불러오는 중입니다."), imgView);
  lblInfo->setObjectName(QStringLiteral("lblInfo"));
  lblInfo->move(20, 20);
  lblInfo->adjustSize();

  rbtnImageFull = new QRadioButton(QStringLiteral("이미지풀"), pnlBottomMenu);
  rbtnImageFull->setObjectName(QStringLiteral("rbtnImageFull"));
  rbtnImageFull->setStyleSheet(QString::fromLatin1(kFitChoiceStyle));
  rbtnImageFull->setChecked(true);
  rbtnPaperFull = new QRadioButton(QStringLiteral("페이퍼풀"), pnlBottomMenu);
  rbtnPaperFull->setObjectName(QStringLiteral("rbtnPaperFull"));
  rbtnPaperFull->setStyleSheet(QString::fromLatin1(kFitChoiceStyle));
  auto* row = static_cast<QHBoxLayout*>(pnlBottomMenu->layout());
  row->addSpacing(12);
  row->addWidget(rbtnImageFull);
  row->addWidget(rbtnPaperFull);
  pnlBottomMenu->adjustSize();

  FLeftPage.DrawMode = FRightPage.DrawMode = TDrawMode::dmBlend;
  FTurnFromLeft.DrawMode = FTurnFromRight.DrawMode = TDrawMode::dmBlend;

  // A turn runs frame by frame on this timer, the window free between frames.
  FTurnTimer = new QTimer(this);
  FTurnTimer->setObjectName(QStringLiteral("TurnTimer"));
  FTurnTimer->setTimerType(Qt::PreciseTimer);
  FTurnTimer->setInterval(1);
  connect(FTurnTimer, &QTimer::timeout, this, &TMainForm::TurnFrame);

  connect(imgNext, &TMenuImage::Clicked, this, &TMainForm::imgNextClick);
  connect(imgPrevious, &TMenuImage::Clicked, this, &TMainForm::imgPreviousClick);
  connect(imgPlay, &TMenuImage::Clicked, this, &TMainForm::imgPlayClick);
  connect(imgStop, &TMenuImage::Clicked, this, &TMainForm::imgStopClick);
}

TMainForm::~TMainForm() {
  FQuit = true;
  FTurnTimer->stop();
  imgView->Layers.Clear();
}

void TMainForm::SetupViewer() {
  SetupBook();
  imgView->repaint();
}

void TMainForm::SetupBook() {
  const int vw = imgView->width(), vh = imgView->height();
  imgView->Bitmap.SetSize(std::max(1, vw - 10), std::max(1, vh - 5));
  imgView->Bitmap.Clear(clWhite32);
  const TBookGeometry g = BookGeometry(vw, vh);
  FBookWidth = g.W;
  FPageHeight = g.H;
  FHalf = g.Half;
  FLift = g.Lift;
  FBookLeft = g.Left;
  FBookTop = g.Top;

  for (TBitmap32* page : {&FLeftPage, &FRightPage, &FTurnFromLeft, &FTurnFromRight}) {
    page->Delete();
    page->DrawMode = TDrawMode::dmBlend;
  }
  imgView->Layers.Clear();
  const auto makeLayer = [&](int height) {
    auto* layer = new TBitmapLayer(&imgView->Layers);
    layer->SetScaled(true);
    layer->SetMouseEvents(false);
    layer->Bitmap.DrawMode = TDrawMode::dmBlend;
    layer->Bitmap.SetSize(FHalf, height);
    layer->Bitmap.Clear(0);
    return layer;
  };
  FLeftPageLayer = makeLayer(FPageHeight);
  FRightPageLayer = makeLayer(FPageHeight);
  FLeftTurnLayer = makeLayer(FPageHeight + FLift);
  FRightTurnLayer = makeLayer(FPageHeight + FLift);
  const double l = FBookLeft, t = FBookTop, w = FBookWidth, h = FPageHeight, half = FHalf, lift = FLift;
  FLeftPageLayer->SetLocation(FloatRect(l, t, l + w - half, t + h));
  FLeftTurnLayer->SetLocation(FloatRect(l, t - lift, l + w - half, t + h));
  FRightPageLayer->SetLocation(FloatRect(l + half, t, l + w, t + h));
  FRightTurnLayer->SetLocation(FloatRect(l + half, t - lift, l + w, t + h));
  imgView->Changed();
}

bool TMainForm::LoadPage(const QString& file, TBitmap32& bitmap) {
  bitmap.Delete();
  bitmap.SetSize(FHalf, FPageHeight);
  bitmap.Clear(clWhite32);
  if (file.isEmpty() || bitmap.Empty()) return true;
  try {
    TBitmap32 picture;
    // A file that is missing or cannot be read leaves the page white, so spreads stay
    // paired; so does a photo with no memory to read it in, which the caller tells.
    const TLoadResult read = LoadPicture(file, picture);
    if (!read.Ok || picture.Empty()) return read.Failure != TLoadFailure::NoMemory;
    // A PNG's see-through parts show the white page beneath them, as on paper.
    FlattenFileOnto(picture, clWhite32);
    TRect p = Rect(0, 0, picture.Width(), picture.Height());
    if (rbtnImageFull->isChecked())
      ScaleRectToFit(p, FHalf, FPageHeight);
    else
      ScaleRectToFill(p, FHalf, FPageHeight);
    CenterRectIn(p, Rect(0, 0, FHalf, FPageHeight));
    picture.DrawMode = TDrawMode::dmOpaque;
    picture.Resampler = TResamplerKind::Linear;
    picture.DrawTo(bitmap, p);
  } catch (const std::bad_alloc&) {
    bitmap.Clear(clWhite32);  // nothing of a photo half drawn stays on its page
    return false;
  }
  return true;
}

const TBitmap32& TMainForm::LayerPicture(TBookLayer layer) const {
  static const TBitmap32 none;
  const TBitmapLayer* shown = layer == TBookLayer::LeftPage    ? FLeftPageLayer
                              : layer == TBookLayer::RightPage ? FRightPageLayer
                              : layer == TBookLayer::LeftTurn  ? FLeftTurnLayer
                                                               : FRightTurnLayer;
  return shown ? shown->Bitmap : none;
}

bool TMainForm::MakeSpread(int index, TBitmap32& left, TBitmap32& right) {
  const int count = int(FPhotoList.size());
  bool whole = LoadPage(index >= 0 && index < count ? FPhotoList[index] : QString(), left);
  whole = LoadPage(index + 1 >= 0 && index + 1 < count ? FPhotoList[index + 1] : QString(), right) && whole;
  left.DrawMode = right.DrawMode = TDrawMode::dmBlend;
  return whole;
}

void TMainForm::ApplyCorners(const TFloatRect& sourceRect) {
  FTransformation.SrcRect = sourceRect;
  FTransformation.X0 = FX0; FTransformation.Y0 = FY0;
  FTransformation.X1 = FX1; FTransformation.Y1 = FY1;
  FTransformation.X2 = FX2; FTransformation.Y2 = FY2;
  FTransformation.X3 = FX3; FTransformation.Y3 = FY3;
}

void TMainForm::TransformPage(TBitmapLayer* destination, const TBitmap32& source) {
  if (!destination) return;
  ApplyCorners(FloatRect(0, 0, source.Width() - 1, source.Height() - 1));
  destination->Bitmap.BeginUpdate();
  destination->Bitmap.Clear(0);
  Transform(destination->Bitmap, source, FTransformation);  // a page edge-on draws nothing
  destination->Bitmap.EndUpdate();
  destination->Changed();
}

void TMainForm::SetTurnCornersFlat() {
  FX0 = 0;     FY0 = FLift;
  FX1 = FHalf; FY1 = FLift;
  FX2 = FHalf; FY2 = FPageHeight + FLift;
  FX3 = 0;     FY3 = FPageHeight + FLift;
}

void TMainForm::SetTurnCornersSpineRight() {
  FX0 = FHalf; FY0 = 0;
  FX1 = FHalf; FY1 = FLift;
  FX2 = FHalf; FY2 = FPageHeight + FLift;
  FX3 = FHalf; FY3 = FPageHeight;
}

void TMainForm::SetTurnCornersSpineLeft() {
  FX0 = 0; FY0 = FLift;
  FX1 = 0; FY1 = 0;
  FX2 = 0; FY2 = FPageHeight;
  FX3 = 0; FY3 = FPageHeight + FLift;
}


void TMainForm::UpdatePlayInfo() {
  lblPlayInfo->setText(QStringLiteral("앨범 %1~%2 page").arg(FIndex + 1).arg(FIndex + 2));
}

void TMainForm::TurnForward(bool byHand) {
  // Clicks are handled between a turn's frames; a second turn would run over the first.
  if (FTurning || !FRightTurnLayer) return;
  if (int(FPhotoList.size()) - 1 < FIndex + 2) {
    ShowMessage(this, kAlbumCaption, QStringLiteral("마지막 페이지 입니다."));
    return;
  }
  // The new spread and the page to turn over are made before the book changes: with no
  // memory for them the book stays open where it was.
  TBitmap32 left, right, turning;
  bool whole = true;
  try {
    whole = MakeSpread(FIndex + 2, left, right);
    turning = FRightPage;
  } catch (const std::bad_alloc&) {
    SayShortage(byHand);
    return;
  }
  FIndex += 2;
  UpdatePlayInfo();
  FTurnFromRight = std::move(turning);
  FLeftPage = std::move(left);
  FRightPage = std::move(right);
  imgView->Layers.BeginUpdate();
  FRightPage.DrawMode = TDrawMode::dmOpaque;
  FRightPageLayer->Bitmap.Draw(0, 0, FRightPage);
  FRightPage.DrawMode = TDrawMode::dmBlend;
  imgView->Layers.EndUpdate();
  FRightPageLayer->Changed();
  StartTurn(true);
  if (!whole) SayShortage(byHand);  // the page of a photo with no memory for it is white
}

void TMainForm::TurnBack(bool byHand) {
  if (FTurning || !FLeftTurnLayer) return;
  if (FIndex - 2 < 0) {
    ShowMessage(this, kAlbumCaption, QStringLiteral("첫번째 페이지 입니다."));
    FIndex = 0;
    return;
  }
  TBitmap32 left, right, turning;
  bool whole = true;
  try {
    whole = MakeSpread(FIndex - 2, left, right);
    turning = FLeftPage;
  } catch (const std::bad_alloc&) {
    SayShortage(byHand);
    return;
  }
  FIndex -= 2;
  UpdatePlayInfo();
  FTurnFromLeft = std::move(turning);
  FLeftPage = std::move(left);
  FRightPage = std::move(right);
  imgView->Layers.BeginUpdate();
  FLeftPage.DrawMode = TDrawMode::dmOpaque;
  FLeftPageLayer->Bitmap.Draw(0, 0, FLeftPage);
  FLeftPage.DrawMode = TDrawMode::dmBlend;
  imgView->Layers.EndUpdate();
  FLeftPageLayer->Changed();
  StartTurn(false);
  if (!whole) SayShortage(byHand);
}

void TMainForm::StartTurn(bool forward) {
  FTurning = true;
  FTurnForward = forward;
  FTurnSecondHalf = false;
  FTurnT = 0;
  SetTurnCornersFlat();
  FTurnTimer->start();
}

// One frame of a turn: the old page folds up to the spine (first half, t = 0 .. 45),
// then the new one unfolds from it (second half); the next frame follows on the timer.
void TMainForm::TurnFrame() {
  if (FQuit) {
    EndTurn();
    return;
  }
  const TTurnStep st = TurnStep(FTurnT, FHalf);
  if (FTurnForward && !FTurnSecondHalf) {
    FX1 = FX2 = st.c;
    FY1 = FLift - st.s;
    FY2 = FPageHeight + FLift - st.s;
    TransformPage(FRightTurnLayer, FTurnFromRight);
  } else if (FTurnForward) {
    FX0 = FX3 = st.c + FHalf;
    FY0 = FLift - st.s;
    FY3 = FPageHeight + FLift - st.s;
    TransformPage(FLeftTurnLayer, FLeftPage);
  } else if (!FTurnSecondHalf) {
    FX0 = FX3 = FHalf - st.c;
    FY0 = FLift - st.s;
    FY3 = FPageHeight + FLift - st.s;
    TransformPage(FLeftTurnLayer, FTurnFromLeft);
  } else {
    FX1 = FX2 = st.c;
    FY1 = FLift - st.s;
    FY2 = FPageHeight + FLift - st.s;
    TransformPage(FRightTurnLayer, FRightPage);
  }
  imgView->update();  // drawn when the window is next free, at most once a frame
  // Forward the angle runs 0 .. 45 .. 90; back it runs 0 .. 45 and returns to 0.
  const int step = FTurnSecondHalf && !FTurnForward ? -3 : 3;
  FTurnT += step;
  if (!FTurnSecondHalf && FTurnT > 45) {
    FTurnSecondHalf = true;
    FTurnT = 45;
    if (FTurnForward)
      SetTurnCornersSpineRight();
    else
      SetTurnCornersSpineLeft();
    return;
  }
  if (FTurnSecondHalf && (FTurnT > 90 || FTurnT < 0)) {
    // The new page lies flat: the lying page's layer takes it.
    TBitmapLayer* lying = FTurnForward ? FLeftPageLayer : FRightPageLayer;
    lying->Bitmap.Assign(FTurnForward ? FLeftPage : FRightPage);
    lying->Bitmap.DrawMode = TDrawMode::dmBlend;
    lying->Changed();
    EndTurn();
  }
}

void TMainForm::EndTurn() {
  FTurnTimer->stop();
  FTurning = false;
  // A timed turn counts the next interval from its end.
  if (std::exchange(FTimedTurn, false) && !FStopped) SlideTimer->start();
  CloseIfPending();
}

void TMainForm::LoadingEnded() {
  lblInfo->hide();
  static_cast<QLabel*>(pnlClientBack)->clear();
}

void TMainForm::AlbumLoaded() {
  UpdatePlayInfo();
  if (!FMusicList().isEmpty()) MediaPlayer->PlayFrom(MediaPlayer->FMusicIndex);
  if (FPhotoList.size() > 1) {
    // With no memory for the first pages the book opens blank; the show goes on.
    TBitmap32 left, right;
    bool whole = false;
    try {
      whole = MakeSpread(0, left, right);
    } catch (const std::bad_alloc&) {
      // Told below, as a photo with no memory is.
    }
    if (!left.Empty() && !right.Empty()) {
      FLeftPage = std::move(left);
      FRightPage = std::move(right);
      // The layers have the pages' size already: no memory is taken here.
      FLeftPageLayer->Bitmap.Assign(FLeftPage);
      FRightPageLayer->Bitmap.Assign(FRightPage);
      FLeftPageLayer->Changed();
      FRightPageLayer->Changed();
    }
    if (!whole) SayShortage(false);
  }
  SlideTimer->start();
}

void TMainForm::AdvanceStep() {
  if (FTurning) {  // a turn asked for by hand is still running: try again next interval
    if (!FStopped) SlideTimer->start();
    return;
  }
  if (FIndex > int(FPhotoList.size()) - 3) FIndex = -2;
  FTimedTurn = true;
  TurnForward(false);
  if (!FTurning) EndTurn();  // nothing to turn: the timer runs on at once
}

void TMainForm::QuitRequested() {
  FQuit = true;
  TAlbumForm::QuitRequested();
}

void TMainForm::imgNextClick() { TurnForward(true); }
void TMainForm::imgPreviousClick() { TurnBack(true); }

void TMainForm::imgPlayClick() {
  FStopped = false;
  SlideTimer->start();
}

void TMainForm::imgStopClick() {
  FStopped = true;
  SlideTimer->stop();
}

}  // namespace zant::viewers
