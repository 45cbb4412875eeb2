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
  // read; a file that cannot be read is left out, never stopping the window. One that
  // found no memory is listed by its file name, its tooltip saying why it has no picture.
  // The chosen file is cleared.
  void FillFrameList(const QString& Folder);
  int GetItemIndex() const;
  // Chooses item Index (out of range: none) as if the user had picked it, so what the
  // picker shows is always the frame the background job uses.
  void SetItemIndex(int Index);

  // The frame file of the chosen item; empty when none.
  const QString& SelectedFile() const { return FSelectedFile; }
  // Every listed frame file, in list order.
  const QStringList& FileList() const { return FFileList; }

 private slots:
  void cbxItemChange(int index);

 private:
  QComboBox* cbxItem;
  QString FSelectedFile;
  QStringList FFileList;
  bool FSilent = false;  // while the list is filled: the combo's changes choose nothing
};

// Title and stored thumbnail of a frame file; false when it cannot be read. When the
// reading found no memory, *ShortOfMemory (when given) says so in words for the user.
[[nodiscard]] bool ReadFrameInfo(const QString& FileName, QString& Title, class QImage& Thumbnail,
                                 QString* ShortOfMemory = nullptr);

}  // namespace zant::batch
