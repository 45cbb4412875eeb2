#include "editor/app/frmContent.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "Dialogs.h"
#include "Folders.h"
#include "PictureFile.h"
#include "EditorShared.h"
#include "frmCommonDlg.h"
#include "uCommonConfig.h"
#include "uContentClass.h"
#include "uContentThumbnail.h"
#include "uFiles.h"
#include "uNamedList.h"
#include "uPhotoWorksToZFrame.h"

namespace zant::editor {

namespace {

constexpr int kCellWidth = kContentThumbWidth;
constexpr int kCellHeight = kContentThumbHeight;

QString WithTrailingSlash(const QString& folder) { return folder.endsWith('/') ? folder : folder + '/'; }

// Files (not folders) of folder matching mask, sorted by name.
void AddFilesOf(QStringList& list, const QString& folder, const QString& mask) {
  QStringList found;
  ListFiles(true, found, folder, mask);
  for (const QString& f : found)
    if (QFileInfo(f).isFile()) list << f;
}

// Draws each cell's thumbnail with its "#-N" caption below; a cell without a picture
// shows its caption only.
class TContentDelegate : public QStyledItemDelegate {
 public:
  explicit TContentDelegate(TContentForm* form) : QStyledItemDelegate(form), FForm(form) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return QSize(kCellWidth + 6, kCellHeight + option.fontMetrics.height() + 8);
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    if (option.state & QStyle::State_Selected) painter->fillRect(option.rect, option.palette.highlight());
    const QRect picture(option.rect.left() + 3, option.rect.top() + 3, kCellWidth, kCellHeight);
    const QImage thumb = FForm->ItemThumbnail(index.row());
    if (!thumb.isNull()) painter->drawImage(picture.topLeft(), thumb, QRect(0, 0, kCellWidth, kCellHeight));
    painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                               : QPalette::Text));
    const QRect caption(option.rect.left(), picture.bottom() + 2, option.rect.width(),
                        option.rect.bottom() - picture.bottom() - 2);
    painter->drawText(thumb.isNull() ? option.rect : caption, Qt::AlignCenter, index.data().toString());
    painter->restore();
  }

 private:
  TContentForm* FForm;
};

}  // namespace

TContentForm::TContentForm(TContentTarget* target, QWidget* parent) : QWidget(parent), FTarget(target) {
  setObjectName("ContentForm");
  resize(169, 405);

  btnBorder = new QPushButton(QStringLiteral("보  더"), this);
  btnBorder->setObjectName("btnBorder");
  btnBorder->setToolTip(QStringLiteral("사진에 보더 삽입"));
  btnFrame = new QPushButton(QStringLiteral("액  자"), this);
  btnFrame->setObjectName("btnFrame");
  btnFrame->setToolTip(QStringLiteral("사진에 액자 삽입"));
  btnIcon = new QPushButton(QStringLiteral("아이콘"), this);
  btnIcon->setObjectName("btnIcon");
  btnIcon->setToolTip(QStringLiteral("사진에 아이콘/스템프 삽입"));

  lstContentView = new QListWidget(this);
  lstContentView->setObjectName("lstContentView");
  lstContentView->setViewMode(QListView::ListMode);
  lstContentView->setSelectionMode(QAbstractItemView::SingleSelection);
  lstContentView->setUniformItemSizes(true);
  lstContentView->setItemDelegate(new TContentDelegate(this));

  lblContentCount = new QLabel(this);
  lblContentCount->setObjectName("lblContentCount");
  imgContentInfo = new QLabel(this);
  imgContentInfo->setObjectName("imgContentInfo");
  imgContentInfo->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
  btnContentSetup = new QPushButton(QStringLiteral("설정"), this);
  btnContentSetup->setObjectName("btnContentSetup");
  btnContentSetup->setToolTip(QStringLiteral("보더 또는 스템프 설정..."));

  auto* kinds = new QHBoxLayout;
  kinds->setSpacing(2);
  kinds->addWidget(btnBorder);
  kinds->addWidget(btnFrame);
  kinds->addWidget(btnIcon);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(imgContentInfo);
  bottom->addWidget(lblContentCount, 1);
  bottom->addWidget(btnContentSetup);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  layout->addLayout(kinds);
  layout->addWidget(lstContentView, 1);
  layout->addLayout(bottom);

  // The count is the list's own: whatever fills or empties the list, the two agree.
  const auto showCount = [this] {
    lblContentCount->setText(QStringLiteral("총 : ") + QString::number(lstContentView->count()) + QStringLiteral("개"));
  };
  showCount();
  connect(lstContentView->model(), &QAbstractItemModel::rowsInserted, this, showCount);
  connect(lstContentView->model(), &QAbstractItemModel::rowsRemoved, this, showCount);
  connect(lstContentView->model(), &QAbstractItemModel::modelReset, this, showCount);
  connect(btnBorder, &QPushButton::clicked, this, &TContentForm::btnBorderClick);
  connect(btnFrame, &QPushButton::clicked, this, &TContentForm::btnFrameClick);
  connect(btnIcon, &QPushButton::clicked, this, &TContentForm::btnIconClick);
  connect(btnContentSetup, &QPushButton::clicked, this, &TContentForm::btnContentSetupClick);
  // A click applies the item under the mouse whether it is chosen already or not: the
  // choice stays as the user goes from photo to photo, and the same border goes on the
  // next photo, a second star beside the first. A choice the keys move applies too.
  lstContentView->viewport()->installEventFilter(this);
  connect(lstContentView, &QListWidget::itemSelectionChanged, this, [this] {
    if (FFilling || FClicking) return;
    const QList<QListWidgetItem*> selected = lstContentView->selectedItems();
    if (!selected.isEmpty()) lstContentViewSelectItem(lstContentView->row(selected.first()));
  });
  connect(lstContentView, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
    if (!FClicking) return;
    FClicking = false;
    lstContentViewSelectItem(index.row());
  });

  // FormCreate
  FBorderFolder = GetContentFolder(kBordersPath);
  FFrameFolder = GetContentFolder(kFramesPath);
  FStampFolder = GetContentFolder(kStampPath);
  // For the user to fill; one that cannot be made lists empty.
  for (const QString& folder : {FBorderFolder, FFrameFolder, FStampFolder}) (void)ForceFolder(folder);
}

// The list's items go only after this form's own part is gone (Qt deletes the children
// last): the count must not hear of them then.
TContentForm::~TContentForm() { disconnect(lstContentView->model(), nullptr, this, nullptr); }

bool TContentForm::eventFilter(QObject* watched, QEvent* event) {
  // The press is marked before the list handles it: the choice it makes is then applied
  // once, as the click's, and a click on the chosen item applies it again.
  if (watched == lstContentView->viewport()) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
      FClicking = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    else if (event->type() == QEvent::MouseButtonRelease)
      FClicking = false;
  }
  return QWidget::eventFilter(watched, event);
}

void TContentForm::WMLoadContent() { ListBorders(); }

void TContentForm::btnBorderClick() { ListBorders(); }
void TContentForm::btnFrameClick() { ListFrames(); }
void TContentForm::btnIconClick() { ListIcons(); }

void TContentForm::btnContentSetupClick() {
  // The extra border and icon folders are chosen on the output dialog's content page.
  TCommonDlgForm dialog(this);
  CenterOnScreen(&dialog);
  dialog.SelectPage(pgContentPathLink);
  if (Dialogs().ExecDialog(&dialog) != QDialog::Accepted) return;
  if (FContentKind == KindBorders) ListBorders();
  else if (FContentKind == KindIcons) ListIcons();
}

void TContentForm::ListBorders() { ListPictures(KindBorders, FBorderFolder, TCommonConfig().LoadBorderPaths()); }
void TContentForm::ListIcons() { ListPictures(KindIcons, FStampFolder, TCommonConfig().LoadIconPaths()); }

void TContentForm::ListPictures(uint8_t kind, const QString& folder, const QStringList& extraFolders) {
  FContentKind = kind;
  imgContentInfo->setToolTip(folder + QStringLiteral(" 폴더에 *.png 파일을 추가할 수 있습니다."));
  FFiles.clear();
  FThumbnails.clear();
  AddFilesOf(FFiles, folder, QStringLiteral("*.png"));
  for (const QString& extra : extraFolders) AddFilesOf(FFiles, WithTrailingSlash(extra), QStringLiteral("*.png"));
  const QStringList shortOfMemory = MakeThumbnails();
  FillListView();
  TellLeftOutForMemory(shortOfMemory);
}

void TContentForm::ListFrames() {
  FContentKind = KindFrames;
  imgContentInfo->setToolTip(FFrameFolder + QStringLiteral(" 폴더에 *.ztframe 파일을 추가할 수 있습니다."));
  FFiles.clear();
  FThumbnails.clear();
  QStringList found;
  AddFilesOf(found, FFrameFolder, QStringLiteral("*.ztframe"));
  // Each frame is read once here: one that cannot be read, or holds no skin to draw,
  // is left out of the list rather than failing each time it is drawn or picked.
  QStringList shortOfMemory;
  for (const QString& file : found) {
    TPhotoWorksToZFrame frame;
    TBitmap32 thumb;
    bool thumbed = false;
    try {
      if (!frame.LoadFromZTFrame(file) || frame.FFrameBitmap.Empty()) continue;
      thumbed = frame.GetThumbnailBitmap(thumb);
    } catch (const std::exception& e) {
      // A damaged frame file is not offered; a sound one that found no memory is named.
      if (LoadFailureOf(e) == TLoadFailure::NoMemory) shortOfMemory << file;
      continue;
    }
    FFiles << file;
    if (thumbed) FThumbnails.insert(file, thumb.ToQImage());
  }
  FillListView();
  TellLeftOutForMemory(shortOfMemory);
}

void TContentForm::TellLeftOutForMemory(const QStringList& files) {
  if (files.isEmpty()) return;
  const QString text = NamedList(QStringLiteral("메모리가 부족하여 다음 파일을 목록에 넣지 못했습니다. "
                                                "다른 프로그램이나 창을 닫은 뒤 다시 열어 보십시오."),
                                 files.mid(0, kNamedFailures), int(files.size()))
                           .mid(2);  // the list stands alone: without the blank line it opens with
  ShowMessage(this, ProgramTitle(), text, TMsgButtons::OK, TMsgIcon::Warning);
}

QStringList TContentForm::MakeThumbnails() {
  QStringList readable, shortOfMemory;
  for (const QString& file : FFiles) {
    // A cache older than its picture, cut short or not a thumbnail is made again.
    TBitmap32 cached;
    if (ContentThumbnailIsCurrent(file, &cached)) {
      FThumbnails.insert(file, cached.ToQImage());
      readable << file;
      continue;
    }
    QString error;
    if (WriteContentThumbnail(file, &error)) {
      readable << file;
      continue;
    }
    // Not written: either the picture is unreadable (left out of the list) or its
    // folder is read-only (listed, with the thumbnail kept in memory).
    TBitmap32 picture, thumb;
    TLoadFailure failure = TLoadFailure::None;
    try {
      CQelImage image;
      image.LoadFromFile(file);
      image.ToBitmap32(picture);
      failure = image.Failure();
      if (!picture.Empty()) MakeContentThumbnail(picture, thumb);
    } catch (const std::exception& e) {
      picture.Delete();  // unreadable: not listed
      failure = LoadFailureOf(e);
    }
    if (picture.Empty()) {
      if (failure == TLoadFailure::NoMemory) shortOfMemory << file;
      continue;
    }
    FThumbnails.insert(file, thumb.ToQImage());
    readable << file;
  }
  FFiles = readable;
  return shortOfMemory;
}

void TContentForm::FillListView() {
  FFilling = true;
  lstContentView->setUpdatesEnabled(false);
  lstContentView->clear();
  for (int i = 0; i < FFiles.size(); ++i) lstContentView->addItem(QStringLiteral("#-") + QString::number(i + 1));
  lstContentView->setUpdatesEnabled(true);
  FFilling = false;
}

QImage TContentForm::ItemThumbnail(int index) {
  if (index < 0 || index >= FFiles.size()) return QImage();
  const QString& file = FFiles[index];
  const auto known = FThumbnails.constFind(file);
  if (known != FThumbnails.constEnd()) return *known;
  if (FContentKind == KindFrames) return QImage();
  // Cache pictures are read when the cell is first drawn, then kept for this listing.
  TBitmap32 thumb;
  QImage image;
  if (LoadPicture(ContentThumbnailFile(file), thumb).Ok) image = thumb.ToQImage();
  FThumbnails.insert(file, image);
  return image;
}

void TContentForm::lstContentViewSelectItem(int index) {
  if (index < 0 || index >= FFiles.size()) return;
  const QString file = FFiles[index];
  if (!QFileInfo::exists(file)) {
    ShowMessage(this, ProgramTitle(), QStringLiteral("파일이 존재하지 않습니다."), TMsgButtons::OK, TMsgIcon::Error);
    return;
  }
  if (!FTarget) return;
  // A border or frame takes a picture of the canvas's size: a shortage is told and the
  // photo stays as it was.
  (void)RunWithinMemory(this, [&] {
    switch (FContentKind) {
      case KindBorders: FTarget->LoadBorder(file); break;
      case KindFrames: FTarget->LoadFrame(file); break;
      default: FTarget->AddIconLayer(file); break;
    }
  });
}

}  // namespace zant::editor
