// The frame list of the story program's right panel: the frames of the shared frames
// folder with their stored thumbnails; a press puts the frame round the selected photo
// area.
#pragma once

#include <QStringList>
#include <QWidget>

#include "uThumbCache.h"

class QListWidget;
class QListWidgetItem;

namespace zant::story {

class TEditorForm;

class TFrameForm : public QWidget {
  Q_OBJECT
 public:
  TFrameForm(TEditorForm* editor, QWidget* parent = nullptr);

  void FillFrameList();
  // True when the file is a readable frame with a thumbnail, which is then in bitmap.
  // When the frame could not be read (damaged, or no memory for it), *why says so.
  [[nodiscard]] static bool LoadFrameThumbnail(const QString& fileName, TBitmap32& bitmap, QString* why = nullptr);

 private:
  void lstFrameMouseDown(QListWidgetItem* item);

  QStringList FFrameFiles;
  QString FFrameFolder;
  QListWidget* lstFrame;

  TEditorForm* FEditor;
  TThumbCache FThumbs;
};

}  // namespace zant::story
