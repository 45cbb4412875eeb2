// The photo and music lists of the album and video pages: what the user added, shown in
// the page's view, counter and music combo. Each page holds its own.
#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace zant::editor::pages {

class TPhotoLists {
 public:
  // The page's controls: the file view, the "파일 리스트" caption, the music combo and
  // the button that counts the songs (its caption becomes "음악 N곡").
  TPhotoLists(QWidget* page, QTreeWidget* view, QLabel* caption, QComboBox* music, QPushButton* counter);

  const QStringList& Photos() const { return FPhotos; }
  const QStringList& Music() const { return FMusic; }
  // Exact, case-sensitive.
  bool Contains(const QString& path) const { return FPhotos.contains(path); }

  // Appends the paths not yet listed and says how many were listed already; the rows
  // already there and their selection stay. Then the caption counts them.
  void AddPhotos(const QStringList& paths);
  // The jpg photos (any letter case) of a folder the user picks, added as above.
  void AddFolderPhotos();
  // Drops the photos whose rows are selected and renumbers the rest.
  void DeleteSelected();
  // Adds the first music file the user picks.
  void AddMusic();

 private:
  void AppendRow(const QString& path);
  void Rebuild();
  void ShowCount();

  QWidget* FPage;
  QTreeWidget* FView;
  QLabel* FCaption;
  QComboBox* FMusicBox;
  QPushButton* FCounter;
  QStringList FPhotos;
  QStringList FMusic;
};

}  // namespace zant::editor::pages
