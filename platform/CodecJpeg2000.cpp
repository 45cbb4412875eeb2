// JPEG 2000 (.jp2 boxes and bare .j2k code streams) through OpenJPEG, read from memory or
// from the file as the decoder asks for it (the file is never copied whole first).
// The size in the header is checked before the decoder allocates, and so is the layout
// of tiles and components, which OpenJPEG sets up in full while reading the header;
// only the components we show are decoded. Components of any precision and
// subsampling become 8-bit grey, RGB or RGBA, sYCC turned into RGB. A file cut short
// is read as far as it goes and marked damaged, unless it holds too little of its
// picture to be worth setting that up; so is a file OpenJPEG warned about while it
// decoded. A picture wanted small (thumbnails) is decoded with the finest resolution
// levels left out.
#include <openjpeg.h>

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <vector>

#include "CodecPrivate.h"

namespace zant::codec {

namespace {

// Where the bytes of the file come from: memory, or a file read piece by piece. A read
// the disk refuses sets Failed, and the answer is then a disk fault whatever the decoder
// made of the missing bytes.
class TSource {
 public:
  explicit TSource(uint64_t size) : FSize(size) {}
  virtual ~TSource() = default;
  uint64_t Size() const { return FSize; }
  // Up to n bytes at pos into out, fewer at the end; the count read.
  virtual size_t Read(uint64_t pos, void* out, size_t n) = 0;
  // Up to n bytes at pos.
  QByteArray Bytes(uint64_t pos, size_t n) {
    if (pos >= FSize) return {};
    QByteArray bytes(qsizetype(std::min<uint64_t>(n, FSize - pos)), Qt::Uninitialized);
    bytes.resize(qsizetype(Read(pos, bytes.data(), size_t(bytes.size()))));
    return bytes;
  }
  bool Failed = false;

 private:
  uint64_t FSize;
};

class TMemorySource final : public TSource {
 public:
  explicit TMemorySource(const QByteArray& data) : TSource(uint64_t(data.size())), FData(data) {}
  size_t Read(uint64_t pos, void* out, size_t n) override {
    if (pos >= Size()) return 0;
    const auto count = size_t(std::min<uint64_t>(n, Size() - pos));
    std::memcpy(out, FData.constData() + pos, count);
    return count;
  }

 private:
  const QByteArray& FData;
};

class TFileSource final : public TSource {
 public:
  explicit TFileSource(QFile& file) : TSource(uint64_t(std::max<qint64>(file.size(), 0))), FFile(file) {}
  size_t Read(uint64_t pos, void* out, size_t n) override {
    if (pos >= Size() || Failed) return 0;
    const auto count = qint64(std::min<uint64_t>(n, Size() - pos));
    if (!FFile.seek(qint64(pos))) {
      Failed = true;
      return 0;
    }
    const qint64 got = FFile.read(static_cast<char*>(out), count);
    if (got < 0) Failed = true;
    return got < 0 ? 0 : size_t(got);
  }

 private:
  QFile& FFile;
};

// The stream OpenJPEG reads: the source, with the 4-byte fields at Blanked (from the
// file's start) read as zeros.
struct TReadStream {
  TSource* Source;
  const std::vector<uint64_t>* Blanked;
  OPJ_UINT64 Pos = 0;
  char Message[512] = {};
  // Set once the header is read: from then on a warning or error OpenJPEG gives is about
  // the picture data, and counts in Troubles. A decode that succeeds with any has read
  // damaged data (a packet without its SOP marker, a code block with bytes left over...).
  bool Decoding = false;
  int Troubles = 0;
};

OPJ_SIZE_T ReadFn(void* buffer, OPJ_SIZE_T n, void* user) {
  auto* s = static_cast<TReadStream*>(user);
  const size_t count = s->Pos < s->Source->Size() ? s->Source->Read(s->Pos, buffer, n) : 0;
  if (count == 0) return OPJ_SIZE_T(-1);
  for (const uint64_t at : *s->Blanked)
    for (uint64_t i = std::max<uint64_t>(at, s->Pos); i < std::min<uint64_t>(at + 4, s->Pos + count); ++i)
      static_cast<uint8_t*>(buffer)[i - s->Pos] = 0;
  s->Pos += count;
  return count;
}

OPJ_OFF_T SkipFn(OPJ_OFF_T n, void* user) {
  auto* s = static_cast<TReadStream*>(user);
  const OPJ_UINT64 size = s->Source->Size();
  if (n < 0) {
    if (OPJ_UINT64(-n) > s->Pos) return -1;
  } else if (OPJ_UINT64(n) > size - std::min(s->Pos, size)) {
    // Skipping past the end puts the stream at its end, as a file would.
    const OPJ_OFF_T moved = OPJ_OFF_T(size - std::min(s->Pos, size));
    s->Pos = size;
    return moved;
  }
  s->Pos = OPJ_UINT64(OPJ_OFF_T(s->Pos) + n);
  return n;
}

OPJ_BOOL SeekFn(OPJ_OFF_T pos, void* user) {
  auto* s = static_cast<TReadStream*>(user);
  if (pos < 0 || OPJ_UINT64(pos) > s->Source->Size()) return OPJ_FALSE;
  s->Pos = OPJ_UINT64(pos);
  return OPJ_TRUE;
}

// What the .jp2 wrapper says whenever the code stream inside failed, with or without a
// word of the stream's own: it tells nothing of the cause, so a stream that failed
// silently (its samples found no memory) stays silent and is looked at as a shortage.
constexpr char kJp2WrapperFailed[] = "Failed to decode the codestream in the JP2 file";

void ErrorFn(const char* message, void* user) {
  auto* s = static_cast<TReadStream*>(user);
  if (s->Decoding) ++s->Troubles;
  if (s->Message[0] == 0 && message && std::strncmp(message, kJp2WrapperFailed, sizeof kJp2WrapperFailed - 1) != 0) {
    std::strncpy(s->Message, message, sizeof s->Message - 1);
    if (char* nl = std::strchr(s->Message, '\n')) *nl = 0;
  }
}

void WarningFn(const char*, void* user) {
  auto* s = static_cast<TReadStream*>(user);
  if (s->Decoding) ++s->Troubles;
}

void QuietFn(const char*, void*) {}

// v / 2^levels rounded up, as the grid of a reduced resolution has it.
uint32_t CeilShift(uint32_t v, uint32_t levels) {
  return uint32_t((uint64_t(v) + (uint64_t(1) << levels) - 1) >> levels);
}

// One side of the picture from a0 to a1 on the grid with `levels` resolution levels left
// out.
int64_t ReducedSide(uint32_t a0, uint32_t a1, uint32_t levels) {
  return int64_t(CeilShift(a1, levels)) - CeilShift(a0, levels);
}

// One component sample of the picture pixel (x, y), scaled to 8 bits. The picture's and
// the component's origins are on the grid of the resolution decoded.
struct TComponent {
  const opj_image_comp_t* C;
  uint32_t ImageX0, ImageY0;
  uint32_t X0, Y0;  // the component's origin
  int Shift;     // right shift for precisions above 8
  int Max;       // largest value for precisions below 8
  int Offset;    // added to signed samples
  int Sample(uint32_t x, uint32_t y) const {
    const int64_t cx = std::clamp<int64_t>(int64_t((ImageX0 + x) / C->dx) - X0, 0, int64_t(C->w) - 1);
    const int64_t cy = std::clamp<int64_t>(int64_t((ImageY0 + y) / C->dy) - Y0, 0, int64_t(C->h) - 1);
    int64_t v = int64_t(C->data[cy * int64_t(C->w) + cx]) + Offset;
    if (Shift > 0) v >>= Shift;
    else if (Max < 255) v = v * 255 / Max;
    return int(std::clamp<int64_t>(v, 0, 255));
  }
};

// Reads the main header into image; what OpenJPEG says after it is about the picture data.
bool ReadHeader(opj_stream_t* stream, opj_codec_t* codec, opj_image_t*& image, TReadStream& memory) {
  if (!opj_read_header(stream, codec, &image) || !image) return false;
  memory.Decoding = true;
  return true;
}

// At most four components are shown: grey or RGB, and alpha.
constexpr OPJ_UINT32 kShown[] = {0, 1, 2, 3};

// What the main header declares, as far as it decides what OpenJPEG allocates before
// any picture data decodes.
struct TLayout {
  uint32_t Width = 0, Height = 0;
  uint64_t Tiles = 0;
  uint64_t TileArea = 0;  // the grid's area of one tile
  uint32_t Components = 0;
  // Samples of the shown components and of the others.
  uint64_t ShownSamples = 0, OtherSamples = 0;
  // log2 of the smallest code-block area any coding style of the main header gives,
  // code blocks being cut to the precincts.
  int BlockAreaLog = 12;
  // The fewest decomposition levels any coding style of the main header gives: how many
  // resolution levels a decode may leave out.
  uint32_t Levels = 0;
  uint64_t StreamBytes = 0;  // the code stream from its SOC marker to the end of the data
  uint64_t StreamStart = 0;  // where its first byte is in the file
  uint64_t FirstTilePart = 0;  // where its first SOT marker is; 0 when the main header ends without one
  bool BoxCut = false;       // the 'jp2c' box declares more bytes than the file holds
};

// A .jp2 file, by its signature box; else a bare code stream.
bool IsJp2(TSource& source) {
  const QByteArray head = source.Bytes(0, 12);
  return head.size() == 12 && std::memcmp(head.constData(), "\0\0\0\x0CjP  \r\n\x87\n", 12) == 0;
}

uint32_t Be32At(const uint8_t* p) { return qFromBigEndian<uint32_t>(p); }
uint16_t Be16At(const uint8_t* p) { return qFromBigEndian<uint16_t>(p); }

// The smallest code-block area of one COD or COC segment body from its levels byte on.
int BlockAreaLog(const uint8_t* style, size_t size, bool precincts) {
  if (size < 5) return 12;
  int x = std::min(style[1] & 0x0F, 8) + 2, y = std::min(style[2] & 0x0F, 8) + 2;
  const size_t levels = std::min<size_t>(style[0], 32);
  // Precinct sizes per resolution follow; above the lowest, a band's precinct is half
  // the resolution's.
  for (size_t r = 1; precincts && r <= levels && 5 + r < size; ++r) {
    x = std::min(x, std::max((style[5 + r] & 0x0F) - 1, 0));
    y = std::min(y, std::max((style[5 + r] >> 4) - 1, 0));
  }
  return x + y;
}

// The code stream of a bare .j2k or of the first 'jp2c' box of a .jp2, its SIZ segment
// and the coding styles of its main header. False when it cannot be found or is
// inconsistent; OpenJPEG then reports why in its own words. A 'jp2c' box that runs past
// the end of the data is taken as far as it goes (BoxCut), so a cut file's header is
// still read.
// The main header is read from the first bytes of the code stream, more of them only
// when it runs on past them.
enum class THeaderRead { Read, Broken, Short };

THeaderRead ReadMainHeader(const QByteArray& head, TLayout& layout);

bool ReadLayout(TSource& source, bool jp2, TLayout& layout) {
  uint64_t start = 0, end = source.Size();
  if (jp2) {
    bool found = false;
    for (uint64_t pos = 0; !found && end - pos >= 8;) {
      const QByteArray box = source.Bytes(pos, 16);
      if (box.size() < 8) return false;
      const auto* bytes = reinterpret_cast<const uint8_t*>(box.constData());
      uint64_t length = Be32At(bytes);
      uint64_t header = 8;
      if (length == 1) {
        if (end - pos < 16 || box.size() < 16) return false;
        length = uint64_t(Be32At(bytes + 8)) << 32 | Be32At(bytes + 12);
        header = 16;
      } else if (length == 0) {
        length = end - pos;
      }
      const bool stream = std::memcmp(bytes + 4, "jp2c", 4) == 0;
      if (length < header || (length > end - pos && !stream)) return false;
      if (stream) {
        start = pos + header;
        layout.BoxCut = length > end - pos;
        end = pos + std::min<uint64_t>(length, end - pos);
        found = true;
      } else {
        pos += length;
      }
    }
    if (!found) return false;
  }
  layout.StreamBytes = end - start;
  layout.StreamStart = start;
  const TLayout boxes = layout;
  for (uint64_t chunk = 64 * 1024;; chunk *= 16) {
    layout = boxes;
    const QByteArray head = source.Bytes(start, size_t(std::min<uint64_t>(chunk, end - start)));
    const THeaderRead read = ReadMainHeader(head, layout);
    // A header cut short by the end of the data is taken as far as it goes once its SIZ
    // segment is there.
    if (read != THeaderRead::Short || uint64_t(head.size()) >= end - start || source.Failed)
      return read == THeaderRead::Read || (read == THeaderRead::Short && layout.Width > 0);
  }
}

// The SIZ segment and the coding styles of the main header from the first bytes of the
// code stream: Short when the header runs on past them.
THeaderRead ReadMainHeader(const QByteArray& head, TLayout& layout) {
  THeaderReader r(head);
  const uint8_t* siz = r.Take(4 + 2 + 2 + 8 * 4 + 2);
  if (!siz) return THeaderRead::Short;
  if (std::memcmp(siz, "\xFF\x4F\xFF\x51", 4) != 0) return THeaderRead::Broken;
  const uint32_t width = Be32At(siz + 8), height = Be32At(siz + 12);
  const uint32_t x0 = Be32At(siz + 16), y0 = Be32At(siz + 20);
  const uint32_t tileWidth = Be32At(siz + 24), tileHeight = Be32At(siz + 28);
  const uint32_t tileX0 = Be32At(siz + 32), tileY0 = Be32At(siz + 36);
  layout.Components = Be16At(siz + 40);
  const uint8_t* components = r.Take(3 * size_t(layout.Components));
  if (!components) return THeaderRead::Short;
  if (x0 >= width || y0 >= height || tileWidth == 0 || tileHeight == 0 || tileX0 >= width ||
      tileY0 >= height)
    return THeaderRead::Broken;
  layout.Width = width - x0;
  layout.Height = height - y0;
  layout.Tiles = uint64_t((width - tileX0 + uint64_t(tileWidth) - 1) / tileWidth) *
                 ((height - tileY0 + uint64_t(tileHeight) - 1) / tileHeight);
  layout.TileArea = uint64_t(tileWidth) * tileHeight;
  for (uint32_t i = 0; i < layout.Components; ++i) {
    const uint32_t dx = std::max<uint32_t>(components[3 * i + 1], 1), dy = std::max<uint32_t>(components[3 * i + 2], 1);
    const uint64_t samples = uint64_t((width - x0 + dx - 1) / dx) * ((height - y0 + dy - 1) / dy);
    (i < std::size(kShown) ? layout.ShownSamples : layout.OtherSamples) += samples;
  }
  // The main header's marker segments up to the first tile-part.
  const size_t componentBytes = layout.Components < 257 ? 1 : 2;
  bool styled = false;
  auto levels = [&](uint8_t count) {
    layout.Levels = styled ? std::min<uint32_t>(layout.Levels, count) : count;
    styled = true;
  };
  for (;;) {
    const uint8_t* marker = r.Take(4);
    if (!marker) return THeaderRead::Short;
    const uint16_t code = Be16At(marker), length = Be16At(marker + 2);
    if (code == 0xFF90) layout.FirstTilePart = r.Pos() - 4;
    if (code == 0xFF90 || length < 2) break;
    const uint8_t* body = r.Take(length - 2u);
    if (!body) return THeaderRead::Short;
    if (code == 0xFF52 && length - 2u >= 10) {  // COD: Scod, SGcod, SPcod
      layout.BlockAreaLog = std::min(layout.BlockAreaLog, BlockAreaLog(body + 5, length - 2u - 5, body[0] & 1));
      levels(body[5]);
    } else if (code == 0xFF53 && length - 2u >= componentBytes + 6) {  // COC: Ccoc, Scoc, SPcoc
      layout.BlockAreaLog = std::min(layout.BlockAreaLog,
                                     BlockAreaLog(body + componentBytes + 1, length - 2u - componentBytes - 1,
                                                  body[componentBytes] & 1));
      levels(body[componentBytes + 1]);
    }
  }
  return THeaderRead::Read;
}

// How much of the picture the tile-parts of a code stream hold: Begun when not one
// tile-part is whole.
enum class TFill { Nothing, Begun, Part, Whole };

// Judged from the tile-part headers alone (SOT: Lsot 16 bits, Isot 16, Psot 32, TPsot 8,
// TNsot 8): Nothing when no tile-part follows the main header; Begun or Part when a tile
// has no tile-part, fewer than it declares, or one cut short by the end of the data
// (Psot 0 runs to the end, which then must be an EOC marker), when no EOC marker
// follows the last tile-part, or when the 'jp2c' box is cut. A tile whose packets are
// damaged inside still counts as held. blanked are where the Psot fields of tile-parts
// that run past the end of the data are (from the file's start), for the decoder to read
// as 0 (to the end): in a stream not whole, every one there is, as the decoder finds
// tile-parts by their markers when a length lands on no marker. The tile-part headers
// are read one by one, the rest of the stream only when it is not whole.
// Only for a layout AcceptLayout let through.
TFill FillOf(TSource& source, const TLayout& layout, std::vector<uint64_t>& blanked) {
  blanked.clear();
  if (layout.FirstTilePart == 0) return TFill::Nothing;
  const uint64_t size = layout.StreamBytes;
  uint8_t header[12];
  auto at = [&](uint64_t pos, size_t n) {
    return pos + n <= size && source.Read(layout.StreamStart + pos, header, n) == n;
  };
  // Tile numbers have 16 bits: tiles beyond them cannot be held. AcceptLayout has
  // bounded the count by the bytes present.
  const auto addressable = size_t(std::min<uint64_t>(layout.Tiles, 65536));
  std::vector<uint16_t> parts(addressable, 0);
  std::vector<uint8_t> declared(addressable, 0);
  std::vector<uint64_t> overruns;  // from the stream's first byte
  bool cut = layout.BoxCut || layout.Tiles > addressable, any = false, ended = false;
  uint64_t pos = layout.FirstTilePart, whole = 0;
  const bool endMarked = size >= 2 && at(size - 2, 2) && Be16At(header) == 0xFFD9;
  while (at(pos, 12) && Be16At(header) == 0xFF90) {
    const uint16_t tile = Be16At(header + 4);
    const uint32_t psot = Be32At(header + 6);
    const bool toEnd = psot == 0;
    const uint64_t length = toEnd ? size - pos : psot;
    if (tile >= parts.size() || length < 14) {
      cut = true;
      break;
    }
    any = true;
    parts[tile] = uint16_t(std::min(parts[tile] + 1, 0xFFFF));
    if (header[11] != 0) declared[tile] = header[11];
    if (length > size - pos || (toEnd && !endMarked)) {
      if (!toEnd) overruns.push_back(pos);
      cut = true;
      break;
    }
    ++whole;
    if (toEnd) {
      ended = true;
      break;
    }
    pos += length;
  }
  if (!any) return TFill::Nothing;
  if (!cut && !ended && !(at(pos, 2) && Be16At(header) == 0xFFD9)) cut = true;
  for (size_t t = 0; t < parts.size() && !cut; ++t) cut = parts[t] == 0 || parts[t] < declared[t];
  // In a damaged stream the decoder may take an SOT marker with its length of 10 for the
  // start of a tile-part wherever it stands, even inside another tile-part's data.
  constexpr uint64_t kPiece = 1024 * 1024;
  for (uint64_t from = layout.FirstTilePart; cut && from + 12 <= size; from += kPiece) {
    const QByteArray piece = source.Bytes(layout.StreamStart + from, size_t(std::min(kPiece + 11, size - from)));
    const auto* bytes = reinterpret_cast<const uint8_t*>(piece.constData());
    for (size_t i = 0; i < std::min<size_t>(kPiece, piece.size()) && i + 12 <= size_t(piece.size()); ++i) {
      const uint64_t where = from + i;
      if (Be16At(bytes + i) == 0xFF90 && Be16At(bytes + i + 2) == 10 && Be32At(bytes + i + 6) > size - where &&
          std::find(overruns.begin(), overruns.end(), where) == overruns.end())
        overruns.push_back(where);
    }
  }
  for (const uint64_t overrun : overruns) blanked.push_back(layout.StreamStart + overrun + 6);
  return !cut ? TFill::Whole : whole == 0 ? TFill::Begun : TFill::Part;
}

// Refuses a picture too large to open, and a layout that cannot be real for the bytes
// present or whose bookkeeping alone would outweigh the picture it makes.
bool AcceptLayout(const TLayout& layout, TLoadResult& result) {
  if (!AcceptSize(layout.Width, layout.Height, result)) return false;
  // Every tile has at least one tile-part: an SOT segment and an SOD marker.
  constexpr uint64_t kTilePartBytes = 12 + 2;
  if (layout.Tiles > layout.StreamBytes / kTilePartBytes)
    return Refuse(result, TLoadFailure::Damaged, QStringLiteral("The JPEG 2000 file is truncated (it declares %1 tiles).").arg(layout.Tiles));
  // OpenJPEG keeps coding parameters for every tile and every component of each tile
  // from the header on, and sets up every code block of every component of a tile
  // before decoding it; about these sizes. That must stay within what decoding the
  // picture needs anyway, our bitmap and OpenJPEG's samples of the shown components,
  // with a fixed allowance for small pictures, so that many tiles, channels or small
  // code blocks still read.
  constexpr uint64_t kBytesPerTile = 8 * 1024, kBytesPerTileComponent = 1536, kBytesPerBlock = 512;
  constexpr uint64_t kAllowance = 64 * 1024 * 1024;
  const uint64_t blocks = ((layout.ShownSamples + layout.OtherSamples) * kBytesPerBlock) >> layout.BlockAreaLog;
  const uint64_t bookkeeping = layout.Tiles * (kBytesPerTile + layout.Components * kBytesPerTileComponent) + blocks;
  const uint64_t pixels = uint64_t(layout.Width) * layout.Height;
  const uint64_t needed = pixels * sizeof(TColor32) + std::min(layout.ShownSamples, pixels * 4) * sizeof(OPJ_INT32);
  if (bookkeeping > std::max(kAllowance, needed))
    return Refuse(result, TLoadFailure::Unsupported,
                  QStringLiteral("The JPEG 2000 file has an implausible layout (%1 tiles of %2 components, code "
                                 "blocks of %3 pixels).")
                      .arg(layout.Tiles)
                      .arg(layout.Components)
                      .arg(uint64_t(1) << layout.BlockAreaLog));
  return true;
}

// A stream cut short is read as far as it goes, but OpenJPEG sets up and fills the
// whole picture however little of it the bytes hold. One that holds too little of the
// picture it declares is refused as damaged, so that a broken file of a few hundred bytes
// costs what it holds rather than seconds and gigabytes: even a photo packed as tightly as
// JPEG 2000 allows keeps more than a byte per few thousand samples. A small picture is
// always read.
bool HoldsEnoughOf(const TLayout& layout) {
  constexpr uint64_t kAlwaysRead = 16 * 1024 * 1024;  // samples
  constexpr uint64_t kSamplesPerByte = 4096;
  return layout.ShownSamples <= kAlwaysRead + kSamplesPerByte * uint64_t(layout.StreamBytes);
}

// The memory a decode of the whole picture takes at its height: OpenJPEG's samples of
// the shown components, those of the tile being decoded when there are several (a single
// tile's become the picture's), and our bitmap.
uint64_t DecodeBytes(const TLayout& layout) {
  const uint64_t pixels = uint64_t(layout.Width) * layout.Height;
  const uint64_t tile =
      layout.Tiles > 1 ? uint64_t(double(layout.ShownSamples) * std::min(1.0, double(layout.TileArea) / double(pixels)))
                       : 0;
  return (layout.ShownSamples + tile) * sizeof(OPJ_INT32) + pixels * sizeof(TColor32);
}

uint8_t Clamp8(double v) { return uint8_t(std::clamp(v + 0.5, 0.0, 255.0)); }

// A file cut inside its first tile-part before the first coefficient decodes gives every
// sample the same value: nothing of the picture, as a JPEG cut before its first row.
bool NothingDecoded(const opj_image_t* image) {
  for (uint32_t i = 0; i < std::min<uint32_t>(image->numcomps, std::size(kShown)); ++i) {
    const opj_image_comp_t& c = image->comps[i];
    if (!c.data) continue;
    const size_t n = size_t(c.w) * c.h;
    if (std::find_if(c.data, c.data + n, [&](OPJ_INT32 v) { return v != c.data[0]; }) != c.data + n) return false;
  }
  return true;
}

// The decoded image as a bitmap; `reduce` resolution levels were left out.
bool Convert(const opj_image_t* image, uint32_t reduce, TBitmap32& bitmap, TLoadResult& result) {
  const uint32_t n = image->numcomps;
  if (n == 0 || !image->comps) return Refuse(result, TLoadFailure::Damaged, QStringLiteral("The JPEG 2000 file holds no picture."));
  std::vector<TComponent> comps;
  for (uint32_t i = 0; i < std::min<uint32_t>(n, std::size(kShown)); ++i) {
    const opj_image_comp_t& c = image->comps[i];
    if (!c.data || c.w == 0 || c.h == 0 || c.dx == 0 || c.dy == 0 || c.prec == 0 || c.prec > 31)
      return Refuse(result, TLoadFailure::Damaged, QStringLiteral("The JPEG 2000 file has a damaged component."));
    const int prec = int(c.prec);
    comps.push_back(TComponent{&c, CeilShift(image->x0, reduce), CeilShift(image->y0, reduce),
                               CeilShift(uint32_t((uint64_t(image->x0) + c.dx - 1) / c.dx), reduce),
                               CeilShift(uint32_t((uint64_t(image->y0) + c.dy - 1) / c.dy), reduce), prec > 8 ? prec - 8 : 0,
                               prec < 8 ? (1 << prec) - 1 : 255, c.sgnd ? (1 << (prec - 1)) : 0});
  }
  const bool rgb = comps.size() >= 3;
  const bool alpha = comps.size() == 2 || comps.size() == 4;
  const bool ycc = rgb && (image->color_space == OPJ_CLRSPC_SYCC ||
                           (image->color_space <= OPJ_CLRSPC_UNSPECIFIED &&
                            (image->comps[1].dx > 1 || image->comps[1].dy > 1)));
  const auto w = uint32_t(ReducedSide(image->x0, image->x1, reduce)),
             h = uint32_t(ReducedSide(image->y0, image->y1, reduce));
  bitmap.SetSizeUninitialized(int32_t(w), int32_t(h));  // every pixel is set below
  // The usual photo, three 8-bit components at full size from the picture's origin, is
  // copied row by row without the per-sample arithmetic.
  const bool plain = rgb && !alpha && !ycc && std::all_of(comps.begin(), comps.end(), [&](const TComponent& c) {
    return c.C->dx == 1 && c.C->dy == 1 && c.X0 == c.ImageX0 && c.Y0 == c.ImageY0 && c.C->w >= w && c.C->h >= h &&
           c.Shift == 0 && c.Max == 255 && c.Offset == 0;
  });
  for (uint32_t y = 0; plain && y < h; ++y) {
    TColor32* row = bitmap.ScanLine(int32_t(y));
    const OPJ_INT32* r = comps[0].C->data + size_t(y) * comps[0].C->w;
    const OPJ_INT32* g = comps[1].C->data + size_t(y) * comps[1].C->w;
    const OPJ_INT32* b = comps[2].C->data + size_t(y) * comps[2].C->w;
    for (uint32_t x = 0; x < w; ++x)
      row[x] = Color32(uint8_t(std::clamp(r[x], 0, 255)), uint8_t(std::clamp(g[x], 0, 255)),
                       uint8_t(std::clamp(b[x], 0, 255)));
  }
  for (uint32_t y = 0; !plain && y < h; ++y) {
    TColor32* row = bitmap.ScanLine(int32_t(y));
    for (uint32_t x = 0; x < w; ++x) {
      const int a = alpha ? comps.back().Sample(x, y) : 255;
      if (!rgb) {
        const int g = comps[0].Sample(x, y);
        row[x] = Color32(uint8_t(g), uint8_t(g), uint8_t(g), uint8_t(a));
        continue;
      }
      const int c0 = comps[0].Sample(x, y), c1 = comps[1].Sample(x, y), c2 = comps[2].Sample(x, y);
      if (ycc) {
        const double cb = c1 - 128.0, cr = c2 - 128.0;
        row[x] = Color32(Clamp8(c0 + 1.402 * cr), Clamp8(c0 - 0.344136 * cb - 0.714136 * cr), Clamp8(c0 + 1.772 * cb),
                         uint8_t(a));
      } else {
        row[x] = Color32(uint8_t(c0), uint8_t(c1), uint8_t(c2), uint8_t(a));
      }
    }
  }
  result.HasAlpha = alpha;
  return true;
}

// How many resolution levels to leave out so that the picture still covers the minimum
// size of options: none when no minimum is asked for, at most `levels`.
uint32_t Reduction(const opj_image_t* image, uint32_t levels, const TLoadOptions& options) {
  if (options.MinWidth <= 0 && options.MinHeight <= 0) return 0;
  uint32_t reduce = 0;
  while (reduce < std::min<uint32_t>(levels, 31) &&
         ReducedSide(image->x0, image->x1, reduce + 1) >= options.MinWidth &&
         ReducedSide(image->y0, image->y1, reduce + 1) >= options.MinHeight)
    ++reduce;
  return reduce;
}

// What every decode of one file shares: where its bytes come from, the Psot fields read
// as 0 (FillOf), whether it is a .jp2, how much of it the tile-parts hold, whether packets
// cut short decode as far as they go, the memory a decode of the whole picture takes
// (DecodeBytes; 0 when unknown) and the bytes of its code stream.
struct TDecodeRun {
  TSource& Source;
  const std::vector<uint64_t>& Blanked;
  bool Jp2 = false;
  TFill Fill = TFill::Whole;
  bool Partial = false;
  uint64_t WholeBytes = 0;
  uint64_t StreamBytes = 0;
};

// A whole code stream may still declare a picture far beyond what its bytes can hold:
// every packet empty, a blank picture. OpenJPEG builds and transforms every sample all
// the same, seconds and gigabytes for a file of a few hundred bytes. The samples a decode
// makes (at the resolution decoded) are bounded by the bytes as for a cut stream, with a
// larger allowance, as a blank picture of a few million pixels is a picture still.
bool WorthDecoding(const opj_image_t* image, uint32_t reduce, uint64_t streamBytes) {
  constexpr uint64_t kAlwaysRead = 32 * 1024 * 1024;  // samples
  constexpr uint64_t kSamplesPerByte = 4096;
  uint64_t samples = 0;
  for (uint32_t i = 0; i < std::min<uint32_t>(image->numcomps, std::size(kShown)); ++i)
    samples += uint64_t(CeilShift(image->comps[i].w, reduce)) * CeilShift(image->comps[i].h, reduce);
  return samples <= kAlwaysRead + kSamplesPerByte * streamBytes;
}

// One decode of data by OpenJPEG after the layout checks, leaving out as many resolution
// levels as options allow (at most `levels`); with partial, packets cut short decode as
// far as they go. This OpenJPEG reads outside its buffers when it skips packets of a cut
// file (levels or components left out), so a partial decode reads every packet of at
// most the four components shown, and a file of more stays refused. True when it left
// levels out and then failed, as it does when a tile-part header gives fewer levels
// than the main header: the caller decodes again at full resolution.
bool Decode(const TDecodeRun& run, uint32_t levels, const TLoadOptions& options, TBitmap32& bitmap,
            TLoadResult& result) {
  const bool partial = run.Partial;
  const TFill fill = run.Fill;
  TReadStream memory{&run.Source, &run.Blanked};
  opj_stream_t* stream = opj_stream_create(64 * 1024, OPJ_TRUE);
  opj_codec_t* codec = opj_create_decompress(run.Jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
  opj_image_t* image = nullptr;
  bool retry = false;
  // OpenJPEG fails without a word when the picture's samples find no memory, says
  // "Size of tile data exceeds system limits" when a tile's do not (or when a tile's
  // precincts cannot be counted), names what it could not allocate for a code block or
  // a tile's data ("Cannot allocate cblk->decoded_data", "Error allocating tile component
  // data."), and says only "Failed to decode tile" when a code block's buffers found no
  // memory, a tile of a tiled picture being decoded after the picture's samples were made:
  // such a failure of a whole decode is a shortage when the wholeBytes it needs
  // (DecodeBytes; 0 when unknown) are not there, looked at once OpenJPEG has given back
  // what it took.
  bool maybeShort = false;
  if (!stream || !codec) {
    Refuse(result, TLoadFailure::NoMemory, QStringLiteral("The JPEG 2000 decoder could not be started."));
  } else {
    opj_stream_set_user_data(stream, &memory, nullptr);
    opj_stream_set_user_data_length(stream, run.Source.Size());
    opj_stream_set_read_function(stream, ReadFn);
    opj_stream_set_skip_function(stream, SkipFn);
    opj_stream_set_seek_function(stream, SeekFn);
    opj_set_error_handler(codec, ErrorFn, &memory);
    opj_set_warning_handler(codec, WarningFn, &memory);
    opj_set_info_handler(codec, QuietFn, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    auto fail = [&](const char* what) {
      const QString detail = memory.Message[0] ? QString::fromLatin1(memory.Message) : QString::fromLatin1(what);
      Refuse(result, ShortageOr(detail, TLoadFailure::Damaged),
             QStringLiteral("The JPEG 2000 file could not be read: %1").arg(detail));
    };
    uint32_t reduce = 0;
    if (!opj_setup_decoder(codec, &parameters) || !opj_decoder_set_strict_mode(codec, OPJ_TRUE) ||
        !ReadHeader(stream, codec, image, memory)) {
      fail("not a JPEG 2000 file");
    } else if (image->x1 <= image->x0 || image->y1 <= image->y0) {
      AcceptSize(0, 0, result);
    } else if (!AcceptSize(int64_t(image->x1) - image->x0, int64_t(image->y1) - image->y0, result)) {
      // refused with its reason
    } else if (partial && image->numcomps <= std::size(kShown) && !opj_decoder_set_strict_mode(codec, OPJ_FALSE)) {
      fail("the decoder could not be set up");
    } else if (image->numcomps > std::size(kShown) &&
               !opj_set_decoded_components(codec, std::size(kShown), kShown, OPJ_FALSE)) {
      fail("the components could not be chosen");
    } else if ((reduce = Reduction(image, levels, options)) > 0 &&
               !opj_set_decoded_resolution_factor(codec, reduce)) {
      retry = true;
    } else if (!WorthDecoding(image, reduce, run.StreamBytes)) {
      Refuse(result, TLoadFailure::Damaged,
             QStringLiteral("The JPEG 2000 file holds too little data (%1 bytes) for a %2 x %3 picture.")
                 .arg(run.StreamBytes)
                 .arg(image->x1 - image->x0)
                 .arg(image->y1 - image->y0));
    } else if (!opj_decode(codec, stream, image) || !opj_end_decompress(codec, stream)) {
      retry = reduce > 0;
      fail("damaged picture data");
      if (reduce == 0 && result.Failure == TLoadFailure::Damaged &&
          (memory.Message[0] == 0 || std::strstr(memory.Message, "exceeds system limits") ||
           std::strstr(memory.Message, "llocat") || std::strncmp(memory.Message, "Failed to decode tile", 21) == 0))
        maybeShort = true;
    } else if (fill == TFill::Begun && NothingDecoded(image)) {
      Refuse(result, TLoadFailure::Damaged, QStringLiteral("The JPEG 2000 file is truncated: it holds no picture data."));
    } else {
      try {
        result.Ok = Convert(image, reduce, bitmap, result);
        result.Damaged = result.Ok && (fill != TFill::Whole || memory.Troubles > 0);
      } catch (...) {
        opj_image_destroy(image);
        opj_destroy_codec(codec);
        opj_stream_destroy(stream);
        throw;
      }
    }
  }
  if (image) opj_image_destroy(image);
  if (codec) opj_destroy_codec(codec);
  if (stream) opj_stream_destroy(stream);
  if (maybeShort && run.WholeBytes > 0 && !MemoryAvailable(run.WholeBytes)) {
    result.Failure = TLoadFailure::NoMemory;
    retry = false;  // the whole picture needs more still
  }
  return retry;
}

// The layout checks, then the decode (again at full resolution when a reduced one fails
// as Decode tells).
void ReadFrom(TSource& source, TBitmap32& bitmap, const TLoadOptions& options, TLoadResult& result) {
  const bool jp2 = IsJp2(source);
  // The layout is checked before OpenJPEG reads the header, as it allocates for every
  // tile and component there. A file cut short is read as far as it goes and marked
  // damaged, as a cut JPEG is; one cut before any tile holds no picture at all.
  TLayout layout;
  const bool laidOut = ReadLayout(source, jp2, layout);
  TFill fill = TFill::Whole;
  // Reading a damaged file, OpenJPEG allocates a tile-part's declared length, not the
  // bytes left: a tile-part that runs past the end is told to run to the end instead (a
  // length of 0), so a small file costs what it holds.
  std::vector<uint64_t> blanked;
  if (laidOut && !AcceptLayout(layout, result)) return;
  if (laidOut && (fill = FillOf(source, layout, blanked)) == TFill::Nothing) {
    Refuse(result, TLoadFailure::Damaged, QStringLiteral("The JPEG 2000 file is truncated: it holds no picture data."));
    return;
  }
  if (laidOut && fill != TFill::Whole && !HoldsEnoughOf(layout)) {
    Refuse(result, TLoadFailure::Damaged,
           QStringLiteral("The JPEG 2000 file is truncated: its %1 bytes hold too little of a %2 x %3 picture.")
               .arg(layout.StreamBytes)
               .arg(layout.Width)
               .arg(layout.Height));
    return;
  }
  const TDecodeRun run{source,
                       blanked,
                       jp2,
                       fill,
                       laidOut && fill != TFill::Whole,
                       laidOut ? DecodeBytes(layout) : 0,
                       laidOut ? layout.StreamBytes : source.Size()};
  const TLoadResult start = result;
  if (Decode(run, laidOut && !run.Partial ? layout.Levels : 0, options, bitmap, result)) {
    result = start;
    Decode(run, 0, TLoadOptions(), bitmap, result);
  }
}

}  // namespace

bool ReadJpeg2000Size(const QByteArray& data, int64_t& width, int64_t& height) {
  TMemorySource source(data);
  TLayout layout;
  if (!ReadLayout(source, IsJp2(source), layout)) return false;
  width = layout.Width;
  height = layout.Height;
  return true;
}

void ReadJpeg2000(const QByteArray& data, TBitmap32& bitmap, const TLoadOptions& options, TLoadResult& result) {
  TMemorySource source(data);
  ReadFrom(source, bitmap, options, result);
}

void ReadJpeg2000File(QFile& file, TBitmap32& bitmap, const TLoadOptions& options, TLoadResult& result) {
  TFileSource source(file);
  ReadFrom(source, bitmap, options, result);
  if (source.Failed) {
    bitmap.Delete();
    Refuse(result, TLoadFailure::DiskFault, file.errorString());
  }
}

}  // namespace zant::codec
