// The story program's main window: the folder tree and photo thumbnails on the left,
// the page editor in the centre with its zoom, turn, mirror and text tools, the page
// size and the layout and frame lists on the right, and the save, preview and print
// buttons below the page.
#pragma once

#include <QIcon>
#include <QWidget>

#include "uThumbCache.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSlider;
class QToolButton;

namespace zant {
class TFolderTree;
class TThumbnailLoader;
}

namespace zant::story {

class TContentForm;
class TEditorForm;
class TFrameForm;

class TMainForm : public QWidget {
  Q_OBJECT
 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  void SetProgress(int max, int value);
  // Full file names of the photo thumbnails, in view order.
  QStringList GetThumbnailFiles() const;
  QList<QPair<QString, QIcon>> GetThumbnails() const;
  void ShowLayoutOrFrameList(int kind);
  void RefreshPageSize();
  // The transfer command's hand-over step: nothing receives the page in this system.
  void TransferPage() {}
  // Lists the pictures of folder as thumbnails (the folder tree's change).
  void ShowFolder(const QString& folder);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void cbxLayoutSizeChange();
  void tbarResizeChange();
  void actSaveToFileExecute();
  void actSendToWebPrintExecute();
  void actInsertToSelectExecute();
  void actInsertToSeqExecute();
  void actInsertToRandomExecute();
  void ReportInsertFailures(const QStringList& messages);
  bool HavePhotosToInsert();
  void Error(const QString& text);
  void ThumbnailLoaded(int index, const QImage& thumbnail);
  void StopThumbnails();

  TThumbCache FThumbs;
  // Reads the listed photos' thumbnails that the cache does not hold, on a thread of its
  // own; FThumbFiles are the files it was given, in its order, FThumbRows their rows.
  TThumbnailLoader* FThumbLoader;
  QStringList FThumbFiles;
  QList<int> FThumbRows;
  QIcon FNoThumbnail;  // listed until a photo's thumbnail comes, kept when none does
  // A folder's photos have been listed; the start folder's are listed only when none were.
  bool FFolderShown = false;
  bool FStarted = false;

  TEditorForm* EditorForm = nullptr;
  TContentForm* ContentForm = nullptr;
  TFrameForm* FrameForm = nullptr;

  QFrame* pnlLeftBack;
  TFolderTree* ShellTreeView;
  QFrame* pnlLeftMenuBack;
  QPushButton* btnInsertToSelect;
  QPushButton* btnInsertToSeq;
  QPushButton* btnInsertToRandom;
  QListWidget* enmFileView;
  QProgressBar* Gauge;
  QFrame* pnlClientEditBack;
  QFrame* pnlEditMenuBack;
  QFrame* pnlEditMenu;
  QToolButton* Image5;
  QToolButton* Image6;
  QToolButton* Image7;
  QToolButton* Image8;
  QToolButton* imgFont;
  QFrame* pnlEditBottomMenuBack;
  QFrame* pnlEditBottomMenu;
  QFrame* pnlRightBack;
  QFrame* pnlContentBack;
  QLabel* lblSizeInfo;
  QComboBox* cbxLayoutSize;
  QSlider* tbarResize;
  QLabel* lblContentInfo;
  QPushButton* btnLayout;
  QPushButton* btnFrame;
  QLineEdit* edtMakeInfo;

  QAction* actZoomin;
  QAction* actZoomout;
  QAction* actZoomActual;
  QAction* actZoomAuto;
  QAction* actRotateLeft90;
  QAction* actRotateRight90;
  QAction* actImageFlip;
  QAction* actImageFlop;
  QAction* actSaveToFile;
  QAction* actSendToWebPrint;
  QAction* actPreview;
  QAction* actInsertToSelect;
  QAction* actInsertToSeq;
  QAction* actInsertToRandom;
};

}  // namespace zant::story
