// The layout list of the story program's right panel: every layout template of the
// shared story folder with its thumbnail; a press loads the layout into the page editor,
// asking first when photos on the page would be lost.
#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <utility>

#include "uThumbCache.h"

class QListWidget;
class QListWidgetItem;

namespace zant::story {

class TEditorForm;

class TContentForm : public QWidget {
  Q_OBJECT
 public:
  TContentForm(TEditorForm* editor, QWidget* parent = nullptr);

  // Refills the list from the layout folder.
  void FillLayoutList();
  [[nodiscard]] static bool LoadLayoutThumbnail(const QString& fileName, TBitmap32& bitmap);
  // Called with the number of layouts after every fill (the main window's count label).
  void SetOnCount(std::function<void(int)> onCount) { FOnCount = std::move(onCount); }

 private:
  void lstLayoutMouseDown(QListWidgetItem* item);

  QStringList FLayoutFiles;
  QString FLayoutFolder;
  QListWidget* lstLayout;
  std::function<void(int)> FOnCount;

  TEditorForm* FEditor;
  TThumbCache FThumbs;
};

}  // namespace zant::story
