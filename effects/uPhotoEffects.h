// The one-shot effects of the editor's effects menu (tones, inversions, tiles, glass,
// mirrors, black and white, ink dabs, median, sketch and the two puzzles), picked by the
// menu item's tag. The batch editor's filter job calls SepiaTone and GrayTone too.
// Every routine works in place and leaves an empty bitmap alone.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "Bitmap32.h"

namespace zant {

// The effects of the menu by their tags; the numbers are the menu items' tags.
enum class TPhotoEffect : int {
  Separator = -1,  // a line between groups of the menu, no effect
  Cartoon = 0,
  Invert = 1,
  Sepia = 2,
  Gray = 3,
  Blue = 4,
  TileFour = 5,
  Glass = 6,
  MirrorFourWays = 7,
  Mirror = 8,
  BlackWhite = 9,
  DitherBlackWhite = 10,
  InkDabs = 11,
  Median = 12,
  Emboss = 13,
  Sharpen = 14,
  EdgeEnhance = 15,
  Relief = 16,
  Sketch = 17,
  Puzzle = 18,
  PuzzleMove = 19,
  Brown = 20,
  GlassTiles = 21,
};

// One item of the effects menu, in menu order.
struct TPhotoEffectItem {
  TPhotoEffect Tag;
  const char* Caption;  // UTF-8
  bool Visible;
};
// The menu's items and separators in order.
const std::vector<TPhotoEffectItem>& PhotoEffectMenu();
// Runs the effect of a menu tag; rows is the puzzles' row count. Returns false for a
// tag the menu does not have (a separator or a number out of range).
bool ApplyPhotoEffect(TBitmap32& bitmap, TPhotoEffect tag, int rows = 2);

// ---- tones and colour maps (opaque results unless said)
// Each channel down to a multiple of 50.
void Cartoon(TBitmap32& bitmap);
void InvertColors(TBitmap32& bitmap);
// Brown from the intensity: (Y + 60, Y + 30, Y), limited to 255; alpha kept.
void SepiaTone(TBitmap32& bitmap);
// Grey from the intensity (61R + 174G + 21B) shr 8.
void GrayTone(TBitmap32& bitmap);
// (Y, Y, 150) with Y from rounded weights 0.289, 0.586 and 0.114.
void BlueTone(TBitmap32& bitmap);
// Mixes each pixel with the two that follow it in row-major order, each step seeing what
// the step before wrote. The last two pixels have no followers and are only made opaque.
void BrownTone(TBitmap32& bitmap);
// White where the luma is above the threshold, black elsewhere.
void BlackWhite(TBitmap32& bitmap, int threshold);
// Black and white by error diffusion.
void DitherBlackWhite(TBitmap32& bitmap);

// ---- geometry
// Four scaled copies of the picture in its four quarters; with an odd size the last
// column or row keeps its pixels.
void TileFour(TBitmap32& bitmap);
// Each pixel taken from up to two pixels away at random.
void GlassScatter(TBitmap32& bitmap);
void FlipHorizontal(TBitmap32& bitmap);
// The bottom half becomes the mirror image of the top half.
void MirrorTopHalf(TBitmap32& bitmap);
// The right half becomes the mirror image of the left half.
void MirrorLeftHalf(TBitmap32& bitmap);
void MirrorFourWays(TBitmap32& bitmap);

// ---- glass tiles
// Source column (x) and row (y) of each destination column and row.
struct TWrapEntry {
  int32_t x = 0;
  int32_t y = 0;
};
using TWrapLookupTable = std::vector<TWrapEntry>;
// Tiles of 1/50 of the picture's size that each show their neighbourhood reduced.
void GlassTiles(TBitmap32& bitmap);
// Builds the tile table for tiles of tileX x tileY pixels and maps src through it into
// dst (which is given src's size).
void BuildTileWrapTable(const TBitmap32& src, TBitmap32& dst, int32_t tileX, int32_t tileY);
// dst(x, y) := src(table[x].x, table[y].y); dst is given src's size.
void ApplyWrapLookupTable(const TBitmap32& src, TBitmap32& dst, const TWrapLookupTable& table);

// ---- textures
// 20000 small ellipses, each in the mean colour of ten random samples near it.
void InkDabs(TBitmap32& bitmap);
// Each channel becomes the middle value of the 5 x 5 neighbourhood inside the picture.
void MedianFilter(TBitmap32& bitmap);
// Moves the smallest entries of buffer[0..count) to the front: positions 0 .. Round(count
// / 2) hold them in ascending order afterwards (selection sort, first smallest wins).
void SortBytesPartially(uint8_t* buffer, int count);
// A grey relief lit from straight above.
void Sketch(TBitmap32& bitmap);

// ---- puzzles (reseed the random generator from the clock)
// The picture cut into rows x rows tiles laid out in random order; with outline each
// tile gets a frame one pixel inside it, in penColor or a random colour.
void Puzzle(TBitmap32& bitmap, int rows, bool outline, TColor penColor, bool randomPenColor);
// The tiles each shifted a few pixels at random over a white ground.
void PuzzleMove(TBitmap32& bitmap, int rows, bool outline, TColor penColor, bool randomPenColor);

}  // namespace zant
