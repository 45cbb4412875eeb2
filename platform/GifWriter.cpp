// The streaming animated GIF writer: giflib writes straight into a QSaveFile, which
// renames the finished file over the old one only on commit.
#include "GifWriter.h"

#include <gif_lib.h>

#include <QSaveFile>

#include "CodecPrivate.h"

namespace zant {

struct TGifStreamWriter::TState {
  QSaveFile File;
  GifFileType* Gif = nullptr;
  bool WriteFailed = false;
};

namespace {

int WriteToFile(GifFileType* gif, const GifByteType* buffer, int length) {
  auto* state = static_cast<QSaveFile*>(gif->UserData);
  const qint64 written = state->write(reinterpret_cast<const char*>(buffer), length);
  return written == length ? length : 0;
}

}  // namespace

TGifStreamWriter::TGifStreamWriter() = default;

TGifStreamWriter::~TGifStreamWriter() {
  if (FState && FState->Gif) {
    int code = 0;
    EGifCloseFile(FState->Gif, &code);
  }
  if (FState) FState->File.cancelWriting();
}

bool TGifStreamWriter::Fail(const QString& why) {
  FError = why;
  if (FState) {
    if (FState->Gif) {
      int code = 0;
      EGifCloseFile(FState->Gif, &code);
      FState->Gif = nullptr;
    }
    FState->File.cancelWriting();
  }
  FState.reset();
  return false;
}

bool TGifStreamWriter::Open(const QString& fileName, int width, int height, int loopCount) {
  FState.reset();
  FFrames = 0;
  FError.clear();
  if (width < 1 || height < 1 || width > 65535 || height > 65535)
    return Fail(QStringLiteral("The GIF size %1 x %2 is not possible.").arg(width).arg(height));
  FState = std::make_unique<TState>();
  FState->File.setFileName(fileName);
  if (!FState->File.open(QIODevice::WriteOnly))
    return Fail(QStringLiteral("The GIF file could not be created: %1").arg(FState->File.errorString()));
  int code = 0;
  FState->Gif = EGifOpen(&FState->File, WriteToFile, &code);
  if (!FState->Gif) return Fail(QStringLiteral("The GIF file could not be written: %1").arg(codec::GifErrorText(code)));
  EGifSetGifVersion(FState->Gif, true);
  if (EGifPutScreenDesc(FState->Gif, width, height, 8, 0, nullptr) == GIF_ERROR ||
      !codec::PutGifLoop(FState->Gif, loopCount))
    return Fail(QStringLiteral("The GIF file could not be written: %1").arg(codec::GifErrorText(FState->Gif->Error)));
  FWidth = width;
  FHeight = height;
  return true;
}

bool TGifStreamWriter::AddFrame(const TBitmap32& frame, int delayCentiseconds) {
  if (!FState) return Fail(FError.isEmpty() ? QStringLiteral("The GIF file is not open.") : FError);
  if (frame.Width() != FWidth || frame.Height() != FHeight)
    return Fail(QStringLiteral("A frame of %1 x %2 does not fit the GIF of %3 x %4.")
                    .arg(frame.Width()).arg(frame.Height()).arg(FWidth).arg(FHeight));
  if (!codec::PutGifFrame(FState->Gif, frame, delayCentiseconds, true, false))
    return Fail(QStringLiteral("The GIF file could not be written: %1")
                    .arg(FState->File.error() != QFileDevice::NoError ? FState->File.errorString()
                                                                       : codec::GifErrorText(FState->Gif->Error)));
  ++FFrames;
  return true;
}

bool TGifStreamWriter::Commit() {
  if (!FState) return Fail(FError.isEmpty() ? QStringLiteral("The GIF file is not open.") : FError);
  if (FFrames == 0) return Fail(QStringLiteral("There are no frames to save."));
  int code = 0;
  const int closed = EGifCloseFile(FState->Gif, &code);
  FState->Gif = nullptr;
  if (closed == GIF_ERROR)
    return Fail(QStringLiteral("The GIF file could not be written: %1").arg(codec::GifErrorText(code)));
  if (!FState->File.commit())
    return Fail(QStringLiteral("The GIF file could not be saved: %1").arg(FState->File.errorString()));
  FState.reset();
  return true;
}

}  // namespace zant
