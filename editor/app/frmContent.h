// The content browser on the decoration tab (frames, borders, icons). It lists nothing
// yet; the main window asks it to relist its borders on every activation.
#pragma once

#include <QWidget>

namespace zant::editor {

class TContentForm : public QWidget {
  Q_OBJECT
 public:
  explicit TContentForm(QWidget* parent = nullptr);

  // Relists the borders (posted by the main window as WM_LOADCONTENT).
  void WMLoadContent();
};

extern TContentForm* ContentForm;

}  // namespace zant::editor
