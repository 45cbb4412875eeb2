// A combo box of content thumbnails (the "_THUMB_*.bmp" cache files the content browser
// writes) that reports the full-size ".png" picture of the chosen item. The editor's
// output dialog embeds it to choose the border laid over a video; the batch editor embeds
// the larger form to choose a background.
#pragma once

#include <QComboBox>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

#include "Bitmap32.h"

namespace zant {

// One item of the picker: the thumbnail file, its name without extension (the item
// text) and the thumbnail picture.
class TextureContainer {
 public:
  QString path;
  QString name;
  TBitmap32 thumbnail;
};

class Tdlg_ComboBoxExForm : public QWidget {
  Q_OBJECT
 public:
  // The two forms of the picker: the editor's (client 119 x 86, items 50 px high) and the
  // batch editor's (client 299 x 145, items 100 px high).
  enum class TSize { Small, Large };

  explicit Tdlg_ComboBoxExForm(QWidget* parent = nullptr, TSize size = TSize::Small);
  ~Tdlg_ComboBoxExForm() override;

  // Lists the thumbnails of folder, in name order. Thumbnails that cannot be read are
  // left out. FileList gets every listed thumbnail's full-size picture that exists. A
  // missing folder leaves the picker empty. Nothing is chosen afterwards.
  void LoadFolder(const QString& folder);
  // Chooses item index (out of range: none) as if the user had picked it, so what the
  // combo shows and SelectedFile always agree.
  void SetItemIndex(int index);
  // The chosen item, -1 for none.
  int GetItemIndex() const;
  // Empties the file list, the items and their thumbnails.
  void ClearItems();
  int ItemCount() const { return int(FItems.size()); }
  const TextureContainer* Item(int index) const;

  // The full-size picture of a thumbnail file: every "_THUMB_" removed, trimmed, with the
  // extension ".png", found without regard to case. Empty when no such file exists.
  static QString PictureForThumbnail(const QString& thumbnailPath);

  // Full path of the full-size picture of the chosen item; empty when none.
  const QString& SelectedFile() const { return FSelectedFile; }
  // The full-size pictures of the listed thumbnails that exist, in listing order.
  const QStringList& FileList() const { return FFileList; }

 signals:
  void SelectedFileChanged(const QString& fileName);

 private:
  void cbxItemChange(int index);

  QString FSelectedFile;
  QStringList FFileList;
  QComboBox* cbxItem;  // named "cbxItem"

  std::vector<std::unique_ptr<TextureContainer>> FItems;  // item i of the combo
};

}  // namespace zant
