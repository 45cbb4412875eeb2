// The small develop of a camera RAW file. LibRaw's own develop, even at half size,
// copies the whole mosaic into a picture of four channels, scales, converts and turns it,
// and hands over an 8-bit copy that we shrink again: for a thumbnail most of that work
// is thrown away. Here the mosaic LibRaw unpacked is read once for its highest level and
// once for the sums of each colour over the area of each pixel of the small picture; the
// develop's steps, done as LibRaw does them, then work on those averages alone. The
// picture so made differs from the developed photo shrunk only where a pixel's area
// holds edges of strong colour (the develop mixes the colours per sensor pixel first).
#include "CodecRawQuick.h"

#include <libraw/libraw.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "Bitmap32.h"
#include "SplitRows.h"

namespace zant::codec {

namespace {

// Black levels repeating over more than this many rows or columns go through LibRaw.
constexpr unsigned kQuickBlackPeriod = 64;

// One place of the repeating mosaic: its colour (0 red, 1 green, 2 blue), its black
// level and the level above its black that the white balance scales to full white.
struct TMosaicPlace {
  uint32_t Black = 0;
  uint32_t Clip = 0;
  int Colour = 0;
};

// The colour LibRaw gives a pixel of the visible area: 0 red, 1 green, 2 blue, 3 the
// second green of a 2 x 2 pattern.
int MosaicColour(unsigned filters, int32_t row, int32_t col) {
  return int(filters >> ((((row << 1) & 14) | (col & 1)) << 1) & 3);
}

// The rows (or columns) over which the colours and a pattern of black levels repeating
// every repeat rows both repeat; anything beyond kQuickBlackPeriod as one more.
unsigned QuickPeriod(unsigned repeat) {
  return repeat == 0 ? 2u : repeat > kQuickBlackPeriod ? kQuickBlackPeriod + 1 : std::lcm(2u, repeat);
}

// The level of one sensor pixel above its black, clipped where the white balance
// takes it past full white.
inline uint32_t QuickLevel(uint16_t value, const TMosaicPlace& place) {
  return std::min(value > place.Black ? value - place.Black : 0u, place.Clip);
}

// The black level LibRaw takes off the white level: the part common to every place of
// the mosaic. A pattern of black levels repeating within 2 x 2 is first folded into the
// levels of the four colours, as LibRaw does; a longer one keeps its own common part.
uint32_t CommonBlack(LibRaw& raw) {
  const libraw_colordata_t& c = raw.imgdata.color;
  const unsigned rows = c.cblack[4], cols = c.cblack[5];
  uint32_t colour[4] = {c.cblack[0], c.cblack[1], c.cblack[2], c.cblack[3]};
  uint32_t pattern = 0;
  if ((rows + 1) / 2 == 1 && (cols + 1) / 2 == 1) {
    for (int32_t place = 0; place < 4; ++place)
      colour[MosaicColour(raw.imgdata.idata.filters, place / 2, place % 2)] +=
          c.cblack[6 + unsigned(place / 2) % rows * cols + unsigned(place % 2) % cols];
  } else if (rows > 0 && cols > 0) {
    pattern = *std::min_element(c.cblack + 6, c.cblack + 6 + rows * cols);
  }
  return c.black + *std::min_element(colour, colour + 4) + pattern;
}

// The output curve LibRaw's develop puts on 16-bit levels for 8-bit pixels: its gamma
// (a power with a straight part near black) over the levels up to white.
std::vector<uint8_t> OutputCurve(double power, double slope, int32_t white) {
  double g[5] = {power, slope, 0, 0, 0};
  double bound[2] = {0, 0};
  bound[g[1] >= 1] = 1;
  // Where the straight part meets the power, found by halving as LibRaw finds it.
  if (g[1] != 0 && (g[1] - 1) * (g[0] - 1) <= 0) {
    for (int i = 0; i < 48; ++i) {
      g[2] = (bound[0] + bound[1]) / 2;
      if (g[0] != 0) bound[(std::pow(g[2] / g[1], -g[0]) - 1) / g[0] - 1 / g[2] > -1] = g[2];
      else bound[g[2] / std::exp(1 - 1 / g[2]) < g[1]] = g[2];
    }
    g[3] = g[2] / g[1];
    if (g[0] != 0) g[4] = g[2] * (1 / g[0] - 1);
  }
  std::vector<uint8_t> curve(0x10000);
  for (int32_t i = 0; i < 0x10000; ++i) {
    const double r = double(i) / std::max(white, 1);
    int32_t level = 0xFFFF;
    if (r < 1)
      level = int32_t(0x10000 * (r < g[3] ? r * g[1]
                                         : (g[0] != 0 ? std::pow(r, g[0]) * (1 + g[4]) - g[4] : std::log(r) * g[2] + 1)));
    curve[size_t(i)] = uint8_t(std::clamp(level, 0, 0xFFFF) >> 8);
  }
  return curve;
}

}  // namespace

bool QuickDevelopFits(LibRaw& raw) {
  const libraw_data_t& d = raw.imgdata;
  const unsigned filters = d.idata.filters;
  // A Bayer mosaic repeating every two rows (each byte of the pattern the same).
  if (filters < 1000 || filters != (filters & 0xFFu) * 0x01010101u || d.idata.colors != 3) return false;
  bool present[4] = {};
  for (int32_t place = 0; place < 4; ++place) present[MosaicColour(filters, place / 2, place % 2)] = true;
  if (!present[0] || !present[2] || !(present[1] || present[3])) return false;
  const libraw_image_sizes_t& s = d.sizes;
  if (s.width < 2 || s.height < 2 || s.pixel_aspect != 1.0) return false;
  if (raw.is_fuji_rotated()) return false;  // the mosaic lies at 45 degrees
  const unsigned rows = d.color.cblack[4], cols = d.color.cblack[5];
  return QuickPeriod(rows) <= kQuickBlackPeriod && QuickPeriod(cols) <= kQuickBlackPeriod &&
         6 + rows * cols <= LIBRAW_CBLACK_SIZE;
}

uint64_t QuickDevelopBytes(uint64_t pixels) {
  // The 16-bit colours of each pixel and the bitmap; the curve, tables and sums.
  return pixels * (3 * sizeof(uint16_t) + sizeof(TColor32)) + (1u << 20);
}

void QuickDevelop(LibRaw& raw, int32_t shrink, TBitmap32& bitmap) {
  const libraw_data_t& d = raw.imgdata;
  const libraw_image_sizes_t& s = d.sizes;
  const libraw_colordata_t& c = d.color;
  const unsigned filters = d.idata.filters;
  const uint16_t* const sensor = d.rawdata.raw_image;
  const size_t pitch = s.raw_pitch / 2;
  const int32_t width = std::min<int32_t>(s.width, int32_t(s.raw_width) - s.left_margin);
  const int32_t height = std::min<int32_t>(s.height, int32_t(s.raw_height) - s.top_margin);
  shrink = std::max(shrink, 2);
  const int32_t smallWidth = width / shrink, smallHeight = height / shrink;
  bitmap.Delete();
  if (!sensor || smallWidth < 1 || smallHeight < 1) return;

  // The white balance: the camera's, else daylight for the camera's colours; the least
  // of the four (the second green has the first one's) scales to 1, so that white
  // clips in every colour at once.
  float mul[4];
  const bool camera = c.cam_mul[0] > 0 && c.cam_mul[2] > 0 && std::isfinite(c.cam_mul[0]) && std::isfinite(c.cam_mul[2]);
  for (int i = 0; i < 4; ++i) mul[i] = camera ? c.cam_mul[i] : c.pre_mul[i];
  if (!(mul[1] > 0) || !std::isfinite(mul[1])) mul[1] = 1;
  if (!(mul[3] > 0) || !std::isfinite(mul[3])) mul[3] = mul[1];
  for (float& m : mul)
    if (!(m > 0) || !std::isfinite(m)) m = 1;
  const float least = *std::min_element(mul, mul + 4);

  // The black level and colour of each place of the mosaic, over the rows and columns
  // in which both repeat.
  const unsigned blackRows = c.cblack[4], blackCols = c.cblack[5];
  const bool blackPattern = blackRows > 0 && blackCols > 0;
  const int32_t periodRows = int32_t(QuickPeriod(blackPattern ? blackRows : 0));
  const int32_t periodCols = int32_t(QuickPeriod(blackPattern ? blackCols : 0));
  std::vector<TMosaicPlace> places(size_t(periodRows) * size_t(periodCols));
  for (int32_t row = 0; row < periodRows; ++row)
    for (int32_t col = 0; col < periodCols; ++col) {
      TMosaicPlace& place = places[size_t(row) * size_t(periodCols) + size_t(col)];
      const int colour = MosaicColour(filters, row, col);
      place.Black = c.black + c.cblack[colour] +
                    (blackPattern ? c.cblack[6 + unsigned(row) % blackRows * blackCols + unsigned(col) % blackCols] : 0);
      place.Colour = colour == 3 ? 1 : colour;
      place.Clip = UINT32_MAX;
    }
  const auto rowPlaces = [&](int32_t row) { return places.data() + size_t(row % periodRows) * size_t(periodCols); };
  const auto sensorRow = [&](int32_t row) { return sensor + size_t(row + s.top_margin) * pitch + s.left_margin; };

  // The white level above black: LibRaw lowers it to the highest level the picture
  // holds when that is close below it (a camera that never reaches its stated white).
  std::vector<uint32_t> rowHighest(size_t(height), 0);
  SplitRows(height, width, [&](int32_t row0, int32_t row1) {
    for (int32_t row = row0; row < row1; ++row) {
      const uint16_t* line = sensorRow(row);
      const TMosaicPlace* place = rowPlaces(row);
      uint32_t highest = 0, odds = 0;
      int32_t col = 0;
      if (periodCols == 2) {  // the common mosaic: its two columns apart
        for (; col + 1 < width; col += 2) {
          highest = std::max(highest, QuickLevel(line[col], place[0]));
          odds = std::max(odds, QuickLevel(line[col + 1], place[1]));
        }
      }
      for (int32_t p = col % periodCols; col < width; ++col) {
        highest = std::max(highest, QuickLevel(line[col], place[p]));
        if (++p == periodCols) p = 0;
      }
      rowHighest[size_t(row)] = std::max(highest, odds);
    }
  });
  const uint32_t common = CommonBlack(raw);
  double white = c.maximum > common ? double(c.maximum - common) : 1.0;
  const uint32_t highest = *std::max_element(rowHighest.begin(), rowHighest.end());
  float closeBelow = d.params.adjust_maximum_thr;
  if (closeBelow >= 0.00001f) {
    if (closeBelow > 0.99999f) closeBelow = 0.75f;
    if (highest > 0 && highest < white && highest > white * closeBelow) white = highest;
  }
  double scale[3];
  for (TMosaicPlace& place : places) {
    const double clip = white * least / mul[place.Colour];
    place.Clip = clip >= double(UINT32_MAX) ? UINT32_MAX : clip > 0 ? uint32_t(clip) : 0;
  }
  for (int i = 0; i < 3; ++i) scale[i] = double(mul[i]) / least * 65535.0 / white;

  // Each pixel's colours: the clipped levels averaged over its area, white balanced
  // and taken through the camera's colour matrix to 16-bit sRGB (before gamma).
  std::vector<int32_t> columns(size_t(smallWidth) + 1);
  for (int32_t x = 0; x <= smallWidth; ++x) columns[size_t(x)] = int32_t(int64_t(x) * width / smallWidth);
  std::vector<uint16_t> linear(size_t(smallWidth) * size_t(smallHeight) * 3);
  struct TArea {
    uint64_t Sum[3];
    uint64_t Count[3];
  };
  SplitRows(smallHeight, int64_t(width) * shrink, [&](int32_t y0, int32_t y1) {
    std::vector<TArea> areas(static_cast<size_t>(smallWidth));
    for (int32_t y = y0; y < y1; ++y) {
      std::fill(areas.begin(), areas.end(), TArea{});
      const int32_t rowEnd = int32_t(int64_t(y + 1) * height / smallHeight);
      for (int32_t row = int32_t(int64_t(y) * height / smallHeight); row < rowEnd; ++row) {
        const uint16_t* line = sensorRow(row);
        const TMosaicPlace* place = rowPlaces(row);
        for (int32_t x = 0; x < smallWidth; ++x) {
          TArea& area = areas[size_t(x)];
          const int32_t end = columns[size_t(x) + 1];
          int32_t col = columns[size_t(x)];
          if (periodCols == 2) {  // the common mosaic: its two columns summed apart
            const TMosaicPlace even = place[0], odd = place[1];
            uint64_t evens = 0, odds = 0;
            if (col & 1) odds += QuickLevel(line[col++], odd);
            for (; col + 1 < end; col += 2) {
              evens += QuickLevel(line[col], even);
              odds += QuickLevel(line[col + 1], odd);
            }
            if (col < end) evens += QuickLevel(line[col], even);
            const int32_t first = columns[size_t(x)];
            area.Sum[even.Colour] += evens;
            area.Sum[odd.Colour] += odds;
            area.Count[even.Colour] += uint64_t((end + 1) / 2 - (first + 1) / 2);
            area.Count[odd.Colour] += uint64_t(end / 2 - first / 2);
          } else {
            for (int32_t p = col % periodCols; col < end; ++col) {
              const TMosaicPlace& at = place[p];
              area.Sum[at.Colour] += QuickLevel(line[col], at);
              ++area.Count[at.Colour];
              if (++p == periodCols) p = 0;
            }
          }
        }
      }
      uint16_t* out = linear.data() + size_t(y) * size_t(smallWidth) * 3;
      for (const TArea& area : areas) {
        double balanced[3];
        for (int i = 0; i < 3; ++i)
          balanced[i] = area.Count[i] ? double(area.Sum[i]) / double(area.Count[i]) * scale[i] : 0.0;
        for (int i = 0; i < 3; ++i) {
          const double v = c.rgb_cam[i][0] * balanced[0] + c.rgb_cam[i][1] * balanced[1] + c.rgb_cam[i][2] * balanced[2];
          *out++ = v > 0 ? uint16_t(std::min(v, 65535.0)) : 0;  // a matrix gone wrong (not a number) gives black
        }
      }
    }
  });

  // The brightness: LibRaw's develop takes as white the level that the brightest
  // hundredth of the pixels reach in their brightest colour.
  int32_t top = 0x2000;
  if (!((d.params.highlight & ~2) || d.params.no_auto_bright)) {
    std::vector<uint32_t> histogram(3 * 0x2000, 0);
    for (size_t i = 0; i < linear.size(); ++i) ++histogram[(i % 3) * 0x2000 + (linear[i] >> 3)];
    const uint64_t share = uint64_t(double(smallWidth) * smallHeight * d.params.auto_bright_thr);
    top = 0;
    for (int i = 0; i < 3; ++i) {
      int32_t level = 0x2000;
      uint64_t total = 0;
      while (--level > 32)
        if ((total += histogram[size_t(i) * 0x2000 + size_t(level)]) > share) break;
      top = std::max(top, level);
    }
  }
  const std::vector<uint8_t> curve =
      OutputCurve(d.params.gamm[0], d.params.gamm[1], int32_t(float(top << 3) / d.params.bright));

  // Turned the way the camera was held, as LibRaw turns its develop.
  const int flip = s.flip;
  const bool across = (flip & 4) != 0;
  bitmap.SetSizeUninitialized(across ? smallHeight : smallWidth, across ? smallWidth : smallHeight);
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    TColor32* row = bitmap.ScanLine(y);
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      int32_t sy = across ? x : y, sx = across ? y : x;
      if (flip & 2) sy = smallHeight - 1 - sy;
      if (flip & 1) sx = smallWidth - 1 - sx;
      const uint16_t* v = linear.data() + (size_t(sy) * size_t(smallWidth) + size_t(sx)) * 3;
      row[x] = Color32(curve[v[0]], curve[v[1]], curve[v[2]]);
    }
  }
}

}  // namespace zant::codec
