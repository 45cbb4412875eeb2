// The photo picker the page editor opens for a press on an empty photo window: the
// thumbnails of the main window's photo list; a double click or OK takes one.
#pragma once

#include <QDialog>
#include <QIcon>

class QLabel;
class QListWidget;
class QPushButton;

namespace zant::story {

class TBrowserForm : public QDialog {
  Q_OBJECT
 public:
  explicit TBrowserForm(QWidget* parent = nullptr);
  void AddImage(const QString& fileName, const QIcon& thumbnail);
  // The chosen file; empty when none is selected.
  QString SelectedFile() const;

 private:
  QListWidget* enmFileView;
  QLabel* lblInfo;
  QPushButton* btnOk;
  QPushButton* btnCancel;
};

}  // namespace zant::story
