// The output dialog's album page (page 3): the photo and music lists, the album name, and
// the album package maker run over them.
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "AlbumPrograms.h"
#include "Dialogs.h"
#include "frmCommonDlg.h"
#include "uMakeAlbum.h"
#include "editor/model/uUtil.h"

namespace zant::editor {

namespace {

// The maker's general failure line, compared in MakeAlbum so the dialog's own copy of it is not
// shown a second time.
const QString kAlbumFailed = QStringLiteral("앨범 생성이 실패 하였습니다.");

}  // namespace

void TCommonDlgForm::ConnectAlbumPage() {
  connect(btnFindMusic, &QPushButton::clicked, this, &TCommonDlgForm::btnFindMusicClick);
  connect(btnSaveName, &QPushButton::clicked, this, &TCommonDlgForm::btnSaveNameClick);
  connect(btnSelectFile, &QPushButton::clicked, this, &TCommonDlgForm::btnSelectFileClick);
  connect(btnSelectFolder, &QPushButton::clicked, this, &TCommonDlgForm::btnSelectFolderClick);
  connect(btnSelectDelete, &QPushButton::clicked, this, &TCommonDlgForm::btnSelectDeleteClick);
  // A maker set before this call, through SetPageMaker for example, is kept; only an empty slot
  // gets the dialog's own MakeAlbum.
  if (!FMakeAlbum) FMakeAlbum = [](TCommonDlgForm& dialog) { return dialog.MakeAlbum(); };
}

bool TCommonDlgForm::PhotoListContains(const QString& path) const { return FPhotoList.contains(path); }

void TCommonDlgForm::UpdateAlbumCaption() { ShowPhotoCount(lblAlbumCaption); }

void TCommonDlgForm::RebuildAlbumFileView() { RebuildFileView(lvAlbumFileView); }

void TCommonDlgForm::btnFindMusicClick() { AddMusic(cboxMusicList, btnFindMusic); }

void TCommonDlgForm::btnSaveNameClick() {
  AskSaveName(edtSaveName, QStringLiteral("앨범파일이름 입력"), QStringLiteral("ZantAlbum File (*.exe)"),
              QStringLiteral("exe"));
}

void TCommonDlgForm::btnSelectFileClick() {
  const QStringList chosen = Dialogs().OpenFiles(this, QStringLiteral("jpg 파일 열기 - 마우스로 여러개 선택"),
                                                 QString(), QStringLiteral("JPG Files (*.jpg *.JPG)"), true);
  AddPhotos(chosen, lvAlbumFileView);
  UpdateAlbumCaption();
}

void TCommonDlgForm::btnSelectFolderClick() {
  QStringList photos;
  if (AskFolderPhotos(photos)) AddPhotos(photos, lvAlbumFileView);
  UpdateAlbumCaption();
}

void TCommonDlgForm::btnSelectDeleteClick() {
  DeleteSelectedPhotos(lvAlbumFileView);
  UpdateAlbumCaption();
}

bool TCommonDlgForm::MakeAlbum() {
  TAlbumJob job;
  job.SaveName = edtSaveName->text();
  job.Photos = FPhotoList;
  job.Music = FMusicList;
  // The combo's index is zero-based, so the first entry gives 1 second per photo and the third
  // gives 3.
  job.Seconds = cboxAlbumSkipTime->currentIndex() + 1;
  const QByteArray viewer =
      AlbumViewerProgram(rbtnPageType->isChecked() ? TAlbumViewer::Page : TAlbumViewer::Slide);
  // The gauge is set up only when there are photos. Its range is the photo count, so the maker's
  // done count, say 4 of 10 photos, fills it to 40%.
  if (!FPhotoList.isEmpty()) {
    lblSlideAlbumInfo->setText(QStringLiteral("INFO : 앨범을 생성하는 중입니다."));
    // repaint draws the first info line at once rather than on the next paint event. The line is
    // replaced a few steps later, so it shows only briefly.
    lblSlideAlbumInfo->repaint();
    gbarProgress->setFormat(QStringLiteral("Making..."));
    gbarProgress->setTextVisible(true);
    gbarProgress->setRange(0, int(FPhotoList.size()));
    gbarProgress->setValue(0);
    lblSlideAlbumInfo->setText(QStringLiteral("INFO : 정보를 저장하는 중입니다."));
  }
  TAlbumResult result;
  // The maker calls this with its done count. The gauge is set from a task posted through FWorker
  // rather than inside the maker's call.
  const auto progress = [this](int done, int) { FWorker.Post([this, done] { gbarProgress->setValue(done); }); };
  // job, viewer and progress are copied into the run; only result is shared by reference, and it
  // is read after RunOnWorker returns.
  const bool ran = RunOnWorker([&result, job, viewer, progress](const TStopFlag& stop) {
    result = zant::MakeAlbum(job, viewer, progress, &stop);
  });
  // The gauge ends as a success only if the run completed and the maker reported Ok.
  EndGauge(gbarProgress, ran && result.Ok);
  // A run that did not complete, or one the user stopped, returns false with no message.
  if (!ran || result.Stopped) return false;
  if (!result.Ok) {
    // The dialog adds "앨범 생성이 실패 하였습니다." itself; the reasons before it are said here.
    if (result.Message != kAlbumFailed) Say(result.Message, true);
    return false;
  }
  Say(result.Message, false);
  return true;
}

}  // namespace zant::editor
