// The movie maker's one window: the user lists JPEG photos, picks the stage size, the
// time per photo and the output file, and the photos become an SWF slide show through
// the ZantMakeSWF library. The list is a TMoviePhotoList the window shows; the movie is
// made by a TMovieMaker on a thread of its own while the window shows its progress and
// stays usable. Closing the window during a run stops it and writes nothing.
#pragma once

#include <QStringList>
#include <QWidget>

#include "uMovieMaker.h"
#include "uMoviePhotoList.h"

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace zant::movie {

class TMainForm : public QWidget {
  Q_OBJECT
 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  const QStringList& PhotoList() const { return FPhotoList->Photos(); }
  // True while a movie is being made.
  bool IsMaking() const { return FMaker != nullptr; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private slots:
  void btnSelectFileClick();
  void btnSelectFolderClick();
  void btnSelectDeleteClick();
  void btnSwfSaveNameClick();
  void btnOkClick();
  void btnCancelClick();

 private:
  void FormCreate();
  // True when the key is to be dropped: printable keys other than digits.
  bool edtSwfWidthKeyPress(QKeyEvent* key);
  void UpdateFileCaption();
  void RebuildFileView();
  bool PhotoListContains(const QString& path) const;
  void ReportDuplicates(int duplicates);
  // Starts the maker on the job; the window shows its stage and progress.
  void MakeSwf(const TMovieJob& job);
  void MakerStageChanged(TMovieMaker::TStage stage);
  void MakerProgress(int done, int total);
  void MakerFinished(TMovieMaker::TOutcome outcome, const TMovieNotes& notes, const QString& error);
  // Stops a run in progress and waits for its end; what it would have sent is dropped.
  void CancelMaking();

  TMoviePhotoList* FPhotoList;
  TMovieMaker* FMaker = nullptr;  // the run in progress, a child of the window

  QLabel* lblAlbumCaption;
  QTreeWidget* lvAlbumFileView;
  QPushButton* btnSelectFile;
  QPushButton* btnSelectFolder;
  QPushButton* btnSelectDelete;
  QGroupBox* grpSize;
  QLineEdit* edtSwfWidth;
  QLineEdit* edtSwfHeight;
  QComboBox* cbxSwfFrameSecond;
  QGroupBox* grpSave;
  QLineEdit* edtSwfSaveName;
  QPushButton* btnSwfSaveName;
  QGroupBox* grpInfo;
  QLabel* lblSwfInfo;
  QProgressBar* gbarSwfProgress;
  QPushButton* btnOk;
  QPushButton* btnCancel;
};

}  // namespace zant::movie
