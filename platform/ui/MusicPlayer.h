// Plays one music file at a time through the sound card and says when the track has
// ended, so the album viewers can run their background-music playlist. Where the sound
// goes is replaceable: tests put in an output that takes the sound as fast as it comes.
#pragma once

#include <QIODevice>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace zant {

// The end of the chain: pulls 16-bit stereo 44.1 kHz PCM from a device and plays it.
class TPcmOutput : public QObject {
  Q_OBJECT
 public:
  // Starts pulling from source (which outlives the output's run); false when no sound
  // can be played (no output device, device busy).
  [[nodiscard]] virtual bool Start(QIODevice* source) = 0;
  virtual void Stop() = 0;
 signals:
  // The source ran dry and what it gave has been played.
  void Drained();
};

// Makes the output each track plays through. The default uses the system's default
// audio device (QAudioSink); tests install their own; nullptr restores the default.
using TPcmOutputFactory = std::function<std::unique_ptr<TPcmOutput>()>;
void SetPcmOutputFactory(TPcmOutputFactory factory);

class TAudioDecoder;

class TMusicPlayer : public QObject {
  Q_OBJECT
 public:
  explicit TMusicPlayer(QObject* parent = nullptr);
  ~TMusicPlayer() override;

  // Stops what plays and starts fileName (MP3 or WAV, by content). False, with a reason
  // in *error, when the file cannot be decoded or no sound can be played; nothing plays
  // then and Finished will not come.
  [[nodiscard]] bool Play(const QString& fileName, QString* error = nullptr);
  // Stops playing; no Finished follows.
  void Close();
  bool IsPlaying() const { return FPlaying; }

 signals:
  // The track played to its end (queued: a handler may start the next track).
  void Finished();

 private:
  void OutputDrained();

  std::unique_ptr<TAudioDecoder> FDecoder;
  std::unique_ptr<QIODevice> FDevice;
  std::unique_ptr<TPcmOutput> FOutput;
  bool FPlaying = false;
};

}  // namespace zant
