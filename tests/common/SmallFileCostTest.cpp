// Small files that declare much more than they hold, as a broken download or a crafted
// file does: each costs at most about what the picture it declares costs (1.5 times its
// pixels at 4 bytes, plus a fixed margin), is never called a memory shortage, and is
// never taken as sound. Each is read as a program opens a photo and as the photo lists
// read it for a thumbnail, in a child process whose address space is measured against
// that bound (and capped at a few gigabytes, so a faulty reader cannot take the machine).
// How long each takes is shown by hand (command time -v), not here.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "BoundedChild.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "uPhotoThumbnail.h"

using namespace zant;

namespace {

struct CostCase {
  const char* File;  // under tests/data/costly
  int32_t Width;     // the picture the file declares
  int32_t Height;
  const char* What;  // what the file does
};

void PrintTo(const CostCase& c, std::ostream* os) { *os << c.File << " (" << c.What << ")"; }

const CostCase kCases[] = {
    {"png-text-chunk-declares-1.4GB.png", 16, 12, "a tEXt chunk declares 1.38 GB, the file ends there"},
    {"png-zTXt-chunk-declares-2GB.png", 16, 12, "a zTXt chunk before the picture data declares 2 GB"},
    {"png-iTXt-chunk-declares-2GB.png", 16, 12, "an iTXt chunk declares 2 GB"},
    {"png-sPLT-chunk-declares-2GB.png", 16, 12, "an sPLT chunk declares 2 GB"},
    {"png-sCAL-chunk-declares-2GB.png", 16, 12, "an sCAL chunk declares 2 GB"},
    {"png-pCAL-chunk-declares-2GB.png", 16, 12, "a pCAL chunk declares 2 GB"},
    {"png-eXIf-chunk-declares-2GB.png", 16, 12, "an eXIf chunk declares 2 GB"},
    {"png16-tEXt-chunk-declares-2GB.png", 16, 12, "a 16-bit file, whose reader takes another path, with a tEXt chunk of 2 GB"},
    // TIFF
    {"tiff-float-tiles-32768-on-64x64.tif", 64, 64, "floating-point RGBA in tiles of 32768 x 32768 (16 GB each), 256 bytes of data"},
    {"tiff16-tiles-16384-on-64x64.tif", 64, 64, "16-bit RGBA in tiles of 16384 x 16384 (2 GB each), 256 bytes of data"},
    {"tiff-rgba-strip-14000-holds-26-bytes.tif", 14000, 14000, "one Deflate strip of 784 MB unpacked, 26 bytes in the file"},
    {"tiff-cmyk-jpeg-strip-14000-holds-20-bytes.tif", 14000, 14000, "one JPEG strip of 784 MB unpacked: its header, 20 bytes of data"},
    {"tiff-compression-255-strips-14000.tif", 14000, 14000, "a packing libtiff does not know, in strips of 770 MB"},
    // JPEG: each scan of a progressive file is a pass over the whole picture.
    {"jpeg-progressive-990-empty-scans.jpg", 2000, 2000, "4:2:0 colour, one DC scan and 989 AC scans, none with data"},
    {"jpeg-progressive-990-scans-of-end-of-band-runs.jpg", 2000, 2000,
     "grey, a whole DC scan, then 989 AC scans of a few end-of-band runs each: no warning anywhere"},
    {"jpeg-progressive-14000-square-dc-scan-cut-then-40-ac-scans.jpg", 14000, 14000,
     "grey, a DC scan of a kilobyte (its top rows), then 40 AC scans of end-of-band runs"},
    {"jpeg-progressive-14000-square-dc-refinements-of-20-bytes.jpg", 14000, 14000,
     "grey, a DC scan of a kilobyte, then 13 DC refinements of 20 bytes each"},
    {"jpeg-progressive-14000-square-ac-scans-without-dc.jpg", 14000, 14000, "grey, 40 AC scans and no DC scan"},
    {"jpeg-progressive-420-10000-square-dc-scan-cut-then-39-ac-scans.jpg", 10000, 10000,
     "4:2:0 colour, a DC scan of 3 KB (its top rows), then 39 AC scans of end-of-band runs"},
    {"jpeg-arithmetic-progressive-14000-square-flat-in-98-scans.jpg", 14000, 14000,
     "colour without subsampling, arithmetic-coded, 98 scans of a few bytes each"},
    {"jpeg-arithmetic-progressive-14000-square-flat-in-364-bytes.jpg", 14000, 14000,
     "colour without subsampling, arithmetic-coded, ten scans of a few bytes each"},
    {"jpeg-arithmetic-progressive-4000x3000-flat-in-75-scans.jpg", 4000, 3000,
     "grey, arithmetic-coded, 75 scans of a few bytes each, each a pass over the picture"},
    // JPEG 2000: fuzz seeds with a bigger picture and tile in their SIZ marker.
    {"j2k-cut-tiles-of-7000-in-300-bytes.j2k", 14000, 14000, "four tiles of 7000, cut in the fourth"},
    {"j2k-one-tile-of-14000-in-300-bytes.j2k", 14000, 14000, "one tile, then tile-parts of tiles it lacks"},
    {"j2k-tile-part-declares-2GB-15000x10000.j2k", 15000, 10000, "six tiles of 5000, the last declaring 2 GB"},
    {"jp2-box-cut-14000-square.jp2", 14000, 14000, "a .jp2 whose code stream box is cut in its first tile-part"},
    // Camera RAW: DNGs declaring lossless JPEG data they do not hold.
    {"dng-lossless-14000-square-in-416-bytes.dng", 14000, 14000, "one tile of lossless JPEG data, 20 bytes of it"},
    {"dng-no-picture-data-4000x3000.dng", 4000, 3000, "a tile of lossless JPEG data that ends in its header"},
};

class SmallFile : public ::testing::TestWithParam<CostCase> {};

// The fixed margin: what the reader, its libraries and its threads' stacks need beside
// the picture.
constexpr long kMarginKb = 192 * 1024;
constexpr long kCapKb = 4L * 1024 * 1024;

long BoundKb(const CostCase& c) {
  return long(double(c.Width) * double(c.Height) * 4 * 1.5 / 1024) + kMarginKb;
}

TEST_P(SmallFile, CostsNoMoreThanThePictureItDeclares) {
  const CostCase& c = GetParam();
  const QString path = test::DataPath(QStringLiteral("costly/") + QString::fromLatin1(c.File));
  ASSERT_TRUE(QFileInfo(path).isFile()) << c.File;
  const int opened = test::WithinBoundInChild(BoundKb(c), kCapKb, [&] {
    TBitmap32 b;
    const TLoadResult r = LoadPicture(path, b);
    if (r.Ok) return r.Damaged && !b.Empty();
    return r.Failure != TLoadFailure::NoMemory && !r.Error.isEmpty() && b.Empty();
  });
  if (opened < 0) GTEST_SKIP() << "no child process with a bounded address space";
  EXPECT_EQ(opened, 1) << "opened as sound, called a shortage, or over the bound";
  const int listed = test::WithinBoundInChild(BoundKb(c), kCapKb, [&] {
    TBitmap32 thumbnail;
    const QString why = LoadPhotoThumbnail(path, 120, 90, thumbnail);
    return why != LoadFailureText(TLoadFailure::NoMemory) && why.isEmpty() != thumbnail.Empty();
  });
  EXPECT_EQ(listed, 1) << "the thumbnail was called a shortage or went over the bound";
}

INSTANTIATE_TEST_SUITE_P(Files, SmallFile, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string n = info.param.File;
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

}  // namespace
