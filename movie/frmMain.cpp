#include "movie/frmMain.h"

#include <QApplication>
#include <algorithm>
#include <functional>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Dialogs.h"
#include "FileUtil.h"
#include "ZantMakeSWF.h"
#include "uMovieFiles.h"

namespace zant::movie {
namespace {

// The library keeps coordinates as 16-bit twips (20 per pixel).
constexpr int kMaxStageSide = 1638;
constexpr int kMinStageSide = 50;
constexpr int kThumbSide = 50;
constexpr int kFramesPerSecond = 12;

// Linux file names keep their letter case; the picker offers every spelling of ".jpg".
QString JpgFilter() {
  QStringList masks;
  for (int bits = 0; bits < 8; ++bits) {
    QString ext = QStringLiteral("jpg");
    for (int i = 0; i < 3; ++i)
      if (bits & (1 << i)) ext[i] = ext[i].toUpper();
    masks << "*." + ext;
  }
  return "JPG Files (" + masks.join(' ') + ")";
}

QString FolderWithSlash(const QString& path) {
  QString folder = QFileInfo(path).absolutePath();
  if (!folder.endsWith('/')) folder += '/';
  return folder;
}

// Deletes the temporary copies when the making ends, also by an exception.
struct TCopiesGuard {
  std::function<void()> Done;
  ~TCopiesGuard() { Done(); }
};

// Destroys a library handle that is still open when the making ends by an exception.
struct THandleGuard {
  int32_t Handle = 0;
  ~THandleGuard() {
    if (Handle != 0) DestroySWFFile(&Handle);
  }
};

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("Movie 제작"));
  resize(560, 560);

  lblAlbumCaption = new QLabel(QStringLiteral("파일 리스트 : 총 0 개."), this);
  lblAlbumCaption->setObjectName(QStringLiteral("lblAlbumCaption"));

  lvAlbumFileView = new QTreeWidget(this);
  lvAlbumFileView->setObjectName(QStringLiteral("lvAlbumFileView"));
  lvAlbumFileView->setToolTip(QStringLiteral("파일 리스트 입니다."));
  lvAlbumFileView->setHeaderLabels({QStringLiteral("번호"), QStringLiteral("파일이름"), QStringLiteral("위치")});
  lvAlbumFileView->setRootIsDecorated(false);
  lvAlbumFileView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lvAlbumFileView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvAlbumFileView->header()->resizeSection(0, 50);
  lvAlbumFileView->header()->resizeSection(1, 180);

  btnSelectFile = new QPushButton(QStringLiteral("파일선택"), this);
  btnSelectFile->setObjectName(QStringLiteral("btnSelectFile"));
  btnSelectFolder = new QPushButton(QStringLiteral("폴더선택"), this);
  btnSelectFolder->setObjectName(QStringLiteral("btnSelectFolder"));
  btnSelectDelete = new QPushButton(QStringLiteral("삭      제"), this);
  btnSelectDelete->setObjectName(QStringLiteral("btnSelectDelete"));

  grpSize = new QGroupBox(QStringLiteral("화면크기 / 프레임간격"), this);
  grpSize->setObjectName(QStringLiteral("grpSize"));
  edtSwfWidth = new QLineEdit(QStringLiteral("500"), grpSize);
  edtSwfWidth->setObjectName(QStringLiteral("edtSwfWidth"));
  edtSwfWidth->setMaxLength(4);
  edtSwfHeight = new QLineEdit(QStringLiteral("500"), grpSize);
  edtSwfHeight->setObjectName(QStringLiteral("edtSwfHeight"));
  edtSwfHeight->setMaxLength(4);
  cbxSwfFrameSecond = new QComboBox(grpSize);
  cbxSwfFrameSecond->setObjectName(QStringLiteral("cbxSwfFrameSecond"));
  for (int i = 1; i <= 10; ++i) cbxSwfFrameSecond->addItem(QString::number(i));
  cbxSwfFrameSecond->setCurrentIndex(2);
  auto* sizeLayout = new QGridLayout(grpSize);
  sizeLayout->addWidget(new QLabel(QStringLiteral("Width  : "), grpSize), 0, 0);
  sizeLayout->addWidget(edtSwfWidth, 0, 1);
  sizeLayout->addWidget(new QLabel(QStringLiteral("Height : "), grpSize), 1, 0);
  sizeLayout->addWidget(edtSwfHeight, 1, 1);
  sizeLayout->addWidget(new QLabel(QStringLiteral("간격(초) : "), grpSize), 2, 0);
  sizeLayout->addWidget(cbxSwfFrameSecond, 2, 1);
  sizeLayout->setColumnStretch(2, 1);
  for (QWidget* w : {static_cast<QWidget*>(edtSwfWidth), static_cast<QWidget*>(edtSwfHeight),
                     static_cast<QWidget*>(cbxSwfFrameSecond)})
    w->setFixedWidth(80);

  grpSave = new QGroupBox(QStringLiteral("저장위치"), this);
  grpSave->setObjectName(QStringLiteral("grpSave"));
  edtSwfSaveName = new QLineEdit(grpSave);
  edtSwfSaveName->setObjectName(QStringLiteral("edtSwfSaveName"));
  edtSwfSaveName->setReadOnly(true);
  btnSwfSaveName = new QPushButton(QStringLiteral("swf저장이름"), grpSave);
  btnSwfSaveName->setObjectName(QStringLiteral("btnSwfSaveName"));
  auto* saveLayout = new QHBoxLayout(grpSave);
  saveLayout->addWidget(edtSwfSaveName, 1);
  saveLayout->addWidget(btnSwfSaveName);

  grpInfo = new QGroupBox(QStringLiteral("제작 정보"), this);
  grpInfo->setObjectName(QStringLiteral("grpInfo"));
  lblSwfInfo = new QLabel(QStringLiteral("INFO : "), grpInfo);
  lblSwfInfo->setObjectName(QStringLiteral("lblSwfInfo"));
  gbarSwfProgress = new QProgressBar(grpInfo);
  gbarSwfProgress->setObjectName(QStringLiteral("gbarSwfProgress"));
  gbarSwfProgress->setTextVisible(true);
  gbarSwfProgress->setRange(0, 100);
  gbarSwfProgress->setValue(0);
  auto* infoLayout = new QVBoxLayout(grpInfo);
  infoLayout->addWidget(lblSwfInfo);
  infoLayout->addWidget(gbarSwfProgress);

  btnOk = new QPushButton(QStringLiteral("확인"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel = new QPushButton(QStringLiteral("취소"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));

  auto* listButtons = new QHBoxLayout;
  listButtons->addStretch(1);
  listButtons->addWidget(btnSelectFile);
  listButtons->addWidget(btnSelectFolder);
  listButtons->addWidget(btnSelectDelete);
  auto* okButtons = new QHBoxLayout;
  okButtons->addStretch(1);
  okButtons->addWidget(btnOk);
  okButtons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblAlbumCaption);
  layout->addWidget(lvAlbumFileView, 1);
  layout->addLayout(listButtons);
  layout->addWidget(grpSize);
  layout->addWidget(grpSave);
  layout->addWidget(grpInfo);
  layout->addLayout(okButtons);

  edtSwfWidth->installEventFilter(this);
  edtSwfHeight->installEventFilter(this);
  connect(btnSelectFile, &QPushButton::clicked, this, &TMainForm::btnSelectFileClick);
  connect(btnSelectFolder, &QPushButton::clicked, this, &TMainForm::btnSelectFolderClick);
  connect(btnSelectDelete, &QPushButton::clicked, this, &TMainForm::btnSelectDeleteClick);
  connect(btnSwfSaveName, &QPushButton::clicked, this, &TMainForm::btnSwfSaveNameClick);
  connect(btnOk, &QPushButton::clicked, this, &TMainForm::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &TMainForm::btnCancelClick);
  FormCreate();
}

TMainForm::~TMainForm() = default;

void TMainForm::FormCreate() {
  FPhotoList.clear();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move((area.width() - width()) / 2, (area.height() - height()) / 2);
  }
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // Closing in the middle of making a movie would free what the making still uses.
  if (FBusy) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == edtSwfWidth || watched == edtSwfHeight) && event->type() == QEvent::KeyPress)
    return edtSwfWidthKeyPress(static_cast<QKeyEvent*>(event));
  return QWidget::eventFilter(watched, event);
}

bool TMainForm::edtSwfWidthKeyPress(QKeyEvent* key) {
  const QString text = key->text();
  if (text.size() != 1) return false;  // editing and navigation keys pass
  const QChar c = text.at(0);
  return c.unicode() > 32 && !(c >= '0' && c <= '9');
}

void TMainForm::UpdateFileCaption() {
  lblAlbumCaption->setText(QStringLiteral("파일 리스트 : 총 %1 개").arg(FPhotoList.size()));
}

bool TMainForm::PhotoListContains(const QString& path) const { return FPhotoList.contains(path, Qt::CaseSensitive); }

void TMainForm::AppendRow(const QString& path) {
  const QFileInfo info(path);
  auto* item = new QTreeWidgetItem(lvAlbumFileView);
  item->setText(0, QString::number(lvAlbumFileView->topLevelItemCount()));
  item->setText(1, info.fileName());
  item->setText(2, FolderWithSlash(path));
}

int TMainForm::AddPhotos(const QStringList& paths) {
  int duplicates = 0;
  for (const QString& path : paths) {
    if (PhotoListContains(path)) {
      ++duplicates;
      continue;
    }
    FPhotoList << path;
    AppendRow(path);
  }
  return duplicates;
}

void TMainForm::RebuildFileView() {
  lvAlbumFileView->clear();
  for (const QString& path : FPhotoList) AppendRow(path);
}

void TMainForm::btnSelectFileClick() {
  const QStringList files =
      Dialogs().OpenFiles(this, QStringLiteral("jpg 파일 열기"), QString(), JpgFilter(), true);
  const int duplicates = AddPhotos(files);
  UpdateFileCaption();
  if (duplicates > 0)
    ShowMessage(this, windowTitle(), QStringLiteral("%1 개의 파일은 이미 추가되어 있는 파일입니다.").arg(duplicates));
}

void TMainForm::btnSelectFolderClick() {
  const QString folder = Dialogs().SelectFolder(this, QStringLiteral("폴더선택"), QString());
  int duplicates = 0;
  if (!folder.isEmpty()) {
    QStringList files;
    ListFolderFiles(files, folder, QStringLiteral("*.jpg"));
    duplicates = AddPhotos(files);
  }
  UpdateFileCaption();
  if (duplicates > 0)
    ShowMessage(this, windowTitle(), QStringLiteral("%1 개의 파일은 이미 추가되어 있는 파일입니다.").arg(duplicates));
}

void TMainForm::btnSelectDeleteClick() {
  bool deleted = false;
  for (int row = lvAlbumFileView->topLevelItemCount() - 1; row >= 0; --row) {
    if (!lvAlbumFileView->topLevelItem(row)->isSelected()) continue;
    delete lvAlbumFileView->takeTopLevelItem(row);
    FPhotoList.removeAt(row);
    deleted = true;
  }
  if (deleted) RebuildFileView();
  UpdateFileCaption();
}

void TMainForm::btnSwfSaveNameClick() {
  QString name =
      Dialogs().SaveFile(this, QStringLiteral("플래쉬(SWF) 저장파일 이름"), QString(), QStringLiteral("swf (*.swf)"));
  if (name.isEmpty()) return;
  if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".swf");
  edtSwfSaveName->setText(name);
}

void TMainForm::btnCancelClick() { close(); }

void TMainForm::btnOkClick() {
  if (FBusy) return;
  const int w = edtSwfWidth->text().toInt();
  const int h = edtSwfHeight->text().toInt();
  for (QLineEdit* edit : {edtSwfWidth, edtSwfHeight}) {
    const int side = edit == edtSwfWidth ? w : h;
    if (side < kMinStageSide) {
      ShowMessage(this, windowTitle(), QStringLiteral("화면크기가 최소 50 pixel 이상이어야 합니다."), TMsgButtons::OK,
                  TMsgIcon::Error);
      edit->setFocus();
      return;
    }
    if (side > kMaxStageSide) {
      ShowMessage(this, windowTitle(), QStringLiteral("화면크기는 최대 1638 pixel 까지만 가능합니다."),
                  TMsgButtons::OK, TMsgIcon::Error);
      edit->setFocus();
      return;
    }
  }
  const QString saveName = edtSwfSaveName->text();
  if (saveName.isEmpty() || !QFileInfo(QFileInfo(saveName).absolutePath()).isDir()) {
    ShowMessage(this, windowTitle(), QStringLiteral("저장이름을 입력해 주십시오."));
    return;
  }

  FBusy = true;
  FSkipped = 0;
  lblSwfInfo->setText(QStringLiteral("INFO : 파일을 점검 중입니다. 잠시만 기다려 주십시오."));
  lblSwfInfo->repaint();

  QStringList copies;
  {
    TCopiesGuard guard{[&] {
      DeleteTempCopies(copies);
      lblSwfInfo->setText(QStringLiteral("INFO : "));
      FBusy = false;
    }};
    // The list may change while pending events are processed; work on this copy.
    const QStringList photos = FPhotoList;
    for (const QString& photo : photos) {
      // Unique names in the private temp folder: no two copies can meet.
      const QString copy = UniqueTempPath(QStringLiteral("ZantSave_"), QStringLiteral(".jpg"));
      if (QFile::copy(photo, copy)) {
        copies << copy;
      } else {
        ++FSkipped;
      }
      QCoreApplication::processEvents();
    }
    MakeSwf(copies);
  }
}

void TMainForm::DeleteTempCopies(QStringList& copies) {
  for (int i = copies.size() - 1; i >= 0; --i) QFile::remove(copies.at(i));
  copies.clear();
}

void TMainForm::MakeSwf(const QStringList& copies) {
  bool ok = false;
  const int w = edtSwfWidth->text().toInt(&ok);
  const int stageWidth = ok ? w : 100;
  const int h = edtSwfHeight->text().toInt(&ok);
  const int stageHeight = ok ? h : 100;
  // Ten frames per chosen second at twelve frames per second, as the slide shows were
  // always timed.
  const int frames = (cbxSwfFrameSecond->currentIndex() + 1) * 10;
  const QString saveName = edtSwfSaveName->text();

  THandleGuard handle;
  handle.Handle = CreateSWFFile(QFile::encodeName(saveName).constData(), stageWidth, stageHeight, kFramesPerSecond);
  if (handle.Handle == 0) {
    ShowMessage(this, windowTitle(), QStringLiteral("플래쉬(SWF) 파일을 만들 수 없습니다.\n%1").arg(saveName),
                TMsgButtons::OK, TMsgIcon::Error);
    return;
  }
  lblSwfInfo->setText(QStringLiteral("INFO : 플래쉬(SWF) 파일을 생성하는 중입니다."));
  lblSwfInfo->repaint();

  // The bar counts finished slides: it moves as each one goes into the movie and is
  // full when the last one is in.
  const int count = copies.size();
  gbarSwfProgress->setRange(0, std::max(count, 1));
  gbarSwfProgress->setValue(0);
  for (int i = 0; i < count; ++i) {
    // The thumbnail shows the next photo (the first one after the last photo).
    const QString thumb = UniqueTempPath(QStringLiteral("ZantSave_"), QStringLiteral(".jpg"));
    const QString& next = copies.at(i + 1 < count ? i + 1 : 0);
    const bool haveThumb = ResizeImageFile(next, thumb, TResizeMode::Stretch, kThumbSide, kThumbSide);
    const QString& copy = copies.at(i);
    // A photo that cannot be fitted would fill the stage at its own size: leave it out.
    const bool fitted = ResizeImageFile(copy, copy, TResizeMode::Fit, stageWidth, stageHeight);
    const int32_t added =
        fitted ? AddPhotoFrame(handle.Handle, QFile::encodeName(copy).constData(),
                               haveThumb ? QFile::encodeName(thumb).constData() : "", frames)
               : ZANT_SWF_PHOTO_REFUSED;
    if (added == ZANT_SWF_PHOTO_REFUSED) ++FSkipped;
    QFile::remove(thumb);
    gbarSwfProgress->setValue(i + 1);
    QCoreApplication::processEvents();
  }

  const int32_t written = DestroySWFFile(&handle.Handle);
  // The making is over whatever came of it: the line no longer says it is going on.
  lblSwfInfo->setText(QStringLiteral("INFO : "));
  if (written != 1) {
    gbarSwfProgress->setValue(0);
    ShowMessage(this, windowTitle(), QStringLiteral("플래쉬(SWF) 파일을 저장하지 못했습니다.\n%1").arg(saveName),
                TMsgButtons::OK, TMsgIcon::Error);
    return;
  }
  gbarSwfProgress->setValue(gbarSwfProgress->maximum());
  ShowMessage(this, windowTitle(), QStringLiteral("플래쉬(SWF) 파일 생성 \"완료\""));
  gbarSwfProgress->setValue(0);
  if (FSkipped > 0)
    ShowMessage(this, windowTitle(),
                QStringLiteral("%1 개의 사진은 읽을 수 없어 동영상에서 빠졌습니다.").arg(FSkipped), TMsgButtons::OK,
                TMsgIcon::Warning);
}

}  // namespace zant::movie
