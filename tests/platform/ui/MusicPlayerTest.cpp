// The music player with a stand-in for the sound card that takes the sound as fast as it
// comes: a track plays to its end and says so once; a closed track says nothing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>
#include <QtEndian>

#include "MusicPlayer.h"
#include "ZantTestSupport.h"

using namespace zant;

namespace {

class TDrainingOutput : public TPcmOutput {
 public:
  explicit TDrainingOutput(QByteArray* sink, bool works) : FSink(sink), FWorks(works) {}
  bool Start(QIODevice* source) override {
    if (!FWorks) return false;
    // Pulls in the event loop, as a sound card does, a little at a time.
    FTimer.setInterval(0);
    QObject::connect(&FTimer, &QTimer::timeout, [this, source] {
      char buffer[4096];
      const qint64 n = source->read(buffer, sizeof buffer);
      if (n > 0) FSink->append(buffer, qsizetype(n));
      if (source->atEnd()) {
        FTimer.stop();
        emit Drained();
      }
    });
    FTimer.start();
    return true;
  }
  void Stop() override { FTimer.stop(); }

 private:
  QByteArray* FSink;
  bool FWorks;
  QTimer FTimer;
};

QString WriteWav(const QByteArray& samples) {
  QByteArray b = "RIFF";
  const auto u32 = [&](uint32_t v) { char c[4]; qToLittleEndian(v, c); b.append(c, 4); };
  const auto u16 = [&](uint16_t v) { char c[2]; qToLittleEndian(v, c); b.append(c, 2); };
  // The 44-byte PCM header: 2 channels, 44100 Hz, 4-byte frames, 16 bits. The RIFF size counts all
  // but the first 8 bytes, so for 20000 frames it is 36 + 80000 = 80036.
  u32(36 + uint32_t(samples.size())); b += "WAVEfmt "; u32(16); u16(1); u16(2); u32(44100); u32(44100 * 4); u16(4); u16(16);
  b += "data"; u32(uint32_t(samples.size())); b += samples;
  const QString path = test::NewFolder() + "/track.wav";
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(b);
  return path;
}

// Each frame is 4 bytes: i on the left and -i on the right, as little-endian 16-bit values, so a
// reordered or dropped byte changes the played bytes.
QByteArray Samples(int frames) {
  QByteArray s;
  for (int i = 0; i < frames; ++i) {
    char c[4];
    qToLittleEndian(int16_t(i), c);
    qToLittleEndian(int16_t(-i), c + 2);
    s.append(c, 4);
  }
  return s;
}

struct ScopedOutput {
  QByteArray played;
  bool works = true;
  // The factory reads works when each output is made, so clearing it before a later Play makes
  // that Play's output refuse.
  ScopedOutput() { SetPcmOutputFactory([this] { return std::make_unique<TDrainingOutput>(&played, works); }); }
  ~ScopedOutput() { SetPcmOutputFactory(nullptr); }
};

}  // namespace

TEST(MusicPlayer, PlaysTheTrackToItsEndAndSaysSoOnce) {
  ScopedOutput output;
  TMusicPlayer player;
  QSignalSpy finished(&player, &TMusicPlayer::Finished);
  const QByteArray samples = Samples(20000);
  ASSERT_TRUE(player.Play(WriteWav(samples)));
  EXPECT_TRUE(player.IsPlaying());
  ASSERT_TRUE(finished.wait(test::kHangMs));
  // One more turn of the event loop lets a second Finished arrive before the count is checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(finished.count(), 1);
  // The draining output received the data chunk byte for byte.
  EXPECT_EQ(output.played, samples);
  EXPECT_FALSE(player.IsPlaying());
}

TEST(MusicPlayer, ClosedOrUnplayableTracksSayNothing) {
  ScopedOutput output;
  TMusicPlayer player;
  QSignalSpy finished(&player, &TMusicPlayer::Finished);
  // At 800000 bytes the track is far from drained when Close comes, so a Finished after it would
  // be a wrong one.
  const QString track = WriteWav(Samples(200000));
  ASSERT_TRUE(player.Play(track));
  player.Close();
  QString error;
  const QString garbage = test::NewFolder() + "/x.mp3";
  QFile f(garbage);
  f.open(QIODevice::WriteOnly);
  f.write("garbage", 7);
  f.close();
  EXPECT_FALSE(player.Play(garbage, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(test::HasNoLibraryWords(error)) << error.toStdString();
  output.works = false;  // no sound card
  EXPECT_FALSE(player.Play(track, &error));
  EXPECT_EQ(error, QStringLiteral("이 컴퓨터의 소리 장치로 음악을 재생할 수 없습니다."));
  EXPECT_FALSE(player.IsPlaying());
  // Twenty turns of the event loop give any late Finished from the closed track time to arrive.
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(finished.count(), 0);
}
