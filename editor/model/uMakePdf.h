// The multi-page PDF maker behind the output dialog's PDF page: one page per photo, in
// list order, each page as large as its photo (one pixel one point), with the document
// information typed on the page. No widgets.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "uWorkerRun.h"

namespace zant {

struct TPdfJob {
  QString FileName;
  QString Title;    // stored trimmed
  QString Author;
  QString Subject;
};

struct TPdfResult {
  bool Ok = false;
  QString Message;  // the success text, or why no file was written
  QStringList Partial;  // damaged photos whose pages hold what could be read of them
  bool Stopped = false;  // the run was asked to stop; no file was written
};

// The creator and producer text of every PDF the editor makes.
QString PdfCreatorText();

// Writes the PDF of job for photos. A photo that cannot be read fails the whole file: no
// file is written and an old one stays. A photo the loader marks as damaged gets its page
// from what could be read (the rest grey) and is named after the success text. An empty list
// is refused. progress(done, total) runs after every page; stop is checked there, and a
// stopped run writes no file.
[[nodiscard]] TPdfResult MakePdf(const QStringList& photos, const TPdfJob& job,
                   const std::function<void(int done, int total)>& progress = {}, const TStopFlag* stop = nullptr);

}  // namespace zant
