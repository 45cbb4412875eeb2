// The streaming animated GIF writer: giflib writes straight into the temporary file of a
// safe replacement, which is renamed over the old file only on commit.
#include "GifWriter.h"

#include <gif_lib.h>

#include <QFile>

#include "CodecPrivate.h"
#include "FileUtil.h"

namespace zant {

// Everything of one open file; resetting FState ends that file, and its TSafeReplace drops the
// uncommitted temporary file.
struct TGifStreamWriter::TState {
  TSafeReplace File;
  QString FileName;
  GifFileType* Gif = nullptr;
  bool WriteFailed = false;
};

namespace {

// giflib's output callback; UserData is the TSafeReplace passed to EGifOpen. Returning 0 instead
// of length makes giflib fail, and the file keeps the errno that WriteFailure reports.
int WriteToFile(GifFileType* gif, const GifByteType* buffer, int length) {
  auto* file = static_cast<TSafeReplace*>(gif->UserData);
  return file->Write(reinterpret_cast<const char*>(buffer), length) ? length : 0;
}

}  // namespace

TGifStreamWriter::TGifStreamWriter() = default;

TGifStreamWriter::~TGifStreamWriter() {
  // The close result is ignored because the file is thrown away anyway.
  if (FState && FState->Gif) {
    int code = 0;
    EGifCloseFile(FState->Gif, &code);
  }
}  // FState's file removes an uncommitted file

QString TGifStreamWriter::WriteFailure(int gifCode) const {
  // The file's own reason (full disk, ...) when writing failed; else what the library's
  // code means for the user (its own words are English and name its internals).
  if (FState && FState->File.ErrorCode()) return WriteErrorText(FState->File.ErrorCode(), FState->FileName);
  if (gifCode == E_GIF_ERR_NOT_ENOUGH_MEM) return QStringLiteral("메모리가 부족하여 GIF 파일을 쓸 수 없습니다.");
  return QStringLiteral("GIF 파일을 쓸 수 없습니다.");
}

// Any failure ends the whole file: FState becomes null, so later AddFrame or Commit calls fail and
// repeat this reason (see FError's use there).
bool TGifStreamWriter::Fail(const QString& why) {
  FError = why;
  if (FState) {
    if (FState->Gif) {
      int code = 0;
      EGifCloseFile(FState->Gif, &code);
      FState->Gif = nullptr;
    }
  }
  FState.reset();
  return false;
}

bool TGifStreamWriter::Open(const QString& fileName, int width, int height, int loopCount) {
  // Reopening discards an unfinished earlier file first.
  FState.reset();
  FFrames = 0;
  FError.clear();
  // GIF stores screen sizes in 16-bit fields, hence the limit of 65535.
  if (width < 1 || height < 1 || width > 65535 || height > 65535)
    return Fail(QStringLiteral("%1 x %2 크기의 GIF 는 만들 수 없습니다.").arg(width).arg(height));
  FState = std::make_unique<TState>();
  FState->FileName = fileName;
  if (!FState->File.Open(QFile::encodeName(fileName).toStdString()))
    return Fail(WriteErrorText(FState->File.ErrorCode(), fileName));
  int code = 0;
  FState->Gif = EGifOpen(&FState->File, WriteToFile, &code);
  if (!FState->Gif) return Fail(WriteFailure(code));
  // Selects GIF89a, which the loop extension and frame delays need.
  EGifSetGifVersion(FState->Gif, true);
  // Colour resolution 8, background 0 and no global colour map, since each frame brings its own
  // palette.
  if (EGifPutScreenDesc(FState->Gif, width, height, 8, 0, nullptr) == GIF_ERROR ||
      !codec::PutGifLoop(FState->Gif, loopCount))
    return Fail(WriteFailure(FState->Gif->Error));
  FWidth = width;
  FHeight = height;
  return true;
}

bool TGifStreamWriter::AddFrame(const TBitmap32& frame, int delayCentiseconds) {
  if (!FState) return Fail(FError.isEmpty() ? QStringLiteral("GIF 파일이 열려 있지 않습니다.") : FError);
  if (frame.Width() != FWidth || frame.Height() != FHeight)
    return Fail(QStringLiteral("%1 x %2 크기의 장면은 %3 x %4 크기의 GIF 에 맞지 않습니다.")
                    .arg(frame.Width()).arg(frame.Height()).arg(FWidth).arg(FHeight));
  if (!codec::PutGifFrame(FState->Gif, frame, delayCentiseconds, true, false))
    return Fail(WriteFailure(FState->Gif->Error));
  ++FFrames;
  return true;
}

bool TGifStreamWriter::Commit() {
  if (!FState) return Fail(FError.isEmpty() ? QStringLiteral("GIF 파일이 열려 있지 않습니다.") : FError);
  // With no frame, the temporary file is discarded and any old file stays.
  if (FFrames == 0) return Fail(QStringLiteral("저장할 장면이 없습니다."));
  int code = 0;
  const int closed = EGifCloseFile(FState->Gif, &code);
  // Cleared before checking the result, so Fail does not close the handle a second time.
  FState->Gif = nullptr;
  if (closed == GIF_ERROR) return Fail(WriteFailure(code));
  // The rename over fileName happens only after giflib has closed the file successfully.
  if (!FState->File.Commit()) return Fail(WriteErrorText(FState->File.ErrorCode(), FState->FileName));
  FState.reset();
  return true;
}

}  // namespace zant
