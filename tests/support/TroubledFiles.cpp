/*
 * Makes damaged pictures for loader tests: a JPEG cut to half its length, and a small valid PNG
 * whose header size fields are rewritten, with the header's CRC computed again so that only the
 * claimed size is wrong.
 */
#include "TroubledFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <cstdint>

#include "PictureFile.h"

namespace zant::test {

void WriteCutJpeg(const QString& path, const QString& wholeCopy) {
  TBitmap32 b(320, 240);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) b.SetPixel(x, y, Color32(uint8_t(x * 7), uint8_t(y * 13), uint8_t(x * y)));
  ASSERT_TRUE(SavePicture(b, path));
  if (!wholeCopy.isEmpty()) ASSERT_TRUE(SavePicture(b, wholeCopy));
  QFile f(path);
  ASSERT_TRUE(f.resize(f.size() / 2));
}

QByteArray PngClaiming(int width, int height) {
  TBitmap32 small(8, 8);
  small.Clear(0xFF808080u);
  QByteArray png;
  EXPECT_TRUE(EncodePicture(small, TPictureFormat::Png, png));
  const int sides[2] = {width, height};
  // Width then height go big-endian into bytes 16..23, so 30000 becomes 00 00 75 30.
  for (int i = 0; i < 2; ++i)
    for (int k = 0; k < 4; ++k) png[16 + 4 * i + k] = char(uint32_t(sides[i]) >> (24 - 8 * k));
  // The header chunk's CRC covers its type and data (bytes 12..28).
  uint32_t crc = 0xFFFFFFFFu;
  for (const char ch : png.mid(12, 17)) {
    crc ^= uint8_t(ch);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  for (int i = 0; i < 4; ++i) png[29 + i] = char(~crc >> (24 - 8 * i));
  return png;
}

}  // namespace zant::test
