// What each batch job does to one picture, as routines the worker thread and the tests
// call: the new size of a resize, the turn of a rotation, the signature's text, font size
// and place, the logo and background drawing, the filters, and the renaming rule.
// No files are written here and nothing is shown.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>

#include "Bitmap32.h"
#include "Types.h"

namespace zant::batch {

// How finely resize and rotate resample; the numbers are the quality radios' and the
// settings file's SAVEQUALITY.
enum class TQuality : int { High = 0, Middle = 1 };

// ---- resize
// The resize page's modes; the numbers are the settings file's RESIZE SELECTWORK.
enum class TResizeMode : int { Percent = 0, Pixels = 1, OneSide = 2 };
// The side the one-side mode sets; the numbers are the side choice's items.
enum class TResizeSide : int { Long = 0, Short = 1 };

struct TResizeOptions {
  TResizeMode Mode = TResizeMode::Percent;
  double Percent = 100;  // percent mode
  int32_t Width = 0;     // pixel-size mode
  int32_t Height = 0;
  TResizeSide SideChoice = TResizeSide::Long;
  int32_t SideLength = 1000;
  TQuality Quality = TQuality::Middle;  // high: bicubic, middle: nearest
  // Pixel-size mode with "크기에 비례": every photo keeps its own proportions and is fitted
  // into Width x Height (the side that reaches its limit first takes it exactly).
  bool KeepProportions = false;
};

struct TSizeF {
  double W = 0;
  double H = 0;
};

// The new size of a w x h picture before truncation: percent of both sides, the given
// pixel size (fitted into it when proportions are kept), or one side set to SideLength and the other in proportion, plus 1 when
// the rounded proportional side is odd (the unrounded value grows, so 533.3 gives 534
// and 533.6 gives 533 after truncation). An unknown mode keeps the size.
TSizeF ResizeTarget(const TResizeOptions& o, int32_t w, int32_t h);
// The whole-pixel size: each side truncated and never below 1, so 1 % of a 50-pixel
// side or the short side of a 3000 x 2 picture still gives a picture.
void ResizePixels(const TSizeF& s, int32_t& width, int32_t& height);

enum class TResizeFilter { None, Nearest, FastLinear, Bicubic };
// More than 20,000,000 target pixels always take the fast linear filter; otherwise
// high quality is bicubic, middle nearest, and any other value writes without resampling.
TResizeFilter ChooseResizeFilter(const TSizeF& s, TQuality quality);

// ---- rotate
// The operations, numbered as the rotate radios and the settings file's ROTATEOPTION.
enum class TRotateOp : int { FlipVertical = 0, Mirror = 1, Left90 = 2, Right90 = 3, Turn180 = 4 };
// Plain rotation, or by an axis: only upright pictures turn (long axis) or only wide ones
// (short axis); the axis numbers are the axis choice's items and ROTATECOMBOSPECOPTION.
enum class TRotateAxis : int { Plain = -1, Long = 0, Short = 1 };
// The angle in degrees counter-clockwise that the picture turns by, 0 for none; flips
// (plain FlipVertical and Mirror) report 0 too. By an axis only Left90 and Right90 turn.
int RotateAngle(TRotateOp Op, TRotateAxis Axis, int32_t w, int32_t h);
// Turns or flips the picture in place as above.
void ApplyRotation(TBitmap32& photo, TRotateOp Op, TRotateAxis Axis);

// ---- signature
// The camera data a signature may print, as the EXIF reader found it.
struct TSignatureExif {
  bool HasExif = false;
  QString Make;              // 271
  QString Model;             // 272
  bool HasShutter = false;   // 37377, APEX
  double ShutterApex = 0;
  bool HasAperture = false;  // 37378, APEX
  double ApertureApex = 0;
  int32_t Iso = 0;           // 34855, first value
  QString DateTime;          // 306
  QString DateTimeOriginal;  // 36867
};

struct TSignatureFields {
  bool Make = false, Model = false, Shutter = false, Aperture = false, Iso = false, DateTime = false;
};

// "1/125" for a 1/125 s exposure, "2s" for two seconds; "" for values beyond reason.
QString ShutterText(double apex);
// "f/2.8", "f/8": the f-number with one decimal, ".0" dropped.
QString ApertureText(double apex);
// "[ " + Caption + the chosen fields present, separated by ", " + " ]"; "" when neither
// a caption nor any field gives text.
QString ExifText(const TSignatureExif& exif, const QString& Caption, const TSignatureFields& f);
// The capture date exactly as the camera stored it; without one, the file's last-write
// time (local, seconds rounded down to even) as "yyyy-mm-dd hh:nn:ss".
QString FileDateText(const TSignatureExif& exif, const QDateTime& lastWrite);

// Sets photo.Font.Size for Text: from 8 up, the smallest size at which the text is wider
// than the band's lower edge A (and not exactly as wide as its upper edge B); the band
// comes from the width at size 8. The size never passes 150. Nothing for an empty text
// or an empty photo.
void FitSignatureFont(TBitmap32& photo, const QString& Text);
// Top-left corner of a w x h signature on a W x H photo at place 0..8 (rows top,
// middle, bottom; columns left, centre, right) with a margin of W div 40; (0, 0) for
// any other place.
TPoint PlaceSignature(int Place, int32_t W, int32_t H, int32_t w, int32_t h);

struct TSignatureStyle {
  QString FontName;
  TColor FontColor = 0;
  TColor ShadowColor = 0;
  bool Shadow = true;
  uint8_t Alpha = 255;
  int Place = 8;
};
// Draws Text onto photo: font fitted, then made smaller where needed so that the whole
// signature lies on the photo at its place; shadow one pixel down-right, blended with Alpha.
void DrawSignature(TBitmap32& photo, const QString& Text, const TSignatureStyle& style);

// ---- logos and backgrounds
// The logo picture for a logo slot: ".png"/".tga" with alpha, other files opaque; Bitmap
// is empty when Use is off or the file is missing or unreadable. Bitmap blends with Alpha.
// False when a logo in use loaded nothing; a memory shortage throws std::bad_alloc.
[[nodiscard]] bool LoadLogoBitmap(bool Use, const QString& FileName, TBitmap32& Bitmap, int Alpha);
// Draws Logo stretched into R (nothing for an empty R or logo).
void DrawLogo(TBitmap32& photo, const TBitmap32& logo, const TRect& R);
// Where a logo placed at R on a SampleW x SampleH sample goes on a W x H photo: scaled by
// the photo's sides against the sample's (long against long, short against short, the
// smaller ratio), and less where it would not fit whole; its left and top then stand at
// the same fraction of the room beside it as on the sample, so a logo in a corner stays
// in that corner with a margin in proportion and a centred logo stays centred. Rounded to
// whole pixels; an empty rectangle when it comes out under one pixel (or R, the sample or
// the photo is empty). The same size gives R back, moved whole inside the photo.
TRect PlaceLogo(const TRect& R, int32_t SampleW, int32_t SampleH, int32_t W, int32_t H);
// A logo of LogoW x LogoH without a place of its own: centred at its own size on the
// W x H sample.
TRect CentredLogo(int32_t LogoW, int32_t LogoH, int32_t W, int32_t H);
// A border or texture picture (".png", ".tga", ".qimg", ".qtxt") into Background, set to
// blend with master alpha 255; false, Background empty, when it loads nothing. A memory
// shortage throws std::bad_alloc.
[[nodiscard]] bool LoadBackgroundImage(const QString& FileName, TBitmap32& Background);
// Draws background stretched over the whole photo, blended by its own alpha (its draw
// mode becomes blending with master alpha 255).
void DrawBackground(TBitmap32& photo, TBitmap32& background);

// ---- filters, numbered as the filter radios and the settings file's FILTER SELECTWORK:
// AutoLevels ("자동 대비조정"), AutoContrast ("자동 레벨조정"), GrayTone, SepiaTone; any
// other value changes nothing.
enum class TBatchFilter : int { AutoLevels = 0, AutoContrast = 1, Gray = 2, Sepia = 3 };
void ApplyBatchFilter(TBitmap32& photo, TBatchFilter Filter);

// ---- rename
// The rename page's modes; the numbers are the settings file's RENAME SELECTWORK.
enum class TRenameMode : int { AddText = 0, Replace = 1 };
// AddText: Front + base + Back + extension; Replace: every Find in the base replaced by
// Replace (an empty Replace deletes), the source name when Find is empty. Texts are
// used as typed.
QString RenameDestName(const QString& SrcName, TRenameMode Mode, const QString& Front, const QString& Back,
                       const QString& Find, const QString& Replace);
// A rename text must not lead out of the photo's folder.
bool RenameTextAllowed(const QString& text);

}  // namespace zant::batch
