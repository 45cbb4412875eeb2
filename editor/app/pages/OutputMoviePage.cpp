/*
 * Builds the video page's widgets in a grid and wires its buttons to a TPhotoLists, which keeps
 * the photo and music lists. Value reads the page back into a TMovieSettings. The border picker is
 * not made with the page: EmbedPicker creates it inside pnlBorderBack on its first call and lists
 * the borders folder, and until then Value leaves BorderFile empty. The hidden ckboxBorder and
 * ckboxTexture radios decide which content folder ckboxTextureBorderClick loads into the picker.
 */
#include "OutputMoviePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Dialogs.h"
#include "OutputPageParts.h"
#include "WidgetNames.h"
#include "dlg_ComboBoxEx.h"
#include "uFiles.h"

namespace zant::editor::pages {

TMoviePage::TMoviePage() {
  setObjectName(QStringLiteral("tshtMakeMovie"));
  auto* layout = new QGridLayout(this);
  lvMovieFileView = FileView(this, "lvMovieFileView", "사진파일 리스트 입니다.");
  btnAddMovieFile = Button(this, "btnAddMovieFile", "파일선택");
  btnAddMovieFile->setToolTip(QStringLiteral("사진파일 추가"));
  btnAddMovieFolder = Button(this, "btnAddMovieFolder", "폴더선택");
  btnAddMovieFolder->setToolTip(QStringLiteral("사진이 들어있는 폴더 추가"));
  btnDelMovieFile = Button(this, "btnDelMovieFile", "삭      제");
  btnDelMovieFile->setToolTip(QStringLiteral("선택한 사진 삭제"));
  lblMovieAlbumCaption = Named(Label(this, "파일 리스트 : 총 0 개."), "lblMovieAlbumCaption");
  btnAddMovieMusic = Button(this, "btnAddMovieMusic", "음악선택");
  btnAddMovieMusic->setToolTip(QStringLiteral("배경음악 추가하기 (여러곡 선택 가능)"));
  cboxMovieMusic = Named(new QComboBox(this), "cboxMovieMusic");
  cboxMovieMusic->setToolTip(QStringLiteral("동영상 재생시간 보다 음악 재생시간이 짧으면 음악을 더 추가하십시오."));
  edtMovieSaveName = Edit(this, "edtMovieSaveName", "", true);
  edtMovieSaveName->setToolTip(QStringLiteral("제작후 저장 위치"));
  btnMovieSaveName = Button(this, "btnMovieSaveName", "저장이름");
  btnMovieSaveName->setToolTip(QStringLiteral("저장파일 이름 "));
  cboxMovieEffectTime = SecondsCombo(this, "cboxMovieEffectTime");
  cboxMovieEffectTime->setToolTip(QStringLiteral("시간이 길수록 제작시간이 길어집니다."));
  cboxMovieEffect = TransitionCombo(this, "cboxMovieEffect");
  cboxMovieResolution = Named(new QComboBox(this), "cboxMovieResolution");
  cboxMovieResolution->addItems({"320x240", "400x300", "640x480", "800x600"});
  // Index 1 is 400x300, the same choice as TMovieSettings' default ResolutionIndex of 1.
  cboxMovieResolution->setCurrentIndex(1);
  cboxMovieResolution->setToolTip(QStringLiteral("크기가 클수록 제작시간이 길어집니다."));
  cboxMovieBps = Named(new QComboBox(this), "cboxMovieBps");
  cboxMovieBps->addItems({QStringLiteral("상 "), QStringLiteral("중"), QStringLiteral("하")});
  // Index 1 is the middle quality, matching the default BpsIndex of 1.
  cboxMovieBps->setCurrentIndex(1);
  cboxMovieBps->setToolTip(QStringLiteral("품질이 높을수록 용량커짐"));
  rbtnUseMovieBorder = Named(new QCheckBox(QStringLiteral("배경 합성 사용"), this), "rbtnUseMovieBorder");
  rbtnUseMovieBorder->setChecked(true);
  rbtnUseMovieBorder->setToolTip(QStringLiteral("동영상 저장시 외곽 테두리 합성"));
  pnlBorderBack = Named(new QFrame(this), "pnlBorderBack");
  pnlBorderBack->setFixedSize(119, 86);
  auto* pickerLayout = new QVBoxLayout(pnlBorderBack);
  // With no margins the picker added by EmbedPicker fills the fixed 119x86 frame.
  pickerLayout->setContentsMargins(0, 0, 0, 0);
  // Which content folder the picker lists; the user never sees the choice.
  ckboxBorder = Radio(this, "ckboxBorder", "보더", true);
  ckboxTexture = Radio(this, "ckboxTexture", "텍스쳐");
  ckboxBorder->hide();
  ckboxTexture->hide();
  // Both radios pass fromCode false, so only the folder of whichever radio is checked gets listed.
  connect(ckboxBorder, &QRadioButton::clicked, this, [this] { ckboxTextureBorderClick(false); });
  connect(ckboxTexture, &QRadioButton::clicked, this, [this] { ckboxTextureBorderClick(false); });
  lblMakeMovieInfo = Named(new QLabel(this), "lblMakeMovieInfo");
  gbarMakeMovie = pages::Gauge(this, "gbarMakeMovie");

  layout->addWidget(lblMovieAlbumCaption, 0, 0, 1, 4);
  layout->addWidget(lvMovieFileView, 1, 0, 1, 4);
  layout->addWidget(btnAddMovieFile, 2, 0);
  layout->addWidget(btnAddMovieFolder, 2, 1);
  layout->addWidget(btnDelMovieFile, 2, 2);
  layout->addWidget(btnAddMovieMusic, 3, 0);
  layout->addWidget(cboxMovieMusic, 3, 1, 1, 3);
  layout->addWidget(edtMovieSaveName, 4, 0, 1, 3);
  layout->addWidget(btnMovieSaveName, 4, 3);
  layout->addWidget(cboxMovieEffectTime, 5, 0);
  layout->addWidget(cboxMovieEffect, 5, 1);
  layout->addWidget(cboxMovieResolution, 5, 2);
  layout->addWidget(cboxMovieBps, 5, 3);
  layout->addWidget(rbtnUseMovieBorder, 6, 0, 1, 2);
  layout->addWidget(pnlBorderBack, 6, 2, 2, 2);
  layout->addWidget(lblMakeMovieInfo, 8, 0, 1, 4);
  layout->addWidget(gbarMakeMovie, 9, 0, 1, 4);

  // Made after the widgets it is handed exist; from here on the list view, caption, music combo
  // and music button are kept in step by FLists, not by this page.
  FLists = std::make_unique<TPhotoLists>(this, lvMovieFileView, lblMovieAlbumCaption, cboxMovieMusic, btnAddMovieMusic);
  connect(btnAddMovieFile, &QPushButton::clicked, this, [this] {
    FLists->AddPhotos(Dialogs().OpenFiles(this, QStringLiteral("사진 파일 열기 - 마우스로 여러개 선택"), QString(),
                                          QStringLiteral("Image Files (*.jpg *.bmp *.jpeg)"), true));
  });
  connect(btnAddMovieFolder, &QPushButton::clicked, this, [this] { FLists->AddFolderPhotos(); });
  connect(btnDelMovieFile, &QPushButton::clicked, this, [this] { FLists->DeleteSelected(); });
  connect(btnAddMovieMusic, &QPushButton::clicked, this, [this] { FLists->AddMusic(); });
  connect(btnMovieSaveName, &QPushButton::clicked, this, [this] {
    // No extension is added here: the video maker gives the name its own.
    AskSaveName(this, edtMovieSaveName, QStringLiteral("동영상 파일이름"), QStringLiteral("FLV 동영상 파일 (*.flv)"),
                QString());
  });
}

TMovieSettings TMoviePage::Value() const {
  TMovieSettings settings;
  settings.SaveName = edtMovieSaveName->text();
  settings.Photos = FLists->Photos();
  settings.Music = FLists->Music();
  // SecondsCombo lists 1..10 seconds, so the index plus one is the seconds: its default index 2
  // gives 3, the same as TMovieSettings' default.
  settings.Seconds = cboxMovieEffectTime->currentIndex() + 1;
  settings.Transition = TransitionChoiceOf(cboxMovieEffect->currentIndex());
  // The index is stored, not the size; its order is the one added to cboxMovieResolution.
  settings.ResolutionIndex = cboxMovieResolution->currentIndex();
  settings.BpsIndex = cboxMovieBps->currentIndex();
  // A border file is only read when the box is ticked and the picker has been embedded; otherwise
  // BorderFile stays empty, which means no border.
  if (rbtnUseMovieBorder->isChecked() && dlg_ComboBoxExForm) settings.BorderFile = dlg_ComboBoxExForm->SelectedFile();
  return settings;
}

void TMoviePage::EmbedPicker() {
  // Later calls return at once, so the picker is created, added and listed only once.
  if (dlg_ComboBoxExForm) return;
  dlg_ComboBoxExForm = new Tdlg_ComboBoxExForm(pnlBorderBack);
  // pnlBorderBack's layout is the zero-margin QVBoxLayout set in the constructor.
  pnlBorderBack->layout()->addWidget(dlg_ComboBoxExForm);
  dlg_ComboBoxExForm->show();
  // Passing true lists the borders folder even when neither hidden radio is checked.
  ckboxTextureBorderClick(true);
  dlg_ComboBoxExForm->SetItemIndex(1);
}

void TMoviePage::ckboxTextureBorderClick(bool fromCode) {
  // Before EmbedPicker has run there is no picker, and radio clicks do nothing.
  if (!dlg_ComboBoxExForm) return;
  QString folder;
  // Texture wins when it is checked. Otherwise the borders folder is used when its radio is
  // checked or the call comes from EmbedPicker. With neither, folder stays empty and nothing is
  // loaded.
  if (ckboxTexture->isChecked())
    folder = GetContentFolder(kTexturePath);
  else if (ckboxBorder->isChecked() || fromCode)
    folder = GetContentFolder(kBordersPath);
  if (!folder.isEmpty()) dlg_ComboBoxExForm->LoadFolder(folder);
}

}  // namespace zant::editor::pages
