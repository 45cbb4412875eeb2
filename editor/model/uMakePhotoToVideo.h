// The video maker behind the output dialog's video page: each photo, cropped to the
// video's proportions, enters with a transition over the one before (the first over
// black) for the chosen seconds and is then held for one second, with an optional border
// over every frame and the music list as sound. Frames and sound are encoded as they are
// made; only one photo and one piece of music are in memory at a time. No widgets.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "Bitmap32.h"
#include "uWorkerRun.h"

namespace zant {

class TAudioDecoder;
class TVideoEncoder;

// Reads the border drawn over every frame of a video from fileName (a ".png" or ".qimg" of
// the shared borders) into overlay. Returns why it read nothing, in Korean (a memory
// shortage said as one), or an empty text when overlay holds the border.
[[nodiscard]] QString LoadVideoBorder(const QString& fileName, TBitmap32& overlay);

class TMakePhotoToVideo {
 public:
  // Times are in 100-ns units.
  static constexpr int64_t kUnitsPerSecond = 10'000'000;
  static constexpr int64_t kFrameUnits = 400'000;  // a transition frame lasts 40 ms
  static constexpr int kFrameStepMs = 42;          // transition progress between frames: 1000 / 24
  static constexpr int kFps = 25;

  TMakePhotoToVideo();
  ~TMakePhotoToVideo();

  // fileName trimmed; without an extension it gets one; the extension becomes ".flv"
  // (flv) or ".wmv". overlay (not owned, may be null or empty) is drawn over every frame.
  void Setup(const QString& fileName, bool flv, int32_t width, int32_t height, int bitrate, int seconds,
             bool randomEffect, uint8_t effect, const TBitmap32* overlay,
             std::function<void(const QString&)> info = {}, std::function<void(int pos, int max)> progress = {});
  // photos x (Seconds + 1) seconds.
  int64_t GetTotalDuration(const QStringList& photos) const;
  // Makes the video; true when the encoder finished the file. The lists are copies: the
  // caller's may change meanwhile. stop is checked between frames; a stopped run leaves
  // no file (Stopped() then says so). A photo that gives no picture, or music that cannot
  // be played, is left out and named in Message() with the reason of its kind; a damaged
  // photo goes in with what could be read of it and is named there too (Partial()).
  [[nodiscard]] bool Execute(QStringList photos, QStringList music, const TStopFlag* stop = nullptr);
  // Takes one decoded piece of music into the slice being filled; false once it is full.
  bool AudioCopyCallback(const char* data, qint64 count);

  const QString& FileName() const { return FFileName; }
  // Why Execute failed, or what it left out (photos, music) when it succeeded.
  const QString& Message() const { return FMessage; }
  const QStringList& Skipped() const { return FSkipped; }  // photos and music left out
  const QStringList& Partial() const { return FPartial; }  // damaged photos read in part
  bool Stopped() const { return FStopped; }

 private:
  // Encodes the sound of the time up to ts (whole sample frames, music or silence).
  bool AudioSlice(int64_t ts);
  // Fills FSlice from the music list, opening the next file when one ends.
  void FillSlice(qint64 bytes);
  void Say(const QString& text) const;

  int32_t FWidth = 320;
  int32_t FHeight = 240;
  bool FFlv = true;
  int FBitrate = 700;
  int FSeconds = 3;
  bool FRandomEffect = false;
  uint8_t FEffect = 0;
  const TBitmap32* FOverlay = nullptr;
  QString FFileName;
  std::function<void(const QString&)> FInfo;
  std::function<void(int, int)> FProgress;

  QStringList FMusic;
  int FNextMusic = 0;
  std::unique_ptr<TAudioDecoder> FDecoder;
  TVideoEncoder* FEncoder = nullptr;
  QByteArray FSlice;
  qint64 FSliceWanted = 0;
  int64_t FSamplesSent = 0;
  bool FHeardMusic = false;  // a music file was opened: the sound is not silence alone
  QString FMessage;
  QStringList FSkipped;
  QStringList FUnreadPhotos;  // "file: reason" of each photo left out
  QStringList FUnheardMusic;  // "file: reason" of each piece of music left out
  QStringList FPartial;
  bool FStopped = false;
};

}  // namespace zant
