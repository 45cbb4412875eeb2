// The photo basket above the canvas. This is its outline only: the members the main
// window already calls. Loading photos, thumbnails and the 50-photo limit come with the
// basket issue; until then AddFile adds nothing.
#pragma once

#include <QStringList>
#include <QWidget>

class QAction;

namespace zant::editor {

class TBasketForm : public QWidget {
  Q_OBJECT
 public:
  explicit TBasketForm(QWidget* parent = nullptr);

  // Adds the picture FileName to the basket and selects it; false when it cannot.
  bool AddFile(const QString& FileName);
  // How many photos the basket holds.
  int ItemCount() const { return int(FItems.size()); }

  // The basket's photos (their files until the basket's item records exist).
  QStringList FItems;
  QAction* actOpenOriginal;  // open photos into the basket
};

extern TBasketForm* BasketForm;

}  // namespace zant::editor
