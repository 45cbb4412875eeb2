// The output dialog's speech-balloon page: the text, its font and colour, alignment, the
// tail's corner and the balloon's colours. It shows a TBalloonStyle and gives back the
// edited one.
#pragma once

#include <QWidget>
#include <cstdint>

#include "uTextStyles.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace zant {
class TColorButton;
}

namespace zant::editor::pages {

class TBalloonPage : public QWidget {
 public:
  TBalloonPage();

  // The balloon's shape is not on this page: it stays as style has it.
  void Show(const TBalloonStyle& style);
  // style with what the page shows written over it, the font only when one of the list
  // is picked.
  TBalloonStyle Value(TBalloonStyle style) const;

  void GetBalloonAlign(uint8_t& Align) const;  // 0 left, 1 centre, 2 right
  void SetBalloonAlign(uint8_t Align);
  void GetBalloonTail(uint8_t& Pos) const;  // 0 top left, 1 top right, 2 bottom left, 3 bottom right
  void SetBalloonTail(uint8_t Pos);

 private:
  void btnBalloonSaveLoadClick(int Tag);

  QPlainTextEdit* memoBalloonText;
  QComboBox* spBalloonFontName;
  TColorButton* spBalloonTextColor;
  QRadioButton* rbtnBalloonLeft;
  QRadioButton* rbtnBalloonCenter;
  QRadioButton* rbtnBalloonRight;
  QRadioButton* rbtnBalloonTail0;
  QRadioButton* rbtnBalloonTail1;
  QRadioButton* rbtnBalloonTail2;
  QRadioButton* rbtnBalloonTail3;
  TColorButton* cbtnBalloonBrush;
  TColorButton* cbtnBalloonPen;
  QPushButton* btnBalloonSave;
  QPushButton* btnBalloonLoad;
};

}  // namespace zant::editor::pages
