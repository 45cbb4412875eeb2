/*
 * Decodes SWF bytes for the tests. BitReader keeps one bit position over a borrowed buffer, reads
 * fields high bit first and rounds up to a byte boundary before each whole-byte read; each record
 * reader pulls its fields from one in format order. ReadFile hops from tag to tag by declared
 * length, and the tag readers build a fresh BitReader over just the tag's body, so over-reading a
 * tag throws instead of running into the next one.
 */
#include "SwfReader.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace swftest {

// Bit n of the stream is bit 7 - n % 8 of byte n / 8, so each byte gives up its high bit first,
// shifted in to build the value.
uint32_t BitReader::U(int bits) {
  uint32_t v = 0;
  for (int i = 0; i < bits; ++i) {
    const size_t byte = FBit / 8;
    if (byte >= FSize) throw std::runtime_error("read past the end");
    v = (v << 1) | ((FData[byte] >> (7 - FBit % 8)) & 1u);
    ++FBit;
  }
  return v;
}

int32_t BitReader::S(int bits) {
  if (bits == 0) return 0;
  const uint32_t v = U(bits);
  // Sign extension: with 4 bits, 1110 (14) has its top bit set, so every higher bit is filled and
  // it reads as -2.
  if (bits < 32 && (v & (1u << (bits - 1)))) return static_cast<int32_t>(v | ~((1u << bits) - 1));
  return static_cast<int32_t>(v);
}

uint16_t BitReader::U16() {
  const uint16_t lo = U8();
  return static_cast<uint16_t>(lo | (U8() << 8));
}

uint32_t BitReader::U32() {
  const uint32_t lo = U16();
  return lo | (static_cast<uint32_t>(U16()) << 16);
}

Rect ReadRect(BitReader& r) {
  Rect rect;
  // RECT starts on a byte boundary and pads its last byte, hence an Align on each side.
  r.Align();
  rect.Bits = static_cast<int>(r.U(5));
  rect.XMin = r.S(rect.Bits);
  rect.XMax = r.S(rect.Bits);
  rect.YMin = r.S(rect.Bits);
  rect.YMax = r.S(rect.Bits);
  r.Align();
  return rect;
}

Matrix ReadMatrix(BitReader& r) {
  Matrix m;
  r.Align();
  // Scale and rotate are present only when their flag bit is set; the translate width is always
  // there, and a width of 0 gives two zeros.
  m.HasScale = r.U(1) != 0;
  if (m.HasScale) {
    m.ScaleBits = static_cast<int>(r.U(5));
    m.ScaleX = r.S(m.ScaleBits);
    m.ScaleY = r.S(m.ScaleBits);
  }
  m.HasRotate = r.U(1) != 0;
  if (m.HasRotate) {
    m.RotateBits = static_cast<int>(r.U(5));
    m.Rotate0 = r.S(m.RotateBits);
    m.Rotate1 = r.S(m.RotateBits);
  }
  m.TranslateBits = static_cast<int>(r.U(5));
  m.TranslateX = r.S(m.TranslateBits);
  m.TranslateY = r.S(m.TranslateBits);
  r.Align();
  return m;
}

Bytes LoadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

File ReadFile(const Bytes& data) {
  File f;
  BitReader r(data.data(), data.size());
  for (int i = 0; i < 3; ++i) f.Signature += static_cast<char>(r.U8());
  f.Version = r.U8();
  f.FileLength = r.U32();
  const size_t rectStart = r.BytePos();
  f.FrameSize = ReadRect(r);
  f.RectBytes = r.BytePos() - rectStart;
  f.FrameRate = r.U16();
  f.FrameCount = r.U16();
  size_t pos = r.BytePos();
  for (;;) {
    BitReader h(data.data() + pos, data.size() - pos);
    const uint16_t word = h.U16();
    Tag t;
    // The code is the top 10 bits and the length the low 6; 0x3F there means a 32-bit length
    // follows.
    t.Code = word >> 6;
    t.Length = word & 0x3F;
    if (t.Length == 0x3F) {
      t.LongHeader = true;
      t.Length = h.U32();
    }
    t.Offset = pos + h.BytePos();
    if (t.Offset + t.Length > data.size()) throw std::runtime_error("tag passes the end of the file");
    f.Tags.push_back(t);
    pos = t.Offset + t.Length;
    if (t.Code == 0) break;
  }
  if (pos != data.size()) throw std::runtime_error("bytes after the End tag");
  return f;
}

Place ReadPlaceObject2(const Bytes& data, const Tag& tag) {
  if (tag.Code != 26) throw std::runtime_error("not PlaceObject2");
  BitReader r(data.data() + tag.Offset, tag.Length);
  Place p;
  p.Flags = r.U8();
  p.Depth = r.U16();
  // Only the character flag 0x02 and matrix flag 0x04 are read; any other flagged field stays
  // unread and makes the length check below throw.
  if (p.Flags & 0x02) p.CharacterId = r.U16();
  if (p.Flags & 0x04) p.M = ReadMatrix(r);
  if (r.BytePos() != tag.Length) throw std::runtime_error("PlaceObject2 length differs from its content");
  return p;
}

Shape ReadDefineShape3(const Bytes& data, const Tag& tag) {
  if (tag.Code != 32) throw std::runtime_error("not DefineShape3");
  BitReader r(data.data() + tag.Offset, tag.Length);
  Shape s;
  s.Id = r.U16();
  s.Bounds = ReadRect(r);
  s.FillCountByte = r.U8();
  // 0xFF in the count byte is an escape: the real count follows as 16 bits.
  int fills = s.FillCountByte == 0xFF ? r.U16() : s.FillCountByte;
  for (int i = 0; i < fills; ++i) {
    Fill f;
    f.Type = r.U8();
    if (f.Type == 0x00) {
      f.Color = r.U32();
    } else if (f.Type == 0x10 || f.Type == 0x12) {
      f.M = ReadMatrix(r);
      f.GradientCount = r.U8();
      for (int g = 0; g < f.GradientCount; ++g) {
        r.U8();
        r.U32();
      }
    } else if (f.Type >= 0x40 && f.Type <= 0x43) {
      f.BitmapId = r.U16();
      f.M = ReadMatrix(r);
    } else {
      throw std::runtime_error("unknown fill type");
    }
    s.Fills.push_back(f);
  }
  int lines = r.U8();
  if (lines == 0xFF) lines = r.U16();
  s.LineCount = lines;
  for (int i = 0; i < lines; ++i) {
    // Each line style, a 16-bit width and an RGBA colour, is skipped; only the count is kept.
    r.U16();
    r.U32();
  }
  const uint8_t bits = r.U8();
  s.FillBits = bits >> 4;
  s.LineBits = bits & 15;
  for (;;) {
    ShapeRecord rec;
    if (r.U(1) == 0) {
      // The five flags are, low bit first, move-to, fill 0, fill 1, line style and new styles.
      const uint32_t flags = r.U(5);
      if (flags == 0) break;  // end record
      if (flags & 0x10) throw std::runtime_error("new styles are not expected");
      rec.Kind = 'S';
      rec.MoveTo = (flags & 0x01) != 0;
      if (rec.MoveTo) {
        rec.MoveBits = static_cast<int>(r.U(5));
        rec.MoveX = r.S(rec.MoveBits);
        rec.MoveY = r.S(rec.MoveBits);
      }
      if (flags & 0x02) rec.Fill0 = static_cast<int>(r.U(s.FillBits));
      if (flags & 0x04) rec.Fill1 = static_cast<int>(r.U(s.FillBits));
      if (flags & 0x08) rec.Line = static_cast<int>(r.U(s.LineBits));
    } else if (r.U(1) == 1) {
      rec.Kind = 'L';
      // Edge widths are stored minus 2 in 4 bits, so they run from 2 to 17.
      rec.EdgeBits = static_cast<int>(r.U(4)) + 2;
      rec.General = r.U(1) != 0;
      if (rec.General) {
        rec.Dx = r.S(rec.EdgeBits);
        rec.Dy = r.S(rec.EdgeBits);
      } else if (r.U(1) != 0) {
        rec.Dy = r.S(rec.EdgeBits);
      } else {
        rec.Dx = r.S(rec.EdgeBits);
      }
    } else {
      rec.Kind = 'C';
      rec.EdgeBits = static_cast<int>(r.U(4)) + 2;
      rec.Dx = r.S(rec.EdgeBits);
      rec.Dy = r.S(rec.EdgeBits);
      rec.AnchorDx = r.S(rec.EdgeBits);
      rec.AnchorDy = r.S(rec.EdgeBits);
    }
    s.Records.push_back(rec);
  }
  // BytePos rounds up, so this holds when the end record's padding finishes the body with nothing
  // left over.
  s.EndsAtTagEnd = r.BytePos() == tag.Length;
  return s;
}

}  // namespace swftest
