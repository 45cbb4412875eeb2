/*
 * Lays out the album page on a grid. The photo and music lists are handed to a TPhotoLists, which
 * owns the list view, caption, music combo and music button behaviour. The buttons here only call
 * into it or ask for the save name. Value() gathers the save name, both lists, the seconds per
 * page and the viewer choice into one TAlbumSettings.
 */
#include "OutputAlbumPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "Dialogs.h"
#include "OutputPageParts.h"
#include "WidgetNames.h"

namespace zant::editor::pages {

TAlbumPage::TAlbumPage() {
  setObjectName(QStringLiteral("tshtSlideAlbum"));
  auto* layout = new QGridLayout(this);
  btnFindMusic = Button(this, "btnFindMusic", "음악 0곡");
  btnFindMusic->setToolTip(QStringLiteral("배경음악 추가하기 (여러곡 선택 가능)"));
  cboxMusicList = Named(new QComboBox(this), "cboxMusicList");
  edtSaveName = Edit(this, "edtSaveName", "", true);
  btnSaveName = Button(this, "btnSaveName", "앨범이름");
  lvAlbumFileView = FileView(this, "lvAlbumFileView", "파일 리스트 입니다.");
  btnSelectFile = Button(this, "btnSelectFile", "파일선택");
  btnSelectFolder = Button(this, "btnSelectFolder", "폴더선택");
  btnSelectDelete = Button(this, "btnSelectDelete", "삭      제");
  cboxAlbumSkipTime = SecondsCombo(this, "cboxAlbumSkipTime");
  // The slide theme starts checked, so a fresh page gives PageViewer false.
  rbtnSlideType = Radio(this, "rbtnSlideType", "슬라이드 앨범 테마", true);
  rbtnPageType = Radio(this, "rbtnPageType", "책장 앨범 테마");
  lblAlbumCaption = Named(Label(this, "파일 리스트 : 총 0 개."), "lblAlbumCaption");
  auto* info = InfoBox(this, "앨범 제작 정보", "lblSlideAlbumInfo", "gbarProgress", lblSlideAlbumInfo, gbarProgress);
  layout->addWidget(btnFindMusic, 0, 0);
  layout->addWidget(cboxMusicList, 0, 1, 1, 3);
  layout->addWidget(edtSaveName, 1, 0, 1, 3);
  layout->addWidget(btnSaveName, 1, 3);
  layout->addWidget(lblAlbumCaption, 2, 0, 1, 4);
  layout->addWidget(lvAlbumFileView, 3, 0, 1, 4);
  layout->addWidget(btnSelectFile, 4, 0);
  layout->addWidget(btnSelectFolder, 4, 1);
  layout->addWidget(btnSelectDelete, 4, 2);
  layout->addWidget(cboxAlbumSkipTime, 4, 3);
  layout->addWidget(rbtnSlideType, 5, 0, 1, 2);
  layout->addWidget(rbtnPageType, 5, 2, 1, 2);
  layout->addWidget(info, 6, 0, 1, 4);

  // Created after the widgets it is given and before the connects, whose handlers all go through
  // it.
  FLists = std::make_unique<TPhotoLists>(this, lvAlbumFileView, lblAlbumCaption, cboxMusicList, btnFindMusic);
  connect(btnFindMusic, &QPushButton::clicked, this, [this] { FLists->AddMusic(); });
  connect(btnSaveName, &QPushButton::clicked, this, [this] {
    // Writes the chosen name into edtSaveName with the exe filter and extension.
    AskSaveName(this, edtSaveName, QStringLiteral("앨범파일이름 입력"), QStringLiteral("ZantAlbum File (*.exe)"),
                QStringLiteral("exe"));
  });
  connect(btnSelectFile, &QPushButton::clicked, this, [this] {
    // The last argument allows picking several files at once. The chosen paths go straight to
    // AddPhotos.
    FLists->AddPhotos(Dialogs().OpenFiles(this, QStringLiteral("jpg 파일 열기 - 마우스로 여러개 선택"), QString(),
                                          QStringLiteral("JPG Files (*.jpg *.JPG)"), true));
  });
  connect(btnSelectFolder, &QPushButton::clicked, this, [this] { FLists->AddFolderPhotos(); });
  connect(btnSelectDelete, &QPushButton::clicked, this, [this] { FLists->DeleteSelected(); });
}

TAlbumSettings TAlbumPage::Value() const {
  TAlbumSettings settings;
  settings.Job.SaveName = edtSaveName->text();
  settings.Job.Photos = FLists->Photos();
  settings.Job.Music = FLists->Music();
  // The seconds are the combo's index plus one: index 0 gives 1, index 4 gives 5.
  settings.Job.Seconds = cboxAlbumSkipTime->currentIndex() + 1;
  // Only the page theme's radio decides the viewer.
  settings.PageViewer = rbtnPageType->isChecked();
  return settings;
}

}  // namespace zant::editor::pages
