// The output dialog's text-box page: the text, its font and colour, alignment, the
// background shape with its colours, and the shadow. It shows a TTextStyle and gives
// back the edited one.
#pragma once

#include <QWidget>
#include <cstdint>

#include "uTextStyles.h"

class QComboBox;
class QFrame;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QCheckBox;

namespace zant {
class TColorButton;
}

namespace zant::editor::pages {

class TTextPage : public QWidget {
 public:
  TTextPage();

  void Show(const TTextStyle& style);
  // style with what the page shows written over it: the font only when one of the list
  // is picked, the shape only when a shape radio is on.
  TTextStyle Value(TTextStyle style) const;

  // Kind 0 rectangle, 1 ellipse, 2 round rectangle; nothing written when no radio is on.
  void GetTextShape(bool& UseShape, int& Kind) const;
  void SetTextShape(bool UseShape, int Kind);
  void GetTextAlign(uint8_t& Align) const;  // 0 left, 1 centre, 2 right
  void SetTextAlign(uint8_t Align);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShapeCheckMouseDown(int Tag);
  void btnTextSaveLoadClick(int Tag);

  QPlainTextEdit* memoText;
  QComboBox* spFontName;
  TColorButton* spTextColor;
  QRadioButton* rbtnLeft;
  QRadioButton* rbtnCenter;
  QRadioButton* rbtnRight;
  QRadioButton* rbtnUseShape_0;
  QRadioButton* rbtnUseShape_1;
  QRadioButton* rbtnUseShape_2;
  QRadioButton* rbtnUseShape_3;
  QFrame* Shape1;
  QFrame* Shape2;
  QFrame* Shape3;
  TColorButton* cbtnFontBrush;
  TColorButton* cbtnFontPen;
  QCheckBox* rbtnUseShadow;
  TColorButton* spShadowColor;
  QPushButton* btnTextSave;
  QPushButton* btnTextLoad;
};

// The memo shows lines with the platform's line ends; layers keep Windows line ends.
QString ToMemo(const QString& text);
QString FromMemo(const QString& memo);

}  // namespace zant::editor::pages
