// The movie maker's one window: the user lists JPEG photos, picks the stage size, the
// time per photo and the output file, and the photos become an SWF slide show through
// the ZantMakeSWF library. Photos are copied to private temporary files, prepared there
// and handed to the library; the copies are deleted afterwards.
#pragma once

#include <QStringList>
#include <QWidget>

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

  const QStringList& PhotoList() const { return FPhotoList; }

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
  // Appends the paths not yet listed; returns how many were already there.
  int AddPhotos(const QStringList& paths);
  void AppendRow(const QString& path);
  void DeleteTempCopies(QStringList& copies);
  void MakeSwf(const QStringList& copies);

  QStringList FPhotoList;
  int FSkipped = 0;   // photos left out of the movie being made
  bool FBusy = false;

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
