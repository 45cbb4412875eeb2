#include "FolderTree.h"

#include "FolderModel.h"

#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>

namespace zant {

TFolderTree::TFolderTree(QWidget* parent)
    : QTreeView(parent), FModel(new TFolderModel(this)), FRevealTimer(new QTimer(this)) {
  setModel(FModel);
  setHeaderHidden(true);
  // The names column is as wide as the names shown, however deep they sit, so a narrow
  // tree can scroll sideways to a deep folder rather than cut its name off.
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (current.isValid()) emit FolderChanged(FModel->FolderPath(current));
  });
  // Folders arrive as they are read and made, each time moving the rows below them: the
  // wanted folder is scrolled to again once the model has settled a little.
  FRevealTimer->setSingleShot(true);
  FRevealTimer->setInterval(0);
  connect(FRevealTimer, &QTimer::timeout, this, &TFolderTree::KeepInView);
  auto later = [this] {
    if (!FWanted.isEmpty()) FRevealTimer->start();
  };
  connect(FModel, &QAbstractItemModel::rowsInserted, this, later);
  connect(FModel, &QAbstractItemModel::layoutChanged, this, later);
}

void TFolderTree::SelectFolder(const QString& folder) {
  const QString path = QDir(folder).absolutePath();
  const QModelIndex index = FModel->FolderIndex(path);
  if (!index.isValid()) {
    emit FolderChanged(QString());
    return;
  }
  if (index == currentIndex())
    emit FolderChanged(path);
  else
    setCurrentIndex(index);
  RevealFolder(path);
}

void TFolderTree::RevealFolder(const QString& folder) {
  FWanted = QDir(folder).absolutePath();
  KeepInView();
}

QString TFolderTree::CurrentFolder() const {
  const QModelIndex index = currentIndex();
  return index.isValid() ? FModel->FolderPath(index) : QString();
}

void TFolderTree::KeepInView() {
  if (FWanted.isEmpty()) return;
  const QModelIndex index = FModel->FolderIndex(FWanted);
  if (!index.isValid()) return;
  // The model has read the parents to find the folder; opening them shows what it read.
  for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent()) expand(parent);
  scrollTo(index, QAbstractItemView::PositionAtCenter);
  // The names start at the left edge, the top ones in view: a deep folder's own name may
  // run off to the right, where the user can scroll to it.
  horizontalScrollBar()->setValue(0);
}

// Every scroll to a folder comes here: the program's own, the view's after a click (a
// moment later, once no double click came) and the keys'. Only up and down: the view
// itself would also scroll sideways to a deep folder, hiding the names above it.
void TFolderTree::scrollTo(const QModelIndex& index, ScrollHint hint) {
  QScrollBar* bar = horizontalScrollBar();
  const int sideways = bar->value();
  QTreeView::scrollTo(index, hint);
  bar->setValue(sideways);
}

void TFolderTree::showEvent(QShowEvent* event) {
  QTreeView::showEvent(event);
  if (!FWanted.isEmpty()) FRevealTimer->start();
}

// Once the user works in the tree, where it stands is theirs: nothing scrolls it back.
void TFolderTree::mousePressEvent(QMouseEvent* event) {
  FWanted.clear();
  QTreeView::mousePressEvent(event);
}

void TFolderTree::keyPressEvent(QKeyEvent* event) {
  FWanted.clear();
  QTreeView::keyPressEvent(event);
}

void TFolderTree::wheelEvent(QWheelEvent* event) {
  FWanted.clear();
  QTreeView::wheelEvent(event);
}

}  // namespace zant
