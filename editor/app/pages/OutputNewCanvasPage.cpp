/*
 * Builds the new-canvas page: eight paper radios that write their print sizes into the width and
 * height edits, a checkbox that enables those edits for typed sizes, the background colour, and
 * gradient controls with a drawn preview. Save and load buttons move the whole page to and from
 * TCommonConfig. Show and Value move a TNewCanvasSettings into and out of the widgets, and
 * CheckSizes, with its limit of 5000, is what makes the sizes in Value trustworthy. The
 * constructor ends by syncing the input panel, checking the first paper and drawing the first
 * preview, so the page opens in a consistent state.
 */
#include "OutputNewCanvasPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ColorButton.h"
#include "DigitField.h"
#include "EditorShared.h"
#include "MemoryShortage.h"
#include "OutputPageParts.h"
#include "WidgetNames.h"
#include "uCommonConfig.h"
#include "uGradient.h"

namespace zant::editor::pages {

namespace {

// Print sizes in tenths of a millimetre, which the editor takes as canvas pixels.
struct TPaper {
  const char* caption;
  int width;
  int height;
};
// Index i belongs to radio i and to the PrintSize saved in the config. Width is always the longer
// side: "4x6" gives 1520 x 1020.
const TPaper kPapers[8] = {{"3x5", 1270, 890},   {"D4", 1350, 1020},   {"4x6", 1520, 1020},
                           {"5x7 ", 1780, 1270}, {"8x10", 2540, 2030}, {"A4", 2970, 2100},
                           {"10x15", 3810, 2540}, {"11x14", 3560, 2790}};

// The list order must follow TGradientStyle, because cbxGradientStyleChange casts the combo index
// straight to that type.
const char* const kGradientStyles[23] = {
    "원형모양", "반원모양(Top)", "반원모양(Bottom)", "반원모양(Left)", "반원모양(Right)",
    "반원모양(Top Left Corner)", "반원모양(Top Right Corner)", "반원모양(Bottom Left Corner)",
    "반원모양(Bottom Right Corner)", "직선모양(Horizontal)", "직선모양(Vertical)", "반사모양(Horizontal)",
    "반사모양(Vertical)", "대각선모양(Forward)", "대각선모양Backward)", "대각반사모양(Forward)",
    "대각반사모양(Backward)", "화살모양(Left)", "화살모양(Right)", "화살모양(Up)", "화살모양(Down)",
    "다이아몬드모양", "나비모양"};

}  // namespace

TNewCanvasPage::TNewCanvasPage() {
  setObjectName(QStringLiteral("tshtNewCanvas"));
  auto* layout = new QVBoxLayout(this);
  auto* paper = new QGroupBox(QStringLiteral("인화지 크기"), this);
  auto* grid = new QGridLayout(paper);
  for (int i = 0; i < 8; ++i) {
    // Gives the names rbtnNewCanvas0 to rbtnNewCanvas7.
    const QByteArray name = "rbtnNewCanvas" + QByteArray::number(i);
    rbtnNewCanvas[i] = Radio(paper, name.constData(), kPapers[i].caption);
    rbtnNewCanvas[i]->setProperty("Tag", i);
    // Four per row: i = 5 lands in row 1, column 1.
    grid->addWidget(rbtnNewCanvas[i], i / 4, i % 4);
    // i is captured by value, so each radio keeps its own paper index.
    connect(rbtnNewCanvas[i], &QRadioButton::clicked, this, [this, i] { SetPaperSize(i); });
  }
  layout->addWidget(paper);

  chkNewInput = Named(new QCheckBox(QStringLiteral("직접입력"), this), "chkNewInput");
  connect(chkNewInput, &QCheckBox::clicked, this, &TNewCanvasPage::chkNewInputClick);
  layout->addWidget(chkNewInput);
  pnlInputBack = Named(new QFrame(this), "pnlInputBack");
  auto* input = new QHBoxLayout(pnlInputBack);
  edtNewWidth = Edit(pnlInputBack, "edtNewWidth");
  edtNewHeight = Edit(pnlInputBack, "edtNewHeight");
  MakeDigitField(edtNewWidth, 4);
  MakeDigitField(edtNewHeight, 4);
  input->addWidget(Label(pnlInputBack, "가로 : "));
  input->addWidget(edtNewWidth);
  input->addWidget(Label(pnlInputBack, "세로 : "));
  input->addWidget(edtNewHeight);
  layout->addWidget(pnlInputBack);

  auto* colours = new QGroupBox(QStringLiteral("배경색상"), this);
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
  // A colour that changes repaints the preview as a new style does.
  // The gradient's preview is drawn on every choice: a shortage there is told over the
  // dialog and never reaches its event loop.
  const auto preview = [this] { (void)RunWithinMemory(this, [this] { cbxGradientStyleChange(); }, PreviewOutOfMemoryText()); };
  connect(cbtnGradientStartColor, &TColorButton::ColorChanged, this, preview);
  connect(cbtnGradientEndColor, &TColorButton::ColorChanged, this, preview);
  connect(cbxGradientStyle, &QComboBox::currentIndexChanged, this, preview);

  auto* buttons = new QHBoxLayout;
  // The shared helper calls back with 0 for the save button and 1 for the load button.
  SettingsButtons(this, "btnNewCanvasSave", "btnNewCanvasLoad", btnNewCanvasSave, btnNewCanvasLoad,
                  [this](int tag) { btnNewCanvasSaveLoadClick(tag); });
  buttons->addStretch(1);
  buttons->addWidget(btnNewCanvasSave);
  buttons->addWidget(btnNewCanvasLoad);
  layout->addLayout(buttons);

  // The checkbox starts unticked, so this leaves the typed-size panel disabled.
  chkNewInputClick();
  rbtnNewCanvas[0]->setChecked(true);
  // Fills the edits with 3x5's 1270 and 890.
  SetPaperSize(0);
  cbxGradientStyleChange();
}

void TNewCanvasPage::SetPaperSize(int Tag) {
  if (Tag < 0 || Tag > 7) return;
  SetDigits(edtNewWidth, QString::number(kPapers[Tag].width));
  SetDigits(edtNewHeight, QString::number(kPapers[Tag].height));
}

void TNewCanvasPage::chkNewInputClick() { pnlInputBack->setEnabled(chkNewInput->isChecked()); }

void TNewCanvasPage::cbxGradientStyleChange() {
  // An empty combo reports -1; it is reset to 0 with signals blocked so that the preview
  // connection does not call back into this method.
  if (cbxGradientStyle->currentIndex() < 0) {
    const QSignalBlocker block(cbxGradientStyle);
    cbxGradientStyle->setCurrentIndex(0);
  }
  TBitmap32 pattern;
  // The end colour is passed before the start colour, in that argument order.
  TGradient().PaintPattern(pattern, TGradientStyle(cbxGradientStyle->currentIndex()), cbtnGradientEndColor->Color(),
                           cbtnGradientStartColor->Color());
  // The preview is made at the label's fixed 120x90, and drawImage stretches the pattern to fill
  // it.
  QImage preview(imgGradient->size(), QImage::Format_ARGB32);
  preview.fill(Qt::transparent);
  // An empty pattern leaves the image transparent over the label's grey background.
  if (!pattern.Empty()) {
    QPainter p(&preview);
    p.drawImage(preview.rect(), pattern.ToQImage());
  }
  imgGradient->setPixmap(QPixmap::fromImage(preview));
}

bool TNewCanvasPage::CheckSizes() {
  // Sizes must be 1..5000; the first failing check is reported and its edit gets the focus.
  return CheckSize(this, edtNewWidth, edtNewHeight, 5000, QStringLiteral("화면크기가 최소 0 이상이어야 합니다."),
                   QStringLiteral("화면크기가 최대 5000 을 넘을수 없습니다."));
}

void TNewCanvasPage::Show(const TNewCanvasSettings& settings) {
  SetDigits(edtNewWidth, QString::number(settings.Width));
  SetDigits(edtNewHeight, QString::number(settings.Height));
  cbtnCanvasColor->SetColor(settings.Color);
  chkUseGradient->setChecked(settings.UseGradient);
  cbtnGradientStartColor->SetColor(settings.GradientStartColor);
  cbtnGradientEndColor->SetColor(settings.GradientEndColor);
  // Show does not touch the paper radios or chkNewInput. A changed index redraws the preview
  // through the currentIndexChanged connection.
  cbxGradientStyle->setCurrentIndex(int(settings.GradientStyle));
}

TNewCanvasSettings TNewCanvasPage::Value() const {
  TNewCanvasSettings settings;
  // toInt gives 0 for text that is not a number, so CheckSizes has to pass before this value is
  // used.
  settings.Width = edtNewWidth->text().toInt();
  settings.Height = edtNewHeight->text().toInt();
  settings.Color = cbtnCanvasColor->Color();
  settings.UseGradient = chkUseGradient->isChecked();
  (void)GradientStyleOf(cbxGradientStyle->currentIndex(), settings.GradientStyle);  // none chosen: the default
  settings.GradientStartColor = cbtnGradientStartColor->Color();
  settings.GradientEndColor = cbtnGradientEndColor->Color();
  return settings;
}

void TNewCanvasPage::btnNewCanvasSaveLoadClick(int Tag) {
  const TCommonConfig config;
  if (Tag == 0) {
    TNewCanvasConfig c;
    // Stays 0 when no paper radio is checked.
    c.PrintSize = 0;
    for (int i = 0; i < 8; ++i)
      if (rbtnNewCanvas[i]->isChecked()) {
        c.PrintSize = i;
        break;
      }
    c.UseNewInput = chkNewInput->isChecked();
    // The sizes are saved as the edits' text, not as numbers.
    c.CanvasWidth = edtNewWidth->text();
    c.CanvasHeight = edtNewHeight->text();
    c.BgColor = cbtnCanvasColor->Color();
    c.UseGradient = chkUseGradient->isChecked();
    c.GradientStartColor = cbtnGradientStartColor->Color();
    c.GradientEndColor = cbtnGradientEndColor->Color();
    c.GradientStyle = cbxGradientStyle->currentIndex();
    CheckSettingsSaved(this, config.SaveNewCanvas(c), config.FileName());
  } else if (Tag == 1) {
    const TNewCanvasConfig c = config.LoadNewCanvas();
    // A saved PrintSize outside 0..7 leaves the radios as they are.
    if (c.PrintSize >= 0 && c.PrintSize < 8) rbtnNewCanvas[c.PrintSize]->setChecked(true);
    chkNewInput->setChecked(c.UseNewInput);
    // setChecked emits no clicked signal, so the panel's enabled state is synced here by hand.
    chkNewInputClick();
    SetDigits(edtNewWidth, c.CanvasWidth);
    SetDigits(edtNewHeight, c.CanvasHeight);
    cbtnCanvasColor->SetColor(c.BgColor);
    chkUseGradient->setChecked(c.UseGradient);
    cbtnGradientStartColor->SetColor(c.GradientStartColor);
    cbtnGradientEndColor->SetColor(c.GradientEndColor);
    cbxGradientStyle->setCurrentIndex(c.GradientStyle);
    // setCurrentIndex emits nothing when the index is unchanged, so the preview is redrawn
    // explicitly with the loaded colours.
    cbxGradientStyleChange();
  }
}

}  // namespace zant::editor::pages
