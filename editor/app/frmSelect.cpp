#include "frmSelect.h"

namespace zant::editor {

TSelectForm* SelectForm = nullptr;

TSelectForm::TSelectForm(QWidget* parent) : QWidget(parent) { setObjectName("SelectForm"); }

}  // namespace zant::editor
