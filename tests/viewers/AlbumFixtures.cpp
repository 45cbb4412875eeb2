/*
 * Gives the album viewer tests their fixtures: hooks that drive a TAlbumForm by hand (one slide
 * step, the slide timer, the play-info text, a menu picture's click), albums built by MakeAlbum
 * from solid-colour photos, and small inputs written to disk (a half see-through PNG, a stereo
 * WAV). TFakeSound installs a PCM output factory that counts starts and returns a TDrainingOutput,
 * which reads its source empty on a zero-interval timer and emits Drained at the end; its
 * destructor sets the factory back to null.
 */
#include "AlbumFixtures.h"

#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>

#include "NamedControl.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "uAlbumForm.h"
#include "uMakeAlbum.h"

namespace zant::test {

void TimedStep(viewers::TAlbumForm& form) { form.RunSlideStep(); }

bool SlideTimerActive(const viewers::TAlbumForm& form) { return Named<QTimer>(&form, "SlideTimer")->isActive(); }

QString PlayInfo(const viewers::TAlbumForm& form) { return Named<QLabel>(&form, "lblPlayInfo")->text(); }

void ClickMenuImage(const QObject* window, const QString& name) {
  // Emits the image's Clicked signal directly, without any mouse event.
  auto* image = Named<viewers::TMenuImage>(window, name);
  emit image->Clicked(image);
}

namespace {

class TDrainingOutput : public TPcmOutput {
 public:
  bool Start(QIODevice* source) override {
    FTimer.setInterval(0);
    QObject::connect(&FTimer, &QTimer::timeout, [this, source] {
      char buffer[8192];
      // Each tick reads until a read yields nothing; only at the source's end does the timer stop
      // and Drained fire, otherwise the next tick reads again.
      while (source->read(buffer, sizeof buffer) > 0) {
      }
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
  QTimer FTimer;
};

}  // namespace

// Photo 0 is (20, 220, 60) and each next photo steps by (45, -35, 20); up to photo 5 every channel
// stays in range, past that the uint8_t casts wrap.
TColor32 PhotoColor(int i) { return Color32(uint8_t(20 + 45 * i), uint8_t(220 - 35 * i), uint8_t(60 + 20 * i)); }

QString WriteBytes(const QString& folder, const QString& name, const QByteArray& bytes) {
  const QString path = folder + "/" + name;
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return path;
}

TAlbumFixture MakeAlbumPackage(int photos, const QStringList& music, int seconds, int w, int h,
                               const QByteArray& viewer) {
  TAlbumFixture fixture;
  const QString src = NewFolder("photos");
  for (int i = 0; i < photos; ++i) {
    TBitmap32 b(w, h);
    b.Clear(PhotoColor(i));
    const QString path = src + QStringLiteral("/photo%1.png").arg(i);
    EXPECT_TRUE(SavePicture(b, path));
    fixture.Sources << path;
  }
  TAlbumJob job;
  job.SaveName = NewFolder("out") + "/album.exe";
  job.Photos = fixture.Sources;
  job.Music = music;
  job.Seconds = seconds;
  const TAlbumResult made = MakeAlbum(job, viewer);
  // A failed album is tolerated only when no photos were given.
  EXPECT_TRUE(made.Ok || photos == 0) << made.Message.toStdString();
  fixture.Folder = made.AlbumFolder;
  fixture.ProgramPath = made.ProgramPath;
  return fixture;
}

TAlbumFixture MakeAlbumOf(const QStringList& photos, int seconds) {
  TAlbumFixture fixture;
  fixture.Sources = photos;
  TAlbumJob job;
  job.SaveName = NewFolder("out") + "/album.exe";
  job.Photos = photos;
  job.Seconds = seconds;
  const TAlbumResult made = MakeAlbum(job, "viewer");
  EXPECT_TRUE(made.Ok) << made.Message.toStdString();
  fixture.Folder = made.AlbumFolder;
  fixture.ProgramPath = made.ProgramPath;
  return fixture;
}

QString WriteSeeThroughPng(const QString& folder, int w, int h) {
  TBitmap32 b(w, h);
  // Clear(0) leaves the left half fully transparent; the right half is red at alpha 128, saved
  // with KeepAlpha set.
  b.Clear(0);
  b.FillRect(w / 2, 0, w, h, Color32(255, 0, 0, 128));
  TSaveOptions keep;
  keep.KeepAlpha = true;
  const QString path = folder + "/seethrough.png";
  EXPECT_TRUE(SavePicture(b, path, keep));
  return path;
}

::testing::AssertionResult SeeThroughOnWhite(const TBitmap32& shown, int y) {
  if (shown.Empty()) return ::testing::AssertionFailure() << "nothing shown";
  int pink = 0;
  for (int x = 0; x < shown.Width(); ++x) {
    const TColor32 c = shown.Pixel(x, y);
    // Over white, clear pixels show white and half-strength red near (255, 127, 127): every pixel
    // must be near white or that pink, and at least one must be pink, green under 140.
    if (RedComponent(c) < 250 || GreenComponent(c) < 110 || BlueComponent(c) < 110)
      return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << QString::number(c, 16).toStdString();
    if (GreenComponent(c) < 140) ++pink;
  }
  if (pink == 0) return ::testing::AssertionFailure() << "the half-strength red is not shown";
  return ::testing::AssertionSuccess();
}

QString WriteWav(const QString& folder, const QString& name, int frames) {
  QByteArray b = "RIFF";
  const auto u32 = [&](uint32_t v) { char c[4]; qToLittleEndian(v, c); b.append(c, 4); };
  const auto u16 = [&](uint16_t v) { char c[2]; qToLittleEndian(v, c); b.append(c, 2); };
  const uint32_t data = uint32_t(frames) * 4;
  // A 44-byte header: RIFF size 36 plus the data, then a 16-byte fmt chunk for PCM, 2 channels,
  // 44100 Hz, 176400 bytes a second and 4-byte frames of 16-bit samples.
  u32(36 + data); b += "WAVEfmt "; u32(16); u16(1); u16(2); u32(44100); u32(44100 * 4); u16(4); u16(16);
  b += "data"; u32(data);
  // Every byte is 0x10, so each sample is the constant 0x1010; 44100 frames make one second.
  b += QByteArray(qsizetype(data), '\x10');
  return WriteBytes(folder, name, b);
}

TFakeSound::TFakeSound() {
  SetPcmOutputFactory([this] {
    // Started counts every output the code under test asks for.
    ++Started;
    return std::make_unique<TDrainingOutput>();
  });
}

TFakeSound::~TFakeSound() { SetPcmOutputFactory(nullptr); }

}  // namespace zant::test
