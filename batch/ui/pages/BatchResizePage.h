// The batch window's resize page: by percent, to a pixel size (in proportion to the
// reference photo while typing, and fitted into it per photo when proportions are kept),
// or one side to a length; and the resampling quality. Its value is the resize job's part
// of the options.
#pragma once

#include <QWidget>

#include "uBatchOptions.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace zant::batch::pages {

class TResizePage : public QWidget {
 public:
  TResizePage();

  void Show(const TResizeOptions& value);
  // A width, height or side the field does not hold as a number is -1.
  TResizeOptions Value() const;
  // The size of the only photo of the list: the pixel fields take it and the other side
  // follows it in proportion while the user types.
  void SetReferenceSize(int32_t Width, int32_t Height);
  // The width (Tag 1) or height (Tag 2) was typed: with "크기에 비례" the other follows.
  void SizeEdited(int Tag);
  // Only the chosen mode's fields can be edited.
  void UpdatePanels();
  // The field a refused job sends the user back to; nullptr for a field not on this page.
  QWidget* Field(TJobField field) const;

 private:
  QRadioButton *ckboxSizeRatio, *ckboxSizePixel, *ckboxSizeSpec;
  QFrame *pnlSizeRatioBack, *pnlSizePixelBack, *pnlSizeSpecBack;
  QSpinBox* edtSizeRatioValue;
  QLineEdit *ckboxSizePixelWidth, *ckboxSizePixelHeight, *ckboxSizeSpecValue;
  QCheckBox* ckboxSizePixelCheck;
  QComboBox* ckboxSizeSpecOption;
  QRadioButton *ckboxHighQuality, *ckboxMiddleQuality;
  QButtonGroup *FSizeModeGroup, *FSizeQualityGroup;
  int32_t FRefWidth = 800;
  int32_t FRefHeight = 600;
};

}  // namespace zant::batch::pages
