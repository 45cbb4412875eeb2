// The batch window's rename page: texts added before and after each name, or a text
// replaced in it. Its value is the rename job's part of the options; each edit asks the
// window to show the new names.
#pragma once

#include <QWidget>
#include <functional>

#include "uBatchOptions.h"

class QButtonGroup;
class QFrame;
class QLineEdit;
class QRadioButton;

namespace zant::batch::pages {

class TRenamePage : public QWidget {
 public:
  TRenamePage();

  void Show(const TRenameValue& value);
  TRenameValue Value() const;
  // Only the chosen rule's texts can be edited.
  void UpdatePanels();
  // Called whenever a text of the rule was edited or the other rule was chosen.
  void SetOnRuleEdited(std::function<void()> f) { FOnRuleEdited = std::move(f); }

 private:
  QRadioButton *ckboxAddStr, *ckboxChangeStr;
  QFrame *pnlRenameAddStr, *pnlRenameChangeStr;
  QLineEdit *edtFrontStr, *edtBackStr, *edtChangeSrc, *edtChangeDst;
  QButtonGroup* FRenameModeGroup;
  std::function<void()> FOnRuleEdited;
};

}  // namespace zant::batch::pages
