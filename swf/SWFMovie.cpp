/*
 * Writes a minimal SWF file. CSWFBitmap wraps a JPEG file into a DefineBitsJPEG2 tag, and
 * CSWFMovie appends tag records to the FTags buffer as the caller defines objects, places them,
 * labels frames and shows them. Open only checks the target and records the size and rate; nothing
 * reaches disk until Close, which builds the header, tags and end tag in one buffer and writes it
 * through TSafeReplace. The header's frame count and length are computed from FTags at that
 * moment, so every tag must be added before Close.
 */
#include "SWFMovie.h"

#include <filesystem>
#include <limits>

#include "SafeReplace.h"

namespace zant::swf {
namespace {

// The file length field is 32 bits; tags stop being accepted well before it is full.
constexpr size_t kMaxTagBytes = std::numeric_limits<uint32_t>::max() - 1024;

bool IsFrameMarker(uint8_t m) {
  // SOF0..SOF15 without DHT (C4), JPG (C8) and DAC (CC).
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// An empty buffer counts as written without any call to fwrite.
bool WriteAll(std::FILE* file, const TBytes& data) {
  return data.empty() || std::fwrite(data.data(), 1, data.size(), file) == data.size();
}

}  // namespace

// Walks the marker segments after SOI up to the first frame header and reads its size. For
// example, FF D8 then FF E0 00 10 skips an APP0 segment of length 16, and FF C0 00 11 08 01 E0 02
// 80 then gives height 480 and width 640.
bool IsJpegData(const TBytes& data, int32_t* width, int32_t* height) {
  const size_t size = data.size();
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
  size_t pos = 2;
  while (pos + 1 < size) {
    if (data[pos] != 0xFF) return false;
    while (pos < size && data[pos] == 0xFF) ++pos;  // fill bytes
    if (pos >= size) return false;
    const uint8_t marker = data[pos++];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no segment
    if (marker == 0xD9 || marker == 0xDA || marker == 0x00) return false;  // no frame header first
    if (pos + 2 > size) return false;
    const size_t length = (size_t(data[pos]) << 8) | data[pos + 1];
    // The length counts its own two bytes, so it is at least 2 and is measured from pos.
    if (length < 2 || pos + length > size) return false;
    if (IsFrameMarker(marker)) {
      // After the length the header needs precision, height and width, which makes 8 bytes
      // together with the component count.
      if (length < 8) return false;
      const int32_t h = (int32_t(data[pos + 3]) << 8) | data[pos + 4];
      const int32_t w = (int32_t(data[pos + 5]) << 8) | data[pos + 6];
      if (w == 0 || h == 0) return false;
      if (width) *width = w;
      if (height) *height = h;
      return true;
    }
    pos += length;
  }
  return false;
}

bool ReadJpegFile(const std::string& path, TBytes& data) {
  data.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  bool ok = true;
  uint8_t chunk[65536];
  // Reads in 64 KiB chunks; a short read means end of file or an error, and ferror tells which.
  for (;;) {
    const size_t got = std::fread(chunk, 1, sizeof chunk, file);
    if (got > 0) {
      // Stops before the buffer passes kMaxJpegFileBytes, so an oversized file fails instead of
      // filling memory.
      if (data.size() + got > kMaxJpegFileBytes) {
        ok = false;
        break;
      }
      data.insert(data.end(), chunk, chunk + got);
    }
    if (got < sizeof chunk) {
      ok = !std::ferror(file);
      break;
    }
  }
  std::fclose(file);
  // Every failure leaves data empty.
  if (!ok || !IsJpegData(data)) {
    data.clear();
    return false;
  }
  return true;
}

// ---- CSWFBitmap

CSWFBitmap::CSWFBitmap(uint16_t characterId, const std::string& jpegPath)
    : CSWFObject(TSWFObjectKind::Bitmap, characterId, 0), FPath(jpegPath) {
  TBytes jpeg;
  // An unreadable or non-JPEG file leaves FTagData empty, and AddObject then refuses it.
  if (!ReadJpegFile(jpegPath, jpeg)) return;
  FTagData.reserve(jpeg.size() + 14);
  // The length is 8 more than the JPEG: 2 for the character id, 4 for the EOI SOI block and 2 for
  // the closing EOI. The reserve adds the 6-byte long header to those 8, giving 14.
  PutLongTagHeader(FTagData, kTagDefineBitsJPEG2, static_cast<uint32_t>(jpeg.size() + 8));
  PutU16(FTagData, characterId);
  // An empty encoding-table block (EOI, SOI) comes first, as players expect.
  for (uint8_t b : {0xFF, 0xD9, 0xFF, 0xD8}) PutU8(FTagData, b);
  PutBytes(FTagData, jpeg);
  PutU8(FTagData, 0xFF);
  PutU8(FTagData, 0xD9);
}

// ---- CSWFMovie

CSWFMovie::CSWFMovie() { FFrameSize.SetCorners(0, 0, 200, 200); }

bool CSWFMovie::Open(const std::string& path, int32_t width, int32_t height, int32_t fps) {
  if (FOpen || path.empty()) return false;
  std::error_code error;
  // A directory cannot be the target; passing the error code keeps the check from throwing.
  if (std::filesystem::is_directory(path, error)) return false;
  TSafeReplace probe;  // removed again when it goes
  // Open fails here when the probe cannot open path, so the problem is reported early rather than
  // at Close.
  if (!probe.Open(path)) return false;

  FPath = path;
  FFrameSize.SetCorners(0, 0, width, height);
  // The rate is 8.8 fixed point with the whole frames in the high byte, so 24 fps gives 0x1800.
  // Only the low 8 bits of fps are kept, so 300 gives 44.
  FFrameRate = static_cast<uint16_t>((static_cast<uint32_t>(fps) & 0xFF) << 8);
  FOpen = true;
  return true;
}

void CSWFMovie::SetBackgroundColor(uint8_t red, uint8_t green, uint8_t blue) {
  PutShortTagHeader(FTags, kTagSetBackgroundColor, 3);
  PutU8(FTags, red);
  PutU8(FTags, green);
  PutU8(FTags, blue);
}

bool CSWFMovie::ShowFrame() {
  // The count is 16-bit, so 65535 is the most frames ShowFrame accepts.
  if (FFrameCount == std::numeric_limits<uint16_t>::max()) return false;
  PutShortTagHeader(FTags, kTagShowFrame, 0);
  ++FFrameCount;
  return true;
}

void CSWFMovie::AddFrameLabel(const std::string& name) {
  // Longer names are dropped silently; the tag length counts the terminating zero byte.
  if (name.size() >= kMaxTagBytes) return;
  PutLongTagHeader(FTags, kTagFrameLabel, static_cast<uint32_t>(name.size() + 1));
  FTags.insert(FTags.end(), name.begin(), name.end());
  PutU8(FTags, 0);
}

void CSWFMovie::RemoveObject(uint16_t depth) {
  PutLongTagHeader(FTags, kTagRemoveObject2, 2);
  PutU16(FTags, depth);
}

void CSWFMovie::AddAction(CSWFAction& actions) { PutBytes(FTags, actions.Build()); }

bool CSWFMovie::AddObject(CSWFObject& object, uint16_t depth, bool place) {
  const TBytes& tag = object.TagData();
  // Refuses an object whose tag failed to build, and any tag that would push the buffer past
  // kMaxTagBytes.
  if (tag.empty() || FTags.size() + tag.size() > kMaxTagBytes) return false;
  PutBytes(FTags, tag);
  // Bitmaps are only defined here, never placed.
  if (place && object.Kind() != TSWFObjectKind::Bitmap) PlaceObject(&object, depth, true, nullptr, 0);
  return true;
}

void CSWFMovie::PlaceObject(CSWFObject* object, uint16_t depth, bool newPlacement,
                            const CSWFColorTransform* transform, uint16_t ratio) {
  // A bitmap is not a displayable character; placing one would make a broken record.
  if (!object || object->Kind() == TSWFObjectKind::Bitmap) return;
  // The flag bits match the fields written below: 0x04 the matrix, 0x02 the character id of a new
  // placement, 0x01 a change to what already sits at depth, 0x08 the colour transform and 0x10 the
  // ratio.
  uint8_t flags = newPlacement ? 0x06 : 0x05;
  if (transform) flags |= 0x08;
  if (object->Kind() == TSWFObjectKind::Morph) flags |= 0x10;

  TBytes body;
  PutU8(body, flags);
  PutU16(body, depth);
  if (newPlacement) PutU16(body, object->CharacterId());
  PutBytes(body, object->Matrix().Bytes());
  if (transform) PutBytes(body, transform->Bytes());
  if (object->Kind() == TSWFObjectKind::Morph) PutU16(body, ratio);

  PutLongTagHeader(FTags, kTagPlaceObject2, static_cast<uint32_t>(body.size()));
  PutBytes(FTags, body);
}

TBytes CSWFMovie::HeaderBytes() const {
  TBytes header;
  for (char c : {'F', 'W', 'S'}) PutU8(header, static_cast<uint8_t>(c));
  PutU8(header, 3);
  // The 14 bytes beyond the tags and the rectangle are 3 for the signature, 1 for the version, 4
  // for the length, 2 for the rate, 2 for the count and the 2-byte end tag that FileBytes appends.
  PutU32(header, static_cast<uint32_t>(FTags.size() + FFrameSize.Length() + 14));
  PutBytes(header, FFrameSize.Bytes());
  PutU16(header, FFrameRate);
  PutU16(header, FFrameCount);
  return header;
}

bool CSWFMovie::WriteHeader(std::FILE* file) {
  FFileLength = static_cast<uint32_t>(FTags.size() + FFrameSize.Length() + 14);
  return WriteAll(file, HeaderBytes()) && WriteAll(file, FTags);
}

TBytes CSWFMovie::FileBytes() const {
  TBytes bytes = HeaderBytes();
  PutBytes(bytes, FTags);
  PutU16(bytes, kTagEnd);
  return bytes;
}

bool CSWFMovie::Close() {
  if (!FOpen) return false;
  // The movie is marked closed before writing, so a failed write cannot be repeated by a second
  // Close, which returns false.
  FOpen = false;
  FFileLength = static_cast<uint32_t>(FTags.size() + FFrameSize.Length() + 14);
  const TBytes bytes = FileBytes();
  TSafeReplace file;
  // The result is true only when open, write and commit all succeed.
  return file.Open(FPath) && file.Write(bytes.data(), bytes.size()) && file.Commit();
}

}  // namespace zant::swf
