// Background music for the album viewers and the video maker: MP3 and WAV files decoded
// to plain PCM (16-bit signed, interleaved stereo, 44,100 Hz) a piece at a time, so a
// player can feed the sound card while the file is being read.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace zant {

class TAudioDecoder {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;
  static constexpr int kBytesPerFrame = 4;  // two 16-bit samples

  TAudioDecoder();
  ~TAudioDecoder();
  TAudioDecoder(const TAudioDecoder&) = delete;
  TAudioDecoder& operator=(const TAudioDecoder&) = delete;

  // Opens an MP3 or WAV file (recognised by content; only local files). False, with a
  // sentence in *error, when the file is missing, of another kind or has no sound.
  [[nodiscard]] bool Open(const QString& fileName, QString* error = nullptr);
  void Close();
  bool IsOpen() const;
  // Copies up to maxBytes of PCM (a whole number of frames) into data and returns how
  // many bytes it copied; 0 at the end of the sound or after a decoding error.
  qint64 Read(char* data, qint64 maxBytes);
  // True once everything has been handed out (or decoding stopped on damaged data).
  bool AtEnd() const;
  // True when decoding stopped because the data was damaged.
  bool Failed() const;

 private:
  struct TPrivate;
  std::unique_ptr<TPrivate> d;
};

// The whole file as PCM in the format above. False (pcm emptied) when the file cannot be
// opened, is damaged before any sound, or would decode to more than maxBytes.
[[nodiscard]] bool DecodeAudioFile(const QString& fileName, QByteArray& pcm, QString* error = nullptr,
                     qint64 maxBytes = qint64(1) << 30);

}  // namespace zant
