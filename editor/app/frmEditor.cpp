#include "frmEditor.h"

#include <QAction>
#include <QSlider>
#include <QVBoxLayout>

namespace zant::editor {

TEditorForm* EditorForm = nullptr;

TEditorForm::TEditorForm(QWidget* parent) : QWidget(parent) {
  setObjectName("EditorForm");
  imgEditorView = new QWidget(this);
  imgEditorView->setObjectName("imgEditorView");
  imgEditorView->setAutoFillBackground(true);
  QPalette pal = imgEditorView->palette();
  pal.setColor(QPalette::Window, QColor(0xC5, 0xC5, 0xC5));
  imgEditorView->setPalette(pal);

  tbarViewSize = new QSlider(Qt::Horizontal, this);
  tbarViewSize->setObjectName("tbarViewSize");
  tbarViewSize->setRange(2, 500);
  tbarViewSize->setValue(100);

  actReturnOriginal = new QAction(this);
  actReturnOriginal->setObjectName("actReturnOriginal");
  actDelAll = new QAction(this);
  actDelAll->setObjectName("actDelAll");
  actDelSelect = new QAction(this);
  actDelSelect->setObjectName("actDelSelect");

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(imgEditorView, 1);
  layout->addWidget(tbarViewSize);
}

TEditorForm::~TEditorForm() = default;

bool TEditorForm::HasCanvas() const { return false; }

void TEditorForm::ShowBasketItem(const QString&, int) {}

void TEditorForm::SetEditMode(int) {}

void TEditorForm::ToggleThumbnailTimer(bool) {}

bool TEditorForm::SaveFlattened(const QString&, const QString&) { return false; }

void TEditorForm::ClearAllLayers() {}

bool TEditorForm::AddPhotoLayer(const QString&) { return false; }

void TEditorForm::NudgeSelectedLayer(int, int) {}

}  // namespace zant::editor
