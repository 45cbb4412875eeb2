// The model behind the curves dialog: five tone curves (value, red, green, blue, alpha),
// smooth through up to 17 control points or drawn freely, turned into lookup tables and
// applied to a picture, with the picture's histogram drawn behind the curve and two
// colour bars beside the graph.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Arith.h"
#include "Bitmap32.h"

namespace zant {

constexpr int kCurveChannels = 5;  // 0 value, 1 red, 2 green, 3 blue, 4 alpha
constexpr int kCurvePoints = 17;
constexpr int kSmoothCurve = 0;
constexpr int kFreeCurve = 1;

struct TCurvesData {
  std::array<int, kCurveChannels> CurveType{};
  // x = -1 marks a free slot.
  std::array<std::array<TPoint, kCurvePoints>, kCurveChannels> Points{};
  std::array<std::array<uint8_t, 256>, kCurveChannels> Curve{};
};

// Identity curve, slot 0 at (0, 0), slot 16 at (255, 255), the rest free; type kept.
void ResetCurveChannel(TCurvesData& data, int channel);
// Every channel smooth and reset.
void ResetAllCurves(TCurvesData& data);
// Recomputes a smooth channel's curve through its control points; a free curve is kept.
void RecalcCurveChannel(TCurvesData& data, int channel);
// Writes the Catmull-Rom segment from slot p2 to slot p3 (p1 and p4 its neighbours).
void PlotCurveSegment(TCurvesData& data, int channel, int p1, int p2, int p3, int p4);
// The curves applied to x (0..1) for table channel of nChannels: a colour channel's own
// curve, then the value curve when there are more than two channels. The alpha table
// (the last of 2 or 4) never goes through the value curve.
Extended CurveValueAt(const TCurvesData& data, int nChannels, int channel, double x);
int ClampToByte(int64_t value);

// Lookup tables, one per channel.
using TGimpLut = std::vector<std::array<uint8_t, 256>>;
// dst gets src's size; each pixel keeps src's alpha and maps red, green and blue through
// tables 0, 1 and 2. dst may be src. Fewer than three tables leave dst as src.
void ApplyGimpLut(const TGimpLut& lut, const TBitmap32& src, TBitmap32& dst);
inline void FreeGimpLut(TGimpLut& lut) { lut.clear(); }

// Draws an ellipse in the box (left, top, width, height): filled, or its one-pixel
// outline. Angles are in 1/64 degree; an extent of 23040 or more is the whole ellipse,
// the only kind drawn (smaller extents draw nothing).
void DrawArc(TBitmap32& target, bool filled, int32_t left, int32_t top, int32_t width, int32_t height, int start,
             int extent, TColor32 color);

// Histogram of a picture: four bin arrays (0 value = max(R, G, B), 1 red, 2 green,
// 3 blue) and its drawing as grey columns on white.
class TGimpHistogram32 {
 public:
  TGimpHistogram32();

  void Calculate(const TBitmap32& bitmap);
  // Draws the channel's histogram over the whole picture (256 x 256), linear or
  // logarithmic by LogScale.
  void Draw(int channel);
  double GetMaximum(int channel) const;
  double GetScaledMaximum(int channel) const;
  double GetValue(int channel, int bin) const;
  void SetChannelCount(int count);
  void CountPixels(const TBitmap32& bitmap);
  void FreeBins() { FBins.clear(); }

  TBitmap32 Picture;
  TColor32 BarColor = 0xFFBFBFBFu;
  TColor32 BackColor = 0xFFFFFFFFu;
  uint8_t LogScale = 0;

 private:
  // One column of height h pixels from the bottom row up.
  void DrawColumn(int32_t x, int32_t h);

  std::vector<std::array<double, 256>> FBins;
};

// Painter of the colour bars beside the curves graph.
class TGimpColorBar32 {
 public:
  // A grey, red, green or blue ramp for channels 1, 2, 3; white for the rest.
  void SetChannel(int channel);
  // Triple i = i times the colour's channel weights.
  void SetColor(double r, double g, double b);
  // Triple i = (red[i], green[i], blue[i]).
  void SetBuffers(const std::array<uint8_t, 256>& red, const std::array<uint8_t, 256>& green,
                  const std::array<uint8_t, 256>& blue);
  // Horizontal: the first paint fills every row, later ones only the top half (the lower
  // half keeps the first painting). Vertical: light at the top. Alpha kept.
  void PaintTo(TBitmap32& bitmap);

  uint8_t PaintedOnce = 0;
  uint8_t Orientation = 0;  // 0 horizontal, 1 vertical
  std::array<std::array<uint8_t, 3>, 256> Colors{};  // blue, green, red
};

// The curves dialog's tool: the curve data, the histogram of the picture it was made
// for, and the drawing of graph and bars.
class TGimpCurvesTool32 {
 public:
  explicit TGimpCurvesTool32(const TBitmap32& bitmap);

  void Init();
  void SetChannel(int index);
  void SetHistogramType(uint8_t logScale);
  void SetCurveType(int curveType);
  // Flags: 4 histogram and graph into graph, 1 the horizontal bar, 2 the vertical bar.
  void DrawParts(int flags, TBitmap32& graph, TBitmap32& horzBar, TBitmap32& vertBar);
  void DrawGraph(TBitmap32& graph);
  void BuildLut(int nChannels);
  void FreeLut() { FreeGimpLut(FLut); }
  // dst := the untouched source mapped through the curves (alpha kept).
  void ApplyToBitmap(TBitmap32& dst);
  void ResetCurrentChannel();
  void ResetAllChannels();

  TGimpLut FLut;
  uint8_t FColor = 1;
  int FChannel = 0;
  TGimpHistogram32 FHistogram;
  TGimpColorBar32 FColorBar;
  TBitmap32 FHorzBar;
  TBitmap32 FVertBar;
  TBitmap32 FSource;
  uint8_t FLogScale = 0;
  int FCurveType = kSmoothCurve;
  TCurvesData FCurves;
  int FGrabPoint = -1;
  int FLastY = 0;
  int FLeftBound = -1;
  int FRightBound = 256;
};

}  // namespace zant
