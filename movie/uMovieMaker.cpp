#include "uMovieMaker.h"

#include <QFile>
#include <QSet>
#include <optional>
#include <vector>
#include <system_error>
#include <exception>

#include "Errors.h"
#include "FileUtil.h"
#include "ZantMakeSWF.h"
#include "uMovieFiles.h"
#include "uUnreadPhotos.h"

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

// The copies fitted into the stage in place, each once and in order, so that a slide can
// show as its thumbnail the next photo that is in the movie: one left out is passed over.
class TFittedCopies {
 public:
  TFittedCopies(const QStringList& files, int width, int height)
      : FFiles(files), FWidth(width), FHeight(height), FFitted(size_t(files.size())) {}

  // Fits copy k into the stage unless that was done; a photo that cannot be fitted would
  // fill the stage at its own size, so it is left out.
  const TResized& Fit(int k) {
    std::optional<TResized>& fitted = FFitted.at(size_t(k));
    if (!fitted) fitted = ResizeImageFile(FFiles.at(k), FFiles.at(k), TResizeMode::Fit, FWidth, FHeight);
    return *fitted;
  }
  // The slide of copy k was not taken after all.
  void LeaveOut(int k) { FLeftOut.insert(k); }

  // The thumbnail of the first photo after copy k that is in the movie (the first one
  // of the movie after its last), written to thumb. A copy not yet fitted gives its
  // thumbnail from the photo as it came, then is fitted to learn whether it goes in.
  TResized ThumbnailAfter(int k, const QString& thumb) {
    const int count = int(FFiles.size());
    for (int step = 1; step <= count; ++step) {
      const int next = (k + step) % count;
      if (FLeftOut.contains(next)) continue;
      const bool fitted = FFitted.at(size_t(next)).has_value();
      if (fitted && !FFitted.at(size_t(next))->Ok) continue;
      const TResized made = ResizeImageFile(FFiles.at(next), thumb, TResizeMode::Stretch, kThumbSide, kThumbSide);
      if (fitted || Fit(next).Ok) return made;
    }
    return {};  // none is in the movie
  }

 private:
  const QStringList& FFiles;
  const int FWidth, FHeight;
  std::vector<std::optional<TResized>> FFitted;
  QSet<int> FLeftOut;
};

// Why photo could not be copied to the private folder: its own reason when it cannot be
// read, else the copy's (the private folder full or not writable).
QString CopyFailure(const QString& photo) {
  QFile source(photo);
  if (!source.open(QIODevice::ReadOnly)) return UnreadReason(photo, TLoadFailure::DiskFault);
  return QStringLiteral("임시 폴더에 사본을 만들지 못했습니다");
}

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
    emit Finished(TOutcome::NotWritten, {}, QStringLiteral("메모리가 부족하여 작업을 시작하지 못했습니다."));
  }
}

void TMovieMaker::Launch() {
  // Made before the run: the end reaches the window even when the run's report finds no
  // memory for its copies. The run has ended by the time it is read.
  FEndReport.Prepare([this] {
    Wait();
    emit Finished(FUntold.Outcome, FUntold.Notes, FUntold.Error);
  });
  FThread = std::thread([this] {
    TMovieNotes notes;
    QString error;
    TOutcome outcome = TOutcome::NotWritten;
    try {
      outcome = Make(notes, error);
    } catch (const std::exception& e) {
      // Out of memory or a reader's refusal: what was made is thrown away by the guards.
      error = UserErrorTextOrShortage(e);
    }
    try {
      emit Finished(outcome, notes, error);
    } catch (const std::bad_alloc&) {
      // Moved, not copied: the report made before the run tells it from the window's thread.
      FUntold.Outcome = outcome;
      FUntold.Notes = std::move(notes);
      FUntold.Error = std::move(error);
      FEndReport.Post();
    }
  });
}

void TMovieMaker::Wait() {
  if (FThread.joinable()) FThread.join();
}

TMovieMaker::TOutcome TMovieMaker::Make(TMovieNotes& notes, QString& error) {
  notes = {};
  error.clear();
  emit StageChanged(TStage::Copying);
  TCopies copies;
  QStringList copiedFrom;  // the photo of each copy
  for (const QString& photo : FJob.Photos) {
    if (FCancelled) return TOutcome::Cancelled;
    // What is wrong with the file itself is said before it is opened: a pipe would keep
    // the copy waiting for ever.
    if (FileFailure(photo) != TLoadFailure::None) {
      notes.Unread << photo + QStringLiteral(": ") + UnreadReason(photo, TLoadFailure::None);
      continue;
    }
    // Unique names in the private temp folder: no two copies can meet.
    const QString copy = UniqueTempPath(QStringLiteral("ZantSave_"), QStringLiteral(".jpg"));
    if (QFile::copy(photo, copy)) {
      copies.Files << copy;
      copiedFrom << photo;
    } else {
      notes.Unread << photo + QStringLiteral(": ") + CopyFailure(photo);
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
        TFittedCopies fittedCopies(files, FJob.Width, FJob.Height);
        emit Progress(0, count);
        for (int i = 0; i < count; ++i) {
          if (FCancelled) {
            cancelled = true;
            return false;
          }
          const QString& copy = files.at(i);
          const TResized fitted = fittedCopies.Fit(i);
          // The thumbnail shows the next photo in the movie (the first one after the last).
          const QString thumb = UniqueTempPath(QStringLiteral("ZantSave_"), QStringLiteral(".jpg"));
          const TResized thumbMade = fitted.Ok ? fittedCopies.ThumbnailAfter(i, thumb) : TResized{};
          const int32_t added =
              fitted.Ok ? AddPhotoFrame(handle.Handle, QFile::encodeName(copy).constData(),
                                        thumbMade.Ok ? QFile::encodeName(thumb).constData() : "", FJob.FramesPerPhoto)
                        : ZANT_SWF_PHOTO_REFUSED;
          const QString& photo = copiedFrom.at(i);
          if (!fitted.Ok) {
            notes.Unread << photo + QStringLiteral(": ") + fitted.Reason;
          } else if (added == ZANT_SWF_PHOTO_NO_MEMORY) {
            notes.Unread << photo + QStringLiteral(": 메모리가 부족하여 플래쉬(SWF) 파일에 넣지 못했습니다");
          } else if (added == ZANT_SWF_PHOTO_REFUSED) {
            // The library took the fitted copy but could not keep it (it says no more).
            notes.Unread << photo + QStringLiteral(": 플래쉬(SWF) 파일에 넣지 못했습니다");
          } else {
            if (fitted.Damaged) notes.Damaged << photo;  // its slide is grey where the file could not be read
            // A next photo that cannot be read is named as left out; one that can, but
            // found no memory for its thumbnail, leaves this slide without one.
            if (thumbMade.NoMemory) notes.Thumbless << photo;
          }
          if (added == ZANT_SWF_PHOTO_REFUSED) fittedCopies.LeaveOut(i);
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
