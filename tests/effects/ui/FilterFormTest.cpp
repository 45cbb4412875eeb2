/*
 * Tests for the filter dialog: ShowPage picks a tab and sets the window title, each page's sliders
 * feed value labels and a preview, and the getters turn slider positions into the values the
 * editor uses. Previews are always recomputed from the thumbnail that SetPreviewSource makes,
 * never from the last preview, so the expected order is ShowPage, then SetPreviewSource, then
 * slider moves. The dialog is run modally through ExecPressing, and after it closes its values and
 * Apply methods must still work. The channel mix page edits a mixer that exists only once that
 * page has been shown.
 */
#include "frmFilter.h"
#include "NamedControl.h"
#include "ZantTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "ImageView.h"
#include "uEmboss.h"
#include "uNoiseReduce.h"

namespace zant {
namespace {

// Returns null when no slider has that name, which callers check. Label dereferences its find
// without a check, so an unknown label name crashes the test.
QSlider* Bar(TFilterForm& f, const char* name) { return f.findChild<QSlider*>(QString::fromLatin1(name)); }
QString Label(TFilterForm& f, const char* name) { return f.findChild<QLabel*>(QString::fromLatin1(name))->text(); }

TBitmap32 Picture(int w, int h, TColor32 c) {
  TBitmap32 b(w, h);
  b.Clear(c);
  return b;
}

// Runs the dialog modally and presses a button once it is up.
int ExecPressing(TFilterForm& form, QPushButton* button) {
  // With a zero delay the click is queued on the event loop and runs only after exec has started
  // its own loop, so it reaches a dialog that is already up. Passing the button as context drops
  // the call if the button is destroyed first.
  QTimer::singleShot(0, button, [button] { button->click(); });
  return form.exec();
}

// One tab: its sheet's object name, the title it sets, and the sliders on it that share one
// minimum, maximum and starting value.
struct PageCase {
  TFilterPage page;
  const char* sheet;
  const char* caption;
  std::vector<const char*> sliders;
  int min, max, value;
};
class FilterPage : public ::testing::TestWithParam<PageCase> {};

TEST_P(FilterPage, OpensWithItsCaptionRangesAndValues) {
  const PageCase& c = GetParam();
  TFilterForm form;
  form.ShowPage(c.page);
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8(c.caption));
  EXPECT_EQ(test::Named<QTabWidget>(&form, "pctrlFilter")->currentWidget()->objectName(), QString::fromLatin1(c.sheet));
  // The dialog has a fixed width of 535, whatever the page.
  EXPECT_EQ(form.width(), 535);
  EXPECT_EQ(form.Page(), c.page);
  for (const char* name : c.sliders) {
    QSlider* s = Bar(form, name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_EQ(s->minimum(), c.min) << name;
    EXPECT_EQ(s->maximum(), c.max) << name;
    EXPECT_EQ(s->value(), c.value) << name;
  }
}

// Pages whose sliders differ get one entry per group. Gamma runs 50 to 500 from 100, emboss
// elevation and depth start at 90 and 10, and the channel mix red slider starts at 300 while green
// and blue start at 200.
INSTANTIATE_TEST_SUITE_P(
    Pages, FilterPage,
    ::testing::Values(PageCase{TFilterPage::RGB, "tshtRgb", "RGB 조정", {"tbarRed", "tbarGreen", "tbarBlue"}, 0, 100, 0},
                      PageCase{TFilterPage::HSL, "tshtHSL", "색조/채도/명도 조정", {"tbarHue", "tbarSaturation", "tbarLightness"}, 0, 100, 0},
                      PageCase{TFilterPage::CMYK, "tshtCMYK", "CMYK 조정", {"tbarCyan", "tbarMagenta", "tbarYellow", "tbarBlack"}, 0, 100, 0},
                      PageCase{TFilterPage::ContrastBrightnessGamma, "tshtCBG", "대비/밝기/감마 조정", {"tbarContrast", "tbarBrightness"}, -100, 100, 0},
                      PageCase{TFilterPage::ContrastBrightnessGamma, "tshtCBG", "대비/밝기/감마 조정", {"tbarGamma"}, 50, 500, 100},
                      PageCase{TFilterPage::Mosaic, "tshtMosaic", "모자이크 효과", {"tbarMosaic"}, 0, 50, 0},
                      PageCase{TFilterPage::NoiseReducer, "tshtNoiseReducer", "노이즈 제거 효과", {"tbarRadius", "tbarThreshold"}, 0, 50, 0},
                      PageCase{TFilterPage::BBoshasy, "tshtBBoshasy", "화사한 효과", {"tbarBBoshasy"}, 0, 255, 0},
                      PageCase{TFilterPage::Emboss, "tshtEmboss", "고급 엠보스 효과", {"tbarAzimuth"}, 0, 360, 0},
                      PageCase{TFilterPage::Emboss, "tshtEmboss", "고급 엠보스 효과", {"tbarElevation"}, 0, 180, 90},
                      PageCase{TFilterPage::Emboss, "tshtEmboss", "고급 엠보스 효과", {"tbarDepth"}, 1, 100, 10},
                      PageCase{TFilterPage::ChannelMix, "tshtChannelMix", "채널 합성", {"gbarCMRedScale"}, 0, 400, 300},
                      PageCase{TFilterPage::ChannelMix, "tshtChannelMix", "채널 합성", {"gbarCMGreenScale", "gbarCMBlueScale"}, 0, 400, 200}));

// Before any page is shown the tab control has ten tabs with the first current, the monochrome box
// and constant slider are hidden, the checked info labels read "0", and every preview view is 275
// x 199.
TEST(FilterForm, ControlsCarryTheirNamesAndCaptions) {
  TFilterForm form;
  EXPECT_EQ(form.objectName(), "FilterForm");
  EXPECT_EQ(test::Named<QPushButton>(&form, "btnOk")->text(), "확인");
  EXPECT_EQ(test::Named<QPushButton>(&form, "btnCancel")->text(), "취소");
  EXPECT_EQ(test::Named<QTabWidget>(&form, "pctrlFilter")->count(), 10);
  EXPECT_EQ(test::Named<QTabWidget>(&form, "pctrlFilter")->currentIndex(), 0);
  EXPECT_EQ(test::Named<QPushButton>(&form, "btnChannelMixResetAllChannels")->text(), "모두 초기화");
  EXPECT_EQ(test::Named<QComboBox>(&form, "cboxOutputChannel")->count(), 3);
  EXPECT_EQ(test::Named<QComboBox>(&form, "cboxOutputChannel")->itemText(2), "Blue");
  EXPECT_TRUE(test::Named<QCheckBox>(&form, "gbarCMMonochrome")->isHidden());
  EXPECT_TRUE(test::Named<QSlider>(&form, "gbarCMConstantScale")->isHidden());
  for (const char* name : {"lblRedInfo", "lblGammaInfo", "lblFilterEtcInfo", "lblRadiusInfo", "lblDepth"})
    EXPECT_EQ(Label(form, name), "0") << name;
  for (const char* name : {"imgRGB", "imgHSL", "imgCMYK", "imgCBG", "imgMosaic", "imgFilterETC", "imgBBoshasy",
                           "imgEmboss", "imgChannelMix"}) {
    auto* view = form.findChild<TImgView32*>(QString::fromLatin1(name));
    ASSERT_NE(view, nullptr) << name;
    EXPECT_EQ(view->size(), QSize(275, 199));
  }
}

// GetCMYKValues returns cyan, magenta, black, yellow in that order, so yellow 3 and black 4 come
// back as {1, 2, 4, 3}.
TEST(FilterForm, GettersPassTheSlidersInTheEditorsOrder) {
  TFilterForm form;
  test::Named<QSlider>(&form, "tbarCyan")->setValue(1);
  test::Named<QSlider>(&form, "tbarMagenta")->setValue(2);
  test::Named<QSlider>(&form, "tbarYellow")->setValue(3);
  test::Named<QSlider>(&form, "tbarBlack")->setValue(4);
  int c, m, k, y;
  form.GetCMYKValues(c, m, k, y);
  EXPECT_EQ(std::vector<int>({c, m, k, y}), std::vector<int>({1, 2, 4, 3}));
  // The 9s prove each output is written. Defaults give contrast 0, brightness 0 and gamma 1.0,
  // that is slider 100 divided by 100.
  double contrast = 9, brightness = 9, gamma = 9;
  form.GetCBGValues(contrast, brightness, gamma);
  EXPECT_EQ(contrast, 0.0);
  EXPECT_EQ(brightness, 0.0);
  EXPECT_EQ(gamma, 1.0);
  // Contrast -100 gives -1.0 and gamma 250 gives 2.5: both divide by 100.
  test::Named<QSlider>(&form, "tbarContrast")->setValue(-100);
  test::Named<QSlider>(&form, "tbarGamma")->setValue(250);
  form.GetCBGValues(contrast, brightness, gamma);
  EXPECT_EQ(contrast, -1.0);
  EXPECT_EQ(gamma, 2.5);
  test::Named<QSlider>(&form, "tbarRed")->setValue(7);
  test::Named<QSlider>(&form, "tbarHue")->setValue(8);
  test::Named<QSlider>(&form, "tbarMosaic")->setValue(9);
  test::Named<QSlider>(&form, "tbarBBoshasy")->setValue(10);
  test::Named<QSlider>(&form, "tbarRadius")->setValue(11);
  test::Named<QSlider>(&form, "tbarThreshold")->setValue(12);
  // The RGB, HSL, mosaic, BBoshasy and noise getters pass the raw slider positions through
  // unchanged.
  int r, g, b, h, s, l, v, radius, delta;
  form.GetRGBValues(r, g, b);
  form.GetHSLValues(h, s, l);
  EXPECT_EQ(r, 7);
  EXPECT_EQ(h, 8);
  form.GetMosaicValue(v);
  EXPECT_EQ(v, 9);
  form.GetBBoshasyValue(v);
  EXPECT_EQ(v, 10);
  form.GetNoiseReducerValues(radius, delta);
  EXPECT_EQ(radius, 11);
  EXPECT_EQ(delta, 12);
}

struct KindCase {
  int kind;
  const char* caption;
  int maximum;
  // Both values are needed because some kinds pass the slider's distance from the maximum rather
  // than its position.
  int atZero, atMaximum;  // values passed with the slider at 0 and at its maximum
};
class FilterKind : public ::testing::TestWithParam<KindCase> {};

// The slider is set to 7 first so the test proves that SetFilterKind resets it to 0 as well as
// changing its maximum and the title.
TEST_P(FilterKind, SetsCaptionRangeAndPassedValue) {
  const KindCase& c = GetParam();
  TFilterForm form;
  form.ShowPage(TFilterPage::Filters);
  test::Named<QSlider>(&form, "tbarFilterEtc")->setValue(7);
  form.SetFilterKind(TFilterKind(c.kind));
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8(c.caption));
  EXPECT_EQ(test::Named<QSlider>(&form, "tbarFilterEtc")->maximum(), c.maximum);
  EXPECT_EQ(test::Named<QSlider>(&form, "tbarFilterEtc")->value(), 0);
  int v;
  form.GetFilterValue(v);
  EXPECT_EQ(v, c.atZero);
  test::Named<QSlider>(&form, "tbarFilterEtc")->setValue(c.maximum);
  form.GetFilterValue(v);
  EXPECT_EQ(v, c.atMaximum);
}

// Solarize and Twist pass maximum minus slider: 255 at slider 0 and 0 at slider 255. The other
// kinds pass the slider value.
INSTANTIATE_TEST_SUITE_P(Kinds, FilterKind,
                         ::testing::Values(KindCase{0, "노이즈 효과", 1000, 0, 1000}, KindCase{1, "블러 효과", 20, 0, 20},
                                           KindCase{2, "스플릿 효과", 30, 0, 30},
                                           KindCase{3, "포스터라이즈 효과", 255, 0, 255},
                                           KindCase{4, "솔라리즈 효과", 255, 255, 0},
                                           KindCase{5, "트위스트 효과", 255, 255, 0},
                                           KindCase{6, "피쉬아이 효과", 20, 0, 20}));

// A 550 x 100 source fits the 275-wide view at half size, 275 x 50. Red slider 50 adds 50 to red,
// 10 to 60. Moving to 10 gives 20 rather than 70, showing the preview restarts from the thumbnail,
// which stays unchanged.
TEST(FilterPreview, FitsThePictureAndFollowsTheSlider) {
  TFilterForm form;
  form.ShowPage(TFilterPage::RGB);
  form.SetPreviewSource(Picture(550, 100, Color32(10, 20, 30)));
  EXPECT_EQ(form.Preview().Width(), 275);
  EXPECT_EQ(form.Preview().Height(), 50);
  EXPECT_EQ(test::Named<TImgView32>(&form, "imgRGB")->Bitmap.Pixel(0, 0), Color32(10, 20, 30));
  test::Named<QSlider>(&form, "tbarRed")->setValue(50);
  EXPECT_EQ(Label(form, "lblRedInfo"), "50");
  EXPECT_EQ(test::Named<TImgView32>(&form, "imgRGB")->Bitmap.Pixel(100, 20), Color32(60, 20, 30));
  // Each change starts again from the thumbnail, not from the last preview.
  test::Named<QSlider>(&form, "tbarRed")->setValue(10);
  EXPECT_EQ(test::Named<TImgView32>(&form, "imgRGB")->Bitmap.Pixel(100, 20), Color32(20, 20, 30));
  EXPECT_EQ(form.Preview().Pixel(0, 0), Color32(10, 20, 30));
}

struct SliderCase {
  TFilterPage page;
  const char* slider;
  int value;
  const char* label;
  const char* preview;
};
class SliderPreview : public ::testing::TestWithParam<SliderCase> {};

// Every page's sliders are wired to its own preview and value label.
TEST_P(SliderPreview, MovingTheSliderChangesThePreview) {
  const SliderCase& c = GetParam();
  TFilterForm form;
  form.ShowPage(c.page);
  TBitmap32 source(60, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) source.SetPixel(x, y, Color32(uint8_t(x * 4), uint8_t(y * 6), uint8_t(128 + x - y)));
  form.SetPreviewSource(source);
  auto* view = form.findChild<TImgView32*>(QString::fromLatin1(c.preview));
  // The view must hold a picture the thumbnail's size so the pixel-by-pixel comparison below lines
  // up.
  ASSERT_EQ(view->Bitmap.Width(), form.Preview().Width());
  Bar(form, c.slider)->setValue(c.value);
  EXPECT_EQ(Label(form, c.label), QString::number(c.value));
  int changed = 0;
  // Counts pixels where the shown preview differs from the untouched thumbnail; any nonzero count
  // means the slider reached the effect.
  for (int i = 0; i < form.Preview().Width() * form.Preview().Height(); ++i)
    changed += view->Bitmap.Bits()[i] != form.Preview().Bits()[i];
  EXPECT_GT(changed, 0);
}

// One slider per page with a preview; the noise reducer page, which has none, has no case here.
INSTANTIATE_TEST_SUITE_P(
    Pages, SliderPreview,
    ::testing::Values(SliderCase{TFilterPage::RGB, "tbarBlue", 30, "lblBlueInfo", "imgRGB"},
                      SliderCase{TFilterPage::HSL, "tbarHue", 40, "lblHueInfo", "imgHSL"},
                      SliderCase{TFilterPage::CMYK, "tbarYellow", 50, "lblYellowInfo", "imgCMYK"},
                      SliderCase{TFilterPage::ContrastBrightnessGamma, "tbarGamma", 300, "lblGammaInfo", "imgCBG"},
                      SliderCase{TFilterPage::Mosaic, "tbarMosaic", 5, "lblMosaicInfo", "imgMosaic"},
                      SliderCase{TFilterPage::Filters, "tbarFilterEtc", 3, "lblFilterEtcInfo", "imgFilterETC"},
                      SliderCase{TFilterPage::BBoshasy, "tbarBBoshasy", 100, "lblBBoshasyInfo", "imgBBoshasy"},
                      SliderCase{TFilterPage::Emboss, "tbarAzimuth", 120, "lblAzimuth", "imgEmboss"}));

// Slider 255 passes threshold 0, so the 200 grey, mean 200, inverts to 255 - 200 = 55.
TEST(FilterPreview, FiltersPageRunsTheKindsEffect) {
  TFilterForm form;
  form.ShowPage(TFilterPage::Filters);
  form.SetFilterKind(TFilterKind::Solarize);
  form.SetPreviewSource(Picture(40, 40, Color32(200, 200, 200)));
  // Solarize at slider 255 passes 0: every pixel with a channel mean above 0 inverts.
  test::Named<QSlider>(&form, "tbarFilterEtc")->setValue(255);
  EXPECT_EQ(test::Named<TImgView32>(&form, "imgFilterETC")->Bitmap.Pixel(5, 5), Color32(55, 55, 55));
  EXPECT_EQ(Label(form, "lblFilterEtcInfo"), "255");
}

// The radius label follows the slider even without a preview. Closing with OK at zero returns
// Accepted with radius and delta both 0, and ReduceNoise with those values leaves a flat photo as
// it was.
TEST(FilterPreview, NoisePageHasNoPreviewAndClosesAtZero) {
  TFilterForm form;
  form.ShowPage(TFilterPage::NoiseReducer);
  test::Named<QSlider>(&form, "tbarRadius")->setValue(10);
  EXPECT_EQ(Label(form, "lblRadiusInfo"), "10");
  test::Named<QSlider>(&form, "tbarRadius")->setValue(0);
  EXPECT_EQ(ExecPressing(form, test::Named<QPushButton>(&form, "btnOk")), QDialog::Accepted);
  int radius = -1, delta = -1;
  form.GetNoiseReducerValues(radius, delta);
  EXPECT_EQ(radius, 0);
  EXPECT_EQ(delta, 0);
  // The editor then reduces noise with these values: the photo is left as it is.
  TBitmap32 photo = Picture(9, 9, Color32(1, 2, 3));
  ReduceNoise(photo, photo, radius, delta);
  EXPECT_EQ(photo.Pixel(4, 4), Color32(1, 2, 3));
}

// Cancel ends the modal run with Rejected.
TEST(FilterForm, CancelReturnsRejected) {
  TFilterForm form;
  form.ShowPage(TFilterPage::HSL);
  form.SetPreviewSource(Picture(10, 10, clWhite32));
  EXPECT_EQ(ExecPressing(form, test::Named<QPushButton>(&form, "btnCancel")), QDialog::Rejected);
}

TEST(FilterForm, StaysUsableAfterClosing) {
  // The editor reads the values and applies the emboss after the modal call returns.
  TFilterForm form;
  form.ShowPage(TFilterPage::Emboss);
  form.SetPreviewSource(Picture(30, 30, clWhite32));
  test::Named<QSlider>(&form, "tbarAzimuth")->setValue(45);
  test::Named<QSlider>(&form, "tbarDepth")->setValue(30);
  EXPECT_EQ(ExecPressing(form, test::Named<QPushButton>(&form, "btnOk")), QDialog::Accepted);
  // Closing with OK empties both the thumbnail and the emboss view.
  EXPECT_TRUE(form.Preview().Empty());
  EXPECT_TRUE(test::Named<TImgView32>(&form, "imgEmboss")->Bitmap.Empty());

  TBitmap32 photo(8, 8);
  for (int i = 0; i < 64; ++i) photo.Bits()[i] = Color32(uint8_t(i * 4), uint8_t(255 - i), 90);
  TBitmap32 expected(photo);
  // The reference takes the sliders' azimuth 45 and depth 30, elevation at its starting 90,
  // channel 3 and grey mode 0. ApplyEmboss must give exactly its pixels.
  TEmbossFilter reference;
  reference.Channel = 3;
  reference.GrayMode = 0;
  reference.Azimuth = 45;
  reference.Elevation = 90;
  reference.Depth = 30;
  reference.Apply(expected);
  form.ApplyEmboss(photo);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(photo.Bits()[i], expected.Bits()[i]) << i;

  // Shown again, the dialog takes a new thumbnail.
  form.SetPreviewSource(Picture(30, 30, clWhite32));
  // A square 30 x 30 source fits the 199-high view, so the new thumbnail is 199 wide.
  EXPECT_EQ(form.Preview().Width(), 199);
}

// The label shows the slider's distance from 200 halved as a percent, and the weight is that
// distance over 100: 300 gives 50% and weight 1.0, 200 gives 0% and 0.
TEST(ChannelMixPage, OpensAtTheMixersValuesAndResets) {
  TFilterForm form;
  form.ShowPage(TFilterPage::ChannelMix);
  form.SetPreviewSource(Picture(20, 20, Color32(100, 50, 25)));
  EXPECT_EQ(Label(form, "lblCMRedScale"), "50%");
  EXPECT_EQ(Label(form, "lblCMGreenScale"), "0%");
  EXPECT_EQ(test::Named<QComboBox>(&form, "cboxOutputChannel")->currentIndex(), 0);
  EXPECT_EQ(test::Named<TImgView32>(&form, "imgChannelMix")->Bitmap.Pixel(3, 3), Color32(100, 50, 25));

  test::Named<QSlider>(&form, "gbarCMRedScale")->setValue(400);
  EXPECT_EQ(Label(form, "lblCMRedScale"), "100%");
  // 201 is 0.5%, and Round takes the half to the even 0, so the label still reads "0%".
  test::Named<QSlider>(&form, "gbarCMGreenScale")->setValue(201);
  EXPECT_EQ(Label(form, "lblCMGreenScale"), "0%");  // Round(0.5) = 0

  // Reset puts the sliders back at 300 and 200 and the mixer back to weights 1 and 0, so the
  // preview returns to the source colour.
  test::Named<QPushButton>(&form, "btnChannelMixResetAllChannels")->click();
  EXPECT_EQ(test::Named<QSlider>(&form, "gbarCMRedScale")->value(), 300);
  EXPECT_EQ(Label(form, "lblCMRedScale"), "50%");
  EXPECT_EQ(form.Mixer()->RR, 1.0f);
  EXPECT_EQ(form.Mixer()->RG, 0.0f);
  EXPECT_EQ(test::Named<TImgView32>(&form, "imgChannelMix")->Bitmap.Pixel(3, 3), Color32(100, 50, 25));
}

TEST(ChannelMixPage, KeyboardAndWheelMovesChangeTheMixer) {
  TFilterForm form;
  form.ShowPage(TFilterPage::ChannelMix);
  form.SetPreviewSource(Picture(20, 20, Color32(100, 50, 25)));
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, zant::test::kHangMs));
  test::Named<QSlider>(&form, "gbarCMRedScale")->setFocus();
  // End moves the slider to its maximum 400, weight 2, so red 100 becomes 200 in the preview.
  QTest::keyClick(test::Named<QSlider>(&form, "gbarCMRedScale"), Qt::Key_End);  // to 400: red weight 2
  EXPECT_EQ(test::Named<QSlider>(&form, "gbarCMRedScale")->value(), 400);
  EXPECT_EQ(Label(form, "lblCMRedScale"), "100%");
  EXPECT_EQ(form.Mixer()->RR, 2.0f);
  EXPECT_EQ(test::Named<TImgView32>(&form, "imgChannelMix")->Bitmap.Pixel(3, 3), Color32(200, 50, 25));

  TBitmap32 photo = Picture(2, 2, Color32(100, 60, 10, 0x40));
  // ApplyChannelMix doubles red and keeps the photo's alpha 0x40 unchanged.
  form.ApplyChannelMix(photo);
  EXPECT_EQ(photo.Pixel(1, 1), Color32(200, 60, 10, 0x40));
}

TEST(ChannelMixPage, DraggingChangesTheMixerOnRelease) {
  TFilterForm form;
  form.ShowPage(TFilterPage::ChannelMix);
  // While the slider is held down, value changes update the label only. The mixer takes the new
  // weight when setSliderDown(false) releases it: 300 gives 1.0.
  test::Named<QSlider>(&form, "gbarCMBlueScale")->setSliderDown(true);
  test::Named<QSlider>(&form, "gbarCMBlueScale")->setValue(300);
  EXPECT_EQ(Label(form, "lblCMBlueScale"), "50%");
  EXPECT_EQ(form.Mixer()->RB, 0.0f);
  test::Named<QSlider>(&form, "gbarCMBlueScale")->setSliderDown(false);  // releases the slider
  EXPECT_EQ(form.Mixer()->RB, 1.0f);
}

TEST(ChannelMixPage, OutputChannelChoosesTheEditedRow) {
  TFilterForm form;
  form.ShowPage(TFilterPage::ChannelMix);
  // Choosing output 1 loads that output's weights into the sliders, red at 200 and green at 300.
  // Later edits go to that output's weights (GR), and RR keeps 1.0.
  test::Named<QComboBox>(&form, "cboxOutputChannel")->setCurrentIndex(1);
  EXPECT_EQ(form.Mixer()->OutputChannel, 1);
  EXPECT_EQ(test::Named<QSlider>(&form, "gbarCMRedScale")->value(), 200);
  EXPECT_EQ(test::Named<QSlider>(&form, "gbarCMGreenScale")->value(), 300);
  // 250 is 50 above 200, so the weight is 0.5.
  test::Named<QSlider>(&form, "gbarCMRedScale")->setValue(250);
  EXPECT_FLOAT_EQ(form.Mixer()->GR, 0.5f);
  EXPECT_EQ(form.Mixer()->RR, 1.0f);
}

TEST(ChannelMixPage, NoMixerBeforeThePageIsShown) {
  TFilterForm form;
  TBitmap32 photo = Picture(2, 2, Color32(1, 2, 3));
  // No mixer exists before the channel mix page is shown, so ApplyChannelMix leaves the photo
  // unchanged.
  form.ApplyChannelMix(photo);
  EXPECT_EQ(photo.Pixel(0, 0), Color32(1, 2, 3));
}

}  // namespace
}  // namespace zant
