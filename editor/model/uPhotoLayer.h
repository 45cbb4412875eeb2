// The layers a user places on the editor's canvas: photos, decoration icons, text boxes,
// speech balloons and calendars. Each layer keeps its unedited picture and settings,
// rebuilds its shown bitmap from them after every edit, and paints itself into the view.
// The editor creates, stacks and deletes them; the basket stores them as records.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

#include "Bitmap32.h"
#include "Layers.h"
#include "LoadFailure.h"
#include "Types.h"
#include "uCalendarInfo.h"
#include "uTextStyles.h"
#include "uWorkingCopies.h"

namespace zant {

// The font description a text box draws with; height and width are fitted to the box
// at every paint.
struct TLogFont {
  int32_t Height = 16;     // character cell height in pixels
  int32_t Width = 0;       // average character width in pixels; 0 lets the face choose
  int32_t Escapement = 0;  // tenths of a degree, counter-clockwise
  int32_t Weight = 400;
  bool Italic = false;
  QString FaceName = QStringLiteral("굴림");
};

// The few drawing calls of a device canvas that text and balloon layers use: shapes are
// filled with BrushColor and outlined one pixel wide in PenColor; lines leave out their
// last pixel.
class TLayerCanvas {
 public:
  explicit TLayerCanvas(TBitmap32& bitmap) : FBitmap(bitmap) {}
  TColor BrushColor = clWhite;
  TColor PenColor = clBlack;
  void Rectangle(const TRect& r);
  void Ellipse(const TRect& r);
  void RoundRect(const TRect& r, int cornerWidth, int cornerHeight);
  void Polygon(const TPoint* points, int count);
  void MoveTo(int32_t x, int32_t y) { FPenPos = Point(x, y); }
  void LineTo(int32_t x, int32_t y);
  TBitmap32& Bitmap() { return FBitmap; }

 private:
  TBitmap32& FBitmap;
  TPoint FPenPos;
};

// Where layers tell that they could not rebuild or paint their picture: memory ran out,
// or a picture beyond the size limits. The layer stays as it was; the editor installs a
// report that tells the user (in Korean). Without one, nothing is told. Installed on the
// thread that talks to the user; a failure on a worker is told there.
using TLayerFailureReport = std::function<void(const QString& message)>;
void SetLayerFailureReport(TLayerFailureReport report);

// While one lives, the failures of the layers rebuilt on this thread name what was being
// done in its words rather than an edit: opening a photo builds its layers too, and a
// user who only opened one has nothing to hear about edits. failed is the whole sentence
// ("사진을 열지 못했습니다."); a memory shortage puts its cause before it. The innermost
// one counts.
class TLayerRebuildPurpose {
 public:
  explicit TLayerRebuildPurpose(QString failed);
  ~TLayerRebuildPurpose();
  TLayerRebuildPurpose(const TLayerRebuildPurpose&) = delete;
  TLayerRebuildPurpose& operator=(const TLayerRebuildPurpose&) = delete;
  // The sentence of the innermost purpose on this thread; empty without one.
  static QString Failed();

 private:
  QString FFailed;
  const TLayerRebuildPurpose* FOuter;
};

// A photo on the canvas with its outline mask, flips, rotation and transparency.
// The shape a photo is cut to, numbered as its record and the outline window keep it.
enum class TOutlineStyle : uint8_t {
  None = 0,
  RoundRect = 1,   // corners rounded by the outline's parameter
  Ellipse = 2,
  FadedEdges = 3,  // edges faded; the parameter says which
  MaskFile = 4,    // the shape of a mask picture (FMaskFile)
};

class TImageLayer : public TBitmapLayer {
 public:
  explicit TImageLayer(TLayerCollection* owner);

  TBitmap32 FOriginal;         // the unedited picture; effects change it, then ApplyEdits
  int32_t FIndex = 0;          // position in the editor's photo list (kept by the editor)
  QString FOriginalFile;       // the photo file the layer came from
  QString FImageFile;          // where the picture was last loaded from or saved to
  QString FCutoutFile;         // lasso cut-out that replaces the picture while it exists
  TOutlineStyle FOutlineStyle = TOutlineStyle::None;
  uint8_t FOutlineParam = 0;   // corner size (RoundRect) or fade kind (FadedEdges)
  int32_t FAlpha = 255;
  bool FFlipHorz = false;
  bool FFlipVert = false;
  int32_t FAngle = 0;          // degrees, counter-clockwise
  QString FMaskFile;           // mask picture of the MaskFile outline
  // The mask picture the last rebuild could not read, and why (UnreadReason); empty when
  // there was none. The layer then drops its MaskFile outline, so it never claims a
  // shape it does not show; whoever rebuilt it tells the user.
  QString FUnreadMaskFile;
  QString FUnreadMaskReason;
  // The picture holds only what could be read of a damaged photo file (the rest grey).
  // Set by the read of a photo's file; a working copy, a cut-out or an edit made from
  // that picture keeps it, so what is written from the layer can be told apart.
  bool FDamaged = false;

  // The cut-out when it loads, else FileName (FImageFile then names it): the picture
  // handed over for it when memory still holds it, else the file. A picture that
  // cannot be read leaves FOriginal empty; a ".jpg" that is no JPEG throws EZantError; a
  // damaged one loads what decodes and sets *Damaged (when given) and FDamaged. Bitmap is not
  // touched: the caller follows with ApplyEdits. LeaveHeld copies a held picture
  // instead of taking it, for a layer read beside the editor's own. A cut-out that is
  // named but missing or unreadable leaves FileName's picture in its place, keeps its
  // name and sets *CutoutUnread (when given), so the caller can tell the user. *Failure
  // (when given) says why a picture that did not load failed quietly. A memory shortage
  // throws std::bad_alloc, from the cut-out as from the photo.
  void LoadFromFile(const QString& FileName, bool* Damaged = nullptr, bool LeaveHeld = false,
                    bool* CutoutUnread = nullptr, TLoadFailure* Failure = nullptr);
  // Picture becomes the unedited picture (its memory taken over, not copied) and the
  // edits are applied to it (see ApplyEdits). The shown picture is built first: when
  // that fails FOriginal, Bitmap and picture stay as they were (false, reported as
  // ApplyEdits reports it).
  bool TakePicture(TBitmap32&& picture);
  // The same with a copy of picture, made in the memory the photo's unedited picture
  // holds already (no new block for a picture of the same size or smaller).
  bool TakePicture(const TBitmap32& picture);
  // Rebuilds Bitmap from FOriginal: flips, then the outline, then the rotation; master
  // alpha FAlpha. The new picture is made aside: when memory runs out (or the picture is
  // beyond the limits) Bitmap stays as it was, the failure is reported and false is
  // returned; outline, flips, angle and alpha go back to what Bitmap shows (a layer that
  // never showed a picture keeps them). A MaskFile outline whose mask cannot be read is
  // dropped (FUnreadMaskFile says which). Never throws.
  bool ApplyEdits();
  // Writes FOriginal as a JPEG working copy in the temp folder (the same file again once
  // it is one) and points FImageFile at it. False when nothing was written (empty
  // picture); a failed write throws EZantError.
  [[nodiscard]] bool SaveWorkingCopy();
  // Points FImageFile at a working copy in the temp folder unless it names one already.
  void NameWorkingCopy();
  // Hands FOriginal over to the working copies (see uWorkingCopies.h), which write it to
  // FImageFile in the background and keep it for LoadFromFile; FOriginal is empty after.
  // A picture still as decoded from a JPEG file goes with that file as its source.
  // Follows NameWorkingCopy. False, with nothing handed over, for an empty picture.
  bool HandOverWorkingCopy();
  // Deletes the working copy and the cut-out (only files this program made) and resets
  // outline, flips, angle and alpha; file names are kept.
  void ResetEdits();
  int32_t GetPictureWidth() const { return Bitmap.Empty() ? -1 : Bitmap.Width(); }
  int32_t GetPictureHeight() const { return Bitmap.Empty() ? -1 : Bitmap.Height(); }
  // Above 360 one full turn is taken off (450 -> 90, 800 -> 440).
  void SetAngle(int32_t A);
  // The effects menu's automatic corrections (uColorAdjust.h) on a copy of the unedited
  // picture, which the photo takes as TakePicture does, whose result is returned.
  bool AutoLevels();
  bool AutoContrast();
  // Hands a copy of the unedited picture to edit, which changes it in place and says
  // whether it did (a window that ended with OK, its result written into the picture);
  // the photo then takes it as TakePicture does. Returns what edit said.
  bool EditPicture(const std::function<bool(TBitmap32& picture)>& edit);
  // A paint that fails is reported once, not again until a paint has worked.
  void Paint(TBitmap32& buffer) override;

 private:
  struct TEdits {
    TOutlineStyle OutlineStyle = TOutlineStyle::None;
    uint8_t OutlineParam = 0;
    QString MaskFile;
    bool FlipHorz = false;
    bool FlipVert = false;
    int32_t Angle = 0;
    int32_t Alpha = 255;
  };
  TEdits CurrentEdits() const;
  // Builds Bitmap from source with the edits, aside; once it is built keep makes source
  // the unedited picture (nothing for FOriginal itself) and Bitmap takes the new one.
  // As ApplyEdits on a failure.
  bool ShowPicture(const TBitmap32& source, const std::function<void()>& keep);
  std::optional<TEdits> FShownEdits;  // the settings Bitmap was last built with
  bool FPaintFailed = false;
  // The JPEG file FOriginal was decoded from, with the picture's digest then: while the
  // picture keeps it, the working copy is that file's own bytes.
  TPictureSource FSource;
};

// A decoration picture (stamp, icon) with flips, rotation and transparency.
class TIconLayer : public TBitmapLayer {
 public:
  explicit TIconLayer(TLayerCollection* owner);

  TBitmap32 FOriginal;   // the unedited picture, put here by the editor
  QString FIconFile;     // the content picture file
  int32_t FIndex = -1;
  int32_t FAlpha = 255;
  bool FFlipHorz = false;
  bool FFlipVert = false;
  int32_t FAngle = 0;

  bool ApplyEdits();  // as the photo layer's, without an outline
  void ResetEdits();  // flips off, angle 0, alpha 255
  void SetAngle(int32_t A);

 private:
  struct TEdits {
    bool FlipHorz = false;
    bool FlipVert = false;
    int32_t Angle = 0;
    int32_t Alpha = 255;
  };
  std::optional<TEdits> FShownEdits;  // the settings Bitmap was last built with
};

// What text boxes and balloons share: their lines and font, fitted to the box.
class TTextBoxLayer : public TBitmapLayer {
 public:
  explicit TTextBoxLayer(TLayerCollection* owner);

  int32_t FIndex = 0;
  QStringList FLines{QStringLiteral(" Double Click ")};
  QString FFontName = QStringLiteral("궁서체");
  TColor FTextColor = clBlack;
  int32_t FEscapement = 0;  // tenths of a degree
  bool FItalic = false;
  uint8_t FAlign = 1;       // 0 left, 1 centred, 2 right
  bool FBackground = false;
  TTextShape FBackgroundShape = TTextShape::Rectangle;
  TLogFont FLogFont;        // what the last paint drew with

  // Every line followed by CR LF, the last one too.
  QString GetText() const;
  // Splits at CR, LF and CR LF; a break at the very end starts no new line.
  void SetText(const QString& S);
  int LineCount() const;      // at least 1
  // Length in CP949 bytes of the longest line (a Korean character counts 2), at least 1.
  int MaxLineLength() const;

 protected:
  // The layer's place on screen (edges rounded, normalised); false when a side is
  // below 10 pixels, which paints nothing.
  bool ScreenRect(TRect& r) const;
  // Fits FLogFont to the text box r: the width of one byte of the longest line, the
  // height of one line.
  void FitFont(const TRect& r);
  // Draws the lines with FLogFont into box, clipped to it, aligned by FAlign.
  void DrawLines(TBitmap32& buffer, const TRect& box, TColor color) const;
};

// A text box with optional shadow and background shape.
class TTextLayer : public TTextBoxLayer {
 public:
  explicit TTextLayer(TLayerCollection* owner);

  bool FShadow = false;
  TColor FShadowColor = clWhite;
  TColor FBackColor = clWhite;
  TColor FBorderColor = clBlack;

  // Draws straight into the view's buffer; Bitmap is not used. Never throws; a paint
  // that fails is reported once, not again until a paint has worked.
  void Paint(TBitmap32& buffer) override;

 private:
  bool FPaintFailed = false;
};

// A speech balloon: a round rectangle with a tail at one corner and the text inside.
// FBackground and FBackgroundShape travel with the balloon but are not painted.
class TBalloonLayer : public TTextBoxLayer {
 public:
  explicit TBalloonLayer(TLayerCollection* owner);

  TColor FBrushColor = clInfoBk;
  TColor FPenColor = clBlack;
  uint8_t FTailPos = 3;  // 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right

  void Paint(TBitmap32& buffer) override;  // as the text box's
  // The tail: a triangle outside R's top or bottom edge, Inset pixels in from the side,
  // whose base erases the balloon's outline. Other Pos values draw nothing.
  static void DrawTail(int Pos, TLayerCanvas& Canvas, int Inset, const TRect& R);

 private:
  bool FPaintFailed = false;
};

// A rendered month calendar with the settings that made it.
class TCalendarLayer : public TBitmapLayer {
 public:
  explicit TCalendarLayer(TLayerCollection* owner);

  int32_t FIndex = 0;
  QString FCalendarFile;  // the rendered calendar's bitmap file
  TCalendarDefaultInfo FInfo;

  // Shows picture as the calendar, whatever drawing settings it comes with: blended and
  // merged, so that its see-through parts leave what lies below as it is, even where
  // the canvas is see-through itself. A new calendar and one read back from its file
  // look the same.
  void SetPicture(const TBitmap32& picture);
  // The same with picture's memory taken over: nothing to allocate, so nothing to fail.
  void SetPicture(TBitmap32&& picture);
  // Loads FCalendarFile (alpha kept) with SetPicture; nothing when missing. Says why no
  // picture was loaded (None when one was), a shortage as a shortage.
  TLoadFailure LoadCalendarImage();

 private:
  void ShowAsCalendar();  // the drawing settings every calendar picture takes
};

void CopyCalendarInfo(const TCalendarLayer& Src, TCalendarDefaultInfo& Dst);

// Draws Source turned by Angle degrees (counter-clockwise) about its centre into the
// layer's bitmap, scaled down so the turned picture's box keeps Source's size. Pixels
// outside the turned picture are transparent.
void RotateLayerBitmap(TBitmapLayer& Layer, const TBitmap32& Source, float Angle);

}  // namespace zant
