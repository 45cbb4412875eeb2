// The size dialog of the photo attach program: the standard page size in pixels for the
// "기준크기에 맞춤" page base. A horizontal page asks only for the height, a vertical one
// only for the width, a grid for both.
#pragma once

#include <QDialog>
#include <cstdint>

#include "uPageLayout.h"

class QLabel;
class QPushButton;
class QSpinBox;

namespace zant::attach {

class TNewSizeForm : public QDialog {
  Q_OBJECT
 public:
  // A horizontal page asks for the height, a vertical one for the width, a grid for
  // both; info is the hint shown in lblInfo.
  TNewSizeForm(QWidget* owner, TPageMode pageMode, const QString& info, int32_t width, int32_t height);

  int32_t ChosenWidth() const;
  int32_t ChosenHeight() const;

 private:
  QSpinBox* imgWidth;
  QSpinBox* imgHeight;
  QLabel* lblWidth;
  QLabel* lblHeight;
  QLabel* lblWidthLimit;
  QLabel* lblHeightLimit;
  QLabel* lblInfo;
  QPushButton* btnOk;
  QPushButton* btnCancel;
};

}  // namespace zant::attach
