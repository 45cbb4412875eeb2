// The batch editor's main window: the job buttons over one page per job (pages/), the
// list of photos with their destination names, the save options, and the start of each
// job on the worker thread. A thin shell over TBatchFileList and the options' values: the
// pages show their part of the options and give back the edited one, the core makes the
// job of them and checks it, and the worker runs it while the window shows progress;
// options live in the settings file between runs.
#pragma once

#include <QPointer>
#include <QWidget>

#include "Dialogs.h"
#include "ThreadHandOver.h"
#include "uBatchFileList.h"
#include "uBatchMessages.h"
#include "uBatchOptions.h"
#include "uModifyThread.h"

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

namespace zant::batch::pages {
class TFormatPage;
class TResizePage;
class TRotatePage;
class TRenamePage;
class TSignaturePage;
class TLogoPage;
class TBorderPage;
class TFilterPage;
}  // namespace zant::batch::pages

namespace zant::batch {

class TBatchForm : public QWidget {
  Q_OBJECT
 public:
  explicit TBatchForm(QWidget* parent = nullptr);
  ~TBatchForm() override;

  // ---- operations other windows and the tests use
  void AddFiles(const QStringList& paths);
  void RefreshList();
  void BuildDestNames(TSavePlace Place);
  // The job the pages describe, checked as the start button checks it (the sub-folder
  // made, the names built, the user asked before sources are deleted), without starting.
  bool ValidateJob();
  void ShowJobPage(TBatchJobKind Job);
  void ShowProgress(int Min, int Max, const QString& Name, int Index);
  void LoadSettings();
  void SaveSettings();
  const TBatchFileList& FileList() const { return FFileList; }
  bool Running() const { return !FThread.isNull(); }

 public slots:
  void btnMenu_0Click();
  void btnOpenFilesClick();
  void btnOpenFolderClick();
  void btnDeleteFilesClick();
  void btnDeleteAllFilesClick();
  void btnSavePath_TargetClick();
  void ckboxSaveAddStringClick();
  void btnStartWorkClick();
  void btnCancelWorkClick();
  void btnCloseClick();
  void btnRAWClick();
  void edtMakeInfoClick();
  // The format page's format was chosen: the depths and the names follow it.
  void cbxFormat_FormatChange();
  // The resize page's width (Tag 1) or height (Tag 2) was typed.
  void ckboxSizePixelWidthKeyUp(int Tag);
  // The rename page's rule was edited: the list shows the new names.
  void edtFrontEndStrKeyUp();

  // What the worker reports.
  void WMWorkProgress(int index, const QString& name);
  void WMWorkDone(bool deleted, const QString& text, int written, int failed, bool damaged);
  void WMWorkCancel(bool deleted);
  void WMItemRenamed(const QString& folder, const QString& oldName, const QString& newName);
  void WorkerFinished();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // ---- controls (named as their objects; tests find them by name)
  QPushButton* btnMenu[8];
  QTabWidget* pctrlBatch;
  QFrame* pnlHide;
  QTreeWidget* lvFileList;
  QGroupBox* pnlFileCount;
  QPushButton *btnOpenFiles, *btnOpenFolder, *btnDeleteFiles, *btnDeleteAllFiles;
  QRadioButton *ckboxSavePath_Same, *ckboxSavePath_Sub, *ckboxSavePath_Target;
  QLineEdit *edtSavePath_Sub, *edtSavePath_Target;
  QPushButton* btnSavePath_Target;
  QCheckBox* ckboxSaveAddString;
  QLineEdit* edtSaveAddString;
  QCheckBox* ckboxSavedDelete;
  QComboBox* cbxQuestionDuplicate;
  QSlider* sbarQuality;
  QSpinBox* sedtQuality;
  QPushButton *btnStartWork, *btnCancelWork, *btnClose, *btnRAW;
  QProgressBar* gbarProgress;
  QLineEdit* edtMakeInfo;
  QButtonGroup* FSavePlaceGroup;

  // ---- the job pages, in the order of the job buttons
  pages::TFormatPage* FFormatPage;
  pages::TResizePage* FResizePage;
  pages::TRotatePage* FRotatePage;
  pages::TRenamePage* FRenamePage;
  pages::TSignaturePage* FSignaturePage;
  pages::TLogoPage* FLogoPage;
  pages::TBorderPage* FBorderPage;
  pages::TFilterPage* FFilterPage;

  TBatchJobKind FJob = TBatchJobKind::Format;  // the job of the page shown

  void BuildControls();
  void BuildJobButtons(QBoxLayout* column);
  void BuildPages();
  void BuildFileList(QBoxLayout* row);
  void BuildSaveOptions(QBoxLayout* row);
  void BuildCommands(QBoxLayout* column);
  void SetSavePlace(TSavePlace Place, bool Rebuild);
  TSavePlace SavePlace() const;
  TSaveValue SaveValue() const;
  void ShowSaveValue(const TSaveValue& save);
  // Every page's value and the save options.
  TBatchOptions Options() const;
  void ShowOptions(const TBatchOptions& o);
  // The format's extension on the format page, empty on the others.
  QString DestFormatExt() const;
  void ReadSingleFileSize();
  // The photos that may serve as the logo page's sample, best first.
  QStringList LogoSamples() const;
  // Shows why a job was refused and asks before sources are deleted; false stops it.
  bool CheckPages(TBatchJob& job);
  QWidget* FieldWidget(TJobField field) const;
  void StartWorker(const TBatchJob& job);
  void SetIdle();
  void Info(const QString& text);
  bool AskYesNo(const QString& text);

  TBatchFileList FFileList;
  QPointer<TModifyThread> FThread;  // a child of the window until its thread has finished
  TThreadHandOver FReports{this};   // the worker's reports, run on the window's thread
  bool FClosing = false;            // the user chose to close; the window waits for the worker
  bool FReporting = false;          // the end of a run is being shown
  bool FRenamed = false;            // the run renamed a file: the names are made again at its end
  void ReportRunEnd(bool deleted, const QString& text, TMsgIcon icon);
  // Closes the window that waits to close once the worker has finished and its report
  // was seen.
  void CloseWhenStopped();
  TRunQuestion FRunQuestion;  // the cancel or close question while a job runs
};

}  // namespace zant::batch
