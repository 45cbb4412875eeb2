// The output dialog's content-folder page: the folders of border and icon pictures the
// content browser lists besides its own. Its value is the two folder lists.
#pragma once

#include <QStringList>
#include <QWidget>

class QListWidget;
class QPushButton;

namespace zant::editor::pages {

struct TContentPaths {
  QStringList Border;
  QStringList Icon;
};

class TContentPathPage : public QWidget {
 public:
  TContentPathPage();

  void Show(const TContentPaths& paths);
  TContentPaths Value() const;

 private:
  void btnAddBorderPathClick(int Tag);
  void btnBorderIconDelClick(int Tag);

  QListWidget* lbBorderPath;
  QPushButton* btnAddBorderPath;
  QPushButton* btnBorderDel;
  QListWidget* lbIconPath;
  QPushButton* btnAddIconPath;
  QPushButton* btnIconDel;
};

}  // namespace zant::editor::pages
