/*
 * A photo editing widget: a wrapping panel of layer, transparency and zoom controls sits above a
 * canvas view framed by two rulers, and most commands are forwarded to the TCanvasDocument it
 * owns. Document signals flow back into the view, the zoom bar and the selection view. The view's
 * scale, the document's zoom and the slider are kept in step by SetZoom and SyncZoomBar. Switching
 * basket photos goes through ShowBasketItem: it stores the shown photo, releases it, then loads
 * the new one, with FRebuilding holding back picks that arrive mid-build. A single-shot timer,
 * restarted on each paint of the view, refreshes the basket thumbnail unless it is held.
 */
#include "editor/app/frmEditor.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "Arith.h"
#include "Dialogs.h"
#include "uUnreadPhotos.h"
#include "HorizRuler.h"
#include "ImageView.h"
#include "Layers.h"
#include "Messages.h"
#include "VertRuler.h"
#include "WrapRow.h"
#include "uBasketItem.h"
#include "uPhotoLayer.h"
#include "Bitmap32.h"
#include "MemoryShortage.h"
#include "uWorkingCopies.h"

namespace zant::editor {

namespace {

// The grey around the canvas inside the view.
constexpr TColor32 kViewBackground = Color32(0xC5, 0xC5, 0xC5);
constexpr int kVertRulerWidth = 25;
// The side of the square that RenderThumbnail draws the basket's thumbnail into.
constexpr int kThumbnailSide = 55;  // the basket's thumbnail square

// Shown when a photo is added while no canvas exists.
const QString kNoPhotoText = QStringLiteral("먼저 바구니에서 사진을 선택해 주세요.");
// What a photo being opened that could not be shown did not do.
const QString kOpenFailed = QStringLiteral("사진을 열지 못했습니다.");

// The action is parented to owner and goes with it. A tooltip is set only when a hint is given.
QAction* NewAction(QObject* owner, const char* name, const QString& caption, const QString& hint = {}) {
  auto* action = new QAction(caption, owner);
  action->setObjectName(QString::fromLatin1(name));
  if (!hint.isEmpty()) action->setToolTip(hint);
  return action;
}

// The button takes its caption, tooltip and trigger from the action, so the button and any menu
// entry for the same action behave alike. The object name is optional.
QToolButton* NewButton(QWidget* parent, QAction* action, const char* name = nullptr) {
  auto* button = new QToolButton(parent);
  button->setDefaultAction(action);
  if (name) button->setObjectName(QString::fromLatin1(name));
  return button;
}

}  // namespace

// Order matters here: the controls built next place buttons for the actions, and they hand the
// view the document's canvas and layers, so the actions and FDocument must already exist.
TEditorForm::TEditorForm(QWidget* parent) : QWidget(parent), FDocument(new TCanvasDocument(this)) {
  setObjectName("EditorForm");
  CreateActions();
  CreateControls();
  ConnectDocument();
  ConnectContentCommands();
  FOutlineDialog = [this] { OutlineDialog(); };
  // Working copies are written in the background; one that cannot be written keeps its
  // photo in memory, and the user hears of it.
  connect(&WorkingCopies(), &TWorkingCopies::WriteFailed, this, [this](const QString& file, const QString& reason) {
    Say(QStringLiteral("사진의 작업 사본을 저장하지 못했습니다. 사진은 메모리에 그대로 보관합니다.\n") +
            file + QStringLiteral(": ") + reason,
        TMsgIcon::Error);
  });
}

TEditorForm::~TEditorForm() {
  // The view hooks the document's canvas and layers; it lets go before either goes.
  imgEditorView->ShowDocument(nullptr, nullptr);
}

void TEditorForm::ConnectDocument() {
  // A zoom set by the document still goes through SetZoom's clamping, so the view, the bar, the
  // label and the rulers all follow it.
  connect(FDocument, &TCanvasDocument::ZoomChanged, this, [this](double zoom) { SetZoom(zoom); });
  connect(FDocument, &TCanvasDocument::CanvasChanged, this, [this] { imgEditorView->Changed(); });
  // A box added in the middle of a photo larger than the view would otherwise appear
  // nowhere the user looks: the selected layer is brought into view when it is out of it.
  connect(FDocument, &TCanvasDocument::SelectionChanged, this, [this](TPositionedLayer* layer) {
    if (layer) imgEditorView->ScrollIntoView(layer->Location());
  });
  connect(FDocument, &TCanvasDocument::EditModeChanged, this, [this](TEditMode mode) {
    const bool selecting = IsSelectionMode(mode);
    if (FSelection) {
      // The selection view works on a copy of the selected photo at the canvas's zoom.
      TImageLayer* photo = SelectedImageLayer();
      // The selection view gets the selected photo's original only in a selecting mode with a
      // photo selected; otherwise it gets null.
      FSelection->EditModeChanged(mode, selecting && photo ? &photo->FOriginal : nullptr, FDocument->Zoom());
    }
    // Entering a selection mode resets the transparency bar to fully opaque.
    if (selecting) tbarMasterAlpha->setValue(255);
    // The signal and the hiding happen only when the selecting state actually changes, not on
    // every mode change.
    if (selecting == FSelectionViewShown) return;
    // The selection view takes the editor's place while one of its modes runs.
    FSelectionViewShown = selecting;
    emit SelectionViewWanted(selecting);
    setVisible(!selecting);
  });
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
  // A memory shortage while the photo is read is caught and reported with the open-photo shortage
  // text, instead of escaping the click.
  connect(actAddPhoto, &QAction::triggered, this,
          [this] { (void)RunWithinMemory(this, [this] { actAddPhotoExecute(); }, OpenPhotoOutOfMemoryText()); });
  // The steps are in percentage points of the current scale: from 100% one zoom in gives 110%, one
  // zoom out gives 95%.
  connect(actZoomIn, &QAction::triggered, this, [this] { ZoomBy(10); });
  connect(actZoomOut, &QAction::triggered, this, [this] { ZoomBy(-5); });
  // A scale of 1 is 100%, one canvas pixel per screen pixel.
  connect(actZoomActual, &QAction::triggered, this, [this] { SetZoom(1); });
}

void TEditorForm::CreateControls() {
  // Top panel: the layer commands on the left, transparency and zoom on the right.
  pnlEditBottom = new QFrame(this);
  pnlEditBottom->setObjectName("pnlEditBottom");
  // On a narrow screen transparency and zoom wrap below the layer commands.
  auto* row = new TWrapRow(pnlEditBottom);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(2);
  auto* layerTools = new QWidget(pnlEditBottom);
  layerTools->setObjectName("pnlLayerTools");
  auto* tools = new QHBoxLayout(layerTools);
  tools->setContentsMargins(0, 0, 0, 0);
  tools->setSpacing(2);
  // The six transform buttons trigger the shared actions, so any other place using those actions
  // acts the same way.
  for (QAction* action : {actFlip, actFlop, actRotateLeft90, actRotateLeft5, actRotateRight5, actRotateRight90})
    tools->addWidget(NewButton(pnlEditBottom, action));
  rbtnSelectSize = new QCheckBox(QStringLiteral("고정비율"), pnlEditBottom);
  rbtnSelectSize->setObjectName("rbtnSelectSize");
  // Fixed ratio starts on. The document reads the box each time a layer is selected or a photo is
  // added, not only when it is clicked.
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
  row->addWidget(layerTools);
  auto* viewTools = new QWidget(pnlEditBottom);
  viewTools->setObjectName("pnlViewTools");
  tools = new QHBoxLayout(viewTools);
  tools->setContentsMargins(0, 0, 0, 0);
  tools->setSpacing(2);
  lblMasterAlphaInfo = new QLabel(QStringLiteral("투명"), pnlEditBottom);
  lblMasterAlphaInfo->setObjectName("lblMasterAlphaInfo");
  tools->addWidget(lblMasterAlphaInfo);
  tbarMasterAlpha = new QSlider(Qt::Horizontal, pnlEditBottom);
  tbarMasterAlpha->setObjectName("tbarMasterAlpha");
  // The range matches a layer's master alpha, 0 transparent to 255 opaque.
  tbarMasterAlpha->setRange(0, 255);
  tbarMasterAlpha->setValue(255);
  tbarMasterAlpha->setFixedWidth(100);
  tbarMasterAlpha->setToolTip(QStringLiteral("투명도 조정 : 이미지편집시에는 초기화 됩니다."));
  tools->addWidget(tbarMasterAlpha);
  // The bar comes and goes with the selection; its room stays, so nothing beside or
  // below it moves under the mouse.
  for (QWidget* keep : {static_cast<QWidget*>(lblMasterAlphaInfo), static_cast<QWidget*>(tbarMasterAlpha)}) {
    QSizePolicy policy = keep->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    keep->setSizePolicy(policy);
  }
  for (QAction* action : {actZoomIn, actZoomActual, actZoomOut, actZoomAuto})
    tools->addWidget(NewButton(pnlEditBottom, action));
  tbarViewSize = new QSlider(Qt::Horizontal, pnlEditBottom);
  tbarViewSize->setObjectName("tbarViewSize");
  // The bar's limits are also SetZoom's clamp: 2 to 500 percent, a scale of 0.02 to 5.0.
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
  row->addWidget(viewTools);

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
  // The three units sit in one exclusive group with pixels checked. Picking one rereads the
  // checked unit in UpdateRulers.
  actRulerCm = popRuler->addAction(QStringLiteral("센치미터 (cm)"));
  actRulerMm = popRuler->addAction(QStringLiteral("밀리미터 (mm)"));
  actRulerPx = popRuler->addAction(QStringLiteral("픽셀 (px)"));
  for (QAction* unit : {actRulerCm, actRulerMm, actRulerPx}) {
    unit->setCheckable(true);
    units->addAction(unit);
    connect(unit, &QAction::triggered, this, [this] { UpdateRulers(); });
  }
  actRulerPx->setChecked(true);
  // Either ruler opens the unit menu at the clicked point, mapped to screen coordinates.
  for (QWidget* ruler : {static_cast<QWidget*>(HorzRuler), static_cast<QWidget*>(VertRuler)}) {
    ruler->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ruler, &QWidget::customContextMenuRequested, this,
            [this, ruler](const QPoint& at) { popRuler->popup(ruler->mapToGlobal(at)); });
  }

  imgEditorView = new TImgView32(pnlEditMainBack);
  imgEditorView->setObjectName("imgEditorView");
  imgEditorView->SetColor(kViewBackground);
  // Whoever changes the view's scale, the document's zoom and the bar follow it.
  imgEditorView->OnScaleChange = [this] {
    FDocument->SetZoom(imgEditorView->Scale());
    SyncZoomBar();
  };
  // The view draws the document's own canvas and layer collection, not copies. The destructor
  // detaches them before the document goes.
  imgEditorView->ShowDocument(&FDocument->Canvas(), &FDocument->Layers());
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
  imgEditorView->OnMouseWheelDown = [this](TShiftState, QPoint) { ZoomBy(1); };
  imgEditorView->OnMouseWheelUp = [this](TShiftState, QPoint) { ZoomBy(-1); };
  // Scrolling moves the canvas under the rulers, so their offsets are recomputed.
  imgEditorView->OnScroll = [this] { UpdateRulers(); };
  // The filter follows the view's resizes and paints (see eventFilter).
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

  // The top ruler spans both grid columns, so it also runs above the left ruler. UpdateRulers
  // offsets its scale for that.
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

  // With a zero interval and single shot, the timer fires once after pending events are handled.
  // Restarting it before then gives one thumbnail update for many paints.
  Timer = new QTimer(this);
  Timer->setObjectName("Timer");
  Timer->setSingleShot(true);
  Timer->setInterval(0);
  connect(Timer, &QTimer::timeout, this, [this] { UpdateBasketThumbnail(); });
  connect(rbtnSelectSize, &QCheckBox::clicked, this, [this] { rbtnSelectSizeClick(); });
  connect(rbtnBackLock, &QCheckBox::clicked, this, [this] { rbtnSelectSizeClick(); });
}

void TEditorForm::ReturnToOriginal() { actReturnOriginal->trigger(); }
// These trigger the actions, so a caller gets the same confirmation and checks as the menu or
// button.
void TEditorForm::DeleteAll() { actDelAll->trigger(); }
void TEditorForm::DeleteSelected() { actDelSelect->trigger(); }

// The area is clipped to the view. grabbed tells the caller which part came back. For example,
// area (-10,-10,50×50) on a 400×300 view grabs (0,0,40×40), and an area wholly outside returns a
// null image.
QImage TEditorForm::GrabView(const QRect& area, QRect& grabbed) const {
  grabbed = area.intersected(imgEditorView->rect());
  if (grabbed.isEmpty()) return QImage();
  return imgEditorView->grab(grabbed).toImage();
}

// ---------------------------------------------------------------- queries

bool TEditorForm::HasCanvas() const { return FDocument->HasCanvas(); }
bool TEditorForm::HasContent() const { return FDocument->HasContent(); }
bool TEditorForm::IsImageLayerSelected() const { return FDocument->IsImageLayerSelected(); }
bool TEditorForm::IsIconLayerSelected() const { return FDocument->IsIconLayerSelected(); }
bool TEditorForm::IsTextLayerSelected() const { return FDocument->IsTextLayerSelected(); }
bool TEditorForm::IsBalloonLayerSelected() const { return FDocument->IsBalloonLayerSelected(); }
bool TEditorForm::IsCalendarLayerSelected() const { return FDocument->IsCalendarLayerSelected(); }
TImageLayer* TEditorForm::SelectedImageLayer() const { return FDocument->SelectedImageLayer(); }
TIconLayer* TEditorForm::SelectedIconLayer() const { return FDocument->SelectedIconLayer(); }
TBitmap32* TEditorForm::SelectedLayerBitmap() const { return FDocument->SelectedLayerBitmap(); }
TEditMode TEditorForm::CanvasEditMode() const { return FDocument->EditMode(); }

// ---------------------------------------------------------------- selection and modes

void TEditorForm::SelectLayer(TPositionedLayer* layer) {
  // The checkbox is passed on before selecting, so the selection's resizing uses the current ratio
  // choice.
  FDocument->SetFixedRatio(rbtnSelectSize->isChecked());
  FDocument->SelectLayer(layer);
}

void TEditorForm::SetEditMode(TEditMode mode) { FDocument->SetEditMode(mode); }

void TEditorForm::RestackLayers() { FDocument->RestackLayers(); }

// ---------------------------------------------------------------- canvas

void TEditorForm::ResizeCanvas(int width, int height, TColor32 colour) { FDocument->ResizeCanvas(width, height, colour); }

void TEditorForm::PaintGradient(TBitmap32& bitmap, TGradientStyle style, TColor endColor, TColor startColor) {
  TCanvasDocument::PaintGradient(bitmap, style, endColor, startColor);
}

// Without a record list there is no record, and null is returned.
TBasketItem* TEditorForm::RecordOf(int index) const { return FRecords ? FRecords->Item(index) : nullptr; }

void TEditorForm::GetCanvasGradient(bool& use, TGradientStyle& style, TColor& endColor, TColor& startColor) const {
  const TBasketItem* item = CurrentRecord();
  // With no current record the outputs stay as the caller set them.
  if (!item) return;
  use = item->FUseGradient;
  (void)GradientStyleOf(item->FGradientStyle, style);  // a stored number off the list leaves style as given
  endColor = item->FGradientEndColor;
  startColor = item->FGradientStartColor;
}

void TEditorForm::SetCanvasGradient(bool use, TGradientStyle style, TColor endColor, TColor startColor) {
  TBasketItem* item = CurrentRecord();
  if (!item) return;
  item->SetGradient(use, style, endColor, startColor);
  // The choice is always stored on the record, but the canvas is painted only when a gradient is
  // switched on; switching it off leaves the canvas as it is.
  if (use) {
    PaintGradient(FDocument->Canvas(), style, endColor, startColor);
    imgEditorView->Changed();
  }
}

// ---------------------------------------------------------------- adding and flattening

bool TEditorForm::AddPhotoLayer(const QString& fileName) {
  // Without a canvas this returns false silently; actAddPhotoExecute is the path that tells the
  // user.
  if (!HasCanvas()) return false;
  FDocument->SetFixedRatio(rbtnSelectSize->isChecked());
  QString error, warning;
  // The purpose object lives until this function returns, covering the whole add.
  const TLayerRebuildPurpose opening(kOpenFailed);
  if (!FDocument->AddPhotoLayer(fileName, &error, &warning)) {
    if (!error.isEmpty()) Say(error, TMsgIcon::Error);  // empty: told already
    return false;
  }
  // A warning means the photo was read only in part. It is reported by file name as a warning, and
  // the add still counts as done.
  if (!warning.isEmpty()) ReportUnreadable({}, {QFileInfo(fileName).fileName()});
  return true;
}

// Failures are gathered over all files and told in one message, with an error icon if any file was
// unread and a warning icon otherwise. For example, three files with one unread and one partly
// read return 2 and show one error message with both parts.
int TEditorForm::AddPhotoLayers(const QStringList& fileNames) {
  if (!HasCanvas()) return 0;
  FDocument->SetFixedRatio(rbtnSelectSize->isChecked());
  QStringList unread, partial;
  int added = 0;
  const TLayerRebuildPurpose opening(kOpenFailed);
  for (const QString& file : fileNames) {
    QString error, warning;
    if (FDocument->AddPhotoLayer(file, &error, &warning))
      ++added;
    else if (!error.isEmpty())  // empty: told already
      unread << error;
    if (!warning.isEmpty()) partial << QFileInfo(file).fileName();
  }
  if (!unread.isEmpty() || !partial.isEmpty()) {
    QStringList parts;
    if (!unread.isEmpty()) parts << unread.join(QStringLiteral("\n\n"));
    if (!partial.isEmpty()) parts << PartlyOpenedText(partial);
    Say(parts.join(QStringLiteral("\n\n")), unread.isEmpty() ? TMsgIcon::Warning : TMsgIcon::Error);
  }
  return added;
}

void TEditorForm::actAddPhotoExecute() {
  if (!HasCanvas()) {
    Say(kNoPhotoText, TMsgIcon::Error);
    return;
  }
  const QStringList files =
      Dialogs().OpenFiles(this, QStringLiteral("사진추가"), QString(),
                          QStringLiteral("모든사진 (Images.*) (*.jpg *.bmp *.jpeg *.gif *.tif *.pcx *.png *.wbmp)"), false);
  // Only the first returned file is added.
  if (!files.isEmpty()) (void)AddPhotoLayer(files.first());  // tells the user of a failure itself
}

bool TEditorForm::FlattenTo(TBitmap32& bitmap) { return FDocument->FlattenTo(bitmap); }

bool TEditorForm::SaveFlattened(const QString& fileName, const QString& ext, QString* error) {
  // The caller tells the user the save failed, with the reason given here.
  const TBasketItem* item = CurrentRecord();
  // Without a current record the dpi passed is 0.
  return FDocument->SaveFlattened(fileName, ext, item ? item->FDpi : 0, error);
}

// ---------------------------------------------------------------- deleting

void TEditorForm::DeleteImageLayers() { FDocument->DeleteImageLayers(); }
void TEditorForm::DeleteIconLayers() { FDocument->DeleteIconLayers(); }
void TEditorForm::DeleteTextLayers() { FDocument->DeleteTextLayers(); }
void TEditorForm::DeleteBalloonLayers() { FDocument->DeleteBalloonLayers(); }
void TEditorForm::DeleteCalendarLayers() { FDocument->DeleteCalendarLayers(); }
void TEditorForm::ClearContentLayer() { FDocument->ClearContentLayer(); }
void TEditorForm::ClearCanvas() { FDocument->ClearCanvas(); }

void TEditorForm::ClearAllLayers() {
  FDocument->ClearAllLayers();
  // The status line follows the now empty layers.
  UpdateStatusBar();
}

void TEditorForm::ForgetPhoto() {
  ClearAllLayers();
  // Index -1 means the canvas belongs to no basket record, so ShowBasketItem stores nothing over a
  // record on the next switch.
  FDocument->SetBasketIndex(-1);
  UpdateStatusBar();
}

bool TEditorForm::Confirm(const QString& question) {
  // Any answer other than No counts as a yes.
  return ShowMessage(this, ProgramTitle(), question, TMsgButtons::YesNo, TMsgIcon::Question) != idNo;
}

void TEditorForm::Say(const QString& text, TMsgIcon icon) {
  ShowMessage(this, ProgramTitle(), text, TMsgButtons::OK, icon);
}

void TEditorForm::ReportUnreadable(const QStringList& problems, const QStringList& partial) {
  QStringList parts;
  // Only what was read is shown: with nothing read onto the canvas (a bare canvas of the
  // photo's size, its photos kept as names only), there is no part to speak of.
  const TCanvasDocument& doc = *FDocument;
  const auto read = [](const TImageLayer* photo) { return !photo->FOriginal.Empty(); };
  // Something counts as shown when any photo layer holds a read original, or when any icon, text,
  // balloon or calendar layer, or any border or frame content, is present.
  const bool partShown = std::any_of(doc.ImageLayers().begin(), doc.ImageLayers().end(), read) || !doc.IconLayers().empty() || !doc.TextLayers().empty() ||
                         !doc.BalloonLayers().empty() || !doc.CalendarLayers().empty() || doc.HasContent();
  if (!problems.isEmpty())
    parts << (partShown ? QStringLiteral("다음 파일을 읽지 못했습니다. 읽은 것만 표시합니다.\n")
                          : QStringLiteral("다음 파일을 읽지 못했습니다.\n")) +
                 problems.join('\n');
  if (!partial.isEmpty()) parts << PartlyOpenedText(partial);
  if (parts.isEmpty()) return;
  // Only a file missing from the canvas is an error; a photo opened in part is a warning.
  Say(parts.join(QStringLiteral("\n\n")), problems.isEmpty() ? TMsgIcon::Warning : TMsgIcon::Error);
}

// Every "delete all of one kind" command asks the same question first.
void TEditorForm::DeleteKindAfterQuestion(void (TEditorForm::*deleteKind)()) {
  if (!Confirm(QStringLiteral("모두 삭제하시겠습니까?"))) return;
  (this->*deleteKind)();
  // The view is repainted only once the layers are gone.
  Repaint();
}

void TEditorForm::actDelAllExecute() {
  if (!HasCanvas()) return;
  if (!Confirm(QStringLiteral("삭제하시겠습니까?"))) return;
  // The photos' working copies go with them: nothing refers to them any more.
  for (TImageLayer* photo : FDocument->ImageLayers()) photo->ResetEdits();
  ClearAllLayers();
  Repaint();
}

void TEditorForm::actDeAlllImageLayerExecute() {
  if (!Confirm(QStringLiteral("모두 삭제하시겠습니까?"))) return;
  for (TImageLayer* photo : FDocument->ImageLayers()) photo->ResetEdits();
  DeleteImageLayers();
  Repaint();
}

void TEditorForm::actDelAllIconLayerExecute() { DeleteKindAfterQuestion(&TEditorForm::DeleteIconLayers); }

void TEditorForm::actDelAllTextLayerExecute() { DeleteKindAfterQuestion(&TEditorForm::DeleteTextLayers); }

void TEditorForm::actDelAllBalloonLayerExecute() { DeleteKindAfterQuestion(&TEditorForm::DeleteBalloonLayers); }

void TEditorForm::actDelCalendarExecute() { DeleteKindAfterQuestion(&TEditorForm::DeleteCalendarLayers); }

// Border or frame removal from the menu asks nothing first.
void TEditorForm::actDelContentExecute() {
  ClearContentLayer();
  Repaint();
}

void TEditorForm::actDelSelectExecute() {
  if (!HasCanvas()) return;
  TPositionedLayer* selected = FDocument->SelectedLayer();
  QString prefix;
  // With nothing selected, a border or frame on the canvas becomes the target, and the question
  // names it. With neither there is only a notice.
  if (!selected) {
    if (!HasContent()) {
      Say(QStringLiteral("삭제할 객체를 선택해 주십시오"), TMsgIcon::Information);
      return;
    }
    prefix = QStringLiteral("보더 또는 액자를 ");
  }
  if (!Confirm(prefix + QStringLiteral("삭제하시겠습니까?"))) return;
  // For a selected layer that is not a photo, SelectedImageLayer is null and nothing is reset.
  if (TImageLayer* photo = SelectedImageLayer()) photo->ResetEdits();  // its working copy and cut-out go with it
  if (!selected)
    ClearContentLayer();
  else
    FDocument->RemoveLayer(selected);
  // The bar belonged to the removed layer, so it is hidden.
  HideAlphaBar();
  Repaint();
}

// ---------------------------------------------------------------- stacking

void TEditorForm::MoveLayerUp() { FDocument->MoveLayerUp(); }
void TEditorForm::MoveLayerDown() { FDocument->MoveLayerDown(); }
void TEditorForm::NudgeSelectedLayer(int dx, int dy) { FDocument->NudgeSelectedLayer(dx, dy); }

// ---------------------------------------------------------------- the mouse

TPositionedLayer* TEditorForm::LayerAtCanvasPoint(const TPoint& p) const { return FDocument->LayerAtCanvasPoint(p); }

bool TEditorForm::HitTestLayerEdge(const TPositionedLayer* layer, int x, int y) const {
  return FDocument->HitTestLayerEdge(layer, x, y);
}

// The bar is disabled while it takes the layer's master alpha and enabled again afterwards.
void TEditorForm::ShowAlphaBar(const TBitmapLayer* layer) {
  tbarMasterAlpha->setEnabled(false);
  tbarMasterAlpha->setValue(layer->Bitmap.MasterAlpha);
  tbarMasterAlpha->setVisible(true);
  lblMasterAlphaInfo->setVisible(true);
  tbarMasterAlpha->setEnabled(true);
}

void TEditorForm::HideAlphaBar() {
  tbarMasterAlpha->setVisible(false);
  lblMasterAlphaInfo->setVisible(false);
}

// The colour shown is the view's drawn pixel under the mouse, zoom and overlays included, not the
// canvas value.
void TEditorForm::imgEditorViewMouseDown(TMouseButton button, TShiftState shift, int x, int y, TCustomLayer*) {
  if (HasCanvas()) {
    const QImage shown = imgEditorView->grab(QRect(x, y, 1, 1)).toImage();
    if (!shown.isNull()) ShowPixelColor(TColor32(shown.pixel(0, 0)));
  }
  if (tbarMasterAlpha->isVisible()) HideAlphaBar();
  // Any stroke in progress is cancelled before the press is handled.
  FDocument->PaintCancel();
  // From here on, points are in canvas pixels, not view pixels.
  const TPoint p = imgEditorView->ControlToBitmap(TPoint{x, y});
  TLayerCollection& layers = FDocument->Layers();
  // Outside the canvas nothing can be picked or painted.
  if (!HasCanvas() || !PtInRect(FDocument->Canvas().BoundsRect(), p)) {
    SelectLayer(nullptr);
    layers.SetMouseListener(nullptr);
    return;
  }
  const TEditMode mode = FDocument->EditMode();
  // In Area mode the press selects and paints nothing here.
  if (mode == TEditMode::Area) return;
  if (mode == TEditMode::Painter) {
    SelectLayer(nullptr);
    // Only the left button starts a stroke; any other button just clears the selection.
    if (button == TMouseButton::mbLeft) FDocument->PaintBegin(p);
    return;
  }
  TPositionedLayer* selected = FDocument->SelectedLayer();
  // A press on the selected layer's edge keeps the selection and does nothing more here.
  if (selected && HitTestLayerEdge(selected, x, y)) return;
  TPositionedLayer* hit = LayerAtCanvasPoint(p);
  if (!hit) {
    SelectLayer(nullptr);
    return;
  }
  LayerMouseDown(hit, button, shift, x, y);
  // Only photo and icon layers get the transparency bar; the cast relies on both being bitmap
  // layers.
  if (dynamic_cast<TImageLayer*>(hit) || dynamic_cast<TIconLayer*>(hit))
    ShowAlphaBar(static_cast<TBitmapLayer*>(hit));
}

void TEditorForm::imgEditorViewMouseMove(TShiftState shift, int x, int y, TCustomLayer*) {
  emit CanvasMouseMoved(x, y);
  // The rulers' cursor lines follow the mouse in view coordinates, with or without a button held.
  VertRuler->CursorPos = y;
  VertRuler->MoveCursorLine();
  HorzRuler->CursorPos = x;
  HorzRuler->MoveCursorLine();
  // A move without the left button only moves the ruler lines.
  if (!(shift & ssLeft)) return;
  // The first stroke makes the painter layer's picture: without memory for it the drag
  // ends and the user is told, once.
  const TPoint p = imgEditorView->ControlToBitmap(TPoint{x, y});
  (void)RunWithinMemory(this, [this, p] { FDocument->PaintMove(p); });
}

void TEditorForm::imgEditorViewMouseUp(TMouseButton, TShiftState, int x, int y, TCustomLayer*) {
  const TPoint p = imgEditorView->ControlToBitmap(TPoint{x, y});
  (void)RunWithinMemory(this, [this, p] { FDocument->PaintEnd(p); });
}

void TEditorForm::imgEditorViewDblClick() {
  // Layers are not edited from Area mode. The edit is posted, so it runs after the double click
  // has been handled.
  if (FDocument->EditMode() == TEditMode::Area) return;
  // The editing dialogs of the layers answer this message.
  PostMessageTo(this, WM_EDITLAYER, [this] { (void)RunWithinMemory(this, [this] { WMEditLayer(); }); });
}

void TEditorForm::imgEditorViewPaintStage(TBitmap32& buffer, uint32_t stage) {
  // The checkerboard is drawn only at the background stage, behind the canvas, so transparent
  // parts show it.
  if (stage == PST_BACKGROUND) PaintCheckerboard(buffer);
}

void TEditorForm::rbtnSelectSizeClick() {
  rbtnSelectSize->setText(rbtnSelectSize->isChecked() ? QStringLiteral("고정비율") : QStringLiteral("자유비율"));
  FDocument->SetFixedRatio(rbtnSelectSize->isChecked());
}

// Each component becomes two uppercase hex digits followed by a space: red 255, green 10, blue 0
// gives "FF0A00 ".
QString TEditorForm::PixelColorText(TColor32 colour) {
  return QStringLiteral("%1%2%3 ")
      .arg(RedComponent(colour), 2, 16, QChar('0'))
      .arg(GreenComponent(colour), 2, 16, QChar('0'))
      .arg(BlueComponent(colour), 2, 16, QChar('0'))
      .toUpper();
}

void TEditorForm::ShowPixelColor(TColor32 colour) { emit PixelColorShown(PixelColorText(colour)); }

void TEditorForm::ClearPainter() { FDocument->ClearPainter(); }

// ---------------------------------------------------------------- status, zoom, rulers

void TEditorForm::UpdateStatusBar() {
  // Without a canvas the line looks as it did before any photo was shown: nothing of a
  // deleted photo stays behind.
  if (!HasCanvas()) {
    // Without a canvas the size is "0x0Pixel" and the time and file are empty.
    emit StatusChanged(QStringLiteral("0x0Pixel"), QString(), QString());
    return;
  }
  const TBitmap32& canvas = FDocument->Canvas();
  // A 1024 by 768 canvas shows as "1024*768Pixel", with the document's load time and file.
  emit StatusChanged(QString::number(canvas.Width()) + QStringLiteral("*") + QString::number(canvas.Height()) +
                         QStringLiteral("Pixel"),
                     FDocument->LoadTime(), FDocument->CurrentFile());
}

void TEditorForm::SetZoom(double zoom) {
  // The bar's limits bound the scale. !(zoom >= low) also catches a NaN, which becomes the lowest
  // scale. For example, 7.0 becomes 5.0 and 0.01 becomes 0.02.
  const double low = tbarViewSize->minimum() / 100.0, high = tbarViewSize->maximum() / 100.0;
  if (!(zoom >= low)) zoom = low;
  if (zoom > high) zoom = high;
  imgEditorView->SetScale(zoom);
  FDocument->SetZoom(zoom);
  SyncZoomBar();
}

// The current scale is first rounded to whole percent. A scale of 1.234 with a step of +10 becomes
// 123 + 10 = 133, a scale of 1.33.
void TEditorForm::ZoomBy(int percent) { SetZoom((Round(imgEditorView->Scale() * 100) + percent) / 100.0); }

void TEditorForm::tbarViewSizeChange(int value) {
  // A disabled bar is being set by SyncZoomBar, and its change is ignored.
  if (!tbarViewSize->isEnabled()) return;
  SetZoom(value / 100.0);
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
  // The resolution is set again on each update, with the same 300 as at creation.
  HorzRuler->SetResolution(300);
  VertRuler->SetResolution(300);
}

// ---------------------------------------------------------------- basket (switching photos)

bool TEditorForm::ShowBasketItem(const QString& fileName, int index, QStringList* problems) {
  // A pick while the canvas is being built is remembered, and false is returned without touching
  // the canvas.
  if (FRebuilding) {
    // Only the last pick counts; it runs once the canvas is complete.
    FPickPending = true;
    FPendingFile = fileName;
    FPendingIndex = index;
    return false;
  }
  SelectLayer(nullptr);
  // The shown photo is stored first. If that fails the switch is refused and the shown photo stays
  // on the canvas.
  if (FDocument->BasketIndex() != -1) {
    if (TBasketItem* shown = CurrentRecord()) {
      QString error;
      if (!FDocument->StoreForSwitch(*shown, &error)) {
        Say(QStringLiteral("편집 중인 사진을 바구니에 보관하지 못했습니다. 사진을 바꾸지 않습니다.\n") + error,
            TMsgIcon::Error);
        return false;
      }
    }
  }
  // The old photo is released before the new index is set, so nothing of it is stored under the
  // new record.
  FDocument->ReleaseForSwitch();
  FDocument->SetBasketIndex(index);
  bool complete = false;
  try {
    complete = LoadFromBasketItem(fileName, index, problems);
  } catch (const std::bad_alloc&) {
    // Half a photo is worse than none: the canvas is emptied and belongs to no photo, so
    // nothing is stored over the photo's record on the next switch, and picking the
    // photo again opens it anew. The photo left behind is stored already.
    ForgetPhoto();
    Say(LoadFailureText(TLoadFailure::NoMemory) + QLatin1Char('.'), TMsgIcon::Error);
  }
  // The zoom bar is synced whether the load succeeded, failed or ran out of memory.
  SyncZoomBar();
  // In painter mode the shape layer is shown only while the paint tool is a shape tool.
  if (FDocument->EditMode() == TEditMode::Painter)
    FDocument->ShapeLayer()->SetVisible(IsShapeTool(FDocument->PaintTool()));
  if (FPickPending) {
    FPickPending = false;
    // The deferred pick runs from the event loop after this call returns, with copies of the file
    // and index taken now.
    QTimer::singleShot(0, this, [this, file = FPendingFile, at = FPendingIndex] { ShowBasketItem(file, at); });
  }
  return complete;
}

bool TEditorForm::SaveToBasketItem(int index) {
  TBasketItem* item = RecordOf(index);
  // An index with no record returns false.
  return item ? SaveToBasketItem(*item) : false;
}

bool TEditorForm::SaveToBasketItem(TBasketItem& item) { return FDocument->SaveToBasketItem(item); }

bool TEditorForm::LoadFromBasketItem(const QString& fileName, int index, QStringList* problems) {
  TBasketItem* item = RecordOf(index);
  // An index with no record returns false without loading.
  return item && LoadFromBasketItem(fileName, *item, problems);
}

bool TEditorForm::LoadFromBasketItem(const QString& fileName, TBasketItem& item, QStringList* problems) {
  // No events are processed while the canvas is half built; a pick that comes in
  // meanwhile (through the message below, say) waits for the end, which a shortage that
  // stops the building is as well.
  struct TRebuilding {
    bool& flag;
    // The destructor clears the flag on every exit, including a bad_alloc passing through to
    // ShowBasketItem.
    ~TRebuilding() { flag = false; }
  } rebuilding{FRebuilding = true};
  // A caller that lists the problems itself (saving every photo) gets the damaged photos
  // among them, as files not read whole.
  QStringList partial;
  const TLayerRebuildPurpose opening(kOpenFailed);
  const QStringList unread = FDocument->LoadFromBasketItem(fileName, item, false, problems ? nullptr : &partial);
  // After a load the transparency bar is shown at fully opaque, set while disabled.
  tbarMasterAlpha->setEnabled(false);
  tbarMasterAlpha->setValue(255);
  tbarMasterAlpha->setVisible(true);
  lblMasterAlphaInfo->setVisible(true);
  tbarMasterAlpha->setEnabled(true);
  UpdateStatusBar();
  imgEditorView->Changed();
  SyncZoomBar();
  if (problems)
    *problems << unread;
  else
    ReportUnreadable(unread, partial);
  // Complete means nothing unread and nothing read in part. One damaged photo among five makes
  // this false, though four are shown.
  return unread.isEmpty() && partial.isEmpty();
}

bool TEditorForm::RenderThumbnail(QImage& picture) { return FDocument->RenderThumbnail(picture, kThumbnailSide); }

void TEditorForm::UpdateBasketThumbnail() {
  // Nothing is drawn without a record list, with no highlighted record, without a canvas or while
  // the canvas is being rebuilt.
  if (!FRecords || FRecords->HighlightedIndex() < 0 || !HasCanvas() || FRebuilding) return;
  if (!CurrentRecord()) return;
  QImage picture;
  try {
    // The thumbnail goes to the document's own basket record, which may differ from the
    // highlighted one.
    if (RenderThumbnail(picture)) FRecords->SetThumbnail(FDocument->BasketIndex(), picture);
  } catch (const std::bad_alloc&) {
    // The live thumbnail only mirrors the canvas, which is whole: without memory for it
    // the old one stays till the timer's next tick. The command that asked for it has
    // done its work, and is not told it failed.
  }
}

void TEditorForm::ToggleThumbnailTimer(bool on) {
  // While held, paints no longer restart the timer. Turning it on starts one update at once.
  FThumbnailHeld = !on;
  if (on)
    Timer->start();
  else
    Timer->stop();
}

void TEditorForm::LoadBorder(const QString& fileName) {
  QString error;
  // The view is repainted whether or not the border loaded.
  if (!FDocument->LoadBorder(fileName, &error)) Say(error, TMsgIcon::Error);
  Repaint();
}

void TEditorForm::LoadFrame(const QString& fileName) {
  QString error;
  if (!FDocument->LoadFrame(fileName, &error)) Say(error, TMsgIcon::Error);
  Repaint();
}

void TEditorForm::Repaint() { imgEditorView->update(); }

bool TEditorForm::eventFilter(QObject* watched, QEvent* event) {
  // The rulers are updated from a queued call, after the resize has been handled and the view's
  // new size applies.
  if (watched == imgEditorView && event->type() == QEvent::Resize)
    QMetaObject::invokeMethod(this, [this] { UpdateRulers(); }, Qt::QueuedConnection);
  // Whatever the view paints anew the thumbnail shows too.
  if (watched == imgEditorView && event->type() == QEvent::Paint && !FThumbnailHeld) Timer->start();
  return QWidget::eventFilter(watched, event);
}

}  // namespace zant::editor
