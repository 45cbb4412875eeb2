// The output dialog's album page (page 3): the photo and music lists, the album name, and
// the album package maker run over them.
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTreeWidget>

#include "AlbumPrograms.h"
#include "Dialogs.h"
#include "frmCommonDlg.h"
#include "uMakeAlbum.h"
#include "uUtil.h"

namespace zant::editor {

namespace {

const QString kAlbumFailed = QStringLiteral("앨범 생성이 실패 하였습니다.");

}  // namespace

void TCommonDlgForm::ConnectAlbumPage() {
  connect(btnFindMusic, &QPushButton::clicked, this, &TCommonDlgForm::btnFindMusicClick);
  connect(btnSaveName, &QPushButton::clicked, this, &TCommonDlgForm::btnSaveNameClick);
  connect(btnSelectFile, &QPushButton::clicked, this, &TCommonDlgForm::btnSelectFileClick);
  connect(btnSelectFolder, &QPushButton::clicked, this, &TCommonDlgForm::btnSelectFolderClick);
  connect(btnSelectDelete, &QPushButton::clicked, this, &TCommonDlgForm::btnSelectDeleteClick);
  if (!FMakeAlbum) FMakeAlbum = [](TCommonDlgForm& dialog) { return dialog.MakeAlbum(); };
}

bool TCommonDlgForm::PhotoListContains(const QString& path) const { return FPhotoList.contains(path); }

void TCommonDlgForm::UpdateAlbumCaption() {
  lblAlbumCaption->setText(QStringLiteral("파일 리스트 : 총 %1 개").arg(FPhotoList.size()));
}

void TCommonDlgForm::AppendAlbumRow(const QString& path) {
  const QFileInfo info(path);
  auto* row = new QTreeWidgetItem(lvAlbumFileView);
  row->setText(0, QString::number(lvAlbumFileView->topLevelItemCount()));
  row->setText(1, info.fileName());
  row->setText(2, info.absolutePath() + QLatin1Char('/'));
}

void TCommonDlgForm::AddAlbumPhotos(const QStringList& paths) {
  int already = 0;
  for (const QString& path : paths) {
    if (PhotoListContains(path)) {
      ++already;
      continue;
    }
    FPhotoList << path;
    AppendAlbumRow(path);
  }
  if (already > 0) Say(QStringLiteral("%1 개의 파일은 이미 추가되어 있는 파일입니다.").arg(already), false);
}

void TCommonDlgForm::RebuildAlbumFileView() {
  lvAlbumFileView->setUpdatesEnabled(false);
  lvAlbumFileView->clear();
  for (const QString& path : FPhotoList) AppendAlbumRow(path);
  lvAlbumFileView->setUpdatesEnabled(true);
}

void TCommonDlgForm::btnFindMusicClick() {
  const QStringList chosen = Dialogs().OpenFiles(this, QStringLiteral("배경음악 선택"), QString(),
                                                 QStringLiteral("Support Files (*.mp3 *.wav *.MP3 *.WAV)"), false);
  if (chosen.isEmpty()) return;
  FMusicList << chosen.first();
  cboxMusicList->addItem(QFileInfo(chosen.first()).fileName());
  cboxMusicList->setCurrentIndex(cboxMusicList->count() - 1);
  btnFindMusic->setText(QStringLiteral("음악 %1곡").arg(FMusicList.size()));
}

void TCommonDlgForm::btnSaveNameClick() {
  QString name = Dialogs().SaveFile(this, QStringLiteral("앨범파일이름 입력"), QString(),
                                    QStringLiteral("ZantAlbum File (*.exe)"));
  if (name.isEmpty()) return;
  if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".exe");  // the dialog's default extension
  edtSaveName->setText(name);
}

void TCommonDlgForm::btnSelectFileClick() {
  const QStringList chosen = Dialogs().OpenFiles(this, QStringLiteral("jpg 파일 열기 - 마우스로 여러개 선택"),
                                                 QString(), QStringLiteral("JPG Files (*.jpg *.JPG)"), true);
  AddAlbumPhotos(chosen);
  UpdateAlbumCaption();
}

void TCommonDlgForm::btnSelectFolderClick() {
  const QString folder = Dialogs().SelectFolder(this, QStringLiteral("폴더선택"), QString());
  if (!folder.isEmpty()) {
    QStringList files;
    ListFiles(true, files, folder, QStringLiteral("*.jpg"));
    QStringList photos;
    for (const QString& f : files)
      if (QFileInfo(f).isFile()) photos << f;
    AddAlbumPhotos(photos);
  }
  UpdateAlbumCaption();
}

void TCommonDlgForm::btnSelectDeleteClick() {
  bool deleted = false;
  for (int i = lvAlbumFileView->topLevelItemCount() - 1; i >= 0; --i) {
    if (!lvAlbumFileView->topLevelItem(i)->isSelected()) continue;
    delete lvAlbumFileView->takeTopLevelItem(i);
    if (i < FPhotoList.size()) FPhotoList.removeAt(i);
    deleted = true;
  }
  if (deleted) RebuildAlbumFileView();
  UpdateAlbumCaption();
}

bool TCommonDlgForm::MakeAlbum() {
  TAlbumJob job;
  job.SaveName = edtSaveName->text();
  job.Photos = FPhotoList;
  job.Music = FMusicList;
  job.Seconds = cboxAlbumSkipTime->currentIndex() + 1;
  const QByteArray viewer =
      AlbumViewerProgram(rbtnPageType->isChecked() ? TAlbumViewer::Page : TAlbumViewer::Slide);
  if (!FPhotoList.isEmpty()) {
    lblSlideAlbumInfo->setText(QStringLiteral("INFO : 앨범을 생성하는 중입니다."));
    lblSlideAlbumInfo->repaint();
    gbarProgress->setFormat(QStringLiteral("Making..."));
    gbarProgress->setTextVisible(true);
    gbarProgress->setRange(0, int(FPhotoList.size()));
    gbarProgress->setValue(0);
    lblSlideAlbumInfo->setText(QStringLiteral("INFO : 정보를 저장하는 중입니다."));
  }
  const TAlbumResult result = zant::MakeAlbum(job, viewer, [this](int done, int) {
    gbarProgress->setValue(done);
    QCoreApplication::processEvents();  // the gauge repaints between copies
  });
  gbarProgress->setValue(0);
  if (!result.Ok) {
    // The dialog adds "앨범 생성이 실패 하였습니다." itself; the reasons before it are said here.
    if (result.Message != kAlbumFailed) Say(result.Message, true);
    return false;
  }
  Say(result.Message, false);
  return true;
}

}  // namespace zant::editor
