/*
 * Builds a DefineShape3 tag from styles and outline records gathered in memory. The Add methods
 * store fill styles, line styles and records, converting pixels to twips and fixing each record's
 * bit width at once. The style Add methods return 1-based counts that style-change records then
 * use as style indexes. TagData serialises everything afresh on each call: character id, bounds,
 * both style arrays, the index widths, the bit-packed records and an end record, behind a long tag
 * header. The Set methods edit the inherited placement matrix by reading all six values back and
 * setting them again with some replaced.
 */
#include "SWFShape.h"

#include <algorithm>
#include <cmath>

namespace zant::swf {
namespace {

// Edge deltas: a 4-bit field stores the bit count minus 2.
constexpr int kMaxEdgeBits = 17;

void PutRGBA(TBytes& out, uint32_t rgba) {
  for (int i = 0; i < 4; ++i) PutU8(out, static_cast<uint8_t>(rgba >> (8 * i)));
}

// Smallest k with 2^k >= count + 1; 0 without styles.
int StyleBits(size_t count) {
  if (count == 0) return 0;
  int k = 0;
  while ((size_t(1) << k) < count + 1) ++k;
  return k;
}

void PutStyleCount(TBytes& out, size_t count) {
  // Counts of 255 or more are written as the escape byte 0xFF followed by a 16-bit count;
  // kMaxShapeStyles keeps that count in range.
  if (count < 255) {
    PutU8(out, static_cast<uint8_t>(count));
  } else {
    PutU8(out, 0xFF);
    PutU16(out, static_cast<uint16_t>(count));
  }
}

}  // namespace

CSWFShape::CSWFShape(uint16_t id, double x1, double y1, double x2, double y2, uint16_t depth)
    : CSWFObject(TSWFObjectKind::Shape, id, depth) {
  FBounds.SetCorners(x1, y1, x2, y2);
}

int CSWFShape::AddFill(TFillStyle style) {
  // Refusing before the add keeps the returned count at most kMaxShapeStyles, so it fits the 15
  // style-index bits.
  if (FFills.size() >= kMaxShapeStyles) return 0;
  FFills.push_back(std::move(style));
  return static_cast<int>(FFills.size());
}

int CSWFShape::AddSolidFill(uint32_t rgba) {
  TFillStyle style;
  style.Type = kFillSolid;
  style.Color = rgba;
  return AddFill(std::move(style));
}

int CSWFShape::AddGradientFill(uint8_t type, double x1, double y1, double x2, double y2,
                               const TSWFGradientRecord* records, int count) {
  // The record count is later written in one byte, hence at most 255; only linear and radial types
  // are accepted.
  if ((type != kFillLinearGradient && type != kFillRadialGradient) || count <= 0 || count > 255 || !records)
    return 0;
  // Example: x1 = 0 and x2 = 100 pixels span 2000 twips, giving x scale 2000 / 32768 ≈ 0.061; the
  // translation is the centre, which Set turns into twips.
  TFillStyle style;
  style.Type = type;
  // The standard gradient square is 32768 twips wide, centred on the origin.
  style.Matrix.Set((x2 - x1) * 20.0 / 32768.0, (y2 - y1) * 20.0 / 32768.0, 0, 0, (x1 + x2) / 2, (y1 + y2) / 2);
  style.Gradient.assign(records, records + count);
  return AddFill(std::move(style));
}

int CSWFShape::AddBitmapFill(uint16_t bitmapId, uint8_t type, double srcX1, double srcY1, double srcX2,
                             double srcY2, double dstX1, double dstY1, double dstX2, double dstY2) {
  // Only the four bitmap types 0x40 to 0x43 are accepted, and a zero or NaN source width or height
  // is refused because it is divided by below.
  if (type < kFillRepeatingBitmap || type > kFillClippedBitmapHard) return 0;
  const double srcW = srcX2 - srcX1;
  const double srcH = srcY2 - srcY1;
  if (srcW == 0 || srcH == 0 || std::isnan(srcW) || std::isnan(srcH)) return 0;
  // Example: a 100-pixel-wide source drawn 200 pixels wide gives x scale 200 / 100 × 20 = 40, and
  // the translation puts the image corner at dstX1, dstY1.
  TFillStyle style;
  style.Type = type;
  style.BitmapId = bitmapId;
  // Bitmap fills are measured in twips per bitmap pixel, hence the factor 20.
  style.Matrix.Set((dstX2 - dstX1) / srcW * 20.0, (dstY2 - dstY1) / srcH * 20.0, 0, 0, dstX1, dstY1);
  return AddFill(std::move(style));
}

int CSWFShape::AddLineStyle(double width, uint32_t rgba) {
  if (FLines.size() >= kMaxShapeStyles) return 0;
  TLineStyle style;
  // Width in twips is clamped to the 16-bit field, so a negative width becomes 0.
  style.Width = static_cast<uint16_t>(std::clamp(ToTwips(width), 0, 0xFFFF));
  style.Color = rgba;
  FLines.push_back(style);
  return static_cast<int>(FLines.size());
}

// Without a move the record keeps MoveTo false and writes no position.
int CSWFShape::AddStyleChange(uint16_t lineStyle, uint16_t fillStyle0, uint16_t fillStyle1) {
  TShapeRecord r;
  r.Kind = TRecordKind::StyleChange;
  r.Line = lineStyle;
  r.Fill0 = fillStyle0;
  r.Fill1 = fillStyle1;
  FRecords.push_back(r);
  return RecordCount();
}

int CSWFShape::AddStyleChange(uint16_t lineStyle, uint16_t fillStyle0, uint16_t fillStyle1, double moveX,
                              double moveY) {
  TShapeRecord r;
  r.Kind = TRecordKind::StyleChange;
  r.MoveTo = true;
  r.Values[0] = ToTwips(moveX);
  r.Values[1] = ToTwips(moveY);
  // No bit limit is checked here: twips are clamped to kMaxTwips, so at most 31 bits, which the
  // 5-bit count holds.
  r.Bits = SignedBitCount({r.Values[0], r.Values[1]});
  r.Line = lineStyle;
  r.Fill0 = fillStyle0;
  r.Fill1 = fillStyle1;
  FRecords.push_back(r);
  return RecordCount();
}

int CSWFShape::AddLine(double dx, double dy) {
  TShapeRecord r;
  r.Kind = TRecordKind::Straight;
  r.Values[0] = ToTwips(dx);
  r.Values[1] = ToTwips(dy);
  // At least 2 bits, since the record stores the count minus 2. Example: dx 3276.75 pixels is
  // 65535 twips and 17 bits, accepted; 3276.8 pixels is 65536 twips and 18 bits, refused with
  // nothing added.
  r.Bits = std::max(2, SignedBitCount({r.Values[0], r.Values[1]}));
  if (r.Bits > kMaxEdgeBits) return 0;
  FRecords.push_back(r);
  return RecordCount();
}

int CSWFShape::AddCurve(double controlDx, double controlDy, double anchorDx, double anchorDy) {
  TShapeRecord r;
  r.Kind = TRecordKind::Curve;
  r.Values[0] = ToTwips(controlDx);
  r.Values[1] = ToTwips(controlDy);
  r.Values[2] = ToTwips(anchorDx);
  r.Values[3] = ToTwips(anchorDy);
  // One width covers all four deltas, so the largest decides; the same 2-bit minimum and 17-bit
  // limit apply as for lines.
  r.Bits = std::max(2, SignedBitCount({r.Values[0], r.Values[1], r.Values[2], r.Values[3]}));
  if (r.Bits > kMaxEdgeBits) return 0;
  FRecords.push_back(r);
  return RecordCount();
}

void CSWFShape::SetScale(double x, double y) {
  double sx, sy, r0, r1, tx, ty;
  // Every current value is read so that only the scale changes; the translate and skew setters
  // below follow the same pattern.
  Matrix().Get(sx, sy, r0, r1, tx, ty);
  Matrix().Set(x, y, r0, r1, tx, ty);
}

void CSWFShape::SetRotate(double degrees) {
  // At quarter turns one term would be exactly 0 and drop out of the record; a twentieth
  // of a degree keeps every term present.
  if (std::isfinite(degrees) && std::fmod(std::trunc(degrees), 90.0) == 0) degrees += 0.05;
  const double theta = degrees * 0.017453292222222222;
  double sx, sy, r0, r1, tx, ty;
  Matrix().Get(sx, sy, r0, r1, tx, ty);
  // Both scale terms are replaced by cos theta and the skew terms by ±sin theta, so an earlier
  // SetScale or SetSkew is lost; only the translation is kept.
  Matrix().Set(std::cos(theta), std::cos(theta), std::sin(theta), -std::sin(theta), tx, ty);
}

void CSWFShape::SetTranslate(double x, double y) {
  double sx, sy, r0, r1, tx, ty;
  Matrix().Get(sx, sy, r0, r1, tx, ty);
  Matrix().Set(sx, sy, r0, r1, x, y);
}

void CSWFShape::SetSkew(double rotateSkew0, double rotateSkew1) {
  double sx, sy, r0, r1, tx, ty;
  Matrix().Get(sx, sy, r0, r1, tx, ty);
  Matrix().Set(sx, sy, rotateSkew0, rotateSkew1, tx, ty);
}

const TBytes& CSWFShape::TagData() {
  // Index widths come from the style counts; with no styles of a kind the width is 0, and
  // style-change records then write no bits for that index.
  const int fillBits = StyleBits(FFills.size());
  const int lineBits = StyleBits(FLines.size());

  TBytes body;
  PutU16(body, CharacterId());
  PutBytes(body, FBounds.Bytes());
  PutStyleCount(body, FFills.size());
  for (const TFillStyle& f : FFills) {
    PutU8(body, f.Type);
    // Solid fills carry a colour, gradients a matrix plus their ratio and colour pairs, and every
    // other type is written as a bitmap fill with its id and matrix.
    if (f.Type == kFillSolid) {
      PutRGBA(body, f.Color);
    } else if (f.Type == kFillLinearGradient || f.Type == kFillRadialGradient) {
      PutBytes(body, f.Matrix.Bytes());
      PutU8(body, static_cast<uint8_t>(f.Gradient.size()));
      for (const TSWFGradientRecord& g : f.Gradient) {
        PutU8(body, g.Ratio);
        PutRGBA(body, g.Color);
      }
    } else {
      PutU16(body, f.BitmapId);
      PutBytes(body, f.Matrix.Bytes());
    }
  }
  PutStyleCount(body, FLines.size());
  for (const TLineStyle& l : FLines) {
    PutU16(body, l.Width);
    PutRGBA(body, l.Color);
  }
  // Fill index width goes in the high nibble and line index width in the low one; kMaxShapeStyles
  // keeps both at most 15.
  PutU8(body, static_cast<uint8_t>((fillBits << 4) | lineBits));

  TBitWriter w;
  for (const TShapeRecord& r : FRecords) {
    switch (r.Kind) {
      // Every style change sets all three style flags, so all three indexes are written each time,
      // each in its style width; an index must not exceed its style count.
      case TRecordKind::StyleChange:
        w.Write(0, 1);  // not an edge
        w.Write(0, 1);  // no new styles
        w.Write(1, 1);  // line style
        w.Write(1, 1);  // fill style 1
        w.Write(1, 1);  // fill style 0
        w.Write(r.MoveTo ? 1 : 0, 1);
        if (r.MoveTo) {
          w.Write(static_cast<uint32_t>(r.Bits), 5);
          w.WriteSigned(r.Values[0], r.Bits);
          w.WriteSigned(r.Values[1], r.Bits);
        }
        w.Write(r.Fill0, fillBits);
        w.Write(r.Fill1, fillBits);
        w.Write(r.Line, lineBits);
        break;
      case TRecordKind::Straight:
        w.Write(1, 1);
        w.Write(1, 1);
        w.Write(static_cast<uint32_t>(r.Bits - 2), 4);
        w.Write(1, 1);  // general line, also when one delta is 0
        w.WriteSigned(r.Values[0], r.Bits);
        w.WriteSigned(r.Values[1], r.Bits);
        break;
      case TRecordKind::Curve:
        w.Write(1, 1);
        w.Write(0, 1);
        w.Write(static_cast<uint32_t>(r.Bits - 2), 4);
        for (int32_t v : r.Values) w.WriteSigned(v, r.Bits);
        break;
    }
  }
  // The end record is six zero bits (not an edge, no flags), and FinishInto then pads to the byte
  // boundary.
  w.Write(0, 6);  // end record
  w.FinishInto(body);

  FTagData.clear();
  // The long header is used whatever the body size, and because the tag is rebuilt on every call,
  // records added later appear in the next build.
  PutLongTagHeader(FTagData, kTagDefineShape3, static_cast<uint32_t>(body.size()));
  PutBytes(FTagData, body);
  return FTagData;
}

}  // namespace zant::swf
