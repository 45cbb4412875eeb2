// Camera RAW files built byte by byte for the reader's tests: a DNG of one strip of
// lossless JPEG data, as many cameras write their raw data, for a picture of any size
// in a few bytes per eight pixels.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace zant::test {

// A lossless JPEG (SOF3) of width x height 16-bit samples, all of them the same: each
// sample's difference from its prediction is 0, which the one-entry Huffman table codes
// in one bit, so the data is width x height / 8 zero bytes.
inline QByteArray FlatLosslessJpeg(uint32_t width, uint32_t height) {
  auto be16 = [](QByteArray& d, uint32_t v) {
    d += char((v >> 8) & 0xFF);
    d += char(v & 0xFF);
  };
  QByteArray d("\xFF\xD8", 2);
  d += QByteArray("\xFF\xC3", 2);  // SOF3: 16 bits, the size, one component
  be16(d, 11);
  d += char(16);
  be16(d, height);
  be16(d, width);
  d += QByteArray("\x01\x01\x11\x00", 4);
  d += QByteArray("\xFF\xC4", 2);  // DHT: table 0, one code of one bit for difference class 0
  be16(d, 2 + 1 + 16 + 1);
  d += char(0);
  d += char(1);
  d += QByteArray(15, '\0');
  d += char(0);
  d += QByteArray("\xFF\xDA", 2);  // SOS: predictor 1 (the sample to the left)
  be16(d, 8);
  d += QByteArray("\x01\x01\x00\x01\x00\x00", 6);
  d += QByteArray(qsizetype((uint64_t(width) * height + 7) / 8), '\0');
  return d + QByteArray("\xFF\xD9", 2);
}

// A little-endian DNG whose raw picture (a Bayer pattern of 16-bit samples) is the
// lossless JPEG data given, in one strip; with preview (a baseline JPEG file), that
// picture follows the strip as the camera's preview.
inline QByteArray LosslessDng(uint32_t width, uint32_t height, const QByteArray& jpeg,
                              const QByteArray& preview = QByteArray()) {
  struct TEntry {
    uint16_t Tag, Type;
    std::vector<uint32_t> Values;  // SHORT, LONG or BYTE values; RATIONALs as pairs
  };
  enum : uint16_t { kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5, kSRational = 10 };
  std::vector<TEntry> entries = {
      {254, kLong, {0}},
      {256, kLong, {width}},
      {257, kLong, {height}},
      {258, kShort, {16}},
      {259, kShort, {7}},  // JPEG: lossless in a DNG
      {262, kShort, {32803}},  // colour filter array
      {271, kAscii, {'Z', 'a', 'n', 't', 0, 0}},  // even lengths keep the values on word bounds
      {272, kAscii, {'T', 'e', 's', 't', 0, 0}},
      {273, kLong, {0}},  // the strip's offset, set below
      {277, kShort, {1}},
      {278, kLong, {height}},
      {279, kLong, {uint32_t(jpeg.size())}},
      {284, kShort, {1}},
      {33421, kShort, {2, 2}},
      {33422, kByte, {0, 1, 1, 2}},
      {50706, kByte, {1, 4, 0, 0}},
      {50707, kByte, {1, 1, 0, 0}},
      {50721, kSRational, {1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1}},
      {50728, kRational, {1, 1, 1, 1, 1, 1}},
      {50778, kShort, {21}},
  };
  auto put16 = [](QByteArray& d, uint32_t v) {
    d += char(v & 0xFF);
    d += char((v >> 8) & 0xFF);
  };
  auto put32 = [&](QByteArray& d, uint32_t v) {
    put16(d, v & 0xFFFF);
    put16(d, v >> 16);
  };
  auto body = [&](const TEntry& e) {
    QByteArray b;
    for (const uint32_t v : e.Values) {
      if (e.Type == kByte || e.Type == kAscii) b += char(v);
      else if (e.Type == kShort) put16(b, v);
      else put32(b, v);
    }
    return b;
  };
  const uint32_t directory = 8, valuesAt = directory + 2 + 12 * uint32_t(entries.size()) + 4;
  QByteArray values;
  for (const TEntry& e : entries)
    if (body(e).size() > 4) values += body(e);
  const uint32_t stripAt = valuesAt + uint32_t(values.size());
  QByteArray d("II*\0", 4);
  put32(d, directory);
  put16(d, uint32_t(entries.size()));
  uint32_t next = valuesAt;
  for (const TEntry& e : entries) {
    QByteArray b = e.Tag == 273 ? QByteArray() : body(e);
    if (e.Tag == 273) put32(b, stripAt);
    const uint32_t count = e.Type == kRational || e.Type == kSRational ? uint32_t(e.Values.size() / 2)
                                                                         : uint32_t(e.Values.size());
    put16(d, e.Tag);
    put16(d, e.Type);
    put32(d, count);
    if (b.size() <= 4) {
      d += b + QByteArray(4 - b.size(), '\0');
    } else {
      put32(d, next);
      next += uint32_t(b.size());
    }
  }
  if (preview.isEmpty()) {
    put32(d, 0);
    return d + values + jpeg;
  }
  // A second directory, a reduced picture in the old JPEG form: the preview's size
  // from its frame header, where it is and how long.
  const qsizetype frame = preview.indexOf("\xFF\xC0");
  const auto be16 = [&](qsizetype at) { return uint32_t(uint8_t(preview[at]) << 8 | uint8_t(preview[at + 1])); };
  const uint32_t previewAt = stripAt + uint32_t(jpeg.size()), second = previewAt + uint32_t(preview.size());
  const std::vector<TEntry> reduced = {
      {254, kLong, {1}}, {256, kLong, {frame > 0 ? be16(frame + 7) : 0}}, {257, kLong, {frame > 0 ? be16(frame + 5) : 0}},
      {259, kShort, {6}}, {262, kShort, {6}}, {277, kShort, {3}}, {513, kLong, {previewAt}},
      {514, kLong, {uint32_t(preview.size())}}};
  put32(d, second);
  QByteArray tail;
  put16(tail, uint32_t(reduced.size()));
  for (const TEntry& e : reduced) {
    put16(tail, e.Tag);
    put16(tail, e.Type);
    put32(tail, 1);
    const QByteArray b = body(e);
    tail += b + QByteArray(4 - b.size(), '\0');
  }
  put32(tail, 0);
  return d + values + jpeg + preview + tail;
}

}  // namespace zant::test
