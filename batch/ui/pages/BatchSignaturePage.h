// The batch window's signature page: the date the photo was taken, or chosen camera data,
// written on each photo in a font, colour, shadow, opacity and place. Its value is the
// signature job's part of the options.
#pragma once

#include <QWidget>

#include "uBatchOptions.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace zant::batch::pages {

class TSignaturePage : public QWidget {
 public:
  TSignaturePage();

  // Shows the value; the camera fields can then be edited when camera data is chosen.
  void Show(const TSignatureValue& value);
  TSignatureValue Value() const;

 private:
  // The camera fields can be edited only after the user (or the shown value) chose
  // camera data: at the start they stay off.
  void EnableExifFields(bool byUser);

  QRadioButton *rboxSignatureOption1, *rboxSignatureOption2;
  QFrame* pnlSignatureOption2Back;
  QCheckBox *rboxMake, *rboxModel, *rboxShutterspd, *rboxAperture, *rboxIso, *rboxDatetime;
  QLineEdit* edtDefaultCaption;
  QComboBox *cbxSignaturePos, *cboxSignatureFontName;
  QFrame *shpSignatureColor, *shpSignatureBackColor;
  QPushButton *btnSignatureColor, *btnSignatureBackColor;
  QCheckBox* rboxShadow;
  QSpinBox* sedtSignatureBlendValue;
  QButtonGroup* FSignModeGroup;
  TColor FFontColor = 833248;
  TColor FShadowColor = 0;
};

}  // namespace zant::batch::pages
