// What the batch editor's windows say in their message boxes: the caption every box
// carries and the icon of a run's completion box. Shared by the main and RAW windows.
#pragma once

#include <QString>

#include "Dialogs.h"

namespace zant::batch {

// The program's title, the caption of its window and every message box.
QString BatchTitle();
// The icon of a run's completion box: an error when something failed and nothing was
// written, a warning when some photos failed or some were changed only as far as their
// damaged files decode (damaged), information when none did.
TMsgIcon CompletionIcon(int written, int failed, bool damaged = false);

// A yes/no question about the running job, asked over parent. A run that ends while it is
// still up leaves it asking about nothing: Close answers it No and takes it away, and the
// end of the run is shown instead.
class TRunQuestion {
 public:
  // True on Yes.
  bool Ask(QWidget* parent, const QString& text);
  // The run ended: the question still up over parent goes, answered No.
  void Close(QWidget* parent);

 private:
  QString FText;  // the question while it is up
};

}  // namespace zant::batch
