/*
 * Offers three ways to size photos: by percent, to a width and height, or by the length of the
 * long or short side. A quality choice goes with them, and only the chosen way's panel is enabled.
 * Show and Value convert a TResizeOptions to and from the widgets, with an empty or unreadable
 * number field standing for -1 either way. When proportions are kept, typing a width or height
 * fills the other from the size set by SetReferenceSize.
 */
#include "BatchResizePage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "BatchPageParts.h"
#include "DigitField.h"
#include "WidgetNames.h"

namespace zant::batch::pages {

TResizePage::TResizePage() {
  setObjectName(QStringLiteral("tshtResize"));
  auto* l = new QGridLayout(this);
  ckboxSizeRatio = Named(new QRadioButton(QStringLiteral("비율로 조절하기"), this), "ckboxSizeRatio");
  ckboxSizePixel = Named(new QRadioButton(QStringLiteral("해상도 조절하기"), this), "ckboxSizePixel");
  ckboxSizeSpec = Named(new QRadioButton(QStringLiteral("특정축으로 조절하기"), this), "ckboxSizeSpec");
  FSizeModeGroup = new QButtonGroup(this);
  // The ids are the TResizeMode values, so Show can pick the radio with CheckIndex and Value can
  // read it back from checkedId.
  FSizeModeGroup->addButton(ckboxSizeRatio, int(TResizeMode::Percent));
  FSizeModeGroup->addButton(ckboxSizePixel, int(TResizeMode::Pixels));
  FSizeModeGroup->addButton(ckboxSizeSpec, int(TResizeMode::OneSide));
  ckboxSizeRatio->setChecked(true);
  pnlSizeRatioBack = Panel(this, "pnlSizeRatioBack");
  auto* r = new QHBoxLayout(pnlSizeRatioBack);
  edtSizeRatioValue = Named(new QSpinBox(pnlSizeRatioBack), "edtSizeRatioValue");
  // Starts at 100.
  edtSizeRatioValue->setRange(1, 300);
  edtSizeRatioValue->setValue(100);
  r->addWidget(edtSizeRatioValue);
  r->addWidget(new QLabel("%", pnlSizeRatioBack));
  pnlSizePixelBack = Panel(this, "pnlSizePixelBack");
  auto* p = new QHBoxLayout(pnlSizePixelBack);
  ckboxSizePixelWidth = Named(new QLineEdit(QStringLiteral("800"), pnlSizePixelBack), "ckboxSizePixelWidth");
  ckboxSizePixelHeight = Named(new QLineEdit(QStringLiteral("600"), pnlSizePixelBack), "ckboxSizePixelHeight");
  // These tags match the arguments the textEdited connections below pass to SizeEdited.
  ckboxSizePixelWidth->setProperty("Tag", 1);
  ckboxSizePixelHeight->setProperty("Tag", 2);
  ckboxSizePixelCheck = Named(new QCheckBox(QStringLiteral("크기에 비례"), pnlSizePixelBack), "ckboxSizePixelCheck");
  ckboxSizePixelCheck->setChecked(true);
  p->addWidget(ckboxSizePixelWidth);
  p->addWidget(new QLabel("x", pnlSizePixelBack));
  p->addWidget(ckboxSizePixelHeight);
  p->addWidget(ckboxSizePixelCheck);
  pnlSizeSpecBack = Panel(this, "pnlSizeSpecBack");
  auto* s = new QHBoxLayout(pnlSizeSpecBack);
  ckboxSizeSpecOption = Named(new QComboBox(pnlSizeSpecBack), "ckboxSizeSpecOption");
  ckboxSizeSpecOption->addItems({QStringLiteral("긴축"), QStringLiteral("짧은축")});
  ckboxSizeSpecValue = Named(new QLineEdit(QStringLiteral("1000"), pnlSizeSpecBack), "ckboxSizeSpecValue");
  s->addWidget(ckboxSizeSpecOption);
  s->addWidget(ckboxSizeSpecValue);
  for (QLineEdit* e : {ckboxSizePixelWidth, ckboxSizePixelHeight, ckboxSizeSpecValue}) MakeDigitField(e, 4);
  ckboxHighQuality = Named(new QRadioButton(QStringLiteral("품질 상, 속도 저"), this), "ckboxHighQuality");
  ckboxMiddleQuality = Named(new QRadioButton(QStringLiteral("품질 중, 속도 상"), this), "ckboxMiddleQuality");
  FSizeQualityGroup = new QButtonGroup(this);
  // The quality ids are the TQuality values.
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
  connect(FSizeModeGroup, &QButtonGroup::idClicked, this, [this] { UpdatePanels(); });
  connect(ckboxSizePixelWidth, &QLineEdit::textEdited, this, [this] { SizeEdited(1); });
  connect(ckboxSizePixelHeight, &QLineEdit::textEdited, this, [this] { SizeEdited(2); });
}

void TResizePage::Show(const TResizeOptions& value) {
  CheckIndex(FSizeModeGroup, int(value.Mode));
  edtSizeRatioValue->setValue(int(value.Percent));
  // A negative size is shown as an empty field; Value turns an empty field back into -1.
  SetDigits(ckboxSizePixelWidth, value.Width < 0 ? QString() : QString::number(value.Width));
  SetDigits(ckboxSizePixelHeight, value.Height < 0 ? QString() : QString::number(value.Height));
  ckboxSizePixelCheck->setChecked(value.KeepProportions);
  ckboxSizeSpecOption->setCurrentIndex(int(value.SideChoice));
  SetDigits(ckboxSizeSpecValue, value.SideLength < 0 ? QString() : QString::number(value.SideLength));
  CheckIndex(FSizeQualityGroup, int(value.Quality));
  // setChecked sends no idClicked, so the panels are refreshed here.
  UpdatePanels();
}

TResizeOptions TResizePage::Value() const {
  const auto number = [](const QLineEdit* e) {
    bool ok = false;
    const int n = e->text().trimmed().toInt(&ok);
    // Empty, blank or non-numeric text gives -1.
    return ok ? n : -1;
  };
  // An unchecked group or a side box with no item is read as index 0; quality is High whenever the
  // middle radio is not checked.
  return TResizeOptions{TResizeMode(std::max(0, FSizeModeGroup->checkedId())),
                        double(edtSizeRatioValue->value()),
                        number(ckboxSizePixelWidth),
                        number(ckboxSizePixelHeight),
                        TResizeSide(std::max(0, ckboxSizeSpecOption->currentIndex())),
                        number(ckboxSizeSpecValue),
                        ckboxMiddleQuality->isChecked() ? TQuality::Middle : TQuality::High,
                        ckboxSizePixelCheck->isChecked()};
}

void TResizePage::SetReferenceSize(int32_t Width, int32_t Height) {
  // Only a positive side replaces its field and its reference; a zero or negative one keeps the
  // earlier reference.
  if (Width > 0) {
    SetDigits(ckboxSizePixelWidth, QString::number(Width));
    FRefWidth = Width;
  }
  if (Height > 0) {
    SetDigits(ckboxSizePixelHeight, QString::number(Height));
    FRefHeight = Height;
  }
}

void TResizePage::SizeEdited(int Tag) {
  // With proportions off, the two sizes are independent.
  if (!ckboxSizePixelCheck->isChecked()) return;
  // In whole numbers: dividing first in floating point can fall just short of an exact
  // proportion and lose a pixel (108 on a 12000 x 3000 photo gave 26 for 27).
  if (Tag == 1) {
    const QString t = ckboxSizePixelWidth->text().trimmed();
    // Nothing is written while the field is empty or before a positive reference width is known,
    // which also keeps the division away from zero.
    if (t.isEmpty() || FRefWidth <= 0) return;
    // With a 4000 x 3000 reference, a width of 1000 gives 1000 * 3000 / 4000 = 750, and 999 gives
    // 2997000 / 4000 = 749, the fraction dropped. The product is formed in 64 bits so it cannot
    // overflow int first.
    SetDigits(ckboxSizePixelHeight, QString::number(t.toLongLong() * FRefHeight / FRefWidth));
  } else {
    const QString t = ckboxSizePixelHeight->text().trimmed();
    if (t.isEmpty() || FRefHeight <= 0) return;
    // The same rule the other way: a height of 600 on 4000 x 3000 gives 600 * 4000 / 3000 = 800.
    SetDigits(ckboxSizePixelWidth, QString::number(t.toLongLong() * FRefWidth / FRefHeight));
  }
}

void TResizePage::UpdatePanels() {
  // Each panel is enabled only while its radio is checked.
  pnlSizeRatioBack->setEnabled(ckboxSizeRatio->isChecked());
  pnlSizePixelBack->setEnabled(ckboxSizePixel->isChecked());
  pnlSizeSpecBack->setEnabled(ckboxSizeSpec->isChecked());
}

QWidget* TResizePage::Field(TJobField field) const {
  // Gives the number field behind a job field; fields that do not belong to this page give
  // nullptr.
  switch (field) {
    case TJobField::PixelWidth: return ckboxSizePixelWidth;
    case TJobField::PixelHeight: return ckboxSizePixelHeight;
    case TJobField::SideLength: return ckboxSizeSpecValue;
    default: return nullptr;
  }
}

}  // namespace zant::batch::pages
