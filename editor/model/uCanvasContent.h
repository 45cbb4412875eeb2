// What the editor's commands put on the canvas and do to the selected layer: icons,
// text boxes, balloons, calendars and the EXIF text with their first places; turning by
// 5 and 90 degrees (the canvas turning with a photo unless the background is locked),
// flips, transparency and the return to the original picture. Each routine works on the
// document alone; the editor window asks the questions and shows the messages.
#pragma once

#include <QString>

#include "Bitmap32.h"
#include "Types.h"
#include "uCalendarInfo.h"
#include "uGradient.h"

namespace zant {

class TCanvasDocument;
class TIconLayer;
class TTextLayer;
class TBalloonLayer;
class TCalendarLayer;
class TImageLayer;
enum class TOutlineStyle : uint8_t;

// ---- first places of new layers on a canvas of width x height
TRect NewIconRect(int width, int height);     // (w div 8) x (h div 8), centred
TRect NewTextBoxRect(int width, int height);  // (w div 9) x (h div 11), centred; balloons too
// The calendar at its own size, centred; it may reach past the canvas.
TRect NewCalendarRect(int width, int height, int calendarWidth, int calendarHeight);
TRect NewExifTextRect(int width, int height);  // (w div 3) x (h div 17), bottom-right corner

// A content picture (icon) as a new icon layer on top of the icons, then restacked.
// Nothing (false) when the file does not exist, without a canvas, or when the file gives
// no picture; *error then says why (empty for a missing file, which is ignored).
[[nodiscard]] TIconLayer* AddIconLayer(TCanvasDocument& doc, const QString& fileName, QString* error = nullptr);
// A new text box or balloon in the middle of the canvas, selected. nullptr without a canvas.
TTextLayer* AddTextLayer(TCanvasDocument& doc);
TBalloonLayer* AddBalloonLayer(TCanvasDocument& doc);
// The calendar picture as a new calendar layer centred at its own size. The picture is
// also written to a new file in the private temp folder (the layer's FCalendarFile, from
// which a switch of photos rebuilds it). nullptr with *error when there is no canvas, the
// picture is empty or the file cannot be written; nothing is left behind then.
[[nodiscard]] TCalendarLayer* AddCalendarLayer(TCanvasDocument& doc, const TBitmap32& calendar, const TCalendarDefaultInfo& info,
                                               QString* error = nullptr);
// Takes a new calendar picture into layer: its top-left corner stays, its size becomes
// the picture's, and the picture replaces the layer's file. False (layer unchanged) when
// the picture is empty or cannot be written.
[[nodiscard]] bool ReplaceCalendarPicture(TCalendarLayer& layer, const TBitmap32& calendar, const TCalendarDefaultInfo& info,
                                          QString* error = nullptr);

// The photo's camera summary for the EXIF text; empty when the photo has no usable
// camera data (none, a damaged block, or only a shutter value).
QString ExifTextOf(const QString& photoFile);
// A text box with the EXIF text in the canvas's bottom-right corner, selected.
TTextLayer* AddExifTextLayer(TCanvasDocument& doc, const QString& text);

// ---- the selected photo or icon; false when neither is selected
bool SetSelectedAlpha(TCanvasDocument& doc, int alpha);
// Adds delta degrees (counter-clockwise) to the angle; the layer keeps its rectangle.
bool TurnSelectedBy(TCanvasDocument& doc, int delta);

// The background a canvas is refilled with when it turns.
struct TCanvasBackground {
  TColor32 Colour = clBlack32;  // the photo's canvas colour as a pixel value
  bool UseGradient = false;
  TGradientStyle Style = TGradientStyle::Circle;
  TColor EndColor = 0;
  TColor StartColor = 0;
};
// A quarter turn, clockwise or not. A photo turns in its box; unless backLocked the
// canvas turns with it: it swaps width and height and is refilled with background
// (or left as turned when background is null), the painter's strokes turn with it, a
// frame is rendered again for the new size, and the photo's box swaps its width and
// height so that the photo fills the turned canvas as before. An icon's box swaps width
// and height around its top-left corner. A frame that cannot be rendered again keeps its
// old picture stretched over the turned canvas, and *problem (when given) says why.
bool TurnSelectedQuarter(TCanvasDocument& doc, bool clockwise, bool backLocked, const TCanvasBackground* background,
                         QString* problem = nullptr);
// Mirrors the selected photo or icon left-right (horizontal) or top-bottom.
bool FlipSelected(TCanvasDocument& doc, bool horizontal);

// Takes the selected photo or icon back to its unedited picture. A photo reads its
// original file first: when it is gone or unreadable the photo stays as it was, false
// with *error. The photo then sits at its own size in the canvas's top-left corner; an
// icon keeps its top-left corner and takes its picture's size. A photo whose original
// finds no memory for its shown copy stays as it was too: false with *error empty, the
// layer having told the user.
[[nodiscard]] bool ReturnSelectedToOriginal(TCanvasDocument& doc, QString* error = nullptr);

// ---- a photo given a new picture or shape by the editor's windows
// Cuts photo to the outline style with param; maskFile is taken for the MaskFile style
// only; any other leaves the mask named before, which the outline window offers again.
void SetOutline(TImageLayer& photo, TOutlineStyle style, uint8_t param, const QString& maskFile);
// Photo takes picture and the canvas becomes the picture's size (see-through, as a new
// canvas is): the photo fills it, its band with it. A crop to a photo size or a photo
// sheet made of the photo is the whole canvas so. False, nothing changed, when the
// photo could not show picture (a memory shortage, reported by the layer).
bool FitCanvasToPhoto(TCanvasDocument& doc, TImageLayer& photo, TBitmap32 picture);
// Photo takes part, the piece of its picture at crop (in the picture's pixels), and the
// piece stays where it was on the canvas: its place comes from the photo's own place and
// scale, so a moved or enlarged photo does not jump. Its band goes with it. False,
// nothing changed, when the photo could not show part (reported by the layer).
bool CropPhotoInPlace(TCanvasDocument& doc, TImageLayer& photo, TBitmap32 part, const TRect& crop);
// The lasso's cut-out (file, which the layer keeps naming) becomes photo's picture,
// drawn blended so its cut edges are see-through, centred on the canvas at its own
// size, its band with it. The cut-out file before, one of this program's own, goes.
// False, nothing changed and no file removed, when the photo could not show the cut-out
// (reported by the layer).
bool PutCutout(TCanvasDocument& doc, TImageLayer& photo, TBitmap32 cutout, const QString& file);

}  // namespace zant
