// A small SWF reader of the tests' own, written from the file format and not from the
// writer: it walks the header, every tag to its declared length, and decodes the records
// the slide show uses (RECT, MATRIX, PlaceObject2, DefineShape3). Reads past the data
// throw std::runtime_error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace swftest {

using Bytes = std::vector<uint8_t>;

class BitReader {
 public:
  BitReader(const uint8_t* data, size_t size) : FData(data), FSize(size) {}
  uint32_t U(int bits);
  int32_t S(int bits);
  void Align() { FBit = (FBit + 7) / 8 * 8; }
  uint8_t U8() { Align(); return static_cast<uint8_t>(U(8)); }
  uint16_t U16();
  uint32_t U32();
  size_t BytePos() const { return (FBit + 7) / 8; }
  size_t Size() const { return FSize; }

 private:
  const uint8_t* FData;
  size_t FSize;
  size_t FBit = 0;
};

struct Rect {
  int Bits = 0;
  int32_t XMin = 0, XMax = 0, YMin = 0, YMax = 0;
};
Rect ReadRect(BitReader& r);

struct Matrix {
  bool HasScale = false;
  int ScaleBits = 0;
  int32_t ScaleX = 0, ScaleY = 0;
  bool HasRotate = false;
  int RotateBits = 0;
  int32_t Rotate0 = 0, Rotate1 = 0;
  int TranslateBits = 0;
  int32_t TranslateX = 0, TranslateY = 0;
};
Matrix ReadMatrix(BitReader& r);

struct Tag {
  int Code = 0;
  uint32_t Length = 0;
  bool LongHeader = false;
  size_t Offset = 0;  // of the body in the file
};

struct File {
  std::string Signature;
  int Version = 0;
  uint32_t FileLength = 0;
  Rect FrameSize;
  size_t RectBytes = 0;
  uint16_t FrameRate = 0;
  uint16_t FrameCount = 0;
  std::vector<Tag> Tags;  // up to and including End
};
// Walks every tag; throws when a tag passes the end, no End tag is found, or bytes follow it.
File ReadFile(const Bytes& data);
Bytes LoadBytes(const std::string& path);

struct Place {
  int Flags = 0;
  int Depth = 0;
  int CharacterId = -1;  // -1 for a move
  Matrix M;
};
Place ReadPlaceObject2(const Bytes& data, const Tag& tag);

struct Fill {
  int Type = 0;
  int BitmapId = -1;
  uint32_t Color = 0;  // bytes r, g, b, a in memory order
  Matrix M;
  int GradientCount = 0;
};

struct ShapeRecord {
  char Kind = 'S';  // 'S' style change, 'L' straight edge, 'C' curved edge
  bool MoveTo = false;
  int MoveBits = 0;
  int32_t MoveX = 0, MoveY = 0;
  int Fill0 = 0, Fill1 = 0, Line = 0;
  int EdgeBits = 0;
  bool General = false;
  int32_t Dx = 0, Dy = 0, AnchorDx = 0, AnchorDy = 0;
};

struct Shape {
  int Id = 0;
  Rect Bounds;
  std::vector<Fill> Fills;
  int FillCountByte = 0;
  int LineCount = 0;
  int FillBits = 0, LineBits = 0;
  std::vector<ShapeRecord> Records;  // without the end record
  bool EndsAtTagEnd = false;         // the end record and padding finish exactly at the tag's end
};
Shape ReadDefineShape3(const Bytes& data, const Tag& tag);

}  // namespace swftest
