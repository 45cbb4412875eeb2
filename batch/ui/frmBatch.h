// The batch editor's main window: the list of photos with their destination names, the
// eight job pages, the save options, and the start of each job on the worker thread. A
// thin view over TBatchFileList: the pages give a job value, the core checks it and the
// worker runs it while the window shows progress; options live in the settings file
// between runs.
#pragma once

#include <QPointer>
#include <QWidget>

#include "Dialogs.h"
#include "uBatchMessages.h"
#include "uBatchFileList.h"
#include "uBatchSettings.h"
#include "uModifyThread.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

namespace zant {
class Tdlg_ComboBoxExForm;
}

namespace zant::batch {

class TZtframeForm;
class TLogoPreviewForm;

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
  void ShowJobPage(int Job);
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
  void cbxFormat_FormatChange();
  void ckboxSizeRatioClick();
  void ckboxRotateNormalClick();
  void ckboxAddStrClick();
  void edtFrontEndStrKeyUp();
  void rboxSignatureOption1Click(bool byUser);
  void ckboxTextureBorderClick(bool atStart);
  void btnLogoSelect0Click();
  void ckboxSizePixelWidthKeyUp(int Tag);
  void btnReposLogoClick();
  void WMLogoPosition();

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
  // format
  QComboBox *cbxFormat_Format, *cbxFormat_Bit;
  // resize
  QRadioButton *ckboxSizeRatio, *ckboxSizePixel, *ckboxSizeSpec;
  QFrame *pnlSizeRatioBack, *pnlSizePixelBack, *pnlSizeSpecBack;
  QSpinBox* edtSizeRatioValue;
  QLineEdit *ckboxSizePixelWidth, *ckboxSizePixelHeight, *ckboxSizeSpecValue;
  QCheckBox* ckboxSizePixelCheck;
  QComboBox* ckboxSizeSpecOption;
  QRadioButton *ckboxHighQuality, *ckboxMiddleQuality;
  // rotate
  QRadioButton *ckboxRotateNormal, *ckboxRotateSpec;
  QFrame *pnlRotate0, *pnlRotate1;
  QRadioButton* ckboxRotateOption[5];
  QRadioButton *ckboxRotateSpecOption0, *ckboxRotateSpecOption1;
  QComboBox* ckboxRotateSpecOption;
  QRadioButton *ckboxRotateHightQuality, *ckboxRotateMiddleQuality;
  // rename
  QRadioButton *ckboxAddStr, *ckboxChangeStr;
  QFrame *pnlRenameAddStr, *pnlRenameChangeStr;
  QLineEdit *edtFrontStr, *edtBackStr, *edtChangeSrc, *edtChangeDst;
  // signature
  QRadioButton *rboxSignatureOption1, *rboxSignatureOption2;
  QFrame* pnlSignatureOption2Back;
  QCheckBox *rboxMake, *rboxModel, *rboxShutterspd, *rboxAperture, *rboxIso, *rboxDatetime;
  QLineEdit* edtDefaultCaption;
  QComboBox *cbxSignaturePos, *cboxSignatureFontName;
  QFrame *shpSignatureColor, *shpSignatureBackColor;
  QPushButton *btnSignatureColor, *btnSignatureBackColor;
  QCheckBox* rboxShadow;
  QSpinBox* sedtSignatureBlendValue;
  // logo
  QCheckBox* rboxLogoUse[4];
  QLineEdit* edtLogoFileName[4];
  QPushButton* btnLogoSelect[4];
  QPushButton* btnReposLogo;
  // background
  QRadioButton *ckboxBorder, *ckboxZtframe;
  QCheckBox* ckboxRandomBorder;
  QFrame *pnlBorderBack, *pnlZTFrameBack;
  Tdlg_ComboBoxExForm* FBorderPicker;  // the border pictures of the shared border folder
  TZtframeForm* FFramePicker;
  // filter
  QRadioButton *cboxAutoContrast, *cboxAutoLevel, *cboxBlackTone, *cboxSepiaTone;

  int FJob = -1;  // the page shown: the job buttons' order
  int FRefWidth = 800;
  int FRefHeight = 600;
  QString FLogoFile[4];
  TRect FLogoRect[4];
  int FLogoAlpha[4] = {255, 255, 255, 255};
  TPoint FLogoSample;  // the size of the sample the rectangles were placed on; 0 x 0 unknown
  TLogoPreviewForm* FLogoPreview = nullptr;  // the logo placement window while it is open

  void BuildControls();
  QWidget* BuildFormatPage();
  QWidget* BuildResizePage();
  QWidget* BuildRotatePage();
  QWidget* BuildRenamePage();
  QWidget* BuildSignaturePage();
  QWidget* BuildLogoPage();
  QWidget* BuildBorderPage();
  QWidget* BuildFilterPage();
  void SetSavePlace(TSavePlace Place, bool Rebuild);
  TSavePlace SavePlace() const;
  void UpdateBitDepthChoices(const QString& Text);
  void ReadSingleFileSize();
  TDestNameOptions DestOptions() const;
  TBatchJob JobFromPages() const;
  // Shows why a job was refused and asks before sources are deleted; false stops it.
  bool CheckPages(TBatchJob& job);
  QWidget* FieldWidget(TJobField field) const;
  void StartWorker(const TBatchJob& job);
  void SetIdle();
  void Info(const QString& text);
  bool AskYesNo(const QString& text);
  TBatchSettings SettingsFromControls() const;
  void ControlsFromSettings(const TBatchSettings& s);
  QString BorderFolder() const;

  TBatchFileList FFileList;
  QPointer<TModifyThread> FThread;  // a child of the window until its thread has finished
  bool FClosing = false;            // the user chose to close; the window waits for the worker
  bool FReporting = false;          // the end of a run is being shown
  void ReportRunEnd(bool deleted, const QString& text, TMsgIcon icon);
  // A yes/no question about the running job; CloseRunQuestion answers it No when the run
  // ends before the user does.
  bool AskDuringRun(const QString& text);
  void CloseRunQuestion();
  QString FRunQuestion;  // the question AskDuringRun shows, while it is shown
  // Closes the window that waits to close once the worker has finished and its report
  // was seen.
  void CloseWhenStopped();
  QButtonGroup *FSavePlaceGroup, *FSizeModeGroup, *FRotateModeGroup, *FRenameModeGroup, *FSignModeGroup,
      *FBorderGroup, *FFilterGroup, *FRotateOpGroup, *FRotateSpecGroup, *FSizeQualityGroup, *FRotateQualityGroup;
  TColor FFontColor = 833248;
  TColor FShadowColor = 0;
};

}  // namespace zant::batch
