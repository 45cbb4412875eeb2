#include "AudioDecoder.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace zant {

namespace {

constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 768000;
constexpr int kMaxChannels = 32;

}  // namespace

struct TAudioDecoder::TPrivate {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwrContext* resampler = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  // What the resampler was set up for; a damaged stream can deliver frames of another
  // layout, which the resampler would read past.
  int inFormat = -1, inChannels = 0, inRate = 0;
  QByteArray pending;     // decoded PCM not yet handed out
  qsizetype pendingPos = 0;
  bool inputDone = false;  // the file was read to its end and the decoder flushed
  bool finished = false;   // nothing more will come
  bool failed = false;

  ~TPrivate() { Free(); }

  void Free() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&resampler);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    stream = -1;
    pending.clear();
    pendingPos = 0;
    inputDone = finished = failed = false;
  }

  // Converts one decoded frame (or, with nullptr, what the resampler still holds) and
  // appends it to pending.
  bool Convert(const AVFrame* f) {
    // A frame of another layout than the one the stream declared is damaged sound: left
    // out rather than handed to the resampler.
    if (f && (f->format != inFormat || f->ch_layout.nb_channels != inChannels || f->sample_rate != inRate ||
              !f->extended_data || f->nb_samples <= 0))
      return true;
    const int inSamples = f ? f->nb_samples : 0;
    const int outSamples = swr_get_out_samples(resampler, inSamples);
    if (outSamples < 0) return false;
    if (outSamples == 0) return true;
    const qsizetype start = pending.size();
    pending.resize(start + qsizetype(outSamples) * kBytesPerFrame);
    uint8_t* out = reinterpret_cast<uint8_t*>(pending.data() + start);
    const int got = swr_convert(resampler, &out, outSamples, f ? const_cast<const uint8_t**>(f->extended_data) : nullptr,
                                inSamples);
    if (got < 0) {
      pending.resize(start);
      return false;
    }
    pending.resize(start + qsizetype(got) * kBytesPerFrame);
    return true;
  }

  // Takes every frame the decoder has ready.
  bool Drain() {
    for (;;) {
      const int r = avcodec_receive_frame(codec, frame);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF || r == AVERROR_INVALIDDATA) return true;
      if (r < 0) return false;
      const bool ok = Convert(frame);
      av_frame_unref(frame);
      if (!ok) return false;
    }
  }

  // Decodes at least one more packet of sound (or reaches the end).
  void DecodeMore() {
    if (finished) return;
    if (inputDone) {
      if (!Convert(nullptr)) failed = true;
      finished = true;
      return;
    }
    for (;;) {
      const int r = av_read_frame(format, packet);
      if (r < 0) {
        // End of file (or unreadable rest): flush the decoder, then the resampler.
        avcodec_send_packet(codec, nullptr);
        if (!Drain()) failed = true;
        inputDone = true;
        return;
      }
      if (packet->stream_index != stream) {
        av_packet_unref(packet);
        continue;
      }
      const int s = avcodec_send_packet(codec, packet);
      av_packet_unref(packet);
      if (s < 0 && s != AVERROR(EAGAIN) && s != AVERROR_INVALIDDATA) {
        failed = finished = true;
        return;
      }
      // A damaged packet in the middle of a song is skipped, as players do.
      if (!Drain()) {
        failed = finished = true;
        return;
      }
      return;
    }
  }
};

TAudioDecoder::TAudioDecoder() : d(std::make_unique<TPrivate>()) {}
TAudioDecoder::~TAudioDecoder() = default;

bool TAudioDecoder::Open(const QString& fileName, QString* error) {
  Close();
  const auto fail = [&](const QString& why) {
    d->Free();
    if (error) *error = why;
    return false;
  };
  const QFileInfo info(fileName);
  if (!info.isFile()) return fail(QStringLiteral("소리 파일이 없습니다."));
  av_log_set_level(AV_LOG_QUIET);
  // Only the file itself, and only the two kinds the albums carry: a file name never
  // becomes a network address or a playlist that opens other files.
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  av_dict_set(&options, "format_whitelist", "mp3,wav", 0);
  const QByteArray url = "file:" + QFile::encodeName(info.absoluteFilePath());
  const int r = avformat_open_input(&d->format, url.constData(), nullptr, &options);
  av_dict_free(&options);
  if (r < 0) return fail(QStringLiteral("MP3 나 WAV 소리 파일이 아닙니다."));
  if (avformat_find_stream_info(d->format, nullptr) < 0) return fail(QStringLiteral("소리 파일이 손상되었습니다."));
  const AVCodec* codec = nullptr;
  d->stream = av_find_best_stream(d->format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  if (d->stream < 0 || !codec) return fail(QStringLiteral("파일에 소리가 없습니다."));
  d->codec = avcodec_alloc_context3(codec);
  if (!d->codec || avcodec_parameters_to_context(d->codec, d->format->streams[d->stream]->codecpar) < 0 ||
      avcodec_open2(d->codec, codec, nullptr) < 0)
    return fail(QStringLiteral("소리를 읽을 수 없습니다."));
  // Rates and channel counts no recording has: a header that claims them is damaged, and
  // converting from them could take the resampler minutes.
  if (d->codec->sample_rate < kMinSampleRate || d->codec->sample_rate > kMaxSampleRate ||
      d->codec->ch_layout.nb_channels <= 0 || d->codec->ch_layout.nb_channels > kMaxChannels)
    return fail(QStringLiteral("소리 파일이 손상되었습니다."));
  AVChannelLayout in{};
  if (d->codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
    av_channel_layout_default(&in, d->codec->ch_layout.nb_channels);
  else
    av_channel_layout_copy(&in, &d->codec->ch_layout);
  AVChannelLayout out{};
  av_channel_layout_default(&out, kChannels);
  const int s = swr_alloc_set_opts2(&d->resampler, &out, AV_SAMPLE_FMT_S16, kSampleRate, &in, d->codec->sample_fmt,
                                    d->codec->sample_rate, 0, nullptr);
  av_channel_layout_uninit(&in);
  av_channel_layout_uninit(&out);
  if (s < 0 || swr_init(d->resampler) < 0) return fail(QStringLiteral("소리를 변환할 수 없습니다."));
  d->inFormat = d->codec->sample_fmt;
  d->inChannels = d->codec->ch_layout.nb_channels;
  d->inRate = d->codec->sample_rate;
  d->packet = av_packet_alloc();
  d->frame = av_frame_alloc();
  if (!d->packet || !d->frame) return fail(QStringLiteral("메모리가 부족합니다."));
  return true;
}

void TAudioDecoder::Close() { d->Free(); }

bool TAudioDecoder::IsOpen() const { return d->format != nullptr; }

qint64 TAudioDecoder::Read(char* data, qint64 maxBytes) {
  if (!IsOpen() || maxBytes < kBytesPerFrame) return 0;
  maxBytes -= maxBytes % kBytesPerFrame;
  while (d->pending.size() - d->pendingPos < maxBytes && !d->finished) {
    if (d->pendingPos > 0) {  // keep the buffer small: drop what was handed out
      d->pending.remove(0, d->pendingPos);
      d->pendingPos = 0;
    }
    d->DecodeMore();
  }
  const qint64 n = std::min<qint64>(maxBytes, d->pending.size() - d->pendingPos);
  std::copy_n(d->pending.constData() + d->pendingPos, n, data);
  d->pendingPos += n;
  return n;
}

bool TAudioDecoder::AtEnd() const { return !IsOpen() || (d->finished && d->pendingPos >= d->pending.size()); }

bool TAudioDecoder::Failed() const { return d->failed; }

bool DecodeAudioFile(const QString& fileName, QByteArray& pcm, QString* error, qint64 maxBytes) {
  pcm.clear();
  TAudioDecoder decoder;
  if (!decoder.Open(fileName, error)) return false;
  QByteArray chunk(64 * 1024, Qt::Uninitialized);
  for (;;) {
    const qint64 n = decoder.Read(chunk.data(), chunk.size());
    if (n <= 0) break;
    if (pcm.size() + n > maxBytes) {
      pcm.clear();
      if (error) *error = QStringLiteral("소리가 너무 깁니다.");
      return false;
    }
    pcm.append(chunk.constData(), qsizetype(n));
  }
  if (decoder.Failed() && pcm.isEmpty()) {
    if (error) *error = QStringLiteral("소리 파일이 손상되었습니다.");
    return false;
  }
  return true;
}

}  // namespace zant
