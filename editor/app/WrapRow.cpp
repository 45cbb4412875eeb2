/*
 * Lays out two items: the first at the left, the second at the right end of the same line when the
 * hinted widths, margins and one spacing fit, otherwise on a line of its own below. The size hint,
 * the height for a width and the geometry all decide through OneLine, so the height reported
 * matches the placement. The layout owns its items and deletes them when it is destroyed.
 */
#include "WrapRow.h"

#include <QWidget>
#include <algorithm>

namespace zant::editor {

namespace {

// Gives the tallest item's height, by size hint or by minimum size; 0 when there are no items.
int LineHeight(const QList<QLayoutItem*>& items, bool hint) {
  int height = 0;
  for (const QLayoutItem* item : items) height = std::max(height, hint ? item->sizeHint().height() : item->minimumSize().height());
  return height;
}

}  // namespace

TWrapRow::TWrapRow(QWidget* parent) : QLayout(parent) {}

TWrapRow::~TWrapRow() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void TWrapRow::addItem(QLayoutItem* item) { FItems.append(item); }

QLayoutItem* TWrapRow::itemAt(int index) const {
  return index >= 0 && index < FItems.size() ? FItems[index] : nullptr;
}

QLayoutItem* TWrapRow::takeAt(int index) {
  return index >= 0 && index < FItems.size() ? FItems.takeAt(index) : nullptr;
}

QSize TWrapRow::sizeHint() const {
  const QMargins m = contentsMargins();
  int width = 0;
  for (const QLayoutItem* item : FItems) width += item->sizeHint().width();
  // A single spacing is added however many items there are, the gap between the two items.
  if (FItems.size() > 1) width += spacing();
  return QSize(width + m.left() + m.right(), LineHeight(FItems, true) + m.top() + m.bottom());
}

QSize TWrapRow::minimumSize() const {
  const QMargins m = contentsMargins();
  int width = 0;
  for (const QLayoutItem* item : FItems) width = std::max(width, item->minimumSize().width());
  return QSize(width + m.left() + m.right(), LineHeight(FItems, false) + m.top() + m.bottom());
}

bool TWrapRow::OneLine(int width) const {
  const QMargins m = contentsMargins();
  int needed = m.left() + m.right();
  for (const QLayoutItem* item : FItems) needed += item->sizeHint().width();
  if (FItems.size() > 1) needed += spacing();
  // Fewer than two items always count as one line. For example, margins 4+4, hints 300 and 200 and
  // spacing 6 need 514, so a width of 514 fits and 513 wraps.
  return FItems.size() < 2 || needed <= width;
}

int TWrapRow::heightForWidth(int width) const {
  const QMargins m = contentsMargins();
  if (OneLine(width)) return LineHeight(FItems, true) + m.top() + m.bottom();
  // When wrapped, the items are stacked at their hinted heights, with one spacing between lines.
  int height = m.top() + m.bottom() + spacing() * (int(FItems.size()) - 1);
  for (const QLayoutItem* item : FItems) height += item->sizeHint().height();
  return height;
}

void TWrapRow::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const QRect inner = rect.marginsRemoved(contentsMargins());
  if (FItems.isEmpty()) return;
  QLayoutItem* left = FItems[0];
  QLayoutItem* right = FItems.size() > 1 ? FItems[1] : nullptr;
  // Takes the outer width, since OneLine adds the margins itself.
  const bool one = OneLine(rect.width());
  const int lineHeight = one ? LineHeight(FItems, true) : left->sizeHint().height();
  // Each item gets its hint, or what is left of the line when that is less.
  const int leftWidth = std::min(left->sizeHint().width(), inner.width());
  left->setGeometry(QRect(inner.left(), inner.top(), leftWidth, lineHeight));
  if (!right) return;
  const int rightWidth = std::min(right->sizeHint().width(), inner.width());
  // When wrapped, the right item starts one spacing below the left item's line.
  const int top = one ? inner.top() : inner.top() + lineHeight + spacing();
  const int height = one ? lineHeight : right->sizeHint().height();
  // inner.right() is the last pixel inside, hence the + 1 that puts the item flush with the right
  // edge.
  right->setGeometry(QRect(inner.right() + 1 - rightWidth, top, rightWidth, height));
}

}  // namespace zant::editor
