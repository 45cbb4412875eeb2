// The story page: the layout picture over its photo areas, a frame per photo area and
// the text areas, all in one layer stack, with the page size, the selection and every
// editing and output step of the page editor. No widgets: the page owns its picture and
// layer stack, the editor form shows them in its image view and asks the user what it
// must, and a test builds and renders a page alone.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "Layers.h"
#include "story/model/uGr32Layer.h"
#include "uGraphicLib.h"
#include "uLayoutFormat.h"

namespace zant::story {

// The main window's page size presets; item 0 ("사용자 조정") has no size and lets the
// percentage apply.
struct TPagePreset {
  const char* Name;
  int32_t Width;
  int32_t Height;
};
const std::array<TPagePreset, 9>& PagePresets();

extern const QString kSelectPhotoAreaMessage;  // "포토영역을 선택해 주십시오."

class TStoryPage {
 public:
  TStoryPage();
  ~TStoryPage();
  TStoryPage(const TStoryPage&) = delete;
  TStoryPage& operator=(const TStoryPage&) = delete;

  // ---- building the page from a layout
  // Reads the file whole; on success replaces the page with it (areas at layout size:
  // the caller then applies its size choice with ResizePage). False, the page as it
  // was, with a sentence for the user in *error, when the file is refused. A memory
  // shortage throws std::bad_alloc with the page as it was too.
  [[nodiscard]] bool LoadLayoutFile(const QString& fileName, QString* error);
  void ApplyLayout(const TLayoutRecord& record);
  // Clears the page and makes background its picture and size.
  void LoadLayoutImage(const TBitmap32& background);
  // Areas with no width or height are not added.
  void AddPhotoArea(const TRect& r, int position);
  void AddTextArea(const TRect& r, int position);
  // A layout text entry: "index/nntext" puts the text's lines into that text area; an
  // index outside the text areas changes nothing.
  void SetTextAreaText(const QByteArray& entry);
  // What the text dialog gives one of the page's text areas: a font name (empty keeps the
  // area's own, as for a font the list does not hold), an alignment (0 left, 1 centre,
  // 2 right; any other keeps the area's own), a colour and the text, cut into lines at
  // "\r\n" or "\n" (empty: no lines).
  void EditTextArea(CQelTextLayer* area, const QString& fontName, int alignment, TColor color, const QString& text);
  void ClearPage();
  void SetPageSize(int32_t W, int32_t H);
  // Photo areas first, the background, the frames, then the text areas; numbers follow.
  void RestackLayers();
  bool IsPageEmpty() const { return FPage.Empty(); }
  // The page's own picture (the page colour behind the layout) and its layer stack, for
  // a view to show. A view showing them sets the stack's transform; the mouse rules
  // below work in that view's pixels.
  TBitmap32& Picture() { return FPage; }
  const TBitmap32& Picture() const { return FPage; }
  TLayerCollection& Layers() { return FLayers; }
  int32_t PageWidth() const { return FPage.Width(); }
  int32_t PageHeight() const { return FPage.Height(); }
  QString SizeInfo() const;  // "1500*1200"

  // ---- page size. From a preset the page becomes FPresetWidth x FPresetHeight (the
  // layout may stretch); otherwise percent of the layout's size. Factors are held as
  // 32-bit floats, so 101 % of 500 is 504. Areas, frames and text areas are placed from
  // their layout rectangles, so resizing never piles up errors. A size beyond the
  // bitmap limits changes nothing and returns false with a sentence in *error; a page
  // picture with no memory for it changes nothing either and throws std::bad_alloc. A
  // frame with no memory left for it leaves its area without a frame, which *error
  // then says (the page is resized all the same).
  bool ResizePage(bool fromPreset, int32_t percent, QString* error = nullptr);
  // The size a preset gives the page; the next ResizePage from a preset makes it.
  void SetPresetSize(int32_t width, int32_t height);
  int32_t FPresetWidth = 2000;
  int32_t FPresetHeight = 1600;
  int32_t FLayoutWidth = 0;
  int32_t FLayoutHeight = 0;

  // ---- photos
  // Into the selected photo area; false with a message when none is selected or the
  // photo cannot be loaded. A damaged photo is placed, with its warning in *message.
  [[nodiscard]] bool InsertPhotoToSelected(const QString& file, QString* message);
  // Into area index (nothing beyond the last area); deselects first.
  [[nodiscard]] bool InsertPhotoToArea(int index, const QString& file, QString* message);
  int FirstUnfilledPhotoArea() const;  // -1 when every area shows a photo (or none exist)
  bool HasPhoto() const;
  // progress(max, value) before each step. Files that no longer exist are skipped; load
  // failures are collected in *messages (one line each).
  using TProgress = std::function<void(int max, int value)>;
  // Photo i goes into area i; photos beyond the last area change nothing.
  void InsertInOrder(const QStringList& files, const TProgress& progress, QStringList* messages);
  // Every area gets a photo picked at random (repeats allowed); no photos: nothing.
  void InsertAtRandom(const QStringList& files, const TProgress& progress, QStringList* messages);

  // ---- frames
  // Renders the frame file at the selected area's size into its frame layer and
  // remembers it; false with a message when no photo area is selected or the file is
  // not a readable frame, or no memory is left to draw it (the frame layer is then left
  // as it was).
  [[nodiscard]] bool ApplyFrameToSelectedArea(const QString& frameFile, QString* message);
  // Empties the selected area's frame picture (the area keeps its frame file).
  bool DeleteSelectedFrame(QString* message);

  // ---- text boxes: a free 250 x 70 box centred in the page, selected. nullptr when
  // the page is empty.
  CQelTextLayer* AddTextLayer();

  // ---- selection and mouse (x, y in view pixels)
  TPositionedLayer* SelectedLayer() const { return FSelectedLayer; }
  void SelectLayer(TPositionedLayer* layer);
  CQelImageLayer* SelectedPhotoArea() const;
  CQelTextLayer* SelectedTextArea() const;
  bool IsSelectedAreaEmpty() const;
  // True when (x, y) is within 5 px of one of the eight grips of layer's box.
  bool HitTestLayerEdge(const TPositionedLayer* layer, int x, int y) const;
  // The view's press rules: outside the page deselects; a grip of the selection keeps
  // it; else text areas (topmost first), photo areas by their area, photo areas by
  // where their photo lies. The hit is selected and its frame takes the press. Returns
  // true when the press should open the photo picker: a left press on a photo area
  // without a photo.
  bool MousePress(bool onPage, TMouseButton button, TShiftState shift, int x, int y);
  // The selection frame's rule for photo areas: corners keep the proportions, sides and
  // moves go as dragged, an empty area stays where it is.
  void ResizingKeepAspect(const TFloatRect& oldRect, TFloatRect& newRect, TDragState dragState) const;

  // ---- commands on the selection. A memory shortage throws std::bad_alloc from the
  // mirrors, the turns and the filters, with the photo showing as it did.
  void FlipSelected(bool horizontal);
  // Turns the selected photo by step degrees clockwise (90 or 270); the turned photo is
  // fitted again to cover its area.
  void RotateSelected(int32_t step);
  // Runs filter on the selected area's photo; false when no photo area with a photo is
  // selected.
  bool ApplyFilter(void (CGraphicLib::*filter)());
  // The selected photo or text area one step up (step 1) or down (step -1) among the
  // areas of its kind; a photo area's frame moves with it. False when nothing is
  // selected or the area is already at that end.
  bool CanMoveSelected(int step) const;
  bool MoveSelected(int step);
  // The page colour shows wherever the layout picture lets the page through; saved
  // pages carry it. It stays through resizes; a new layout starts white.
  void SetPageColor(TColor32 color);
  TColor32 PageColor() const { return FPageColor; }
  // ask(question) answers Yes (true) or No. Returns true when something was deleted.
  bool DeleteSelectedLayer(const std::function<bool(const QString&)>& ask);

  // ---- output
  // The page and its visible layers (no selection frame) at page size; a shortage
  // throws std::bad_alloc.
  void RenderPage(TBitmap32& out);
  // kind "jpg" or "bmp"; returns the writer's result (false with *error on failure, a
  // memory shortage among them).
  [[nodiscard]] bool RenderPageToFile(const QString& fileName, const QString& kind, QString* error);
  [[nodiscard]] bool RenderThumbnailToFile(const QString& fileName, const QString& kind, int32_t W, int32_t H, QString* error);

  std::vector<CQelImageLayer*> FPhotoAreas;
  std::vector<TBitmapLayer*> FFrameLayers;
  std::vector<CQelTextLayer*> FTextAreas;
  TBitmapLayer* FBackgroundLayer = nullptr;
  TRubberbandLayer* FRubberBand = nullptr;

  // Called when the page's look changed (repaint) and when its size changed.
  std::function<void()> OnChange;
  std::function<void()> OnSizeChange;

 private:
  void Changed();
  // False when the frame found no memory (the area is then left without it).
  bool PlaceFrame(size_t index);
  // The page's own picture, already of W x H, cleared and shown at that size.
  void ShowPageOfSize(int32_t W, int32_t H);
  // RenderPageToFile and RenderThumbnailToFile without their answer to a shortage.
  bool WritePage(const QString& fileName, const QString& kind, QString* error);
  bool WriteThumbnail(const QString& fileName, const QString& kind, int32_t W, int32_t H, QString* error);
  void PaintLayersAt(TBitmap32& out, double scale);
  // Places a free text box's location from its place in layout units.
  TFloatRect ToPage(const TFloatRect& layoutPlace) const;

  // Every layer of the page lives in FLayers (the lists above only point into it); what
  // the destructor's ClearPage leaves, the selection frame, goes with the stack.
  TLayerCollection FLayers;
  TBitmap32 FPage;
  TPositionedLayer* FSelectedLayer = nullptr;
  // Page pixels per layout pixel, as the last resize set them (1 after a load).
  float FScaleX = 1;
  float FScaleY = 1;
  TColor32 FPageColor = clWhite32;
};

}  // namespace zant::story
