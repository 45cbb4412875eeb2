// The main window's command surface: the action list, the buttons of the edit and
// effect tabs, the three small popup menus, the area check box and the painter tab.
// Each command hands its work to the canvas editor, the selection view, the output
// dialog or a program of its own; this file only decides which and in what order.
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ColorButton.h"
#include "Dialogs.h"
#include "HelpPages.h"
#include "MemoryShortage.h"
#include "EditorWindows.h"
#include "frmCommonDlg.h"
#include "editor/app/frmEditor.h"
#include "frmMainUI.h"
#include "frmSelect.h"
#include "uCanvasDocument.h"
#include "uPhotoEffects.h"

namespace zant::editor {
namespace {

using messages::kSelectPhoto;
// The painter layers show this colour as see-through, so a chosen one becomes the
// nearest colour that still shows.
constexpr TColor kPainterKey = 0xFF00FF;
constexpr TColor kPainterKeyStandIn = 0xFF00FE;

// Parents the action to the list object, which ExecuteAction searches by object name. With an
// empty hint the action keeps Qt's default tooltip, which is its caption text.
QAction* NewAction(QObject* list, const char* name, const QString& caption, const QString& hint = {}) {
  auto* action = new QAction(caption, list);
  action->setObjectName(QString::fromLatin1(name));
  if (!hint.isEmpty()) action->setToolTip(hint);
  return action;
}

// A command button: its own caption, the action's hint, and a click runs the action.
QPushButton* NewCommandButton(QWidget* parent, QLayout* layout, const QString& caption, QAction* action,
                              const char* name = nullptr) {
  auto* button = new QPushButton(caption, parent);
  if (name) button->setObjectName(QString::fromLatin1(name));
  // A button made without an action, such as btnDefaultFilterEx, gets no click connection; its
  // caller wires it separately. The tooltip is copied once, so a later setToolTip on the button
  // changes only the button.
  if (action) {
    button->setToolTip(action->toolTip());
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
  }
  layout->addWidget(button);
  return button;
}

QPushButton* NewToolButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint, int tag) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setToolTip(hint);
  // The tag is kept as a dynamic property so one handler can tell the buttons apart; btnLineClick
  // reads it back as "Tag".
  button->setProperty("Tag", tag);
  button->setFixedSize(26, 24);
  return button;
}

QScrollBar* NewSizeBar(QWidget* parent, const char* name) {
  auto* bar = new QScrollBar(Qt::Horizontal, parent);
  bar->setObjectName(QString::fromLatin1(name));
  // Sizes run from 1 to 50 pixels. Every bar starts at 1, which the painter's initial widths read
  // back at the end of CreatePainterTab.
  bar->setRange(1, 50);
  bar->setValue(1);
  return bar;
}

QLabel* NewNamedLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  if (name) label->setObjectName(QString::fromLatin1(name));
  return label;
}

// The settings files keep $00BBGGRR; the canvas keeps 32-bit pixels.
TColor ToTColor(TColor32 c) { return TColor(RedComponent(c) | (GreenComponent(c) << 8) | (BlueComponent(c) << 16)); }
// Takes the low byte of the $00BBGGRR value first, then the middle, then the high byte. For
// 0x563412 the calls are 0x12, 0x34, 0x56, the reverse packing of ToTColor, which puts red in the
// low byte.
TColor32 ToColor32(TColor c) { return Color32(uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)); }

// Disables the chosen button of a group (it shows the current choice) and enables the rest.
template <size_t N>
void ShowChoice(QPushButton* const (&buttons)[N], int chosen) {
  // For three buttons and chosen = 2, buttons 0 and 1 are enabled and 2 is disabled. A chosen
  // index outside 0..N-1 leaves all of them enabled.
  for (size_t i = 0; i < N; ++i) buttons[i]->setEnabled(int(i) != chosen);
}

}  // namespace

// ---------------------------------------------------------------- building

void TMainUIForm::CreateActions() {
  // The list is a plain QObject whose children are the actions, so findChild in ExecuteAction
  // finds any of them by name. CreatePopups adds actAutoContrast and actAutoLevel to a menu, so it
  // must run after this method.
  alstMain = new QObject(this);
  alstMain->setObjectName("alstMain");
  QObject* l = alstMain;
  actNewCanvas = NewAction(l, "actNewCanvas", "캔버스 설정", "캔버스 크기 및 배경 스타일을 설정합니다. ");
  actCurveImage = NewAction(l, "actCurveImage", "커브편집", "커브 편집");
  actAddText = NewAction(l, "actAddText", "글상자", "글상자 추가/수정");
  actAddBalloonText = NewAction(l, "actAddBalloonText", "말풍선", "말풍선 추가");
  actAddCalendar = NewAction(l, "actAddCalendar", "달력 추가/수정", "새 달력 추가/수정(doubleclick)");
  actAutoColorMenu = NewAction(l, "actAutoColorMenu", "자동보정");
  actCutMenu = NewAction(l, "actCutMenu", "자르기 - 자  유", "자르기 모양 선택 (자유 및 증명사진 자르기)");
  actSelectStyle = NewAction(l, "actSelectStyle", "모양");
  actAutoContrast = NewAction(l, "actAutoContrast", "대비조정", "자동 대비조정");
  actAutoLevel = NewAction(l, "actAutoLevel", "레벨조정", "자동 레벨조정");
  actFilterRGB = NewAction(l, "actFilterRGB", "R G B 변 경", "Red/Green/Blue Color 변경 ");
  actFilterHSL = NewAction(l, "actFilterHSL", "색조/채도/명도", "색조/채도/명도 변경");
  actFilterCMYK = NewAction(l, "actFilterCMYK", "색상 (CMYK)", "Color (CMYK) 조정");
  actFilterCBG = NewAction(l, "actFilterCBG", "대비/밝기/감마", "대비/밝기/감마 조정");
  actFilterMosaic = NewAction(l, "actFilterMosaic", "모자이크", "모자이크 효과 적용");
  actFilterNoise = NewAction(l, "actFilterNoise", "노이즈효과");
  actFilterBlur = NewAction(l, "actFilterBlur", "블러효과");
  actFilterSplitBlur = NewAction(l, "actFilterSplitBlur", "스플릿블러");
  actFilterPosterize = NewAction(l, "actFilterPosterize", "포스터라이즈");
  actFilterSolarize = NewAction(l, "actFilterSolarize", "솔라리즈");
  actFilterTwist = NewAction(l, "actFilterTwist", "트위스트효과");
  actFilterFishEye = NewAction(l, "actFilterFishEye", "피쉬아이효과");
  actFilterEmboss = NewAction(l, "actFilterEmboss", "고급엠보스효과");
  actFilterChannelMix = NewAction(l, "actFilterChannelMix", "채널합성");
  actFilterNoiseReducer = NewAction(l, "actFilterNoiseReducer", "노이즈 제거", "노이즈 제거");
  actFilterBBoshasy = NewAction(l, "actFilterBBoshasy", "화사한 효과", "사진을 화사한 사진으로 만듭니다.");
  actFilterWarping = NewAction(l, "actFilterWarping", "얼굴 성형", "사진을 성형 합니다.");
  actFilterImageProc = NewAction(l, "actFilterImageProc", "사진외곽변경",
                                 "둥근사각형/원형/배경날리기 등으로 사진의 외곽을 편집합니다.");
  actRemoveRedeye = NewAction(l, "actRemoveRedeye", "적목제거", "선택한 영역에서 적목을 제거 합니다.");
  actPccam = NewAction(l, "actPccam", "Cam사진찍기",
                       "내 컴퓨터에 연결되어 있는 PC camera 등의 장치를 이용해서 사진을 찍음.");
  actMakeMovie = NewAction(l, "actMakeMovie", "동영상제작", "동영상 만들기");
  actMakeSlideAlbum = NewAction(l, "actMakeSlideAlbum", "EXE앨범제작", "EXE 앨범을 제작 합니다.");
  actHelpFile = NewAction(l, "actHelpFile", "도움말", "도움말 파일 열기");
  actCapture = NewAction(l, "actCapture", "모두캡쳐", "선택영역, 동영상등의 화면을 캡쳐 합니다.");
  actPrintFile = NewAction(l, "actPrintFile", "인쇄하기", "편집중인 사진을 인쇄합니다.");
  actPainter = NewAction(l, "actPainter", "그리기", "편집중인 사진을 그리기 도구를 이용해서 페인팅 합니다.");
  actSwf = NewAction(l, "actSwf", "플래쉬(SWF)", "플래쉬(SWF) 앨범을 제작 합니다.");
  actPaypal = NewAction(l, "actPaypal", "지원금, (Paypal)");

  // Every command stops at a memory shortage and says so (as an edit not applied unless
  // shortText says what else was not done): none ends the editor.
  auto on = [this](QAction* action, std::function<void()> run, const QString& shortText = {}) {
    // RunWithinMemory wraps each handler. Its result is dropped on purpose: the shortage has
    // already been told to the user inside it.
    connect(action, &QAction::triggered, this,
            [this, run = std::move(run), shortText] { (void)RunWithinMemory(this, run, shortText); });
  };
  // The filters first leave free crop, so they work on the photo the user sees.
  auto filter = [this, on](QAction* action, void (TEditorForm::*command)()) {
    // The member-function pointer is captured by value and called on FEditor at trigger time, not
    // when the action is wired.
    on(action, [this, command] {
      CropReset();
      (FEditor->*command)();
    });
  };
  auto filterKind = [this, on](QAction* action, TFilterKind kind) {
    on(action, [this, kind] {
      CropReset();
      FEditor->FilterEffect(kind);
    });
  };
  // These lambdas read members such as popAutoColor, btnAutoColor and FEditor only when triggered.
  // Those objects may be created after this method, but must exist before the first trigger.
  on(actNewCanvas, [this] { NewCanvasCommand(); });
  on(actCurveImage, [this] {
    if (RequirePhoto()) FEditor->actCurveImageExecute();
  });
  on(actAddText, [this] { FEditor->AddTextLayer(); });
  on(actAddBalloonText, [this] { FEditor->AddBalloonLayer(); });
  on(actAddCalendar, [this] { FEditor->AddCalendarLayer(); });
  // The popup opens at the right edge of its button on the edit sheet; see PopupPoint for how that
  // point is found.
  on(actAutoColorMenu, [this] { popAutoColor->popup(PopupPoint(btnAutoColor, tshtEditMainMenu)); });
  on(actCutMenu, [this] { popCutStyle->popup(PopupPoint(btnCutMenu, tshtEditMainMenu)); });
  on(actSelectStyle, [this] { popSelectStyle->popup(PopupPoint(btnSelectStyle, tshtFilter)); });
  // AutoAdjust takes 0 for contrast and 1 for levels; both actions also appear in the popAutoColor
  // menu.
  on(actAutoContrast, [this] { FEditor->AutoAdjust(0); });
  on(actAutoLevel, [this] { FEditor->AutoAdjust(1); });
  filter(actFilterRGB, &TEditorForm::AdjustRGBDialog);
  filter(actFilterHSL, &TEditorForm::AdjustHSLDialog);
  filter(actFilterCMYK, &TEditorForm::AdjustCMYKDialog);
  filter(actFilterCBG, &TEditorForm::AdjustCBGDialog);
  filter(actFilterMosaic, &TEditorForm::MosaicDialog);
  filterKind(actFilterNoise, TFilterKind::Noise);
  filterKind(actFilterBlur, TFilterKind::Blur);
  filterKind(actFilterSplitBlur, TFilterKind::SplitBlur);
  filterKind(actFilterPosterize, TFilterKind::Posterize);
  filterKind(actFilterSolarize, TFilterKind::Solarize);
  filterKind(actFilterTwist, TFilterKind::Twist);
  filterKind(actFilterFishEye, TFilterKind::FishEye);
  filter(actFilterEmboss, &TEditorForm::EmbossDialog);
  filter(actFilterChannelMix, &TEditorForm::ChannelMixDialog);
  filter(actFilterNoiseReducer, &TEditorForm::NoiseReducerDialog);
  filter(actFilterBBoshasy, &TEditorForm::BBoshasyDialog);
  on(actFilterWarping, [this] { FEditor->WarpSelectedPhoto(); });
  on(actFilterImageProc, [this] { FEditor->OutlineDialog(); });
  on(actRemoveRedeye, [this] {
    if (!RequirePhoto()) return;
    CropReset();
    // Red-eye removal works as an edit mode on the selected photo. It needs a selected image layer
    // and leaves free crop first, like the filters.
    FEditor->SetEditMode(TEditMode::RedEye);
  });
  on(actPccam, [this] {
    // Windows().Webcam is an entry of the injectable window set; WindowReady decides whether it
    // can be opened before it is called.
    if (WindowReady(Windows().Webcam, this)) Windows().Webcam();
  });
  // Both output pages leave free crop and area mode before the dialog opens. The extra text tells
  // the user, on a shortage, what was not done beyond an edit.
  on(actMakeMovie, [this] {
    CropReset();
    AreaReset();
    ShowOutputPage(pgMakeMovie);
  }, OutputShortageText(pgMakeMovie));
  on(actMakeSlideAlbum, [this] {
    CropReset();
    AreaReset();
    ShowOutputPage(pgSlideAlbum);
  }, OutputShortageText(pgSlideAlbum));
  on(actHelpFile, [this] { HelpCommand(); });
  on(actCapture, [this] { CaptureCommand(); });
  on(actPrintFile, [this] { FEditor->PrintCanvas(); }, PrintOutOfMemoryText());
  // actPainter has no handler: the painter is reached through its tab.
  on(actSwf, [this] { MovieMakerCommand(); });
  on(actPaypal, [this] { ShowOutputPage(pgPaypal); });
  // The status bar button and the top-row album button reuse the actions rather than their own
  // handlers, so each runs within the memory check.
  connect(btnPaypal, &QPushButton::clicked, actPaypal, &QAction::trigger);
  // Shows the edit sheet of the left menu, which triggers pctrlEditChange and so leaves painter
  // mode if it was on.
  connect(btnSkinEdit, &QPushButton::clicked, this, [this] { pctrlEdit->setCurrentIndex(0); });
  connect(btnSkinAlbum, &QPushButton::clicked, actMakeSlideAlbum, &QAction::trigger);
  connect(btnSkinStory, &QPushButton::clicked, this, [this] { StoryCommand(); });
}

// Must follow CreateActions, because every button copies its action's tooltip. It must also follow
// CreateChildForms, because the area check box connects to FEditor's document.
void TMainUIForm::CreateCommandTabs() {
  // The edit tab.
  auto* edit = new QVBoxLayout(tshtEditMainMenu);
  edit->setContentsMargins(4, 4, 4, 4);
  edit->setSpacing(2);
  QWidget* e = tshtEditMainMenu;
  NewCommandButton(e, edit, "커브편집", actCurveImage);
  NewCommandButton(e, edit, "글상자", actAddText);
  btnAutoColor = NewCommandButton(e, edit, "자동보정", actAutoColorMenu, "btnAutoColor");
  NewCommandButton(e, edit, "캔버스 설정", actNewCanvas);
  btnCutMenu = NewCommandButton(e, edit, "자르기 - 자  유", actCutMenu, "btnCutMenu");
  gbxAdvanced = new QGroupBox("고급기능", e);
  gbxAdvanced->setObjectName("gbxAdvanced");
  auto* advanced = new QVBoxLayout(gbxAdvanced);
  advanced->setContentsMargins(4, 4, 4, 4);
  advanced->setSpacing(2);
  NewCommandButton(gbxAdvanced, advanced, "노이즈 제거", actFilterNoiseReducer);
  NewCommandButton(gbxAdvanced, advanced, "EXE 앨범제작", actMakeSlideAlbum);
  NewCommandButton(gbxAdvanced, advanced, "모두캡쳐", actCapture);
  NewCommandButton(gbxAdvanced, advanced, "도움말", actHelpFile);
  NewCommandButton(gbxAdvanced, advanced, "플래쉬 (SWF)", actSwf);
  NewCommandButton(gbxAdvanced, advanced, "달력 추가/수정", actAddCalendar);
  NewCommandButton(gbxAdvanced, advanced, "얼굴성형", actFilterWarping);
  NewCommandButton(gbxAdvanced, advanced, "사진외곽변경", actFilterImageProc);
  NewCommandButton(gbxAdvanced, advanced, "동영상 제작", actMakeMovie)
      ->setToolTip("이미지+음악파일을 가지고 동영상 만들기");
  edit->addWidget(gbxAdvanced);
  NewCommandButton(e, edit, "적목제거", actRemoveRedeye);
  NewCommandButton(e, edit, "Cam 사진찍기", actPccam);
  NewCommandButton(e, edit, "화사한 효과", actFilterBBoshasy);
  NewCommandButton(e, edit, "인쇄하기", actPrintFile);
  NewCommandButton(e, edit, "말풍선", actAddBalloonText);
  edit->addStretch(1);

  // The effects tab.
  auto* effects = new QVBoxLayout(tshtFilter);
  effects->setContentsMargins(4, 4, 4, 4);
  effects->setSpacing(2);
  QWidget* f = tshtFilter;
  // The check box is not one of the actions: its click path and its displayed state are both
  // driven from the document's mode signal.
  rbtnSelectLayer = new QCheckBox("영역 사용", f);
  rbtnSelectLayer->setObjectName("rbtnSelectLayer");
  rbtnSelectLayer->setToolTip("사진에 부분적으로 필터를 적용합니다.");
  effects->addWidget(rbtnSelectLayer);
  // The box toggles itself on the click; the command reads the state from before it.
  // Area mode copies the photo into the selection view: a shortage there is told too.
  connect(rbtnSelectLayer, &QCheckBox::clicked, this, [this](bool nowTicked) {
    (void)RunWithinMemory(this, [this, nowTicked] { rbtnSelectLayerMouseUp(!nowTicked); });
  });
  // The box shows whether area mode is on, however the mode changed (the box, a photo
  // picked in the basket, a tab, a command that ends area mode).
  connect(&FEditor->Document(), &TCanvasDocument::EditModeChanged, rbtnSelectLayer,
          [this](TEditMode mode) { rbtnSelectLayer->setChecked(mode == TEditMode::Area); });
  NewCommandButton(f, effects, "R G B 변 경", actFilterRGB);
  NewCommandButton(f, effects, "색조/채도/명도", actFilterHSL);
  NewCommandButton(f, effects, "색상 (CMYK)", actFilterCMYK);
  NewCommandButton(f, effects, "대비/밝기/감마", actFilterCBG);
  NewCommandButton(f, effects, "모자이크", actFilterMosaic)->setToolTip("모자이크 적용");
  NewCommandButton(f, effects, "노이즈", actFilterNoise);
  NewCommandButton(f, effects, "블러", actFilterBlur);
  NewCommandButton(f, effects, "스플릿 블러", actFilterSplitBlur);
  NewCommandButton(f, effects, "포스터라이즈", actFilterPosterize);
  NewCommandButton(f, effects, "솔라리즈", actFilterSolarize);
  NewCommandButton(f, effects, "트위스트", actFilterTwist);
  NewCommandButton(f, effects, "피쉬아이", actFilterFishEye);
  // Made with no action, so no click is forwarded by NewCommandButton; the popup is connected just
  // below.
  btnDefaultFilterEx = NewCommandButton(f, effects, "기본효과", nullptr, "btnDefaultFilterEx");
  connect(btnDefaultFilterEx, &QPushButton::clicked, this,
          [this] { popFilterEx->popup(PopupPoint(btnDefaultFilterEx, tshtFilter)); });
  btnSelectStyle = NewCommandButton(f, effects, "모양", actSelectStyle, "btnSelectStyle");
  NewCommandButton(f, effects, "고급엠보스효과", actFilterEmboss);
  NewCommandButton(f, effects, "채널합성", actFilterChannelMix)->setToolTip("RGB 채널 합성");
  effects->addStretch(1);

  // Switching the left menu tab can enter or leave painter mode, which copies or frees pictures,
  // so it also runs under the memory check.
  connect(pctrlEdit, &QTabWidget::currentChanged, this,
          [this](int index) { (void)RunWithinMemory(this, [this, index] { pctrlEditChange(index); }); });
}

void TMainUIForm::CreatePopups() {
  popFilterEx = new QMenu(this);
  popFilterEx->setObjectName("popFilterEx");
  // Separator entries of the effect table become menu separators and run nothing. Other entries
  // keep their tag as the action's data and may be created hidden.
  for (const TPhotoEffectItem& item : PhotoEffectMenu()) {
    if (item.Tag == TPhotoEffect::Separator) {
      popFilterEx->addSeparator();
      continue;
    }
    QAction* a = popFilterEx->addAction(QString::fromUtf8(item.Caption));
    a->setData(int(item.Tag));
    a->setVisible(item.Visible);
    connect(a, &QAction::triggered, this,
            [this, tag = item.Tag] { (void)RunWithinMemory(this, [this, tag] { ChangeFilterEx(tag); }); });
  }

  popAutoColor = new QMenu(this);
  popAutoColor->setObjectName("popAutoColor");
  popAutoColor->addAction(actAutoContrast);
  popAutoColor->addAction(actAutoLevel);

  popCutStyle = new QMenu(this);
  popCutStyle->setObjectName("popCutStyle");
  // The group is exclusive by default, so ticking one crop style unticks the previous one.
  auto* cropGroup = new QActionGroup(popCutStyle);
  auto cropItem = [&](QAction*& member, const char* name, const QString& caption, int tag, bool radio) {
    member = popCutStyle->addAction(caption);
    member->setObjectName(QString::fromLatin1(name));
    member->setData(tag);
    if (radio) {
      member->setCheckable(true);
      cropGroup->addAction(member);
    }
    connect(member, &QAction::triggered, this,
            [this, tag] { (void)RunWithinMemory(this, [this, tag] { popSelectCutStyle(tag); }); });
  };
  // Free crop, tag 0, starts ticked, matching the button caption "자르기 - 자  유" given in
  // CreateActions.
  cropItem(mnuFreeSelect, "mnuFreeSelect", "자유선택", 0, true);
  mnuFreeSelect->setChecked(true);
  popCutStyle->addSeparator();
  cropItem(N2, "N2", "증명사진", 1, true);
  cropItem(N3, "N3", "여권사진", 2, true);
  cropItem(N4, "N4", "반명함 사진", 3, true);
  cropItem(N5, "N5", "명함사진", 4, true);
  cropItem(N6, "N6", "공무원 사진", 5, true);
  // The item still exists and keeps tag 5; popSelectCutStyle accepts it if triggered by code.
  N6->setVisible(false);
  popCutStyle->addSeparator();
  // The lasso item is not checkable and not in the group, so choosing it leaves the tick on the
  // crop style chosen before.
  cropItem(N32, "N32", "얼굴 따내기 (Lasso Tool)", 9, false);

  popSelectStyle = new QMenu(this);
  popSelectStyle->setObjectName("popSelectStyle");
  auto* shapeGroup = new QActionGroup(popSelectStyle);
  const char* const shapes[] = {"사각형", "둥근사각형", "원형", "삼각형", "다이아몬드", "다각형", "별 (스타)"};
  for (int tag = 0; tag < 7; ++tag) {
    QAction* a = popSelectStyle->addAction(QString::fromUtf8(shapes[tag]));
    a->setData(tag);
    // The polygon and the star leave the tick where it was.
    if (tag < 5) {
      a->setCheckable(true);
      shapeGroup->addAction(a);
    }
    if (tag == 0) a->setChecked(true);
    // The shape is forwarded only when the editor has a selection view; see SelectStyleClick.
    connect(a, &QAction::triggered, this, [this, tag] { SelectStyleClick(tag); });
  }
}

void TMainUIForm::CreatePainterTab() {
  auto* outer = new QVBoxLayout(tshtPainter);
  outer->setContentsMargins(2, 2, 2, 2);
  pctrlPainter = new QTabWidget(tshtPainter);
  pctrlPainter->setObjectName("pctrlPainter");
  tshtDraw = new QWidget(pctrlPainter);
  tshtDraw->setObjectName("tshtDraw");
  tshtShape = new QWidget(pctrlPainter);
  tshtShape->setObjectName("tshtShape");
  pctrlPainter->addTab(tshtDraw, "그리기");
  pctrlPainter->addTab(tshtShape, "도형");
  outer->addWidget(pctrlPainter);
  btnPaintClear = new QPushButton("전체 지우기", tshtPainter);
  btnPaintClear->setObjectName("btnPaintClear");
  outer->addWidget(btnPaintClear);
  outer->addStretch(1);

  // A colour setting of a page: its caption and the colour button, on one row.
  auto colourRow = [](QWidget* page, QGridLayout* grid, int row, const QString& caption, const char* name,
                      TColor initial) {
    // The caption label is unnamed, so tests reach only the colour button by its object name.
    grid->addWidget(NewNamedLabel(page, nullptr, caption), row, 0);
    auto* button = new TColorButton(page, initial);
    button->setObjectName(QString::fromLatin1(name));
    grid->addWidget(button, row, 1);
    return button;
  };
  // A size setting of a page on three rows: its caption, the seven quick sizes (2 to 14,
  // named prefix1..prefix7), and the bar with its "1px" label.
  auto sizeRows = [](QWidget* page, QGridLayout* grid, int row, const QString& caption, QPushButton* (&buttons)[7],
                     const QString& prefix, const char* barName, QScrollBar*& bar, const char* infoName,
                     QLabel*& info) {
    grid->addWidget(NewNamedLabel(page, nullptr, caption), row, 0);
    auto* line = new QHBoxLayout;
    line->setSpacing(1);
    for (int tag = 1; tag <= 7; ++tag) {
      // Tag runs 1..7, caption is 2 * tag and the name is prefix plus tag. For example, the third
      // button is "btnPainterPenSize3" with caption "6" and tag 3.
      buttons[tag - 1] = NewToolButton(page, prefix + QString::number(tag), QString::number(2 * tag), QString(), tag);
      line->addWidget(buttons[tag - 1]);
    }
    line->addStretch(1);
    // The sizes take three grid rows: caption at row, quick buttons at row + 1 spanning both
    // columns, and bar and label at row + 2.
    grid->addLayout(line, row + 1, 0, 1, 2);
    bar = NewSizeBar(page, barName);
    info = NewNamedLabel(page, infoName, "1px");
    grid->addWidget(bar, row + 2, 0);
    grid->addWidget(info, row + 2, 1);
  };

  // Draw page: pen and eraser.
  auto* draw = new QGridLayout(tshtDraw);
  draw->addWidget(NewNamedLabel(tshtDraw, nullptr, "라인설정"), 0, 0, 1, 2);
  cbtnPenColor = colourRow(tshtDraw, draw, 1, "펜 색상", "cbtnPenColor", clWhite);
  sizeRows(tshtDraw, draw, 2, "펜 크기", btnPainterPenSize, "btnPainterPenSize", "sbarPainterPenSize",
           sbarPainterPenSize, "lblPainterInfo", lblPainterInfo);
  // Row 5 follows the pen rows 2..4. The eraser then fills rows 6..8, leaving row 9 for the
  // stretch.
  draw->addWidget(NewNamedLabel(tshtDraw, nullptr, "지우개 설정"), 5, 0, 1, 2);
  sizeRows(tshtDraw, draw, 6, "지우개 크기", btnEraserPenSize, "btnEraserPenSize", "sbarEraserPenSize",
           sbarEraserPenSize, "lblEraserInfo", lblEraserInfo);
  draw->setRowStretch(9, 1);

  // Shape page: line, rectangle, ellipse with their pen and brush.
  auto* shape = new QGridLayout(tshtShape);
  shape->addWidget(NewNamedLabel(tshtShape, nullptr, "도형 모양"), 0, 0, 1, 2);
  auto* kinds = new QHBoxLayout;
  btnLine = NewToolButton(tshtShape, "btnLine", "/", "선 모양", 0);
  btnRectangle = NewToolButton(tshtShape, "btnRectangle", "□", "사각형 모양", 1);
  btnEllipse = NewToolButton(tshtShape, "btnEllipse", "○", "원형 모양", 2);
  for (QPushButton* b : {btnLine, btnRectangle, btnEllipse}) kinds->addWidget(b);
  kinds->addStretch(1);
  // The line kind starts as the current choice, shown by its disabled button, as ShowChoice does
  // for later picks.
  btnLine->setEnabled(false);
  shape->addLayout(kinds, 1, 0, 1, 2);
  shape->addWidget(NewNamedLabel(tshtShape, nullptr, "라인설정"), 2, 0, 1, 2);
  cbtnShapePenColor = colourRow(tshtShape, shape, 3, "라인 색상", "cbtnShapePenColor", clYellow);
  sizeRows(tshtShape, shape, 4, "라인 크기", btnShapePenSize, "btnShapePenSize", "sbarShapePenSize", sbarShapePenSize,
           "lblShapeInfo", lblShapeInfo);
  // Shape page rows: 0 title, 1 kinds, 2 title, 3 line colour, 4..6 line size, 7 title, 8 brush
  // colour, 9 caption, 10 brush buttons, 11 stretch.
  shape->addWidget(NewNamedLabel(tshtShape, nullptr, "브러쉬 설정"), 7, 0, 1, 2);
  cbtnShapeBrushColor = colourRow(tshtShape, shape, 8, "색상", "cbtnShapeBrushColor", clGreen);
  shape->addWidget(NewNamedLabel(tshtShape, nullptr, "모양"), 9, 0);
  const char* const brushHints[] = {"없음", "채움", "수평라인", "수직라인", "사선", "사선", "그물형", "그물형"};
  const char* const brushGlyphs[] = {"×", "■", "≡", "|||", "\\\\", "//", "#", "XX"};
  auto* brushes = new QGridLayout;
  for (int tag = 0; tag < 8; ++tag) {
    btnBrushStyle[tag] = NewToolButton(tshtShape, QString("btnBrushStyle%1").arg(tag), QString::fromUtf8(brushGlyphs[tag]),
                                       QString::fromUtf8(brushHints[tag]), tag);
    // Two rows of four: tag 5 lands at row 1, column 1.
    brushes->addWidget(btnBrushStyle[tag], tag / 4, tag % 4);
    connect(btnBrushStyle[tag], &QPushButton::clicked, this, [this, tag] { btnBrushStyle0Click(tag); });
  }
  // No brush is the starting choice, which matches BrushStyle None in the painter settings set
  // below.
  btnBrushStyle[0]->setEnabled(false);
  shape->addLayout(brushes, 10, 0, 1, 2);
  shape->setRowStretch(11, 1);

  for (int i = 0; i < 7; ++i) {
    const int tag = i + 1;
    // The tag is captured per button; the handlers double it into a pixel width.
    connect(btnPainterPenSize[i], &QPushButton::clicked, this, [this, tag] { btnPainterPenSizeClick(tag); });
    connect(btnEraserPenSize[i], &QPushButton::clicked, this, [this, tag] { btnEraserPenSizeClick(tag); });
    connect(btnShapePenSize[i], &QPushButton::clicked, this, [this, tag] { sbarShapePenSizeClick(tag); });
  }
  for (QPushButton* b : {btnLine, btnRectangle, btnEllipse})
    connect(b, &QPushButton::clicked, this, [this, b] { btnLineClick(b->property("Tag").toInt()); });
  connect(sbarPainterPenSize, &QScrollBar::valueChanged, this, [this](int size) {
    // Moving the pen bar also makes the pen the current tool; the eraser bar does the same for the
    // eraser.
    FEditor->Document().SetPaintTool(TPaintTool::Pen);
    FEditor->Document().SetPenWidth(size);
    UpdatePainterLabels();
  });
  connect(sbarEraserPenSize, &QScrollBar::valueChanged, this, [this](int size) {
    FEditor->Document().SetPaintTool(TPaintTool::Eraser);
    FEditor->Document().SetEraserWidth(size);
    UpdatePainterLabels();
  });
  connect(sbarShapePenSize, &QScrollBar::valueChanged, this, [this](int size) {
    // The shape bar only changes the width, leaving the chosen shape tool as it was.
    FEditor->Document().SetShapePenWidth(size);
    UpdateShapeLabel();
  });
  // A picked colour goes to the painter; the see-through key becomes its stand-in.
  auto colour = [this](TColorButton* button, void (TCanvasDocument::*set)(TColor)) {
    connect(button, &TColorButton::ColorChanged, this, [this, button, set](TColor c) {
      if (c == kPainterKey) {
        button->SetColor(kPainterKeyStandIn);
        return;  // SetColor reports the stand-in again
      }
      (FEditor->Document().*set)(c);
    });
  };
  colour(cbtnPenColor, &TCanvasDocument::SetPenColor);
  colour(cbtnShapePenColor, &TCanvasDocument::SetShapePenColor);
  colour(cbtnShapeBrushColor, &TCanvasDocument::SetShapeBrushColor);
  connect(btnPaintClear, &QPushButton::clicked, this, [this] { FEditor->ClearPainter(); });
  connect(pctrlPainter, &QTabWidget::currentChanged, this, [this](int index) { pctrlPainterChange(index); });

  // The painter starts with what the controls show.
  TPainterSettings painter;
  painter.BrushStyle = TBrushStyle::None;
  painter.PenColor = cbtnPenColor->Color();
  painter.PenWidth = sbarPainterPenSize->value();
  painter.EraserWidth = sbarEraserPenSize->value();
  painter.ShapePenColor = cbtnShapePenColor->Color();
  painter.ShapePenWidth = sbarShapePenSize->value();
  painter.ShapeBrushColor = cbtnShapeBrushColor->Color();
  FEditor->Document().ResetPainter(painter);
}

// ---------------------------------------------------------------- commands

void TMainUIForm::ExecuteAction(const QString& name) {
  // Searches the list's children by object name; an unknown name triggers nothing.
  if (auto* action = alstMain->findChild<QAction*>(name)) action->trigger();
}

QPoint TMainUIForm::PopupPoint(QWidget* button, QWidget* sheet) const {
  // Maps the button's top-right corner into the sheet and then to the screen. A button 150 wide at
  // (4, 30) in the sheet gives sheet point (154, 30) before the global mapping.
  return sheet->mapToGlobal(button->mapTo(sheet, QPoint(button->width(), 0)));
}

bool TMainUIForm::RequirePhoto() {
  // A null editor counts as no photo selected, and the user is told.
  if (FEditor && FEditor->IsImageLayerSelected()) return true;
  ShowMessage(this, ProgramTitle(), kSelectPhoto, TMsgButtons::OK, TMsgIcon::Error);
  return false;
}

void TMainUIForm::CropReset() {
  TSelectionView* view = FEditor ? FEditor->SelectionView() : nullptr;
  // Only free crop is left here; a crop preset or area mode is left as it is.
  if (!view || view->SelectMode() != TEditMode::FreeCrop) return;
  FEditor->SetEditMode(TEditMode::Layers);
  view->ResetSelection(false, 0);
}

void TMainUIForm::AreaReset() {
  // Area mode is left by returning to layer mode, and the box is unticked directly as well as
  // through the mode signal.
  if (!FEditor || FEditor->CanvasEditMode() != TEditMode::Area) return;
  FEditor->SetEditMode(TEditMode::Layers);
  rbtnSelectLayer->setChecked(false);
}

void TMainUIForm::ShowOutputPage(TCommonDlgPage page) {
  TCommonDlgForm dialog;
  CenterOnScreen(&dialog);
  dialog.SelectPage(page);
  Dialogs().ExecDialog(&dialog);
}

void TMainUIForm::NewCanvasCommand() {
  if (!FEditor->HasCanvas()) {
    ShowMessage(this, ProgramTitle(), kSelectPhoto, TMsgButtons::OK, TMsgIcon::Error);
    return;
  }
  // Area mode ends before the dialog so the canvas is not left holding an area selection while it
  // is rebuilt.
  AreaReset();
  const TBitmap32& canvas = FEditor->Document().Canvas();
  TNewCanvasSettings settings;
  settings.Width = canvas.Width();
  settings.Height = canvas.Height();
  // The canvas colour is held in 32-bit form and the dialog uses $00BBGGRR, hence the conversion
  // here and back with ToColor32 at NewCanvas.
  settings.Color = ToTColor(FEditor->Document().CanvasColor());
  FEditor->GetCanvasGradient(settings.UseGradient, settings.GradientStyle, settings.GradientEndColor,
                             settings.GradientStartColor);
  TCommonDlgForm dialog;
  CenterOnScreen(&dialog);
  dialog.SelectPage(pgNewCanvas);
  dialog.ShowNewCanvasSettings(settings);
  // Cancelling leaves the canvas, gradient, status bar and rulers untouched.
  if (Dialogs().ExecDialog(&dialog) != QDialog::Accepted) return;
  // The dialog's OK has checked both numbers (1..5000).
  settings = dialog.NewCanvasSettings();
  FEditor->NewCanvas(settings.Width, settings.Height, ToColor32(settings.Color));
  FEditor->SetCanvasGradient(settings.UseGradient, settings.GradientStyle, settings.GradientEndColor,
                             settings.GradientStartColor);
  FEditor->UpdateStatusBar();
  FEditor->UpdateRulers();
}

void TMainUIForm::HelpCommand() {
  OpenHelpPage(this, ProgramTitle(), QStringLiteral("help.html"), "도움말 파일이 없습니다.", TMsgIcon::Error);
}

QString TMainUIForm::SuiteProgram(const QString& name) {
  // The suite programs are looked for only in the directory of the running program, by name as
  // given.
  const QString program = QCoreApplication::applicationDirPath() + "/" + name;
  // A missing file is not executable either, so both cases give an empty string and
  // StartSuiteProgram reports them with the missing text.
  return QFileInfo(program).isExecutable() ? program : QString();
}

void TMainUIForm::StartSuiteProgram(const QString& name, const QString& missing, const QString& failed) {
  const QString program = SuiteProgram(name);
  if (program.isEmpty()) {
    ShowMessage(this, ProgramTitle(), missing, TMsgButtons::OK, TMsgIcon::Error);
    return;
  }
  // Its own process, no shell between: nothing of a path can become a command.
  if (!Dialogs().StartProgram(program, {}, QFileInfo(program).absolutePath()))
    ShowMessage(this, ProgramTitle(), failed, TMsgButtons::OK, TMsgIcon::Error);
}

void TMainUIForm::MovieMakerCommand() {
  StartSuiteProgram("ZantMakeMovie", "동영상 제작 프로그램(ZantMakeMovie)을 찾을 수 없습니다.",
                    "동영상 제작 프로그램을 실행하지 못했습니다.");
}

void TMainUIForm::StoryCommand() {
  StartSuiteProgram("ZantPhotoStory", "포토스토리 프로그램(ZantPhotoStory)을 찾을 수 없습니다.",
                    "포토스토리 프로그램을 실행하지 못했습니다.");
}

void TMainUIForm::CaptureCommand() {
  if (!WindowReady(Windows().Capture, this)) return;
  // The window is restored however the capture window ends.
  struct TRestore {
    QWidget* window;
    // Clears only the minimised flag, so a maximised state from before the capture comes back with
    // it.
    ~TRestore() { window->setWindowState(window->windowState() & ~Qt::WindowMinimized); }
  } restore{this};
  // The main window is minimised only for as long as the capture window runs.
  setWindowState(windowState() | Qt::WindowMinimized);
  Windows().Capture();
}

void TMainUIForm::rbtnSelectLayerMouseUp(bool wasTicked) {
  // The clicked box has already toggled. wasTicked true means leave area mode and false means
  // enter it, and either way only when a photo is selected.
  if (RequirePhoto()) {
    CropReset();
    FEditor->SetEditMode(wasTicked ? TEditMode::Layers : TEditMode::Area);
  }
  // Whatever happened, the box tells whether area mode is on.
  rbtnSelectLayer->setChecked(FEditor && FEditor->CanvasEditMode() == TEditMode::Area);
}

void TMainUIForm::pctrlEditChange(int index) {
  if (!FEditor) return;
  // Any tab other than the painter tab, including the content tab, returns the canvas to layer
  // mode.
  if (pctrlEdit->widget(index) != tshtPainter) {
    FEditor->SetEditMode(TEditMode::Layers);
    return;
  }
  FEditor->SetEditMode(TEditMode::Painter);
  // The shape layer is visible only while the shape page, index 1, of the painter tabs is current.
  FEditor->Document().ShapeLayer()->SetVisible(pctrlPainter->currentIndex() == 1);
}

void TMainUIForm::pctrlPainterChange(int index) { FEditor->Document().ShowToolPage(index == 1); }

void TMainUIForm::ChangeFilterEx(TPhotoEffect tag) {
  if (FEditor) FEditor->ApplyQuickEffect(tag);
}

void TMainUIForm::popSelectCutStyle(int tag) {
  if (!RequirePhoto()) return;
  // The lasso, tag 9, is handled before the range check and leaves the crop button's caption as it
  // was.
  if (tag == 9) {
    FEditor->LassoCrop();
    return;
  }
  static const char* const captions[] = {"자르기 - 자  유", "자르기 - 증  명", "자르기 - 여  권",
                                         "자르기 - 반명함", "자르기 - 명  함", "자르기 - 공무원"};
  if (tag < 0 || tag > 5) return;
  if (tag >= 1) {
    // Preset tags 1..5 map to presets 0..4. For example, tag 3, 반명함, uses CropPresetOf(2) and
    // caption entry 3.
    if (TSelectionView* view = FEditor->SelectionView()) view->SetCropPreset(CropPresetOf(tag - 1));
    // The mode is set only when it differs; the preset is still changed when the mode is already
    // CropPreset.
    if (FEditor->CanvasEditMode() != TEditMode::CropPreset) FEditor->SetEditMode(TEditMode::CropPreset);
  } else if (FEditor->CanvasEditMode() != TEditMode::FreeCrop) {
    FEditor->SetEditMode(TEditMode::FreeCrop);
  }
  btnCutMenu->setText(QString::fromUtf8(captions[tag]));
}

void TMainUIForm::SelectStyleClick(int tag) {
  if (TSelectionView* view = FEditor ? FEditor->SelectionView() : nullptr) view->SetSelectShape(SelectShapeOf(tag));
}

void TMainUIForm::btnPainterPenSizeClick(int tag) {
  // setValue emits valueChanged only when the value changes, so the tool and labels are set here
  // again for a click on the current size.
  sbarPainterPenSize->setValue(2 * tag);
  FEditor->Document().SetPaintTool(TPaintTool::Pen);
  UpdatePainterLabels();
}

void TMainUIForm::btnEraserPenSizeClick(int tag) {
  sbarEraserPenSize->setValue(2 * tag);
  FEditor->Document().SetPaintTool(TPaintTool::Eraser);
  UpdatePainterLabels();
}

void TMainUIForm::btnLineClick(int tag) {
  constexpr TPaintTool kShapes[3] = {TPaintTool::Line, TPaintTool::Rectangle, TPaintTool::Ellipse};
  // Out-of-range tags are ignored before indexing either array.
  if (tag < 0 || tag > 2) return;
  FEditor->Document().SetPaintTool(kShapes[tag]);
  QPushButton* const kinds[3] = {btnLine, btnRectangle, btnEllipse};
  ShowChoice(kinds, tag);
}

void TMainUIForm::sbarShapePenSizeClick(int tag) {
  sbarShapePenSize->setValue(2 * tag);
  UpdateShapeLabel();
}

void TMainUIForm::btnBrushStyle0Click(int tag) {
  // Tag 0..7 is cast straight to TBrushStyle, so the button order must stay the enum's order.
  FEditor->Document().SetBrushStyle(TBrushStyle(tag));  // the buttons in the styles' order
  ShowChoice(btnBrushStyle, tag);
}

void TMainUIForm::UpdatePainterLabels() {
  // Both labels are rewritten together from their bars, whichever of the two changed.
  lblPainterInfo->setText(QString::number(sbarPainterPenSize->value()) + "px");
  lblEraserInfo->setText(QString::number(sbarEraserPenSize->value()) + "px");
}

void TMainUIForm::UpdateShapeLabel() { lblShapeInfo->setText(QString::number(sbarShapePenSize->value()) + "px"); }

}  // namespace zant::editor
