// The folder tree beside a program's thumbnails: every folder of the machine, folders
// only, with the one the program starts in opened and in view. Folders come and go as the
// file system changes, so the folder is brought into view again as its neighbours arrive,
// until the user works in the tree.
#pragma once

#include <QString>
#include <QTreeView>

class QTimer;

namespace zant {

class TFolderModel;

class TFolderTree : public QTreeView {
  Q_OBJECT
 public:
  explicit TFolderTree(QWidget* parent = nullptr);

  // Makes folder the current one and brings it into view; FolderChanged follows (also
  // when it was current already, so the caller's list is filled again), with an empty
  // path when the folder does not exist.
  void SelectFolder(const QString& folder);
  // Brings folder into view, its parents opened, without making it current: nothing is
  // read from it until the user picks it.
  void RevealFolder(const QString& folder);
  // The current folder's path; empty when none is current.
  QString CurrentFolder() const;

  // Scrolls up or down as the tree view does, never sideways: where the names stand
  // sideways is the user's (the program keeps them at the left edge).
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

 signals:
  void FolderChanged(const QString& folder);

 protected:
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void KeepInView();

  TFolderModel* FModel;
  QTimer* FRevealTimer;
  // The folder kept in view while folders arrive around it, until the user works in the
  // tree.
  QString FWanted;
};

}  // namespace zant
