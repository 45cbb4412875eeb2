/*
 * Plays a music file by opening a TAudioDecoder, wrapping it in a read-only sequential QIODevice,
 * and letting a PCM output pull sound from that device. The output comes from the factory set by
 * SetPcmOutputFactory, or is a QAudioSink on the default device when none is set. TMusicPlayer
 * owns decoder, device and output together. It rebuilds them on each Play, tears them down output
 * first in Close, and turns the output's queued Drained report into one Finished while a track is
 * playing.
 */
#include "MusicPlayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include "AudioDecoder.h"

namespace zant {

namespace {

// The decoder as a device the sound output pulls from.
class TDecoderDevice : public QIODevice {
 public:
  // Unbuffered, so each read goes straight to the decoder's Read.
  explicit TDecoderDevice(TAudioDecoder& decoder) : FDecoder(decoder) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
  bool isSequential() const override { return true; }
  bool atEnd() const override { return FDecoder.AtEnd() && QIODevice::bytesAvailable() == 0; }
  // While the decoder is not at its end, reports 64 KiB more than the base buffer holds, so the
  // pulling sink keeps asking. The real amount is whatever Read returns.
  qint64 bytesAvailable() const override {
    return (FDecoder.AtEnd() ? 0 : 64 * 1024) + QIODevice::bytesAvailable();
  }

 protected:
  qint64 readData(char* data, qint64 maxSize) override { return FDecoder.Read(data, maxSize); }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  TAudioDecoder& FDecoder;
};

class TSinkOutput : public TPcmOutput {
 public:
  // Fails when there is no default output device or when that device cannot take the decoder's
  // rate and channels as 16-bit samples. Success needs the sink started with no error and not
  // stopped.
  bool Start(QIODevice* source) override {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return false;
    QAudioFormat format;
    format.setSampleRate(TAudioDecoder::kSampleRate);
    format.setChannelCount(TAudioDecoder::kChannels);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) return false;
    FSource = source;
    FSink = std::make_unique<QAudioSink>(device, format);
    connect(FSink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
      // Idle with an exhausted source is the end of the track; idle otherwise is a
      // momentary underrun and the sink resumes by itself.
      if (state == QAudio::IdleState && FSource && FSource->atEnd()) emit Drained();
    });
    FSink->start(source);
    return FSink->error() == QAudio::NoError && FSink->state() != QAudio::StoppedState;
  }
  // The sink's signals are cut before it stops, so its last state changes reach nothing.
  void Stop() override {
    if (FSink) {
      FSink->disconnect(this);
      FSink->stop();
      FSink.reset();
    }
    FSource = nullptr;
  }
  ~TSinkOutput() override { Stop(); }

 private:
  std::unique_ptr<QAudioSink> FSink;
  QIODevice* FSource = nullptr;
};

TPcmOutputFactory& Factory() {
  static TPcmOutputFactory factory;
  return factory;
}

}  // namespace

// An empty factory brings back the default QAudioSink output.
void SetPcmOutputFactory(TPcmOutputFactory factory) { Factory() = std::move(factory); }

TMusicPlayer::TMusicPlayer(QObject* parent) : QObject(parent) {}

TMusicPlayer::~TMusicPlayer() { Close(); }

// Any earlier track is closed first. On failure nothing stays open, and error, when given,
// receives the reason.
bool TMusicPlayer::Play(const QString& fileName, QString* error) {
  Close();
  auto decoder = std::make_unique<TAudioDecoder>();
  if (!decoder->Open(fileName, error)) return false;
  auto device = std::make_unique<TDecoderDevice>(*decoder);
  std::unique_ptr<TPcmOutput> output = Factory() ? Factory()() : std::make_unique<TSinkOutput>();
  if (!output) {
    if (error) *error = QStringLiteral("소리를 낼 장치가 없습니다.");
    return false;
  }
  // Queued: the output may report the end from inside Start or from its own thread.
  connect(output.get(), &TPcmOutput::Drained, this, &TMusicPlayer::OutputDrained, Qt::QueuedConnection);
  // The members are filled and FPlaying is set before Start. A Drained that the output reports
  // during Start arrives later through the queue and still ends in Finished.
  FDecoder = std::move(decoder);
  FDevice = std::move(device);
  FOutput = std::move(output);
  FPlaying = true;
  if (!FOutput->Start(FDevice.get())) {
    Close();
    if (error) *error = QStringLiteral("이 컴퓨터의 소리 장치로 음악을 재생할 수 없습니다.");
    return false;
  }
  return true;
}

// FPlaying is cleared first, so a Drained already queued is ignored. The output is stopped and
// freed before the device and the decoder it reads from.
void TMusicPlayer::Close() {
  FPlaying = false;
  if (FOutput) {
    FOutput->disconnect(this);
    FOutput->Stop();
  }
  FOutput.reset();
  FDevice.reset();
  FDecoder.reset();
}

// Turns Drained into Finished at most once per Play.
void TMusicPlayer::OutputDrained() {
  if (!FPlaying) return;
  FPlaying = false;
  emit Finished();
}

}  // namespace zant
