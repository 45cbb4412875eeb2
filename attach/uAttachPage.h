// The attach page as a document: its photo layers in page order, the settings that lay
// them out (shape, base, standard size, margins, gap, grid, rounding, colour), the canvas
// they sit on, the selection, and the page as one picture for saving. No widgets: the
// page owns its canvas and layer stack, the main window shows them in its view, keeps
// its controls in step with the settings and calls these operations; a test builds,
// lays out and saves a page alone.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "Bitmap32.h"
#include "Layers.h"
#include "attach/uGr32Layer.h"
#include "uPageLayout.h"

namespace zant::attach {

// The message for a page beyond kMaxPageSide, telling the user what to change.
QString PageTooLargeMessage();
// What the user reads when a photo, or the page, found no memory to be drawn.
QString PhotoMemoryMessage();

class TAttachPage {
 public:
  TAttachPage();
  ~TAttachPage();
  TAttachPage(const TAttachPage&) = delete;
  TAttachPage& operator=(const TAttachPage&) = delete;

  TPageSettings Settings;
  TColor BackColor = 0;
  int32_t Round = 0;
  TFitMode FillMode = fmAsLaidOut;  // what every photo's fit mode follows

  // The page background in the page colour (empty until a layout) and the stack every
  // photo and the selection frame live in, for a view to show. A view showing them sets
  // the stack's transform.
  TBitmap32& Canvas() { return FCanvas; }
  const TBitmap32& Canvas() const { return FCanvas; }
  TLayerCollection& Layers() { return FLayers; }

  const std::vector<TImageLayer*>& PhotoLayers() const { return FPhotoLayers; }
  int Count() const { return int(FPhotoLayers.size()); }
  bool Empty() const { return FPhotoLayers.empty(); }

  // Loads the file into a new photo layer at the end of the page, with the page's
  // rounding, colour and fill mode; a press on it selects it. Nothing is added when the
  // photo cannot be read; then error says why (for the user). A damaged photo is added
  // with a warning in error.
  TImageLayer* AddPhoto(const QString& fileName, QString* error);
  // Frees the photos from index on (those added for a page that was refused).
  void RemovePhotosFrom(int index);
  // Takes the photo off the page and frees it (a selected photo is let go first).
  void DeletePhoto(TImageLayer* layer);
  // Frees every photo, drops the selection and empties the canvas.
  void ClearAll();

  // Sets the fit mode the photos follow and gives it to every photo.
  void SetFillMode(TFitMode mode);
  // Gives every photo the page's rounding and colour and renders it again. When a photo
  // cannot be rendered (no memory, or a place beyond the picture size limits) every photo
  // keeps its rounding, colour and picture; then false, with error saying the failure by
  // its kind.
  [[nodiscard]] bool ApplyRoundToAll(QString* error);
  // A new page colour: a laid-out canvas is filled with it at once and every photo's
  // corners and see-through parts are drawn again in it (as ApplyRoundToAll). On a
  // failure the page keeps its colour, canvas and photos.
  [[nodiscard]] bool SetBackColor(TColor color, QString* error);
  // A new corner rounding for every photo, drawn at once (as ApplyRoundToAll). On a
  // failure the page keeps its rounding.
  [[nodiscard]] bool SetRound(int32_t round, QString* error);

  // ---- selection. A press on a photo selects it and frames it; the frame shows the
  // selection only, dragging it never moves the photo, whose place is the layout's.
  TImageLayer* Selected() const { return FSelected; }
  // nullptr takes the frame away. A photo of another page is not selected.
  void SelectPhoto(TImageLayer* layer);

  // The layout of the photos as they are now, by the current settings.
  TPageLayout ComputeLayout() const;
  // False when the page would be wider or higher than kMaxPageSide.
  bool CheckPageSize() const;

  using TProgress = std::function<void(int index, int count)>;
  // Places every photo, sizes the canvas to the page and fills it with the background.
  // With render every photo is drawn again (progress before each); without it photos
  // only move, except those whose drawn size changed. On failure (a page too large, no
  // memory) nothing changes and error says why; false is returned.
  [[nodiscard]] bool LayoutPage(bool render, const TProgress& progress, QString* error);

  // The canvas with every photo drawn on it, as saved; empty when the page is.
  TBitmap32 RenderPage() const;
  // Saves RenderPage() as a JPEG (quality 80), replacing the file atomically. False with
  // error filled when the writer failed.
  [[nodiscard]] bool SavePage(const QString& fileName, QString* error) const;

 private:
  void PressPhoto(TCustomLayer* sender, TMouseButton button, TShiftState shift, int x, int y);

  // Every layer of the page lives in FLayers; the destructor frees the photos and the
  // frame while the stack still stands.
  TLayerCollection FLayers;
  TBitmap32 FCanvas;
  std::vector<TImageLayer*> FPhotoLayers;  // page order; owned
  TImageLayer* FSelected = nullptr;
  TRubberbandLayer* FSelectionFrame = nullptr;
};

}  // namespace zant::attach
