// The animated GIF maker behind the output dialog's GIF page: every photo becomes a frame
// of the chosen size on the background colour, entering over the one before with ten
// in-between frames of a transition. Frames go to the file as they are made. No widgets:
// the dialog passes the page's values and shows the outcome.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "Bitmap32.h"
#include "Types.h"
#include "uTransitionEffects.h"
#include "uWorkerRun.h"

namespace zant {

struct TGifJob {
  QString FileName;
  int32_t Width = 300;
  int32_t Height = 300;
  QString Interval = QStringLiteral("1000");  // milliseconds as typed; not a number counts as 1000
  TTransitionChoice Transition = TTransitionChoice::Random;
  TColor Color = clBlack;
  bool ImageFull = false;  // fit the whole photo; false covers the frame with its middle
};

struct TGifResult {
  bool Ok = false;
  QString Message;      // the box to show: the success text, or why nothing was saved
  QStringList Skipped;  // photos that could not be read
  QStringList Partial;  // damaged photos that went in with what could be read of them
  int Frames = 0;
  bool Stopped = false;  // the run was asked to stop; no file was written
};

// The frame delays in hundredths of a second for an interval in milliseconds: a photo
// without transition is held for the interval; of a transition's eleven frames the last
// (the photo itself) is held one second and the ten before it share the rest.
struct TGifDelays {
  int Still = 100;
  int InBetween = 0;
  int Held = 100;
};
TGifDelays GifDelays(int intervalMs);
// The interval text as the page holds it: not a number gives 1000.
int GifIntervalMs(const QString& text);

// The frame for one photo: w x h on colour, the photo's middle stretched over it (paper
// full) or the whole photo scaled to fit and centred (image full, nearest pixel).
void ComposeGifFrame(const TBitmap32& photo, int32_t w, int32_t h, TColor colour, bool imageFull, TBitmap32& frame);

// Writes the GIF of job for photos in order. A photo that cannot be read adds no frame
// and is named in the message; one the loader marks as damaged adds its frame from what
// could be read (the rest grey) and is named after the success text. The old file of
// that name stays until the new one is complete. progress(done, total) runs after every
// frame and photo; stop is checked there too, and a stopped run writes no file.
[[nodiscard]] TGifResult MakeAnimatedGif(const QStringList& photos, const TGifJob& job,
                           const std::function<void(int done, int total)>& progress = {},
                           const TStopFlag* stop = nullptr);

}  // namespace zant
