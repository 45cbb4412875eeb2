// The editor's modal parameter dialog for ten effects: one page per effect with its
// sliders and a live preview on a thumbnail of the picture. The editor reads the chosen
// values after OK and applies the effect itself; the emboss and channel mix pages apply
// the dialog's own filter and mixer through ApplyEmboss and ApplyChannelMix.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>

#include "Bitmap32.h"
#include "uChannelMixer.h"
#include "uEmboss.h"
#include "uPixelEffects.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QTabWidget;
class QWidget;

namespace zant {

class TImgView32;

// The dialog's pages, one per effect, in the order of its tabs.
enum class TFilterPage : uint8_t {
  RGB = 0,
  HSL = 1,
  CMYK = 2,
  ContrastBrightnessGamma = 3,
  Mosaic = 4,
  Filters = 5,  // the effect of a TFilterKind
  NoiseReducer = 6,
  BBoshasy = 7,
  Emboss = 8,
  ChannelMix = 9,
};
constexpr int kFilterPageCount = 10;

class TFilterForm : public QDialog {
  Q_OBJECT

 public:
  explicit TFilterForm(QWidget* owner = nullptr);
  ~TFilterForm() override;

  // Shows page with its caption; the channel mix page makes a fresh channel mixer and
  // loads its controls from it. A value outside the pages changes nothing.
  void ShowPage(TFilterPage page);
  // The filters page's kind: caption, slider range, slider at 0. A value outside the
  // kinds changes nothing.
  void SetFilterKind(TFilterKind kind);
  // The thumbnail the previews work on: the picture scaled to fit the preview.
  void SetPreviewSource(const TBitmap32& bitmap);

  void GetRGBValues(int& r, int& g, int& b) const;
  void GetHSLValues(int& h, int& s, int& l) const;
  // In the order the CMYK routine takes them: cyan, magenta, black, yellow.
  void GetCMYKValues(int& c, int& m, int& k, int& y) const;
  void GetCBGValues(double& contrast, double& brightness, double& gamma) const;
  void GetMosaicValue(int& v) const;
  // Solarize and twist take abs(slider - 255); the others the slider.
  void GetFilterValue(int& v) const;
  void GetNoiseReducerValues(int& radius, int& maxDelta) const;
  void GetBBoshasyValue(int& v) const;

  void ApplyEmboss(TBitmap32& bitmap);
  void ApplyChannelMix(TBitmap32& bitmap);
  // Maps src through the page's mixer into dst; nothing before the channel mix page was
  // shown.
  void MixChannels(const TBitmap32& src, TBitmap32& dst);

  TFilterPage Page() const { return FPage; }
  TFilterKind FilterKind() const { return FFilterKind; }
  const TBitmap32& Preview() const { return FPreview; }
  const TChannelMixer* Mixer() const { return FMixer.get(); }

 public slots:
  void done(int result) override;

 private slots:
  void tbarRGBChange();
  void tbarHueSaturationLightnessChange();
  void tbarCMYKChange();
  void tbarContrastBrightnessGammaChange();
  void tbarMosaicChange();
  void FilterETCChange();
  void tbarBBoshasyChange();
  void tbarEmbossChange();
  void tbarRadiusThresholdChange();
  void gbarCMScaleChange(QSlider* bar, QLabel* label);
  void gbarCMScaleMouseUp(QSlider* bar);
  void cboxOutputChannelChange(int index);
  void btnChannelMixResetAllChannelsClick();

 private:
  // ---- controls (objectName = member name)
  QTabWidget* pctrlFilter;
  QWidget* pnlHideTab;
  QWidget* pnlCommonBottom;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QWidget *tshtRgb, *tshtHSL, *tshtCMYK, *tshtCBG, *tshtMosaic, *tshtFilters, *tshtNoiseReducer, *tshtBBoshasy,
      *tshtEmboss, *tshtChannelMix;
  QSlider *tbarRed, *tbarGreen, *tbarBlue;
  QLabel *lblRedInfo, *lblGreenInfo, *lblBlueInfo;
  QSlider *tbarHue, *tbarSaturation, *tbarLightness;
  QLabel *lblHueInfo, *lblSaturationInfo, *lblLightnessInfo;
  QSlider *tbarCyan, *tbarMagenta, *tbarYellow, *tbarBlack;
  QLabel *lblCyanInfo, *lblMagentaInfo, *lblYellowInfo, *lblBlackInfo;
  QSlider *tbarContrast, *tbarBrightness, *tbarGamma;
  QLabel *lblContrastInfo, *lblBrightnessInfo, *lblGammaInfo;
  QSlider* tbarMosaic;
  QLabel* lblMosaicInfo;
  QSlider* tbarFilterEtc;
  QLabel* lblFilterEtcInfo;
  QSlider *tbarRadius, *tbarThreshold;
  QLabel *lblRadiusInfo, *lblThresholdInfo;
  QSlider* tbarBBoshasy;
  QLabel* lblBBoshasyInfo;
  QSlider *tbarAzimuth, *tbarElevation, *tbarDepth;
  QLabel *lblAzimuth, *lblElevation, *lblDepth;
  QSlider *gbarCMRedScale, *gbarCMGreenScale, *gbarCMBlueScale, *gbarCMConstantScale;
  QLabel *lblCMRedScale, *lblCMGreenScale, *lblCMBlueScale;
  QComboBox* cboxOutputChannel;
  QCheckBox* gbarCMMonochrome;
  QPushButton* btnChannelMixResetAllChannels;
  TImgView32 *imgRGB, *imgHSL, *imgCMYK, *imgCBG, *imgMosaic, *imgFilterETC, *imgBBoshasy, *imgEmboss,
      *imgChannelMix;

  void BuildPages();
  // The preview of the shown page (none on page 6).
  TImgView32* PagePreview(TFilterPage page) const;
  // Gives the preview a fresh copy of the thumbnail and returns its picture.
  TBitmap32& FreshPreview(TImgView32* view);
  void LoadMixerControls();
  void ShowMixedPreview();
  // Runs a handler that draws a preview; a memory shortage is told over the dialog and
  // the preview stays as it was.
  void Previewing(const std::function<void()>& draw);

  TBitmap32 FPreview;
  TFilterPage FPage = TFilterPage::RGB;
  TFilterKind FFilterKind = TFilterKind::Noise;
  TEmbossFilter FEmboss;
  std::unique_ptr<TChannelMixer> FMixer;
  bool FLoadingMixer = false;
};

}  // namespace zant
