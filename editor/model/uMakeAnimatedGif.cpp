// MakeAnimatedGif: photos -> composed frames -> transition frames -> the streaming GIF
// writer, one frame in memory at a time.
#include "uMakeAnimatedGif.h"

#include <algorithm>

#include "GifWriter.h"
#include "PictureFile.h"
#include "Random.h"
#include "uDamagedPhotos.h"
#include "uImageEffectEngine.h"
#include "uRects.h"
#include "uTransitionEffects.h"
#include "uUnreadPhotos.h"

namespace zant {

namespace {

constexpr int kFrameStep = 100;  // progress between in-between frames: ten of them

}  // namespace

int GifIntervalMs(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  // Leading and trailing spaces are ignored: " 250 " gives 250 and "abc" gives 1000; a negative
  // number passes through.
  return ok ? value : 1000;
}

TGifDelays GifDelays(int intervalMs) {
  TGifDelays delays;
  const int d = intervalMs / 10;  // hundredths, truncated
  // E.g. 1000 ms: d = 100, so Still = 100 and InBetween = 10 / 100 = 0; 50 ms gives InBetween 2.
  delays.Still = std::max(d, 0);
  delays.Held = 100;
  // Intervals under 10 ms round to 0 hundredths; they share the one-hundredth rule
  // instead of dividing by zero.
  delays.InBetween = 10 / std::max(d, 1);
  return delays;
}

void ComposeGifFrame(const TBitmap32& photo, int32_t w, int32_t h, TColor colour, bool imageFull, TBitmap32& frame) {
  frame.SetSize(w, h);
  frame.Clear(Color32FromColor(colour));
  // Without a photo the frame is plain colour.
  if (photo.Empty()) return;
  TBitmap32 source(photo);
  source.ResetAlpha(255);  // frames are opaque whatever alpha the file carried
  source.DrawMode = TDrawMode::dmOpaque;
  const TRect picture = Rect(0, 0, photo.Width(), photo.Height());
  // Paper full: a rectangle of the frame's ratio is fitted into the photo and centred, and that
  // middle is stretched over the whole frame. Image full: the whole photo is fitted into the frame
  // and centred, leaving the colour around it.
  if (!imageFull) {
    TRect middle = Rect(0, 0, w, h);
    ScaleRectToFit(middle, photo.Width(), photo.Height());
    CenterRectIn(middle, picture);
    source.Resampler = TResamplerKind::Linear;
    source.DrawTo(frame, Rect(0, 0, w, h), middle);
  } else {
    TRect placed = picture;
    ScaleRectToFit(placed, w, h);
    CenterRectIn(placed, Rect(0, 0, w, h));
    source.Resampler = TResamplerKind::Nearest;
    source.DrawTo(frame, placed, picture);
  }
}

TGifResult MakeAnimatedGif(const QStringList& photos, const TGifJob& job,
                           const std::function<void(int done, int total)>& progress, const TStopFlag* stop) {
  TGifResult result;
  const TGifDelays delays = GifDelays(GifIntervalMs(job.Interval));
  if (photos.isEmpty()) {
    result.Message = QStringLiteral("Gif 로 만들 사진이 없습니다.");
    return result;
  }
  TGifStreamWriter writer;
  if (!writer.Open(job.FileName, job.Width, job.Height, 0)) {
    result.Message = QStringLiteral("Gif 파일을 만들 수 없습니다.\n%1").arg(writer.Error());
    return result;
  }
  Randomize();
  TImageEffectEngine engine;
  engine.InitEffect(job.Width, job.Height, Color32FromColor(job.Color));
  // Random draws a new effect for every photo; otherwise one effect serves all of them.
  const bool random = job.Transition == TTransitionChoice::Random;
  const int fixedEffect = TransitionEffectOf(job.Transition);
  TBitmap32 photo, frame;
  QStringList unread;  // "file: reason" for each photo left out
  const int total = int(photos.size());
  // The writer discards the unfinished file; an old one stays.
  auto stopped = [&] {
    if (!StopRequested(stop)) return false;
    result.Stopped = true;
    result.Message = QStringLiteral("Gif 파일 만들기를 중단했습니다.");
    return true;
  };
  for (int i = 0; i < total; ++i) {
    if (stopped()) return result;
    const TLoadResult loaded = LoadPicture(photos[i], photo);
    if (!loaded.Ok) {
      result.Skipped << photos[i];
      unread << photos[i] + QStringLiteral(": ") + UnreadReason(photos[i], loaded.Failure);
      // A skipped photo still advances progress.
      if (progress) progress(i + 1, total);
      continue;
    }
    if (loaded.Damaged) result.Partial << photos[i];
    ComposeGifFrame(photo, job.Width, job.Height, job.Color, job.ImageFull, frame);
    // The decoded photo is freed once its frame is composed.
    photo.Delete();
    int effect = fixedEffect;
    if (random) {
      // Redrawn while 0, so each random photo enters with a transition.
      do effect = Random(kTransitionEffectCount);
      while (effect == 0);
    }
    // The engine's earlier picture becomes the one this transition leaves; frame is then reused
    // for the frames drawn below.
    engine.AddEffectImage(&frame, effect);
    // Effect 0 writes one frame held for the interval; any other effect writes t = 0, 100 ...
    // 1000, eleven frames, the last one held for Held.
    const int lastProgress = effect == 0 ? 0 : kTransitionProgressEnd;
    for (int t = 0; t <= lastProgress; t += kFrameStep) {
      engine.GetEffectFrame(frame, t);
      const int delay = effect == 0 ? delays.Still : t == kTransitionProgressEnd ? delays.Held : delays.InBetween;
      if (!writer.AddFrame(frame, delay)) {
        result.Message = QStringLiteral("Gif 파일 저장이 실패 하였습니다.\n%1").arg(writer.Error());
        return result;
      }
      ++result.Frames;
      // During a photo's frames, progress reports i photos done; i + 1 follows once they are
      // written.
      if (progress) progress(i, total);
      if (stopped()) return result;
    }
    if (progress) progress(i + 1, total);
  }
  // A stop after the last photo is still honoured before anything is committed.
  if (stopped()) return result;
  const QString skipped = unread.isEmpty() ? QString() : QStringLiteral("\n\n") + SkippedPhotosText(unread);
  // If every photo was unreadable there are no frames, so nothing is committed.
  if (result.Frames == 0) {
    result.Message = QStringLiteral("Gif 로 만들 수 있는 사진이 없습니다.") + skipped;
    return result;  // the writer discards the unfinished file; an old one stays
  }
  // Only reached with at least one frame and no stop.
  if (!writer.Commit()) {
    result.Message = QStringLiteral("Gif 파일 저장이 실패 하였습니다.\n%1").arg(writer.Error()) + skipped;
    return result;
  }
  result.Ok = true;
  result.Message = QStringLiteral("GIF 생성 \"완료\"") + skipped;
  if (!result.Partial.isEmpty()) result.Message += QStringLiteral("\n\n") + PartlyReadPhotosText(result.Partial);
  return result;
}

}  // namespace zant
