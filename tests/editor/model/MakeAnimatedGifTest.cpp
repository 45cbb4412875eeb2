// The animated GIF maker read back with giflib (frames, delays, where the loop extension
// sits) and ImageMagick (frame sizes), plus the frame composition on a small fixture.
#include <gtest/gtest.h>
#include <gif_lib.h>

#include <QFile>
#include <QProcess>

#include "LargeMemoryLimit.h"
#include "PictureFile.h"
#include "TroubledFiles.h"
#include "ZantTestSupport.h"
#include "uImageEffectEngine.h"
#include "uMakeAnimatedGif.h"

using namespace zant;

namespace {

struct TGifFrameInfo {
  int Delay = -1;
  bool Loop = false;  // a NETSCAPE2.0 extension comes before this image
  int Width = 0, Height = 0;
};

std::vector<TGifFrameInfo> ReadGifFrames(const QString& path, QByteArray* version = nullptr) {
  std::vector<TGifFrameInfo> frames;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &error);
  if (!gif) return frames;
  if (DGifSlurp(gif) == GIF_OK) {
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& image = gif->SavedImages[i];
      TGifFrameInfo info;
      info.Width = image.ImageDesc.Width;
      info.Height = image.ImageDesc.Height;
      for (int e = 0; e < image.ExtensionBlockCount; ++e) {
        const ExtensionBlock& block = image.ExtensionBlocks[e];
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
            std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0)
          info.Loop = true;
      }
      GraphicsControlBlock gcb;
      if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) info.Delay = gcb.DelayTime;
      frames.push_back(info);
    }
  }
  DGifCloseFile(gif, &error);
  if (version) {
    QFile f(path);
    *version = f.open(QIODevice::ReadOnly) ? f.read(6) : QByteArray();
  }
  return frames;
}

QString WritePhoto(const QString& folder, const QString& name, int w, int h, TColor32 colour) {
  TBitmap32 b(w, h);
  b.Clear(colour);
  const QString path = folder + "/" + name;
  EXPECT_TRUE(SavePicture(b, path));
  return path;
}

}  // namespace

// A JPEG cut off in the middle of its pixels: the loader marks it as damaged.
QString CutJpeg(const QString& folder) {
  const QString path = folder + "/cut.jpg";
  test::WriteCutJpeg(path);
  return path;
}

TEST(MakeAnimatedGif, DelaysFromTheInterval) {
  struct Case { QString text; int still, inBetween; };
  const Case cases[] = {
      {"1000", 100, 0}, {"500", 50, 0}, {"100", 10, 1}, {"15", 1, 10}, {"abc", 100, 0},
      // under 10 ms the interval truncates to 0 hundredths: no division by zero
      {"5", 0, 10}, {"0", 0, 10},
  };
  for (const Case& c : cases) {
    const TGifDelays d = GifDelays(GifIntervalMs(c.text));
    EXPECT_EQ(d.Still, c.still) << c.text.toStdString();
    EXPECT_EQ(d.InBetween, c.inBetween) << c.text.toStdString();
    EXPECT_EQ(d.Held, 100);
  }
}

TEST(MakeAnimatedGif, ComposesPaperFullAndImageFull) {
  // 400 x 200: left quarter red, middle half green, right quarter blue.
  TBitmap32 photo(400, 200);
  photo.Clear(Color32(255, 0, 0));
  photo.FillRect(100, 0, 300, 200, Color32(0, 255, 0));
  photo.FillRect(300, 0, 400, 200, Color32(0, 0, 255));
  TBitmap32 frame;
  ComposeGifFrame(photo, 300, 300, clWhite, false, frame);
  ASSERT_EQ(frame.Width(), 300);
  // Paper full shows only the middle 200 x 200: green edge to edge.
  for (auto [x, y] : {std::pair{0, 0}, std::pair{299, 299}, std::pair{150, 150}})
    EXPECT_EQ(frame.Pixel(x, y) & 0xFFFFFF, 0x00FF00u) << x << "," << y;
  ComposeGifFrame(photo, 300, 300, clWhite, true, frame);
  // Image full: 300 x 150 at y = 75, background above and below.
  EXPECT_EQ(frame.Pixel(150, 74) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(frame.Pixel(150, 75) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(frame.Pixel(0, 100) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(frame.Pixel(299, 224) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(frame.Pixel(150, 225) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(frame.Pixel(10, 10) >> 24, 255u);
}

TEST(MakeAnimatedGif, FramesDelaysAndLoopReadBack) {
  const QString dir = test::NewFolder("gif");
  const QStringList photos = {WritePhoto(dir, "a.png", 64, 48, Color32(200, 30, 30)),
                              WritePhoto(dir, "b.png", 48, 64, Color32(30, 200, 30))};
  struct Case { int effectIndex; QString interval; size_t frames; int inBetween; int last; };
  const Case cases[] = {
      {1, "1000", 2, -1, 100},   // no transition: one frame per photo, held for the interval
      {4, "500", 22, 0, 100},    // a transition: ten in-between frames, then the photo for 1 s
      {4, "100", 22, 1, 100},
      {0, "1000", 22, 0, 100},   // random never draws "no transition"
  };
  for (const Case& c : cases) {
    TGifJob job;
    job.FileName = dir + "/out.gif";
    job.Width = 40;
    job.Height = 30;
    job.Transition = TransitionChoiceOf(c.effectIndex);
    job.Interval = c.interval;
    const TGifResult r = MakeAnimatedGif(photos, job);
    ASSERT_TRUE(r.Ok) << r.Message.toStdString();
    QByteArray version;
    const auto frames = ReadGifFrames(job.FileName, &version);
    EXPECT_EQ(version, "GIF89a");
    ASSERT_EQ(frames.size(), c.frames) << c.effectIndex;
    for (size_t i = 0; i < frames.size(); ++i) {
      EXPECT_EQ(frames[i].Loop, i == 0) << i;
      EXPECT_EQ(frames[i].Width, 40);
      EXPECT_EQ(frames[i].Height, 30);
      const bool held = c.frames == 2 || i % 11 == 10;
      EXPECT_EQ(frames[i].Delay, held ? c.last : c.inBetween) << "case " << c.effectIndex << " frame " << i;
    }
  }
  // ImageMagick agrees on count and size.
  QProcess identify;
  identify.start("identify", {"-format", "%wx%h %T\n", dir + "/out.gif"});
  ASSERT_TRUE(identify.waitForFinished(zant::test::kHangMs));
  const QStringList lines = QString::fromUtf8(identify.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 22);
  EXPECT_EQ(lines[0], "40x30 0");
  EXPECT_EQ(lines[10], "40x30 100");
}

// An unreadable photo adds no frame and is named; a damaged one adds the frame of what
// could be read and is named as such after the success text.
TEST(MakeAnimatedGif, SkipsUnreadablePhotosTakesDamagedOnesInPartAndKeepsOldFileOnFailure) {
  const QString dir = test::NewFolder("gifbad");
  QFile bad(dir + "/bad.jpg");
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a picture");
  bad.close();
  const QString good = WritePhoto(dir, "good.png", 20, 20, Color32(1, 2, 3));
  const QString cut = CutJpeg(dir);
  TGifJob job;
  job.FileName = dir + "/out.gif";
  job.Width = job.Height = 16;
  job.Transition = TTransitionChoice::None;
  TGifResult r = MakeAnimatedGif({bad.fileName(), dir + "/missing.jpg", cut, good}, job);
  ASSERT_TRUE(r.Ok);
  EXPECT_EQ(r.Frames, 2);
  EXPECT_EQ(ReadGifFrames(job.FileName).size(), 2u);
  EXPECT_EQ(r.Skipped, QStringList({bad.fileName(), dir + "/missing.jpg"}));
  EXPECT_EQ(r.Partial, QStringList{cut});
  EXPECT_EQ(r.Message, QStringLiteral("GIF 생성 \"완료\"\n\n다음 사진은 읽지 못해 건너뛰었습니다.\n") +
                           bad.fileName() + ": 사진 파일이 아니거나 알 수 없는 형식입니다\n" + dir +
                           "/missing.jpg: 파일이 없습니다" +
                           "\n\n다음 사진은 손상되어 읽을 수 있는 부분만 넣었습니다.\n\n" + cut);

  // Nothing readable: no new file, the old one untouched.
  QFile old(job.FileName);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  const QByteArray before = old.readAll();
  old.close();
  r = MakeAnimatedGif({bad.fileName()}, job);
  EXPECT_FALSE(r.Ok);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), before);
}

// A photo the memory has no room for is left out like the others, with its own reason: it
// is not called damaged or unreadable.
TEST(MakeAnimatedGif, APhotoShortOfMemoryIsLeftOutAsAShortage) {
  const QString dir = test::NewFolder("gifshort");
  const QString good = WritePhoto(dir, "good.png", 20, 20, Color32(1, 2, 3));
  const QString large = WritePhoto(dir, "large.png", 1000, 1000, Color32(4, 5, 6));
  TGifJob job;
  job.FileName = dir + "/out.gif";
  job.Width = job.Height = 16;
  job.Transition = TTransitionChoice::None;
  SetLargeBlockLimit(1024 * 1024);  // the 20 x 20 photo fits, the 1000 x 1000 one does not
  const TGifResult r = MakeAnimatedGif({large, good}, job);
  SetLargeBlockLimit(0);
  ASSERT_TRUE(r.Ok) << r.Message.toStdString();
  EXPECT_EQ(r.Frames, 1);
  EXPECT_EQ(r.Skipped, QStringList{large});
  EXPECT_TRUE(r.Message.endsWith(large + ": 메모리가 부족하여 사진을 열지 못했습니다")) << r.Message.toStdString();
}

TEST(MakeAnimatedGif, EngineStartsFromTheBackgroundAndIgnoresBadCalls) {
  TImageEffectEngine engine;
  engine.InitEffect(4, 3, Color32(0, 0, 255));
  TBitmap32 red(4, 3), frame;
  red.Clear(Color32(255, 0, 0, 0));  // a JPEG-like picture that arrived with alpha 0
  EXPECT_FALSE(engine.AddEffectImage(nullptr, 3));
  ASSERT_TRUE(engine.AddEffectImage(&red, 3));
  engine.GetEffectFrame(frame, 0);
  EXPECT_EQ(frame.Pixel(1, 1), Color32(0, 0, 255));  // the first photo enters from the background
  engine.GetEffectFrame(frame, 1000);
  EXPECT_EQ(frame.Pixel(1, 1), Color32(255, 0, 0));  // opaque
  const TBitmap32 before(frame);
  engine.GetEffectFrame(frame, 1001);
  engine.GetEffectFrame(frame, -1);
  EXPECT_EQ(frame.Pixel(0, 0), before.Pixel(0, 0));
  // The next photo leaves from the last one.
  TBitmap32 green(4, 3);
  green.Clear(Color32(0, 255, 0));
  ASSERT_TRUE(engine.AddEffectImage(&green, 3));
  engine.GetEffectFrame(frame, 0);
  EXPECT_EQ(frame.Pixel(1, 1), Color32(255, 0, 0));
}
