// Why a picture could not be opened, by kind, in the words a user reads: files made to
// fail in each way, read through the picture loader, and the JPEG path's own error.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cstdint>
#include <new>
#include <sys/stat.h>
#include <stdexcept>
#include <vector>

#include "Errors.h"
#include "LargeMemoryLimit.h"
#include "PictureFile.h"
#include "TroubledFiles.h"
#include "ZantTestSupport.h"

using namespace zant;

namespace {

QByteArray Encoded(TPictureFormat format, int w = 40, int h = 30) {
  TBitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, Color32(uint8_t(x * 5), uint8_t(y * 7), uint8_t(x * y)));
  QByteArray out;
  EXPECT_TRUE(EncodePicture(b, format, out));
  return out;
}

// A TIFF of ours whose compression tag names JPEG 2000, a packing libtiff does not undo:
// the file is sound, but stored in a way the programs do not read.
QByteArray TiffPackedAsJpeg2000() {
  QByteArray d = Encoded(TPictureFormat::Tiff);
  const auto u16 = [&](qsizetype at) { return int(uint8_t(d[at])) | int(uint8_t(d[at + 1])) << 8; };
  const qsizetype ifd = qsizetype(u16(4) | u16(6) << 16);
  for (int i = 0; i < u16(ifd); ++i) {
    const qsizetype entry = ifd + 2 + 12 * i;
    if (u16(entry) != 259) continue;
    d[entry + 8] = char(34712 & 0xFF);
    d[entry + 9] = char(34712 >> 8);
  }
  return d;
}

// A PNG whose header says 30000 x 30000 (the checksum made to match): a side the
// programs allow, an area they do not.
QByteArray SquarePng30000() { return test::PngClaiming(30000, 30000); }

struct KindCase {
  const char* name;
  QByteArray (*make)();
  TLoadFailure kind;
  const char* error;  // the start of what the user reads
};

class LoadFailureKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(LoadFailureKind, IsToldInKoreanWithoutTheDecodersWords) {
  const KindCase& c = GetParam();
  TBitmap32 b(3, 3);
  const TLoadResult r = LoadPictureFromMemory(c.make(), b, {}, c.name);
  EXPECT_FALSE(r.Ok);
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(r.Failure, c.kind) << r.Error.toStdString() << " / " << r.Detail.toStdString();
  EXPECT_TRUE(r.Error.startsWith(QString::fromUtf8(c.error))) << r.Error.toStdString();
  EXPECT_TRUE(test::HasNoLibraryWords(r.Error)) << r.Error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadFailureKind,
    ::testing::Values(
        // Text named as a photo: libjpeg would say "Not a JPEG file: starts with 0x67 0x61".
        KindCase{"letter.jpg", [] { return QByteArray("gallery opening on friday"); }, TLoadFailure::NotAPicture,
                 "사진 파일이 아니거나 알 수 없는 형식입니다."},
        KindCase{"notes.png", [] { return QByteArray("plain text, not a picture"); }, TLoadFailure::NotAPicture,
                 "사진 파일이 아니거나 알 수 없는 형식입니다."},
        KindCase{"notes.tif", [] { return QByteArray("plain text, not a picture"); }, TLoadFailure::NotAPicture,
                 "사진 파일이 아니거나 알 수 없는 형식입니다."},
        // A TIFF whose first directory lies past the end ("Can not read TIFF directory count").
        KindCase{"cut.tif", [] { return QByteArray("II*\0\x40\0\0\0", 8) + QByteArray(8, '\0'); },
                 TLoadFailure::Damaged, "파일이 손상되어 사진을 읽을 수 없습니다."},
        KindCase{"jpeg2000.tif", TiffPackedAsJpeg2000, TLoadFailure::Unsupported, "지원하지 않는 방식으로 저장된 사진입니다."},
        KindCase{"cut.jpg", [] { return QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10); }, TLoadFailure::Damaged,
                 "파일이 손상되어 사진을 읽을 수 없습니다."},
        // Cut where its picture data begins: a PNG cut later opens with the rows it holds.
        KindCase{"cut.png", [] { const QByteArray d = Encoded(TPictureFormat::Png); return d.left(d.indexOf("IDAT") + 4); },
                 TLoadFailure::Damaged, "파일이 손상되어 사진을 읽을 수 없습니다."},
        KindCase{"cut.gif", [] { const QByteArray d = Encoded(TPictureFormat::Gif); return d.left(20); },
                 TLoadFailure::Damaged, "파일이 손상되어 사진을 읽을 수 없습니다."},
        KindCase{"huge.png", SquarePng30000, TLoadFailure::TooLarge,
                 "사진이 너무 큽니다 (30000 x 30000 픽셀). 한 변이 30000 픽셀, 전체가 2억 픽셀까지인 사진만 열 수 "
                 "있습니다."},
        KindCase{"page.pdf", [] { return QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"); }, TLoadFailure::Unsupported,
                 "PDF 파일은 사진으로 열 수 없습니다."},
        // A camera RAW file cut after its first bytes (LibRaw: "Input/output error").
        KindCase{"cut.nef", [] { return QByteArray("II*\0\x08\0\0\0\x10\0", 10); }, TLoadFailure::Damaged,
                 "파일이 손상되어 사진을 읽을 수 없습니다."}),
    [](const ::testing::TestParamInfo<KindCase>& info) {
      QString name = QString::fromLatin1(info.param.name);
      name.replace('.', '_');
      return name.toStdString();
    });

// No memory for the picture is a shortage whatever the format, never a damaged file.
TEST(LoadFailure, AShortageIsNeverCalledDamage) {
  for (TPictureFormat format : {TPictureFormat::Jpeg, TPictureFormat::Png, TPictureFormat::Bmp, TPictureFormat::Gif,
                                TPictureFormat::Tiff}) {
    const QByteArray data = Encoded(format, 400, 300);
    TBitmap32 b;
    SetLargeBlockLimit(100 * 1024);
    const TLoadResult r = LoadPictureFromMemory(data, b);
    SetLargeBlockLimit(0);
    EXPECT_FALSE(r.Ok) << int(format);
    EXPECT_EQ(r.Failure, TLoadFailure::NoMemory) << int(format);
    EXPECT_EQ(r.Error, "메모리가 부족하여 사진을 열지 못했습니다.") << int(format);
  }
}

// A file that is not there, or no plain file with bytes in it, says so with its name, judged
// from its entry alone: a pipe is never opened, so no read waits on it.
TEST(LoadFailure, AFileThatCannotBeReadIsNoPictureFault) {
  const QString folder = test::NewFolder();
  const QString pipe = folder + "/pipe.png", empty = folder + "/empty.png", photo = folder + "/photo.png";
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  test::WriteBytes(empty, "");
  test::WriteBytes(photo, "x");
  const struct {
    QString file;
    TLoadFailure kind;
    const char* words;
  } rows[] = {
      {folder + "/missing.png", TLoadFailure::NoFile, "파일이 없습니다"},
      {folder, TLoadFailure::NotAFile, "파일이 아니라 폴더나 장치, 파이프입니다"},
      {pipe, TLoadFailure::NotAFile, "파일이 아니라 폴더나 장치, 파이프입니다"},
      {QStringLiteral("/dev/zero"), TLoadFailure::NotAFile, "파일이 아니라 폴더나 장치, 파이프입니다"},
      {empty, TLoadFailure::Empty, "파일이 비어 있습니다"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file.toStdString());
    EXPECT_EQ(FileFailure(row.file), row.kind);
    TBitmap32 b(2, 2);
    const TLoadResult r = LoadPicture(row.file, b);
    EXPECT_EQ(r.Failure, row.kind);
    EXPECT_EQ(r.Error, QString::fromUtf8(row.words) + ". (" + row.file + ")");
    EXPECT_TRUE(b.Empty());
  }
  EXPECT_EQ(FileFailure(photo), TLoadFailure::None);
  EXPECT_EQ(FileFailure(QString()), TLoadFailure::NoFile);
  // Bytes in memory that are none say it in the same words as an empty file.
  TBitmap32 b;
  EXPECT_EQ(LoadPictureFromMemory(QByteArray(), b).Error, QStringLiteral("파일이 비어 있습니다."));
}

// The JPEG path's own error names the step, the file and the kind; a shortage inside the
// decoder reaches the caller as one.
TEST(LoadFailure, AJpegDecodeFailureSaysItsKind) {
  TBitmap32 b;
  TJpegDecodeReport report;
  ASSERT_FALSE(DecodeJpeg(QByteArray("gallery opening on friday"), b, false, report));
  EXPECT_EQ(report.Failure, TLoadFailure::NotAPicture);
  try {
    ThrowJpegDecodeFailure("letter.jpg", report);
  } catch (const EIJLError& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()),
              "사진 정보를 읽는 중 오류가 났습니다.\rletter.jpg\r사진 파일이 아니거나 알 수 없는 형식입니다.");
    EXPECT_EQ(e.Kind(), TLoadFailure::NotAPicture);
    EXPECT_EQ(LoadFailureOf(e), TLoadFailure::NotAPicture);
  }
  report.Failure = TLoadFailure::NoMemory;
  EXPECT_THROW(ThrowJpegDecodeFailure("big.jpg", report), std::bad_alloc);
}

struct CaughtCase {
  const char* Name;
  void (*Raise)();
  TLoadFailure Kind;
};

void PrintTo(const CaughtCase& c, std::ostream* os) { *os << c.Name; }

class CaughtFailure : public ::testing::TestWithParam<CaughtCase> {};

// What a reader throws on purpose is typed and keeps its kind; an error no reader throws
// on purpose is a fault of ours, told as one and never passed off as a damaged file.
TEST_P(CaughtFailure, IsToldByItsType) {
  try {
    GetParam().Raise();
    FAIL() << "nothing thrown";
  } catch (const std::exception& e) {
    EXPECT_EQ(LoadFailureOf(e), GetParam().Kind);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CaughtFailure,
    ::testing::Values(
        CaughtCase{"BadAlloc", [] { throw std::bad_alloc(); }, TLoadFailure::NoMemory},
        CaughtCase{"OutOfMemory", [] { throw EOutOfMemory("메모리가 부족하여 액자 그림을 읽지 못했습니다."); },
                   TLoadFailure::NoMemory},
        CaughtCase{"BitmapSize", [] { throw EBitmapSize("40000 x 40000"); }, TLoadFailure::TooLarge},
        CaughtCase{"JpegNotAPicture",
                   [] { throw EIJLError("사진 정보를 읽는", "a.jpg", TLoadFailure::NotAPicture); },
                   TLoadFailure::NotAPicture},
        CaughtCase{"JpegDiskFault", [] { throw EIJLError("사진 정보를 읽는", "a.jpg", TLoadFailure::DiskFault); },
                   TLoadFailure::DiskFault},
        CaughtCase{"JpegWithoutKind",
                   [] { throw EIJLError("사진을 읽는", "a.jpg", QStringLiteral("사진을 읽을 수 없습니다.")); },
                   TLoadFailure::Damaged},
        CaughtCase{"PlatformError", [] { throw EZantError("글상자 그림 파일이 잘렸거나 손상되었습니다."); },
                   TLoadFailure::Damaged},
        CaughtCase{"LogicError", [] { throw std::logic_error("index past the row"); }, TLoadFailure::Fault},
        CaughtCase{"OutOfRange", [] { (void)std::vector<int>(3).at(7); }, TLoadFailure::Fault},
        CaughtCase{"LengthError", [] { std::vector<int>().reserve(SIZE_MAX); }, TLoadFailure::Fault},
        CaughtCase{"RuntimeError", [] { throw std::runtime_error("table not built"); }, TLoadFailure::Fault}),
    [](const auto& info) { return std::string(info.param.Name); });

// A fault of ours says so in Korean, and nothing of the file.
TEST(LoadFailure, AFaultOfOursIsNoDamagedFile) {
  const QString text = LoadFailureText(TLoadFailure::Fault);
  EXPECT_FALSE(text.isEmpty());
  EXPECT_NE(text, LoadFailureText(TLoadFailure::Damaged));
  EXPECT_TRUE(test::HasNoLibraryWords(text)) << text.toStdString();
}

}  // namespace
