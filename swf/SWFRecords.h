// The bit-packed records every SWF tag is made of: the writer's byte and bit helpers,
// rectangles, matrices, colour transforms and action lists. The movie and shape
// writers build their tags from these; nothing here touches a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace zant::swf {

using TBytes = std::vector<uint8_t>;

// Tag codes the writer emits.
constexpr int kTagEnd = 0;
constexpr int kTagShowFrame = 1;
constexpr int kTagSetBackgroundColor = 9;
constexpr int kTagDoAction = 12;
constexpr int kTagDefineBitsJPEG2 = 21;
constexpr int kTagPlaceObject2 = 26;
constexpr int kTagRemoveObject2 = 28;
constexpr int kTagDefineShape3 = 32;
constexpr int kTagFrameLabel = 43;

// Coordinates are kept below 2^30 twips so every bit-count field (5 bits) can hold them.
constexpr int32_t kMaxTwips = (1 << 30) - 1;

void PutU8(TBytes& out, uint8_t value);
void PutU16(TBytes& out, uint16_t value);
void PutU32(TBytes& out, uint32_t value);
void PutBytes(TBytes& out, const TBytes& data);
// Short tag header: one 16-bit word code << 6 | length (length below 63).
void PutShortTagHeader(TBytes& out, int code, int length);
// Long tag header: code << 6 | 0x3F, then the 32-bit length.
void PutLongTagHeader(TBytes& out, int code, uint32_t length);

// Pixels to twips: times 20, cut toward zero, clamped to +-kMaxTwips (NaN gives 0).
int32_t ToTwips(double pixels);
// A value as 16.16 fixed point: times 65536, cut toward zero, clamped like twips.
int32_t ToFixed(double value);
// Bits a signed field needs for all values: 1 + binary digits of the largest magnitude.
int SignedBitCount(std::initializer_list<int32_t> values);
// Bits a 16.16 field needs: 17 + binary digits of the largest integer part.
int FixedBitCount(std::initializer_list<int32_t> values);

// Writes bit fields most significant bit first; Finish pads the last byte with zeros.
class TBitWriter {
 public:
  void Write(uint32_t value, int bits);  // the low `bits` bits of value
  void WriteSigned(int32_t value, int bits) { Write(static_cast<uint32_t>(value), bits); }
  // Pads to a byte boundary and appends the bytes written so far to out.
  void FinishInto(TBytes& out);
  TBytes Finish();

 private:
  TBytes FBytes;
  uint32_t FPending = 0;  // bits not yet stored, right-aligned
  int FPendingCount = 0;
};

// RECT: four coordinates given in pixels and kept in twips.
class CSWFRectangle {
 public:
  CSWFRectangle() { Pack(); }
  void SetCorners(double x1, double y1, double x2, double y2);
  void SetBounds(double x, double y, double w, double h) { SetCorners(x, y, x + w, y + h); }

  double X1() const { return FX1; }
  double Y1() const { return FY1; }
  double X2() const { return FX2; }
  double Y2() const { return FY2; }
  int32_t TwipsX1() const { return FTwipsX1; }
  int32_t TwipsX2() const { return FTwipsX2; }
  int32_t TwipsY1() const { return FTwipsY1; }
  int32_t TwipsY2() const { return FTwipsY2; }
  int BitCount() const { return FBits; }
  const TBytes& Bytes() const { return FPacked; }
  size_t Length() const { return FPacked.size(); }

 private:
  void Pack();
  double FX1 = 0, FX2 = 0, FY1 = 0, FY2 = 0;
  int32_t FTwipsX1 = 0, FTwipsX2 = 0, FTwipsY1 = 0, FTwipsY2 = 0;
  int FBits = 0;
  TBytes FPacked;
};

// MATRIX: scale, rotate/skew and translation; the flags, bit counts and fixed values
// are derived again every time the values are set.
class CSWFMatrix {
 public:
  CSWFMatrix() { Set(0, 0, 0, 0, 0, 0); }
  // Scale and rotate/skew as plain numbers, translation in pixels. Scale 0, 0 leaves the
  // scale out of the record (a player reads that as 1).
  void Set(double scaleX, double scaleY, double rotateSkew0, double rotateSkew1, double translateX,
           double translateY);
  void Get(double& scaleX, double& scaleY, double& rotateSkew0, double& rotateSkew1, double& translateX,
           double& translateY) const;

  bool HasScale() const { return FHasScale; }
  bool HasRotate() const { return FHasRotate; }
  bool HasTranslate() const { return FTranslateBits > 0; }
  int ScaleBits() const { return FScaleBits; }
  int RotateBits() const { return FRotateBits; }
  int TranslateBits() const { return FTranslateBits; }
  const TBytes& Bytes() const { return FPacked; }
  size_t Length() const { return FPacked.size(); }

 private:
  double FScaleX = 0, FScaleY = 0, FRotate0 = 0, FRotate1 = 0, FTranslateX = 0, FTranslateY = 0;
  bool FHasScale = false;
  bool FHasRotate = false;
  int FScaleBits = 0, FRotateBits = 0, FTranslateBits = 0;
  int32_t FFixedScaleX = 0, FFixedScaleY = 0, FFixedRotate0 = 0, FFixedRotate1 = 0;
  int32_t FTwipsX = 0, FTwipsY = 0;
  TBytes FPacked;
};

// CXFORMWITHALPHA: multiply terms (8.8 fixed) and add terms, both always written.
class CSWFColorTransform {
 public:
  CSWFColorTransform();  // every term 0
  CSWFColorTransform(double mulRed, double mulGreen, double mulBlue, double mulAlpha, double addRed,
                     double addGreen, double addBlue, double addAlpha);
  int BitCount() const { return FBits; }
  const TBytes& Bytes() const { return FPacked; }
  size_t Length() const { return FPacked.size(); }

 private:
  void Pack();
  int16_t FMul[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  int16_t FAdd[4] = {0, 0, 0, 0};
  int FBits = 0;
  TBytes FPacked;
};

// A list of action records, built as one DoAction tag (or, inline, the bare records and
// their end byte for embedding elsewhere).
class CSWFAction {
 public:
  explicit CSWFAction(bool inlineActions = false) : FInline(inlineActions) {}
  void Stop();
  void Play();
  void NextFrame();
  void PreviousFrame();
  void GotoFrame(uint16_t frame);
  // Texts longer than a record can hold (64 KiB) are refused: false, nothing added.
  bool GoToLabel(const std::string& label);
  void WaitForFrame(uint16_t frame, uint8_t skipCount);
  bool GetURL(const std::string& url, const std::string& target);
  bool SetTarget(const std::string& name);

  // Builds the bytes afresh from the records added so far.
  const TBytes& Build();
  size_t Length() const { return FBuilt.size(); }

 private:
  struct TRecord {
    uint8_t Code = 0;
    TBytes Data;
  };
  bool AddRecord(uint8_t code, TBytes data);
  bool FInline;
  std::vector<TRecord> FRecords;
  TBytes FBuilt;
};

}  // namespace zant::swf
