/*
 * Keeps FPhotos and the rows of the page's tree view in step, with row i showing FPhotos[i] as its
 * 1-based number, file name and folder. Additions append rows, and deletions rebuild the whole
 * view. The photo-changing methods other than AppendRow and Rebuild finish by rewriting the
 * caption's count, except when AddFolderPhotos gets no folder. Music picks go to FMusic, the music
 * combo and the counter button; the folder and file dialogs come from Dialogs.
 */
#include "OutputPhotoLists.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "Dialogs.h"
#include "OutputPageParts.h"
#include "uFiles.h"

namespace zant::editor::pages {

TPhotoLists::TPhotoLists(QWidget* page, QTreeWidget* view, QLabel* caption, QComboBox* music, QPushButton* counter)
    : FPage(page), FView(view), FCaption(caption), FMusicBox(music), FCounter(counter) {}

void TPhotoLists::AppendRow(const QString& path) {
  const QFileInfo info(path);
  auto* row = new QTreeWidgetItem(FView);
  // The new item is already in the view, so the count is its 1-based position: the third row gets
  // 3.
  row->setText(0, QString::number(FView->topLevelItemCount()));
  row->setText(1, info.fileName());
  row->setText(2, info.absolutePath() + QLatin1Char('/'));
}

void TPhotoLists::Rebuild() {
  // Painting is held off while the view is emptied and refilled.
  FView->setUpdatesEnabled(false);
  FView->clear();
  for (const QString& path : FPhotos) AppendRow(path);
  FView->setUpdatesEnabled(true);
}

void TPhotoLists::ShowCount() { FCaption->setText(QStringLiteral("파일 리스트 : 총 %1 개").arg(FPhotos.size())); }

void TPhotoLists::AddPhotos(const QStringList& paths) {
  int already = 0;
  for (const QString& path : paths) {
    if (Contains(path)) {
      ++already;
      continue;
    }
    FPhotos << path;
    AppendRow(path);
  }
  if (already > 0) Say(FPage, QStringLiteral("%1 개의 파일은 이미 추가되어 있는 파일입니다.").arg(already), false);
  ShowCount();
}

void TPhotoLists::AddFolderPhotos() {
  const QString folder = Dialogs().SelectFolder(FPage, QStringLiteral("폴더선택"), QString());
  if (folder.isEmpty()) {
    ShowCount();
    return;
  }
  QStringList files, photos;
  ListFiles(true, files, folder, QStringLiteral("*.jpg"));  // any letter case
  for (const QString& f : files)
    if (QFileInfo(f).isFile()) photos << f;
  AddPhotos(photos);
}

void TPhotoLists::DeleteSelected() {
  bool deleted = false;
  // Walks from the last row down, so each removeAt leaves the indices of the rows not yet visited
  // unchanged. The size check skips a row that has no matching photo.
  for (int i = FView->topLevelItemCount() - 1; i >= 0; --i) {
    if (!FView->topLevelItem(i)->isSelected()) continue;
    if (i < FPhotos.size()) FPhotos.removeAt(i);
    deleted = true;
  }
  // The rows are renumbered from the list that is left.
  if (deleted) Rebuild();
  ShowCount();
}

void TPhotoLists::AddMusic() {
  const QStringList chosen = Dialogs().OpenFiles(FPage, QStringLiteral("배경음악 선택"), QString(),
                                                 QStringLiteral("Support Files (*.mp3 *.wav *.MP3 *.WAV)"), false);
  if (chosen.isEmpty()) return;
  // Only the first pick is kept, even when several come back, and the combo switches to the new
  // entry.
  FMusic << chosen.first();
  FMusicBox->addItem(QFileInfo(chosen.first()).fileName());
  FMusicBox->setCurrentIndex(FMusicBox->count() - 1);
  FCounter->setText(QStringLiteral("음악 %1곡").arg(FMusic.size()));
}

}  // namespace zant::editor::pages
