// The batch window's rotate page: a plain turn or flip, or a quarter turn of only the
// upright or only the wide photos; and the quality. Its value is the rotate job's part of
// the options.
#pragma once

#include <QWidget>

#include "uBatchOptions.h"

class QButtonGroup;
class QComboBox;
class QFrame;
class QRadioButton;

namespace zant::batch::pages {

class TRotatePage : public QWidget {
 public:
  TRotatePage();

  void Show(const TRotateValue& value);
  TRotateValue Value() const;
  // Only the chosen way's choices can be edited.
  void UpdatePanels();

 private:
  QRadioButton *ckboxRotateNormal, *ckboxRotateSpec;
  QFrame *pnlRotate0, *pnlRotate1;
  QRadioButton* ckboxRotateOption[5];
  QRadioButton *ckboxRotateSpecOption0, *ckboxRotateSpecOption1;
  QComboBox* ckboxRotateSpecOption;
  QRadioButton *ckboxRotateHightQuality, *ckboxRotateMiddleQuality;
  QButtonGroup *FRotateModeGroup, *FRotateOpGroup, *FRotateSpecGroup, *FRotateQualityGroup;
};

}  // namespace zant::batch::pages
