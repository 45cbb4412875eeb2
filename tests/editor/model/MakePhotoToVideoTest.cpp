// The video maker read back with ffprobe: codecs, size, frame times of the transition and
// held frames, and the sound's length against the schedule.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtEndian>
#include <cmath>

#include "LargeMemoryLimit.h"
#include "PictureFile.h"
#include "TroubledFiles.h"
#include "ZantTestSupport.h"
#include "uDamagedPhotos.h"
#include "uMakePhotoToVideo.h"

using namespace zant;

namespace {

QString Probe(const QStringList& args) {
  QProcess p;
  p.start("ffprobe", QStringList{"-v", "error"} + args);
  EXPECT_TRUE(p.waitForFinished(zant::test::kHangMs));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A 44.1 kHz stereo 16-bit WAV of a tone, seconds long.
QString WriteWav(const QString& path, double seconds) {
  const int frames = int(44100 * seconds);
  QByteArray data;
  for (int i = 0; i < frames; ++i) {
    const int16_t s = int16_t(8000 * std::sin(i * 2 * M_PI * 440 / 44100));
    for (int c = 0; c < 2; ++c) data.append(reinterpret_cast<const char*>(&s), 2);
  }
  auto le32 = [](uint32_t v) { QByteArray b(4, 0); qToLittleEndian(v, b.data()); return b; };
  auto le16 = [](uint16_t v) { QByteArray b(2, 0); qToLittleEndian(v, b.data()); return b; };
  QByteArray wav = "RIFF" + le32(36 + uint32_t(data.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(2) +
                   le32(44100) + le32(44100 * 4) + le16(4) + le16(16) + "data" + le32(uint32_t(data.size())) + data;
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(wav);
  return path;
}

QString WritePhoto(const QString& path, int w, int h, TColor32 c) {
  TBitmap32 b(w, h);
  b.Clear(c);
  EXPECT_TRUE(SavePicture(b, path));
  return path;
}

}  // namespace

TEST(MakePhotoToVideo, SetupNamesTheFileAndTheDurationCountsHeldSeconds) {
  struct Case { QString typed, stored; };
  const Case cases[] = {{"  /v/clip  ", "/v/clip.flv"}, {"/v/clip.avi", "/v/clip.flv"}, {"/v/a.b.flv", "/v/a.b.flv"}};
  for (const Case& c : cases) {
    TMakePhotoToVideo maker;
    maker.Setup(c.typed, true, 320, 240, 700, 3, false, 0, nullptr);
    EXPECT_EQ(maker.FileName(), c.stored);
  }
  TMakePhotoToVideo maker;
  maker.Setup("/v/x", true, 320, 240, 700, 3, false, 0, nullptr);
  EXPECT_EQ(maker.GetTotalDuration({"a", "b"}), 2 * 4 * 10'000'000LL);
}

TEST(MakePhotoToVideo, FramesAndSoundFollowTheSchedule) {
  const QString dir = test::NewFolder("video");
  const QStringList photos = {WritePhoto(dir + "/a.jpg", 640, 360, Color32(200, 40, 40)),
                              WritePhoto(dir + "/b.jpg", 300, 400, Color32(40, 40, 200))};
  // A missing file and one of another kind are passed over; the tone plays, then silence.
  const QStringList music = {dir + "/missing.mp3", WriteWav(dir + "/tone.ogg", 0.5), WriteWav(dir + "/tone.wav", 1.5)};
  TBitmap32 border(64, 48);
  border.Clear(Color32(255, 255, 255, 0));
  border.FrameRect(0, 0, 64, 48, clWhite32);
  TMakePhotoToVideo maker;
  QStringList infos;
  maker.Setup(dir + "/show", true, 320, 240, 700, 1, false, 5, &border, [&](const QString& t) { infos << t; });
  ASSERT_TRUE(maker.Execute(photos, music)) << maker.Message().toStdString();
  EXPECT_EQ(maker.Skipped(), QStringList{dir + "/tone.ogg"});
  EXPECT_TRUE(infos.contains("사진을 동영상으로 변환하는 중입니다. (2/2) 완료시 까지 기다려주십시오."));
  const QString file = dir + "/show.flv";
  ASSERT_TRUE(QFileInfo::exists(file));
  EXPECT_FALSE(QFileInfo::exists(file + ".part"));

  EXPECT_EQ(Probe({"-select_streams", "v", "-show_entries", "stream=codec_name,width,height", "-of", "csv=p=0", file}),
            "flv1,320,240");
  EXPECT_EQ(Probe({"-select_streams", "a", "-show_entries", "stream=codec_name,sample_rate,channels", "-of", "csv=p=0",
                   file}),
            "mp3,44100,2");
  // Per photo: 24 transition frames 40 ms apart, then the photo held one second. Times
  // count from the first frame: the writer moves the whole file on by the MP3 encoder's
  // start-up delay.
  const QStringList times =
      Probe({"-select_streams", "v", "-show_entries", "packet=pts_time", "-of", "csv=p=0", file}).split('\n');
  ASSERT_EQ(times.size(), 50);
  EXPECT_LT(times[0].toDouble(), 0.05);
  for (int i = 0; i < 50; ++i) {
    const int photo = i / 25, k = i % 25;
    const double expected = photo * 1.96 + k * 0.04;
    EXPECT_NEAR(times[i].toDouble() - times[0].toDouble(), expected, 0.0011) << i;
  }
  // The sound lasts as long as the pictures: 2 x (0.96 + 1) s.
  const QStringList audio =
      Probe({"-select_streams", "a", "-show_entries", "packet=duration_time", "-of", "csv=p=0", file}).split('\n');
  double seconds = 0;
  for (const QString& d : audio) seconds += d.toDouble();
  EXPECT_NEAR(seconds, 3.92, 0.05);
}

TEST(MakePhotoToVideo, UnreadablePhotosAreNamedAndNoPhotosMakeNoFile) {
  const QString dir = test::NewFolder("videobad");
  QFile bad(dir + "/bad.jpg");
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("nothing");
  bad.close();
  TMakePhotoToVideo maker;
  maker.Setup(dir + "/v.flv", true, 320, 240, 500, 1, true, 0, nullptr);
  EXPECT_FALSE(maker.Execute({bad.fileName()}, {}));
  EXPECT_TRUE(maker.Message().contains("bad.jpg"));
  EXPECT_FALSE(QFileInfo::exists(dir + "/v.flv"));
  EXPECT_FALSE(QFileInfo::exists(dir + "/v.flv.part"));

  ASSERT_TRUE(maker.Execute({bad.fileName(), WritePhoto(dir + "/ok.png", 32, 32, clWhite32)}, {}));
  EXPECT_EQ(maker.Skipped(), QStringList{bad.fileName()});
  EXPECT_TRUE(QFileInfo::exists(dir + "/v.flv"));
}

// What is left out is named with the reason of its kind (a photo short of memory is not
// called damaged, music of another kind is said to be so); a damaged photo goes in with
// what could be read and is named once the video is made.
TEST(MakePhotoToVideo, LeftOutFilesAreSaidByKindAndADamagedPhotoGoesInInPart) {
  const QString dir = test::NewFolder("videokinds");
  test::WriteCutJpeg(dir + "/cut.jpg");
  test::WriteBytes(dir + "/letter.jpg", "see you on friday");
  test::WriteBytes(dir + "/notes.mp3", "no sound in here");
  const QString large = WritePhoto(dir + "/large.png", 1000, 1000, clWhite32);
  const struct {
    QString file;
    QString reason;
  } leftOut[] = {
      {dir + "/letter.jpg", "사진 파일이 아니거나 알 수 없는 형식입니다"},
      {large, "메모리가 부족하여 사진을 열지 못했습니다"},
      {dir + "/tone.ogg", "MP3 나 WAV 소리 파일이 아닙니다"},
      {dir + "/notes.mp3", "MP3 나 WAV 소리 파일이 아닙니다"},
  };
  TMakePhotoToVideo maker;
  maker.Setup(dir + "/v", true, 320, 240, 500, 1, false, 0, nullptr);
  SetLargeBlockLimit(1024 * 1024);  // the 320 x 240 frames fit, the 1000 x 1000 photo does not
  const bool made = maker.Execute({dir + "/cut.jpg", dir + "/letter.jpg", large},
                                  {WriteWav(dir + "/tone.ogg", 0.2), dir + "/notes.mp3"});
  SetLargeBlockLimit(0);
  ASSERT_TRUE(made) << maker.Message().toStdString();
  EXPECT_TRUE(QFileInfo::exists(dir + "/v.flv"));
  EXPECT_EQ(maker.Partial(), QStringList{dir + "/cut.jpg"});
  EXPECT_EQ(maker.Skipped(), QStringList({dir + "/tone.ogg", dir + "/notes.mp3", dir + "/letter.jpg", large}));
  const std::string message = maker.Message().toStdString();
  for (const auto& l : leftOut) EXPECT_TRUE(maker.Message().contains(l.file + ": " + l.reason + "\n")) << message;
  EXPECT_TRUE(maker.Message().endsWith(PartlyReadPhotosText({dir + "/cut.jpg"}))) << message;
  EXPECT_FALSE(maker.Message().contains(QStringLiteral("손상되어 건너뛰었습니다"))) << message;
}

// The border over every frame: read whole, or nothing with the reason in Korean (a file
// that is no picture, a shortage said as one).
TEST(MakePhotoToVideo, ABorderIsReadOrItsReasonIsSaid) {
  const QString dir = test::NewFolder("videoborder");
  const QString sound = WritePhoto(dir + "/sound.png", 1000, 1000, clWhite32);
  test::WriteBytes(dir + "/letter.png", "see you on friday");
  const struct {
    QString file;
    size_t limit;
    QString why;
  } cases[] = {
      {sound, 0, ""},
      {dir + "/letter.png", 0, "사진 파일이 아니거나 알 수 없는 형식입니다."},
      {sound, 1024 * 1024, "메모리가 부족하여 사진을 열지 못했습니다."},
  };
  for (const auto& c : cases) {
    TBitmap32 overlay(3, 3);
    SetLargeBlockLimit(c.limit);
    const QString why = LoadVideoBorder(c.file, overlay);
    SetLargeBlockLimit(0);
    EXPECT_EQ(why, c.why) << c.file.toStdString();
    EXPECT_EQ(overlay.Empty(), !c.why.isEmpty()) << c.file.toStdString();
  }
}

// The disk fills up part way through a video without music: the user hears that the file
// could not be written and why, not that the sound failed, and no half-written file stays.
TEST(MakePhotoToVideo, AFullDiskIsAWriteFailureNotASoundFailure) {
  const QString dir = test::NewFolder("videofull");
  // Still photos make small pictures: most of what is written is the (silent) sound.
  const QStringList photos = {WritePhoto(dir + "/p0.png", 320, 240, Color32(200, 40, 40)),
                              WritePhoto(dir + "/p1.png", 320, 240, Color32(40, 40, 200))};
  TMakePhotoToVideo maker;
  maker.Setup(dir + "/full.flv", true, 320, 240, 1000, 10, false, 0, nullptr);
  bool made = true;
  test::WithFileSizeLimit(20000, [&] { made = maker.Execute(photos, {}); });
  EXPECT_FALSE(made);
  const std::string message = maker.Message().toStdString();
  EXPECT_FALSE(maker.Message().contains(QStringLiteral("소리"))) << message;
  EXPECT_TRUE(maker.Message().contains(QStringLiteral("동영상 파일을 쓰지 못했습니다."))) << message;
  EXPECT_TRUE(maker.Message().contains(QStringLiteral("파일이 너무 커서 이 디스크에 쓸 수 없습니다."))) << message;
  EXPECT_FALSE(QFileInfo::exists(dir + "/full.flv"));
  EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList({"p0.png", "p1.png"}));  // nothing half-written
}
