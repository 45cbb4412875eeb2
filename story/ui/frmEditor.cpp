/*
 * Builds the page editor: a TStoryPage owned through FPage and drawn by imgEditorView, with the
 * actions, context menu and dialogs that act on it. Presses in the view go to FPage->MousePress.
 * The page reports back through OnChange and OnSizeChange, which repaint the view and refresh the
 * size text and help panel. Page work that can run short of memory is wrapped in RunWithinMemory.
 * The text editor and photo picker are posted and run after the click that asked for them, and
 * results leave the editor through the FOn... callbacks.
 */
#include "story/ui/frmEditor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "Dialogs.h"
#include "ImageView.h"
#include "MemoryShortage.h"
#include "Messages.h"
#include "QtColor.h"
#include "frmBrowser.h"
#include "frmExif.h"
#include "story/ui/frmPreview.h"
#include "frmText.h"
#include "story/model/uStoryFolders.h"
#include "story/model/uTimeStampNames.h"
#include "Types.h"
#include "WidgetNames.h"

namespace zant::story {

// The caption of every message box that the editor and the layout list show.
const QString kStoryTitle = QStringLiteral("잔트 포토스토리 (Zant PhotoStory) - version 1.0.0.2");

namespace {

// The page's commands also show their hint in the status bar.
QAction* MakeHintedAction(QObject* owner, const char* name, const QString& caption, const QString& hint) {
  QAction* a = MakeAction(owner, name, caption, hint);
  a->setStatusTip(hint);
  return a;
}

}  // namespace

TEditorForm::TEditorForm(QWidget* parent) : QWidget(parent) {
  setObjectName("EditorForm");
  imgEditorView = new TImgView32(this);
  imgEditorView->setObjectName("imgEditorView");
  imgEditorView->SetColor(Color32(0xEE, 0xEE, 0xEE));
  imgEditorView->SetScrollBars(TScrollBarVisibility::svAuto);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(imgEditorView);
  FPage = std::make_unique<TStoryPage>();
  FPage->Picture().Resampler = TResamplerKind::Nearest;
  // The view draws the page's picture and layers but does not own them; the destructor detaches
  // them before the page is freed.
  imgEditorView->ShowDocument(&FPage->Picture(), &FPage->Layers());
  // Every page change repaints the view. Every change of page size refreshes the size text and the
  // help panel through UpdateSizeInfo.
  FPage->OnChange = [this] { Repaint(); };
  FPage->OnSizeChange = [this] { UpdateSizeInfo(); };

  // A help panel of fixed size. UpdateSizeInfo shows it only while the page is empty, and
  // resizeEvent keeps it centred.
  pnlInfo = new QFrame(this);
  pnlInfo->setObjectName("pnlInfo");
  pnlInfo->setFixedSize(377, 161);
  pnlInfo->setFrameShape(QFrame::Box);
  pnlInfo->setStyleSheet("#pnlInfo { background: white; }");
  auto* info = new QVBoxLayout(pnlInfo);
  for (const QString& line :
       {QStringLiteral("편집순서 (읽어보십시오.)"), QStringLiteral("1. 오른쪽(우측) 레이아웃 리스트에서 레이어 선택"),
        QStringLiteral("2. 왼쪽(좌측) 폴더/사진리스트에서 사진이 있는 폴더로 이동"),
        QStringLiteral("3. 사진 넣기 버튼(들)을 이용해서 사진 넣기"),
        QStringLiteral("참고. 선택한 레이아웃의 크기가 작으면 레이아웃 크기변경기능 이용"),
        QStringLiteral("문의: zantphoto@example.com")})
    info->addWidget(new QLabel(line, pnlInfo));

  // An off-screen read-only edit that takes the keyboard focus after each press in the view and
  // after each delete. This form filters its events, so the Delete key reaches eventFilter.
  edtSetFocusControl = new QLineEdit(this);
  edtSetFocusControl->setObjectName("edtSetFocusControl");
  edtSetFocusControl->setReadOnly(true);
  edtSetFocusControl->move(-1000, 0);
  edtSetFocusControl->installEventFilter(this);
  // A hidden swatch whose palette holds the page colour last chosen, black at the start.
  // actImageSelectGgColorExecute offers it as the starting colour.
  shpBackgroundColor = new QFrame(this);
  shpBackgroundColor->setObjectName("shpBackgroundColor");
  shpBackgroundColor->setVisible(false);
  shpBackgroundColor->setAutoFillBackground(true);
  shpBackgroundColor->setPalette(QPalette(Qt::black));

  actZoomin = MakeHintedAction(this, "actZoomin", QStringLiteral("확대"), QStringLiteral("화면보기 확대"));
  actZoomout = MakeHintedAction(this, "actZoomout", QStringLiteral("축소"), QStringLiteral("화면보기 축소"));
  actZoomAuto = MakeHintedAction(this, "actZoomAuto", QStringLiteral("맞춤"), QStringLiteral("화면보기 폭과높이에 맞춤"));
  actZoomActual = MakeHintedAction(this, "actZoomActual", QStringLiteral("1:1"), QStringLiteral("화면보기 1:1"));
  actImageFlip = MakeHintedAction(this, "actImageFlip", QStringLiteral("좌우변경"), QStringLiteral("좌우대칭"));
  actImageFlop = MakeHintedAction(this, "actImageFlop", QStringLiteral("상하변경"), QStringLiteral("상하대칭"));
  actImageRotateLeft90 =
      MakeHintedAction(this, "actImageRotateLeft90", QStringLiteral("왼쪽 90도"), QStringLiteral("왼쪽으로 90도 회전"));
  actImageRotateRight90 =
      MakeHintedAction(this, "actImageRotateRight90", QStringLiteral("오른쪽 90도"), QStringLiteral("오른쪽으로 90도 회전"));
  actTransfer = MakeHintedAction(this, "actTransfer", QStringLiteral("전송"),
                           QStringLiteral("편집된 사진을 전송하여 장바구니에 담습니다."));
  actImageExif =
      MakeHintedAction(this, "actImageExif", QStringLiteral("Exif"), QStringLiteral("EXIF (디지털 사진정보) 보기"));
  actPreview =
      MakeHintedAction(this, "actPreview", QStringLiteral("미리보기"), QStringLiteral("현재까지의 편집내용을 미리보기 합니다."));
  const QString wb = QStringLiteral("선택한 이미지에 자동으로 WhiteBalance 를 조정합니다.");
  // These three are shown in the filter menu, so they carry captions a user can read; the
  // two white balances say which part of the photo they take as white.
  actFilterWhiteBalance1 =
      MakeHintedAction(this, "actFilterWhiteBalance1", QStringLiteral("화이트밸런스 (밝은 곳 기준)"), wb);
  actFilterWhiteBalance2 =
      MakeHintedAction(this, "actFilterWhiteBalance2", QStringLiteral("화이트밸런스 (평균 회색 기준)"), wb);
  actFilterAutoEnhance = MakeHintedAction(this, "actFilterAutoEnhance", QStringLiteral("자동보정"),
                                    QStringLiteral("선택한 이미지에 자동으로 Enhance 값을 줍니다."));
  actFilterBlur =
      MakeHintedAction(this, "actFilterBlur", QStringLiteral("블러"), QStringLiteral("선택한 이미지에 Blur 효과를 적용합니다."));
  actFilterBlackTone = MakeHintedAction(this, "actFilterBlackTone", QStringLiteral("블랙"),
                                  QStringLiteral("선택한 이미지의 색상을 Black 으로 바꿉니다."));
  actFilterBlueTone = MakeHintedAction(this, "actFilterBlueTone", QStringLiteral("블루"),
                                 QStringLiteral("선택한 이미지의 색상을 Blue 로 바꿉니다."));
  actFilterSepiaTone = MakeHintedAction(this, "actFilterSepiaTone", QStringLiteral("세피아"),
                                  QStringLiteral("선택한 이미지의 색상을 Sepia 로 바꿉니다."));
  actFilterBBoshassy = MakeHintedAction(this, "actFilterBBoshassy", QStringLiteral("뽀샤시"),
                                  QStringLiteral("선택한 이미지에 뽀샤시 효과를 적용합니다."));
  actDeleteSelectLayer =
      MakeHintedAction(this, "actDeleteSelectLayer", QStringLiteral("삭제 (del)"), QStringLiteral("선택한 객체 삭제"));
  actDelFrameLayer = MakeHintedAction(this, "actDelFrameLayer", QStringLiteral("액자 삭제"), QString());
  actUpLayer = MakeHintedAction(this, "actUpLayer", QStringLiteral("위로"), QString());
  actDownLayer = MakeHintedAction(this, "actDownLayer", QStringLiteral("아래로"), QString());
  actImageSelectGgColor = MakeHintedAction(this, "actImageSelectGgColor", QStringLiteral("배경색"),
                                     QStringLiteral("배경색상을 선택 합니다."));

  // The view's menu: stacking and deleting the selection, then the photo's one-click
  // filters, its EXIF view and the page colour, which have no other control. The transfer
  // stays an action only: it hands the page to no one here, so a menu item would do
  // nothing a user could see.
  popEditMenu = new QMenu(this);
  popEditMenu->setObjectName("popEditMenu");
  popEditMenu->addAction(actUpLayer);
  popEditMenu->addAction(actDownLayer);
  popEditMenu->addSeparator()->setObjectName("N1");
  popEditMenu->addAction(actDeleteSelectLayer);
  popEditMenu->addAction(actDelFrameLayer);
  popEditMenu->addSeparator();
  // UpdateActions enables or disables this submenu as a whole.
  mnuFilters = popEditMenu->addMenu(QStringLiteral("필터"));
  mnuFilters->setObjectName("mnuFilters");
  for (QAction* a : {actFilterWhiteBalance1, actFilterWhiteBalance2, actFilterAutoEnhance, actFilterBlur,
                     actFilterBlackTone, actFilterBlueTone, actFilterSepiaTone, actFilterBBoshassy})
    mnuFilters->addAction(a);
  popEditMenu->addAction(actImageExif);
  popEditMenu->addSeparator();
  popEditMenu->addAction(actImageSelectGgColor);
  imgEditorView->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(imgEditorView, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    // Enabled states are worked out from the selection at the moment the menu opens.
    UpdateActions();
    popEditMenu->popup(imgEditorView->mapToGlobal(p));
  });

  connect(actZoomin, &QAction::triggered, this, &TEditorForm::ZoomIn);
  connect(actZoomout, &QAction::triggered, this, &TEditorForm::ZoomOut);
  connect(actZoomAuto, &QAction::triggered, this, &TEditorForm::FitToWindow);
  connect(actZoomActual, &QAction::triggered, this, &TEditorForm::ZoomActual);
  connect(actImageFlip, &QAction::triggered, this, [this] { FlipSelected(true); });
  connect(actImageFlop, &QAction::triggered, this, [this] { FlipSelected(false); });
  connect(actImageRotateLeft90, &QAction::triggered, this, [this] { RotateSelected(270); });
  connect(actImageRotateRight90, &QAction::triggered, this, [this] { RotateSelected(90); });
  connect(actPreview, &QAction::triggered, this, &TEditorForm::actPreviewExecute);
  connect(actTransfer, &QAction::triggered, this, &TEditorForm::Transfer);
  connect(actImageExif, &QAction::triggered, this, &TEditorForm::actImageExifExecute);
  connect(actDeleteSelectLayer, &QAction::triggered, this, &TEditorForm::DeleteSelectedLayer);
  // Up passes 1 and down passes -1. UpdateActions enables each one only when CanMoveSelected
  // accepts the same step.
  connect(actUpLayer, &QAction::triggered, this, [this] { FPage->MoveSelected(1); });
  connect(actDownLayer, &QAction::triggered, this, [this] { FPage->MoveSelected(-1); });
  connect(actImageSelectGgColor, &QAction::triggered, this, &TEditorForm::actImageSelectGgColorExecute);
  connect(actDelFrameLayer, &QAction::triggered, this, [this] {
    QString message;
    // A frame that could not be removed shows the page's message as an error; success shows
    // nothing.
    if (!FPage->DeleteSelectedFrame(&message)) Error(message);
  });
  // Pairs each filter action with the CGraphicLib member it runs. RunFilter hands that pointer to
  // the page for the selected photo.
  const std::pair<QAction*, void (CGraphicLib::*)()> filters[] = {
      {actFilterWhiteBalance1, &CGraphicLib::WhiteBalance1}, {actFilterWhiteBalance2, &CGraphicLib::WhiteBalance2},
      {actFilterAutoEnhance, &CGraphicLib::AutoEnhance},     {actFilterBlur, &CGraphicLib::Blur},
      {actFilterBlackTone, &CGraphicLib::BlackTone},         {actFilterBlueTone, &CGraphicLib::BlueTone},
      {actFilterSepiaTone, &CGraphicLib::SepiaTone},         {actFilterBBoshassy, &CGraphicLib::BBoshassy}};
  for (const auto& [action, filter] : filters) {
    // The pointer is copied into the lambda by value, so each connection keeps its own filter
    // after the loop ends.
    const auto f = filter;
    connect(action, &QAction::triggered, this, [this, f] { RunFilter(f); });
  }

  // Forwarded together with the layer under the pointer, which is null when no layer was hit.
  imgEditorView->OnMouseDown = [this](TMouseButton button, TShiftState shift, int x, int y, TCustomLayer* layer) {
    imgEditorViewMouseDown(button, shift, x, y, layer);
  };
  // The text editor is not opened inside the view's double-click handler; it is posted and runs
  // later from the event queue.
  imgEditorView->OnDblClick = [this] { PostMessageTo(this, WM_EDITTEXTAREA, [this] { WMEditTextArea(); }); };
  // Sets the size text and the help panel for the empty page before the first change arrives.
  UpdateSizeInfo();
}

TEditorForm::~TEditorForm() {
  // The view is a child and outlives this body; it lets go of the page before it goes.
  imgEditorView->ShowDocument(nullptr, nullptr);
  FPage.reset();
}

// Both zoom steps are 0.1.
void TEditorForm::ZoomIn() { imgEditorView->SetScale(imgEditorView->Scale() + 0.1); }

void TEditorForm::ZoomOut() {
  // Nothing happens at 0.2 or below, so one step never takes the scale much under 0.1.
  if (imgEditorView->Scale() > 0.2) imgEditorView->SetScale(imgEditorView->Scale() - 0.1);
}

void TEditorForm::ZoomActual() { imgEditorView->SetScale(1.0); }

// Both the flip and the rotation run inside the memory guard, and their result is not used here.
void TEditorForm::FlipSelected(bool horizontal) {
  (void)RunWithinMemory(this, kStoryTitle, [&] { FPage->FlipSelected(horizontal); });
}

void TEditorForm::RotateSelected(int degrees) {
  (void)RunWithinMemory(this, kStoryTitle, [&] { FPage->RotateSelected(degrees); });
}

void TEditorForm::Error(const QString& text) {
  ShowMessage(this, kStoryTitle, text, TMsgButtons::OK, TMsgIcon::Error);
}

void TEditorForm::Repaint() { imgEditorView->update(); }

// Runs just before the context menu opens.
void TEditorForm::UpdateActions() {
  const bool area = FPage->SelectedPhotoArea() != nullptr;
  actDeleteSelectLayer->setEnabled(area || FPage->SelectedTextArea() != nullptr);
  // The filters need a photo in the selected area. EXIF needs only an area, and
  // actImageExifExecute reports a missing photo itself.
  const bool photo = area && !FPage->SelectedPhotoArea()->FPhoto.Empty();
  mnuFilters->setEnabled(photo);
  actImageExif->setEnabled(area);
  actUpLayer->setEnabled(FPage->CanMoveSelected(1));
  actDownLayer->setEnabled(FPage->CanMoveSelected(-1));
  // The page colour can be chosen only when the page has something on it.
  actImageSelectGgColor->setEnabled(!FPage->IsPageEmpty());
}

void TEditorForm::actImageSelectGgColorExecute() {
  // Starts the colour dialog at the swatch's colour. A cancelled dialog changes neither the swatch
  // nor the page.
  TColor color = FromQColor(shpBackgroundColor->palette().color(QPalette::Window));
  if (!ChooseColor(this, color)) return;
  shpBackgroundColor->setPalette(QPalette(ToQColor(color)));
  FPage->SetPageColor(Color32FromColor(color));
}

void TEditorForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Keeps the help panel centred. In a window smaller than the panel the offsets go negative and
  // the panel overhangs both sides.
  pnlInfo->move((width() - pnlInfo->width()) / 2, (height() - pnlInfo->height()) / 2);
}

bool TEditorForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtSetFocusControl && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    DeleteSelectedLayer();
    // Consumed, so the read-only edit does nothing more with the key; every other event goes the
    // usual way.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TEditorForm::LoadLayoutFile(const QString& fileName) {
  QString error;
  bool loaded = false;
  // ran is false when the guard stopped for a shortage, which uses the text passed here. loaded
  // then stays false, so no second error follows.
  const bool ran = RunWithinMemory(this, kStoryTitle, [&] { loaded = FPage->LoadLayoutFile(fileName, &error); },
                                   QStringLiteral("메모리가 부족하여 레이아웃을 열지 못했습니다.\n페이지는 그대로입니다."));
  // On a successful load the main window is told to refresh for the page size. If the load ran but
  // failed, the page's reason is shown.
  if (loaded) {
    if (FOnRefreshPageSize) FOnRefreshPageSize();
  } else if (ran) {
    Error(error);
  }
  // These four steps run in every case, so the view is restacked, redrawn, sized and fitted
  // whatever the load did.
  FPage->RestackLayers();
  Repaint();
  UpdateSizeInfo();
  FitToWindow();
}

void TEditorForm::ResizePage(bool fromPreset, int32_t percent) {
  QString error;
  // A frame the resized page found no memory for is told as well, though the page took
  // its new size.
  if (RunWithinMemory(this, kStoryTitle, [&] { (void)FPage->ResizePage(fromPreset, percent, &error); },
                      QStringLiteral("메모리가 부족하여 페이지 크기를 바꾸지 못했습니다.\n페이지는 그대로입니다.")) &&
      !error.isEmpty())
    Error(error);
  // The size text is refreshed even when the guard reported a shortage.
  UpdateSizeInfo();
}

void TEditorForm::UpdateSizeInfo() {
  if (FOnSizeInfo) FOnSizeInfo(FPage->SizeInfo());
  // The help panel follows IsPageEmpty each time this runs.
  pnlInfo->setVisible(FPage->IsPageEmpty());
}

void TEditorForm::FitToWindow() {
  // A page with no size would make the divisions below meaningless, so the scale is left as it is.
  if (FPage->PageWidth() <= 0 || FPage->PageHeight() <= 0) return;
  // A 100-pixel margin is kept in each direction. A 900 x 700 editor and a 2000 x 1500 page give
  // min(800 / 2000, 600 / 1500) = 0.4.
  const double scale = std::min(double(width() - 100) / FPage->PageWidth(), double(height() - 100) / FPage->PageHeight());
  // A window smaller than its margins would give no scale or a negative one: the page
  // then stays visible at a small scale.
  imgEditorView->SetScale(scale > 0.01 ? scale : 0.01);
  Repaint();
}

void TEditorForm::AddTextLayer() { FPage->AddTextLayer(); }

void TEditorForm::InsertPhotoToSelected(const QString& fileName) {
  QString message;
  // A damaged photo is placed and its warning shown as well.
  const bool placed = FPage->InsertPhotoToSelected(fileName, &message);
  // An empty message means a clean insert, and nothing is shown. Otherwise a placed photo gets a
  // warning and a failed one an error.
  if (!message.isEmpty()) ShowMessage(this, kStoryTitle, message, TMsgButtons::OK, placed ? TMsgIcon::Warning : TMsgIcon::Error);
}

void TEditorForm::InsertPhotoToArea(int index, const QString& fileName) {
  QString message;
  // A damaged photo is placed and its warning shown as well.
  const bool placed = FPage->InsertPhotoToArea(index, fileName, &message);
  if (!message.isEmpty()) ShowMessage(this, kStoryTitle, message, TMsgButtons::OK, placed ? TMsgIcon::Warning : TMsgIcon::Error);
}

void TEditorForm::ApplyFrameToSelectedArea(const QString& frameFile) {
  QString message;
  // Only a failure shows anything.
  if (!FPage->ApplyFrameToSelectedArea(frameFile, &message)) Error(message);
}

void TEditorForm::imgEditorViewMouseDown(TMouseButton button, TShiftState shift, int x, int y, TCustomLayer* layer) {
  // A press counts as on the page only when a layer was hit and the page has content.
  const bool onPage = layer != nullptr && !FPage->IsPageEmpty();
  // A true result asks for the photo picker, which is posted and opens after this press has been
  // handled.
  if (FPage->MousePress(onPage, button, shift, x, y))
    PostMessageTo(this, WM_PICKPHOTO, [this] { WMPickPhoto(); });
  // Focus returns to the hidden edit so that Delete acts on the new selection.
  edtSetFocusControl->setFocus();
}

void TEditorForm::WMEditTextArea() {
  CQelTextLayer* text = FPage->SelectedTextArea();
  // A double click away from a text area does nothing.
  if (!text) return;
  auto form = std::make_unique<TTextForm>(this);
  form->SelectFont(text->FFontName);
  form->SetAlignment(text->FAlignment);
  form->SetFontColor(ToQColor(text->FColor));
  // The form gets the lines as one text joined with CR LF, and EditTextArea receives the text the
  // form hands back.
  form->SetText(text->FLines.join(QStringLiteral("\r\n")));
  if (Dialogs().ExecDialog(form.get()) == QDialog::Accepted) {
    FPage->EditTextArea(text, form->FontName(), form->Alignment(), FromQColor(form->FontColor()), form->Text());
  }
  // The selection is cleared whether the dialog was accepted or not.
  FPage->SelectLayer(nullptr);
  Repaint();
}

void TEditorForm::WMPickPhoto() {
  // The photo list comes from the main window. With no callback or no photos, the picker is not
  // opened.
  const QList<QPair<QString, QIcon>> files = FOnThumbnails ? FOnThumbnails() : QList<QPair<QString, QIcon>>();
  if (files.isEmpty()) return;
  auto picker = std::make_unique<TBrowserForm>(this);
  for (const auto& [file, icon] : files) picker->AddImage(file, icon);
  if (Dialogs().ExecDialog(picker.get()) != QDialog::Accepted) return;
  const QString chosen = picker->SelectedFile();
  // Cancel, or OK with nothing selected, leaves the page as it was.
  if (!chosen.isEmpty()) InsertPhotoToSelected(chosen);
}

void TEditorForm::DeleteSelectedLayer() {
  // The page asks through this callback before it deletes; only Yes lets it go on.
  FPage->DeleteSelectedLayer([this](const QString& question) {
    return ShowMessage(this, kStoryTitle, question, TMsgButtons::YesNo, TMsgIcon::Question) == idYes;
  });
  edtSetFocusControl->setFocus();
}

void TEditorForm::RunFilter(void (CGraphicLib::*filter)()) {
  // Nothing happens without a selected photo area.
  if (!FPage->SelectedPhotoArea()) return;
  (void)RunWithinMemory(this, kStoryTitle, [&] {
    // The hourglass goes before a message about a shortage comes up.
    struct TBusy {
      // The wait cursor is set on entry, and the destructor restores it however the lambda is
      // left.
      TBusy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
      ~TBusy() { QApplication::restoreOverrideCursor(); }
    } busy;
    FPage->ApplyFilter(filter);
  }, EffectOutOfMemoryText());
}

void TEditorForm::actPreviewExecute() {
  // An empty page shows an error instead of a blank preview.
  if (FPage->IsPageEmpty()) {
    Error(QStringLiteral("미리보기할 내용이 없습니다."));
    return;
  }
  auto form = std::make_unique<TPreviewForm>(this);
  TBitmap32 page;
  // Rendering and handing the bitmap to the form share one guard. A shortage in either step skips
  // the preview.
  if (!RunWithinMemory(this, kStoryTitle, [&] {
        FPage->RenderPage(page);
        form->SetPage(page);
      }, PreviewOutOfMemoryText()))
    return;
  // The preview fills the screen without a frame.
  form->setWindowFlag(Qt::FramelessWindowHint);
  form->setWindowState(Qt::WindowMaximized);
  Dialogs().ExecDialog(form.get());
}

void TEditorForm::actImageExifExecute() {
  const CQelImageLayer* area = FPage->SelectedPhotoArea();
  if (!area) return;
  // An area with no photo file, or whose file no longer exists, shows an error instead of the EXIF
  // dialog.
  if (area->FPhotoFile.isEmpty() || !QFileInfo(area->FPhotoFile).isFile()) {
    Error(QStringLiteral("선택한 포토영역에 사진이 존재하지 않습니다."));
    return;
  }
  auto form = std::make_unique<TExifForm>(area->FPhotoFile, this);
  Dialogs().ExecDialog(form.get());
}

void TEditorForm::Transfer() {
  if (FPage->IsPageEmpty()) {
    Error(QStringLiteral("편집 완료후 전송하십시오."));
    return;
  }
  // Both files are written to the temp folder.
  const QString folder = GetTransferFolder();
  const QString pageFile = MakeFreeTimeStampPath(folder, ".jpg");
  // pageFile is not on disk yet, so it is passed as taken. For example, when both names are made
  // within one millisecond, the page gets data_X.jpg and the thumbnail data_X_1.jpg.
  const QString thumbFile = MakeFreeTimeStampPath(folder, ".jpg", {pageFile});
  const int unfilled = FPage->FirstUnfilledPhotoArea();
  if (unfilled != -1) {
    // The page reports a 0-based index, and the message counts from 1, so area 0 is shown as [1].
    Error(QStringLiteral("포토영역[%1] 이(가) 편집되지 않았습니다.").arg(unfilled + 1));
    return;
  }
  QString error;
  // && stops at a failed page, so no thumbnail is written in that case. error holds the reason
  // from whichever step failed.
  const bool written = FPage->RenderPageToFile(pageFile, "jpg", &error) &&
                       FPage->RenderThumbnailToFile(thumbFile, "jpg", 100, 100, &error);
  // When there is a reason, it is added on its own line under the fixed message.
  if (!written)
    Error(QStringLiteral("전송할 파일이 임시저장되지 않았습니다. 재시도하시기 바랍니다.") +
          (error.isEmpty() ? QString() : QStringLiteral("\n") + error));
  else if (FOnTransferPage)
    FOnTransferPage();
  // Both files are removed after FOnTransferPage returns, whether writing succeeded or not, so
  // they exist only while that callback runs.
  QFile::remove(pageFile);
  QFile::remove(thumbFile);
}

}  // namespace zant::story
