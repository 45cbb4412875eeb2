/*
 * Builds camera-style test photos and reads their tags back. UprightBlocks draws a 2 x 3 grid of
 * coloured blocks, and StoredAs rearranges it the way a camera stores it for an EXIF orientation.
 * WriteCameraJpeg and WriteCameraTiff save that through SavePicture, then add tags with the
 * external exiftool and tiffset programs. ShowsUprightBlocks samples block centres to check that a
 * decoded picture came back upright, and ExifTool reads values back. MakeDng assembles a
 * little-endian TIFF-form file byte by byte: pixel mosaic, entry table, out-of-line values after
 * it, then pixels.
 */
#include "CameraPhotos.h"

#include <QFile>
#include <QProcess>
#include <cstdlib>

#include "PictureFile.h"
#include "ZantTestSupport.h"

namespace zant::test {

const char* const kCameraTaken = "2024:05:06 07:08:09";
const char* const kCameraMake = "ZantCam";
const char* const kCameraModel = "Z-1";

namespace {

// Indexed [block row][block column], that is [y / kBlockSide][x / kBlockSide], so the first row
// holds the top two blocks.
const TColor32 kBlockColours[3][2] = {
    {Color32(230, 30, 30), Color32(30, 200, 30)},
    {Color32(30, 30, 230), Color32(230, 230, 30)},
    {Color32(30, 220, 220), Color32(220, 30, 220)},
};

// Each channel may differ by up to 39, so a lossy decode still matches, while any two block
// colours differ by at least 190 in some channel.
bool Near(TColor32 a, TColor32 b) {
  return std::abs(int(RedComponent(a)) - int(RedComponent(b))) < 40 &&
         std::abs(int(GreenComponent(a)) - int(GreenComponent(b))) < 40 &&
         std::abs(int(BlueComponent(a)) - int(BlueComponent(b))) < 40;
}

}  // namespace

TBitmap32 UprightBlocks() {
  // 32 pixels wide and 48 high with kBlockSide 16.
  TBitmap32 b(2 * kBlockSide, 3 * kBlockSide);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, kBlockColours[y / kBlockSide][x / kBlockSide]);
  return b;
}

TBitmap32 StoredAs(const TBitmap32& upright, int orientation) {
  // Orientations 5 to 8 swap the axes, so the 32 x 48 upright picture is stored 48 x 32.
  const bool quarter = orientation >= 5;
  const int W = quarter ? upright.Height() : upright.Width();  // the stored size
  const int H = quarter ? upright.Width() : upright.Height();
  TBitmap32 s(W, H);
  for (int sy = 0; sy < H; ++sy)
    for (int sx = 0; sx < W; ++sx) {
      // (dx, dy) is the upright pixel shown at stored (sx, sy); orientation 1 and any value
      // outside 2..8 copy straight.
      int dx = sx, dy = sy;
      switch (orientation) {
        case 2: dx = W - 1 - sx; break;
        case 3: dx = W - 1 - sx; dy = H - 1 - sy; break;
        case 4: dy = H - 1 - sy; break;
        case 5: dx = sy; dy = sx; break;  // row 0 is the left side, column 0 the top
        // Example: W 48, H 32, so stored (0, 0) takes upright (31, 0), the top-right pixel.
        case 6: dx = H - 1 - sy; dy = sx; break;  // row 0 is the right side, column 0 the top
        case 7: dx = H - 1 - sy; dy = W - 1 - sx; break;  // right side, bottom
        case 8: dx = sy; dy = W - 1 - sx; break;  // left side, bottom
        default: break;
      }
      s.SetPixel(sx, sy, upright.Pixel(dx, dy));
    }
  return s;
}

bool ShowsUprightBlocks(const TBitmap32& picture, QString* why) {
  // Requires a 2:3 aspect at any scale: 32 x 48 gives 96 = 96, while an unturned 48 x 32 gives 144
  // against 64 and fails.
  if (picture.Width() * 3 != picture.Height() * 2) {
    if (why) *why = QStringLiteral("size %1 x %2 is not upright").arg(picture.Width()).arg(picture.Height());
    return false;
  }
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 2; ++col) {
      // Samples block centres at 1/4 and 3/4 of the width and 1/6, 3/6, 5/6 of the height; for 32
      // x 48 the first is (8, 8).
      const TColor32 c = picture.Pixel(picture.Width() * (2 * col + 1) / 4, picture.Height() * (2 * row + 1) / 6);
      if (!Near(c, kBlockColours[row][col])) {
        // Reports the colour's low 24 bits as six zero-padded hex digits.
        if (why) *why = QStringLiteral("block %1,%2 shows %3").arg(col).arg(row).arg(c & 0xFFFFFF, 6, 16, QChar('0'));
        return false;
      }
    }
  return true;
}

bool RunExifTool(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("exiftool"), args);
  // False on a timeout after kHangMs, a crash or a non-zero exit code.
  return p.waitForFinished(zant::test::kHangMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool WriteCameraJpeg(const QString& path, int orientation, bool thumbnail) {
  TSaveOptions options;
  options.Quality = 95;
  // The pixels are stored turned; the Orientation tag exiftool adds next tells readers how to turn
  // them back.
  if (!SavePicture(StoredAs(UprightBlocks(), orientation), path, options)) return false;
  // -n makes exiftool take each value as a number, so Orientation=6 is written as 6 and not parsed
  // as a printed name.
  QStringList args = {"-q", "-overwrite_original", "-n", QStringLiteral("-Orientation=%1").arg(orientation),
                      QStringLiteral("-Make=%1").arg(kCameraMake), QStringLiteral("-Model=%1").arg(kCameraModel),
                      QStringLiteral("-DateTimeOriginal=%1").arg(kCameraTaken)};
  // A temporary file beside path, removed after exiftool runs, whether or not it succeeded.
  const QString thumb = path + ".thumb.jpg";
  if (thumbnail) {
    TBitmap32 small(8, 8);
    small.Clear(Color32(10, 20, 30));
    if (!SavePicture(small, thumb)) return false;
    // The "<=" form makes exiftool take the tag's value from the file's bytes.
    args << QStringLiteral("-ThumbnailImage<=%1").arg(thumb);
  }
  args << path;
  const bool ok = RunExifTool(args);
  if (thumbnail) QFile::remove(thumb);
  return ok;
}

const char* const kTiffExposure[4] = {"200", "0.01", "4", "50"};

bool WriteCameraTiff(const QString& path, int orientation) {
  if (!SavePicture(StoredAs(UprightBlocks(), orientation), path)) return false;
  // QProcess::execute returns -2 when tiffset cannot start and -1 when it crashes; both count as
  // failure here.
  if (QProcess::execute(QStringLiteral("tiffset"), {"-s", "274", QString::number(orientation), path}) != 0)
    return false;
  return RunExifTool({"-q", "-overwrite_original", "-n", QStringLiteral("-Make=%1").arg(kCameraMake),
                      QStringLiteral("-Model=%1").arg(kCameraModel),
                      QStringLiteral("-DateTimeOriginal=%1").arg(kCameraTaken), "-ModifyDate=2025:01:01 00:00:00",
                      QStringLiteral("-ISO=%1").arg(kTiffExposure[0]),
                      QStringLiteral("-ExposureTime=%1").arg(kTiffExposure[1]),
                      QStringLiteral("-FNumber=%1").arg(kTiffExposure[2]),
                      QStringLiteral("-FocalLength=%1").arg(kTiffExposure[3]), path});
}

QStringList ExifTool(const QString& path, const QStringList& tags) {
  // -T prints every value on one tab-separated line, and -n prints numbers raw.
  QStringList args = {"-n", "-T"};
  for (const QString& t : tags) args << "-" + t;
  args << path;
  QProcess p;
  p.start(QStringLiteral("exiftool"), args);
  if (!p.waitForFinished(zant::test::kHangMs) || p.exitCode() != 0) return {};
  // Splitting on tabs yields one field per requested tag, in the order asked.
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed().split('\t');
}

namespace {

// Little-endian, low byte first; only the low 16 bits of v are written.
void Put16(QByteArray& b, uint32_t v) {
  b.append(char(v & 0xFF));
  b.append(char((v >> 8) & 0xFF));
}
void Put32(QByteArray& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// One directory entry; data already holds the values' little-endian bytes.
struct Tag {
  uint16_t tag, type;
  uint32_t count;
  QByteArray data;
};

}  // namespace

QByteArray MakeDng(int w, int h, const TDngLook& look) {
  // The black level of each place of the 2 x 2 pattern (R G / G B), as rows of two.
  const uint32_t black[2][2] = {{look.Colourful ? 256u : 0u, look.Colourful ? 262u : 0u},
                                {look.Colourful ? 259u : 0u, look.Colourful ? 265u : 0u}};
  const uint32_t white = look.Colourful ? 16383 : 4095;
  QByteArray pixels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Base ramp, for example w 384, h 256, x 192, y 128: 200 + 1500 + 300 = 2000.
      uint32_t level = 200 + (x * 3000) / w + (y * 600) / h;
      if (look.Colourful) {
        // 0 at even row and even column, 1 where the parities differ, 2 at odd row and odd column,
        // matching R G / G B.
        const int colour = (y & 1) + (x & 1);  // 0 red, 1 green, 2 blue
        // The bar covers rows h-8-BarRows through h-9 and columns w/2 through w/2+63.
        const bool bar = y >= h - 8 - look.BarRows && y < h - 8 && x >= w / 2 && x < w / 2 + 64;
        level = bar           ? 15000
                : colour == 0 ? 300 + (x * 3500) / w
                : colour == 1 ? 800 + (y * 4500) / h
                              : 400 + 3500 - ((x + y) * 3500) / (w + h);
      }
      // Stored value is black plus level; in Colourful the largest, 15000 + 265, stays under the
      // white level 16383.
      Put16(pixels, black[y & 1][x & 1] + level);
    }
  const auto shorts = [](std::initializer_list<uint32_t> v) {
    QByteArray d;
    for (uint32_t x : v) Put16(d, x);
    return d;
  };
  const auto longs = [](std::initializer_list<uint32_t> v) {
    QByteArray d;
    for (uint32_t x : v) Put32(d, x);
    return d;
  };
  // XYZ to the camera's colours, in ten-thousandths, as cameras give it: rows that mix
  // the other colours in (the identity for the grey ramp).
  const QByteArray matrix =
      look.Colourful ? longs({7000, 10000, uint32_t(-1800), 10000, uint32_t(-600), 10000, uint32_t(-4500), 10000,
                              12500, 10000, 2000, 10000, uint32_t(-900), 10000, 1900, 10000, 6400, 10000})
                     : longs({1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1});
  // Three rationals, numerator then denominator: 1/2, 1/1, 5/8 when Colourful.
  const QByteArray neutral = look.Colourful ? longs({1, 2, 1, 1, 5, 8}) : longs({1, 1, 1, 1, 1, 1});
  // The count of 17 includes the terminating NUL, as ASCII values are counted with it.
  const QByteArray model("Zant Test Camera\0", 17);
  std::vector<Tag> tags = {
      {254, 4, 1, longs({0})},
      {256, 4, 1, longs({uint32_t(w)})},
      {257, 4, 1, longs({uint32_t(h)})},
      {258, 3, 1, shorts({16})},
      {259, 3, 1, shorts({1})},
      {262, 3, 1, shorts({32803})},
      {271, 2, 5, QByteArray("Zant\0", 5)},
      {272, 2, uint32_t(model.size()), model},
      {273, 4, 1, longs({0})},  // the pixels' place, set below
      {274, 3, 1, shorts({uint32_t(look.Orientation)})},
      {277, 3, 1, shorts({1})},
      {278, 4, 1, longs({uint32_t(h)})},
      {279, 4, 1, longs({uint32_t(pixels.size())})},
      {284, 3, 1, shorts({1})},
      {33421, 3, 2, shorts({2, 2})},
      {33422, 1, 4, QByteArray("\0\1\1\2", 4)},
      {50706, 1, 4, QByteArray("\1\4\0\0", 4)},
      {50708, 2, uint32_t(model.size()), model},
      {50713, 3, 2, shorts({2, 2})},
      {50714, 4, 4, longs({black[0][0], black[0][1], black[1][0], black[1][1]})},
      {50717, 4, 1, longs({white})},
      {50721, 10, 9, matrix},
      {50728, 5, 3, neutral},
      {50778, 3, 1, shorts({21})},
  };
  QByteArray f("II*\0", 4);
  Put32(f, 8);
  // Entry count (2 bytes), 12 bytes per entry, then the 4-byte next-directory offset.
  const uint32_t ifdSize = 2 + 12 * uint32_t(tags.size()) + 4;
  // The 8-byte header comes first, so out-of-line values start at 8 + ifdSize.
  const uint32_t extra = 8 + ifdSize;
  QByteArray tail;
  // Values that do not fit the entry go after the directory, then the pixels.
  QByteArray entries;
  for (const Tag& t : tags) {
    Put16(entries, t.tag);
    Put16(entries, t.type);
    Put32(entries, t.count);
    // Values of four bytes or fewer sit in the entry itself, zero-padded on the right.
    if (t.data.size() <= 4) {
      entries += t.data + QByteArray(4 - t.data.size(), 0);
    } else {
      Put32(entries, extra + uint32_t(tail.size()));
      tail += t.data;
      // Pads to an even length so the next value begins at an even offset.
      if (tail.size() & 1) tail += '\0';
    }
  }
  const uint32_t pixelsAt = extra + uint32_t(tail.size());
  // Patch StripOffsets (the 9th entry) now that the pixels' place is known.
  const int stripEntry = 8;
  QByteArray at;
  Put32(at, pixelsAt);
  // Entry 8 starts at byte 96; +8 skips tag, type and count to its value field. Reordering tags
  // means stripEntry must follow.
  entries.replace(stripEntry * 12 + 8, 4, at);
  Put16(f, uint32_t(tags.size()));
  f += entries;
  // A zero next-directory offset makes this the file's only directory.
  Put32(f, 0);
  f += tail;
  f += pixels;
  return f;
}

}  // namespace zant::test
