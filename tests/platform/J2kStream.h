// JPEG 2000 code streams built byte by byte for the reader's tests: a blank picture of
// any declared size and layout in a few bytes per tile.
#pragma once

#include <QByteArray>
#include <cstdint>

namespace zant::test {

inline void Be16(QByteArray& d, uint32_t v) {
  d += char((v >> 8) & 0xFF);
  d += char(v & 0xFF);
}

inline void Be32(QByteArray& d, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) d += char((v >> shift) & 0xFF);
}

// A JPEG 2000 code stream of width x height in tiles of tile x tile, with the given
// number of 8-bit components, each tile one tile-part of empty packets: a blank
// picture, or a declared layout the bytes cannot hold. The main header gives five
// decomposition levels and code blocks of 2^(blockExponent + 2) square; with tileLevels
// not -1 the first tile-part gives its tile that many levels instead. commentBytes
// (at most 65531) fill a comment segment of the main header, for a stream that holds
// as many bytes as a photo of its size would.
inline QByteArray J2kStream(uint32_t width, uint32_t height, uint32_t tile, uint32_t components,
                            uint32_t tilesWritten, char blockExponent = 4, int tileLevels = -1,
                            uint32_t commentBytes = 0) {
  QByteArray d("\xFF\x4F\xFF\x51", 4);  // SOC, SIZ
  Be16(d, 38 + 3 * components);
  Be16(d, 0);
  for (uint32_t v : {width, height, 0u, 0u, tile, tile, 0u, 0u}) Be32(d, v);
  Be16(d, components);
  for (uint32_t i = 0; i < components; ++i) d += QByteArray("\x07\x01\x01", 3);
  // COD: one layer, the levels, the code blocks, reversible; QCD without quantisation.
  auto cod = [&](int levels) {
    d += QByteArray("\xFF\x52\x00\x0C\x00\x00\x00\x01\x00", 9) + char(levels) + blockExponent + blockExponent +
         QByteArray("\x00\x01", 2);
  };
  cod(5);
  d += QByteArray("\xFF\x5C\x00\x13\x40", 5) + QByteArray(16, '\x48');
  if (commentBytes > 0) {  // COM: Lcom, Rcom (Latin-1), the text
    d += QByteArray("\xFF\x64", 2);
    Be16(d, 4 + commentBytes);
    d += QByteArray("\x00\x01", 2) + QByteArray(int(commentBytes), 'z');
  }
  for (uint32_t t = 0; t < tilesWritten; ++t) {
    const bool ownLevels = t == 0 && tileLevels >= 0;
    const QByteArray packets(components, '\0');
    d += QByteArray("\xFF\x90\x00\x0A", 4);  // SOT
    Be16(d, t);
    Be32(d, uint32_t(12 + (ownLevels ? 14 : 0) + 2 + packets.size()));
    d += QByteArray("\x00\x01", 2);  // one tile-part
    if (ownLevels) cod(tileLevels);
    d += QByteArray("\xFF\x93", 2) + packets;  // SOD
  }
  return d + QByteArray("\xFF\xD9", 2);
}

}  // namespace zant::test
