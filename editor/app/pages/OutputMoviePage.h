// The output dialog's video page: the photo and music lists, the file's name, seconds per
// photo, transition, size, quality and the border laid over the video. Its value is
// what the video maker is set up with.
#pragma once

#include <QWidget>
#include <memory>

#include "OutputPhotoLists.h"
#include "uTransitionEffects.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace zant {
class Tdlg_ComboBoxExForm;
}

namespace zant::editor::pages {

struct TMovieSettings {
  QString SaveName;
  QStringList Photos;
  QStringList Music;
  int Seconds = 3;          // per photo, 1..10
  TTransitionChoice Transition = TTransitionChoice::Random;
  int ResolutionIndex = 1;  // 320x240, 400x300, 640x480, 800x600
  int BpsIndex = 1;         // high, middle, low
  QString BorderFile;       // the border picture laid over the video; empty for none
};

class TMoviePage : public QWidget {
 public:
  TMoviePage();

  TMovieSettings Value() const;
  const QStringList& Photos() const { return FLists->Photos(); }
  // Puts the border picker into the page, listing the borders, once.
  void EmbedPicker();
  // The progress line and gauge the maker drives.
  QLabel* Info() const { return lblMakeMovieInfo; }
  QProgressBar* Gauge() const { return gbarMakeMovie; }

 private:
  // Lists the border (or, when ckboxTexture is on, the texture) pictures in the picker;
  // fromCode is the call of EmbedPicker, which lists the borders first.
  void ckboxTextureBorderClick(bool fromCode = false);

  QTreeWidget* lvMovieFileView;
  QPushButton* btnAddMovieFile;
  QPushButton* btnAddMovieFolder;
  QPushButton* btnDelMovieFile;
  QLabel* lblMovieAlbumCaption;
  QPushButton* btnAddMovieMusic;
  QComboBox* cboxMovieMusic;
  QLineEdit* edtMovieSaveName;
  QPushButton* btnMovieSaveName;
  QComboBox* cboxMovieEffectTime;
  QComboBox* cboxMovieEffect;
  QComboBox* cboxMovieResolution;
  QComboBox* cboxMovieBps;
  QCheckBox* rbtnUseMovieBorder;
  QFrame* pnlBorderBack;
  QRadioButton* ckboxBorder;
  QRadioButton* ckboxTexture;
  QLabel* lblMakeMovieInfo;
  QProgressBar* gbarMakeMovie;
  // The border picker, once the page is shown.
  Tdlg_ComboBoxExForm* dlg_ComboBoxExForm = nullptr;
  std::unique_ptr<TPhotoLists> FLists;
};

}  // namespace zant::editor::pages
