// The movie maker's list of photos, in the order the user added them: what the window
// shows and what a movie is made of. No widgets: the window observes Changed and
// rebuilds its rows; a movie is made of a copy (Photos()), so the list may change while
// one is being made.
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

namespace zant::movie {

class TMoviePhotoList : public QObject {
  Q_OBJECT
 public:
  explicit TMoviePhotoList(QObject* parent = nullptr);

  const QStringList& Photos() const { return FPhotos; }
  int Count() const { return int(FPhotos.size()); }
  // The exact path, letter case counted.
  bool Contains(const QString& path) const;
  // Appends the paths not yet listed, in their order; returns how many were already there.
  int Add(const QStringList& paths);
  // Adds every "*.jpg" entry of folder (any letter case) as Add does; returns how many
  // were already there.
  int AddFolder(const QString& folder);
  // Removes the photos at the given rows (out of range ones ignored); true when any went.
  bool Remove(const QList<int>& rows);

 signals:
  void Changed();

 private:
  QStringList FPhotos;
};

}  // namespace zant::movie
