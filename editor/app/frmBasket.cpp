#include "frmBasket.h"

#include <QAction>

namespace zant::editor {

TBasketForm* BasketForm = nullptr;

TBasketForm::TBasketForm(QWidget* parent) : QWidget(parent) {
  setObjectName("BasketForm");
  actOpenOriginal = new QAction(this);
  actOpenOriginal->setObjectName("actOpenOriginal");
}

bool TBasketForm::AddFile(const QString&) { return false; }

}  // namespace zant::editor
