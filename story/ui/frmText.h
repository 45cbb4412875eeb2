// The text dialog of the story page: the font, the alignment, the colour (a colour
// picker or one of 44 swatches) and the text of a text area. The page editor fills it,
// runs it and reads it back when it closes with OK.
#pragma once

#include <QColor>
#include <QDialog>
#include <vector>

class QComboBox;
class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace zant::story {

class TTextForm : public QDialog {
  Q_OBJECT
 public:
  explicit TTextForm(QWidget* parent = nullptr);

  // Selects the font of that name; a name the list does not hold leaves no selection
  // and shows as the box's placeholder.
  void SelectFont(const QString& name);
  // Items 0, 1, 2 for left, centre and right; other values change nothing.
  void SetAlignment(int alignment);
  QColor FontColor() const { return FFontColor; }
  void SetFontColor(const QColor& color);

  // The chosen font's name; empty when the list holds no selection.
  QString FontName() const;
  // The alignment item's index, -1 when none is chosen.
  int Alignment() const;
  // The area's text as the memo holds it.
  QString Text() const;
  void SetText(const QString& text);

  // The 44 swatch colours, row by row.
  static const std::vector<QColor>& SwatchColors();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void shpFontColorMouseDown();

  QComboBox* cbxTextFont;
  QComboBox* cbxTextPosition;
  QFrame* shpFontColor;
  QFrame* Panel32;
  std::vector<QFrame*> Swatches;  // Shape124 .. Shape167
  QPlainTextEdit* memoTextDescription;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QColor FFontColor = Qt::black;
};

}  // namespace zant::story
