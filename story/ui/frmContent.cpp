/*
 * Shows the layout templates of the story layout folder as 55 x 55 icons and hands a pressed one
 * to the page editor. FillLayoutList rebuilds FLayoutFiles and the list together, so row n of the
 * list is FLayoutFiles[n]. lstLayoutMouseDown relies on that match to find the file. Thumbnails
 * come through FThumbs, with the static LoadLayoutThumbnail as the loader. The count callback runs
 * at the end of each fill.
 */
#include "story/ui/frmContent.h"

#include <QFileInfo>
#include <QListWidget>
#include <QVBoxLayout>

#include "Dialogs.h"
#include "Folders.h"
#include "story/ui/frmEditor.h"
#include "uLayoutReader.h"
#include "uFiles.h"

namespace zant::story {

TContentForm::TContentForm(TEditorForm* editor, QWidget* parent) : QWidget(parent), FEditor(editor) {
  setObjectName("ContentForm");
  lstLayout = new QListWidget(this);
  lstLayout->setObjectName("lstLayout");
  lstLayout->setViewMode(QListView::IconMode);
  lstLayout->setIconSize(QSize(55, 55));
  lstLayout->setResizeMode(QListView::Adjust);
  lstLayout->setMovement(QListView::Static);
  lstLayout->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstLayout->setTextElideMode(Qt::ElideRight);
  lstLayout->setWordWrap(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lstLayout);
  connect(lstLayout, &QListWidget::itemClicked, this, &TContentForm::lstLayoutMouseDown);

  FLayoutFolder = GetContentFolder(kStoryPath);
  (void)ForceFolder(FLayoutFolder);  // for the user to fill; one that cannot be made lists empty
}

bool TContentForm::LoadLayoutThumbnail(const QString& fileName, TBitmap32& bitmap) {
  // Static so that it can be handed to the thumbnail cache as a plain function; it only forwards
  // to the layout reader.
  return story::LoadLayoutThumbnail(fileName, bitmap);
}

void TContentForm::FillLayoutList() {
  FindFiles(FLayoutFiles, FLayoutFolder, QStringLiteral(".zpss"));
  // Painting is held off while the list is cleared and refilled, and turned back on once every
  // item is in.
  lstLayout->setUpdatesEnabled(false);
  lstLayout->clear();
  for (const QString& file : FLayoutFiles) {
    const QIcon icon = FThumbs.Get(file, 55, 55, &TContentForm::LoadLayoutThumbnail);
    // The caption drops the extension; the full file name is left to the tooltip.
    auto* item = new QListWidgetItem(icon, QFileInfo(file).completeBaseName(), lstLayout);
    item->setToolTip(QFileInfo(file).fileName());
  }
  lstLayout->setUpdatesEnabled(true);
  if (FOnCount) FOnCount(int(FLayoutFiles.size()));
}

void TContentForm::lstLayoutMouseDown(QListWidgetItem* item) {
  const int row = item ? lstLayout->row(item) : -1;
  // A row outside FLayoutFiles, or a missing editor, ends the press without effect.
  if (row < 0 || row >= FLayoutFiles.size() || !FEditor) return;
  // Only a page that holds photos asks first; any answer but Yes keeps the page as it is.
  if (FEditor->Page().HasPhoto() &&
      ShowMessage(this, kStoryTitle, QStringLiteral("편집중인 내용을 무시하고 선택한 레이아웃을 편집하시겠습니까?"),
                  TMsgButtons::YesNo, TMsgIcon::Question) != idYes)
    return;
  // A file removed since the last fill is ignored without a message.
  if (QFileInfo(FLayoutFiles[row]).isFile()) FEditor->LoadLayoutFile(FLayoutFiles[row]);
}

}  // namespace zant::story
