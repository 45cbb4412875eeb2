// PCX, parsed and written by our own code: run-length coded 1-bit, 8-bit palette and
// 24-bit (three planes) files are read; 24-bit files are written.
#include <algorithm>
#include <cstring>

#include "CodecPrivate.h"

namespace zant::codec {

namespace {

constexpr size_t kHeaderSize = 128;

// Expands the run-length stream into one scan line (all planes) at a time; runs may
// carry over from one line to the next. With no line the bytes are only counted.
class TRleReader {
 public:
  TRleReader(const uint8_t* data, size_t size, bool encoded) : FData(data), FSize(size), FEncoded(encoded) {}
  bool ReadLine(uint8_t* line, size_t count) {
    for (size_t i = 0; i < count;) {
      if (FRun > 0) {
        const size_t n = std::min(FRun, count - i);
        if (line) std::memset(line + i, FValue, n);
        FRun -= n;
        i += n;
        continue;
      }
      if (FPos >= FSize) return false;
      const uint8_t b = FData[FPos++];
      if (FEncoded && (b & 0xC0) == 0xC0) {
        if (FPos >= FSize) return false;
        FRun = b & 0x3F;
        FValue = FData[FPos++];
      } else {
        if (line) line[i] = b;
        ++i;
      }
    }
    return true;
  }

 private:
  const uint8_t* FData;
  size_t FSize;
  bool FEncoded;
  size_t FPos = 0;
  size_t FRun = 0;
  uint8_t FValue = 0;
};

}  // namespace

void ReadPcx(const QByteArray& data, TBitmap32& bitmap, TLoadResult& result) {
  THeaderReader r(data);
  const uint8_t maker = r.U8(), version = r.U8(), encoding = r.U8(), bits = r.U8();
  const int64_t xMin = r.U16(), yMin = r.U16(), xMax = r.U16(), yMax = r.U16();
  r.Skip(4);  // density
  const uint8_t* egaPalette = r.Take(48);
  r.U8();
  const uint8_t planes = r.U8();
  const size_t bytesPerLine = r.U16();
  if (!r.Ok() || data.size() < qsizetype(kHeaderSize) || maker != 0x0A || version > 5 || encoding > 1) {
    Refuse(result, TLoadFailure::NotAPicture, QStringLiteral("The file is not a PCX picture."));
    return;
  }
  if (!AcceptSize(xMax - xMin + 1, yMax - yMin + 1, result)) return;
  const int32_t w = int32_t(xMax - xMin + 1), h = int32_t(yMax - yMin + 1);
  const bool mono = bits == 1 && planes == 1, indexed = bits == 8 && planes == 1, rgb = bits == 8 && planes == 3;
  if (!mono && !indexed && !rgb) {
    Refuse(result, TLoadFailure::Unsupported, QStringLiteral("PCX files with %1 planes of %2 bits are not supported.").arg(planes).arg(bits));
    return;
  }
  if (bytesPerLine * 8 < size_t(w) * bits) {
    Refuse(result, TLoadFailure::Damaged, QStringLiteral("The PCX file is damaged (its lines are too short)."));
    return;
  }
  // A run of two bytes stands for at most 63: a shorter file cannot fill the picture.
  if (uint64_t(h) * planes * bytesPerLine > 32 * uint64_t(data.size() - kHeaderSize)) {
    Refuse(result, TLoadFailure::Damaged, QStringLiteral("The PCX file is truncated."));
    return;
  }
  TColor32 palette[256];
  if (mono) {
    // Two-colour files mostly mean black and white; the EGA table decides when it says otherwise.
    const bool egaSet = egaPalette[0] || egaPalette[1] || egaPalette[2] || egaPalette[3] || egaPalette[4] ||
                        egaPalette[5];
    palette[0] = egaSet ? Color32(egaPalette[0], egaPalette[1], egaPalette[2]) : clBlack32;
    palette[1] = egaSet ? Color32(egaPalette[3], egaPalette[4], egaPalette[5]) : clWhite32;
  } else if (indexed) {
    // The 256-colour table closes the file behind a 12 mark; without it, grey levels.
    const auto* end = reinterpret_cast<const uint8_t*>(data.constData()) + data.size();
    const bool hasTable = data.size() >= qsizetype(kHeaderSize + 769) && end[-769] == 12;
    for (int i = 0; i < 256; ++i)
      palette[i] = hasTable ? Color32(end[-768 + i * 3], end[-767 + i * 3], end[-766 + i * 3])
                            : Color32(uint8_t(i), uint8_t(i), uint8_t(i));
  }
  // The runs must fill every line before the data ends; a file that falls short is
  // refused before the picture is allocated.
  TRleReader check(reinterpret_cast<const uint8_t*>(data.constData()) + kHeaderSize, size_t(data.size()) - kHeaderSize,
                   encoding == 1);
  if (!check.ReadLine(nullptr, size_t(h) * planes * bytesPerLine)) {
    Refuse(result, TLoadFailure::Damaged, QStringLiteral("The PCX file is truncated."));
    return;
  }
  bitmap.SetSizeUninitialized(w, h);
  TRleReader rle(reinterpret_cast<const uint8_t*>(data.constData()) + kHeaderSize, size_t(data.size()) - kHeaderSize,
                 encoding == 1);
  std::vector<uint8_t> line(bytesPerLine * planes);
  for (int32_t y = 0; y < h; ++y) {
    if (!rle.ReadLine(line.data(), line.size())) {
      Refuse(result, TLoadFailure::Damaged, QStringLiteral("The PCX file is truncated."));
      return;
    }
    TColor32* dst = bitmap.ScanLine(y);
    if (mono) {
      for (int32_t x = 0; x < w; ++x) dst[x] = palette[(line[size_t(x) >> 3] >> (7 - (x & 7))) & 1];
    } else if (indexed) {
      for (int32_t x = 0; x < w; ++x) dst[x] = palette[line[size_t(x)]];
    } else {
      for (int32_t x = 0; x < w; ++x)
        dst[x] = Color32(line[size_t(x)], line[bytesPerLine + size_t(x)], line[2 * bytesPerLine + size_t(x)]);
    }
  }
  result.Ok = true;
}

bool WritePcx(const TBitmap32& bitmap, const TSaveOptions& options, QByteArray& out, QString& error) {
  const int32_t w = bitmap.Width(), h = bitmap.Height();
  if (w > 65535 || h > 65535) {
    error = QStringLiteral("The picture is too large for a PCX file.");
    return false;
  }
  const size_t bytesPerLine = size_t(w + (w & 1));  // lines hold an even number of bytes
  const bool indexed = options.Palette256;
  std::vector<TColor32> palette;
  std::vector<uint8_t> indices;
  if (indexed) BuildPalette(bitmap, 256, false, palette, indices);
  out.clear();
  out.append(char(0x0A));
  out.append(char(5));
  out.append(char(1));
  out.append(char(8));
  PutU16(out, 0);
  PutU16(out, 0);
  PutU16(out, uint32_t(w - 1));
  PutU16(out, uint32_t(h - 1));
  PutU16(out, uint32_t(std::clamp(options.DpiX, 0, 65535)));
  PutU16(out, uint32_t(std::clamp(options.DpiY, 0, 65535)));
  out.append(48, '\0');
  out.append(char(0));
  out.append(char(indexed ? 1 : 3));  // planes
  PutU16(out, uint32_t(bytesPerLine));
  PutU16(out, 1);  // colour
  out.append(qsizetype(kHeaderSize) - out.size(), '\0');
  std::vector<uint8_t> plane(bytesPerLine);
  for (int32_t y = 0; y < h; ++y) {
    const TColor32* src = bitmap.ScanLine(y);
    for (int shift = 16; shift >= (indexed ? 16 : 0); shift -= 8) {
      if (indexed)
        std::copy_n(indices.data() + size_t(y) * size_t(w), size_t(w), plane.data());
      else
        for (int32_t x = 0; x < w; ++x) plane[size_t(x)] = uint8_t(src[x] >> shift);
      if (w & 1) plane[size_t(w)] = 0;
      // Runs of up to 63; a single byte that looks like a run mark must be coded as a run.
      for (size_t i = 0; i < bytesPerLine;) {
        size_t n = 1;
        while (i + n < bytesPerLine && n < 63 && plane[i + n] == plane[i]) ++n;
        if (n > 1 || (plane[i] & 0xC0) == 0xC0) out.append(char(0xC0 | n));
        out.append(char(plane[i]));
        i += n;
      }
    }
  }
  if (indexed) {  // the 256-colour palette follows the picture, after its mark byte 12
    out.append(char(0x0C));
    for (size_t i = 0; i < 256; ++i) {
      const TColor32 c = i < palette.size() ? palette[i] : 0;
      out.append(char(RedComponent(c)));
      out.append(char(GreenComponent(c)));
      out.append(char(BlueComponent(c)));
    }
  }
  return true;
}

}  // namespace zant::codec
