// The canvas of the photo being edited: the canvas bitmap, the layers the user placed on
// it (each kind in its own list, stacked by a fixed rule), the border or frame over the
// whole canvas, the painter's layers, the selection and the edit mode, and the store to
// and from the photo's basket record. It has no widgets: the editor window shows its
// canvas and layer stack in a view and observes its signals; dialogs that edit layers
// and tests work on it directly.
//
// Stacking, bottom to top: photos, the border or frame, calendars, icons, text boxes,
// balloons, the painter's strokes, the painter's shape preview, then the rubber band of
// the selection. Within a kind the list order is the stacking order (first = lowest) and
// each layer's FIndex is its place in its list.
//
// Ownership: every layer belongs to the document's layer collection and is freed with
// it. Pointers handed out stay valid until the layer is removed (RemoveLayer, the Delete*
// and Clear* routines, LoadFromBasketItem); LayersChanged follows every such change.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "Bitmap32.h"
#include "CanvasPainter.h"
#include "Layers.h"
#include "Types.h"
#include "uGradient.h"

class QImage;

namespace zant {

class TBasketItem;
class TImageLayer;
class TIconLayer;
class TTextLayer;
class TBalloonLayer;
class TCalendarLayer;
struct TTextStyle;
struct TBalloonStyle;

// The painter's transparent colour: pixels of this colour (compared on RGB) do not show.
// It is kept opaque so that it survives drawing and the paint file unchanged.
constexpr TColor32 kPainterKeyColor = 0xFFFF00FFu;

// Edit modes of the canvas mouse, by the numbers the editor's views know them by.
enum class TEditMode : uint8_t {
  Layers = 0,      // pick, move and resize layers
  Area = 1,        // effects work on an area the selection view marks
  FreeCrop = 2,    // crop to a drawn rectangle
  CropPreset = 3,  // crop to a photo size (ID, passport, cards)
  RedEye = 4,      // mark eyes to take the red out of
  Painter = 5,     // draw on the painter layer
};
// True for the modes the selection view serves in the canvas's place (Area to RedEye).
constexpr bool IsSelectionMode(TEditMode mode) { return mode >= TEditMode::Area && mode <= TEditMode::RedEye; }

// The painter's tools: strokes on the draw page, shapes (with a preview while dragged)
// on the shape page.
enum class TPaintTool : uint8_t {
  Pen = 0,
  Eraser = 1,
  Line = 2,  // with a dot at its start and an arrow head at its end
  Rectangle = 3,
  Ellipse = 4,
};
constexpr bool IsShapeTool(TPaintTool tool) { return tool >= TPaintTool::Line && tool <= TPaintTool::Ellipse; }

// What the painter draws with; the painter page's controls set it.
struct TPainterSettings {
  TColor PenColor = clBlack;
  int PenWidth = 3;
  int EraserWidth = 10;
  TColor ShapePenColor = clBlack;
  int ShapePenWidth = 3;
  TColor ShapeBrushColor = clWhite;
  TBrushStyle BrushStyle = TBrushStyle::None;  // fill of rectangles and ellipses
};

class TCanvasDocument : public QObject {
  Q_OBJECT
 public:
  explicit TCanvasDocument(QObject* parent = nullptr);
  ~TCanvasDocument() override;

  // ---- the canvas
  TBitmap32& Canvas() { return FCanvas; }
  const TBitmap32& Canvas() const { return FCanvas; }
  TLayerCollection& Layers() { return FLayers; }
  bool HasCanvas() const { return !FCanvas.Empty(); }
  // True when a border or frame is shown.
  bool HasContent() const;
  // A new canvas of width x height filled with colour; the painter's strokes are cleared.
  // A canvas of the same size keeps its memory.
  void ResizeCanvas(int width, int height, TColor32 colour) { ResizeCanvas(width, height, colour, false); }
  // Frees the canvas bitmap (the document then has no canvas).
  void ClearCanvas();
  TColor32 CanvasColor() const { return FCanvasColor; }
  // Stretches gradient pattern style over the whole of bitmap; a style outside the list
  // and an empty bitmap are left alone.
  static void PaintGradient(TBitmap32& bitmap, TGradientStyle style, TColor endColor, TColor startColor);

  // ---- layers by kind, bottom first
  const std::vector<TImageLayer*>& ImageLayers() const { return FImageLayers; }
  const std::vector<TIconLayer*>& IconLayers() const { return FIconLayers; }
  const std::vector<TTextLayer*>& TextLayers() const { return FTextLayers; }
  const std::vector<TBalloonLayer*>& BalloonLayers() const { return FBalloonLayers; }
  const std::vector<TCalendarLayer*>& CalendarLayers() const { return FCalendarLayers; }
  TBitmapLayer* ContentLayer() const { return FContentLayer; }  // border or frame
  // The strokes; the key colour is see-through. Its picture is made (clear, at the
  // canvas's size) when something is first drawn and is empty until then.
  TBitmapLayer* PainterLayer() const { return FPainterLayer; }
  // The painter layer's picture, made first when it has none; std::bad_alloc when the
  // memory for it is short.
  TBitmap32& MakePainter();
  // The preview of a shape being dragged: it holds a picture (canvas-sized) only while
  // a shape drag goes on, and is empty otherwise.
  TBitmapLayer* ShapeLayer() const { return FShapeLayer; }
  const QString& ContentFile() const { return FContentFile; }
  // The photo file the canvas is made from when its photo layers all come from one;
  // empty when there is none or several (a made picture then has no one camera).
  QString SourcePhoto() const;
  // The photo files of the photo layers that hold only what could be read of them
  // (damaged files, the rest grey), each once, bottom first; empty when every one is whole.
  QStringList DamagedPhotos() const;

  // A new empty layer of that kind on top of its kind, scaled to canvas coordinates and
  // stacked; the caller fills it and sets its location. Not selected.
  TImageLayer* NewImageLayer();
  TIconLayer* NewIconLayer();
  TTextLayer* NewTextLayer();
  TBalloonLayer* NewBalloonLayer();
  TCalendarLayer* NewCalendarLayer();

  // Adds fileName as a new photo layer, fitted into (never enlarged) and centred on the
  // canvas, and selects it. The picture is read first: without a canvas or when it
  // cannot be read nothing is added, false, and *error (when given) says why; it is left
  // empty when the picture was read but its shown copy could not be made, which the
  // layers' failure report has told already. A damaged file that decodes in part is
  // added, and *warning (when given) names it.
  [[nodiscard]] bool AddPhotoLayer(const QString& fileName, QString* error = nullptr, QString* warning = nullptr);
  // A border picture (".png" and the other content pictures) or a frame file
  // (".ztframe") stretched over the whole canvas. False with *error when there is no
  // canvas or the file gives no picture; the content shown before is then kept.
  [[nodiscard]] bool LoadBorder(const QString& fileName, QString* error = nullptr);
  [[nodiscard]] bool LoadFrame(const QString& fileName, QString* error = nullptr);

  // Gives a text box or balloon the words and looks its editing page chose, and
  // repaints it.
  void ApplyTextStyle(TTextLayer& layer, const TTextStyle& style);
  void ApplyBalloonStyle(TBalloonLayer& layer, const TBalloonStyle& style);

  // Takes layer out of its list and frees it (the selection first when it is that one).
  void RemoveLayer(TPositionedLayer* layer);
  // Frees every layer of one kind.
  void DeleteImageLayers();
  void DeleteIconLayers();
  void DeleteTextLayers();
  void DeleteBalloonLayers();
  void DeleteCalendarLayers();
  void ClearContentLayer();
  // Every layer, the border and the canvas.
  void ClearAllLayers();

  // Puts every layer at its place in the fixed stacking order and renumbers FIndex.
  void RestackLayers();
  // Moves the selected layer one place up or down among the layers of its kind.
  void MoveLayerUp();
  void MoveLayerDown();
  // Moves the selected layer (and its band) by (dx, dy) canvas pixels.
  void NudgeSelectedLayer(int dx, int dy);

  // ---- selection and hit testing
  TPositionedLayer* SelectedLayer() const { return FSelectedLayer; }
  TRubberbandLayer* RubberBand() const { return FRubberBand; }
  // Selects layer (nullptr deselects) and puts a fresh rubber band around it: a calendar
  // can be moved, not resized; a photo keeps its proportions while FixedRatio is on.
  void SelectLayer(TPositionedLayer* layer);
  bool FixedRatio() const { return FFixedRatio; }
  void SetFixedRatio(bool on);
  bool IsImageLayerSelected() const { return SelectedImageLayer() != nullptr; }
  bool IsIconLayerSelected() const { return SelectedIconLayer() != nullptr; }
  bool IsTextLayerSelected() const;
  bool IsBalloonLayerSelected() const;
  bool IsCalendarLayerSelected() const;
  // The selected layer as that class; nullptr when another kind or none is selected.
  TImageLayer* SelectedImageLayer() const;
  TIconLayer* SelectedIconLayer() const;
  // The unedited picture of the selected photo or icon (what effects work on), or nullptr.
  TBitmap32* SelectedLayerBitmap() const;
  // The topmost placed layer whose canvas rectangle holds canvas point p, or nullptr.
  // The border and the painter's layers are never hit.
  TPositionedLayer* LayerAtCanvasPoint(const TPoint& p) const;
  // True when view point (x, y) is within 5 pixels of one of the eight handles of layer
  // as the collection's transform shows it.
  bool HitTestLayerEdge(const TPositionedLayer* layer, int x, int y) const;

  // ---- edit mode: layers, the selection view's four, painter
  TEditMode EditMode() const { return FEditMode; }
  // False when the change is refused: out of range, the same mode, the selection view
  // without a selected layer, or back to layers from it before a layer is chosen.
  // The painter mode drops the selection. A view that finds no memory for the new mode
  // (std::bad_alloc from EditModeChanged) puts the mode back, told so by a second
  // EditModeChanged, and the shortage goes on to the caller.
  bool SetEditMode(TEditMode mode);

  // ---- the painter: strokes with the pen and eraser, shapes with a preview
  TPaintTool PaintTool() const { return FPaintTool; }
  void SetPaintTool(TPaintTool tool) { FPaintTool = tool; }
  const TPainterSettings& Painter() const { return FPainter; }
  // Every setting at once, the tool back to the pen and each page's last tool to its
  // first (the painter page as it starts).
  void ResetPainter(const TPainterSettings& settings);
  void SetPenWidth(int width) { FPainter.PenWidth = width; }
  void SetEraserWidth(int width) { FPainter.EraserWidth = width; }
  void SetShapePenWidth(int width) { FPainter.ShapePenWidth = width; }
  void SetPenColor(TColor colour) { FPainter.PenColor = colour; }
  void SetShapePenColor(TColor colour) { FPainter.ShapePenColor = colour; }
  void SetShapeBrushColor(TColor colour) { FPainter.ShapeBrushColor = colour; }
  void SetBrushStyle(TBrushStyle style) { FPainter.BrushStyle = style; }
  // The painter page shows its draw or its shape tools: the tool of the page left is
  // remembered for the way back and the page shown gets its own last tool; the shape
  // preview shows on the shape page only.
  void ShowToolPage(bool shapes);
  // A drag on the canvas at canvas point p: begin, move (a stroke or the shape preview),
  // end (the shape goes onto the painter layer). Outside the painter mode nothing. The
  // preview's picture is made at a shape drag's first move and given back at its end;
  // without memory for it the drag goes on unseen and its end still draws the shape.
  // Without memory for the painter layer's picture, made at the first stroke, the drag
  // ends and std::bad_alloc goes on to the caller.
  void PaintBegin(const TPoint& p);
  void PaintMove(const TPoint& p);
  void PaintEnd(const TPoint& p);
  // Forgets a drag without drawing anything (a press outside the canvas, another button).
  void PaintCancel();
  // Wipes the painter's strokes and the shape preview, giving back their pictures.
  void ClearPainter();
  // True when the painter layer holds any stroke.
  bool HasStrokes() const;

  // ---- rendering
  // The canvas with every visible layer, canvas size; the selection is left out and
  // stays. False without a canvas.
  [[nodiscard]] bool FlattenTo(TBitmap32& bitmap);
  // The same fitted into side x side (aspect kept, never enlarged).
  [[nodiscard]] bool RenderThumbnail(QImage& picture, int side);
  // Flattens the canvas and writes it to fileName in the format of ext (".jpg", ".png",
  // ...), with dpi and the camera data of the photo the canvas is made from. False when
  // nothing was written, with *error (when given) saying why in words for the user.
  [[nodiscard]] bool SaveFlattened(const QString& fileName, const QString& ext, int32_t dpi, QString* error = nullptr);

  // ---- the photo's basket record
  // Stores the layers, canvas and painter in item. Every record is built first and the
  // item takes them only when all are made, so a failure (a working copy or the paint
  // file that cannot be written) keeps what the item held; false then and *error says
  // which file. A document without a canvas marks the item as new, so the photo opens
  // again from its file.
  [[nodiscard]] bool SaveToBasketItem(TBasketItem& item, QString* error = nullptr);
  // The same for leaving the photo (ReleaseForSwitch follows): the photo layers' pictures
  // are handed over to the working copies, written in the background and kept in memory
  // for the way back, instead of being written before the user can go on.
  [[nodiscard]] bool StoreForSwitch(TBasketItem& item, QString* error = nullptr);
  // Rebuilds the document from item; fileName is the photo's file (the first layer of a
  // new photo). Whatever can be read is shown; every file that cannot (a photo's working
  // copy, the photo itself, an icon, the border, the paint file) is listed in the answer
  // as "name: reason", empty when all was read. leaveHeld: a document built beside the
  // editor's (an export) copies the pictures memory holds for working copies and leaves
  // them there for the editor. partial: when given, the damaged photos that opened in
  // part are named there (file name only) instead of in the answer. A memory shortage
  // that stops the building throws std::bad_alloc with the document part built: the
  // caller empties it, so that half a photo is never stored over its record.
  [[nodiscard]] QStringList LoadFromBasketItem(const QString& fileName, TBasketItem& item, bool leaveHeld = false,
                                               QStringList* partial = nullptr);
  // Empties the document for the next photo: the layers go, their pixel memory is kept
  // for the next LoadFromBasketItem (photos of one camera share their size).
  void ReleaseForSwitch();
  // The basket photo the canvas belongs to, -1 when none. The one place that says which
  // photo is shown: the basket asks the canvas, the editor sets it while switching.
  int BasketIndex() const { return FBasketIndex; }
  void SetBasketIndex(int index) { FBasketIndex = index; }
  // A value the photo's record carries along with the canvas.
  int32_t EditorValue() const { return FEditorValue; }
  void SetEditorValue(int32_t value) { FEditorValue = value; }
  // The view's zoom (1 = 100 %), stored in the record; views follow ZoomChanged.
  double Zoom() const { return FZoom; }
  void SetZoom(double zoom);
  // The photo file shown and how long its rebuild took (for the status bar).
  const QString& CurrentFile() const { return FCurrentFile; }
  const QString& LoadTime() const { return FLoadTime; }

 signals:
  // Layers were added, removed, restacked or replaced.
  void LayersChanged();
  void SelectionChanged(TPositionedLayer* layer);
  // The canvas got another size or was emptied.
  void CanvasChanged();
  void EditModeChanged(TEditMode mode);
  void ZoomChanged(double zoom);
  // Another photo is shown (CurrentFile, LoadTime).
  void PhotoChanged();

 private:
  // filled: the canvas holds width x height pixels of colour already; only the rest is set.
  void ResizeCanvas(int width, int height, TColor32 colour, bool filled);
  // Puts the border or frame picture that decode reads from fileName on the content
  // layer. Without a canvas, or when the file is missing or gives no picture (decode may
  // throw the reader's reason), the content shown stays and *error names the file and why.
  [[nodiscard]] bool LoadContent(const QString& fileName, QString* error, const std::function<void(TBitmap32&)>& decode);
  template <class T>
  T* Place(T* layer, std::vector<T*>& list);
  template <class T>
  void DeleteLayersOf(std::vector<T*>& list);
  // Frees the placed layers of every kind and empties the content layer.
  void DeleteEveryLayer();
  // Calls f with each kind's list in turn until one call answers true (a layer lives in
  // one list only); true when one did.
  template <class F>
  bool InAnyList(F&& f);
  // Moves the selected layer by delta places among the layers of its kind.
  void MoveSelectedLayer(int delta);
  void PaintShape(TBitmap32& target, bool preview, const TPoint& p);
  // The shape preview's picture at the canvas's size, made when it has none; false when
  // no memory was there for it (this drag then goes without).
  bool MakeShapePreview();
  void DropShapePreview();
  // MakePainter for the drag going on: a shortage ends the drag, which would meet it again
  // at every move, and goes on.
  TBitmap32& PainterForDrag();
  void AttachResizeRule();
  [[nodiscard]] bool StoreRecords(TBasketItem& item, QString* error, bool handOver);
  // The rebuild's first step: the canvas at the record's size, or for a new photo its
  // first layer, read with readPhoto, and a canvas of its size; no canvas when neither
  // gives one. PlaceNewPhoto: that first layer; false when it gave no picture.
  using TPhotoReader = std::function<void(TImageLayer& layer, const QString& file)>;
  void MakeCanvasReady(const QString& fileName, TBasketItem& item, const TPhotoReader& readPhoto);
  bool PlaceNewPhoto(const QString& fileName, TColor32 colour, const TPhotoReader& readPhoto);

  TBitmap32 FCanvas;
  TLayerCollection FLayers;
  int FBasketIndex = -1;
  int32_t FEditorValue = 0;
  TPaintTool FPaintTool = TPaintTool::Pen;
  TPaintTool FLastDrawTool = TPaintTool::Pen;
  TPaintTool FLastShapeTool = TPaintTool::Line;
  TPainterSettings FPainter;
  std::vector<TImageLayer*> FImageLayers;
  std::vector<TIconLayer*> FIconLayers;
  std::vector<TTextLayer*> FTextLayers;
  std::vector<TBalloonLayer*> FBalloonLayers;
  std::vector<TCalendarLayer*> FCalendarLayers;
  TBitmapLayer* FContentLayer = nullptr;
  TBitmapLayer* FPainterLayer = nullptr;
  TBitmapLayer* FShapeLayer = nullptr;
  QString FContentFile;
  TPositionedLayer* FSelectedLayer = nullptr;
  TRubberbandLayer* FRubberBand = nullptr;
  bool FFixedRatio = true;
  TEditMode FEditMode = TEditMode::Layers;
  TPoint FStartPoint;
  bool FPainting = false;
  // The preview of this drag found no memory: it is not asked for again until the next.
  bool FPreviewRefused = false;
  TColor32 FCanvasColor = 0;
  double FZoom = 1.0;
  QString FCurrentFile;
  QString FLoadTime;
};

}  // namespace zant
