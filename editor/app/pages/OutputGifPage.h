// The output dialog's animated-GIF page: frame size, interval, transition, background
// colour, fit, and the file's name. Its value is the GIF maker's job.
#pragma once

#include <QWidget>

#include "uMakeAnimatedGif.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace zant {
class TColorButton;
}

namespace zant::editor::pages {

class TGifPage : public QWidget {
 public:
  TGifPage();

  void Show(const TGifJob& job);
  TGifJob Value() const;
  // False, the reason said and the focus on the edit, when a size is outside 1..1000.
  bool CheckSizes();
  // The progress line and gauge the maker drives.
  QLabel* Info() const { return lblGifInfo; }
  QProgressBar* Gauge() const { return gbarGifProgress; }

 private:
  void btnGifSaveLoadClick(int Tag);

  QLineEdit* edtGifWidth;
  QLineEdit* edtGifHeight;
  QLineEdit* edtFrameSecond;
  QComboBox* cboxGifEffect;
  TColorButton* spGifColor;
  QRadioButton* rbtnGifPaperFull;
  QRadioButton* rbtnGifImageFull;
  QLineEdit* edtGifSaveName;
  QPushButton* btnGifSaveName;
  QLabel* lblGifInfo;
  QProgressBar* gbarGifProgress;
  QPushButton* btnGifSave;
  QPushButton* btnGifLoad;
};

}  // namespace zant::editor::pages
