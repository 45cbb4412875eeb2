// The saved edit state of one basket photo: when the user switches photos the editor
// stores the canvas (size, colour, gradient, zoom, frame, painting) and one record per
// layer here, and rebuilds the canvas from it when the photo is opened again. The
// records live in memory only, so every text and file name is kept whole.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "Types.h"
#include "uCalendarInfo.h"
#include "uGradient.h"

namespace zant {

// A photo layer; the rectangle is its place on the canvas in whole pixels.
struct TImageLayerRec {
  QString OriginalFile;  // the photo file the layer came from
  QString ImageFile;     // the working copy of the layer's picture
  QString MaskFile;      // mask picture of outline style 4 (TOutlineStyle::MaskFile)
  QString CutoutFile;    // lasso cut-out
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  uint8_t OutlineStyle = 0;
  uint8_t OutlineParam = 0;
  int32_t Alpha = 0;
  bool FlipHorz = false;
  bool FlipVert = false;
  int32_t Angle = 0;
  // The picture holds only what could be read of a damaged photo file (the rest grey):
  // its working copy reads whole, so the record keeps saying so.
  bool Damaged = false;
  friend bool operator==(const TImageLayerRec&, const TImageLayerRec&) = default;
};

struct TIconLayerRec {
  QString IconFile;
  int32_t Alpha = 0;
  bool FlipHorz = false;
  bool FlipVert = false;
  int32_t Angle = 0;
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  friend bool operator==(const TIconLayerRec&, const TIconLayerRec&) = default;
};

struct TTextLayerRec {
  QString Text;          // the lines, each followed by CR LF
  QString FontName;
  TColor TextColor = 0;
  bool Shadow = false;
  TColor ShadowColor = 0;
  bool Italic = false;
  int32_t Align = 0;     // 0 left, 1 centred, 2 right
  bool Background = false;
  uint8_t BackgroundShape = 0;
  TColor BackColor = 0;
  TColor BorderColor = 0;
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  int32_t Escapement = 0;  // tenths of a degree, so a turned text comes back turned
  friend bool operator==(const TTextLayerRec&, const TTextLayerRec&) = default;
};

struct TBalloonLayerRec {
  QString Text;
  QString FontName;
  TColor TextColor = 0;
  bool Italic = false;
  int32_t Align = 0;
  bool Background = false;
  uint8_t BackgroundShape = 0;
  TColor BrushColor = 0;
  TColor PenColor = 0;
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  uint8_t TailPos = 0;
  int32_t Escapement = 0;
  friend bool operator==(const TBalloonLayerRec&, const TBalloonLayerRec&) = default;
};

// One basket photo's canvas and layers. Records are kept in the order they were added;
// Get copies a record out when the index is in range and otherwise leaves the caller's
// record as it was.
class TBasketItem {
 public:
  TBasketItem() = default;

  int ImageLayerCount() const { return int(FImageLayers.size()); }
  void AddImageLayer(int Index, const TImageLayerRec& Rec);
  bool GetImageLayer(int Index, TImageLayerRec& Rec) const;
  void ClearImageLayers() { FImageLayers.clear(); }

  int TextLayerCount() const { return int(FTextLayers.size()); }
  void AddTextLayer(int Index, const TTextLayerRec& Rec);
  bool GetTextLayer(int Index, TTextLayerRec& Rec) const;
  void ClearTextLayers() { FTextLayers.clear(); }

  int BalloonLayerCount() const { return int(FBalloonLayers.size()); }
  void AddBalloonLayer(int Index, const TBalloonLayerRec& Rec);
  bool GetBalloonLayer(int Index, TBalloonLayerRec& Rec) const;
  void ClearBalloonLayers() { FBalloonLayers.clear(); }

  int IconLayerCount() const { return int(FIconLayers.size()); }
  void AddIconLayer(int Index, const TIconLayerRec& Rec);
  bool GetIconLayer(int Index, TIconLayerRec& Rec) const;
  void ClearIconLayers() { FIconLayers.clear(); }

  int CalendarLayerCount() const { return int(FCalendarLayers.size()); }
  void AddCalendarLayer(int Index, const TCalendarDefaultInfo& Rec);
  bool GetCalendarLayer(int Index, TCalendarDefaultInfo& Rec) const;
  void ClearCalendarLayers() { FCalendarLayers.clear(); }

  // The crop preset applied last and the density its photo sheet prints at (0 for a
  // crop without a sheet); the return to the original picture forgets both.
  void SetCrop(const QString& caption, int32_t dpi) {
    FCropCaption = caption;
    FDpi = dpi;
  }
  void ClearCrop() { SetCrop(QString(), 0); }
  // The canvas's gradient background, kept by the style's number.
  void SetGradient(bool use, TGradientStyle style, TColor endColor, TColor startColor) {
    FUseGradient = use;
    FGradientStyle = int32_t(style);
    FGradientEndColor = endColor;
    FGradientStartColor = startColor;
  }

  bool FNewPhoto = true;           // until the editor first opens the photo
  QString FCropCaption;            // crop preset last applied, shown on the thumbnail
  int32_t FDpi = 0;                // density a photo sheet prints at (its pixels are tenths of mm); 0 none
  int32_t FCanvasWidth = 0;
  int32_t FCanvasHeight = 0;
  TColor FCanvasColor = 0;
  bool FUseGradient = false;
  TColor FGradientStartColor = 0;
  TColor FGradientEndColor = clWhite;
  int32_t FGradientStyle = 0;      // gradient pattern 0..22
  int32_t FEditorValue = 24;
  double FZoom = 1.0;              // the view's scale
  QString FFrameFile;              // border (".png") or frame (".ztframe"); empty for none
  QString FPaintFile;              // the painter layer's working copy

 private:
  std::vector<TImageLayerRec> FImageLayers;
  std::vector<TTextLayerRec> FTextLayers;
  std::vector<TBalloonLayerRec> FBalloonLayers;
  std::vector<TIconLayerRec> FIconLayers;
  std::vector<TCalendarDefaultInfo> FCalendarLayers;
};

}  // namespace zant
