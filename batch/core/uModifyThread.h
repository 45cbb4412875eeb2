// The batch editor's worker: carries out one job over its own copy of the job value, one
// photo after the other (load, check the destination, change, write, then delete the
// source when asked; or, for renaming, give the file its new name in its folder), and
// reports through its signals, which the window hears through platform/ThreadHandOver.
// One object serves one run.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "Bitmap32.h"
#include "Messages.h"
#include "Random.h"
#include "ThreadEnd.h"
#include "ThreadHandOver.h"
#include "uBatchJob.h"

namespace zant::batch {

// The messages the workers send their window (kept as numbers: other parts rely on them).
constexpr int WM_WORKDONE = WM_USER + 101;      // 1125
constexpr int WM_WORKPROGRESS = WM_USER + 102;  // 1126
constexpr int WM_WORKCANCEL = WM_USER + 103;    // 1127

// Answers to the duplicate question, numbered as the message box numbers them.
constexpr int kAnswerCancel = 2;
constexpr int kAnswerYes = 6;
constexpr int kAnswerNo = 7;

// The completion texts of the jobs, and the first line instead of it for a run that
// failed and changed nothing.
QString JobCompletionText(TBatchJobKind job);
QString JobFailureText(TBatchJobKind job);

class TModifyThread : public QThread {
  Q_OBJECT
 public:
  // The worker keeps its own copy of the job; the job should have passed CheckJob.
  explicit TModifyThread(const TBatchJob& Job, QObject* parent = nullptr);
  ~TModifyThread() override;

  // Asks what to do with an existing destination; gets the question text and returns
  // kAnswerYes (overwrite all), kAnswerNo (skip all) or kAnswerCancel (skip this one).
  // Without a context it is called on the worker's thread. With one (the window) it is
  // called on the context's thread while the worker waits for the answer or for a
  // cancel, whichever comes first: a cancel, a closing window or a window that is gone
  // never leaves the worker waiting. Unset: the photo is skipped. Set before StartJob.
  void SetAskDuplicate(std::function<int(const QString& text)> ask, QObject* context = nullptr);

  // Starts the thread on the job it was given.
  void StartJob();
  // From the window's thread: no further photo is begun after the one in hand, and
  // WorkCancel is sent at once; nothing else is sent afterwards (a file renamed before
  // the cancel is reported ahead of it). Nothing when the run has already ended.
  void CancelWork();

  // The run itself, on the calling thread (run() calls it; tests may call it directly).
  void Execute();

  // The job as the worker has it: the renamed items carry their new names (the border
  // picture has moved to the worker's own bitmap). Read after the run, as the outcome.
  const TBatchJob& Job() const { return Ended().FJob; }

  // ---- outcome of the run (read after it ended, never from the run's own thread: each
  // waits for the end of a run begun on the thread)
  // The photos written, whole or (damaged sources) as far as they decode.
  int DoneCount() const { return Ended().FDone; }
  int SkippedCount() const { return Ended().FSkipped; }
  int FailedCount() const { return Ended().FFailed; }
  const QStringList& FailedNames() const { return Ended().FFailedNames; }
  // The first sources that were damaged and changed as far as they decode (kept, never
  // deleted).
  const QStringList& DamagedNames() const { return Ended().FDamagedNames; }
  // The completion text: the job's sentence, the counts (a photo changed in part apart
  // from the changed ones), the failed photos with why and the damaged ones.
  QString CompletionText() const { return Ended().MakeCompletionText(); }

 signals:
  // wParam / lParam of the window messages as arguments; the texts are copies.
  void WorkProgress(int index, const QString& name);
  // damaged: some sources were changed only as far as they decode (DamagedNames).
  void WorkDone(bool deleted, const QString& text, int written, int failed, bool damaged);
  void WorkCancel(bool deleted);
  // Renaming: the file folder + oldName is now folder + newName.
  void ItemRenamed(const QString& folder, const QString& oldName, const QString& newName);

 protected:
  void run() override;

 private:
  enum class TOutcome { Done, Skipped, Failed };
  TOutcome ProcessItem(int index, QString& why);
  TOutcome RenameItem(int index);
  void ReportProgress(int index, const QString& name);
  [[nodiscard]] bool LoadSource(const QString& path, TBitmap32& picture, QString& why);
  TOutcome PrepareTarget(const QString& target, QString& why);
  int AskDuplicate(const QString& text);
  void Halt();
  // This object once the thread's run, if one began, has ended.
  const TModifyThread& Ended() const;
  QString MakeCompletionText() const;
  [[nodiscard]] bool RunStep(TBitmap32& picture, TOutcome& outcome, QString& why);
  [[nodiscard]] bool DrawLogos(TBitmap32& picture, QString& why);
  [[nodiscard]] bool RenderFrame(const QString& FileName, int32_t Width, int32_t Height, QString& why);
  [[nodiscard]] bool SaveByExtension(const TBitmap32& picture, const QString& target, QString& why);
  [[nodiscard]] bool SaveFormat(const TBitmap32& picture, const QString& target, QString& why);

  // Written before the thread starts, read by it only.
  TBatchJob FJob;
  std::function<int(const QString& text)> FAskDuplicate;
  QPointer<QObject> FAskContext;
  std::unique_ptr<TThreadHandOver> FAskHandOver;  // lives on the context's thread
  TRandomStream FRandom;  // the random border picks: the worker's own sequence

  // The worker's own, read by the window only after the run ended.
  TBitmap32 FBackground;  // the border picture or rendered frame of the photo in hand
  QString FSrcPath;
  int FIndex = 0;
  // The answer to "the file exists" kept for the rest of the run.
  enum class TDupAnswer { None, OverwriteAll, SkipAll };
  TDupAnswer FDupAnswer = TDupAnswer::None;
  int FDone = 0;
  int FSkipped = 0;
  int FFailed = 0;
  QStringList FFailedNames;
  QStringList FSkippedNames;  // the files left as they were (with why, but renaming)
  int FDamaged = 0;  // of FDone: written from a damaged source, as far as it decodes
  QStringList FDamagedNames;
  bool FSourceDamaged = false;  // the current photo's source decoded only with damage
  TPoint FResizeFull;  // the current photo's size in its file (resize job)
  QByteArray FSourceExif;  // the current photo's EXIF block, carried into a JPEG result

  // Shared with the window's thread.
  TThreadEnd FEnd;  // what the run wrote is read after it, in the destructor too
  TEndReport FEndReport{this};  // WorkDone when the run's own found no memory
  std::atomic<bool> FCancelled{false};
  std::atomic<bool> FTerminated{false};
  // Held by a rename from the cancel test to its report, by a progress report and by
  // CancelWork, so a rename or a progress is either reported before WorkCancel or not at
  // all; guards FPendingAnswer too. Recursive: a report's handler on the worker's thread
  // (a direct connection) may itself cancel. A standard lock, seen by the thread checker.
  std::recursive_mutex FCancelLock;
  // The duplicate question the worker waits on, shared with the call that answers it.
  struct TAnswer;
  std::shared_ptr<TAnswer> FPendingAnswer;
};

}  // namespace zant::batch
