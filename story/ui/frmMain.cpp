/*
 * Builds and runs the story program's main window: a left panel with a folder tree and the photos
 * of the chosen folder, a centre with the editor between a tool bar and the save, preview and
 * print buttons, and a right panel with the page size controls and either the layout list or the
 * frame list. The actions made here are connected to TEditorForm's methods, and the editor's hooks
 * are filled so it can set the size label, have the size choice applied again, get the listed
 * thumbnails and hand over a transferred page. Photos are listed at once, while a TThumbnailLoader
 * reads the missing thumbnails; FThumbFiles and FThumbRows map each loader index to its file and
 * list row, and the gauge counts them. The insert commands read each photo's path from its list
 * item's UserRole data.
 */
#include "story/ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "Dialogs.h"
#include "MailTo.h"
#include "FolderTree.h"
#include "Folders.h"
#include "PictureFile.h"
#include "story/ui/frmContent.h"
#include "story/ui/frmEditor.h"
#include "frmFrame.h"
#include "uFiles.h"
#include "uSaveTypes.h"
#include "uPhotoThumbnail.h"
#include "uThumbnailLoader.h"
#include "WidgetNames.h"

namespace zant::story {

namespace {

// Shared by saving and sending, which both refuse a page that still has an empty photo area.
const QString kIncompleteMessage = QStringLiteral("편집이 완료되지 않았습니다. 포토영역에 사진을 입력 하십시오.");
const QString kNoPhotosMessage = QStringLiteral("넣을 사진이 없습니다. 사진이 있는 폴더를 선택해 주십시오.");
const QString kContactAddress = QStringLiteral("zantphoto@example.com");
// Side in pixels of the list thumbnails, used for the list's icon size, the see-through
// placeholder, the loader's reads and the cache's stored size, so all four agree.
constexpr int kThumbSide = 77;

// The object name lets the style sheets below, which select by "#name", find the panel.
QFrame* MakePanel(QWidget* owner, const char* name) {
  auto* f = new QFrame(owner);
  f->setObjectName(name);
  return f;
}

// Copies the action's text and tooltip once, when made, and triggers the action on click; a later
// change to the action's text does not reach the button.
QPushButton* ActionButton(QWidget* owner, const char* name, QAction* action) {
  auto* b = new QPushButton(action->text(), owner);
  b->setObjectName(name);
  b->setToolTip(action->toolTip());
  QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
  return b;
}

// A flat glyph button; the constructor connects each one to its action later.
QToolButton* ImageButton(QWidget* owner, const char* name, const QString& text, const QString& hint) {
  auto* b = new QToolButton(owner);
  b->setObjectName(name);
  b->setText(text);
  b->setToolTip(hint);
  b->setAutoRaise(true);
  return b;
}

// A photo's thumbnail, never larger than the photo itself; one that cannot be read gets
// none.
QString ReadListThumbnail(const QString& file, TBitmap32& bitmap) {
  return LoadPhotoThumbnail(file, kThumbSide, kThumbSide, bitmap, false);
}

}  // namespace

// The order matters: actions first, since the buttons copy their text; then the three panels; then
// the wiring; and last the lists are filled and the start size choice applied.
TMainForm::TMainForm(QWidget* parent) : QWidget(parent) {
  setObjectName("MainForm");
  QApplication::setApplicationDisplayName(kStoryTitle);
  setWindowTitle(kStoryTitle);
  resize(908, 642);

  // These actions are made before any button, because ActionButton reads their text and tooltip at
  // once.
  actZoomin = MakeAction(this, "actZoomin", QStringLiteral("확대보기"), QStringLiteral("확대보기"));
  actZoomout = MakeAction(this, "actZoomout", QStringLiteral("축소보기"), QStringLiteral("축소보기"));
  actZoomActual = MakeAction(this, "actZoomActual", QStringLiteral("1:1보기"), QStringLiteral("실제크기 보기"));
  actZoomAuto = MakeAction(this, "actZoomAuto", QStringLiteral("화면맞춤"), QStringLiteral("화면에 맞춤"));
  actRotateLeft90 = MakeAction(this, "actRotateLeft90", QStringLiteral("90도 회전"), QStringLiteral("왼쪽으로 90도 회전"));
  actRotateRight90 =
      MakeAction(this, "actRotateRight90", QStringLiteral("90도 회전"), QStringLiteral("오른쪽으로 90도 회전"));
  actImageFlip = MakeAction(this, "actImageFlip", QStringLiteral("수평대칭"), QStringLiteral("수평으로 대칭"));
  actImageFlop = MakeAction(this, "actImageFlop", QStringLiteral("수직대칭"), QStringLiteral("수직으로 대칭"));
  actSaveToFile = MakeAction(this, "actSaveToFile", QStringLiteral("저장하기"), QStringLiteral("내 컴퓨터에 저장"));
  actSendToWebPrint =
      MakeAction(this, "actSendToWebPrint", QStringLiteral("사진인화"), QStringLiteral("사진인화 사이트로 전송"));
  actPreview = MakeAction(this, "actPreview", QStringLiteral("미리보기"), QStringLiteral("편집 미리보기"));
  actInsertToSelect = MakeAction(this, "actInsertToSelect", QStringLiteral("선택포토영역 넣기"),
                                 QStringLiteral("선택한 포토영역에 사진넣기 합니다. (Alt + 1)"));
  actInsertToSeq = MakeAction(this, "actInsertToSeq", QStringLiteral("순서대로 사진 넣기"),
                              QStringLiteral("사진파일(들)을 순서대로 포토영역에 사진넣기 합니다.  (Alt + 2)"));
  actInsertToRandom = MakeAction(this, "actInsertToRandom", QStringLiteral("랜덤하게 사진 넣기"),
                                 QStringLiteral("사진파일(들)을 랜덤하게 포토영역에 사진넣기 합니다.  (Alt + 3)"));

  // ---- left: folders and photos
  pnlLeftBack = MakePanel(this, "pnlLeftBack");
  pnlLeftBack->setFixedWidth(210);
  auto* leftTitle = new QLabel(QStringLiteral("폴더/사진 리스트"), pnlLeftBack);
  leftTitle->setObjectName("spSkinPanel3");
  ShellTreeView = new TFolderTree(pnlLeftBack);
  ShellTreeView->setObjectName("ShellTreeView");
  // The user's pictures are chosen and in view at start (the tree's focus would else
  // choose its first row); their photos are listed once the window is up (showEvent), so
  // a large folder never holds up its coming up.
  ShellTreeView->SelectFolder(PicturesFolder());
  // Connected only after the start folder is selected, so any FolderChanged that selection raises
  // does not list the folder here; showEvent lists it instead.
  connect(ShellTreeView, &TFolderTree::FolderChanged, this, &TMainForm::ShowFolder);
  pnlLeftMenuBack = MakePanel(pnlLeftBack, "pnlLeftMenuBack");
  pnlLeftMenuBack->setFixedHeight(91);
  btnInsertToSelect = ActionButton(pnlLeftMenuBack, "btnInsertToSelect", actInsertToSelect);
  btnInsertToSeq = ActionButton(pnlLeftMenuBack, "btnInsertToSeq", actInsertToSeq);
  btnInsertToRandom = ActionButton(pnlLeftMenuBack, "btnInsertToRandom", actInsertToRandom);
  auto* leftMenu = new QVBoxLayout(pnlLeftMenuBack);
  leftMenu->setContentsMargins(2, 2, 2, 2);
  for (QPushButton* b : {btnInsertToSelect, btnInsertToSeq, btnInsertToRandom}) leftMenu->addWidget(b);
  enmFileView = new QListWidget(pnlLeftBack);
  enmFileView->setObjectName("enmFileView");
  enmFileView->setViewMode(QListView::IconMode);
  enmFileView->setIconSize(QSize(kThumbSide, kThumbSide));
  enmFileView->setSpacing(10);
  enmFileView->setResizeMode(QListView::Adjust);
  enmFileView->setMovement(QListView::Static);
  enmFileView->setStyleSheet("#enmFileView { background: #EEEEEE; }");
  // Each photo is listed with a see-through picture of the thumbnail's size until its
  // thumbnail comes: the list lays items out by what they hold when added, and one of
  // text alone keeps a text-high place that its thumbnail would overlap.
  QPixmap empty(kThumbSide, kThumbSide);
  empty.fill(Qt::transparent);
  FNoThumbnail = QIcon(empty);
  // The loader runs ReadListThumbnail for each file given to Start and reports each result by its
  // position in that list.
  FThumbLoader = new TThumbnailLoader(ReadListThumbnail, this);
  FThumbLoader->setObjectName("ThumbnailLoader");
  // Only the index and image are used; the index is a position in FThumbFiles, which FThumbRows
  // turns into a list row.
  connect(FThumbLoader, &TThumbnailLoader::Loaded, this,
          [this](int index, const QImage& thumbnail, const QString&) { ThumbnailLoaded(index, thumbnail); });
  // When the loader is done, StopThumbnails clears the index lists and hides the gauge.
  connect(FThumbLoader, &TThumbnailLoader::Finished, this, &TMainForm::StopThumbnails);
  Gauge = new QProgressBar(pnlLeftBack);
  Gauge->setObjectName("Gauge");
  Gauge->setRange(0, 100);
  // Stays hidden until SetProgress is given a value that differs from its maximum.
  Gauge->setVisible(false);
  auto* leftSplit = new QSplitter(Qt::Vertical, pnlLeftBack);
  leftSplit->addWidget(ShellTreeView);
  auto* lower = new QWidget(leftSplit);
  auto* lowerLayout = new QVBoxLayout(lower);
  lowerLayout->setContentsMargins(0, 0, 0, 0);
  lowerLayout->addWidget(pnlLeftMenuBack);
  lowerLayout->addWidget(enmFileView, 1);
  leftSplit->addWidget(lower);
  leftSplit->setSizes({272, 370});
  auto* left = new QVBoxLayout(pnlLeftBack);
  left->setContentsMargins(0, 0, 0, 0);
  left->addWidget(leftTitle);
  left->addWidget(leftSplit, 1);
  left->addWidget(Gauge);

  // ---- centre: tools, page, output buttons
  pnlClientEditBack = MakePanel(this, "pnlClientEditBack");
  pnlClientEditBack->setStyleSheet("#pnlClientEditBack { background: white; }");
  pnlEditMenuBack = MakePanel(pnlClientEditBack, "pnlEditMenuBack");
  pnlEditMenuBack->setFixedHeight(32);
  pnlEditMenu = MakePanel(pnlEditMenuBack, "pnlEditMenu");
  auto* tools = new QHBoxLayout(pnlEditMenu);
  tools->setContentsMargins(0, 0, 0, 0);
  for (QAction* a : {actZoomin, actZoomActual, actZoomout, actZoomAuto}) {
    auto* b = new QToolButton(pnlEditMenu);
    // The button is named after its action without "act", e.g. actZoomin gives btnZoomin.
    b->setObjectName(QStringLiteral("btn") + a->objectName().mid(3));
    b->setDefaultAction(a);
    tools->addWidget(b);
  }
  Image5 = ImageButton(pnlEditMenu, "Image5", QStringLiteral("↶"), QStringLiteral("왼쪽으로 90도 회전"));
  Image6 = ImageButton(pnlEditMenu, "Image6", QStringLiteral("↷"), QStringLiteral("오른쪽으로 90도 회전"));
  Image7 = ImageButton(pnlEditMenu, "Image7", QStringLiteral("⇆"), QStringLiteral("수평대칭"));
  Image8 = ImageButton(pnlEditMenu, "Image8", QStringLiteral("⇅"), QStringLiteral("수직으로 대칭"));
  imgFont = ImageButton(pnlEditMenu, "imgFont", QStringLiteral("T"), QStringLiteral("문자입력"));
  for (QToolButton* b : {Image5, Image6, Image7, Image8, imgFont}) tools->addWidget(b);
  // Both tool panels stay centred in their bars whatever the window's width.
  auto* topBar = new QHBoxLayout(pnlEditMenuBack);
  topBar->setContentsMargins(0, 0, 0, 0);
  topBar->addStretch();
  topBar->addWidget(pnlEditMenu);
  topBar->addStretch();
  pnlEditBottomMenuBack = MakePanel(pnlClientEditBack, "pnlEditBottomMenuBack");
  pnlEditBottomMenuBack->setFixedHeight(36);
  pnlEditBottomMenu = MakePanel(pnlEditBottomMenuBack, "pnlEditBottomMenu");
  auto* bottom = new QHBoxLayout(pnlEditBottomMenu);
  bottom->setContentsMargins(0, 2, 0, 2);
  bottom->addWidget(ActionButton(pnlEditBottomMenu, "btnSaveToFile", actSaveToFile));
  bottom->addWidget(ActionButton(pnlEditBottomMenu, "btnPreview", actPreview));
  bottom->addWidget(ActionButton(pnlEditBottomMenu, "btnSendToWebPrint", actSendToWebPrint));
  auto* bottomBar = new QHBoxLayout(pnlEditBottomMenuBack);
  bottomBar->setContentsMargins(0, 0, 0, 0);
  bottomBar->addStretch();
  bottomBar->addWidget(pnlEditBottomMenu);
  bottomBar->addStretch();
  // Made before the right panel, because the frame and layout lists are given it.
  EditorForm = new TEditorForm(pnlClientEditBack);
  auto* centre = new QVBoxLayout(pnlClientEditBack);
  centre->setContentsMargins(0, 0, 0, 0);
  centre->setSpacing(0);
  centre->addWidget(pnlEditMenuBack);
  centre->addWidget(EditorForm, 1);
  centre->addWidget(pnlEditBottomMenuBack);

  // ---- right: page size and the two lists
  pnlRightBack = MakePanel(this, "pnlRightBack");
  pnlRightBack->setFixedWidth(200);
  pnlContentBack = MakePanel(pnlRightBack, "pnlContentBack");
  auto* sizeTitle = new QLabel(QStringLiteral("레이아웃 크기"), pnlContentBack);
  lblSizeInfo = new QLabel(QStringLiteral("0x0"), pnlContentBack);
  lblSizeInfo->setObjectName("lblSizeInfo");
  auto* resizeTitle = new QLabel(QStringLiteral("레이아웃 크기변경"), pnlContentBack);
  cbxLayoutSize = new QComboBox(pnlContentBack);
  cbxLayoutSize->setObjectName("cbxLayoutSize");
  // Row i matches PagePresets()[i]; row 0 is the free size that the slider rules, as
  // cbxLayoutSizeChange shows.
  for (const TPagePreset& p : PagePresets()) cbxLayoutSize->addItem(QString::fromUtf8(p.Name));
  tbarResize = new QSlider(Qt::Horizontal, pnlContentBack);
  tbarResize->setObjectName("tbarResize");
  // A percentage from 100 to 500, starting at 300, passed to ResizePage when row 0 is chosen.
  tbarResize->setRange(100, 500);
  tbarResize->setValue(300);
  lblContentInfo = new QLabel(QStringLiteral("000 개의 레이아웃 "), pnlContentBack);
  lblContentInfo->setObjectName("lblContentInfo");
  btnLayout = new QPushButton(QStringLiteral("레이아웃"), pnlContentBack);
  btnLayout->setObjectName("btnLayout");
  btnFrame = new QPushButton(QStringLiteral("액자"), pnlContentBack);
  btnFrame->setObjectName("btnFrame");
  edtMakeInfo = new QLineEdit(QStringLiteral("문의: ") + kContactAddress, pnlContentBack);
  edtMakeInfo->setObjectName("edtMakeInfo");
  edtMakeInfo->setReadOnly(true);
  edtMakeInfo->setCursor(Qt::PointingHandCursor);
  edtMakeInfo->setToolTip(QStringLiteral("문의사항은 email로 알려 주세요."));
  // The field is read-only; eventFilter turns a press on it into opening mail.
  edtMakeInfo->installEventFilter(this);
  // Both lists are given the editor, so a press in them acts on its page.
  FrameForm = new TFrameForm(EditorForm, pnlContentBack);
  ContentForm = new TContentForm(EditorForm, pnlContentBack);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnLayout);
  buttons->addWidget(btnFrame);
  auto* right = new QVBoxLayout(pnlContentBack);
  right->setContentsMargins(2, 2, 2, 2);
  for (QWidget* w : std::initializer_list<QWidget*>{sizeTitle, lblSizeInfo, resizeTitle, cbxLayoutSize, tbarResize,
                                                    lblContentInfo})
    right->addWidget(w);
  right->addLayout(buttons);
  right->addWidget(ContentForm, 1);
  right->addWidget(FrameForm, 1);
  right->addWidget(edtMakeInfo);
  auto* rightOuter = new QVBoxLayout(pnlRightBack);
  rightOuter->setContentsMargins(0, 0, 0, 0);
  rightOuter->addWidget(pnlContentBack);

  auto* main = new QHBoxLayout(this);
  main->setContentsMargins(0, 0, 0, 0);
  main->setSpacing(0);
  main->addWidget(pnlLeftBack);
  main->addWidget(pnlClientEditBack, 1);
  main->addWidget(pnlRightBack);

  // ---- wiring
  EditorForm->SetOnSizeInfo([this](const QString& text) { lblSizeInfo->setText(text); });
  // Called by the editor after a layout load, so the new page takes the current size choice.
  EditorForm->SetOnRefreshPageSize([this] { RefreshPageSize(); });
  EditorForm->SetOnThumbnails([this] { return GetThumbnails(); });
  EditorForm->SetOnTransferPage([this] { TransferPage(); });
  ContentForm->SetOnCount([this](int count) {
    lblContentInfo->setText(QString::number(count) + QStringLiteral(" 개의 레이아웃 "));
  });
  connect(actZoomin, &QAction::triggered, EditorForm, &TEditorForm::ZoomIn);
  connect(actZoomout, &QAction::triggered, EditorForm, &TEditorForm::ZoomOut);
  connect(actZoomActual, &QAction::triggered, EditorForm, &TEditorForm::ZoomActual);
  connect(actZoomAuto, &QAction::triggered, EditorForm, &TEditorForm::FitToWindow);
  // RotateSelected only turns clockwise, so a left quarter turn is a turn of 270 degrees.
  connect(actRotateLeft90, &QAction::triggered, EditorForm, [this] { EditorForm->RotateSelected(270); });
  connect(actRotateRight90, &QAction::triggered, EditorForm, [this] { EditorForm->RotateSelected(90); });
  // Flip mirrors left to right, Flop top to bottom.
  connect(actImageFlip, &QAction::triggered, EditorForm, [this] { EditorForm->FlipSelected(true); });
  connect(actImageFlop, &QAction::triggered, EditorForm, [this] { EditorForm->FlipSelected(false); });
  connect(actPreview, &QAction::triggered, EditorForm, &TEditorForm::actPreviewExecute);
  connect(Image5, &QToolButton::clicked, actRotateLeft90, &QAction::trigger);
  connect(Image6, &QToolButton::clicked, actRotateRight90, &QAction::trigger);
  connect(Image7, &QToolButton::clicked, actImageFlip, &QAction::trigger);
  connect(Image8, &QToolButton::clicked, actImageFlop, &QAction::trigger);
  // Fires on press, not on release as the other buttons do.
  connect(imgFont, &QToolButton::pressed, this, [this] { EditorForm->AddTextLayer(); });
  connect(actSaveToFile, &QAction::triggered, this, &TMainForm::actSaveToFileExecute);
  connect(actSendToWebPrint, &QAction::triggered, this, &TMainForm::actSendToWebPrintExecute);
  connect(actInsertToSelect, &QAction::triggered, this, &TMainForm::actInsertToSelectExecute);
  connect(actInsertToSeq, &QAction::triggered, this, &TMainForm::actInsertToSeqExecute);
  connect(actInsertToRandom, &QAction::triggered, this, &TMainForm::actInsertToRandomExecute);
  // 0 shows the layout list; any other value shows the frame list.
  connect(btnLayout, &QPushButton::clicked, this, [this] { ShowLayoutOrFrameList(0); });
  connect(btnFrame, &QPushButton::clicked, this, [this] { ShowLayoutOrFrameList(1); });
  // The first addItem made row 0 current before this connection, so setCurrentIndex(0) below emits
  // no change.
  connect(cbxLayoutSize, &QComboBox::currentIndexChanged, this, &TMainForm::cbxLayoutSizeChange);
  connect(tbarResize, &QSlider::valueChanged, this, &TMainForm::tbarResizeChange);

  FrameForm->FillFrameList();
  ContentForm->FillLayoutList();
  // The layout list is the one in view at start.
  ShowLayoutOrFrameList(0);
  cbxLayoutSize->setCurrentIndex(0);
  // Called by hand because no change signal came for row 0; it shows the slider and leaves the
  // size to the layout load.
  cbxLayoutSizeChange();
}

// The thumbnails still being read would reach a list that is going.
TMainForm::~TMainForm() { FThumbLoader->Stop(); }

void TMainForm::Error(const QString& text) { ShowMessage(this, kStoryTitle, text, TMsgButtons::OK, TMsgIcon::Error); }

// The gauge shows only while value differs from max: SetProgress(2, 1) shows it half full,
// SetProgress(0, 0) hides it. A negative max is taken as 0.
void TMainForm::SetProgress(int max, int value) {
  Gauge->setRange(0, std::max(0, max));
  Gauge->setValue(value);
  // Painted at once rather than by running the event loop, so no click or queued call
  // reaches the window in the middle of a command. A gauge that appears or goes takes
  // or gives back its room in the panel at once as well.
  const bool show = max != value;
  // isVisibleTo asks the panel rather than the screen, so the check also holds before the window
  // is shown.
  if (Gauge->isVisibleTo(pnlLeftBack) != show) {
    Gauge->setVisible(show);
    pnlLeftBack->layout()->activate();
    pnlLeftBack->repaint();
  } else {
    Gauge->repaint();
  }
}

// The paths in list order, from each item's UserRole data; InsertInOrder and InsertAtRandom work
// on this list.
QStringList TMainForm::GetThumbnailFiles() const {
  QStringList files;
  for (int i = 0; i < enmFileView->count(); ++i) files << enmFileView->item(i)->data(Qt::UserRole).toString();
  return files;
}

// Each photo's path with its current icon, which is still the see-through placeholder when its
// thumbnail has not come.
QList<QPair<QString, QIcon>> TMainForm::GetThumbnails() const {
  QList<QPair<QString, QIcon>> out;
  for (int i = 0; i < enmFileView->count(); ++i)
    out.append({enmFileView->item(i)->data(Qt::UserRole).toString(), enmFileView->item(i)->icon()});
  return out;
}

void TMainForm::ShowLayoutOrFrameList(int kind) {
  FrameForm->setVisible(kind != 0);
  ContentForm->setVisible(kind == 0);
}

// Set first, even for a folder that lists nothing, so the deferred start listing in showEvent
// never replaces a folder the user chose before it ran.
void TMainForm::ShowFolder(const QString& folder) {
  FFolderShown = true;
  // Loading for the old folder is stopped before the list is cleared, since its indices name rows
  // of that list.
  StopThumbnails();
  enmFileView->clear();
  // An empty or vanished folder leaves the list empty.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  const QStringList masks = ExtensionMasks(ReadablePictureExtensions());
  // The photos are listed at once, each with the thumbnail kept from before; the others
  // are read on the loader's thread and drawn in as they come, the gauge counting them,
  // so a folder of large camera photos never holds the window up.
  for (const QString& file : ListFolder(folder, masks, QDir::Files | QDir::Hidden)) {
    const QFileInfo info(file);
    QIcon icon;
    // A photo without a cached thumbnail is queued with the row it is about to take: e.g. when the
    // first two are cached and the third is not, it is queued with row 2.
    if (!FThumbs.Find(info.absoluteFilePath(), icon)) {
      FThumbFiles << info.absoluteFilePath();
      FThumbRows << enmFileView->count();
    }
    // A null icon means no cached thumbnail, so the placeholder keeps the item's place.
    auto* item = new QListWidgetItem(icon.isNull() ? FNoThumbnail : icon, info.fileName(), enmFileView);
    item->setData(Qt::UserRole, info.absoluteFilePath());
  }
  // When each thumbnail came from the cache, no loader and no gauge are started.
  if (FThumbFiles.isEmpty()) return;
  SetProgress(int(FThumbFiles.size()), 0);
  FThumbLoader->Start(FThumbFiles);
}

void TMainForm::ThumbnailLoaded(int index, const QImage& thumbnail) {
  // value() gives an empty path for an index outside the list, e.g. a result that comes after
  // StopThumbnails cleared it, which is then dropped.
  const QString file = FThumbFiles.value(index);
  if (file.isEmpty()) return;
  // A photo that cannot be read keeps its empty picture.
  const QIcon icon = FThumbs.Put(file, thumbnail, kThumbSide, kThumbSide);
  QListWidgetItem* item = enmFileView->item(FThumbRows.value(index, -1));
  // The row must still hold the same file, and the icon must have been read, before it replaces
  // the placeholder.
  if (item && item->data(Qt::UserRole).toString() == file && !icon.isNull()) item->setIcon(icon);
  // A result with the last index makes value equal max, e.g. SetProgress(40, 40), which hides the
  // gauge.
  SetProgress(int(FThumbFiles.size()), index + 1);
}

// Called on a folder change, when the loader finishes, and on close; it leaves no index list that
// a late result could use.
void TMainForm::StopThumbnails() {
  FThumbLoader->Stop();
  FThumbFiles.clear();
  FThumbRows.clear();
  SetProgress(0, 0);
}

// Row 0 is the free size: the slider shows and nothing is resized here. Rows from 1 set the
// preset's size; an index past the presets is ignored.
void TMainForm::cbxLayoutSizeChange() {
  const int index = cbxLayoutSize->currentIndex();
  tbarResize->setVisible(index == 0);
  if (index < 1 || index >= int(PagePresets().size())) return;
  EditorForm->Page().SetPresetSize(PagePresets()[size_t(index)].Width, PagePresets()[size_t(index)].Height);
  // The slider's percentage is passed along with fromPreset set.
  EditorForm->ResizePage(true, tbarResize->value());
}

void TMainForm::tbarResizeChange() {
  // The slider acts only while the free size is chosen; under a preset it is hidden.
  if (cbxLayoutSize->currentIndex() == 0) EditorForm->ResizePage(false, tbarResize->value());
}

// Applies the current choice again: a preset through cbxLayoutSizeChange, else the slider's
// percentage.
void TMainForm::RefreshPageSize() {
  if (cbxLayoutSize->currentIndex() != 0)
    cbxLayoutSizeChange();
  else
    EditorForm->ResizePage(false, tbarResize->value());
}

// An empty page is refused first, then one with an area still unfilled; FirstUnfilledPhotoArea
// gives -1 when all are filled.
void TMainForm::actSaveToFileExecute() {
  if (EditorForm->IsPageEmpty()) {
    Error(QStringLiteral("저장할 내용이 없습니다."));
    return;
  }
  if (EditorForm->Page().FirstUnfilledPhotoArea() != -1) {
    Error(kIncompleteMessage);
    return;
  }
  const QString jpegFilter = QStringLiteral("Jpeg Files (*.jpg)");
  QString chosenFilter;
  const QString chosen = Dialogs().SaveFile(this, QStringLiteral("내 컴퓨터에 저장"), DocumentsFolder(),
                                            jpegFilter + QStringLiteral(";;Bmp Files (*.bmp)"), &chosenFilter);
  if (chosen.isEmpty()) return;
  // The filter chosen decides the type, whatever extension was typed.
  const bool bmp = chosenFilter.startsWith(QLatin1String("Bmp"));
  const QFileInfo info(chosen);
  // The typed name keeps its folder and base name with the chosen type's extension: "page2.png"
  // under Jpeg becomes "page2.jpg", and completeBaseName keeps inner dots, so "a.b.png" gives
  // "a.b.jpg".
  const QString target = info.dir().filePath(info.completeBaseName() + (bmp ? ".bmp" : ".jpg"));
  // "page2.bmp" typed with Jpeg chosen is written as a JPEG under another name: the user
  // hears the name first, as the editor asks.
  const TSaveType type = bmp ? TSaveType::Bmp : TSaveType::Jpeg;
  if (NamesAnotherType(chosen, type) &&
      ShowMessage(this, kStoryTitle, AnotherTypeQuestion(type, QFileInfo(target).fileName()), TMsgButtons::OKCancel,
                  TMsgIcon::Question) != idOk)
    return;
  // The dialog asked about the name that was typed; a changed extension may name
  // another file that exists.
  if (target != chosen && QFileInfo::exists(target) &&
      ShowMessage(this, kStoryTitle, QStringLiteral("%1\n파일이 이미 있습니다. 바꾸시겠습니까?").arg(target),
                  TMsgButtons::YesNo, TMsgIcon::Question) != idYes)
    return;
  QString error;
  // On failure the page's error text goes into the message with the file name.
  if (EditorForm->Page().RenderPageToFile(target, bmp ? "bmp" : "jpg", &error))
    ShowMessage(this, kStoryTitle, QStringLiteral("저장되었습니다."), TMsgButtons::OK, TMsgIcon::Information);
  else
    Error(QStringLiteral("저장하지 못했습니다.\n%1\n%2").arg(target, error));
}

// Only a page with every photo area filled gets the notice; otherwise the incomplete message.
void TMainForm::actSendToWebPrintExecute() {
  if (EditorForm->Page().FirstUnfilledPhotoArea() == -1)
    ShowMessage(this, kStoryTitle, QStringLiteral("인화사이트를 모집하는 중입니다."), TMsgButtons::OK,
                TMsgIcon::Information);
  else
    Error(kIncompleteMessage);
}

// All failures go in one message, one per line, rather than one box each.
void TMainForm::ReportInsertFailures(const QStringList& messages) {
  if (!messages.isEmpty()) Error(messages.join('\n'));
}

// Acts only when the current item is also selected; the gauge shows half full during the insert
// and goes afterwards.
void TMainForm::actInsertToSelectExecute() {
  const QListWidgetItem* item = enmFileView->currentItem();
  if (!item || !item->isSelected()) return;
  SetProgress(2, 1);
  const QString file = item->data(Qt::UserRole).toString();
  // A photo deleted since it was listed is skipped without a message.
  if (QFileInfo(file).isFile()) EditorForm->InsertPhotoToSelected(file);
  SetProgress(0, 0);
}

// A command that puts the listed photos in says so when the list is empty.
bool TMainForm::HavePhotosToInsert() {
  if (enmFileView->count() > 0) return true;
  ShowMessage(this, kStoryTitle, kNoPhotosMessage, TMsgButtons::OK, TMsgIcon::Information);
  return false;
}

void TMainForm::actInsertToSeqExecute() {
  if (!HavePhotosToInsert()) return;
  QStringList messages;
  // The page fills its areas from the listed photos in list order, moving the gauge through the
  // callback and collecting a message for each photo it could not put in.
  EditorForm->Page().InsertInOrder(GetThumbnailFiles(), [this](int max, int value) { SetProgress(max, value); },
                                   &messages);
  // The gauge is hidden here whatever value the page last reported.
  SetProgress(0, 0);
  ReportInsertFailures(messages);
}

void TMainForm::actInsertToRandomExecute() {
  if (!HavePhotosToInsert()) return;
  QStringList messages;
  // As the ordered insert, but the page picks the order at random.
  EditorForm->Page().InsertAtRandom(GetThumbnailFiles(), [this](int max, int value) { SetProgress(max, value); },
                                    &messages);
  SetProgress(0, 0);
  ReportInsertFailures(messages);
}

// Only a page with content asks before closing; the loader is stopped before the window accepts
// the close.
void TMainForm::closeEvent(QCloseEvent* event) {
  if (!EditorForm->IsPageEmpty() &&
      ShowMessage(this, kStoryTitle, QStringLiteral("프로그램을 종료하시겠습니까?"), TMsgButtons::YesNo,
                  TMsgIcon::Question) != idYes) {
    event->ignore();
    return;
  }
  StopThumbnails();
  event->accept();
}

void TMainForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // FStarted makes the start listing happen at the first show only, not each time the window is
  // shown again.
  if (FStarted) return;
  FStarted = true;
  // The start folder's photos are listed once the window is up, unless another folder
  // was chosen before that.
  QTimer::singleShot(0, this, [this] {
    if (!FFolderShown) ShowFolder(ShellTreeView->CurrentFolder());
  });
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // The press is consumed, so the read-only field neither takes focus nor places a cursor.
  if (watched == edtMakeInfo && event->type() == QEvent::MouseButtonPress) {
    OpenMailTo(this, kStoryTitle, kContactAddress);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace zant::story
