// The editor's tool row over the canvas: the layer commands on the left and the
// transparency and zoom controls at the right end. On a narrow screen the right group
// moves below the left one instead of pushing the window wider than the screen.
#pragma once

#include <QLayout>
#include <QList>

namespace zant::editor {

// Two items: the first at the left, the second at the right end of the same line while
// both fit, else on a line of its own below, still at the right.
class TWrapRow : public QLayout {
 public:
  explicit TWrapRow(QWidget* parent);
  ~TWrapRow() override;

  void addItem(QLayoutItem* item) override;  // the left item first, then the right one
  int count() const override { return int(FItems.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;

  QSize sizeHint() const override;     // one line
  QSize minimumSize() const override;  // as narrow as the wider item
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  void setGeometry(const QRect& rect) override;

  // True while both items share one line at width (the layout's own width, margins in).
  bool OneLine(int width) const;

 private:
  QList<QLayoutItem*> FItems;
};

}  // namespace zant::editor
