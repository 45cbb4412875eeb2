#include "FolderModel.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <algorithm>
#include <iterator>

#include "uFiles.h"

namespace zant {

struct TFolderModel::TNode {
  QString name;
  TNode* parent = nullptr;
  size_t row = 0;
  std::vector<std::unique_ptr<TNode>> children;
  bool read = false;
  // Asked for by its path though a listing left it out (a hidden folder): kept while it
  // is a folder.
  bool asked = false;
};

namespace {

// The folders in path, hidden ones left out, in the order of every listing of the suite;
// a folder that cannot be read has none.
QStringList FoldersIn(const QString& path) {
  QStringList names = ListFolder(path, {}, QDir::Dirs);
  const qsizetype folderLength = path.size() + (path.endsWith(QLatin1Char('/')) ? 0 : 1);
  for (QString& name : names) name.remove(0, folderLength);
  return names;
}

QString Joined(const QString& folder, const QString& name) {
  return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

}  // namespace

TFolderModel::TFolderModel(QObject* parent)
    : QAbstractItemModel(parent),
      FRoot(std::make_unique<TNode>()),
      FWatcher(new QFileSystemWatcher(this)),
      FChangedTimer(new QTimer(this)) {
  const QFileIconProvider icons;
  FFolderIcon = icons.icon(QAbstractFileIconProvider::Folder);
  FDriveIcon = icons.icon(QAbstractFileIconProvider::Drive);
  FRoot->read = true;
  auto top = std::make_unique<TNode>();
  top->name = QDir::rootPath();
  top->parent = FRoot.get();
  FRoot->children.push_back(std::move(top));

  FChangedTimer->setSingleShot(true);
  FChangedTimer->setInterval(50);
  connect(FChangedTimer, &QTimer::timeout, this, &TFolderModel::ReadChanged);
  connect(FWatcher, &QFileSystemWatcher::directoryChanged, this, [this](const QString& path) {
    FChanged.insert(path);
    FChangedTimer->start();
  });
}

TFolderModel::~TFolderModel() = default;

TFolderModel::TNode* TFolderModel::NodeOf(const QModelIndex& index) const {
  return index.isValid() ? static_cast<TNode*>(index.internalPointer()) : FRoot.get();
}

QModelIndex TFolderModel::IndexOf(const TNode* node) const {
  return node == FRoot.get() ? QModelIndex() : createIndex(int(node->row), 0, node);
}

QString TFolderModel::PathOf(const TNode* node) const {
  if (node == FRoot.get()) return {};
  if (node->parent == FRoot.get()) return node->name;
  return Joined(PathOf(node->parent), node->name);
}

size_t TFolderModel::PlaceOf(const TNode* node, const QString& name) const {
  const auto place = std::lower_bound(node->children.begin(), node->children.end(), name,
                                      [](const std::unique_ptr<TNode>& child, const QString& n) { return FileNameLess(child->name, n); });
  return size_t(place - node->children.begin());
}

TFolderModel::TNode* TFolderModel::FindNode(const QString& path) const {
  TNode* node = FRoot->children.front().get();
  for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    const size_t place = PlaceOf(node, part);
    if (place >= node->children.size() || node->children[place]->name != part) return nullptr;
    node = node->children[place].get();
  }
  return node;
}

QModelIndex TFolderModel::FolderIndex(const QString& folder) {
  const QString path = QDir::cleanPath(QDir(folder).absolutePath());
  TNode* node = FRoot->children.front().get();
  for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (!node->read) Read(node);
    const size_t place = PlaceOf(node, part);
    if (place >= node->children.size() || node->children[place]->name != part) {
      if (!QFileInfo(Joined(PathOf(node), part)).isDir()) return {};
      std::vector<std::unique_ptr<TNode>> asked;
      asked.push_back(std::make_unique<TNode>());
      asked.back()->name = part;
      asked.back()->parent = node;
      asked.back()->asked = true;
      Insert(node, place, std::move(asked));
    }
    node = node->children[place].get();
  }
  return IndexOf(node);
}

QString TFolderModel::FolderPath(const QModelIndex& index) const { return index.isValid() ? PathOf(NodeOf(index)) : QString(); }

QModelIndex TFolderModel::index(int row, int column, const QModelIndex& parent) const {
  const TNode* node = NodeOf(parent);
  if (column != 0 || row < 0 || size_t(row) >= node->children.size()) return {};
  return createIndex(row, 0, node->children[size_t(row)].get());
}

QModelIndex TFolderModel::parent(const QModelIndex& child) const {
  return child.isValid() ? IndexOf(NodeOf(child)->parent) : QModelIndex();
}

int TFolderModel::rowCount(const QModelIndex& parent) const {
  return parent.column() > 0 ? 0 : int(NodeOf(parent)->children.size());
}

int TFolderModel::columnCount(const QModelIndex&) const { return 1; }

QVariant TFolderModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const TNode* node = NodeOf(index);
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return node->name;
    case Qt::DecorationRole:
      return node->parent == FRoot.get() ? FDriveIcon : FFolderIcon;
    case FilePathRole:
      return PathOf(node);
    default:
      return {};
  }
}

bool TFolderModel::hasChildren(const QModelIndex& parent) const {
  if (parent.column() > 0) return false;
  const TNode* node = NodeOf(parent);
  return !node->read || !node->children.empty();
}

bool TFolderModel::canFetchMore(const QModelIndex& parent) const { return parent.isValid() && !NodeOf(parent)->read; }

void TFolderModel::fetchMore(const QModelIndex& parent) {
  if (canFetchMore(parent)) Read(NodeOf(parent));
}

void TFolderModel::Read(TNode* node) {
  const QString path = PathOf(node);
  const QStringList names = FoldersIn(path);
  std::vector<std::unique_ptr<TNode>> nodes;
  nodes.reserve(size_t(names.size()));
  for (const QString& name : names) {
    nodes.push_back(std::make_unique<TNode>());
    nodes.back()->name = name;
    nodes.back()->parent = node;
  }
  // Room for the folders and the watch are taken before it counts as read, so a shortage
  // leaves it to be read again. Watched before it is shown: a folder made between its
  // reading and its watching is then read again, never missed. A folder that cannot be
  // read cannot be watched.
  node->children.reserve(nodes.size());
  if (QFileInfo(path).isReadable()) FWatcher->addPath(path);
  node->read = true;
  if (!nodes.empty()) Insert(node, 0, std::move(nodes));
}

// A folder is let go only once it has been read again: a shortage while reading one
// leaves it and the others to the next change.
void TFolderModel::ReadChanged() {
  while (!FChanged.isEmpty()) {
    const QString path = *FChanged.constBegin();
    ReadAgain(path);
    FChanged.remove(path);
  }
}

void TFolderModel::ReadAgain(const QString& path) {
  TNode* node = FindNode(path);
  if (!node || !node->read) return;
  if (node->parent != FRoot.get() && !QFileInfo(path).isDir()) {
    Remove(node->parent, node->row, 1);
    return;
  }
  const QStringList names = FoldersIn(path);
  const QSet<QString> present(names.begin(), names.end());

  // The folders gone, a run of neighbours at a time, from the end so the places before
  // stay as they were.
  std::vector<bool> keep;
  for (const auto& child : node->children)
    keep.push_back(present.contains(child->name) || (child->asked && QFileInfo(Joined(path, child->name)).isDir()));
  for (size_t end = keep.size(); end > 0;) {
    if (keep[end - 1]) {
      --end;
      continue;
    }
    size_t first = end - 1;
    while (first > 0 && !keep[first - 1]) --first;
    Remove(node, first, end - first);
    end = first;
  }

  // The folders made, a run of neighbours at a time.
  QSet<QString> shown;
  for (const auto& child : node->children) shown.insert(child->name);
  for (qsizetype k = 0; k < names.size();) {
    if (shown.contains(names[k])) {
      ++k;
      continue;
    }
    const size_t place = PlaceOf(node, names[k]);
    std::vector<std::unique_ptr<TNode>> made;
    while (k < names.size() && !shown.contains(names[k]) &&
           (place >= node->children.size() || FileNameLess(names[k], node->children[place]->name))) {
      made.push_back(std::make_unique<TNode>());
      made.back()->name = names[k];
      made.back()->parent = node;
      ++k;
    }
    Insert(node, place, std::move(made));
  }
}

// Everything that can fail for want of memory is done before the view is told, so a
// shortage leaves the model as the view knows it.
void TFolderModel::Insert(TNode* node, size_t place, std::vector<std::unique_ptr<TNode>> nodes) {
  node->children.reserve(node->children.size() + nodes.size());
  beginInsertRows(IndexOf(node), int(place), int(place + nodes.size()) - 1);
  node->children.insert(node->children.begin() + std::ptrdiff_t(place), std::make_move_iterator(nodes.begin()),
                        std::make_move_iterator(nodes.end()));
  Renumber(node, place);
  endInsertRows();
}

void TFolderModel::Remove(TNode* node, size_t first, size_t count) {
  for (size_t i = first; i < first + count; ++i) StopFollowing(node->children[i].get());
  beginRemoveRows(IndexOf(node), int(first), int(first + count) - 1);
  const auto from = node->children.begin() + std::ptrdiff_t(first);
  node->children.erase(from, from + std::ptrdiff_t(count));
  Renumber(node, first);
  endRemoveRows();
}

void TFolderModel::Renumber(TNode* node, size_t from) {
  for (size_t i = from; i < node->children.size(); ++i) node->children[i]->row = i;
}

void TFolderModel::StopFollowing(const TNode* node) {
  if (!node->read) return;
  FWatcher->removePath(PathOf(node));
  for (const auto& child : node->children) StopFollowing(child.get());
}

}  // namespace zant
