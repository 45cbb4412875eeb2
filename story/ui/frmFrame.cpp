#include "frmFrame.h"

#include <QFileInfo>
#include <QListWidget>
#include <QVBoxLayout>

#include "Errors.h"
#include "Folders.h"
#include "story/ui/frmEditor.h"
#include "uPhotoWorksToZFrame.h"
#include "uFiles.h"

namespace zant::story {

TFrameForm::TFrameForm(TEditorForm* editor, QWidget* parent) : QWidget(parent), FEditor(editor) {
  setObjectName("FrameForm");
  lstFrame = new QListWidget(this);
  lstFrame->setObjectName("lstFrame");
  lstFrame->setViewMode(QListView::IconMode);
  lstFrame->setIconSize(QSize(150, 90));
  lstFrame->setResizeMode(QListView::Adjust);
  lstFrame->setMovement(QListView::Static);
  lstFrame->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstFrame->setTextElideMode(Qt::ElideRight);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lstFrame);
  // One press, one application: a press on a new item both selects and applies it once.
  connect(lstFrame, &QListWidget::itemClicked, this, &TFrameForm::lstFrameMouseDown);

  FFrameFolder = GetContentFolder(kFramesPath);
  (void)ForceFolder(FFrameFolder);  // for the user to fill; one that cannot be made lists empty
}

bool TFrameForm::LoadFrameThumbnail(const QString& fileName, TBitmap32& bitmap, QString* why) {
  if (!QFileInfo(fileName).isFile()) return false;
  try {
    TPhotoWorksToZFrame frame;
    if (!frame.LoadFromZTFrame(fileName)) return false;
    return frame.GetThumbnailBitmap(bitmap);
  } catch (const std::exception& e) {
    // A damaged frame, or one that found no memory, is listed by name without a picture.
    if (why) *why = UserErrorText(e);
    return false;
  }
}

void TFrameForm::FillFrameList() {
  FindFiles(FFrameFiles, FFrameFolder, QStringLiteral(".ztframe"));
  lstFrame->setUpdatesEnabled(false);
  lstFrame->clear();
  for (const QString& file : FFrameFiles) {
    QString why;
    const QIcon icon =
        FThumbs.Get(file, 150, 90, [&why](const QString& f, TBitmap32& b) { return LoadFrameThumbnail(f, b, &why); });
    auto* item = new QListWidgetItem(icon, QFileInfo(file).completeBaseName(), lstFrame);
    if (!why.isEmpty()) item->setToolTip(why);  // why it shows no picture
  }
  lstFrame->setUpdatesEnabled(true);
}

void TFrameForm::lstFrameMouseDown(QListWidgetItem* item) {
  const int row = item ? lstFrame->row(item) : -1;
  if (row < 0 || row >= FFrameFiles.size() || !FEditor) return;
  if (QFileInfo(FFrameFiles[row]).isFile()) FEditor->ApplyFrameToSelectedArea(FFrameFiles[row]);
}

}  // namespace zant::story
