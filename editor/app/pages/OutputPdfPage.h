// The output dialog's PDF page: the file's name and its title, author and subject. Its
// value is the PDF maker's job.
#pragma once

#include <QWidget>

#include "uMakePdf.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zant::editor::pages {

class TPdfPage : public QWidget {
 public:
  TPdfPage();

  TPdfJob Value() const;
  // The progress line and gauge the maker drives.
  QLabel* Info() const { return lblPdfInfo; }
  QProgressBar* Gauge() const { return gbarPdfProgress; }

 private:
  QLineEdit* edtPdfSaveName;
  QPushButton* btnPDFPath;
  QLabel* lblPdfInfo;
  QProgressBar* gbarPdfProgress;
  QLineEdit* edtPdfTitle;
  QLineEdit* edtPdfAuthor;
  QLineEdit* edtPdfSubject;
};

}  // namespace zant::editor::pages
