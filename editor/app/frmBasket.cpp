#include "frmBasket.h"

#include <QAction>
#include <QDir>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <memory>

#include "Dialogs.h"
#include "Errors.h"
#include "Folders.h"
#include "MemoryShortage.h"
#include "PictureFile.h"
#include "uBasketItem.h"
#include "uDamagedPhotos.h"
#include "uFiles.h"
#include "uPhotoThumbnail.h"
#include "uRects.h"

namespace zant::editor {

namespace {

constexpr int kCellSide = TBasketForm::ThumbnailSide + 6;  // room for the 2-px highlight
const QColor kHighlightColor(0x67, 0x67, 0x67);
const QColor kBorderColor(0xBC, 0xBC, 0xBC);

QString OpenDialogFilter() {
  QStringList masks;
  for (const char* ext : {"jpg", "bmp", "jpeg", "gif", "tif", "pcx", "png", "wbmp"})
    masks << QStringLiteral("*.") + ext << QStringLiteral("*.") + QString::fromLatin1(ext).toUpper();
  return QStringLiteral("모든사진 (Images.*) (") + masks.join(' ') + ")";
}

void Tell(QWidget* parent, const QString& text, TMsgIcon icon) {
  ShowMessage(parent, ProgramTitle(), text, TMsgButtons::OK, icon);
}

// Long jobs keep the editor's thumbnail timer off, so it never renders a half-built
// canvas; the timer toggles, so the calls come in pairs.
class TThumbnailTimerPause {
 public:
  explicit TThumbnailTimerPause(TBasketCanvas* canvas) : FCanvas(canvas) {
    if (FCanvas) FCanvas->ToggleThumbnailTimer(false);
  }
  ~TThumbnailTimerPause() {
    if (FCanvas) FCanvas->ToggleThumbnailTimer(true);
  }

 private:
  TBasketCanvas* FCanvas;
};

class TWaitCursor {
 public:
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// "저장 실패", then why each photo was not saved: each reason once with the photos it
// stopped under it (a missing folder or a full disk fails them all alike), in the order
// the photos came.
QString FailedSaveText(const QStringList& failed, const QStringList& why, const QString& folder) {
  QStringList reasons;
  for (const QString& reason : why)
    if (!reasons.contains(reason)) reasons << reason;
  QString text = QStringLiteral("저장 실패");
  for (const QString& reason : reasons) {
    text += QStringLiteral("\n\n") + (reason.isEmpty() ? QStringLiteral("저장하지 못했습니다.") : reason);
    for (qsizetype i = 0; i < failed.size(); ++i)
      if (why.value(i) == reason) text += QLatin1Char('\n') + failed[i];
  }
  return text + QStringLiteral("\n(%1)").arg(QDir::toNativeSeparators(folder));
}

// The end of saving every photo: what failed and why, then the damaged photos that were
// written with their readable part only; "모두저장 되었습니다." alone when every photo was
// written whole.
QString SaveAllText(const TBasket::TSaveResult& saved, const QString& folder) {
  QString text = saved.Failed.isEmpty() ? QStringLiteral("모두저장 되었습니다.")
                                        : FailedSaveText(saved.Failed, saved.FailedWhy, folder);
  if (!saved.Partial.isEmpty()) text += QStringLiteral("\n\n") + PartlySavedPhotosText(saved.Partial);
  return text;
}

TMsgIcon SaveAllIcon(const TBasket::TSaveResult& saved) {
  if (!saved.Failed.isEmpty()) return TMsgIcon::Error;
  return saved.Partial.isEmpty() ? TMsgIcon::Information : TMsgIcon::Warning;
}

// Paints each cell: the thumbnail centred, a grey border, the highlight frame and the
// caption the basket form draws.
class TBasketDelegate : public QStyledItemDelegate {
 public:
  explicit TBasketDelegate(TBasketForm* form) : QStyledItemDelegate(form), FForm(form) {}

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return QSize(kCellSide, kCellSide);
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    const QRect cell = option.rect;
    const int left = cell.left() + (cell.width() - TBasketForm::ThumbnailSide) / 2;
    const int top = cell.top() + (cell.height() - TBasketForm::ThumbnailSide) / 2;
    const QRect box(left, top, TBasketForm::ThumbnailSide, TBasketForm::ThumbnailSide);
    const QImage picture = index.data(Qt::DecorationRole).value<QImage>();
    if (!picture.isNull()) {
      const QSize size = picture.size().boundedTo(box.size());
      painter->drawImage(QRect(box.left() + (box.width() - size.width()) / 2,
                               box.top() + (box.height() - size.height()) / 2, size.width(), size.height()),
                         picture);
    }
    painter->setPen(kBorderColor);
    painter->drawRect(box.adjusted(0, 0, -1, -1));
    if (option.state & QStyle::State_Selected) {
      QPen pen(kHighlightColor, 2);
      pen.setJoinStyle(Qt::MiterJoin);
      painter->setPen(pen);
      painter->drawRect(box.adjusted(-1, -1, 0, 0));
    }
    FForm->enBasketViewImageDraw(*painter, index.row(), left, top);
    painter->restore();
  }

 private:
  TBasketForm* FForm;
};

QPushButton* NewButton(QWidget* parent, const char* name, QAction* action) {
  auto* button = new QPushButton(action->text(), parent);
  button->setObjectName(name);
  button->setToolTip(action->toolTip());
  QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
  return button;
}

}  // namespace

TBasketForm::TBasketForm(QWidget* parent) : QWidget(parent) {
  setObjectName("BasketForm");
  resize(663, 84);

  auto newAction = [this](const char* name, const QString& caption, const QString& hint) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    if (!hint.isEmpty()) action->setToolTip(hint);
    return action;
  };
  actOpenOriginal = newAction("actOpenOriginal", "사진열기 ", "내 PC 의 사진 열기");
  actDeleteMenu = newAction("actDeleteMenu", "삭제", "편집중인 사진삭제, 모든사진 삭제");
  actDelete = newAction("actDelete", "사진삭제", {});
  actDeleteAll = newAction("actDeleteAll", "전체사진삭제", {});
  actSaveMenu = newAction("actSaveMenu", "저장", "저장, 모두저장, Gif저장");
  actSave = newAction("actSave", "선택사진 저장", {});
  actSaveAll = newAction("actSaveAll", "모두 저장", {});
  actSaveAnimationGif = newAction("actSaveAnimationGif", "애니메이션 Gif로 저장", {});
  actSavePdf = newAction("actSavePdf", "PDF 파일 저장", {});
  actSaveToHtmlColor = newAction("actSaveToHtmlColor", "Color Html 저장", {});
  actSaveToHtmlGray = newAction("actSaveToHtmlGray", "Black Html 저장", {});
  actTransfer = newAction("actTransfer", "전     송", {});
  actBasketLeft = newAction("actBasketLeft", "<", "왼쪽으로 이동");
  actBasketRight = newAction("actBasketRight", ">", "왼쪽으로 이동");

  popDelete = new QMenu(this);
  popDelete->setObjectName("popDelete");
  popDelete->addAction(actDelete);
  popDelete->addAction(actDeleteAll);
  popSave = new QMenu(this);
  popSave->setObjectName("popSave");
  popSave->addAction(actSave);
  popSave->addAction(actSaveAll);
  popSave->addSeparator();
  popSave->addAction(actSaveAnimationGif);
  popSave->addAction(actSavePdf);
  QMenu* html = popSave->addMenu("Html 로 저장");
  html->addAction(actSaveToHtmlColor);
  html->addAction(actSaveToHtmlGray);

  btnOpen = NewButton(this, "btnOpen", actOpenOriginal);
  btnDelete = NewButton(this, "btnDelete", actDeleteMenu);
  btnSaveMenu = NewButton(this, "btnSaveMenu", actSaveMenu);
  spSkinButton6 = NewButton(this, "spSkinButton6", actTransfer);
  spSkinButton3 = NewButton(this, "spSkinButton3", actBasketLeft);
  spSkinButton4 = NewButton(this, "spSkinButton4", actBasketRight);
  for (QPushButton* arrow : {spSkinButton3, spSkinButton4}) arrow->setFixedWidth(18);

  enBasketView = new QListWidget(this);
  enBasketView->setObjectName("enBasketView");
  enBasketView->setViewMode(QListView::IconMode);
  enBasketView->setFlow(QListView::LeftToRight);
  enBasketView->setWrapping(false);  // one row: as many columns as photos
  enBasketView->setMovement(QListView::Static);
  enBasketView->setIconSize(QSize(ThumbnailSide, ThumbnailSide));
  enBasketView->setGridSize(QSize(kCellSide, kCellSide));
  enBasketView->setUniformItemSizes(true);
  enBasketView->setSelectionMode(QAbstractItemView::SingleSelection);
  enBasketView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  enBasketView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  enBasketView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  enBasketView->setFrameShape(QFrame::NoFrame);
  enBasketView->setFocusPolicy(Qt::NoFocus);  // the main window's arrow keys move layers
  enBasketView->setItemDelegate(new TBasketDelegate(this));
  QPalette palette = enBasketView->palette();
  palette.setColor(QPalette::Base, Qt::white);
  enBasketView->setPalette(palette);
  connect(enBasketView, &QListWidget::clicked, this, [this](const QModelIndex& index) {
    (void)RunWithinMemory(this, [this, index] { enBasketViewImageSelect(index.row()); });
  });

  lblBasketCountInfo = new QLabel("[ 0/0 ]", this);
  lblBasketCountInfo->setObjectName("lblBasketCountInfo");
  gbarProgress = new QProgressBar(this);
  gbarProgress->setObjectName("gbarProgress");
  gbarProgress->setRange(0, 100);
  gbarProgress->setFormat("Loading...");
  gbarProgress->setTextVisible(true);
  gbarProgress->hide();

  auto* buttons = new QGridLayout;
  buttons->setSpacing(2);
  buttons->addWidget(btnOpen, 0, 0);
  buttons->addWidget(btnDelete, 0, 1);
  buttons->addWidget(btnSaveMenu, 1, 0);
  buttons->addWidget(spSkinButton6, 1, 1);
  auto* info = new QVBoxLayout;
  info->addWidget(lblBasketCountInfo);
  info->addWidget(gbarProgress);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(2);
  row->addLayout(buttons);
  row->addWidget(spSkinButton3);
  row->addWidget(enBasketView, 1);
  row->addWidget(spSkinButton4);
  row->addLayout(info);

  // The basket's commands open photos, save them and open the output dialog, all of
  // which take pictures: a shortage stops one and is told, the editor goes on.
  auto on = [this](QAction* action, std::function<void()> run, const QString& shortText = {}) {
    connect(action, &QAction::triggered, this,
            [this, run = std::move(run), shortText] { (void)RunWithinMemory(this, run, shortText); });
  };
  on(actOpenOriginal, [this] { actOpenOriginalExecute(); }, OpenPhotoOutOfMemoryText());
  on(actDeleteMenu, [this] { actDeleteMenuExecute(); });
  on(actDelete, [this] { actDeleteExecute(); });
  on(actDeleteAll, [this] { actDeleteAllExecute(); });
  on(actSaveMenu, [this] { actSaveMenuExecute(); });
  // An opening or a save stopped short touched neither the photo nor its file: said so,
  // not as an edit.
  on(actSave, [this] { actSaveExecute(); }, SavePhotoOutOfMemoryText());
  on(actSaveAll, [this] { actSaveAllExecute(); }, SavePhotoOutOfMemoryText());
  // The output pages make files of the photos: a shortage there is a file not made.
  auto onOutput = [this](QAction* action, TCommonDlgPage page, bool grey) {
    connect(action, &QAction::triggered, this, [this, page, grey] {
      (void)RunWithinMemory(this, [this, page, grey] { OpenOutputPage(page, grey); }, OutputShortageText(page));
    });
  };
  onOutput(actSaveAnimationGif, pgAnimationGif, false);
  onOutput(actSavePdf, pgMultiPDF, false);
  onOutput(actSaveToHtmlColor, pgSaveToHtml, false);
  onOutput(actSaveToHtmlGray, pgSaveToHtml, true);
  on(actTransfer, [this] { actTransferExecute(); });
  on(actBasketLeft, [this] { actBasketLeftExecute(); });
  on(actBasketRight, [this] { actBasketRightExecute(); });

  FWorkFolder = GetContentFolder(kToolsPath);
  (void)ForceFolder(FWorkFolder);  // a save into it says why it cannot be made
}

TBasketForm::~TBasketForm() { ClearItems(); }

TBasketItem* TBasketForm::Item(int Index) const { return FBasket.Item(Index); }

QString TBasketForm::FileNameOf(int Index) const { return FBasket.FileName(Index); }

int TBasketForm::HighlightedIndex() const {
  const QList<QListWidgetItem*> selected = enBasketView->selectedItems();
  return selected.isEmpty() ? -1 : enBasketView->row(selected.first());
}

void TBasketForm::HighlightThumbnail(int Index) {
  if (Index < 0 || Index >= enBasketView->count()) {
    enBasketView->clearSelection();
    return;
  }
  enBasketView->setCurrentRow(Index, QItemSelectionModel::ClearAndSelect);
  enBasketView->scrollToItem(enBasketView->item(Index));
}

void TBasketForm::SetThumbnail(int Index, const QImage& Picture) {
  if (Index < 0 || Index >= enBasketView->count() || Picture.isNull()) return;
  enBasketView->item(Index)->setData(Qt::DecorationRole, Picture);
}

QSize TBasketForm::ThumbnailSize(int Width, int Height) {
  return PhotoThumbnailSize(Width, Height, ThumbnailSide, ThumbnailSide);
}

// ---- adding

void TBasketForm::OpenPhotos() {
  const QStringList files = Dialogs().OpenFiles(this, "사진 열기", QString(), OpenDialogFilter(), true);
  if (files.isEmpty()) return;
  gbarProgress->setRange(0, int(files.size()));
  gbarProgress->setValue(0);
  gbarProgress->show();
  int added = 0;
  AddFilesOrOne(files, true, added);
  gbarProgress->hide();
}

int TBasketForm::AddFiles(const QStringList& Files) {
  int added = 0;
  AddFilesOrOne(Files, true, added);
  return added;
}

bool TBasketForm::AddFile(const QString& FileName) { return AddFilesAndShowLast({FileName}) > 0; }

int TBasketForm::AddFilesAndShowLast(const QStringList& Files) {
  int added = 0;
  AddFilesOrOne(Files, false, added);
  if (added == 0) return 0;  // files that did not load leave the canvas alone
  const int last = ItemCount() - 1;
  HighlightThumbnail(last);
  SelectPhoto(last);
  return added;
}

bool TBasketForm::AddFilesOrOne(const QStringList& Files, bool AdvanceGauge, int& Added) {
  bool limited = false;
  QStringList unread;
  QString error;
  {
    TThumbnailTimerPause timer(FBasket.Canvas());
    // The thumbnails are read on a worker and each goes into the basket on this thread as
    // it arrives, so the gauge and the view repaint meanwhile; the window takes no clicks
    // or keys, so nobody can pick or delete a photo while the basket walks through them.
    QWidget* main = window();
    main->setEnabled(false);
    const bool ran = FLoadWorker.Run(
        [&](const TStopFlag& stop) {
          for (int i = 0; i < int(Files.size()) && !StopRequested(&stop); ++i) {
            auto thumbnail = std::make_shared<TBitmap32>();
            const QString why = LoadPhotoThumbnail(Files[i], ThumbnailSide, ThumbnailSide, *thumbnail);
            FLoadWorker.Post([&, i, why, thumbnail] {
              if (limited) return;  // read before the stop reached the worker
              if (ItemCount() >= BasketLimit) {
                limited = true;
                FLoadWorker.RequestStop();
                return;
              }
              if (AdvanceGauge) gbarProgress->setValue(i + 1);
              if (!why.isEmpty())
                unread << QFileInfo(Files[i]).fileName() + QStringLiteral(": ") + why;
              else if (AddItem(thumbnail->ToQImage(), Files[i]))
                ++Added;
            });
          }
        },
        &error);
    main->setEnabled(true);
    // A stop the basket did not ask for comes only when the program is closing.
    if (FLoadWorker.StopAsked() && !limited) return false;
    if (!ran) unread << error;
  }
  enBasketView->viewport()->update();
  UpdateCountLabel();
  if (limited)
    Tell(this, "한번에 편집할 수 있는 사진의 갯수는 [" + QString::number(BasketLimit) + "] 장 입니다.",
         TMsgIcon::Information);
  // The files left out are told once, together, after the rest went in.
  if (!unread.isEmpty())
    Tell(this, QStringLiteral("다음 파일은 열 수 없어 바구니에 넣지 못했습니다.\n") + unread.join('\n'), TMsgIcon::Error);
  return !limited;
}

bool TBasketForm::AddItem(const QImage& Thumbnail, const QString& FileName) {
  bool added = false;
  if (!Thumbnail.isNull() && FBasket.Add(FileName)) {
    auto* thumb = new QListWidgetItem;
    thumb->setData(Qt::DecorationRole, Thumbnail);
    thumb->setSizeHint(QSize(kCellSide, kCellSide));
    enBasketView->addItem(thumb);
    added = true;
  }
  enBasketView->viewport()->update();
  return added;
}

// ---- picking

void TBasketForm::enBasketViewImageSelect(int Index) {
  if (Index != CurrentIndex()) SelectPhoto(Index);
}

void TBasketForm::SelectPhoto(int Index) {
  const bool inBasket = Index >= 0 && Index < ItemCount();
  // The counter names the photo being opened before any box its opening brings up.
  if (inBasket) ShowCount(Index);
  FBasket.SelectPhoto(Index);
  if (inBasket) UpdateCountLabel();
}

void TBasketForm::UpdateCountLabel() { ShowCount(HighlightedIndex()); }

void TBasketForm::ShowCount(int Index) {
  lblBasketCountInfo->setText("[ " + QString::number(Index + 1) + "/" + QString::number(enBasketView->count()) +
                              " ] (" + QString::number(BasketLimit) + ")");
}

void TBasketForm::enBasketViewImageDraw(QPainter& Painter, int Index, int Left, int Top) {
  const TBasketItem* item = Item(Index);
  const QString caption = item && !item->FCropCaption.isEmpty() ? item->FCropCaption : QString::number(Index + 1);
  QFont font = Painter.font();
  font.setPointSize(8);
  Painter.setFont(font);
  const QFontMetrics metrics(font);
  const QRect text(Left + 1, Top + 44, metrics.horizontalAdvance(caption), metrics.height());
  Painter.fillRect(text, kHighlightColor);
  Painter.setPen(Qt::white);
  Painter.drawText(text, Qt::AlignLeft | Qt::AlignTop, caption);
}

// ---- deleting

void TBasketForm::DeleteItem(int Index) {
  if (Index < 0 || Index >= ItemCount()) return;
  FBasket.Remove(Index);
  delete enBasketView->takeItem(Index);
  // The view would move the highlight to a neighbour that is not on the canvas.
  enBasketView->clearSelection();
  enBasketView->viewport()->update();
  UpdateCountLabel();
}

void TBasketForm::ClearItems() {
  FBasket.Clear();
  enBasketView->clear();
}

void TBasketForm::actDeleteExecute() {
  const int index = HighlightedIndex();
  if (index < 0 || index >= ItemCount()) return;
  if (ShowMessage(this, ProgramTitle(), "삭제 하시겠습니까?", TMsgButtons::YesNo, TMsgIcon::Question) == idNo) return;
  DeleteItem(index);
}

void TBasketForm::actDeleteAllExecute() {
  if (ItemCount() == 0) return;
  if (ShowMessage(this, ProgramTitle(), "모두 삭제 하시겠습니까?", TMsgButtons::YesNo, TMsgIcon::Question) == idNo)
    return;
  const int highlighted = HighlightedIndex();
  if (highlighted >= 0) {
    DeleteItem(highlighted);  // clears the canvas as well
  } else if (TBasketCanvas* canvas = FBasket.Canvas()) {
    // Nothing highlighted: the canvas still belongs to a photo that is going away.
    canvas->ForgetPhoto();
  }
  ClearItems();
  UpdateCountLabel();
}

// ---- saving

void TBasketForm::actSaveExecute() {
  TBasketCanvas* canvas = FBasket.Canvas();
  if (!canvas || !canvas->Document().HasCanvas()) {
    Tell(this, "편집중인 파일이 없습니다.", TMsgIcon::Error);
    return;
  }
  QString typed;
  QString filter = SaveTypeFilterText(TSaveType::Jpeg);
  {
    TThumbnailTimerPause timer(canvas);
    typed = Dialogs().SaveFile(this, QString(), QString(), TBasket::SaveDialogFilter(), &filter);
  }
  if (typed.isEmpty()) return;
  QString ext;
  const TSaveType type = SaveTypeOfFilter(filter);
  const QString fileName = zant::SaveFileNameFor(typed, type, ext);
  // "a.png" typed with Jpeg chosen is written as a JPEG: the user hears the name first.
  if (zant::NamesAnotherType(typed, type) &&
      ShowMessage(this, ProgramTitle(),
                  AnotherTypeQuestion(type, QFileInfo(fileName).fileName()),
                  TMsgButtons::OKCancel, TMsgIcon::Question) != idOk)
    return;
  QString why;
  if (FBasket.SaveShown(fileName, ext, &why))
    Tell(this, "저장되었습니다.", TMsgIcon::Information);
  else
    Tell(this, why.isEmpty() ? QStringLiteral("저장 실패") : QStringLiteral("저장 실패\n") + why, TMsgIcon::Error);
}

TBasket::TSaveResult TBasketForm::SaveEachPhoto(const QString& Folder) {
  const int before = HighlightedIndex();
  gbarProgress->setRange(0, ItemCount());
  gbarProgress->setValue(0);
  gbarProgress->show();
  // Read here, on the window's thread: the shown photo as it is on screen and a copy of
  // every other photo's record; the worker rebuilds and writes each on a canvas of its
  // own while the shown photo stays where it is.
  const std::vector<TBasket::TExportPhoto> photos = FBasket.ExportSnapshot();
  TBasket::TSaveResult result;
  QString error;
  const bool ran = FSaveWorker.Run(
      [&](const TStopFlag& stop) {
        result = TBasket::ExportPhotos(photos, Folder, [this](int done, int) {
          FSaveWorker.Post([this, done] { gbarProgress->setValue(done); });
        }, &stop);
      },
      &error);
  if (!ran) {
    // The job broke off: every photo not written counts as failed, with that cause.
    for (int i = int(result.Written.size()); i < int(photos.size()); ++i) {
      result.Failed << photos[size_t(i)].File;
      result.FailedWhy << error;
    }
    result.Reasons << error;
  }
  // The photo the user had highlighted stays; with none, the last one becomes current.
  SelectPhoto(before >= 0 ? before : ItemCount() - 1);
  HighlightThumbnail(CurrentIndex());
  UpdateCountLabel();
  return result;
}

void TBasketForm::actSaveAllExecute() {
  if (ItemCount() == 0) {
    Tell(this, "저장할 파일이 없습니다.", TMsgIcon::Error);
    return;
  }
  QWidget* main = window();
  main->setEnabled(false);
  {
    TThumbnailTimerPause timer(FBasket.Canvas());
    const QString folder = Dialogs().SelectFolder(this, "모두저장 위치", QString());
    if (!folder.isEmpty()) {
      TWaitCursor wait;
      gbarProgress->setFormat("Saving...");
      const TBasket::TSaveResult saved = SaveEachPhoto(folder);
      // A stop comes only when the program is closing: nobody is left to tell then.
      if (!saved.Stopped) Tell(this, SaveAllText(saved, folder), SaveAllIcon(saved));
    }
  }
  main->setEnabled(true);
  gbarProgress->hide();
  gbarProgress->setFormat("Loading...");
  UpdateCountLabel();
}

// ---- menus and the rest

void TBasketForm::OpenOutputPage(TCommonDlgPage Page, bool HtmlGray) {
  if (ItemCount() == 0) {
    Tell(this, "저장할 파일이 없습니다.", TMsgIcon::Error);
    return;
  }
  // The makers work on whole photos: leave any selection or crop mode first.
  if (const TEditMode mode = EditMode(); mode == TEditMode::Area || mode == TEditMode::FreeCrop)
    FBasket.Canvas()->LeaveSelectionMode();
  if (FShowOutputDialog) FShowOutputDialog(Page, HtmlGray);
}

void TBasketForm::actOpenOriginalExecute() { OpenPhotos(); }

void TBasketForm::OpenCommand() { actOpenOriginal->trigger(); }

void TBasketForm::actDeleteMenuExecute() { popDelete->popup(btnDelete->mapToGlobal(btnDelete->rect().bottomLeft())); }

void TBasketForm::actSaveMenuExecute() {
  popSave->popup(btnSaveMenu->mapToGlobal(btnSaveMenu->rect().bottomLeft()));
}

void TBasketForm::actTransferExecute() { Tell(this, "전송할 주소가 없습니다.", TMsgIcon::Information); }

void TBasketForm::actBasketLeftExecute() {
  QScrollBar* bar = enBasketView->horizontalScrollBar();
  bar->setValue(bar->value() - ThumbnailSide);
}

void TBasketForm::actBasketRightExecute() {
  QScrollBar* bar = enBasketView->horizontalScrollBar();
  bar->setValue(bar->value() + ThumbnailSide);
}

}  // namespace zant::editor
