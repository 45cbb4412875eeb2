/*
 * Holds two rename rules, texts added before and after the name or a text replaced by another, and
 * enables only the chosen rule's panel. User typing and user switches of rule call the callback
 * set with SetOnRuleEdited. Show fills the widgets without calling it, since setText and
 * setChecked send neither textEdited nor idClicked.
 */
#include "BatchRenamePage.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "BatchPageParts.h"
#include "WidgetNames.h"

namespace zant::batch::pages {

TRenamePage::TRenamePage() {
  setObjectName(QStringLiteral("tshtRename"));
  auto* l = new QGridLayout(this);
  ckboxAddStr = Named(new QRadioButton(QStringLiteral("앞/뒤 문자추가"), this), "ckboxAddStr");
  ckboxChangeStr = Named(new QRadioButton(QStringLiteral("바꾸기/지우기"), this), "ckboxChangeStr");
  FRenameModeGroup = new QButtonGroup(this);
  // The ids are the TRenameMode values, which Show passes to CheckIndex.
  FRenameModeGroup->addButton(ckboxAddStr, int(TRenameMode::AddText));
  FRenameModeGroup->addButton(ckboxChangeStr, int(TRenameMode::Replace));
  ckboxAddStr->setChecked(true);
  pnlRenameAddStr = Panel(this, "pnlRenameAddStr");
  auto* a = new QHBoxLayout(pnlRenameAddStr);
  edtFrontStr = Named(new QLineEdit(pnlRenameAddStr), "edtFrontStr");
  edtFrontStr->setToolTip(QStringLiteral("파일명 앞에 새로운 문자 추가"));
  edtBackStr = Named(new QLineEdit(pnlRenameAddStr), "edtBackStr");
  edtBackStr->setToolTip(QStringLiteral("파일명 뒤에 새로운 문자 추가"));
  a->addWidget(edtFrontStr);
  a->addWidget(new QLabel(QStringLiteral("+ 파일이름 +"), pnlRenameAddStr));
  a->addWidget(edtBackStr);
  pnlRenameChangeStr = Panel(this, "pnlRenameChangeStr");
  auto* c = new QHBoxLayout(pnlRenameChangeStr);
  edtChangeSrc = Named(new QLineEdit(pnlRenameChangeStr), "edtChangeSrc");
  edtChangeSrc->setToolTip(QStringLiteral("파일명 중 바꿀 대상의 문자열 입력"));
  edtChangeDst = Named(new QLineEdit(pnlRenameChangeStr), "edtChangeDst");
  edtChangeDst->setToolTip(QStringLiteral("공백이 들어가면 대상 문자열 제거"));
  c->addWidget(edtChangeSrc);
  c->addWidget(new QLabel(QStringLiteral("->"), pnlRenameChangeStr));
  c->addWidget(edtChangeDst);
  l->addWidget(ckboxAddStr, 0, 0);
  l->addWidget(pnlRenameAddStr, 0, 1);
  l->addWidget(ckboxChangeStr, 1, 0);
  l->addWidget(pnlRenameChangeStr, 1, 1);
  l->setRowStretch(2, 1);
  // idClicked comes only from user clicks, so the panels are also refreshed at the end of Show.
  connect(FRenameModeGroup, &QButtonGroup::idClicked, this, [this] {
    UpdatePanels();
    if (FOnRuleEdited) FOnRuleEdited();  // the other rule is the rule now
  });
  for (QLineEdit* e : {edtFrontStr, edtBackStr, edtChangeSrc, edtChangeDst})
    connect(e, &QLineEdit::textEdited, this, [this] {
      if (FOnRuleEdited) FOnRuleEdited();
    });
}

void TRenamePage::Show(const TRenameValue& value) {
  CheckIndex(FRenameModeGroup, int(value.Mode));
  edtFrontStr->setText(value.Front);
  edtBackStr->setText(value.Back);
  edtChangeSrc->setText(value.Find);
  edtChangeDst->setText(value.Replace);
  UpdatePanels();
}

TRenameValue TRenamePage::Value() const {
  // The fields are taken in the order mode, front, back, find, replace; the texts of the rule not
  // chosen are read too.
  return TRenameValue{ckboxAddStr->isChecked() ? TRenameMode::AddText : TRenameMode::Replace, edtFrontStr->text(),
                      edtBackStr->text(), edtChangeSrc->text(), edtChangeDst->text()};
}

void TRenamePage::UpdatePanels() {
  // Each panel follows its own radio; with the group exclusive, one panel is enabled.
  pnlRenameAddStr->setEnabled(ckboxAddStr->isChecked());
  pnlRenameChangeStr->setEnabled(ckboxChangeStr->isChecked());
}

}  // namespace zant::batch::pages
