/*
 * Builds the main window of the photo-joining tool and drives one TAttachPage through it: a folder
 * tree and thumbnail list on the left, the page view with zoom and command buttons in the middle,
 * and shape, margin, rounding and colour settings on the right. Thumbnails are read on a
 * TThumbnailLoader thread and drawn into blank list items as they arrive, while FSelectionOrder
 * keeps the order the user picked them in for adding. A settings change is written into
 * FPage->Settings, then the page size is checked and the page laid out again; if layout runs out
 * of memory, the previous settings and the controls showing them are put back. Long work runs
 * inside a TBusyWindow, which disables the form and shows the progress overlay.
 */
#include "attach/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHash>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QSet>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "Dialogs.h"
#include "MailTo.h"
#include "MemoryShortage.h"
#include "Errors.h"
#include "FileUtil.h"
#include "Folders.h"
#include "PictureFile.h"
#include "QtColor.h"
#include "frmNew.h"
#include "uAttachUtil.h"
#include "uFiles.h"
#include "uDamagedPhotos.h"
#include "uPhotoThumbnail.h"
#include "uThumbnailLoader.h"
#include "WidgetNames.h"

namespace zant::attach {

namespace {

// Fixed width of the folder and thumbnail panel; the narrow arrow button beside it hides and shows
// this whole panel.
constexpr int kLeftPanelWidth = 230;
// The thumbnail box: the loader is given it as the size to read, FramedThumbnail centres each
// picture in it, and the list's icon and grid sizes are built from it.
constexpr int kThumbWidth = 100;
constexpr int kThumbHeight = 75;
// Shown in the command bar and used by edtMakeInfoClick as the mail recipient.
const QString kContactAddress = QStringLiteral("help@zantphoto.example");

// Shown by RunWithinMemory when saving runs short of memory; the page itself is left as it was.
QString SaveOutOfMemoryText() {
  return QStringLiteral("메모리가 부족하여 페이지를 저장하지 못했습니다.\n페이지는 그대로입니다.");
}

// A spin box from 0 to max that starts at value and is named for lookup.
QSpinBox* Spin(QWidget* parent, const char* name, int max, int value) {
  auto* spin = Named(new QSpinBox(parent), name);
  spin->setRange(0, max);
  spin->setValue(value);
  spin->setKeyboardTracking(false);  // typing "25" lays the page out once, not for "2" too
  return spin;
}

// The tooltip is set only when a hint is given, so an empty hint leaves the button with no
// tooltip.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption, const QString& hint = {}) {
  auto* button = Named(new QPushButton(caption, parent), name);
  if (!hint.isEmpty()) button->setToolTip(hint);
  return button;
}

// A small picture of the photo for the thumbnail list, read on the loader's thread.
QString ReadThumbnail(const QString& file, TBitmap32& picture) {
  // Passes the thumbnail box as the size to read to, and returns LoadPhotoThumbnail's result
  // unchanged.
  return LoadPhotoThumbnail(file, kThumbWidth, kThumbHeight, picture);
}

// The thumbnail read, centred in the list's picture size.
QIcon FramedThumbnail(const QImage& image) {
  // Every icon gets exactly the box size whatever the photo's proportions. For example, a 100x56
  // picture is drawn at (0, 9), because (75 - 56) / 2 is 9 in integer division.
  QImage framed(kThumbWidth, kThumbHeight, QImage::Format_ARGB32);
  framed.fill(Qt::transparent);
  QPainter painter(&framed);
  painter.drawImage((kThumbWidth - image.width()) / 2, (kThumbHeight - image.height()) / 2, image);
  painter.end();
  return QIcon(QPixmap::fromImage(framed));
}

// An item's mark that its thumbnail was read (and is no longer the blank one).
constexpr int kThumbnailRead = Qt::UserRole + 1;

// The picture a thumbnail shows until its photo is read: a light field of the
// thumbnail's size.
QIcon BlankThumbnail() {
  // The fill is needed because a new QPixmap's contents are uninitialised.
  QPixmap blank(kThumbWidth, kThumbHeight);
  blank.fill(QColor(0xF0, 0xF0, 0xF0));
  return QIcon(blank);
}

}  // namespace

// Used as the window title and as the caption of every message box this form shows.
QString TMainForm::Title() { return QStringLiteral("사진 이어붙이기 (Zant PhotoAttach) - version 1.0.0.1"); }

// FPage is created in the member initialiser, before any control exists, so BuildControls and
// FormCreate can already read its canvas, layers and settings.
TMainForm::TMainForm(QWidget* parent) : QWidget(parent), FPage(std::make_unique<TAttachPage>()) {
  setObjectName(QStringLiteral("MainForm"));
  BuildControls();
  imgView->ShowDocument(&FPage->Canvas(), &FPage->Layers());
  FormCreate();
}

TMainForm::~TMainForm() {
  // The thumbnails still being read would reach a list that is going.
  FThumbLoader->Stop();
  // The view is a child and outlives this body: it lets go of the page before the page goes.
  imgView->ShowDocument(nullptr, nullptr);
  // Frees the page explicitly here, after the view has released it, instead of leaving this to
  // member destruction.
  FPage.reset();
}

// Creates every child widget, lays out the three columns and wires all signals. The loader is
// created before the connections that use it, and FormCreate fills the controls afterwards.
void TMainForm::BuildControls() {
  // ---- left: folders, thumbnails, the add button, and the strip that hides them
  pnlLeft = Named(new QWidget(this), "pnlLeft");
  pnlLeft->setFixedWidth(kLeftPanelWidth);
  ShellTreeView = Named(new TFolderTree(pnlLeft), "ShellTreeView");
  // The thumbnail list. Each item keeps the photo's full path under Qt::UserRole and a flag under
  // kThumbnailRead.
  ImageEnMView = Named(new QListWidget(pnlLeft), "ImageEnMView");
  ImageEnMView->setToolTip(QStringLiteral("Ctrl 또는 Shift + 마우스  버튼으로 여러개 선택 가능"));
  // Icon mode with a fixed grid and static movement keeps items in their places while icons are
  // swapped in. Extended selection lets Ctrl or Shift pick several items.
  ImageEnMView->setViewMode(QListView::IconMode);
  ImageEnMView->setIconSize(QSize(kThumbWidth, kThumbHeight));
  ImageEnMView->setResizeMode(QListView::Adjust);
  ImageEnMView->setMovement(QListView::Static);
  ImageEnMView->setGridSize(QSize(kThumbWidth + 4, kThumbHeight + 24));
  ImageEnMView->setTextElideMode(Qt::ElideMiddle);
  ImageEnMView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  btnAddImage = Button(pnlLeft, "btnAddImage", QStringLiteral("사진넣기"), QStringLiteral("편집화면에 선택한 사진 올리기"));
  auto* leftLayout = new QVBoxLayout(pnlLeft);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(ShellTreeView, 2);
  leftLayout->addWidget(ImageEnMView, 3);
  leftLayout->addWidget(btnAddImage);

  imgShowHide = Named(new QToolButton(this), "imgShowHide");
  imgShowHide->setToolTip(QStringLiteral("사진 폴더/리스트 감추기/보이기"));
  imgShowHide->setArrowType(Qt::LeftArrow);  // the panel is shown: the arrow hides it
  // The "Tag" property records the panel state, 0 for shown and 1 for hidden; imgShowHideClick
  // reads it and flips it.
  imgShowHide->setProperty("Tag", 0);
  imgShowHide->setFixedWidth(14);
  imgShowHide->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

  // ---- middle: the page with its overlays, zoom and page commands
  auto* pnlCenter = Named(new QWidget(this), "pnlCenter");
  imgView = Named(new TImgView32(pnlCenter), "imgView");
  imgView->setContextMenuPolicy(Qt::CustomContextMenu);

  // Both overlays are children of imgView and are not in any layout, so they float over the page.
  // CenterOverlays places them whenever the view is resized.
  pnlInfo = Named(new QFrame(imgView), "pnlInfo");
  pnlInfo->setFrameShape(QFrame::StyledPanel);
  pnlInfo->setAutoFillBackground(true);
  auto* infoLayout = new QVBoxLayout(pnlInfo);
  infoLayout->addWidget(new QLabel(QStringLiteral("편집순서 (읽어보십시오.)"), pnlInfo));
  infoLayout->addWidget(new QLabel(QStringLiteral("1. 오른쪽 페이지 모양/기준 등 설정"), pnlInfo));
  infoLayout->addWidget(new QLabel(QStringLiteral("2. 왼쪽 폴더/사진 리스트에서 사진(들)을 선택 "), pnlInfo));
  infoLayout->addWidget(new QLabel(QStringLiteral("3. 사진 넣기 버튼(들)을 이용해서 사진 넣기"), pnlInfo));
  // adjustSize gives the panel its size now, since no layout sizes it and CenterOverlays needs its
  // width and height.
  pnlInfo->adjustSize();

  pnlProgressBack = Named(new QFrame(imgView), "pnlProgressBack");
  pnlProgressBack->setFrameShape(QFrame::StyledPanel);
  pnlProgressBack->setAutoFillBackground(true);
  lblInfo = Named(new QLabel(QStringLiteral("0/0"), pnlProgressBack), "lblInfo");
  Gauge = Named(new QProgressBar(pnlProgressBack), "Gauge");
  // A 0..0 range draws a busy bar until ShowProgress sets a real range.
  Gauge->setRange(0, 0);
  Gauge->setTextVisible(false);
  auto* progressLayout = new QVBoxLayout(pnlProgressBack);
  progressLayout->addWidget(new QLabel(QStringLiteral("잠시만 기다려 주십시오."), pnlProgressBack));
  progressLayout->addWidget(lblInfo);
  progressLayout->addWidget(Gauge);
  pnlProgressBack->setFixedWidth(260);
  pnlProgressBack->adjustSize();
  // Hidden until a TBusyWindow is given this panel.
  pnlProgressBack->hide();

  pnlZoom = Named(new QWidget(pnlCenter), "pnlZoom");
  btnZoomin = Button(pnlZoom, "btnZoomin", QStringLiteral("확대보기"));
  btnZoomActual = Button(pnlZoom, "btnZoomActual", QStringLiteral("1:1보기"));
  btnZoomout = Button(pnlZoom, "btnZoomout", QStringLiteral("축소보기"));
  btnZoomFit = Button(pnlZoom, "btnZoomFit", QStringLiteral("화면맞춤"));
  auto* zoomLayout = new QHBoxLayout(pnlZoom);
  zoomLayout->setContentsMargins(0, 0, 0, 0);
  zoomLayout->addStretch(1);
  for (QPushButton* b : {btnZoomin, btnZoomActual, btnZoomout, btnZoomFit}) zoomLayout->addWidget(b);

  auto* pnlCommand = Named(new QWidget(pnlCenter), "pnlCommand");
  btnClear = Button(pnlCommand, "btnClear", QStringLiteral("지우기"));
  btnSave = Button(pnlCommand, "btnSave", QStringLiteral("저장하기"));
  btnSaveToWeb = Button(pnlCommand, "btnSaveToWeb", QStringLiteral("전송하기"));
  btnMail = Button(pnlCommand, "btnMail", QStringLiteral("메일보내기"));
  edtMakeInfo = Named(new QLineEdit(QStringLiteral("문의 : ") + kContactAddress, pnlCommand), "edtMakeInfo");
  edtMakeInfo->setReadOnly(true);
  edtMakeInfo->setToolTip(QStringLiteral("문의사항은 email로 알려 주세요."));
  edtMakeInfo->setCursor(Qt::PointingHandCursor);
  // Wide enough for the whole text plus 16 px, so the line edit never shows the address cut short.
  edtMakeInfo->setMinimumWidth(edtMakeInfo->fontMetrics().horizontalAdvance(edtMakeInfo->text()) + 16);
  // Filtered so that a press on this read-only line opens a mail instead of placing a cursor.
  edtMakeInfo->installEventFilter(this);
  auto* commandLayout = new QHBoxLayout(pnlCommand);
  commandLayout->setContentsMargins(0, 0, 0, 0);
  commandLayout->addStretch(1);
  for (QPushButton* b : {btnClear, btnSave, btnSaveToWeb, btnMail}) commandLayout->addWidget(b);
  commandLayout->addSpacing(20);
  commandLayout->addWidget(edtMakeInfo);
  commandLayout->addStretch(1);

  auto* centerLayout = new QVBoxLayout(pnlCenter);
  centerLayout->setContentsMargins(0, 0, 0, 0);
  centerLayout->addWidget(pnlZoom);
  centerLayout->addWidget(imgView, 1);
  centerLayout->addWidget(pnlCommand);

  // ---- right: the page settings
  auto* pnlRight = Named(new QWidget(this), "pnlRight");
  pnlRight->setFixedWidth(200);
  cbxPageMode = Named(new QComboBox(pnlRight), "cbxPageMode");
  // The entry indices are mapped by PageModeFromIndex and IndexOfPageMode, so this order and those
  // mappings must match.
  cbxPageMode->addItems({QStringLiteral("가로형"), QStringLiteral("세로형"), QStringLiteral("바둑판형")});
  cbxPageSizeMode = Named(new QComboBox(pnlRight), "cbxPageSizeMode");
  // The indices here are mapped by SizeModeFromIndex and IndexOfSizeMode, in the same way as the
  // page-mode entries.
  cbxPageSizeMode->addItems({QStringLiteral("기준크기에 맞춤"), QStringLiteral("원본크기대로......."),
                             QStringLiteral("첫번째사진크기에 맞춤"), QStringLiteral("큰사진크기에 맞춤"),
                             QStringLiteral("작은사진크기에 맞춤")});
  pnlBlockSetup = Named(new QWidget(pnlRight), "pnlBlockSetup");
  cbxBlockCount = Named(new QComboBox(pnlBlockSetup), "cbxBlockCount");
  // The entries are the texts "1" to "30". ShowPageShape finds Columns among these texts, and
  // cbxPageModeChange parses the current text back into a number.
  for (int i = 1; i <= 30; ++i) cbxBlockCount->addItem(QString::number(i));
  rboxStretch = Named(new QRadioButton(QStringLiteral("늘이기"), pnlBlockSetup), "rboxStretch");
  rboxPaperFull = Named(new QRadioButton(QStringLiteral("페이퍼 풀"), pnlBlockSetup), "rboxPaperFull");
  rboxImageFull = Named(new QRadioButton(QStringLiteral("이미지 풀"), pnlBlockSetup), "rboxImageFull");
  // The fill style used until the user picks another; it only applies to a grid page that has a
  // base size.
  rboxPaperFull->setChecked(true);
  auto* blockLayout = new QVBoxLayout(pnlBlockSetup);
  blockLayout->setContentsMargins(0, 0, 0, 0);
  blockLayout->addWidget(new QLabel(QStringLiteral("바둑판 칸 수"), pnlBlockSetup));
  blockLayout->addWidget(cbxBlockCount);
  blockLayout->addWidget(rboxStretch);
  blockLayout->addWidget(rboxPaperFull);
  blockLayout->addWidget(rboxImageFull);

  // Margins run from 0 to 255 px and start at 10. The spacing box starts at 1, and rounding runs
  // from 0 to 256.
  sedtMarginL = Spin(pnlRight, "sedtMarginL", 255, 10);
  sedtMarginT = Spin(pnlRight, "sedtMarginT", 255, 10);
  sedtMarginR = Spin(pnlRight, "sedtMarginR", 255, 10);
  sedtMarginB = Spin(pnlRight, "sedtMarginB", 255, 10);
  sedtMarginC = Spin(pnlRight, "sedtMarginC", 255, 1);
  sedtRound = Spin(pnlRight, "sedtRound", 256, 0);
  shpBGColor = Named(new QFrame(pnlRight), "shpBGColor");
  shpBGColor->setFrameShape(QFrame::Box);
  shpBGColor->setFixedSize(40, 20);
  shpBGColor->setAutoFillBackground(true);
  // Filtered so that clicking the colour swatch opens the same colour chooser as the button.
  shpBGColor->installEventFilter(this);
  btnSelectBGColor = Button(pnlRight, "btnSelectBGColor", QStringLiteral("색상"), QStringLiteral("배경색상 변경"));
  lblSizeInfo = Named(new QLabel(QStringLiteral("0x0"), pnlRight), "lblSizeInfo");

  auto* right = new QGridLayout(pnlRight);
  int row = 0;
  // Puts the caption in column 0 and the control in column 1, then moves on to the next row.
  auto addRow = [&](const QString& caption, QWidget* control) {
    right->addWidget(new QLabel(caption, pnlRight), row, 0);
    right->addWidget(control, row++, 1);
  };
  addRow(QStringLiteral("페이지 모양"), cbxPageMode);
  right->addWidget(new QLabel(QStringLiteral("페이지 기준"), pnlRight), row++, 0, 1, 2);
  right->addWidget(cbxPageSizeMode, row++, 0, 1, 2);
  right->addWidget(pnlBlockSetup, row++, 0, 1, 2);
  addRow(QStringLiteral("좌측여백"), sedtMarginL);
  addRow(QStringLiteral("상단여백"), sedtMarginT);
  addRow(QStringLiteral("우측여백"), sedtMarginR);
  addRow(QStringLiteral("하단여백"), sedtMarginB);
  addRow(QStringLiteral("사진간격"), sedtMarginC);
  addRow(QStringLiteral("둥글기 설정"), sedtRound);
  right->addWidget(new QLabel(QStringLiteral("배경색상설정"), pnlRight), row++, 0, 1, 2);
  right->addWidget(shpBGColor, row, 0);
  right->addWidget(btnSelectBGColor, row++, 1);
  addRow(QStringLiteral("전체 사진 크기"), lblSizeInfo);
  // Stretching the empty row after the last one keeps every setting packed at the top.
  right->setRowStretch(row, 1);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(pnlLeft);
  layout->addWidget(imgShowHide);
  layout->addWidget(pnlCenter, 1);
  layout->addWidget(pnlRight);

  PopupMenu = Named(new QMenu(this), "PopupMenu");
  N1 = PopupMenu->addAction(QStringLiteral("삭제"));
  N1->setObjectName(QStringLiteral("N1"));

  // The loader calls ReadThumbnail for each file and reports each result through Loaded, with the
  // file's index in the list it was started with.
  FThumbLoader = new TThumbnailLoader(ReadThumbnail, this);
  FThumbLoader->setObjectName(QStringLiteral("ThumbnailLoader"));

  connect(ShellTreeView, &TFolderTree::FolderChanged, this, &TMainForm::ShellTreeViewChange);
  connect(ImageEnMView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TMainForm::ImageEnMViewSelectionChanged);
  // The index is the loader's, not a list row; ThumbnailLoaded turns it into a row through
  // FThumbRows.
  connect(FThumbLoader, &TThumbnailLoader::Loaded, this,
          [this](int index, const QImage& thumbnail, const QString&) { ThumbnailLoaded(index, thumbnail); });
  connect(btnAddImage, &QPushButton::clicked, this, &TMainForm::btnAddImageClick);
  connect(imgShowHide, &QToolButton::clicked, this, &TMainForm::imgShowHideClick);
  // All three combos share one handler, which reads every combo again, so it does not matter which
  // one changed.
  for (QComboBox* combo : {cbxPageMode, cbxPageSizeMode, cbxBlockCount})
    connect(combo, &QComboBox::currentIndexChanged, this, &TMainForm::cbxPageModeChange);
  // The four margins and the spacing share one handler, which copies all five boxes into the
  // settings.
  for (QSpinBox* spin : {sedtMarginL, sedtMarginT, sedtMarginR, sedtMarginB, sedtMarginC})
    connect(spin, &QSpinBox::valueChanged, this, &TMainForm::sedtMarginChange);
  connect(sedtRound, &QSpinBox::valueChanged, this, &TMainForm::sedtRoundChange);
  for (QRadioButton* radio : {rboxStretch, rboxPaperFull, rboxImageFull})
    connect(radio, &QRadioButton::clicked, this, &TMainForm::rboxPrintStyleChangeClick);
  connect(btnSelectBGColor, &QPushButton::clicked, this, &TMainForm::btnSelectBGColorClick);
  connect(btnZoomin, &QPushButton::clicked, this, &TMainForm::btnZoominClick);
  connect(btnZoomout, &QPushButton::clicked, this, &TMainForm::btnZoomoutClick);
  connect(btnZoomActual, &QPushButton::clicked, this, &TMainForm::btnZoomActualClick);
  connect(btnZoomFit, &QPushButton::clicked, this, &TMainForm::btnZoomFitClick);
  connect(btnClear, &QPushButton::clicked, this, &TMainForm::btnClearClick);
  // The file dialog, the page drawn whole and its JPEG take memory the photos may have
  // left none of: the page stays as it is.
  connect(btnSave, &QPushButton::clicked, this,
          [this] { (void)RunWithinMemory(this, Title(), [this] { btnSaveClick(); }, SaveOutOfMemoryText()); });
  connect(btnSaveToWeb, &QPushButton::clicked, this, &TMainForm::btnSaveToWebClick);
  connect(btnMail, &QPushButton::clicked, this, &TMainForm::btnMailClick);
  connect(N1, &QAction::triggered, this, &TMainForm::N1Click);
  // The view reports the click in its own coordinates, which are mapped to the screen for the
  // popup.
  connect(imgView, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu->popup(imgView->mapToGlobal(at)); });
  // Filtered so that each resize of the view centres the overlays again.
  imgView->installEventFilter(this);
  // The view passes the layer under the cursor, or null when the click is on no layer.
  imgView->OnMouseDown = [this](TMouseButton button, TShiftState shift, int x, int y, TCustomLayer* layer) {
    imgViewMouseDown(button, shift, x, y, layer);
  };
  // The wheel towards the user zooms in, away from the user zooms out.
  imgView->OnMouseWheelDown = [this](TShiftState, QPoint) { ZoomIn(); };
  imgView->OnMouseWheelUp = [this](TShiftState, QPoint) { ZoomOut(); };
  // The view calls this for each paint stage; only the background stage is used here.
  imgView->OnPaintStage = [this](TBitmap32& buffer, uint32_t stage) { imgViewPaintStage(buffer, stage); };
}

// Order matters: the combos get their defaults quietly, then saved settings overwrite them, the
// fill options are set to match, and only then is a folder listed.
void TMainForm::FormCreate() {
  setWindowTitle(Title());
  {
    // Blocked so that setting the defaults does not run cbxPageModeChange, which could open the
    // size dialog or lay the page out before any settings are loaded.
    const QSignalBlocker a(cbxPageMode), b(cbxPageSizeMode);
    cbxPageMode->setCurrentIndex(0);
    cbxPageSizeMode->setCurrentIndex(4);
  }
  LoadSettings();
  // Enables the fill radios and shows the grid panel to match the loaded shape. The page's own
  // fill starts as fmAsLaidOut, and btnAddImageClick applies the checked style when photos are
  // added to a grid page.
  SetFillModeOptions(FPage->Settings.PageMode, FPage->Settings.SizeMode, fmAsLaidOut);
  // Starts in the user's pictures folder; the folder tree's change signal fills the thumbnail
  // list.
  SelectFolder(PicturesFolder());
}

// The settings are applied to the page first, because ShowPageShape and ShowBackColor read their
// values back from FPage.
void TMainForm::LoadSettings() {
  const TAttachSettings s = LoadAttachSettings(AttachSettingsPath());
  ApplyAttachSettings(s, *FPage);
  ShowPageShape();
  ShowBackColor();
  // The blockers last until the method returns, so filling in the boxes runs no layout handler.
  const QSignalBlocker b4(sedtRound), b5(sedtMarginL), b6(sedtMarginT), b7(sedtMarginR), b8(sedtMarginB),
      b9(sedtMarginC);
  sedtRound->setValue(s.Round);
  sedtMarginL->setValue(s.MarginL);
  sedtMarginT->setValue(s.MarginT);
  sedtMarginR->setValue(s.MarginR);
  sedtMarginB->setValue(s.MarginB);
  sedtMarginC->setValue(s.MarginC);
}

// Returns false when the file cannot be written; closeEvent warns about that and closes anyway.
bool TMainForm::SaveSettings() { return SaveAttachSettings(AttachSettingsPath(), AttachSettingsOf(*FPage)); }

void TMainForm::ShowPageShape() {
  const TPageSettings& s = FPage->Settings;
  // Blocked because these combos are being set to show the page, not to change it.
  const QSignalBlocker a(cbxPageMode), b(cbxPageSizeMode), c(cbxBlockCount);
  cbxPageMode->setCurrentIndex(IndexOfPageMode(s.PageMode));
  cbxPageSizeMode->setCurrentIndex(IndexOfSizeMode(s.SizeMode));
  // findText returns -1 when Columns is not between 1 and 30 (0, for example), and max then
  // selects the first entry, "1".
  cbxBlockCount->setCurrentIndex(std::max(0, cbxBlockCount->findText(QString::number(s.Columns))));
}

void TMainForm::ShowBackColor() {
  QPalette palette = shpBGColor->palette();
  palette.setColor(QPalette::Window, ToQColor(FPage->BackColor));
  shpBGColor->setPalette(palette);
}

// Returns the id of the button pressed, which callers compare with idYes.
int TMainForm::Message(const QString& text, TMsgButtons buttons, TMsgIcon icon) {
  return ShowMessage(this, Title(), text, buttons, icon);
}

// Asks for confirmation only when the page holds photos, and keeps the window open for any answer
// other than Yes. Settings are saved on every close that goes ahead; a save failure only warns.
void TMainForm::closeEvent(QCloseEvent* event) {
  if (!FPage->Empty() &&
      Message(QStringLiteral("프로그램을 종료하시겠습니까?"), TMsgButtons::YesNo, TMsgIcon::Question) != idYes) {
    event->ignore();
    return;
  }
  if (!SaveSettings())
    Message(QStringLiteral("설정 파일을 저장하지 못했습니다.\n") + AttachSettingsPath(), TMsgButtons::OK,
            TMsgIcon::Warning);
  event->accept();
}

// Delete deletes the photo selected on the page; every other key goes to the base class.
void TMainForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete) {
    DeleteSelected();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Returns true for presses on the swatch and the mail line, which swallows the press. The view's
// resize is passed on after the overlays are placed.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == imgView && event->type() == QEvent::Resize) FormResize();
  if (event->type() == QEvent::MouseButtonPress) {
    if (watched == shpBGColor) {
      btnSelectBGColorClick();
      return true;
    }
    if (watched == edtMakeInfo) {
      edtMakeInfoClick();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TMainForm::FormResize() {
  CenterOverlays();
  imgView->update();
}

// Centres both overlays in the view, clamped at 0. For example, a 260 px panel in a 200 px wide
// view would go to x = -30 and is held at 0.
void TMainForm::CenterOverlays() {
  for (QWidget* panel : {static_cast<QWidget*>(pnlInfo), static_cast<QWidget*>(pnlProgressBack)})
    panel->move(std::max(0, (imgView->width() - panel->width()) / 2), std::max(0, (imgView->height() - panel->height()) / 2));
}

// ---- folders and thumbnails

void TMainForm::SelectFolder(const QString& folder) {
  ShellTreeView->SelectFolder(folder);  // fills the thumbnails through ShellTreeViewChange
}

// A new folder has other files, so the old picking order no longer applies.
void TMainForm::ShellTreeViewChange(const QString& path) {
  FSelectionOrder.clear();
  ListPhotos(path, {});
}

// path is taken by value because ListSavedPage passes FShownFolder, which is cleared below before
// path is read again.
void TMainForm::ListPhotos(QString path, const QHash<QString, QIcon>& kept) {
  // Stopped first so that no Loaded result for the old files reaches the rows being cleared.
  FThumbLoader->Stop();
  FThumbFiles.clear();
  FThumbRows.clear();
  FShownFolder.clear();
  ImageEnMView->clear();
  // A missing or non-folder path leaves the list empty and FShownFolder empty; ListSavedPage
  // treats an empty FShownFolder as no listed folder.
  if (path.isEmpty() || !QFileInfo(path).isDir()) return;
  FShownFolder = path;
  const QString folder = AddBackslash(path);
  const QStringList files =
      ListFolder(folder, ExtensionMasks(ReadablePictureExtensions()), QDir::Files | QDir::Readable);
  // Each item starts with a blank picture of the thumbnail's size: the list lays items
  // out by what they hold when added, and an item of text alone would keep a text-high
  // place (a click on its picture, drawn in later, would hit nothing).
  const QIcon blank = BlankThumbnail();
  for (const QString& file : files) {
    // A kept icon is reused, and only files without one are queued. FThumbFiles and FThumbRows run
    // in parallel: for files a, b and c with b kept, FThumbFiles is [a, c] and FThumbRows is [0,
    // 2].
    const QIcon read = kept.value(file);
    if (read.isNull()) {
      FThumbFiles << file;
      FThumbRows << ImageEnMView->count();
    }
    auto* item = new QListWidgetItem(read.isNull() ? blank : read, QFileInfo(file).fileName(), ImageEnMView);
    item->setData(Qt::UserRole, file);
    item->setData(kThumbnailRead, !read.isNull());
    item->setToolTip(file);
  }
  // The thumbnails are read on the loader's thread and drawn in as they come, so a folder
  // of large camera photos never holds the window up.
  if (!FThumbFiles.isEmpty()) FThumbLoader->Start(FThumbFiles);
}

// Acts only when the page was saved into the folder being listed. Canonical paths are compared, so
// two spellings of the same folder match.
void TMainForm::ListSavedPage(const QString& file) {
  const QFileInfo saved(file);
  if (FShownFolder.isEmpty() || QFileInfo(FShownFolder).canonicalFilePath() != saved.absoluteDir().canonicalPath())
    return;
  // The list is made again from the folder: the thumbnails read so far are kept but the
  // one of a photo the page was saved over, and so are the photos picked and where the
  // list stood.
  QHash<QString, QIcon> kept;
  for (int row = 0; row < ImageEnMView->count(); ++row) {
    const QListWidgetItem* item = ImageEnMView->item(row);
    const QString listed = item->data(Qt::UserRole).toString();
    // The saved file's name is skipped because the page may have overwritten a listed photo, whose
    // old thumbnail would then be wrong.
    if (item->data(kThumbnailRead).toBool() && QFileInfo(listed).fileName() != saved.fileName())
      kept.insert(listed, item->icon());
  }
  // Copied before rebuilding, because selecting rows again goes through
  // ImageEnMViewSelectionChanged, which rewrites FSelectionOrder in list order.
  const QStringList picked = FSelectionOrder;
  const int scrolled = ImageEnMView->verticalScrollBar()->value();
  ListPhotos(FShownFolder, kept);
  QSet<QString> pickedAgain(picked.begin(), picked.end());
  for (int row = 0; row < ImageEnMView->count(); ++row) {
    QListWidgetItem* item = ImageEnMView->item(row);
    if (pickedAgain.contains(item->data(Qt::UserRole).toString())) item->setSelected(true);
  }
  // Picked again in list order: the order they were first picked in is put back.
  pickedAgain.clear();
  for (const QListWidgetItem* item : ImageEnMView->selectedItems()) pickedAgain.insert(item->data(Qt::UserRole).toString());
  FSelectionOrder.clear();
  // Picked files that are no longer listed drop out, and the rest keep their original order.
  for (const QString& f : picked)
    if (pickedAgain.contains(f)) FSelectionOrder << f;
  // Lays the items out now so the scroll bar has its full range before the old position is
  // restored.
  ImageEnMView->doItemsLayout();
  ImageEnMView->verticalScrollBar()->setValue(scrolled);
}

void TMainForm::ThumbnailLoaded(int index, const QImage& thumbnail) {
  // value(index, -1) gives -1 for an index outside FThumbRows, and item(-1) is null, so a late or
  // stray result is ignored.
  QListWidgetItem* item = ImageEnMView->item(FThumbRows.value(index, -1));
  // A photo that cannot be read keeps its blank picture, and so its place.
  if (!item || thumbnail.isNull()) return;
  item->setIcon(FramedThumbnail(thumbnail));
  item->setData(kThumbnailRead, true);
}

void TMainForm::ImageEnMViewSelectionChanged() {
  // Keeps the order in which the user picked the thumbnails (a range picked at once comes
  // in list order); the list itself only knows its own order.
  QSet<QString> selected;
  for (const QListWidgetItem* item : ImageEnMView->selectedItems()) selected.insert(item->data(Qt::UserRole).toString());
  // Drops every file that is no longer selected, keeping the order of the rest.
  FSelectionOrder.erase(std::remove_if(FSelectionOrder.begin(), FSelectionOrder.end(),
                                       [&](const QString& f) { return !selected.contains(f); }),
                        FSelectionOrder.end());
  // Leaves in selected only the newly picked files.
  for (const QString& file : std::as_const(FSelectionOrder)) selected.remove(file);
  // Appends new picks in row order and stops once all are placed. For example, with the order [c],
  // Ctrl-clicking a makes the selection {a, c}, and the order becomes [c, a].
  for (int row = 0; row < ImageEnMView->count() && !selected.isEmpty(); ++row) {
    const QString file = ImageEnMView->item(row)->data(Qt::UserRole).toString();
    if (selected.remove(file)) FSelectionOrder << file;
  }
}

void TMainForm::imgShowHideClick() {
  // Tag 0 means shown, so a click hides the panel, stores 1 and points the arrow right.
  const bool shown = imgShowHide->property("Tag").toInt() == 0;
  pnlLeft->setVisible(!shown);
  imgShowHide->setProperty("Tag", shown ? 1 : 0);
  imgShowHide->setArrowType(shown ? Qt::RightArrow : Qt::LeftArrow);
}

// ---- adding photos

TMainForm::TBusyWindow::TBusyWindow(TMainForm* form, QWidget* panel) : FForm(form), FPanel(panel) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FForm->setEnabled(false);
  if (FPanel) {
    FPanel->show();
    FPanel->raise();
  }
}

// Restoring the cursor here balances the single setOverrideCursor call in the constructor.
TMainForm::TBusyWindow::~TBusyWindow() {
  if (FPanel) FPanel->hide();
  FForm->setEnabled(true);
  QApplication::restoreOverrideCursor();
}

// Photos go onto the page in the order they were picked. Files that no longer exist on disk are
// dropped without a message.
void TMainForm::btnAddImageClick() {
  ShowInfoPanel(false);
  QStringList files;
  for (const QString& file : FSelectionOrder)
    if (QFileInfo(file).isFile()) files << file;
  // With nothing to add, the help overlay comes back only if the page is still empty.
  if (files.isEmpty()) {
    ShowInfoPanel(FPage->Empty());
    return;
  }
  QStringList skipped, damaged, added;
  // New photos take indices from before onward, which is how PlaceAddedPhotos removes them again.
  const int before = FPage->Count();
  {
    const TBusyWindow busy(this, pnlProgressBack);
    const TPageSettings& settings = FPage->Settings;
    // A grid page with a base size uses the checked radio; every other page uses fmAsLaidOut.
    FPage->SetFillMode(settings.PageMode == pmGrid && settings.SizeMode != smOwnSize ? CheckedFillStyle()
                                                                                     : fmAsLaidOut);
    for (int i = 0; i < files.size(); ++i) {
      // Shows the one-based position, so the third of five files shows "3/5".
      ShowProgress(int(files.size()), i + 1);
      QString error;
      TImageLayer* layer = nullptr;
      try {
        // Null means the photo was not added. A layer with error text means the photo was only
        // partly read.
        layer = FPage->AddPhoto(files[i], &error);
      } catch (const std::bad_alloc&) {  // outside the photo's own reading: a shortage all the same
        error = PhotoMemoryMessage();
      }
      if (!layer) {
        skipped << QFileInfo(files[i]).fileName() + " : " + error;
        continue;
      }
      added << QFileInfo(files[i]).fileName();
      if (!error.isEmpty()) damaged << QFileInfo(files[i]).fileName();
    }
  }
  // Resets the gauge after the busy window has hidden the panel.
  ShowProgress(0, 0);
  if (!skipped.isEmpty())
    Message(QStringLiteral("다음 사진은 읽을 수 없어 넣지 않았습니다.\n\n") + skipped.join('\n'), TMsgButtons::OK,
            TMsgIcon::Warning);
  if (!damaged.isEmpty())
    Message(PartlyReadPhotosText(damaged), TMsgButtons::OK, TMsgIcon::Warning);
  // Lays the page out only if at least one photo was added.
  if (FPage->Count() > before) PlaceAddedPhotos(before, added);
  ShowInfoPanel(FPage->Empty());
}

// added is taken by value because entries are taken off its end. For example, with a, b and c
// added and memory enough for two, c is removed, left becomes [c], the next layout succeeds, and c
// is named in the message.
void TMainForm::PlaceAddedPhotos(int before, QStringList added) {
  // A page refused for its size takes back every photo added for it. One with no memory
  // to lay them all out leaves out the last added, one at a time, until the rest fit:
  // those placed stay, and those left out are named.
  QStringList left;
  while (FPage->Count() > before) {
    // Checked on every pass. A page that is too large loses all the photos added for it, not only
    // the last one.
    if (!CheckPageSize()) {
      Message(PageTooLargeMessage(), TMsgButtons::OK, TMsgIcon::Information);
      FPage->RemovePhotosFrom(before);
      return;
    }
    QString failure;
    if (LayoutPage(true, &failure)) break;
    // Any failure other than a memory shortage removes every new photo and reports the error.
    if (failure != PhotoMemoryMessage()) {
      Message(failure, TMsgButtons::OK, TMsgIcon::Error);
      FPage->RemovePhotosFrom(before);
      return;
    }
    FPage->RemovePhotosFrom(FPage->Count() - 1);
    if (!added.isEmpty()) left.prepend(added.takeLast());
  }
  if (!left.isEmpty())
    Message(QStringLiteral("메모리가 부족하여 다음 사진은 페이지에 넣지 못했습니다.\n\n") + left.join('\n'),
            TMsgButtons::OK, TMsgIcon::Warning);
}

// ---- page settings

TFitMode TMainForm::CheckedFillStyle() const {
  if (rboxStretch->isChecked()) return fmStretch;
  if (rboxPaperFull->isChecked()) return fmPaperFull;
  if (rboxImageFull->isChecked()) return fmImageFull;
  return fmAsLaidOut;
}

// A grid page at its own size always uses fmAsLaidOut. The radios are enabled only for a grid page
// with a base size, and the grid panel is shown only for grid pages.
void TMainForm::SetFillModeOptions(TPageMode pageMode, TSizeMode sizeMode, TFitMode fillStyle) {
  const bool gridWithBase = pageMode == pmGrid && sizeMode != smOwnSize;
  FPage->SetFillMode(pageMode == pmGrid && sizeMode == smOwnSize ? fmAsLaidOut : fillStyle);
  for (QRadioButton* radio : {rboxStretch, rboxPaperFull, rboxImageFull}) radio->setEnabled(gridWithBase);
  pnlBlockSetup->setVisible(pageMode == pmGrid);
}

// The settings and the fill mode are copied first so that a cancelled dialog or a failed layout
// can put them back.
void TMainForm::cbxPageModeChange() {
  TPageSettings& settings = FPage->Settings;
  const TPageSettings before = settings;
  const TFitMode oldFill = FPage->FillMode;
  QString hint;
  TFitMode fillStyle = fmAsLaidOut;
  const TPageMode pageMode = PageModeFromIndex(cbxPageMode->currentIndex());
  switch (pageMode) {
    case pmHorizontal: hint = QStringLiteral("세로 Pixel 을 기준으로 합니다."); break;
    case pmVertical: hint = QStringLiteral("가로 Pixel 을 기준으로 합니다."); break;
    // The grid shape, the only one that uses the fill radios.
    default:
      hint = QStringLiteral("가로와 세로 Pixel 을 기준으로 합니다.");
      fillStyle = CheckedFillStyle();
      break;
  }
  const TSizeMode sizeMode = SizeModeFromIndex(cbxPageSizeMode->currentIndex());
  // Applied before the dialog so that the controls already reflect the new choice while it is
  // open.
  SetFillModeOptions(pageMode, sizeMode, fillStyle);

  if (sizeMode == smStandard) {
    // The dialog opens pre-filled with the current base width and height.
    TNewSizeForm dialog(this, pageMode, hint, settings.StandardWidth, settings.StandardHeight);
    if (Dialogs().ExecDialog(&dialog) != QDialog::Accepted) {
      // Cancel leaves everything as it was: the drop-downs show the page's shape, base
      // and grid again, which never changed.
      ShowPageShape();
      // Restores the page's previous fill mode along with the radio state.
      SetFillModeOptions(settings.PageMode, settings.SizeMode, oldFill);
      return;
    }
    settings.StandardWidth = dialog.ChosenWidth();
    settings.StandardHeight = dialog.ChosenHeight();
  }
  settings.PageMode = pageMode;
  settings.SizeMode = sizeMode;
  bool number = false;
  // A text that is not a number gives 0 columns.
  const int columns = cbxBlockCount->currentText().toInt(&number);
  settings.Columns = number ? columns : 0;
  if (!CheckPageSize()) {
    Message(PageTooLargeMessage(), TMsgButtons::OK, TMsgIcon::Information);
    return;
  }
  // render is true, so the progress panel is shown during this layout.
  if (LayoutPage(true)) return;
  // A page that could not be laid out again (no memory) keeps its shape and its photos
  // their fill, and the controls show them.
  settings = before;
  SetFillModeOptions(before.PageMode, before.SizeMode, oldFill);
  ShowPageShape();
}

void TMainForm::rboxPrintStyleChangeClick() {
  const TFitMode before = FPage->FillMode;
  SetFillModeOptions(FPage->Settings.PageMode, FPage->Settings.SizeMode, CheckedFillStyle());
  if (LayoutPage(true)) return;
  // Not laid out again (no memory): the photos keep their fill, and the boxes show it.
  SetFillModeOptions(FPage->Settings.PageMode, FPage->Settings.SizeMode, before);
  // Re-checks the radio of the previous fill mode. If that mode was fmAsLaidOut, no radio matches
  // and the checks stay as they are.
  for (auto [radio, mode] : {std::pair{rboxStretch, fmStretch}, {rboxPaperFull, fmPaperFull}, {rboxImageFull, fmImageFull}})
    if (mode == before) radio->setChecked(true);
}

void TMainForm::sedtMarginChange() {
  TPageSettings& s = FPage->Settings;
  const TPageSettings before = s;
  s.MarginL = sedtMarginL->value();
  s.MarginT = sedtMarginT->value();
  s.MarginR = sedtMarginR->value();
  s.MarginB = sedtMarginB->value();
  s.Spacing = sedtMarginC->value();
  if (!CheckPageSize()) {
    Message(PageTooLargeMessage(), TMsgButtons::OK, TMsgIcon::Information);
    return;
  }
  // render is false, so this layout runs without the progress panel.
  if (LayoutPage(false)) return;
  // A page that could not be laid out again (no memory) keeps its margins, and the boxes
  // show them.
  s = before;
  const QSignalBlocker b1(sedtMarginL), b2(sedtMarginT), b3(sedtMarginR), b4(sedtMarginB), b5(sedtMarginC);
  sedtMarginL->setValue(s.MarginL);
  sedtMarginT->setValue(s.MarginT);
  sedtMarginR->setValue(s.MarginR);
  sedtMarginB->setValue(s.MarginB);
  sedtMarginC->setValue(s.Spacing);
}

void TMainForm::sedtRoundChange() {
  QString error;
  // On failure the page keeps its old rounding in FPage->Round, and the box is set back to that
  // value.
  if (!FPage->SetRound(sedtRound->value(), &error)) {
    // The box shows the rounding the photos keep.
    const QSignalBlocker quiet(sedtRound);
    sedtRound->setValue(FPage->Round);
    Message(error, TMsgButtons::OK, TMsgIcon::Error);
  }
  imgView->update();
}

void TMainForm::btnSelectBGColorClick() {
  TColor color = FPage->BackColor;
  // ChooseColor returns false on cancel, and nothing changes.
  if (!ChooseColor(this, color)) return;
  QString error;
  const bool drawn = FPage->SetBackColor(color, &error);
  // The swatch is redrawn from FPage->BackColor even when drawing failed, so it shows whatever
  // colour the page now holds.
  ShowBackColor();
  if (!drawn) Message(error, TMsgButtons::OK, TMsgIcon::Error);
  imgView->update();
}

// ---- layout

bool TMainForm::CheckPageSize() {
  FPage->SelectPhoto(nullptr);
  if (FPage->Count() > 1) ShowInfoPanel(false);
  return FPage->CheckPageSize();
}

// An empty page counts as laid out and nothing is done. When failure is given, the caller reports
// the error; otherwise a message box shows it here.
bool TMainForm::LayoutPage(bool render, QString* failure) {
  FPage->SelectPhoto(nullptr);
  if (FPage->Count() > 1) ShowInfoPanel(false);
  if (FPage->Empty()) return true;
  // Centred first so that the progress panel appears in the middle of the view.
  if (render) CenterOverlays();
  QString error;
  bool ok = false;
  {
    const TBusyWindow busy(this, render ? pnlProgressBack : nullptr);
    ok = FPage->LayoutPage(render, [this](int index, int count) { ShowProgress(count, index); }, &error);
  }
  // Runs after the busy window closes: resets the gauge, updates the size label and tells the view
  // the page has changed.
  ShowProgress(0, 0);
  ShowPageSize();
  imgView->Changed();
  if (!ok && failure) *failure = error;
  else if (!ok) Message(error, TMsgButtons::OK, TMsgIcon::Error);
  return ok;
}

// Shows the too-large message itself and returns false in that case; otherwise it returns the
// layout's result.
bool TMainForm::CheckAndLayoutPage(bool render) {
  if (!CheckPageSize()) {
    Message(PageTooLargeMessage(), TMsgButtons::OK, TMsgIcon::Information);
    return false;
  }
  return LayoutPage(render);
}

void TMainForm::ShowProgress(int count, int index) {
  // max(count, 1) keeps the range from becoming 0..0, the busy mode. For example, ShowProgress(0,
  // 0) gives the range 0..1 with value 0.
  Gauge->setRange(0, std::max(count, 1));
  Gauge->setValue(std::clamp(index, 0, std::max(count, 1)));
  lblInfo->setText(QString::number(index) + "/" + QString::number(count));
  // repaint draws immediately, whereas update would wait for the event loop, which the running
  // work is holding up.
  if (pnlProgressBack->isVisible()) {
    lblInfo->repaint();
    Gauge->repaint();
  }
}

void TMainForm::ShowPageSize() {
  // Shows the canvas size in pixels as width x height, "0x0" for an empty canvas.
  lblSizeInfo->setText(QString::number(FPage->Canvas().Width()) + "x" + QString::number(FPage->Canvas().Height()));
}

void TMainForm::ShowInfoPanel(bool show) {
  // The overlay is centred and raised before it is shown.
  if (show) {
    CenterOverlays();
    pnlInfo->raise();
  }
  pnlInfo->setVisible(show);
}

// ---- the view

void TMainForm::imgViewMouseDown(TMouseButton, TShiftState, int, int, TCustomLayer* layer) {
  imgView->setFocus();
  if (!layer) FPage->SelectPhoto(nullptr);
}

void TMainForm::imgViewPaintStage(TBitmap32& buffer, uint32_t stage) {
  // Paints a checkerboard behind the page at the background stage only.
  if (stage == PST_BACKGROUND) PaintCheckerboard(buffer);
}

// ---- deleting and clearing

void TMainForm::N1Click() { DeleteSelected(); }

// Needs a selected photo and a Yes answer. Deleting the last photo clears the page; otherwise the
// rest are laid out again without the progress panel.
void TMainForm::DeleteSelected() {
  TImageLayer* layer = FPage->Selected();
  if (!layer || FPage->Empty()) return;
  if (Message(QStringLiteral("선택한 사진을 삭제 하시겠습니까?"), TMsgButtons::YesNo, TMsgIcon::Question) != idYes)
    return;
  FPage->DeletePhoto(layer);
  if (FPage->Empty()) {
    // Nothing left to lay out: the page goes back to its empty state.
    ClearAll();
    ShowInfoPanel(true);
    return;
  }
  CheckAndLayoutPage(false);
}

void TMainForm::btnClearClick() {
  // An empty page has nothing to clear and asks nothing.
  if (FPage->Empty()) return;
  if (Message(QStringLiteral("사진넣기한 데이터들을 전부 삭제하시겠습니까?"), TMsgButtons::YesNo,
              TMsgIcon::Question) != idYes)
    return;
  ClearAll();
  ShowInfoPanel(FPage->Canvas().Empty());
}

// The size label and the view are refreshed after the page empties.
void TMainForm::ClearAll() {
  FPage->ClearAll();
  ShowPageSize();
  imgView->Changed();
  imgView->update();
}

// ---- saving and the placeholders

void TMainForm::btnSaveClick() {
  if (FPage->Empty() || FPage->Canvas().Empty()) {
    Message(QStringLiteral("저장할 사진이 없습니다."), TMsgButtons::OK, TMsgIcon::Information);
    return;
  }
  // Deselected before saving, which leaves no selection on the page while it is written.
  FPage->SelectPhoto(nullptr);
  QString file = Dialogs().SaveFile(this, Title(), GetWorkFolder(), QStringLiteral("Jpg Files (*.jpg *.JPG)"));
  if (file.isEmpty()) return;
  // A name of spaces alone (" .jpg" on the disk) is no name: the file is hard to see in
  // a folder and to open again.
  const QString name = QFileInfo(file).fileName();
  // For example, "  .jpg" loses ".jpg" and then trims to nothing, so it is refused, while
  // "photo.JPG" passes because LowerExt gives ".jpg".
  if ((LowerExt(name) == ".jpg" ? name.chopped(4) : name).trimmed().isEmpty()) {
    Message(QStringLiteral("저장할 파일 이름을 입력해 주십시오."), TMsgButtons::OK, TMsgIcon::Warning);
    return;
  }
  // Any other ending gets .jpg appended, so "page.png" becomes "page.png.jpg".
  if (LowerExt(file) != ".jpg") file += ".jpg";
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QString error;
  const bool saved = FPage->SavePage(file, &error);
  QApplication::restoreOverrideCursor();
  if (saved) {
    // Relists the folder if the page was saved into the one on show.
    ListSavedPage(file);
    Message(QStringLiteral("저장되었습니다.\n저장위치 : ") + file, TMsgButtons::OK, TMsgIcon::Information);
  } else {
    Message(QStringLiteral("저장하지 못했습니다.\n저장위치 : ") + file + "\n" + error, TMsgButtons::OK,
            TMsgIcon::Error);
  }
}

// A placeholder that only shows a message.
void TMainForm::btnMailClick() {
  Message(QStringLiteral("준비중입니다."), TMsgButtons::OK, TMsgIcon::Information);
}

// A placeholder that only shows a message.
void TMainForm::btnSaveToWebClick() {
  Message(QStringLiteral("업체를 모집중입니다."), TMsgButtons::OK, TMsgIcon::Information);
}

// Opens a mail to the contact address, with the window title as the caption.
void TMainForm::edtMakeInfoClick() { OpenMailTo(this, Title(), kContactAddress); }

// ---- zoom

void TMainForm::ZoomIn() {
  // Zooms in by 10% per step while the scale is below 5, so 4.9 can still step once, to 5.39.
  if (imgView->Scale() < 5) imgView->SetScale(imgView->Scale() * 1.1);
}

void TMainForm::ZoomOut() {
  // Zooms out by 10% per step while the scale is above 0.1, so 0.105 can still step once, to about
  // 0.095.
  if (imgView->Scale() > 0.1) imgView->SetScale(imgView->Scale() / 1.1);
}

void TMainForm::ZoomFit() {
  const TBitmap32& page = FPage->Canvas();
  if (page.Empty()) return;
  const TRect view = imgView->GetViewportRect();
  // Leaves 50 px of room and uses the tighter axis. For example, an 850x650 viewport and a
  // 1600x1200 page give min(800/1600, 600/1200) = 0.5.
  const double scale = std::min(double(view.Width() - 50) / page.Width(), double(view.Height() - 50) / page.Height());
  // A viewport 50 px or smaller gives a scale of 0 or less, and the scale is left unchanged.
  if (scale > 0) imgView->SetScale(scale);
}

void TMainForm::btnZoominClick() { ZoomIn(); }
void TMainForm::btnZoomoutClick() { ZoomOut(); }
// Shows the page at 1:1.
void TMainForm::btnZoomActualClick() { imgView->SetScale(1); }
void TMainForm::btnZoomFitClick() { ZoomFit(); }

}  // namespace zant::attach
