/*
 * Builds the PDF page from top to bottom. First comes the target box with the name edit and its
 * button, then the progress box that the maker drives through Info and Gauge, then a box of title,
 * author and subject edits. Value copies the four edits' text into a TPdfJob without checking it.
 */
#include "OutputPdfPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "OutputPageParts.h"

namespace zant::editor::pages {

TPdfPage::TPdfPage() {
  setObjectName(QStringLiteral("tshtMultiPDF"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      TargetBox(this, "PDF저장위치/이름", "edtPdfSaveName", "btnPDFPath", "PDF 이름", edtPdfSaveName, btnPDFPath));
  // The dialog asks for a .pdf name. AskSaveName adds the pdf extension to a bare name, and a
  // cancelled dialog leaves the edit as it was.
  connect(btnPDFPath, &QPushButton::clicked, this, [this] {
    AskSaveName(this, edtPdfSaveName, QStringLiteral("PDF 저장파일 이름"), QStringLiteral("PDF (*.pdf)"),
                QStringLiteral("pdf"));
  });
  layout->addWidget(InfoBox(this, "PDF 저장 정보", "lblPdfInfo", "gbarPdfProgress", lblPdfInfo, gbarPdfProgress));
  auto* fields = new QGroupBox(QStringLiteral("PDF정보"), this);
  auto* grid = new QGridLayout(fields);
  edtPdfTitle = Edit(fields, "edtPdfTitle");
  edtPdfAuthor = Edit(fields, "edtPdfAuthor");
  edtPdfSubject = Edit(fields, "edtPdfSubject");
  int row = 0;
  for (auto [label, edit] : {std::pair{"제   목 : ", edtPdfTitle}, std::pair{"만든이 : ", edtPdfAuthor},
                             std::pair{"주   제 : ", edtPdfSubject}}) {
    // Each metadata field takes at most 50 characters. Its label goes in column 0 and its edit in
    // column 1 of the same row.
    edit->setMaxLength(50);
    grid->addWidget(Label(fields, label), row, 0);
    grid->addWidget(edit, row++, 1);
  }
  layout->addWidget(fields);
  layout->addStretch(1);
}

TPdfJob TPdfPage::Value() const {
  TPdfJob job;
  job.FileName = edtPdfSaveName->text();
  job.Title = edtPdfTitle->text();
  job.Author = edtPdfAuthor->text();
  job.Subject = edtPdfSubject->text();
  return job;
}

}  // namespace zant::editor::pages
