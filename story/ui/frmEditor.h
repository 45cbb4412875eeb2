// The story program's page editor: shows the story page in a zoomable view, turns
// presses, drags and keys into the page's selection and editing steps, and runs the
// page's dialogs (text, photo picker, preview). The page itself is TStoryPage; this form
// only shows it and talks to the user.
#pragma once

#include <QIcon>
#include <QWidget>
#include <functional>
#include <utility>

#include "uStoryPage.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;

namespace zant {
class TImgView32;
}

namespace zant::story {

// The program's title, the caption of all its message boxes.
extern const QString kStoryTitle;
// Messages the editor posts to itself.
constexpr int WM_EDITTEXTAREA = 1524;  // WM_USER + 500
constexpr int WM_PICKPHOTO = 1525;     // WM_USER + 501

class TEditorForm : public QWidget {
  Q_OBJECT
 public:
  explicit TEditorForm(QWidget* parent = nullptr);
  ~TEditorForm() override;

  TStoryPage& Page() { return *FPage; }

  // Reads the layout and builds the page at the main window's size choice; a refused
  // file is reported and the page stays as it was.
  void LoadLayoutFile(const QString& fileName);
  void ResizePage(bool fromPreset, int32_t percent);
  void AddTextLayer();
  void InsertPhotoToSelected(const QString& fileName);
  void InsertPhotoToArea(int index, const QString& fileName);
  void ApplyFrameToSelectedArea(const QString& frameFile);
  void FitToWindow();
  // The view's zoom: a tenth larger, a tenth smaller (not below a fifth), 1:1.
  void ZoomIn();
  void ZoomOut();
  void ZoomActual();
  // Mirrors the selected photo area, left to right when horizontal, else top to bottom.
  void FlipSelected(bool horizontal);
  // Turns the selected photo area clockwise by degrees (90, 180 or 270).
  void RotateSelected(int degrees);
  void UpdateSizeInfo();
  bool IsPageEmpty() const { return FPage->IsPageEmpty(); }

  void WMEditTextArea();
  void WMPickPhoto();
  void DeleteSelectedLayer();
  void RunFilter(void (CGraphicLib::*filter)());
  void Transfer();
  // The finished page in the preview window; an empty page says so instead.
  void actPreviewExecute();
  // The camera data of the selected photo area's photo in our own EXIF window.
  void actImageExifExecute();

  // Hooks the main window fills: the size label, the size choice after a layout load,
  // the thumbnails the photo picker offers, and the hand-over of a transferred page.
  void SetOnSizeInfo(std::function<void(const QString&)> hook) { FOnSizeInfo = std::move(hook); }
  void SetOnRefreshPageSize(std::function<void()> hook) { FOnRefreshPageSize = std::move(hook); }
  void SetOnThumbnails(std::function<QList<QPair<QString, QIcon>>()> hook) { FOnThumbnails = std::move(hook); }
  void SetOnTransferPage(std::function<void()> hook) { FOnTransferPage = std::move(hook); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Error(const QString& text);
  void Repaint();
  void imgEditorViewMouseDown(TMouseButton button, TShiftState shift, int x, int y, TCustomLayer* layer);
  // The page colour from the colour dialog, which starts at the last colour chosen.
  void actImageSelectGgColorExecute();
  void UpdateActions();

  std::function<void(const QString&)> FOnSizeInfo;
  std::function<void()> FOnRefreshPageSize;
  std::function<QList<QPair<QString, QIcon>>()> FOnThumbnails;
  std::function<void()> FOnTransferPage;

  TImgView32* imgEditorView;
  QFrame* pnlInfo;
  QLineEdit* edtSetFocusControl;
  QFrame* shpBackgroundColor;
  QMenu* popEditMenu;
  QMenu* mnuFilters;

  QAction* actZoomin;
  QAction* actZoomout;
  QAction* actZoomAuto;
  QAction* actZoomActual;
  QAction* actImageFlip;
  QAction* actImageFlop;
  QAction* actImageRotateLeft90;
  QAction* actImageRotateRight90;
  QAction* actTransfer;
  QAction* actImageExif;
  QAction* actPreview;
  QAction* actFilterWhiteBalance1;
  QAction* actFilterWhiteBalance2;
  QAction* actFilterAutoEnhance;
  QAction* actFilterBlur;
  QAction* actFilterBlackTone;
  QAction* actFilterBlueTone;
  QAction* actFilterSepiaTone;
  QAction* actFilterBBoshassy;
  QAction* actDeleteSelectLayer;
  QAction* actDelFrameLayer;
  QAction* actUpLayer;
  QAction* actDownLayer;
  QAction* actImageSelectGgColor;

  std::unique_ptr<TStoryPage> FPage;
};

}  // namespace zant::story
