/*
 * Builds the signature page and carries a TSignatureValue in and out of it: Show copies each part
 * into its control and Value gathers them back. The two colours live in FFontColor and
 * FShadowColor, are shown by swatch frames and are changed through the colour buttons. The panel
 * of camera fields is off after construction and turns on only once camera data is chosen, by a
 * click on a mode button or by Show. The caption travels through a hidden line edit, so it
 * survives a Show and Value round trip without being shown.
 */
#include "BatchSignaturePage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "BatchPageParts.h"
#include "Dialogs.h"
#include "WidgetNames.h"

namespace zant::batch::pages {

TSignaturePage::TSignaturePage() {
  setObjectName(QStringLiteral("tshtSignature"));
  auto* l = new QGridLayout(this);
  rboxSignatureOption1 =
      Named(new QRadioButton(QStringLiteral("서명하기 (날짜/시간 서명)"), this), "rboxSignatureOption1");
  rboxSignatureOption1->setToolTip(QStringLiteral("파일의 생성날짜와 시간 서명"));
  rboxSignatureOption2 =
      Named(new QRadioButton(QStringLiteral("서명하기 (EXIF 정보 서명)"), this), "rboxSignatureOption2");
  rboxSignatureOption2->setToolTip(QStringLiteral("EXIF 정보가 없는 파일은 서명하기를 Skip 합니다."));
  FSignModeGroup = new QButtonGroup(this);
  FSignModeGroup->addButton(rboxSignatureOption1, 0);
  FSignModeGroup->addButton(rboxSignatureOption2, 1);
  rboxSignatureOption1->setChecked(true);
  pnlSignatureOption2Back = Panel(this, "pnlSignatureOption2Back");
  auto* e = new QGridLayout(pnlSignatureOption2Back);
  rboxMake = Named(new QCheckBox(QStringLiteral("카메라 제조사"), pnlSignatureOption2Back), "rboxMake");
  rboxModel = Named(new QCheckBox(QStringLiteral("카메라 모델명"), pnlSignatureOption2Back), "rboxModel");
  rboxShutterspd = Named(new QCheckBox(QStringLiteral("셔터 속도"), pnlSignatureOption2Back), "rboxShutterspd");
  rboxAperture = Named(new QCheckBox(QStringLiteral("조리개 값"), pnlSignatureOption2Back), "rboxAperture");
  rboxIso = Named(new QCheckBox(QStringLiteral("ISO"), pnlSignatureOption2Back), "rboxIso");
  rboxDatetime = Named(new QCheckBox(QStringLiteral("촬영시간"), pnlSignatureOption2Back), "rboxDatetime");
  int i = 0;
  for (QCheckBox* c : {rboxMake, rboxModel, rboxShutterspd, rboxAperture, rboxIso, rboxDatetime}) {
    // Six boxes in two rows of three: index i goes to row i / 3, column i % 3, so rboxIso (i = 4)
    // lands at row 1, column 1.
    e->addWidget(c, i / 3, i % 3);
    ++i;
  }
  edtDefaultCaption = Named(new QLineEdit(pnlSignatureOption2Back), "edtDefaultCaption");
  edtDefaultCaption->hide();
  cbxSignaturePos = Named(new QComboBox(this), "cbxSignaturePos");
  cbxSignaturePos->addItems({"상단 왼쪽", "상단 가운데", "상단 오른쪽", "중앙 왼쪽", "중앙 가운데", "중앙 오른쪽",
                             "하단 왼쪽", "하단 가운데", "하단 오른쪽"});
  // Index 8, the last of the nine places, is the default, and Value reports the index itself as
  // the place.
  cbxSignaturePos->setCurrentIndex(8);
  cboxSignatureFontName = Named(new QComboBox(this), "cboxSignatureFontName");
  QStringList families = QFontDatabase::families();
  if (!families.contains(QStringLiteral("굴림"))) families << QStringLiteral("굴림");  // stands in for the Windows default
  families.sort(Qt::CaseInsensitive);
  cboxSignatureFontName->addItems(families);
  shpSignatureColor = Panel(this, "shpSignatureColor");
  shpSignatureColor->setFixedSize(24, 18);
  SetShapeColor(shpSignatureColor, FFontColor);
  btnSignatureColor = Named(new QPushButton(QStringLiteral("..."), this), "btnSignatureColor");
  rboxShadow = Named(new QCheckBox(QStringLiteral("그림자"), this), "rboxShadow");
  rboxShadow->setChecked(true);
  shpSignatureBackColor = Panel(this, "shpSignatureBackColor");
  shpSignatureBackColor->setFixedSize(24, 18);
  SetShapeColor(shpSignatureBackColor, FShadowColor);
  btnSignatureBackColor = Named(new QPushButton(QStringLiteral("..."), this), "btnSignatureBackColor");
  sedtSignatureBlendValue = Named(new QSpinBox(this), "sedtSignatureBlendValue");
  // Value casts the spin value to uint8_t, and the range 50..255 keeps it inside a byte.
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
  l->addWidget(new QLabel(QStringLiteral("투명도"), this), 2, 1);
  l->addWidget(sedtSignatureBlendValue, 2, 2);
  // A click on either mode button re-evaluates the panel, which is enabled only while the
  // camera-data button is the checked one.
  connect(FSignModeGroup, &QButtonGroup::idClicked, this, [this] { EnableExifFields(true); });
  connect(btnSignatureColor, &QPushButton::clicked, this, [this] {
    // When ChooseColor returns false the swatch keeps its colour; otherwise it is repainted from
    // FFontColor.
    if (!ChooseColor(this, FFontColor)) return;
    SetShapeColor(shpSignatureColor, FFontColor);
  });
  connect(btnSignatureBackColor, &QPushButton::clicked, this, [this] {
    if (!ChooseColor(this, FShadowColor)) return;
    SetShapeColor(shpSignatureBackColor, FShadowColor);
  });
  // Passing false keeps the camera panel off at the start, whatever mode is checked.
  EnableExifFields(false);
  // The name was added to the list above when missing, so findText here never gives -1.
  cboxSignatureFontName->setCurrentIndex(cboxSignatureFontName->findText(QStringLiteral("굴림")));
}

void TSignaturePage::EnableExifFields(bool byUser) {
  // Enabled only when byUser is true and camera data is chosen; with false the panel is always
  // off.
  pnlSignatureOption2Back->setEnabled(byUser && rboxSignatureOption2->isChecked());
}

void TSignaturePage::Show(const TSignatureValue& value) {
  CheckIndex(FSignModeGroup, value.ExifMode ? 1 : 0);
  rboxMake->setChecked(value.Fields.Make);
  rboxModel->setChecked(value.Fields.Model);
  rboxShutterspd->setChecked(value.Fields.Shutter);
  rboxAperture->setChecked(value.Fields.Aperture);
  rboxIso->setChecked(value.Fields.Iso);
  rboxDatetime->setChecked(value.Fields.DateTime);
  edtDefaultCaption->setText(value.Caption);
  cbxSignaturePos->setCurrentIndex(value.Style.Place);
  // A font name not in the list gives index -1, which leaves no item current, and Value then reads
  // an empty font name.
  cboxSignatureFontName->setCurrentIndex(cboxSignatureFontName->findText(value.Style.FontName));
  // The colours are kept in fields rather than read back from the swatches, so both swatches are
  // repainted here to match them.
  FFontColor = value.Style.FontColor;
  SetShapeColor(shpSignatureColor, FFontColor);
  rboxShadow->setChecked(value.Style.Shadow);
  FShadowColor = value.Style.ShadowColor;
  SetShapeColor(shpSignatureBackColor, FShadowColor);
  sedtSignatureBlendValue->setValue(value.Style.Alpha);
  // The camera fields can be changed at once when camera data was chosen last time.
  EnableExifFields(true);
}

TSignatureValue TSignaturePage::Value() const {
  TSignatureValue v;
  v.ExifMode = rboxSignatureOption2->isChecked();
  v.Fields = TSignatureFields{rboxMake->isChecked(),     rboxModel->isChecked(), rboxShutterspd->isChecked(),
                              rboxAperture->isChecked(), rboxIso->isChecked(),   rboxDatetime->isChecked()};
  v.Caption = edtDefaultCaption->text();
  v.Style = TSignatureStyle{cboxSignatureFontName->currentText(), FFontColor, FShadowColor, rboxShadow->isChecked(),
                            uint8_t(sedtSignatureBlendValue->value()), std::max(0, cbxSignaturePos->currentIndex())};
  return v;
}

}  // namespace zant::batch::pages
