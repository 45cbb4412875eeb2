#include "frmCapture.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <optional>

#include "Bitmap32.h"
#include "Dialogs.h"
#include "EditorShared.h"
#include "FileUtil.h"
#include "PictureFile.h"
#include "ScreenGrabber.h"
#include "uFiles.h"
#include "WidgetNames.h"
#include "QtPictureMade.h"

namespace zant::editor {

namespace {

constexpr int kTopMenuHeight = 97;
constexpr int kBorder = 5;
const QColor kFrameColor(0xFF, 0x81, 0x02);
const char* const kVideoHint =
    "동영상 캡쳐시 캡쳐가 안되면 해당 플레이어의 환경설정부분중 영상출력 방식을 바꾸고 재시도 하십시오.";

bool SameContent(const QString& a, const QString& b) {
  QByteArray x, y;
  return ReadWholeFile(a, x) && ReadWholeFile(b, y) && x == y;
}

// Where File goes in Folder without replacing anything: its own name when free, else
// its name with "_2", "_3" ... before the extension. Empty when one of those already
// holds the same bytes (saved before).
QString CopyTarget(const QString& Folder, const QString& File) {
  const QFileInfo info(File);
  QString target = JoinPath(Folder, info.fileName());
  for (int n = 2; QFileInfo::exists(target); ++n) {
    if (SameContent(target, File)) return QString();
    target = JoinPath(Folder, info.completeBaseName() + QStringLiteral("_%1.").arg(n) + info.suffix());
  }
  return target;
}

}  // namespace

TCaptureForm::TCaptureForm(IScreenGrabber& Grabber, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      FGrabber(Grabber) {
  setObjectName("CaptureForm");
  setWindowTitle("모두 Capture ");
  resize(592, 466);
  setMinimumSize(360, kTopMenuHeight + 3 * kBorder + 20);

  // The captures stay private until the user copies them out with "저장하기".
  FFolder = UniqueTempPath("ZantCapture_", "") + "/";
  QDir().mkpath(FFolder);

  pnlTopMenu = new QFrame(this);
  pnlTopMenu->setObjectName("pnlTopMenu");
  pnlTopMenu->setAutoFillBackground(true);
  spSkinButton2 = NewNamedButton(pnlTopMenu, "spSkinButton2", "선택영역캡쳐");
  spSkinButton1 = NewNamedButton(pnlTopMenu, "spSkinButton1", "전체화면캡쳐");
  spSkinButton2->setToolTip(kVideoHint);
  spSkinButton1->setToolTip(kVideoHint);
  lblCaptureInfo = new QLabel("...", pnlTopMenu);
  lblCaptureInfo->setObjectName("lblCaptureInfo");
  ImageEnMView = new QListWidget(pnlTopMenu);
  ImageEnMView->setObjectName("ImageEnMView");
  ImageEnMView->setViewMode(QListView::IconMode);
  ImageEnMView->setFlow(QListView::LeftToRight);
  ImageEnMView->setWrapping(false);
  ImageEnMView->setIconSize(QSize(60, 60));
  ImageEnMView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ImageEnMView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ImageEnMView->setMovement(QListView::Static);
  ImageEnMView->setStyleSheet("QListWidget::item:selected { background: #FF8102; }");
  spSkinButton3 = NewNamedButton(pnlTopMenu, "spSkinButton3", "저장하기");
  spSkinButton4 = NewNamedButton(pnlTopMenu, "spSkinButton4", "종료하기");

  connect(spSkinButton2, &QPushButton::clicked, this, &TCaptureForm::spSkinButton2Click);
  connect(spSkinButton1, &QPushButton::clicked, this, &TCaptureForm::spSkinButton1Click);
  connect(spSkinButton3, &QPushButton::clicked, this, &TCaptureForm::spSkinButton3Click);
  connect(spSkinButton4, &QPushButton::clicked, this, &TCaptureForm::spSkinButton4Click);
  FOffScreenWait = new QTimer(this);
  FOffScreenWait->setSingleShot(true);
  connect(FOffScreenWait, &QTimer::timeout, this, &TCaptureForm::OffScreen);
  UpdateCount();
}

TCaptureForm::~TCaptureForm() {
  ImageEnMView->clear();
  DeleteCapturedFiles();
  QDir().rmdir(FFolder);  // only when nothing else is left in it
}

QRect TCaptureForm::HoleRect() const {
  return QRect(QPoint(kBorder, kTopMenuHeight + kBorder), QPoint(width() - kBorder - 1, height() - kBorder - 1));
}

void TCaptureForm::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  const int w = width();
  pnlTopMenu->setGeometry(0, 0, w, kTopMenuHeight);
  spSkinButton2->setGeometry(8, 8, 110, 28);
  spSkinButton1->setGeometry(8, 40, 110, 28);
  lblCaptureInfo->setGeometry(8, 72, 110, 20);
  ImageEnMView->setGeometry(126, 4, std::max(40, w - 252), kTopMenuHeight - 8);
  spSkinButton3->setGeometry(w - 118, 8, 110, 28);
  spSkinButton4->setGeometry(w - 118, 40, 110, 28);
  // The screen below shows through the hole.
  setMask(QRegion(rect()).subtracted(QRegion(HoleRect())));
}

void TCaptureForm::paintEvent(QPaintEvent* e) {
  QDialog::paintEvent(e);
  // Only the frame: where the window system cannot cut the hole, it stays unpainted.
  QPainter painter(this);
  painter.setClipRegion(QRegion(rect()).subtracted(QRegion(HoleRect())));
  painter.fillRect(rect(), kFrameColor);
}

void TCaptureForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  raise();
  activateWindow();
}

void TCaptureForm::GrabAndStore(std::optional<QRect> hole, std::function<void()> then) {
  FGrabbing = true;
  spSkinButton1->setEnabled(false);
  spSkinButton2->setEnabled(false);
  FGrabber.GrabScreen([form = QPointer<TCaptureForm>(this), hole, then](const QImage& grabbed, const QString& error) {
    if (!form) return;  // closed meanwhile: nothing to store to
    // The window takes grabs again, and comes back, however storing ends.
    struct TGrabEnd {
      const QPointer<TCaptureForm>& form;
      const std::function<void()>& then;
      ~TGrabEnd() {
        if (!form) return;
        form->FGrabbing = false;
        form->spSkinButton1->setEnabled(true);
        form->spSkinButton2->setEnabled(true);
        then();
        emit form->CaptureDone();
      }
    } end{form, then};
    if (grabbed.isNull()) {
      ShowMessage(form, ProgramTitle(), "화면을 캡쳐하지 못했습니다.\n" + error, TMsgButtons::OK, TMsgIcon::Error);
      return;
    }
    // Tells the user of a failure itself; a screen too large for the memory left as well.
    (void)RunWithinMemory(
        form,
        [&] {
          const QRect screen = grabbed.rect();
          const QRect part =
              hole ? hole->translated(-form->FGrabber.ScreenRect().topLeft()).intersected(screen) : screen;
          if (part.isEmpty()) return;
          const QImage shot = MadePicture([&] { return grabbed.copy(part).convertToFormat(QImage::Format_RGB888); });
          (void)form->StoreCapture(shot);
        },
        QStringLiteral("메모리가 부족하여 캡쳐한 화면을 저장하지 못했습니다."));
  });
}

void TCaptureForm::spSkinButton2Click() {
  if (FGrabbing) return;
  GrabAndStore(QRect(mapToGlobal(HoleRect().topLeft()), HoleRect().size()), [] {});
}

int TCaptureForm::exec() {
  // The run ends when the window is closed (finished), not when it is hidden: a
  // whole-screen grab hides it for a moment.
  setResult(0);
  const Qt::WindowModality before = windowModality();
  setWindowModality(Qt::ApplicationModal);
  const QPointer<TCaptureForm> alive(this);
  QEventLoop run;
  connect(this, &QDialog::finished, &run, &QEventLoop::quit);
  connect(this, &QObject::destroyed, &run, &QEventLoop::quit);
  show();
  run.exec();
  if (!alive) return Rejected;
  setWindowModality(before);
  return result();
}

void TCaptureForm::spSkinButton1Click() {
  if (FGrabbing) return;
  FGrabbing = true;
  // The window leaves the screen while it is read, and comes back however that ends.
  // Hidden, not moved away: a window manager keeps a moved window partly on the screen.
  FComeBackAt = pos();
  hide();
  // First the window system takes the window off (its last expose says so), for two
  // seconds at most.
  QWindow* native = windowHandle();
  if (native && native->isExposed()) {
    native->installEventFilter(this);
    FOffScreenWait->start(2000);
  } else {
    OffScreen();
  }
}

bool TCaptureForm::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::Expose && FOffScreenWait->isActive() && watched == windowHandle())
    // Looked at once the expose has been handled and the window knows it.
    QTimer::singleShot(0, this, [this] {
      if (FOffScreenWait->isActive() && !(windowHandle() && windowHandle()->isExposed())) OffScreen();
    });
  return QDialog::eventFilter(watched, e);
}

void TCaptureForm::OffScreen() {
  FOffScreenWait->stop();
  if (QWindow* native = windowHandle()) native->removeEventFilter(this);
  // The desktop gets the settle time to redraw what the window covered.
  QTimer::singleShot(FSettleMs, this, [this] {
    GrabAndStore(std::nullopt, [this] {
      move(FComeBackAt);
      show();
    });
  });
}

bool TCaptureForm::StoreCapture(const QImage& Picture) {
  if (Picture.isNull()) return false;
  QString file = FFolder + MakeAutoSaveName(".jpg");
  for (int n = 2; QFileInfo::exists(file); ++n) file = FFolder + MakeAutoSaveName(QStringLiteral("_%1.jpg").arg(n));
  TBitmap32 bitmap;
  bitmap.AssignFromQImage(Picture);
  QString error;
  if (!SavePicture(bitmap, file, {}, &error)) {
    ShowMessage(this, ProgramTitle(), "캡쳐한 화면을 저장하지 못했습니다.\n" + error, TMsgButtons::OK, TMsgIcon::Error);
    UpdateCount();
    return false;
  }
  FCapturedFiles << file;
  auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(Picture.scaled(60, 60, Qt::KeepAspectRatio,
                                                                             Qt::SmoothTransformation))),
                                   QString(), ImageEnMView);
  item->setData(Qt::UserRole, file);
  ImageEnMView->setCurrentItem(item);
  UpdateCount();
  return true;
}

void TCaptureForm::UpdateCount() { lblCaptureInfo->setText("총갯수 : " + QString::number(FCapturedFiles.size())); }

void TCaptureForm::spSkinButton3Click() {
  const QString folder = Dialogs().SelectFolder(this, "저장위치선택", GetMyDocumentsFolder());
  if (folder.isEmpty()) return;
  QStringList failed;
  for (const QString& file : FCapturedFiles) {
    const QString name = QFileInfo(file).fileName();
    const QString same = JoinPath(folder, name);
    if (QFileInfo(same).canonicalFilePath() == QFileInfo(file).canonicalFilePath()) {
      // The folder is the captures' own: the file is already there and must outlive the window.
      if (!FKeptInPlace.contains(file)) FKeptInPlace << file;
      continue;
    }
    const QString target = CopyTarget(folder, file);
    if (!target.isEmpty() && !CopyFileOverwrite(file, target)) failed << name;
  }
  if (!failed.isEmpty()) {
    ShowMessage(this, ProgramTitle(), "다음 파일을 저장하지 못했습니다.\n" + failed.join('\n'), TMsgButtons::OK,
                TMsgIcon::Error);
    return;
  }
  ShowMessage(this, ProgramTitle(), "파일이 저장되었습니다.", TMsgButtons::OK, TMsgIcon::Information);
}

void TCaptureForm::spSkinButton4Click() {
  if (ShowMessage(this, ProgramTitle(), "캡쳐작업을 종료하고 편집화면으로 되돌아 가시겠습니까 ?", TMsgButtons::YesNo,
                  TMsgIcon::Question) == idYes)
    accept();
}

void TCaptureForm::DeleteCapturedFiles() {
  for (const QString& file : FCapturedFiles)
    if (!FKeptInPlace.contains(file)) QFile::remove(file);
  FCapturedFiles.clear();
}

}  // namespace zant::editor
