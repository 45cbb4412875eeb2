// The background page's frame picker: a drop-down of the frame files of the shared frame
// folder, each shown with the thumbnail stored in the file. It tells the background job
// which frame file was chosen.
#pragma once

#include <QStringList>
#include <QWidget>

class QComboBox;

namespace zant::batch {

class TZtframeForm : public QWidget {
  Q_OBJECT
 public:
  explicit TZtframeForm(QWidget* parent = nullptr);

  // Lists every ".ztframe" of Folder (letter case ignored, sorted by name) that can be
  // read; a file that cannot be read is left out, never stopping the window. The chosen
  // file is cleared.
  void FillFrameList(const QString& Folder);
  int GetItemIndex() const;
  // Selects an item without making it the chosen file.
  void SetItemIndex(int Index);

  QComboBox* cbxItem;
  QString FSelectedFile;  // the frame file of the chosen item; empty when none
  QStringList FFileList;  // every listed frame file, in list order

 private slots:
  void cbxItemChange(int index);

 private:
  bool FSilent = false;
};

// Title and stored thumbnail of a frame file; false when it cannot be read.
bool ReadFrameInfo(const QString& FileName, QString& Title, class QImage& Thumbnail);

}  // namespace zant::batch
