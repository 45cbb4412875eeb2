// The selection view that shares the editor panel with the canvas (area selection and
// red-eye removal). It has no controls yet: the canvas editor hands it the panel while
// one of the selection modes (1-4) runs.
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
