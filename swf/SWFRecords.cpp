/*
 * Encodes the bit-packed SWF records. Numbers are first turned into twips or 16.16 fixed point
 * with clamping, SignedBitCount and FixedBitCount pick the narrowest field width for a group of
 * values, and TBitWriter packs the fields most significant bit first. CSWFRectangle, CSWFMatrix
 * and CSWFColorTransform repack their bytes whenever their values are set, so Bytes() always
 * matches the latest values. CSWFAction keeps its records as code and data pairs and lays them
 * out, with the DoAction header unless inline, only when Build is called.
 */
#include "SWFRecords.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace zant::swf {
namespace {

// NaN maps to 0, and anything at or beyond the limit maps to the limit itself, so the cast never
// sees an out-of-range double; for example 1e12 with limit kMaxTwips gives kMaxTwips.
int32_t ClampToInt(double value, int32_t limit) {
  if (std::isnan(value)) return 0;
  if (value >= limit) return limit;
  if (value <= -limit) return -limit;
  return static_cast<int32_t>(value);  // cuts toward zero
}

// Widens to 64 bits before negating, so INT32_MIN yields 2^31 instead of overflowing.
uint32_t Magnitude(int32_t v) {
  return v < 0 ? static_cast<uint32_t>(-static_cast<int64_t>(v)) : static_cast<uint32_t>(v);
}

int16_t ClampTerm(double value) {
  // Colour terms are kept within 15 signed bits so their 4-bit count field holds them.
  return static_cast<int16_t>(ClampToInt(value, 16383));
}

// The terminator makes each text one byte longer than the string, and that byte counts against the
// 0xFFFF record limit.
TBytes TextWithZero(const std::string& text) {
  TBytes data(text.begin(), text.end());
  data.push_back(0);
  return data;
}

}  // namespace

void PutU8(TBytes& out, uint8_t value) { out.push_back(value); }

void PutU16(TBytes& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(TBytes& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutBytes(TBytes& out, const TBytes& data) { out.insert(out.end(), data.begin(), data.end()); }

// Only the low six bits of length are kept, so 63 or more bytes need the long form.
void PutShortTagHeader(TBytes& out, int code, int length) {
  PutU16(out, static_cast<uint16_t>((code << 6) | (length & 0x3F)));
}

void PutLongTagHeader(TBytes& out, int code, uint32_t length) {
  PutU16(out, static_cast<uint16_t>((code << 6) | 0x3F));
  PutU32(out, length);
}

int32_t ToTwips(double pixels) { return ClampToInt(pixels * 20.0, kMaxTwips); }

int32_t ToFixed(double value) { return ClampToInt(value * 65536.0, kMaxTwips); }

// Example: values 200 and -5 give largest 200 and bit_width 8, so 9 bits; all zeros give 1 bit,
// the sign bit alone.
int SignedBitCount(std::initializer_list<int32_t> values) {
  uint32_t largest = 0;
  for (int32_t v : values) largest = std::max(largest, Magnitude(v));
  return 1 + std::bit_width(largest);
}

// Only the integer part above bit 16 is measured, and the 17 covers the sign and 16 fraction bits.
// Scale 0.5 (32768) needs 17 bits; scale 1.0 (65536) needs 18.
int FixedBitCount(std::initializer_list<int32_t> values) {
  uint32_t largest = 0;
  for (int32_t v : values) largest = std::max(largest, Magnitude(v) >> 16);
  return 17 + std::bit_width(largest);
}

// ---- TBitWriter

void TBitWriter::Write(uint32_t value, int bits) {
  // Bits enter FPending from the right, and every eighth bit flushes a byte, so at most 7 bits
  // wait between calls. Higher bits of value are ignored, which is how WriteSigned stores a
  // negative number in two's complement within `bits`.
  for (int i = bits - 1; i >= 0; --i) {
    FPending = (FPending << 1) | ((value >> i) & 1u);
    if (++FPendingCount == 8) {
      FBytes.push_back(static_cast<uint8_t>(FPending));
      FPending = 0;
      FPendingCount = 0;
    }
  }
}

void TBitWriter::FinishInto(TBytes& out) {
  // Padding exactly the missing bits completes the byte and leaves FPendingCount at 0; clearing
  // FBytes lets the writer start a new record.
  if (FPendingCount > 0) Write(0, 8 - FPendingCount);
  PutBytes(out, FBytes);
  FBytes.clear();
}

TBytes TBitWriter::Finish() {
  TBytes out;
  FinishInto(out);
  return out;
}

// ---- CSWFRectangle

void CSWFRectangle::SetCorners(double x1, double y1, double x2, double y2) {
  FX1 = x1;
  FY1 = y1;
  FX2 = x2;
  FY2 = y2;
  Pack();
}

// Fields go in X1, X2, Y1, Y2 order with one shared width. The default all-zero rectangle packs to
// 5 + 4 × 1 bits, padded to 2 bytes.
void CSWFRectangle::Pack() {
  FTwipsX1 = ToTwips(FX1);
  FTwipsX2 = ToTwips(FX2);
  FTwipsY1 = ToTwips(FY1);
  FTwipsY2 = ToTwips(FY2);
  FBits = SignedBitCount({FTwipsX1, FTwipsX2, FTwipsY1, FTwipsY2});
  TBitWriter w;
  w.Write(static_cast<uint32_t>(FBits), 5);
  for (int32_t v : {FTwipsX1, FTwipsX2, FTwipsY1, FTwipsY2}) w.WriteSigned(v, FBits);
  FPacked = w.Finish();
}

// ---- CSWFMatrix

void CSWFMatrix::Set(double scaleX, double scaleY, double rotateSkew0, double rotateSkew1, double translateX,
                     double translateY) {
  FScaleX = scaleX;
  FScaleY = scaleY;
  FRotate0 = rotateSkew0;
  FRotate1 = rotateSkew1;
  FTranslateX = translateX;
  FTranslateY = translateY;

  // A part whose two values are both 0 is left out of the record (flag 0, no bit count), and its
  // fixed values and bits are reset to 0 so the getters report it absent.
  FHasScale = scaleX != 0 || scaleY != 0;
  FFixedScaleX = FHasScale ? ToFixed(scaleX) : 0;
  FFixedScaleY = FHasScale ? ToFixed(scaleY) : 0;
  FScaleBits = FHasScale ? FixedBitCount({FFixedScaleX, FFixedScaleY}) : 0;

  FHasRotate = rotateSkew0 != 0 || rotateSkew1 != 0;
  FFixedRotate0 = FHasRotate ? ToFixed(rotateSkew0) : 0;
  FFixedRotate1 = FHasRotate ? ToFixed(rotateSkew1) : 0;
  FRotateBits = FHasRotate ? FixedBitCount({FFixedRotate0, FFixedRotate1}) : 0;

  const bool hasTranslate = translateX != 0 || translateY != 0;
  FTwipsX = hasTranslate ? ToTwips(translateX) : 0;
  FTwipsY = hasTranslate ? ToTwips(translateY) : 0;
  FTranslateBits = hasTranslate ? SignedBitCount({FTwipsX, FTwipsY}) : 0;

  TBitWriter w;
  w.Write(FHasScale ? 1 : 0, 1);
  if (FHasScale) {
    w.Write(static_cast<uint32_t>(FScaleBits), 5);
    w.WriteSigned(FFixedScaleX, FScaleBits);
    w.WriteSigned(FFixedScaleY, FScaleBits);
  }
  w.Write(FHasRotate ? 1 : 0, 1);
  if (FHasRotate) {
    w.Write(static_cast<uint32_t>(FRotateBits), 5);
    w.WriteSigned(FFixedRotate0, FRotateBits);
    w.WriteSigned(FFixedRotate1, FRotateBits);
  }
  // Translation has no flag: the 5-bit count is always written, and 0 means no values follow.
  // Example: translate 10, 0 pixels gives 200 twips and 9 bits.
  w.Write(static_cast<uint32_t>(FTranslateBits), 5);
  if (FTranslateBits > 0) {
    w.WriteSigned(FTwipsX, FTranslateBits);
    w.WriteSigned(FTwipsY, FTranslateBits);
  }
  FPacked = w.Finish();
}

// Returns the doubles as passed to Set, not the clamped fixed values, so read-modify-write callers
// keep their own precision.
void CSWFMatrix::Get(double& scaleX, double& scaleY, double& rotateSkew0, double& rotateSkew1,
                     double& translateX, double& translateY) const {
  scaleX = FScaleX;
  scaleY = FScaleY;
  rotateSkew0 = FRotate0;
  rotateSkew1 = FRotate1;
  translateX = FTranslateX;
  translateY = FTranslateY;
}

// ---- CSWFColorTransform

CSWFColorTransform::CSWFColorTransform() { Pack(); }

CSWFColorTransform::CSWFColorTransform(double mulRed, double mulGreen, double mulBlue, double mulAlpha,
                                       double addRed, double addGreen, double addBlue, double addAlpha) {
  const double mul[4] = {mulRed, mulGreen, mulBlue, mulAlpha};
  const double add[4] = {addRed, addGreen, addBlue, addAlpha};
  for (int i = 0; i < 4; ++i) {
    // Multiply terms become 8.8 fixed (1.0 gives 256), while add terms are used as they are; both
    // are clamped to ±16383.
    FMul[i] = ClampTerm(mul[i] * 256.0);
    FAdd[i] = ClampTerm(add[i]);
  }
  Pack();
}

void CSWFColorTransform::Pack() {
  // At least 10 bits are used; a multiply of 1.0 (256) gives 1 + 9 = 10. The largest clamped term,
  // 16383, needs 15 bits, which the 4-bit count still holds.
  FBits = std::max(10, SignedBitCount({FMul[0], FMul[1], FMul[2], FMul[3], FAdd[0], FAdd[1], FAdd[2], FAdd[3]}));
  TBitWriter w;
  w.Write(1, 1);  // has add terms
  w.Write(1, 1);  // has multiply terms
  w.Write(static_cast<uint32_t>(FBits), 4);
  for (int16_t v : FMul) w.WriteSigned(v, FBits);
  for (int16_t v : FAdd) w.WriteSigned(v, FBits);
  FPacked = w.Finish();
}

// ---- CSWFAction

bool CSWFAction::AddRecord(uint8_t code, TBytes data) {
  // The record length field is 16 bits, so larger data is refused before anything is stored.
  if (data.size() > 0xFFFF) return false;
  FRecords.push_back(TRecord{code, std::move(data)});
  return true;
}

// Records without data can never be refused, so the result is ignored.
void CSWFAction::Stop() { AddRecord(0x07, {}); }
void CSWFAction::Play() { AddRecord(0x06, {}); }
void CSWFAction::NextFrame() { AddRecord(0x04, {}); }
void CSWFAction::PreviousFrame() { AddRecord(0x05, {}); }

void CSWFAction::GotoFrame(uint16_t frame) {
  TBytes data;
  PutU16(data, frame);
  AddRecord(0x81, std::move(data));
}

bool CSWFAction::GoToLabel(const std::string& label) { return AddRecord(0x8C, TextWithZero(label)); }

void CSWFAction::WaitForFrame(uint16_t frame, uint8_t skipCount) {
  TBytes data;
  PutU16(data, frame);
  PutU8(data, skipCount);
  AddRecord(0x8A, std::move(data));
}

bool CSWFAction::GetURL(const std::string& url, const std::string& target) {
  TBytes data = TextWithZero(url);
  PutBytes(data, TextWithZero(target));
  return AddRecord(0x83, std::move(data));
}

bool CSWFAction::SetTarget(const std::string& name) { return AddRecord(0x8B, TextWithZero(name)); }

const TBytes& CSWFAction::Build() {
  TBytes records;
  for (const TRecord& r : FRecords) {
    PutU8(records, r.Code);
    // Only codes 0x80 and above carry a 16-bit length and data; a lower code is written as its
    // code byte alone.
    if (r.Code >= 0x80) {
      PutU16(records, static_cast<uint16_t>(r.Data.size()));
      PutBytes(records, r.Data);
    }
  }
  FBuilt.clear();
  // FBuilt is rebuilt from scratch on each call. The header length counts the records plus the end
  // byte appended below, and inline builds leave the header out for embedding in another tag.
  if (!FInline) PutLongTagHeader(FBuilt, kTagDoAction, static_cast<uint32_t>(records.size() + 1));
  PutBytes(FBuilt, records);
  PutU8(FBuilt, 0);
  return FBuilt;
}

}  // namespace zant::swf
