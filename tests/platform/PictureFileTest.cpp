// Picture files written by us and read back, the bytes the writers put in the file, and
// how saving treats the file it replaces.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <tiffio.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "PictureFile.h"
#include "ZantTestSupport.h"

using namespace zant;

namespace {

// Smooth colours in every channel; with alpha, a band of translucent values and one
// fully transparent corner.
TBitmap32 Gradient(int w, int h, bool alpha) {
  // The colour channels depend only on position, so two calls with the same size and flag give
  // identical pictures, which the tests rely on when they compare a loaded file against a freshly
  // made original.
  TBitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Without alpha every pixel is opaque. With alpha, pixel (0,0) gets 0 and the rest get 255
      // minus a value below 128, so translucent alpha stays in 128..255: at x=1, y=2 it is 255 -
      // (4+2)%128 = 249.
      const uint8_t a = !alpha ? 255 : (x == 0 && y == 0) ? 0 : uint8_t(255 - (x * 4 + y) % 128);
      // Red and green ramp across the width and height. The blue sum is cut to a byte by the cast,
      // so it wraps past 255: a 64x48 picture reaches (63+47)*3 = 330, stored as 74.
      b.SetPixel(x, y, Color32(uint8_t(x * 255 / w), uint8_t(y * 255 / h), uint8_t((x + y) * 3), a));
    }
  return b;
}

// Twelve flat colours in blocks: fits any palette exactly. With holes, some blocks are
// fully transparent.
TBitmap32 Blocks(int w, int h, bool holes = false) {
  static const TColor32 kColors[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF,
                                     0xFF000000, 0xFFFFFFFF, 0xFF808080, 0xFF102030, 0xFFC08040, 0xFF7F7F01};
  TBitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Blocks are 5 pixels wide and 4 high, and each block row shifts the colour index by 3. For
      // example x=12, y=9 gives 2 + 2*3 = 8, the ninth colour.
      const int k = (x / 5 + (y / 4) * 3) % 12;
      // Only index 4 becomes a hole, so a picture with holes still has eleven visible colours plus
      // transparency.
      b.SetPixel(x, y, holes && k == 4 ? clTransparent32 : kColors[k]);
    }
  return b;
}

TBitmap32 Checker(int w, int h) {
  TBitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, ((x / 3 + y / 2) & 1) ? clWhite32 : clBlack32);
  return b;
}

struct TDiff {
  int Max = 0;
  double Mean = 0;
};

// Colour difference over the pixels that are not fully transparent in the original;
// alpha must match within the same tolerance everywhere.
TDiff Compare(const TBitmap32& a, const TBitmap32& b, bool withAlpha) {
  // Max collects both alpha and colour differences. Mean averages only the colour channels of the
  // pixels that were compared.
  TDiff d;
  long long sum = 0, n = 0;
  // Iterates over a's size, so b must be at least as large. The round-trip test asserts equal
  // sizes before calling this.
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const TColor32 p = a.Pixel(x, y), q = b.Pixel(x, y);
      // Alpha differences are taken on every pixel, including fully transparent ones, before the
      // skip below.
      if (withAlpha) d.Max = std::max(d.Max, std::abs(int(AlphaComponent(p)) - int(AlphaComponent(q))));
      // Where the original is fully transparent, only alpha is checked, because the colour stored
      // under zero alpha is not compared.
      if (withAlpha && AlphaComponent(p) == 0) continue;
      // Shifts 0, 8 and 16 take the three low bytes, the colour channels. Alpha is read only
      // through AlphaComponent.
      for (int shift = 0; shift < 24; shift += 8) {
        const int e = std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF));
        d.Max = std::max(d.Max, e);
        sum += e;
        ++n;
      }
    }
  // n stays 0 for an empty picture or one that is entirely transparent, so Mean is reported as 0
  // instead of dividing by zero.
  d.Mean = n ? double(sum) / double(n) : 0;
  return d;
}

enum class TPattern { Gradient, GradientAlpha, Blocks, BlocksHoles, Checker };

struct RoundTripCase {
  const char* Name;
  const char* Ext;
  TPattern Pattern;
  int BmpBits;
  bool KeepAlpha;
  int MaxError;
  double MeanError;
  TPictureFormat Format;
};

TBitmap32 MakePattern(TPattern p) {
  switch (p) {
    case TPattern::Gradient: return Gradient(37, 23, false);
    case TPattern::GradientAlpha: return Gradient(37, 23, true);
    case TPattern::Blocks: return Blocks(37, 23);
    case TPattern::BlocksHoles: return Blocks(37, 23, true);
    case TPattern::Checker: return Checker(37, 23);
  }
  // Only reached if the enum holds a value outside the listed cases.
  return {};
}

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// The same body runs for every format row below. The row's limits decide whether a lossy format
// passes.
TEST_P(RoundTrip, ReadsBackWhatItWrote) {
  const RoundTripCase& c = GetParam();
  const TBitmap32 original = MakePattern(c.Pattern);
  TSaveOptions options;
  options.Quality = 95;
  options.BmpBitCount = c.BmpBits;
  options.KeepAlpha = c.KeepAlpha;
  // Each run writes into its own new folder, so cases never read each other's files.
  const QString file = test::NewFolder() + "/picture" + c.Ext;
  QString error;
  ASSERT_TRUE(SavePicture(original, file, options, &error)) << error.toStdString();
  TBitmap32 loaded;
  const TLoadResult r = LoadPicture(file, loaded);
  ASSERT_TRUE(r.Ok) << r.Error.toStdString();
  EXPECT_EQ(r.Format, c.Format);
  ASSERT_EQ(loaded.Width(), original.Width());
  ASSERT_EQ(loaded.Height(), original.Height());
  EXPECT_EQ(r.FullWidth, original.Width());
  // Alpha is expected exactly for the patterns that contain transparency. The GifTransparent row
  // passes KeepAlpha false and still expects HasAlpha, so GIF transparency does not depend on that
  // option.
  const bool alpha = c.Pattern == TPattern::GradientAlpha || c.Pattern == TPattern::BlocksHoles;
  EXPECT_EQ(r.HasAlpha, alpha);
  // Alpha is compared even for opaque patterns, which requires the loader to return 255 alpha for
  // formats without an alpha channel.
  const TDiff d = Compare(original, loaded, true);
  EXPECT_LE(d.Max, c.MaxError);
  EXPECT_LE(d.Mean, c.MeanError);
}

// MaxError and MeanError are upper bounds on the per-channel difference. Lossless rows demand 0,
// while JPEG allows up to 40 per channel with a mean of at most 3. The Name field becomes the
// test's suffix through the lambda at the end.
INSTANTIATE_TEST_SUITE_P(
    Formats, RoundTrip,
    ::testing::Values(
        RoundTripCase{"Png", ".png", TPattern::Gradient, 24, false, 0, 0, TPictureFormat::Png},
        RoundTripCase{"PngAlpha", ".png", TPattern::GradientAlpha, 24, true, 0, 0, TPictureFormat::Png},
        RoundTripCase{"Bmp24", ".bmp", TPattern::Gradient, 24, false, 0, 0, TPictureFormat::Bmp},
        RoundTripCase{"Bmp32Alpha", ".bmp", TPattern::GradientAlpha, 32, true, 0, 0, TPictureFormat::Bmp},
        RoundTripCase{"Bmp8", ".bmp", TPattern::Blocks, 8, false, 0, 0, TPictureFormat::Bmp},
        RoundTripCase{"Gif", ".gif", TPattern::Blocks, 24, false, 0, 0, TPictureFormat::Gif},
        RoundTripCase{"GifTransparent", ".gif", TPattern::BlocksHoles, 24, false, 0, 0, TPictureFormat::Gif},
        RoundTripCase{"Tiff", ".tif", TPattern::Gradient, 24, false, 0, 0, TPictureFormat::Tiff},
        // libtiff hands alpha out premultiplied; undoing it costs a little at alpha >= 128.
        RoundTripCase{"TiffAlpha", ".tiff", TPattern::GradientAlpha, 24, true, 2, 1, TPictureFormat::Tiff},
        RoundTripCase{"Pcx", ".pcx", TPattern::Gradient, 24, false, 0, 0, TPictureFormat::Pcx},
        RoundTripCase{"Wbmp", ".wbmp", TPattern::Checker, 24, false, 0, 0, TPictureFormat::Wbmp},
        RoundTripCase{"Jpeg", ".jpg", TPattern::Gradient, 24, false, 40, 3, TPictureFormat::Jpeg},
        RoundTripCase{"JpegUpperCase", ".JPEG", TPattern::Gradient, 24, false, 40, 3, TPictureFormat::Jpeg}),
    [](const auto& info) { return std::string(info.param.Name); });

// Only BmpBitCount is set, so KeepAlpha keeps its default. Even a 32-bit BMP must then come back
// opaque.
TEST(PictureFile, OpaqueFormatsDropAlphaUnlessAsked) {
  const TBitmap32 original = Gradient(20, 10, true);
  for (const char* ext : {".png", ".bmp", ".tif"}) {
    QByteArray data;
    TSaveOptions options;
    options.BmpBitCount = 32;
    // With no content bytes, the format is chosen from the extension alone.
    const TPictureFormat format = DetectPictureFormat({}, QString("x") + ext);
    ASSERT_TRUE(EncodePicture(original, format, data, options)) << ext;
    TBitmap32 loaded;
    const TLoadResult r = LoadPictureFromMemory(data, loaded);
    ASSERT_TRUE(r.Ok) << ext;
    EXPECT_FALSE(r.HasAlpha) << ext;
    // The original's pixel (0,0) has alpha 0, so this shows that the stored colour survives while
    // alpha is forced to 255.
    EXPECT_EQ(loaded.Pixel(0, 0), SetAlpha(original.Pixel(0, 0), 255)) << ext;
  }
}

TEST(PictureFile, EightBitBmpOfManyColoursStaysClose) {
  // Red takes 128 values and green 96, giving up to 12288 distinct colours, so an 8-bit palette
  // has to quantise.
  TBitmap32 original(128, 96);
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 128; ++x) original.SetPixel(x, y, Color32(uint8_t(x * 2), uint8_t(y * 2), uint8_t(255 - x)));
  QByteArray data;
  TSaveOptions options;
  options.BmpBitCount = 8;
  ASSERT_TRUE(EncodePicture(original, TPictureFormat::Bmp, data, options));
  // The info header starts after the 14-byte file header, and its bit count sits 14 bytes further
  // in, at 28.
  EXPECT_EQ(uint8_t(data[28]), 8);  // bits per pixel in the info header
  TBitmap32 loaded;
  ASSERT_TRUE(LoadPictureFromMemory(data, loaded).Ok);
  std::set<TColor32> colours;
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 128; ++x) colours.insert(loaded.Pixel(x, y));
  EXPECT_LE(colours.size(), 256u);
  // More than 100 distinct colours shows the palette is used broadly, not collapsed to a few
  // entries.
  EXPECT_GT(colours.size(), 100u);
  EXPECT_LT(Compare(original, loaded, false).Mean, 4.0);
}

// Reads four bytes starting at the given offset, most significant first, as PNG stores its chunk
// fields.
uint32_t BigEndian32(const QByteArray& d, qsizetype at) {
  return (uint32_t(uint8_t(d[at])) << 24) | (uint32_t(uint8_t(d[at + 1])) << 16) |
         (uint32_t(uint8_t(d[at + 2])) << 8) | uint8_t(d[at + 3]);
}

TEST(PictureFile, DensityIsWrittenWhereEachFormatKeepsIt) {
  const TBitmap32 b = Gradient(8, 8, false);
  TSaveOptions options;
  options.DpiX = 300;
  options.DpiY = 150;
  QByteArray jpeg, png, bmp;
  ASSERT_TRUE(EncodePicture(b, TPictureFormat::Jpeg, jpeg, options));
  ASSERT_TRUE(EncodePicture(b, TPictureFormat::Png, png, options));
  ASSERT_TRUE(EncodePicture(b, TPictureFormat::Bmp, bmp, options));
  // JFIF APP0: units 1 (dots per inch), then big-endian X and Y density.
  ASSERT_EQ(jpeg.mid(6, 5), QByteArray("JFIF\0", 5));
  // Byte 13 follows the four-byte marker and length, the five-byte "JFIF\0" identifier and the two
  // version bytes.
  EXPECT_EQ(uint8_t(jpeg[13]), 1);
  EXPECT_EQ((uint8_t(jpeg[14]) << 8) | uint8_t(jpeg[15]), 300);
  EXPECT_EQ((uint8_t(jpeg[16]) << 8) | uint8_t(jpeg[17]), 150);
  // PNG pHYs: pixels per metre, unit 1.
  const qsizetype phys = png.indexOf("pHYs");
  ASSERT_GT(phys, 0);
  // The pHYs chunk type is followed by X, Y and a unit byte. 300 dpi divided by 0.0254 m is
  // 11811.02, giving 11811. 150 dpi gives 5905.5, and the expected 5906 shows the writer rounds
  // rather than truncates.
  EXPECT_EQ(BigEndian32(png, phys + 4), 11811u);
  EXPECT_EQ(BigEndian32(png, phys + 8), 5906u);
  EXPECT_EQ(uint8_t(png[phys + 12]), 1);
  // BMP: pixels per metre at offsets 38 and 42.
  auto le32 = [&](int at) {
    return uint32_t(uint8_t(bmp[at])) | (uint32_t(uint8_t(bmp[at + 1])) << 8) | (uint32_t(uint8_t(bmp[at + 2])) << 16);
  };
  // In the info header, which starts at 14, horizontal and vertical pixels per metre sit at 24 and
  // 28, that is file offsets 38 and 42.
  EXPECT_EQ(le32(38), 11811u);
  EXPECT_EQ(le32(42), 5906u);
  // PCX: horizontal and vertical dots per inch at offsets 12 and 14.
  QByteArray pcx;
  ASSERT_TRUE(EncodePicture(b, TPictureFormat::Pcx, pcx, options));
  // PCX stores its dots per inch as little-endian 16-bit values.
  EXPECT_EQ(uint8_t(pcx[12]) | (uint8_t(pcx[13]) << 8), 300);
  EXPECT_EQ(uint8_t(pcx[14]) | (uint8_t(pcx[15]) << 8), 150);
  // TIFF: resolution tags in inches, read back by libtiff.
  const QString tiffFile = test::NewFolder() + "/dpi.tif";
  ASSERT_TRUE(SavePicture(b, tiffFile, options));
  // The TIFF is saved to a file and opened by libtiff directly, so the tags are checked by an
  // independent reader.
  TIFF* tif = TIFFOpen(tiffFile.toLocal8Bit().constData(), "r");
  ASSERT_NE(tif, nullptr);
  float xres = 0, yres = 0;
  uint16_t unit = 0;
  EXPECT_TRUE(TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres));
  EXPECT_TRUE(TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yres));
  EXPECT_TRUE(TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &unit));
  TIFFClose(tif);
  EXPECT_FLOAT_EQ(xres, 300);
  EXPECT_FLOAT_EQ(yres, 150);
  EXPECT_EQ(unit, RESUNIT_INCH);
  // No density asked: PNG writes no pHYs.
  ASSERT_TRUE(EncodePicture(b, TPictureFormat::Png, png, {}));
  EXPECT_EQ(png.indexOf("pHYs"), -1);
}

TEST(PictureFile, JpegQualityChangesSizeAndInfoIsReadWithoutDecoding) {
  const TBitmap32 b = Gradient(64, 48, false);
  QByteArray low, high;
  TSaveOptions options;
  options.Quality = 10;
  ASSERT_TRUE(EncodePicture(b, TPictureFormat::Jpeg, low, options));
  options.Quality = 100;
  ASSERT_TRUE(EncodePicture(b, TPictureFormat::Jpeg, high, options));
  // Quality 10 must give a smaller file than quality 100 for the same 64x48 gradient.
  EXPECT_LT(low.size(), high.size());
  int32_t w = 0, h = 0;
  int components = 0;
  ASSERT_TRUE(ReadJpegInfo(high, w, h, components));
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 48);
  // Three components for a colour picture written from a 32-bit bitmap.
  EXPECT_EQ(components, 3);
  // The start of a JPEG followed by junk must be rejected.
  EXPECT_FALSE(ReadJpegInfo(QByteArray("\xFF\xD8\xFF\xE0garbage", 11), w, h, components));
  // w held 64 from the previous call, so 0 shows that a failed read clears its outputs.
  EXPECT_EQ(w, 0);
}

TEST(PictureFile, FailedSaveKeepsTheOldFile) {
  const QString folder = test::NewFolder();
  const QString file = folder + "/keep.png";
  ASSERT_TRUE(SavePicture(Blocks(10, 10), file));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray before = f.readAll();
  f.close();
  // Each failure is told in Korean, without the encoders' own words.
  QString error;
  // An empty bitmap cannot be saved; the failure must come with a message.
  EXPECT_FALSE(SavePicture(TBitmap32(), file, {}, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(test::HasNoLibraryWords(error, {file})) << error.toStdString();
  TSaveOptions badBits;
  // A bit count of 16 is refused, and no partial x.bmp may be left in the folder.
  badBits.BmpBitCount = 16;
  EXPECT_FALSE(SavePicture(Blocks(10, 10), folder + "/x.bmp", badBits, &error));
  EXPECT_TRUE(test::HasNoLibraryWords(error, {folder + "/x.bmp"})) << error.toStdString();
  EXPECT_FALSE(QFile::exists(folder + "/x.bmp"));
  // TGA is listed among the readable extensions, but saving to it must fail.
  EXPECT_FALSE(SavePicture(Blocks(10, 10), folder + "/x.tga", {}, &error));
  EXPECT_TRUE(test::HasNoLibraryWords(error, {".tga"})) << error.toStdString();
  // The target folder does not exist, so the write itself fails.
  EXPECT_FALSE(SavePicture(Blocks(10, 10), folder + "/missing/x.png", {}, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(test::HasNoLibraryWords(error, {folder + "/missing/x.png"})) << error.toStdString();
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // None of the failed saves touched keep.png's bytes.
  EXPECT_EQ(f.readAll(), before);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"keep.png"});  // no temporary left behind
}

TEST(PictureFile, AnimatedGifKeepsFramesDelaysAndLoop) {
  std::vector<TGifFrame> frames(3);
  frames[0].Picture = Blocks(30, 20);
  frames[0].DelayCentiseconds = 5;
  frames[1].Picture = Gradient(30, 20, false);  // more than 256 colours: quantised
  frames[1].DelayCentiseconds = 20;
  frames[2].Picture = Checker(30, 20);
  frames[2].DelayCentiseconds = 100;
  const QString file = test::NewFolder() + "/anim.gif";
  QString error;
  // The third argument, 3, is the loop count read back from the NETSCAPE block below.
  ASSERT_TRUE(SaveAnimatedGif(frames, file, 3, &error)) << error.toStdString();

  int code = 0;
  GifFileType* gif = DGifOpenFileName(file.toLocal8Bit().constData(), &code);
  ASSERT_NE(gif, nullptr);
  ASSERT_EQ(DGifSlurp(gif), GIF_OK);
  ASSERT_EQ(gif->ImageCount, 3);
  const int delays[] = {5, 20, 100};
  for (int i = 0; i < 3; ++i) {
    GraphicsControlBlock gcb;
    ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &gcb), GIF_OK);
    EXPECT_EQ(gcb.DelayTime, delays[i]);
    // All three frames are opaque, so none may declare a transparent colour.
    EXPECT_EQ(gcb.TransparentColor, NO_TRANSPARENT_COLOR);
  }
  // The loop block comes before the first frame, so giflib files it with that frame.
  bool loopFound = false;
  const SavedImage& first = gif->SavedImages[0];
  // The bound i + 1 keeps the following data sub-block in range.
  for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
    const ExtensionBlock& b = first.ExtensionBlocks[i];
    if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 && std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0) {
      const ExtensionBlock& sub = first.ExtensionBlocks[i + 1];
      ASSERT_EQ(sub.ByteCount, 3);
      EXPECT_EQ(sub.Bytes[0], 1);
      // Sub-block byte 0 is 1, followed by the loop count in little-endian order, here 3.
      EXPECT_EQ(sub.Bytes[1] | (sub.Bytes[2] << 8), 3);
      loopFound = true;
    }
  }
  EXPECT_TRUE(loopFound);
  DGifCloseFile(gif, &code);

  TBitmap32 loaded;
  ASSERT_TRUE(LoadPicture(file, loaded).Ok);
  // LoadPicture returns the first frame. Its twelve colours fit the palette, so it must match
  // exactly.
  EXPECT_EQ(Compare(frames[0].Picture, loaded, false).Max, 0);
  // An empty frame list must fail rather than write a GIF with no frames.
  EXPECT_FALSE(SaveAnimatedGif({}, test::NewFolder() + "/none.gif"));
}

// ---- PDF: checked with our own reading of the cross-reference table.

struct TPdfObject {
  qsizetype Offset = 0;
  QByteArray Text;  // from "n 0 obj" to "endobj"
};

std::map<int, TPdfObject> ReadPdfObjects(const QByteArray& pdf) {
  std::map<int, TPdfObject> objects;
  // The last "startxref" line points to the cross-reference table by its byte offset on the
  // following line.
  const qsizetype sx = pdf.lastIndexOf("startxref\n");
  EXPECT_GT(sx, 0);
  const qsizetype xref = pdf.mid(sx + 10).split('\n')[0].toLongLong();
  EXPECT_EQ(pdf.mid(xref, 5), QByteArray("xref\n"));
  // The line after "xref" is "first count"; head[1] is the number of entries.
  const QList<QByteArray> head = pdf.mid(xref + 5).split('\n')[0].split(' ');
  const int count = head[1].toInt();
  qsizetype at = xref + 5 + pdf.mid(xref + 5).indexOf('\n') + 1;
  for (int i = 0; i < count; ++i, at += 20) {
    const QByteArray entry = pdf.mid(at, 20);
    EXPECT_TRUE(entry.endsWith("\r\n")) << i;  // every entry exactly 20 bytes
    // Entry 0 heads the free list, and only entries marked 'n' at position 17 are objects in use.
    // The first ten characters are the object's byte offset.
    if (i == 0 || entry[17] != 'n') continue;
    const qsizetype offset = entry.left(10).toLongLong();
    const QByteArray mark = QByteArray::number(i) + " 0 obj";
    EXPECT_EQ(pdf.mid(offset, mark.size()), mark) << "object " << i;
    // Object text runs from the offset up to, but not including, "endobj".
    objects[i] = TPdfObject{offset, pdf.mid(offset, pdf.indexOf("endobj", offset) - offset)};
  }
  return objects;
}

TEST(PictureFile, PdfPagesAreJpegImagesAtTheirOwnSize) {
  const TBitmap32 a = Gradient(40, 30, false), b = Blocks(17, 50);
  const QString file = test::NewFolder() + "/pages.pdf";
  ASSERT_TRUE(SaveJpegPdf({&a, &b}, file, 90));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray pdf = f.readAll();
  ASSERT_TRUE(pdf.startsWith("%PDF-1."));
  ASSERT_TRUE(pdf.trimmed().endsWith("%%EOF"));
  const std::map<int, TPdfObject> objects = ReadPdfObjects(pdf);
  // Object 1 must be the catalog and object 2 the page tree.
  ASSERT_TRUE(objects.count(1) && objects.count(2));
  EXPECT_TRUE(objects.at(1).Text.contains("/Type /Catalog"));
  EXPECT_TRUE(objects.at(2).Text.contains("/Count 2"));
  int pages = 0, images = 0;
  const TBitmap32* expected[] = {&a, &b};
  for (const auto& [number, object] : objects) {
    // The trailing space keeps "/Type /Pages" of the page tree from matching. Pages are met in
    // ascending object number, which must follow the order of the pictures passed in.
    if (object.Text.contains("/Type /Page ")) {
      const QByteArray box = QByteArray("/MediaBox [0 0 ") + QByteArray::number(expected[pages]->Width()) + " " +
                             QByteArray::number(expected[pages]->Height()) + "]";
      EXPECT_TRUE(object.Text.contains(box)) << object.Text.toStdString();
      ++pages;
    }
    if (object.Text.contains("/Subtype /Image")) {
      const QRegularExpression length("/Length (\\d+)");
      const auto m = length.match(QString::fromLatin1(object.Text));
      ASSERT_TRUE(m.hasMatch());
      // Stream data begins right after the 7 bytes of "stream\n".
      const qsizetype start = object.Text.indexOf("stream\n") + 7;
      const QByteArray jpeg = object.Text.mid(start, m.captured(1).toLongLong());
      // "\nendstream" must follow exactly /Length bytes later, proving the declared length is
      // exact.
      EXPECT_EQ(object.Text.mid(start + jpeg.size(), 10), QByteArray("\nendstream"));
      int32_t w = 0, h = 0;
      int components = 0;
      ASSERT_TRUE(ReadJpegInfo(jpeg, w, h, components));
      EXPECT_EQ(w, expected[images]->Width());
      EXPECT_EQ(h, expected[images]->Height());
      EXPECT_TRUE(object.Text.contains("/Filter /DCTDecode"));
      ++images;
    }
  }
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(images, 2);
  EXPECT_FALSE(SaveJpegPdf({}, test::NewFolder() + "/none.pdf"));
  const TBitmap32 empty;
  // One empty picture makes the whole PDF fail, not just that page.
  EXPECT_FALSE(SaveJpegPdf({&a, &empty}, test::NewFolder() + "/half.pdf"));
}

TEST(PictureFile, PdfRendersInGhostscriptAsThePictures) {
  if (!QFile::exists("/usr/bin/gs")) GTEST_SKIP() << "Ghostscript is not installed";
  const TBitmap32 a = Gradient(40, 30, false), b = Blocks(17, 50);
  const QString folder = test::NewFolder();
  ASSERT_TRUE(SaveJpegPdf({&a, &b}, folder + "/pages.pdf", 95));
  // At 72 dots per inch one point is one pixel, so each page renders at its picture's size.
  QProcess gs;
  // The stop-on-error and stop-on-warning flags turn any complaint from Ghostscript into a
  // non-zero exit code. Output pages are numbered from 1, hence i + 1 below.
  gs.start("/usr/bin/gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dPDFSTOPONERROR", "-dPDFSTOPONWARNING",
                           "-sDEVICE=png16m", "-r72", "-sOutputFile=" + folder + "/page%d.png", folder + "/pages.pdf"});
  // kHangMs bounds the wait, so a stuck Ghostscript fails the test instead of hanging it.
  ASSERT_TRUE(gs.waitForFinished(zant::test::kHangMs));
  EXPECT_EQ(gs.exitCode(), 0) << gs.readAllStandardError().toStdString() << gs.readAllStandardOutput().toStdString();
  const TBitmap32* pages[] = {&a, &b};
  for (int i = 0; i < 2; ++i) {
    TBitmap32 page;
    const TLoadResult r = LoadPicture(folder + QString("/page%1.png").arg(i + 1), page);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    ASSERT_EQ(page.Width(), pages[i]->Width());
    ASSERT_EQ(page.Height(), pages[i]->Height());
    // The page shows the embedded JPEG; Ghostscript's own decoder may differ a little from ours.
    QByteArray jpeg;
    TSaveOptions options;
    options.Quality = 95;
    // The page is encoded again at quality 95, as the PDF was, to produce a reference decoded by
    // our own loader.
    ASSERT_TRUE(EncodePicture(*pages[i], TPictureFormat::Jpeg, jpeg, options));
    TBitmap32 decoded;
    ASSERT_TRUE(LoadPictureFromMemory(jpeg, decoded).Ok);
    EXPECT_LT(Compare(decoded, page, false).Mean, 3.0) << "page " << i + 1;
  }
}

struct DetectCase {
  QByteArray Head;
  const char* Name;
  TPictureFormat Expected;
};
class Detect : public ::testing::TestWithParam<DetectCase> {};
TEST_P(Detect, ContentFirstThenExtension) {
  // Content bytes decide when they are recognised; the name is used when content is unknown. A
  // TIFF header with a raw camera extension is reported as Raw. Zero bytes fall back to the
  // extension, and an unknown extension or no data at all gives Unknown.
  EXPECT_EQ(DetectPictureFormat(GetParam().Head, GetParam().Name), GetParam().Expected);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, Detect,
    ::testing::Values(DetectCase{QByteArray("\xFF\xD8\xFF\xE0", 4), "a.png", TPictureFormat::Jpeg},
                      DetectCase{QByteArray("\x89PNG\r\n\x1A\n", 8), "a.jpg", TPictureFormat::Png},
                      DetectCase{QByteArray("GIF89a", 6), "", TPictureFormat::Gif},
                      DetectCase{QByteArray("II*\0\x08\0\0\0", 8), "a.tif", TPictureFormat::Tiff},
                      DetectCase{QByteArray("II*\0\x08\0\0\0", 8), "a.NEF", TPictureFormat::Raw},
                      DetectCase{QByteArray("\0\0\0\x0CjP  \r\n\x87\n", 12), "", TPictureFormat::Jpeg2000},
                      DetectCase{QByteArray("\x0A\x05\x01\x08", 4), "a.bmp", TPictureFormat::Pcx},
                      DetectCase{QByteArray("BM" + QByteArray(20, '\0')), "", TPictureFormat::Bmp},
                      DetectCase{QByteArray(4, '\0'), "x.WBMP", TPictureFormat::Wbmp},
                      DetectCase{QByteArray(4, '\0'), "x.tga", TPictureFormat::Tga},
                      DetectCase{QByteArray(4, '\0'), "x.cr2", TPictureFormat::Raw},
                      DetectCase{QByteArray(4, '\0'), "x.txt", TPictureFormat::Unknown},
                      DetectCase{QByteArray(), "", TPictureFormat::Unknown}));

TEST(PictureFile, ReadableExtensionsAreLowerCaseWithDot) {
  // The list must include formats that are read but not written, such as TGA, JPEG 2000 and camera
  // raw. PDF, which is only written, must not appear.
  const QStringList list = ReadablePictureExtensions();
  for (const char* e : {".jpg", ".png", ".bmp", ".gif", ".tif", ".pcx", ".wbmp", ".tga", ".jp2", ".j2k", ".cr2",
                        ".nef", ".arw", ".dng", ".orf", ".rw2", ".pef", ".raf", ".srw"})
    EXPECT_TRUE(list.contains(e)) << e;
  for (const QString& e : list) EXPECT_EQ(e, e.toLower());
  EXPECT_FALSE(list.contains(".pdf"));
}

}  // namespace
