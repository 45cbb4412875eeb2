// The folder tree: a picked folder is announced and brought into view with its parents
// opened, also while folders arrive; a revealed folder is only shown; a folder that is
// gone is announced as nothing. Folders are read and followed on the window's thread,
// shown in the order of the suite's listings, and an unreadable folder shows none.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <iterator>

#include "FolderTree.h"
#include "uFiles.h"
#include "ZantTestSupport.h"

using namespace zant;

namespace {

QModelIndex RowOf(const TFolderTree& tree, const QString& folder) {
  for (QModelIndex i = tree.model()->index(0, 0); i.isValid(); i = tree.indexBelow(i))
    if (QDir(tree.model()->data(i, Qt::UserRole + 1).toString()) == QDir(folder)) return i;  // the file path role
  return {};
}

// The folder's row is in view up and down, its name wherever it falls sideways.
bool RowInView(const TFolderTree& tree, const QString& folder) {
  const QModelIndex i = RowOf(tree, folder);
  if (!i.isValid()) return false;
  const int middle = tree.visualRect(i).center().y();
  return middle >= 0 && middle < tree.viewport()->height();
}

// The names of the folders the tree shows in folder, in their order.
QStringList Shown(const TFolderTree& tree, const QString& folder) {
  QStringList names;
  const QModelIndex parent = RowOf(tree, folder);
  if (!parent.isValid()) return {QStringLiteral("<not shown>")};
  for (int row = 0; row < tree.model()->rowCount(parent); ++row) names << tree.model()->index(row, 0, parent).data().toString();
  return names;
}

// The process's threads, by their ids.
QSet<QString> Threads() {
  const QStringList ids = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  return {ids.begin(), ids.end()};
}

// Runs run while this thread can be refused a folder: a process of root reads every
// folder, whatever its permissions, unless its thread gives up the right to.
void WithoutRightsOverFolders(const std::function<void()>& run) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct caps[2]{}, dropped[2]{};
  ASSERT_EQ(syscall(SYS_capget, &header, caps), 0);
  std::copy(std::begin(caps), std::end(caps), std::begin(dropped));
  dropped[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
  ASSERT_EQ(syscall(SYS_capset, &header, dropped), 0);
  run();
  EXPECT_EQ(syscall(SYS_capset, &header, caps), 0);
}

// A window of the given size that the tree fills.
struct TTreeWindow : QWidget {
  TFolderTree* tree = new TFolderTree(this);
  TTreeWindow(int width, int height) {
    (new QVBoxLayout(this))->addWidget(tree);
    resize(width, height);
  }
};

// Folders made in an opened folder appear in their place and folders removed go, an
// opened one with what was shown in it; a link to a folder shows as one, files, links to
// nothing and hidden folders never show. All of it
// is read on the window's thread: a shortage there meets the program's net, where one
// on a thread of its own would end the program. The tree is not shown, so the threads of
// Qt's own painting start no more than the tree does.
TEST(FolderTree, FollowsFoldersMadeAndRemovedWithoutAThreadOfItsOwn) {
  const QString root = test::NewFolder("follow");
  for (const char* name : {"b", "d/dd/ddd", "f"}) ASSERT_TRUE(QDir(root).mkpath(name));
  ASSERT_TRUE(QFile::link(root + "/f", root + "/c-link"));
  ASSERT_TRUE(QFile::link(root + "/nowhere", root + "/dangling"));
  const QSet<QString> before = Threads();
  TTreeWindow window(300, 400);
  TFolderTree* tree = window.tree;
  tree->SelectFolder(root);
  tree->RevealFolder(root + "/d/dd/ddd");
  tree->expand(RowOf(*tree, root));
  ASSERT_TRUE(QTest::qWaitFor([&] { return RowOf(*tree, root + "/d/dd/ddd").isValid(); }, zant::test::kHangMs));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Shown(*tree, root) == QStringList({"b", "c-link", "d", "f"}); }, zant::test::kHangMs))
      << Shown(*tree, root).join(' ').toStdString();

  for (const char* name : {"c", "a", ".hidden", "e/ee"}) ASSERT_TRUE(QDir(root).mkpath(name));
  test::WriteBytes(root + "/a file", "not a folder");
  EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(*tree, root) == QStringList({"a", "b", "c", "c-link", "d", "e", "f"}); }, zant::test::kHangMs))
      << Shown(*tree, root).join(' ').toStdString();

  ASSERT_TRUE(QDir(root + "/b").removeRecursively());
  ASSERT_TRUE(QDir(root + "/d").removeRecursively());
  EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(*tree, root) == QStringList({"a", "c", "c-link", "e", "f"}); }, zant::test::kHangMs))
      << Shown(*tree, root).join(' ').toStdString();
  EXPECT_FALSE(RowOf(*tree, root + "/d/dd").isValid());
  ASSERT_TRUE(QDir(root).mkpath("d/again"));  // a folder of a name seen before is read afresh
  tree->expand(RowOf(*tree, root));
  ASSERT_TRUE(QTest::qWaitFor([&] { return RowOf(*tree, root + "/d").isValid(); }, zant::test::kHangMs));
  tree->expand(RowOf(*tree, root + "/d"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(*tree, root + "/d") == QStringList({"again"}); }, zant::test::kHangMs));

  QTest::qWait(200);  // time for anything started to show itself
  const QSet<QString> started = Threads() - before;
  EXPECT_TRUE(started.isEmpty()) << started.size() << " threads started";
}

// The tree shows a folder's folders in the order of every other listing of the suite
// (the thumbnails beside it): numbers by their value, letter case aside.
TEST(FolderTree, FoldersAreShownInTheOrderOfTheSuitesListings) {
  const QString root = test::NewFolder("order");
  const QStringList names{"10", "9", "1.10", "1.5", "photo10", "Photo2", "photo1", "PHOTOS", "b", "C", "여름", "가을", "_x", "é"};
  for (const QString& name : names) ASSERT_TRUE(QDir(root).mkpath(name));
  QStringList listed;
  for (const QString& path : ListFolder(root, {}, QDir::Dirs)) listed << QFileInfo(path).fileName();
  ASSERT_EQ(listed.size(), names.size());
  TTreeWindow window(300, 400);
  window.tree->SelectFolder(root);
  window.tree->expand(RowOf(*window.tree, root));
  EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(*window.tree, root) == listed; }, zant::test::kHangMs))
      << Shown(*window.tree, root).join(" | ").toStdString() << "\n" << listed.join(" | ").toStdString();
  EXPECT_LT(listed.indexOf("9"), listed.indexOf("10"));
  EXPECT_LT(listed.indexOf("photo1"), listed.indexOf("Photo2"));
}

// A folder that cannot be read shows no folders and no box; the tree goes on.
TEST(FolderTree, UnreadableFolderShowsNoFolders) {
  const QString root = test::NewFolder("unreadable");
  ASSERT_TRUE(QDir(root).mkpath("locked/inside"));
  ASSERT_TRUE(QDir(root).mkpath("open/inside"));
  ASSERT_TRUE(QFile::setPermissions(root + "/locked", {}));
  WithoutRightsOverFolders([&] {
    TTreeWindow window(300, 400);
    TFolderTree* tree = window.tree;
    QSignalSpy changed(tree, &TFolderTree::FolderChanged);
    tree->SelectFolder(root + "/locked");
    window.show();
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(QDir(changed[0][0].toString()), QDir(root + "/locked"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return RowOf(*tree, root + "/open").isValid(); }, zant::test::kHangMs));
    tree->expand(RowOf(*tree, root + "/locked"));
    tree->expand(RowOf(*tree, root + "/open"));
    // The readable neighbour read after it shows its folder: the locked one has had its turn.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shown(*tree, root + "/open") == QStringList({"inside"}); }, zant::test::kHangMs));
    EXPECT_EQ(Shown(*tree, root + "/locked"), QStringList());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  });
  QFile::setPermissions(root + "/locked", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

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
  ASSERT_TRUE(QTest::qWaitFor([&] { return tree.model()->rowCount(RowOf(tree, root)) == 16; }, zant::test::kHangMs));
  EXPECT_TRUE(QTest::qWaitFor([&] { return RowInView(tree, deep); }, zant::test::kHangMs));

  tree.SelectFolder(deep);  // picked again: the caller fills its list again
  EXPECT_EQ(changed.size(), 2);
  tree.SelectFolder(root + "/gone");
  ASSERT_EQ(changed.size(), 3);
  EXPECT_TRUE(changed[2][0].toString().isEmpty());

  const QString other = root + "/a/aa";
  tree.RevealFolder(other);
  EXPECT_TRUE(QTest::qWaitFor([&] { return RowInView(tree, other); }, zant::test::kHangMs));
  EXPECT_EQ(changed.size(), 3);  // shown, not picked
  EXPECT_EQ(QDir(tree.CurrentFolder()), QDir(deep));
}

// A folder nested far deeper than the tree is wide: picked, the tree brings its row into
// view up and down and keeps the names at the left edge, the top ones shown from their
// start; another pick, of a shallow folder, the same.
TEST(FolderTree, DeepFolderIsBroughtIntoViewWithTheTopNamesKeptAtTheLeft) {
  const QString root = test::NewFolder("sideways");
  QString deep = root;
  for (int level = 0; level < 14; ++level) deep += QStringLiteral("/level%1").arg(level);
  ASSERT_TRUE(QDir().mkpath(deep));
  TTreeWindow window(160, 160);
  TFolderTree* tree = window.tree;
  for (const QString& folder : {deep, QDir::rootPath(), deep}) {
    SCOPED_TRACE(folder.toStdString());
    tree->SelectFolder(folder);
    window.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return RowInView(*tree, folder); }, zant::test::kHangMs));
    EXPECT_EQ(tree->horizontalScrollBar()->value(), 0);
  }
  EXPECT_GT(tree->horizontalScrollBar()->maximum(), 0);  // the deep names run off to the right
}

// A folder the user picks in a narrow tree, deep down and with long names, stays in view
// up and down, and sideways the names stay where the user had them: by a click (the view
// scrolls to it only after the double-click time) and by the keys, also once the model
// has read what lies around it.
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
  ASSERT_TRUE(QTest::qWaitFor([&] { return RowInView(*tree, seventh); }, zant::test::kHangMs));
  tree->expand(RowOf(*tree, seventh));
  ASSERT_TRUE(QTest::qWaitFor([&] { return RowOf(*tree, eighth).isValid(); }, zant::test::kHangMs));

  // Long enough for the view's delayed scroll after a click and for the model's reading.
  const auto settle = [] { QTest::qWait(QApplication::doubleClickInterval() + 300); };
  QScrollBar* sideways = tree->horizontalScrollBar();
  for (const int kept : {0, 40}) {
    SCOPED_TRACE(kept);
    sideways->setValue(kept);  // as the user left it
    ASSERT_EQ(sideways->value(), kept);
    tree->collapse(RowOf(*tree, eighth));  // the first Right below opens it
    tree->setCurrentIndex(RowOf(*tree, seventh));
    settle();
    // A click near the right edge of the eighth folder's row: on its name or its indent.
    const QRect row = tree->visualRect(RowOf(*tree, eighth));
    ASSERT_TRUE(RowInView(*tree, eighth));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(tree->viewport()->width() - 8, row.center().y()));
    ASSERT_EQ(QDir(tree->CurrentFolder()), QDir(eighth));
    settle();
    EXPECT_TRUE(RowInView(*tree, eighth));
    EXPECT_EQ(sideways->value(), kept) << "after a click";

    const struct {
      Qt::Key key;
      QString folder;
    } keys[] = {{Qt::Key_Up, seventh}, {Qt::Key_Down, eighth}, {Qt::Key_Right, eighth}, {Qt::Key_Up, seventh}};
    for (const auto& k : keys) {
      QTest::keyClick(tree, k.key);
      SCOPED_TRACE(int(k.key));
      ASSERT_EQ(QDir(tree->CurrentFolder()), QDir(k.folder));
      settle();
      EXPECT_TRUE(RowInView(*tree, k.folder));
      EXPECT_EQ(sideways->value(), kept);
    }
  }
}

}  // namespace
