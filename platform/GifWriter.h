// An animated GIF written frame by frame: each frame goes to the file as it is added, so
// a long animation never sits in memory whole. The file appears under its name only when
// Commit succeeds; until then (and on any failure) an existing file of that name is left
// as it was.
#pragma once

#include <QString>
#include <memory>

#include "Bitmap32.h"

namespace zant {

class TGifStreamWriter {
 public:
  TGifStreamWriter();
  ~TGifStreamWriter();  // discards an uncommitted file
  TGifStreamWriter(const TGifStreamWriter&) = delete;
  TGifStreamWriter& operator=(const TGifStreamWriter&) = delete;

  // Starts a GIF89a of width x height (1..65535) that loops loopCount times (0: for
  // ever); the loop extension comes before the first image.
  [[nodiscard]] bool Open(const QString& fileName, int width, int height, int loopCount = 0);
  // Appends one opaque frame (quantised to at most 256 colours, its own palette) shown
  // for delayCentiseconds (clamped into 0..65535). A frame of another size than the
  // screen is refused.
  [[nodiscard]] bool AddFrame(const TBitmap32& frame, int delayCentiseconds);
  int FrameCount() const { return FFrames; }
  // Ends the file and puts it in place of fileName. False when no frame was added or
  // anything failed on the way.
  [[nodiscard]] bool Commit();
  // Why the last call failed, in words for the user.
  const QString& Error() const { return FError; }

 private:
  struct TState;
  bool Fail(const QString& why);
  QString WriteFailure(int gifCode) const;
  std::unique_ptr<TState> FState;
  int FWidth = 0;
  int FHeight = 0;
  int FFrames = 0;
  QString FError;
};

}  // namespace zant
