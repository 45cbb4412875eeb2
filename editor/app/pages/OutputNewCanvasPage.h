// The output dialog's new-canvas page: paper sizes or typed sizes, the background colour
// and gradient. It shows a TNewCanvasSettings and gives back the edited one.
#pragma once

#include <QWidget>

#include "uNewCanvasSettings.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zant {
class TColorButton;
}

namespace zant::editor::pages {

class TNewCanvasPage : public QWidget {
 public:
  TNewCanvasPage();

  void Show(const TNewCanvasSettings& settings);
  // What the page shows; after CheckSizes both sizes are within 1..5000.
  TNewCanvasSettings Value() const;
  // False, the reason said and the focus on the edit, when a size is outside 1..5000.
  bool CheckSizes();
  // The paper radio's print size (tag 0..7) into the size edits; others write nothing.
  void SetPaperSize(int Tag);

 private:
  void chkNewInputClick();
  void cbxGradientStyleChange();
  void btnNewCanvasSaveLoadClick(int Tag);

  QRadioButton* rbtnNewCanvas[8];
  QCheckBox* chkNewInput;
  QFrame* pnlInputBack;
  QLineEdit* edtNewWidth;
  QLineEdit* edtNewHeight;
  TColorButton* cbtnCanvasColor;
  QCheckBox* chkUseGradient;
  TColorButton* cbtnGradientStartColor;
  TColorButton* cbtnGradientEndColor;
  QComboBox* cbxGradientStyle;
  QLabel* imgGradient;
  QPushButton* btnNewCanvasSave;
  QPushButton* btnNewCanvasLoad;
};

}  // namespace zant::editor::pages
