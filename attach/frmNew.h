// The size dialog of the photo attach program: the standard page size in pixels for the
// "기준크기에 맞춤" page base. A horizontal page asks only for the height, a vertical one
// only for the width, a grid for both.
#pragma once

#include <QDialog>
#include <cstdint>

class QLabel;
class QPushButton;
class QSpinBox;

namespace zant::attach {

class TNewSizeForm : public QDialog {
  Q_OBJECT
 public:
  // pageMode 0 horizontal, 1 vertical, 2 grid; info is the hint shown in lblInfo.
  TNewSizeForm(QWidget* owner, uint8_t pageMode, const QString& info, int32_t width, int32_t height);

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
