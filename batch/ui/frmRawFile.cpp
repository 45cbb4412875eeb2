/*
 * Runs a dialog that collects RAW files into FFileList and converts them into a folder the user
 * picks. The list view is rebuilt from FFileList in the same order, and row indices are used as
 * list indices. StartInto copies the list and the two options into a TRawJob, starts a
 * TRawFileThread and routes its reports through FReports to the window's thread. The done and
 * cancel reports end in Finish, which shows the result, while WorkerFinished clears FThread when
 * the thread actually ends. Closing during a run asks once, cancels, and then waits for both
 * FThread to clear and the report to be dismissed (CloseWhenStopped).
 */
#include "frmRawFile.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Dialogs.h"
#include "uBatchMessages.h"
#include "uBrowseForFolder.h"
#include "uFiles.h"
#include "batch/core/uPhotoListing.h"
#include "Bitmap32.h"
#include "WidgetNames.h"

namespace zant::batch {

TRawFileForm::TRawFileForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("RawFileForm"));
  setWindowTitle(QStringLiteral("RAW -> JPEG 변경"));
  setFixedSize(428, 412);
  auto* root = new QVBoxLayout(this);
  pnlFileCount = Named(new QGroupBox(QStringLiteral("RAW 파일 리스트"), this), "pnlFileCount");
  auto* box = new QVBoxLayout(pnlFileCount);
  lvFileList = Named(new QTreeWidget(pnlFileCount), "lvFileList");
  lvFileList->setHeaderLabels({QStringLiteral("파일이름")});
  lvFileList->setColumnWidth(0, 350);
  lvFileList->setRootIsDecorated(false);
  lvFileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  box->addWidget(lvFileList);
  auto* buttons = new QHBoxLayout;
  btnOpenFiles = Named(new QPushButton(QStringLiteral("파일선택"), this), "btnOpenFiles");
  btnOpenFolder = Named(new QPushButton(QStringLiteral("폴더선택"), this), "btnOpenFolder");
  btnDeleteFiles = Named(new QPushButton(QStringLiteral("삭제"), this), "btnDeleteFiles");
  btnDeleteAllFiles = Named(new QPushButton(QStringLiteral("All"), this), "btnDeleteAllFiles");
  for (QPushButton* b : {btnOpenFiles, btnOpenFolder, btnDeleteFiles, btnDeleteAllFiles}) buttons->addWidget(b);
  box->addLayout(buttons);
  root->addWidget(pnlFileCount);
  ckboxHalfResize = Named(new QCheckBox(QStringLiteral("크기 50 % 줄임"), this), "ckboxHalfResize");
  ckboxSkipDuplicateFile = Named(new QCheckBox(QStringLiteral("저장시 중복파일 건너뜀"), this), "ckboxSkipDuplicateFile");
  // Skipping duplicate files starts switched on.
  ckboxSkipDuplicateFile->setChecked(true);
  root->addWidget(ckboxHalfResize);
  root->addWidget(ckboxSkipDuplicateFile);
  gbarProgress = Named(new QProgressBar(this), "gbarProgress");
  gbarProgress->setRange(0, 100);
  gbarProgress->hide();
  root->addWidget(gbarProgress);
  spSkinLabel1 = Named(new QLabel(QStringLiteral("원본파일은 항상 백업을 해놓으시기 바라며, 변경안되는 파일은 메일로 ^^..."), this),
                       "spSkinLabel1");
  root->addWidget(spSkinLabel1);
  auto* bottom = new QHBoxLayout;
  btnStartWork = Named(new QPushButton(QStringLiteral("Jpg 변경 저장"), this), "btnStartWork");
  btnClose = Named(new QPushButton(QStringLiteral("닫기"), this), "btnClose");
  bottom->addStretch();
  bottom->addWidget(btnStartWork);
  bottom->addWidget(btnClose);
  root->addLayout(bottom);
  connect(btnOpenFiles, &QPushButton::clicked, this, &TRawFileForm::btnOpenFilesClick);
  connect(btnOpenFolder, &QPushButton::clicked, this, &TRawFileForm::btnOpenFolderClick);
  connect(btnDeleteFiles, &QPushButton::clicked, this, &TRawFileForm::btnDeleteFilesClick);
  connect(btnDeleteAllFiles, &QPushButton::clicked, this, &TRawFileForm::btnDeleteAllFilesClick);
  connect(btnStartWork, &QPushButton::clicked, this, &TRawFileForm::btnStartWorkClick);
  connect(btnClose, &QPushButton::clicked, this, &TRawFileForm::btnCloseClick);
}

// Closing waits for the worker; one still running here (the window was destroyed
// without closing) is stopped after the file in hand and joined.
TRawFileForm::~TRawFileForm() {
  if (FThread) {
    FThread->CancelWork();
    FThread->wait();
  }
}

void TRawFileForm::AddFiles(const QStringList& paths) {
  int skipped = 0;
  for (const QString& p : paths) {
    // Paths are compared case-insensitively, including against those added earlier in the same
    // call. Adding "x/A.RAW" and "x/a.raw" together keeps the first and counts one skip.
    if (FFileList.contains(p, Qt::CaseInsensitive)) {
      ++skipped;
      continue;
    }
    FFileList << p;
  }
  RefreshList();
  if (skipped > 0)
    Dialogs().MessageBox(this, QStringLiteral("%1 개의 파일은 이미 추가되어 있어서 제외 되었습니다.").arg(skipped),
                         BatchTitle(), TMsgButtons::OK, TMsgIcon::Information);
}

void TRawFileForm::RefreshList() {
  lvFileList->clear();
  // Row i shows FFileList[i]; btnDeleteFilesClick relies on this.
  for (const QString& p : FFileList) new QTreeWidgetItem(lvFileList, {p});
  pnlFileCount->setTitle(QStringLiteral("파일수량 : %1개").arg(FFileList.size()));
}

void TRawFileForm::btnOpenFilesClick() {
  QStringList patterns;
  // Each extension is offered both as given and in upper case, so an extension e adds "*e" and
  // "*E".
  for (const QString& e : BatchRawExtensions()) patterns << "*" + e << "*" + e.toUpper();
  const QStringList files =
      Dialogs().OpenFiles(this, QStringLiteral("파일열기 - 마우스 드래그로 다중파일 선택"), GetMyDocumentsFolder(),
                          QStringLiteral("RAW Files (%1)").arg(patterns.join(' ')), true);
  if (!files.isEmpty()) AddFiles(files);
}

void TRawFileForm::btnOpenFolderClick() {
  QString folder;
  if (!BrowseForFolder(this, QStringLiteral("폴더 선택"), QString(), folder)) return;
  QStringList files;
  ListRawFiles(files, folder);
  if (!files.isEmpty()) AddFiles(files);
}

void TRawFileForm::btnDeleteAllFilesClick() {
  // The list stays fixed during a run because the progress count is taken from FFileList.size().
  if (FFileList.isEmpty() || Running()) return;
  if (Dialogs().MessageBox(this, QStringLiteral("파일 리스트 전체를 비우시겠습니까?"), BatchTitle(), TMsgButtons::YesNo,
                           TMsgIcon::Question) == idNo)
    return;
  FFileList.clear();
  RefreshList();
}

void TRawFileForm::btnDeleteFilesClick() {
  if (lvFileList->selectedItems().isEmpty() || Running()) return;
  if (Dialogs().MessageBox(this, QStringLiteral("선택한 파일(들)을 리스트에서 삭제 하시겠습니까?"), BatchTitle(),
                           TMsgButtons::YesNo, TMsgIcon::Question) == idNo)
    return;
  // Rows are removed from the end backwards so that a removal does not shift the indices of rows
  // still to be checked.
  for (int i = lvFileList->topLevelItemCount() - 1; i >= 0; --i)
    if (lvFileList->topLevelItem(i)->isSelected()) FFileList.removeAt(i);
  RefreshList();
}

void TRawFileForm::btnStartWorkClick() {
  if (Running()) return;
  if (FFileList.isEmpty()) {
    Dialogs().MessageBox(this, QStringLiteral("변경할 파일을 추가 하십시오."), BatchTitle(), TMsgButtons::OK,
                         TMsgIcon::Information);
    return;
  }
  QString folder;
  if (!BrowseForFolder(this, QStringLiteral("저장폴더 선택"), QString(), folder)) return;
  // StartInto also refuses a path that is not an existing folder, which is what this message
  // reports.
  if (!StartInto(folder))
    Dialogs().MessageBox(this, QStringLiteral("저장할 폴더를 찾을 수 없습니다.\n\n") + folder, BatchTitle(),
                         TMsgButtons::OK, TMsgIcon::Error);
}

// When a decoder is given it is handed to the worker in place of its own. The folder gets a
// trailing '/', so "out" becomes "out/".
bool TRawFileForm::StartInto(const QString& Folder, std::function<bool(const QString&, TBitmap32&, QString&)> decoder) {
  // Every failed precondition returns false without showing anything.
  if (Running() || FFileList.isEmpty() || !QFileInfo(Folder).isDir()) return false;
  TRawJob job;
  job.Files = FFileList;
  job.TargetFolder = Folder.endsWith('/') ? Folder : Folder + '/';
  job.SkipExisting = ckboxSkipDuplicateFile->isChecked();
  job.HalfSize = ckboxHalfResize->isChecked();
  auto* worker = new TRawFileThread(job);
  if (decoder) worker->SetDecoder(std::move(decoder));
  // The reports are handed over to the window's thread in the order sent; the run's end
  // report closes the hand-over (Finish), so nothing of the run follows it.
  FReports.Open();
  ConnectHandedOver(worker, &TRawFileThread::WorkProgress, &FReports, this, &TRawFileForm::WMWorkProgress);
  ConnectHandedOver(worker, &TRawFileThread::WorkDone, &FReports, this, &TRawFileForm::WMWorkDone);
  ConnectHandedOver(worker, &TRawFileThread::WorkCancel, &FReports, this, &TRawFileForm::WMWorkCancel);
  // WorkerFinished clears FThread and re-enables starting. deleteLater frees the worker after its
  // thread has ended, and the QPointer would also clear on that deletion.
  connect(worker, &QThread::finished, this, &TRawFileForm::WorkerFinished);
  connect(worker, &QThread::finished, worker, &QObject::deleteLater);
  FThread = worker;
  btnStartWork->setEnabled(false);
  gbarProgress->show();
  worker->start(QThread::HighPriority);
  // A run short enough to have finished already still counts as started.
  if (worker->isRunning() || worker->isFinished()) return true;
  // The system gave no thread for the run (no memory for its stack): it would never end,
  // and the window would wait for it for good. Nothing ran; the window waits for a start.
  FReports.Close();
  FThread = nullptr;
  delete worker;
  btnStartWork->setEnabled(true);
  gbarProgress->hide();
  Dialogs().MessageBox(this, QStringLiteral("메모리가 부족하여 작업을 시작하지 못했습니다."), BatchTitle(),
                       TMsgButtons::OK, TMsgIcon::Error);
  return false;
}

void TRawFileForm::WMWorkProgress(int index, const QString& path) {
  const int count = FFileList.size();
  // The range is reset on each report and is at least 1, so the bar stays valid. The index is
  // zero-based: index 4 of 10 shows 5/10, and index 9 shows the finished text.
  gbarProgress->setRange(0, std::max(1, count));
  gbarProgress->setValue(index + 1);
  gbarProgress->setFormat(count == index + 1
                              ? QStringLiteral("변환완료")
                              : QStringLiteral("변경중인 파일이름 -> %1 (%2/%3)").arg(path).arg(index + 1).arg(count));
}

// The run is over as the user sees it; the start button waits for the worker itself,
// which still finishes the file in hand after a cancel.
void TRawFileForm::Finish(const QString& text, TMsgIcon icon) {
  // Nothing of the run reaches the window after its end report.
  FReports.Close();
  FRunQuestion.Close(this);
  // Starting is enabled here only if the worker has already gone; otherwise WorkerFinished enables
  // it.
  btnStartWork->setEnabled(!FThread);
  gbarProgress->hide();
  // The message box runs an event loop, so WorkerFinished can arrive while it is open. FReporting
  // keeps the window from closing until the box is dismissed.
  FReporting = true;
  Dialogs().MessageBox(this, text, BatchTitle(), TMsgButtons::OK, icon);
  FReporting = false;
  CloseWhenStopped();
}

void TRawFileForm::WorkerFinished() {
  FThread = nullptr;
  btnStartWork->setEnabled(true);
  CloseWhenStopped();
}

void TRawFileForm::CloseWhenStopped() {
  // The window closes only when all three conditions hold, whichever of Finish or WorkerFinished
  // comes last.
  if (FClosing && !FThread && !FReporting) reject();
}

void TRawFileForm::WMWorkDone(const QString& text, int written, int failed) {
  // The icon is chosen from the counts of files written and files that failed.
  Finish(text, CompletionIcon(written, failed));
}

void TRawFileForm::WMWorkCancel() { Finish(QStringLiteral("변경작업을 취소 합니다.")); }

// The close button goes through reject, so it gets the same run checks as the window's own close.
void TRawFileForm::btnCloseClick() { reject(); }

void TRawFileForm::reject() {
  if (FThread) {
    // The question is asked only once; after FClosing is set, later closes go straight to
    // cancelling.
    if (!FClosing && !FRunQuestion.Ask(this, QStringLiteral("변경작업중입니다. 닫기 하시겠습니까 ?"))) return;
    // The worker stops after the file in hand (never in the middle of writing it); the
    // window closes when its finished signal arrives.
    FClosing = true;
    // FThread is checked again because the worker can finish while the question is open.
    if (FThread) FThread->CancelWork();
    return;
  }
  QDialog::reject();
}

}  // namespace zant::batch
