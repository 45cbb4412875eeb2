// Music decoding: WAV files written here byte by byte come out as the expected PCM, other
// layouts are converted to 16-bit stereo at 44.1 kHz, and files that are not sound are
// refused without a crash.
#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>

#include "AudioDecoder.h"
#include "ZantTestSupport.h"

using namespace zant;

namespace {

// A canonical PCM WAV file: "RIFF" header, "fmt " chunk, "data" chunk.
QByteArray Wav(int rate, int channels, int bits, const QByteArray& samples, int declaredData = -1) {
  QByteArray b;
  const auto u32 = [&](uint32_t v) { char c[4]; qToLittleEndian(v, c); b.append(c, 4); };
  const auto u16 = [&](uint16_t v) { char c[2]; qToLittleEndian(v, c); b.append(c, 2); };
  const uint32_t data = declaredData < 0 ? uint32_t(samples.size()) : uint32_t(declaredData);
  b += "RIFF"; u32(36 + data); b += "WAVE";
  b += "fmt "; u32(16); u16(1); u16(uint16_t(channels)); u32(uint32_t(rate));
  u32(uint32_t(rate) * uint32_t(channels) * uint32_t(bits) / 8);  // wraps for absurd headers, as a file may
  u16(uint16_t(channels * bits / 8)); u16(uint16_t(bits));
  b += "data"; u32(data);
  b += samples;
  return b;
}

QString WriteFile(const QString& name, const QByteArray& bytes) {
  const QString path = test::NewFolder() + "/" + name;
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return path;
}

// Stereo 16-bit samples that differ from frame to frame.
QByteArray StereoRamp(int frames) {
  QByteArray s;
  for (int i = 0; i < frames; ++i) {
    char c[4];
    qToLittleEndian(int16_t(i * 7 - 3000), c);
    qToLittleEndian(int16_t(-i * 5 + 100), c + 2);
    s.append(c, 4);
  }
  return s;
}

}  // namespace

TEST(AudioDecoder, StereoWavAtTheOutputRateComesOutUnchanged) {
  const QByteArray samples = StereoRamp(4410);
  const QString path = WriteFile("song.WAV", Wav(44100, 2, 16, samples));
  QByteArray pcm;
  QString error;
  ASSERT_TRUE(DecodeAudioFile(path, pcm, &error)) << error.toStdString();
  EXPECT_EQ(pcm, samples);

  // Read piece by piece, in sizes that are no whole number of frames.
  TAudioDecoder decoder;
  ASSERT_TRUE(decoder.Open(path));
  QByteArray pieces;
  char buffer[1001];
  while (qint64 n = decoder.Read(buffer, sizeof buffer)) {
    EXPECT_EQ(n % 4, 0);
    pieces.append(buffer, qsizetype(n));
  }
  EXPECT_TRUE(decoder.AtEnd());
  EXPECT_FALSE(decoder.Failed());
  EXPECT_EQ(pieces, samples);
}

TEST(AudioDecoder, OtherLayoutsAreConvertedToStereoAtTheOutputRate) {
  // 8-bit mono at 22,050 Hz: half a second of a square wave.
  QByteArray mono;
  for (int i = 0; i < 11025; ++i) mono.append(char((i / 50) % 2 ? 200 : 56));
  QByteArray pcm;
  ASSERT_TRUE(DecodeAudioFile(WriteFile("mono.wav", Wav(22050, 1, 8, mono)), pcm));
  const qsizetype frames = pcm.size() / 4;
  EXPECT_NEAR(double(frames), 22050.0, 64.0);
  // Both channels carry the same (mono) signal, and it is loud.
  int loud = 0;
  for (qsizetype i = 0; i < frames; ++i) {
    const int16_t l = qFromLittleEndian<int16_t>(pcm.constData() + i * 4);
    const int16_t r = qFromLittleEndian<int16_t>(pcm.constData() + i * 4 + 2);
    ASSERT_EQ(l, r);
    loud += std::abs(l) > 10000;
  }
  EXPECT_GT(loud, frames / 2);
}

TEST(AudioDecoder, Mp3DecodesToItsTone) {
  // Half a second of a 440 Hz tone at about half volume, both channels, encoded at
  // 64 kbit/s (made for this test with an MP3 encoder).
  QByteArray pcm;
  QString error;
  ASSERT_TRUE(DecodeAudioFile(test::DataPath("audio/tone440.mp3"), pcm, &error)) << error.toStdString();
  const qsizetype frames = pcm.size() / 4;
  EXPECT_GE(frames, 22050);           // the whole tone, plus the encoder's padding
  EXPECT_LE(frames, 22050 + 4 * 1152);
  // Count the rising zero crossings of the left channel in the middle of the tone.
  int crossings = 0, peak = 0;
  for (qsizetype i = 4000; i < 4000 + 11025; ++i) {
    const int16_t a = qFromLittleEndian<int16_t>(pcm.constData() + (i - 1) * 4);
    const int16_t b = qFromLittleEndian<int16_t>(pcm.constData() + i * 4);
    crossings += a < 0 && b >= 0;
    peak = std::max(peak, std::abs(int(b)));
  }
  EXPECT_NEAR(crossings, 110, 2);  // 440 Hz over a quarter second
  EXPECT_GT(peak, 12000);
}

TEST(AudioDecoder, RefusesWhatIsNotSoundAndSurvivesDamage) {
  QByteArray pcm;
  QString error;
  EXPECT_FALSE(DecodeAudioFile(test::RunFolder() + "/missing.mp3", pcm, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(DecodeAudioFile(WriteFile("text.mp3", QByteArray("not a song at all\n").repeated(50)), pcm));
  EXPECT_FALSE(DecodeAudioFile(WriteFile("empty.wav", QByteArray()), pcm));
  // A picture under a sound's name: refused by content, not by name.
  EXPECT_FALSE(DecodeAudioFile(WriteFile("photo.wav", QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(400, 'x')), pcm));
  // A header that promises far more data than the file holds gives what is there.
  const QByteArray samples = StereoRamp(1000);
  ASSERT_TRUE(DecodeAudioFile(WriteFile("cut.wav", Wav(44100, 2, 16, samples, 0x7FFFFFF0)), pcm));
  EXPECT_EQ(pcm, samples);
  // Headers with nonsense channel and rate values; a rate of half a billion would keep
  // the resampler busy for minutes.
  EXPECT_FALSE(DecodeAudioFile(WriteFile("odd.wav", Wav(0, 0, 16, samples)), pcm));
  EXPECT_FALSE(DecodeAudioFile(WriteFile("fast.wav", Wav(0x2000AC44, 2, 16, samples)), pcm));
  EXPECT_FALSE(DecodeAudioFile(WriteFile("wide.wav", Wav(44100, 200, 16, samples)), pcm));
  // Output larger than allowed is refused, not cut.
  EXPECT_FALSE(DecodeAudioFile(WriteFile("long.wav", Wav(44100, 2, 16, StereoRamp(4410))), pcm, &error, 1000));
  EXPECT_TRUE(pcm.isEmpty());
}
