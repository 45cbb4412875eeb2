// TVideoEncoder: one FLV muxer, the FLV1 video encoder fed through libswscale (BGRA ->
// YUV420P), and the MP3 encoder fed from an audio FIFO in frames of its own size.
#include "VideoEncoder.h"

#include <QFile>
#include <cerrno>
#include <vector>

#include "FileUtil.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace zant {

namespace {

// One rate serves the incoming PCM, the MP3 encoder and the FIFO, so the resampler below converts
// only sample format and layout, never rate; the FIFO starts with room for one second of it.
constexpr int kSampleRate = 44100;
// Callers give frame times in 100 ns units; 400000 (40 ms) rescaled to the video's millisecond
// time base becomes pts 40.
constexpr AVRational kTime100ns{1, 10'000'000};

// A step that failed, with its cause where a user can act on it: a failure of the file
// itself (full disk, no permission, ...) named as every writer of the suite names it, or
// a shortage of memory. The library's own words (English, for its developers) are not
// shown; the step alone is said then.
QString WithCause(const QString& step, int code, const QString& fileName) {
  // A memory shortage is named as such whether or not a file name is given.
  if (code == AVERROR(ENOMEM)) return step + QStringLiteral("\n메모리가 부족합니다.");
  // AVUNERROR turns the negative library code back into an errno for the suite's cause lookup;
  // without a file name, or for a non-negative code, the cause is 0 and only the step is returned.
  const int cause = code < 0 && !fileName.isEmpty() ? LikelyWriteCause(AVUNERROR(code), fileName) : 0;
  return cause ? step + '\n' + WriteErrorText(cause, fileName) : step;
}

}  // namespace

// Everything the libraries hold for one run; resetting d frees it all, which is how every failure
// in Open and the end of Finish close a run.
struct TVideoEncoder::TPrivate {
  AVFormatContext* Format = nullptr;
  AVCodecContext* Video = nullptr;
  AVCodecContext* Audio = nullptr;
  AVStream* VideoStream = nullptr;
  AVStream* AudioStream = nullptr;
  SwsContext* Scale = nullptr;
  SwrContext* Resample = nullptr;
  AVAudioFifo* Fifo = nullptr;
  AVFrame* Picture = nullptr;
  AVFrame* Sound = nullptr;
  AVPacket* Packet = nullptr;
  QString FileName;
  // Encoded beside the target and renamed over it at the end: a failed or abandoned run
  // leaves an older file of that name, and every other file, as it was.
  TSafeReplace Replace;
  bool HeaderWritten = false;
  // The last failure was the file's (full disk, lost folder ...), not an encoder's.
  bool WriteFailed = false;
  // Starts below 0 so that a first frame at time 0 (pts 0) passes the strictly increasing check.
  int64_t LastVideoPts = -1;
  // Stereo sample frames handed to the MP3 encoder so far; it is also the next audio pts, in
  // 1/44100 s.
  int64_t Samples = 0;
  int Width = 0, Height = 0;

  ~TPrivate() {
    // The output file is closed apart from the format context; after Finish's avio_closep the
    // pointer is null and this is skipped.
    if (Format && Format->pb) avio_closep(&Format->pb);
    avformat_free_context(Format);
    avcodec_free_context(&Video);
    avcodec_free_context(&Audio);
    sws_freeContext(Scale);
    swr_free(&Resample);
    if (Fifo) av_audio_fifo_free(Fifo);
    av_frame_free(&Picture);
    av_frame_free(&Sound);
    av_packet_free(&Packet);
  }  // Replace then removes an unfinished file

  // Hands every packet the encoder has ready to the muxer.
  int Drain(AVCodecContext* codec, AVStream* stream) {
    // Pulls packets until the encoder wants more input (EAGAIN) or has flushed (EOF), both counted
    // as success.
    for (;;) {
      int r = avcodec_receive_packet(codec, Packet);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return 0;
      if (r < 0) return r;
      // The muxer may pick its own stream time base when the header is written, so packet times
      // are converted from the codec's.
      av_packet_rescale_ts(Packet, codec->time_base, stream->time_base);
      Packet->stream_index = stream->index;
      r = av_interleaved_write_frame(Format, Packet);
      if (r < 0) {
        // A muxer failure is the file's, so StepFailure reports a write failure instead of the
        // step.
        WriteFailed = true;
        return r;
      }
    }
  }

  // Encodes count frames from the FIFO as one frame: frame_size in EncodeAudio, the shorter
  // remainder in Finish. The frame buffer is allocated anew each call.
  int SendAudio(int count) {
    av_frame_unref(Sound);
    Sound->nb_samples = count;
    Sound->format = Audio->sample_fmt;
    Sound->sample_rate = kSampleRate;
    av_channel_layout_copy(&Sound->ch_layout, &Audio->ch_layout);
    int r = av_frame_get_buffer(Sound, 0);
    if (r < 0) return r;
    // Read the s16 samples out of the FIFO and convert them into the encoder's format.
    std::vector<int16_t> s16(size_t(count) * 2);
    void* in[1] = {s16.data()};
    // A short read from the FIFO is reported as an I/O error.
    if (av_audio_fifo_read(Fifo, in, count) != count) return AVERROR(EIO);
    const uint8_t* src[1] = {reinterpret_cast<const uint8_t*>(s16.data())};
    r = swr_convert(Resample, Sound->data, count, src, count);
    if (r < 0) return r;
    // Pts counts samples, matching the audio time base: after three frames of 1152 the next pts is
    // 3456.
    Sound->pts = Samples;
    Samples += count;
    r = avcodec_send_frame(Audio, Sound);
    if (r < 0) return r;
    return Drain(Audio, AudioStream);
  }
};

TVideoEncoder::TVideoEncoder() = default;

QString TVideoEncoder::StepFailure(const QString& step, int code) const {
  // Whatever was being encoded, a file that cannot be written is said as such: the
  // sound or pictures were fine.
  if (d->WriteFailed) return WithCause(QStringLiteral("동영상 파일을 쓰지 못했습니다."), code, d->FileName);
  return WithCause(step, code, d->FileName);
}
TVideoEncoder::~TVideoEncoder() = default;

bool TVideoEncoder::Mp3EncoderAvailable() { return avcodec_find_encoder_by_name("libmp3lame") != nullptr; }

int64_t TVideoEncoder::AudioSamplesWritten() const { return d ? d->Samples : 0; }

// Each call first discards any earlier run; fail stores the message and drops the partial state,
// so after false every other call returns false until a new Open succeeds.
bool TVideoEncoder::Open(const QString& fileName, int width, int height, int bitrateKbps, int fps) {
  d.reset();
  FError.clear();
  FSoundFailed = false;
  auto fail = [&](const QString& why) {
    FError = why;
    d.reset();
    return false;
  };
  // YUV420P halves the colour planes both ways, so both sides must be even.
  if (width < 16 || height < 16 || width > 4096 || height > 4096 || width % 2 || height % 2)
    return fail(QStringLiteral("%1 x %2 크기의 동영상은 만들 수 없습니다.").arg(width).arg(height));
  const AVCodec* videoCodec = avcodec_find_encoder(AV_CODEC_ID_FLV1);
  if (!videoCodec) return fail(QStringLiteral("이 컴퓨터에는 동영상 인코더가 없어 동영상을 만들 수 없습니다."));
  const AVCodec* audioCodec = avcodec_find_encoder_by_name("libmp3lame");
  if (!audioCodec) return fail(QStringLiteral("이 컴퓨터에는 MP3 소리 인코더가 없어 동영상을 만들 수 없습니다."));
  d = std::make_unique<TPrivate>();
  d->FileName = fileName;
  d->Width = width;
  d->Height = height;
  // The FLV muxer is chosen by name, whatever the file's extension.
  int r = avformat_alloc_output_context2(&d->Format, nullptr, "flv", nullptr);
  if (r < 0 || !d->Format) return fail(WithCause(QStringLiteral("동영상 파일 기록을 시작할 수 없습니다."), r, QString()));

  d->Video = avcodec_alloc_context3(videoCodec);
  d->Video->width = width;
  d->Video->height = height;
  d->Video->pix_fmt = AV_PIX_FMT_YUV420P;
  d->Video->bit_rate = int64_t(bitrateKbps) * 1000;
  d->Video->time_base = AVRational{1, 1000};  // milliseconds: frames are held for any time
  d->Video->framerate = AVRational{fps, 1};
  // Frames carry their own millisecond times, so fps only sets the frame-rate hint and a key frame
  // every fps frames.
  d->Video->gop_size = fps;
  if (d->Format->oformat->flags & AVFMT_GLOBALHEADER) d->Video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  r = avcodec_open2(d->Video, videoCodec, nullptr);
  if (r < 0) return fail(WithCause(QStringLiteral("동영상 인코더를 시작할 수 없습니다."), r, QString()));
  d->VideoStream = avformat_new_stream(d->Format, nullptr);
  avcodec_parameters_from_context(d->VideoStream->codecpar, d->Video);
  d->VideoStream->time_base = d->Video->time_base;

  d->Audio = avcodec_alloc_context3(audioCodec);
  d->Audio->sample_rate = kSampleRate;
  av_channel_layout_default(&d->Audio->ch_layout, 2);
  d->Audio->bit_rate = 128000;
  // The first sample format the MP3 encoder lists, planar s16 when it lists none.
  d->Audio->sample_fmt = audioCodec->sample_fmts ? audioCodec->sample_fmts[0] : AV_SAMPLE_FMT_S16P;
  d->Audio->time_base = AVRational{1, kSampleRate};
  if (d->Format->oformat->flags & AVFMT_GLOBALHEADER) d->Audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  r = avcodec_open2(d->Audio, audioCodec, nullptr);
  if (r < 0) return fail(WithCause(QStringLiteral("MP3 소리 인코더를 시작할 수 없습니다."), r, QString()));
  d->AudioStream = avformat_new_stream(d->Format, nullptr);
  avcodec_parameters_from_context(d->AudioStream->codecpar, d->Audio);
  d->AudioStream->time_base = d->Audio->time_base;

  AVChannelLayout stereo;
  av_channel_layout_default(&stereo, 2);
  // From interleaved stereo s16, the FIFO's format, to the encoder's layout and format at the same
  // rate.
  r = swr_alloc_set_opts2(&d->Resample, &d->Audio->ch_layout, d->Audio->sample_fmt, kSampleRate, &stereo,
                          AV_SAMPLE_FMT_S16, kSampleRate, 0, nullptr);
  if (r < 0 || swr_init(d->Resample) < 0) return fail(QStringLiteral("소리 변환을 시작할 수 없습니다."));
  d->Fifo = av_audio_fifo_alloc(AV_SAMPLE_FMT_S16, 2, kSampleRate);
  d->Scale = sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                            nullptr, nullptr);
  d->Picture = av_frame_alloc();
  d->Sound = av_frame_alloc();
  d->Packet = av_packet_alloc();
  if (!d->Fifo || !d->Scale || !d->Picture || !d->Sound || !d->Packet) return fail(QStringLiteral("메모리가 부족합니다."));
  d->Picture->format = AV_PIX_FMT_YUV420P;
  d->Picture->width = width;
  d->Picture->height = height;
  // The picture buffer is allocated once and reused; EncodeVideoFrame makes it writable before
  // each frame.
  if (av_frame_get_buffer(d->Picture, 0) < 0) return fail(QStringLiteral("메모리가 부족합니다."));

  if (!d->Replace.Open(QFile::encodeName(fileName).toStdString()))
    return fail(QStringLiteral("동영상 파일을 만들 수 없습니다.\n") + WriteErrorText(d->Replace.ErrorCode(), fileName));
  // The muxer writes to the temporary file beside the target, not to fileName itself.
  r = avio_open(&d->Format->pb, d->Replace.TempPath().c_str(), AVIO_FLAG_WRITE);
  if (r < 0) return fail(WithCause(QStringLiteral("동영상 파일을 만들 수 없습니다."), r, fileName));
  r = avformat_write_header(d->Format, nullptr);
  if (r < 0) return fail(WithCause(QStringLiteral("동영상 파일을 쓸 수 없습니다."), r, fileName));
  // Only a run whose header was written can be finished.
  d->HeaderWritten = true;
  return true;
}

bool TVideoEncoder::EncodeVideoFrame(int64_t time100ns, const TBitmap32& frame) {
  if (!d) return false;
  if (frame.Width() != d->Width || frame.Height() != d->Height) {
    FError = QStringLiteral("%1 x %2 크기의 장면은 동영상 크기와 맞지 않습니다.").arg(frame.Width()).arg(frame.Height());
    return false;
  }
  // Times within one millisecond collide: 400000 and 403000 both give pts 40, and the second is
  // rejected.
  const int64_t pts = av_rescale_q(time100ns, kTime100ns, d->Video->time_base);
  if (pts <= d->LastVideoPts) {
    FError = QStringLiteral("동영상 장면은 시간 순서대로 넣어야 합니다.");
    return false;
  }
  int r = av_frame_make_writable(d->Picture);
  if (r >= 0) {
    const uint8_t* src[1] = {reinterpret_cast<const uint8_t*>(frame.Bits())};
    // Rows of frame are read as width * 4 bytes apart, BGRA, as the scaler was set up for.
    const int stride[1] = {frame.Width() * 4};
    sws_scale(d->Scale, src, stride, 0, frame.Height(), d->Picture->data, d->Picture->linesize);
    d->Picture->pts = pts;
    r = avcodec_send_frame(d->Video, d->Picture);
  }
  if (r >= 0) r = d->Drain(d->Video, d->VideoStream);
  if (r < 0) {
    FError = StepFailure(QStringLiteral("동영상을 만드는 중 오류가 났습니다."), r);
    return false;
  }
  // Recorded only after the frame was encoded and its packets written.
  d->LastVideoPts = pts;
  return true;
}

bool TVideoEncoder::EncodeAudio(const char* pcm, qint64 bytes) {
  if (!d) return false;
  // Four bytes per stereo s16 frame; a tail that is not a whole frame is ignored: 10 bytes make 2
  // frames.
  const int count = int(bytes / 4);
  if (count <= 0) return true;
  void* in[1] = {const_cast<char*>(pcm)};
  if (av_audio_fifo_write(d->Fifo, in, count) != count) {
    FError = QStringLiteral("메모리가 부족합니다.");
    return false;
  }
  // 1152 is used when the encoder reports no fixed frame size.
  const int frameSize = d->Audio->frame_size > 0 ? d->Audio->frame_size : 1152;
  while (av_audio_fifo_size(d->Fifo) >= frameSize) {
    const int r = d->SendAudio(frameSize);
    if (r < 0) {
      FError = StepFailure(QStringLiteral("소리를 넣는 중 오류가 났습니다."), r);
      // Set only when the encoder failed, not the file.
      FSoundFailed = !d->WriteFailed;
      return false;
    }
  }
  return true;
}

// Order matters: the short last audio frame, an audio flush and drain, a video flush and drain,
// the trailer, closing the file; only then is the temporary file renamed over the target. On any
// failure d is reset and the unfinished file goes with it.
bool TVideoEncoder::Finish() {
  if (!d || !d->HeaderWritten) return false;
  int r = 0;
  if (av_audio_fifo_size(d->Fifo) > 0) r = d->SendAudio(av_audio_fifo_size(d->Fifo));  // the short last frame
  if (r >= 0) r = avcodec_send_frame(d->Audio, nullptr);
  if (r >= 0) r = d->Drain(d->Audio, d->AudioStream);
  if (r >= 0) r = avcodec_send_frame(d->Video, nullptr);
  if (r >= 0) r = d->Drain(d->Video, d->VideoStream);
  if (r >= 0) r = av_write_trailer(d->Format);
  if (r >= 0) r = avio_closep(&d->Format->pb);
  if (r < 0) {
    FError = StepFailure(QStringLiteral("동영상 파일을 마무리할 수 없습니다."), r);
    d.reset();
    return false;
  }
  const bool placed = d->Replace.Commit();
  if (!placed)
    FError = QStringLiteral("동영상 파일을 저장할 수 없습니다.\n") + WriteErrorText(d->Replace.ErrorCode(), d->FileName);
  // The run ends either way, so a second Finish returns false.
  d.reset();
  return placed;
}

}  // namespace zant
