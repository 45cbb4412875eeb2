// The batch window's background page: a border picture or a frame laid over each photo,
// the chosen one or a random pick for every photo, from the border and frame pickers.
// Its value is the background job's part of the options.
#pragma once

#include <QWidget>

#include "uBatchOptions.h"

class QButtonGroup;
class QCheckBox;
class QFrame;
class QRadioButton;

namespace zant {
class Tdlg_ComboBoxExForm;
}

namespace zant::batch {
class TZtframeForm;
}

namespace zant::batch::pages {

class TBorderPage : public QWidget {
 public:
  // The pickers are filled from the shared border and frame folders.
  TBorderPage();

  void Show(const TBackgroundValue& value);
  // With the pickers' chosen files and all their files.
  TBackgroundValue Value() const;

 private:
  QRadioButton *ckboxBorder, *ckboxZtframe;
  QCheckBox* ckboxRandomBorder;
  QFrame *pnlBorderBack, *pnlZTFrameBack;
  QButtonGroup* FBorderGroup;
  Tdlg_ComboBoxExForm* FBorderPicker;
  TZtframeForm* FFramePicker;
};

}  // namespace zant::batch::pages
