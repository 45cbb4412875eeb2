#include "frmEditor.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "Arith.h"
#include "CanvasPainter.h"
#include "Dialogs.h"
#include "HorizRuler.h"
#include "ImageView.h"
#include "Layers.h"
#include "Messages.h"
#include "VertRuler.h"
#include "frmBasket.h"
#include "frmMainUI.h"
#include "frmSelect.h"
#include "uBasketItem.h"
#include "uContentClass.h"
#include "uGradient.h"
#include "uPhotoWorksToZFrame.h"
#include "uPhotoLayer.h"
#include "uUtil.h"

namespace zant::editor {

TEditorForm* EditorForm = nullptr;

namespace {

constexpr TColor32 kViewBackground = Color32(0xC5, 0xC5, 0xC5);
constexpr int kVertRulerWidth = 25;

const QString kNoPhotoText = QStringLiteral("먼저 바구니에서 사진을 선택해 주세요.");

TFloatRect ToFloatRect(const TRect& r) { return TFloatRect{double(r.Left), double(r.Top), double(r.Right), double(r.Bottom)}; }

TRect Rounded(const TFloatRect& r) {
  return TRect{int32_t(Round(r.Left)), int32_t(Round(r.Top)), int32_t(Round(r.Right)), int32_t(Round(r.Bottom))};
}

TFloatRect RecRect(int32_t l, int32_t t, int32_t r, int32_t b) { return TFloatRect{double(l), double(t), double(r), double(b)}; }

// Text and balloon records share the text-box fields; one copy each way serves both.
template <class Rec>
void StoreTextBox(const TTextBoxLayer& layer, Rec& rec) {
  rec.Text = layer.GetText();
  rec.FontName = layer.FFontName;
  rec.TextColor = layer.FTextColor;
  rec.Italic = layer.FItalic;
  rec.Align = layer.FAlign;
  rec.Background = layer.FBackground;
  rec.BackgroundShape = layer.FBackgroundShape;
  rec.Escapement = layer.FEscapement;
  const TRect r = Rounded(layer.Location());
  rec.Left = r.Left, rec.Top = r.Top, rec.Right = r.Right, rec.Bottom = r.Bottom;
}

template <class Rec>
void LoadTextBox(const Rec& rec, int index, TTextBoxLayer& layer) {
  layer.FIndex = index;
  layer.SetScaled(true);
  layer.SetText(rec.Text);
  layer.FFontName = rec.FontName;
  layer.FTextColor = rec.TextColor;
  layer.FItalic = rec.Italic;
  layer.FAlign = uint8_t(rec.Align);
  layer.FBackground = rec.Background;
  layer.FBackgroundShape = rec.BackgroundShape;
  layer.FEscapement = rec.Escapement;
  layer.SetLocation(RecRect(rec.Left, rec.Top, rec.Right, rec.Bottom));
}

// Gives bitmap the size and fills it; a bitmap of that size already keeps its memory, so
// switching between photos of one size does not allocate the canvas anew.
void Refill(TBitmap32& bitmap, int width, int height, TColor32 colour) {
  if (bitmap.Width() != width || bitmap.Height() != height) {
    bitmap.Delete();
    bitmap.SetSize(width, height);
  }
  bitmap.Clear(colour);
}

// Pixel memory of the photo layers a switch takes down, for the layers built for the next
// photo: fresh memory of photo size costs far more than the decoding (the system hands it
// out page by page), and photos of one camera share their size. Held only during a switch.
std::vector<TBitmap32>& SparePhotoMemory() {
  static std::vector<TBitmap32> spare;
  return spare;
}

void KeepPhotoMemory(TBitmap32& bitmap) {
  if (!bitmap.Empty()) SparePhotoMemory().push_back(std::move(bitmap));
}

// Gives the empty bitmap fresh a block of spare memory; it stays empty with its settings.
void ReusePhotoMemory(TBitmap32& fresh) {
  std::vector<TBitmap32>& spare = SparePhotoMemory();
  if (spare.empty() || !fresh.Empty()) return;
  TBitmap32 block = std::move(spare.back());
  spare.pop_back();
  block.Assign(fresh);  // no pixels to copy: block keeps its memory and takes fresh's settings
  fresh = std::move(block);
}

// True when the painter bitmap holds anything but the key colour.
bool HasStrokes(const TBitmap32& painter) {
  const TColor32* p = painter.Bits();
  const size_t n = size_t(painter.Width()) * size_t(std::max(painter.Height(), 0));
  const TColor32 key = kPainterKeyColor & 0xFFFFFFu;
  // Checked a block at a time, which the compiler turns into vector code: every switch
  // scans the whole photo-sized painter.
  constexpr size_t kBlock = 256;
  size_t i = 0;
  for (; i + kBlock <= n; i += kBlock) {
    TColor32 differ = 0;
    for (size_t j = 0; j < kBlock; ++j) differ |= p[i + j] ^ key;
    if (differ & 0xFFFFFFu) return true;
  }
  for (; i < n; ++i)
    if ((p[i] & 0xFFFFFFu) != key) return true;
  return false;
}

// The fixed-ratio rule of a photo's band: the dragged side leads, the other follows the
// proportions of the rectangle before the drag.
void KeepRatio(TRubberbandLayer*, const TFloatRect& old, TFloatRect& next, TDragState state, TShiftState) {
  const double w = old.Right - old.Left, h = old.Bottom - old.Top;
  const double nw = next.Right - next.Left, nh = next.Bottom - next.Top;
  if (w <= 0 || h <= 0 || nw <= 0 || nh <= 0) return;
  switch (state) {
    case TDragState::dsSizeL:
    case TDragState::dsSizeR:
    case TDragState::dsSizeBL:
    case TDragState::dsSizeBR:
      next.Bottom = next.Top + double(Round(h / (w / nw)));
      break;
    case TDragState::dsSizeT:
    case TDragState::dsSizeB:
    case TDragState::dsSizeTR:
      next.Right = next.Left + double(Round(w / (h / nh)));
      break;
    case TDragState::dsSizeTL:
      next.Left = next.Right - double(Round(w / (h / nh)));
      break;
    default:
      break;
  }
}

// Position of layer in list, -1 when it is not there.
template <class T>
int IndexIn(const std::vector<T*>& list, const TCustomLayer* layer) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == layer) return int(i);
  return -1;
}

template <class T>
void Renumber(std::vector<T*>& list) {
  for (size_t i = 0; i < list.size(); ++i) list[i]->FIndex = int32_t(i);
}

// Exchanges the selected layer with its neighbour in its own list; false when it is not
// in this list or already at that end.
template <class T>
bool MoveWithin(std::vector<T*>& list, const TCustomLayer* layer, int delta) {
  const int at = IndexIn(list, layer);
  if (at < 0) return false;
  const int to = at + delta;
  if (to < 0 || to >= int(list.size())) return true;
  std::swap(list[size_t(at)], list[size_t(to)]);
  return true;
}

// Frees every layer of a list, the last first.
template <class T>
void FreeAll(std::vector<T*>& list) {
  while (!list.empty()) {
    T* layer = list.back();
    list.pop_back();
    if (!layer->Bitmap.Empty()) layer->Bitmap.Delete();
    delete layer;
  }
}

template <class T>
bool Erase(std::vector<T*>& list, TCustomLayer* layer) {
  const int at = IndexIn(list, layer);
  if (at < 0) return false;
  list.erase(list.begin() + at);
  Renumber(list);
  return true;
}

QAction* NewAction(QObject* owner, const char* name, const QString& caption, const QString& hint = {}) {
  auto* action = new QAction(caption, owner);
  action->setObjectName(QString::fromLatin1(name));
  if (!hint.isEmpty()) action->setToolTip(hint);
  return action;
}

QToolButton* NewButton(QWidget* parent, QAction* action, const char* name = nullptr) {
  auto* button = new QToolButton(parent);
  button->setDefaultAction(action);
  if (name) button->setObjectName(QString::fromLatin1(name));
  return button;
}

}  // namespace

TEditorForm::TEditorForm(QWidget* parent) : QWidget(parent) {
  setObjectName("EditorForm");
  CreateActions();
  CreateControls();

  // The document's fixed layers: the border at the bottom of the collection, the
  // painter's two layers on top of everything the user places.
  TLayerCollection& layers = imgEditorView->Layers;
  FContentLayer = new TBitmapLayer(&layers);
  FContentLayer->SetScaled(true);
  FContentLayer->SetMouseEvents(false);
  FPainterLayer = new TBitmapLayer(&layers);
  FPainterLayer->SetScaled(true);
  FPainterLayer->SetMouseEvents(false);
  FPainterLayer->Bitmap.DrawMode = TDrawMode::dmTransparent;
  FPainterLayer->Bitmap.OuterColor = kPainterKeyColor;
  FShapeLayer = new TBitmapLayer(&layers);
  FShapeLayer->SetScaled(true);
  FShapeLayer->SetMouseEvents(false);
  FShapeLayer->Bitmap.DrawMode = TDrawMode::dmTransparent;
  FShapeLayer->Bitmap.OuterColor = kPainterKeyColor;
  FShapeLayer->SetVisible(false);
}

TEditorForm::~TEditorForm() {
  // Every layer belongs to the view's collection, which frees them with the view.
  FSelectedLayer = nullptr;
  FRubberBand = nullptr;
}

void TEditorForm::CreateActions() {
  actFlip = NewAction(this, "actFlip", QStringLiteral("좌우변환"), QStringLiteral("좌우변환"));
  actFlop = NewAction(this, "actFlop", QStringLiteral("상하변환"), QStringLiteral("상하변환"));
  actRotateLeft90 = NewAction(this, "actRotateLeft90", QStringLiteral("-90"), QStringLiteral("시계 반대방향 90' 회전"));
  actRotateLeft5 = NewAction(this, "actRotateLeft5", QStringLiteral("-5"), QStringLiteral("시계 반대방향 5' 회전"));
  actRotateRight5 = NewAction(this, "actRotateRight5", QStringLiteral("+5"), QStringLiteral("시계 방향 5' 회전"));
  actRotateRight90 = NewAction(this, "actRotateRight90", QStringLiteral("+90"), QStringLiteral("시계 방향 90' 회전"));
  actReturnOriginal = NewAction(this, "actReturnOriginal", QStringLiteral("원본"), QStringLiteral("원본으로"));
  actTextExif = NewAction(this, "actTextExif", QStringLiteral("EXIF"), QStringLiteral("EXIF 문자입력"));
  actAddPhoto = NewAction(this, "actAddPhoto", QStringLiteral("사진추가"), QStringLiteral("현재 편집화면에 새 사진 추가"));
  actZoomIn = NewAction(this, "actZoomIn", QStringLiteral("+"), QStringLiteral("화면확대"));
  actZoomActual = NewAction(this, "actZoomActual", QStringLiteral("1:1"), QStringLiteral("1:1 보기"));
  actZoomOut = NewAction(this, "actZoomOut", QStringLiteral("-"), QStringLiteral("화면축소"));
  actZoomAuto = NewAction(this, "actZoomAuto", QStringLiteral("맞춤"), QStringLiteral("화면에 맞춤"));
  actDelSelect = NewAction(this, "actDelSelect", QStringLiteral("삭제"), QStringLiteral("선택한 객체 삭제"));
  actDelAll = NewAction(this, "actDelAll", QStringLiteral("모두 삭제"));
  actDeAlllImageLayer = NewAction(this, "actDeAlllImageLayer", QStringLiteral("모든사진 삭제"));
  actDelAllIconLayer = NewAction(this, "actDelAllIconLayer", QStringLiteral("모든아이콘 삭제"), QStringLiteral("모든장식 삭제"));
  actDelAllTextLayer = NewAction(this, "actDelAllTextLayer", QStringLiteral("모든문자 삭제"));
  actDelAllBalloonLayer = NewAction(this, "actDelAllBalloonLayer", QStringLiteral("모든말풍선 삭제"));
  actDelCalendar = NewAction(this, "actDelCalendar", QStringLiteral("모든달력 삭제"));
  actDelContent = NewAction(this, "actDelContent", QStringLiteral("액자/보더 삭제"));
  actDelMenu = NewAction(this, "actDelMenu", QString());

  connect(actDelSelect, &QAction::triggered, this, [this] { actDelSelectExecute(); });
  connect(actDelAll, &QAction::triggered, this, [this] { actDelAllExecute(); });
  connect(actDeAlllImageLayer, &QAction::triggered, this, [this] { actDeAlllImageLayerExecute(); });
  connect(actDelAllIconLayer, &QAction::triggered, this, [this] { actDelAllIconLayerExecute(); });
  connect(actDelAllTextLayer, &QAction::triggered, this, [this] { actDelAllTextLayerExecute(); });
  connect(actDelAllBalloonLayer, &QAction::triggered, this, [this] { actDelAllBalloonLayerExecute(); });
  connect(actDelCalendar, &QAction::triggered, this, [this] { actDelCalendarExecute(); });
  connect(actDelContent, &QAction::triggered, this, [this] { actDelContentExecute(); });
  connect(actAddPhoto, &QAction::triggered, this, [this] { actAddPhotoExecute(); });
  connect(actZoomIn, &QAction::triggered, this, [this] {
    if (imgEditorView->Scale() < 5) imgEditorView->SetScale(imgEditorView->Scale() + 0.1);
    UpdateZoomLabel();
    UpdateRulers();
  });
  connect(actZoomOut, &QAction::triggered, this, [this] {
    if (imgEditorView->Scale() > 0.02) imgEditorView->SetScale(imgEditorView->Scale() - 0.05);
    UpdateZoomLabel();
    UpdateRulers();
  });
  connect(actZoomActual, &QAction::triggered, this, [this] {
    imgEditorView->SetScale(1);
    UpdateZoomLabel();
    UpdateRulers();
  });
}

void TEditorForm::CreateControls() {
  // Top panel: the layer commands on the left, transparency and zoom on the right.
  pnlEditBottom = new QFrame(this);
  pnlEditBottom->setObjectName("pnlEditBottom");
  auto* tools = new QHBoxLayout(pnlEditBottom);
  tools->setContentsMargins(2, 2, 2, 2);
  tools->setSpacing(2);
  for (QAction* action : {actFlip, actFlop, actRotateLeft90, actRotateLeft5, actRotateRight5, actRotateRight90})
    tools->addWidget(NewButton(pnlEditBottom, action));
  rbtnSelectSize = new QCheckBox(QStringLiteral("고정비율"), pnlEditBottom);
  rbtnSelectSize->setObjectName("rbtnSelectSize");
  rbtnSelectSize->setChecked(true);
  rbtnSelectSize->setToolTip(QStringLiteral("사진크기 조정시 비율고정 또는 자유조정 선택"));
  tools->addWidget(rbtnSelectSize);
  rbtnBackLock = new QCheckBox(QStringLiteral("배경잠금"), pnlEditBottom);
  rbtnBackLock->setObjectName("rbtnBackLock");
  rbtnBackLock->setChecked(true);
  rbtnBackLock->setToolTip(
      QStringLiteral("배경잠금 - 배경잠금이 선택되면 사진 90도 회전시 배경은 회전되지 않습니다."));
  tools->addWidget(rbtnBackLock);
  btnDel = NewButton(pnlEditBottom, actDelSelect, "btnDel");
  tools->addWidget(btnDel);
  tools->addWidget(NewButton(pnlEditBottom, actReturnOriginal));
  tools->addWidget(NewButton(pnlEditBottom, actTextExif));
  tools->addWidget(NewButton(pnlEditBottom, actAddPhoto));
  btnUpLayer = new QToolButton(pnlEditBottom);
  btnUpLayer->setObjectName("btnUpLayer");
  btnUpLayer->setArrowType(Qt::UpArrow);
  btnUpLayer->setToolTip(QStringLiteral("한단계 위로"));
  connect(btnUpLayer, &QToolButton::clicked, this, [this] { MoveLayerUp(); });
  tools->addWidget(btnUpLayer);
  btnDownLayer = new QToolButton(pnlEditBottom);
  btnDownLayer->setObjectName("btnDownLayer");
  btnDownLayer->setArrowType(Qt::DownArrow);
  btnDownLayer->setToolTip(QStringLiteral("한단계 아래로"));
  connect(btnDownLayer, &QToolButton::clicked, this, [this] { MoveLayerDown(); });
  tools->addWidget(btnDownLayer);
  tools->addStretch(1);
  lblMasterAlphaInfo = new QLabel(QStringLiteral("투명"), pnlEditBottom);
  lblMasterAlphaInfo->setObjectName("lblMasterAlphaInfo");
  tools->addWidget(lblMasterAlphaInfo);
  tbarMasterAlpha = new QSlider(Qt::Horizontal, pnlEditBottom);
  tbarMasterAlpha->setObjectName("tbarMasterAlpha");
  tbarMasterAlpha->setRange(0, 255);
  tbarMasterAlpha->setValue(255);
  tbarMasterAlpha->setFixedWidth(100);
  tbarMasterAlpha->setToolTip(QStringLiteral("투명도 조정 : 이미지편집시에는 초기화 됩니다."));
  tools->addWidget(tbarMasterAlpha);
  for (QAction* action : {actZoomIn, actZoomActual, actZoomOut, actZoomAuto})
    tools->addWidget(NewButton(pnlEditBottom, action));
  tbarViewSize = new QSlider(Qt::Horizontal, pnlEditBottom);
  tbarViewSize->setObjectName("tbarViewSize");
  tbarViewSize->setRange(2, 500);
  tbarViewSize->setValue(100);
  tbarViewSize->setFixedWidth(120);
  tbarViewSize->setToolTip(QStringLiteral("화면크기 조정"));
  connect(tbarViewSize, &QSlider::valueChanged, this, [this](int value) { tbarViewSizeChange(value); });
  tools->addWidget(tbarViewSize);
  lblViewInfo = new QLabel(QStringLiteral("100%"), pnlEditBottom);
  lblViewInfo->setObjectName("lblViewInfo");
  lblViewInfo->setMinimumWidth(40);
  tools->addWidget(lblViewInfo);

  // Below: the rulers along the top and left of the canvas view.
  pnlEditMainBack = new QFrame(this);
  pnlEditMainBack->setObjectName("pnlEditMainBack");
  auto* grid = new QGridLayout(pnlEditMainBack);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);

  TFont rulerFont;
  rulerFont.Name = QStringLiteral("Tahoma");
  rulerFont.Size = -9;
  HorzRuler = new THorizRuler(pnlEditMainBack);
  HorzRuler->setObjectName("HorzRuler");
  HorzRuler->setFixedHeight(22);
  HorzRuler->SetRulerFont(rulerFont);
  HorzRuler->SetScalaFactor(5);
  HorzRuler->SetScalaTextIncrement(50.0);
  HorzRuler->SetScalaFontSize(6);
  HorzRuler->SetScalaEdgePos(TPlace::plBottom);
  HorzRuler->SetColor(clWhite);
  HorzRuler->SetResolution(300);
  VertRuler = new TVertRuler(pnlEditMainBack);
  VertRuler->setObjectName("VertRuler");
  VertRuler->setFixedWidth(kVertRulerWidth);
  VertRuler->SetRulerFont(rulerFont);
  VertRuler->SetScalaFactor(5);
  VertRuler->SetScalaTextIncrement(50.0);
  VertRuler->SetScalaFontSize(6);
  VertRuler->SetScalaEdgePos(TPlaceVert::plRight);
  VertRuler->SetScalaColor(8421440);
  VertRuler->SetColor(clWhite);
  VertRuler->SetResolution(300);

  popRuler = new QMenu(this);
  popRuler->setObjectName("popRuler");
  auto* units = new QActionGroup(popRuler);
  actRulerCm = popRuler->addAction(QStringLiteral("센치미터 (cm)"));
  actRulerMm = popRuler->addAction(QStringLiteral("밀리미터 (mm)"));
  actRulerPx = popRuler->addAction(QStringLiteral("픽셀 (px)"));
  for (QAction* unit : {actRulerCm, actRulerMm, actRulerPx}) {
    unit->setCheckable(true);
    units->addAction(unit);
    connect(unit, &QAction::triggered, this, [this] { UpdateRulers(); });
  }
  actRulerPx->setChecked(true);
  for (QWidget* ruler : {static_cast<QWidget*>(HorzRuler), static_cast<QWidget*>(VertRuler)}) {
    ruler->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ruler, &QWidget::customContextMenuRequested, this,
            [this, ruler](const QPoint& at) { popRuler->popup(ruler->mapToGlobal(at)); });
  }

  imgEditorView = new TImgView32(pnlEditMainBack);
  imgEditorView->setObjectName("imgEditorView");
  imgEditorView->SetColor(kViewBackground);
  imgEditorView->OnScaleChange = [this] { UpdateRulers(); };
  imgEditorView->OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y, TCustomLayer* l) {
    imgEditorViewMouseDown(b, s, x, y, l);
  };
  imgEditorView->OnMouseMove = [this](TShiftState s, int x, int y, TCustomLayer* l) { imgEditorViewMouseMove(s, x, y, l); };
  imgEditorView->OnMouseUp = [this](TMouseButton b, TShiftState s, int x, int y, TCustomLayer* l) {
    imgEditorViewMouseUp(b, s, x, y, l);
  };
  imgEditorView->OnDblClick = [this] { imgEditorViewDblClick(); };
  imgEditorView->OnPaintStage = [this](TBitmap32& buffer, uint32_t stage) { imgEditorViewPaintStage(buffer, stage); };
  // Wheel towards the user zooms in by one step of the bar, away zooms out.
  imgEditorView->OnMouseWheelDown = [this](TShiftState, QPoint) {
    if (tbarViewSize->value() < tbarViewSize->maximum()) tbarViewSize->setValue(tbarViewSize->value() + 1);
  };
  imgEditorView->OnMouseWheelUp = [this](TShiftState, QPoint) {
    if (tbarViewSize->value() > tbarViewSize->minimum()) tbarViewSize->setValue(tbarViewSize->value() - 1);
  };
  imgEditorView->OnScroll = [this] { UpdateRulers(); };
  imgEditorView->installEventFilter(this);

  popEditMenu = new QMenu(this);
  popEditMenu->setObjectName("popEditMenu");
  popEditMenu->addAction(actDelContent);
  popEditMenu->addSeparator();
  popEditMenu->addAction(actDelAllTextLayer);
  popEditMenu->addAction(actDelAllBalloonLayer);
  popEditMenu->addAction(actDelAllIconLayer);
  popEditMenu->addAction(actDelCalendar);
  imgEditorView->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(imgEditorView, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popEditMenu->popup(imgEditorView->mapToGlobal(at)); });

  grid->addWidget(HorzRuler, 0, 0, 1, 2);
  grid->addWidget(VertRuler, 1, 0);
  grid->addWidget(imgEditorView, 1, 1);
  grid->setRowStretch(1, 1);
  grid->setColumnStretch(1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(pnlEditBottom);
  layout->addWidget(pnlEditMainBack, 1);

  Timer = new QTimer(this);
  Timer->setObjectName("Timer");
  Timer->setInterval(5000);
  connect(Timer, &QTimer::timeout, this, [this] { UpdateBasketThumbnail(); });
  Timer->start();
  connect(rbtnSelectSize, &QCheckBox::clicked, this, [this] { rbtnSelectSizeClick(); });
  connect(rbtnBackLock, &QCheckBox::clicked, this, [this] { rbtnSelectSizeClick(); });
}

// ---------------------------------------------------------------- queries

bool TEditorForm::HasCanvas() const { return !imgEditorView->Bitmap.Empty(); }

bool TEditorForm::HasContent() const { return FContentLayer && !FContentLayer->Bitmap.Empty(); }

bool TEditorForm::IsImageLayerSelected() const { return SelectedImageLayer() != nullptr; }
bool TEditorForm::IsIconLayerSelected() const { return SelectedIconLayer() != nullptr; }
bool TEditorForm::IsTextLayerSelected() const { return dynamic_cast<TTextLayer*>(FSelectedLayer) != nullptr; }
bool TEditorForm::IsBalloonLayerSelected() const { return dynamic_cast<TBalloonLayer*>(FSelectedLayer) != nullptr; }
bool TEditorForm::IsCalendarLayerSelected() const {
  return dynamic_cast<TCalendarLayer*>(FSelectedLayer) != nullptr;
}

TImageLayer* TEditorForm::SelectedImageLayer() const { return dynamic_cast<TImageLayer*>(FSelectedLayer); }
TIconLayer* TEditorForm::SelectedIconLayer() const { return dynamic_cast<TIconLayer*>(FSelectedLayer); }

TBitmap32* TEditorForm::SelectedLayerBitmap() const {
  if (TImageLayer* photo = SelectedImageLayer()) return &photo->FOriginal;
  if (TIconLayer* icon = SelectedIconLayer()) return &icon->FOriginal;
  return nullptr;
}

// ---------------------------------------------------------------- selection and modes

void TEditorForm::SelectLayer(TPositionedLayer* layer) {
  if (layer == FSelectedLayer) return;
  if (FRubberBand) {
    FRubberBand->SetChildLayer(nullptr);
    FRubberBand->SetLayerOptions(FRubberBand->LayerOptions() & ~(LOB_VISIBLE | LOB_MOUSE_EVENTS));
    Repaint();
  }
  FSelectedLayer = layer;
  if (!layer) return;

  delete FRubberBand;
  FRubberBand = new TRubberbandLayer(&imgEditorView->Layers);
  FRubberBand->MinWidth = 10;
  FRubberBand->MinHeight = 10;
  FRubberBand->SetChildLayer(layer);
  FRubberBand->SetLayerOptions(FRubberBand->LayerOptions() | LOB_VISIBLE | LOB_MOUSE_EVENTS);
  if (dynamic_cast<TCalendarLayer*>(layer)) {
    // A calendar is drawn at its rendered size: it can be moved, not resized.
    FRubberBand->SetMouseEvents(false);
    FRubberBand->HandleSize = 1;
    FRubberBand->OnResizing = [](TRubberbandLayer*, const TFloatRect& old, TFloatRect& next, TDragState, TShiftState) {
      const double w = double(Round(old.Right - old.Left)), h = double(Round(old.Bottom - old.Top));
      next.Left = double(Round(next.Left));
      next.Top = double(Round(next.Top));
      next.Right = next.Left + w;
      next.Bottom = next.Top + h;
    };
  } else {
    FRubberBand->HandleSize = 5;
    if (dynamic_cast<TImageLayer*>(layer) && rbtnSelectSize->isChecked()) FRubberBand->OnResizing = KeepRatio;
  }
  Repaint();
}

void TEditorForm::SetEditMode(int mode) {
  if (mode < 0 || mode > 5 || mode == FEditMode) return;
  if (mode == 0) {
    if (FEditMode >= 1 && FEditMode <= 4) {
      if (!FSelectedLayer) return;  // the selection view stays until a layer is chosen
      if (SelectForm) SelectForm->hide();
      show();
    }
    FEditMode = 0;
    return;
  }
  if (mode <= 4) {
    if (!FSelectedLayer) return;
    tbarMasterAlpha->setValue(255);
    if (SelectForm) SelectForm->show();
    hide();
    FEditMode = uint8_t(mode);
    return;
  }
  if (SelectForm) SelectForm->hide();
  show();
  SelectLayer(nullptr);
  FEditMode = 5;
}

void TEditorForm::RestackLayers() {
  int next = 0;
  auto place = [&next](TCustomLayer* layer) { layer->SetIndex(next++); };
  for (size_t i = 0; i < FImageLayers.size(); ++i) { FImageLayers[i]->FIndex = int32_t(i); place(FImageLayers[i]); }
  place(FContentLayer);
  for (size_t i = 0; i < FCalendarLayers.size(); ++i) { FCalendarLayers[i]->FIndex = int32_t(i); place(FCalendarLayers[i]); }
  for (size_t i = 0; i < FIconLayers.size(); ++i) { FIconLayers[i]->FIndex = int32_t(i); place(FIconLayers[i]); }
  for (size_t i = 0; i < FTextLayers.size(); ++i) { FTextLayers[i]->FIndex = int32_t(i); place(FTextLayers[i]); }
  for (size_t i = 0; i < FBalloonLayers.size(); ++i) { FBalloonLayers[i]->FIndex = int32_t(i); place(FBalloonLayers[i]); }
  place(FPainterLayer);
  place(FShapeLayer);
  // Whatever is not in a list (the rubber band) has been pushed above all of these.
}

// ---------------------------------------------------------------- canvas

void TEditorForm::ResizeCanvas(int width, int height, TColor32 colour) {
  TBitmap32& canvas = imgEditorView->Bitmap;
  Refill(canvas, width, height, colour);
  FCanvasColor = colour;
  const TFloatRect whole{0, 0, double(width), double(height)};
  FContentLayer->SetLocation(whole);
  for (TBitmapLayer* layer : {FPainterLayer, FShapeLayer}) {
    Refill(layer->Bitmap, width, height, kPainterKeyColor);
    layer->Bitmap.OuterColor = kPainterKeyColor;
    layer->Bitmap.DrawMode = TDrawMode::dmTransparent;
    layer->SetLocation(whole);
  }
  FShapeLayer->SetVisible(false);
  imgEditorView->Changed();
}

void TEditorForm::PaintGradient(TBitmap32& bitmap, int style, TColor endColor, TColor startColor) {
  if (style < 0 || style >= kGradientStyleCount || bitmap.Empty()) return;
  TBitmap32 pattern;
  TGradient().PaintPattern(pattern, style, endColor, startColor);
  if (pattern.Empty()) return;
  pattern.DrawMode = TDrawMode::dmOpaque;
  pattern.DrawTo(bitmap, bitmap.BoundsRect());
}

// ---------------------------------------------------------------- adding and flattening

bool TEditorForm::AddPhotoLayer(const QString& fileName) {
  if (!HasCanvas()) return false;
  if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) {
    Say(QStringLiteral("사진 파일을 찾을 수 없습니다.\n") + fileName, int(TMsgIcon::Error));
    return false;
  }
  // The picture is read before the layer joins the document: a file that cannot be read
  // leaves no empty layer behind.
  TImageLayer* layer = NewImageLayer();
  layer->FOriginalFile = fileName;
  QString failure;
  try {
    layer->LoadFromFile(fileName);
    layer->FAlpha = 255;
    layer->ApplyEdits();
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
  }
  if (layer->GetPictureWidth() <= 0 || layer->GetPictureHeight() <= 0) {
    delete layer;
    QString text = QStringLiteral("사진을 읽을 수 없습니다. 사진 파일이 아니거나 손상된 파일입니다.\n") + fileName;
    if (!failure.isEmpty()) text += QStringLiteral("\n") + failure;
    Say(text, int(TMsgIcon::Error));
    RestackLayers();
    return false;
  }
  layer->FIndex = int32_t(FImageLayers.size());
  FImageLayers.push_back(layer);

  const TBitmap32& canvas = imgEditorView->Bitmap;
  TRect r{0, 0, layer->GetPictureWidth(), layer->GetPictureHeight()};
  if (r.Right >= canvas.Width() || r.Bottom >= canvas.Height()) ScaleRectToFit(r, canvas.Width(), canvas.Height());
  CenterRectIn(r, canvas.BoundsRect());
  layer->SetLocation(ToFloatRect(r));
  SelectLayer(layer);
  RestackLayers();
  return true;
}

void TEditorForm::actAddPhotoExecute() {
  if (!HasCanvas()) {
    Say(kNoPhotoText, int(TMsgIcon::Error));
    return;
  }
  const QStringList files =
      Dialogs().OpenFiles(this, QStringLiteral("사진추가"), QString(),
                          QStringLiteral("모든사진 (Images.*) (*.jpg *.bmp *.jpeg *.gif *.tif *.pcx *.png *.wbmp)"), false);
  if (!files.isEmpty()) AddPhotoLayer(files.first());
}

bool TEditorForm::FlattenTo(TBitmap32& bitmap) {
  if (!HasCanvas()) return false;
  try {
    if (!bitmap.Empty()) bitmap.Delete();
    // The view leaves the rubber band out of this painting, so the selection can stay.
    const TBitmap32& canvas = imgEditorView->Bitmap;
    if (!bitmap.SetSize(canvas.Width(), canvas.Height())) return false;
    bitmap.Clear(clBlack32);
    imgEditorView->PaintTo(bitmap, bitmap.BoundsRect());
    return !bitmap.Empty();
  } catch (const std::exception&) {
    return false;
  }
}

bool TEditorForm::SaveFlattened(const QString& fileName, const QString& ext) {
  if (!HasCanvas()) return false;
  TBitmap32 flat;
  if (!FlattenTo(flat)) return false;
  try {
    return SaveBitmap32ByExt(flat, fileName, ext);
  } catch (const std::exception&) {
    return false;
  }
}

// ---------------------------------------------------------------- deleting

void TEditorForm::RemoveLayer(TPositionedLayer* layer) {
  if (!layer) return;
  if (layer == FSelectedLayer) SelectLayer(nullptr);
  if (Erase(FImageLayers, layer) || Erase(FIconLayers, layer) || Erase(FTextLayers, layer) ||
      Erase(FBalloonLayers, layer) || Erase(FCalendarLayers, layer)) {
    if (auto* bitmapLayer = dynamic_cast<TBitmapLayer*>(layer); bitmapLayer && !bitmapLayer->Bitmap.Empty())
      bitmapLayer->Bitmap.Delete();
    delete layer;
  }
}

template <class T>
void TEditorForm::DeleteLayersOf(std::vector<T*>& list) {
  if (IndexIn(list, FSelectedLayer) >= 0) SelectLayer(nullptr);
  FreeAll(list);
  SelectLayer(nullptr);
}

void TEditorForm::DeleteImageLayers() { DeleteLayersOf(FImageLayers); }
void TEditorForm::DeleteIconLayers() { DeleteLayersOf(FIconLayers); }
void TEditorForm::DeleteTextLayers() { DeleteLayersOf(FTextLayers); }
void TEditorForm::DeleteBalloonLayers() { DeleteLayersOf(FBalloonLayers); }
void TEditorForm::DeleteCalendarLayers() { DeleteLayersOf(FCalendarLayers); }

void TEditorForm::ClearContentLayer() {
  if (!FContentLayer->Bitmap.Empty()) FContentLayer->Bitmap.Delete();
  FContentLayer->Changed();
}

void TEditorForm::ClearCanvas() {
  if (!imgEditorView->Bitmap.Empty()) {
    imgEditorView->Bitmap.Delete();
    imgEditorView->Changed();
  }
}

void TEditorForm::ClearAllLayers() {
  DeleteImageLayers();
  DeleteIconLayers();
  DeleteTextLayers();
  DeleteBalloonLayers();
  DeleteCalendarLayers();
  ClearContentLayer();
  ClearCanvas();
}

bool TEditorForm::Confirm(const QString& question) {
  return ShowMessage(this, ProgramTitle(), question, TMsgButtons::YesNo, TMsgIcon::Question) != idNo;
}

void TEditorForm::Say(const QString& text, int icon) {
  ShowMessage(this, ProgramTitle(), text, TMsgButtons::OK, TMsgIcon(icon));
}

// Every "delete all of one kind" command asks the same question first.
void TEditorForm::DeleteKindAfterQuestion(void (TEditorForm::*deleteKind)()) {
  if (!Confirm(QStringLiteral("모두 삭제하시겠습니까?"))) return;
  (this->*deleteKind)();
  Repaint();
}

void TEditorForm::actDelAllExecute() {
  if (!HasCanvas()) return;
  if (!Confirm(QStringLiteral("삭제하시겠습니까?"))) return;
  ClearAllLayers();
  Repaint();
}

void TEditorForm::actDeAlllImageLayerExecute() { DeleteKindAfterQuestion(&TEditorForm::DeleteImageLayers); }

void TEditorForm::actDelAllIconLayerExecute() { DeleteKindAfterQuestion(&TEditorForm::DeleteIconLayers); }

void TEditorForm::actDelAllTextLayerExecute() { DeleteKindAfterQuestion(&TEditorForm::DeleteTextLayers); }

void TEditorForm::actDelAllBalloonLayerExecute() { DeleteKindAfterQuestion(&TEditorForm::DeleteBalloonLayers); }

void TEditorForm::actDelCalendarExecute() { DeleteKindAfterQuestion(&TEditorForm::DeleteCalendarLayers); }

void TEditorForm::actDelContentExecute() {
  ClearContentLayer();
  Repaint();
}

void TEditorForm::actDelSelectExecute() {
  if (!HasCanvas()) return;
  QString prefix;
  if (!FSelectedLayer) {
    if (!HasContent()) {
      Say(QStringLiteral("삭제할 객체를 선택해 주십시오"), int(TMsgIcon::Information));
      return;
    }
    prefix = QStringLiteral("보더 또는 액자를 ");
  }
  if (!Confirm(prefix + QStringLiteral("삭제하시겠습니까?"))) return;
  if (TImageLayer* photo = SelectedImageLayer()) {
    photo->ResetEdits();  // its working copy and cut-out go with it
    RemoveLayer(photo);
    Repaint();
    return;
  }
  if (!FSelectedLayer)
    ClearContentLayer();
  else
    RemoveLayer(FSelectedLayer);
  Repaint();
  RestackLayers();
}

// ---------------------------------------------------------------- stacking

void TEditorForm::MoveLayerUp() {
  if (!FSelectedLayer) return;
  MoveWithin(FImageLayers, FSelectedLayer, 1) || MoveWithin(FIconLayers, FSelectedLayer, 1) ||
      MoveWithin(FTextLayers, FSelectedLayer, 1) || MoveWithin(FBalloonLayers, FSelectedLayer, 1) ||
      MoveWithin(FCalendarLayers, FSelectedLayer, 1);
  RestackLayers();
}

void TEditorForm::MoveLayerDown() {
  if (!FSelectedLayer) return;
  MoveWithin(FImageLayers, FSelectedLayer, -1) || MoveWithin(FIconLayers, FSelectedLayer, -1) ||
      MoveWithin(FTextLayers, FSelectedLayer, -1) || MoveWithin(FBalloonLayers, FSelectedLayer, -1) ||
      MoveWithin(FCalendarLayers, FSelectedLayer, -1);
  RestackLayers();
}

void TEditorForm::NudgeSelectedLayer(int dx, int dy) {
  if (!FSelectedLayer || !FRubberBand) return;
  TRect r = Rounded(FSelectedLayer->Location());
  r.Left += dx;
  r.Right += dx;
  r.Top += dy;
  r.Bottom += dy;
  FSelectedLayer->SetLocation(ToFloatRect(r));
  if (FRubberBand->ChildLayer() == FSelectedLayer) FRubberBand->SetLocation(ToFloatRect(r));
  FSelectedLayer->Changed();
}

// ---------------------------------------------------------------- the mouse

TPositionedLayer* TEditorForm::LayerAtCanvasPoint(const TPoint& p) const {
  // Top of the stack first: balloons, text boxes, icons, calendars, photos, each list
  // from its last entry.
  auto hit = [&p](TPositionedLayer* layer) { return PtInRect(Rounded(layer->Location()), p); };
  for (auto it = FBalloonLayers.rbegin(); it != FBalloonLayers.rend(); ++it) if (hit(*it)) return *it;
  for (auto it = FTextLayers.rbegin(); it != FTextLayers.rend(); ++it) if (hit(*it)) return *it;
  for (auto it = FIconLayers.rbegin(); it != FIconLayers.rend(); ++it) if (hit(*it)) return *it;
  for (auto it = FCalendarLayers.rbegin(); it != FCalendarLayers.rend(); ++it) if (hit(*it)) return *it;
  for (auto it = FImageLayers.rbegin(); it != FImageLayers.rend(); ++it) if (hit(*it)) return *it;
  return nullptr;
}

bool TEditorForm::HitTestLayerEdge(const TPositionedLayer* layer, int x, int y) const {
  if (!layer) return false;
  const TRect r = Rounded(layer->GetAdjustedLocation());
  const int l = r.Left, t = r.Top, rt = r.Right - 1, b = r.Bottom - 1;
  const int mx = (l + rt) / 2, my = (t + b) / 2;
  const TPoint handles[] = {{rt, b}, {l, b}, {rt, t}, {l, t}, {rt, my}, {mx, b}, {l, my}, {mx, t}};
  for (const TPoint& h : handles)
    if (std::abs(x - h.X) <= 5 && std::abs(y - h.Y) <= 5) return true;
  return false;
}

void TEditorForm::ShowAlphaBar(const TBitmapLayer* layer) {
  tbarMasterAlpha->setEnabled(false);
  tbarMasterAlpha->setValue(layer->Bitmap.MasterAlpha);
  tbarMasterAlpha->setVisible(true);
  lblMasterAlphaInfo->setVisible(true);
  tbarMasterAlpha->setEnabled(true);
}

void TEditorForm::imgEditorViewMouseDown(TMouseButton button, TShiftState shift, int x, int y, TCustomLayer*) {
  if (!imgEditorView->Bitmap.Empty()) {
    const QImage shown = imgEditorView->grab(QRect(x, y, 1, 1)).toImage();
    if (!shown.isNull()) ShowPixelColor(TColor32(shown.pixel(0, 0)));
  }
  if (tbarMasterAlpha->isVisible()) {
    tbarMasterAlpha->setVisible(false);
    lblMasterAlphaInfo->setVisible(false);
  }
  FPainting = false;
  const TPoint p = imgEditorView->ControlToBitmap(TPoint{x, y});
  // Outside the canvas nothing can be picked or painted.
  if (!HasCanvas() || !PtInRect(imgEditorView->Bitmap.BoundsRect(), p)) {
    SelectLayer(nullptr);
    imgEditorView->Layers.SetMouseListener(nullptr);
    return;
  }
  if (FEditMode == 1) return;
  if (FEditMode == 5) {
    SelectLayer(nullptr);
    FStartPoint = p;
    FPainting = button == TMouseButton::mbLeft;
    return;
  }
  if (FSelectedLayer && HitTestLayerEdge(FSelectedLayer, x, y)) return;
  TPositionedLayer* hit = LayerAtCanvasPoint(p);
  if (!hit) {
    SelectLayer(nullptr);
    return;
  }
  SelectLayer(hit);
  if (FRubberBand) {
    imgEditorView->Layers.SetMouseListener(FRubberBand);
    FRubberBand->MouseDown(button, shift, x, y);
  }
  if (dynamic_cast<TImageLayer*>(hit) || dynamic_cast<TIconLayer*>(hit))
    ShowAlphaBar(static_cast<TBitmapLayer*>(hit));
}

void TEditorForm::imgEditorViewMouseMove(TShiftState shift, int x, int y, TCustomLayer*) {
  if (MainUIForm) {
    MainUIForm->FPreviewX = x;
    MainUIForm->FPreviewY = y;
    MainUIForm->pbxPixelInfoPaint();
  }
  VertRuler->CursorPos = y;
  VertRuler->MoveCursorLine();
  HorzRuler->CursorPos = x;
  HorzRuler->MoveCursorLine();
  if (!(shift & ssLeft) || FEditMode != 5 || !HasCanvas() || !FPainting) return;
  const TPoint p = imgEditorView->ControlToBitmap(TPoint{x, y});
  if (FPaintTool <= 1) {
    TCanvasPen pen(FPainterLayer->Bitmap);
    pen.PenPos = FStartPoint;
    pen.PenColor = FPaintTool == 0 ? PainterColor(FPenColor) : kPainterKeyColor;
    pen.PenWidth = FPaintTool == 0 ? FPenWidth : FEraserWidth;
    pen.LineTo(p);
    FStartPoint = p;  // the pen position follows the mouse
    FPainterLayer->Changed();
    return;
  }
  FShapeLayer->Bitmap.Clear(kPainterKeyColor);
  PaintShape(FShapeLayer->Bitmap, true, p);
  FShapeLayer->Changed();
}

void TEditorForm::PaintShape(TBitmap32& target, bool preview, const TPoint& p) {
  TCanvasPen pen(target);
  pen.PenColor = PainterColor(FShapePenColor);
  pen.PenWidth = FShapePenWidth;
  if (FPaintTool == 2) {
    pen.BrushColor = pen.PenColor;
    const bool moved = !(p == FStartPoint);
    if (preview || moved) pen.Dot(FStartPoint, int(Trunc(1.5 * FShapePenWidth)));
    pen.MoveTo(FStartPoint);
    pen.LineTo(p);
    if (preview || moved) pen.ArrowHead(FStartPoint, p);
    return;
  }
  pen.BrushColor = PainterColor(FShapeBrushColor);
  pen.BrushClear = FBrushClear;
  if (FPaintTool == 3)
    pen.Rectangle(FStartPoint, p);
  else if (FPaintTool == 4)
    pen.Ellipse(FStartPoint, p);
}

void TEditorForm::imgEditorViewMouseUp(TMouseButton, TShiftState, int x, int y, TCustomLayer*) {
  const bool painting = FPainting;
  FPainting = false;
  if (!HasCanvas() || FEditMode != 5 || !painting) return;
  if (FPaintTool < 2 || FPaintTool > 4) return;
  // The drag began on the canvas (painting); the shape ends wherever the mouse is.
  const TPoint p = imgEditorView->ControlToBitmap(TPoint{x, y});
  PaintShape(FPainterLayer->Bitmap, false, p);
  FPainterLayer->Changed();
  FShapeLayer->Bitmap.Clear(kPainterKeyColor);
  FShapeLayer->Changed();
}

void TEditorForm::imgEditorViewDblClick() {
  if (FEditMode == 1) return;
  // The editing dialogs of the layers answer this message.
  PostMessageTo(this, WM_EDITLAYER, [] {});
}

void TEditorForm::imgEditorViewPaintStage(TBitmap32& buffer, uint32_t stage) {
  if (stage == PST_BACKGROUND) PaintCheckerboard(buffer);
}

void TEditorForm::rbtnSelectSizeClick() {
  if (IsCalendarLayerSelected() || !FRubberBand) return;
  if (rbtnSelectSize->isChecked()) {
    rbtnSelectSize->setText(QStringLiteral("고정비율"));
    FRubberBand->OnResizing = KeepRatio;
  } else {
    rbtnSelectSize->setText(QStringLiteral("자유비율"));
    FRubberBand->OnResizing = nullptr;
  }
}

QString TEditorForm::PixelColorText(TColor32 colour) {
  return QStringLiteral("%1%2%3 ")
      .arg(RedComponent(colour), 2, 16, QChar('0'))
      .arg(GreenComponent(colour), 2, 16, QChar('0'))
      .arg(BlueComponent(colour), 2, 16, QChar('0'))
      .toUpper();
}

void TEditorForm::ShowPixelColor(TColor32 colour) {
  if (MainUIForm) MainUIForm->lblStatusPixelInfo->setText(PixelColorText(colour));
}

void TEditorForm::ClearPainter() {
  for (TBitmapLayer* layer : {FPainterLayer, FShapeLayer}) {
    layer->Bitmap.OuterColor = kPainterKeyColor;
    if (!layer->Bitmap.Empty()) layer->Bitmap.Clear(kPainterKeyColor);
    layer->Changed();
  }
}

// ---------------------------------------------------------------- status, zoom, rulers

void TEditorForm::UpdateStatusBar() {
  if (!MainUIForm) return;
  const TBitmap32& canvas = imgEditorView->Bitmap;
  MainUIForm->lblStatusSizeInfo->setText(QString::number(canvas.Width()) + QStringLiteral("*") +
                                         QString::number(canvas.Height()) + QStringLiteral("Pixel"));
  MainUIForm->lblStatusLoadingInfo->setText(FLoadTime);
  MainUIForm->lblStatusPathInfo->setText(FCurrentFile);
}

void TEditorForm::tbarViewSizeChange(int value) {
  if (!tbarViewSize->isEnabled()) return;
  imgEditorView->SetScale(value / 100.0);
  UpdateZoomLabel();
  UpdateRulers();
}

void TEditorForm::SyncZoomBar() {
  // The bar is switched off while it is set, so that it does not set the scale again.
  tbarViewSize->setEnabled(false);
  tbarViewSize->setValue(int(Round(imgEditorView->Scale() * 100)));
  tbarViewSize->setEnabled(true);
  UpdateZoomLabel();
  UpdateRulers();
}

void TEditorForm::UpdateZoomLabel() {
  lblViewInfo->setText(QString::number(Round(imgEditorView->Scale() * 100)) + QStringLiteral("%"));
}

void TEditorForm::UpdateRulers() {
  const QString unit = actRulerCm->isChecked()   ? QStringLiteral("cm")
                       : actRulerMm->isChecked() ? QStringLiteral("mm")
                                                 : QStringLiteral("px");
  HorzRuler->SetTextUnit(unit);
  VertRuler->SetTextUnit(unit);
  const TFloatRect shown = imgEditorView->GetBitmapRect();
  // The top ruler starts above the left ruler; its own corner box is narrower than that.
  HorzRuler->SetScalaOffset(int(Round(shown.Left)) + kVertRulerWidth - THorizRuler::kCornerWidth);
  VertRuler->SetScalaOffset(int(Round(shown.Top)));
  const float scale = float(imgEditorView->Scale());
  HorzRuler->SetScale(scale);
  VertRuler->SetScale(scale);
  HorzRuler->SetResolution(300);
  VertRuler->SetResolution(300);
}

// ---------------------------------------------------------------- basket (switching photos)

TImageLayer* TEditorForm::NewImageLayer() {
  auto* layer = new TImageLayer(&imgEditorView->Layers);
  layer->Cropped = true;
  layer->SetScaled(true);
  ReusePhotoMemory(layer->FOriginal);
  ReusePhotoMemory(layer->Bitmap);
  return layer;
}

void TEditorForm::GetCanvasGradient(bool& use, int& style, TColor& endColor, TColor& startColor) const {
  const TBasketItem* item = BasketForm ? BasketForm->Item(FBasketIndex) : nullptr;
  if (!item) return;
  use = item->FUseGradient;
  style = item->FGradientStyle;
  endColor = item->FGradientEndColor;
  startColor = item->FGradientStartColor;
}

void TEditorForm::SetCanvasGradient(bool use, int style, TColor endColor, TColor startColor) {
  TBasketItem* item = BasketForm ? BasketForm->Item(FBasketIndex) : nullptr;
  if (!item) return;
  item->FUseGradient = use;
  item->FGradientStyle = style;
  item->FGradientEndColor = endColor;
  item->FGradientStartColor = startColor;
  if (use) {
    PaintGradient(imgEditorView->Bitmap, style, endColor, startColor);
    imgEditorView->Changed();
  }
}

void TEditorForm::ShowBasketItem(const QString& fileName, int index) {
  if (FRebuilding) {
    // Only the last pick counts; it runs once the canvas is complete.
    FPickPending = true;
    FPendingFile = fileName;
    FPendingIndex = index;
    return;
  }
  SelectLayer(nullptr);
  if (FBasketIndex != -1 && !SaveToBasketItem(FBasketIndex)) {
    Say(QStringLiteral("편집 중인 사진을 바구니에 보관하지 못했습니다. 사진을 바꾸지 않습니다."), int(TMsgIcon::Error));
    return;
  }
  // The canvas bitmap is kept for the next photo to reuse; the rebuild gives it the new
  // photo's size and colour, or empties it when the photo has none.
  for (TImageLayer* layer : FImageLayers) {
    KeepPhotoMemory(layer->FOriginal);
    KeepPhotoMemory(layer->Bitmap);
  }
  DeleteImageLayers();
  DeleteIconLayers();
  DeleteTextLayers();
  DeleteBalloonLayers();
  DeleteCalendarLayers();
  ClearContentLayer();
  FBasketIndex = index;
  LoadFromBasketItem(fileName, index);
  SparePhotoMemory().clear();
  SyncZoomBar();
  RestackLayers();
  if (FEditMode == 5) FShapeLayer->SetVisible(FPaintTool >= 2 && FPaintTool <= 4);
  if (FPickPending) {
    FPickPending = false;
    QTimer::singleShot(0, this, [this, file = FPendingFile, at = FPendingIndex] { ShowBasketItem(file, at); });
  }
}

bool TEditorForm::SaveToBasketItem(int index) {
  TBasketItem* item = BasketForm ? BasketForm->Item(index) : nullptr;
  return item ? SaveToBasketItem(*item) : false;
}

bool TEditorForm::SaveToBasketItem(TBasketItem& item) {
  std::vector<TImageLayerRec> photos;
  std::vector<TCalendarDefaultInfo> calendars;
  std::vector<TIconLayerRec> icons;
  std::vector<TTextLayerRec> texts;
  std::vector<TBalloonLayerRec> balloons;
  QString paintFile = item.FPaintFile;
  try {
    for (TImageLayer* layer : FImageLayers) {
      if (!layer->FOriginal.Empty() && !layer->SaveWorkingCopy()) return false;
      TImageLayerRec rec;
      rec.OriginalFile = layer->FOriginalFile;
      rec.ImageFile = layer->FImageFile;
      rec.MaskFile = layer->FMaskFile;
      rec.CutoutFile = layer->FCutoutFile;
      const TRect r = Rounded(layer->Location());
      rec.Left = r.Left, rec.Top = r.Top, rec.Right = r.Right, rec.Bottom = r.Bottom;
      rec.OutlineStyle = layer->FOutlineStyle;
      rec.OutlineParam = layer->FOutlineParam;
      rec.Alpha = layer->FAlpha;
      rec.FlipHorz = layer->FFlipHorz;
      rec.FlipVert = layer->FFlipVert;
      rec.Angle = layer->FAngle;
      photos.push_back(rec);
    }
    // The paint file is written only when there is something on the painter layer; a
    // wiped painter drops the file so the old strokes do not come back.
    const TBitmap32& painter = FPainterLayer->Bitmap;
    if (!painter.Empty() && HasStrokes(painter)) {
      if (paintFile.isEmpty()) paintFile = GetTempFolder() + MakeAutoSaveNameWithPrefix(QStringLiteral("paint"), ".bmp");
      if (!SaveBitmap32ByExt(painter, paintFile, ".bmp")) return false;
    } else if (!paintFile.isEmpty()) {
      if (IsAutoSaveTempFile(paintFile)) QFile::remove(paintFile);
      paintFile.clear();
    }
    for (TCalendarLayer* layer : FCalendarLayers) {
      TCalendarDefaultInfo rec;
      CopyCalendarInfo(*layer, rec);
      rec.FileName = layer->FCalendarFile;
      const TRect r = Rounded(layer->Location());
      rec.Left = r.Left, rec.Top = r.Top, rec.Right = r.Right, rec.Bottom = r.Bottom;
      calendars.push_back(rec);
    }
    for (TIconLayer* layer : FIconLayers) {
      TIconLayerRec rec;
      rec.IconFile = layer->FIconFile;
      rec.Alpha = layer->FAlpha;
      rec.FlipHorz = layer->FFlipHorz;
      rec.FlipVert = layer->FFlipVert;
      rec.Angle = layer->FAngle;
      const TRect r = Rounded(layer->Location());
      rec.Left = r.Left, rec.Top = r.Top, rec.Right = r.Right, rec.Bottom = r.Bottom;
      icons.push_back(rec);
    }
    for (TTextLayer* layer : FTextLayers) {
      TTextLayerRec rec;
      StoreTextBox(*layer, rec);
      rec.Shadow = layer->FShadow;
      rec.ShadowColor = layer->FShadowColor;
      rec.BackColor = layer->FBackColor;
      rec.BorderColor = layer->FBorderColor;
      texts.push_back(rec);
    }
    for (TBalloonLayer* layer : FBalloonLayers) {
      TBalloonLayerRec rec;
      StoreTextBox(*layer, rec);
      rec.BrushColor = layer->FBrushColor;
      rec.PenColor = layer->FPenColor;
      rec.TailPos = layer->FTailPos;
      balloons.push_back(rec);
    }
  } catch (const std::exception&) {
    return false;
  }

  // Every record is made: now the item takes them.
  const TBitmap32& canvas = imgEditorView->Bitmap;
  item.FCanvasWidth = canvas.Width();
  item.FCanvasHeight = canvas.Height();
  item.FCanvasColor = TColor(FCanvasColor);
  item.FEditorValue = FEditorValue;
  item.FZoom = imgEditorView->Scale();
  item.FFrameFile = HasContent() ? FContentFile : QString();
  item.FPaintFile = paintFile;
  item.ClearImageLayers();
  for (const auto& rec : photos) item.AddImageLayer(item.ImageLayerCount(), rec);
  item.ClearCalendarLayers();
  for (const auto& rec : calendars) item.AddCalendarLayer(item.CalendarLayerCount(), rec);
  item.ClearIconLayers();
  for (const auto& rec : icons) item.AddIconLayer(item.IconLayerCount(), rec);
  item.ClearTextLayers();
  for (const auto& rec : texts) item.AddTextLayer(item.TextLayerCount(), rec);
  item.ClearBalloonLayers();
  for (const auto& rec : balloons) item.AddBalloonLayer(item.BalloonLayerCount(), rec);
  return true;
}

void TEditorForm::LoadFromBasketItem(const QString& fileName, int index) {
  TBasketItem* item = BasketForm ? BasketForm->Item(index) : nullptr;
  if (item) LoadFromBasketItem(fileName, *item);
}

void TEditorForm::LoadFromBasketItem(const QString& fileName, TBasketItem& item) {
  // No events are processed while the canvas is half built; a pick that comes in
  // meanwhile (through a message box, say) waits for the end.
  FRebuilding = true;
  QElapsedTimer ticks;
  ticks.start();
  TLayerCollection& layers = imgEditorView->Layers;
  layers.BeginUpdate();
  bool sized = false;
  try {
    if (item.FNewPhoto) {
      TImageLayer* layer = NewImageLayer();
      layer->FIndex = int32_t(FImageLayers.size());
      layer->FOriginalFile = fileName;
      try {
        layer->LoadFromFile(fileName);
        layer->FAlpha = 255;
        layer->ApplyEdits();
      } catch (const std::exception&) {
      }
      FImageLayers.push_back(layer);
      const int w = layer->GetPictureWidth(), h = layer->GetPictureHeight();
      if (w > 0 && h > 0) {
        ResizeCanvas(w, h, TColor32(item.FCanvasColor));
        sized = true;
        TRect r{0, 0, w, h};
        ScaleRectToFit(r, w, h);
        CenterRectIn(r, imgEditorView->Bitmap.BoundsRect());
        layer->SetLocation(ToFloatRect(r));
      }
    } else if (item.FCanvasWidth != 0 && item.FCanvasHeight != 0) {
      ResizeCanvas(item.FCanvasWidth, item.FCanvasHeight, TColor32(item.FCanvasColor));
      sized = true;
    }
    if (!sized) {
      ClearCanvas();
      ClearPainter();
    }
    item.FNewPhoto = false;

    for (int i = 0; i < item.ImageLayerCount(); ++i) {
      TImageLayerRec rec;
      item.GetImageLayer(i, rec);
      TImageLayer* layer = NewImageLayer();
      layer->FIndex = int32_t(FImageLayers.size());
      layer->FCutoutFile = rec.CutoutFile;
      layer->FOriginalFile = rec.OriginalFile;
      FImageLayers.push_back(layer);
      try {
        layer->LoadFromFile(rec.ImageFile);
      } catch (const std::exception&) {
      }
      layer->FMaskFile = rec.MaskFile;
      layer->SetLocation(RecRect(rec.Left, rec.Top, rec.Right, rec.Bottom));
      layer->FOutlineStyle = rec.OutlineStyle;
      layer->FOutlineParam = rec.OutlineParam;
      layer->FAlpha = rec.Alpha;
      layer->FFlipHorz = rec.FlipHorz;
      layer->FFlipVert = rec.FlipVert;
      layer->SetAngle(rec.Angle);
      layer->ApplyEdits();
    }

    FEditorValue = item.FEditorValue;
    imgEditorView->SetScale(item.FZoom);
    tbarMasterAlpha->setEnabled(false);
    tbarMasterAlpha->setValue(255);
    tbarMasterAlpha->setVisible(true);
    lblMasterAlphaInfo->setVisible(true);
    tbarMasterAlpha->setEnabled(true);

    if (item.FUseGradient)
      PaintGradient(imgEditorView->Bitmap, item.FGradientStyle, item.FGradientEndColor, item.FGradientStartColor);

    if (!item.FFrameFile.isEmpty() && QFileInfo::exists(item.FFrameFile)) {
      const QString ext = QFileInfo(item.FFrameFile).suffix().toLower();
      if (ext == QLatin1String("png"))
        LoadBorder(item.FFrameFile);
      else if (ext == QLatin1String("ztframe"))
        LoadFrame(item.FFrameFile);
    }

    if (!item.FPaintFile.isEmpty() && QFileInfo::exists(item.FPaintFile) && HasCanvas()) {
      TBitmap32 strokes;
      if (LoadPictureFile(item.FPaintFile, strokes) && strokes.Width() == imgEditorView->Bitmap.Width() &&
          strokes.Height() == imgEditorView->Bitmap.Height()) {
        strokes.ResetAlpha(255);
        FPainterLayer->Bitmap.Assign(strokes);
      }
      FPainterLayer->Bitmap.OuterColor = kPainterKeyColor;
      FPainterLayer->Bitmap.DrawMode = TDrawMode::dmTransparent;
    }

    for (int i = 0; i < item.CalendarLayerCount(); ++i) {
      TCalendarDefaultInfo rec;
      item.GetCalendarLayer(i, rec);
      auto* layer = new TCalendarLayer(&layers);
      layer->SetScaled(true);
      layer->FInfo = rec;
      layer->FIndex = i;
      layer->FCalendarFile = rec.FileName;
      FCalendarLayers.push_back(layer);
      layer->LoadCalendarImage();
      layer->SetLocation(RecRect(rec.Left, rec.Top, rec.Right, rec.Bottom));
    }

    for (int i = 0; i < item.IconLayerCount(); ++i) {
      TIconLayerRec rec;
      item.GetIconLayer(i, rec);
      auto* layer = new TIconLayer(&layers);
      FIconLayers.push_back(layer);
      try {
        CQelImage picture;
        picture.LoadFromFile(rec.IconFile);
        picture.ToBitmap32(layer->FOriginal);
      } catch (const std::exception&) {
      }
      layer->FIndex = i;
      layer->FIconFile = rec.IconFile;
      layer->FAlpha = rec.Alpha;
      layer->FFlipHorz = rec.FlipHorz;
      layer->FFlipVert = rec.FlipVert;
      layer->SetAngle(rec.Angle);
      layer->SetLocation(RecRect(rec.Left, rec.Top, rec.Right, rec.Bottom));
      layer->SetScaled(true);
      layer->Bitmap.DrawMode = TDrawMode::dmBlend;
      layer->Bitmap.MasterAlpha = 255;
      layer->ApplyEdits();
    }

    for (int i = 0; i < item.TextLayerCount(); ++i) {
      TTextLayerRec rec;
      item.GetTextLayer(i, rec);
      auto* layer = new TTextLayer(&layers);
      FTextLayers.push_back(layer);
      layer->FShadow = rec.Shadow;
      layer->FShadowColor = rec.ShadowColor;
      layer->FBackColor = rec.BackColor;
      layer->FBorderColor = rec.BorderColor;
      LoadTextBox(rec, i, *layer);
    }

    for (int i = 0; i < item.BalloonLayerCount(); ++i) {
      TBalloonLayerRec rec;
      item.GetBalloonLayer(i, rec);
      auto* layer = new TBalloonLayer(&layers);
      FBalloonLayers.push_back(layer);
      layer->FBrushColor = rec.BrushColor;
      layer->FPenColor = rec.PenColor;
      layer->FTailPos = rec.TailPos;
      LoadTextBox(rec, i, *layer);
    }

    FCurrentFile = fileName;
    FLoadTime = QString::number(ticks.elapsed()) + QStringLiteral("ms");
  } catch (const std::exception&) {
  }
  layers.EndUpdate();
  FRebuilding = false;
  RestackLayers();
  UpdateStatusBar();
  imgEditorView->Changed();
}

bool TEditorForm::RenderThumbnail(QImage& picture) {
  if (!HasCanvas()) return false;
  const TBitmap32& canvas = imgEditorView->Bitmap;
  TRect r{0, 0, canvas.Width(), canvas.Height()};
  ShrinkRectToFit(r, TBasketForm::ThumbnailSide, TBasketForm::ThumbnailSide);
  TBitmap32 small;
  if (!small.SetSize(std::max(r.Width(), 1), std::max(r.Height(), 1))) return false;
  small.Clear(clBlack32);
  imgEditorView->PaintTo(small, small.BoundsRect());
  return Bitmap32ToBitmap(small, picture);
}

void TEditorForm::UpdateBasketThumbnail() {
  if (!BasketForm || BasketForm->HighlightedIndex() < 0 || !HasCanvas() || FRebuilding) return;
  if (!BasketForm->Item(FBasketIndex)) return;
  QImage picture;
  if (RenderThumbnail(picture)) BasketForm->SetThumbnail(FBasketIndex, picture);
}

void TEditorForm::ToggleThumbnailTimer(bool on) {
  if (on)
    Timer->start();
  else
    Timer->stop();
}

void TEditorForm::LoadBorder(const QString& fileName) {
  if (!QFileInfo::exists(fileName)) return;
  if (!HasCanvas()) {
    Say(QStringLiteral("사진을 선택해 주세요."), int(TMsgIcon::Error));
    return;
  }
  FContentFile = fileName;
  try {
    CQelImage picture;
    picture.LoadFromFile(fileName);
    picture.ToBitmap32(FContentLayer->Bitmap);
  } catch (const std::exception&) {
  }
  FContentLayer->Bitmap.DrawMode = TDrawMode::dmBlend;
  FContentLayer->Bitmap.MasterAlpha = 255;
  FContentLayer->SetLocation(ToFloatRect(imgEditorView->Bitmap.BoundsRect()));
  Repaint();
  RestackLayers();
}

void TEditorForm::LoadFrame(const QString& fileName) {
  if (!QFileInfo::exists(fileName)) return;
  if (!HasCanvas()) {
    Say(QStringLiteral("사진을 선택해 주세요."), int(TMsgIcon::Error));
    return;
  }
  FContentFile = fileName;
  try {
    TPhotoWorksToZFrame frame;
    if (frame.LoadFromZTFrame(fileName))
      frame.MakeFrame(FContentLayer->Bitmap, imgEditorView->Bitmap.Width(), imgEditorView->Bitmap.Height());
  } catch (const std::exception&) {
  }
  FContentLayer->Bitmap.DrawMode = TDrawMode::dmBlend;
  FContentLayer->Bitmap.MasterAlpha = 255;
  FContentLayer->SetLocation(ToFloatRect(imgEditorView->Bitmap.BoundsRect()));
  Repaint();
  RestackLayers();
}

void TEditorForm::Repaint() { imgEditorView->update(); }

bool TEditorForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == imgEditorView && event->type() == QEvent::Resize)
    QMetaObject::invokeMethod(this, [this] { UpdateRulers(); }, Qt::QueuedConnection);
  return QWidget::eventFilter(watched, event);
}

}  // namespace zant::editor
