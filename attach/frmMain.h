// The photo attach program's one window: a folder tree and thumbnails on the left, the
// page in the middle and the page settings on the right. Photos added from the
// thumbnails are joined into one page (a horizontal strip, a vertical strip or a grid)
// and the page is saved as one JPEG. The page itself is a TAttachPage, settings
// included; this window shows it, writes what the user changes in its controls into it
// and asks the user.
#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "FolderTree.h"
#include "ImageView.h"
#include "uAttachPage.h"
#include "uAttachSettings.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QModelIndex;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace zant {
class TThumbnailLoader;
enum class TMsgButtons;
enum class TMsgIcon;
}  // namespace zant

namespace zant::attach {

class TMainForm : public QWidget {
  Q_OBJECT
 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // The window's title, also the caption of its message boxes.
  static QString Title();

  // Shows the folder in the tree and its pictures as thumbnails.
  void SelectFolder(const QString& folder);
  // The thumbnails' files in the order the user selected them.
  const QStringList& SelectionOrder() const { return FSelectionOrder; }

  TAttachPage& Page() { return *FPage; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void ShellTreeViewChange(const QString& folder);
  void ImageEnMViewSelectionChanged();
  void ThumbnailLoaded(int index, const QImage& thumbnail);
  void btnAddImageClick();
  void cbxPageModeChange();
  void sedtMarginChange();
  void sedtRoundChange();
  void rboxPrintStyleChangeClick();
  void btnSelectBGColorClick();
  void btnZoominClick();
  void btnZoomoutClick();
  void btnZoomActualClick();
  void btnZoomFitClick();
  void btnClearClick();
  void btnSaveClick();
  void btnSaveToWebClick();
  void btnMailClick();
  void imgShowHideClick();
  void N1Click();
  void edtMakeInfoClick();

 private:
  void BuildControls();
  void FormCreate();
  void FormResize();
  void LoadSettings();
  [[nodiscard]] bool SaveSettings();
  void imgViewMouseDown(TMouseButton button, TShiftState shift, int x, int y, TCustomLayer* layer);
  void imgViewPaintStage(TBitmap32& buffer, uint32_t stage);
  void ClearAll();
  void DeleteSelected();
  void ShowPageSize();
  void ZoomIn();
  void ZoomOut();
  void ZoomFit();
  void SetFillModeOptions(TPageMode pageMode, TSizeMode sizeMode, TFitMode fillStyle);
  void ShowProgress(int count, int index);
  bool CheckPageSize();
  // render: every photo is drawn again, with the progress panel; else photos only move.
  // False, the page as it was and the user told why (or failure set, untold), when it
  // could not be laid out.
  bool LayoutPage(bool render, QString* failure = nullptr);
  // Lays out the page with the photos added from index before on (added: their names, in
  // order), leaving out what it has no room for, and tells what was left out.
  void PlaceAddedPhotos(int before, QStringList added);
  // The window unusable, with a wait cursor and panel shown, for one step that runs
  // through: usable again however the step ends, also by a shortage the program's net
  // catches, which would otherwise leave it disabled for good.
  class TBusyWindow {
   public:
    TBusyWindow(TMainForm* form, QWidget* panel);
    ~TBusyWindow();
    TBusyWindow(const TBusyWindow&) = delete;
    TBusyWindow& operator=(const TBusyWindow&) = delete;

   private:
    TMainForm* FForm;
    QWidget* FPanel;
  };
  // The size check, then the layout or the size message; false when the page was refused
  // or could not be laid out.
  bool CheckAndLayoutPage(bool render);
  // The fill style of the checked radio box: 1, 2, 3, or 0 when none is checked.
  TFitMode CheckedFillStyle() const;
  // Puts the page's shape, base and grid back into the drop-downs (a cancelled size
  // dialog), without their change reports.
  void ShowPageShape();
  void ShowBackColor();
  void ShowInfoPanel(bool show);
  void CenterOverlays();
  int Message(const QString& text, TMsgButtons buttons, TMsgIcon icon);

  // Lists folder's photos (none when it is not a folder), those in kept with the
  // thumbnail they had, the others to be read. folder is a copy: the shown folder itself
  // is cleared first.
  void ListPhotos(QString folder, const QHash<QString, QIcon>& kept);
  // A page saved into the folder the list shows joins the list (saved over a photo of
  // it, that photo's thumbnail is read again).
  void ListSavedPage(const QString& file);

  std::unique_ptr<TAttachPage> FPage;
  QStringList FSelectionOrder;
  // The folder the thumbnails show ("" for none) and the files being read, each with
  // its row.
  QString FShownFolder;
  QStringList FThumbFiles;
  QList<int> FThumbRows;

  QWidget* pnlLeft;
  TFolderTree* ShellTreeView;
  QListWidget* ImageEnMView;
  QPushButton* btnAddImage;
  QToolButton* imgShowHide;
  TImgView32* imgView;
  QFrame* pnlInfo;
  QFrame* pnlProgressBack;
  QLabel* lblInfo;
  QProgressBar* Gauge;
  QWidget* pnlZoom;
  QPushButton* btnZoomin;
  QPushButton* btnZoomActual;
  QPushButton* btnZoomout;
  QPushButton* btnZoomFit;
  QPushButton* btnClear;
  QPushButton* btnSave;
  QPushButton* btnSaveToWeb;
  QPushButton* btnMail;
  QLineEdit* edtMakeInfo;
  QComboBox* cbxPageMode;
  QComboBox* cbxPageSizeMode;
  QWidget* pnlBlockSetup;
  QComboBox* cbxBlockCount;
  QRadioButton* rboxStretch;
  QRadioButton* rboxPaperFull;
  QRadioButton* rboxImageFull;
  QSpinBox* sedtMarginL;
  QSpinBox* sedtMarginT;
  QSpinBox* sedtMarginR;
  QSpinBox* sedtMarginB;
  QSpinBox* sedtMarginC;
  QSpinBox* sedtRound;
  QFrame* shpBGColor;
  QPushButton* btnSelectBGColor;
  QLabel* lblSizeInfo;
  QMenu* PopupMenu;
  QAction* N1;
  // Reads the listed photos' thumbnails on a thread of its own.
  TThumbnailLoader* FThumbLoader;
};

}  // namespace zant::attach
