// The 32-bit bitmap every picture routine of the suite works on: ARGB pixels (not
// premultiplied), draw modes and master alpha for drawing one bitmap onto another,
// resampled stretching, turns and flips, and a QImage view so QPainter can draw on it.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "Fonts.h"
#include "LargeMemory.h"
#include "Types.h"

namespace zant {

// How Draw* puts this bitmap's pixels onto a target.
enum class TDrawMode : uint8_t {
  dmOpaque,       // copy, alpha included
  dmBlend,        // mix by source alpha times master alpha (see CombineMode)
  dmTransparent,  // copy every pixel whose colour (RGB) differs from OuterColor
};

// How a blended pixel meets the target pixel.
enum class TCombineMode : uint8_t {
  cmBlend,  // every channel, alpha too, moves toward the source by the effective alpha
  cmMerge,  // "over" for a target that is itself translucent: alphas combine
};

enum class TResamplerKind : uint8_t { Nearest, Linear, Bicubic };

// Pixel limits every reader and SetSize obey: a side above 30,000 px or more than
// 200 megapixels is refused.
constexpr int32_t kMaxBitmapSide = 30000;
constexpr int64_t kMaxBitmapPixels = 200'000'000;
bool BitmapSizeAllowed(int64_t width, int64_t height);
// A count as Korean reads a large number: by 만, 억 and 조, each group of four digits
// written out ("2억" for 200,000,000, "1만 2345" for 12,345), so a size limit reads as it
// is said. Negative counts keep their sign.
QString KoreanCountText(int64_t count);
// Why a picture of width x height is not opened, with the limits above, as one phrase
// without the last full stop (lists put it after a file's name): "사진이 너무 큽니다
// (40000 x 100 픽셀). 한 변이 30000 픽셀, 전체가 2억 픽셀까지인 사진만 열 수 있습니다".
QString PictureTooLargeText(int64_t width, int64_t height);

// Mixes F over B with the effective alpha a (0..255) per channel, alpha included:
// c = (f * a + b * (255 - a) + 127) / 255. a = 255 gives F, a = 0 gives B.
TColor32 BlendColor32(TColor32 f, TColor32 b, uint32_t a);
// "Over" for translucent targets with the effective source alpha a.
TColor32 MergeColor32(TColor32 f, TColor32 b, uint32_t a);
// The effective alpha of a source pixel drawn with master alpha m: (fa * m + 127) / 255.
inline uint32_t EffectiveAlpha(uint32_t fa, uint32_t m) { return (fa * m + 127) / 255; }

class TBitmap32;

// Resizes source into target (target gets width x height, source's drawing settings are
// not copied; target is opaque-copied, alpha included). Nearest picks pixels. Linear and
// Bicubic enlarge exactly as DrawTo stretches; along an axis that shrinks, their kernel
// widens by the reduction factor (each target pixel averages every source pixel it
// covers), so a photo reduced to a thumbnail shows no moire or jagged edges. A size of 0
// or less empties target; target must not be source.
void ResampleBitmap(const TBitmap32& source, TBitmap32& target, int32_t width, int32_t height,
                    TResamplerKind kind);

class TBitmap32 {
 public:
  TBitmap32() = default;
  TBitmap32(int32_t width, int32_t height);
  TBitmap32(const TBitmap32& other);             // deep copy of pixels and settings
  TBitmap32& operator=(const TBitmap32& other);  // same; the change callback is kept
  TBitmap32(TBitmap32&& other) noexcept;
  TBitmap32& operator=(TBitmap32&& other) noexcept;
  ~TBitmap32() = default;

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  bool Empty() const { return FWidth <= 0 || FHeight <= 0; }
  // Width times height; 0 for an empty bitmap.
  size_t PixelCount() const { return Empty() ? 0 : size_t(FWidth) * size_t(FHeight); }
  TRect BoundsRect() const { return TRect{0, 0, FWidth, FHeight}; }

  // Resizes; the pixels become transparent black (0). Sizes outside the limits throw
  // EBitmapSize; a width or height of 0 (or below) empties the bitmap. Returns true
  // when the size changed.
  bool SetSize(int32_t width, int32_t height);
  // Resizes for a writer that sets every pixel next: the pixel values are left
  // unspecified, and the memory already held is reused when it is large enough. Same
  // limits and result as SetSize.
  bool SetSizeUninitialized(int32_t width, int32_t height);
  void Delete() { SetSize(0, 0); }
  // Copies pixels, size and drawing settings (not the change callback).
  void Assign(const TBitmap32& source);

  TColor32* Bits() { return FBits.data(); }
  const TColor32* Bits() const { return FBits.data(); }
  TColor32* ScanLine(int32_t y) { return FBits.data() + size_t(y) * size_t(FWidth); }
  const TColor32* ScanLine(int32_t y) const { return FBits.data() + size_t(y) * size_t(FWidth); }
  // Unchecked access (callers keep inside the bitmap).
  TColor32 Pixel(int32_t x, int32_t y) const { return FBits[size_t(y) * size_t(FWidth) + size_t(x)]; }
  void SetPixel(int32_t x, int32_t y, TColor32 c) { FBits[size_t(y) * size_t(FWidth) + size_t(x)] = c; }
  // Checked access: outside reads give 0 and outside writes are ignored.
  TColor32 PixelS(int32_t x, int32_t y) const;
  void SetPixelS(int32_t x, int32_t y, TColor32 c);

  // ---- drawing settings used when this bitmap is drawn onto another
  TDrawMode DrawMode = TDrawMode::dmOpaque;
  TCombineMode CombineMode = TCombineMode::cmBlend;
  uint8_t MasterAlpha = 255;
  TColor32 OuterColor = 0;  // the key colour of dmTransparent
  TResamplerKind Resampler = TResamplerKind::Nearest;
  TFont Font;               // used by the text routines below

  // ---- filling (clipped to the bitmap; right and bottom exclusive)
  void Clear(TColor32 color = clBlack32);
  void FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor32 color);         // set
  void FillRectTS(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor32 color);       // blend by color's alpha
  void FrameRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor32 color);        // 1-px outline, set
  void HorzLine(int32_t x1, int32_t y, int32_t x2, TColor32 color);                       // x1..x2 inclusive
  void VertLine(int32_t x, int32_t y1, int32_t y2, TColor32 color);                       // y1..y2 inclusive
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor32 color, bool drawLastPixel = false);
  // Every pixel's alpha byte set to a; colours kept.
  void ResetAlpha(uint8_t alpha = 255);

  // ---- drawing this bitmap (the source) onto a target with this bitmap's DrawMode,
  // CombineMode, MasterAlpha, OuterColor and Resampler. Everything is clipped to both
  // bitmaps; nothing outside either is read or written.
  void DrawTo(TBitmap32& target, int32_t x, int32_t y) const;
  void DrawTo(TBitmap32& target, int32_t x, int32_t y, const TRect& sourceRect) const;
  // Stretched from sourceRect into destRect (empty or inverted rectangles draw nothing).
  void DrawTo(TBitmap32& target, const TRect& destRect) const;
  void DrawTo(TBitmap32& target, const TRect& destRect, const TRect& sourceRect) const;
  // Stretched into a float destination (layers at fractional positions), clipped to clip.
  void DrawTo(TBitmap32& target, const TFloatRect& destRect, const TRect& clip) const;
  // The same seen from the target: Draw(x, y, src) == src.DrawTo(*this, x, y).
  void Draw(int32_t x, int32_t y, const TBitmap32& source) { source.DrawTo(*this, x, y); }
  void Draw(int32_t x, int32_t y, const TRect& sourceRect, const TBitmap32& source) {
    source.DrawTo(*this, x, y, sourceRect);
  }
  void Draw(const TRect& destRect, const TRect& sourceRect, const TBitmap32& source) {
    source.DrawTo(*this, destRect, sourceRect);
  }
  // Fills destRect (clipped) with copies of source laid from destRect's top-left corner.
  void Tile(const TRect& destRect, const TBitmap32& source);

  // ---- turns and flips. With a target the result goes there and this bitmap is kept.
  void RotateClockwise90(TBitmap32* target = nullptr);
  void Rotate180(TBitmap32* target = nullptr);
  void RotateCounterClockwise90(TBitmap32* target = nullptr);
  void FlipHorz(TBitmap32* target = nullptr);  // mirror left-right
  void FlipVert(TBitmap32* target = nullptr);  // mirror top-bottom

  // ---- text with Font. TextOut draws like GDI: crisp glyphs in Font.Color and the
  // touched pixels get alpha 0. RenderText draws anti-aliased glyphs blended in color
  // (alpha = coverage times color's alpha) with CombineMode.
  void TextOut(int32_t x, int32_t y, const QString& text);
  void RenderText(int32_t x, int32_t y, const QString& text, TColor32 color);
  int32_t TextWidth(const QString& text) const;
  int32_t TextHeight(const QString& text) const;

  // ---- QPainter access: a QImage (Format_ARGB32) sharing this bitmap's memory. It is
  // valid until the bitmap is resized; an empty bitmap gives a null image.
  QImage View();
  // Copy from / to an independent QImage (any format; converted to ARGB32). A copy Qt
  // finds no memory for is std::bad_alloc, this bitmap left as it was.
  void AssignFromQImage(const QImage& image);
  QImage ToQImage() const;
  // An opaque copy in Format_RGB888, the alpha dropped as a conversion of ToQImage's copy
  // drops it, made without that copy (a photo's worth of memory less on the way).
  QImage ToRgbQImage() const;

  // Exchanges size and pixel memory with other; each keeps its drawing settings, change
  // callback and held updates. Lets a decoder hand over a picture without a copy.
  void SwapPixels(TBitmap32& other) noexcept {
    std::swap(FWidth, other.FWidth);
    std::swap(FHeight, other.FHeight);
    FBits.swap(other.FBits);
  }

  // ---- change notification: Changed() calls the callback unless updates are held.
  void SetOnChange(std::function<void()> callback) { FOnChange = std::move(callback); }
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate() { if (FUpdateCount > 0) --FUpdateCount; }
  void Changed() { if (FUpdateCount == 0 && FOnChange) FOnChange(); }

 private:
  void CopySettingsFrom(const TBitmap32& other);

  int32_t FWidth = 0;
  int32_t FHeight = 0;
  std::vector<TColor32, TLargeAllocator<TColor32>> FBits;
  std::function<void()> FOnChange;
  int FUpdateCount = 0;
};

}  // namespace zant
