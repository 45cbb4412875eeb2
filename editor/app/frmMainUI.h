// The editor's main window: a frame that hosts the canvas editor, the selection view,
// the photo basket and the content browser, and owns the command tabs, the status bar,
// the program-wide shortcuts, dropping and pasting pictures, the temporary files
// deleted at exit and the about window shown after start-up.
#pragma once

#include <QStringList>
#include <QWidget>

#include "EditorShared.h"
#include "EditorWindows.h"

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QTabWidget;

namespace zant {
enum class TPhotoEffect : int;
class TBitmap32;
class TColorButton;
}

namespace zant::editor {

class TBasketForm;
class TContentForm;
class TEditorForm;
class TSelectForm;

class TMainUIForm : public QWidget {
  Q_OBJECT
 public:
  // windows: the modal windows the editor's commands open (the print, webcam and
  // screen capture windows on the system's devices are added where not given).
  explicit TMainUIForm(TEditorWindows windows = {});
  ~TMainUIForm() override;  // the form's destroy step: temp files and embedded forms

  // The set of modal windows the commands open; a test may replace entries.
  TEditorWindows& Windows();

  // Files dropped on the editor or basket area, in drop order.
  void DropFileTargetDrop(const QStringList& Files);
  // Ctrl+V: a picture on the clipboard goes to the canvas or the basket.
  void PasteClipboardPicture();
  // Deletes every listed temporary file that still exists and empties the list.
  void DeleteTempFiles();
  void WMShowAbout();
  // The output dialog on a page the basket's makers use (GIF, HTML, PDF); the makers
  // work on edited copies of the basket's photos.
  void ShowBasketOutputDialog(TCommonDlgPage Page, bool HtmlGray);
  // A photo the webcam saved: into the basket past its limit, deleted at exit; false
  // when the basket did not take it.
  [[nodiscard]] bool AddWebcamPhoto(const TBitmap32& Picture, const QString& FileName);
  // Full paths of the temporary files deleted at exit (pasted pictures, calendar bitmaps).
  const QStringList& TempFiles() const { return FTempFiles; }
  // The mouse is over the canvas view at view point (x, y): the colour preview follows.
  void ShowPixelPreview(int x, int y);
  // Runs the action of the list by its object name (what the buttons and menus do).
  void ExecuteAction(const QString& name);
  // The crop menu's item of tag: 0 free crop, 1-5 the photo sizes, 9 the lasso.
  void popSelectCutStyle(int tag);
  // Where a popup opens: the right edge of its button, at the button's top, on screen.
  QPoint PopupPoint(QWidget* button, QWidget* sheet) const;

 private:
  // Full paths of temporary files deleted at exit.
  QStringList FTempFiles;
  // View coordinates of the last mouse position over the canvas.
  int FPreviewX = 0;
  int FPreviewY = 0;

  // ---- controls (tests reach them by their object names)
  QFrame* spSkinPanel5;
  // The top row: back to the edit commands, the album maker, the story program.
  QPushButton* btnSkinEdit;
  QPushButton* btnSkinAlbum;
  QPushButton* btnSkinStory;
  QFrame* pnlPageControlBack;
  QTabWidget* pctrlMain;
  QWidget* tshtEdit;
  QWidget* tshtAlbum;
  QWidget* tshtStory;
  QFrame* pnlHideTab;
  QFrame* pnlLeftMenuBack;
  QTabWidget* pctrlEdit;
  QWidget* tshtEditMainMenu;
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

  // Redraws the 3 x 3 colour preview around the last mouse position over the canvas view.
  void pbxPixelInfoPaint();

  // ---- commands (frmMainUICommands.cpp)
  // Area mode follows the check box: ticking enters it, unticking leaves it. wasTicked is
  // the box's state before the click; the box ends up showing whether area mode is on.
  void rbtnSelectLayerMouseUp(bool wasTicked);
  void pctrlEditChange(int index);
  void pctrlPainterChange(int index);
  void ChangeFilterEx(TPhotoEffect tag);
  void SelectStyleClick(int tag);
  void btnPainterPenSizeClick(int tag);
  void btnEraserPenSizeClick(int tag);
  void btnLineClick(int tag);
  void sbarShapePenSizeClick(int tag);
  void btnBrushStyle0Click(int tag);
  void UpdatePainterLabels();
  void UpdateShapeLabel();
  // A program of the suite next to this one; empty when its file is missing.
  static QString SuiteProgram(const QString& name);

  // The action list: every command of the main window.
  QObject* alstMain;
  QAction *actNewCanvas, *actCurveImage, *actAddText, *actAddBalloonText, *actAddCalendar, *actAutoColorMenu,
      *actCutMenu, *actSelectStyle, *actAutoContrast, *actAutoLevel, *actFilterRGB, *actFilterHSL, *actFilterCMYK,
      *actFilterCBG, *actFilterMosaic, *actFilterNoise, *actFilterBlur, *actFilterSplitBlur, *actFilterPosterize,
      *actFilterSolarize, *actFilterTwist, *actFilterFishEye, *actFilterEmboss, *actFilterChannelMix,
      *actFilterNoiseReducer, *actFilterBBoshasy, *actFilterWarping, *actFilterImageProc, *actRemoveRedeye,
      *actPccam, *actMakeMovie, *actMakeSlideAlbum, *actHelpFile, *actCapture, *actPrintFile, *actPainter, *actSwf,
      *actPaypal;
  QPushButton *btnAutoColor, *btnCutMenu, *btnDefaultFilterEx, *btnSelectStyle;
  QGroupBox* gbxAdvanced;
  QCheckBox* rbtnSelectLayer;
  QMenu *popFilterEx, *popAutoColor, *popCutStyle, *popSelectStyle;
  QAction *mnuFreeSelect, *N2, *N3, *N4, *N5, *N6, *N32;
  // The painter tab.
  QTabWidget* pctrlPainter;
  QWidget *tshtDraw, *tshtShape;
  TColorButton *cbtnPenColor, *cbtnShapePenColor, *cbtnShapeBrushColor;
  QPushButton* btnPainterPenSize[7];
  QPushButton* btnEraserPenSize[7];
  QPushButton* btnShapePenSize[7];
  QScrollBar *sbarPainterPenSize, *sbarEraserPenSize, *sbarShapePenSize;
  QLabel *lblPainterInfo, *lblEraserInfo, *lblShapeInfo;
  QPushButton *btnLine, *btnRectangle, *btnEllipse;
  QPushButton* btnBrushStyle[8];
  QPushButton* btnPaintClear;

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void CreateChildForms(TEditorWindows windows);
  // The print, webcam and screen capture windows on the system's printer, cameras and
  // screen, where windows has none of its own.
  void InstallDeviceWindows(TEditorWindows& windows);
  void CreateActions();
  void CreateCommandTabs();
  void CreatePainterTab();
  void CreatePopups();
  // Leaves free crop (the selection view's picture emptied) before a command.
  void CropReset();
  // Leaves area mode and unticks the box.
  void AreaReset();
  // False, with the user told, when no photo is selected.
  bool RequirePhoto();
  void ShowOutputPage(TCommonDlgPage page);
  void NewCanvasCommand();
  void HelpCommand();
  void MovieMakerCommand();
  void StoryCommand();
  // Starts the suite's program name as its own process; missing and failed are what the
  // user is told when it is not there or does not start.
  void StartSuiteProgram(const QString& name, const QString& missing, const QString& failed);
  void CaptureCommand();
  void FreeChildForms();
  bool FormCloseQuery();
  void FormKeyDown(int key, Qt::KeyboardModifiers shift);
  void FormKeyUp(int key);
  void PaintPixelInfo(QWidget* box);
  // Yes/No/Cancel about where pictures go when a canvas is open.
  int AskCanvasOrBasket(const QString& toCanvas, const QString& toBasket);
  // Tells the user that a layer could not rebuild or paint its picture: once for a
  // burst of such reports, after the paint or command that failed has finished.
  void ReportLayerFailure(const QString& message);
  bool FLayerFailurePending = false;

  // The embedded windows, made by CreateChildForms and freed by FreeChildForms.
  TEditorForm* FEditor = nullptr;
  TSelectForm* FSelect = nullptr;
  TBasketForm* FBasket = nullptr;
  TContentForm* FContent = nullptr;
  // The window last lost the focus to another window of this program.
  bool FLeftForOwnWindow = false;
};

}  // namespace zant::editor
