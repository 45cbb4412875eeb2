// The HTML character-art maker behind the output dialog's HTML page: one page per photo,
// named after the photo, in the chosen folder. No widgets: the dialog shows each photo
// and page through the callback.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "Bitmap32.h"
#include "ImageAscii.h"
#include "uWorkerRun.h"

namespace zant {

struct THtmlResult {
  bool Ok = false;      // at least one page was written and none failed to be written
  QString Message;      // the box to show
  QStringList Pages;    // the files written, in order
  QStringList Skipped;  // photos that gave no picture at all
  QStringList Partial;  // damaged photos whose page shows what could be read of them
  bool Stopped = false;  // the run was asked to stop; the folder was left as it was
};

// The page file for photo in folder: the photo's name with its last extension replaced by
// ".html"; a name already in use gets "_2", "_3" ... before the extension.
QString HtmlPageName(const QString& folder, const QString& photo, const QStringList& used);

// Writes one page per readable photo (grey: grey levels, else colours; characters "01",
// at most 120 columns) into folder, replacing older pages of that name. A photo that gives
// no picture makes no page and is named in the message with the reason of its kind; a
// damaged one makes its page from what could be read and is named after the success text. onPage(photo,
// text) runs for every page made, before it is written (the dialog previews it there).
// metrics, when given, are the font's (measured where fonts may be used); else the
// font is measured here. The pages are made in a hidden folder inside folder and moved
// to their names once all are made, so a run stopped through stop (checked after each
// photo) leaves the folder as it was.
[[nodiscard]] THtmlResult MakeHtmlFiles(const QStringList& photos, const QString& folder, bool grey, const TAsciiFont& font,
                          const std::function<void(const TBitmap32& photo, const QString& text)>& onPage = {},
                          const TAsciiMetrics* metrics = nullptr, const TStopFlag* stop = nullptr);

}  // namespace zant
