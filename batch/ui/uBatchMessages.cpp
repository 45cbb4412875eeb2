/*
 * Picks the completion icon from a run's counts and asks run questions that can be withdrawn. Ask
 * remembers the question's text while its modal box is up, and Close finds that box by its text
 * and clicks No.
 */
#include "uBatchMessages.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace zant::batch {

TMsgIcon CompletionIcon(int written, int failed, bool damaged) {
  // For example 5 written, 0 failed and damaged gives Warning; 0 written and 2 failed gives Error.
  if (failed == 0) return damaged ? TMsgIcon::Warning : TMsgIcon::Information;
  return written == 0 ? TMsgIcon::Error : TMsgIcon::Warning;
}

bool TRunQuestion::Ask(QWidget* parent, const QString& text) {
  FText = text;
  const int answer = Dialogs().MessageBox(parent, text, BatchTitle(), TMsgButtons::YesNo, TMsgIcon::Question);
  FText.clear();
  // Any answer other than No counts as Yes.
  return answer != idNo;
}

void TRunQuestion::Close(QWidget* parent) {
  if (FText.isEmpty() || !parent) return;
  for (QMessageBox* box : parent->findChildren<QMessageBox*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!box->isVisible() || box->text() != FText) continue;
    if (QAbstractButton* no = box->button(QMessageBox::No)) no->click();
  }
}

QString BatchTitle() { return QStringLiteral("일괄 편집기 (Zant Batch Editor) - version 1.0.0.10"); }

}  // namespace zant::batch
