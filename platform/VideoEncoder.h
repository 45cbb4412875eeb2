// Slide-show videos: FLV files with FLV1 video and MP3 sound, encoded through FFmpeg's
// libraries. Frames arrive as 32-bit bitmaps stamped in 100-ns units and may be held for
// any time (the rate is variable); sound arrives as 16-bit stereo PCM at 44,100 Hz. The
// file appears under its name only when Finish succeeds.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "Bitmap32.h"

namespace zant {

class TVideoEncoder {
 public:
  TVideoEncoder();
  ~TVideoEncoder();  // an unfinished file is removed
  TVideoEncoder(const TVideoEncoder&) = delete;
  TVideoEncoder& operator=(const TVideoEncoder&) = delete;

  // True when this machine's FFmpeg has the MP3 encoder the sound needs.
  static bool Mp3EncoderAvailable();

  // Opens fileName for width x height video (even sizes, 16..4096) at bitrateKbps and
  // nominal fps. False, with a sentence in Error(), when an encoder is missing or the file
  // cannot be created.
  bool Open(const QString& fileName, int width, int height, int bitrateKbps, int fps = 25);
  // The frame shown from time100ns on (times must increase); the bitmap must have the
  // video's size.
  bool EncodeVideoFrame(int64_t time100ns, const TBitmap32& frame);
  // PCM (16-bit, interleaved stereo, 44,100 Hz) following the sound sent before; bytes
  // is a whole number of sample frames.
  bool EncodeAudio(const char* pcm, qint64 bytes);
  // Flushes both encoders, ends the file and puts it in place. The result is the
  // encoders' and the writer's own.
  bool Finish();
  const QString& Error() const { return FError; }
  // The last failure was the sound encoder's own (not the file's): Error() then begins
  // with a line saying so, and the cause follows on the next.
  bool SoundFailed() const { return FSoundFailed; }
  int64_t AudioSamplesWritten() const;

 private:
  // Error() for a step that failed with code: the file's failure as such, else the step
  // with its cause.
  QString StepFailure(const QString& step, int code) const;

  struct TPrivate;
  std::unique_ptr<TPrivate> d;
  QString FError;
  bool FSoundFailed = false;
};

}  // namespace zant
