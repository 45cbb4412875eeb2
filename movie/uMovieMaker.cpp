#include "uMovieMaker.h"

#include <QFile>
#include <system_error>
#include <exception>

#include "Errors.h"
#include "FileUtil.h"
#include "ZantMakeSWF.h"
#include "uMovieFiles.h"

namespace zant::movie {
namespace {

constexpr int kThumbSide = 50;
constexpr int kFramesPerSecond = 12;

// Deletes the temporary copies when the run ends, also by an exception.
struct TCopies {
  QStringList Files;
  ~TCopies() {
    for (qsizetype i = Files.size() - 1; i >= 0; --i) QFile::remove(Files.at(i));
  }
};

// Frees a library handle that is still open when the making ends early; the library
// writes what it holds to its (temporary) path, which the caller then throws away.
struct THandleGuard {
  int32_t Handle = 0;
  ~THandleGuard() {
    if (Handle == 0) return;
    // The file is thrown away after; only the library's memory matters here.
    [[maybe_unused]] const int32_t written = DestroySWFFile(&Handle);
  }
};

}  // namespace

TMovieMaker::TMovieMaker(TMovieJob job, QObject* parent) : QObject(parent), FJob(std::move(job)) {
  setObjectName(QStringLiteral("MovieMaker"));
}

TMovieMaker::~TMovieMaker() {
  Cancel();
  Wait();
}

void TMovieMaker::Start() {
  if (FThread.joinable()) return;  // one run per maker
  try {
    Launch();
  } catch (const std::system_error&) {
    // The system gave no thread for the run (no memory for its stack): nothing ran, and
    // the window hears it as the end of a run that wrote nothing.
    emit Finished(TOutcome::NotWritten, 0, {}, QStringLiteral("메모리가 부족하여 작업을 시작하지 못했습니다."));
  }
}

void TMovieMaker::Launch() {
  FThread = std::thread([this] {
    int skipped = 0;
    QStringList damaged;
    QString error;
    TOutcome outcome = TOutcome::NotWritten;
    try {
      outcome = Make(skipped, damaged, error);
    } catch (const std::exception& e) {
      // Out of memory or a reader's refusal: what was made is thrown away by the guards.
      error = UserErrorText(e);
    }
    emit Finished(outcome, skipped, damaged, error);
  });
}

void TMovieMaker::Wait() {
  if (FThread.joinable()) FThread.join();
}

TMovieMaker::TOutcome TMovieMaker::Make(int& skipped, QStringList& damaged, QString& error) {
  skipped = 0;
  damaged.clear();
  error.clear();
  emit StageChanged(TStage::Copying);
  TCopies copies;
  QStringList copiedFrom;  // the photo of each copy
  for (const QString& photo : FJob.Photos) {
    if (FCancelled) return TOutcome::Cancelled;
    // Unique names in the private temp folder: no two copies can meet.
    const QString copy = UniqueTempPath(QStringLiteral("ZantSave_"), QStringLiteral(".jpg"));
    if (QFile::copy(photo, copy)) {
      copies.Files << copy;
      copiedFrom << photo;
    } else {
      ++skipped;
    }
  }
  if (FCancelled) return TOutcome::Cancelled;

  bool created = false;
  bool cancelled = false;
  // The library writes the whole movie when it is destroyed; it writes to a temporary
  // file beside the output, which replaces the output only when the run went through.
  const bool written = ReplaceFileVia(
      FJob.SaveName,
      [&](const QString& tempPath) {
        THandleGuard handle;
        handle.Handle = CreateSWFFile(QFile::encodeName(tempPath).constData(), FJob.Width, FJob.Height,
                                      kFramesPerSecond);
        if (handle.Handle == 0) return false;
        created = true;
        emit StageChanged(TStage::Making);
        const QStringList& files = copies.Files;
        const int count = int(files.size());
        emit Progress(0, count);
        for (int i = 0; i < count; ++i) {
          if (FCancelled) {
            cancelled = true;
            return false;
          }
          // The thumbnail shows the next photo (the first one after the last photo).
          const QString thumb = UniqueTempPath(QStringLiteral("ZantSave_"), QStringLiteral(".jpg"));
          const QString& next = files.at(i + 1 < count ? i + 1 : 0);
          const bool haveThumb = ResizeImageFile(next, thumb, TResizeMode::Stretch, kThumbSide, kThumbSide);
          const QString& copy = files.at(i);
          // A photo that cannot be fitted would fill the stage at its own size: leave it out.
          bool partly = false;
          const bool fitted = ResizeImageFile(copy, copy, TResizeMode::Fit, FJob.Width, FJob.Height, &partly);
          const int32_t added =
              fitted ? AddPhotoFrame(handle.Handle, QFile::encodeName(copy).constData(),
                                     haveThumb ? QFile::encodeName(thumb).constData() : "", FJob.FramesPerPhoto)
                     : ZANT_SWF_PHOTO_REFUSED;
          if (added == ZANT_SWF_PHOTO_REFUSED)
            ++skipped;
          else if (partly)
            damaged << copiedFrom.at(i);  // its slide is grey where the file could not be read
          QFile::remove(thumb);
          emit Progress(i + 1, count);
        }
        return DestroySWFFile(&handle.Handle) == 1;
      },
      &error);
  if (cancelled) {
    error.clear();
    return TOutcome::Cancelled;
  }
  if (!created) return TOutcome::NotCreated;
  return written ? TOutcome::Written : TOutcome::NotWritten;
}

}  // namespace zant::movie
