// The output dialog's donation page: a text to read, nothing to edit.
#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace zant::editor::pages {

class TDonationPage : public QWidget {
 public:
  TDonationPage();

 private:
  QPlainTextEdit* memoPaypal;
};

}  // namespace zant::editor::pages
