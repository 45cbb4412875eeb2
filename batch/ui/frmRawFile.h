// The RAW window of the batch editor: a list of camera RAW files converted to JPEG
// (quality 100, optionally at half size) into one folder by a TRawFileThread.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include "Dialogs.h"
#include "ThreadHandOver.h"
#include "uBatchMessages.h"
#include "uModifyRaw.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace zant::batch {

class TRawFileForm : public QDialog {
  Q_OBJECT
 public:
  explicit TRawFileForm(QWidget* parent = nullptr);
  ~TRawFileForm() override;

  void AddFiles(const QStringList& paths);
  void RefreshList();
  bool Running() const { return !FThread.isNull(); }
  // Starts a run into Folder; false (nothing started) for an empty list or a folder
  // that does not exist, and when the system gives no thread for the run (the user is
  // told). The decoder may be replaced (tests).
  [[nodiscard]] bool StartInto(const QString& Folder,
                 std::function<bool(const QString&, TBitmap32&, QString&)> decoder = nullptr);

  // The files of the list, in list order.
  const QStringList& FileList() const { return FFileList; }

 public slots:
  void btnOpenFilesClick();
  void btnOpenFolderClick();
  void btnDeleteFilesClick();
  void btnDeleteAllFilesClick();
  void btnStartWorkClick();
  void btnCloseClick();
  void WMWorkProgress(int index, const QString& path);
  void WMWorkDone(const QString& text, int written, int failed);
  void WMWorkCancel();
  void WorkerFinished();

 protected:
  void reject() override;

 private:
  void Finish(const QString& text, TMsgIcon icon = TMsgIcon::Information);

  QGroupBox* pnlFileCount;
  QTreeWidget* lvFileList;
  QPushButton *btnOpenFiles, *btnOpenFolder, *btnDeleteFiles, *btnDeleteAllFiles;
  QCheckBox *ckboxHalfResize, *ckboxSkipDuplicateFile;
  QPushButton *btnStartWork, *btnClose;
  QProgressBar* gbarProgress;
  QLabel* spSkinLabel1;
  QStringList FFileList;
  QPointer<TRawFileThread> FThread;  // until the worker's thread has finished
  TThreadHandOver FReports{this};    // the worker's reports, run on the window's thread
  bool FClosing = false;             // the user chose to close; the window waits for the worker
  bool FReporting = false;           // the end of a run is being shown
  TRunQuestion FRunQuestion;         // the close question while a job runs
  // Closes the window that waits to close once the worker has finished and its report
  // was seen.
  void CloseWhenStopped();
};

}  // namespace zant::batch
