/*
 * Offers the save formats and, in a second box, the colour depths the chosen format allows. Show
 * and a user's choice of format both rebuild the depth box through UpdateBitDepthChoices. Only a
 * user's choice also calls the callback set with SetOnFormatChosen, because activated is not sent
 * for choices made in code.
 */
#include "BatchFormatPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include "WidgetNames.h"

namespace zant::batch::pages {

TFormatPage::TFormatPage() {
  setObjectName(QStringLiteral("tshtFormat"));
  auto* l = new QGridLayout(this);
  cbxFormat_Format = Named(new QComboBox(this), "cbxFormat_Format");
  cbxFormat_Format->addItems({"JPG", "BMP", "TIF", "PCX", "GIF"});
  cbxFormat_Bit = Named(new QComboBox(this), "cbxFormat_Bit");
  l->addWidget(new QLabel(QStringLiteral("파일 형식"), this), 0, 0);
  l->addWidget(cbxFormat_Format, 0, 1);
  l->addWidget(new QLabel(QStringLiteral("색상 (bit)"), this), 1, 0);
  l->addWidget(cbxFormat_Bit, 1, 1);
  l->setRowStretch(2, 1);
  connect(cbxFormat_Format, &QComboBox::activated, this, [this] { FormatChosen(); });
}

void TFormatPage::Show(const TFormatValue& value) {
  cbxFormat_Format->setCurrentIndex(int(value.Format));
  // The depth choices follow the format first, so the depth shown is one it offers.
  UpdateBitDepthChoices(cbxFormat_Format->currentText());
  const int i = cbxFormat_Bit->findText(QString::number(value.BitDepth));
  cbxFormat_Bit->setCurrentIndex(i >= 0 ? i : 0);
}

TFormatValue TFormatPage::Value() const {
  bool ok = false;
  const int bits = cbxFormat_Bit->currentText().toInt(&ok);
  // A depth box holding no number gives 24 bits, and a format box with no current item gives
  // format index 0.
  return TFormatValue{TSaveFormat(std::max(0, cbxFormat_Format->currentIndex())), ok ? bits : 24};
}

QString TFormatPage::FormatExt() const { return cbxFormat_Format->currentText(); }

void TFormatPage::Reset() { UpdateBitDepthChoices(QString()); }

void TFormatPage::FormatChosen() {
  UpdateBitDepthChoices(cbxFormat_Format->currentText());
  if (FOnFormatChosen) FOnFormatChosen();
}

void TFormatPage::UpdateBitDepthChoices(const QString& Text) {
  const QString keep = cbxFormat_Bit->currentText();
  cbxFormat_Bit->setEnabled(true);
  cbxFormat_Bit->clear();
  // Empty text stands for a reset: the depth box offers only 24 and the format box goes back to
  // its first entry, JPG.
  if (Text.isEmpty() || Text == QLatin1String("JPG")) {
    cbxFormat_Bit->addItem("24");
    if (Text.isEmpty()) cbxFormat_Format->setCurrentIndex(0);
  } else if (Text == QLatin1String("GIF")) {
    cbxFormat_Bit->addItem("8");
  } else {
    cbxFormat_Bit->addItems({"24", "8"});
  }
  // The depth chosen before stays when it is still offered: going from BMP at 8 bits to GIF keeps
  // 8, while going to JPG finds no 8 and falls back to 24.
  const int i = cbxFormat_Bit->findText(keep);
  cbxFormat_Bit->setCurrentIndex(i >= 0 ? i : 0);
}

}  // namespace zant::batch::pages
