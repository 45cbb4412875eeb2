// The making of one movie, away from the window's thread: the photos are copied to
// private temporary files, each copy is fitted into the stage and handed to the SWF
// library with the next photo as its thumbnail, and the movie replaces the output file
// only when it was made whole. The window hands over a job (values only), shows the
// stage and progress the maker reports and may cancel it at any time; a cancelled or
// failed run leaves the output file as it was and no temporary file behind.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <thread>

#include "ThreadHandOver.h"

namespace zant::movie {

// What a movie is made of: a copy of the window's choices, checked by the window.
struct TMovieJob {
  QStringList Photos;
  int Width = 500;           // stage in pixels, 50..1638
  int Height = 500;
  int FramesPerPhoto = 30;   // at 12 frames per second
  QString SaveName;          // the output file
};

// What a run tells beside its outcome: the photos it left out and those that went in
// short of something.
struct TMovieNotes {
  QStringList Unread;     // "photo: reason" (UnreadReason) for each photo left out
  QStringList Damaged;    // photos whose files are damaged, in the movie as far as they could be read
  QStringList Thumbless;  // photos whose slide shows no thumbnail of the next: no memory for it
};

// One run. Start runs it on a thread of its own; the signals reach the window queued.
// Destroying the maker cancels a run in progress and waits for its end.
class TMovieMaker : public QObject {
  Q_OBJECT
 public:
  enum class TStage { Copying, Making };
  Q_ENUM(TStage)
  enum class TOutcome {
    Written,     // the output file holds the movie
    NotCreated,  // no movie could be started at the output file
    NotWritten,  // the movie was made but could not be written
    Cancelled,   // stopped on request; nothing written
  };
  Q_ENUM(TOutcome)

  explicit TMovieMaker(TMovieJob job, QObject* parent = nullptr);
  ~TMovieMaker() override;

  const TMovieJob& Job() const { return FJob; }
  // Runs the job on a thread of its own; when the system gives none, Finished comes at
  // once (NotWritten, with the reason) and nothing runs.
  void Start();
  // From any thread: no further photo is begun; the run ends with Cancelled.
  void Cancel() { FCancelled = true; }
  bool CancelRequested() const { return FCancelled; }
  // Blocks until a started run has ended (the Finished signal may still be on its way).
  void Wait();

  // The run itself on the calling thread (the worker calls it). A photo that cannot be
  // copied or read, or has no memory for its slide, is left out and named in notes with
  // why; error says why a write failed.
  [[nodiscard]] TOutcome Make(TMovieNotes& notes, QString& error);

 signals:
  void StageChanged(zant::movie::TMovieMaker::TStage stage);
  // done of total slides are in the movie.
  void Progress(int done, int total);
  void Finished(zant::movie::TMovieMaker::TOutcome outcome, const zant::movie::TMovieNotes& notes,
                const QString& error);

 private:
  void Launch();  // the thread of Start; std::system_error when there is none

  const TMovieJob FJob;
  // The end of a run whose report found no memory, written by the run and read once it has
  // ended, on the window's thread.
  struct TUntold {
    TOutcome Outcome = TOutcome::NotWritten;
    TMovieNotes Notes;
    QString Error;
  } FUntold;
  TEndReport FEndReport{this};
  std::atomic<bool> FCancelled{false};
  std::thread FThread;  // started and joined by the window's thread only
};

}  // namespace zant::movie
