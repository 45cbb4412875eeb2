// The folder tree: a picked folder is announced and brought into view with its parents
// opened, also while the file system is still being read; a revealed folder is only
// shown; a folder that is gone is announced as nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "FolderTree.h"
#include "ZantTestSupport.h"

using namespace zant;

namespace {

QModelIndex RowOf(const TFolderTree& tree, const QString& folder) {
  for (QModelIndex i = tree.model()->index(0, 0); i.isValid(); i = tree.indexBelow(i))
    if (QDir(tree.model()->data(i, Qt::UserRole + 1).toString()) == QDir(folder)) return i;  // the file path role
  return {};
}

bool InView(const TFolderTree& tree, const QString& folder) {
  if (const QModelIndex i = RowOf(tree, folder); i.isValid()) {
    // Its name shown from its start, however deep the folder lies (TMPDIR may be deep).
    const QRect row = tree.visualRect(i);
    return tree.viewport()->rect().contains(QPoint(row.left(), row.center().y()));
  }
  return false;
}

// The folder's name is shown from its start, sideways: whether its row stays in view up
// and down is left out, since other programs' folders appearing beside the test's own
// (tests run side by side in one temporary folder) push the rows down as the model reads them.
bool NameShownFromItsStart(const TFolderTree& tree, const QString& folder) {
  const QModelIndex i = RowOf(tree, folder);
  if (!i.isValid()) return false;
  const int left = tree.visualRect(i).left();
  return left >= 0 && left < tree.viewport()->width();
}

// A window of the given size that the tree fills.
struct TTreeWindow : QWidget {
  TFolderTree* tree = new TFolderTree(this);
  TTreeWindow(int width, int height) {
    (new QVBoxLayout(this))->addWidget(tree);
    resize(width, height);
  }
};

TEST(FolderTree, PickedFolderIsAnnouncedOpenedAndInView) {
  const QString root = test::NewFolder("tree");
  for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p"})
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("%1/%1%1").arg(name)));
  const QString deep = root + "/p/pp";
  // As in a program's window: the tree gets its size from the window's layout when the
  // window is shown, after the window has picked its folder.
  QWidget window;
  auto* tree_ = new TFolderTree(&window);
  TFolderTree& tree = *tree_;
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(&tree);
  window.resize(200, 120);  // a short tree: the folder must be scrolled to
  QSignalSpy changed(&tree, &TFolderTree::FolderChanged);

  tree.SelectFolder(deep);
  window.show();
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(QDir(changed[0][0].toString()), QDir(deep));
  EXPECT_EQ(QDir(tree.CurrentFolder()), QDir(deep));
  // Let the model read and sort everything around the folder, then look.
  auto* folders = static_cast<QFileSystemModel*>(tree.model());
  ASSERT_TRUE(QTest::qWaitFor([&] { return folders->rowCount(folders->index(root)) == 16; }, 30000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return InView(tree, deep); }, 30000));

  tree.SelectFolder(deep);  // picked again: the caller fills its list again
  EXPECT_EQ(changed.size(), 2);
  tree.SelectFolder(root + "/gone");
  ASSERT_EQ(changed.size(), 3);
  EXPECT_TRUE(changed[2][0].toString().isEmpty());

  const QString other = root + "/a/aa";
  tree.RevealFolder(other);
  EXPECT_TRUE(QTest::qWaitFor([&] { return InView(tree, other); }, 30000));
  EXPECT_EQ(changed.size(), 3);  // shown, not picked
  EXPECT_EQ(QDir(tree.CurrentFolder()), QDir(deep));
}

// A folder nested far deeper than the tree is wide: picked, the tree scrolls sideways so
// its name shows from its start.
TEST(FolderTree, DeepFolderIsScrolledSidewaysIntoANarrowTree) {
  const QString root = test::NewFolder("sideways");
  QString deep = root;
  for (int level = 0; level < 14; ++level) deep += QStringLiteral("/level%1").arg(level);
  ASSERT_TRUE(QDir().mkpath(deep));
  TTreeWindow window(160, 160);
  TFolderTree* tree = window.tree;
  tree->SelectFolder(deep);
  window.show();
  EXPECT_TRUE(QTest::qWaitFor([&] { return InView(*tree, deep); }, 30000));
  const QString shallow = QDir::rootPath();
  tree->SelectFolder(shallow);
  EXPECT_TRUE(QTest::qWaitFor([&] { return InView(*tree, shallow); }, 30000));
}

// A folder the user picks in a narrow tree, deep down and with long names, stays in view
// with its name shown: by a click (the view scrolls to it only after the double-click
// time) and by the keys, also once the model has read what lies around it.
TEST(FolderTree, FolderTheUserPicksStaysInView) {
  const QString root = test::NewFolder("picked");
  QStringList levels;
  QString path = root;
  for (int level = 1; level <= 8; ++level) {
    path += QStringLiteral("/%1단계 우리 가족 여름 휴가 바닷가 여행 사진 모음").arg(level);
    levels << path;
  }
  ASSERT_TRUE(QDir().mkpath(levels.last() + QStringLiteral("/그 안의 폴더")));
  const QString seventh = levels[6], eighth = levels[7];
  TTreeWindow window(220, 260);
  TFolderTree* tree = window.tree;
  tree->SelectFolder(seventh);
  window.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return InView(*tree, seventh); }, 30000));
  tree->expand(RowOf(*tree, seventh));
  ASSERT_TRUE(QTest::qWaitFor([&] { return RowOf(*tree, eighth).isValid(); }, 30000));

  // Long enough for the view's delayed scroll after a click and for the model's reading.
  const auto settle = [] { QTest::qWait(QApplication::doubleClickInterval() + 300); };
  const QRect row = tree->visualRect(RowOf(*tree, eighth));
  ASSERT_TRUE(tree->viewport()->rect().contains(QPoint(row.left() + 4, row.center().y())));
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 4, row.center().y()));
  ASSERT_EQ(QDir(tree->CurrentFolder()), QDir(eighth));
  settle();
  EXPECT_TRUE(NameShownFromItsStart(*tree, eighth)) << "after a click, scrolled to " << tree->horizontalScrollBar()->value();

  const struct {
    Qt::Key key;
    QString folder;
  } keys[] = {{Qt::Key_Up, seventh}, {Qt::Key_Down, eighth}, {Qt::Key_Right, eighth}, {Qt::Key_Up, seventh}};
  for (const auto& k : keys) {
    QTest::keyClick(tree, k.key);
    SCOPED_TRACE(int(k.key));
    ASSERT_EQ(QDir(tree->CurrentFolder()), QDir(k.folder));
    settle();
    EXPECT_TRUE(NameShownFromItsStart(*tree, k.folder)) << "scrolled to " << tree->horizontalScrollBar()->value();
  }
}

}  // namespace
