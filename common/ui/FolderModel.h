// The folders of the machine as the folder tree shows them: "/" and every folder below
// it, folders only, hidden ones left out, each sorted by name. Everything is read on the
// window's thread, a folder when it is opened or asked for, and followed there as folders
// are made and removed, so a memory shortage while reading meets the program's net
// instead of a thread of its own that would end the program.
#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QFileSystemWatcher;
class QTimer;

namespace zant {

class TFolderModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  // The folder's path, as views and tests ask for it.
  static constexpr int FilePathRole = Qt::UserRole + 1;

  explicit TFolderModel(QObject* parent = nullptr);
  ~TFolderModel() override;

  // The row of folder (an absolute path), its parents read on the way; invalid when it is
  // not a folder. A hidden folder asked for by its path is shown, as the user chose it.
  QModelIndex FolderIndex(const QString& folder);
  // The folder's path; empty for an invalid index.
  QString FolderPath(const QModelIndex& index) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // A folder not read yet may have folders in it: the view shows it an arrow until it is.
  bool hasChildren(const QModelIndex& parent = {}) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 private:
  struct TNode;

  TNode* NodeOf(const QModelIndex& index) const;
  QModelIndex IndexOf(const TNode* node) const;
  QString PathOf(const TNode* node) const;
  // The node of a path among those read so far, reading nothing; null when not there.
  TNode* FindNode(const QString& path) const;
  // The position in node's children where name belongs.
  size_t PlaceOf(const TNode* node, const QString& name) const;
  // Reads the folders in node, which has not been read, and follows it from then on.
  void Read(TNode* node);
  // Reads a followed folder again: folders made in it appear, those gone go, and a
  // folder gone itself goes from its parent.
  void ReadAgain(const QString& path);
  void ReadChanged();
  void Insert(TNode* node, size_t place, std::vector<std::unique_ptr<TNode>> nodes);
  void Remove(TNode* node, size_t first, size_t count);
  void Renumber(TNode* node, size_t from);
  void StopFollowing(const TNode* node);

  std::unique_ptr<TNode> FRoot;  // above "/": the view's invisible root
  QIcon FFolderIcon, FDriveIcon;
  QFileSystemWatcher* FWatcher;
  // Folders that changed, read again together a moment later: a folder of many entries
  // changing quickly is read once for many changes.
  QSet<QString> FChanged;
  QTimer* FChangedTimer;
};

}  // namespace zant
