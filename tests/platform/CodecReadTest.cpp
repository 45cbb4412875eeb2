// Reading pictures that other programs wrote (ImageMagick, libjpeg's own tools, or
// libjpeg driven directly for CMYK/YCCK), thumbnail scaling, and readers facing
// truncated, damaged and oversized input.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <cstdio>
#include <cstring>
#include <gif_lib.h>
#include <tiffio.h>
#include <zlib.h>

#include <jpeglib.h>

#include "BoundedChild.h"
#include "DngStream.h"
#include "J2kStream.h"
#include "PixelCompare.h"
#include "ProgressiveJpegStream.h"
#include "PictureFile.h"
#include "Random.h"
#include "ZantTestSupport.h"

using namespace zant;

namespace {

constexpr int kW = 29, kH = 19;

// Twenty flat colours in blocks of 4 x 3, so every palette format keeps them exactly
// and any flip or shift shows.
TColor32 BlockColour(int x, int y) {
  const int k = (x / 4 + (y / 3) * 5) % 20;
  return Color32(uint8_t(k * 13), uint8_t(255 - k * 11), uint8_t((k * 97) & 255));
}
uint8_t BlockGrey(int x, int y) { return uint8_t(((x / 4 + y / 3) % 8) * 36); }
// Opaque, invisible and half-transparent blocks.
uint8_t BlockAlpha(int x, int y) {
  const int k = (x / 4 + y / 3) % 3;
  return k == 0 ? 255 : k == 1 ? 0 : 128;
}

enum class TSource { Colour, Grey, BlackWhite, Alpha };

TColor32 Expected(TSource s, int x, int y) {
  switch (s) {
    case TSource::Colour: return BlockColour(x, y);
    case TSource::Grey: {
      const uint8_t g = BlockGrey(x, y);
      return Color32(g, g, g);
    }
    case TSource::BlackWhite: return ((x / 3 + y / 2) & 1) ? clWhite32 : clBlack32;
    case TSource::Alpha: return SetAlpha(BlockColour(x, y), BlockAlpha(x, y));
  }
  return 0;
}

// The source as a netpbm file that ImageMagick reads without guessing.
QString WriteSource(TSource s, const QString& folder) {
  QByteArray data;
  const bool alpha = s == TSource::Alpha, grey = s == TSource::Grey || s == TSource::BlackWhite;
  QString name;
  if (alpha) {
    data = "P7\nWIDTH 29\nHEIGHT 19\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    name = "source.pam";
  } else {
    data = QByteArray(grey ? "P5" : "P6") + "\n29 19\n255\n";
    name = grey ? "source.pgm" : "source.ppm";
  }
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const TColor32 c = Expected(s, x, y);
      if (grey) {
        data.append(char(RedComponent(c)));
        continue;
      }
      data.append(char(RedComponent(c)));
      data.append(char(GreenComponent(c)));
      data.append(char(BlueComponent(c)));
      if (alpha) data.append(char(AlphaComponent(c)));
    }
  const QString path = folder + "/" + name;
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
  return path;
}

bool RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  return p.waitForFinished(zant::test::kHangMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Largest channel difference (alpha included; colour not compared where alpha is 0)
// and the mean colour difference.
void Measure(TSource s, const TBitmap32& b, int& maxError, double& meanError) {
  maxError = 0;
  long long sum = 0, n = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const TColor32 e = Expected(s, x, y), p = b.Pixel(x, y);
      maxError = std::max(maxError, std::abs(int(AlphaComponent(e)) - int(AlphaComponent(p))));
      if (AlphaComponent(e) == 0) continue;
      for (int shift = 0; shift < 24; shift += 8) {
        const int d = std::abs(int((e >> shift) & 0xFF) - int((p >> shift) & 0xFF));
        maxError = std::max(maxError, d);
        sum += d;
        ++n;
      }
    }
  meanError = n ? double(sum) / double(n) : 0;
}

struct ToolCase {
  const char* Name;
  TSource Source;
  const char* Command;  // shell command; {in} is the source file, {out} the picture
  const char* Output;   // file name of the picture
  TPictureFormat Format;
  int MaxError;
  double MeanError;
};

class ToolWritten : public ::testing::TestWithParam<ToolCase> {};

TEST_P(ToolWritten, ReadsLikeTheSource) {
  const ToolCase& c = GetParam();
  const QString command = QString::fromLatin1(c.Command);
  const QString tool = command.section(' ', 0, 0);
  if (!QFile::exists(tool)) GTEST_SKIP() << tool.toStdString() << " is not installed";
  const QString folder = test::NewFolder();
  const QString out = folder + "/" + c.Output;
  const QString line = QString(command).replace("{in}", WriteSource(c.Source, folder)).replace("{out}", out);
  ASSERT_TRUE(RunTool("/bin/sh", {"-c", line})) << line.toStdString();
  TBitmap32 b;
  const TLoadResult r = LoadPicture(out, b);
  ASSERT_TRUE(r.Ok) << r.Error.toStdString() << " / " << r.Detail.toStdString();
  EXPECT_EQ(r.Format, c.Format);
  ASSERT_EQ(b.Width(), kW);
  ASSERT_EQ(b.Height(), kH);
  EXPECT_EQ(r.HasAlpha, c.Source == TSource::Alpha);
  int maxError = 0;
  double meanError = 0;
  Measure(c.Source, b, maxError, meanError);
  EXPECT_LE(maxError, c.MaxError);
  EXPECT_LE(meanError, c.MeanError);
}

#define IM "/usr/bin/convert {in} "
INSTANTIATE_TEST_SUITE_P(
    OtherWriters, ToolWritten,
    ::testing::Values(
        ToolCase{"Bmp24", TSource::Colour, IM "-type TrueColor BMP3:{out}", "o.bmp", TPictureFormat::Bmp, 0, 0},
        ToolCase{"Bmp8", TSource::Colour, IM "-type Palette BMP3:{out}", "o.bmp", TPictureFormat::Bmp, 0, 0},
        ToolCase{"BmpRle8", TSource::Colour, IM "-type Palette -compress RLE BMP3:{out}", "o.bmp",
                 TPictureFormat::Bmp, 0, 0},
        ToolCase{"Bmp4", TSource::Grey, IM "-type Palette BMP3:{out}", "o.bmp", TPictureFormat::Bmp, 0, 0},
        ToolCase{"Bmp1", TSource::BlackWhite, IM "-type Bilevel BMP3:{out}", "o.bmp", TPictureFormat::Bmp, 0, 0},
        ToolCase{"BmpOs2", TSource::Colour, IM "-type Palette BMP2:{out}", "o.bmp", TPictureFormat::Bmp, 0, 0},
        // The tool truncates to 5 and 6 bits, so colours sit up to 8 below the source.
        ToolCase{"Bmp565", TSource::Colour, IM "-type TrueColor -define bmp:subtype=RGB565 BMP:{out}", "o.bmp",
                 TPictureFormat::Bmp, 8, 4},
        ToolCase{"Bmp32Alpha", TSource::Alpha, IM "BMP:{out}", "o.bmp", TPictureFormat::Bmp, 0, 0},
        ToolCase{"Pcx24", TSource::Colour, IM "-type TrueColor {out}", "o.pcx", TPictureFormat::Pcx, 0, 0},
        ToolCase{"Pcx8", TSource::Colour, IM "-type Palette {out}", "o.pcx", TPictureFormat::Pcx, 0, 0},
        ToolCase{"Pcx1", TSource::BlackWhite, IM "-type Bilevel {out}", "o.pcx", TPictureFormat::Pcx, 0, 0},
        // Targa from netpbm: this ImageMagick stores Targa rows in the wrong order.
        ToolCase{"Tga24", TSource::Colour, "/usr/bin/ppmtotga -rgb -norle {in} > {out}", "o.tga",
                 TPictureFormat::Tga, 0, 0},
        ToolCase{"TgaRle", TSource::Colour, "/usr/bin/ppmtotga -rgb {in} > {out}", "o.tga", TPictureFormat::Tga, 0, 0},
        ToolCase{"TgaMapped", TSource::Colour, "/usr/bin/ppmtotga -cmap {in} > {out}", "o.tga", TPictureFormat::Tga,
                 0, 0},
        ToolCase{"TgaGrey", TSource::Grey, "/usr/bin/ppmtotga -mono {in} > {out}", "o.tga", TPictureFormat::Tga, 0, 0},
        ToolCase{"Tga32Alpha", TSource::Alpha, "/usr/bin/pamtotga -rgb {in} > {out}", "o.tga", TPictureFormat::Tga, 0,
                 0},
        ToolCase{"Wbmp", TSource::BlackWhite, IM "{out}", "o.wbmp", TPictureFormat::Wbmp, 0, 0},
        ToolCase{"Gif", TSource::Colour, IM "{out}", "o.gif", TPictureFormat::Gif, 0, 0},
        ToolCase{"GifInterlaced", TSource::Colour, IM "-interlace GIF {out}", "o.gif", TPictureFormat::Gif, 0, 0},
        ToolCase{"TiffLzw", TSource::Colour, IM "-compress LZW {out}", "o.tif", TPictureFormat::Tiff, 0, 0},
        ToolCase{"TiffZip16", TSource::Colour, IM "-depth 16 -compress Zip {out}", "o.tif", TPictureFormat::Tiff, 0, 0},
        ToolCase{"TiffGrey", TSource::Grey, IM "-type Grayscale {out}", "o.tif", TPictureFormat::Tiff, 0, 0},
        ToolCase{"TiffPalette", TSource::Colour, IM "-type Palette {out}", "o.tif", TPictureFormat::Tiff, 0, 0},
        ToolCase{"TiffTiled", TSource::Colour, IM "-compress LZW -define tiff:tile-geometry=16x16 {out}", "o.tif",
                 TPictureFormat::Tiff, 0, 0},
        // Uncompressed tiles, as three different writers lay them out.
        ToolCase{"TiffTiledPlain16", TSource::Colour, IM "-compress None -define tiff:tile-geometry=16x16 {out}",
                 "o.tif", TPictureFormat::Tiff, 0, 0},
        ToolCase{"TiffTiledPlain48", TSource::Colour, IM "-compress None -define tiff:tile-geometry=48x48 {out}",
                 "o.tif", TPictureFormat::Tiff, 0, 0},
        ToolCase{"TiffTiledPlainTiffcp", TSource::Colour,
                 IM "{out}.strips.tif && tiffcp -c none -t -w 16 -l 16 {out}.strips.tif {out}", "o.tif",
                 TPictureFormat::Tiff, 0, 0},
        ToolCase{"TiffTiledPlainVips", TSource::Colour,
                 "/usr/bin/vips tiffsave {in} {out} --tile --tile-width 16 --tile-height 16", "o.tif",
                 TPictureFormat::Tiff, 0, 0},
        ToolCase{"TiffAlpha", TSource::Alpha, IM "{out}", "o.tif", TPictureFormat::Tiff, 1, 1},
        ToolCase{"TiffCmyk", TSource::Colour, IM "-colorspace CMYK {out}", "o.tif", TPictureFormat::Tiff, 2, 1},
        ToolCase{"TiffCmyk16", TSource::Colour, IM "-colorspace CMYK -depth 16 {out}", "o.tif",
                 TPictureFormat::Tiff, 2, 1},
        // This ImageMagick complains about a predictor tag it cannot set for floats but
        // writes the file.
        ToolCase{"TiffFloat", TSource::Colour,
                 IM "-depth 32 -define quantum:format=floating-point {out} || test -s {out}", "o.tif",
                 TPictureFormat::Tiff, 1, 1},
        ToolCase{"TiffFloatGrey", TSource::Grey,
                 IM "-type Grayscale -depth 32 -define quantum:format=floating-point {out} || test -s {out}", "o.tif",
                 TPictureFormat::Tiff, 1, 1},
        ToolCase{"PngInterlaced", TSource::Alpha, IM "-interlace PNG {out}", "o.png", TPictureFormat::Png, 0, 0},
        ToolCase{"Png16", TSource::Colour, IM "-depth 16 {out}", "o.png", TPictureFormat::Png, 0, 0},
        ToolCase{"Png16Interlaced", TSource::Colour, IM "-depth 16 -interlace PNG PNG48:{out}", "o.png",
                 TPictureFormat::Png, 0, 0},
        ToolCase{"Png16GreyInterlaced", TSource::Grey,
                 IM "-depth 16 -interlace PNG -define png:bit-depth=16 -define png:color-type=0 {out}", "o.png",
                 TPictureFormat::Png, 0, 0},
        ToolCase{"Png16AlphaInterlaced", TSource::Alpha, IM "-depth 16 -interlace PNG PNG64:{out}", "o.png",
                 TPictureFormat::Png, 0, 0},
        ToolCase{"PngPalette", TSource::Colour, IM "PNG8:{out}", "o.png", TPictureFormat::Png, 0, 0},
        ToolCase{"PngGrey", TSource::Grey, IM "-type Grayscale {out}", "o.png", TPictureFormat::Png, 0, 0},
        ToolCase{"PngAlphaInterlaced", TSource::Alpha, IM "-interlace PNG {out}", "o.png", TPictureFormat::Png, 0, 0},
        ToolCase{"Jp2", TSource::Colour, IM "-quality 100 {out}", "o.jp2", TPictureFormat::Jpeg2000, 0, 0},
        ToolCase{"J2k", TSource::Grey, IM "-quality 100 {out}", "o.j2k", TPictureFormat::Jpeg2000, 0, 0},
        ToolCase{"Jp2Alpha", TSource::Alpha, IM "-quality 100 {out}", "o.jp2", TPictureFormat::Jpeg2000, 0, 0},
        ToolCase{"Jpeg", TSource::Colour, IM "-quality 95 {out}", "o.jpg", TPictureFormat::Jpeg, 80, 4},
        ToolCase{"JpegProgressive", TSource::Colour, IM "-quality 95 -interlace JPEG {out}", "o.jpg",
                 TPictureFormat::Jpeg, 80, 4},
        ToolCase{"JpegGrey", TSource::Grey, IM "-quality 95 -type Grayscale {out}", "o.jpg", TPictureFormat::Jpeg, 24,
                 2},
        // ImageMagick writes CMYK JPEGs with the Adobe marker and inverted inks.
        ToolCase{"JpegCmyk", TSource::Colour, IM "-quality 95 -colorspace CMYK {out}", "o.jpg", TPictureFormat::Jpeg,
                 80, 5}),
    [](const auto& info) { return std::string(info.param.Name); });
#undef IM

TEST(CodecRead, GreyJpegFromCjpegHasEqualChannels) {
  if (!QFile::exists("/usr/bin/cjpeg")) GTEST_SKIP() << "cjpeg is not installed";
  const QString folder = test::NewFolder();
  const QString source = WriteSource(TSource::Colour, folder);
  ASSERT_TRUE(RunTool("/usr/bin/cjpeg", {"-grayscale", "-quality", "95", "-outfile", folder + "/g.jpg", source}));
  int32_t w = 0, h = 0;
  int components = 0;
  ASSERT_TRUE(ReadJpegInfo(test::ReadBytes(folder + "/g.jpg"), w, h, components));
  EXPECT_EQ(components, 1);
  TBitmap32 b;
  ASSERT_TRUE(LoadPicture(folder + "/g.jpg", b).Ok);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const TColor32 p = b.Pixel(x, y);
      ASSERT_EQ(RedComponent(p), GreenComponent(p));
      ASSERT_EQ(GreenComponent(p), BlueComponent(p));
      ASSERT_EQ(AlphaComponent(p), 255);
    }
}

// ---- CMYK and YCCK written through libjpeg itself, as Adobe's programs store them.

QByteArray WriteCmykJpeg(J_COLOR_SPACE stored, const uint8_t cmyk[4], bool adobeMarker) {
  jpeg_compress_struct info;
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = 16;
  info.image_height = 16;
  info.input_components = 4;
  info.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&info);
  jpeg_set_colorspace(&info, stored);
  info.write_Adobe_marker = adobeMarker ? TRUE : FALSE;
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(16 * 4);
  for (int x = 0; x < 16; ++x) std::copy(cmyk, cmyk + 4, row.begin() + x * 4);
  while (info.next_scanline < 16) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&info, &r, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  QByteArray data(reinterpret_cast<const char*>(buffer), qsizetype(size));
  std::free(buffer);
  return data;
}

struct CmykCase {
  const char* Name;
  J_COLOR_SPACE Stored;
  uint8_t Cmyk[4];  // as stored in the file
  bool Adobe;
  TColor32 Expected;
};
class CmykJpeg : public ::testing::TestWithParam<CmykCase> {};
TEST_P(CmykJpeg, LoadsWithTheColoursMeant) {
  const CmykCase& c = GetParam();
  TBitmap32 b;
  const TLoadResult r = LoadPictureFromMemory(WriteCmykJpeg(c.Stored, c.Cmyk, c.Adobe), b);
  ASSERT_TRUE(r.Ok) << r.Error.toStdString();
  const TColor32 p = b.Pixel(8, 8);
  EXPECT_NEAR(RedComponent(p), RedComponent(c.Expected), 3);
  EXPECT_NEAR(GreenComponent(p), GreenComponent(c.Expected), 3);
  EXPECT_NEAR(BlueComponent(p), BlueComponent(c.Expected), 3);
  EXPECT_EQ(AlphaComponent(p), 255);
}
// Adobe files store 255 - ink: full cyan is 0, no ink 255.
INSTANTIATE_TEST_SUITE_P(
    Cases, CmykJpeg,
    ::testing::Values(CmykCase{"AdobeCyan", JCS_CMYK, {0, 255, 255, 255}, true, Color32(0, 255, 255)},
                      CmykCase{"AdobeHalfBlack", JCS_CMYK, {255, 255, 255, 128}, true, Color32(128, 128, 128)},
                      CmykCase{"AdobeRedish", JCS_CMYK, {255, 155, 55, 200}, true, Color32(200, 122, 43)},
                      CmykCase{"YcckRedish", JCS_YCCK, {255, 155, 55, 200}, true, Color32(200, 122, 43)},
                      CmykCase{"YcckWhite", JCS_YCCK, {255, 255, 255, 255}, true, Color32(255, 255, 255)},
                      CmykCase{"PlainCmykMagenta", JCS_CMYK, {0, 255, 0, 0}, false, Color32(255, 0, 255)}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- thumbnails: DCT scaling keeps at least the asked size.

struct ScaleCase {
  int MinWidth, MinHeight;
  int Width, Height;  // of the delivered picture for a 400 x 300 file
};
class JpegScaling : public ::testing::TestWithParam<ScaleCase> {};
TEST_P(JpegScaling, TakesTheSmallestScaleThatCoversTheMinimum) {
  TBitmap32 source(400, 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) source.SetPixel(x, y, x < 200 ? Color32(200, 30, 30) : Color32(30, 30, 200));
  QByteArray jpeg;
  ASSERT_TRUE(EncodePicture(source, TPictureFormat::Jpeg, jpeg));
  TLoadOptions options;
  options.MinWidth = GetParam().MinWidth;
  options.MinHeight = GetParam().MinHeight;
  TBitmap32 b;
  const TLoadResult r = LoadPictureFromMemory(jpeg, b, options);
  ASSERT_TRUE(r.Ok);
  EXPECT_EQ(b.Width(), GetParam().Width);
  EXPECT_EQ(b.Height(), GetParam().Height);
  EXPECT_EQ(r.FullWidth, 400);
  EXPECT_EQ(r.FullHeight, 300);
  EXPECT_NEAR(RedComponent(b.Pixel(2, 2)), 200, 6);  // the left half stays red at any scale
  EXPECT_NEAR(BlueComponent(b.Pixel(b.Width() - 3, 2)), 200, 6);
}
INSTANTIATE_TEST_SUITE_P(Cases, JpegScaling,
                         ::testing::Values(ScaleCase{0, 0, 400, 300}, ScaleCase{50, 0, 50, 38},
                                           ScaleCase{51, 0, 100, 75}, ScaleCase{130, 100, 200, 150},
                                           ScaleCase{201, 0, 400, 300}, ScaleCase{10, 76, 200, 150}));

// ---- bounded readers

// A small valid file of every readable format we can make without outside tools.
QByteArray TinyTga() {
  QByteArray d(18, '\0');
  d[2] = 2;
  d[12] = 3;  // 3 x 2, 24-bit, top-down
  d[14] = 2;
  d[16] = 24;
  d[17] = 0x20;
  for (int i = 0; i < 6; ++i) d += QByteArray("\x10\x20\x30", 3);
  return d;
}

struct ValidFile {
  const char* Name;
  QByteArray Data;
};

std::vector<ValidFile> ValidFiles() {
  TBitmap32 b(23, 17);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 23; ++x) b.SetPixel(x, y, BlockColour(x, y));
  std::vector<ValidFile> files;
  auto add = [&](const char* name, TPictureFormat f, int bmpBits = 24) {
    TSaveOptions o;
    o.BmpBitCount = bmpBits;
    QByteArray d;
    EXPECT_TRUE(EncodePicture(b, f, d, o)) << name;
    files.push_back({name, d});
  };
  add("x.jpg", TPictureFormat::Jpeg);
  add("x.png", TPictureFormat::Png);
  add("x.bmp", TPictureFormat::Bmp);
  add("x8.bmp", TPictureFormat::Bmp, 8);
  add("x.gif", TPictureFormat::Gif);
  add("x.tif", TPictureFormat::Tiff);
  add("x.pcx", TPictureFormat::Pcx);
  add("x.wbmp", TPictureFormat::Wbmp);
  files.push_back({"x.tga", TinyTga()});
  return files;
}

// A file cut short is never sound: it is refused with its reason and an empty bitmap, or
// opens with what it holds, marked damaged (a PNG cut inside its rows).
TEST(CodecRead, TruncatedFilesAreRefusedOrOpenMarkedDamaged) {
  for (const ValidFile& f : ValidFiles()) {
    TBitmap32 b;
    ASSERT_TRUE(LoadPictureFromMemory(f.Data, b, {}, f.Name).Ok) << f.Name;
    for (qsizetype cut : {qsizetype(1), qsizetype(8), qsizetype(20), f.Data.size() / 2, f.Data.size() * 3 / 4}) {
      if (cut >= f.Data.size()) continue;
      b.SetSize(5, 5);
      const TLoadResult r = LoadPictureFromMemory(f.Data.left(cut), b, {}, f.Name);
      if (r.Ok) {
        EXPECT_TRUE(r.Damaged) << f.Name << " cut at " << cut << " opened as sound";
        EXPECT_EQ(b.Width(), 23) << f.Name;
        continue;
      }
      EXPECT_FALSE(r.Error.isEmpty()) << f.Name;
      EXPECT_TRUE(b.Empty()) << f.Name;
    }
  }
}

TEST(CodecRead, DamagedFilesNeverCrash) {
  // Random bytes behind each format's first bytes, and valid files with bytes changed:
  // the readers may fail or deliver something, but stay inside their input.
  RandSeed(777);
  for (const ValidFile& f : ValidFiles()) {
    for (int round = 0; round < 60; ++round) {
      QByteArray d = f.Data;
      if (round < 10) {
        for (qsizetype i = 4; i < d.size(); ++i) d[i] = char(Random(256));
      } else {
        for (int k = 0; k < 1 + round % 8; ++k) d[Random(int(d.size()))] = char(Random(256));
      }
      TBitmap32 b;
      const TLoadResult r = LoadPictureFromMemory(d, b, {}, f.Name);
      if (r.Ok) {
        EXPECT_FALSE(b.Empty()) << f.Name;
      } else {
        EXPECT_FALSE(r.Error.isEmpty()) << f.Name;
        EXPECT_TRUE(b.Empty()) << f.Name;
      }
    }
  }
}

// The refusal is told in the programs' language; the codec's own words may follow.
bool SaysItInKorean(const QString& text) {
  for (const QChar c : text)
    if (c.script() == QChar::Script_Hangul) return true;
  return false;
}

TEST(CodecRead, GarbageAndEmptyInputAreRefused) {
  TBitmap32 b;
  for (const char* hint : {"", "x.jpg", "x.png", "x.bmp", "x.gif", "x.tif", "x.pcx", "x.wbmp", "x.tga", "x.jp2",
                           "x.nef", "x.pdf"}) {
    EXPECT_FALSE(LoadPictureFromMemory(QByteArray(), b, {}, hint).Ok) << hint;
    const TLoadResult r = LoadPictureFromMemory(QByteArray("\x01\x02 this is no picture at all", 28), b, {}, hint);
    EXPECT_FALSE(r.Ok) << hint;
    EXPECT_TRUE(SaysItInKorean(r.Error)) << hint << " " << r.Error.toStdString();
  }
  const TLoadResult missing = LoadPicture(test::NewFolder() + "/missing.png", b);
  EXPECT_FALSE(missing.Ok);
  EXPECT_TRUE(missing.Error.startsWith("파일이 없습니다.")) << missing.Error.toStdString();
}

void PutLe32(QByteArray& d, int at, uint32_t v) {
  for (int i = 0; i < 4; ++i) d[at + i] = char((v >> (8 * i)) & 0xFF);
}
void PutBe(QByteArray& d, int at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) d[at + i] = char((v >> (8 * (bytes - 1 - i))) & 0xFF);
}

// Valid small files whose headers are changed to claim a huge picture.
struct OversizeCase {
  const char* Name;
  QByteArray (*Make)();
};

QByteArray EncodeSmall(TPictureFormat f) {
  QByteArray d;
  EXPECT_TRUE(EncodePicture(TBitmap32(8, 8), f, d));
  return d;
}

QByteArray HugeBmp() {
  QByteArray d = EncodeSmall(TPictureFormat::Bmp);
  PutLe32(d, 18, 40000);
  PutLe32(d, 22, 40000);
  return d;
}
QByteArray TooManyPixelsBmp() {  // each side allowed, the area not
  QByteArray d = EncodeSmall(TPictureFormat::Bmp);
  PutLe32(d, 18, 20000);
  PutLe32(d, 22, uint32_t(-20000));
  return d;
}
QByteArray HugePng() {
  QByteArray d = EncodeSmall(TPictureFormat::Png);
  PutBe(d, 16, 40000, 4);
  PutBe(d, 20, 40000, 4);
  PutBe(d, 29, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(d.constData()) + 12, 17)), 4);
  return d;
}
QByteArray HugeJpeg() {
  QByteArray d = EncodeSmall(TPictureFormat::Jpeg);
  const qsizetype sof = d.indexOf("\xFF\xC0");
  PutBe(d, int(sof + 5), 60000, 2);
  PutBe(d, int(sof + 7), 60000, 2);
  return d;
}
QByteArray HugeGif() {
  QByteArray d = EncodeSmall(TPictureFormat::Gif);
  d[6] = d[7] = d[8] = d[9] = char(0xFF);
  return d;
}
QByteArray HugeGifFrame() {  // a small screen but a huge frame
  QByteArray d = EncodeSmall(TPictureFormat::Gif);
  const qsizetype desc = d.indexOf(',');
  d[desc + 5] = d[desc + 6] = d[desc + 7] = d[desc + 8] = char(0xFF);
  return d;
}
QByteArray HugePcx() {
  QByteArray d = EncodeSmall(TPictureFormat::Pcx);
  d[8] = d[9] = d[10] = d[11] = char(0xFE);
  return d;
}
QByteArray HugeWbmp() { return QByteArray("\0\0\x82\xB8\x40\x01", 6) + QByteArray(64, '\0'); }  // 40000 x 1
QByteArray HugeTga() {
  QByteArray d = TinyTga();
  d[12] = d[13] = d[14] = d[15] = char(0xFF);
  return d;
}
QByteArray HugeTiff() {
  QByteArray d = EncodeSmall(TPictureFormat::Tiff);
  // Walk the first directory and make width and length 40000.
  const uint32_t ifd = uint8_t(d[4]) | (uint8_t(d[5]) << 8) | (uint8_t(d[6]) << 16);
  const int count = uint8_t(d[ifd]) | (uint8_t(d[ifd + 1]) << 8);
  for (int i = 0; i < count; ++i) {
    const int at = int(ifd) + 2 + i * 12;
    const int tag = uint8_t(d[at]) | (uint8_t(d[at + 1]) << 8);
    const int type = uint8_t(d[at + 2]) | (uint8_t(d[at + 3]) << 8);
    if (tag == 256 || tag == 257) {
      if (type == 3) {
        d[at + 8] = char(0x40);
        d[at + 9] = char(0x9C);
      } else {
        PutLe32(d, at + 8, 40000);
      }
    }
  }
  return d;
}

class Oversize : public ::testing::TestWithParam<OversizeCase> {};
TEST_P(Oversize, RefusedFromTheHeader) {
  TBitmap32 b(3, 3);
  const TLoadResult r = LoadPictureFromMemory(GetParam().Make(), b, {}, GetParam().Name);
  EXPECT_FALSE(r.Ok);
  EXPECT_TRUE(r.Error.startsWith("사진이 너무 큽니다")) << r.Error.toStdString();
  EXPECT_TRUE(b.Empty());
}
INSTANTIATE_TEST_SUITE_P(
    Headers, Oversize,
    ::testing::Values(OversizeCase{"huge.bmp", HugeBmp}, OversizeCase{"area.bmp", TooManyPixelsBmp},
                      OversizeCase{"huge.png", HugePng}, OversizeCase{"huge.jpg", HugeJpeg},
                      OversizeCase{"huge.gif", HugeGif}, OversizeCase{"frame.gif", HugeGifFrame},
                      OversizeCase{"huge.pcx", HugePcx}, OversizeCase{"huge.wbmp", HugeWbmp},
                      OversizeCase{"huge.tga", HugeTga}, OversizeCase{"huge.tif", HugeTiff}),
    [](const auto& info) {
      std::string n = info.param.Name;
      n[n.find('.')] = '_';
      return n;
    });

TEST(CodecRead, BmpRowsTopDownAndBottomUpAgree) {
  TBitmap32 source(7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) source.SetPixel(x, y, BlockColour(x * 4, y * 3));
  QByteArray bottomUp;
  ASSERT_TRUE(EncodePicture(source, TPictureFormat::Bmp, bottomUp));
  // The same rows stored from the top, as the negative height says.
  QByteArray topDown = bottomUp.left(54);
  PutLe32(topDown, 22, uint32_t(-5));
  const int stride = 24;  // 7 * 3 rounded up to 4
  for (int row = 4; row >= 0; --row) topDown += bottomUp.mid(54 + row * stride, stride);
  for (const QByteArray& d : {bottomUp, topDown}) {
    TBitmap32 b;
    ASSERT_TRUE(LoadPictureFromMemory(d, b).Ok);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) ASSERT_EQ(b.Pixel(x, y), source.Pixel(x, y));
  }
}

// ---- hand-made files for what the tools above do not write

// A version 1 BMP: file header, 40-byte info header, then extra (masks, palette) and pixels.
QByteArray MakeBmp(int w, int h, int bpp, uint32_t compression, int colours, const QByteArray& extra,
                   const QByteArray& pixels) {
  QByteArray d(54, '\0');
  d[0] = 'B';
  d[1] = 'M';
  PutLe32(d, 2, uint32_t(54 + extra.size() + pixels.size()));
  PutLe32(d, 10, uint32_t(54 + extra.size()));
  PutLe32(d, 14, 40);
  PutLe32(d, 18, uint32_t(w));
  PutLe32(d, 22, uint32_t(h));
  d[26] = 1;
  d[28] = char(bpp);
  PutLe32(d, 30, compression);
  PutLe32(d, 46, uint32_t(colours));
  return d + extra + pixels;
}

// Palette entry i is grey level i * 16, so a pixel's index reads back from its colour.
QByteArray GreyPalette(int count) {
  QByteArray p;
  for (int i = 0; i < count; ++i) p += QByteArray(3, char(i * 16)) + QByteArray(1, '\0');
  return p;
}

std::vector<int> Indices(const TBitmap32& b) {
  std::vector<int> v;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) v.push_back(RedComponent(b.Pixel(x, y)) / 16);
  return v;
}

TEST(CodecRead, BmpRunLengthCodesWithRunsLiteralsJumpsAndEnds) {
  // RLE4, rows from the bottom: a run of alternating nibbles; a literal of 3 then a jump
  // and a run; a jump and a single pixel, then the end (pixels never set show index 0).
  const QByteArray rle4("\x06\x12\x00\x00"
                        "\x00\x03\x34\x50\x00\x02\x01\x00\x02\x77\x00\x00"
                        "\x00\x02\x02\x00\x01\x90\x00\x01",
                        24);
  TBitmap32 b;
  TLoadResult r = LoadPictureFromMemory(MakeBmp(6, 3, 4, 2, 16, GreyPalette(16), rle4), b);
  ASSERT_TRUE(r.Ok) << r.Error.toStdString();
  EXPECT_EQ(Indices(b), (std::vector<int>{0, 0, 9, 0, 0, 0, 3, 4, 5, 0, 7, 7, 1, 2, 1, 2, 1, 2}));
  // RLE8: an odd literal carries a pad byte.
  const QByteArray rle8("\x00\x03\x0A\x0B\x0C\x00\x02\x0D\x00\x01", 10);
  r = LoadPictureFromMemory(MakeBmp(5, 1, 8, 1, 16, GreyPalette(16), rle8), b);
  ASSERT_TRUE(r.Ok) << r.Error.toStdString();
  EXPECT_EQ(Indices(b), (std::vector<int>{10, 11, 12, 13, 13}));
  // Runs that end early without an end mark are a truncated file.
  EXPECT_FALSE(LoadPictureFromMemory(MakeBmp(5, 2, 8, 1, 16, GreyPalette(16), rle8.left(8)), b).Ok);
}

TEST(CodecRead, BmpBitFieldsAndThirtyTwoBitAlpha) {
  // 16-bit 5-6-5 with the masks behind a version 1 header.
  QByteArray masks;
  for (uint32_t m : {0xF800u, 0x07E0u, 0x001Fu}) masks += QByteArray(reinterpret_cast<const char*>(&m), 4);
  TBitmap32 b;
  ASSERT_TRUE(LoadPictureFromMemory(MakeBmp(2, 1, 16, 3, 0, masks, QByteArray("\x00\xF8\xE0\x07", 4)), b).Ok);
  EXPECT_EQ(b.Pixel(0, 0), Color32(255, 0, 0));
  EXPECT_EQ(b.Pixel(1, 0), Color32(0, 255, 0));
  // 32-bit: alpha bytes all zero mean an opaque picture; any other value is alpha.
  TLoadResult r = LoadPictureFromMemory(MakeBmp(2, 1, 32, 0, 0, {}, QByteArray("\x10\x20\x30\x00\x40\x50\x60\x00", 8)), b);
  ASSERT_TRUE(r.Ok);
  EXPECT_FALSE(r.HasAlpha);
  EXPECT_EQ(b.Pixel(0, 0), Color32(0x30, 0x20, 0x10));
  r = LoadPictureFromMemory(MakeBmp(2, 1, 32, 0, 0, {}, QByteArray("\x10\x20\x30\x80\x40\x50\x60\x00", 8)), b);
  ASSERT_TRUE(r.Ok);
  EXPECT_TRUE(r.HasAlpha);
  EXPECT_EQ(b.Pixel(0, 0), Color32(0x30, 0x20, 0x10, 0x80));
  EXPECT_EQ(AlphaComponent(b.Pixel(1, 0)), 0);
}

TEST(CodecRead, TgaSixteenBitFromTheTopRight) {
  // Descriptor 0x31: one alpha bit, rows from the top, pixels from the right.
  QByteArray d(18, '\0');
  d[2] = 2;
  d[12] = 2;
  d[14] = 1;
  d[16] = 16;
  d[17] = 0x31;
  d += QByteArray("\x00\xFC\x1F\x00", 4);  // opaque red, then transparent blue
  TBitmap32 b;
  const TLoadResult r = LoadPictureFromMemory(d, b, {}, "x.tga");
  ASSERT_TRUE(r.Ok) << r.Error.toStdString();
  EXPECT_TRUE(r.HasAlpha);
  EXPECT_EQ(b.Pixel(1, 0), Color32(255, 0, 0));
  EXPECT_EQ(b.Pixel(0, 0), Color32(0, 0, 255, 0));
}

TEST(CodecRead, GifFrameSmallerThanItsScreen) {
  const QString file = test::NewFolder() + "/frame.gif";
  int code = 0;
  GifFileType* gif = EGifOpenFileName(file.toLocal8Bit().constData(), false, &code);
  ASSERT_NE(gif, nullptr);
  EGifSetGifVersion(gif, true);
  GifColorType colours[4] = {{255, 0, 0}, {0, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  ColorMapObject* map = GifMakeMapObject(4, colours);
  ASSERT_EQ(EGifPutScreenDesc(gif, 6, 5, 2, 0, map), GIF_OK);
  GraphicsControlBlock gcb{};
  gcb.TransparentColor = 1;
  GifByteType ext[4];
  EGifGCBToExtension(&gcb, ext);
  ASSERT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext), GIF_OK);
  ASSERT_EQ(EGifPutImageDesc(gif, 3, 2, 2, 2, false, nullptr), GIF_OK);
  GifPixelType rows[2][2] = {{0, 1}, {2, 3}};
  for (auto& row : rows) ASSERT_EQ(EGifPutLine(gif, row, 2), GIF_OK);
  ASSERT_EQ(EGifCloseFile(gif, &code), GIF_OK);
  GifFreeMapObject(map);

  TBitmap32 b;
  const TLoadResult r = LoadPicture(file, b);
  ASSERT_TRUE(r.Ok) << r.Error.toStdString();
  ASSERT_EQ(b.Width(), 6);
  ASSERT_EQ(b.Height(), 5);
  EXPECT_TRUE(r.HasAlpha);
  EXPECT_EQ(b.Pixel(3, 2), Color32(255, 0, 0));
  EXPECT_EQ(AlphaComponent(b.Pixel(4, 2)), 0);  // the transparent index
  EXPECT_EQ(b.Pixel(3, 3), Color32(0, 255, 0));
  EXPECT_EQ(b.Pixel(4, 3), Color32(0, 0, 255));
  EXPECT_EQ(AlphaComponent(b.Pixel(0, 0)), 0);  // outside the frame
  EXPECT_EQ(AlphaComponent(b.Pixel(5, 4)), 0);
}

TEST(CodecRead, JpegWarningsAreNotFatal) {
  TBitmap32 source(32, 16);
  source.Clear(Color32(200, 100, 50));
  QByteArray jpeg;
  ASSERT_TRUE(EncodePicture(source, TPictureFormat::Jpeg, jpeg));
  // Stray bytes before the scan make the library warn and go on.
  jpeg.insert(jpeg.indexOf("\xFF\xDA"), QByteArray(3, '\0'));
  TBitmap32 b;
  const TLoadResult r = LoadPictureFromMemory(jpeg, b);
  ASSERT_TRUE(r.Ok) << r.Error.toStdString();
  EXPECT_NEAR(RedComponent(b.Pixel(10, 10)), 200, 4);
}

// ---- damaged JPEGs: what decodes is shown and the picture is marked damaged.

// A photo-like picture through libjpeg (96 x 240 unless told), optionally progressive or
// with a restart marker after every MCU row or every few MCUs.
QByteArray WritePhotoJpeg(bool progressive, int restartRows, int w = 96, int h = 240, int restartMcus = 0,
                          bool subsampled = true, bool arithmetic = false) {
  jpeg_compress_struct info;
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = w;
  info.image_height = h;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  if (!subsampled) info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
  if (progressive) jpeg_simple_progression(&info);
  info.arith_code = arithmetic;
  info.restart_in_rows = restartRows;
  info.restart_interval = unsigned(restartMcus);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(size_t(w) * 3);
  while (int(info.next_scanline) < h) {
    const int y = int(info.next_scanline);
    for (int x = 0; x < w; ++x) {
      row[size_t(x) * 3] = uint8_t(x * 2 + y);
      row[size_t(x) * 3 + 1] = uint8_t(y);
      row[size_t(x) * 3 + 2] = uint8_t((x * y) >> 4);
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&info, &r, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  QByteArray data(reinterpret_cast<const char*>(buffer), qsizetype(size));
  std::free(buffer);
  return data;
}

bool SameRows(const TBitmap32& a, const TBitmap32& b, int rows) {
  for (int y = 0; y < rows; ++y)
    if (!std::equal(a.ScanLine(y), a.ScanLine(y) + a.Width(), b.ScanLine(y))) return false;
  return true;
}

TEST(DamagedJpeg, ACutFileShowsItsTopRowsAndIsMarked) {
  for (bool progressive : {false, true}) {
    const QByteArray whole = WritePhotoJpeg(progressive, 0);
    TBitmap32 full, cut;
    const TLoadResult wholeResult = LoadPictureFromMemory(whole, full);
    ASSERT_TRUE(wholeResult.Ok);
    EXPECT_FALSE(wholeResult.Damaged);
    const TLoadResult r = LoadPictureFromMemory(whole.left(whole.size() * 6 / 10), cut);
    ASSERT_TRUE(r.Ok) << progressive << " " << r.Error.toStdString();
    EXPECT_TRUE(r.Damaged) << progressive;
    ASSERT_EQ(cut.Width(), full.Width());
    ASSERT_EQ(cut.Height(), full.Height());
    // Sequential files lose whole rows from the cut down; progressive ones lose detail
    // everywhere but keep the picture's outline.
    if (!progressive) {
      EXPECT_TRUE(SameRows(cut, full, 64));
    }
    EXPECT_NEAR(RedComponent(cut.Pixel(40, 10)), RedComponent(full.Pixel(40, 10)), progressive ? 40 : 0);
  }
}

// Cameras put a restart marker every few MCUs: a photo of theirs cut short meets the end
// at each of the thousands of restarts after the cut, and still opens with its top rows.
TEST(DamagedJpeg, ACutFileWithRestartMarkersShowsItsTopRowsAndIsMarked) {
  const QByteArray whole = WritePhotoJpeg(false, 0, 800, 800, 1);
  TBitmap32 full, cut;
  ASSERT_TRUE(LoadPictureFromMemory(whole, full).Ok);
  const TLoadResult r = LoadPictureFromMemory(whole.left(whole.size() * 4 / 10), cut);
  ASSERT_TRUE(r.Ok) << r.Error.toStdString() << " / " << r.Detail.toStdString();
  EXPECT_TRUE(r.Damaged);
  ASSERT_EQ(cut.Height(), full.Height());
  EXPECT_TRUE(SameRows(cut, full, 160));
}

TEST(DamagedJpeg, AWrongRestartMarkerIsStepedOverAndMarked) {
  QByteArray data = WritePhotoJpeg(false, 1);
  const qsizetype scan = data.indexOf("\xFF\xDA");
  const qsizetype marker = data.indexOf("\xFF\xD3", scan);  // the fourth restart marker
  ASSERT_GT(marker, scan);
  data[marker + 1] = char(0xD6);
  TBitmap32 b, full;
  const TLoadResult r = LoadPictureFromMemory(data, b);
  ASSERT_TRUE(r.Ok) << r.Error.toStdString();
  EXPECT_TRUE(r.Damaged);
  ASSERT_TRUE(LoadPictureFromMemory(WritePhotoJpeg(false, 1), full).Ok);
  EXPECT_TRUE(SameRows(b, full, 16 * 3));  // the bands before the bad marker are whole
}

// A photo that lost a piece of its data (the library's first words: "found marker 0xd6
// instead of RST2"): every restart marker after the loss is out of step, over a thousand
// of them, yet each interval after it decodes whole. It opens damaged, pixel for pixel
// as djpeg decodes it.
TEST(DamagedJpeg, RestartMarkersOutOfStepOpenDamagedAsDjpegDecodesThem) {
  const QString file = test::DataPath("damaged/restart-markers-out-of-step.jpg");
  TBitmap32 b;
  const TLoadResult r = LoadPicture(file, b);
  ASSERT_TRUE(r.Ok) << r.Error.toStdString();
  EXPECT_TRUE(r.Damaged);
  if (!QFile::exists("/usr/bin/djpeg")) GTEST_SKIP() << "djpeg is not installed";
  const QString ppm = test::NewFolder() + "/djpeg.ppm";
  QProcess djpeg;
  djpeg.start("/usr/bin/djpeg", {"-outfile", ppm, file});
  ASSERT_TRUE(djpeg.waitForFinished(zant::test::kHangMs));  // it exits with 2 when the file warned
  const QByteArray d = test::ReadBytes(ppm);
  const QByteArray header = "P6\n" + QByteArray::number(b.Width()) + " " + QByteArray::number(b.Height()) + "\n255\n";
  ASSERT_TRUE(d.startsWith(header)) << d.left(20).toStdString();
  ASSERT_EQ(d.size(), header.size() + qsizetype(b.Width()) * b.Height() * 3);
  const auto* p = reinterpret_cast<const uint8_t*>(d.constData()) + header.size();
  int differ = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x, p += 3) differ += b.Pixel(x, y) != Color32(p[0], p[1], p[2]);
  EXPECT_EQ(differ, 0);
}

TEST(DamagedJpeg, RandomPictureDataBehindARealHeaderIsStillRefused) {
  // The same photo's header and restart interval, then bytes that are no picture data:
  // the markers found in them are not restart markers, so the warnings are a flood.
  const QByteArray photo = test::ReadBytes(test::DataPath("damaged/restart-markers-out-of-step.jpg"));
  const qsizetype sos = photo.indexOf("\xFF\xDA");
  ASSERT_GT(sos, 0);
  QByteArray d = photo.left(sos + 2 + ((uint8_t(photo[sos + 2]) << 8) | uint8_t(photo[sos + 3])));
  RandSeed(2024);
  for (int i = 0; i < 100000; ++i) d += char(Random(256));
  d += "\xFF\xD9";
  TBitmap32 b;
  const TLoadResult r = LoadPictureFromMemory(d, b);
  EXPECT_FALSE(r.Ok);
  EXPECT_TRUE(b.Empty());
}

TEST(DamagedJpeg, AFileWithNoPictureDataIsStillAnError) {
  const QByteArray whole = WritePhotoJpeg(false, 0);
  const qsizetype scan = whole.indexOf("\xFF\xDA");
  for (qsizetype extra : {qsizetype(2), qsizetype(14), qsizetype(40)}) {
    TBitmap32 b;
    const TLoadResult r = LoadPictureFromMemory(whole.left(scan + extra), b);
    EXPECT_FALSE(r.Ok) << extra;
    EXPECT_TRUE(b.Empty());
  }
}

// An APP2 segment of n bytes after its length field.
QByteArray Segment(qsizetype n) {
  return QByteArray("\xFF\xE2") + char((n + 2) >> 8) + char((n + 2) & 0xFF) + QByteArray(n, 'x');
}

// A JPEG file is read in pieces as it is decoded, not whole first: each file here, sound,
// cut, or damaged, reads from its file exactly as its bytes do from memory (pixels,
// damage, refusal and its words), whole and reduced for a thumbnail. The photos span
// many pieces; the cuts fall inside one; the large segments are skipped across pieces;
// a file of many scans is looked through scan by scan; the file whose restart markers
// are out of step counts its warnings by where the input stands.
TEST(JpegFile, ReadsAsItsBytesInMemoryDo) {
  const QByteArray photo = WritePhotoJpeg(false, 0, 2000, 1500, 2);
  const QByteArray progressive = WritePhotoJpeg(true, 0, 2000, 1500);
  QByteArray segments = photo;
  for (int i = 0; i < 2; ++i) segments.insert(2, Segment(0xFFF0 - 2));
  // The first scan's data begins a few bytes before 64 KB, where a piece of a power of two
  // ends: the scan is looked through beyond it.
  QByteArray lateScan = progressive;
  const qsizetype sos = progressive.indexOf("\xFF\xDA");
  const qsizetype data = sos + 2 + ((uint8_t(progressive[sos + 2]) << 8) | uint8_t(progressive[sos + 3]));
  lateScan.insert(2, Segment(65536 - 16 - data - 4));
  const QByteArray outOfStep = test::ReadBytes(test::DataPath("damaged/restart-markers-out-of-step.jpg"));
  QByteArray noise = outOfStep.left(outOfStep.indexOf("\xFF\xDA") + 14);
  RandSeed(7);
  for (int i = 0; i < 100000; ++i) noise += char(Random(256));
  const struct {
    const char* Name;
    QByteArray Bytes;
  } kFiles[] = {
      {"sequential", photo},
      {"sequential cut", photo.left(photo.size() * 4 / 10)},
      {"large segments", segments},
      {"progressive", progressive},
      {"progressive cut", progressive.left(progressive.size() * 6 / 10)},
      {"progressive, first scan late", lateScan},
      {"restart markers out of step", outOfStep},
      {"noise behind a header", noise},
      {"no picture data", photo.left(photo.indexOf("\xFF\xDA") + 14)},
      {"990 empty scans", test::ReadBytes(test::DataPath("costly/jpeg-progressive-990-empty-scans.jpg"))},
  };
  ASSERT_GT(photo.size(), 1000000);
  const QString file = test::NewFolder() + "/photo.jpg";
  TLoadOptions thumbnail;
  thumbnail.MinWidth = thumbnail.MinHeight = 100;
  for (const auto& f : kFiles) {
    test::WriteBytes(file, f.Bytes);
    for (const TLoadOptions& options : {TLoadOptions{}, thumbnail}) {
      SCOPED_TRACE(std::string(f.Name) + (options.MinWidth > 0 ? ", reduced" : ""));
      TBitmap32 fromFile, fromMemory;
      const TLoadResult r = LoadPicture(file, fromFile, options);
      const TLoadResult m = LoadPictureFromMemory(f.Bytes, fromMemory, options, file);
      EXPECT_EQ(r.Ok, m.Ok);
      EXPECT_EQ(r.Damaged, m.Damaged);
      EXPECT_EQ(r.Failure, m.Failure);
      EXPECT_EQ(r.Error, m.Error);
      EXPECT_EQ(r.Detail, m.Detail);
      EXPECT_EQ(QSize(r.FullWidth, r.FullHeight), QSize(m.FullWidth, m.FullHeight));
      ASSERT_EQ(QSize(fromFile.Width(), fromFile.Height()), QSize(fromMemory.Width(), fromMemory.Height()));
      EXPECT_TRUE(SameRows(fromFile, fromMemory, fromFile.Height()));
    }
  }
}

// ---- progressive JPEGs with more scans than any encoder writes.

// The progressive photo with scans added before its end, each a pass over the luma's
// 12 x 30 blocks that changes nothing: one end-of-band run of 360 blocks (code 0 for a
// run of 2^8 plus 8 bits, 104) in a table of its own. A file can hold thousands of such
// scans in a few bytes each.
QByteArray WithEmptyScans(const QByteArray& photo, int added) {
  QByteArray d = photo.left(photo.size() - 2);  // without the end of image
  d += QByteArray("\xFF\xC4\x00\x14\x13\x01", 6) + QByteArray(15, '\0') + char(0x80);  // AC table 3
  const QByteArray scan("\xFF\xDA\x00\x08\x01\x01\x03\x01\x3F\x00\x34\x7F", 12);
  for (int i = 0; i < added; ++i) d += scan;
  return d + "\xFF\xD9";
}

struct ScanCountCase {
  int Scans;     // in the whole file
  bool Damaged;  // past the number any encoder writes, so the rest is not read
};

void PrintTo(const ScanCountCase& c, std::ostream* os) { *os << c.Scans << " scans"; }

class ManyScans : public ::testing::TestWithParam<ScanCountCase> {};

// Every scan of a progressive file is a pass over the whole picture, so a file of many
// empty scans costs far more than it holds: it is read to the hundredth scan and opens
// with what those hold, marked damaged, as a cut file does.
TEST_P(ManyScans, AreReadToTheHundredthAndMarkedBeyond) {
  const QByteArray photo = WritePhotoJpeg(true, 0);
  const int own = int(photo.count("\xFF\xDA"));
  ASSERT_EQ(own, 10);
  TBitmap32 full, b;
  ASSERT_TRUE(LoadPictureFromMemory(photo, full).Ok);
  for (const int minimum : {0, 24}) {
    const TLoadResult r = LoadPictureFromMemory(WithEmptyScans(photo, GetParam().Scans - own), b, {minimum, minimum});
    ASSERT_TRUE(r.Ok) << minimum << " " << r.Error.toStdString();
    EXPECT_EQ(r.Damaged, GetParam().Damaged) << minimum;
    if (minimum == 0) {
      EXPECT_TRUE(SameRows(b, full, full.Height()));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ManyScans,
                         ::testing::Values(ScanCountCase{11, false}, ScanCountCase{100, false},
                                           ScanCountCase{101, true}, ScanCountCase{3000, true}),
                         [](const auto& info) { return "Scans" + std::to_string(info.param.Scans); });

// ---- progressive JPEGs whose scans begin without the bytes they need: a scan that
// includes the DC coefficient takes at least a bit per block, so such a scan cannot be
// whole. It is read as far as its data goes and the scans behind it, each a pass over the
// whole picture, are not read: the photo opens marked damaged with what came before.

// The photo's DC refinement (its seventh scan, a bit per block) keeps the first bytes of
// its data; the three AC refinements behind it stay whole. It shows what a file cut
// there shows, to the pixel.
TEST(ShortScan, ShowsWhatCameBeforeAsAFileCutThereDoes) {
  const QByteArray photo = WritePhotoJpeg(true, 0);
  qsizetype at = 0;
  for (int i = 0; i < 7; ++i) at = photo.indexOf("\xFF\xDA", at) + 2;
  const qsizetype data = at + ((uint8_t(photo[at]) << 8) | uint8_t(photo[at + 1]));
  const qsizetype next = photo.indexOf("\xFF\xDA", data);
  ASSERT_GT(next - data, 40);
  const QByteArray shortScan = photo.left(data + 20) + photo.mid(next);
  TBitmap32 cut, b;
  TJpegDecodeReport cutReport, report;
  ASSERT_TRUE(DecodeJpeg(photo.left(data + 20), cut, false, cutReport));
  ASSERT_TRUE(DecodeJpeg(shortScan, b, false, report));
  EXPECT_TRUE(report.Damaged);
  EXPECT_EQ(report.Scans, 7);
  EXPECT_TRUE(SameRows(b, cut, cut.Height()));
}

// libjpeg's own decode of a whole file to B, G, R, 255, with its defaults.
TBitmap32 LibraryDecode(const QByteArray& data) {
  jpeg_decompress_struct info;
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&info);
  TBitmap32 b(int32_t(info.output_width), int32_t(info.output_height));
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(b.ScanLine(int32_t(info.output_scanline)));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return b;
}

// Every scan of a sound progressive file holds what it needs: the reader's watch on the
// scans and its memory for the coefficients leave the decode as libjpeg's own, to the
// pixel (subsampled or not, with restart markers or without, arithmetic-coded, the last
// one with more blocks than the pictures that need no bytes to hold them).
TEST(ShortScan, NoneInASoundFileWhoseDecodeIsTheLibrarys) {
  for (const QByteArray& photo :
       {WritePhotoJpeg(true, 0, 800, 600), WritePhotoJpeg(true, 0, 800, 600, 0, false), WritePhotoJpeg(true, 1, 803, 601),
        WritePhotoJpeg(true, 0, 800, 600, 0, true, true), WritePhotoJpeg(true, 1, 803, 601, 0, false, true),
        WritePhotoJpeg(true, 0, 3400, 3300, 0, false, true)}) {
    SCOPED_TRACE(photo.size());
    TBitmap32 b;
    TJpegDecodeReport report;
    ASSERT_TRUE(DecodeJpeg(photo, b, false, report));
    EXPECT_FALSE(report.Damaged);
    EXPECT_EQ(report.Scans, 10);
    const TBitmap32 reference = LibraryDecode(photo);
    ASSERT_EQ(b.Width(), reference.Width());
    EXPECT_TRUE(SameRows(b, reference, reference.Height()));
  }
}

struct ShortScanCase {
  const char* Name;
  uint32_t Side;  // the square the file declares
  std::vector<uint8_t> Sampling;
  std::vector<test::TJpegScan> Scans;
  bool Opens;     // else refused: no picture data came before the scan's data ran out
  int ScansRead;  // the short one included
};

void PrintTo(const ShortScanCase& c, std::ostream* os) { *os << c.Name; }

std::vector<test::TJpegScan> Repeated(int times, std::vector<test::TJpegScan> scans) {
  std::vector<test::TJpegScan> all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), scans.begin(), scans.end());
  return all;
}

std::vector<test::TJpegScan> operator+(std::vector<test::TJpegScan> a, const std::vector<test::TJpegScan>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class ShortScans : public ::testing::TestWithParam<ShortScanCase> {};

// A few kilobytes declaring 14000 x 14000 cost their bytes and one pass: the scans
// behind the short one are never read.
TEST_P(ShortScans, EndTheReadingAndMarkThePhotoDamaged) {
  const ShortScanCase& c = GetParam();
  const QByteArray data = test::ProgressiveJpeg(c.Side, c.Side, c.Sampling, c.Scans);
  TBitmap32 b;
  TJpegDecodeReport report;
  const bool ok = DecodeJpeg(data, b, false, report);
  EXPECT_EQ(report.Scans, c.ScansRead);
  ASSERT_EQ(ok, c.Opens) << report.Text.toStdString();
  if (ok) {
    EXPECT_TRUE(report.Damaged);
    EXPECT_EQ(b.Width(), int32_t(c.Side));
    EXPECT_EQ(b.Pixel(int32_t(c.Side) - 1, int32_t(c.Side) - 1), Color32(128, 128, 128));
  } else {
    EXPECT_EQ(report.Failure, TLoadFailure::Damaged);
  }
}

using Scan = test::TJpegScan;
const std::vector<Scan> kGreyAc = Repeated(99, {Scan{{0}, 1, 63}});
const std::vector<Scan> kColourAc = Repeated(33, {Scan{{0}, 1, 63}, Scan{{1}, 1, 63}, Scan{{2}, 1, 63}});

INSTANTIATE_TEST_SUITE_P(
    Files, ShortScans,
    ::testing::Values(
        ShortScanCase{"grey, a DC scan of its top rows, then AC scans", 14000, {0x11},
                      std::vector<Scan>{{{0}, 0, 0, 0, 0, 1000}} + kGreyAc, true, 1},
        ShortScanCase{"colour, a DC scan of its top rows, then AC scans", 14000, {0x22, 0x11, 0x11},
                      std::vector<Scan>{{{0, 1, 2}, 0, 0, 0, 0, 3000}} + kColourAc, true, 1},
        ShortScanCase{"grey, a DC scan that ends before its first rows", 14000, {0x11},
                      std::vector<Scan>{{{0}, 0, 0, 0, 0, 100}} + kGreyAc, false, 1},
        ShortScanCase{"grey, AC scans with no DC scan", 14000, {0x11}, kGreyAc, false, 1},
        ShortScanCase{"colour, whole DC scans but one", 4000, {0x22, 0x11, 0x11},
                      std::vector<Scan>{{{0}, 0, 0, 0, 0}, {{1}, 0, 0, 0, 0, 1000}, {{2}, 0, 0, 0, 0}} + kColourAc,
                      true, 2},
        ShortScanCase{"grey, a whole DC scan, then refinements of a few bytes", 4000, {0x11},
                      {{{0}, 0, 0, 0, 5}, {{0}, 0, 0, 5, 4, 20}, {{0}, 0, 0, 4, 3, 20}, {{0}, 0, 0, 3, 2, 20},
                       {{0}, 0, 0, 2, 1, 20}, {{0}, 0, 0, 1, 0, 20}},
                      true, 2},
        ShortScanCase{"colour, a chroma's AC scan before its DC scan", 4000, {0x22, 0x11, 0x11},
                      {{{0}, 0, 0, 0, 0}, {{1}, 1, 63}, {{1}, 0, 0, 0, 0}, {{2}, 0, 0, 0, 0}}, true, 2}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// ---- arithmetic-coded progressive JPEGs (cjpeg -arithmetic, of flat grey pictures): a
// scan of a flat picture takes a few bytes however many blocks it codes, so no scan can
// be told short by its bytes. The file's bytes bound its picture's blocks instead, at the
// bit a block a Huffman DC scan needs (above a picture that costs little), and the
// blocks its scans decode.

struct ArithmeticCase {
  const char* File;  // under tests/data/costly
  bool Opens;        // else not read at all, as a way of storing we do not read
  int ScansRead;     // when it opens, the last one whole and the ones behind it unread
};

void PrintTo(const ArithmeticCase& c, std::ostream* os) { *os << c.File; }

class ArithmeticScans : public ::testing::TestWithParam<ArithmeticCase> {};

TEST_P(ArithmeticScans, AreBoundByTheFilesBytes) {
  const ArithmeticCase& c = GetParam();
  const QByteArray data = test::ReadBytes(test::DataPath(QStringLiteral("costly/") + c.File));
  ASSERT_FALSE(data.isEmpty());
  TBitmap32 b;
  TJpegDecodeReport report;
  const bool ok = DecodeJpeg(data, b, false, report);
  ASSERT_EQ(ok, c.Opens) << report.Text.toStdString();
  if (ok) {
    EXPECT_TRUE(report.Damaged);
    EXPECT_EQ(report.Scans, c.ScansRead);
    EXPECT_EQ(b.Pixel(b.Width() - 1, b.Height() - 1), Color32(128, 128, 128));
  } else {
    EXPECT_EQ(report.Failure, TLoadFailure::Unsupported);
    EXPECT_TRUE(b.Empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ArithmeticScans,
    ::testing::Values(
        // 14000 x 14000 colour in 1,930 bytes: 98 scans, each a pass of 1 to 3 components.
        ArithmeticCase{"jpeg-arithmetic-progressive-14000-square-flat-in-98-scans.jpg", false, 0},
        // The same picture in cjpeg's own ten scans, 364 bytes: a sound file, not read.
        ArithmeticCase{"jpeg-arithmetic-progressive-14000-square-flat-in-364-bytes.jpg", false, 0},
        // 4000 x 3000 grey, 75 scans of a whole pass each in 1,394 bytes: a picture that
        // costs little, whose scans may decode 16 times the blocks of the largest such
        // picture: 44 passes, then the 45th read whole and the rest left.
        ArithmeticCase{"jpeg-arithmetic-progressive-4000x3000-flat-in-75-scans.jpg", true, 45}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Mean channel difference of two pictures of one size over the rectangle (x0, y0) to
// (x1, y1), the whole picture when x1 is 0.
double MeanDifference(const TBitmap32& a, const TBitmap32& b, int x0 = 0, int y0 = 0, int x1 = 0, int y1 = 0) {
  if (x1 == 0) {
    x1 = a.Width();
    y1 = a.Height();
  }
  long long sum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      for (int shift = 0; shift < 24; shift += 8)
        sum += std::abs(int((a.Pixel(x, y) >> shift) & 0xFF) - int((b.Pixel(x, y) >> shift) & 0xFF));
  return double(sum) / (3.0 * (x1 - x0) * (y1 - y0));
}

// A 300 x 200 photo-like picture as a binary PPM, for the JPEG 2000 writers.
QString WritePlasma(const QString& folder) {
  const QString path = folder + "/plasma.ppm";
  EXPECT_TRUE(RunTool("convert", {"-size", "300x200", "plasma:fractal", "-depth", "8", path}));
  return path;
}

bool HaveOpenJpegTools() {
  return QFile::exists("/usr/bin/opj_compress") && QFile::exists("/usr/bin/opj_decompress");
}

struct CutJp2Case {
  const char* Name;
  const char* Program;  // the writer, run with the source ({in}) and the file ({out}) put in
  const char* Arguments;
  const char* Output;
  bool Tiled;  // in tiles of 64 x 64
};

class CutJpeg2000 : public ::testing::TestWithParam<CutJp2Case> {};

// A JPEG 2000 file cut short opens as far as it goes and is marked damaged, as a cut
// JPEG does; one cut before its first tile, or before any of its data decodes, holds no
// picture and is an error.
TEST_P(CutJpeg2000, OpensInPartMarkedDamagedUnlessNoPictureDataIsLeft) {
  const CutJp2Case& c = GetParam();
  if (!QFile::exists(QString("/usr/bin/") + c.Program)) GTEST_SKIP() << c.Program << " is not installed";
  const QString dir = test::NewFolder();
  const QString path = dir + "/" + c.Output;
  const QStringList arguments =
      QString(c.Arguments).replace("{in}", WritePlasma(dir)).replace("{out}", path).split(' ');
  ASSERT_TRUE(RunTool(c.Program, arguments));
  const QByteArray whole = test::ReadBytes(path);
  TBitmap32 full, b;
  const TLoadResult wholeResult = LoadPictureFromMemory(whole, full, {}, c.Output);
  ASSERT_TRUE(wholeResult.Ok) << wholeResult.Error.toStdString();
  EXPECT_FALSE(wholeResult.Damaged);
  for (const qsizetype cut : {whole.size() * 6 / 10, whole.size() - 2}) {
    const TLoadResult r = LoadPictureFromMemory(whole.left(cut), b, {}, c.Output);
    ASSERT_TRUE(r.Ok) << "cut at " << cut << ": " << r.Error.toStdString();
    EXPECT_TRUE(r.Damaged) << "cut at " << cut;
    ASSERT_EQ(b.Width(), 300);
    ASSERT_EQ(b.Height(), 200);
    // A file in one tile loses its finest detail first; a tiled one its last tiles, its
    // first row of tiles is whole at either cut.
    if (c.Tiled)
      EXPECT_EQ(MeanDifference(b, full, 0, 0, 300, 64), 0) << "cut at " << cut;
    else
      EXPECT_LT(MeanDifference(b, full), 12) << "cut at " << cut;
  }
  const qsizetype firstTile = whole.indexOf("\xFF\x90");
  ASSERT_GT(firstTile, 0);
  for (const qsizetype cut : {firstTile, firstTile + 20}) {
    const TLoadResult r = LoadPictureFromMemory(whole.left(cut), b, {}, c.Output);
    EXPECT_FALSE(r.Ok) << "cut at " << cut;
    EXPECT_FALSE(r.Error.isEmpty());
    EXPECT_TRUE(b.Empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Writers, CutJpeg2000,
    ::testing::Values(CutJp2Case{"ImageMagickJp2", "convert", "{in} -quality 100 {out}", "p.jp2", false},
                      CutJp2Case{"ImageMagickJ2k", "convert", "{in} -quality 100 {out}", "p.j2k", false},
                      CutJp2Case{"OpenJpegTiled", "opj_compress", "-i {in} -o {out} -t 64,64", "p.j2k", true}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- JPEG 2000 with a block of zeros in its packet data. The stream tells only where
// its writer left marks to check, and OpenJPEG warns and decodes on: an SOP marker before
// every packet, code blocks ended in a way a decoder can check (PTERM). Such a file opens
// marked damaged or is refused, never as sound; the same file whole is sound.

struct HoleCase {
  const char* Name;
  const char* Options;  // opj_compress's
  bool AcrossSop;       // the zeros run over the start of a packet, where its SOP marker is
};

void PrintTo(const HoleCase& c, std::ostream* os) { *os << c.Name; }

class Jpeg2000Hole : public ::testing::TestWithParam<HoleCase> {};

TEST_P(Jpeg2000Hole, IsMarkedDamagedWhereTheStreamTells) {
  const HoleCase& c = GetParam();
  if (!HaveOpenJpegTools()) GTEST_SKIP() << "opj_compress is not installed";
  const QString dir = test::NewFolder();
  ASSERT_TRUE(RunTool("convert", {"-size", "300x200", "-seed", "7", "plasma:fractal", "-depth", "8", dir + "/p.ppm"}));
  QStringList compress = {"-i", dir + "/p.ppm", "-o", dir + "/p.j2k"};
  compress << QString(c.Options).split(' ');
  ASSERT_TRUE(RunTool("/usr/bin/opj_compress", compress));
  const QByteArray whole = test::ReadBytes(dir + "/p.j2k");
  TBitmap32 b;
  TLoadResult r = LoadPictureFromMemory(whole, b, {}, "p.j2k");
  ASSERT_TRUE(r.Ok) << r.Error.toStdString();
  EXPECT_FALSE(r.Damaged);
  const qsizetype data = whole.indexOf("\xFF\x93") + 2;
  qsizetype at = data + (whole.size() - 2 - data) / 2;
  if (c.AcrossSop) at = whole.indexOf("\xFF\x91", at) - 32;
  ASSERT_GT(at, data);
  QByteArray holed = whole;
  holed.replace(at, 64, QByteArray(64, '\0'));
  r = LoadPictureFromMemory(holed, b, {}, "p.j2k");
  EXPECT_TRUE(!r.Ok || r.Damaged) << "opened as sound";
  EXPECT_EQ(r.Ok, !b.Empty());
}

INSTANTIATE_TEST_SUITE_P(
    Writers, Jpeg2000Hole,
    ::testing::Values(HoleCase{"SopMarkers", "-r 80,40,20 -c [64,64],[64,64],[64,64],[64,64],[64,64],[64,64] -SOP", true},
                      HoleCase{"PredictableTermination", "-r 20 -M 16", false}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- JPEG 2000 read small: as many resolution levels left out as the minimum size
// allows, pixel for pixel what OpenJPEG's own tool decodes at that reduction.

struct ReducedCase {
  const char* Name;
  const char* Options;  // opj_compress's, for the 300 x 200 source
  int MinWidth, MinHeight;
  int Width, Height;  // the picture delivered
  int Reduce;         // the levels it leaves out
};

class Jpeg2000Reduced : public ::testing::TestWithParam<ReducedCase> {};

TEST_P(Jpeg2000Reduced, LeavesOutTheLevelsTheMinimumAllows) {
  const ReducedCase& c = GetParam();
  if (!HaveOpenJpegTools()) GTEST_SKIP() << "opj_compress is not installed";
  const QString dir = test::NewFolder();
  QStringList compress = {"-i", WritePlasma(dir), "-o", dir + "/p.j2k"};
  compress << QString(c.Options).split(' ');
  ASSERT_TRUE(RunTool("/usr/bin/opj_compress", compress));
  ASSERT_TRUE(RunTool("/usr/bin/opj_decompress",
                      {"-i", dir + "/p.j2k", "-o", dir + "/expected.png", "-r", QString::number(c.Reduce)}));
  TBitmap32 b, expected;
  TLoadOptions options;
  options.MinWidth = c.MinWidth;
  options.MinHeight = c.MinHeight;
  const TLoadResult r = LoadPicture(dir + "/p.j2k", b, options);
  ASSERT_TRUE(r.Ok) << r.Error.toStdString();
  EXPECT_FALSE(r.Damaged);
  EXPECT_EQ(r.FullWidth, 300);
  EXPECT_EQ(r.FullHeight, 200);
  ASSERT_EQ(b.Width(), c.Width);
  ASSERT_EQ(b.Height(), c.Height);
  ASSERT_TRUE(LoadPicture(dir + "/expected.png", expected).Ok);
  ASSERT_EQ(expected.Width(), c.Width);
  EXPECT_EQ(MeanDifference(b, expected), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Jpeg2000Reduced,
    ::testing::Values(ReducedCase{"NoMinimumReadsItAll", "-n 6", 0, 0, 300, 200, 0},
                      ReducedCase{"Half", "-n 6", 150, 100, 150, 100, 1},
                      ReducedCase{"AnEighthRoundsUp", "-n 6", 38, 25, 38, 25, 3},
                      ReducedCase{"JustAboveAQuarterTakesAHalf", "-n 6", 76, 50, 150, 100, 1},
                      ReducedCase{"OneSideDecides", "-n 6", 1, 100, 150, 100, 1},
                      ReducedCase{"NoFewerThanTheLevelsStored", "-n 3 -t 64,64", 10, 10, 75, 50, 2},
                      ReducedCase{"NoLevelsStored", "-n 1", 10, 10, 300, 200, 0},
                      ReducedCase{"ShiftedOriginAndTiles", "-n 6 -d 7,5 -t 64,64 -T 3,3", 38, 25, 38, 25, 3}),
    [](const auto& info) { return std::string(info.param.Name); });

// A small file declaring a huge picture is read small when asked: what a thumbnail
// list needs of it is a few of its levels, not the 196 million pixels.
TEST(Jpeg2000Reduced, AHugeDeclaredPictureDecodesAtALowResolution) {
  const QByteArray stream = test::J2kStream(14000, 14000, 14000, 3, 1);
  TBitmap32 b;
  TLoadOptions options;
  options.MinWidth = options.MinHeight = 77;
  const TLoadResult r = LoadPictureFromMemory(stream, b, options, "huge.j2k");
  ASSERT_TRUE(r.Ok) << r.Error.toStdString();
  EXPECT_EQ(r.FullWidth, 14000);
  EXPECT_EQ(r.FullHeight, 14000);
  EXPECT_EQ(b.Width(), 438);
  EXPECT_EQ(b.Height(), 438);
  EXPECT_EQ(b.Pixel(200, 300), Color32(128, 128, 128));
}

// A tile-part may give fewer levels than the main header: the reader then decodes at
// full size rather than refusing the file.
TEST(Jpeg2000Reduced, ATileWithFewerLevelsIsReadWhole) {
  TBitmap32 b;
  TLoadOptions options;
  options.MinWidth = options.MinHeight = 10;
  const TLoadResult r = LoadPictureFromMemory(test::J2kStream(160, 120, 160, 1, 1, 4, 1), b, options, "x.j2k");
  ASSERT_TRUE(r.Ok) << r.Error.toStdString();
  EXPECT_FALSE(r.Damaged);
  EXPECT_GE(b.Width(), 10);
  EXPECT_GE(b.Height(), 10);
  EXPECT_EQ(b.Width() * 120, b.Height() * 160);
}

// ---- camera RAW: a small linear DNG written with libtiff, developed by the RAW reader.
// With a preview, the first directory is a 16 x 12 green picture and the raw data sits
// in its sub-directory, as cameras lay them out.

void PutDngTags(TIFF* t) {
  const uint8_t version[4] = {1, 4, 0, 0};
  const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, neutral[3] = {1, 1, 1};
  TIFFSetField(t, TIFFTAG_MAKE, "Zant");
  TIFFSetField(t, TIFFTAG_MODEL, "Test");
  TIFFSetField(t, TIFFTAG_DNGVERSION, version);
  TIFFSetField(t, TIFFTAG_DNGBACKWARDVERSION, version);
  TIFFSetField(t, TIFFTAG_UNIQUECAMERAMODEL, "Zant Test");
  TIFFSetField(t, TIFFTAG_COLORMATRIX1, 9, identity);
  TIFFSetField(t, TIFFTAG_CALIBRATIONILLUMINANT1, 21);
  TIFFSetField(t, TIFFTAG_ASSHOTNEUTRAL, 3, neutral);
}

void PutImageTags(TIFF* t, int subFileType, int w, int h, int bits, int photometric) {
  TIFFSetField(t, TIFFTAG_SUBFILETYPE, subFileType);
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bits);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, h);
}

void WriteLinearDng(const QString& path, bool withPreview) {
  TIFF* t = TIFFOpen(path.toLocal8Bit().constData(), "w");
  ASSERT_NE(t, nullptr);
  PutDngTags(t);
  if (withPreview) {
    toff_t subIfd[1] = {0};
    TIFFSetField(t, TIFFTAG_SUBIFD, 1, subIfd);
    PutImageTags(t, FILETYPE_REDUCEDIMAGE, 16, 12, 8, PHOTOMETRIC_RGB);
    std::vector<uint8_t> green(16 * 3);
    for (int x = 0; x < 16; ++x) green[size_t(x) * 3 + 1] = 200;
    for (int y = 0; y < 12; ++y) TIFFWriteScanline(t, green.data(), uint32_t(y), 0);
    TIFFWriteDirectory(t);
  }
  const int w = 64, h = 48;
  PutImageTags(t, 0, w, h, 16, 34892);  // linear raw
  std::vector<uint16_t> row(size_t(w) * 3);
  for (int x = 0; x < w; ++x) {  // red left half, blue right half
    row[size_t(x) * 3] = x < w / 2 ? 50000 : 2000;
    row[size_t(x) * 3 + 1] = 2000;
    row[size_t(x) * 3 + 2] = x < w / 2 ? 2000 : 50000;
  }
  for (int y = 0; y < h; ++y) TIFFWriteScanline(t, row.data(), uint32_t(y), 0);
  TIFFClose(t);
}

void ExpectDeveloped(const TBitmap32& b) {
  ASSERT_EQ(b.Width(), 64);
  ASSERT_EQ(b.Height(), 48);
  const TColor32 left = b.Pixel(5, 24), right = b.Pixel(58, 24);
  EXPECT_GT(RedComponent(left), BlueComponent(left) + 100);
  EXPECT_GT(BlueComponent(right), RedComponent(right) + 100);
  EXPECT_EQ(AlphaComponent(left), 255);
}

void ExpectPreview(const TBitmap32& b) {
  ASSERT_EQ(b.Width(), 16);
  ASSERT_EQ(b.Height(), 12);
  EXPECT_EQ(b.Pixel(3, 3), Color32(0, 200, 0));
}

TEST(CodecRead, CameraRawIsDevelopedOrItsPreviewTaken) {
  const QString folder = test::NewFolder();
  WriteLinearDng(folder + "/plain.DNG", false);
  WriteLinearDng(folder + "/preview.dng", true);
  struct TCase {
    const char* File;
    bool Thumbnail;
    int MinWidth;
    bool ExpectPreviewPicture;
  };
  const TCase cases[] = {
      {"plain.DNG", false, 0, false}, {"plain.DNG", true, 0, false},  // no preview: developed
      {"preview.dng", false, 0, false}, {"preview.dng", true, 0, true},
      {"preview.dng", false, 10, true},   // the preview covers the minimum
      {"preview.dng", false, 20, false},  // too small for it: developed
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.File) + (c.Thumbnail ? " thumbnail" : "") + " min " + std::to_string(c.MinWidth));
    TLoadOptions options;
    options.RawThumbnail = c.Thumbnail;
    options.MinWidth = c.MinWidth;
    TBitmap32 b;
    const TLoadResult r = LoadPicture(folder + "/" + c.File, b, options);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.Format, TPictureFormat::Raw);
    EXPECT_EQ(r.FullWidth, 64);
    EXPECT_EQ(r.FullHeight, 48);
    if (c.ExpectPreviewPicture) ExpectPreview(b);
    else ExpectDeveloped(b);
  }
  // The same bytes named as a TIFF are read as one, not as a camera file.
  EXPECT_EQ(DetectPictureFormat(test::ReadBytes(folder + "/plain.DNG").left(16), "photo.tif"), TPictureFormat::Tiff);
}

// A camera file's preview and camera values are read by their offsets, never by copying
// the whole file first: a DNG followed by 768 MB (a hole in the file, taking no disk)
// gives both in a child whose memory may grow by a quarter of a gigabyte.
TEST(CodecRead, ACameraFilesPreviewAndValuesAreReadWithoutTheWholeFile) {
  const QString path = test::NewFolder() + "/large.dng";
  WriteLinearDng(path, true);
  {
    QFile f(path);
    ASSERT_TRUE(f.resize(f.size() + 768LL * 1024 * 1024));
  }
  const int verdict = test::InBoundedChild(256 * 1024, [&] {
    TBitmap32 b;
    TLoadOptions options;
    options.RawThumbnail = true;
    const TLoadResult r = LoadPicture(path, b, options);
    return r.Ok && b.Width() == 16 && b.Pixel(3, 3) == Color32(0, 200, 0) && !ReadPictureExif(path).isEmpty() &&
           r.Exif == ReadPictureExif(path);
  });
  if (verdict < 0) GTEST_SKIP() << "no child process with a bounded address space";
  EXPECT_EQ(verdict, 1);
}

// A DNG whose lossless data breaks off in a marker half-way: LibRaw counts the broken
// data and reads on, and the photo opens as far as it goes, marked damaged; so does its
// thumbnail, made small from the sensor data (by 6, down to 32 rows). The same data
// whole is sound.
TEST(CodecRead, CameraRawWithBrokenDataOpensMarkedDamaged) {
  const QByteArray whole = test::FlatLosslessJpeg(256, 192);
  QByteArray broken = whole;
  broken.replace(whole.size() / 2, 2, QByteArray("\xFF\xC4", 2));
  TLoadOptions thumbnail;
  thumbnail.RawThumbnail = true;
  thumbnail.MinWidth = thumbnail.MinHeight = 32;
  for (const bool small : {false, true})
    for (const bool damaged : {false, true}) {
      SCOPED_TRACE(std::string(small ? "thumbnail" : "develop") + (damaged ? ", damaged" : ", whole"));
      TBitmap32 b;
      const TLoadResult r = LoadPictureFromMemory(test::LosslessDng(256, 192, damaged ? broken : whole), b,
                                                  small ? thumbnail : TLoadOptions{}, "x.dng");
      ASSERT_TRUE(r.Ok) << r.Error.toStdString();
      EXPECT_EQ(r.Damaged, damaged);
      EXPECT_EQ(QSize(b.Width(), b.Height()), small ? QSize(42, 32) : QSize(256, 192));
    }
}


// ---- files cut short. Scanners and many editors write a TIFF's directory before its
// picture data, so a copy stopped half-way still has its directory and only part of its
// strips or tiles. libtiff writes the directory last: the files here are laid out again
// by a small writer of our own, directory first.

uint32_t Le16At(const QByteArray& d, qsizetype p) { return uint32_t(uint8_t(d[p])) | uint32_t(uint8_t(d[p + 1])) << 8; }
uint32_t Le32At(const QByteArray& d, qsizetype p) { return Le16At(d, p) | Le16At(d, p + 2) << 16; }
void PutLe16(QByteArray& d, uint32_t v) { d += char(v & 0xFF), d += char((v >> 8) & 0xFF); }
void PutLe32(QByteArray& d, uint32_t v) { PutLe16(d, v & 0xFFFF), PutLe16(d, v >> 16); }

// Where each strip or tile of a directory-first file lies.
struct TDataBlock {
  uint32_t Offset, Size;
};

// A classic little-endian TIFF's first directory put at the front, the values too large
// for an entry behind it, then the strips or tiles in order; blocks (when given) says
// where each went. Later directories are left out.
QByteArray DirectoryFirst(const QByteArray& in, std::vector<TDataBlock>* blocks = nullptr) {
  static const uint32_t kTypeSize[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
  struct TEntry {
    uint32_t Tag, Type, Count;
    QByteArray Value;  // inline (4 bytes) or out of line
  };
  const uint32_t ifd = Le32At(in, 4), n = Le16At(in, ifd);
  std::vector<TEntry> entries;
  std::vector<uint32_t> offsets, sizes;
  auto values = [&](const TEntry& e) {
    std::vector<uint32_t> v;
    for (uint32_t i = 0; i < e.Count; ++i) v.push_back(e.Type == 3 ? Le16At(e.Value, 2 * i) : Le32At(e.Value, 4 * i));
    return v;
  };
  for (uint32_t i = 0; i < n; ++i) {
    const qsizetype at = ifd + 2 + 12 * qsizetype(i);
    TEntry e{Le16At(in, at), Le16At(in, at + 2), Le32At(in, at + 4), {}};
    const uint32_t size = e.Count * kTypeSize[e.Type];
    e.Value = size <= 4 ? in.mid(at + 8, 4) : in.mid(Le32At(in, at + 8), size);
    if (e.Tag == 273 || e.Tag == 324) offsets = values(e);
    if (e.Tag == 279 || e.Tag == 325) sizes = values(e);
    entries.push_back(e);
  }
  EXPECT_EQ(offsets.size(), sizes.size());
  uint32_t pos = 8 + 2 + 12 * n + 4;
  for (TEntry& e : entries) {
    if (e.Tag == 273 || e.Tag == 324) {  // rewritten below, always as LONG
      e.Type = 4;
      e.Value = QByteArray(std::max<qsizetype>(4, 4 * qsizetype(e.Count)), '\0');
    }
    if (e.Value.size() > 4) pos += uint32_t(e.Value.size() + (e.Value.size() & 1));
  }
  QByteArray data;
  for (size_t i = 0; i < offsets.size(); ++i) {
    if (blocks) blocks->push_back({pos + uint32_t(data.size()), sizes[i]});
    const uint32_t at = pos + uint32_t(data.size());
    for (TEntry& e : entries)
      if (e.Tag == 273 || e.Tag == 324)
        for (int k = 0; k < 4; ++k) e.Value[qsizetype(4 * i) + k] = char((at >> (8 * k)) & 0xFF);
    data += in.mid(offsets[i], sizes[i]);
  }
  QByteArray out("II*\0", 4), behind;
  PutLe32(out, 8);
  PutLe16(out, n);
  const uint32_t behindStart = 8 + 2 + 12 * n + 4;
  for (const TEntry& e : entries) {
    PutLe16(out, e.Tag);
    PutLe16(out, e.Type);
    PutLe32(out, e.Count);
    if (e.Value.size() <= 4) {
      out += e.Value;
      continue;
    }
    PutLe32(out, behindStart + uint32_t(behind.size()));
    behind += e.Value;
    if (behind.size() & 1) behind += '\0';
  }
  PutLe32(out, 0);
  return out + behind + data;
}

// A picture in which every pixel differs from its neighbours' rows and columns, so a
// strip or tile standing in for another shows.
TColor32 CutSource(int x, int y) { return Color32(uint8_t(x * 2), uint8_t(y * 3), uint8_t((x * 5 + y * 7) & 255)); }

struct CutTiffCase {
  const char* Name;
  bool Tiled;        // tiles of 16 x 16, else strips of 8 rows
  uint16_t Compression;
  int Bits;          // 8 (the RGBA interface) or 16 (read sample by sample)
};

// A 96 x 64 RGB TIFF of CutSource written by libtiff, laid out directory first.
QByteArray CutTiffFile(const CutTiffCase& c, std::vector<TDataBlock>& blocks) {
  const int w = 96, h = 64;
  const QString path = test::NewFolder() + "/source.tif";
  TIFF* t = TIFFOpen(path.toLocal8Bit().constData(), "w");
  EXPECT_NE(t, nullptr);
  if (!t) return {};
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, c.Bits);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_COMPRESSION, c.Compression);
  const int bw = c.Tiled ? 16 : w, bh = c.Tiled ? 16 : 8;
  if (c.Tiled) {
    TIFFSetField(t, TIFFTAG_TILEWIDTH, bw);
    TIFFSetField(t, TIFFTAG_TILELENGTH, bh);
  } else {
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, bh);
  }
  const int bytes = c.Bits / 8;
  std::vector<uint8_t> block(size_t(bw) * bh * 3 * size_t(bytes));
  for (int by = 0; by < h; by += bh)
    for (int bx = 0; bx < w; bx += bw) {
      uint8_t* p = block.data();
      for (int y = by; y < by + bh; ++y)
        for (int x = bx; x < bx + bw; ++x) {
          const TColor32 s = CutSource(x, y);
          for (const uint8_t v : {RedComponent(s), GreenComponent(s), BlueComponent(s)}) {
            if (bytes == 2) {
              const uint16_t word = uint16_t(v * 257);
              std::memcpy(p, &word, 2);
            } else {
              *p = v;
            }
            p += bytes;
          }
        }
      const tmsize_t size = tmsize_t(block.size());
      if (c.Tiled)
        EXPECT_EQ(TIFFWriteTile(t, block.data(), uint32_t(bx), uint32_t(by), 0, 0), size);
      else
        EXPECT_EQ(TIFFWriteEncodedStrip(t, uint32_t(by / bh), block.data(), size), size);
    }
  TIFFClose(t);
  return DirectoryFirst(test::ReadBytes(path), &blocks);
}

class CutTiff : public ::testing::TestWithParam<CutTiffCase> {};

// Each strip or tile wholly in the file reads as written; each one missing or cut short
// is grey, never a copy of another, and the picture is marked damaged. With not one of
// them whole, the file is refused.
TEST_P(CutTiff, KeepsTheWholeStripsAndTilesGreysTheRestAndIsMarked) {
  const CutTiffCase& c = GetParam();
  std::vector<TDataBlock> blocks;
  const QByteArray whole = CutTiffFile(c, blocks);
  ASSERT_EQ(blocks.size(), c.Tiled ? 24u : 8u);
  TBitmap32 b;
  TLoadResult r = LoadPictureFromMemory(whole, b, {}, "cut.tif");
  ASSERT_TRUE(r.Ok) << r.Error.toStdString();
  EXPECT_FALSE(r.Damaged);
  const uint32_t dataStart = blocks.front().Offset;
  const uint32_t dataBytes = uint32_t(whole.size()) - dataStart;
  for (const double share : {0.0, 0.3, 0.55, 0.8, 0.97}) {
    const uint32_t cut = dataStart + uint32_t(share * dataBytes);
    SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(whole.size()));
    b.SetSize(3, 3);
    r = LoadPictureFromMemory(whole.left(cut), b, {}, "cut.tif");
    const bool anyWhole = blocks.front().Offset + blocks.front().Size <= cut;
    if (!anyWhole) {
      EXPECT_FALSE(r.Ok);
      EXPECT_FALSE(r.Error.isEmpty());
      EXPECT_TRUE(b.Empty());
      continue;
    }
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_TRUE(r.Damaged);
    ASSERT_EQ(b.Width(), 96);
    ASSERT_EQ(b.Height(), 64);
    int wrong = 0;
    for (size_t k = 0; k < blocks.size(); ++k) {
      const bool held = blocks[k].Offset + blocks[k].Size <= cut;
      const int bx = c.Tiled ? int(k % 6) * 16 : 0, by = c.Tiled ? int(k / 6) * 16 : int(k) * 8;
      for (int y = by; y < by + (c.Tiled ? 16 : 8); ++y)
        for (int x = bx; x < bx + (c.Tiled ? 16 : 96); ++x)
          wrong += b.Pixel(x, y) != (held ? CutSource(x, y) : Color32(128, 128, 128));
    }
    EXPECT_EQ(wrong, 0) << "pixels neither as written nor grey";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, CutTiff,
    ::testing::Values(CutTiffCase{"Strips", false, COMPRESSION_NONE, 8},
                      CutTiffCase{"StripsLzw", false, COMPRESSION_LZW, 8},
                      CutTiffCase{"Strips16", false, COMPRESSION_NONE, 16},
                      CutTiffCase{"StripsDeflate16", false, COMPRESSION_ADOBE_DEFLATE, 16},
                      CutTiffCase{"Tiles", true, COMPRESSION_NONE, 8},
                      CutTiffCase{"TilesDeflate", true, COMPRESSION_ADOBE_DEFLATE, 8},
                      CutTiffCase{"Tiles16", true, COMPRESSION_NONE, 16},
                      CutTiffCase{"TilesLzw16", true, COMPRESSION_LZW, 16}),
    [](const auto& info) { return std::string(info.param.Name); });

// JPEG data inside a TIFF that lost a piece (a block of zeros in its strip): libjpeg says
// the data is corrupt and makes up the rest of the strip. The picture opens marked
// damaged, as the same hole in a JPEG file does, its rows before the hole as in the whole
// file; the whole file is sound.
struct JpegHoleCase {
  const char* File;  // under tests/data/damaged: one JPEG strip
  double At;         // where the hole starts, as a share of the strip
  int Bytes;
};

class JpegInTiff : public ::testing::TestWithParam<JpegHoleCase> {};

TEST_P(JpegInTiff, AHoleInTheDataMarksThePictureDamaged) {
  const JpegHoleCase& c = GetParam();
  std::vector<TDataBlock> blocks;
  const QByteArray whole = DirectoryFirst(test::ReadBytes(test::DataPath(QStringLiteral("damaged/") + c.File)), &blocks);
  ASSERT_EQ(blocks.size(), 1u);
  TBitmap32 full, b;
  const TLoadResult sound = LoadPictureFromMemory(whole, full, {}, "whole.tif");
  ASSERT_TRUE(sound.Ok) << sound.Error.toStdString();
  EXPECT_FALSE(sound.Damaged);
  QByteArray holed = whole;
  holed.replace(qsizetype(blocks[0].Offset + uint32_t(blocks[0].Size * c.At)), c.Bytes, QByteArray(c.Bytes, '\0'));
  const TLoadResult r = LoadPictureFromMemory(holed, b, {}, "holed.tif");
  ASSERT_TRUE(r.Ok) << r.Error.toStdString();
  EXPECT_TRUE(r.Damaged);
  ASSERT_EQ(b.Width(), full.Width());
  ASSERT_EQ(b.Height(), full.Height());
  EXPECT_TRUE(SameRows(b, full, 8));
}

INSTANTIATE_TEST_SUITE_P(
    Strips, JpegInTiff,
    ::testing::Values(
        // convert -compress jpeg: RGB samples ("Corrupt JPEG data: premature end of data segment").
        JpegHoleCase{"jpeg-in-tiff-rgb.tif", 0.5, 48},
        // tiffcp -c jpeg: YCbCr samples, subsampled, turned to RGB by libtiff.
        JpegHoleCase{"jpeg-in-tiff-ycbcr.tif", 0.85, 32}),
    [](const auto& info) { return std::string(info.index == 0 ? "Rgb" : "YCbCr"); });

// ---- PNGs cut short or broken in their picture data. The rows the data holds before the
// break read as in the whole file, the rest is grey, and the picture is marked damaged; a
// file that holds no row is refused. Which rows the data holds is counted here by zlib
// itself, from the picture data the file keeps before the break.

uint32_t Be32At(const QByteArray& d, qsizetype p) {
  return uint32_t(uint8_t(d[p])) << 24 | uint32_t(uint8_t(d[p + 1])) << 16 | uint32_t(uint8_t(d[p + 2])) << 8 |
         uint32_t(uint8_t(d[p + 3]));
}

// Where the data of each IDAT chunk of a whole PNG lies.
std::vector<TDataBlock> IdatChunks(const QByteArray& png) {
  std::vector<TDataBlock> chunks;
  for (qsizetype pos = 8; pos + 12 <= png.size();) {
    const uint32_t length = Be32At(png, pos);
    if (png.mid(pos + 4, 4) == "IDAT") chunks.push_back({uint32_t(pos + 8), length});
    pos += 12 + qsizetype(length);
  }
  return chunks;
}

// How many bytes zlib inflates from the picture data lying before `end` in the file; it
// stops where the data ends or breaks.
uint64_t InflatedBefore(const QByteArray& png, qsizetype end) {
  QByteArray stream;
  for (const TDataBlock& c : IdatChunks(png))
    if (c.Offset < end) stream += png.mid(c.Offset, std::min<qsizetype>(c.Size, end - c.Offset));
  z_stream z{};
  EXPECT_EQ(inflateInit(&z), Z_OK);
  z.next_in = reinterpret_cast<Bytef*>(stream.data());
  z.avail_in = uInt(stream.size());
  uint64_t total = 0;
  std::vector<Bytef> out(1 << 16);
  for (int ret = Z_OK; ret == Z_OK;) {
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    ret = inflate(&z, Z_NO_FLUSH);
    total += out.size() - z.avail_out;
    if (ret == Z_OK && z.avail_out == out.size()) break;  // nothing more to be had
  }
  inflateEnd(&z);
  return total;
}

// Which pixels of a PNG the first `bytes` of its inflated picture data hold whole: a row
// (of an interlaced file, a row of one pass) counts once all its bytes are there.
std::vector<bool> PixelsHeld(const QByteArray& png, uint64_t bytes) {
  const uint32_t w = Be32At(png, 16), h = Be32At(png, 20);
  const int depth = uint8_t(png[24]), colourType = uint8_t(png[25]);
  const bool interlaced = png[28] != 0;
  const int channels[] = {1, 0, 3, 1, 2, 0, 4};
  const uint64_t bitsPerPixel = uint64_t(channels[colourType]) * uint64_t(depth);
  // Adam7: the pass of each pixel of an 8 x 8 block, and where each pass starts and steps.
  static const int kPass[8][8] = {{0, 5, 3, 5, 1, 5, 3, 5}, {6, 6, 6, 6, 6, 6, 6, 6}, {4, 5, 4, 5, 4, 5, 4, 5},
                                  {6, 6, 6, 6, 6, 6, 6, 6}, {2, 5, 3, 5, 2, 5, 3, 5}, {6, 6, 6, 6, 6, 6, 6, 6},
                                  {4, 5, 4, 5, 4, 5, 4, 5}, {6, 6, 6, 6, 6, 6, 6, 6}};
  static const uint32_t kX0[] = {0, 4, 0, 2, 0, 1, 0}, kDx[] = {8, 8, 4, 4, 2, 2, 1};
  static const uint32_t kY0[] = {0, 0, 4, 0, 2, 0, 1}, kDy[] = {8, 8, 8, 4, 4, 2, 2};
  const int passes = interlaced ? 7 : 1;
  std::vector<uint64_t> rowsHeld(7, 0);
  for (int p = 0; p < passes; ++p) {
    const uint32_t pw = interlaced ? (w > kX0[p] ? (w - kX0[p] + kDx[p] - 1) / kDx[p] : 0) : w;
    const uint32_t ph = interlaced ? (h > kY0[p] ? (h - kY0[p] + kDy[p] - 1) / kDy[p] : 0) : h;
    if (pw == 0 || ph == 0) continue;
    const uint64_t rowBytes = (pw * bitsPerPixel + 7) / 8 + 1;  // with its filter byte
    rowsHeld[size_t(p)] = std::min<uint64_t>(ph, bytes / rowBytes);
    if (rowsHeld[size_t(p)] < ph) break;
    bytes -= ph * rowBytes;
  }
  std::vector<bool> held(size_t(w) * h);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      const int p = interlaced ? kPass[y % 8][x % 8] : 0;
      const uint32_t row = interlaced ? (y - kY0[p]) / kDy[p] : y;
      held[size_t(y) * w + x] = row < rowsHeld[size_t(p)];
    }
  return held;
}

// A 160 x 100 picture with alpha whose neighbouring pixels differ, so that it packs
// poorly and a row standing in for another shows, as a netpbm PAM file.
QString WritePngSource(const QString& folder) {
  const int w = 160, h = 100;
  QByteArray data = QByteArray("P7\nWIDTH ") + QByteArray::number(w) + "\nHEIGHT " + QByteArray::number(h) +
                    "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
  uint32_t seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1103515245u + 12345u;
      data += char(x + (seed >> 24) % 16), data += char(y * 2), data += char((seed >> 16) & 0xFF);
      data += char(x < 16 ? 0 : x < 32 ? 128 : 255);
    }
  test::WriteBytes(folder + "/source.pam", data);
  return folder + "/source.pam";
}

// What a cut PNG shows at x, y: the pixel when it was held; in an interlaced picture,
// else the pixel standing for its block in the last pass that held it (8 x 8 blocks after
// the first pass, 4 x 8 after the second, 4 x 4, 2 x 4, 2 x 2, 1 x 2), as the passes come
// in widened; grey where nothing was held.
TColor32 ExpectedCutPixel(const TBitmap32& sound, const std::vector<bool>& held, bool interlaced, int x, int y) {
  const auto isHeld = [&](int px, int py) { return held[size_t(py) * size_t(sound.Width()) + size_t(px)]; };
  if (isHeld(x, y)) return sound.Pixel(x, y);
  if (interlaced) {
    static const int kBlockW[] = {1, 1, 2, 2, 4, 4, 8}, kBlockH[] = {1, 2, 2, 4, 4, 8, 8};
    for (int i = 0; i < 7; ++i) {
      const int cx = x / kBlockW[i] * kBlockW[i], cy = y / kBlockH[i] * kBlockH[i];
      if (isHeld(cx, cy)) return sound.Pixel(cx, cy);
    }
  }
  return Color32(128, 128, 128);
}

struct CutPngCase {
  const char* Name;
  const char* Command;  // shell command writing the PNG from {in} to {out}
  int ColourType;       // what the file must hold (0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA)
  int Depth;
  bool Interlaced;
};

void PrintTo(const CutPngCase& c, std::ostream* os) { *os << c.Name; }

class CutPng : public ::testing::TestWithParam<CutPngCase> {};

// Returns the whole file written by the case's command, checked to be of its kind.
QByteArray WriteCasePng(const CutPngCase& c) {
  const QString folder = test::NewFolder();
  const QString line = QString::fromLatin1(c.Command).replace("{in}", WritePngSource(folder)).replace("{out}", folder + "/o.png");
  EXPECT_TRUE(RunTool("/bin/sh", {"-c", line})) << line.toStdString();
  const QByteArray whole = test::ReadBytes(folder + "/o.png");
  EXPECT_GT(whole.size(), 29);
  if (whole.size() <= 29) return {};
  EXPECT_EQ(uint8_t(whole[24]), c.Depth);
  EXPECT_EQ(uint8_t(whole[25]), c.ColourType);
  EXPECT_EQ(whole[28] != 0, c.Interlaced);
  return whole;
}

TEST_P(CutPng, KeepsTheRowsBeforeTheCutGreysTheRestAndIsMarked) {
  if (!QFile::exists("/usr/bin/convert")) GTEST_SKIP() << "ImageMagick is not installed";
  const QByteArray whole = WriteCasePng(GetParam());
  ASSERT_FALSE(whole.isEmpty());
  TBitmap32 sound, b;
  TLoadResult r = LoadPictureFromMemory(whole, sound, {}, "whole.png");
  ASSERT_TRUE(r.Ok) << r.Error.toStdString();
  ASSERT_FALSE(r.Damaged);
  const std::vector<TDataBlock> idat = IdatChunks(whole);
  ASSERT_FALSE(idat.empty());
  // Inside the header, just after the first two bytes of picture data (zlib's own
  // header), then shares of the whole file.
  std::vector<qsizetype> cuts = {20, qsizetype(idat.front().Offset) + 2};
  for (const int percent : {10, 50, 98}) cuts.push_back(whole.size() * percent / 100);
  for (const qsizetype cut : cuts) {
    SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(whole.size()));
    const std::vector<bool> held = PixelsHeld(whole, InflatedBefore(whole, cut));
    b.SetSize(3, 3);
    r = LoadPictureFromMemory(whole.left(cut), b, {}, "cut.png");
    if (std::find(held.begin(), held.end(), true) == held.end()) {
      EXPECT_FALSE(r.Ok);
      EXPECT_EQ(r.Failure, TLoadFailure::Damaged) << r.Detail.toStdString();
      EXPECT_TRUE(b.Empty());
      continue;
    }
    ASSERT_TRUE(r.Ok) << r.Error.toStdString() << " / " << r.Detail.toStdString();
    EXPECT_TRUE(r.Damaged);
    ASSERT_EQ(b.Width(), sound.Width());
    ASSERT_EQ(b.Height(), sound.Height());
    int wrong = 0;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x)
        wrong += b.Pixel(x, y) != ExpectedCutPixel(sound, held, GetParam().Interlaced, x, y);
    EXPECT_EQ(wrong, 0) << "pixels neither as in the whole file, nor widened from a pass, nor grey";
    // Read from the file, the cut picture is the same.
    TBitmap32 fromFile;
    const QString path = test::NewFolder() + "/cut.png";
    test::WriteBytes(path, whole.left(cut));
    const TLoadResult f = LoadPicture(path, fromFile);
    ASSERT_TRUE(f.Ok);
    EXPECT_TRUE(f.Damaged);
    EXPECT_TRUE(test::SamePixels(fromFile, b));
  }
}

#define IM "/usr/bin/convert {in} "
INSTANTIATE_TEST_SUITE_P(
    Kinds, CutPng,
    ::testing::Values(CutPngCase{"Rgb", IM "-alpha off {out}", 2, 8, false},
                      CutPngCase{"RgbInterlaced", IM "-alpha off -interlace PNG {out}", 2, 8, true},
                      CutPngCase{"Rgb16", IM "-alpha off -depth 16 PNG48:{out}", 2, 16, false},
                      CutPngCase{"Rgb16Interlaced", IM "-alpha off -depth 16 -interlace PNG PNG48:{out}", 2, 16, true},
                      CutPngCase{"PaletteWithTransparency", IM "-colors 200 PNG8:{out}", 3, 8, false},
                      CutPngCase{"GreyAlpha", IM "-type GrayscaleAlpha {out}", 4, 8, false},
                      CutPngCase{"Rgba", IM "PNG32:{out}", 6, 8, false},
                      CutPngCase{"Rgba16Interlaced", IM "-depth 16 -interlace PNG PNG64:{out}", 6, 16, true}),
    [](const auto& info) { return std::string(info.param.Name); });
#undef IM

QByteArray PngChunk(const char* type, const QByteArray& body) {
  QByteArray typed = QByteArray(type, 4) + body, d;
  const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size())));
  for (const uint32_t v : {uint32_t(body.size()), crc})
    for (int k = 0; k < 4; ++k) d += char(v >> (24 - 8 * k));
  return d.left(4) + typed + d.mid(4);
}

// A byte of the picture data changed half-way. libpng finds the chunk's checksum wrong at
// the chunk's end; with the checksums made to match, only zlib can tell, by a broken code
// or by the checksum that ends its stream: at once when it comes with the last row's data,
// after the last row when it lies in a chunk of its own. Either way the rows before the
// change read as in the whole file and the picture is marked damaged.
enum class TBreak { ChunkChecksumWrong, ChunkChecksumsMatch, StreamChecksumApart };

TEST(BrokenPng, KeepsTheRowsBeforeTheBreakAndIsMarked) {
  if (!QFile::exists("/usr/bin/convert")) GTEST_SKIP() << "ImageMagick is not installed";
  // Data stored without packing holds no code zlib could find broken: only its checksum tells.
  for (const CutPngCase& c :
       {CutPngCase{"Rgb", "/usr/bin/convert {in} -alpha off {out}", 2, 8, false},
        CutPngCase{"Rgba16Interlaced", "/usr/bin/convert {in} -depth 16 -interlace PNG PNG64:{out}", 6, 16, true},
        CutPngCase{"RgbStored", "/usr/bin/convert {in} -alpha off -define png:compression-level=0 {out}", 2, 8, false}}) {
    const QByteArray whole = WriteCasePng(c);
    ASSERT_FALSE(whole.isEmpty());
    TBitmap32 sound;
    ASSERT_TRUE(LoadPictureFromMemory(whole, sound, {}, "whole.png").Ok);
    const std::vector<TDataBlock> idat = IdatChunks(whole);
    const TDataBlock& middle = idat[idat.size() / 2];
    const qsizetype at = middle.Offset + middle.Size / 2;
    const std::vector<bool> held = PixelsHeld(whole, InflatedBefore(whole, at));
    for (const TBreak kind : {TBreak::ChunkChecksumWrong, TBreak::ChunkChecksumsMatch, TBreak::StreamChecksumApart}) {
      SCOPED_TRACE(std::string(c.Name) + ", break " + std::to_string(int(kind)));
      QByteArray broken = whole;
      broken[at] = char(broken[at] ^ 0x5A);
      if (kind != TBreak::ChunkChecksumWrong) {
        // The picture data laid out again in chunks whose checksums match: one chunk,
        // or one and the stream's last four bytes apart.
        QByteArray stream;
        for (const TDataBlock& d : idat) stream += broken.mid(d.Offset, d.Size);
        const QByteArray chunks = kind == TBreak::ChunkChecksumsMatch
                                      ? PngChunk("IDAT", stream)
                                      : PngChunk("IDAT", stream.chopped(4)) + PngChunk("IDAT", stream.right(4));
        const qsizetype first = idat.front().Offset - 8, end = idat.back().Offset + idat.back().Size + 4;
        broken = broken.left(first) + chunks + broken.mid(end);
      }
      TBitmap32 b;
      const TLoadResult r = LoadPictureFromMemory(broken, b, {}, "broken.png");
      ASSERT_TRUE(r.Ok) << r.Error.toStdString() << " / " << r.Detail.toStdString();
      EXPECT_TRUE(r.Damaged);
      ASSERT_EQ(b.Width(), sound.Width());
      int wrong = 0;
      for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
          wrong += held[size_t(y) * size_t(b.Width()) + size_t(x)] && b.Pixel(x, y) != sound.Pixel(x, y);
      EXPECT_EQ(wrong, 0) << "pixels before the break not as in the whole file";
    }
  }
}

// Every reader, a file cut at ten points from 5 % to 98 % of its length: it opens marked
// damaged, or is refused with a reason; it never passes as a sound photo.
struct CutFormatCase {
  const char* Name;
  const char* Output;   // file name of the picture
  const char* Command;  // shell command writing it from {in} (a 96 x 64 PPM) to {out}; none: made here
};

class CutAnywhere : public ::testing::TestWithParam<CutFormatCase> {};

QString WriteCutSource(const QString& folder) {
  QByteArray data("P6\n96 64\n255\n");
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x) {
      const TColor32 c = CutSource(x, y);
      data += char(RedComponent(c)), data += char(GreenComponent(c)), data += char(BlueComponent(c));
    }
  test::WriteBytes(folder + "/source.ppm", data);
  return folder + "/source.ppm";
}

TEST_P(CutAnywhere, OpensMarkedDamagedOrIsRefused) {
  const CutFormatCase& c = GetParam();
  const QString folder = test::NewFolder();
  const QString out = folder + "/" + c.Output;
  QByteArray whole;
  std::vector<TDataBlock> blocks;
  if (QByteArray(c.Name) == "TiffStrips") {
    whole = CutTiffFile({"", false, COMPRESSION_LZW, 8}, blocks);
  } else if (QByteArray(c.Name) == "TiffTiles") {
    whole = CutTiffFile({"", true, COMPRESSION_NONE, 16}, blocks);
  } else if (QByteArray(c.Name) == "Dng") {
    WriteLinearDng(out + ".libtiff", false);
    whole = DirectoryFirst(test::ReadBytes(out + ".libtiff"));
  } else {
    const QString command = QString::fromLatin1(c.Command);
    const QString tool = command.section(' ', 0, 0);
    if (!QFile::exists(tool)) GTEST_SKIP() << tool.toStdString() << " is not installed";
    const QString line = QString(command).replace("{in}", WriteCutSource(folder)).replace("{out}", out);
    ASSERT_TRUE(RunTool("/bin/sh", {"-c", line})) << line.toStdString();
    whole = test::ReadBytes(out);
  }
  test::WriteBytes(out, whole);
  TBitmap32 b;
  TLoadResult r = LoadPicture(out, b);
  ASSERT_TRUE(r.Ok) << r.Error.toStdString();
  ASSERT_FALSE(r.Damaged);
  for (const int percent : {5, 15, 25, 35, 50, 60, 70, 80, 90, 98}) {
    const qsizetype cut = whole.size() * percent / 100;
    test::WriteBytes(out, whole.left(cut));
    b.SetSize(3, 3);
    // The damage is said in the result; no library prints it on standard error.
    ::testing::internal::CaptureStderr();
    r = LoadPicture(out, b);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "cut at " << percent << " %";
    if (r.Ok) {
      EXPECT_TRUE(r.Damaged) << "cut at " << percent << " % passes as sound";
      EXPECT_FALSE(b.Empty());
    } else {
      EXPECT_FALSE(r.Error.isEmpty()) << "cut at " << percent << " %";
      EXPECT_TRUE(b.Empty()) << "cut at " << percent << " %";
    }
  }
}

#define IM "/usr/bin/convert {in} "
INSTANTIATE_TEST_SUITE_P(
    Formats, CutAnywhere,
    ::testing::Values(CutFormatCase{"Jpeg", "o.jpg", IM "-quality 90 {out}"},
                      CutFormatCase{"JpegProgressive", "o.jpg", IM "-quality 90 -interlace JPEG {out}"},
                      CutFormatCase{"Png", "o.png", IM "{out}"},
                      CutFormatCase{"PngInterlaced", "o.png", IM "-interlace PNG {out}"},
                      CutFormatCase{"Gif", "o.gif", IM "{out}"},
                      CutFormatCase{"Bmp", "o.bmp", IM "-type TrueColor BMP3:{out}"},
                      CutFormatCase{"BmpRle8", "o.bmp", IM "-colors 200 -type Palette -compress RLE BMP3:{out}"},
                      CutFormatCase{"Pcx", "o.pcx", IM "-type TrueColor {out}"},
                      CutFormatCase{"Tga", "o.tga", "/usr/bin/ppmtotga -rgb -norle {in} > {out}"},
                      CutFormatCase{"TgaRle", "o.tga", "/usr/bin/ppmtotga -rgb {in} > {out}"},
                      CutFormatCase{"Wbmp", "o.wbmp", IM "-threshold 50% {out}"},
                      CutFormatCase{"TiffStrips", "o.tif", nullptr},
                      CutFormatCase{"TiffTiles", "o.tif", nullptr},
                      CutFormatCase{"TiffByLibtiff", "o.tif", IM "-compress LZW {out}"},
                      CutFormatCase{"Jp2", "o.jp2", IM "-quality 100 {out}"},
                      CutFormatCase{"J2kTiled", "o.j2k", "/usr/bin/opj_compress -i {in} -o {out} -t 32,32"},
                      CutFormatCase{"Dng", "o.dng", nullptr}),
    [](const auto& info) { return std::string(info.param.Name); });
#undef IM

}  // namespace
