// The canvas editor embedded in the main window. This is its outline only: the members
// the main window already calls. The canvas, its layers and its commands come with the
// canvas issue; until then there is never a canvas and every call is a no-op.
#pragma once

#include <QWidget>

class QAction;
class QSlider;

namespace zant::editor {

class TEditorForm : public QWidget {
  Q_OBJECT
 public:
  explicit TEditorForm(QWidget* parent = nullptr);
  ~TEditorForm() override;

  // True when the canvas bitmap is not empty.
  bool HasCanvas() const;
  // Stores the shown photo's layers in its basket record, then rebuilds the canvas from
  // the record at index (fileName is that photo's working file).
  void ShowBasketItem(const QString& fileName, int index);
  // Edit modes 0-5 of the canvas mouse.
  void SetEditMode(int mode);
  // Starts or stops the timer that refreshes the basket thumbnail of the shown photo.
  void ToggleThumbnailTimer(bool on);
  // Flattens the canvas with its layers and writes it to fileName in the format of ext.
  bool SaveFlattened(const QString& fileName, const QString& ext);
  // Removes every layer without asking.
  void ClearAllLayers();
  // Adds fileName as a new photo layer on the canvas; false when it cannot be loaded.
  bool AddPhotoLayer(const QString& fileName);
  // Moves the selected layer by (dx, dy) canvas pixels.
  void NudgeSelectedLayer(int dx, int dy);

  QWidget* imgEditorView;  // the canvas view (placeholder until the canvas exists)
  QSlider* tbarViewSize;   // zoom bar, 2..500 per cent
  QAction* actReturnOriginal;
  QAction* actDelAll;
  QAction* actDelSelect;

  int FBasketIndex = -1;  // basket record of the shown photo, -1 when none
};

// The one editor form of the program, from the main window's creation to its end.
extern TEditorForm* EditorForm;

}  // namespace zant::editor
