// TMakePhotoToVideo::Execute: photo by photo, the transition frames and the held frame go
// to the encoder with the slice of music that plays while each is shown.
#include "uMakePhotoToVideo.h"

#include <QFileInfo>
#include <cmath>

#include "AudioDecoder.h"
#include "Errors.h"
#include "PictureFile.h"
#include "Random.h"
#include "VideoEncoder.h"
#include "uDamagedPhotos.h"
#include "uRects.h"
#include "uContentClass.h"
#include "uTransitionEffects.h"
#include "uUnreadPhotos.h"

namespace zant {

QString LoadVideoBorder(const QString& fileName, TBitmap32& overlay) {
  QString why;
  overlay.Delete();  // a loader that reads nothing leaves the picture it is given alone
  try {
    CQelImage border;
    border.LoadFromFile(fileName);
    border.ToBitmap32(overlay);
    // The loader keeps why it loaded nothing to itself.
    if (overlay.Empty())
      why = border.Failure() == TLoadFailure::None ? kNotAPicture + QLatin1Char('.')
                                                   : LoadFailureText(border.Failure()) + QLatin1Char('.');
  } catch (const std::exception& e) {
    why = UserErrorText(e);
  }
  if (!why.isEmpty()) overlay.Delete();
  return why;
}

namespace {

constexpr int64_t kSampleRate = TAudioDecoder::kSampleRate;

}  // namespace

TMakePhotoToVideo::TMakePhotoToVideo() = default;
TMakePhotoToVideo::~TMakePhotoToVideo() = default;

void TMakePhotoToVideo::Setup(const QString& fileName, bool flv, int32_t width, int32_t height, int bitrate,
                              int seconds, bool randomEffect, uint8_t effect, const TBitmap32* overlay,
                              std::function<void(const QString&)> info, std::function<void(int, int)> progress) {
  QString name = fileName.trimmed();
  const QFileInfo f(name);
  if (f.suffix().isEmpty()) name += QStringLiteral(".wmv");
  name = name.left(name.lastIndexOf('.')) + (flv ? QStringLiteral(".flv") : QStringLiteral(".wmv"));
  FFileName = name;
  FFlv = flv;
  FWidth = width;
  FHeight = height;
  FBitrate = bitrate;
  FSeconds = std::clamp(seconds, 1, 10);
  FRandomEffect = randomEffect;
  FEffect = effect;
  FOverlay = overlay;
  FInfo = std::move(info);
  FProgress = std::move(progress);
}

int64_t TMakePhotoToVideo::GetTotalDuration(const QStringList& photos) const {
  return int64_t(photos.size()) * (FSeconds + 1) * kUnitsPerSecond;
}

void TMakePhotoToVideo::Say(const QString& text) const {
  if (FInfo) FInfo(text);
}

bool TMakePhotoToVideo::AudioCopyCallback(const char* data, qint64 count) {
  const qint64 room = FSliceWanted - FSlice.size();
  if (room <= 0) return false;
  FSlice.append(data, std::min(room, count));
  return FSlice.size() < FSliceWanted;
}

void TMakePhotoToVideo::FillSlice(qint64 bytes) {
  FSlice.clear();
  FSliceWanted = bytes;
  char piece[16384];
  while (FSlice.size() < FSliceWanted) {
    if (!FDecoder || FDecoder->AtEnd()) {
      FDecoder.reset();  // each file is closed as soon as it has played
      if (FNextMusic >= FMusic.size()) break;
      const QString path = FMusic[FNextMusic++];
      Say(QStringLiteral("배경음악을 처리중입니다. 잠시만 기다려 주십시오."));
      const QFileInfo file(path);
      if (!file.isFile()) continue;  // a missing file is skipped
      // Only the kinds the page offers are handed to the decoder.
      const QString kind = file.suffix().toLower();
      QString why = QStringLiteral("MP3 나 WAV 소리 파일이 아닙니다.");
      auto decoder = std::make_unique<TAudioDecoder>();
      if ((kind != QLatin1String("mp3") && kind != QLatin1String("wav")) || !decoder->Open(path, &why)) {
        FSkipped << path;
        // The decoder words a sentence; in the list it follows the name without its stop.
        if (why.endsWith(QLatin1Char('.'))) why.chop(1);
        FUnheardMusic << path + QStringLiteral(": ") + why;
        continue;
      }
      FDecoder = std::move(decoder);
      FHeardMusic = true;
    }
    const qint64 want = std::min<qint64>(sizeof piece, FSliceWanted - FSlice.size());
    const qint64 got = FDecoder->Read(piece, want);
    if (got <= 0) {
      FDecoder.reset();
      continue;
    }
    if (!AudioCopyCallback(piece, got)) break;
  }
  // Music shorter than the video leaves silence for the rest.
  if (FSlice.size() < FSliceWanted) FSlice.append(QByteArray(FSliceWanted - FSlice.size(), '\0'));
}

bool TMakePhotoToVideo::AudioSlice(int64_t ts) {
  // Counted in whole sample frames from the start, so slices never split a frame and
  // rounding never drifts the sound away from the pictures.
  const int64_t due = (ts * kSampleRate + kUnitsPerSecond / 2) / kUnitsPerSecond;
  const int64_t frames = due - FSamplesSent;
  if (frames <= 0) return true;
  FillSlice(frames * TAudioDecoder::kBytesPerFrame);
  FSamplesSent = due;
  return FEncoder->EncodeAudio(FSlice.constData(), FSlice.size());
}

bool TMakePhotoToVideo::Execute(QStringList photos, QStringList music, const TStopFlag* stop) {
  FMessage.clear();
  FSkipped.clear();
  FUnreadPhotos.clear();
  FUnheardMusic.clear();
  FPartial.clear();
  FStopped = false;
  FMusic = std::move(music);
  FNextMusic = 0;
  FDecoder.reset();
  FSamplesSent = 0;
  FHeardMusic = false;
  if (photos.isEmpty()) {
    FMessage = QStringLiteral("먼저 동영상으로 제작할 파일을 추가 하십시오.");
    return false;
  }
  TVideoEncoder encoder;
  if (!TVideoEncoder::Mp3EncoderAvailable()) {
    Say(QStringLiteral("동영상 초기화 에러."));
    FMessage = QStringLiteral("이 컴퓨터의 FFmpeg 에 MP3 인코더(libmp3lame)가 없어 동영상을 만들 수 없습니다.\n"
                              "libmp3lame 을 지원하는 FFmpeg 라이브러리를 설치해 주십시오.");
    return false;
  }
  if (!encoder.Open(FFileName, FWidth, FHeight, FBitrate, kFps)) {
    Say(QStringLiteral("동영상 초기화 에러."));
    FMessage = QStringLiteral("동영상 초기화 에러.\n%1").arg(encoder.Error());
    return false;
  }
  FEncoder = &encoder;
  Randomize();
  TBitmap32 previous(FWidth, FHeight);  // the first photo enters from black
  previous.Clear(clBlack32);
  TBitmap32 photo, picture, frame;
  const bool overlay = FOverlay && !FOverlay->Empty();
  TBitmap32 border;
  if (overlay) {
    border.Assign(*FOverlay);
    border.DrawMode = TDrawMode::dmBlend;
    border.Resampler = TResamplerKind::Linear;
    border.MasterAlpha = 255;
  }
  auto sendFrame = [&](int64_t& ts, int64_t length) {
    frame.ResetAlpha(255);
    if (overlay) border.DrawTo(frame, Rect(0, 0, FWidth, FHeight));
    if (!encoder.EncodeVideoFrame(ts, frame)) return false;
    ts += length;
    return AudioSlice(ts);
  };
  int64_t ts = 0;
  bool ok = true;
  const int count = int(photos.size());
  auto stopped = [&] {
    FStopped = StopRequested(stop);
    return FStopped;
  };
  for (int i = 0; ok && i < count; ++i) {
    if (FProgress) FProgress(i + 1, count);
    Say(QStringLiteral("사진을 동영상으로 변환하는 중입니다. (%1/%2) 완료시 까지 기다려주십시오.").arg(i + 1).arg(count));
    if (stopped()) break;
    const TLoadResult loaded = LoadPicture(photos[i], photo);
    if (!loaded.Ok) {
      FSkipped << photos[i];
      FUnreadPhotos << photos[i] + QStringLiteral(": ") + UnreadReason(photos[i], loaded.Failure);
      continue;
    }
    if (loaded.Damaged) FPartial << photos[i];
    // The largest region of the video's proportions in the middle of the photo.
    TRect middle = Rect(0, 0, FWidth, FHeight);
    ScaleRectToFit(middle, photo.Width(), photo.Height());
    CenterRectIn(middle, Rect(0, 0, photo.Width(), photo.Height()));
    picture.SetSize(FWidth, FHeight);
    photo.DrawMode = TDrawMode::dmOpaque;
    photo.Resampler = TResamplerKind::Linear;
    photo.DrawTo(picture, Rect(0, 0, FWidth, FHeight), middle);
    picture.ResetAlpha(255);
    photo.Delete();
    const int effect = FRandomEffect ? Random(kTransitionEffectCount) : FEffect;
    for (int t = 0; ok && t < FSeconds * 1000; t += kFrameStepMs) {
      const int progress = t == 0 ? 0 : int(std::nearbyint(double(t) / FSeconds));
      RenderTransition(effect, previous, picture, progress, frame);
      ok = sendFrame(ts, kFrameUnits);
      if (FProgress) FProgress(i + 1, count);
      if (stopped()) break;
    }
    if (!ok || FStopped) break;
    frame.Assign(picture);
    ok = sendFrame(ts, kUnitsPerSecond);
    std::swap(previous, picture);
  }
  FEncoder = nullptr;
  FDecoder.reset();
  if (FStopped) {
    // The encoder removes the unfinished file when it goes.
    FMessage = QStringLiteral("동영상 만들기를 중단했습니다.");
    return false;
  }
  if (ok && ts == 0) {
    FMessage = QStringLiteral("동영상으로 만들 수 있는 사진이 없습니다.");
    ok = false;
  }
  if (ok) ok = encoder.Finish();
  if (!ok && FMessage.isEmpty()) {
    QString why = encoder.Error();
    // Without music the sound is silence the maker made: its failure is the video's.
    if (encoder.SoundFailed() && !FHeardMusic)
      why = QStringLiteral("동영상을 만드는 중 오류가 났습니다.\n") + why.section('\n', 1);
    FMessage = QStringLiteral("동영상을 만들지 못했습니다.\n") + why;
  }
  QStringList notes;
  if (!FMessage.isEmpty()) notes << FMessage;
  if (!FUnreadPhotos.isEmpty()) notes << SkippedPhotosText(FUnreadPhotos);
  if (!FUnheardMusic.isEmpty())
    notes << QStringLiteral("다음 배경음악은 넣지 못했습니다.\n") + FUnheardMusic.join('\n');
  // Only a video that was made holds the readable part of a damaged photo.
  if (ok && !FPartial.isEmpty()) notes << PartlyReadPhotosText(FPartial);
  FMessage = notes.join(QStringLiteral("\n\n"));
  return ok;
}

}  // namespace zant
