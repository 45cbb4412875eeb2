// The editor's main window: a frame that hosts the canvas editor, the selection view,
// the photo basket and the content browser, and owns the command tabs, the status bar,
// the program-wide shortcuts, dropping and pasting pictures, the temporary files
// deleted at exit and the about window shown after start-up.
#pragma once

#include <QStringList>
#include <QWidget>

#include "EditorShared.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace zant::editor {

class TMainUIForm : public QWidget {
  Q_OBJECT
 public:
  TMainUIForm();
  ~TMainUIForm() override;  // the form's destroy step: temp files and embedded forms

  // Files dropped on the editor or basket area, in drop order.
  void DropFileTargetDrop(const QStringList& Files);
  // Ctrl+V: a picture on the clipboard goes to the canvas or the basket.
  void PasteClipboardPicture();
  // Deletes every listed temporary file that still exists and empties the list.
  void DeleteTempFiles();
  // Redraws the 3 x 3 colour preview around (FPreviewX, FPreviewY) of the canvas view.
  void pbxPixelInfoPaint();
  void WMShowAbout();
  // The output dialog on a page the basket's makers use (GIF, HTML, PDF); the makers
  // work on edited copies of the basket's photos.
  void ShowBasketOutputDialog(int Page, bool HtmlGray);
  // The edit tab's album command: the output dialog on its album page, after leaving
  // the area and crop modes.
  void actMakeSlideAlbumExecute();

  // Full paths of temporary files deleted at exit (pasted pictures, calendar bitmaps).
  QStringList FTempFiles;
  // View coordinates of the last mouse position over the canvas.
  int FPreviewX = 0;
  int FPreviewY = 0;

  QFrame* spSkinPanel5;
  QFrame* pnlPageControlBack;
  QTabWidget* pctrlMain;
  QWidget* tshtEdit;
  QWidget* tshtAlbum;
  QWidget* tshtStory;
  QFrame* pnlHideTab;
  QFrame* pnlLeftMenuBack;
  QTabWidget* pctrlEdit;
  QWidget* tshtEditMainMenu;
  QAction* actMakeSlideAlbum;
  QWidget* tshtFilter;
  QWidget* tshtContent;
  QWidget* tshtPainter;
  QFrame* pnlEditorBack;
  QFrame* pnlBasketBack;
  QFrame* pnlStatusBar;
  QLabel* lblStatusPixelInfo;
  QWidget* pbxPixelInfo;
  QLabel* lblStatusSizeInfo;
  QLabel* lblStatusLoadingInfo;
  QLabel* lblStatusPathInfo;
  QLineEdit* edtMakeInfo;
  QPushButton* btnPaypal;

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void CreateChildForms();
  void FreeChildForms();
  bool FormCloseQuery();
  void FormKeyDown(int key, Qt::KeyboardModifiers shift);
  void FormKeyUp(int key);
  void PaintPixelInfo(QWidget* box);
  // Yes/No/Cancel about where pictures go when a canvas is open.
  int AskCanvasOrBasket(const QString& toCanvas, const QString& toBasket);
};

// The one main window of the program, from its creation to its end.
extern TMainUIForm* MainUIForm;

}  // namespace zant::editor
