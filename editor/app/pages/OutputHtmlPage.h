// The output dialog's HTML page: the folder the pages go to, the progress, and the
// preview of each photo and its page while the maker runs. Its value is the folder.
#pragma once

#include <QFont>
#include <QWidget>

class QFrame;
class QImage;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTextBrowser;

namespace zant::editor::pages {

class THtmlPage : public QWidget {
 public:
  THtmlPage();

  // The folder the pages go to, with a trailing "/", as the user chose it.
  QString Folder() const;
  // The font the pages are written in.
  QFont PageFont() const;
  // Shows photo and the page made of it.
  // The size the photo's preview is shown at (the preview stretches what it is given).
  QSize PreviewSize() const;
  void ShowPreview(const QImage& photo, const QString& page);
  void ClearPhoto();
  // The progress line and gauge the maker drives.
  QLabel* Info() const { return lblHtmlInfo; }
  QProgressBar* Gauge() const { return gbarHtmlProgress; }

 private:
  // Empties the out-of-sight page view before the next page is loaded into it.
  void ClearHtmlPreview();

  QLineEdit* edtHtmlSavePath;
  QPushButton* btnHtmlPath;
  QLabel* lblHtmlInfo;
  QProgressBar* gbarHtmlProgress;
  QLabel* imgWebSaveToHtml;
  QTextBrowser* webSaveToHtml;
  QFrame* pnlFont;
};

}  // namespace zant::editor::pages
