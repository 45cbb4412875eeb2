#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <unistd.h>

#include "Folders.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "pqGR32_JPEG.h"
#include "uUtil.h"

using namespace zant;

namespace {

void WriteText(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(RectFitting, ShrinkScaleAndCentre) {
  TRect r = Rect(10, 20, 410, 320);
  ShrinkRectToFit(r, 200, 200);
  EXPECT_EQ(r, Rect(10, 20, 210, 170));

  r = Rect(10, 20, 410, 320);
  ShrinkRectToFit(r, 1000, 1000);
  EXPECT_EQ(r, Rect(10, 20, 410, 320));
  ScaleRectToFit(r, 1000, 1000);
  EXPECT_EQ(r, Rect(10, 20, 1010, 770));

  // Reversed edges count by their absolute size; the result runs left to right.
  r = Rect(400, 0, 0, 300);
  EXPECT_EQ(RectWidth(r), 400);
  ScaleRectToFit(r, 200, 200);
  EXPECT_EQ(r, Rect(400, 0, 600, 150));

  // Halves round to even: widths 5 and 7 scaled by 0.5 give 2.5 -> 2 and 3.5 -> 4.
  r = Rect(0, 0, 5, 10);
  ScaleRectToFit(r, 100, 5);
  EXPECT_EQ(r, Rect(0, 0, 2, 5));
  r = Rect(0, 0, 7, 10);
  ShrinkRectToFit(r, 100, 5);
  EXPECT_EQ(r, Rect(0, 0, 4, 5));

  r = Rect(0, 0, 100, 50);
  CenterRectIn(r, Rect(0, 0, 301, 201));
  EXPECT_EQ(r, Rect(100, 75, 200, 125));
  r = Rect(0, 0, 100, 50);
  CenterRectIn(r, Rect(10, 10, 51, 31));  // larger than the box: negative offsets cut toward zero
  EXPECT_EQ(r, Rect(-19, -4, 81, 46));
}

TEST(StarPoints, PolygonAndStarVertices) {
  const std::vector<TPoint> square = MakeStarPoints(false, 4, Rect(0, 0, 100, 100));
  EXPECT_EQ(square, (std::vector<TPoint>{{79, 10}, {10, 21}, {21, 90}, {90, 79}}));

  const std::vector<TPoint> star = MakeStarPoints(true, 5, Rect(0, 0, 100, 100));
  ASSERT_EQ(star.size(), 10u);
  EXPECT_EQ(star[0], Point(65, 30));  // inner radius 25 at 54 degrees
  EXPECT_EQ(star[1], Point(50, 0));   // outer radius 50 at 90 degrees
}

TEST(Folders, MapToThePerUserFoldersWithTrailingSlash) {
  EXPECT_EQ(GetSystemFolder(), ConfigFolder());
  EXPECT_EQ(GetCommonFilesFolder(), CommonFilesFolder());
  EXPECT_EQ(GetTempFolder(), TempFolder());
  EXPECT_EQ(GetWorkFolder(), DocumentsFolder());
  EXPECT_EQ(GetMyDocumentsFolder(), DocumentsFolder());
  for (const QString& f : {GetSystemFolder(), GetCommonFilesFolder(), GetTempFolder(), GetWorkFolder()})
    EXPECT_TRUE(f.endsWith('/')) << f.toStdString();
}

TEST(AutoSaveNames, TimeOfDayToTheMillisecond) {
  const QTime t(9, 5, 7, 42);
  EXPECT_EQ(MakeAutoSaveName(".bmp", t), "ZantSave_090507042.bmp");
  EXPECT_EQ(MakeAutoSaveNameWithPrefix("paint", ".bmp", t), "ZantSave_paint_090507042.bmp");
  EXPECT_EQ(MakeAutoSaveName(".jpg", QTime(23, 59, 59, 999)), "ZantSave_235959999.jpg");
  EXPECT_EQ(MakeAutoSaveName(".bmp", t), MakeAutoSaveName(".bmp", t));
  EXPECT_TRUE(QRegularExpression("^ZantSave_\\d{9}\\.jpg$").match(MakeAutoSaveJpgName()).hasMatch());
}

TEST(AutoSaveNames, WorkingCopyOnlyDirectlyInTheTempFolder) {
  const QString temp = GetTempFolder();
  struct Case { QString name; bool expected; };
  const Case cases[] = {
      {temp + "ZantSave_090507042.jpg", true},
      {temp + "x_ZantSave_paint_1.bmp", true},
      {temp + "zantsave_090507042.jpg", false},
      {temp + "sub/ZantSave_090507042.jpg", false},
      {GetWorkFolder() + "ZantSave_090507042.jpg", false},
      {temp.toUpper() + "ZantSave_090507042.jpg", false},
      {temp.chopped(1) + "ZantSave_1.jpg", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsAutoSaveTempFile(c.name), c.expected) << c.name.toStdString();
}

TEST(TextHelpers, ReplaceAll) {
  struct Case { const char* s; const char* old; const char* repl; const char* expected; };
  const Case cases[] = {
      {"aaa", "aa", "b", "ba"},
      {"abc", "b", "bb", "abbc"},  // the inserted text is not searched again
      {"abc", "", "x", "abc"},
      {"ABC", "b", "x", "ABC"},    // letter case counts
      {"a.bmp.bmp", ".bmp", ".html", "a.html.html"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceAll(c.s, c.old, c.repl), c.expected) << c.s;
}

TEST(TextHelpers, JoinPath) {
  struct Case { const char* folder; const char* name; const char* expected; };
  const Case cases[] = {
      {"/photos/", "a.jpg", "/photos/a.jpg"},
      {"/photos", "a.jpg", "/photos/a.jpg"},
      {"/photos", "/a.jpg", "/photos/a.jpg"},
      {"//server/share", "a.jpg", "/server/share/a.jpg"},
      {"", "a.jpg", "/a.jpg"},
  };
  for (const Case& c : cases) EXPECT_EQ(JoinPath(c.folder, c.name), c.expected) << c.folder << " + " << c.name;
}

TEST(TextHelpers, ColorToHtmlHex) {
  EXPECT_EQ(ColorToHtmlHex(clRed), "FF0000");
  EXPECT_EQ(ColorToHtmlHex(0x123456), "563412");  // TColor holds red in its low byte
  const int32_t face = ColorToRGB(clBtnFace);
  EXPECT_EQ(ColorToHtmlHex(clBtnFace),
            QString::asprintf("%02X%02X%02X", face & 0xFF, (face >> 8) & 0xFF, (face >> 16) & 0xFF));
}

TEST(TextHelpers, VersionOfTheRunningProgramOnly) {
  const QString version = GetFileVersionText(QCoreApplication::applicationFilePath());
  EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(version).hasMatch()) << version.toStdString();
  const QString other = test::NewFolder() + "/other";
  WriteText(other, "x");
  EXPECT_EQ(GetFileVersionText(other), "");
  EXPECT_EQ(GetFileVersionText(""), "");
}

TEST(Files, ListFilesMatchesWithoutCaseAndSortsByName) {
  const QString folder = test::NewFolder();
  for (const char* name : {"b.jpg", "a.JPG", ".hidden.jpg", "c.png"}) WriteText(folder + "/" + name, "x");
  QDir(folder).mkdir("x.jpg");
  QDir(folder).mkdir("sub");
  WriteText(folder + "/sub/d.jpg", "x");

  QStringList list{"kept"};
  ListFiles(false, list, folder, "*.jpg");
  EXPECT_EQ(list, (QStringList{"kept", folder + "/.hidden.jpg", folder + "/a.JPG", folder + "/b.jpg",
                               folder + "/x.jpg"}));
  ListFiles(true, list, folder + "/", "*.png");
  EXPECT_EQ(list, QStringList{folder + "/c.png"});
  // What a save in progress (or one cut short) writes is no file of the folder.
  WriteText(folder + "/.b.jpg.zant-tmp-Ab12Cd", "half a photo");
  ListFiles(true, list, folder, "*");
  EXPECT_FALSE(list.join('|').contains("zant-tmp")) << list.join('|').toStdString();
  EXPECT_TRUE(list.contains(folder + "/.hidden.jpg"));
}

TEST(Files, CopyFileOverwrite) {
  const QString folder = test::NewFolder();
  WriteText(folder + "/src", "new");
  WriteText(folder + "/dst", "old and longer");
  EXPECT_TRUE(CopyFileOverwrite(folder + "/src", folder + "/dst"));
  EXPECT_EQ(ReadAll(folder + "/dst"), "new");
  EXPECT_FALSE(CopyFileOverwrite(folder + "/missing", folder + "/dst"));
  EXPECT_EQ(ReadAll(folder + "/dst"), "new");
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);  // no temporary left behind
}

TEST(Pictures, LoadPictureFileChoosesThePathByLowerCasedExtension) {
  const QString folder = test::NewFolder();
  TBitmap32 src(4, 3);
  src.Clear(Color32(10, 200, 30));
  ASSERT_TRUE(SavePicture(src, folder + "/p.png"));
  // PNG content under three names: ".JPG" goes to the JPEG codec, which refuses it
  // loudly; ".jpeg" and ".png" go through the format detection.
  QFile::copy(folder + "/p.png", folder + "/photo.JPG");
  QFile::copy(folder + "/p.png", folder + "/photo.jpeg");

  TBitmap32 b(9, 9);
  EXPECT_THROW(LoadPictureFile(folder + "/photo.JPG", b), EIJLError);
  EXPECT_TRUE(b.Empty());
  for (const char* name : {"/photo.jpeg", "/p.png"}) {
    ASSERT_TRUE(LoadPictureFile(folder + name, b)) << name;
    ASSERT_EQ(b.Width(), 4);
    EXPECT_EQ(b.Pixel(3, 2), Color32(10, 200, 30, 0)) << name;  // opaque colours arrive with alpha 0
  }
  b.SetSize(2, 2);
  EXPECT_FALSE(LoadPictureFile(folder + "/missing.png", b));
  EXPECT_TRUE(b.Empty());
  WriteText(folder + "/junk.bmp", "BM not really");
  EXPECT_FALSE(LoadPictureFile(folder + "/junk.bmp", b));
}

TEST(Pictures, LoadPictureFileCompositesTranslucentPicturesOverWhite) {
  const QString folder = test::NewFolder();
  TBitmap32 src(2, 1);
  src.SetPixel(0, 0, Color32(200, 100, 50, 128));
  src.SetPixel(1, 0, Color32(200, 100, 50, 0));
  TSaveOptions keep;
  keep.KeepAlpha = true;
  ASSERT_TRUE(SavePicture(src, folder + "/a.png", keep));
  TBitmap32 b;
  ASSERT_TRUE(LoadPictureFile(folder + "/a.png", b));
  // c * a / 255 + 255 * (255 - a) / 255, rounded: half the colour, half white.
  EXPECT_EQ(b.Pixel(0, 0), Color32(227, 177, 152, 0));
  EXPECT_EQ(b.Pixel(1, 0), Color32(255, 255, 255, 0));  // fully see-through shows as white
}

TEST(Pictures, SaveBitmap32ByExtWritesEveryFormatOfTheTable) {
  const QString folder = test::NewFolder();
  TBitmap32 src(6, 4);
  src.Clear(Color32(255, 0, 0, 0));  // alpha 0, as loaded pictures carry it
  struct Case { const char* ext; TPictureFormat format; };
  const Case cases[] = {{".jpg", TPictureFormat::Jpeg}, {".bmp", TPictureFormat::Bmp},
                        {".gif", TPictureFormat::Gif},  {".tif", TPictureFormat::Tiff},
                        {".pcx", TPictureFormat::Pcx},  {".png", TPictureFormat::Png},
                        {".wbmp", TPictureFormat::Wbmp}, {".pdf", TPictureFormat::Pdf}};
  for (const Case& c : cases) {
    // The name's own extension does not matter; Ext decides the format.
    const QString path = folder + "/out" + c.ext + ".dat";
    ASSERT_TRUE(SaveBitmap32ByExt(src, path, c.ext)) << c.ext;
    const QByteArray bytes = ReadAll(path);
    if (c.format == TPictureFormat::Wbmp) {
      EXPECT_TRUE(bytes.startsWith(QByteArray("\0\0\x06\x04", 4)));  // type 0, width 6, height 4
      continue;
    }
    EXPECT_EQ(DetectPictureFormat(bytes.left(64)), c.format) << c.ext;
    if (c.format == TPictureFormat::Pdf) continue;
    TBitmap32 back;
    ASSERT_TRUE(LoadPictureFromMemory(bytes, back, {}, QString("x") + c.ext).Ok) << c.ext;
    EXPECT_EQ(back.Width(), 6);
    // Alpha is dropped: the red comes back opaque, not transparent.
    EXPECT_EQ(AlphaComponent(back.Pixel(0, 0)), 255) << c.ext;
    EXPECT_GT(RedComponent(back.Pixel(0, 0)), 240) << c.ext;
  }
}

TEST(Pictures, SaveBitmap32ByExtRefusals) {
  const QString folder = test::NewFolder();
  TBitmap32 src(2, 2);
  src.Clear(clWhite32);
  WriteText(folder + "/keep.jpg", "old");
  EXPECT_FALSE(SaveBitmap32ByExt(src, folder + "/keep.jpg", ".JPG"));
  // Each refusal says why, for the window that tells the user.
  QString why;
  EXPECT_FALSE(SaveBitmap32ByExt(src, folder + "/keep.jpg", ".xyz", 0, &why));
  EXPECT_EQ(why, "\".xyz\" 형식으로는 저장할 수 없습니다.");
  EXPECT_FALSE(SaveBitmap32ByExt(TBitmap32(), folder + "/keep.jpg", ".jpg", 0, &why));
  EXPECT_EQ(why, "저장할 그림이 없습니다.");
  EXPECT_EQ(ReadAll(folder + "/keep.jpg"), "old");
  EXPECT_FALSE(SaveBitmap32ByExt(src, folder + "/no/such/folder/a.png", ".png", 0, &why));
  EXPECT_EQ(why, "저장할 폴더가 없습니다. (" + folder + "/no/such/folder/a.png)");
  EXPECT_FALSE(SaveBitmapByExt(QImage(), folder + "/q.png", ".png"));
  EXPECT_FALSE(QFile::exists(folder + "/q.png"));
}

TEST(Pictures, FailedWriteKeepsWhatWasThere) {
  const QString folder = test::NewFolder();
  TBitmap32 src(2, 2);
  // A folder in the way: the write fails and is reported, and the folder keeps its file.
  QDir(folder).mkdir("taken.png");
  WriteText(folder + "/taken.png/inside", "x");
  QString why;
  EXPECT_FALSE(SaveBitmap32ByExt(src, folder + "/taken.png", ".png", 0, &why));
  EXPECT_TRUE(why.startsWith("같은 이름의 폴더가 있어서")) << why.toStdString();
  EXPECT_EQ(ReadAll(folder + "/taken.png/inside"), "x");

  // A disk that fills up during the write, made by a file size limit for this process
  // (which holds for root too): the new picture cannot be completed and the old file
  // stays as it was.
  WriteText(folder + "/keep.png", "old");
  TBitmap32 big(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) big.SetPixel(x, y, Color32(uint8_t(x * 7), uint8_t(y * 5), uint8_t(x ^ y)));
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit tight = before;
  tight.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  const bool saved = SaveBitmap32ByExt(big, folder + "/keep.png", ".png", 0, &why);
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved);
  EXPECT_TRUE(why.startsWith("파일이 너무 커서 이 디스크에 쓸 수 없습니다.")) << why.toStdString();
  EXPECT_EQ(ReadAll(folder + "/keep.png"), "old");
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"keep.png"});  // no half-written file left
}

TEST(Pictures, SaveJPEGFileAndPlatformBitmaps) {
  const QString folder = test::NewFolder();
  EXPECT_FALSE(SaveJPEGFile(folder + "/e.jpg", TBitmap32()));
  EXPECT_FALSE(QFile::exists(folder + "/e.jpg"));
  TBitmap32 src(5, 5);
  src.Clear(Color32(0, 0, 255, 0));
  ASSERT_TRUE(SaveJPEGFile(folder + "/b.jpg", src));
  TBitmap32 back;
  ASSERT_TRUE(LoadPictureFile(folder + "/b.jpg", back));
  EXPECT_GT(BlueComponent(back.Pixel(2, 2)), 250);

  QImage image;
  EXPECT_FALSE(Bitmap32ToBitmap(TBitmap32(), image));
  ASSERT_TRUE(Bitmap32ToBitmap(src, image));
  EXPECT_EQ(image.format(), QImage::Format_RGB888);
  EXPECT_EQ(image.pixel(4, 4), qRgb(0, 0, 255));
  ASSERT_TRUE(SaveBitmapByExt(image, folder + "/q.bmp", ".bmp"));
  EXPECT_EQ(DetectPictureFormat(ReadAll(folder + "/q.bmp").left(64)), TPictureFormat::Bmp);
}

TEST(Pictures, LoadPictureFileTellsADamagedPhotoAndShowsWhatDecodes) {
  const QString folder = test::NewFolder();
  TBitmap32 photo(120, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 120; ++x) photo.SetPixel(x, y, Color32(uint8_t(x * 2), uint8_t(y), uint8_t(x ^ y)));
  const QString whole = folder + "/whole.jpg", cut = folder + "/cut.jpg";
  SaveJPEG(photo, whole, 90);
  QFile in(whole);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray bytes = in.readAll();
  QFile out(cut);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(bytes.left(bytes.size() * 6 / 10));
  out.close();

  bool damaged = true;
  TBitmap32 a, b;
  ASSERT_TRUE(LoadPictureFile(whole, a, &damaged));
  EXPECT_FALSE(damaged);
  ASSERT_TRUE(LoadPictureFile(cut, b, &damaged));
  EXPECT_TRUE(damaged);
  ASSERT_EQ(b.Width(), 120);
  for (int y = 0; y < 48; ++y)
    ASSERT_TRUE(std::equal(a.ScanLine(y), a.ScanLine(y) + 120, b.ScanLine(y))) << "row " << y;
  // The same bytes under another extension go through the picture readers: same answer.
  ASSERT_TRUE(QFile::copy(cut, folder + "/cut.jpeg"));
  ASSERT_TRUE(LoadPictureFile(folder + "/cut.jpeg", b, &damaged));
  EXPECT_TRUE(damaged);
}
