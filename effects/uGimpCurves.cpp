/*
 * Turns control points into 256-entry tone curves, composes them into lookup tables and maps a
 * picture's pixels through them, and draws the dialog's histogram, graph and colour bars. A smooth
 * channel is rebuilt by RecalcCurveChannel, which sends each pair of neighbouring used slots to
 * PlotCurveSegment; that routine evaluates a Catmull-Rom cubic by stepping forward differences.
 * BuildLut reads the curves through CurveValueAt, and ApplyGimpLut maps the tool's source through
 * the tables. Init resets the curves and counts and draws the source's histogram, so it runs
 * before drawing; DrawParts then renders from the current channel, curve type and log scale.
 */
#include "uGimpCurves.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "EffectsSupport.h"

namespace zant {
namespace {

using TMatrix = std::array<std::array<double, 4>, 4>;

// Row-by-column product a times b, used to chain the spline basis and the difference matrix.
TMatrix Multiply(const TMatrix& a, const TMatrix& b) {
  TMatrix r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += a[i][k] * b[k][j];
      r[i][j] = s;
    }
  return r;
}

// Times a geometry matrix whose rows are the four control points, this gives the cubic's
// coefficients for t cubed, t squared, t and 1 in rows 0 to 3.
constexpr TMatrix kCatmullRom = {{{-0.5, 1.5, -1.5, 0.5}, {1, -2.5, 2, -0.5}, {-0.5, 0, 0.5, 0}, {0, 1, 0, 0}}};

// Forward differences of a cubic over 1000 steps of d = 0.001.
TMatrix ForwardDifferences() {
  constexpr double d = 0.001, d2 = d * d, d3 = d2 * d;
  // Times the coefficients (a, b, c, e), row 0 gives the value at t = 0 (e), row 1 the first step
  // a d^3 + b d^2 + c d, row 2 the second difference 6a d^3 + 2b d^2, row 3 the constant third
  // difference 6a d^3.
  return {{{0, 0, 0, 1}, {d3, d2, d, 0}, {6 * d3, 2 * d2, 0, 0}, {6 * d3, 0, 0, 0}}};
}

// The curve at x (0..1) as a fraction of 255, interpolated between its entries.
Extended CurveAt(const std::array<uint8_t, 256>& c, Extended x) {
  if (x < 0) return c[0] / 255.0L;
  if (x >= 1) return c[255] / 255.0L;
  // Example: x = 0.5 gives t = 127.5, i = 127 and f = 0.5, the mean of entries 127 and 128.
  // Clamping i to 254 keeps i + 1 within the table.
  const Extended t = x * 255;
  const int i = std::clamp(int(std::floor(t)), 0, 254);
  const Extended f = t - i;
  return ((1 - f) * c[size_t(i)] + f * c[size_t(i) + 1]) / 255;
}

constexpr double kLogBase = 2.71828;
// ln v over ln kLogBase: 0 at v = 1 and negative below it.
double LogScaled(double v) { return std::log(v) / std::log(kLogBase); }

// Pixel centres (px + 0.5, py + 0.5) inside the ellipse inscribed in the box.
struct TEllipse {
  double cx, cy, rx, ry;
  bool Inside(int32_t px, int32_t py) const {
    // Distances are scaled by the radii, so the test is the unit circle. In a 6 x 6 box at the
    // origin the corner pixel's centre (0.5, 0.5) gives 0.69 + 0.69 > 1 and lies outside.
    const double dx = (px + 0.5 - cx) / rx, dy = (py + 0.5 - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
  }
};

}  // namespace

// ---------------------------------------------------------------- curve data

int ClampToByte(int64_t value) { return int(std::clamp<int64_t>(value, 0, 255)); }

void ResetCurveChannel(TCurvesData& data, int channel) {
  // Out-of-range channels are ignored; the curve type is not touched.
  if (channel < 0 || channel >= kCurveChannels) return;
  for (int i = 0; i < 256; ++i) data.Curve[size_t(channel)][size_t(i)] = uint8_t(i);
  auto& points = data.Points[size_t(channel)];
  for (TPoint& p : points) p = Point(-1, -1);
  points[0] = Point(0, 0);
  points[kCurvePoints - 1] = Point(255, 255);
}

void ResetAllCurves(TCurvesData& data) {
  for (int c = 0; c < kCurveChannels; ++c) {
    data.CurveType[size_t(c)] = kSmoothCurve;
    ResetCurveChannel(data, c);
  }
}

void PlotCurveSegment(TCurvesData& data, int channel, int p1, int p2, int p3, int p4) {
  const auto& pts = data.Points[size_t(channel)];
  TMatrix geometry{};
  const int slot[4] = {p1, p2, p3, p4};
  for (int i = 0; i < 4; ++i) {
    // Column 0 of the geometry holds X and column 1 holds Y, so the x and y difference tables are
    // stepped side by side.
    geometry[size_t(i)][0] = pts[size_t(slot[i])].X;
    geometry[size_t(i)][1] = pts[size_t(slot[i])].Y;
  }
  const TMatrix deltas = Multiply(ForwardDifferences(), Multiply(kCatmullRom, geometry));
  double x = deltas[0][0], dx = deltas[1][0], dx2 = deltas[2][0], dx3 = deltas[3][0];
  double y = deltas[0][1], dy = deltas[1][1], dy2 = deltas[2][1], dy3 = deltas[3][1];
  auto& curve = data.Curve[size_t(channel)];
  // The segment's start (slot p2) is written before stepping; coordinates beyond 0..255 are
  // clamped onto the edge entries.
  int lastx = ClampToByte(Round(x)), lasty = ClampToByte(Round(y));
  curve[size_t(lastx)] = uint8_t(lasty);
  for (int i = 0; i < 1000; ++i) {
    x += dx;
    dx += dx2;
    dx2 += dx3;
    y += dy;
    dy += dy2;
    dy2 += dy3;
    const int newx = ClampToByte(Round(x)), newy = ClampToByte(Round(y));
    // Several steps can round to one x; each later write at that x replaces the earlier one.
    if (newx != lastx || newy != lasty) curve[size_t(newx)] = uint8_t(newy);
    lastx = newx;
    lasty = newy;
  }
}

void RecalcCurveChannel(TCurvesData& data, int channel) {
  // A free curve is kept as drawn, and a curve with no used slot stays as it is.
  if (channel < 0 || channel >= kCurveChannels || data.CurveType[size_t(channel)] == kFreeCurve) return;
  const auto& pts = data.Points[size_t(channel)];
  std::vector<int> used;
  for (int s = 0; s < kCurvePoints; ++s)
    if (pts[size_t(s)].X != -1) used.push_back(s);
  if (used.empty()) return;
  auto& curve = data.Curve[size_t(channel)];
  const TPoint first = pts[size_t(used.front())], last = pts[size_t(used.back())];
  // Left of the first point the curve is flat at its Y, and from the last point's X on it is flat
  // at the last Y.
  for (int x = 0; x < std::min(first.X, 256); ++x) curve[size_t(x)] = uint8_t(ClampToByte(first.Y));
  for (int x = ClampToByte(last.X); x < 256; ++x) curve[size_t(x)] = uint8_t(ClampToByte(last.Y));
  const int n = int(used.size());
  for (int i = 0; i + 1 < n; ++i) {
    // The end segments repeat their own endpoint as the missing neighbour. With only slots 0 and
    // 16 used, the one segment is (0, 0, 16, 16).
    const int p1 = used[size_t(i == 0 ? i : i - 1)];
    const int p4 = used[size_t(i == n - 2 ? n - 1 : i + 2)];
    PlotCurveSegment(data, channel, p1, used[size_t(i)], used[size_t(i) + 1], p4);
  }
  // The control points are written last, so the spline's rounding cannot move them.
  for (int s : used) curve[size_t(ClampToByte(pts[size_t(s)].X))] = uint8_t(ClampToByte(pts[size_t(s)].Y));
}

Extended CurveValueAt(const TCurvesData& data, int nChannels, int channel, double x) {
  Extended v = x;
  if (channel < 0) return v;
  // With more than two tables, table i reads curve i + 1. Example for 4 tables: table 0 applies
  // curve 1 (red), j drops to 0, then the value curve; table 3 applies curve 4 and returns before
  // the value curve.
  int j = channel + (nChannels > 2 ? 1 : 0);
  while (j >= 0 && j < kCurveChannels) {
    // The value curve never touches the alpha table.
    if (j == 0 && (nChannels == 2 || nChannels == 4) && channel == nChannels - 1) return v;
    v = CurveAt(data.Curve[size_t(j)], v);
    j -= channel + 1;
  }
  return v;
}

// ---------------------------------------------------------------- tables

void ApplyGimpLut(const TGimpLut& lut, const TBitmap32& src, TBitmap32& dst) {
  // Only a separate dst of another size is resized; dst == src works in place.
  if (&dst != &src && (dst.Width() != src.Width() || dst.Height() != src.Height()))
    dst.SetSize(src.Width(), src.Height());
  if (src.Empty()) return;
  const size_t n = size_t(src.Width()) * size_t(src.Height());
  const TColor32* s = src.Bits();
  TColor32* d = dst.Bits();
  // With fewer than three tables the pixels are copied unchanged, and Changed is not called.
  if (lut.size() < 3) {
    if (d != s) std::copy_n(s, n, d);
    return;
  }
  const auto &r = lut[0], &g = lut[1], &b = lut[2];
  // Every pixel on its own: the rows go to the cores.
  RunOnPixels(src.Width(), src.Height(), 2, [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      const TColor32 c = s[i];
      d[i] = Color32(r[RedComponent(c)], g[GreenComponent(c)], b[BlueComponent(c)], AlphaComponent(c));
    }
  });
  dst.Changed();
}

void DrawArc(TBitmap32& target, bool filled, int32_t left, int32_t top, int32_t width, int32_t height, int start,
             int extent, TColor32 color) {
  // Only whole ellipses (extent 23040 or more) in a non-empty box and target are drawn.
  if (extent < 23040 || width <= 0 || height <= 0 || target.Empty()) return;
  const TEllipse e{left + width / 2.0, top + height / 2.0, width / 2.0, height / 2.0};
  // The box is clipped to the target; 64-bit sums keep left + width from overflowing.
  const int32_t x0 = std::max(left, 0), x1 = std::min<int64_t>(int64_t(left) + width, target.Width());
  const int32_t y0 = std::max(top, 0), y1 = std::min<int64_t>(int64_t(top) + height, target.Height());
  for (int32_t py = y0; py < y1; ++py)
    for (int32_t px = x0; px < x1; ++px) {
      if (!e.Inside(px, py)) continue;
      // An outline pixel is inside while at least one of its four neighbours is outside.
      if (filled || !e.Inside(px - 1, py) || !e.Inside(px + 1, py) || !e.Inside(px, py - 1) || !e.Inside(px, py + 1))
        target.SetPixel(px, py, color);
    }
}

// ---------------------------------------------------------------- histogram

TGimpHistogram32::TGimpHistogram32() : Picture(256, 256) {}

void TGimpHistogram32::SetChannelCount(int count) {
  // count + 1 arrays: the value bins and one per colour channel. Arrays are reset only when the
  // count changes.
  if (int(FBins.size()) != count + 1) FBins.assign(size_t(std::max(count + 1, 0)), {});
}

void TGimpHistogram32::Calculate(const TBitmap32& bitmap) {
  SetChannelCount(3);
  // Zeroed first because CountPixels adds to the bins.
  for (auto& bins : FBins) bins.fill(0);
  CountPixels(bitmap);
}

void TGimpHistogram32::CountPixels(const TBitmap32& bitmap) {
  // Needs the four arrays that Calculate sets up.
  if (bitmap.Empty() || FBins.size() < 4) return;
  const TColor32* p = bitmap.Bits();
  // Whole counts per stripe of rows, added up at the end: the sums are exact, so the
  // bins hold what counting pixel by pixel gives.
  std::mutex lock;
  RunOnPixels(bitmap.Width(), bitmap.Height(), 4, [&](size_t begin, size_t end) {
    // Each range counts into its own arrays and merges them once under the lock, so the lock is
    // taken once per range.
    std::array<std::array<uint32_t, 256>, 4> counts{};
    for (size_t i = begin; i < end; ++i) {
      const uint8_t r = RedComponent(p[i]), g = GreenComponent(p[i]), b = BlueComponent(p[i]);
      ++counts[1][r];
      ++counts[2][g];
      ++counts[3][b];
      // The value bin is the largest of r, g and b.
      ++counts[0][std::max({r, g, b})];
    }
    const std::lock_guard<std::mutex> hold(lock);
    for (size_t c = 0; c < 4; ++c)
      for (size_t v = 0; v < 256; ++v) FBins[c][v] += counts[c][v];
  });
}

double TGimpHistogram32::GetValue(int channel, int bin) const {
  // A missing channel or bin counts as 0.
  if (channel < 0 || size_t(channel) >= FBins.size() || bin < 0 || bin > 255) return 0;
  return FBins[size_t(channel)][size_t(bin)];
}

double TGimpHistogram32::GetMaximum(int channel) const {
  if (channel < 0 || size_t(channel) >= FBins.size()) return 0;
  const auto& bins = FBins[size_t(channel)];
  return *std::max_element(bins.begin(), bins.end());
}

double TGimpHistogram32::GetScaledMaximum(int channel) const {
  const double m = GetMaximum(channel);
  if (LogScale == 0) return m;
  // On the log scale an empty channel gives 1 as the maximum.
  return m > 0 ? LogScaled(m) : 1;
}

void TGimpHistogram32::DrawColumn(int32_t x, int32_t h) {
  // Height h fills rows Height - h to the bottom row.
  if (h > 0) Picture.VertLine(x, Picture.Height() - h, Picture.Height() - 1, BarColor);
}

void TGimpHistogram32::Draw(int channel) {
  Picture.Clear(BackColor);
  const int32_t w = Picture.Width(), h = Picture.Height();
  const int64_t m = Round(GetScaledMaximum(channel));
  // A log-scale histogram whose largest count is 1 has nothing above ln 1 = 0 to show.
  if (m <= 0 || w <= 0 || h <= 0) return;
  for (int32_t x = 0; x < w; ++x) {
    // Column x covers bins x*256/w up to (x+1)*256/w. At w = 256 each column is one bin; at w =
    // 128 it takes the larger of two bins; when w > 256, b1 is raised so each column has at least
    // one bin.
    const int b0 = int(int64_t(x) * 256 / w);
    int b1 = int((int64_t(x) * 256 + 256) / w);
    if (b1 <= b0) b1 = b0 + 1;
    double v = 0;
    for (int b = b0; b < std::min(b1, 256); ++b) v = std::max(v, GetValue(channel, b));
    if (v <= 0) continue;
    if (LogScale != 0) v = LogScaled(v);
    // The rounded log maximum can lie below a column's own log: keep inside the picture.
    DrawColumn(x, int32_t(std::clamp<int64_t>(Round(v * (h - 1) / double(m)), 0, h - 1)));
  }
  Picture.Changed();
}

// ---------------------------------------------------------------- colour bar

void TGimpColorBar32::SetChannel(int channel) {
  switch (channel) {
    case 1: SetColor(1, 0, 0); break;
    case 2: SetColor(0, 1, 0); break;
    case 3: SetColor(0, 0, 1); break;
    default: SetColor(1, 1, 1); break;
  }
}

void TGimpColorBar32::SetColor(double r, double g, double b) {
  for (int i = 0; i < 256; ++i)
    Colors[size_t(i)] = {uint8_t(ClampToByte(Round(i * b))), uint8_t(ClampToByte(Round(i * g))),
                         uint8_t(ClampToByte(Round(i * r)))};
}

void TGimpColorBar32::SetBuffers(const std::array<uint8_t, 256>& red, const std::array<uint8_t, 256>& green,
                                 const std::array<uint8_t, 256>& blue) {
  // Stored in the same blue, green, red order.
  for (size_t i = 0; i < 256; ++i) Colors[i] = {blue[i], green[i], red[i]};
}

void TGimpColorBar32::PaintTo(TBitmap32& bitmap) {
  if (bitmap.Empty()) return;
  const int32_t w = bitmap.Width(), h = bitmap.Height();
  auto paint = [&](int32_t x, int32_t y, size_t index) {
    const auto& c = Colors[index];
    bitmap.SetPixel(x, y, Color32(c[2], c[1], c[0], AlphaComponent(bitmap.Pixel(x, y))));
  };
  if (Orientation == 0) {
    // The first horizontal paint fills every row; after it, only the top h / 2 rows are repainted.
    const int32_t rows = PaintedOnce ? h / 2 : h;
    for (int32_t y = 0; y < rows; ++y)
      for (int32_t x = 0; x < w; ++x) paint(x, y, size_t(int64_t(x) * 256 / w));
    PaintedOnce = 1;
  } else {
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) paint(x, y, size_t(255 - int64_t(y) * 256 / h));
  }
  bitmap.Changed();
}

// ---------------------------------------------------------------- tool

TGimpCurvesTool32::TGimpCurvesTool32(const TBitmap32& bitmap) : FHorzBar(256, 12), FVertBar(12, 256), FSource(bitmap) {
  Init();
}

void TGimpCurvesTool32::Init() {
  FColor = 1;
  FLut.clear();
  FChannel = 0;
  FLogScale = 0;
  FCurveType = kSmoothCurve;
  ResetAllCurves(FCurves);
  // The histogram and colour bar are rebuilt; the histogram is counted from FSource and drawn for
  // the value channel.
  FHistogram = TGimpHistogram32();
  FHistogram.Calculate(FSource);
  FHistogram.Draw(0);
  FColorBar = TGimpColorBar32();
}

void TGimpCurvesTool32::SetChannel(int index) {
  // An unchanged or out-of-range index is ignored; the new channel takes the tool's current curve
  // type.
  if (index == FChannel || index < 0 || index >= kCurveChannels) return;
  FChannel = index;
  FCurves.CurveType[size_t(index)] = FCurveType;
  FHistogram.Draw(index);
}

void TGimpCurvesTool32::SetHistogramType(uint8_t logScale) {
  if (logScale == FLogScale) return;
  FLogScale = logScale;
  FHistogram.LogScale = logScale;
  FHistogram.Draw(FChannel);
}

void TGimpCurvesTool32::SetCurveType(int curveType) {
  if (curveType == FCurveType) return;
  FCurveType = curveType;
  // The tool's type is stored first, so it changes even when the channel already has that type.
  int& type = FCurves.CurveType[size_t(FChannel)];
  if (type == curveType) return;
  type = curveType;
  if (curveType == kSmoothCurve) {
    auto& pts = FCurves.Points[size_t(FChannel)];
    const auto& curve = FCurves.Curve[size_t(FChannel)];
    // Switching to smooth samples the drawn curve at x = 0, 32, ..., 224 and 255 (256 clamped)
    // into the even slots 0 to 16; the odd slots keep their points.
    for (int i = 0; i <= 8; ++i) {
      const int x = ClampToByte(i * 32);
      pts[size_t(i) * 2] = Point(x, curve[size_t(x)]);
    }
    RecalcCurveChannel(FCurves, FChannel);
  }
}

void TGimpCurvesTool32::DrawParts(int flags, TBitmap32& graph, TBitmap32& horzBar, TBitmap32& vertBar) {
  if (flags & 4) {
    FHistogram.Picture.DrawTo(graph, 0, 0);
    DrawGraph(graph);
  }
  if (flags & 1) {
    const auto& curves = FCurves.Curve;
    // For red, green and blue the bar shows all three curves together; for value and alpha it
    // shows that one curve in grey.
    if (FChannel >= 1 && FChannel <= 3)
      FColorBar.SetBuffers(curves[1], curves[2], curves[3]);
    else
      FColorBar.SetBuffers(curves[size_t(FChannel)], curves[size_t(FChannel)], curves[size_t(FChannel)]);
    FColorBar.Orientation = 0;
    FColorBar.PaintTo(FHorzBar);
    FHorzBar.DrawTo(horzBar, 0, 0);
  }
  if (flags & 2) {
    FColorBar.SetChannel(FChannel);
    FColorBar.Orientation = 1;
    FColorBar.PaintTo(FVertBar);
    FVertBar.DrawTo(vertBar, 0, 0);
  }
}

void TGimpCurvesTool32::DrawGraph(TBitmap32& graph) {
  const int32_t W = graph.Width(), H = graph.Height();
  // The plot keeps a 3-pixel margin on each side.
  const int32_t w = W - 6, h = H - 6;
  if (w < 1 || h < 1) return;
  constexpr TColor32 kGrid = 0xFF7F7F7Fu;
  for (int i = 1; i <= 3; ++i) {
    // Grid lines at the quarters of the plot.
    const int32_t y = i * (h / 4) + 3, x = i * (w / 4) + 3;
    graph.Line(3, y, W - 4, y, kGrid);
    graph.Line(x, 3, x, h + 2, kGrid);
  }
  graph.FrameRect(3, 3, W - 3, h + 3, kGrid);
  const auto& curve = FCurves.Curve[size_t(FChannel)];
  // px maps 0..256 across the plot; py flips values so that 255 is at the top.
  auto px = [&](int i) { return int32_t(Round(double(w) * i / 256)) + 3; };
  auto py = [&](int v) { return int32_t(Round(double(h) * (255 - v) / 256)) + 3; };
  for (int i = 0; i < 255; ++i) graph.Line(px(i), py(curve[size_t(i)]), px(i + 1), py(curve[size_t(i) + 1]), clBlack32);
  if (FCurves.CurveType[size_t(FChannel)] == kSmoothCurve)
    for (const TPoint& p : FCurves.Points[size_t(FChannel)])
      if (p.X != -1)
        DrawArc(graph, true, int32_t(Round(double(w) * p.X / 256)), int32_t(Round(double(h) * (255 - p.Y) / 256)), 6,
                6, 0, 23040, clBlack32);
  graph.Changed();
}

void TGimpCurvesTool32::BuildLut(int nChannels) {
  // One table per channel, each filled from its composed curves.
  FLut.assign(size_t(std::max(nChannels, 0)), {});
  for (int i = 0; i < nChannels; ++i)
    for (int j = 0; j < 256; ++j) {
      const Extended t = CurveValueAt(FCurves, nChannels, i, j / 255.0) * 255;
      // The half added before rounding lifts every fraction up to the next level. A value
      // that already is a level (up to the interpolation's rounding noise) stays as it
      // is, so unchanged curves give the identity table.
      const Extended level = std::nearbyint(t);
      const int64_t v = std::fabs(t - level) < 1e-9L ? int64_t(level) : Round(t + 0.5L);
      FLut[size_t(i)][size_t(j)] = uint8_t(ClampToByte(v));
    }
}

void TGimpCurvesTool32::ApplyToBitmap(TBitmap32& dst) {
  // Three tables, so alpha passes through unchanged; reading FSource means repeated applies never
  // stack.
  BuildLut(3);
  ApplyGimpLut(FLut, FSource, dst);
}

void TGimpCurvesTool32::ResetCurrentChannel() {
  // Clears the grabbed point; the channel's curve type is kept.
  FGrabPoint = -1;
  ResetCurveChannel(FCurves, FChannel);
}

void TGimpCurvesTool32::ResetAllChannels() {
  FGrabPoint = -1;
  for (int c = 0; c < kCurveChannels; ++c) ResetCurveChannel(FCurves, c);
}

}  // namespace zant
