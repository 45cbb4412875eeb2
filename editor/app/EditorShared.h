// What the editor's windows share without knowing each other: the caption of their
// message boxes, the numbers of their messages to themselves, the output dialog's pages
// they open, and the narrow
// interfaces through which the photo basket, the canvas editor and the selection view
// talk (what the basket needs of the canvas is the basket model's TBasketCanvas). The main window
// wires the forms together through these; no form includes another form's header.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class QImage;
class QWidget;

namespace zant {
enum class TEditMode : uint8_t;
enum class TSelectShape : uint8_t;
enum class TCropPresetKind : uint8_t;
class TBasketItem;
class TBitmap32;
}

namespace zant::editor {

// The editor's messages to its own windows (queued calls; see platform Messages.h).
constexpr int WM_SHOWABOUT = 1024 + 101;
constexpr int WM_EDITLAYER = 1024 + 108;
constexpr int WM_MAKEMOVIE = 1024 + 519;
constexpr int WM_LOADCONTENT = 1024 + 701;

// The pages of the output dialog, as callers name them; none before one is shown.
enum class TCommonDlgPage : uint8_t {
  pgNone = 0, pgNewCanvas = 1, pgText = 2, pgSlideAlbum = 3, pgAnimationGif = 4, pgSaveToHtml = 5,
  pgBalloon = 6, pgContentPathLink = 7, pgPaypal = 8, pgMultiPDF = 9, pgMakeMovie = 10
};
using enum TCommonDlgPage;

// The caption of every message box of the editor.
QString ProgramTitle();

// The editor's commands and window handlers meet a memory shortage as every program's do
// (MemoryShortage.h), told in a box with the editor's caption.
bool RunWithinMemory(QWidget* owner, const std::function<void()>& command, const QString& failedText = {});
// What a shortage while the output dialog opens or works on page is told as: the file
// of that page not made (a page that makes none: the work not finished).
QString OutputShortageText(TCommonDlgPage page);

// The editor's messages that several windows say.
namespace messages {
// What a command that works on a photo says when the canvas has none.
inline const QString kSelectPhoto = QStringLiteral("사진을 선택해 주세요.");
}  // namespace messages

// Places a window in the middle of the primary screen, as every modal window of the
// editor is placed before it is shown.
void CenterOnScreen(QWidget* window);

// What the canvas editor needs of the basket: the record of a photo and its thumbnail.
class TPhotoRecords {
 public:
  virtual ~TPhotoRecords() = default;
  // The record of photo Index; nullptr out of range.
  virtual TBasketItem* Item(int Index) const = 0;
  // The highlighted thumbnail, -1 when none.
  virtual int HighlightedIndex() const = 0;
  // Replaces the picture of thumbnail Index (the live preview of the canvas).
  virtual void SetThumbnail(int Index, const QImage& Picture) = 0;
};

// What the content browser needs of the canvas editor: the picked border, frame or icon
// put on the photo. Each tells the user itself when the file gives no picture.
class TContentTarget {
 public:
  virtual ~TContentTarget() = default;
  virtual void LoadBorder(const QString& fileName) = 0;
  virtual void LoadFrame(const QString& fileName) = 0;
  virtual void AddIconLayer(const QString& fileName) = 0;
};

// What the canvas editor and the main window need of the selection view that shares the
// editor panel (area selection, crop, red eye). The view implements it; without one the
// editor has no area and no crop to reset.
class TSelectionView {
 public:
  virtual ~TSelectionView() = default;
  // The view's own mode: one of the selection modes, or Layers for none.
  virtual TEditMode SelectMode() const = 0;
  // Show false empties the view's picture and frees its selection; show true makes the
  // selection anew for the view's mode, with the view at zoom scale (1 for 0 or less).
  virtual void ResetSelection(bool show, double scale) = 0;
  // A copy of the selected area; an empty bitmap when no area is chosen.
  virtual void GetAreaBitmap(TBitmap32& area) = 0;
  // Pastes area back where it came from, clipped to the selection shape.
  virtual void PutAreaBitmap(const TBitmap32& area) = 0;
  // The photo size the crop-preset mode crops to.
  virtual void SetCropPreset(TCropPresetKind preset) = 0;
  // The shape of the area the effects are limited to.
  virtual void SetSelectShape(TSelectShape shape) = 0;
  // The editor's edit mode changed to mode; for the selection modes picture is the
  // selected photo's picture and scale the canvas zoom.
  virtual void EditModeChanged(TEditMode mode, const TBitmap32* picture, double scale) {}
};

}  // namespace zant::editor
