#include "frmCommonDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ColorButton.h"
#include "Dialogs.h"
#include "Folders.h"
#include "FontNames.h"
#include "Messages.h"
#include "dlg_ComboBoxEx.h"
#include "EditorShared.h"
#include "uCommonConfig.h"
#include "uTextStyles.h"
#include "uGradient.h"
#include "uFiles.h"
#include "WidgetNames.h"

namespace zant::editor {

namespace {

struct TPageInfo {
  const char* sheet;
  const char* caption;
  const char* okCaption;
};

// Page n of the dialog is entry n - 1.
const TPageInfo kPages[10] = {
    {"tshtNewCanvas", "배경크기 설정", "확인"},
    {"tshtText", "글상자 수정", "확인"},
    {"tshtSlideAlbum", "앨범 제작", "제작"},
    {"tshtAnimationGif", "애니메이션Gif", "저장"},
    {"tshtSaveTohtml", "html 로 저장", "저장"},
    {"tshtBalloon", "말풍선 수정", "확인"},
    {"tshtContentPathLink", "외부콘텐츠 링크 설정", "확인"},
    {"tshtPaypal", "후원하기", "확인"},
    {"tshtMultiPDF", "PDF 파일 저장", "저장"},
    {"tshtMakeMovie", "사진수량/옵션에 따라 1~10분 이상 소요될 수 있습니다.", "제작"},
};

// Print sizes in tenths of a millimetre, which the editor takes as canvas pixels.
struct TPaper {
  const char* caption;
  int width;
  int height;
};
const TPaper kPapers[8] = {{"3x5", 1270, 890},   {"D4", 1350, 1020},   {"4x6", 1520, 1020},
                           {"5x7 ", 1780, 1270}, {"8x10", 2540, 2030}, {"A4", 2970, 2100},
                           {"10x15", 3810, 2540}, {"11x14", 3560, 2790}};

const char* const kGradientStyles[23] = {
    "원형모양", "반원모양(Top)", "반원모양(Bottom)", "반원모양(Left)", "반원모양(Right)",
    "반원모양(Top Left Corner)", "반원모양(Top Right Corner)", "반원모양(Bottom Left Corner)",
    "반원모양(Bottom Right Corner)", "직선모양(Horizontal)", "직선모양(Vertical)", "반사모양(Horizontal)",
    "반사모양(Vertical)", "대각선모양(Forward)", "대각선모양Backward)", "대각반사모양(Forward)",
    "대각반사모양(Backward)", "화살모양(Left)", "화살모양(Right)", "화살모양(Up)", "화살모양(Down)",
    "다이아몬드모양", "나비모양"};

const char* const kTransitions[10] = {"랜덤", "효과없음", "나타나기", "표시후사라지기", "우측으로 밀기",
                                      "좌측으로 밀기", "아래로 밀기", "네방향으로 펴기 ", "우측으로 펴기 ",
                                      "아래로 펴기"};

const char* const kTextHint = "잘리는 문자가 나오면 앞 뒤로 공백(space) 을 넣어주세요.";
const char* const kInfo = "INFO : ";

QPushButton* Button(QWidget* parent, const char* name, const char* caption, int tag = -1) {
  auto* b = Named(new QPushButton(QString::fromUtf8(caption), parent), name);
  if (tag >= 0) b->setProperty("Tag", tag);
  return b;
}

QRadioButton* Radio(QWidget* parent, const char* name, const char* caption, bool checked = false) {
  auto* r = Named(new QRadioButton(QString::fromUtf8(caption), parent), name);
  r->setChecked(checked);
  return r;
}

QLabel* Label(QWidget* parent, const char* caption) { return new QLabel(QString::fromUtf8(caption), parent); }

QLineEdit* Edit(QWidget* parent, const char* name, const char* text = "", bool readOnly = false) {
  auto* e = Named(new QLineEdit(QString::fromUtf8(text), parent), name);
  e->setReadOnly(readOnly);
  return e;
}

QProgressBar* Gauge(QWidget* parent, const char* name) {
  auto* g = Named(new QProgressBar(parent), name);
  g->setRange(0, 100);
  g->setValue(0);
  return g;
}

// The number edits take digits only, at most maxLength of them.
void DigitsOnly(QLineEdit* edit, int maxLength) {
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  if (maxLength > 0) edit->setMaxLength(maxLength);
}

QTreeWidget* FileView(QWidget* parent, const char* name, const char* hint) {
  auto* v = Named(new QTreeWidget(parent), name);
  v->setRootIsDecorated(false);
  v->setSelectionMode(QAbstractItemView::ExtendedSelection);
  v->setEditTriggers(QAbstractItemView::NoEditTriggers);
  v->setToolTip(QString::fromUtf8(hint));
  v->setHeaderLabels({QStringLiteral("번호"), QStringLiteral("파일이름"), QStringLiteral("위치")});
  v->setColumnWidth(0, 50);
  v->setColumnWidth(1, 100);
  v->setColumnWidth(2, 150);
  return v;
}

QComboBox* SecondsCombo(QWidget* parent, const char* name) {
  auto* c = Named(new QComboBox(parent), name);
  for (int i = 1; i <= 9; ++i) c->addItem(QString::number(i) + QStringLiteral(" 초"));
  c->addItem(QStringLiteral("10초"));
  c->setCurrentIndex(2);
  return c;
}

// The font names the settings files use: the Windows Korean fonts first (the platform
// maps each to an installed family when text is drawn), then the installed families.
QComboBox* FontCombo(QWidget* parent, const char* name) {
  auto* c = Named(new QComboBox(parent), name);
  c->addItems(FontChoiceNames());
  return c;
}

// One radio of a box the page builders make: the member it goes to, its name and caption.
struct TRadioSpec {
  QRadioButton*& radio;
  const char* name;
  const char* caption;
};

// The "정렬" box of the text and balloon pages: left, centre and right in a row, left on.
QGroupBox* AlignBox(QWidget* page, TRadioSpec left, TRadioSpec centre, TRadioSpec right) {
  auto* box = new QGroupBox(QStringLiteral("정렬"), page);
  auto* row = new QHBoxLayout(box);
  left.radio = Radio(box, left.name, left.caption, true);
  centre.radio = Radio(box, centre.name, centre.caption);
  right.radio = Radio(box, right.name, right.caption);
  row->addWidget(left.radio);
  row->addWidget(centre.radio);
  row->addWidget(right.radio);
  return box;
}

// The text and balloon pages' first rows: the text over its font and colour, in layout.
void AddTextRows(QWidget* page, QGridLayout* layout, const char* memoName, const char* fontName,
                 const char* colourName, QPlainTextEdit*& memo, QComboBox*& font, TColorButton*& colour) {
  memo = Named(new QPlainTextEdit(page), memoName);
  font = FontCombo(page, fontName);
  colour = Named(new TColorButton(page, clBlack), colourName);
  layout->addWidget(memo, 0, 0, 1, 4);
  layout->addWidget(font, 1, 0, 1, 2);
  layout->addWidget(colour, 1, 2);
}

// A maker page's progress box: the "INFO : " line over the gauge.
QGroupBox* InfoBox(QWidget* page, const char* title, const char* labelName, const char* gaugeName, QLabel*& label,
                   QProgressBar*& gauge) {
  auto* box = new QGroupBox(QString::fromUtf8(title), page);
  auto* rows = new QVBoxLayout(box);
  label = Named(Label(box, kInfo), labelName);
  gauge = Gauge(box, gaugeName);
  rows->addWidget(label);
  rows->addWidget(gauge);
  return box;
}

// A maker page's target box: the read-only name or folder beside the button that asks for it.
QGroupBox* TargetBox(QWidget* page, const char* title, const char* editName, const char* buttonName,
                     const char* caption, QLineEdit*& edit, QPushButton*& button) {
  auto* box = new QGroupBox(QString::fromUtf8(title), page);
  auto* row = new QHBoxLayout(box);
  edit = Edit(box, editName, "", true);
  button = Button(box, buttonName, caption);
  row->addWidget(edit, 1);
  row->addWidget(button);
  return box;
}

// The three background shapes beside the text page's shape radios; a click picks the
// shape's radio.
class TShapePreview : public QFrame {
 public:
  TShapePreview(QWidget* parent, int tag) : QFrame(parent), FTag(tag) {
    setFixedSize(40, 24);
    setProperty("Tag", tag);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    const QRect r = rect().adjusted(2, 2, -3, -3);
    if (FTag == 1) p.drawRect(r);
    else if (FTag == 2) p.drawEllipse(r);
    else p.drawRoundedRect(r, 6, 6);
  }

 private:
  int FTag;
};

// Deletes the exported copies, the last first. A copy that will not go is not worth a
// message: the private folder it lies in is removed with whatever is left in it.
void DeleteTempFiles(const QStringList& files) {
  for (qsizetype i = files.size() - 1; i >= 0; --i) QFile::remove(files[i]);
}

}  // namespace

// ---------------------------------------------------------------------------- the frame

TCommonDlgForm::TCommonDlgForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("CommonDlgForm"));
  setWindowFlags(windowFlags() & ~(Qt::WindowContextHelpButtonHint | Qt::WindowMinMaxButtonsHint));
  resize(493, 415);
  setPalette([this] {
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xF4, 0xF4, 0xF4));  // TColor 16053492
    return p;
  }());
  QFont f(QStringLiteral("굴림"));
  f.setPixelSize(12);
  setFont(f);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  pnlHideTab = Named(new QFrame(this), "pnlHideTab");
  pnlHideTab->setGeometry(1, 0, width() - 1, 3);
  pctrlCommon = Named(new QTabWidget(this), "pctrlCommon");
  // The caller chooses the page; the user never switches pages.
  pctrlCommon->tabBar()->hide();
  pctrlCommon->setDocumentMode(true);
  layout->addWidget(pctrlCommon, 1);

  pnlCommonBottom = Named(new QFrame(this), "pnlCommonBottom");
  auto* bottom = new QHBoxLayout(pnlCommonBottom);
  bottom->addStretch(1);
  btnOk = Button(pnlCommonBottom, "btnOk", "확인");
  btnCancel = Button(pnlCommonBottom, "btnCancel", "닫기");
  bottom->addWidget(btnOk);
  bottom->addWidget(btnCancel);
  layout->addWidget(pnlCommonBottom);
  btnOk->setDefault(false);
  btnOk->setAutoDefault(false);
  btnCancel->setAutoDefault(false);
  connect(btnOk, &QPushButton::clicked, this, &TCommonDlgForm::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &TCommonDlgForm::reject);

  CreatePages();
  ConnectMakerPages();
  pctrlCommon->setCurrentIndex(0);

  chkNewInputClick();
  rbtnNewCanvas[0]->setChecked(true);
  SetPaperSize(0);
  cbxGradientStyleChange();
}

TCommonDlgForm::~TCommonDlgForm() = default;

void TCommonDlgForm::CreatePages() {
  pctrlCommon->addTab(CreateNewCanvasPage(), QString());
  pctrlCommon->addTab(CreateTextPage(), QString());
  pctrlCommon->addTab(CreateAlbumPage(), QString());
  pctrlCommon->addTab(CreateGifPage(), QString());
  pctrlCommon->addTab(CreateHtmlPage(), QString());
  pctrlCommon->addTab(CreateBalloonPage(), QString());
  pctrlCommon->addTab(CreateContentPathPage(), QString());
  pctrlCommon->addTab(CreatePaypalPage(), QString());
  pctrlCommon->addTab(CreatePdfPage(), QString());
  pctrlCommon->addTab(CreateMoviePage(), QString());
}

QWidget* TCommonDlgForm::CreateNewCanvasPage() {
  tshtNewCanvas = Named(new QWidget, "tshtNewCanvas");
  auto* layout = new QVBoxLayout(tshtNewCanvas);
  auto* paper = new QGroupBox(QStringLiteral("인화지 크기"), tshtNewCanvas);
  auto* grid = new QGridLayout(paper);
  for (int i = 0; i < 8; ++i) {
    const QByteArray name = "rbtnNewCanvas" + QByteArray::number(i);
    rbtnNewCanvas[i] = Radio(paper, name.constData(), kPapers[i].caption);
    rbtnNewCanvas[i]->setProperty("Tag", i);
    grid->addWidget(rbtnNewCanvas[i], i / 4, i % 4);
    connect(rbtnNewCanvas[i], &QRadioButton::clicked, this, [this, i] { SelectNewSizeClick(i); });
  }
  layout->addWidget(paper);

  chkNewInput = Named(new QCheckBox(QStringLiteral("직접입력"), tshtNewCanvas), "chkNewInput");
  connect(chkNewInput, &QCheckBox::clicked, this, &TCommonDlgForm::chkNewInputClick);
  layout->addWidget(chkNewInput);
  pnlInputBack = Named(new QFrame(tshtNewCanvas), "pnlInputBack");
  auto* input = new QHBoxLayout(pnlInputBack);
  edtNewWidth = Edit(pnlInputBack, "edtNewWidth");
  edtNewHeight = Edit(pnlInputBack, "edtNewHeight");
  DigitsOnly(edtNewWidth, 4);
  DigitsOnly(edtNewHeight, 4);
  input->addWidget(Label(pnlInputBack, "가로 : "));
  input->addWidget(edtNewWidth);
  input->addWidget(Label(pnlInputBack, "세로 : "));
  input->addWidget(edtNewHeight);
  layout->addWidget(pnlInputBack);

  auto* colours = new QGroupBox(QStringLiteral("배경색상"), tshtNewCanvas);
  auto* cgrid = new QGridLayout(colours);
  cbtnCanvasColor = Named(new TColorButton(colours, clWhite), "cbtnCanvasColor");
  chkUseGradient = Named(new QCheckBox(QStringLiteral("Gradient 배경 사용"), colours), "chkUseGradient");
  chkUseGradient->setChecked(true);
  cbtnGradientStartColor = Named(new TColorButton(colours, clBlack), "cbtnGradientStartColor");
  cbtnGradientEndColor = Named(new TColorButton(colours, clWhite), "cbtnGradientEndColor");
  cbxGradientStyle = Named(new QComboBox(colours), "cbxGradientStyle");
  for (const char* style : kGradientStyles) cbxGradientStyle->addItem(QString::fromUtf8(style));
  imgGradient = Named(new QLabel(colours), "imgGradient");
  imgGradient->setFixedSize(120, 90);
  imgGradient->setAutoFillBackground(true);
  {
    QPalette p = imgGradient->palette();
    p.setColor(QPalette::Window, QColor(0xE1, 0xE0, 0xE1));  // TColor 14803425
    imgGradient->setPalette(p);
  }
  cgrid->addWidget(cbtnCanvasColor, 0, 0);
  cgrid->addWidget(chkUseGradient, 1, 0);
  cgrid->addWidget(cbtnGradientStartColor, 2, 0);
  cgrid->addWidget(cbtnGradientEndColor, 2, 1);
  cgrid->addWidget(cbxGradientStyle, 3, 0, 1, 2);
  cgrid->addWidget(imgGradient, 0, 2, 4, 1);
  layout->addWidget(colours);
  connect(cbtnGradientStartColor, &TColorButton::ColorChanged, this, &TCommonDlgForm::GradientChangeColor);
  connect(cbtnGradientEndColor, &TColorButton::ColorChanged, this, &TCommonDlgForm::GradientChangeColor);
  connect(cbxGradientStyle, &QComboBox::currentIndexChanged, this, &TCommonDlgForm::cbxGradientStyleChange);

  auto* buttons = new QHBoxLayout;
  SettingsButtons(tshtNewCanvas, "btnNewCanvasSave", "btnNewCanvasLoad", btnNewCanvasSave, btnNewCanvasLoad,
                  &TCommonDlgForm::btnNewCanvasSaveLoadClick);
  buttons->addStretch(1);
  buttons->addWidget(btnNewCanvasSave);
  buttons->addWidget(btnNewCanvasLoad);
  layout->addLayout(buttons);
  return tshtNewCanvas;
}

QWidget* TCommonDlgForm::CreateTextPage() {
  tshtText = Named(new QWidget, "tshtText");
  auto* layout = new QGridLayout(tshtText);
  AddTextRows(tshtText, layout, "memoText", "spFontName", "spTextColor", memoText, spFontName, spTextColor);
  layout->addWidget(AlignBox(tshtText, {rbtnLeft, "rbtnLeft", "왼쪽"}, {rbtnCenter, "rbtnCenter", "가운데"},
                             {rbtnRight, "rbtnRight", "오른쪽"}),
                    2, 0, 1, 4);

  auto* shape = new QGroupBox(QStringLiteral("배경"), tshtText);
  auto* shapeGrid = new QGridLayout(shape);
  rbtnUseShape_0 = Radio(shape, "rbtnUseShape_0", "투명", true);
  rbtnUseShape_1 = Radio(shape, "rbtnUseShape_1", "");
  rbtnUseShape_2 = Radio(shape, "rbtnUseShape_2", "");
  rbtnUseShape_3 = Radio(shape, "rbtnUseShape_3", "");
  Shape1 = Named(new TShapePreview(shape, 1), "Shape1");
  Shape2 = Named(new TShapePreview(shape, 2), "Shape2");
  Shape3 = Named(new TShapePreview(shape, 3), "Shape3");
  for (QFrame* s : {Shape1, Shape2, Shape3}) s->installEventFilter(this);
  cbtnFontBrush = Named(new TColorButton(shape, clWhite), "cbtnFontBrush");
  cbtnFontPen = Named(new TColorButton(shape, clWhite), "cbtnFontPen");
  shapeGrid->addWidget(rbtnUseShape_0, 0, 0);
  shapeGrid->addWidget(rbtnUseShape_1, 0, 1);
  shapeGrid->addWidget(Shape1, 0, 2);
  shapeGrid->addWidget(rbtnUseShape_2, 0, 3);
  shapeGrid->addWidget(Shape2, 0, 4);
  shapeGrid->addWidget(rbtnUseShape_3, 0, 5);
  shapeGrid->addWidget(Shape3, 0, 6);
  shapeGrid->addWidget(cbtnFontBrush, 1, 1, 1, 2);
  shapeGrid->addWidget(cbtnFontPen, 1, 3, 1, 2);
  layout->addWidget(shape, 3, 0, 1, 4);

  rbtnUseShadow = Named(new QCheckBox(QStringLiteral("그림자 사용"), tshtText), "rbtnUseShadow");
  spShadowColor = Named(new TColorButton(tshtText, clBlack), "spShadowColor");
  layout->addWidget(rbtnUseShadow, 4, 0);
  layout->addWidget(spShadowColor, 4, 1);
  layout->addWidget(Label(tshtText, kTextHint), 5, 0, 1, 4);
  SettingsButtons(tshtText, "btnTextSave", "btnTextLoad", btnTextSave, btnTextLoad,
                  &TCommonDlgForm::btnTextSaveLoadClick);
  layout->addWidget(btnTextSave, 6, 2);
  layout->addWidget(btnTextLoad, 6, 3);
  return tshtText;
}

QWidget* TCommonDlgForm::CreateAlbumPage() {
  tshtSlideAlbum = Named(new QWidget, "tshtSlideAlbum");
  auto* layout = new QGridLayout(tshtSlideAlbum);
  btnFindMusic = Button(tshtSlideAlbum, "btnFindMusic", "음악 0곡");
  btnFindMusic->setToolTip(QStringLiteral("배경음악 추가하기 (여러곡 선택 가능)"));
  cboxMusicList = Named(new QComboBox(tshtSlideAlbum), "cboxMusicList");
  edtSaveName = Edit(tshtSlideAlbum, "edtSaveName", "", true);
  btnSaveName = Button(tshtSlideAlbum, "btnSaveName", "앨범이름");
  lvAlbumFileView = FileView(tshtSlideAlbum, "lvAlbumFileView", "파일 리스트 입니다.");
  btnSelectFile = Button(tshtSlideAlbum, "btnSelectFile", "파일선택");
  btnSelectFolder = Button(tshtSlideAlbum, "btnSelectFolder", "폴더선택");
  btnSelectDelete = Button(tshtSlideAlbum, "btnSelectDelete", "삭      제");
  cboxAlbumSkipTime = SecondsCombo(tshtSlideAlbum, "cboxAlbumSkipTime");
  rbtnSlideType = Radio(tshtSlideAlbum, "rbtnSlideType", "슬라이드 앨범 테마", true);
  rbtnPageType = Radio(tshtSlideAlbum, "rbtnPageType", "책장 앨범 테마");
  lblAlbumCaption = Named(Label(tshtSlideAlbum, "파일 리스트 : 총 0 개."), "lblAlbumCaption");
  auto* info =
      InfoBox(tshtSlideAlbum, "앨범 제작 정보", "lblSlideAlbumInfo", "gbarProgress", lblSlideAlbumInfo, gbarProgress);
  layout->addWidget(btnFindMusic, 0, 0);
  layout->addWidget(cboxMusicList, 0, 1, 1, 3);
  layout->addWidget(edtSaveName, 1, 0, 1, 3);
  layout->addWidget(btnSaveName, 1, 3);
  layout->addWidget(lblAlbumCaption, 2, 0, 1, 4);
  layout->addWidget(lvAlbumFileView, 3, 0, 1, 4);
  layout->addWidget(btnSelectFile, 4, 0);
  layout->addWidget(btnSelectFolder, 4, 1);
  layout->addWidget(btnSelectDelete, 4, 2);
  layout->addWidget(cboxAlbumSkipTime, 4, 3);
  layout->addWidget(rbtnSlideType, 5, 0, 1, 2);
  layout->addWidget(rbtnPageType, 5, 2, 1, 2);
  layout->addWidget(info, 6, 0, 1, 4);
  ConnectAlbumPage();
  return tshtSlideAlbum;
}

QWidget* TCommonDlgForm::CreateGifPage() {
  tshtAnimationGif = Named(new QWidget, "tshtAnimationGif");
  auto* layout = new QVBoxLayout(tshtAnimationGif);
  auto* size = new QGroupBox(QStringLiteral("화면크기 / 프레임간격"), tshtAnimationGif);
  auto* grid = new QGridLayout(size);
  edtGifWidth = Edit(size, "edtGifWidth", "300");
  edtGifHeight = Edit(size, "edtGifHeight", "300");
  edtFrameSecond = Edit(size, "edtFrameSecond", "1000");
  DigitsOnly(edtGifWidth, 4);
  DigitsOnly(edtGifHeight, 4);
  DigitsOnly(edtFrameSecond, 0);
  cboxGifEffect = Named(new QComboBox(size), "cboxGifEffect");
  for (const char* t : kTransitions) cboxGifEffect->addItem(QString::fromUtf8(t));
  cboxGifEffect->setCurrentIndex(0);
  rbtnGifPaperFull = Radio(size, "rbtnGifPaperFull", "페이퍼풀", true);
  rbtnGifImageFull = Radio(size, "rbtnGifImageFull", "이미지풀");
  grid->addWidget(Label(size, "가로 : "), 0, 0);
  grid->addWidget(edtGifWidth, 0, 1);
  grid->addWidget(Label(size, "세로 : "), 0, 2);
  grid->addWidget(edtGifHeight, 0, 3);
  grid->addWidget(Label(size, "간격(초) : "), 1, 0);
  grid->addWidget(edtFrameSecond, 1, 1);
  grid->addWidget(Label(size, "예) 1000 -> 1초"), 1, 2);
  grid->addWidget(Label(size, "예) 500 -> 0.5초"), 1, 3);
  grid->addWidget(Label(size, "전환효과 : "), 2, 0);
  grid->addWidget(cboxGifEffect, 2, 1, 1, 3);
  grid->addWidget(rbtnGifPaperFull, 3, 0, 1, 2);
  grid->addWidget(rbtnGifImageFull, 3, 2, 1, 2);
  layout->addWidget(size);

  auto* colour = new QGroupBox(QStringLiteral("배경색상"), tshtAnimationGif);
  auto* colourRow = new QHBoxLayout(colour);
  spGifColor = Named(new TColorButton(colour, clBlack), "spGifColor");
  colourRow->addWidget(spGifColor);
  colourRow->addStretch(1);
  layout->addWidget(colour);

  layout->addWidget(TargetBox(tshtAnimationGif, "Gif 저장위치/이름", "edtGifSaveName", "btnGifSaveName", "Gif이름",
                              edtGifSaveName, btnGifSaveName));

  layout->addWidget(
      InfoBox(tshtAnimationGif, "Gif 제작 정보", "lblGifInfo", "gbarGifProgress", lblGifInfo, gbarGifProgress));

  auto* buttons = new QHBoxLayout;
  SettingsButtons(tshtAnimationGif, "btnGifSave", "btnGifLoad", btnGifSave, btnGifLoad,
                  &TCommonDlgForm::btnGifSaveLoadClick);
  buttons->addStretch(1);
  buttons->addWidget(btnGifSave);
  buttons->addWidget(btnGifLoad);
  layout->addLayout(buttons);
  return tshtAnimationGif;
}

QWidget* TCommonDlgForm::CreateHtmlPage() {
  tshtSaveTohtml = Named(new QWidget, "tshtSaveTohtml");
  auto* layout = new QVBoxLayout(tshtSaveTohtml);
  layout->addWidget(TargetBox(tshtSaveTohtml, "저장위치", "edtHtmlSavePath", "btnHtmlPath", "저장위치", edtHtmlSavePath,
                              btnHtmlPath));
  layout->addWidget(
      InfoBox(tshtSaveTohtml, "Html 저장 정보", "lblHtmlInfo", "gbarHtmlProgress", lblHtmlInfo, gbarHtmlProgress));
  imgWebSaveToHtml = Named(new QLabel(tshtSaveTohtml), "imgWebSaveToHtml");
  imgWebSaveToHtml->setScaledContents(true);
  // The photo is fitted into the room the page leaves it; its own size never grows the
  // dialog past the screen.
  imgWebSaveToHtml->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  layout->addWidget(imgWebSaveToHtml, 1);
  // The page each photo becomes is loaded here out of sight.
  webSaveToHtml = Named(new QTextBrowser(tshtSaveTohtml), "webSaveToHtml");
  webSaveToHtml->setGeometry(-5000, 0, 100, 100);
  pnlFont = Named(new QFrame(tshtSaveTohtml), "pnlFont");
  QFont courier(QStringLiteral("Courier New"));
  courier.setPixelSize(11);
  pnlFont->setFont(courier);
  pnlFont->hide();
  return tshtSaveTohtml;
}

QWidget* TCommonDlgForm::CreateBalloonPage() {
  tshtBalloon = Named(new QWidget, "tshtBalloon");
  auto* layout = new QGridLayout(tshtBalloon);
  AddTextRows(tshtBalloon, layout, "memoBalloonText", "spBalloonFontName", "spBalloonTextColor", memoBalloonText,
              spBalloonFontName, spBalloonTextColor);
  layout->addWidget(AlignBox(tshtBalloon, {rbtnBalloonLeft, "rbtnBalloonLeft", "좌측정렬"},
                             {rbtnBalloonCenter, "rbtnBalloonCenter", "중앙정렬"},
                             {rbtnBalloonRight, "rbtnBalloonRight", "우측정렬"}),
                    2, 0, 1, 4);

  auto* tail = new QGroupBox(QStringLiteral("꼬리 위치"), tshtBalloon);
  auto* tailGrid = new QGridLayout(tail);
  rbtnBalloonTail0 = Radio(tail, "rbtnBalloonTail0", "좌측상단", true);
  rbtnBalloonTail1 = Radio(tail, "rbtnBalloonTail1", "우측상단");
  rbtnBalloonTail2 = Radio(tail, "rbtnBalloonTail2", "좌측하단");
  rbtnBalloonTail3 = Radio(tail, "rbtnBalloonTail3", "우측하단");
  tailGrid->addWidget(rbtnBalloonTail0, 0, 0);
  tailGrid->addWidget(rbtnBalloonTail1, 0, 1);
  tailGrid->addWidget(rbtnBalloonTail2, 1, 0);
  tailGrid->addWidget(rbtnBalloonTail3, 1, 1);
  layout->addWidget(tail, 3, 0, 1, 2);
  cbtnBalloonBrush = Named(new TColorButton(tshtBalloon, clWhite), "cbtnBalloonBrush");
  cbtnBalloonPen = Named(new TColorButton(tshtBalloon, clWhite), "cbtnBalloonPen");
  layout->addWidget(cbtnBalloonBrush, 3, 2);
  layout->addWidget(cbtnBalloonPen, 3, 3);
  layout->addWidget(Label(tshtBalloon, kTextHint), 4, 0, 1, 4);
  SettingsButtons(tshtBalloon, "btnBalloonSave", "btnBalloonLoad", btnBalloonSave, btnBalloonLoad,
                  &TCommonDlgForm::btnBalloonSaveLoadClick);
  layout->addWidget(btnBalloonSave, 5, 2);
  layout->addWidget(btnBalloonLoad, 5, 3);
  return tshtBalloon;
}

QWidget* TCommonDlgForm::CreateContentPathPage() {
  tshtContentPathLink = Named(new QWidget, "tshtContentPathLink");
  auto* layout = new QVBoxLayout(tshtContentPathLink);
  layout->addWidget(
      Label(tshtContentPathLink, "png 가 들어있는 폴더를 추가하면 ZantPhotoEditor 에서도 사용할 수 있습니다."));
  auto group = [&](const char* title, const char* list, const char* add, const char* del, int tag,
                   QListWidget*& box, QPushButton*& addButton, QPushButton*& delButton) {
    auto* g = new QGroupBox(QString::fromUtf8(title), tshtContentPathLink);
    auto* row = new QHBoxLayout(g);
    box = Named(new QListWidget(g), list);
    addButton = Button(g, add, "추가", tag);
    delButton = Button(g, del, "삭제", tag);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(addButton);
    buttons->addWidget(delButton);
    buttons->addStretch(1);
    row->addWidget(box, 1);
    row->addLayout(buttons);
    layout->addWidget(g);
    connect(addButton, &QPushButton::clicked, this, [this, tag] { btnAddBorderPathClick(tag); });
    connect(delButton, &QPushButton::clicked, this, [this, tag] { btnBorderIconDelClick(tag); });
  };
  group("보더 콘텐츠(png) 폴더 추가", "lbBorderPath", "btnAddBorderPath", "btnBorderDel", 0, lbBorderPath,
        btnAddBorderPath, btnBorderDel);
  group("아이콘 콘텐츠(png) 폴더 추가", "lbIconPath", "btnAddIconPath", "btnIconDel", 1, lbIconPath,
        btnAddIconPath, btnIconDel);
  return tshtContentPathLink;
}

QWidget* TCommonDlgForm::CreatePaypalPage() {
  tshtPaypal = Named(new QWidget, "tshtPaypal");
  auto* layout = new QVBoxLayout(tshtPaypal);
  memoPaypal = Named(new QPlainTextEdit(tshtPaypal), "memoPaypal");
  memoPaypal->setReadOnly(true);
  memoPaypal->setPlainText(QStringLiteral(
      "잔트포토를 사용해 주셔서 감사합니다.\n\n"
      "잔트포토는 무료로 배포됩니다. 프로그램이 마음에 드셨다면 후원으로 개발을 도와주세요.\n"
      "보내주신 후원금은 새 기능과 콘텐츠를 만드는 데 쓰입니다.\n\n"
      "후원하지 않으셔도 모든 기능을 그대로 쓰실 수 있습니다."));
  layout->addWidget(memoPaypal);
  return tshtPaypal;
}

QWidget* TCommonDlgForm::CreatePdfPage() {
  tshtMultiPDF = Named(new QWidget, "tshtMultiPDF");
  auto* layout = new QVBoxLayout(tshtMultiPDF);
  layout->addWidget(TargetBox(tshtMultiPDF, "PDF저장위치/이름", "edtPdfSaveName", "btnPDFPath", "PDF 이름", edtPdfSaveName,
                              btnPDFPath));
  layout->addWidget(InfoBox(tshtMultiPDF, "PDF 저장 정보", "lblPdfInfo", "gbarPdfProgress", lblPdfInfo, gbarPdfProgress));
  auto* fields = new QGroupBox(QStringLiteral("PDF정보"), tshtMultiPDF);
  auto* grid = new QGridLayout(fields);
  edtPdfTitle = Edit(fields, "edtPdfTitle");
  edtPdfAuthor = Edit(fields, "edtPdfAuthor");
  edtPdfSubject = Edit(fields, "edtPdfSubject");
  int row = 0;
  for (auto [label, edit] : {std::pair{"제   목 : ", edtPdfTitle}, std::pair{"만든이 : ", edtPdfAuthor},
                             std::pair{"주   제 : ", edtPdfSubject}}) {
    edit->setMaxLength(50);
    grid->addWidget(Label(fields, label), row, 0);
    grid->addWidget(edit, row++, 1);
  }
  layout->addWidget(fields);
  layout->addStretch(1);
  return tshtMultiPDF;
}

QWidget* TCommonDlgForm::CreateMoviePage() {
  tshtMakeMovie = Named(new QWidget, "tshtMakeMovie");
  auto* layout = new QGridLayout(tshtMakeMovie);
  lvMovieFileView = FileView(tshtMakeMovie, "lvMovieFileView", "사진파일 리스트 입니다.");
  btnAddMovieFile = Button(tshtMakeMovie, "btnAddMovieFile", "파일선택");
  btnAddMovieFile->setToolTip(QStringLiteral("사진파일 추가"));
  btnAddMovieFolder = Button(tshtMakeMovie, "btnAddMovieFolder", "폴더선택");
  btnAddMovieFolder->setToolTip(QStringLiteral("사진이 들어있는 폴더 추가"));
  btnDelMovieFile = Button(tshtMakeMovie, "btnDelMovieFile", "삭      제");
  btnDelMovieFile->setToolTip(QStringLiteral("선택한 사진 삭제"));
  lblMovieAlbumCaption = Named(Label(tshtMakeMovie, "파일 리스트 : 총 0 개."), "lblMovieAlbumCaption");
  btnAddMovieMusic = Button(tshtMakeMovie, "btnAddMovieMusic", "음악선택");
  btnAddMovieMusic->setToolTip(QStringLiteral("배경음악 추가하기 (여러곡 선택 가능)"));
  cboxMovieMusic = Named(new QComboBox(tshtMakeMovie), "cboxMovieMusic");
  cboxMovieMusic->setToolTip(QStringLiteral("동영상 재생시간 보다 음악 재생시간이 짧으면 음악을 더 추가하십시오."));
  edtMovieSaveName = Edit(tshtMakeMovie, "edtMovieSaveName", "", true);
  edtMovieSaveName->setToolTip(QStringLiteral("제작후 저장 위치"));
  btnMovieSaveName = Button(tshtMakeMovie, "btnMovieSaveName", "저장이름");
  btnMovieSaveName->setToolTip(QStringLiteral("저장파일 이름 "));
  cboxMovieEffectTime = SecondsCombo(tshtMakeMovie, "cboxMovieEffectTime");
  cboxMovieEffectTime->setToolTip(QStringLiteral("시간이 길수록 제작시간이 길어집니다."));
  cboxMovieEffect = Named(new QComboBox(tshtMakeMovie), "cboxMovieEffect");
  for (const char* t : kTransitions) cboxMovieEffect->addItem(QString::fromUtf8(t));
  cboxMovieEffect->setCurrentIndex(0);
  cboxMovieResolution = Named(new QComboBox(tshtMakeMovie), "cboxMovieResolution");
  cboxMovieResolution->addItems({"320x240", "400x300", "640x480", "800x600"});
  cboxMovieResolution->setCurrentIndex(1);
  cboxMovieResolution->setToolTip(QStringLiteral("크기가 클수록 제작시간이 길어집니다."));
  cboxMovieBps = Named(new QComboBox(tshtMakeMovie), "cboxMovieBps");
  cboxMovieBps->addItems({QStringLiteral("상 "), QStringLiteral("중"), QStringLiteral("하")});
  cboxMovieBps->setCurrentIndex(1);
  cboxMovieBps->setToolTip(QStringLiteral("품질이 높을수록 용량커짐"));
  rbtnUseMovieBorder = Named(new QCheckBox(QStringLiteral("배경 합성 사용"), tshtMakeMovie), "rbtnUseMovieBorder");
  rbtnUseMovieBorder->setChecked(true);
  rbtnUseMovieBorder->setToolTip(QStringLiteral("동영상 저장시 외곽 테두리 합성"));
  pnlBorderBack = Named(new QFrame(tshtMakeMovie), "pnlBorderBack");
  pnlBorderBack->setFixedSize(119, 86);
  auto* pickerLayout = new QVBoxLayout(pnlBorderBack);
  pickerLayout->setContentsMargins(0, 0, 0, 0);
  // Which content folder the picker lists; the user never sees the choice.
  ckboxBorder = Radio(tshtMakeMovie, "ckboxBorder", "보더", true);
  ckboxTexture = Radio(tshtMakeMovie, "ckboxTexture", "텍스쳐");
  ckboxBorder->hide();
  ckboxTexture->hide();
  connect(ckboxBorder, &QRadioButton::clicked, this, [this] { ckboxTextureBorderClick(false); });
  connect(ckboxTexture, &QRadioButton::clicked, this, [this] { ckboxTextureBorderClick(false); });
  lblMakeMovieInfo = Named(new QLabel(tshtMakeMovie), "lblMakeMovieInfo");
  gbarMakeMovie = Gauge(tshtMakeMovie, "gbarMakeMovie");

  layout->addWidget(lblMovieAlbumCaption, 0, 0, 1, 4);
  layout->addWidget(lvMovieFileView, 1, 0, 1, 4);
  layout->addWidget(btnAddMovieFile, 2, 0);
  layout->addWidget(btnAddMovieFolder, 2, 1);
  layout->addWidget(btnDelMovieFile, 2, 2);
  layout->addWidget(btnAddMovieMusic, 3, 0);
  layout->addWidget(cboxMovieMusic, 3, 1, 1, 3);
  layout->addWidget(edtMovieSaveName, 4, 0, 1, 3);
  layout->addWidget(btnMovieSaveName, 4, 3);
  layout->addWidget(cboxMovieEffectTime, 5, 0);
  layout->addWidget(cboxMovieEffect, 5, 1);
  layout->addWidget(cboxMovieResolution, 5, 2);
  layout->addWidget(cboxMovieBps, 5, 3);
  layout->addWidget(rbtnUseMovieBorder, 6, 0, 1, 2);
  layout->addWidget(pnlBorderBack, 6, 2, 2, 2);
  layout->addWidget(lblMakeMovieInfo, 8, 0, 1, 4);
  layout->addWidget(gbarMakeMovie, 9, 0, 1, 4);
  return tshtMakeMovie;
}

void TCommonDlgForm::SettingsButtons(QWidget* page, const char* saveName, const char* loadName, QPushButton*& save,
                                     QPushButton*& load, void (TCommonDlgForm::*click)(int)) {
  save = Button(page, saveName, "설정저장", 0);
  load = Button(page, loadName, "불러오기", 1);
  connect(save, &QPushButton::clicked, this, [this, click] { (this->*click)(0); });
  connect(load, &QPushButton::clicked, this, [this, click] { (this->*click)(1); });
}

// ------------------------------------------------------------------------ page selection

void TCommonDlgForm::SelectPage(int page) {
  if (page == FPage || page < 1 || page > 10) return;
  const TPageInfo& info = kPages[page - 1];
  setWindowTitle(QString::fromUtf8(info.caption));
  pctrlCommon->setCurrentIndex(page - 1);
  btnOk->setText(QString::fromUtf8(info.okCaption));
  if (page == pgContentPathLink) LoadContentPaths();
  if (page == pgMakeMovie && !dlg_ComboBoxExForm) {
    dlg_ComboBoxExForm = new Tdlg_ComboBoxExForm(pnlBorderBack);
    pnlBorderBack->layout()->addWidget(dlg_ComboBoxExForm);
    dlg_ComboBoxExForm->show();
    ckboxTextureBorderClick(true);
    dlg_ComboBoxExForm->SetItemIndex(1);
  }
  FPage = uint8_t(page);
}

void TCommonDlgForm::ckboxTextureBorderClick(bool fromCode) {
  if (!dlg_ComboBoxExForm) return;
  QString folder;
  if (ckboxTexture->isChecked())
    folder = GetContentFolder(kTexturePath);
  else if (ckboxBorder->isChecked() || fromCode)
    folder = GetContentFolder(kBordersPath);
  if (!folder.isEmpty()) dlg_ComboBoxExForm->LoadFolder(folder);
}

// ------------------------------------------------------------------- text and balloon

void TCommonDlgForm::GetTextShape(bool& UseShape, int& Kind) const {
  if (rbtnUseShape_0->isChecked()) {
    UseShape = false;
  } else if (rbtnUseShape_1->isChecked()) {
    UseShape = true;
    Kind = 0;
  } else if (rbtnUseShape_2->isChecked()) {
    UseShape = true;
    Kind = 1;
  } else if (rbtnUseShape_3->isChecked()) {
    UseShape = true;
    Kind = 2;
  }
}

void TCommonDlgForm::SetTextShape(bool UseShape, int Kind) {
  if (!UseShape) rbtnUseShape_0->setChecked(true);
  else if (Kind == 0) rbtnUseShape_1->setChecked(true);
  else if (Kind == 1) rbtnUseShape_2->setChecked(true);
  else if (Kind == 2) rbtnUseShape_3->setChecked(true);
}

namespace {

void GetChecked(const std::initializer_list<const QRadioButton*>& radios, uint8_t& value) {
  uint8_t i = 0;
  for (const QRadioButton* r : radios) {
    if (r->isChecked()) {
      value = i;
      return;
    }
    ++i;
  }
}

void SetChecked(const std::initializer_list<QRadioButton*>& radios, int value) {
  if (value >= 0 && value < int(radios.size())) radios.begin()[value]->setChecked(true);
}

}  // namespace

void TCommonDlgForm::GetTextAlign(uint8_t& Align) const { GetChecked({rbtnLeft, rbtnCenter, rbtnRight}, Align); }
void TCommonDlgForm::SetTextAlign(uint8_t Align) { SetChecked({rbtnLeft, rbtnCenter, rbtnRight}, Align); }
void TCommonDlgForm::GetBalloonAlign(uint8_t& Align) const {
  GetChecked({rbtnBalloonLeft, rbtnBalloonCenter, rbtnBalloonRight}, Align);
}
void TCommonDlgForm::SetBalloonAlign(uint8_t Align) {
  SetChecked({rbtnBalloonLeft, rbtnBalloonCenter, rbtnBalloonRight}, Align);
}
void TCommonDlgForm::GetBalloonTail(uint8_t& Pos) const {
  GetChecked({rbtnBalloonTail0, rbtnBalloonTail1, rbtnBalloonTail2, rbtnBalloonTail3}, Pos);
}
void TCommonDlgForm::SetBalloonTail(uint8_t Pos) {
  SetChecked({rbtnBalloonTail0, rbtnBalloonTail1, rbtnBalloonTail2, rbtnBalloonTail3}, Pos);
}

namespace {

// The memo shows lines with the platform's line ends; layers keep Windows line ends.
QString ToMemo(const QString& text) {
  QString memo = text;
  memo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return memo;
}

QString FromMemo(const QString& memo) {
  QString text = memo;
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return text;
}

}  // namespace

void TCommonDlgForm::LoadTextStyle(const TTextStyle& style) {
  SelectFontName(spFontName, style.FontName);
  spTextColor->SetColor(style.TextColor);
  cbtnFontBrush->SetColor(style.BackColor);
  cbtnFontPen->SetColor(style.BorderColor);
  memoText->setPlainText(ToMemo(style.Text));
  rbtnUseShadow->setChecked(style.Shadow);
  spShadowColor->SetColor(style.ShadowColor);
  SetTextShape(style.Background, style.BackgroundShape);
  SetTextAlign(style.Align);
}

void TCommonDlgForm::StoreTextStyle(TTextStyle& style) const {
  if (spFontName->currentIndex() >= 0) style.FontName = spFontName->currentText();
  style.TextColor = spTextColor->Color();
  style.BackColor = cbtnFontBrush->Color();
  style.BorderColor = cbtnFontPen->Color();
  style.Text = FromMemo(memoText->toPlainText());
  style.Shadow = rbtnUseShadow->isChecked();
  style.ShadowColor = spShadowColor->Color();
  int shape = style.BackgroundShape;
  GetTextShape(style.Background, shape);
  style.BackgroundShape = uint8_t(shape);
  GetTextAlign(style.Align);
}

void TCommonDlgForm::LoadBalloonStyle(const TBalloonStyle& style) {
  SelectFontName(spBalloonFontName, style.FontName);
  spBalloonTextColor->SetColor(style.TextColor);
  cbtnBalloonBrush->SetColor(style.BrushColor);
  cbtnBalloonPen->SetColor(style.PenColor);
  memoBalloonText->setPlainText(ToMemo(style.Text));
  SetTextShape(style.Background, style.BackgroundShape);
  SetBalloonAlign(style.Align);
  SetBalloonTail(style.TailPos);
}

void TCommonDlgForm::StoreBalloonStyle(TBalloonStyle& style) const {
  if (spBalloonFontName->currentIndex() >= 0) style.FontName = spBalloonFontName->currentText();
  style.TextColor = spBalloonTextColor->Color();
  style.BrushColor = cbtnBalloonBrush->Color();
  style.PenColor = cbtnBalloonPen->Color();
  style.Text = FromMemo(memoBalloonText->toPlainText());
  GetBalloonAlign(style.Align);
  GetBalloonTail(style.TailPos);
}

void TCommonDlgForm::SelectFontName(QComboBox* combo, const QString& name) {
  combo->setCurrentIndex(combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void TCommonDlgForm::ShapeCheckMouseDown(int Tag) {
  if (Tag == 1) rbtnUseShape_1->setChecked(true);
  else if (Tag == 2) rbtnUseShape_2->setChecked(true);
  else if (Tag == 3) rbtnUseShape_3->setChecked(true);
}

bool TCommonDlgForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress &&
      (watched == Shape1 || watched == Shape2 || watched == Shape3)) {
    ShapeCheckMouseDown(watched->property("Tag").toInt());
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------------------- new canvas

void TCommonDlgForm::SetPaperSize(int Tag) {
  if (Tag < 0 || Tag > 7) return;
  edtNewWidth->setText(QString::number(kPapers[Tag].width));
  edtNewHeight->setText(QString::number(kPapers[Tag].height));
}

void TCommonDlgForm::SelectNewSizeClick(int Tag) { SetPaperSize(Tag); }

void TCommonDlgForm::chkNewInputClick() { pnlInputBack->setEnabled(chkNewInput->isChecked()); }

void TCommonDlgForm::GradientChangeColor() { cbxGradientStyleChange(); }

void TCommonDlgForm::cbxGradientStyleChange() {
  if (cbxGradientStyle->currentIndex() < 0) {
    const QSignalBlocker block(cbxGradientStyle);
    cbxGradientStyle->setCurrentIndex(0);
  }
  TBitmap32 pattern;
  TGradient().PaintPattern(pattern, cbxGradientStyle->currentIndex(), cbtnGradientEndColor->Color(),
                           cbtnGradientStartColor->Color());
  QImage preview(imgGradient->size(), QImage::Format_ARGB32);
  preview.fill(Qt::transparent);
  if (!pattern.Empty()) {
    QPainter p(&preview);
    p.drawImage(preview.rect(), pattern.ToQImage());
  }
  imgGradient->setPixmap(QPixmap::fromImage(preview));
}

void TCommonDlgForm::ShowNewCanvasSettings(const TNewCanvasSettings& settings) {
  edtNewWidth->setText(QString::number(settings.Width));
  edtNewHeight->setText(QString::number(settings.Height));
  cbtnCanvasColor->SetColor(settings.Color);
  chkUseGradient->setChecked(settings.UseGradient);
  cbtnGradientStartColor->SetColor(settings.GradientStartColor);
  cbtnGradientEndColor->SetColor(settings.GradientEndColor);
  cbxGradientStyle->setCurrentIndex(settings.GradientStyle);
}

TNewCanvasSettings TCommonDlgForm::NewCanvasSettings() const {
  TNewCanvasSettings settings;
  settings.Width = edtNewWidth->text().toInt();
  settings.Height = edtNewHeight->text().toInt();
  settings.Color = cbtnCanvasColor->Color();
  settings.UseGradient = chkUseGradient->isChecked();
  settings.GradientStyle = cbxGradientStyle->currentIndex();
  settings.GradientStartColor = cbtnGradientStartColor->Color();
  settings.GradientEndColor = cbtnGradientEndColor->Color();
  return settings;
}

// ---------------------------------------------------------------------- settings file

void TCommonDlgForm::btnNewCanvasSaveLoadClick(int Tag) {
  const TCommonConfig config;
  if (Tag == 0) {
    TNewCanvasConfig c;
    c.PrintSize = 0;
    for (int i = 0; i < 8; ++i)
      if (rbtnNewCanvas[i]->isChecked()) {
        c.PrintSize = i;
        break;
      }
    c.UseNewInput = chkNewInput->isChecked();
    c.CanvasWidth = edtNewWidth->text();
    c.CanvasHeight = edtNewHeight->text();
    c.BgColor = cbtnCanvasColor->Color();
    c.UseGradient = chkUseGradient->isChecked();
    c.GradientStartColor = cbtnGradientStartColor->Color();
    c.GradientEndColor = cbtnGradientEndColor->Color();
    c.GradientStyle = cbxGradientStyle->currentIndex();
    CheckSettingsSaved(config.SaveNewCanvas(c), config.FileName());
  } else if (Tag == 1) {
    const TNewCanvasConfig c = config.LoadNewCanvas();
    if (c.PrintSize >= 0 && c.PrintSize < 8) rbtnNewCanvas[c.PrintSize]->setChecked(true);
    chkNewInput->setChecked(c.UseNewInput);
    chkNewInputClick();
    edtNewWidth->setText(c.CanvasWidth);
    edtNewHeight->setText(c.CanvasHeight);
    cbtnCanvasColor->SetColor(c.BgColor);
    chkUseGradient->setChecked(c.UseGradient);
    cbtnGradientStartColor->SetColor(c.GradientStartColor);
    cbtnGradientEndColor->SetColor(c.GradientEndColor);
    cbxGradientStyle->setCurrentIndex(c.GradientStyle);
    cbxGradientStyleChange();
  }
}

void TCommonDlgForm::btnTextSaveLoadClick(int Tag) {
  const TCommonConfig config;
  if (Tag == 0) {
    TTextConfig c;
    c.FontName = spFontName->currentText();
    c.FontColor = spTextColor->Color();
    uint8_t align = 0;
    GetTextAlign(align);
    c.Align = align;
    c.BgStyle = rbtnUseShape_1->isChecked() ? 1 : rbtnUseShape_2->isChecked() ? 2 : rbtnUseShape_3->isChecked() ? 3 : 0;
    c.BgBrushColor = cbtnFontBrush->Color();
    c.BgPenColor = cbtnFontPen->Color();
    c.UseShadow = rbtnUseShadow->isChecked();
    c.ShadowColor = spShadowColor->Color();
    c.Description = memoText->toPlainText();
    CheckSettingsSaved(config.SaveText(c), config.FileName());
  } else if (Tag == 1) {
    const TTextConfig c = config.LoadText();
    SelectFontName(spFontName, c.FontName);
    spTextColor->SetColor(c.FontColor);
    SetTextAlign(uint8_t(c.Align));
    SetChecked({rbtnUseShape_0, rbtnUseShape_1, rbtnUseShape_2, rbtnUseShape_3}, c.BgStyle);
    cbtnFontBrush->SetColor(c.BgBrushColor);
    cbtnFontPen->SetColor(c.BgPenColor);
    rbtnUseShadow->setChecked(c.UseShadow);
    spShadowColor->SetColor(c.ShadowColor);
    memoText->setPlainText(c.Description);
  }
}

void TCommonDlgForm::btnBalloonSaveLoadClick(int Tag) {
  const TCommonConfig config;
  if (Tag == 0) {
    TBalloonConfig c;
    c.FontName = spBalloonFontName->currentText();
    c.FontColor = spBalloonTextColor->Color();
    uint8_t value = 0;
    GetBalloonAlign(value);
    c.Align = value;
    value = 0;
    GetBalloonTail(value);
    c.TailPos = value;
    c.TailBrushColor = cbtnBalloonBrush->Color();
    c.TailPenColor = cbtnBalloonPen->Color();
    c.Description = memoBalloonText->toPlainText();
    CheckSettingsSaved(config.SaveBalloon(c), config.FileName());
  } else if (Tag == 1) {
    const TBalloonConfig c = config.LoadBalloon();
    SelectFontName(spBalloonFontName, c.FontName);
    spBalloonTextColor->SetColor(c.FontColor);
    SetBalloonAlign(uint8_t(c.Align));
    SetBalloonTail(uint8_t(c.TailPos));
    cbtnBalloonBrush->SetColor(c.TailBrushColor);
    cbtnBalloonPen->SetColor(c.TailPenColor);
    memoBalloonText->setPlainText(c.Description);
  }
}

void TCommonDlgForm::btnGifSaveLoadClick(int Tag) {
  const TCommonConfig config;
  if (Tag == 0) {
    TGifConfig c;
    c.Width = edtGifWidth->text();
    c.Height = edtGifHeight->text();
    c.Type = cboxGifEffect->currentIndex();
    c.Interval = edtFrameSecond->text();
    c.Color = spGifColor->Color();
    c.ImageFull = !rbtnGifPaperFull->isChecked();
    CheckSettingsSaved(config.SaveGif(c), config.FileName());
  } else if (Tag == 1) {
    const TGifConfig c = config.LoadGif();
    edtGifWidth->setText(c.Width);
    edtGifHeight->setText(c.Height);
    cboxGifEffect->setCurrentIndex(c.Type);
    edtFrameSecond->setText(c.Interval);
    spGifColor->SetColor(c.Color);
    (c.ImageFull ? rbtnGifImageFull : rbtnGifPaperFull)->setChecked(true);
  }
}

// -------------------------------------------------------------------- content folders

void TCommonDlgForm::LoadContentPaths() {
  const TCommonConfig config;
  lbBorderPath->clear();
  lbIconPath->clear();
  lbBorderPath->addItems(config.LoadBorderPaths());
  lbIconPath->addItems(config.LoadIconPaths());
}

bool TCommonDlgForm::SaveContentPaths() {
  QStringList border, icon;
  for (int i = 0; i < lbBorderPath->count(); ++i) border << lbBorderPath->item(i)->text();
  for (int i = 0; i < lbIconPath->count(); ++i) icon << lbIconPath->item(i)->text();
  const TCommonConfig config;
  return CheckSettingsSaved(config.SaveContentPaths(border, icon), config.FileName());
}

void TCommonDlgForm::btnAddBorderPathClick(int Tag) {
  const QString title = Tag == 0 ? QStringLiteral("보더(png)가 들어있는 폴더 선택")
                                 : QStringLiteral("아이콘(png)이 들어있는 폴더 선택");
  const QString folder = Dialogs().SelectFolder(this, title, QString());
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  QListWidget* list = Tag == 0 ? lbBorderPath : lbIconPath;
  if (!list->findItems(folder, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()) return;
  list->addItem(folder);
}

void TCommonDlgForm::btnBorderIconDelClick(int Tag) {
  QListWidget* list = Tag == 0 ? lbBorderPath : lbIconPath;
  const QList<QListWidgetItem*> selected = list->selectedItems();
  if (selected.isEmpty()) {
    Say(QStringLiteral("삭제할 폴더를 선택해 주십시오."), false);
    return;
  }
  for (QListWidgetItem* item : selected) delete item;
}

// ------------------------------------------------- photo and music lists (album, video)

namespace {

void AppendFileRow(QTreeWidget* view, const QString& path) {
  const QFileInfo info(path);
  auto* row = new QTreeWidgetItem(view);
  row->setText(0, QString::number(view->topLevelItemCount()));
  row->setText(1, info.fileName());
  row->setText(2, info.absolutePath() + QLatin1Char('/'));
}

}  // namespace

void TCommonDlgForm::AddMusic(QComboBox* list, QPushButton* counter) {
  const QStringList chosen = Dialogs().OpenFiles(this, QStringLiteral("배경음악 선택"), QString(),
                                                 QStringLiteral("Support Files (*.mp3 *.wav *.MP3 *.WAV)"), false);
  if (chosen.isEmpty()) return;
  FMusicList << chosen.first();
  list->addItem(QFileInfo(chosen.first()).fileName());
  list->setCurrentIndex(list->count() - 1);
  counter->setText(QStringLiteral("음악 %1곡").arg(FMusicList.size()));
}

bool TCommonDlgForm::AskFolderPhotos(QStringList& photos) {
  const QString folder = Dialogs().SelectFolder(this, QStringLiteral("폴더선택"), QString());
  if (folder.isEmpty()) return false;
  QStringList files;
  ListFiles(true, files, folder, QStringLiteral("*.jpg"));  // any letter case
  for (const QString& f : files)
    if (QFileInfo(f).isFile()) photos << f;
  return true;
}

void TCommonDlgForm::AddPhotos(const QStringList& paths, QTreeWidget* view) {
  int already = 0;
  for (const QString& path : paths) {
    if (PhotoListContains(path)) {
      ++already;
      continue;
    }
    FPhotoList << path;
    AppendFileRow(view, path);
  }
  if (already > 0) Say(QStringLiteral("%1 개의 파일은 이미 추가되어 있는 파일입니다.").arg(already), false);
}

void TCommonDlgForm::RebuildFileView(QTreeWidget* view) {
  view->setUpdatesEnabled(false);
  view->clear();
  for (const QString& path : FPhotoList) AppendFileRow(view, path);
  view->setUpdatesEnabled(true);
}

void TCommonDlgForm::DeleteSelectedPhotos(QTreeWidget* view) {
  bool deleted = false;
  for (int i = view->topLevelItemCount() - 1; i >= 0; --i) {
    if (!view->topLevelItem(i)->isSelected()) continue;
    if (i < FPhotoList.size()) FPhotoList.removeAt(i);
    deleted = true;
  }
  // The rows are renumbered from the list that is left.
  if (deleted) RebuildFileView(view);
}

void TCommonDlgForm::ShowPhotoCount(QLabel* caption) {
  caption->setText(QStringLiteral("파일 리스트 : 총 %1 개").arg(FPhotoList.size()));
}

// -------------------------------------------------------------------------- OK and makers

void TCommonDlgForm::Say(const QString& text, bool error) {
  ShowMessage(this, ProgramTitle(), text, TMsgButtons::OK, error ? TMsgIcon::Error : TMsgIcon::Information);
}

bool TCommonDlgForm::CheckSettingsSaved(bool saved, const QString& settingsFile) {
  if (!saved) Say(QStringLiteral("설정을 저장하지 못했습니다.\n") + settingsFile, true);
  return saved;
}

void TCommonDlgForm::AskSaveName(QLineEdit* edit, const QString& title, const QString& filter,
                                 const QString& defaultExt) {
  QString name = Dialogs().SaveFile(this, title, QString(), filter);
  if (name.isEmpty()) return;
  if (!defaultExt.isEmpty() && QFileInfo(name).suffix().isEmpty()) name += '.' + defaultExt;
  edit->setText(name);
}

bool TCommonDlgForm::CheckSize(QLineEdit* widthEdit, QLineEdit* heightEdit, int limit, const QString& tooSmall,
                               const QString& tooLarge) {
  const int w = widthEdit->text().toInt();  // 0 when not a number
  const int h = heightEdit->text().toInt();
  struct TCheck {
    bool failed;
    const QString& text;
    QLineEdit* edit;
  };
  const TCheck checks[] = {{w <= 0, tooSmall, widthEdit},
                           {h > limit, tooLarge, heightEdit},
                           {h <= 0, tooSmall, heightEdit},
                           {w > limit, tooLarge, widthEdit}};
  for (const TCheck& c : checks) {
    if (!c.failed) continue;
    Say(c.text, true);
    c.edit->setFocus();
    return false;
  }
  return true;
}

bool TCommonDlgForm::FolderOfExists(const QString& fileName) {
  const qsizetype slash = fileName.lastIndexOf('/');
  if (slash < 0) return false;
  return QFileInfo(fileName.left(slash + 1)).isDir();
}

void TCommonDlgForm::SetBusy(bool busy) {
  FBusy = busy;
  pctrlCommon->setEnabled(!busy);
  btnOk->setEnabled(!busy);
}

bool TCommonDlgForm::EndBusy() {
  SetBusy(false);
  if (!FCloseAsked) return false;
  FCloseAsked = false;
  QDialog::reject();
  return true;
}

void TCommonDlgForm::reject() {
  if (FBusy) {
    // The maker stops at its next step and takes back what it wrote; the run's end
    // closes the dialog.
    FCloseAsked = true;
    FWorker.RequestStop();
    return;
  }
  QDialog::reject();
}

bool TCommonDlgForm::RunOnWorker(const TWorkerRun::TJob& job) {
  if (FCloseAsked) return false;
  QString error;
  if (FWorker.Run(job, &error)) return true;
  Say(error, true);
  return false;
}

std::function<void(int, int)> TCommonDlgForm::GaugeProgress(QProgressBar* gauge) {
  return [this, gauge](int done, int total) {
    FWorker.Post([gauge, done, total] {
      gauge->setRange(0, total);
      gauge->setValue(done);
    });
  };
}

void TCommonDlgForm::EndGauge(QProgressBar* gauge, bool made) {
  if (!made) {
    gauge->setValue(0);
    return;
  }
  gauge->setFormat(QStringLiteral("%p%"));
  if (gauge->maximum() <= gauge->minimum()) gauge->setRange(0, 1);
  gauge->setValue(gauge->maximum());
}

TCommonDlgForm::TMakeResult TCommonDlgForm::ExportAndMake(QLabel* info, QProgressBar* gauge,
                                                          const TPhotoMaker& maker) {
  SetBusy(true);
  gauge->setValue(0);  // a gauge left full by the last file starts again
  info->setText(QStringLiteral("INFO : 편집중인 사진을 점검하는 중입니다."));
  // A folder of our own in the private temp folder: the copies' names cannot meet
  // another run's, and no other user can read the photos. Whatever a stopped or failed
  // export left in it goes with it.
  QTemporaryDir folder(TempFolder() + QStringLiteral("export-XXXXXX"));
  TBasket::TSaveResult exported;
  TMakeResult result = TMakeResult::Made;
  if (!folder.isValid()) {
    Say(QStringLiteral("임시 폴더를 만들지 못했습니다.\n") + TempFolder(), true);
    result = TMakeResult::ExportFailed;
  } else {
    // The values are read here, on the dialog's thread; the worker only writes.
    const TExportJob job = FPrepareExport ? FPrepareExport() : TExportJob();
    bool ran = true;
    if (job) {
      const QString into = folder.path() + '/';
      const auto progress = GaugeProgress(gauge);
      ran = RunOnWorker([&exported, job, into, progress](const TStopFlag& stop) { exported = job(into, progress, stop); });
      gauge->setValue(0);  // the maker shows its own progress
    }
    const QStringList& failed = exported.Failed;
    // A photo that cannot be read is left out; the file is made of the copies that were
    // written, and made of none only when none was.
    if (FCloseAsked) {
      // Closed during the export: the maker does not start.
    } else if (!ran) {
      result = TMakeResult::ExportFailed;  // the reason was said
    } else if (!failed.isEmpty() && exported.Written.isEmpty()) {
      Say(QStringLiteral("다음 사진을 내보내지 못했습니다.\n") + failed.join('\n') +
              QStringLiteral("\n\n내보낸 사진이 없어 파일을 만들지 않았습니다."),
          true);
      result = TMakeResult::ExportFailed;
    } else {
      if (!failed.isEmpty())
        Say(QStringLiteral("다음 사진을 내보내지 못해 빼고 만듭니다.\n") + failed.join('\n'), true);
      if (!maker || !maker(*this, QStringList(exported.Written))) result = TMakeResult::MakerFailed;
    }
  }
  info->setText(QString::fromUtf8(kInfo));
  DeleteTempFiles(exported.Written);
  return EndBusy() ? TMakeResult::Stopped : result;
}

void TCommonDlgForm::btnOkClick() {
  if (FBusy) return;
  switch (FPage) {
    case 0:
    case pgPaypal:
    case pgText:
    case pgBalloon:
      accept();
      return;
    case pgNewCanvas:
      if (CheckSize(edtNewWidth, edtNewHeight, 5000, QStringLiteral("화면크기가 최소 0 이상이어야 합니다."),
                    QStringLiteral("화면크기가 최대 5000 을 넘을수 없습니다.")))
        accept();
      return;
    case pgSlideAlbum: {
      if (!FolderOfExists(edtSaveName->text())) {
        Say(QStringLiteral("앨범 이름을 입력해 주십시오."), false);
        return;
      }
      SetBusy(true);
      const bool made = FMakeAlbum && FMakeAlbum(*this);
      lblSlideAlbumInfo->setText(QString::fromUtf8(kInfo));
      if (EndBusy()) return;
      if (made) accept();
      else Say(QStringLiteral("앨범 생성이 실패 하였습니다."), false);
      return;
    }
    case pgAnimationGif:
      if (!CheckSize(edtGifWidth, edtGifHeight, 1000, QStringLiteral("크기가 최소 0 이상이어야 합니다."),
                     QStringLiteral("크기가 최대 1000 을 넘을수 없습니다.")))
        return;
      if (!FolderOfExists(edtGifSaveName->text())) {
        Say(QStringLiteral("저장이름을 입력해 주십시오."), false);
        return;
      }
      if (ExportAndMake(lblGifInfo, gbarGifProgress, FMakeAnimatedGif) == TMakeResult::MakerFailed)
        Say(QStringLiteral("Gif 파일 저장이 실패 하였습니다."), false);
      return;
    case pgSaveToHtml: {
      const QString folder = edtHtmlSavePath->text();
      if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        Say(QStringLiteral("저장위치를 선택해 주십시오."), false);
        return;
      }
      const auto made = ExportAndMake(lblHtmlInfo, gbarHtmlProgress, FMakeHtmlFiles);
      if (made == TMakeResult::Made) accept();
      else if (made == TMakeResult::MakerFailed) Say(QStringLiteral("html 파일 저장이 실패 하였습니다."), false);
      return;
    }
    case pgContentPathLink:
      if (SaveContentPaths()) accept();
      return;
    case pgMultiPDF:
      if (!FolderOfExists(edtPdfSaveName->text())) {
        Say(QStringLiteral("저장이름을 입력해 주십시오."), false);
        return;
      }
      if (ExportAndMake(lblPdfInfo, gbarPdfProgress, FMakePdf) == TMakeResult::MakerFailed)
        Say(QStringLiteral("PDF 파일 저장이 실패 하였습니다."), false);
      return;
    case pgMakeMovie:
      if (!FolderOfExists(edtMovieSaveName->text())) {
        Say(QStringLiteral("저장할 동영상 이름을 입력해 주십시오."), false);
        return;
      }
      PostMessageTo(this, WM_MAKEMOVIE, [this] { WMMakeMovie(); });
      return;
    default:
      return;
  }
}

void TCommonDlgForm::WMMakeMovie() {
  if (FBusy || !FMakeMovie) return;
  // The page, its lists and OK stay locked while the maker runs, and come back on every
  // way out but success or the user closing the dialog, which close it.
  SetBusy(true);
  const bool made = FMakeMovie(*this);
  if (!EndBusy() && made) accept();
}

}  // namespace zant::editor
