// Progressive JPEGs built byte by byte for the reader's tests: a flat grey picture of any
// declared size and sampling in about a bit per block, with its scans whole or holding
// only some of their bytes.
#pragma once

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace zant::test {

// One scan: the components (0-based; one for an AC scan), its spectral band and its
// successive approximation. Bytes < 0 writes the scan whole; otherwise that many bytes
// of its data stand in for it (a DC scan's zero bits, an AC scan's end-of-band runs).
struct TJpegScan {
  std::vector<int> Components;
  int Ss = 0, Se = 0, Ah = 0, Al = 0;
  long Bytes = -1;
};

namespace jpegstream {

inline void Segment(QByteArray& d, uint8_t marker, const QByteArray& body) {
  d += char(0xFF);
  d += char(marker);
  d += char(((body.size() + 2) >> 8) & 0xFF);
  d += char((body.size() + 2) & 0xFF);
  d += body;
}

// Bits, most significant first, as entropy-coded bytes: padded with ones, each 0xFF
// followed by a stuffed zero.
inline QByteArray Packed(const std::vector<bool>& bits) {
  QByteArray d;
  for (size_t i = 0; i < bits.size(); i += 8) {
    uint8_t byte = 0;
    for (size_t k = 0; k < 8; ++k) byte = uint8_t(byte << 1 | (i + k < bits.size() ? bits[i + k] : 1));
    d += char(byte);
    if (byte == 0xFF) d += char(0);
  }
  return d;
}

// End-of-band runs over n blocks: symbol r << 4 has the four-bit code r and r extra bits.
inline QByteArray EndOfBandRuns(uint64_t n) {
  std::vector<bool> bits;
  while (n > 0) {
    const uint32_t run = uint32_t(std::min<uint64_t>(n, 32767));
    int r = 0;
    while ((run >> (r + 1)) != 0) ++r;
    for (int b = 3; b >= 0; --b) bits.push_back((r >> b) & 1);
    for (int b = r - 1; b >= 0; --b) bits.push_back(((run - (1u << r)) >> b) & 1);
    n -= run;
  }
  return Packed(bits);
}

}  // namespace jpegstream

// A progressive JPEG of width x height whose components have the sampling factors given
// (0x22 is 2 x 2), all values zero: a mid-grey picture once its scans are whole.
inline QByteArray ProgressiveJpeg(uint32_t width, uint32_t height, const std::vector<uint8_t>& sampling,
                                  const std::vector<TJpegScan>& scans) {
  using namespace jpegstream;
  QByteArray d("\xFF\xD8", 2);
  Segment(d, 0xDB, QByteArray(1, '\0') + QByteArray(64, '\x01'));
  QByteArray frame;
  frame += char(8);
  frame += char(height >> 8);
  frame += char(height & 0xFF);
  frame += char(width >> 8);
  frame += char(width & 0xFF);
  frame += char(sampling.size());
  for (size_t c = 0; c < sampling.size(); ++c) frame += QByteArray() + char(c + 1) + char(sampling[c]) + char(0);
  Segment(d, 0xC2, frame);
  // DC: the one symbol 0 (no change) as the code 0. AC: end-of-band runs 0 to 14.
  QByteArray dc(17, '\0');
  dc[1] = 1;
  Segment(d, 0xC4, dc + char(0));
  QByteArray ac(17, '\0');
  ac[0] = 0x10;
  ac[4] = 15;
  for (int r = 0; r < 15; ++r) ac += char(r << 4);
  Segment(d, 0xC4, ac);
  int hMax = 1, vMax = 1;
  for (uint8_t s : sampling) {
    hMax = std::max(hMax, s >> 4);
    vMax = std::max(vMax, s & 15);
  }
  const auto ceilDiv = [](uint64_t a, uint64_t b) { return (a + b - 1) / b; };
  for (const TJpegScan& scan : scans) {
    QByteArray header;
    header += char(scan.Components.size());
    for (int c : scan.Components) header += QByteArray() + char(c + 1) + char(0);
    header += QByteArray() + char(scan.Ss) + char(scan.Se) + char(scan.Ah << 4 | scan.Al);
    Segment(d, 0xDA, header);
    uint64_t blocks = 0;
    if (scan.Components.size() == 1) {
      const uint8_t s = sampling[size_t(scan.Components[0])];
      blocks = ceilDiv(ceilDiv(uint64_t(width) * (s >> 4), uint64_t(hMax)), 8) *
               ceilDiv(ceilDiv(uint64_t(height) * (s & 15), uint64_t(vMax)), 8);
    } else {
      uint64_t perMcu = 0;
      for (int c : scan.Components) perMcu += uint64_t(sampling[size_t(c)] >> 4) * (sampling[size_t(c)] & 15);
      blocks = ceilDiv(width, 8 * uint64_t(hMax)) * ceilDiv(height, 8 * uint64_t(vMax)) * perMcu;
    }
    // Every block of a DC scan is one zero bit, first scan or refinement.
    QByteArray data = scan.Ss == 0 ? QByteArray(qsizetype(ceilDiv(blocks, 8)), '\0') : EndOfBandRuns(blocks);
    if (scan.Bytes >= 0) data = data.left(qsizetype(scan.Bytes));
    d += data;
  }
  return d + QByteArray("\xFF\xD9", 2);
}

}  // namespace zant::test
