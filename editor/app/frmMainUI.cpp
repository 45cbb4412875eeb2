#include "frmMainUI.h"

#include <QAction>
#include <QApplication>
#include <utility>
#include <QClipboard>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "Dialogs.h"
#include "FileUtil.h"
#include "Messages.h"
#include "frmAboutMe.h"
#include "frmBasket.h"
#include "frmCommonDlg.h"
#include "editor/app/frmContent.h"
#include "editor/app/frmEditor.h"
#include "frmSelect.h"
#include "uPhotoLayer.h"
#include "uFiles.h"
#include "uPictureFiles.h"
#include "Bitmap32.h"

namespace zant::editor {

namespace {

const char* const kContactAddress = "zantphoto@users.noreply.example";

// A paint box: its painting is done by the form that owns it.
class TPaintBox : public QWidget {
 public:
  TPaintBox(QWidget* parent, std::function<void(QWidget*)> paint) : QWidget(parent), FPaint(std::move(paint)) {}

 protected:
  void paintEvent(QPaintEvent*) override { FPaint(this); }

 private:
  std::function<void(QWidget*)> FPaint;
};

QFrame* NewPanel(QWidget* parent, const char* name) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  return panel;
}

QWidget* NewSheet(QTabWidget* pages, const char* name, const QString& caption) {
  auto* sheet = new QWidget(pages);
  sheet->setObjectName(name);
  pages->addTab(sheet, caption);
  return sheet;
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, int width) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  if (width > 0) label->setFixedWidth(width);
  return label;
}

// Embeds a form borderless and client-aligned in its panel.
void Embed(QWidget* form, QWidget* panel) {
  form->setParent(panel);
  form->setWindowFlags(Qt::Widget);
  panel->layout()->addWidget(form);
}

// "Ctrl" in the shortcut table: the Ctrl key alone, no Shift or Alt, no mouse button.
bool CtrlAlone(Qt::KeyboardModifiers shift) {
  return (shift & ~Qt::KeypadModifier) == Qt::ControlModifier && QGuiApplication::mouseButtons() == Qt::NoButton;
}

}  // namespace

TMainUIForm::TMainUIForm(TEditorWindows windows) : QWidget(nullptr) {
  setObjectName("MainUIForm");
  setAttribute(Qt::WA_DeleteOnClose);
  // The taskbar text of the program.
  setWindowIconText("잔트포토에디터");
  setWindowTitle(ProgramTitle() + " - version [" +
                 GetFileVersionText(QCoreApplication::applicationFilePath()) + "]");
  resize(967, 707);

  // Top: the edit commands, the album maker and the story program, one press away.
  spSkinPanel5 = NewPanel(this, "spSkinPanel5");
  auto* topRow = new QHBoxLayout(spSkinPanel5);
  topRow->setContentsMargins(4, 2, 4, 2);
  QPushButton** skin[] = {&btnSkinEdit, &btnSkinAlbum, &btnSkinStory};
  const char* const skinNames[] = {"btnSkinEdit", "btnSkinAlbum", "btnSkinStory"};
  const char* const skinCaptions[] = {"편집하기", "앨범만들기", "스토리포토"};
  for (int i = 0; i < 3; ++i) {
    *skin[i] = new QPushButton(skinCaptions[i], spSkinPanel5);
    (*skin[i])->setObjectName(skinNames[i]);
    topRow->addWidget(*skin[i]);
  }
  topRow->addStretch(1);

  // Client: the page control whose tab row is hidden; only the edit sheet has content.
  pnlPageControlBack = NewPanel(this, "pnlPageControlBack");
  pctrlMain = new QTabWidget(pnlPageControlBack);
  pctrlMain->setObjectName("pctrlMain");
  tshtEdit = NewSheet(pctrlMain, "tshtEdit", "0");
  tshtAlbum = NewSheet(pctrlMain, "tshtAlbum", "1");
  tshtStory = NewSheet(pctrlMain, "tshtStory", "2");
  pctrlMain->tabBar()->hide();
  auto* pageBack = new QVBoxLayout(pnlPageControlBack);
  pageBack->setContentsMargins(0, 0, 0, 0);
  pageBack->addWidget(pctrlMain);
  pnlHideTab = NewPanel(pnlPageControlBack, "pnlHideTab");
  pnlHideTab->setGeometry(1, 0, 967, 3);

  pnlLeftMenuBack = NewPanel(tshtEdit, "pnlLeftMenuBack");
  pnlLeftMenuBack->setMinimumWidth(196);
  pctrlEdit = new QTabWidget(pnlLeftMenuBack);
  pctrlEdit->setObjectName("pctrlEdit");
  tshtEditMainMenu = NewSheet(pctrlEdit, "tshtEditMainMenu", "편  집");
  tshtFilter = NewSheet(pctrlEdit, "tshtFilter", "효  과");
  tshtContent = NewSheet(pctrlEdit, "tshtContent", "꾸미기");
  tshtPainter = NewSheet(pctrlEdit, "tshtPainter", "그리기");
  pctrlEdit->setUsesScrollButtons(false);  // all four tabs always in view
  // ...and whole: the panel is never narrower than the four captions need, whatever
  // the font makes of them.
  pnlLeftMenuBack->setMinimumWidth(std::max(196, pctrlEdit->tabBar()->sizeHint().width() + 4));
  pctrlEdit->setTabToolTip(0, "사진편집");
  pctrlEdit->setTabToolTip(1, "효과적용");
  auto* leftMenu = new QVBoxLayout(pnlLeftMenuBack);
  leftMenu->setContentsMargins(0, 0, 0, 0);
  leftMenu->addWidget(pctrlEdit);
  auto* contentLayout = new QVBoxLayout(tshtContent);
  contentLayout->setContentsMargins(0, 0, 0, 0);

  pnlEditorBack = NewPanel(tshtEdit, "pnlEditorBack");
  pnlBasketBack = NewPanel(pnlEditorBack, "pnlBasketBack");
  pnlBasketBack->setFixedHeight(82);
  auto* basketLayout = new QVBoxLayout(pnlBasketBack);
  basketLayout->setContentsMargins(0, 0, 0, 0);
  auto* editorBack = new QVBoxLayout(pnlEditorBack);
  editorBack->setContentsMargins(0, 0, 0, 0);
  editorBack->setSpacing(0);
  editorBack->addWidget(pnlBasketBack);

  auto* editSheet = new QHBoxLayout(tshtEdit);
  editSheet->setContentsMargins(0, 0, 0, 0);
  editSheet->addWidget(pnlLeftMenuBack, 0);
  editSheet->addWidget(pnlEditorBack, 1);

  // Bottom: the status bar.
  pnlStatusBar = NewPanel(this, "pnlStatusBar");
  lblStatusPixelInfo = NewLabel(pnlStatusBar, "lblStatusPixelInfo", "FFFFFF", 60);
  pbxPixelInfo = new TPaintBox(pnlStatusBar, [this](QWidget* box) { PaintPixelInfo(box); });
  pbxPixelInfo->setObjectName("pbxPixelInfo");
  pbxPixelInfo->setFixedSize(34, 33);
  pbxPixelInfo->setToolTip("색상 - 마우스 위치의 Pixel Color");
  lblStatusSizeInfo = NewLabel(pnlStatusBar, "lblStatusSizeInfo", "0x0Pixel", 110);
  lblStatusLoadingInfo = NewLabel(pnlStatusBar, "lblStatusLoadingInfo", "", 110);
  lblStatusPathInfo = NewLabel(pnlStatusBar, "lblStatusPathInfo", "", 0);
  edtMakeInfo = new QLineEdit(kContactAddress, pnlStatusBar);
  edtMakeInfo->setObjectName("edtMakeInfo");
  edtMakeInfo->setReadOnly(true);
  edtMakeInfo->setToolTip("문의사항은 email로 알려 주세요.");
  edtMakeInfo->setFixedWidth(230);
  btnPaypal = new QPushButton("지원금, (Paypal)", pnlStatusBar);
  btnPaypal->setObjectName("btnPaypal");
  auto* status = new QHBoxLayout(pnlStatusBar);
  status->setContentsMargins(4, 1, 4, 1);
  status->addWidget(lblStatusPixelInfo);
  status->addWidget(pbxPixelInfo);
  status->addWidget(lblStatusSizeInfo);
  status->addWidget(lblStatusLoadingInfo);
  status->addWidget(lblStatusPathInfo, 1);
  status->addWidget(edtMakeInfo);
  status->addWidget(btnPaypal);

  auto* form = new QVBoxLayout(this);
  form->setContentsMargins(0, 0, 0, 0);
  form->setSpacing(0);
  form->addWidget(spSkinPanel5);
  form->addWidget(pnlPageControlBack, 1);
  form->addWidget(pnlStatusBar);

  setWindowState(Qt::WindowMaximized);
  InstallDeviceWindows(windows);
  CreateChildForms(std::move(windows));
  CreateActions();
  CreatePopups();
  CreateCommandTabs();
  CreatePainterTab();
  pctrlMain->setCurrentIndex(0);
  pctrlEdit->setCurrentIndex(0);

  // Files dropped anywhere on the editor or basket area arrive at pnlEditorBack, the
  // first widget up the chain that takes drops.
  pnlEditorBack->setAcceptDrops(true);
  pnlEditorBack->installEventFilter(this);
  // The form sees every key first, whichever of its controls has the focus.
  qApp->installEventFilter(this);
  SetLayerFailureReport([this](const QString& message) { ReportLayerFailure(message); });

  PostMessageTo(this, WM_SHOWABOUT, [this] { WMShowAbout(); });
}

TMainUIForm::~TMainUIForm() {
  SetLayerFailureReport(nullptr);
  qApp->removeEventFilter(this);
  pnlEditorBack->removeEventFilter(this);
  pnlEditorBack->setAcceptDrops(false);
  DeleteTempFiles();
  FreeChildForms();
}

TEditorWindows& TMainUIForm::Windows() { return FEditor->Windows(); }

void TMainUIForm::CreateChildForms(TEditorWindows windows) {
  FEditor = new TEditorForm;
  FEditor->Windows() = std::move(windows);
  Embed(FEditor, pnlEditorBack);
  FSelect = new TSelectForm;
  Embed(FSelect, pnlEditorBack);
  FSelect->hide();
  FBasket = new TBasketForm;
  Embed(FBasket, pnlBasketBack);
  FBasket->SetOutputDialog([this](TCommonDlgPage Page, bool HtmlGray) { ShowBasketOutputDialog(Page, HtmlGray); });
  FContent = new TContentForm(FEditor);
  Embed(FContent, tshtContent);
  // The basket and the canvas know each other only through their narrow interfaces;
  // the main window keeps the status line and the selection view in step.
  FBasket->SetCanvas(FEditor);
  FEditor->SetPhotoRecords(FBasket);
  // The selection view gives the editor its areas once it offers them.
  FEditor->SetSelectionView(FSelect);
  FSelect->SetEditor(FEditor);
  connect(FEditor, &TEditorForm::SelectionViewWanted, FSelect, &QWidget::setVisible);
  connect(FEditor, &TEditorForm::StatusChanged, this,
          [this](const QString& size, const QString& loadTime, const QString& path) {
            lblStatusSizeInfo->setText(size);
            lblStatusLoadingInfo->setText(loadTime);
            lblStatusPathInfo->setText(path);
          });
  connect(FEditor, &TEditorForm::PixelColorShown, lblStatusPixelInfo, &QLabel::setText);
  connect(FEditor, &TEditorForm::TempFileMade, this, [this](const QString& file) { FTempFiles << file; });
  connect(FEditor, &TEditorForm::CanvasMouseMoved, this, &TMainUIForm::ShowPixelPreview);
}

void TMainUIForm::FreeChildForms() {
  // The reverse of creation; the basket lets go of the canvas first.
  if (FBasket) FBasket->SetCanvas(nullptr);
  if (FEditor) FEditor->SetPhotoRecords(nullptr);
  delete FContent;
  FContent = nullptr;
  delete FBasket;
  FBasket = nullptr;
  delete FSelect;
  FSelect = nullptr;
  delete FEditor;
  FEditor = nullptr;
}

void TMainUIForm::WMShowAbout() {
  repaint();
  TAboutMeForm about(this);
  CenterOnScreen(&about);
  if (TAboutMeForm::ShowAtStartup()) Dialogs().ExecDialog(&about);
}

bool TMainUIForm::event(QEvent* e) {
  // Coming back from another program the user may have added borders: the list starts
  // again with them. Coming back from one of the editor's own windows (the file dialog
  // of 사진열기, a message box) nothing changed, and the list the user chose stays.
  if (e->type() == QEvent::WindowDeactivate) FLeftForOwnWindow = QApplication::activeWindow() != nullptr;
  if (e->type() == QEvent::WindowActivate && FContent && !std::exchange(FLeftForOwnWindow, false)) {
    TContentForm* content = FContent;
    PostMessageTo(content, WM_LOADCONTENT, [content] { content->WMLoadContent(); });
  }
  return QWidget::event(e);
}

bool TMainUIForm::FormCloseQuery() {
  if (!FBasket || FBasket->ItemCount() < 1) return true;
  return ShowMessage(this, ProgramTitle(), "바구니에 사진이 담겨져 있습니다.\n바구니를 비우고 종료하시겠습니까 ?",
                     TMsgButtons::YesNo, TMsgIcon::Question) == idYes;
}

void TMainUIForm::closeEvent(QCloseEvent* e) {
  if (FormCloseQuery())
    e->accept();
  else
    e->ignore();
}

void TMainUIForm::DeleteTempFiles() {
  for (const QString& file : FTempFiles)
    if (QFile::exists(file)) QFile::remove(file);
  FTempFiles.clear();
}

int TMainUIForm::AskCanvasOrBasket(const QString& toCanvas, const QString& toBasket) {
  return ShowMessage(this, ProgramTitle(), toCanvas + " \"예(Y)\"\n\n" + toBasket + " \"아니오(N)\"\n\n작업취소 \"취소(C)\"",
                     TMsgButtons::YesNoCancel, TMsgIcon::Question);
}

void TMainUIForm::ReportLayerFailure(const QString& message) {
  if (FLayerFailurePending) return;
  FLayerFailurePending = true;
  // Never from inside a paint: the box opens once the event being handled is done.
  QMetaObject::invokeMethod(
      this,
      [this, message] {
        ShowMessage(this, ProgramTitle(), message, TMsgButtons::OK, TMsgIcon::Error);
        FLayerFailurePending = false;
      },
      Qt::QueuedConnection);
}

void TMainUIForm::DropFileTargetDrop(const QStringList& Files) {
  if (FEditor && FEditor->HasCanvas()) {
    const int answer = AskCanvasOrBasket("현재 편집화면에 추가", "바구니에 추가");
    if (answer == idCancel) return;
    if (answer == idYes) {
      FEditor->AddPhotoLayers(Files);
      return;
    }
    if (answer != idNo) return;
  }
  // A full basket says so once; files that cannot be read are listed together.
  FBasket->AddFilesAndShowLast(Files);
}

void TMainUIForm::PasteClipboardPicture() {
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  if (!mime || !mime->hasImage()) {
    ShowMessage(this, ProgramTitle(), "붙여넣기할 데이터가 없습니다.", TMsgButtons::OK, TMsgIcon::Information);
    return;
  }
  const QImage image = qvariant_cast<QImage>(mime->imageData());
  if (image.isNull()) return;
  TBitmap32 picture;
  picture.AssignFromQImage(image);
  if (picture.Empty()) return;
  // A private temporary file, deleted at exit; not a working copy of a photo layer.
  const QString file = UniqueTempPath("ZantPaste_", ".bmp");
  QString why;
  if (!SaveBitmap32ByExt(picture, file, ".bmp", 0, &why)) {
    ShowMessage(this, ProgramTitle(), QStringLiteral("붙여넣을 그림을 저장할 수 없습니다.\n") + why, TMsgButtons::OK,
                TMsgIcon::Error);
    return;
  }
  FTempFiles << file;
  if (FEditor && FEditor->HasCanvas()) {
    const int answer = AskCanvasOrBasket("현재 편집화면에 붙여넣기", "바구니에 새로 추가");
    if (answer == idYes) (void)FEditor->AddPhotoLayer(file);  // tells the user of a failure itself
    if (answer != idNo) return;
  }
  (void)FBasket->AddFile(file);  // tells the user of a file it could not read itself
}

bool TMainUIForm::eventFilter(QObject* watched, QEvent* e) {
  switch (e->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
      if (watched == pnlEditorBack) {
        auto* drag = static_cast<QDropEvent*>(e);
        if (drag->mimeData()->hasUrls()) drag->acceptProposedAction();
        return true;
      }
      break;
    case QEvent::Drop:
      if (watched == pnlEditorBack) {
        auto* drop = static_cast<QDropEvent*>(e);
        QStringList files;
        for (const QUrl& url : drop->mimeData()->urls())
          if (url.isLocalFile()) files << url.toLocalFile();
        drop->acceptProposedAction();
        if (!files.isEmpty()) DropFileTargetDrop(files);
        return true;
      }
      break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      // A key reaches this window's native window first, once, and only then travels from
      // the focused control up to the form. Taken there, a press runs its command once,
      // even when the command opens a modal window that moves the focus before the same
      // key has finished its way up.
      if (!watched || watched != static_cast<QObject*>(windowHandle())) break;
      auto* key = static_cast<QKeyEvent*>(e);
      if (e->type() == QEvent::KeyPress)
        FormKeyDown(key->key(), key->modifiers());
      else if (!key->isAutoRepeat())  // once per real release, as on Windows
        FormKeyUp(key->key());
      break;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, e);
}

void TMainUIForm::FormKeyDown(int key, Qt::KeyboardModifiers shift) {
  const bool ctrl = CtrlAlone(shift);
  const bool keypad = shift.testFlag(Qt::KeypadModifier);
  if (key == Qt::Key_V && ctrl) {
    PasteClipboardPicture();
  } else if (key == Qt::Key_Plus && keypad && ctrl) {
    if (FEditor) FEditor->ZoomBy(5);
  } else if (key == Qt::Key_Minus && keypad && ctrl) {
    if (FEditor) FEditor->ZoomBy(-5);
  } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && ctrl) {
    setWindowState(windowState() | Qt::WindowMaximized);
  } else if (key == Qt::Key_Q && ctrl) {
    close();
  } else if (key == Qt::Key_O && ctrl) {
    if (FBasket) FBasket->OpenCommand();
  } else if (key == Qt::Key_Z && ctrl) {
    if (FEditor) FEditor->ReturnToOriginal();
  } else if (key == Qt::Key_Delete && ctrl) {
    if (FEditor) FEditor->DeleteAll();
  } else if (key == Qt::Key_Delete) {
    if (FEditor) FEditor->DeleteSelected();
  }
}

void TMainUIForm::FormKeyUp(int key) {
  if (!FEditor) return;
  switch (key) {
    case Qt::Key_Left: FEditor->NudgeSelectedLayer(-2, 0); break;
    case Qt::Key_Up: FEditor->NudgeSelectedLayer(0, -2); break;
    case Qt::Key_Right: FEditor->NudgeSelectedLayer(2, 0); break;
    case Qt::Key_Down: FEditor->NudgeSelectedLayer(0, 2); break;
    default: break;
  }
}

void TMainUIForm::pbxPixelInfoPaint() { pbxPixelInfo->update(); }

void TMainUIForm::ShowPixelPreview(int x, int y) {
  FPreviewX = x;
  FPreviewY = y;
  pbxPixelInfoPaint();
}

void TMainUIForm::PaintPixelInfo(QWidget* box) {
  if (!FEditor) return;
  const QRect around(FPreviewX - 1, FPreviewY - 1, 3, 3);
  QRect readable;
  // The view as displayed, not the canvas bitmap.
  const QImage shown = FEditor->GrabView(around, readable);
  if (shown.isNull()) return;
  QPainter painter(box);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const QPoint at(FPreviewX - 1 + column, FPreviewY - 1 + row);
      if (!readable.contains(at)) continue;  // a pixel that cannot be read is skipped
      const QPoint inShown = (at - readable.topLeft()) * shown.devicePixelRatio();
      if (!shown.valid(inShown)) continue;
      painter.fillRect(QRect(2 + 10 * column, 1 + 10 * row, 10, 10), shown.pixelColor(inShown));
    }
  }
}

void TMainUIForm::ShowBasketOutputDialog(TCommonDlgPage Page, bool HtmlGray) {
  TCommonDlgForm dialog(this);
  CenterOnScreen(&dialog);
  dialog.SelectPage(Page);
  dialog.SetHtmlGray(HtmlGray);
  dialog.SetPhotoExport([this]() -> TCommonDlgForm::TExportJob {
    if (!FBasket) return {};
    // Read here, on the window's thread: the shown photo as it is on screen and a copy
    // of every other photo's record. The worker gets these values only.
    auto photos = std::make_shared<const std::vector<TBasket::TExportPhoto>>(
        FBasket->Basket().ExportSnapshot());
    // A damaged photo goes into the file as the editor shows it; the dialog names it.
    return [photos](const QString& folder, const std::function<void(int, int)>& progress, const TStopFlag& stop) {
      return TBasket::ExportPhotos(*photos, folder, progress, &stop, TBasket::TDamagedPhotos::ReadablePart);
    };
  });
  Dialogs().ExecDialog(&dialog);
}

}  // namespace zant::editor
