/*
 * The batch editor's main window: eight job buttons choose one page of a page control whose tabs
 * are hidden, above the file list and the save options. FFileList holds the source and destination
 * names, and RefreshList redraws lvFileList from it row by row, so a row index is also a list
 * index. Destination names are rebuilt through BuildDestNames whenever the photos, the save place,
 * the prefix, the format or the rename rule change. Start builds a TBatchJob from Options(),
 * checks it in CheckPages and hands it to a TModifyThread whose reports come back through FReports
 * to the WM handlers. FThread, FClosing and FReporting together decide when the window may really
 * close, and settings are read at construction and written on an accepted close.
 */
#include "frmBatch.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Dialogs.h"
#include "MemoryShortage.h"
#include "MailTo.h"
#include "PictureFile.h"
#include "frmRawFile.h"
#include "pages/BatchBorderPage.h"
#include "pages/BatchFilterPage.h"
#include "pages/BatchFormatPage.h"
#include "pages/BatchLogoPage.h"
#include "pages/BatchPageParts.h"
#include "pages/BatchRenamePage.h"
#include "pages/BatchResizePage.h"
#include "pages/BatchRotatePage.h"
#include "pages/BatchSignaturePage.h"
#include "uBatchMessages.h"
#include "uBrowseForFolder.h"
#include "uFiles.h"
#include "batch/core/uPhotoListing.h"
#include "Bitmap32.h"
#include "Types.h"
#include "WidgetNames.h"

namespace zant::batch {

namespace {

// Shown in the read-only field at the bottom and used as the mail link when that field is clicked.
const char* const kContact = "zant-support@example.com";

}  // namespace

using pages::CheckIndex;
using pages::Panel;

TBatchForm::TBatchForm(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("BatchForm"));
  setWindowTitle(BatchTitle());
  QApplication::setApplicationDisplayName(QString());
  setFixedSize(729, 615);
  BuildControls();
  // Centres the fixed-size window on the primary screen's free area; on a 1920x1040 area at 0,0 it
  // moves to (595, 212).
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect s = screen->availableGeometry();
    move(s.left() + (s.width() - width()) / 2, s.top() + (s.height() - height()) / 2);
  }
  // FJob must be set before any names are built, since BuildDestNames and DestFormatExt read it;
  // LoadSettings then fills the pages.
  ShowJobPage(TBatchJobKind::Format);
  LoadSettings();
}

// A worker still running here (the window closed, it waits for the worker) is stopped
// after the photo in hand and joined by its own destructor, before the hand-over its
// reports go to is gone.
TBatchForm::~TBatchForm() { delete FThread.data(); }

// ------------------------------------------------------------------ building

// From the top: the job buttons, the job pages, the list beside the save options, the
// gauge and the commands.
void TBatchForm::BuildControls() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(6, 6, 6, 6);
  BuildJobButtons(root);
  pnlHide = Panel(this, "pnlHide");
  // A strip three pixels high between the job buttons and the pages.
  pnlHide->setFixedHeight(3);
  root->addWidget(pnlHide);
  // pctrlBatch only exists once BuildPages has run, so this call must come before it is added to
  // the layout.
  BuildPages();
  root->addWidget(pctrlBatch);
  auto* middle = new QHBoxLayout;
  BuildFileList(middle);
  BuildSaveOptions(middle);
  root->addLayout(middle);
  gbarProgress = Named(new QProgressBar(this), "gbarProgress");
  gbarProgress->setTextVisible(true);
  // Hidden until StartWorker shows it; SetIdle hides it again.
  gbarProgress->hide();
  root->addWidget(gbarProgress);
  BuildCommands(root);
}

void TBatchForm::BuildJobButtons(QBoxLayout* column) {
  static const char* const captions[8] = {"포멧변경", "크기변경", "회전변경", "이름변경",
                                          "서명하기", "로고삽입", "배경합성", "필터적용"};
  static const char* const hints[8] = {
      "이미지 파일(들)의 형식을 변경합니다.", "이미지 파일(들)의 크기를 변경합니다.",
      "이미지 파일(들)을 회전 합니다.", "이미지 파일(들)의 이름을 변경 합니다.",
      "이미지 파일(들)에 선택한 옵션사항을 서명합니다.", "이미지 파일(들)에 선택한 로고를 자동 삽입 합니다.",
      "이미지 파일(들)에 액자, 텍스쳐 또는 보더를 합성합니다.", "이미지 파일(들)에 필터를 적용합니다."};
  auto* menu = new QHBoxLayout;
  // All eight buttons share one slot; btnMenu_0Click tells them apart by the Tag property set
  // below.
  for (int i = 0; i < 8; ++i) {
    btnMenu[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
    btnMenu[i]->setObjectName(QStringLiteral("btnMenu_%1").arg(i));
    btnMenu[i]->setProperty("Tag", i);
    btnMenu[i]->setToolTip(QString::fromUtf8(hints[i]));
    connect(btnMenu[i], &QPushButton::clicked, this, &TBatchForm::btnMenu_0Click);
    menu->addWidget(btnMenu[i]);
  }
  column->addLayout(menu);
}

void TBatchForm::BuildFileList(QBoxLayout* row) {
  pnlFileCount = Named(new QGroupBox(QStringLiteral("파일수량 : 0 개"), this), "pnlFileCount");
  auto* listBox = new QVBoxLayout(pnlFileCount);
  lvFileList = Named(new QTreeWidget(pnlFileCount), "lvFileList");
  lvFileList->setHeaderLabels({QStringLiteral("원본파일"), QStringLiteral("변경(저장)파일")});
  lvFileList->setColumnWidth(0, 150);
  lvFileList->setColumnWidth(1, 215);
  lvFileList->setRootIsDecorated(false);
  // Several rows can be selected at once, so the delete button can remove many photos in one step.
  lvFileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lvFileList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvFileList->setToolTip(QStringLiteral("파일 리스트"));
  listBox->addWidget(lvFileList);
  auto* listButtons = new QHBoxLayout;
  btnOpenFiles = Named(new QPushButton(QStringLiteral("파일선택"), pnlFileCount), "btnOpenFiles");
  btnOpenFiles->setToolTip(QStringLiteral("내컴퓨터에서 이미지 파일(들)을 선택합니다."));
  btnOpenFolder = Named(new QPushButton(QStringLiteral("폴더선택"), pnlFileCount), "btnOpenFolder");
  btnOpenFolder->setToolTip(QStringLiteral("이미지 파일(들)이 들어있는 폴더를 선택 합니다."));
  btnDeleteFiles = Named(new QPushButton(QStringLiteral("삭제"), pnlFileCount), "btnDeleteFiles");
  btnDeleteFiles->setToolTip(QStringLiteral("선택 파일 리스트 비우기"));
  btnDeleteAllFiles = Named(new QPushButton(QStringLiteral("All"), pnlFileCount), "btnDeleteAllFiles");
  btnDeleteAllFiles->setToolTip(QStringLiteral("전체 파일 리스트 비우기"));
  for (QPushButton* b : {btnOpenFiles, btnOpenFolder, btnDeleteFiles, btnDeleteAllFiles}) listButtons->addWidget(b);
  listBox->addLayout(listButtons);
  // The list takes three parts of the row's width and the save options two.
  row->addWidget(pnlFileCount, 3);
  connect(btnOpenFiles, &QPushButton::clicked, this, &TBatchForm::btnOpenFilesClick);
  connect(btnOpenFolder, &QPushButton::clicked, this, &TBatchForm::btnOpenFolderClick);
  connect(btnDeleteFiles, &QPushButton::clicked, this, &TBatchForm::btnDeleteFilesClick);
  connect(btnDeleteAllFiles, &QPushButton::clicked, this, &TBatchForm::btnDeleteAllFilesClick);
}

void TBatchForm::BuildCommands(QBoxLayout* column) {
  auto* bottom = new QHBoxLayout;
  edtMakeInfo = Named(new QLineEdit(QString::fromLatin1(kContact), this), "edtMakeInfo");
  edtMakeInfo->setReadOnly(true);
  edtMakeInfo->setToolTip(QStringLiteral("문의사항은 email로 알려 주세요."));
  // A read-only line edit gives no click signal; eventFilter turns a mouse release on it into
  // edtMakeInfoClick.
  edtMakeInfo->installEventFilter(this);
  btnRAW = Named(new QPushButton(QStringLiteral("RAW 변환"), this), "btnRAW");
  btnRAW->setToolTip(QStringLiteral("디지털 카메라 원본 이미지를 JPG 파일로 일괄 변환 합니다."));
  btnStartWork = Named(new QPushButton(QStringLiteral("변경시작"), this), "btnStartWork");
  btnStartWork->setToolTip(QStringLiteral("선택한 옵션대로 변경작업을 시작합니다."));
  btnCancelWork = Named(new QPushButton(QStringLiteral("취소"), this), "btnCancelWork");
  btnCancelWork->setToolTip(QStringLiteral("변경작업을 취소합니다."));
  // Shown only while a run is going: StartWorker shows it, SetIdle hides it.
  btnCancelWork->hide();
  btnClose = Named(new QPushButton(QStringLiteral("종료"), this), "btnClose");
  btnClose->setToolTip(QStringLiteral("프로그램을 종료 합니다."));
  bottom->addWidget(edtMakeInfo);
  bottom->addWidget(btnRAW);
  bottom->addStretch();
  bottom->addWidget(btnStartWork);
  bottom->addWidget(btnCancelWork);
  bottom->addWidget(btnClose);
  column->addLayout(bottom);
  // The checks read the border and the logos the run will use: without memory for them
  // the run does not start, and the user hears why.
  connect(btnStartWork, &QPushButton::clicked, this, [this] {
    (void)RunWithinMemory(this, BatchTitle(), [this] { btnStartWorkClick(); },
                          QStringLiteral("메모리가 부족하여 작업을 시작하지 못했습니다."));
  });
  connect(btnCancelWork, &QPushButton::clicked, this, &TBatchForm::btnCancelWorkClick);
  connect(btnClose, &QPushButton::clicked, this, &TBatchForm::btnCloseClick);
  connect(btnRAW, &QPushButton::clicked, this, &TBatchForm::btnRAWClick);
}

// One page per job, in the order of the job buttons; the job buttons choose the page.
void TBatchForm::BuildPages() {
  pctrlBatch = Named(new QTabWidget(this), "pctrlBatch");
  // With the tab bar hidden, only the job buttons change the page.
  pctrlBatch->tabBar()->hide();
  FFormatPage = new pages::TFormatPage;
  FResizePage = new pages::TResizePage;
  FRotatePage = new pages::TRotatePage;
  FRenamePage = new pages::TRenamePage;
  FSignaturePage = new pages::TSignaturePage;
  FLogoPage = new pages::TLogoPage;
  FBorderPage = new pages::TBorderPage;
  FFilterPage = new pages::TFilterPage;
  for (QWidget* page : std::initializer_list<QWidget*>{FFormatPage, FResizePage, FRotatePage, FRenamePage,
                                                       FSignaturePage, FLogoPage, FBorderPage, FFilterPage})
    pctrlBatch->addTab(page, QString());
  pctrlBatch->setFixedHeight(190);
  // Choosing a format changes the extension of every destination name, so the list is redrawn at
  // once.
  FFormatPage->SetOnFormatChosen([this] {
    FFileList.SetDestFormat(FFormatPage->FormatExt());
    RefreshList();
  });
  FRenamePage->SetOnRuleEdited([this] { edtFrontEndStrKeyUp(); });
  // The logo page asks for sample photos only when it needs them; LogoSamples puts the current row
  // first.
  FLogoPage->SetSampleSource([this] { return LogoSamples(); });
}

void TBatchForm::BuildSaveOptions(QBoxLayout* row) {
  auto* save = new QVBoxLayout;
  ckboxSavePath_Same = Named(new QRadioButton(QStringLiteral("원본파일과 같은 같은 폴더에 저장 (주의 - 원본파일이 변경됨)"), this),
                             "ckboxSavePath_Same");
  ckboxSavePath_Same->setToolTip(QStringLiteral("주의"));
  ckboxSavePath_Sub = Named(new QRadioButton(QStringLiteral("원본 하위폴더에 저장 (권장)"), this), "ckboxSavePath_Sub");
  ckboxSavePath_Sub->setToolTip(QStringLiteral("권장"));
  // The request to type a name is a placeholder, not a name: left as it stands it would
  // make a folder called "폴더이름을 입력하세요." beside the user's photos.
  edtSavePath_Sub = Named(new QLineEdit(this), "edtSavePath_Sub");
  edtSavePath_Sub->setPlaceholderText(kSubFolderPrompt);
  ckboxSavePath_Target = Named(new QRadioButton(QStringLiteral("지정된 폴더에 저장"), this), "ckboxSavePath_Target");
  edtSavePath_Target = Named(new QLineEdit(this), "edtSavePath_Target");
  edtSavePath_Target->setReadOnly(true);
  btnSavePath_Target = Named(new QPushButton(QStringLiteral("..."), this), "btnSavePath_Target");
  // The button ids are TSavePlace values, so SavePlace() converts checkedId straight back; with no
  // button checked checkedId is -1.
  FSavePlaceGroup = new QButtonGroup(this);
  FSavePlaceGroup->addButton(ckboxSavePath_Same, int(TSavePlace::Beside));
  FSavePlaceGroup->addButton(ckboxSavePath_Sub, int(TSavePlace::SubFolder));
  FSavePlaceGroup->addButton(ckboxSavePath_Target, int(TSavePlace::Target));
  ckboxSaveAddString = Named(new QCheckBox(QStringLiteral("저장할 파일이름 앞에 글 추가"), this), "ckboxSaveAddString");
  edtSaveAddString = Named(new QLineEdit(QStringLiteral("변환_"), this), "edtSaveAddString");
  ckboxSavedDelete = Named(new QCheckBox(QStringLiteral("변환후 원본파일 삭제 (주의)"), this), "ckboxSavedDelete");
  ckboxSavedDelete->setToolTip(QStringLiteral("(주의) 이 옵션을 선택하시면 원본파일이 삭제 됩니다. "));
  cbxQuestionDuplicate = Named(new QComboBox(this), "cbxQuestionDuplicate");
  cbxQuestionDuplicate->addItems({QStringLiteral("물어보기"), QStringLiteral("변환안함"), QStringLiteral("덮어쓰기")});
  sbarQuality = Named(new QSlider(Qt::Horizontal, this), "sbarQuality");
  // The slider and the spin box share the range 1..100 and are kept equal by the two connections
  // below; setValue with an unchanged value emits no valueChanged, so the pair never loops.
  sbarQuality->setRange(1, 100);
  sbarQuality->setValue(100);
  sedtQuality = Named(new QSpinBox(this), "sedtQuality");
  sedtQuality->setRange(1, 100);
  sedtQuality->setValue(100);
  for (QWidget* w : std::initializer_list<QWidget*>{sbarQuality, sedtQuality})
    w->setToolTip(QStringLiteral("(저장시) jpg 파일 포멧만 \"품질\" 옵션을 지원합니다."));
  save->addWidget(ckboxSavePath_Same);
  save->addWidget(ckboxSavePath_Sub);
  save->addWidget(edtSavePath_Sub);
  save->addWidget(ckboxSavePath_Target);
  auto* targetRow = new QHBoxLayout;
  targetRow->addWidget(edtSavePath_Target);
  targetRow->addWidget(btnSavePath_Target);
  save->addLayout(targetRow);
  auto* prefixRow = new QHBoxLayout;
  prefixRow->addWidget(ckboxSaveAddString);
  prefixRow->addWidget(edtSaveAddString);
  save->addLayout(prefixRow);
  save->addWidget(ckboxSavedDelete);
  save->addWidget(cbxQuestionDuplicate);
  auto* qualityRow = new QHBoxLayout;
  qualityRow->addWidget(new QLabel(QStringLiteral("품질"), this));
  qualityRow->addWidget(sbarQuality);
  qualityRow->addWidget(sedtQuality);
  save->addLayout(qualityRow);
  row->addLayout(save, 2);
  // Choosing a place rebuilds the names unless that place's folder field is empty: choosing Target
  // with no folder chosen yet only enables the fields and leaves the names as they are.
  connect(FSavePlaceGroup, &QButtonGroup::idClicked, this, [this](int id) {
    const TSavePlace t = TSavePlace(id);
    const bool rebuild = !((t == TSavePlace::SubFolder && edtSavePath_Sub->text().isEmpty()) ||
                           (t == TSavePlace::Target && edtSavePath_Target->text().isEmpty()));
    SetSavePlace(t, rebuild);
  });
  connect(btnSavePath_Target, &QPushButton::clicked, this, &TBatchForm::btnSavePath_TargetClick);
  connect(ckboxSaveAddString, &QCheckBox::clicked, this, &TBatchForm::ckboxSaveAddStringClick);
  // textEdited fires only for the user's typing, not for setText, so ShowSaveValue fills these
  // fields without rebuilding names.
  connect(edtSaveAddString, &QLineEdit::textEdited, this, [this] { BuildDestNames(SavePlace()); });
  connect(edtSavePath_Sub, &QLineEdit::textEdited, this, [this] {
    if (SavePlace() == TSavePlace::SubFolder) BuildDestNames(TSavePlace::SubFolder);
  });
  connect(sbarQuality, &QSlider::valueChanged, sedtQuality, &QSpinBox::setValue);
  connect(sedtQuality, &QSpinBox::valueChanged, sbarQuality, &QSlider::setValue);
}

// ------------------------------------------------------------------ messages

void TBatchForm::Info(const QString& text) {
  Dialogs().MessageBox(this, text, BatchTitle(), TMsgButtons::OK, TMsgIcon::Information);
}

bool TBatchForm::AskYesNo(const QString& text) {
  // Any answer other than No counts as yes.
  return Dialogs().MessageBox(this, text, BatchTitle(), TMsgButtons::YesNo, TMsgIcon::Question) != idNo;
}

// ------------------------------------------------------------------ the list

void TBatchForm::btnOpenFilesClick() {
  const QStringList files = Dialogs().OpenFiles(
      this, QStringLiteral("파일열기 - 마우스 드래그로 다중파일 선택"), GetMyDocumentsFolder(),
      QStringLiteral("ALL Files (*.jpg *.bmp *.tif *.pcx *.gif *.JPG *.BMP *.TIF *.PCX *.GIF);;JPG Files (*.jpg "
                     "*.JPG);;BMP Files (*.bmp *.BMP);;TIF Files (*.tif *.TIF);;PCX Files (*.pcx *.PCX);;GIF Files "
                     "(*.gif *.GIF)"),
      true);
  // A cancelled dialog gives an empty list and nothing changes.
  if (!files.isEmpty()) AddFiles(files);
}

void TBatchForm::btnOpenFolderClick() {
  QString folder;
  if (!BrowseForFolder(this, QStringLiteral("폴더 선택"), QString(), folder)) return;
  QStringList files;
  // Only files directly in the chosen folder with a photo extension are listed; subfolders are not
  // searched.
  ListImageFiles(files, folder);
  if (files.isEmpty()) {
    Info(QStringLiteral("선택한 폴더에 추가할 사진 파일이 없습니다.\n\n") + folder);
    return;
  }
  AddFiles(files);
}

// Paths are added one at a time so the resize page can take its reference size the moment the list
// holds exactly one photo.
void TBatchForm::AddFiles(const QStringList& paths) {
  const int before = FFileList.Count();
  int duplicates = 0;
  for (const QString& p : paths) {
    duplicates += FFileList.AddFiles({p});
    // Adding three photos to an empty list reads the size after the first (count 1) and does
    // nothing after the next two (count 2 and 3).
    if (FJob == TBatchJobKind::Resize && FFileList.Count() > before) ReadSingleFileSize();
  }
  // The format page's depth choices are refreshed only while it is the page shown.
  if (FJob == TBatchJobKind::Format) FFormatPage->RefreshDepths();
  // Names are built before RefreshList so the new rows appear with their destination names.
  if (SavePlace() != TSavePlace::None) BuildDestNames(SavePlace());
  RefreshList();
  if (duplicates > 0) Info(QStringLiteral("%1 개의 파일은 이미 추가되어 있어서 제외 되었습니다.").arg(duplicates));
}

void TBatchForm::ReadSingleFileSize() {
  // A reference size is only taken from a list of exactly one photo.
  if (FFileList.Count() != 1) return;
  const TFileNameList& item = FFileList.FFileList[0];
  int32_t w = 0, h = 0;
  // A size that cannot be read leaves the resize page's reference size as it was.
  if (ReadPictureSize(item.FSrcFolder + item.FSrcName, w, h)) FResizePage->SetReferenceSize(w, h);
}

void TBatchForm::RefreshList() {
  // The tree is rebuilt whole each time, which keeps row i the same item as FFileList entry i.
  lvFileList->clear();
  QFileIconProvider icons;
  for (const TFileNameList& item : FFileList.FFileList) {
    auto* row = new QTreeWidgetItem(lvFileList, {item.FSrcName, item.FDstName});
    row->setIcon(0, icons.icon(QFileInfo(item.FSrcFolder + item.FSrcName)));
  }
  // The group box title carries the count of listed photos.
  pnlFileCount->setTitle(QStringLiteral("파일수량 : %1개").arg(FFileList.Count()));
}

void TBatchForm::btnDeleteAllFilesClick() {
  if (FFileList.Count() == 0) return;
  if (!AskYesNo(QStringLiteral("파일 리스트 전체를 비우시겠습니까?"))) return;
  FFileList.Clear();
  RefreshList();
}

void TBatchForm::btnDeleteFilesClick() {
  if (lvFileList->selectedItems().isEmpty()) return;
  if (!AskYesNo(QStringLiteral("선택한 파일(들)을 리스트에서 삭제 하시겠습니까?"))) return;
  // Walking from the last row down keeps the indexes of rows not yet checked valid while earlier
  // ones are removed.
  for (int i = lvFileList->topLevelItemCount() - 1; i >= 0; --i)
    if (lvFileList->topLevelItem(i)->isSelected()) FFileList.RemoveAt(i);
  RefreshList();
}

// ------------------------------------------------------------------ names and places

TSavePlace TBatchForm::SavePlace() const { return TSavePlace(FSavePlaceGroup->checkedId()); }

void TBatchForm::SetSavePlace(TSavePlace Place, bool Rebuild) {
  // Checks the place's button; the folder fields and the browse button are enabled only for their
  // own place.
  CheckIndex(FSavePlaceGroup, int(Place));
  edtSavePath_Sub->setEnabled(Place == TSavePlace::SubFolder);
  edtSavePath_Target->setEnabled(Place == TSavePlace::Target);
  btnSavePath_Target->setEnabled(Place == TSavePlace::Target);
  if (Rebuild) BuildDestNames(Place);
}

TSaveValue TBatchForm::SaveValue() const {
  TSaveValue v;
  v.Place = SavePlace();
  v.SubFolder = edtSavePath_Sub->text();
  v.TargetFolder = edtSavePath_Target->text();
  v.PrefixOn = ckboxSaveAddString->isChecked();
  v.Prefix = edtSaveAddString->text();
  v.DeleteSource = ckboxSavedDelete->isChecked();
  // With no rule chosen (index -1) the first rule is used.
  v.DupRule = TDupRule(std::max(0, cbxQuestionDuplicate->currentIndex()));
  // Read from the slider; the spin box always mirrors it.
  v.JpegQuality = sbarQuality->value();
  return v;
}

void TBatchForm::ShowSaveValue(const TSaveValue& save) {
  // The save place is only turned on here; the page shown decides the names.
  CheckIndex(FSavePlaceGroup, int(save.Place));
  edtSavePath_Sub->setText(save.SubFolder);
  edtSavePath_Target->setText(save.TargetFolder);
  edtSavePath_Sub->setEnabled(save.Place == TSavePlace::SubFolder);
  edtSavePath_Target->setEnabled(save.Place == TSavePlace::Target);
  btnSavePath_Target->setEnabled(save.Place == TSavePlace::Target);
  ckboxSaveAddString->setChecked(save.PrefixOn);
  edtSaveAddString->setText(save.Prefix);
  // The prefix field is editable only while its check box is on.
  edtSaveAddString->setEnabled(save.PrefixOn);
  ckboxSavedDelete->setChecked(save.DeleteSource);
  cbxQuestionDuplicate->setCurrentIndex(int(save.DupRule));
  // The spin box follows through the slider's valueChanged connection.
  sbarQuality->setValue(save.JpegQuality);
}

// Only the format job changes the extension; the other jobs get an empty one.
QString TBatchForm::DestFormatExt() const { return FJob == TBatchJobKind::Format ? FFormatPage->FormatExt() : QString(); }

// On the rename page the names are the rule's whatever else changed (photos added,
// another save place): the names shown are the names the run gives.
void TBatchForm::BuildDestNames(TSavePlace Place) {
  // On the rename page the rule sets the names; from the save options only the prefix is taken,
  // with no extension change.
  if (FJob == TBatchJobKind::Rename) {
    const TRenameValue rule = FRenamePage->Value();
    FFileList.ApplyRenameRule(rule.Mode, rule.Front, rule.Back, rule.Find, rule.Replace,
                              DestNameOptions(SaveValue(), QString()).Prefix);
  } else {
    FFileList.BuildDestNames(Place, DestNameOptions(SaveValue(), DestFormatExt()));
  }
  RefreshList();
}

void TBatchForm::btnSavePath_TargetClick() {
  QString folder;
  // Browsing starts at the current target folder; a cancelled browse keeps the field unchanged.
  if (BrowseForFolder(this, QStringLiteral("저장위치(폴더) 선택"), edtSavePath_Target->text(), folder))
    edtSavePath_Target->setText(folder);
}

void TBatchForm::ckboxSaveAddStringClick() {
  edtSaveAddString->setEnabled(ckboxSaveAddString->isChecked());
  BuildDestNames(SavePlace());
}

bool TBatchForm::ValidateJob() {
  // Runs the same check as the start button on a job built from the current options, without
  // starting anything.
  TBatchJob job = MakeJob(FJob, FFileList, Options());
  return CheckPages(job);
}

// The job is taken by reference because CheckJob may rebuild its file names, which are then taken
// over here.
bool TBatchForm::CheckPages(TBatchJob& job) {
  const TJobCheck check = CheckJob(job);
  // The check builds the names for the save place; the list shows them.
  if (job.Files.FFileList != FFileList.FFileList) {
    FFileList = job.Files;
    RefreshList();
  }
  if (!check.Ok) {
    Dialogs().MessageBox(this, check.Message, BatchTitle(), TMsgButtons::OK,
                         check.Error ? TMsgIcon::Error : TMsgIcon::Information);
    // The field the failed check names gets the focus, so the user lands where the fix belongs.
    if (QWidget* field = FieldWidget(check.Focus)) field->setFocus();
    return false;
  }
  // Asked only after every check has passed; answering No hands the check to WithdrawCheck and the
  // run does not start.
  if (job.DeleteSource &&
      !AskYesNo(QStringLiteral("(주의) 변환후 원본파일 삭제 옵션이 체크되어 있습니다.\n계속하시면 원본파일이 삭제 "
                               "됩니다.\n\n변경작업을 계속하시겠습니까?"))) {
    WithdrawCheck(check);
    return false;
  }
  return true;
}

QWidget* TBatchForm::FieldWidget(TJobField field) const {
  switch (field) {
    case TJobField::SubFolder: return edtSavePath_Sub;
    case TJobField::TargetFolder: return edtSavePath_Target;
    // Any other field the check names belongs to the resize page.
    default: return FResizePage->Field(field);
  }
}

// ------------------------------------------------------------------ pages

void TBatchForm::btnMenu_0Click() {
  // A call with no sender picks the page of button 0.
  const TBatchJobKind job = JobOfPage(sender() ? sender()->property("Tag").toInt() : 0);
  if (job != FJob) ShowJobPage(job);  // a running worker has its own copy of everything
}

void TBatchForm::ShowJobPage(TBatchJobKind Job) {
  // FJob is set first because SetSavePlace and ckboxSaveAddStringClick below rebuild names through
  // BuildDestNames, which reads it.
  FJob = Job;
  pctrlBatch->setCurrentIndex(PageOfJob(Job));
  // The format page is reset each time it is shown.
  if (Job == TBatchJobKind::Format) FFormatPage->Reset();
  // Every page switch returns to the subfolder place; names are rebuilt here only when a subfolder
  // name is typed.
  SetSavePlace(TSavePlace::SubFolder, !edtSavePath_Sub->text().isEmpty());
  // Syncs the prefix field's enabled state and rebuilds the names for the place just set.
  ckboxSaveAddStringClick();
  switch (Job) {
    // The format and resize jobs start with the first duplicate rule each time their page is
    // shown.
    case TBatchJobKind::Format: cbxQuestionDuplicate->setCurrentIndex(0); break;
    case TBatchJobKind::Resize:
      FResizePage->UpdatePanels();
      cbxQuestionDuplicate->setCurrentIndex(0);
      break;
    case TBatchJobKind::Rotate: FRotatePage->UpdatePanels(); break;
    case TBatchJobKind::Rename: FRenamePage->UpdatePanels(); break;
    default: break;
  }
}

void TBatchForm::cbxFormat_FormatChange() { FFormatPage->FormatChosen(); }

void TBatchForm::ckboxSizePixelWidthKeyUp(int Tag) { FResizePage->SizeEdited(Tag); }

void TBatchForm::edtFrontEndStrKeyUp() { BuildDestNames(SavePlace()); }

// The current row's photo comes first and then every photo in list order, so it appears twice:
// rows A, B, C with B current give B, A, B, C.
QStringList TBatchForm::LogoSamples() const {
  QStringList samples;
  if (QTreeWidgetItem* current = lvFileList->currentItem()) {
    const int row = lvFileList->indexOfTopLevelItem(current);
    if (row >= 0 && row < FFileList.Count())
      samples << FFileList.FFileList[size_t(row)].FSrcFolder + FFileList.FFileList[size_t(row)].FSrcName;
  }
  for (const TFileNameList& item : FFileList.FFileList) samples << item.FSrcFolder + item.FSrcName;
  return samples;
}

// ------------------------------------------------------------------ jobs

void TBatchForm::btnStartWorkClick() {
  // Only one run at a time: a click while a worker exists does nothing.
  if (Running()) return;
  TBatchJob job = MakeJob(FJob, FFileList, Options());
  // A failed check or a No to the delete question leaves the window idle.
  if (!CheckPages(job)) return;
  StartWorker(job);
}

void TBatchForm::StartWorker(const TBatchJob& job) {
  auto* worker = new TModifyThread(job, this);
  // Stays set until WorkerFinished clears it; SetIdle, the cancel and close buttons, and
  // CloseWhenStopped all test it.
  FThread = worker;
  // The reports are handed over to the window's thread in the order sent; the run's end
  // report closes the hand-over, so nothing of the run follows it.
  FReports.Open();
  ConnectHandedOver(worker, &TModifyThread::WorkProgress, &FReports, this, &TBatchForm::WMWorkProgress);
  ConnectHandedOver(worker, &TModifyThread::WorkDone, &FReports, this, &TBatchForm::WMWorkDone);
  ConnectHandedOver(worker, &TModifyThread::WorkCancel, &FReports, this, &TBatchForm::WMWorkCancel);
  ConnectHandedOver(worker, &TModifyThread::ItemRenamed, &FReports, this, &TBatchForm::WMItemRenamed);
  // WorkerFinished clears FThread and may finish a pending close; deleteLater then frees the
  // worker once its thread has ended.
  connect(worker, &QThread::finished, this, &TBatchForm::WorkerFinished);
  connect(worker, &QThread::finished, worker, &QObject::deleteLater);
  // The question about an existing file is shown on the window's thread while the worker
  // waits for the answer or a cancel; while the window closes it is answered "this file
  // only" unasked.
  worker->SetAskDuplicate(
      [this](const QString& text) {
        // While the window is closing, the worker gets kAnswerCancel without any dialog being
        // shown.
        if (FClosing) return kAnswerCancel;
        const int answer =
            Dialogs().MessageBox(this, text, QStringLiteral("알림"), TMsgButtons::YesNoCancel, TMsgIcon::Question);
        // Yes, No and anything else (the box closed) map to the three answers the worker
        // understands.
        return answer == idYes ? kAnswerYes : (answer == idNo ? kAnswerNo : kAnswerCancel);
      },
      this);
  // The window goes into its running state before the thread starts, so no second start can slip
  // in.
  btnStartWork->setEnabled(false);
  btnCancelWork->show();
  gbarProgress->setValue(0);
  gbarProgress->show();
  worker->StartJob();
  // Once the thread runs, or has already finished, its reports and the finished signal take over
  // from here.
  if (worker->isRunning() || worker->isFinished()) return;
  // The system gave no thread for the run (no memory for its stack): it would never end,
  // and the window would wait for it for good. Nothing ran; the window waits for a start.
  FReports.Close();
  // FThread is cleared before SetIdle so the start button is enabled again.
  FThread = nullptr;
  delete worker;
  SetIdle();
  Dialogs().MessageBox(this, QStringLiteral("메모리가 부족하여 작업을 시작하지 못했습니다."), BatchTitle(),
                       TMsgButtons::OK, TMsgIcon::Error);
}

void TBatchForm::ShowProgress(int Min, int Max, const QString& Name, int Index) {
  // Max is raised to at least Min so an empty list gives the range 0..0 rather than an inverted
  // one.
  gbarProgress->setRange(Min, std::max(Min, Max));
  // Index counts from 0; with Max 5 and Index 2 the gauge stands at 3 and the text ends in (3/5).
  gbarProgress->setValue(Index + 1);
  QString text = Name.isEmpty() ? QStringLiteral("변환중입니다. 잠시만 기다려 주십시오.")
                                : QStringLiteral("변경중인 파일이름 -> %1 (%2/%3)").arg(Name).arg(Index + 1).arg(Max);
  // The last photo (Index 4 of 5) shows the completion text instead of its name.
  if (Max == Index + 1) text = QStringLiteral("변환완료");
  gbarProgress->setFormat(text);
  // Painted at once rather than waiting for the next paint event.
  gbarProgress->repaint();
}

// The total is the list's count now, taken at each report.
void TBatchForm::WMWorkProgress(int index, const QString& name) { ShowProgress(0, FFileList.Count(), name, index); }

void TBatchForm::WMItemRenamed(const QString& folder, const QString& oldName, const QString& newName) {
  // Found by its path: the rows may have changed since the run began.
  const int i = FFileList.SourceRenamed(folder, oldName, newName);
  if (i < 0) return;
  // Column 0 holds the source name, which is what was renamed.
  if (QTreeWidgetItem* row = lvFileList->topLevelItem(i)) row->setText(0, newName);
  // Tells ReportRunEnd to rebuild the destination names once the run is over.
  FRenamed = true;
}

// The run is over as the user sees it. The start button waits for the worker itself: a
// cancelled worker still finishes the photo in hand, and a new run must not meet it.
void TBatchForm::SetIdle() {
  // FThread is still set until WorkerFinished, so after the end report the start button stays
  // disabled until the worker has really ended.
  btnStartWork->setEnabled(!FThread);
  btnCancelWork->hide();
  gbarProgress->hide();
}

// The end or the cancel of a run as the worker reports it; the report is shown before a
// window that waits to close goes.
void TBatchForm::ReportRunEnd(bool deleted, const QString& text, TMsgIcon icon) {
  // A cancel or close question still open is closed, since the run it asked about has ended.
  FRunQuestion.Close(this);
  SetIdle();
  if (deleted) {
    // Sources the run deleted are dropped from the list before it is redrawn.
    FFileList.DropMissingFiles();
    RefreshList();
  }
  // A renamed file's new name is its name now: the list shows the name the next run
  // gives it, never the one this run gave.
  if (FRenamed) {
    FRenamed = false;
    BuildDestNames(SavePlace());
  }
  // While the modal box is open, a finished signal may arrive; FReporting keeps CloseWhenStopped
  // from closing the window under the box, and the call after it closes it.
  FReporting = true;
  Dialogs().MessageBox(this, text, BatchTitle(), TMsgButtons::OK, icon);
  FReporting = false;
  CloseWhenStopped();
}

void TBatchForm::WMWorkDone(bool deleted, const QString& text, int written, int failed, bool damaged) {
  // The hand-over is closed first, so no report of this run reaches the window after its end.
  FReports.Close();
  ReportRunEnd(deleted, text, CompletionIcon(written, failed, damaged));
}

void TBatchForm::WMWorkCancel(bool deleted) {
  // The cancel report ends the hand-over just as the end report does.
  FReports.Close();
  ReportRunEnd(deleted, QStringLiteral("변경작업을 취소 합니다."), TMsgIcon::Information);
}

void TBatchForm::WorkerFinished() {
  FThread = nullptr;
  // The worker is gone: the start button can be enabled again.
  SetIdle();
  CloseWhenStopped();
}

void TBatchForm::CloseWhenStopped() {
  // Closes only when a close was asked for, the worker is gone and no end report is open;
  // closeEvent then skips its question because FClosing is set, and saves the settings.
  if (FClosing && !FThread && !FReporting) close();
}

void TBatchForm::btnCancelWorkClick() {
  if (!FThread) return;
  // FThread is tested again because the worker can finish while the question is open.
  if (FRunQuestion.Ask(this, QStringLiteral("변경작업중입니다. 변경작업을 취소 하시겠습니까 ?")) && FThread)
    FThread->CancelWork();
}

// ------------------------------------------------------------------ closing, RAW, contact

void TBatchForm::btnCloseClick() {
  if (FThread) {
    // When the user declines, the run goes on and the window stays.
    if (!FRunQuestion.Ask(this, QStringLiteral("변경작업중입니다. 프로그램을 종료 하시겠습니까 ?"))) return;
    if (FThread) FThread->CancelWork();
  }
  // Goes through closeEvent, which waits for a worker still running.
  close();
}

void TBatchForm::closeEvent(QCloseEvent* event) {
  // Once FClosing is set the user has already agreed, so the close started by CloseWhenStopped is
  // not asked again.
  if (!FClosing && !AskYesNo(QStringLiteral("프로그램을 종료 하시겠습니까?"))) {
    event->ignore();
    return;
  }
  if (FThread) {
    // The worker stops after the photo in hand (never in the middle of writing it); the
    // window closes when its finished signal arrives.
    FClosing = true;
    FThread->CancelWork();
    // Ignored for now; CloseWhenStopped calls close again when the worker has finished.
    event->ignore();
    return;
  }
  // Settings are saved only on an accepted close, when no worker is left.
  SaveSettings();
  event->accept();
}

void TBatchForm::btnRAWClick() {
  // The RAW window is a modal dialog on the stack and is gone when ExecDialog returns.
  TRawFileForm raw(this);
  Dialogs().ExecDialog(&raw);
}

bool TBatchForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtMakeInfo && event->type() == QEvent::MouseButtonRelease) edtMakeInfoClick();
  // The event is still passed on, so the field behaves as usual.
  return QWidget::eventFilter(watched, event);
}

void TBatchForm::edtMakeInfoClick() { OpenMailTo(this, BatchTitle(), QString::fromLatin1(kContact)); }

// ------------------------------------------------------------------ settings

TBatchOptions TBatchForm::Options() const {
  // Every page's values are collected whatever the current job; MakeJob and the settings file take
  // what they need.
  TBatchOptions o;
  o.Save = SaveValue();
  o.Format = FFormatPage->Value();
  o.Resize = FResizePage->Value();
  o.Rotate = FRotatePage->Value();
  o.Rename = FRenamePage->Value();
  o.Signature = FSignaturePage->Value();
  o.Logo = FLogoPage->Value();
  o.Background = FBorderPage->Value();
  o.Filter = FFilterPage->Value();
  return o;
}

void TBatchForm::ShowOptions(const TBatchOptions& o) {
  // The save options come first, then each page shows its own part.
  ShowSaveValue(o.Save);
  FFormatPage->Show(o.Format);
  FResizePage->Show(o.Resize);
  FRotatePage->Show(o.Rotate);
  FRenamePage->Show(o.Rename);
  FSignaturePage->Show(o.Signature);
  FLogoPage->Show(o.Logo);
  FBorderPage->Show(o.Background);
  FFilterPage->Show(o.Filter);
}

// The settings file's values go into every page and the save options at start-up.
void TBatchForm::LoadSettings() { ShowOptions(OptionsFromSettings(LoadBatchSettings(BatchSettingsFileName()))); }

void TBatchForm::SaveSettings() {
  // A failed save is reported, but the close it belongs to still goes ahead.
  if (!SaveBatchSettings(SettingsFromOptions(Options()), BatchSettingsFileName()))
    Info(QStringLiteral("설정 파일을 저장하지 못했습니다.\n\n") + BatchSettingsFileName());
}

}  // namespace zant::batch
