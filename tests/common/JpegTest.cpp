#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include <jpeglib.h>

#include "ZantTestSupport.h"
#include "pqGR32_JPEG.h"

using namespace zant;

namespace {

// Writes a JPEG with libjpeg directly, independent of the unit under test: the given
// components stored as they are (no colour conversion), at quality 100, so uniform
// 8 x 8 blocks come back exactly.
void WriteRawJpeg(const QString& path, int width, int height, int components, J_COLOR_SPACE space,
                  bool adobeMarker, const std::vector<unsigned char>& samples) {
  FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
  ASSERT_NE(f, nullptr);
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = JDIMENSION(width);
  c.image_height = JDIMENSION(height);
  c.input_components = components;
  c.in_color_space = space;
  jpeg_set_defaults(&c);
  jpeg_set_colorspace(&c, space);
  c.write_Adobe_marker = adobeMarker ? TRUE : FALSE;
  c.write_JFIF_header = FALSE;
  jpeg_set_quality(&c, 100, TRUE);
  jpeg_start_compress(&c, TRUE);
  for (int y = 0; y < height; ++y) {
    JSAMPROW row = const_cast<unsigned char*>(samples.data()) + size_t(y) * width * components;
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(f);
}

// 16 x 8 picture: the left 8 x 8 block has the first sample set, the right the second.
std::vector<unsigned char> TwoBlocks(const std::vector<unsigned char>& left, const std::vector<unsigned char>& right) {
  std::vector<unsigned char> s;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) s.insert(s.end(), (x < 8 ? left : right).begin(), (x < 8 ? left : right).end());
  return s;
}

QString MessageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  }
  return QString();
}

}  // namespace

TEST(PremultiplyRGBA, SwapsRedAndBlueAndShiftsTheProduct) {
  struct Case { uint8_t in[4]; uint8_t out[4]; };
  const Case cases[] = {
      {{10, 20, 30, 255}, {29, 19, 9, 255}},   // c * 255 + 1 shr 8 is c - 1
      {{255, 2, 1, 255}, {1, 1, 254, 255}},    // 255 -> 254, 2 -> 1, 1 stays 1
      {{200, 100, 50, 0}, {0, 0, 0, 0}},       // alpha 0 clears the colour
      {{100, 100, 100, 128}, {50, 50, 50, 128}},
  };
  for (const Case& c : cases) {
    uint32_t pixel;
    std::memcpy(&pixel, c.in, 4);
    PremultiplyRGBA(&pixel, 1, 1);
    uint8_t got[4];
    std::memcpy(got, &pixel, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], c.out[i]) << "byte " << i << " of case " << int(c.in[0]);
  }
}

TEST(LoadJPEG, GreyFileGivesThreeEqualChannelsWithAlphaZero) {
  const QString path = test::NewFolder() + "/grey.jpg";
  WriteRawJpeg(path, 16, 8, 1, JCS_GRAYSCALE, false, TwoBlocks({77}, {200}));
  TBitmap32 b;
  LoadJPEG(&b, path);
  ASSERT_EQ(b.Width(), 16);
  ASSERT_EQ(b.Height(), 8);
  EXPECT_EQ(b.Pixel(0, 0), Color32(77, 77, 77, 0));
  EXPECT_EQ(b.Pixel(15, 7), Color32(200, 200, 200, 0));
}

TEST(LoadJPEG, FourChannelFileIsPremultipliedByItsAlpha) {
  // Y, Cb, Cr, A with neutral chroma: grey 255 at alpha 255 becomes 254 (shift, not
  // division by 255); anything at alpha 0 becomes all zero.
  const QString path = test::NewFolder() + "/ycca.jpg";
  WriteRawJpeg(path, 16, 8, 4, JCS_CMYK, false, TwoBlocks({255, 128, 128, 255}, {180, 128, 128, 0}));
  TBitmap32 b;
  LoadJPEG(&b, path);
  ASSERT_EQ(b.Width(), 16);
  EXPECT_EQ(b.Pixel(0, 0), Color32(254, 254, 254, 255));
  EXPECT_EQ(b.Pixel(15, 7), 0u);
}

TEST(LoadJPEG, AdobeCmykFileLoadsItsColours) {
  // Adobe CMYK stores inverted ink: full magenta and yellow ink is red.
  const QString path = test::NewFolder() + "/cmyk.jpg";
  WriteRawJpeg(path, 16, 8, 4, JCS_CMYK, true, TwoBlocks({255, 0, 0, 255}, {255, 255, 255, 255}));
  TBitmap32 b;
  LoadJPEG(&b, path);
  EXPECT_EQ(b.Pixel(0, 0), Color32(255, 0, 0, 0));
  EXPECT_EQ(b.Pixel(15, 0), Color32(255, 255, 255, 0));
}

TEST(LoadJPEG, AnOpaqueLoadIsThePlainLoadWithFullAlpha) {
  // The opaque load leaves the alpha the codec gives (255) where it can: every kind of
  // file must still come out as the plain load with its alpha set.
  const QString folder = test::NewFolder();
  struct Kind { const char* name; int components; J_COLOR_SPACE space; bool adobe; std::vector<unsigned char> left, right; };
  const Kind kinds[] = {
      {"grey", 1, JCS_GRAYSCALE, false, {77}, {200}},
      {"colour", 3, JCS_RGB, false, {250, 20, 90}, {10, 128, 240}},
      {"ycca", 4, JCS_CMYK, false, {255, 128, 128, 255}, {180, 128, 128, 90}},
      {"cmyk", 4, JCS_CMYK, true, {255, 0, 0, 255}, {30, 200, 255, 120}},
  };
  for (const Kind& kind : kinds) {
    const QString path = folder + "/" + kind.name + ".jpg";
    WriteRawJpeg(path, 16, 8, kind.components, kind.space, kind.adobe, TwoBlocks(kind.left, kind.right));
    TBitmap32 plain, opaque;
    LoadJPEG(&plain, path);
    LoadJPEG(&opaque, path, nullptr, true);
    ASSERT_EQ(opaque.Width(), 16) << kind.name;
    plain.ResetAlpha(255);
    EXPECT_TRUE(std::equal(plain.Bits(), plain.Bits() + 16 * 8, opaque.Bits())) << kind.name;
  }
}

TEST(SaveJPEG, WritesThreeChannelYCbCrThatLoadsBack) {
  const QString folder = test::NewFolder();
  struct Size { int w, h; };
  for (const Size s : {Size{1, 1}, Size{1, 3}, Size{17, 9}}) {
    const QString path = folder + QStringLiteral("/s%1x%2.jpg").arg(s.w).arg(s.h);
    TBitmap32 src(s.w, s.h);
    src.Clear(Color32(40, 120, 200, 0));  // alpha is dropped, not composited
    SaveJPEG(src, path, 100);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    jpeg_decompress_struct d;
    jpeg_error_mgr err;
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
    ASSERT_EQ(jpeg_read_header(&d, TRUE), JPEG_HEADER_OK);
    EXPECT_EQ(d.num_components, 3);
    EXPECT_EQ(d.jpeg_color_space, JCS_YCbCr);
    jpeg_destroy_decompress(&d);

    TBitmap32 back;
    LoadJPEG(&back, path);
    ASSERT_EQ(back.Width(), s.w);
    ASSERT_EQ(back.Height(), s.h);
    const TColor32 p = back.Pixel(0, 0);
    EXPECT_NEAR(RedComponent(p), 40, 3);
    EXPECT_NEAR(GreenComponent(p), 120, 3);
    EXPECT_NEAR(BlueComponent(p), 200, 3);
    EXPECT_EQ(AlphaComponent(p), 0);
  }
}

TEST(JpegErrors, ChecksAndCodecFailuresGiveTheirTexts) {
  const QString folder = test::NewFolder();
  const QString missing = folder + "/missing.jpg";
  const QString jpe = folder + "/photo.jpe";
  const QString garbage = folder + "/garbage.jpg";
  const QString upper = folder + "/PHOTO.JPEG";
  WriteRawJpeg(jpe, 8, 8, 1, JCS_GRAYSCALE, false, std::vector<unsigned char>(64, 9));
  QFile::copy(jpe, upper);
  {
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xFF\xD8 this is not a picture at all");
  }
  TBitmap32 b(3, 2);
  EXPECT_EQ(MessageOf([&] { LoadJPEG(nullptr, jpe); }), "Bitmap not initialised");
  EXPECT_EQ(MessageOf([&] { LoadJPEG(&b, missing); }), missing + "\r파일이 없습니다.");
  EXPECT_EQ(MessageOf([&] { LoadJPEG(&b, jpe); }), jpe + "\rJPEG 파일이 아닙니다.");
  EXPECT_EQ(MessageOf([&] { LoadJPEG(&b, upper); }), "");
  EXPECT_EQ(b.Width(), 8);

  b.SetSize(3, 2);
  try {
    LoadJPEG(&b, garbage);
    ADD_FAILURE() << "garbage loaded";
  } catch (const EIJLError& e) {
    const QString text = QString::fromUtf8(e.what());
    // The kind of the failure in Korean words; the codec's own words and code are not shown.
    EXPECT_EQ(text, "사진 정보를 읽는 중 오류가 났습니다.\r" + garbage + "\r" + LoadFailureText(e.Kind()) + ".");
    EXPECT_NE(e.Kind(), TLoadFailure::None);
  }
  EXPECT_EQ(b.Width(), 3);  // a failed load leaves the bitmap as it was

  EXPECT_EQ(MessageOf([&] { SaveJPEG(TBitmap32(), folder + "/empty.jpg", 90); }), QStringLiteral("저장할 사진이 없습니다."));
  EXPECT_FALSE(QFile::exists(folder + "/empty.jpg"));
}

TEST(JpegErrors, UnsupportedChannelCountFailsWhileReading) {
  const QString path = test::NewFolder() + "/two.jpg";
  WriteRawJpeg(path, 8, 8, 2, JCS_UNKNOWN, false, std::vector<unsigned char>(128, 50));
  TBitmap32 b(5, 5);
  EXPECT_TRUE(MessageOf([&] { LoadJPEG(&b, path); }).startsWith("사진을 읽는 중 오류가 났습니다.\r"));
  EXPECT_EQ(b.Width(), 5);
}

TEST(JpegErrors, DamagedFilesLoadOrFailCleanly) {
  // Truncated and corrupted copies of a real file either load or raise an error;
  // under the sanitizers this also proves the decoder stays inside its input.
  const QString folder = test::NewFolder();
  TBitmap32 src(40, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 40; ++x) src.SetPixel(x, y, Color32(uint8_t(x * 6), uint8_t(y * 10), uint8_t(x ^ y)));
  SaveJPEG(src, folder + "/good.jpg", 75);
  QFile f(folder + "/good.jpg");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray good = f.readAll();

  std::vector<QByteArray> damaged;
  for (const int cut : {2, 20, 100, 200, int(good.size()) / 2, int(good.size()) - 2}) damaged.push_back(good.left(cut));
  for (int i = 0; i < 40; ++i) {
    QByteArray bad = good;
    const int at = 2 + (i * 7919) % (int(good.size()) - 2);
    bad[at] = char(bad[at] ^ (1 << (i % 8)));
    damaged.push_back(bad);
  }
  int loaded = 0;
  for (size_t i = 0; i < damaged.size(); ++i) {
    const QString path = folder + QStringLiteral("/bad%1.jpg").arg(i);
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(damaged[i]);
    out.close();
    TBitmap32 b;
    try {
      LoadJPEG(&b, path);
      ++loaded;
      EXPECT_FALSE(b.Empty());
    } catch (const EZantError&) {
      EXPECT_TRUE(b.Empty()) << "a failed load must not touch the bitmap";
    }
  }
  EXPECT_GT(loaded, 0);
}
