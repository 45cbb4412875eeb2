#include "frmContent.h"

namespace zant::editor {

TContentForm* ContentForm = nullptr;

TContentForm::TContentForm(QWidget* parent) : QWidget(parent) { setObjectName("ContentForm"); }

void TContentForm::WMLoadContent() {}

}  // namespace zant::editor
