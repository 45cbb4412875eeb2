/*
 * Main window of the frame maker. It builds a picture view with a guide layer, a side panel of
 * twenty spin edits and a menu, and keeps a TFrameDocument in step with those controls. Opening
 * reads a file into a spare document, then swaps it in together with the view's picture and the
 * guide bitmap. Each spin change copies every control into the document's settings and redraws the
 * guides, and saving or previewing copies them once more before writing. Disabled spins mark the
 * moments when the window fills the controls itself, and memory shortages in commands are caught
 * by RunWithinMemory so the frame being edited survives them.
 */
#include "framemaker/frmMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>
#include <functional>

#include "Dialogs.h"
#include "HelpPages.h"
#include "MailTo.h"
#include "MemoryShortage.h"
#include "FileUtil.h"
#include "Folders.h"
#include "ImageView.h"
#include "Layers.h"
#include "framemaker/frmPreview.h"
#include "uFiles.h"
#include "uFolderConversion.h"
#include "uNamedList.h"
#include "uUnreadPhotos.h"
#include "framemaker/uFrameFolders.h"
#include "framemaker/uDateTimeNames.h"
#include "framemaker/uViewZoom.h"
#include "Bitmap32.h"
#include "WidgetNames.h"

namespace zant::framemaker {

namespace {

// Shown in the status bar and handed to OpenMailTo when that label is clicked.
const char* const kContactAddress = "zantphoto@users.noreply.example";
// File name of the help page handed to OpenHelpPage.
const char* const kHelpPage = "ZantFrameMaker HELP.html";

// Guide colours: the top pieces blue, the middle ones red, the bottom ones green, the
// photo area olive; fuchsia is the guide layer's see-through colour.
constexpr TColor32 kTopPen = Color32(0, 0, 255);
constexpr TColor32 kMiddlePen = Color32(255, 0, 0);
constexpr TColor32 kBottomPen = Color32(0, 128, 0);
constexpr TColor32 kAreaPen = Color32(128, 128, 0);

// Every frame value is edited through one of these, so the spin range 0..kMaxFrameValue bounds
// what a user can type; the object name is the given field name.
QSpinBox* NewSpin(QWidget* parent, const char* name, const char* hint) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setRange(0, kMaxFrameValue);
  spin->setSingleStep(1);
  spin->setToolTip(QString::fromUtf8(hint));
  spin->setMinimumWidth(64);
  return spin;
}

// With an empty hint neither a tooltip nor a status tip is set, so such menu entries show no
// status text.
QAction* NewAction(QObject* parent, const char* name, const QString& caption, const QString& hint = QString()) {
  auto* action = new QAction(caption, parent);
  action->setObjectName(QString::fromLatin1(name));
  if (!hint.isEmpty()) {
    action->setToolTip(hint);
    action->setStatusTip(hint);
  }
  return action;
}

// A frame group: a header row of column captions over an X row and a Y row of spins.
QGroupBox* NewSpinGroup(QWidget* parent, const QString& caption, const QStringList& columns,
                        const std::vector<std::pair<QSpinBox*, QSpinBox*>>& spins) {
  // columns and spins are indexed together, so spins needs at least as many pairs as there are
  // captions; column c holds its caption in row 0, the X spin in row 1 and the Y spin in row 2.
  auto* group = new QGroupBox(caption, parent);
  auto* grid = new QGridLayout(group);
  // Close rows keep the whole side panel on a 768-pixel-high screen.
  grid->setContentsMargins(6, 2, 6, 4);
  grid->setVerticalSpacing(2);
  for (int c = 0; c < int(columns.size()); ++c) {
    auto* label = new QLabel(columns[c], group);
    label->setAlignment(Qt::AlignCenter);
    grid->addWidget(label, 0, c);
    grid->addWidget(spins[size_t(c)].first, 1, c);
    grid->addWidget(spins[size_t(c)].second, 2, c);
  }
  return group;
}

// What a command stopped by a shortage says; the frame being edited is not touched by one.
QString OpenOutOfMemoryText() {
  return QStringLiteral("메모리가 부족하여 파일을 열지 못했습니다.\n편집 중인 액자는 그대로입니다.");
}
QString SaveOutOfMemoryText() {
  return QStringLiteral("메모리가 부족하여 액자를 저장하지 못했습니다.\n편집 중인 액자는 그대로입니다.");
}

// Outline plus a cross hatch on a grid of 8 pixels, like a hatched brush.
void HatchRect(TBitmap32& b, const TRect& r, TColor32 color) {
  // Clipped to the bitmap first; a rectangle wholly outside draws nothing, not even its outline.
  const TRect c = IntersectRect(r, b.BoundsRect());
  if (c.IsEmpty()) return;
  // Lines start at the first multiple of 8 at or after the clipped edge: a left edge of 13 gives
  // (13+7)/8*8 = 16, then 24, 32 and so on up to Right.
  for (int32_t x = (c.Left + 7) / 8 * 8; x < c.Right; x += 8) b.VertLine(x, c.Top, c.Bottom - 1, color);
  for (int32_t y = (c.Top + 7) / 8 * 8; y < c.Bottom; y += 8) b.HorzLine(c.Left, y, c.Right - 1, color);
  b.FrameRect(r.Left, r.Top, r.Right, r.Bottom, color);
}

// A handler of the window that answers a shortage itself: the command stops, the user
// is told failedText, and the frame being edited stays as it is.
std::function<void()> WithinMemory(TMainForm* form, void (TMainForm::*handler)(), const QString& failedText) {
  // failedText is captured by value because the handler runs long after this call returns;
  // RunWithinMemory's result is dropped since the wrapper has already told the user.
  return [form, handler, failedText] {
    (void)RunWithinMemory(form, AppTitle(), [form, handler] { (form->*handler)(); }, failedText);
  };
}

// Draws the guides g on b, sized to the W x H skin: each piece framed in its row's colour
// and the photo area hatched, on the see-through colour. Takes memory only when b has
// another size.
void DrawGuidesOn(TBitmap32& b, int32_t W, int32_t H, const TFrameGuides& g) {
  // Clearing the whole bitmap to the see-through colour before framing means only the guide lines
  // show over the picture.
  b.SetSize(W, H);
  b.Clear(clFuchsia32);
  const auto frame = [&b](const TRect& r, TColor32 color) { b.FrameRect(r.Left, r.Top, r.Right, r.Bottom, color); };
  frame(g.Pieces[pcTopLeft], kTopPen);
  frame(g.Pieces[pcTop], kTopPen);
  frame(g.Pieces[pcTopRight], kTopPen);
  frame(g.Pieces[pcLeft], kMiddlePen);
  frame(g.Pieces[pcRight], kMiddlePen);
  frame(g.Pieces[pcBottomLeft], kBottomPen);
  frame(g.Pieces[pcBottom], kBottomPen);
  frame(g.Pieces[pcBottomRight], kBottomPen);
  // Hatched last, so where the photo area overlaps a piece its hatch lies on top.
  HatchRect(b, g.PictureArea, kAreaPen);
}

}  // namespace

// BuildControls must come first: BuildMenu's connections and FormCreate use the widgets and the
// view it creates.
TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MainForm"));
  BuildControls();
  BuildMenu();
  FormCreate();
}

// closeEvent already calls FormClose; a second call finds no file and removes nothing.
TMainForm::~TMainForm() { FormClose(); }

void TMainForm::BuildControls() {
  auto* central = new QWidget(this);
  auto* outer = new QVBoxLayout(central);
  auto* row = new QHBoxLayout();
  outer->addLayout(row, 1);

  imgView = new TImgView32(central);
  imgView->setObjectName(QStringLiteral("imgView"));
  row->addWidget(imgView, 1);

  auto* side = new QWidget(central);
  auto* panel = new QVBoxLayout(side);
  panel->setContentsMargins(0, 0, 0, 0);
  panel->setSpacing(4);
  row->addWidget(side);

  auto* titleGroup = new QGroupBox(QStringLiteral("액자 제목"), side);
  auto* titleLayout = new QVBoxLayout(titleGroup);
  titleLayout->setContentsMargins(6, 2, 6, 4);
  edtTitle = new QLineEdit(titleGroup);
  edtTitle->setObjectName(QStringLiteral("edtTitle"));
  titleLayout->addWidget(edtTitle);
  panel->addWidget(titleGroup);

  auto* methodGroup = new QGroupBox(QStringLiteral("중앙표시"), side);
  auto* methodLayout = new QVBoxLayout(methodGroup);
  methodLayout->setContentsMargins(6, 2, 6, 4);
  cboxCenterMethod = new QComboBox(methodGroup);
  cboxCenterMethod->setObjectName(QStringLiteral("cboxCenterMethod"));
  cboxCenterMethod->addItems({QStringLiteral("늘리기"), QStringLiteral("반복")});
  methodLayout->addWidget(cboxCenterMethod);
  panel->addWidget(methodGroup);

  sedtTLX = NewSpin(side, "sedtTLX", "상단 좌측 폭");
  sedtTLY = NewSpin(side, "sedtTLY", "상단 좌측 높이");
  sedtTCX = NewSpin(side, "sedtTCX", "상단 중간 폭");
  sedtTCY = NewSpin(side, "sedtTCY", "상단 중간 높이");
  sedtTRX = NewSpin(side, "sedtTRX", "상단 우측 폭");
  sedtTRY = NewSpin(side, "sedtTRY", "상단 우측 높이");
  sedtCLX = NewSpin(side, "sedtCLX", "중앙 좌측 폭");
  sedtCLY = NewSpin(side, "sedtCLY", "중앙 좌측 높이");
  sedtCRX = NewSpin(side, "sedtCRX", "중앙 우측 폭");
  sedtCRY = NewSpin(side, "sedtCRY", "중앙 우측 높이");
  sedtBLX = NewSpin(side, "sedtBLX", "하단 좌측 폭");
  sedtBLY = NewSpin(side, "sedtBLY", "하단 좌측 높이");
  sedtBCX = NewSpin(side, "sedtBCX", "하단 중간 폭");
  sedtBCY = NewSpin(side, "sedtBCY", "하단 중간 높이");
  sedtBRX = NewSpin(side, "sedtBRX", "하단 우측 폭");
  sedtBRY = NewSpin(side, "sedtBRY", "하단 우측 높이");
  sedtStartX = NewSpin(side, "sedtStartX", "사진이 그려질 시작점 X 좌표");
  sedtStartY = NewSpin(side, "sedtStartY", "사진이 그려질 시작점 Y 좌표");
  sedtEndX = NewSpin(side, "sedtEndX", "사진이 그려질 끝점 X좌표");
  sedtEndY = NewSpin(side, "sedtEndY", "사진이 그려질 끝점 Y좌표");
  // Order matters: two spins per piece, X then Y, in the index order of TFrameSettings::Pieces,
  // then start and end. ShowDocument and SettingsFromControls read index 2*i and 2*i+1 for piece
  // i.
  FSpins = {sedtTLX, sedtTLY, sedtTCX, sedtTCY, sedtTRX, sedtTRY, sedtCLX, sedtCLY, sedtCRX, sedtCRY,
            sedtBLX, sedtBLY, sedtBCX, sedtBCY, sedtBRX, sedtBRY, sedtStartX, sedtStartY, sedtEndX, sedtEndY};

  const QString left = QStringLiteral("좌측"), middle = QStringLiteral("중앙"), right = QStringLiteral("우측");
  panel->addWidget(NewSpinGroup(side, QStringLiteral("상단프레임"), {left, middle, right},
                                {{sedtTLX, sedtTLY}, {sedtTCX, sedtTCY}, {sedtTRX, sedtTRY}}));
  panel->addWidget(NewSpinGroup(side, QStringLiteral("중앙프레임"), {left, right}, {{sedtCLX, sedtCLY}, {sedtCRX, sedtCRY}}));
  panel->addWidget(NewSpinGroup(side, QStringLiteral("하단프레임"), {left, middle, right},
                                {{sedtBLX, sedtBLY}, {sedtBCX, sedtBCY}, {sedtBRX, sedtBRY}}));
  panel->addWidget(NewSpinGroup(side, QStringLiteral("사진위치"), {QStringLiteral("시작"), QStringLiteral("끝")},
                                {{sedtStartX, sedtStartY}, {sedtEndX, sedtEndY}}));

  auto* zoomRow = new QHBoxLayout();
  spSkinButton1 = NewNamedButton(side, "spSkinButton1", QStringLiteral("확대"));
  spSkinButton3 = NewNamedButton(side, "spSkinButton3", QStringLiteral("1:1"));
  spSkinButton5 = NewNamedButton(side, "spSkinButton5", QStringLiteral("축소"));
  spSkinButton4 = NewNamedButton(side, "spSkinButton4", QStringLiteral("자동맞춤"));
  // Tags 0..3 go to enlarge, 1:1, shrink and fit in that order; the View menu actions get the same
  // tags, so a button and its menu entry pass the same kind to Zoom.
  int tag = 0;
  for (QPushButton* b : {spSkinButton1, spSkinButton3, spSkinButton5, spSkinButton4}) {
    b->setProperty("Tag", tag++);
    zoomRow->addWidget(b);
    connect(b, &QPushButton::clicked, this, &TMainForm::OnZoomControlClick);
  }
  panel->addLayout(zoomRow);

  btnPreview = NewNamedButton(side, "btnPreview", QStringLiteral("액자 미리보기"));
  btnBatch = NewNamedButton(side, "btnBatch", QStringLiteral("일괄변경"));
  btnBatch->setToolTip(QStringLiteral("포토웍스 액자들을 ztframe 으로 일괄변경"));
  panel->addWidget(btnPreview);
  panel->addWidget(btnBatch);
  panel->addStretch(1);
  // Preview goes through WithinMemory, so a shortage during it is reported and stops the command;
  // batch conversion is connected directly.
  connect(btnPreview, &QPushButton::clicked, this, WithinMemory(this, &TMainForm::btnPreviewClick, PreviewOutOfMemoryText()));
  connect(btnBatch, &QPushButton::clicked, this, &TMainForm::btnBatchClick);

  lblNote = new QLabel(central);
  lblNote->setObjectName(QStringLiteral("lblNote"));
  lblNote->setWordWrap(true);
  lblNote->setText(QStringLiteral("{참고} 액자제작 후 ") + QDir::toNativeSeparators(GetFramesFolder()) +
                   QStringLiteral(" 폴더에 ztframe파일을 넣어두면 ZantPhotoEditor 등에서 곧바로 사용 가능합니다."));
  outer->addWidget(lblNote);
  setCentralWidget(central);

  sbarStatus = new QStatusBar(this);
  sbarStatus->setObjectName(QStringLiteral("sbarStatus"));
  pnlStatusBar = new QLabel(sbarStatus);
  pnlStatusBar->setObjectName(QStringLiteral("pnlStatusBar"));
  pnlSendMail = new QLabel(QStringLiteral("문의: ") + QString::fromLatin1(kContactAddress), sbarStatus);
  pnlSendMail->setObjectName(QStringLiteral("pnlSendMail"));
  pnlSendMail->setToolTip(QStringLiteral("개발자에게 문의"));
  pnlSendMail->setCursor(Qt::PointingHandCursor);
  // Lets eventFilter turn a mouse release on this label into pnlSendMailClick.
  pnlSendMail->installEventFilter(this);
  sbarStatus->addWidget(pnlStatusBar, 1);
  sbarStatus->addPermanentWidget(pnlSendMail);
  setStatusBar(sbarStatus);

  // Every spin drives the same slot, which reads all the controls at once rather than just the
  // changed one.
  for (QSpinBox* spin : FSpins) connect(spin, &QSpinBox::valueChanged, this, &TMainForm::sedtPositionChange);
  // The layer argument is ignored; only the control coordinates are passed on.
  imgView->OnMouseMove = [this](TShiftState, int x, int y, TCustomLayer*) { imgViewMouseMove(x, y); };
}

// The open commands call their handlers directly, because OpenWith does its own shortage handling
// around the dialog and the read.
void TMainForm::BuildMenu() {
  btnOpenImage = NewAction(this, "btnOpenImage", QStringLiteral("사진열기"),
                           QStringLiteral("jpg, bmp 등의 이미지 파일을 열어서 새로운 액자를 제작"));
  btnOpenPhotoworks = NewAction(this, "btnOpenPhotoworks", QStringLiteral("PhotoWorks 액자열기"),
                                QStringLiteral("포토웍스 액자를 열어서 ztframe 액자로 제작"));
  btnOpenPhotoScape = NewAction(this, "btnOpenPhotoScape", QStringLiteral("PhotoScape 액자열기"));
  btnOpenZtframe = NewAction(this, "btnOpenZtframe", QStringLiteral("ZantPhotoEditor 액자열기"),
                             QStringLiteral("기존 ztframe 액자를 열어서 편집후 나만의 액자로 제작"));
  muiSaveZtframe = NewAction(this, "muiSaveZtframe", QStringLiteral("ZantPhotoEditor 액자로 저장..."),
                             QStringLiteral("편집한 액자를 다른이름으로 저장"));
  muiSaveToFrameFolder =
      NewAction(this, "muiSaveToFrameFolder", QStringLiteral("ZantPhotoEditor 액자 폴더로 저장..."),
                QStringLiteral("편집한 액자를 ZantPhotoEditor 등에서 사용되도록 액자폴더에 자동 저장"));
  btnClose = NewAction(this, "btnClose", QStringLiteral("종료"));
  N4 = NewAction(this, "N4", QStringLiteral("확대"));
  N111 = NewAction(this, "N111", QStringLiteral("1:1"));
  N5 = NewAction(this, "N5", QStringLiteral("축소"));
  N6 = NewAction(this, "N6", QStringLiteral("자동맞춤"));
  N10 = NewAction(this, "N10", QStringLiteral("액자 미리보기"));
  muiHelp = NewAction(this, "muiHelp", QStringLiteral("액자 만드는 방법"));

  QMenu* file = menuBar()->addMenu(QStringLiteral("파일"));
  file->addActions({btnOpenImage, btnOpenPhotoworks, btnOpenPhotoScape, btnOpenZtframe});
  file->addSeparator();
  file->addActions({muiSaveZtframe, muiSaveToFrameFolder});
  file->addSeparator();
  file->addAction(btnClose);
  file->setToolTipsVisible(true);
  QMenu* view = menuBar()->addMenu(QStringLiteral("보기"));
  int tag = 0;
  for (QAction* a : {N4, N111, N5, N6}) {
    a->setProperty("Tag", tag++);
    view->addAction(a);
    connect(a, &QAction::triggered, this, &TMainForm::OnZoomControlClick);
  }
  view->addSeparator();
  view->addAction(N10);
  QMenu* help = menuBar()->addMenu(QStringLiteral("도움말"));
  help->addAction(muiHelp);

  connect(btnOpenImage, &QAction::triggered, this, &TMainForm::btnOpenImageClick);
  connect(btnOpenPhotoworks, &QAction::triggered, this, &TMainForm::btnOpenPhotoworksClick);
  connect(btnOpenPhotoScape, &QAction::triggered, this, &TMainForm::btnOpenPhotoScapeClick);
  connect(btnOpenZtframe, &QAction::triggered, this, &TMainForm::btnOpenZtframeClick);
  // Saving copies the skin into the frame file's object and encodes it.
  connect(muiSaveZtframe, &QAction::triggered, this, WithinMemory(this, &TMainForm::muiSaveZtframeClick, SaveOutOfMemoryText()));
  connect(muiSaveToFrameFolder, &QAction::triggered, this,
          WithinMemory(this, &TMainForm::muiSaveToFrameFolderClick, SaveOutOfMemoryText()));
  connect(btnClose, &QAction::triggered, this, &TMainForm::btnCloseClick);
  // The View menu's preview entry runs the same wrapped handler as the preview button.
  connect(N10, &QAction::triggered, this, WithinMemory(this, &TMainForm::btnPreviewClick, PreviewOutOfMemoryText()));
  connect(muiHelp, &QAction::triggered, this, &TMainForm::muiHelpClick);
}

// Sets the state the rest relies on: the guide layer over the picture, the preview file path, and
// empty piece rectangles.
void TMainForm::FormCreate() {
  setWindowTitle(AppTitle());
  edtTitle->clear();
  cboxCenterMethod->setCurrentIndex(0);
  imgView->SetColor(Color32FromColor(13027014));
  // Nearest resampling keeps each skin pixel a sharp block when zoomed in, which helps when
  // reading coordinates.
  imgView->Bitmap.Resampler = TResamplerKind::Nearest;
  FGuideLayer = new TBitmapLayer(&imgView->Layers);
  // Scaled, the layer follows the view's zoom; with mouse events off it takes no mouse input, and
  // its transparent draw mode with fuchsia as outer colour matches the clear colour used in
  // DrawGuidesOn.
  FGuideLayer->SetScaled(true);
  FGuideLayer->SetMouseEvents(false);
  FGuideLayer->Bitmap.DrawMode = TDrawMode::dmTransparent;
  FGuideLayer->Bitmap.OuterColor = clFuchsia32;
  FTempFolder = GetTempFolder();
  // Unique per window, in the user's private temp folder: two frame makers never share it.
  FPreviewFile = UniqueTempPath(QStringLiteral("_____thumbtempzt"), QStringLiteral(".ztframe"));
  // Empty until a frame is opened, so PieceAt finds no piece before then.
  FPieceRects.fill(TRect{});
  resize(1000, 720);
  // Centred on the primary screen; with no screen the window keeps its default position.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void TMainForm::FormClose() {
  // Nothing is done when no preview file was ever written.
  if (!FPreviewFile.isEmpty() && QFileInfo::exists(FPreviewFile)) QFile::remove(FPreviewFile);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // The question is asked only when a picture is loaded; any answer but Yes keeps the window open.
  if (!imgView->Bitmap.Empty() &&
      ShowMessage(this, AppTitle(), QStringLiteral("종료 하시겠습니까?"), TMsgButtons::YesNo, TMsgIcon::Question) != idYes) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pnlSendMail && event->type() == QEvent::MouseButtonRelease) {
    pnlSendMailClick();
    // Returning true means the label does no further handling of the release.
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the frame on screen

void TMainForm::EnableSpins(bool enabled) {
  // Disabled spins double as a flag: sedtPositionChange and DrawGuides return at once for a
  // disabled sender, which is how changes made by the window itself are told apart from the
  // user's.
  for (QSpinBox* spin : FSpins) spin->setEnabled(enabled);
}

// Each setValue fires valueChanged, so callers disable the spins first; otherwise each spin would
// write half-filled settings back into the document.
void TMainForm::ShowDocument() {
  const TFrameSettings& s = FDocument.Settings();
  edtTitle->setText(s.Title);
  for (int i = 0; i < kPieceCount; ++i) {
    FSpins[size_t(2 * i)]->setValue(s.Pieces[size_t(i)].X);
    FSpins[size_t(2 * i + 1)]->setValue(s.Pieces[size_t(i)].Y);
  }
  sedtStartX->setValue(s.Start.X);
  sedtStartY->setValue(s.Start.Y);
  sedtEndX->setValue(s.End.X);
  sedtEndY->setValue(s.End.Y);
  cboxCenterMethod->setCurrentIndex(s.StretchMode);
}

TFrameSettings TMainForm::SettingsFromControls() const {
  TFrameSettings s;
  s.Title = edtTitle->text();
  for (int i = 0; i < kPieceCount; ++i)
    s.Pieces[size_t(i)] = TPoint{FSpins[size_t(2 * i)]->value(), FSpins[size_t(2 * i + 1)]->value()};
  s.Start = TPoint{sedtStartX->value(), sedtStartY->value()};
  s.End = TPoint{sedtEndX->value(), sedtEndY->value()};
  // currentIndex is -1 when the combo box has no selection; that is stored as 0, the first method.
  s.StretchMode = std::max(cboxCenterMethod->currentIndex(), 0);
  return s;
}

// With a nullptr sender the guides are always drawn; with a spin, only while it is enabled.
void TMainForm::DrawGuides(QSpinBox* sender) {
  if (sender && !sender->isEnabled()) return;
  if (imgView->Bitmap.Empty()) return;
  const int32_t W = imgView->Bitmap.Width(), H = imgView->Bitmap.Height();
  // Guides come from the controls, not from the document, so they show values not yet stored.
  const TFrameGuides g = ComputeGuides(W, H, SettingsFromControls());
  FGuideLayer->SetLocation(FloatRect(0, 0, W, H));
  // The layer has the skin's size since the open: drawn over where it is.
  DrawGuidesOn(FGuideLayer->Bitmap, W, H, g);
  // Kept so imgViewMouseMove can name the piece under the mouse without computing the guides
  // again.
  FPieceRects = g.Pieces;
  FGuideLayer->Changed();
}

void TMainForm::sedtPositionChange() {
  // sender() is nullptr when the slot is called directly, and then the change is applied.
  auto* spin = qobject_cast<QSpinBox*>(sender());
  if (spin && !spin->isEnabled()) return;  // the window is filling the spins itself
  if (imgView->Bitmap.Empty()) return;
  // The document is updated before drawing, so it already holds the new values if drawing fails.
  FDocument.SetSettings(SettingsFromControls());
  DrawGuides(spin);
}

void TMainForm::OnZoomControlClick() {
  // Both the zoom buttons and the View actions carry a Tag property, so one slot serves both.
  if (QObject* s = sender()) Zoom(s->property("Tag").toInt());
}

// Does nothing without a picture; ZoomScale works the new scale out from the kind, the current
// scale and the view and bitmap sizes.
void TMainForm::Zoom(int kind) {
  if (imgView->Bitmap.Empty()) return;
  imgView->SetScale(ZoomScale(kind, imgView->Scale(), imgView->width(), imgView->height(), imgView->Bitmap.Width(),
                              imgView->Bitmap.Height()));
}

void TMainForm::imgViewMouseMove(int x, int y) {
  if (imgView->Bitmap.Empty()) {
    pnlStatusBar->clear();
    return;
  }
  // Control coordinates are mapped into bitmap pixels, so the shown X and Y follow the zoom and
  // scroll.
  const TPoint p = imgView->ControlToBitmap(TPoint{x, y});
  QString text = QStringLiteral("이미지크기 : %1*%2, 좌표 X : %3 좌표 Y : %4")
                     .arg(imgView->Bitmap.Width())
                     .arg(imgView->Bitmap.Height())
                     .arg(p.X)
                     .arg(p.Y);
  const int piece = PieceAt(FPieceRects, p);
  // PieceAt returns a negative value when the point lies in no piece rectangle, and then only the
  // size and coordinates are shown.
  if (piece >= 0) text += QStringLiteral(",  (") + PieceName(piece) + QStringLiteral(" 프레임에 마우스 위치함.)");
  pnlStatusBar->setText(text);
}

// ---------------------------------------------------------------- opening

void TMainForm::OpenWith(const QString& title, const QString& filter,
                         bool (TFrameDocument::*open)(const QString&, QString*)) {
  // The file dialog needs room of its own; without it the open is told as one not done.
  QStringList files;
  if (!RunWithinMemory(
          this, AppTitle(), [&] { files = Dialogs().OpenFiles(this, title, QString(), filter, false); },
          OpenOutOfMemoryText()))
    return;
  // Only the first chosen file is used; a cancelled dialog or a path that is not a file ends the
  // command silently.
  if (files.isEmpty() || !QFileInfo(files.first()).isFile()) return;
  // The frame being edited stays until the new one is whole: the document, the view's
  // copy of its picture and the guides are made aside and take its place together, so an
  // open that fails, for want of memory too, leaves the window as it was.
  TFrameDocument opened;
  TBitmap32 shown, guides;
  TFrameGuides g;
  QString error;
  bool read = false;
  if (!RunWithinMemory(
          this, AppTitle(),
          [&] {
            read = (opened.*open)(files.first(), &error);
            if (!read) return;
            shown = opened.Skin();
            g = opened.Guides();
            // The layer's draw mode and outer colour are copied onto the new bitmap, so it keeps
            // the see-through settings FormCreate gave the layer's bitmap once it is moved in
            // below.
            guides.DrawMode = FGuideLayer->Bitmap.DrawMode;
            guides.OuterColor = FGuideLayer->Bitmap.OuterColor;
            DrawGuidesOn(guides, shown.Width(), shown.Height(), g);
          },
          OpenOutOfMemoryText()))
    return;
  // The read failed without a shortage; the open's own message is shown and the old frame stays.
  if (!read) {
    Error(error);
    return;
  }
  EnableSpins(false);  // filling the spins draws no guides
  // The three moves come only after everything above succeeded, so the document, the picture and
  // the guides always belong to the same frame.
  FDocument = std::move(opened);
  imgView->Bitmap = std::move(shown);
  FGuideLayer->Bitmap = std::move(guides);
  FGuideLayer->SetLocation(FloatRect(0, 0, imgView->Bitmap.Width(), imgView->Bitmap.Height()));
  FPieceRects = g.Pieces;
  pnlStatusBar->clear();
  // The spins are still disabled here, so their change handlers return and do not rebuild the
  // document from partly filled controls.
  ShowDocument();
  EnableSpins(true);
  FGuideLayer->Changed();
  imgView->Changed();
  // The frame was opened and replaced the old one, but the user is warned that the picture could
  // be read only in part.
  if (FDocument.SkinDamaged())
    ShowMessage(this, AppTitle(), PartlyOpenedText({files.first()}), TMsgButtons::OK, TMsgIcon::Warning);
}

void TMainForm::btnOpenImageClick() {
  // No extension filter: OpenPicture alone decides whether the file can be read.
  OpenWith(QStringLiteral("액자로 제작할 이미지 파일 열기"), QStringLiteral("All Files (*)"), &TFrameDocument::OpenPicture);
}

void TMainForm::btnOpenPhotoworksClick() {
  OpenWith(QStringLiteral("포토웍스 액자 열기"), QStringLiteral("Photoworks Frame (*.ini *.INI)"),
           &TFrameDocument::OpenPhotoWorks);
}

void TMainForm::btnOpenPhotoScapeClick() {
  OpenWith(QStringLiteral("포토스케이프 액자 열기"), QStringLiteral("PhotoScape Frame (*.psi *.PSI)"),
           &TFrameDocument::OpenPhotoScape);
}

void TMainForm::btnOpenZtframeClick() {
  OpenWith(QStringLiteral("ztframe 액자 열기 (잔트포토에디터에서 사용되는 액자)"),
           QStringLiteral("ztframe (*.ztframe *.ZTFRAME)"), &TFrameDocument::OpenZTFrame);
}

// ---------------------------------------------------------------- saving

bool TMainForm::SaveFrameFile(const QString& fileName, QString* error) {
  // Controls are copied in first, because spin changes made while the spins were disabled never
  // reached the document.
  FDocument.SetSettings(SettingsFromControls());
  return FDocument.SaveFrameFile(fileName, error);
}

bool TMainForm::ConfirmPiecesFit() {
  // Also stores the current controls in the document, so the check and the save after it see the
  // same values.
  FDocument.SetSettings(SettingsFromControls());
  const std::vector<int> outside =
      PiecesOutsideSkin(FDocument.Skin().Width(), FDocument.Skin().Height(), FDocument.Settings());
  // Returns true without asking when every piece fits; otherwise it names each one outside, for
  // example two piece names joined by a comma, and returns the user's Yes.
  if (outside.empty()) return true;
  QStringList names;
  for (int piece : outside) names << PieceName(piece);
  const QString text = QStringLiteral("다음 프레임이 이미지 밖으로 벗어납니다: ") + names.join(QStringLiteral(", ")) +
                       QStringLiteral("\n액자가 의도와 다르게 그려질 수 있습니다. 그래도 저장하시겠습니까?");
  return ShowMessage(this, AppTitle(), text, TMsgButtons::YesNo, TMsgIcon::Warning) == idYes;
}

void TMainForm::muiSaveZtframeClick() {
  // Steps in order: empty check, fit confirmation, file dialog, extension, overwrite question,
  // save.
  if (imgView->Bitmap.Empty()) {
    Information(QStringLiteral("편집화면에 액자가 없습니다."));
    return;
  }
  if (!ConfirmPiecesFit()) return;
  QString file = Dialogs().SaveFile(this, QStringLiteral("ztframe 액자로 저장"), QString(),
                                    QStringLiteral("ztframe (*.ztframe)"));
  if (file.isEmpty()) return;
  // The other programs find frames by this extension only.
  if (!file.endsWith(QStringLiteral(".ztframe"), Qt::CaseInsensitive)) file += QStringLiteral(".ztframe");
  if (QFileInfo::exists(file) &&
      ShowMessage(this, AppTitle(), QStringLiteral("덮어 씌우시겠습니까?"), TMsgButtons::YesNo, TMsgIcon::Question) != idYes)
    return;
  QString why;
  if (SaveFrameFile(file, &why))
    Information(QStringLiteral("저장완료."));
  else
    Error(QStringLiteral("액자를 저장하지 못했습니다.\n") + why);
}

void TMainForm::muiSaveToFrameFolderClick() {
  if (imgView->Bitmap.Empty()) {
    Information(QStringLiteral("편집화면에 액자가 없습니다."));
    return;
  }
  if (!ConfirmPiecesFit()) return;
  const QString folder = GetFramesFolder();
  // The frames folder is created if it is missing; if that fails, nothing is saved.
  if (!ForceFolder(folder)) {
    Error(QStringLiteral("액자 폴더를 만들 수 없습니다.\n") + folder);
    return;
  }
  // The name comes from the current date and time and is made unique, so no overwrite question is
  // needed.
  const QString path = MakeUniqueDateTimePath(folder, QStringLiteral(".ztframe"), QDateTime::currentDateTime());
  QString why;
  if (SaveFrameFile(path, &why))
    Information(path + QStringLiteral(" 저장완료."));
  else
    Error(QStringLiteral("액자를 저장하지 못했습니다.\n") + why);
}

// ---------------------------------------------------------------- preview and conversion

void TMainForm::btnPreviewClick() {
  // The old preview is removed first, even when no picture is loaded, so a failed save leaves no
  // stale file to show.
  if (QFileInfo::exists(FPreviewFile)) QFile::remove(FPreviewFile);
  if (imgView->Bitmap.Empty()) {
    Information(QStringLiteral("편집화면에 액자가 없습니다."));
    return;
  }
  if (QString why; !SaveFrameFile(FPreviewFile, &why)) {
    Error(QStringLiteral("미리보기용 액자 파일을 만들지 못했습니다.\n") + why);
    return;
  }
  // Modal on the stack: it is shown and destroyed before this handler returns.
  TPreviewForm preview(this);
  preview.ShowFrame(FPreviewFile);
  Dialogs().ExecDialog(&preview);
}

void TMainForm::btnBatchClick() {
  const QString source =
      Dialogs().SelectFolder(this, QStringLiteral("포토웍스 파일이 있는 폴더선택"), GetMyPicturesFolder());
  // A cancelled dialog or a path that is not a folder ends the command silently.
  if (source.isEmpty() || !QFileInfo(source).isDir()) return;
  QStringList iniFiles;
  // Gathers the files with the .ini extension from the chosen folder; with none, the user is told
  // and nothing else is asked.
  FindFiles(iniFiles, source, QStringLiteral(".ini;"));
  if (iniFiles.isEmpty()) {
    Information(QStringLiteral("ini 파일을 찾을 수 없습니다."));
    return;
  }
  Information(QStringLiteral("일괄변경시 파일이 저장될 폴더를 선택합니다."));
  const QString target = Dialogs().SelectFolder(this, QStringLiteral("저장폴더선택"), QString());
  if (target.isEmpty()) return;
  if (!QFileInfo(target).isDir()) {
    Information(QStringLiteral("변경시 저장폴더를 선택하지 않았습니다."));
    return;
  }

  bool replace = false;
  // Target files that already exist are counted before anything is written, so the user decides
  // once for all of them.
  const QStringList existing = ExistingConversions(iniFiles, target);
  if (!existing.isEmpty()) {
    const int answer = ShowMessage(
        this, AppTitle(),
        QStringLiteral("저장폴더에 같은 이름의 ztframe 액자가 %1개 있습니다. 덮어 쓰시겠습니까?\n"
                       "(예: 덮어쓰기, 아니요: 기존 액자는 두고 나머지만 변경, 취소: 작업 중단)")
            .arg(existing.size()),
        TMsgButtons::YesNoCancel, TMsgIcon::Question);
    // Cancel stops before any conversion; Yes replaces existing frames; No keeps them, and they
    // are counted as skipped in the result.
    if (answer == idCancel) return;
    replace = answer == idYes;
  }

  // The bar runs from 0 to the number of files, and progress reports completed files; with a
  // minimum duration of 500 ms, short runs never show the dialog.
  QProgressDialog progress(QStringLiteral("액자를 변경하는 중입니다..."), QStringLiteral("취소"), 0,
                           int(iniFiles.size()), this);
  progress.setWindowTitle(AppTitle());
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  // The callback returns false once Cancel is pressed, which lets the conversion stop early; files
  // already written stay.
  const TConversionResult result = ConvertPhotoWorksFrames(iniFiles, target, replace, [&progress](int done, int) {
    progress.setValue(done);
    return !progress.wasCanceled();
  });
  // Closes the dialog before the summary is shown.
  progress.reset();

  QString text = QStringLiteral("일괄변경 작업 완료.\n변환: %1개, 실패: %2개").arg(result.Converted).arg(result.Failed);
  if (result.Skipped > 0) text += QStringLiteral(", 건너뜀(기존 액자 유지): %1개").arg(result.Skipped);
  if (!result.FailedFiles.isEmpty()) {
    QStringList named;
    // FailedReasons runs in parallel with FailedFiles, so index i gives the reason for file i,
    // shown after the file's bare name.
    for (int i = 0; i < result.FailedFiles.size(); ++i)
      NoteName(named, QFileInfo(result.FailedFiles[i]).fileName() + QStringLiteral(": ") + result.FailedReasons[i]);
    // Also gets the full failure count, not just the names collected.
    text += NamedList(QStringLiteral("변환하지 못한 파일:"), named, int(result.FailedFiles.size()));
  }
  // The icon is a warning as soon as one file failed, and information otherwise.
  ShowMessage(this, AppTitle(), text, TMsgButtons::OK, result.Failed > 0 ? TMsgIcon::Warning : TMsgIcon::Information);
}

// ---------------------------------------------------------------- the rest

void TMainForm::btnCloseClick() { close(); }

void TMainForm::muiHelpClick() {
  // The page is a web page now; the message keeps the document's old name, which is
  // what the users of the suite know it by.
  OpenHelpPage(this, AppTitle(), QString::fromLatin1(kHelpPage),
               QStringLiteral("ZantFrameMaker HELP.doc 파일을 찾을 수 없습니다."), TMsgIcon::Information);
}

// The address label's click handler, reached through eventFilter.
void TMainForm::pnlSendMailClick() { OpenMailTo(this, AppTitle(), QString::fromLatin1(kContactAddress)); }

// Uses ShowMessage's default buttons and icon for plain notices.
void TMainForm::Information(const QString& text) { ShowMessage(this, AppTitle(), text); }

// The same message box with OK only and the error icon.
void TMainForm::Error(const QString& text) {
  ShowMessage(this, AppTitle(), text, TMsgButtons::OK, TMsgIcon::Error);
}

}  // namespace zant::framemaker
