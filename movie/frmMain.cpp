/*
 * Main window of the movie maker. The user gathers JPG photos into a list, sets the stage size,
 * the seconds per photo and an SWF path, then starts a TMovieMaker that reports from its own
 * thread. The photo list holds the paths and signals Changed, which rebuilds the tree view. The
 * maker's reports come back through a hand-over made on the maker that goes when it goes. FMaker
 * holds at most one maker; finishing, cancelling or closing the window clears it and enables OK
 * again.
 */
#include "movie/frmMain.h"

#include <QApplication>
#include <algorithm>
#include <QCloseEvent>
#include <QComboBox>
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
#include "ThreadHandOver.h"
#include "uDamagedPhotos.h"
#include "uNamedList.h"
#include "uUnreadPhotos.h"

namespace zant::movie {
namespace {

// The library keeps coordinates as 16-bit twips (20 per pixel).
constexpr int kMaxStageSide = 1638;
// The largest side, 1638 pixels, times 20 twips is 32760, the last whole pixel under the signed
// 16-bit limit of 32767. Both limits are also spelt out in the messages of btnOkClick.
constexpr int kMinStageSide = 50;

// Linux file names keep their letter case; the picker offers every spelling of ".jpg".
QString JpgFilter() {
  // Each of the 8 values of bits picks which letters are upper case: bit 0 the j, bit 1 the p, bit
  // 2 the g, so bits 5 gives "JpG".
  QStringList masks;
  for (int bits = 0; bits < 8; ++bits) {
    QString ext = QStringLiteral("jpg");
    for (int i = 0; i < 3; ++i)
      if (bits & (1 << i)) ext[i] = ext[i].toUpper();
    masks << "*." + ext;
  }
  // The filter lists all eight masks separated by spaces, from "*.jpg" and "*.Jpg" through to
  // "*.JPG".
  return "JPG Files (" + masks.join(' ') + ")";
}

// Gives the absolute folder of the file, with a "/" added unless it already ends in one, as the
// root "/" does.
QString FolderWithSlash(const QString& path) {
  QString folder = QFileInfo(path).absolutePath();
  if (!folder.endsWith('/')) folder += '/';
  return folder;
}

// The photos a movie went without, each with why, and the slides that went without the
// thumbnail of the next photo; each list names twenty and counts the rest.
QString LeftOutText(const TMovieNotes& notes) {
  QString text;
  if (!notes.Unread.isEmpty()) text = SkippedPhotosText(notes.Unread);
  if (!notes.Thumbless.isEmpty()) {
    // Only the first kNamedFailures paths are passed by name; the full size goes alongside for the
    // count of the rest.
    const QString thumbless =
        NamedList(QStringLiteral("메모리가 부족하여 다음 사진의 작은 그림 없이 넣은 사진:"),
                  notes.Thumbless.mid(0, kNamedFailures), int(notes.Thumbless.size()));
    text += text.isEmpty() ? thumbless.mid(2) : thumbless;  // a list of its own starts the box
  }
  return text;
}

}  // namespace

// Builds every widget and layout in code, wires the buttons and the photo list's Changed signal,
// then centres the window. FPhotoList is made in the initialiser list, given this window, before
// anything can use it.
TMainForm::TMainForm(QWidget* parent) : QWidget(parent), FPhotoList(new TMoviePhotoList(this)) {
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
  // Width and height start at 500 and take at most four characters; the key filter installed below
  // keeps letters out.
  edtSwfWidth = new QLineEdit(QStringLiteral("500"), grpSize);
  edtSwfWidth->setObjectName(QStringLiteral("edtSwfWidth"));
  edtSwfWidth->setMaxLength(4);
  edtSwfHeight = new QLineEdit(QStringLiteral("500"), grpSize);
  edtSwfHeight->setObjectName(QStringLiteral("edtSwfHeight"));
  edtSwfHeight->setMaxLength(4);
  cbxSwfFrameSecond = new QComboBox(grpSize);
  cbxSwfFrameSecond->setObjectName(QStringLiteral("cbxSwfFrameSecond"));
  // The items are 1 to 10 seconds, so index 2 selects 3.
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

  // The filter sends the key presses of both size boxes to edtSwfWidthKeyPress.
  edtSwfWidth->installEventFilter(this);
  edtSwfHeight->installEventFilter(this);
  connect(btnSelectFile, &QPushButton::clicked, this, &TMainForm::btnSelectFileClick);
  connect(btnSelectFolder, &QPushButton::clicked, this, &TMainForm::btnSelectFolderClick);
  connect(btnSelectDelete, &QPushButton::clicked, this, &TMainForm::btnSelectDeleteClick);
  connect(btnSwfSaveName, &QPushButton::clicked, this, &TMainForm::btnSwfSaveNameClick);
  connect(btnOk, &QPushButton::clicked, this, &TMainForm::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &TMainForm::btnCancelClick);
  // Every change of the list, by adding or removing, redraws the whole view.
  connect(FPhotoList, &TMoviePhotoList::Changed, this, &TMainForm::RebuildFileView);
  FormCreate();
}

// A running maker is stopped and waited for before the widgets go.
TMainForm::~TMainForm() { CancelMaking(); }

void TMainForm::FormCreate() {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    // Centres on the primary screen's full geometry; without a primary screen the window stays
    // where it is.
    move((area.width() - width()) / 2, (area.height() - height()) / 2);
  }
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // The window goes: a movie still being made is stopped and nothing of it is written.
  CancelMaking();
  QWidget::closeEvent(event);
}

void TMainForm::CancelMaking() {
  // Nothing to stop when no movie is being made, as after MakerFinished.
  if (!FMaker) return;
  FMaker->Cancel();
  // Waits for the run's end; the reports still on their way go with the maker's hand-over,
  // so no box comes for a run the user stopped.
  delete FMaker;
  FMaker = nullptr;
  // Resets the info line, the bar and OK to the idle state, as MakerFinished does.
  lblSwfInfo->setText(QStringLiteral("INFO : "));
  gbarSwfProgress->setValue(0);
  btnOk->setEnabled(true);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses on the two size boxes are handled here; a true result from
  // edtSwfWidthKeyPress swallows the key.
  if ((watched == edtSwfWidth || watched == edtSwfHeight) && event->type() == QEvent::KeyPress)
    return edtSwfWidthKeyPress(static_cast<QKeyEvent*>(event));
  return QWidget::eventFilter(watched, event);
}

bool TMainForm::edtSwfWidthKeyPress(QKeyEvent* key) {
  const QString text = key->text();
  if (text.size() != 1) return false;  // editing and navigation keys pass
  const QChar c = text.at(0);
  // Swallows printable characters other than the digits 0 to 9: 'a' (97) is kept out, while '5',
  // space (32) and control characters such as Tab pass.
  return c.unicode() > 32 && !(c >= '0' && c <= '9');
}

void TMainForm::UpdateFileCaption() {
  lblAlbumCaption->setText(QStringLiteral("파일 리스트 : 총 %1 개").arg(FPhotoList->Count()));
}

bool TMainForm::PhotoListContains(const QString& path) const { return FPhotoList->Contains(path); }

void TMainForm::RebuildFileView() {
  // The view is cleared and refilled in one addTopLevelItems call, in the list's order.
  lvAlbumFileView->clear();
  QList<QTreeWidgetItem*> rows;
  for (const QString& path : FPhotoList->Photos()) {
    const QFileInfo info(path);
    auto* item = new QTreeWidgetItem;
    // The row number counts from 1 in list order, so a row's index is its position in FPhotoList.
    item->setText(0, QString::number(rows.size() + 1));
    item->setText(1, info.fileName());
    item->setText(2, FolderWithSlash(path));
    rows << item;
  }
  lvAlbumFileView->addTopLevelItems(rows);
}

void TMainForm::ReportDuplicates(int duplicates) {
  if (duplicates > 0)
    ShowMessage(this, windowTitle(), QStringLiteral("%1 개의 파일은 이미 추가되어 있는 파일입니다.").arg(duplicates));
}

void TMainForm::btnSelectFileClick() {
  const QStringList files =
      Dialogs().OpenFiles(this, QStringLiteral("jpg 파일 열기"), QString(), JpgFilter(), true);
  // Add returns how many chosen files were already in the list; they are reported after the
  // caption shows the new count.
  const int duplicates = FPhotoList->Add(files);
  UpdateFileCaption();
  ReportDuplicates(duplicates);
}

void TMainForm::btnSelectFolderClick() {
  const QString folder = Dialogs().SelectFolder(this, QStringLiteral("폴더선택"), QString());
  // A cancelled folder choice adds nothing and reports no duplicates.
  const int duplicates = folder.isEmpty() ? 0 : FPhotoList->AddFolder(folder);
  UpdateFileCaption();
  ReportDuplicates(duplicates);
}

void TMainForm::btnSelectDeleteClick() {
  // Selected rows are collected by index from top to bottom; these match positions in FPhotoList
  // because RebuildFileView writes the rows in its order.
  QList<int> rows;
  for (int row = 0; row < lvAlbumFileView->topLevelItemCount(); ++row)
    if (lvAlbumFileView->topLevelItem(row)->isSelected()) rows << row;
  FPhotoList->Remove(rows);  // the rows are rebuilt, renumbered from 1
  UpdateFileCaption();
}

void TMainForm::btnSwfSaveNameClick() {
  QString name =
      Dialogs().SaveFile(this, QStringLiteral("플래쉬(SWF) 저장파일 이름"), QString(), QStringLiteral("swf (*.swf)"));
  if (name.isEmpty()) return;
  // A name without an extension gets ".swf"; one with any other extension is kept as typed, so
  // "show.mp4" stays as it is.
  if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".swf");
  edtSwfSaveName->setText(name);
}

void TMainForm::btnCancelClick() { close(); }

void TMainForm::btnOkClick() {
  if (FMaker) return;  // one movie at a time
  // toInt gives 0 for empty text, which the minimum check below then refuses.
  const int w = edtSwfWidth->text().toInt();
  const int h = edtSwfHeight->text().toInt();
  // Width is checked before height, each against both limits; the first box that fails gets the
  // focus and the run does not start.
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
  // The save name must be given and its folder must exist; the file itself need not.
  if (saveName.isEmpty() || !QFileInfo(QFileInfo(saveName).absolutePath()).isDir()) {
    ShowMessage(this, windowTitle(), QStringLiteral("저장이름을 입력해 주십시오."));
    return;
  }

  TMovieJob job;
  job.Photos = FPhotoList->Photos();
  job.Width = w;
  job.Height = h;
  // Ten frames per chosen second at twelve frames per second, as the slide shows were
  // always timed.
  job.FramesPerPhoto = (cbxSwfFrameSecond->currentIndex() + 1) * 10;
  // Index 2, that is 3 seconds, gives 30 frames per photo.
  job.SaveName = saveName;
  MakeSwf(job);
}

void TMainForm::MakeSwf(const TMovieJob& job) {
  lblSwfInfo->setText(QStringLiteral("INFO : 파일을 점검 중입니다. 잠시만 기다려 주십시오."));
  gbarSwfProgress->setValue(0);
  // OK stays disabled while FMaker is set; CancelMaking or MakerFinished enables it again.
  btnOk->setEnabled(false);
  FMaker = new TMovieMaker(job, this);
  // The maker reports from its own thread; its reports reach the window's thread through
  // a hand-over that goes with the maker, so a stopped run's reports go with it.
  auto* handOver = new TThreadHandOver(FMaker);
  // Every connection is made before Start, so no early report goes unheard.
  ConnectHandedOver(FMaker, &TMovieMaker::StageChanged, handOver,
                    [this](TMovieMaker::TStage stage) { MakerStageChanged(stage); });
  ConnectHandedOver(FMaker, &TMovieMaker::Progress, handOver,
                    [this](int done, int total) { MakerProgress(done, total); });
  ConnectHandedOver(FMaker, &TMovieMaker::Finished, handOver,
                    [this](TMovieMaker::TOutcome outcome, const TMovieNotes& notes, const QString& error) {
                      MakerFinished(outcome, notes, error);
                    });
  FMaker->Start();
}

void TMainForm::MakerStageChanged(TMovieMaker::TStage stage) {
  // Other stages leave the checking message set in MakeSwf on the line.
  if (stage == TMovieMaker::TStage::Making)
    lblSwfInfo->setText(QStringLiteral("INFO : 플래쉬(SWF) 파일을 생성하는 중입니다."));
}

void TMainForm::MakerProgress(int done, int total) {
  // The bar counts finished slides: it moves as each one goes into the movie and is
  // full when the last one is in.
  gbarSwfProgress->setRange(0, std::max(total, 1));
  gbarSwfProgress->setValue(done);
}

void TMainForm::MakerFinished(TMovieMaker::TOutcome outcome, const TMovieNotes& notes, const QString& error) {
  // A report that arrives after CancelMaking has cleared FMaker is ignored.
  if (!FMaker) return;
  // The name is read before the maker goes, for the error texts below.
  const QString saveName = FMaker->Job().SaveName;
  FMaker->deleteLater();  // its thread has ended or is just returning
  FMaker = nullptr;
  btnOk->setEnabled(true);
  // The making is over whatever came of it: the line no longer says it is going on.
  lblSwfInfo->setText(QStringLiteral("INFO : "));
  switch (outcome) {
    case TMovieMaker::TOutcome::Cancelled:
      gbarSwfProgress->setValue(0);
      return;
    case TMovieMaker::TOutcome::NotCreated:
      gbarSwfProgress->setValue(0);
      // Why, as every save says it (a read-only folder, a full disk, ...), with the file.
      ShowMessage(this, windowTitle(),
                  QStringLiteral("플래쉬(SWF) 파일을 만들 수 없습니다.\n%1").arg(error.isEmpty() ? saveName : error),
                  TMsgButtons::OK, TMsgIcon::Error);
      return;
    case TMovieMaker::TOutcome::NotWritten:
      gbarSwfProgress->setValue(0);
      ShowMessage(this, windowTitle(),
                  QStringLiteral("플래쉬(SWF) 파일을 저장하지 못했습니다.\n%1").arg(error.isEmpty() ? saveName : error),
                  TMsgButtons::OK, TMsgIcon::Error);
      return;
    case TMovieMaker::TOutcome::Written:
      break;
  }
  // The bar is shown full with the completion box and reset once ShowMessage returns.
  gbarSwfProgress->setValue(gbarSwfProgress->maximum());
  ShowMessage(this, windowTitle(), QStringLiteral("플래쉬(SWF) 파일 생성 \"완료\""));
  gbarSwfProgress->setValue(0);
  // Warnings come after the completion box: first the photos left out or placed without the next
  // photo's thumbnail, then the photos read only in part, each group in a box of its own.
  if (!notes.Unread.isEmpty() || !notes.Thumbless.isEmpty())
    ShowMessage(this, windowTitle(), LeftOutText(notes), TMsgButtons::OK, TMsgIcon::Warning);
  if (!notes.Damaged.isEmpty())
    ShowMessage(this, windowTitle(), PartlyReadPhotosText(notes.Damaged), TMsgButtons::OK, TMsgIcon::Warning);
}

}  // namespace zant::movie
