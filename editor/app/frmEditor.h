// The canvas editor embedded in the main window: the view of the photo being edited with
// its rulers, zoom and layer commands. The document itself (canvas, layers, selection,
// painter, basket record) is a TCanvasDocument the form owns and shows; the form's
// routines of the same names delegate to it and add what a person sees (questions,
// messages, the transparency bar, the status line).
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "Bitmap32.h"
#include "EditorShared.h"
#include "EditorWindows.h"
#include "EffectRoutines.h"
#include "ImageView.h"
#include "Types.h"
#include "uBasket.h"
#include "uCanvasDocument.h"
#include "uPhotoEffects.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QSlider;
class QTimer;
class QToolButton;

class QImage;

namespace zant {
class TBasketItem;
class TFilterForm;
enum class TFilterPage : uint8_t;
enum class TMsgIcon;
class TCanvasDocument;
class TImageLayer;
class TIconLayer;
class TTextLayer;
class TBalloonLayer;
class TCalendarLayer;
}  // namespace zant

namespace zant::editor {

class THorizRuler;
class TVertRuler;

class TEditorForm : public QWidget, public TBasketCanvas, public TContentTarget {
  Q_OBJECT
 public:
  explicit TEditorForm(QWidget* parent = nullptr);
  ~TEditorForm() override;

  // The document shown; dialogs and commands work on it.
  TCanvasDocument& Document() override { return *FDocument; }
  const TCanvasDocument& Document() const override { return *FDocument; }
  // Where photo records and thumbnails come from (the basket); nullptr: none.
  void SetPhotoRecords(TPhotoRecords* records) { FRecords = records; }

  // ---- queries
  // True when the canvas bitmap is not empty.
  bool HasCanvas() const;
  // True when a border or frame is shown.
  bool HasContent() const;
  bool IsImageLayerSelected() const;
  bool IsIconLayerSelected() const;
  bool IsTextLayerSelected() const;
  bool IsBalloonLayerSelected() const;
  bool IsCalendarLayerSelected() const;
  // The selected layer as that class; nullptr when another kind or none is selected.
  TImageLayer* SelectedImageLayer() const;
  TIconLayer* SelectedIconLayer() const;
  // The unedited picture of the selected photo or icon (what effects work on), or nullptr.
  TBitmap32* SelectedLayerBitmap() const;

  // ---- document
  // Selects layer (nullptr deselects) and puts a fresh rubber band around it.
  void SelectLayer(TPositionedLayer* layer);
  // The edit mode of the canvas mouse (layers, the selection view's four, painter).
  void SetEditMode(TEditMode mode);
  void EnterLayerMode() { SetEditMode(TEditMode::Layers); }
  // Puts every layer at its place in the fixed stacking order and renumbers FIndex.
  void RestackLayers();
  // A new canvas of width x height filled with colour (a 32-bit pixel value); the
  // painter's strokes are cleared.
  void ResizeCanvas(int width, int height, TColor32 colour);
  void NewCanvas(int width, int height, TColor32 colour) { ResizeCanvas(width, height, colour); }
  // Stretches gradient pattern style (0..22) over the whole of bitmap.
  static void PaintGradient(TBitmap32& bitmap, TGradientStyle style, TColor endColor, TColor startColor);

  // The background gradient of the shown photo's basket record; nothing without one.
  void GetCanvasGradient(bool& use, TGradientStyle& style, TColor& endColor, TColor& startColor) const;
  void SetCanvasGradient(bool use, TGradientStyle style, TColor endColor, TColor startColor);

  // Stores the shown photo's layers in its basket record, then rebuilds the canvas from
  // the record at index (fileName is that photo's working file). A pick that arrives
  // while the canvas is being rebuilt runs when the rebuild is over (false then). True
  // when the canvas shows that photo with every file read; the files that were not are
  // told, or listed in *problems when it is given.
  bool ShowBasketItem(const QString& fileName, int index, QStringList* problems = nullptr) override;
  // The two halves of ShowBasketItem, by basket index and on a record itself. Storing
  // builds every record first and replaces the item's only when all of them are made,
  // so a failure keeps what the item held; false then.
  [[nodiscard]] bool SaveToBasketItem(int index);
  [[nodiscard]] bool SaveToBasketItem(TBasketItem& item);
  // The files that could not be read are told, or listed in *problems when it is given;
  // true when there were none.
  [[nodiscard]] bool LoadFromBasketItem(const QString& fileName, int index, QStringList* problems = nullptr);
  [[nodiscard]] bool LoadFromBasketItem(const QString& fileName, TBasketItem& item, QStringList* problems = nullptr);
  // Renders the canvas into the shown photo's basket thumbnail (the timer's work).
  void UpdateBasketThumbnail();
  // The basket record of the photo on the canvas, or nullptr.
  TBasketItem* CurrentRecord() const { return RecordOf(FDocument->BasketIndex()); }
  // The canvas and its layers fitted into 55 x 55 (aspect kept, never enlarged).
  [[nodiscard]] bool RenderThumbnail(QImage& picture);
  // Lets the basket thumbnail of the shown photo follow the canvas again (the refresh
  // after the job's changes comes at once), or holds it during a long job.
  void ToggleThumbnailTimer(bool on) override;
  // A border picture or a frame file stretched over the whole canvas; a file that gives
  // no picture is reported and the shown border stays.
  void LoadBorder(const QString& fileName) override;
  void LoadFrame(const QString& fileName) override;

  // Adds fileName as a new photo layer, fitted into and centred on the canvas, and
  // selects it. False, with nothing added, without a canvas or when the picture cannot
  // be read (the user is told why).
  [[nodiscard]] bool AddPhotoLayer(const QString& fileName);
  // Adds each file as AddPhotoLayer does; the files that cannot be read are told in one
  // message at the end. How many were added.
  int AddPhotoLayers(const QStringList& fileNames);
  // Renders the canvas with every visible layer into bitmap (canvas size); the
  // selection stays as it is. False without a canvas.
  [[nodiscard]] bool FlattenTo(TBitmap32& bitmap);
  // Asks the document to flatten the canvas and write it to fileName in the format of
  // ext, with the shown photo's dpi; the writer's result is the answer and an existing
  // file is replaced only by a complete one.
  [[nodiscard]] bool SaveFlattened(const QString& fileName, const QString& ext, QString* error = nullptr);
  // TBasketCanvas: the edit mode, leaving a selection mode, dropping the shown photo.
  TEditMode CanvasEditMode() const override;
  void LeaveSelectionMode() override {
    SetEditMode(TEditMode::Layers);
    if (FSelection && CanvasEditMode() == TEditMode::Layers) FSelection->ResetSelection(false, 0);
  }
  void ForgetPhoto() override;

  // Removes every layer, the border and the canvas without asking.
  void ClearAllLayers();
  void DeleteImageLayers();
  void DeleteIconLayers();
  void DeleteTextLayers();
  void DeleteBalloonLayers();
  void DeleteCalendarLayers();
  void ClearContentLayer();
  void ClearCanvas();

  // Moves the selected layer one place up or down among the layers of its kind.
  void MoveLayerUp();
  void MoveLayerDown();
  // Moves the selected layer by (dx, dy) canvas pixels.
  void NudgeSelectedLayer(int dx, int dy);

  // ---- the mouse on the canvas (view coordinates)
  void imgEditorViewMouseDown(TMouseButton button, TShiftState shift, int x, int y, TCustomLayer* layer);
  void imgEditorViewMouseMove(TShiftState shift, int x, int y, TCustomLayer* layer);
  void imgEditorViewMouseUp(TMouseButton button, TShiftState shift, int x, int y, TCustomLayer* layer);
  void imgEditorViewDblClick();
  void imgEditorViewPaintStage(TBitmap32& buffer, uint32_t stage);
  // True when (x, y) is within 5 pixels of one of the eight handles of layer on screen.
  bool HitTestLayerEdge(const TPositionedLayer* layer, int x, int y) const;
  // The topmost layer whose canvas rectangle holds the canvas point p, or nullptr.
  TPositionedLayer* LayerAtCanvasPoint(const TPoint& p) const;
  void rbtnSelectSizeClick();
  // "RRGGBB " of colour into the main window's pixel readout.
  void ShowPixelColor(TColor32 colour);
  static QString PixelColorText(TColor32 colour);
  // Wipes the painter's strokes and the shape preview.
  void ClearPainter();

  // Canvas size, load time and file of the shown photo into the main window's status bar.
  void UpdateStatusBar();
  // The one zoom of the canvas (1 = 100 %, clamped to the bar's 2..500 %): the view, the
  // bar, the label and the rulers all follow it, whichever of them moved.
  void SetZoom(double zoom);
  // Steps the zoom by percent points (the +/- buttons, the wheel, the keys).
  void ZoomBy(int percent);
  // Zoom bar, zoom label and rulers following the view's scale.
  void SyncZoomBar();
  void UpdateZoomLabel();
  void UpdateRulers();

  // ---- action handlers
  void actDelSelectExecute();
  void actDelAllExecute();
  void actDeAlllImageLayerExecute();
  void actDelAllIconLayerExecute();
  void actDelAllTextLayerExecute();
  void actDelAllBalloonLayerExecute();
  void actDelCalendarExecute();
  void actDelContentExecute();
  void actAddPhotoExecute();
  void tbarViewSizeChange(int value);

  // ---- canvas content, turns and the editing dialogs of layers
  // A content picture as a new icon; an unreadable one is reported and adds nothing.
  void AddIconLayer(const QString& fileName) override;
  // A new text box, balloon or calendar; with one of that kind selected the user is
  // asked whether to edit it instead.
  void AddTextLayer();
  void AddBalloonLayer();
  void AddCalendarLayer();
  // Opens the editing dialog of the selected layer (text box, balloon, calendar, photo).
  void WMEditLayer();
  // A press on a layer: it is selected and its rubber band takes the drag at once.
  void LayerMouseDown(TCustomLayer* sender, TMouseButton button, TShiftState shift, int x, int y);
  void tbarMasterAlphaChange(int value);
  // The zoom that shows the whole canvas in the view's panel.
  void FitToWindow();
  void actRotateExecute(int delta);       // 5-degree turns of the selected photo or icon
  void actRotate90Execute(bool clockwise);
  void actFlipExecute(bool horizontal);
  void actReturnOriginalExecute();
  void actTextExifExecute();

  // ---- effects on the selected photo, or on the chosen area in area mode (mode 1)
  // The selection view that gives and takes the area; nullptr: none.
  void SetSelectionView(TSelectionView* view) { FSelection = view; }
  TSelectionView* SelectionView() const { return FSelection; }
  // The filter dialog on its page; the chosen values go to the effect after OK.
  void AdjustRGBDialog();
  void AdjustHSLDialog();
  void AdjustCMYKDialog();
  void AdjustCBGDialog();
  void MosaicDialog();
  void FilterEffect(TFilterKind Kind);
  void NoiseReducerDialog();
  void BBoshasyDialog();
  void EmbossDialog();
  void ChannelMixDialog();
  // Kind 0: per-channel stretch; kind 1: the fixed shift. Ends area mode first.
  void AutoAdjust(int Kind);
  // An item of the effects menu by its tag; the puzzles ask for their row count.
  void ApplyQuickEffect(TPhotoEffect Tag);
  // The windows a photo or the canvas is handed to (see EditorWindows.h); none is set
  // until the owner puts them in.
  TEditorWindows& Windows() { return FWindows; }
  void actCurveImageExecute();
  void WarpSelectedPhoto();
  void LassoCrop();
  void OutlineDialog();
  void PrintCanvas();
  // The routines the filter dialog commands call (the real ones unless a test replaces them).
  TEffectRoutines& EffectRoutines() { return FEffects; }

  // ---- the main window's shortcuts: each runs the command of the form's own button by
  // triggering its action, so whatever listens to the action hears the shortcut too.
  void ReturnToOriginal();  // Ctrl+Z
  void DeleteAll();         // Ctrl+Delete
  void DeleteSelected();    // Delete
  // The canvas view as the user sees it (grid, layers, handles) within area, in view
  // coordinates, cut to the view; grabbed tells which part that is. A null picture when
  // none of area lies in the view.
  QImage GrabView(const QRect& area, QRect& grabbed) const;

 private:
  // ---- controls (tests reach them by their object names)
  QFrame* pnlEditBottom;
  QCheckBox* rbtnSelectSize;
  QCheckBox* rbtnBackLock;
  QToolButton* btnDel;
  QToolButton* btnUpLayer;
  QToolButton* btnDownLayer;
  QLabel* lblMasterAlphaInfo;
  QSlider* tbarMasterAlpha;
  QSlider* tbarViewSize;  // zoom, 2..500 per cent
  QLabel* lblViewInfo;
  QFrame* pnlEditMainBack;
  THorizRuler* HorzRuler;
  TVertRuler* VertRuler;
  QMenu* popRuler;
  TImgView32* imgEditorView;
  QMenu* popEditMenu;
  // Refreshes the shown photo's basket thumbnail once the events in hand are done; every
  // paint of the view starts it, so the thumbnail follows each change the canvas shows
  // (an edit, an undo, a cancelled dialog) and a burst of changes renders it once.
  QTimer* Timer;
  bool FThumbnailHeld = false;  // a long job holds the refresh (ToggleThumbnailTimer)

  QAction* actFlip;
  QAction* actFlop;
  QAction* actRotateLeft90;
  QAction* actRotateLeft5;
  QAction* actRotateRight5;
  QAction* actRotateRight90;
  QAction* actReturnOriginal;
  QAction* actTextExif;
  QAction* actAddPhoto;
  QAction* actZoomIn;
  QAction* actZoomActual;
  QAction* actZoomOut;
  QAction* actZoomAuto;
  QAction* actDelSelect;
  QAction* actDelAll;
  QAction* actDeAlllImageLayer;
  QAction* actDelAllIconLayer;
  QAction* actDelAllTextLayer;
  QAction* actDelAllBalloonLayer;
  QAction* actDelCalendar;
  QAction* actDelContent;
  QAction* actDelMenu;
  QAction* actRulerCm;
  QAction* actRulerMm;
  QAction* actRulerPx;

 protected:
  // The rulers follow the view when it changes size.
  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  // The size, load time and file of the shown photo, for the main window's status line
  // ("0x0Pixel" and nothing else when no photo is shown).
  void StatusChanged(const QString& size, const QString& loadTime, const QString& path);
  // "RRGGBB " of the pixel under the last click.
  void PixelColorShown(const QString& text);
  // The mouse moved over the canvas view to view point (x, y).
  void CanvasMouseMoved(int x, int y);
  // The selection view takes the editor's place (edit modes 1-4) or gives it back.
  void SelectionViewWanted(bool shown);
  // A file the editor made for the session (a calendar's picture), deleted at exit.
  void TempFileMade(const QString& fileName);

 private:
  void CreateControls();
  void ConnectDocument();
  void ConnectContentCommands();
  void CreateActions();
  // Yes/No question in the editor's caption; true unless the answer is No.
  bool Confirm(const QString& question);
  void DeleteKindAfterQuestion(void (TEditorForm::*deleteKind)());
  void Say(const QString& text, TMsgIcon icon);
  // Every file a rebuild could not read ("name: reason") and every damaged photo that
  // opened in part (names), in one message: an error when a file is missing from the
  // canvas, else a warning.
  void ReportUnreadable(const QStringList& problems, const QStringList& partial = {});
  void Repaint();
  void ShowAlphaBar(const TBitmapLayer* layer);
  void HideAlphaBar();
  TBasketItem* RecordOf(int index) const;

  // The picture an effect works on: a copy of the chosen area or of the photo. False,
  // with the user told, when there is nothing to work on.
  bool GetEffectSource(TBitmap32& work);
  // Puts the result back into the area or the photo; work is spent.
  void PutEffectResult(TBitmap32& work);
  // Runs the filter dialog on page (on the filters page with kind) for the selected photo;
  // apply changes work after OK.
  void RunFilterDialog(TFilterPage page, std::optional<TFilterKind> kind,
                       const std::function<void(TFilterForm&, TBitmap32&)>& apply);

  // The routines the filter dialog commands call.
  TEffectRoutines FEffects = TEffectRoutines::Standard();
  // The outline window of a photo layer, opened by editing a photo (OutlineDialog).
  std::function<void()> FOutlineDialog;

  TCanvasDocument* FDocument;
  TEditorWindows FWindows;
  TSelectionView* FSelection = nullptr;
  TPhotoRecords* FRecords = nullptr;
  bool FRebuilding = false;
  bool FSelectionViewShown = false;  // the canvas is being rebuilt from a basket record
  bool FPickPending = false;
  QString FPendingFile;
  int FPendingIndex = -1;
};

}  // namespace zant::editor
