/*
 * Writes the frame maker tests' input files and reads frame files back without the production
 * reader. Skins are a fixed pixel pattern saved through SavePicture. The PhotoWorks and PhotoScape
 * text files are encoded to CP949 before WriteBytes stores them. WalkFrameFile runs the anonymous
 * Walker over the bytes in the frame file's field order: 32-bit integers and byte runs prefixed by
 * their length.
 */
#include "tests/framemaker/Fixtures.h"

#include <QFile>
#include <gtest/gtest.h>

#include "Cp949.h"
#include "PictureFile.h"

using namespace zant;

namespace fmtest {

TBitmap32 PatternSkin(int w, int h) {
  TBitmap32 skin(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) skin.SetPixel(x, y, Color32(uint8_t(x * 7 + y), uint8_t(y * 5), uint8_t(x + y * 3)));
  return skin;
}

// A failed ASSERT here ends only this helper, so the calling test keeps running after the failure
// is recorded.
void WriteSkin(const QString& path, int w, int h) { ASSERT_TRUE(SavePicture(PatternSkin(w, h), path)); }

void WriteBytes(const QString& path, const QByteArray& data) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Comparing the written count catches a short write as well as a failed open.
  ASSERT_EQ(f.write(data), data.size());
}

QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  // An unreadable file gives an empty array, so callers compare contents instead of handling an
  // error.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WritePhotoWorksIni(const QString& path, const QString& title) {
  const QString text = QStringLiteral(
                           "[Info]\r\ntitle=%1\r\ndirection=1\r\n[Skin]\r\nupleft=20 20\r\nupmid=10 20\r\n"
                           "upright=20 20\r\nctleft=20 10\r\nctright=20 10\r\nbtleft=20 20\r\nbtmid=10 20\r\n"
                           "btright=20 20\r\n[Make]\r\nstretch_mode=1\r\npic_drawpt=20 20\r\nextraspace=40 40\r\n")
                           .arg(title);
  WriteBytes(path, ToCp949(text));
}

void WritePsi(const QString& path, const QStringList& lines) { WriteBytes(path, ToCp949(lines.join("\r\n") + "\r\n")); }

namespace {
// Reads a copy of the bytes. Once any read runs past the end, FOk stays false and that read
// returns zero or empty.
class Walker {
 public:
  explicit Walker(const QByteArray& d) : FData(d) {}
  bool Ok() const { return FOk; }
  bool AtEnd() const { return FPos == FData.size(); }
  int32_t Int() {
    if (FPos + 4 > FData.size()) {
      FOk = false;
      return 0;
    }
    const auto* p = reinterpret_cast<const uint8_t*>(FData.constData() + FPos);
    FPos += 4;
    // Little-endian: the bytes 01 00 00 00 give 1, and a set top bit in the last byte makes the
    // value negative.
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
  }
  QByteArray Counted() {
    const int32_t n = Int();
    // A count of zero or less reads nothing and is not an error, so such a field simply comes back
    // empty.
    if (n <= 0) return {};
    if (FPos + n > FData.size()) {
      FOk = false;
      return {};
    }
    const QByteArray out = FData.mid(FPos, n);
    FPos += n;
    return out;
  }

 private:
  QByteArray FData;
  qsizetype FPos = 0;
  bool FOk = true;
};
}  // namespace

FrameFields WalkFrameFile(const QByteArray& data) {
  Walker w(data);
  FrameFields f;
  f.Title = w.Counted();
  f.Jpeg = w.Counted();
  f.Bmp = w.Counted();
  f.Direction = w.Int();
  for (QByteArray& p : f.Pieces) p = w.Counted();
  f.StretchMode = w.Int();
  f.DrawPt = w.Counted();
  f.ExtraSpace = w.Counted();
  // WholeFile needs both no overrun and no bytes left over, so a valid frame followed by extra
  // bytes still fails.
  f.WholeFile = w.Ok() && w.AtEnd();
  return f;
}

}  // namespace fmtest
