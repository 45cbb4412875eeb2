// The shape character of the SWF library (DefineShape3): bounds, fill and line styles,
// the outline records, and the matrix the movie writes when the shape is placed. The
// slide show uses one bitmap fill and four straight edges per shape; the other fills,
// curves and matrix settings are there for other movies.
#pragma once

#include <cstdint>
#include <vector>

#include "SWFMovie.h"

namespace zant::swf {

// Fill style types.
constexpr uint8_t kFillSolid = 0x00;
constexpr uint8_t kFillLinearGradient = 0x10;
constexpr uint8_t kFillRadialGradient = 0x12;
constexpr uint8_t kFillRepeatingBitmap = 0x40;
constexpr uint8_t kFillClippedBitmap = 0x41;
constexpr uint8_t kFillRepeatingBitmapHard = 0x42;
constexpr uint8_t kFillClippedBitmapHard = 0x43;

// Colours are RGBA words whose bytes in memory order are red, green, blue, alpha
// (red in the low byte).
struct TSWFGradientRecord {
  uint8_t Ratio = 0;
  uint32_t Color = 0;
};

// Most styles of one kind: the 4-bit style-bit fields index at most 2^15 - 1 styles.
constexpr int kMaxShapeStyles = 32767;

class CSWFShape : public CSWFObject {
 public:
  // Bounds in pixels (corners); depth is where the slide show places the shape.
  CSWFShape(uint16_t id, double x1, double y1, double x2, double y2, uint16_t depth);

  // Each returns the new number of styles (the style's 1-based index), or 0 when the
  // style was refused (unknown type, empty gradient, empty source rectangle, too many).
  int AddSolidFill(uint32_t rgba);
  int AddGradientFill(uint8_t type, double x1, double y1, double x2, double y2,
                      const TSWFGradientRecord* records, int count);
  int AddBitmapFill(uint16_t bitmapId, uint8_t type, double srcX1, double srcY1, double srcX2, double srcY2,
                    double dstX1, double dstY1, double dstX2, double dstY2);
  int AddLineStyle(double width, uint32_t rgba);

  // Records; each returns the new record count, or 0 when the record was refused
  // (an edge longer than the 17-bit delta fields hold).
  int AddStyleChange(uint16_t lineStyle, uint16_t fillStyle0, uint16_t fillStyle1);
  int AddStyleChange(uint16_t lineStyle, uint16_t fillStyle0, uint16_t fillStyle1, double moveX, double moveY);
  int AddLine(double dx, double dy);
  int AddCurve(double controlDx, double controlDy, double anchorDx, double anchorDy);

  // Placement matrix; each keeps the values it does not set.
  void SetScale(double x, double y);
  void SetRotate(double degrees);
  void SetTranslate(double x, double y);
  void SetSkew(double rotateSkew0, double rotateSkew1);

  const CSWFRectangle& Bounds() const { return FBounds; }
  int FillStyleCount() const { return static_cast<int>(FFills.size()); }
  int LineStyleCount() const { return static_cast<int>(FLines.size()); }
  int RecordCount() const { return static_cast<int>(FRecords.size()); }

  // Builds the whole tag afresh (the end record is added in the build, not kept).
  const TBytes& TagData() override;
  size_t TagDataLength() override { return FTagData.size(); }

 private:
  struct TFillStyle {
    uint8_t Type = 0;
    uint32_t Color = 0;
    CSWFMatrix Matrix;
    std::vector<TSWFGradientRecord> Gradient;
    uint16_t BitmapId = 0;
  };
  struct TLineStyle {
    uint16_t Width = 0;  // twips
    uint32_t Color = 0;
  };
  enum class TRecordKind : uint8_t { StyleChange, Straight, Curve };
  struct TShapeRecord {
    TRecordKind Kind = TRecordKind::StyleChange;
    bool MoveTo = false;
    int Bits = 0;                 // move bits or edge bits
    int32_t Values[4] = {0, 0, 0, 0};  // twips: move x, y / dx, dy / control dx, dy, anchor dx, dy
    uint16_t Fill0 = 0, Fill1 = 0, Line = 0;
  };

  int AddFill(TFillStyle style);

  CSWFRectangle FBounds;
  std::vector<TFillStyle> FFills;
  std::vector<TLineStyle> FLines;
  std::vector<TShapeRecord> FRecords;
};

}  // namespace zant::swf
