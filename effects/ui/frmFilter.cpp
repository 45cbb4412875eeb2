/*
 * Builds and runs the filter dialog: a tab widget with one page per effect, each laid out by
 * TPageBuilder as rows of caption, slider and value label beside a fixed-size preview. The editor
 * calls ShowPage, SetFilterKind and SetPreviewSource, which store the page, the kind and a scaled
 * opaque thumbnail in FPreview. Each slider handler then copies FPreview into its page's view
 * through FreshPreview, runs the page's effect on that copy and repaints, all inside Previewing.
 * The channel mix page keeps its settings in FMixer instead; the sliders write it and
 * LoadMixerControls reads it back, guarded by FLoadingMixer.
 */
#include "frmFilter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstdlib>
#include <iterator>

#include "Arith.h"
#include "ImageView.h"
#include "MemoryShortage.h"
#include "uColorAdjust.h"
#include "uPixelEffects.h"
#include "uRects.h"

namespace zant {
namespace {

// The fixed size of every preview view, and the box SetPreviewSource fits the thumbnail into.
constexpr int kPreviewWidth = 275;
constexpr int kPreviewHeight = 199;

// Indexed by TFilterPage. BuildPages takes each tab's caption by the running tab count, and
// ShowPage takes the window title from here.
const char* const kPageCaptions[kFilterPageCount] = {"RGB 조정",      "색조/채도/명도 조정", "CMYK 조정",        "대비/밝기/감마 조정",
                                       "모자이크 효과", "필터 효과",           "노이즈 제거 효과", "화사한 효과",
                                       "고급 엠보스 효과", "채널 합성"};

// A kind of the filters page: its window title and the top of tbarFilterEtc's range, which always
// starts at 0.
struct TFilterKindInfo {
  const char* caption;
  int maximum;
};
// In the order of TFilterKind.
const TFilterKindInfo kFilterKinds[7] = {{"노이즈 효과", 1000},       {"블러 효과", 20},   {"스플릿 효과", 30},
                                         {"포스터라이즈 효과", 255}, {"솔라리즈 효과", 255}, {"트위스트 효과", 255},
                                         {"피쉬아이 효과", 20}};

// The hourglass while a picture is mapped, back to normal however the mapping ends.
struct TWaitCursor {
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Each label shows its slider's value as a plain number.
void ShowValues(std::initializer_list<std::pair<const QSlider*, QLabel*>> values) {
  for (auto [bar, label] : values) label->setText(QString::number(bar->value()));
}

// Text for a channel mix scale slider, whose middle is 200. For example, 300 reads Round(50) =
// "50%", 0 reads "-100%" and 400 reads "100%".
QString ScaleText(int v) {
  if (v == 200) return QStringLiteral("0%");
  return QString::number(Round((v - 200) * 0.5)) + QStringLiteral("%");
}

// Builds the controls of one page into a grid: caption, slider, value label per row.
class TPageBuilder {
 public:
  // The grid of rows takes all of the row layout's stretch. Preview later appends its box to the
  // right of the grid, so the view keeps its fixed size.
  TPageBuilder(QWidget* page, QWidget* owner) : FOwner(owner) {
    auto* row = new QHBoxLayout(page);
    FGrid = new QGridLayout;
    row->addLayout(FGrid, 1);
    FRow = row;
  }
  // Appends one row at FCount: the caption in column 0, the slider with range min..max and its
  // start value in column 1, and a new value label in column 2, handed back through info. The
  // label starts as "0", and the page's handlers rewrite it from the slider.
  QSlider* Slider(const char* name, const QString& caption, int min, int max, int value, QLabel*& info,
                  const char* infoName) {
    auto* label = new QLabel(caption, FOwner);
    auto* bar = new QSlider(Qt::Horizontal, FOwner);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setRange(min, max);
    bar->setValue(value);
    info = new QLabel(QStringLiteral("0"), FOwner);
    info->setObjectName(QString::fromLatin1(infoName));
    info->setMinimumWidth(36);
    FGrid->addWidget(label, FCount, 0);
    FGrid->addWidget(bar, FCount, 1);
    FGrid->addWidget(info, FCount, 2);
    ++FCount;
    return bar;
  }
  // Puts a widget on a row of its own, across all three columns.
  void Add(QWidget* w) { FGrid->addWidget(w, FCount++, 0, 1, 3); }
  // Gives all spare height to the row after the last one, so the rows stay packed at the top.
  void Stretch() { FGrid->setRowStretch(FCount, 1); }
  // Wraps a fixed 275 by 199 view with no scroll bars in a titled box placed beside the grid.
  TImgView32* Preview(const char* name) {
    auto* box = new QGroupBox(QStringLiteral("미리보기"), FOwner);
    auto* layout = new QVBoxLayout(box);
    auto* view = new TImgView32(box);
    view->setObjectName(QString::fromLatin1(name));
    view->setFixedSize(kPreviewWidth, kPreviewHeight);
    view->SetScrollBars(TScrollBarVisibility::svHidden);
    layout->addWidget(view);
    FRow->addWidget(box);
    return view;
  }

 private:
  QWidget* FOwner;
  QGridLayout* FGrid;
  QHBoxLayout* FRow;
  // The next free grid row, shared by Slider and Add.
  int FCount = 0;
};

}  // namespace

TFilterForm::TFilterForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FilterForm"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  resize(691, 298);
  auto* main = new QVBoxLayout(this);
  pctrlFilter = new QTabWidget(this);
  pctrlFilter->setObjectName(QStringLiteral("pctrlFilter"));
  main->addWidget(pctrlFilter, 1);
  BuildPages();
  // The pages are chosen by the editor's command, never by the user: no tab row.
  pctrlFilter->tabBar()->hide();
  pctrlFilter->setCurrentIndex(0);
  // A strip three pixels high across the top edge of the dialog, made after the tab widget and so
  // stacked above it.
  pnlHideTab = new QWidget(this);
  pnlHideTab->setObjectName(QStringLiteral("pnlHideTab"));
  pnlHideTab->setGeometry(1, 0, width(), 3);

  pnlCommonBottom = new QWidget(this);
  pnlCommonBottom->setObjectName(QStringLiteral("pnlCommonBottom"));
  auto* bottom = new QHBoxLayout(pnlCommonBottom);
  bottom->addStretch(1);
  btnOk = new QPushButton(QStringLiteral("확인"), pnlCommonBottom);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("취소"), pnlCommonBottom);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  bottom->addWidget(btnOk);
  bottom->addWidget(btnCancel);
  main->addWidget(pnlCommonBottom);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  // The emboss filter's other settings are fixed once here. ApplyEmboss sets azimuth, elevation
  // and depth from the sliders on each call.
  FEmboss.Channel = 3;
  FEmboss.GrayMode = 0;
}

TFilterForm::~TFilterForm() = default;

void TFilterForm::BuildPages() {
  // Makes a page, adds it as the next tab and returns a builder for it. The caption comes from
  // kPageCaptions at the current tab count, so the blocks below must keep the order of
  // TFilterPage.
  auto page = [this](QWidget*& sheet, const char* name) {
    sheet = new QWidget(pctrlFilter);
    sheet->setObjectName(QString::fromLatin1(name));
    pctrlFilter->addTab(sheet, QString::fromUtf8(kPageCaptions[pctrlFilter->count()]));
    return TPageBuilder(sheet, sheet);
  };
  {
    TPageBuilder b = page(tshtRgb, "tshtRgb");
    tbarRed = b.Slider("tbarRed", QStringLiteral("Red"), 0, 100, 0, lblRedInfo, "lblRedInfo");
    tbarGreen = b.Slider("tbarGreen", QStringLiteral("Green"), 0, 100, 0, lblGreenInfo, "lblGreenInfo");
    tbarBlue = b.Slider("tbarBlue", QStringLiteral("Blue"), 0, 100, 0, lblBlueInfo, "lblBlueInfo");
    b.Stretch();
    imgRGB = b.Preview("imgRGB");
  }
  {
    TPageBuilder b = page(tshtHSL, "tshtHSL");
    tbarHue = b.Slider("tbarHue", QStringLiteral("색조"), 0, 100, 0, lblHueInfo, "lblHueInfo");
    tbarSaturation = b.Slider("tbarSaturation", QStringLiteral("채도"), 0, 100, 0, lblSaturationInfo, "lblSaturationInfo");
    tbarLightness = b.Slider("tbarLightness", QStringLiteral("명도"), 0, 100, 0, lblLightnessInfo, "lblLightnessInfo");
    b.Stretch();
    imgHSL = b.Preview("imgHSL");
  }
  {
    TPageBuilder b = page(tshtCMYK, "tshtCMYK");
    tbarCyan = b.Slider("tbarCyan", QStringLiteral("CYAN"), 0, 100, 0, lblCyanInfo, "lblCyanInfo");
    tbarMagenta = b.Slider("tbarMagenta", QStringLiteral("MAGENTA"), 0, 100, 0, lblMagentaInfo, "lblMagentaInfo");
    tbarYellow = b.Slider("tbarYellow", QStringLiteral("YELLOW"), 0, 100, 0, lblYellowInfo, "lblYellowInfo");
    tbarBlack = b.Slider("tbarBlack", QStringLiteral("BLACK"), 0, 100, 0, lblBlackInfo, "lblBlackInfo");
    b.Stretch();
    imgCMYK = b.Preview("imgCMYK");
  }
  {
    TPageBuilder b = page(tshtCBG, "tshtCBG");
    tbarContrast = b.Slider("tbarContrast", QStringLiteral("대비"), -100, 100, 0, lblContrastInfo, "lblContrastInfo");
    tbarBrightness =
        b.Slider("tbarBrightness", QStringLiteral("밝기"), -100, 100, 0, lblBrightnessInfo, "lblBrightnessInfo");
    tbarGamma = b.Slider("tbarGamma", QStringLiteral("감마"), 50, 500, 100, lblGammaInfo, "lblGammaInfo");
    b.Stretch();
    imgCBG = b.Preview("imgCBG");
  }
  {
    TPageBuilder b = page(tshtMosaic, "tshtMosaic");
    tbarMosaic = b.Slider("tbarMosaic", QStringLiteral("조정"), 0, 50, 0, lblMosaicInfo, "lblMosaicInfo");
    b.Stretch();
    imgMosaic = b.Preview("imgMosaic");
  }
  {
    TPageBuilder b = page(tshtFilters, "tshtFilters");
    tbarFilterEtc = b.Slider("tbarFilterEtc", QStringLiteral("조정"), 0, 100, 0, lblFilterEtcInfo, "lblFilterEtcInfo");
    b.Stretch();
    imgFilterETC = b.Preview("imgFilterETC");
  }
  {
    TPageBuilder b = page(tshtNoiseReducer, "tshtNoiseReducer");
    tbarRadius = b.Slider("tbarRadius", QStringLiteral("반경"), 0, 50, 0, lblRadiusInfo, "lblRadiusInfo");
    tbarThreshold = b.Slider("tbarThreshold", QStringLiteral("간격"), 0, 50, 0, lblThresholdInfo, "lblThresholdInfo");
    b.Add(new QLabel(QStringLiteral("화면보기를 1:1로 조정 - 노이즈가 제거되는 것을 확인할 수 있음."), tshtNoiseReducer));
    b.Add(new QLabel(QStringLiteral("반경값 10, 간격 값 10정도가 적당합니다."), tshtNoiseReducer));
    b.Stretch();
  }
  {
    TPageBuilder b = page(tshtBBoshasy, "tshtBBoshasy");
    tbarBBoshasy = b.Slider("tbarBBoshasy", QStringLiteral("조정"), 0, 255, 0, lblBBoshasyInfo, "lblBBoshasyInfo");
    b.Stretch();
    imgBBoshasy = b.Preview("imgBBoshasy");
  }
  {
    TPageBuilder b = page(tshtEmboss, "tshtEmboss");
    tbarAzimuth = b.Slider("tbarAzimuth", QStringLiteral("방위각"), 0, 360, 0, lblAzimuth, "lblAzimuth");
    tbarElevation = b.Slider("tbarElevation", QStringLiteral("높이"), 0, 180, 90, lblElevation, "lblElevation");
    tbarDepth = b.Slider("tbarDepth", QStringLiteral("깊이"), 1, 100, 10, lblDepth, "lblDepth");
    b.Stretch();
    imgEmboss = b.Preview("imgEmboss");
  }
  {
    TPageBuilder b = page(tshtChannelMix, "tshtChannelMix");
    // Combo items 0 to 2 match the mixer's OutputChannel, which cboxOutputChannelChange and
    // LoadMixerControls copy between.
    cboxOutputChannel = new QComboBox(tshtChannelMix);
    cboxOutputChannel->setObjectName(QStringLiteral("cboxOutputChannel"));
    cboxOutputChannel->addItems({QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")});
    cboxOutputChannel->setCurrentIndex(0);
    auto* channelRow = new QWidget(tshtChannelMix);
    auto* channelLayout = new QHBoxLayout(channelRow);
    channelLayout->setContentsMargins(0, 0, 0, 0);
    channelLayout->addWidget(new QLabel(QStringLiteral("채널"), channelRow));
    channelLayout->addWidget(cboxOutputChannel, 1);
    b.Add(channelRow);
    // Range 0..400, with 200 as a coefficient of 0. A value v becomes (v - 200) / 100, so the
    // coefficient runs from -2 to 2.
    gbarCMRedScale = b.Slider("gbarCMRedScale", QStringLiteral("Red"), 0, 400, 0, lblCMRedScale, "lblCMRedScale");
    gbarCMGreenScale =
        b.Slider("gbarCMGreenScale", QStringLiteral("Green"), 0, 400, 0, lblCMGreenScale, "lblCMGreenScale");
    gbarCMBlueScale = b.Slider("gbarCMBlueScale", QStringLiteral("Blue"), 0, 400, 0, lblCMBlueScale, "lblCMBlueScale");
    // The monochrome box and the constant slider start hidden. LoadMixerControls still writes both
    // from the mixer, and a change of the constant slider's value still goes through the same
    // handlers.
    gbarCMMonochrome = new QCheckBox(QStringLiteral("Monochrome"), tshtChannelMix);
    gbarCMMonochrome->setObjectName(QStringLiteral("gbarCMMonochrome"));
    gbarCMMonochrome->hide();
    gbarCMConstantScale = new QSlider(Qt::Horizontal, tshtChannelMix);
    gbarCMConstantScale->setObjectName(QStringLiteral("gbarCMConstantScale"));
    gbarCMConstantScale->setRange(0, 400);
    gbarCMConstantScale->hide();
    btnChannelMixResetAllChannels = new QPushButton(QStringLiteral("모두 초기화"), tshtChannelMix);
    btnChannelMixResetAllChannels->setObjectName(QStringLiteral("btnChannelMixResetAllChannels"));
    b.Add(btnChannelMixResetAllChannels);
    b.Stretch();
    imgChannelMix = b.Preview("imgChannelMix");
  }

  // The handlers draw the previews: a shortage there is told over the dialog, which goes
  // on with the preview it showed, and never reaches the dialog's event loop.
  const auto drawing = [this](auto* control, auto signal, std::function<void()> draw) {
    connect(control, signal, this, [this, draw = std::move(draw)] { Previewing(draw); });
  };
  for (QSlider* s : {tbarRed, tbarGreen, tbarBlue})
    drawing(s, &QSlider::valueChanged, [this] { tbarRGBChange(); });
  for (QSlider* s : {tbarHue, tbarSaturation, tbarLightness})
    drawing(s, &QSlider::valueChanged, [this] { tbarHueSaturationLightnessChange(); });
  for (QSlider* s : {tbarCyan, tbarMagenta, tbarYellow, tbarBlack})
    drawing(s, &QSlider::valueChanged, [this] { tbarCMYKChange(); });
  for (QSlider* s : {tbarContrast, tbarBrightness, tbarGamma})
    drawing(s, &QSlider::valueChanged, [this] { tbarContrastBrightnessGammaChange(); });
  drawing(tbarMosaic, &QSlider::valueChanged, [this] { tbarMosaicChange(); });
  drawing(tbarFilterEtc, &QSlider::valueChanged, [this] { FilterETCChange(); });
  // These handlers only refresh labels and this page has no preview, so they connect straight to
  // the slot without Previewing.
  for (QSlider* s : {tbarRadius, tbarThreshold})
    connect(s, &QSlider::valueChanged, this, &TFilterForm::tbarRadiusThresholdChange);
  drawing(tbarBBoshasy, &QSlider::valueChanged, [this] { tbarBBoshasyChange(); });
  for (QSlider* s : {tbarAzimuth, tbarElevation, tbarDepth})
    drawing(s, &QSlider::valueChanged, [this] { tbarEmbossChange(); });
  const std::pair<QSlider*, QLabel*> scales[] = {
      {gbarCMRedScale, lblCMRedScale}, {gbarCMGreenScale, lblCMGreenScale}, {gbarCMBlueScale, lblCMBlueScale}};
  for (auto [bar, label] : scales) {
    // Each scale listens twice. valueChanged updates its label and takes effect at once unless the
    // slider is being dragged; sliderReleased takes effect at the end of a drag.
    drawing(bar, &QSlider::valueChanged, [this, bar = bar, label = label] { gbarCMScaleChange(bar, label); });
    drawing(bar, &QSlider::sliderReleased, [this, bar = bar] { gbarCMScaleMouseUp(bar); });
  }
  // The constant slider passes no label, so gbarCMScaleChange shows no text for it.
  drawing(gbarCMConstantScale, &QSlider::valueChanged, [this] { gbarCMScaleChange(gbarCMConstantScale, nullptr); });
  drawing(gbarCMConstantScale, &QSlider::sliderReleased, [this] { gbarCMScaleMouseUp(gbarCMConstantScale); });
  // The combo's signal carries the new index, which the wrapped handler captures by value.
  connect(cboxOutputChannel, &QComboBox::currentIndexChanged, this,
          [this](int index) { Previewing([this, index] { cboxOutputChannelChange(index); }); });
  drawing(btnChannelMixResetAllChannels, &QPushButton::clicked, [this] { btnChannelMixResetAllChannelsClick(); });
}

// The result of RunWithinMemory is dropped; nothing here closes the dialog either way.
void TFilterForm::Previewing(const std::function<void()>& draw) {
  (void)RunWithinMemory(this, windowTitle(), draw, PreviewOutOfMemoryText());
}

// ---------------------------------------------------------------- calls of the editor

void TFilterForm::ShowPage(TFilterPage page) {
  // The enum is unsigned, so only the upper bound needs a check.
  const int index = int(page);
  if (index >= kFilterPageCount) return;
  setWindowTitle(QString::fromUtf8(kPageCaptions[index]));
  pctrlFilter->setCurrentIndex(index);
  FPage = page;
  // Each showing narrows the dialog to 535 wide and keeps its height.
  resize(535, height());
  if (page == TFilterPage::ChannelMix) {
    // A new mixer is made each time this page is shown, so no setting carries over from an earlier
    // showing. LoadMixerControls then puts its values into the controls.
    FMixer = std::make_unique<TChannelMixer>();
    LoadMixerControls();
  }
}

void TFilterForm::SetFilterKind(TFilterKind kind) {
  const int row = int(kind);
  if (row < 0 || row >= int(std::size(kFilterKinds))) return;
  FFilterKind = kind;
  setWindowTitle(QString::fromUtf8(kFilterKinds[row].caption));
  // Blocks tbarFilterEtc's signals while its range and value change, so no preview is drawn here.
  // The label is set by hand instead.
  const QSignalBlocker quiet(tbarFilterEtc);
  tbarFilterEtc->setRange(0, kFilterKinds[row].maximum);
  tbarFilterEtc->setValue(0);
  lblFilterEtcInfo->setText(QStringLiteral("0"));
}

void TFilterForm::SetPreviewSource(const TBitmap32& bitmap) {
  // Cleared first, so an empty source leaves an empty thumbnail while the views keep their last
  // picture.
  FPreview.Delete();
  if (bitmap.Empty()) return;
  TRect r = bitmap.BoundsRect();
  // r is scaled by ScaleRectToFit to lie within 275 by 199. The max(1, ...) keeps each side of the
  // thumbnail at least one pixel.
  ScaleRectToFit(r, kPreviewWidth, kPreviewHeight);
  FPreview.SetSize(std::max(1, RectWidth(r)), std::max(1, RectHeight(r)));
  // A non-opaque source is copied and the copy drawn opaque, so the thumbnail takes its pixels
  // without blending. The caller's bitmap is left as it is.
  if (bitmap.DrawMode == TDrawMode::dmOpaque) {
    bitmap.DrawTo(FPreview, FPreview.BoundsRect());
  } else {
    TBitmap32 plain(bitmap);
    plain.DrawMode = TDrawMode::dmOpaque;
    plain.DrawTo(FPreview, FPreview.BoundsRect());
  }
  // The channel mix view shows the mixed thumbnail at once. The other views show the plain
  // thumbnail until their sliders next move, and the noise page has no view.
  if (FPage == TFilterPage::ChannelMix) {
    ShowMixedPreview();
  } else if (TImgView32* view = PagePreview(FPage)) {
    FreshPreview(view);
    view->Changed();
  }
}

void TFilterForm::GetRGBValues(int& r, int& g, int& b) const {
  r = tbarRed->value();
  g = tbarGreen->value();
  b = tbarBlue->value();
}

void TFilterForm::GetHSLValues(int& h, int& s, int& l) const {
  h = tbarHue->value();
  s = tbarSaturation->value();
  l = tbarLightness->value();
}

void TFilterForm::GetCMYKValues(int& c, int& m, int& k, int& y) const {
  c = tbarCyan->value();
  m = tbarMagenta->value();
  k = tbarBlack->value();
  y = tbarYellow->value();
}

// Slider hundredths become factors: contrast and brightness go from -100..100 to -1..1, and gamma
// goes from 50..500 to 0.5..5, starting at 1.
void TFilterForm::GetCBGValues(double& contrast, double& brightness, double& gamma) const {
  contrast = tbarContrast->value() / 100.0;
  brightness = tbarBrightness->value() / 100.0;
  gamma = tbarGamma->value() / 100.0;
}

void TFilterForm::GetMosaicValue(int& v) const { v = tbarMosaic->value(); }

void TFilterForm::GetFilterValue(int& v) const {
  v = tbarFilterEtc->value();
  // For example, slider 0 gives 255, slider 255 gives 0, and slider 55 gives 200. Twist's 0, which
  // does nothing, is therefore at the slider's right end.
  if (FFilterKind == TFilterKind::Solarize || FFilterKind == TFilterKind::Twist) v = std::abs(v - 255);
}

void TFilterForm::GetNoiseReducerValues(int& radius, int& maxDelta) const {
  radius = tbarRadius->value();
  maxDelta = tbarThreshold->value();
}

void TFilterForm::GetBBoshasyValue(int& v) const { v = tbarBBoshasy->value(); }

// tbarEmbossChange also runs this on the preview, so FEmboss holds the sliders' last values each
// time it is applied.
void TFilterForm::ApplyEmboss(TBitmap32& bitmap) {
  FEmboss.Azimuth = tbarAzimuth->value();
  FEmboss.Elevation = tbarElevation->value();
  FEmboss.Depth = uint16_t(tbarDepth->value());
  FEmboss.Apply(bitmap);
}

// The source and the destination are the same bitmap.
void TFilterForm::ApplyChannelMix(TBitmap32& bitmap) { MixChannels(bitmap, bitmap); }

void TFilterForm::MixChannels(const TBitmap32& src, TBitmap32& dst) {
  if (!FMixer) return;
  TWaitCursor wait;
  zant::MixChannels(*FMixer, src, dst);
}

// The thumbnail is only emptied on closing: the editor still reads values and applies
// the emboss or the mixer after the modal call, and may show the dialog again.
void TFilterForm::done(int result) {
  // Only the thumbnail and these four views are emptied. The other views keep their last picture
  // until they are refilled.
  FPreview.Delete();
  for (TImgView32* view : {imgRGB, imgHSL, imgCMYK, imgEmboss}) {
    view->Bitmap.Delete();
    view->Changed();
  }
  QDialog::done(result);
}

// ---------------------------------------------------------------- previews

TImgView32* TFilterForm::PagePreview(TFilterPage page) const {
  TImgView32* const views[kFilterPageCount] = {imgRGB,       imgHSL,  imgCMYK,     imgCBG,    imgMosaic,
                                               imgFilterETC, nullptr, imgBBoshasy, imgEmboss, imgChannelMix};
  // NoiseReducer maps to no view, and an index past the pages also gives none.
  return int(page) < kFilterPageCount ? views[int(page)] : nullptr;
}

// Assign replaces the view's picture with the thumbnail, so each handler starts from the plain
// picture instead of stacking effects on the last result.
TBitmap32& TFilterForm::FreshPreview(TImgView32* view) {
  view->Bitmap.Assign(FPreview);
  // The view then draws its copy without alpha blending.
  view->Bitmap.DrawMode = TDrawMode::dmOpaque;
  return view->Bitmap;
}

void TFilterForm::tbarRGBChange() {
  TBitmap32& b = FreshPreview(imgRGB);
  ShowValues({{tbarRed, lblRedInfo}, {tbarGreen, lblGreenInfo}, {tbarBlue, lblBlueInfo}});
  AdjustRGB(b, tbarRed->value(), tbarGreen->value(), tbarBlue->value());
  imgRGB->Changed();
}

void TFilterForm::tbarHueSaturationLightnessChange() {
  TBitmap32& b = FreshPreview(imgHSL);
  ShowValues({{tbarHue, lblHueInfo}, {tbarSaturation, lblSaturationInfo}, {tbarLightness, lblLightnessInfo}});
  AdjustHSL(b, tbarHue->value(), tbarSaturation->value(), tbarLightness->value());
  imgHSL->Changed();
}

void TFilterForm::tbarCMYKChange() {
  TBitmap32& b = FreshPreview(imgCMYK);
  ShowValues({{tbarCyan, lblCyanInfo}, {tbarMagenta, lblMagentaInfo}, {tbarYellow, lblYellowInfo},
              {tbarBlack, lblBlackInfo}});
  int c, m, k, y;
  GetCMYKValues(c, m, k, y);
  AdjustCMYK(b, c, m, k, y);
  imgCMYK->Changed();
}

void TFilterForm::tbarContrastBrightnessGammaChange() {
  TBitmap32& b = FreshPreview(imgCBG);
  ShowValues({{tbarContrast, lblContrastInfo}, {tbarBrightness, lblBrightnessInfo}, {tbarGamma, lblGammaInfo}});
  double contrast, brightness, gamma;
  GetCBGValues(contrast, brightness, gamma);
  // Contrast, then brightness, then gamma, each working on the result of the one before.
  AdjustContrast(b, contrast);
  AdjustBrightness(b, brightness);
  AdjustGamma(b, gamma);
  imgCBG->Changed();
}

void TFilterForm::tbarMosaicChange() {
  TBitmap32& b = FreshPreview(imgMosaic);
  lblMosaicInfo->setText(QString::number(tbarMosaic->value()));
  Mosaic(b, tbarMosaic->value());
  imgMosaic->Changed();
}

void TFilterForm::FilterETCChange() {
  TBitmap32& b = FreshPreview(imgFilterETC);
  lblFilterEtcInfo->setText(QString::number(tbarFilterEtc->value()));
  int v;
  GetFilterValue(v);
  // For Solarize and Twist, GetFilterValue turns the slider value before the filter gets it. The
  // label shows the slider itself.
  ApplyFilterKind(b, FFilterKind, v);
  imgFilterETC->Changed();
}

void TFilterForm::tbarBBoshasyChange() {
  TBitmap32& b = FreshPreview(imgBBoshasy);
  lblBBoshasyInfo->setText(QString::number(tbarBBoshasy->value()));
  ApplyBBoshasy(b, tbarBBoshasy->value(), 0);
  imgBBoshasy->Changed();
}

void TFilterForm::tbarEmbossChange() {
  // Emptied before the copy, and FreshPreview then fills it from the thumbnail.
  imgEmboss->Bitmap.Delete();
  TBitmap32& b = FreshPreview(imgEmboss);
  ShowValues({{tbarAzimuth, lblAzimuth}, {tbarElevation, lblElevation}, {tbarDepth, lblDepth}});
  // Runs the dialog's own filter and stores the sliders' values in FEmboss, as the editor's later
  // call will.
  ApplyEmboss(b);
  imgEmboss->Changed();
}

void TFilterForm::tbarRadiusThresholdChange() {
  ShowValues({{tbarRadius, lblRadiusInfo}, {tbarThreshold, lblThresholdInfo}});
}

// ---------------------------------------------------------------- channel mix page

void TFilterForm::gbarCMScaleChange(QSlider* bar, QLabel* label) {
  if (label) label->setText(ScaleText(bar->value()));
  // A drag takes effect when the mouse lets go; keys and the wheel move the slider
  // without a release, so their moves take effect at once.
  if (!bar->isSliderDown()) gbarCMScaleMouseUp(bar);
}

void TFilterForm::gbarCMScaleMouseUp(QSlider* bar) {
  // FLoadingMixer stops the slider moves made by LoadMixerControls from writing rounded values
  // back into the mixer.
  if (!FMixer || FLoadingMixer) return;
  // For example, slider 350 gives (350 - 200) / 100 = 1.5, and slider 0 gives -2.
  const float coefficient = float((bar->value() - 200) / 100.0);
  // Any slider other than the three scales, which is gbarCMConstantScale, sets the constant.
  if (bar == gbarCMRedScale)
    FMixer->SetRed(coefficient);
  else if (bar == gbarCMGreenScale)
    FMixer->SetGreen(coefficient);
  else if (bar == gbarCMBlueScale)
    FMixer->SetBlue(coefficient);
  else
    FMixer->SetConstant(coefficient);
  ShowMixedPreview();
}

void TFilterForm::cboxOutputChannelChange(int index) {
  // Indices outside 0..2, such as -1 for an empty combo, are ignored. After a valid change, the
  // controls are reloaded from the mixer.
  if (!FMixer || FLoadingMixer || index < 0 || index > 2) return;
  FMixer->OutputChannel = uint8_t(index);
  LoadMixerControls();
}

void TFilterForm::btnChannelMixResetAllChannelsClick() {
  if (!FMixer) return;
  // Reset, then the controls are reloaded under FLoadingMixer so their moves write nothing back,
  // and the preview is drawn once.
  FMixer->Reset();
  LoadMixerControls();
  ShowMixedPreview();
}

void TFilterForm::LoadMixerControls() {
  // Each setValue and setCurrentIndex below may fire handlers, and this flag makes them return
  // before they touch the mixer.
  FLoadingMixer = true;
  cboxOutputChannel->setCurrentIndex(FMixer->OutputChannel);
  // This undoes the conversion in gbarCMScaleMouseUp: a coefficient of -0.5 becomes Round(-50) +
  // 200 = 150.
  gbarCMRedScale->setValue(int(Round(FMixer->GetRed() * 100.0f)) + 200);
  gbarCMGreenScale->setValue(int(Round(FMixer->GetGreen() * 100.0f)) + 200);
  gbarCMBlueScale->setValue(int(Round(FMixer->GetBlue() * 100.0f)) + 200);
  gbarCMConstantScale->setValue(int(Round(FMixer->GetConstant() * 100.0f)) + 200);
  gbarCMMonochrome->setChecked(FMixer->Monochrome);
  // The labels follow even when a value did not change.
  lblCMRedScale->setText(ScaleText(gbarCMRedScale->value()));
  lblCMGreenScale->setText(ScaleText(gbarCMGreenScale->value()));
  lblCMBlueScale->setText(ScaleText(gbarCMBlueScale->value()));
  FLoadingMixer = false;
}

void TFilterForm::ShowMixedPreview() {
  TBitmap32& b = FreshPreview(imgChannelMix);
  // Mixes from the plain thumbnail, not from the view's copy. With no mixer, the view keeps the
  // plain copy.
  MixChannels(FPreview, b);
  imgChannelMix->Changed();
}

}  // namespace zant
