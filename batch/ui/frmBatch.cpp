#include "frmBatch.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Dialogs.h"
#include "DigitField.h"
#include "MailTo.h"
#include "Folders.h"
#include "PictureFile.h"
#include "dlg_ComboBoxEx.h"
#include "dlg_ZTFrameDisplay.h"
#include "frmLogoPreview.h"
#include "frmRawFile.h"
#include "uBatchMessages.h"
#include "uBrowseForFolder.h"
#include "uFiles.h"
#include "batch/core/uPhotoListing.h"
#include "Bitmap32.h"
#include "Types.h"
#include "WidgetNames.h"

namespace zant::batch {

namespace {

const char* const kContact = "zant-support@example.com";

QFrame* Panel(QWidget* parent, const char* name) {
  auto* f = Named(new QFrame(parent), name);
  f->setFrameShape(QFrame::NoFrame);
  return f;
}

void SetShapeColor(QFrame* shape, TColor c) {
  const int rgb = c & 0xFFFFFF;
  shape->setStyleSheet(QStringLiteral("background-color: #%1%2%3;")
                           .arg(rgb & 0xFF, 2, 16, QLatin1Char('0'))
                           .arg((rgb >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                           .arg((rgb >> 16) & 0xFF, 2, 16, QLatin1Char('0')));
}

int CheckedIndex(const QButtonGroup* g) { return g->checkedId(); }

void CheckIndex(QButtonGroup* g, int id) {
  if (QAbstractButton* b = g->button(id)) b->setChecked(true);
}

}  // namespace

TBatchForm::TBatchForm(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("BatchForm"));
  setWindowTitle(BatchTitle());
  QApplication::setApplicationDisplayName(QString());
  setFixedSize(729, 615);
  BuildControls();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect s = screen->availableGeometry();
    move(s.left() + (s.width() - width()) / 2, s.top() + (s.height() - height()) / 2);
  }
  rboxSignatureOption1Click(false);
  const int korean = cboxSignatureFontName->findText(QStringLiteral("굴림"));
  cboxSignatureFontName->setCurrentIndex(korean);
  ShowJobPage(0);
  ckboxTextureBorderClick(true);
  FFramePicker->FillFrameList(GetContentFolder(kFramesPath));
  LoadSettings();
}

// A worker still running here (the window closed, it waits for the worker) is a child:
// its own destructor stops it after the photo in hand and joins it.
TBatchForm::~TBatchForm() = default;

// ------------------------------------------------------------------ building

void TBatchForm::BuildControls() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(6, 6, 6, 6);

  static const char* const captions[8] = {"포멧변경", "크기변경", "회전변경", "이름변경",
                                          "서명하기", "로고삽입", "배경합성", "필터적용"};
  static const char* const hints[8] = {
      "이미지 파일(들)의 형식을 변경합니다.", "이미지 파일(들)의 크기를 변경합니다.",
      "이미지 파일(들)을 회전 합니다.", "이미지 파일(들)의 이름을 변경 합니다.",
      "이미지 파일(들)에 선택한 옵션사항을 서명합니다.", "이미지 파일(들)에 선택한 로고를 자동 삽입 합니다.",
      "이미지 파일(들)에 액자, 텍스쳐 또는 보더를 합성합니다.", "이미지 파일(들)에 필터를 적용합니다."};
  auto* menu = new QHBoxLayout;
  for (int i = 0; i < 8; ++i) {
    btnMenu[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
    btnMenu[i]->setObjectName(QStringLiteral("btnMenu_%1").arg(i));
    btnMenu[i]->setProperty("Tag", i);
    btnMenu[i]->setToolTip(QString::fromUtf8(hints[i]));
    connect(btnMenu[i], &QPushButton::clicked, this, &TBatchForm::btnMenu_0Click);
    menu->addWidget(btnMenu[i]);
  }
  root->addLayout(menu);

  pnlHide = Panel(this, "pnlHide");
  pnlHide->setFixedHeight(3);
  root->addWidget(pnlHide);
  pctrlBatch = Named(new QTabWidget(this), "pctrlBatch");
  pctrlBatch->tabBar()->hide();  // the job buttons choose the page
  pctrlBatch->addTab(Named(BuildFormatPage(), "tshtFormat"), QString());
  pctrlBatch->addTab(Named(BuildResizePage(), "tshtResize"), QString());
  pctrlBatch->addTab(Named(BuildRotatePage(), "tshtRotate"), QString());
  pctrlBatch->addTab(Named(BuildRenamePage(), "tshtRename"), QString());
  pctrlBatch->addTab(Named(BuildSignaturePage(), "tshtSignature"), QString());
  pctrlBatch->addTab(Named(BuildLogoPage(), "tshtLogo"), QString());
  pctrlBatch->addTab(Named(BuildBorderPage(), "tshtBorder"), QString());
  pctrlBatch->addTab(Named(BuildFilterPage(), "tshtFilter"), QString());
  pctrlBatch->setFixedHeight(190);
  root->addWidget(pctrlBatch);

  auto* middle = new QHBoxLayout;
  pnlFileCount = Named(new QGroupBox(QStringLiteral("파일수량 : 0 개"), this), "pnlFileCount");
  auto* listBox = new QVBoxLayout(pnlFileCount);
  lvFileList = Named(new QTreeWidget(pnlFileCount), "lvFileList");
  lvFileList->setHeaderLabels({QStringLiteral("원본파일"), QStringLiteral("변경(저장)파일")});
  lvFileList->setColumnWidth(0, 150);
  lvFileList->setColumnWidth(1, 215);
  lvFileList->setRootIsDecorated(false);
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
  middle->addWidget(pnlFileCount, 3);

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
  middle->addLayout(save, 2);
  root->addLayout(middle);

  gbarProgress = Named(new QProgressBar(this), "gbarProgress");
  gbarProgress->setTextVisible(true);
  gbarProgress->hide();
  root->addWidget(gbarProgress);
  auto* bottom = new QHBoxLayout;
  edtMakeInfo = Named(new QLineEdit(QString::fromLatin1(kContact), this), "edtMakeInfo");
  edtMakeInfo->setReadOnly(true);
  edtMakeInfo->setToolTip(QStringLiteral("문의사항은 email로 알려 주세요."));
  edtMakeInfo->installEventFilter(this);
  btnRAW = Named(new QPushButton(QStringLiteral("RAW 변환"), this), "btnRAW");
  btnRAW->setToolTip(QStringLiteral("디지털 카메라 원본 이미지를 JPG 파일로 일괄 변환 합니다."));
  btnStartWork = Named(new QPushButton(QStringLiteral("변경시작"), this), "btnStartWork");
  btnStartWork->setToolTip(QStringLiteral("선택한 옵션대로 변경작업을 시작합니다."));
  btnCancelWork = Named(new QPushButton(QStringLiteral("취소"), this), "btnCancelWork");
  btnCancelWork->setToolTip(QStringLiteral("변경작업을 취소합니다."));
  btnCancelWork->hide();
  btnClose = Named(new QPushButton(QStringLiteral("종료"), this), "btnClose");
  btnClose->setToolTip(QStringLiteral("프로그램을 종료 합니다."));
  bottom->addWidget(edtMakeInfo);
  bottom->addWidget(btnRAW);
  bottom->addStretch();
  bottom->addWidget(btnStartWork);
  bottom->addWidget(btnCancelWork);
  bottom->addWidget(btnClose);
  root->addLayout(bottom);

  connect(btnOpenFiles, &QPushButton::clicked, this, &TBatchForm::btnOpenFilesClick);
  connect(btnOpenFolder, &QPushButton::clicked, this, &TBatchForm::btnOpenFolderClick);
  connect(btnDeleteFiles, &QPushButton::clicked, this, &TBatchForm::btnDeleteFilesClick);
  connect(btnDeleteAllFiles, &QPushButton::clicked, this, &TBatchForm::btnDeleteAllFilesClick);
  connect(FSavePlaceGroup, &QButtonGroup::idClicked, this, [this](int id) {
    const TSavePlace t = TSavePlace(id);
    const bool rebuild = !((t == TSavePlace::SubFolder && edtSavePath_Sub->text().isEmpty()) ||
                           (t == TSavePlace::Target && edtSavePath_Target->text().isEmpty()));
    SetSavePlace(t, rebuild);
  });
  connect(btnSavePath_Target, &QPushButton::clicked, this, &TBatchForm::btnSavePath_TargetClick);
  connect(ckboxSaveAddString, &QCheckBox::clicked, this, &TBatchForm::ckboxSaveAddStringClick);
  connect(edtSaveAddString, &QLineEdit::textEdited, this, [this] { BuildDestNames(SavePlace()); });
  connect(edtSavePath_Sub, &QLineEdit::textEdited, this, [this] {
    if (SavePlace() == TSavePlace::SubFolder) BuildDestNames(TSavePlace::SubFolder);
  });
  connect(sbarQuality, &QSlider::valueChanged, sedtQuality, &QSpinBox::setValue);
  connect(sedtQuality, &QSpinBox::valueChanged, sbarQuality, &QSlider::setValue);
  connect(btnStartWork, &QPushButton::clicked, this, &TBatchForm::btnStartWorkClick);
  connect(btnCancelWork, &QPushButton::clicked, this, &TBatchForm::btnCancelWorkClick);
  connect(btnClose, &QPushButton::clicked, this, &TBatchForm::btnCloseClick);
  connect(btnRAW, &QPushButton::clicked, this, &TBatchForm::btnRAWClick);
}

QWidget* TBatchForm::BuildFormatPage() {
  auto* page = new QWidget;
  auto* l = new QGridLayout(page);
  cbxFormat_Format = Named(new QComboBox(page), "cbxFormat_Format");
  cbxFormat_Format->addItems({"JPG", "BMP", "TIF", "PCX", "GIF"});
  cbxFormat_Bit = Named(new QComboBox(page), "cbxFormat_Bit");
  l->addWidget(new QLabel(QStringLiteral("파일 형식"), page), 0, 0);
  l->addWidget(cbxFormat_Format, 0, 1);
  l->addWidget(new QLabel(QStringLiteral("색상 (bit)"), page), 1, 0);
  l->addWidget(cbxFormat_Bit, 1, 1);
  l->setRowStretch(2, 1);
  connect(cbxFormat_Format, &QComboBox::activated, this, &TBatchForm::cbxFormat_FormatChange);
  return page;
}

QWidget* TBatchForm::BuildResizePage() {
  auto* page = new QWidget;
  auto* l = new QGridLayout(page);
  ckboxSizeRatio = Named(new QRadioButton(QStringLiteral("비율로 조절하기"), page), "ckboxSizeRatio");
  ckboxSizePixel = Named(new QRadioButton(QStringLiteral("해상도 조절하기"), page), "ckboxSizePixel");
  ckboxSizeSpec = Named(new QRadioButton(QStringLiteral("특정축으로 조절하기"), page), "ckboxSizeSpec");
  FSizeModeGroup = new QButtonGroup(page);
  FSizeModeGroup->addButton(ckboxSizeRatio, int(TResizeMode::Percent));
  FSizeModeGroup->addButton(ckboxSizePixel, int(TResizeMode::Pixels));
  FSizeModeGroup->addButton(ckboxSizeSpec, int(TResizeMode::OneSide));
  ckboxSizeRatio->setChecked(true);
  pnlSizeRatioBack = Panel(page, "pnlSizeRatioBack");
  auto* r = new QHBoxLayout(pnlSizeRatioBack);
  edtSizeRatioValue = Named(new QSpinBox(pnlSizeRatioBack), "edtSizeRatioValue");
  edtSizeRatioValue->setRange(1, 300);
  edtSizeRatioValue->setValue(100);
  r->addWidget(edtSizeRatioValue);
  r->addWidget(new QLabel("%", pnlSizeRatioBack));
  pnlSizePixelBack = Panel(page, "pnlSizePixelBack");
  auto* p = new QHBoxLayout(pnlSizePixelBack);
  ckboxSizePixelWidth = Named(new QLineEdit(QStringLiteral("800"), pnlSizePixelBack), "ckboxSizePixelWidth");
  ckboxSizePixelHeight = Named(new QLineEdit(QStringLiteral("600"), pnlSizePixelBack), "ckboxSizePixelHeight");
  ckboxSizePixelWidth->setProperty("Tag", 1);
  ckboxSizePixelHeight->setProperty("Tag", 2);
  ckboxSizePixelCheck = Named(new QCheckBox(QStringLiteral("크기에 비례"), pnlSizePixelBack), "ckboxSizePixelCheck");
  ckboxSizePixelCheck->setChecked(true);
  p->addWidget(ckboxSizePixelWidth);
  p->addWidget(new QLabel("x", pnlSizePixelBack));
  p->addWidget(ckboxSizePixelHeight);
  p->addWidget(ckboxSizePixelCheck);
  pnlSizeSpecBack = Panel(page, "pnlSizeSpecBack");
  auto* s = new QHBoxLayout(pnlSizeSpecBack);
  ckboxSizeSpecOption = Named(new QComboBox(pnlSizeSpecBack), "ckboxSizeSpecOption");
  ckboxSizeSpecOption->addItems({QStringLiteral("긴축"), QStringLiteral("짧은축")});
  ckboxSizeSpecValue = Named(new QLineEdit(QStringLiteral("1000"), pnlSizeSpecBack), "ckboxSizeSpecValue");
  s->addWidget(ckboxSizeSpecOption);
  s->addWidget(ckboxSizeSpecValue);
  for (QLineEdit* e : {ckboxSizePixelWidth, ckboxSizePixelHeight, ckboxSizeSpecValue}) MakeDigitField(e, 4);
  ckboxHighQuality = Named(new QRadioButton(QStringLiteral("품질 상, 속도 저"), page), "ckboxHighQuality");
  ckboxMiddleQuality = Named(new QRadioButton(QStringLiteral("품질 중, 속도 상"), page), "ckboxMiddleQuality");
  FSizeQualityGroup = new QButtonGroup(page);
  FSizeQualityGroup->addButton(ckboxHighQuality, int(TQuality::High));
  FSizeQualityGroup->addButton(ckboxMiddleQuality, int(TQuality::Middle));
  ckboxMiddleQuality->setChecked(true);
  l->addWidget(ckboxSizeRatio, 0, 0);
  l->addWidget(pnlSizeRatioBack, 0, 1);
  l->addWidget(ckboxSizePixel, 1, 0);
  l->addWidget(pnlSizePixelBack, 1, 1);
  l->addWidget(ckboxSizeSpec, 2, 0);
  l->addWidget(pnlSizeSpecBack, 2, 1);
  l->addWidget(ckboxHighQuality, 3, 0);
  l->addWidget(ckboxMiddleQuality, 3, 1);
  connect(FSizeModeGroup, &QButtonGroup::idClicked, this, &TBatchForm::ckboxSizeRatioClick);
  connect(ckboxSizePixelWidth, &QLineEdit::textEdited, this, [this] { ckboxSizePixelWidthKeyUp(1); });
  connect(ckboxSizePixelHeight, &QLineEdit::textEdited, this, [this] { ckboxSizePixelWidthKeyUp(2); });
  return page;
}

QWidget* TBatchForm::BuildRotatePage() {
  auto* page = new QWidget;
  auto* l = new QGridLayout(page);
  ckboxRotateNormal = Named(new QRadioButton(QStringLiteral("일반 회전"), page), "ckboxRotateNormal");
  ckboxRotateSpec = Named(new QRadioButton(QStringLiteral("특정축으로 회전"), page), "ckboxRotateSpec");
  FRotateModeGroup = new QButtonGroup(page);
  FRotateModeGroup->addButton(ckboxRotateNormal, 0);
  FRotateModeGroup->addButton(ckboxRotateSpec, 1);
  ckboxRotateNormal->setChecked(true);
  pnlRotate0 = Panel(page, "pnlRotate0");
  auto* p0 = new QVBoxLayout(pnlRotate0);
  static const char* const ops[5] = {"상하변경", "좌우변경", "왼쪽으로 90도 회전", "오른쪽으로 90도 회전", "180도 회전"};
  FRotateOpGroup = new QButtonGroup(page);
  for (int i = 0; i < 5; ++i) {
    ckboxRotateOption[i] = new QRadioButton(QString::fromUtf8(ops[i]), pnlRotate0);
    ckboxRotateOption[i]->setObjectName(QStringLiteral("ckboxRotateOption%1").arg(i));
    FRotateOpGroup->addButton(ckboxRotateOption[i], i);
    p0->addWidget(ckboxRotateOption[i]);
  }
  ckboxRotateOption[0]->setChecked(true);
  pnlRotate1 = Panel(page, "pnlRotate1");
  auto* p1 = new QVBoxLayout(pnlRotate1);
  ckboxRotateSpecOption = Named(new QComboBox(pnlRotate1), "ckboxRotateSpecOption");
  ckboxRotateSpecOption->addItems({QStringLiteral("긴축 기준으로"), QStringLiteral("짧은축 기준으로")});
  ckboxRotateSpecOption0 = Named(new QRadioButton(QStringLiteral("왼쪽 90도 회전"), pnlRotate1), "ckboxRotateSpecOption0");
  ckboxRotateSpecOption1 =
      Named(new QRadioButton(QStringLiteral("오른쪽 90도 회전"), pnlRotate1), "ckboxRotateSpecOption1");
  FRotateSpecGroup = new QButtonGroup(page);
  FRotateSpecGroup->addButton(ckboxRotateSpecOption0, 0);
  FRotateSpecGroup->addButton(ckboxRotateSpecOption1, 1);
  ckboxRotateSpecOption0->setChecked(true);
  p1->addWidget(ckboxRotateSpecOption);
  p1->addWidget(ckboxRotateSpecOption0);
  p1->addWidget(ckboxRotateSpecOption1);
  ckboxRotateHightQuality = Named(new QRadioButton(QStringLiteral("품질 상, 속도 저"), page), "ckboxRotateHightQuality");
  ckboxRotateMiddleQuality =
      Named(new QRadioButton(QStringLiteral("품질 중, 속도 상"), page), "ckboxRotateMiddleQuality");
  FRotateQualityGroup = new QButtonGroup(page);
  FRotateQualityGroup->addButton(ckboxRotateHightQuality, int(TQuality::High));
  FRotateQualityGroup->addButton(ckboxRotateMiddleQuality, int(TQuality::Middle));
  ckboxRotateMiddleQuality->setChecked(true);
  l->addWidget(ckboxRotateNormal, 0, 0);
  l->addWidget(ckboxRotateSpec, 0, 1);
  l->addWidget(pnlRotate0, 1, 0);
  l->addWidget(pnlRotate1, 1, 1);
  l->addWidget(ckboxRotateHightQuality, 0, 2);
  l->addWidget(ckboxRotateMiddleQuality, 1, 2, Qt::AlignTop);
  connect(FRotateModeGroup, &QButtonGroup::idClicked, this, &TBatchForm::ckboxRotateNormalClick);
  return page;
}

QWidget* TBatchForm::BuildRenamePage() {
  auto* page = new QWidget;
  auto* l = new QGridLayout(page);
  ckboxAddStr = Named(new QRadioButton(QStringLiteral("앞/뒤 문자추가"), page), "ckboxAddStr");
  ckboxChangeStr = Named(new QRadioButton(QStringLiteral("바꾸기/지우기"), page), "ckboxChangeStr");
  FRenameModeGroup = new QButtonGroup(page);
  FRenameModeGroup->addButton(ckboxAddStr, int(TRenameMode::AddText));
  FRenameModeGroup->addButton(ckboxChangeStr, int(TRenameMode::Replace));
  ckboxAddStr->setChecked(true);
  pnlRenameAddStr = Panel(page, "pnlRenameAddStr");
  auto* a = new QHBoxLayout(pnlRenameAddStr);
  edtFrontStr = Named(new QLineEdit(pnlRenameAddStr), "edtFrontStr");
  edtFrontStr->setToolTip(QStringLiteral("파일명 앞에 새로운 문자 추가"));
  edtBackStr = Named(new QLineEdit(pnlRenameAddStr), "edtBackStr");
  edtBackStr->setToolTip(QStringLiteral("파일명 뒤에 새로운 문자 추가"));
  a->addWidget(edtFrontStr);
  a->addWidget(new QLabel(QStringLiteral("+ 파일이름 +"), pnlRenameAddStr));
  a->addWidget(edtBackStr);
  pnlRenameChangeStr = Panel(page, "pnlRenameChangeStr");
  auto* c = new QHBoxLayout(pnlRenameChangeStr);
  edtChangeSrc = Named(new QLineEdit(pnlRenameChangeStr), "edtChangeSrc");
  edtChangeSrc->setToolTip(QStringLiteral("파일명 중 바꿀 대상의 문자열 입력"));
  edtChangeDst = Named(new QLineEdit(pnlRenameChangeStr), "edtChangeDst");
  edtChangeDst->setToolTip(QStringLiteral("공백이 들어가면 대상 문자열 제거"));
  c->addWidget(edtChangeSrc);
  c->addWidget(new QLabel(QStringLiteral("->"), pnlRenameChangeStr));
  c->addWidget(edtChangeDst);
  l->addWidget(ckboxAddStr, 0, 0);
  l->addWidget(pnlRenameAddStr, 0, 1);
  l->addWidget(ckboxChangeStr, 1, 0);
  l->addWidget(pnlRenameChangeStr, 1, 1);
  l->setRowStretch(2, 1);
  connect(FRenameModeGroup, &QButtonGroup::idClicked, this, &TBatchForm::ckboxAddStrClick);
  for (QLineEdit* e : {edtFrontStr, edtBackStr, edtChangeSrc, edtChangeDst})
    connect(e, &QLineEdit::textEdited, this, &TBatchForm::edtFrontEndStrKeyUp);
  return page;
}

QWidget* TBatchForm::BuildSignaturePage() {
  auto* page = new QWidget;
  auto* l = new QGridLayout(page);
  rboxSignatureOption1 =
      Named(new QRadioButton(QStringLiteral("서명하기 (날짜/시간 서명)"), page), "rboxSignatureOption1");
  rboxSignatureOption1->setToolTip(QStringLiteral("파일의 생성날짜와 시간 서명"));
  rboxSignatureOption2 =
      Named(new QRadioButton(QStringLiteral("서명하기 (EXIF 정보 서명)"), page), "rboxSignatureOption2");
  rboxSignatureOption2->setToolTip(QStringLiteral("EXIF 정보가 없는 파일은 서명하기를 Skip 합니다."));
  FSignModeGroup = new QButtonGroup(page);
  FSignModeGroup->addButton(rboxSignatureOption1, 0);
  FSignModeGroup->addButton(rboxSignatureOption2, 1);
  rboxSignatureOption1->setChecked(true);
  pnlSignatureOption2Back = Panel(page, "pnlSignatureOption2Back");
  auto* e = new QGridLayout(pnlSignatureOption2Back);
  rboxMake = Named(new QCheckBox(QStringLiteral("카메라 제조사"), pnlSignatureOption2Back), "rboxMake");
  rboxModel = Named(new QCheckBox(QStringLiteral("카메라 모델명"), pnlSignatureOption2Back), "rboxModel");
  rboxShutterspd = Named(new QCheckBox(QStringLiteral("셔터 속도"), pnlSignatureOption2Back), "rboxShutterspd");
  rboxAperture = Named(new QCheckBox(QStringLiteral("조리개 값"), pnlSignatureOption2Back), "rboxAperture");
  rboxIso = Named(new QCheckBox(QStringLiteral("ISO"), pnlSignatureOption2Back), "rboxIso");
  rboxDatetime = Named(new QCheckBox(QStringLiteral("촬영시간"), pnlSignatureOption2Back), "rboxDatetime");
  int i = 0;
  for (QCheckBox* c : {rboxMake, rboxModel, rboxShutterspd, rboxAperture, rboxIso, rboxDatetime}) {
    e->addWidget(c, i / 3, i % 3);
    ++i;
  }
  edtDefaultCaption = Named(new QLineEdit(pnlSignatureOption2Back), "edtDefaultCaption");
  edtDefaultCaption->hide();
  cbxSignaturePos = Named(new QComboBox(page), "cbxSignaturePos");
  cbxSignaturePos->addItems({"상단 왼쪽", "상단 가운데", "상단 오른쪽", "중앙 왼쪽", "중앙 가운데", "중앙 오른쪽",
                             "하단 왼쪽", "하단 가운데", "하단 오른쪽"});
  cbxSignaturePos->setCurrentIndex(8);
  cboxSignatureFontName = Named(new QComboBox(page), "cboxSignatureFontName");
  QStringList families = QFontDatabase::families();
  if (!families.contains(QStringLiteral("굴림"))) families << QStringLiteral("굴림");  // stands in for the Windows default
  families.sort(Qt::CaseInsensitive);
  cboxSignatureFontName->addItems(families);
  shpSignatureColor = Panel(page, "shpSignatureColor");
  shpSignatureColor->setFixedSize(24, 18);
  SetShapeColor(shpSignatureColor, FFontColor);
  btnSignatureColor = Named(new QPushButton(QStringLiteral("..."), page), "btnSignatureColor");
  rboxShadow = Named(new QCheckBox(QStringLiteral("그림자"), page), "rboxShadow");
  rboxShadow->setChecked(true);
  shpSignatureBackColor = Panel(page, "shpSignatureBackColor");
  shpSignatureBackColor->setFixedSize(24, 18);
  SetShapeColor(shpSignatureBackColor, FShadowColor);
  btnSignatureBackColor = Named(new QPushButton(QStringLiteral("..."), page), "btnSignatureBackColor");
  sedtSignatureBlendValue = Named(new QSpinBox(page), "sedtSignatureBlendValue");
  sedtSignatureBlendValue->setRange(50, 255);
  sedtSignatureBlendValue->setValue(255);
  sedtSignatureBlendValue->setToolTip(QStringLiteral("50 ~ 255"));
  l->addWidget(rboxSignatureOption1, 0, 0);
  l->addWidget(rboxSignatureOption2, 1, 0);
  l->addWidget(pnlSignatureOption2Back, 2, 0, 2, 1);
  l->addWidget(cbxSignaturePos, 0, 1);
  l->addWidget(cboxSignatureFontName, 0, 2);
  auto* colours = new QHBoxLayout;
  colours->addWidget(shpSignatureColor);
  colours->addWidget(btnSignatureColor);
  colours->addWidget(rboxShadow);
  colours->addWidget(shpSignatureBackColor);
  colours->addWidget(btnSignatureBackColor);
  l->addLayout(colours, 1, 1, 1, 2);
  l->addWidget(new QLabel(QStringLiteral("투명도"), page), 2, 1);
  l->addWidget(sedtSignatureBlendValue, 2, 2);
  connect(FSignModeGroup, &QButtonGroup::idClicked, this, [this] { rboxSignatureOption1Click(true); });
  connect(btnSignatureColor, &QPushButton::clicked, this, [this] {
    if (!ChooseColor(this, FFontColor)) return;
    SetShapeColor(shpSignatureColor, FFontColor);
  });
  connect(btnSignatureBackColor, &QPushButton::clicked, this, [this] {
    if (!ChooseColor(this, FShadowColor)) return;
    SetShapeColor(shpSignatureBackColor, FShadowColor);
  });
  return page;
}

QWidget* TBatchForm::BuildLogoPage() {
  auto* page = new QWidget;
  auto* l = new QGridLayout(page);
  for (int i = 0; i < 4; ++i) {
    rboxLogoUse[i] = new QCheckBox(QStringLiteral("로고 %1").arg(i + 1), page);
    rboxLogoUse[i]->setObjectName(QStringLiteral("rboxLogoUse%1").arg(i));
    edtLogoFileName[i] = new QLineEdit(page);
    edtLogoFileName[i]->setObjectName(QStringLiteral("edtLogoFileName%1").arg(i));
    edtLogoFileName[i]->setReadOnly(true);
    btnLogoSelect[i] = new QPushButton(QStringLiteral("..."), page);
    btnLogoSelect[i]->setObjectName(QStringLiteral("btnLogoSelect%1").arg(i));
    btnLogoSelect[i]->setProperty("Tag", i);
    connect(btnLogoSelect[i], &QPushButton::clicked, this, &TBatchForm::btnLogoSelect0Click);
    l->addWidget(rboxLogoUse[i], i, 0);
    l->addWidget(edtLogoFileName[i], i, 1);
    l->addWidget(btnLogoSelect[i], i, 2);
  }
  btnReposLogo = Named(new QPushButton(QStringLiteral("로고 위치 설정"), page), "btnReposLogo");
  l->addWidget(btnReposLogo, 0, 3);
  connect(btnReposLogo, &QPushButton::clicked, this, &TBatchForm::btnReposLogoClick);
  return page;
}

QWidget* TBatchForm::BuildBorderPage() {
  auto* page = new QWidget;
  auto* l = new QGridLayout(page);
  ckboxBorder = Named(new QRadioButton(QStringLiteral("보더"), page), "ckboxBorder");
  ckboxZtframe = Named(new QRadioButton(QStringLiteral("액자"), page), "ckboxZtframe");
  FBorderGroup = new QButtonGroup(page);
  FBorderGroup->addButton(ckboxBorder, int(TBackgroundKind::Border));
  FBorderGroup->addButton(ckboxZtframe, int(TBackgroundKind::Frame));
  ckboxBorder->setChecked(true);
  ckboxRandomBorder = Named(new QCheckBox(QStringLiteral("랜덤입력"), page), "ckboxRandomBorder");
  pnlBorderBack = Panel(page, "pnlBorderBack");
  auto* b = new QVBoxLayout(pnlBorderBack);
  b->setContentsMargins(0, 0, 0, 0);
  FBorderPicker = new Tdlg_ComboBoxExForm(pnlBorderBack, Tdlg_ComboBoxExForm::TSize::Large);
  b->addWidget(FBorderPicker);
  pnlZTFrameBack = Panel(page, "pnlZTFrameBack");
  auto* z = new QVBoxLayout(pnlZTFrameBack);
  z->setContentsMargins(0, 0, 0, 0);
  FFramePicker = new TZtframeForm(pnlZTFrameBack);
  z->addWidget(FFramePicker);
  l->addWidget(ckboxBorder, 0, 0);
  l->addWidget(ckboxZtframe, 1, 0);
  l->addWidget(ckboxRandomBorder, 2, 0);
  l->addWidget(pnlBorderBack, 0, 1, 3, 1);
  l->addWidget(pnlZTFrameBack, 0, 2, 3, 1);
  connect(FBorderGroup, &QButtonGroup::idClicked, this, [this] { ckboxTextureBorderClick(false); });
  connect(ckboxRandomBorder, &QCheckBox::clicked, this, [this] { ckboxTextureBorderClick(false); });
  return page;
}

QWidget* TBatchForm::BuildFilterPage() {
  auto* page = new QWidget;
  auto* l = new QVBoxLayout(page);
  cboxAutoContrast = Named(new QRadioButton(QStringLiteral("자동 대비조정"), page), "cboxAutoContrast");
  cboxAutoLevel = Named(new QRadioButton(QStringLiteral("자동 레벨조정"), page), "cboxAutoLevel");
  cboxBlackTone = Named(new QRadioButton(QStringLiteral("흑백사진"), page), "cboxBlackTone");
  cboxSepiaTone = Named(new QRadioButton(QStringLiteral("세피아사진"), page), "cboxSepiaTone");
  FFilterGroup = new QButtonGroup(page);
  int i = 0;
  for (QRadioButton* r : {cboxAutoContrast, cboxAutoLevel, cboxBlackTone, cboxSepiaTone}) {
    FFilterGroup->addButton(r, i++);
    l->addWidget(r);
  }
  cboxAutoContrast->setChecked(true);
  return page;
}

// ------------------------------------------------------------------ messages

void TBatchForm::Info(const QString& text) {
  Dialogs().MessageBox(this, text, BatchTitle(), TMsgButtons::OK, TMsgIcon::Information);
}

bool TBatchForm::AskYesNo(const QString& text) {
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
  if (!files.isEmpty()) AddFiles(files);
}

void TBatchForm::btnOpenFolderClick() {
  QString folder;
  if (!BrowseForFolder(this, QStringLiteral("폴더 선택"), QString(), folder)) return;
  QStringList files;
  ListImageFiles(files, folder);
  if (!files.isEmpty()) AddFiles(files);
}

void TBatchForm::AddFiles(const QStringList& paths) {
  const int before = FFileList.Count();
  int duplicates = 0;
  for (const QString& p : paths) {
    duplicates += FFileList.AddFiles({p});
    if (FJob == 1 && FFileList.Count() > before) ReadSingleFileSize();
  }
  if (FJob == 0) UpdateBitDepthChoices(cbxFormat_Format->currentText());
  if (SavePlace() != TSavePlace::None) BuildDestNames(SavePlace());
  RefreshList();
  if (duplicates > 0) Info(QStringLiteral("%1 개의 파일은 이미 추가되어 있어서 제외 되었습니다.").arg(duplicates));
}

void TBatchForm::ReadSingleFileSize() {
  if (FFileList.Count() != 1) return;
  const TFileNameList& item = FFileList.FFileList[0];
  int32_t w = 0, h = 0;
  if (!ReadPictureSize(item.FSrcFolder + item.FSrcName, w, h)) return;
  if (w > 0) {
    SetDigits(ckboxSizePixelWidth, QString::number(w));
    FRefWidth = w;
  }
  if (h > 0) {
    SetDigits(ckboxSizePixelHeight, QString::number(h));
    FRefHeight = h;
  }
}

void TBatchForm::RefreshList() {
  lvFileList->clear();
  QFileIconProvider icons;
  for (const TFileNameList& item : FFileList.FFileList) {
    auto* row = new QTreeWidgetItem(lvFileList, {item.FSrcName, item.FDstName});
    row->setIcon(0, icons.icon(QFileInfo(item.FSrcFolder + item.FSrcName)));
  }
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
  for (int i = lvFileList->topLevelItemCount() - 1; i >= 0; --i)
    if (lvFileList->topLevelItem(i)->isSelected()) FFileList.RemoveAt(i);
  RefreshList();
}

// ------------------------------------------------------------------ names and places

TSavePlace TBatchForm::SavePlace() const { return TSavePlace(FSavePlaceGroup->checkedId()); }

void TBatchForm::SetSavePlace(TSavePlace Place, bool Rebuild) {
  CheckIndex(FSavePlaceGroup, int(Place));
  edtSavePath_Sub->setEnabled(Place == TSavePlace::SubFolder);
  edtSavePath_Target->setEnabled(Place == TSavePlace::Target);
  btnSavePath_Target->setEnabled(Place == TSavePlace::Target);
  if (Rebuild) BuildDestNames(Place);
}

TDestNameOptions TBatchForm::DestOptions() const {
  TDestNameOptions o;
  o.SubChecked = ckboxSavePath_Sub->isChecked();
  o.SubFolder = edtSavePath_Sub->text();
  o.TargetChecked = ckboxSavePath_Target->isChecked();
  o.TargetFolder = edtSavePath_Target->text();
  o.Prefix = ckboxSaveAddString->isChecked() ? edtSaveAddString->text() : QString();
  o.FormatExt = FJob == 0 ? cbxFormat_Format->currentText() : QString();
  return o;
}

void TBatchForm::BuildDestNames(TSavePlace Place) {
  FFileList.BuildDestNames(Place, DestOptions());
  RefreshList();
}

void TBatchForm::btnSavePath_TargetClick() {
  QString folder;
  if (BrowseForFolder(this, QStringLiteral("저장위치(폴더) 선택"), edtSavePath_Target->text(), folder))
    edtSavePath_Target->setText(folder);
}

void TBatchForm::ckboxSaveAddStringClick() {
  edtSaveAddString->setEnabled(ckboxSaveAddString->isChecked());
  BuildDestNames(SavePlace());
}

bool TBatchForm::ValidateJob() {
  TBatchJob job = JobFromPages();
  return CheckPages(job);
}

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
    if (QWidget* field = FieldWidget(check.Focus)) field->setFocus();
    return false;
  }
  if (job.DeleteSource) {
    return AskYesNo(QStringLiteral("(주의) 변환후 원본파일 삭제 옵션이 체크되어 있습니다.\n계속하시면 원본파일이 삭제 "
                                   "됩니다.\n\n변경작업을 계속하시겠습니까?"));
  }
  return true;
}

QWidget* TBatchForm::FieldWidget(TJobField field) const {
  switch (field) {
    case TJobField::SubFolder: return edtSavePath_Sub;
    case TJobField::TargetFolder: return edtSavePath_Target;
    case TJobField::PixelWidth: return ckboxSizePixelWidth;
    case TJobField::PixelHeight: return ckboxSizePixelHeight;
    case TJobField::SideLength: return ckboxSizeSpecValue;
    case TJobField::None: break;
  }
  return nullptr;
}

// ------------------------------------------------------------------ pages

void TBatchForm::btnMenu_0Click() {
  const int job = sender() ? sender()->property("Tag").toInt() : 0;
  if (job != FJob) ShowJobPage(job);  // a running worker has its own copy of everything
}

void TBatchForm::ShowJobPage(int Job) {
  FJob = Job;
  pctrlBatch->setCurrentIndex(Job);
  if (Job == 0) UpdateBitDepthChoices(QString());
  SetSavePlace(TSavePlace::SubFolder, !edtSavePath_Sub->text().isEmpty());
  ckboxSaveAddStringClick();
  switch (Job) {
    case 0: cbxQuestionDuplicate->setCurrentIndex(0); break;
    case 1:
      ckboxSizeRatioClick();
      cbxQuestionDuplicate->setCurrentIndex(0);
      break;
    case 2: ckboxRotateNormalClick(); break;
    case 3: ckboxAddStrClick(); break;
    default: break;
  }
}

void TBatchForm::UpdateBitDepthChoices(const QString& Text) {
  const QString keep = cbxFormat_Bit->currentText();
  cbxFormat_Bit->setEnabled(true);
  cbxFormat_Bit->clear();
  if (Text.isEmpty() || Text == QLatin1String("JPG")) {
    cbxFormat_Bit->addItem("24");
    if (Text.isEmpty()) cbxFormat_Format->setCurrentIndex(0);
  } else if (Text == QLatin1String("GIF")) {
    cbxFormat_Bit->addItem("8");
  } else {
    cbxFormat_Bit->addItems({"24", "8"});
  }
  const int i = cbxFormat_Bit->findText(keep);
  cbxFormat_Bit->setCurrentIndex(i >= 0 ? i : 0);
}

void TBatchForm::cbxFormat_FormatChange() {
  UpdateBitDepthChoices(cbxFormat_Format->currentText());
  for (TFileNameList& item : FFileList.FFileList) {
    const qsizetype dot = item.FDstName.lastIndexOf(QLatin1Char('.'));
    item.FDstName = (dot < 0 ? item.FDstName : item.FDstName.left(dot)) + "." + cbxFormat_Format->currentText();
  }
  RefreshList();
}

void TBatchForm::ckboxSizeRatioClick() {
  pnlSizeRatioBack->setEnabled(ckboxSizeRatio->isChecked());
  pnlSizePixelBack->setEnabled(ckboxSizePixel->isChecked());
  pnlSizeSpecBack->setEnabled(ckboxSizeSpec->isChecked());
}

void TBatchForm::ckboxSizePixelWidthKeyUp(int Tag) {
  if (!ckboxSizePixelCheck->isChecked()) return;
  // In whole numbers: dividing first in floating point can fall just short of an exact
  // proportion and lose a pixel (108 on a 12000 x 3000 photo gave 26 for 27).
  if (Tag == 1) {
    const QString t = ckboxSizePixelWidth->text().trimmed();
    if (t.isEmpty() || FRefWidth <= 0) return;
    SetDigits(ckboxSizePixelHeight, QString::number(t.toLongLong() * FRefHeight / FRefWidth));
  } else {
    const QString t = ckboxSizePixelHeight->text().trimmed();
    if (t.isEmpty() || FRefHeight <= 0) return;
    SetDigits(ckboxSizePixelWidth, QString::number(t.toLongLong() * FRefWidth / FRefHeight));
  }
}

void TBatchForm::ckboxRotateNormalClick() {
  pnlRotate0->setEnabled(ckboxRotateNormal->isChecked());
  pnlRotate1->setEnabled(ckboxRotateSpec->isChecked());
}

void TBatchForm::ckboxAddStrClick() {
  pnlRenameAddStr->setEnabled(ckboxAddStr->isChecked());
  pnlRenameChangeStr->setEnabled(ckboxChangeStr->isChecked());
}

void TBatchForm::edtFrontEndStrKeyUp() {
  FFileList.ApplyRenameRule(ckboxAddStr->isChecked() ? TRenameMode::AddText : TRenameMode::Replace, edtFrontStr->text(), edtBackStr->text(),
                            edtChangeSrc->text(), edtChangeDst->text());
  RefreshList();
}

void TBatchForm::rboxSignatureOption1Click(bool byUser) {
  pnlSignatureOption2Back->setEnabled(byUser && rboxSignatureOption2->isChecked());
}

QString TBatchForm::BorderFolder() const { return GetContentFolder(kBordersPath); }

void TBatchForm::ckboxTextureBorderClick(bool atStart) {
  // The border list is filled once; the radios only choose which picker the job reads.
  if (atStart) FBorderPicker->LoadFolder(BorderFolder());
}

void TBatchForm::btnLogoSelect0Click() {
  const int i = sender() ? sender()->property("Tag").toInt() : 0;
  const QStringList files = Dialogs().OpenFiles(
      this, QStringLiteral("로고파일 선택"), FLogoFile[i].isEmpty() ? GetMyDocumentsFolder() : FLogoFile[i],
      QStringLiteral("ALL Files (*.jpg *.bmp *.tif *.pcx *.gif *.png *.tga);;PNG Files (*.png);;TGA Files "
                     "(*.tga);;JPG Files (*.jpg);;BMP Files (*.bmp);;TIF Files (*.tif);;PCX Files (*.pcx);;GIF "
                     "Files (*.gif)"),
      false);
  if (files.isEmpty() || !QFileInfo::exists(files.first())) return;
  FLogoFile[i] = files.first();
  rboxLogoUse[i]->setChecked(true);
  FLogoRect[i] = TRect{};  // centred at its own size
  edtLogoFileName[i]->setText(QFileInfo(FLogoFile[i]).fileName());
  btnReposLogoClick();
}

void TBatchForm::btnReposLogoClick() {
  if (FLogoPreview) return;
  FLogoPreview = new TLogoPreviewForm(this);
  FLogoPreview->setGeometry(1, 1, width() - 2, height() - 2);  // over the whole window
  QPointer<TBatchForm> self(this);
  FLogoPreview->SetOnDone([self] {
    if (self) PostMessageTo(self.data(), 1225, [self] { if (self) self->WMLogoPosition(); });
  });
  // The sample is the photo of the current row, or else the first photo of the list that
  // can be read: logos placed on a stand-in would land beside the real photos.
  QStringList samples;
  if (QTreeWidgetItem* current = lvFileList->currentItem()) {
    const int row = lvFileList->indexOfTopLevelItem(current);
    if (row >= 0 && row < FFileList.Count())
      samples << FFileList.FFileList[size_t(row)].FSrcFolder + FFileList.FFileList[size_t(row)].FSrcName;
  }
  for (const TFileNameList& item : FFileList.FFileList) samples << item.FSrcFolder + item.FSrcName;
  bool loaded = false;
  for (const QString& sample : samples)
    if ((loaded = FLogoPreview->LoadSample(sample))) break;
  if (samples.isEmpty()) loaded = FLogoPreview->LoadSample(QString());  // the black stand-in
  bool use[4];
  for (int i = 0; i < 4; ++i) use[i] = rboxLogoUse[i]->isChecked();
  const QStringList unreadable = FLogoPreview->SetLogos(use, FLogoFile, FLogoRect, FLogoAlpha);
  FLogoPreview->show();
  FLogoPreview->raise();
  FLogoPreview->FitToWindow();
  if (!unreadable.isEmpty())
    Info(QStringLiteral("로고 파일을 읽을 수 없습니다.\n\n") + unreadable.join(QLatin1Char('\n')));
  if (!loaded) {
    Info((FFileList.Count() == 0 ? QStringLiteral("목록에 사진이 없습니다.")
                                 : QStringLiteral("목록의 사진을 하나도 읽을 수 없습니다."))
         + QStringLiteral("\n1000 x 1000 검은 바탕에 로고 위치를 정하므로, 실제 사진에서는 로고가 사진 밖에 놓일 수 "
                          "있습니다.\n읽을 수 있는 사진을 목록에 추가해 주십시오."));
  }
}

void TBatchForm::WMLogoPosition() {
  if (!FLogoPreview) return;
  if (FLogoPreview->Accepted()) {
    for (int i = 0; i < 4; ++i)
      if (rboxLogoUse[i]->isChecked()) edtLogoFileName[i]->setText(QFileInfo(FLogoFile[i]).fileName());
    FLogoPreview->GetLogos(FLogoRect, FLogoAlpha);
  }
  FLogoPreview->hide();
  FLogoPreview->deleteLater();
  FLogoPreview = nullptr;
}

// ------------------------------------------------------------------ jobs

void TBatchForm::btnStartWorkClick() {
  if (Running()) return;
  TBatchJob job = JobFromPages();
  if (!CheckPages(job)) return;
  StartWorker(job);
}

TBatchJob TBatchForm::JobFromPages() const {
  TBatchJob job;
  job.Kind = JobOfPage(FJob);
  job.Files = FFileList;
  job.SavePlace = SavePlace();
  job.Dest = DestOptions();
  job.DupRule = TDupRule(std::max(0, cbxQuestionDuplicate->currentIndex()));
  // Renaming never deletes: the renamed file is the source.
  job.DeleteSource = job.Kind != TBatchJobKind::Rename && ckboxSavedDelete->isChecked();
  job.JpegQuality = sbarQuality->value();
  switch (job.Kind) {
    case TBatchJobKind::Format: {
      job.Format = TSaveFormat(std::max(0, cbxFormat_Format->currentIndex()));
      bool ok = false;
      const int bits = cbxFormat_Bit->currentText().toInt(&ok);
      job.BitDepth = ok ? bits : 24;
      break;
    }
    case TBatchJobKind::Resize: {
      bool okW = false, okH = false, okS = false;
      const int pw = ckboxSizePixelWidth->text().trimmed().toInt(&okW);
      const int ph = ckboxSizePixelHeight->text().trimmed().toInt(&okH);
      const int side = ckboxSizeSpecValue->text().trimmed().toInt(&okS);
      job.Resize = TResizeOptions{TResizeMode(std::max(0, FSizeModeGroup->checkedId())),
                                  double(edtSizeRatioValue->value()),
                                  okW ? pw : -1,
                                  okH ? ph : -1,
                                  TResizeSide(std::max(0, ckboxSizeSpecOption->currentIndex())),
                                  okS ? side : -1,
                                  ckboxMiddleQuality->isChecked() ? TQuality::Middle : TQuality::High,
                                  ckboxSizePixelCheck->isChecked()};
      break;
    }
    case TBatchJobKind::Rotate:
      if (ckboxRotateNormal->isChecked()) {
        job.RotateOp = TRotateOp(std::max(0, FRotateOpGroup->checkedId()));
        job.RotateAxis = TRotateAxis::Plain;
      } else {
        job.RotateAxis = TRotateAxis(std::max(0, ckboxRotateSpecOption->currentIndex()));
        job.RotateOp = ckboxRotateSpecOption0->isChecked()   ? TRotateOp::Left90
                       : ckboxRotateSpecOption1->isChecked() ? TRotateOp::Right90
                                                             : TRotateOp::FlipVertical;
      }
      job.RotateQuality = ckboxRotateMiddleQuality->isChecked() ? TQuality::Middle : TQuality::High;
      break;
    case TBatchJobKind::Signature:
      job.ExifMode = rboxSignatureOption2->isChecked();
      job.SignStyle = TSignatureStyle{cboxSignatureFontName->currentText(), FFontColor, FShadowColor,
                                      rboxShadow->isChecked(), uint8_t(sedtSignatureBlendValue->value()),
                                      std::max(0, cbxSignaturePos->currentIndex())};
      job.Caption = edtDefaultCaption->text();
      job.ExifFields = TSignatureFields{rboxMake->isChecked(),     rboxModel->isChecked(), rboxShutterspd->isChecked(),
                                        rboxAperture->isChecked(), rboxIso->isChecked(),   rboxDatetime->isChecked()};
      break;
    case TBatchJobKind::Logo:
      for (int i = 0; i < 4; ++i) {
        job.UseLogo[i] = rboxLogoUse[i]->isChecked();
        job.LogoFile[i] = FLogoFile[i];
        job.LogoRect[i] = FLogoRect[i];
        job.LogoAlpha[i] = FLogoAlpha[i];
      }
      break;
    case TBatchJobKind::Background: {
      const bool border = ckboxBorder->isChecked();
      job.BackgroundKind = border ? TBackgroundKind::Border : TBackgroundKind::Frame;
      job.RandomBorder = ckboxRandomBorder->isChecked();
      job.RandomFiles = border ? FBorderPicker->FileList() : FFramePicker->FileList();
      job.BackgroundFile = border ? FBorderPicker->SelectedFile() : FFramePicker->SelectedFile();
      break;
    }
    case TBatchJobKind::Filter: job.Filter = TBatchFilter(std::max(0, FFilterGroup->checkedId())); break;
    case TBatchJobKind::Rename:
      job.RenameTexts = {edtFrontStr->text(), edtBackStr->text(), edtChangeSrc->text(), edtChangeDst->text()};
      break;
  }
  return job;
}

void TBatchForm::StartWorker(const TBatchJob& job) {
  auto* worker = new TModifyThread(job, this);
  FThread = worker;
  connect(worker, &TModifyThread::WorkProgress, this, &TBatchForm::WMWorkProgress, Qt::QueuedConnection);
  connect(worker, &TModifyThread::WorkDone, this, &TBatchForm::WMWorkDone, Qt::QueuedConnection);
  connect(worker, &TModifyThread::WorkCancel, this, &TBatchForm::WMWorkCancel, Qt::QueuedConnection);
  connect(worker, &TModifyThread::ItemRenamed, this, &TBatchForm::WMItemRenamed, Qt::QueuedConnection);
  connect(worker, &QThread::finished, this, &TBatchForm::WorkerFinished);
  connect(worker, &QThread::finished, worker, &QObject::deleteLater);
  // The question about an existing file is shown on the window's thread while the worker
  // waits for the answer or a cancel; while the window closes it is answered "this file
  // only" unasked.
  worker->SetAskDuplicate(
      [this](const QString& text) {
        if (FClosing) return kAnswerCancel;
        const int answer =
            Dialogs().MessageBox(this, text, QStringLiteral("알림"), TMsgButtons::YesNoCancel, TMsgIcon::Question);
        return answer == idYes ? kAnswerYes : (answer == idNo ? kAnswerNo : kAnswerCancel);
      },
      this);
  btnStartWork->setEnabled(false);
  btnCancelWork->show();
  gbarProgress->setValue(0);
  gbarProgress->show();
  worker->StartJob();
}

void TBatchForm::ShowProgress(int Min, int Max, const QString& Name, int Index) {
  gbarProgress->setRange(Min, std::max(Min, Max));
  gbarProgress->setValue(Index + 1);
  QString text = Name.isEmpty() ? QStringLiteral("변환중입니다. 잠시만 기다려 주십시오.")
                                : QStringLiteral("변경중인 파일이름 -> %1 (%2/%3)").arg(Name).arg(Index + 1).arg(Max);
  if (Max == Index + 1) text = QStringLiteral("변환완료");
  gbarProgress->setFormat(text);
  gbarProgress->repaint();
}

void TBatchForm::WMWorkProgress(int index, const QString& name) { ShowProgress(0, FFileList.Count(), name, index); }

void TBatchForm::WMItemRenamed(const QString& folder, const QString& oldName, const QString& newName) {
  // Found by its path: the rows may have changed since the run began.
  const int i = FFileList.IndexOf(folder + oldName);
  if (i < 0) return;
  FFileList.FFileList[size_t(i)].FSrcName = newName;
  if (QTreeWidgetItem* row = lvFileList->topLevelItem(i)) row->setText(0, newName);
}

// The run is over as the user sees it. The start button waits for the worker itself: a
// cancelled worker still finishes the photo in hand, and a new run must not meet it.
void TBatchForm::SetIdle() {
  btnStartWork->setEnabled(!FThread);
  btnCancelWork->hide();
  gbarProgress->hide();
}

// The end or the cancel of a run as the worker reports it; the report is shown before a
// window that waits to close goes.
void TBatchForm::ReportRunEnd(bool deleted, const QString& text, TMsgIcon icon) {
  SetIdle();
  if (deleted) {
    FFileList.DropMissingFiles();
    RefreshList();
  }
  FReporting = true;
  Dialogs().MessageBox(this, text, BatchTitle(), TMsgButtons::OK, icon);
  FReporting = false;
  CloseWhenStopped();
}

void TBatchForm::WMWorkDone(bool deleted, const QString& text, int written, int failed, bool damaged) {
  ReportRunEnd(deleted, text, CompletionIcon(written, failed, damaged));
}

void TBatchForm::WMWorkCancel(bool deleted) {
  ReportRunEnd(deleted, QStringLiteral("변경작업을 취소 합니다."), TMsgIcon::Information);
}

void TBatchForm::WorkerFinished() {
  FThread = nullptr;
  SetIdle();
  CloseWhenStopped();
}

void TBatchForm::CloseWhenStopped() {
  if (FClosing && !FThread && !FReporting) close();
}

void TBatchForm::btnCancelWorkClick() {
  if (!FThread) return;
  if (AskYesNo(QStringLiteral("변경작업중입니다. 변경작업을 취소 하시겠습니까 ?")) && FThread) FThread->CancelWork();
}

// ------------------------------------------------------------------ closing, RAW, contact

void TBatchForm::btnCloseClick() {
  if (FThread) {
    if (!AskYesNo(QStringLiteral("변경작업중입니다. 프로그램을 종료 하시겠습니까 ?"))) return;
    if (FThread) FThread->CancelWork();
  }
  close();
}

void TBatchForm::closeEvent(QCloseEvent* event) {
  if (!FClosing && !AskYesNo(QStringLiteral("프로그램을 종료 하시겠습니까?"))) {
    event->ignore();
    return;
  }
  if (FThread) {
    // The worker stops after the photo in hand (never in the middle of writing it); the
    // window closes when its finished signal arrives.
    FClosing = true;
    FThread->CancelWork();
    event->ignore();
    return;
  }
  SaveSettings();
  event->accept();
}

void TBatchForm::btnRAWClick() {
  TRawFileForm raw(this);
  Dialogs().ExecDialog(&raw);
}

bool TBatchForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtMakeInfo && event->type() == QEvent::MouseButtonRelease) edtMakeInfoClick();
  return QWidget::eventFilter(watched, event);
}

void TBatchForm::edtMakeInfoClick() { OpenMailTo(this, BatchTitle(), QString::fromLatin1(kContact)); }

// ------------------------------------------------------------------ settings

TBatchSettings TBatchForm::SettingsFromControls() const {
  TBatchSettings s;
  s.SavePlace = SavePlace();
  // An untouched name is kept in the file as the request, as the file has always had it.
  s.PathSub = edtSavePath_Sub->text().isEmpty() ? kSubFolderPrompt : edtSavePath_Sub->text();
  s.PathTarget = edtSavePath_Target->text();
  s.CheckAddString = ckboxSaveAddString->isChecked();
  s.AddString = edtSaveAddString->text();
  s.CheckDeleteFile = ckboxSavedDelete->isChecked();
  s.QuestionDuplicate = TDupRule(cbxQuestionDuplicate->currentIndex());
  s.JpegQuality = sbarQuality->value();
  s.FileFormat = TSaveFormat(cbxFormat_Format->currentIndex());
  s.FileBit = cbxFormat_Bit->currentIndex();
  s.ResizeWork = TResizeMode(CheckedIndex(FSizeModeGroup));
  s.RatioValue = edtSizeRatioValue->value();
  s.SizePixelWidth = ckboxSizePixelWidth->text();
  s.SizePixelHeight = ckboxSizePixelHeight->text();
  s.SizePixelCheck = ckboxSizePixelCheck->isChecked();
  s.SizeSpecOption = TResizeSide(ckboxSizeSpecOption->currentIndex());
  s.SizeSpecValue = ckboxSizeSpecValue->text();
  s.ResizeQuality = TQuality(CheckedIndex(FSizeQualityGroup));
  s.RotateWork = CheckedIndex(FRotateModeGroup);
  s.RotateOption = TRotateOp(CheckedIndex(FRotateOpGroup));
  s.RotateComboSpecOption = TRotateAxis(ckboxRotateSpecOption->currentIndex());
  s.RotateSpecOption = CheckedIndex(FRotateSpecGroup);
  s.RotateQuality = TQuality(CheckedIndex(FRotateQualityGroup));
  s.RenameWork = TRenameMode(CheckedIndex(FRenameModeGroup));
  s.FrontString = edtFrontStr->text();
  s.BackString = edtBackStr->text();
  s.ChangeSourceString = edtChangeSrc->text();
  s.ChangeDstString = edtChangeDst->text();
  s.SignatureWork = CheckedIndex(FSignModeGroup);
  s.OptionMake = rboxMake->isChecked();
  s.OptionModel = rboxModel->isChecked();
  s.OptionShutter = rboxShutterspd->isChecked();
  s.OptionAperture = rboxAperture->isChecked();
  s.OptionIso = rboxIso->isChecked();
  s.OptionDateTime = rboxDatetime->isChecked();
  s.SignaturePos = cbxSignaturePos->currentIndex();
  s.SignatureFontName = cboxSignatureFontName->currentText();
  s.SignatureFontColor = FFontColor;
  s.SignatureFontShadow = rboxShadow->isChecked();
  s.SignatureShadowColor = FShadowColor;
  s.SignatureBlendValue = sedtSignatureBlendValue->value();
  for (int i = 0; i < 4; ++i) {
    s.UseLogo[i] = rboxLogoUse[i]->isChecked();
    s.LogoFileName[i] = FLogoFile[i];
    s.LogoRect[i] = FLogoRect[i];
    s.LogoAlpha[i] = FLogoAlpha[i];
  }
  s.BorderWork = TBackgroundKind(CheckedIndex(FBorderGroup));
  s.RandomBorder = ckboxRandomBorder->isChecked();
  s.SelectBorderIndex = FBorderPicker->GetItemIndex();
  s.SelectFrameIndex = FFramePicker->GetItemIndex();
  s.FilterWork = TBatchFilter(CheckedIndex(FFilterGroup));
  return s;
}

void TBatchForm::ControlsFromSettings(const TBatchSettings& s) {
  // The save place is only turned on here; the page shown decides the names.
  CheckIndex(FSavePlaceGroup, int(s.SavePlace));
  edtSavePath_Sub->setText(s.PathSub == kSubFolderPrompt ? QString() : s.PathSub);
  edtSavePath_Target->setText(s.PathTarget);
  edtSavePath_Sub->setEnabled(s.SavePlace == TSavePlace::SubFolder);
  edtSavePath_Target->setEnabled(s.SavePlace == TSavePlace::Target);
  btnSavePath_Target->setEnabled(s.SavePlace == TSavePlace::Target);
  ckboxSaveAddString->setChecked(s.CheckAddString);
  edtSaveAddString->setText(s.AddString);
  edtSaveAddString->setEnabled(s.CheckAddString);
  ckboxSavedDelete->setChecked(s.CheckDeleteFile);
  cbxQuestionDuplicate->setCurrentIndex(int(s.QuestionDuplicate));
  sbarQuality->setValue(s.JpegQuality);
  cbxFormat_Format->setCurrentIndex(int(s.FileFormat));
  // The bit-depth choices follow the restored format, so its stored index means what
  // it meant when it was saved.
  UpdateBitDepthChoices(cbxFormat_Format->currentText());
  cbxFormat_Bit->setCurrentIndex(s.FileBit < cbxFormat_Bit->count() ? s.FileBit : 0);
  CheckIndex(FSizeModeGroup, int(s.ResizeWork));
  edtSizeRatioValue->setValue(s.RatioValue);
  SetDigits(ckboxSizePixelWidth, s.SizePixelWidth);
  SetDigits(ckboxSizePixelHeight, s.SizePixelHeight);
  ckboxSizePixelCheck->setChecked(s.SizePixelCheck);
  ckboxSizeSpecOption->setCurrentIndex(int(s.SizeSpecOption));
  SetDigits(ckboxSizeSpecValue, s.SizeSpecValue);
  CheckIndex(FSizeQualityGroup, int(s.ResizeQuality));
  ckboxSizeRatioClick();
  CheckIndex(FRotateModeGroup, s.RotateWork);
  CheckIndex(FRotateOpGroup, int(s.RotateOption));
  ckboxRotateSpecOption->setCurrentIndex(int(s.RotateComboSpecOption));
  CheckIndex(FRotateSpecGroup, s.RotateSpecOption);
  CheckIndex(FRotateQualityGroup, int(s.RotateQuality));
  ckboxRotateNormalClick();
  CheckIndex(FRenameModeGroup, int(s.RenameWork));
  edtFrontStr->setText(s.FrontString);
  edtBackStr->setText(s.BackString);
  edtChangeSrc->setText(s.ChangeSourceString);
  edtChangeDst->setText(s.ChangeDstString);
  ckboxAddStrClick();
  CheckIndex(FSignModeGroup, s.SignatureWork);
  rboxMake->setChecked(s.OptionMake);
  rboxModel->setChecked(s.OptionModel);
  rboxShutterspd->setChecked(s.OptionShutter);
  rboxAperture->setChecked(s.OptionAperture);
  rboxIso->setChecked(s.OptionIso);
  rboxDatetime->setChecked(s.OptionDateTime);
  cbxSignaturePos->setCurrentIndex(s.SignaturePos);
  cboxSignatureFontName->setCurrentIndex(cboxSignatureFontName->findText(s.SignatureFontName));
  FFontColor = s.SignatureFontColor;
  SetShapeColor(shpSignatureColor, FFontColor);
  rboxShadow->setChecked(s.SignatureFontShadow);
  FShadowColor = s.SignatureShadowColor;
  SetShapeColor(shpSignatureBackColor, FShadowColor);
  sedtSignatureBlendValue->setValue(s.SignatureBlendValue);
  // The EXIF fields can be changed at once when EXIF signatures were chosen last time.
  rboxSignatureOption1Click(true);
  for (int i = 0; i < 4; ++i) {
    rboxLogoUse[i]->setChecked(s.UseLogo[i]);
    FLogoFile[i] = QFileInfo::exists(s.LogoFileName[i]) ? s.LogoFileName[i] : QString();
    edtLogoFileName[i]->setText(FLogoFile[i].isEmpty() ? QString() : QFileInfo(FLogoFile[i]).fileName());
    FLogoRect[i] = s.LogoRect[i];
    FLogoAlpha[i] = s.LogoAlpha[i];
  }
  CheckIndex(FBorderGroup, int(s.BorderWork));
  ckboxRandomBorder->setChecked(s.RandomBorder);
  FBorderPicker->SetItemIndex(s.SelectBorderIndex);
  FFramePicker->SetItemIndex(s.SelectFrameIndex);
  CheckIndex(FFilterGroup, int(s.FilterWork));
}

void TBatchForm::LoadSettings() { ControlsFromSettings(LoadBatchSettings(BatchSettingsFileName())); }

void TBatchForm::SaveSettings() {
  if (!SaveBatchSettings(SettingsFromControls(), BatchSettingsFileName()))
    Info(QStringLiteral("설정 파일을 저장하지 못했습니다.\n\n") + BatchSettingsFileName());
}

}  // namespace zant::batch
