#include "uPhotoEffects.h"

#include <algorithm>
#include <cstdlib>

#include "Arith.h"
#include "EffectsSupport.h"
#include "Random.h"
#include "uEmboss.h"
#include "uGimpCurves.h"

namespace zant {
namespace {

// Each pixel through a function of its colour.
template <typename F>
void MapPixels(TBitmap32& bitmap, F f) {
  TColor32* p = bitmap.Bits();
  const size_t n = bitmap.PixelCount();
  for (size_t i = 0; i < n; ++i) p[i] = f(p[i]);
}

// The black-and-white luma. The weights are 32-bit floats; the sum is taken in double so
// a grey level g gives g (the float weights add up to a hair above 1).
int BlackWhiteLuma(TColor32 c) {
  constexpr double kR = 0.2989f, kG = 0.5866f, kB = 0.1145f;
  return int(Trunc(kR * RedComponent(c) + kG * GreenComponent(c) + kB * BlueComponent(c)));
}

// A copy that draws itself as plain pixels whatever the picture's own drawing settings.
TBitmap32 OpaqueCopy(const TBitmap32& bitmap) {
  TBitmap32 copy(bitmap);
  copy.DrawMode = TDrawMode::dmOpaque;
  return copy;
}

// Tiles of the puzzles: w x h rectangles numbered row by row.
TRect TileRect(int index, int rows, int32_t w, int32_t h) {
  const int32_t c = index % rows, r = index / rows;
  return Rect(c * w, r * h, c * w + w, r * h + h);
}

TColor32 OutlineColor(TColor penColor, bool randomPenColor) {
  if (!randomPenColor) return Color32FromColor(penColor);
  const uint8_t r = uint8_t(Random(256));
  const uint8_t g = uint8_t(Random(256));
  const uint8_t b = uint8_t(Random(256));
  return Color32(r, g, b);
}

// Frames every grid tile one pixel inside its rectangle.
void DrawTileOutlines(TBitmap32& target, int rows, int32_t w, int32_t h, TColor penColor, bool randomPenColor) {
  for (int p = 0; p < rows * rows; ++p) {
    const TRect t = TileRect(p, rows, w, h);
    target.FrameRect(t.Left + 1, t.Top + 1, t.Right - 1, t.Bottom - 1, OutlineColor(penColor, randomPenColor));
  }
}

// Tile size of the puzzles; false when a tile would be empty (tiny pictures, too many
// rows), in which case the picture is left as it is.
bool PuzzleTiles(const TBitmap32& bitmap, int rows, int32_t& w, int32_t& h) {
  if (bitmap.Empty() || rows < 1) return false;
  w = int32_t(Round(double(bitmap.Width()) / rows));
  h = int32_t(Round(double(bitmap.Height()) / rows));
  return w > 0 && h > 0;
}

// The k-th smallest (from 0) value of a running 256-bin histogram, found by moving a
// cursor from where the last query left it; lt counts the values below the cursor.
struct TRunningRank {
  uint16_t bins[256] = {};
  int cursor = 0;
  int lt = 0;
  void Add(uint8_t v) {
    ++bins[v];
    if (v < cursor) ++lt;
  }
  void Remove(uint8_t v) {
    --bins[v];
    if (v < cursor) --lt;
  }
  uint8_t Rank(int k) {
    while (lt > k) lt -= bins[--cursor];
    while (lt + bins[cursor] <= k) lt += bins[cursor++];
    return uint8_t(cursor);
  }
};

}  // namespace

// ---------------------------------------------------------------- menu

const std::vector<TPhotoEffectItem>& PhotoEffectMenu() {
  using enum TPhotoEffect;
  static const std::vector<TPhotoEffectItem> items = {
      {Cartoon, "만화", true},          {Invert, "반전", true},            {Sepia, "세피아", true},
      {Brown, "황갈색", true},          {Gray, "그레이", true},            {Blue, "블루", true},
      {TileFour, "타일", true},         {Glass, "유리", true},             {GlassTiles, "고급유리효과", true},
      {MirrorFourWays, "네방향 거울", true}, {Mirror, "거울", true},       {BlackWhite, "블랙/화이트", true},
      {DitherBlackWhite, "흑백분배", false}, {Separator, "-", true},       {InkDabs, "잉크 효과", true},
      {Median, "메디안 효과", true},    {Emboss, "엠보스 효과", true},     {Sharpen, "선명하게", true},
      {EdgeEnhance, "가장자리 강조", true}, {Relief, "양각무늬 효과", true}, {Sketch, "스케치 효과", true},
      {Separator, "-", true},           {Puzzle, "퍼즐 효과", true},       {PuzzleMove, "퍼즐 Move 효과", true},
  };
  return items;
}

bool ApplyPhotoEffect(TBitmap32& bitmap, TPhotoEffect tag, int rows) {
  using enum TPhotoEffect;
  switch (tag) {
    case Cartoon: zant::Cartoon(bitmap); break;
    case Invert: InvertColors(bitmap); break;
    case Sepia: SepiaTone(bitmap); break;
    case Gray: GrayTone(bitmap); break;
    case Blue: BlueTone(bitmap); break;
    case TileFour: zant::TileFour(bitmap); break;
    case Glass: GlassScatter(bitmap); break;
    case MirrorFourWays: zant::MirrorFourWays(bitmap); break;
    case Mirror: MirrorLeftHalf(bitmap); break;
    case BlackWhite: zant::BlackWhite(bitmap, 127); break;
    case DitherBlackWhite: zant::DitherBlackWhite(bitmap); break;
    case InkDabs: zant::InkDabs(bitmap); break;
    case Median: MedianFilter(bitmap); break;
    case Emboss: EmbossRelief(bitmap); break;
    case Sharpen: ConvolveByKind(bitmap, 3); break;
    case EdgeEnhance: ConvolveByKind(bitmap, 4); break;
    case Relief: ConvolveByKind(bitmap, 5); break;
    case Sketch: zant::Sketch(bitmap); break;
    case Puzzle: zant::Puzzle(bitmap, rows, true, clBlack, true); break;
    case PuzzleMove: zant::PuzzleMove(bitmap, rows, false, clBlack, true); break;
    case Brown: BrownTone(bitmap); break;
    case GlassTiles: zant::GlassTiles(bitmap); break;
    default: return false;
  }
  return true;
}

// ---------------------------------------------------------------- tones

void Cartoon(TBitmap32& bitmap) {
  MapPixels(bitmap, [](TColor32 c) {
    return Color32(uint8_t(RedComponent(c) / 50 * 50), uint8_t(GreenComponent(c) / 50 * 50),
                   uint8_t(BlueComponent(c) / 50 * 50));
  });
}

void InvertColors(TBitmap32& bitmap) {
  MapPixels(bitmap, [](TColor32 c) { return (~c & 0x00FFFFFFu) | 0xFF000000u; });
}

void SepiaTone(TBitmap32& bitmap) {
  MapPixels(bitmap, [](TColor32 c) {
    const int y = Intensity(c);
    return Color32(uint8_t(std::min(y + 60, 255)), uint8_t(std::min(y + 30, 255)), uint8_t(y), AlphaComponent(c));
  });
}

void GrayTone(TBitmap32& bitmap) {
  MapPixels(bitmap, [](TColor32 c) {
    const uint8_t y = Intensity(c);
    return Color32(y, y, y);
  });
}

void BlueTone(TBitmap32& bitmap) {
  // Each weighted channel is rounded on its own, so three tables of 256 rounded products
  // give the same sums as rounding per pixel.
  int red[256], green[256], blue[256];
  for (int i = 0; i < 256; ++i) {
    red[i] = int(Round(0.289L * i));
    green[i] = int(Round(0.586L * i));
    blue[i] = int(Round(0.114L * i));
  }
  MapPixels(bitmap, [&](TColor32 c) {
    const uint8_t v = uint8_t(Clamp255(red[RedComponent(c)] + green[GreenComponent(c)] + blue[BlueComponent(c)]));
    return Color32(v, v, 150);
  });
}

void BrownTone(TBitmap32& bitmap) {
  const size_t n = bitmap.PixelCount();
  TColor32* p = bitmap.Bits();
  // A step needs the two pixels after k; the sequence ends where they run out.
  for (size_t k = 0; k + 2 < n; ++k) {
    TColor32 &a = p[k], &b = p[k + 1];
    const TColor32 c = p[k + 2];
    const uint8_t ra = uint8_t((RedComponent(a) + GreenComponent(b) + BlueComponent(c)) / 3);
    const uint8_t gb = uint8_t((GreenComponent(b) + GreenComponent(a) + BlueComponent(c)) / 3);
    const uint8_t bb = uint8_t((BlueComponent(a) + gb + BlueComponent(c)) / 3);
    a = Color32(ra, GreenComponent(a), BlueComponent(a));
    b = Color32(RedComponent(b), gb, bb);
  }
  for (size_t k = n < 2 ? 0 : n - 2; k < n; ++k) p[k] |= 0xFF000000u;
}

void BlackWhite(TBitmap32& bitmap, int threshold) {
  MapPixels(bitmap, [threshold](TColor32 c) { return BlackWhiteLuma(c) > threshold ? clWhite32 : clBlack32; });
}

void DitherBlackWhite(TBitmap32& bitmap) {
  if (bitmap.Empty()) return;
  const int32_t w = bitmap.Width();
  // Column x's error sits at index x + 1, leaving a spare entry at each end.
  std::vector<int> current(size_t(w) + 2, 0), next(size_t(w) + 2, 0);
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    if (y > 0) {
      std::swap(current, next);
      std::fill(next.begin(), next.end(), 0);
    }
    TColor32* row = bitmap.ScanLine(y);
    for (int32_t x = 0; x < w; ++x) {
      int n = BlackWhiteLuma(row[x]) + current[size_t(x) + 1];
      if (n < 256) {
        row[x] = clBlack32;
      } else {
        row[x] = clWhite32;
        n -= 255;
      }
      const int q = n / 4;
      const int share = std::min(q, 255);
      current[size_t(x) + 2] += share;
      next[size_t(x)] += share;
      next[size_t(x) + 1] += share;
      next[size_t(x) + 2] += std::min(n - 3 * q, 255);
    }
  }
}

// ---------------------------------------------------------------- geometry

void TileFour(TBitmap32& bitmap) {
  if (bitmap.Empty()) return;
  const TBitmap32 copy = OpaqueCopy(bitmap);
  const int32_t w = bitmap.Width() / 2, h = bitmap.Height() / 2;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) copy.DrawTo(bitmap, Rect(i * w, j * h, i * w + w, j * h + h));
}

void GlassScatter(TBitmap32& bitmap) {
  if (bitmap.Empty()) return;
  const TBitmap32 copy(bitmap);
  const int32_t w = bitmap.Width(), h = bitmap.Height();
  // Each row draws its source row, then one offset per pixel, all of Random(4): a private
  // stream hands out exactly those numbers a row at a time, then the generator moves past.
  TRandomStream stream;
  std::vector<uint32_t> offsets(size_t(w) + 1);
  for (int32_t y = 0; y < h; ++y) {
    stream.Draw(4, offsets.data(), offsets.size());
    const int32_t sy = std::min(std::abs(y + 2 - int32_t(offsets[0])), h - 1);
    const TColor32* src = copy.ScanLine(sy);
    TColor32* dst = bitmap.ScanLine(y);
    for (int32_t x = 0; x < w; ++x) dst[x] = src[std::min(std::abs(x + 2 - int32_t(offsets[x + 1])), w - 1)];
  }
  RandSkip(uint64_t(h) * uint64_t(offsets.size()));
}

void FlipHorizontal(TBitmap32& bitmap) {
  const int32_t w = bitmap.Width();
  for (int32_t y = 0; y < bitmap.Height(); ++y) std::reverse(bitmap.ScanLine(y), bitmap.ScanLine(y) + w);
}

void MirrorTopHalf(TBitmap32& bitmap) {
  const int32_t h = bitmap.Height(), w = bitmap.Width();
  if (bitmap.Empty()) return;
  for (int32_t y = (h + 1) / 2; y < h; ++y) std::copy_n(bitmap.ScanLine(h - 1 - y), w, bitmap.ScanLine(y));
}

void MirrorLeftHalf(TBitmap32& bitmap) {
  const int32_t h = bitmap.Height(), w = bitmap.Width();
  if (bitmap.Empty()) return;
  for (int32_t y = 0; y < h; ++y) {
    TColor32* row = bitmap.ScanLine(y);
    for (int32_t x = (w + 1) / 2; x < w; ++x) row[x] = row[w - 1 - x];
  }
}

void MirrorFourWays(TBitmap32& bitmap) {
  MirrorTopHalf(bitmap);
  MirrorLeftHalf(bitmap);
}

// ---------------------------------------------------------------- glass tiles

void GlassTiles(TBitmap32& bitmap) {
  if (bitmap.Empty()) return;
  TBitmap32 copy;
  BuildTileWrapTable(bitmap, copy, bitmap.Width() / 50, bitmap.Height() / 50);
  std::copy_n(copy.Bits(), bitmap.PixelCount(), bitmap.Bits());
  bitmap.Changed();
}

void BuildTileWrapTable(const TBitmap32& src, TBitmap32& dst, int32_t tileX, int32_t tileY) {
  if (dst.Width() != src.Width() || dst.Height() != src.Height()) dst.SetSize(src.Width(), src.Height());
  // Counters and offsets are 32-bit so pictures wider than 32767 pixels still map.
  struct TAxis {
    int32_t tile, half, rest, counter = 0, offset = 0, max;
    int32_t Next() {
      if (++counter >= half) {
        offset += tile;
        counter = -half - rest;
      }
      return std::clamp(offset + 2 * counter, 0, std::max(max, 0));
    }
  };
  TAxis ax{tileX, tileX / 2, tileX % 2, 0, 0, src.Width() - 1};
  TAxis ay{tileY, tileY / 2, tileY % 2, 0, 0, src.Height() - 1};
  TWrapLookupTable table(size_t(std::max(src.Width(), src.Height())));
  for (TWrapEntry& e : table) {
    e.x = ax.Next();
    e.y = ay.Next();
  }
  ApplyWrapLookupTable(src, dst, table);
}

void ApplyWrapLookupTable(const TBitmap32& src, TBitmap32& dst, const TWrapLookupTable& table) {
  if (dst.Width() != src.Width() || dst.Height() != src.Height()) dst.SetSize(src.Width(), src.Height());
  const int32_t w = src.Width(), h = src.Height();
  if (src.Empty() || table.size() < size_t(std::max(w, h))) return;
  dst.BeginUpdate();
  for (int32_t y = 0; y < h; ++y) {
    const TColor32* s = src.ScanLine(table[size_t(y)].y);
    TColor32* d = dst.ScanLine(y);
    for (int32_t x = 0; x < w; ++x) d[x] = s[table[size_t(x)].x];
  }
  dst.EndUpdate();
  dst.Changed();
}

// ---------------------------------------------------------------- textures

void InkDabs(TBitmap32& bitmap) {
  if (bitmap.Empty()) return;
  // Every dab's colour comes from the unchanged picture, so all dabs are chosen first and
  // then painted in the same order; no copy of the picture is needed.
  struct TDab {
    int32_t x, y;
    TColor32 color;
  };
  std::vector<TDab> dabs(20000);
  const int32_t w = bitmap.Width(), h = bitmap.Height();
  for (TDab& dab : dabs) {
    dab.x = Random(w);
    dab.y = Random(h);
    int r = 0, g = 0, b = 0;
    for (int s = 0; s < 10; ++s) {
      const int32_t sy = std::min(std::max(0, dab.y + Random(9) - 4), h - 1);
      const int32_t sx = std::min(std::max(0, dab.x + Random(13) - 6), w - 1);
      const TColor32 c = bitmap.Pixel(sx, sy);
      r += RedComponent(c);
      g += GreenComponent(c);
      b += BlueComponent(c);
    }
    dab.color = Color32(uint8_t(r / 10), uint8_t(g / 10), uint8_t(b / 10));
  }
  for (const TDab& dab : dabs) DrawArc(bitmap, true, dab.x - 6, dab.y - 4, 12, 8, 0, 23040, dab.color);
  bitmap.ResetAlpha(255);
  bitmap.Changed();
}

void SortBytesPartially(uint8_t* buffer, int count) {
  const int last = std::min(int(Round(count / 2.0)), count - 1);
  for (int p = 0; p <= last; ++p) {
    int smallest = p;
    for (int i = p + 1; i < count; ++i)
      if (buffer[i] < buffer[smallest]) smallest = i;
    std::swap(buffer[p], buffer[smallest]);
  }
}

void MedianFilter(TBitmap32& bitmap) {
  if (bitmap.Empty()) return;
  // The value SortBytesPartially leaves at position Round(Count / 2) is the element of
  // that rank, so each row slides three histograms along instead of sorting 25 samples.
  // Rows read only the untouched copy, so they run in stripes.
  const TBitmap32 copy(bitmap);
  const int32_t w = bitmap.Width(), h = bitmap.Height();
  SplitRows(h, int64_t(w) * 40, [&](int32_t firstRow, int32_t endRow) {
    for (int32_t y = firstRow; y < endRow; ++y) {
      const int32_t y0 = std::max(0, y - 2), y1 = std::min(h - 1, y + 2);
      const int rowsIn = y1 - y0 + 1;
      TRunningRank rank[3];
      auto column = [&](int32_t x, bool add) {
        for (int32_t yy = y0; yy <= y1; ++yy) {
          const TColor32 c = copy.Pixel(x, yy);
          const uint8_t v[3] = {RedComponent(c), GreenComponent(c), BlueComponent(c)};
          for (int ch = 0; ch < 3; ++ch) add ? rank[ch].Add(v[ch]) : rank[ch].Remove(v[ch]);
        }
      };
      for (int32_t x = 0; x < std::min(w, 2); ++x) column(x, true);
      TColor32* dst = bitmap.ScanLine(y);
      for (int32_t x = 0; x < w; ++x) {
        if (x + 2 < w) column(x + 2, true);
        if (x - 3 >= 0) column(x - 3, false);
        const int colsIn = std::min(w - 1, x + 2) - std::max(0, x - 2) + 1;
        const int k = int(Round(rowsIn * colsIn / 2.0));
        dst[x] = Color32(rank[0].Rank(k), rank[1].Rank(k), rank[2].Rank(k));
      }
    }
  });
  bitmap.Changed();
}

void Sketch(TBitmap32& bitmap) {
  TEmbossFilter filter;
  filter.Channel = 3;
  filter.GrayMode = 1;
  filter.Azimuth = 0;
  filter.Elevation = 90;
  filter.Depth = 23;
  filter.Apply(bitmap);
}

// ---------------------------------------------------------------- puzzles

void Puzzle(TBitmap32& bitmap, int rows, bool outline, TColor penColor, bool randomPenColor) {
  Randomize();
  int32_t tw, th;
  if (!PuzzleTiles(bitmap, rows, tw, th)) return;
  const int tiles = rows * rows;
  std::vector<int> perm;
  std::vector<bool> used(size_t(tiles), false);
  perm.reserve(size_t(tiles));
  while (int(perm.size()) < tiles) {
    const int t = Random(tiles);
    if (used[size_t(t)]) continue;
    used[size_t(t)] = true;
    perm.push_back(t);
  }
  // The tiles are laid straight onto the picture from a copy, so strips no tile covers
  // (when rows x tile size falls short of the picture) keep the picture's own pixels.
  const TBitmap32 source = OpaqueCopy(bitmap);
  const TRect bounds = bitmap.BoundsRect();
  for (int p = 0; p < tiles; ++p) {
    const TRect src = IntersectRect(TileRect(perm[size_t(p)], rows, tw, th), bounds);
    const TRect dst = IntersectRect(TileRect(p, rows, tw, th), bounds);
    if (!src.IsEmpty() && !dst.IsEmpty()) source.DrawTo(bitmap, dst, src);
  }
  if (outline) DrawTileOutlines(bitmap, rows, tw, th, penColor, randomPenColor);
  bitmap.Changed();
}

void PuzzleMove(TBitmap32& bitmap, int rows, bool outline, TColor penColor, bool randomPenColor) {
  Randomize();
  int32_t tw, th;
  if (!PuzzleTiles(bitmap, rows, tw, th)) return;
  const int tiles = rows * rows;
  std::vector<TRect> shifted(static_cast<size_t>(tiles));
  for (int p = 0; p < tiles; ++p) {
    const int k = Random(12);
    const int magnitude = k < 4 ? 5 : (k < 8 ? 10 : 20);
    int dx = Random(magnitude);
    int dy = Random(magnitude);
    if (k % 4 == 1 || k % 4 == 3) dx = -dx;
    if (k % 4 >= 2) dy = -dy;
    const TRect t = TileRect(p, rows, tw, th);
    shifted[size_t(p)] = Rect(t.Left + dx, t.Top + dy, t.Right + dx, t.Bottom + dy);
  }
  // The picture itself becomes the white ground the shifted tiles are laid on.
  const TBitmap32 source = OpaqueCopy(bitmap);
  bitmap.Clear(clWhite32);
  const TRect bounds = bitmap.BoundsRect();
  for (int p = 0; p < tiles; ++p) {
    const TRect src = IntersectRect(TileRect(p, rows, tw, th), bounds);
    const TRect s = shifted[size_t(p)];
    const TRect dst = Rect(s.Left, s.Top, std::min(s.Right, bounds.Right), std::min(s.Bottom, bounds.Bottom));
    if (!src.IsEmpty() && !dst.IsEmpty()) source.DrawTo(bitmap, dst, src);
  }
  if (outline) DrawTileOutlines(bitmap, rows, tw, th, penColor, randomPenColor);
  bitmap.Changed();
}

}  // namespace zant
