/*
 * Builds two matching groups with one lambda: border folders with tag 0 and icon folders with tag
 * 1. Each group gets its list and its add and delete buttons, connected with the tag, and the
 * click handlers pick the list by that tag. Show replaces both lists and Value reads them back in
 * list order.
 */
#include "OutputContentPathPage.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "Dialogs.h"
#include "OutputPageParts.h"
#include "WidgetNames.h"

namespace zant::editor::pages {

TContentPathPage::TContentPathPage() {
  setObjectName(QStringLiteral("tshtContentPathLink"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label(this, "png 가 들어있는 폴더를 추가하면 ZantPhotoEditor 에서도 사용할 수 있습니다."));
  // Assigns the new widgets to the members passed by reference, so the members are set once both
  // calls have run.
  auto group = [&](const char* title, const char* list, const char* add, const char* del, int tag,
                   QListWidget*& box, QPushButton*& addButton, QPushButton*& delButton) {
    auto* g = new QGroupBox(QString::fromUtf8(title), this);
    auto* row = new QHBoxLayout(g);
    box = Named(new QListWidget(g), list);
    addButton = Button(g, add, "추가", tag);
    delButton = Button(g, del, "삭제", tag);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(addButton);
    buttons->addWidget(delButton);
    buttons->addStretch(1);
    row->addWidget(box, 1);
    row->addLayout(buttons);
    layout->addWidget(g);
    connect(addButton, &QPushButton::clicked, this, [this, tag] { btnAddBorderPathClick(tag); });
    connect(delButton, &QPushButton::clicked, this, [this, tag] { btnBorderIconDelClick(tag); });
  };
  group("보더 콘텐츠(png) 폴더 추가", "lbBorderPath", "btnAddBorderPath", "btnBorderDel", 0, lbBorderPath,
        btnAddBorderPath, btnBorderDel);
  group("아이콘 콘텐츠(png) 폴더 추가", "lbIconPath", "btnAddIconPath", "btnIconDel", 1, lbIconPath,
        btnAddIconPath, btnIconDel);
}

void TContentPathPage::Show(const TContentPaths& paths) {
  lbBorderPath->clear();
  lbIconPath->clear();
  lbBorderPath->addItems(paths.Border);
  lbIconPath->addItems(paths.Icon);
}

TContentPaths TContentPathPage::Value() const {
  TContentPaths paths;
  for (int i = 0; i < lbBorderPath->count(); ++i) paths.Border << lbBorderPath->item(i)->text();
  for (int i = 0; i < lbIconPath->count(); ++i) paths.Icon << lbIconPath->item(i)->text();
  return paths;
}

void TContentPathPage::btnAddBorderPathClick(int Tag) {
  const QString title = Tag == 0 ? QStringLiteral("보더(png)가 들어있는 폴더 선택")
                                 : QStringLiteral("아이콘(png)이 들어있는 폴더 선택");
  const QString folder = Dialogs().SelectFolder(this, title, QString());
  // A cancelled dialog or a path that is not a directory adds nothing.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  QListWidget* list = Tag == 0 ? lbBorderPath : lbIconPath;
  // Skips a folder already listed with exactly the same text. A path differing only in letter case
  // is added as a second entry.
  if (!list->findItems(folder, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()) return;
  list->addItem(folder);
}

void TContentPathPage::btnBorderIconDelClick(int Tag) {
  QListWidget* list = Tag == 0 ? lbBorderPath : lbIconPath;
  const QList<QListWidgetItem*> selected = list->selectedItems();
  // With nothing selected the user is told to pick a folder, and the list stays as it is.
  if (selected.isEmpty()) {
    Say(this, QStringLiteral("삭제할 폴더를 선택해 주십시오."), false);
    return;
  }
  // Deleting a QListWidgetItem also removes it from its list.
  for (QListWidgetItem* item : selected) delete item;
}

}  // namespace zant::editor::pages
