// The selection view that shares the editor panel with the canvas (area selection and
// red-eye removal). An empty, hidden form until the selection issue fills it.
#pragma once

#include <QWidget>

namespace zant::editor {

class TSelectForm : public QWidget {
  Q_OBJECT
 public:
  explicit TSelectForm(QWidget* parent = nullptr);
};

extern TSelectForm* SelectForm;

}  // namespace zant::editor
