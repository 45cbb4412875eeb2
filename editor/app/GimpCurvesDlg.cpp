/*
 * Builds the curves dialog and runs its editing. The graph widget's mouse callbacks reach the
 * dialog's handlers, which change the current channel's control points or free-drawn curve,
 * recalculate that channel and redraw the graph and bars. Each release and each reset button then
 * applies the curves to the photo. All curve state lives in the TGimpCurvesTool32 made in the
 * constructor, re-initialised at each showing and freed at each close, so every handler returns at
 * once while it is absent.
 */
#include "GimpCurvesDlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <cstdlib>

#include "Arith.h"
#include "Dialogs.h"
#include "EditorWindows.h"
#include "EditorShared.h"
#include "MemoryShortage.h"
#include "uPhotoLayer.h"

namespace zant::editor {
namespace {

// Graph pixels left free on each side; GraphPoint maps the pixels between them onto 0..255.
constexpr int kMargin = 3;
// Flag sets for the tool's DrawParts: a curve edit redraws kDrawGraphAndBar, a histogram scale
// change only kDrawHistogram, and a new channel or showing kDrawAll.
constexpr int kDrawAll = 7;
constexpr int kDrawGraphAndBar = 5;
constexpr int kDrawHistogram = 4;

// Checkable and auto-exclusive, so toggles sharing one parent act as a radio group; each pair
// below gets its own parent to keep the two groups apart.
QToolButton* NewToggle(QWidget* parent, const char* name, const QString& text, const QString& hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(text);
  b->setToolTip(hint);
  b->setCheckable(true);
  b->setAutoExclusive(true);
  return b;
}

}  // namespace

// ---------------------------------------------------------------- TCurvesImage

TCurvesImage::TCurvesImage(int width, int height, QWidget* parent) : QWidget(parent), Bitmap(width, height) {
  // The fixed size keeps Bitmap's pixels equal to the widget's pixels; mouse tracking delivers
  // moves with no button held, which the hover cursor needs.
  setFixedSize(width, height);
  setMouseTracking(true);
}

void TCurvesImage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, Bitmap.View());
}

void TCurvesImage::mousePressEvent(QMouseEvent* event) {
  if (OnMouseDown) OnMouseDown(event->position().toPoint().x(), event->position().toPoint().y());
}

void TCurvesImage::mouseMoveEvent(QMouseEvent* event) {
  if (OnMouseMove) OnMouseMove(event->position().toPoint().x(), event->position().toPoint().y());
}

void TCurvesImage::mouseReleaseEvent(QMouseEvent*) {
  if (OnMouseUp) OnMouseUp();
}

// ---------------------------------------------------------------- TfrmGimpCurves

TfrmGimpCurves::TfrmGimpCurves(TImageLayer& photo, const TBitmap32& source, TBitmap32& result, QWidget* owner)
    : QDialog(owner), FPhoto(photo), FSource(source), FResult(result) {
  setObjectName("frmGimpCurves");
  setWindowTitle("커브");
  setFixedSize(484, 404);

  img32YRange = new TCurvesImage(12, 256, this);
  img32YRange->setObjectName("img32YRange");
  img32YRange->move(12, 16);
  img32Graph = new TCurvesImage(256, 256, this);
  img32Graph->setObjectName("img32Graph");
  img32Graph->move(28, 16);
  img32XRange = new TCurvesImage(256, 12, this);
  img32XRange->setObjectName("img32XRange");
  img32XRange->move(28, 276);

  cmbbxCurvesChannel = new QComboBox(this);
  cmbbxCurvesChannel->setObjectName("cmbbxCurvesChannel");
  // The index goes unchanged to the tool's SetChannel: 0 is the default channel, 1 to 3 red, green
  // and blue.
  cmbbxCurvesChannel->addItems({"기본 (Default)", "Red", "Green", "Blue"});
  cmbbxCurvesChannel->setGeometry(300, 16, 170, 24);

  auto* grpCurveType = new QGroupBox("Curves Type:", this);
  grpCurveType->setObjectName("grpCurveType");
  grpCurveType->setGeometry(300, 50, 170, 56);
  spdbtnSmoothCurve = NewToggle(grpCurveType, "spdbtnSmoothCurve", "Smooth", "Smooth");
  spdbtnSmoothCurve->setGeometry(8, 22, 74, 26);
  spdbtnFreeCurve = NewToggle(grpCurveType, "spdbtnFreeCurve", "Free", "Free");
  spdbtnFreeCurve->setGeometry(88, 22, 74, 26);
  spdbtnSmoothCurve->setChecked(true);

  auto* grpHistogram = new QWidget(this);
  grpHistogram->setGeometry(300, 114, 170, 28);
  spdbtnLinearHistogram = NewToggle(grpHistogram, "spdbtnLinearHistogram", "Linear", "Linear");
  spdbtnLinearHistogram->setGeometry(8, 0, 74, 26);
  spdbtnLogHistogram = NewToggle(grpHistogram, "spdbtnLogHistogram", "Log", "Logarithmic");
  spdbtnLogHistogram->setGeometry(88, 0, 74, 26);
  spdbtnLinearHistogram->setChecked(true);

  auto* lblX = new QLabel("X좌표 : ", this);
  lblX->setGeometry(300, 154, 60, 20);
  lblXCoord = new QLabel(this);
  lblXCoord->setObjectName("lblXCoord");
  lblXCoord->setGeometry(360, 154, 100, 20);
  auto* lblY = new QLabel("Y좌표 : ", this);
  lblY->setGeometry(300, 178, 60, 20);
  lblYCoord = new QLabel(this);
  lblYCoord->setObjectName("lblYCoord");
  lblYCoord->setGeometry(360, 178, 100, 20);

  btnCurveChannelRest = new QPushButton("채널 초기화", this);
  btnCurveChannelRest->setObjectName("btnCurveChannelRest");
  btnCurveChannelRest->setGeometry(300, 214, 170, 28);
  btnCurvesResetAllChannels = new QPushButton("모두 초기화", this);
  btnCurvesResetAllChannels->setObjectName("btnCurvesResetAllChannels");
  btnCurvesResetAllChannels->setGeometry(300, 248, 170, 28);

  btnOk = new QPushButton("확인", this);
  btnOk->setObjectName("btnOk");
  btnOk->setGeometry(300, 360, 82, 30);
  btnOk->setDefault(true);
  btnCancel = new QPushButton("취소", this);
  btnCancel->setObjectName("btnCancel");
  btnCancel->setGeometry(388, 360, 82, 30);

  img32Graph->OnMouseDown = [this](int x, int y) { GraphMouseDown(x, y); };
  img32Graph->OnMouseMove = [this](int x, int y) { GraphMouseMove(x, y); };
  img32Graph->OnMouseUp = [this] { GraphMouseUp(); };
  // A channel or a histogram scale draws the histogram again: a shortage is told over
  // the dialog and never reaches its event loop.
  const auto drawing = [this](const std::function<void()>& draw) {
    (void)RunWithinMemory(this, draw, PreviewOutOfMemoryText());
  };
  // For channel and histogram-scale changes the tool's setter runs inside the shortage guard too,
  // not only the redraw.
  connect(cmbbxCurvesChannel, &QComboBox::currentIndexChanged, this,
          [this, drawing] { drawing([this] { cmbbxCurvesChannelChange(); }); });
  connect(spdbtnSmoothCurve, &QToolButton::clicked, this, [this] { CurveTypeClick(kSmoothCurve); });
  connect(spdbtnFreeCurve, &QToolButton::clicked, this, [this] { CurveTypeClick(kFreeCurve); });
  connect(spdbtnLinearHistogram, &QToolButton::clicked, this, [this, drawing] { drawing([this] { HistogramTypeClick(0); }); });
  connect(spdbtnLogHistogram, &QToolButton::clicked, this, [this, drawing] { drawing([this] { HistogramTypeClick(1); }); });
  connect(btnCurveChannelRest, &QPushButton::clicked, this, [this] { btnCurveChannelRestClick(); });
  connect(btnCurvesResetAllChannels, &QPushButton::clicked, this, [this] { btnCurvesResetAllChannelsClick(); });
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The tool keeps a copy of the photo: made before the window opens, so a memory
  // shortage stops the command that opens it instead of the window's first showing.
  FCurvesTool = std::make_unique<TGimpCurvesTool32>(FSource);
}

TfrmGimpCurves::~TfrmGimpCurves() = default;

// Example for the 256-pixel graph: w is 250, so X 3 gives 0, X 253 gives 255, and X 128 gives
// 127.5, rounded to 128. X 0 gives -3.06, clamped to 0. The max with 1 keeps a graph narrower than
// its margins from dividing by zero.
TPoint TfrmGimpCurves::GraphPoint(int X, int Y, int width, int height) {
  const double w = std::max(width - 2 * kMargin, 1), h = std::max(height - 2 * kMargin, 1);
  return Point(ClampToByte(Round(double(X - kMargin) / w * 255)), ClampToByte(Round(double(Y - kMargin) / h * 255)));
}

void TfrmGimpCurves::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only shows started by the program rerun FormShow; spontaneous ones from the window system keep
  // the current curves.
  if (!event->spontaneous()) FormShow();
}

void TfrmGimpCurves::done(int result) {
  // Frees the tool on every ending, whether by OK, Cancel, Escape or the close box, before the
  // base class ends the dialog.
  FormClose();
  QDialog::done(result);
}

void TfrmGimpCurves::FormShow() {
  lblXCoord->clear();
  lblYCoord->clear();
  // The curves start fresh on every showing, on the photo as it was before the dialog.
  if (!RunWithinMemory(this, [this] {
        // The first showing reuses the tool made in the constructor; a later one, after FormClose
        // freed it, builds a new one from FSource.
        if (FCurvesTool)
          FCurvesTool->Init();
        else
          FCurvesTool = std::make_unique<TGimpCurvesTool32>(FSource);
      })) {
    // Shown again after a close, with no memory for the tool or its histogram: nothing
    // to work with.
    FCurvesTool.reset();
    // Queued so the reject runs from the dialog's own loop once the show event has returned.
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    return;
  }
  FDragging = false;
  {
    // The blocker keeps the index reset from calling cmbbxCurvesChannelChange; the full redraw
    // below covers it.
    const QSignalBlocker block(cmbbxCurvesChannel);
    cmbbxCurvesChannel->setCurrentIndex(0);
  }
  spdbtnLinearHistogram->setChecked(true);
  spdbtnSmoothCurve->setChecked(true);
  DrawParts(kDrawAll);
}

void TfrmGimpCurves::FormClose() {
  FCurvesTool.reset();
  FDragging = false;
}

void TfrmGimpCurves::DrawParts(int flags) {
  if (!FCurvesTool) return;
  // The graph and its bars are drawn from the mouse and the controls: a shortage there is
  // told over the dialog, which goes on with what it showed.
  (void)RunWithinMemory(this, [&] {
    FCurvesTool->DrawParts(flags, img32Graph->Bitmap, img32XRange->Bitmap, img32YRange->Bitmap);
  }, PreviewOutOfMemoryText());
  img32Graph->update();
  img32XRange->update();
  img32YRange->update();
}

void TfrmGimpCurves::Apply() {
  if (!FCurvesTool) return;
  // The photo takes the result only once it is complete: a shortage leaves it showing
  // the curves applied last.
  if (!RunWithinMemory(this, [this] { FCurvesTool->ApplyToBitmap(FResult); })) return;
  FPhoto.TakePicture(FResult);
}

bool TfrmGimpCurves::SmoothChannel() const {
  return FCurvesTool->FCurves.CurveType[size_t(FCurvesTool->FChannel)] == kSmoothCurve;
}

// Picks the used point (X not -1) whose X lies nearest to x, taking the lower slot on a tie. When
// there is none, or the nearest is more than 8 away, it falls back to the grid slot (x + 8) / 16,
// used or not: x 100 gives slot 6, x 255 slot 16.
int TfrmGimpCurves::NearestSlot(int x) const {
  const auto& pts = FCurvesTool->FCurves.Points[size_t(FCurvesTool->FChannel)];
  int best = -1, distance = 0;
  for (int i = 0; i < kCurvePoints; ++i) {
    if (pts[size_t(i)].X == -1) continue;
    const int d = std::abs(x - pts[size_t(i)].X);
    if (best == -1 || d < distance) {
      best = i;
      distance = d;
    }
  }
  if (best == -1 || distance > 8) best = (x + 8) / 16;
  return best;
}

void TfrmGimpCurves::UpdateCursor(int x) {
  const auto& pts = FCurvesTool->FCurves.Points[size_t(FCurvesTool->FChannel)];
  // The size-all cursor shows over an empty slot and the arrow over a used one; NearestSlot
  // returns a used slot only within 8 of x.
  img32Graph->setCursor(pts[size_t(NearestSlot(x))].X == -1 ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void TfrmGimpCurves::GraphMouseDown(int X, int Y) {
  if (!FCurvesTool) return;
  TGimpCurvesTool32& t = *FCurvesTool;
  const TPoint p = GraphPoint(X, Y, img32Graph->width(), img32Graph->height());
  const int c = t.FChannel;
  // Smooth mode: the grabbed slot's used neighbours fix the bounds a drag may move it within, -1
  // and 256 when a side has none, and the point is set at once with y turned upright. Example: a
  // click at graph (100, 55) with no point within 8 puts (100, 200) into slot 6.
  if (SmoothChannel()) {
    auto& pts = t.FCurves.Points[size_t(c)];
    const int slot = NearestSlot(p.X);
    t.FLeftBound = -1;
    for (int i = slot - 1; i >= 0; --i)
      if (pts[size_t(i)].X != -1) {
        t.FLeftBound = pts[size_t(i)].X;
        break;
      }
    t.FRightBound = 256;
    for (int i = slot + 1; i < kCurvePoints; ++i)
      if (pts[size_t(i)].X != -1) {
        t.FRightBound = pts[size_t(i)].X;
        break;
      }
    t.FGrabPoint = slot;
    pts[size_t(slot)] = Point(p.X, 255 - p.Y);
  } else {
    // Free mode writes the one curve value under the mouse and keeps x and y, so the next move can
    // draw a line from here.
    t.FCurves.Curve[size_t(c)][size_t(p.X)] = uint8_t(255 - p.Y);
    t.FGrabPoint = p.X;
    t.FLastY = p.Y;
  }
  RecalcCurveChannel(t.FCurves, c);
  DrawParts(kDrawGraphAndBar);
  FDragging = true;
}

void TfrmGimpCurves::GraphMouseMove(int X, int Y) {
  if (!FCurvesTool) return;
  TGimpCurvesTool32& t = *FCurvesTool;
  const TPoint p = GraphPoint(X, Y, img32Graph->width(), img32Graph->height());
  const int c = t.FChannel;
  if (FDragging) {
    if (SmoothChannel()) {
      if (t.FGrabPoint == -1) {
        UpdateCursor(p.X);
      } else {
        img32Graph->setCursor(Qt::ArrowCursor);
        auto& pts = t.FCurves.Points[size_t(c)];
        // A point dragged past a neighbour disappears until it comes back between them.
        pts[size_t(t.FGrabPoint)].X = -1;
        // The bounds are strict. Example with neighbours at 64 and 160: at x 130 the point returns
        // into slot (130 + 8) / 16 = 8 if that slot is empty, else into its grabbed slot; at x 170
        // it stays removed.
        if (t.FLeftBound < p.X && p.X < t.FRightBound) {
          const int slot = (p.X + 8) / 16;
          if (pts[size_t(slot)].X == -1) t.FGrabPoint = slot;
          pts[size_t(t.FGrabPoint)] = Point(p.X, 255 - p.Y);
        }
        RecalcCurveChannel(t.FCurves, c);
      }
    } else if (t.FGrabPoint != -1) {
      auto& curve = t.FCurves.Curve[size_t(c)];
      const int lastX = std::clamp(t.FGrabPoint, 0, 255);
      if (lastX == p.X) {
        curve[size_t(p.X)] = uint8_t(255 - p.Y);
      } else {
        // Draws a straight line from the previous position to this one, with the ends swapped so i
        // runs upward and the values turned upright. Example: from (10, 100) to (14, 60), y values
        // 100, 90, 80, 70, 60 give curve entries 155 to 195.
        const bool forward = lastX < p.X;
        const int xa = forward ? lastX : p.X, ya = forward ? t.FLastY : p.Y;
        const int xb = forward ? p.X : lastX, yb = forward ? p.Y : t.FLastY;
        for (int i = xa; i <= xb; ++i)
          curve[size_t(i)] = uint8_t(ClampToByte(Round(255 - (double(yb - ya) * (i - xa) / (xb - xa) + ya))));
      }
      t.FGrabPoint = p.X;
      t.FLastY = p.Y;
    }
    DrawParts(kDrawGraphAndBar);
  } else if (SmoothChannel() && t.FGrabPoint == -1) {
    UpdateCursor(p.X);
  }
  lblXCoord->setText(QString("X: %1").arg(p.X));
  lblYCoord->setText(QString("Y: %1").arg(p.Y));
}

// The grab is cleared before Apply, so a later move with no press only updates the cursor.
void TfrmGimpCurves::GraphMouseUp() {
  if (!FCurvesTool) return;
  FDragging = false;
  img32Graph->setCursor(Qt::ArrowCursor);
  FCurvesTool->FGrabPoint = -1;
  Apply();
}

void TfrmGimpCurves::cmbbxCurvesChannelChange() {
  if (!FCurvesTool) return;
  // The new channel's graph, bars and histogram are all redrawn; the photo keeps the curves last
  // applied.
  FCurvesTool->SetChannel(cmbbxCurvesChannel->currentIndex());
  DrawParts(kDrawAll);
}

void TfrmGimpCurves::CurveTypeClick(int type) {
  if (!FCurvesTool) return;
  FCurvesTool->SetCurveType(type);
  DrawParts(kDrawGraphAndBar);
}

void TfrmGimpCurves::HistogramTypeClick(uint8_t type) {
  if (!FCurvesTool) return;
  FCurvesTool->SetHistogramType(type);
  // A histogram scale touches no curve, so only the histogram part is redrawn and nothing is
  // applied.
  DrawParts(kDrawHistogram);
}

void TfrmGimpCurves::btnCurveChannelRestClick() {
  if (!FCurvesTool) return;
  // A reset changes the curves, so the photo gets them at once rather than at the next release.
  FCurvesTool->ResetCurrentChannel();
  DrawParts(kDrawGraphAndBar);
  Apply();
}

void TfrmGimpCurves::btnCurvesResetAllChannelsClick() {
  if (!FCurvesTool) return;
  FCurvesTool->ResetAllChannels();
  DrawParts(kDrawGraphAndBar);
  Apply();
}

void InstallCurvesWindow(TEditorWindows& windows) {
  // The dialog lives on the stack with no owner and is freed when the entry returns; only an
  // Accepted ending gives true.
  windows.Curves = [](TImageLayer& photo, const TBitmap32& source, TBitmap32& result) {
    TfrmGimpCurves dialog(photo, source, result);
    return Dialogs().ExecDialog(&dialog) == QDialog::Accepted;
  };
}

}  // namespace zant::editor
