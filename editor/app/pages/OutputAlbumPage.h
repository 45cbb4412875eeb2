// The output dialog's album page: the photo and music lists, the album program's name,
// the seconds per page and the viewer. Its value is the album maker's job.
#pragma once

#include <QWidget>
#include <memory>

#include "OutputPhotoLists.h"
#include "uMakeAlbum.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace zant::editor::pages {

struct TAlbumSettings {
  TAlbumJob Job;            // the album program's name, the lists and the seconds
  bool PageViewer = false;  // the page-turning viewer instead of the slide viewer
};

class TAlbumPage : public QWidget {
 public:
  TAlbumPage();

  TAlbumSettings Value() const;
  const QStringList& Photos() const { return FLists->Photos(); }
  // The progress line and gauge the maker drives.
  QLabel* Info() const { return lblSlideAlbumInfo; }
  QProgressBar* Gauge() const { return gbarProgress; }

 private:
  QPushButton* btnFindMusic;
  QComboBox* cboxMusicList;
  QLineEdit* edtSaveName;
  QPushButton* btnSaveName;
  QTreeWidget* lvAlbumFileView;
  QPushButton* btnSelectFile;
  QPushButton* btnSelectFolder;
  QPushButton* btnSelectDelete;
  QComboBox* cboxAlbumSkipTime;
  QRadioButton* rbtnSlideType;
  QRadioButton* rbtnPageType;
  QLabel* lblAlbumCaption;
  QLabel* lblSlideAlbumInfo;
  QProgressBar* gbarProgress;
  std::unique_ptr<TPhotoLists> FLists;
};

}  // namespace zant::editor::pages
