// The story program's picture worker: loads a photo for a photo area, saves the rendered
// page as JPEG or BMP, and runs the eight one-click filters of the page editor on a
// photo. Each user makes one, does one job with it and drops it.
#pragma once

#include <QString>
#include <cstdint>

#include "Bitmap32.h"

namespace zant::story {

class CGraphicLib {
 public:
  CGraphicLib() = default;
  virtual ~CGraphicLib() = default;

  // Loads a picture file of any readable format. False when the file is missing or cannot
  // be decoded (the picture is then empty), with a sentence for the user in *message; a
  // damaged file loads what decodes and leaves a warning for the user in *message.
  [[nodiscard]] bool LoadFromFile(const QString& fileName, QString* message = nullptr);
  // Takes a copy of bitmap; false (picture kept) when bitmap is empty.
  [[nodiscard]] bool LoadFromBitmap(const TBitmap32& bitmap);
  // kind "jpg" (quality FJpegQuality, the platform's default when 0) or "bmp"; the file
  // is replaced atomically. Returns the writer's result; any other kind writes nothing
  // and returns false.
  [[nodiscard]] bool SaveToFile(const QString& fileName, const QString& kind, QString* error = nullptr) const;
  // target becomes the picture's colours with alpha 255 (ready to blend); false, target
  // emptied, when there is no picture.
  bool CopyToBitmap32(TBitmap32& target) const;

  // The one-click filters. Each leaves an empty picture alone and keeps the size.
  void WhiteBalance1();  // the brightest 1 % of pixels made neutral
  void WhiteBalance2();  // grey world: the three channel means made equal
  void AutoEnhance();    // levels stretch, mild contrast and saturation lift
  void Blur();           // Gaussian, sigma 3 px
  void BlackTone();      // grey: saturation removed (R = G = B)
  void BlueTone();       // blue +100
  void SepiaTone();      // red +28, green +9, blue -41
  void BBoshassy();      // soft glow

  const TBitmap32& Bitmap() const { return FBitmap; }
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  int32_t FJpegQuality = 0;  // 0: the platform's default quality
  QByteArray FExif;          // the source photo's EXIF block, which a "jpg" carries on

 private:
  TBitmap32 FBitmap;
};

// ---- the image operations the filters are built from, on the editor's colour routines.
// Each works in place, keeps alpha unless it says otherwise, and leaves an empty bitmap
// alone.

// Scales red, green and blue so that the mean colour of the brightest 1 % of pixels (by
// R + G + B, at least one pixel) becomes neutral at the level of its strongest channel;
// a channel whose mean there is 0 is left as it is.
void WhiteBalanceAutoWhite(TBitmap32& bitmap);
// Scales each channel so its mean over the picture becomes the mean of the three channel
// means; a channel whose mean is 0 is left as it is.
void WhiteBalanceGrayWorld(TBitmap32& bitmap);
// The automatic enhancement with its four controls:
//   strength  percent of the levels stretch blended into the picture (60: most of it);
//   contrast  the lift on the editor's contrast scale, -100..100 (20: mild);
//   saturation  added to the 0..255 saturation of every pixel (25: mild);
//   clipPercent  share of pixels clipped at each end of each channel before the
//                stretch (2 %: a few stray dark and bright pixels do not hold it back).
// Alpha becomes 255.
void AutoImageEnhance(TBitmap32& bitmap, int strength, int contrast, int saturation, int clipPercent);
// Gaussian blur of red, green and blue with standard deviation sigma pixels (edges
// repeat the border pixels); sigma below 0.5 does nothing.
void GaussianBlur(TBitmap32& bitmap, double sigma);
// out = 255 (in / 255)^(1 / gamma) on red, green and blue: gamma above 1 brightens.
// Alpha becomes 255.
void GammaCorrect(TBitmap32& bitmap, double gamma);
// Even blend: every channel of bitmap becomes (bitmap + other + 1) / 2 (other has
// bitmap's size; a different size does nothing).
void MergeEven(TBitmap32& bitmap, const TBitmap32& other);

}  // namespace zant::story
