// The content browser on the decoration tab: a column of 130 x 100 thumbnails of the
// borders, frames and icons of the shared tool folder (and of the extra border and icon
// folders the user configured). Picking one puts it on the photo in the editor, which
// the form knows only as a TContentTarget.
#pragma once

#include <QHash>
#include <QImage>
#include <QStringList>
#include <QWidget>
#include <cstdint>

class QLabel;
class QListWidget;
class QPushButton;

#include "EditorShared.h"

namespace zant::editor {

class TContentForm : public QWidget {
  Q_OBJECT
 public:
  static constexpr uint8_t KindBorders = 0;
  static constexpr uint8_t KindFrames = 1;
  static constexpr uint8_t KindIcons = 2;

  // Picked content goes to target (may be null: it is then listed only).
  explicit TContentForm(TContentTarget* target, QWidget* parent = nullptr);
  ~TContentForm() override;

  // Relists the borders (posted by the main window as WM_LOADCONTENT on activation).
  void WMLoadContent();
  void ListBorders();
  void ListFrames();
  void ListIcons();

  uint8_t ContentKind() const { return FContentKind; }
  const QStringList& Files() const { return FFiles; }
  // The thumbnail drawn for list item index; a null image draws the caption only.
  QImage ItemThumbnail(int index);

  // Applies list item index to the photo as the current kind does (the list's
  // selection handler).
  void lstContentViewSelectItem(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void btnBorderClick();
  void btnFrameClick();
  void btnIconClick();
  void btnContentSetupClick();
  // Border and icon lists: the tool folder's "*.png", then those of the extra folders
  // the user chose (shared settings file).
  void ListPictures(uint8_t kind, const QString& folder, const QStringList& extraFolders);
  // Makes the missing cache thumbnails; a picture that cannot be read leaves the list. A
  // sound one that found no memory leaves it too: those are returned, to be named.
  QStringList MakeThumbnails();
  // Names the content files (sound ones) left out of the list for want of memory: the
  // user hears which, and why, rather than missing them without a word.
  void TellLeftOutForMemory(const QStringList& files);
  void FillListView();

  TContentTarget* FTarget;
  uint8_t FContentKind = KindBorders;
  QStringList FFiles;
  QString FBorderFolder;
  QString FFrameFolder;
  QString FStampFolder;
  // Thumbnails by file: frames' stored thumbnails from the listing, cache pictures as
  // they are first drawn (and pictures whose cache could not be written).
  QHash<QString, QImage> FThumbnails;
  bool FFilling = false;
  bool FClicking = false;  // a left press on the list is being handled

  QPushButton* btnBorder;
  QPushButton* btnFrame;
  QPushButton* btnIcon;
  QListWidget* lstContentView;
  QLabel* lblContentCount;
  QLabel* imgContentInfo;
  QPushButton* btnContentSetup;
};

}  // namespace zant::editor
