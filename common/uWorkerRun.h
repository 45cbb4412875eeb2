// Runs one long job of a window (a maker writing a file) on a worker thread while the
// window's thread waits in a local event loop, so the window keeps painting, answering
// input and showing the job's progress. The job is handed its data as values before it
// starts, reports through Post and checks the stop flag between its steps; the window
// asks for a stop when the user closes it.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>

#include "ThreadHandOver.h"

namespace zant {

// Set by the window's thread, read by a worker between its steps.
using TStopFlag = std::atomic<bool>;

// True when stop is given and a stop was asked for.
inline bool StopRequested(const TStopFlag* stop) { return stop && stop->load(std::memory_order_relaxed); }

class TWorkerRun : public QObject {
  Q_OBJECT
 public:
  using TJob = std::function<void(const TStopFlag& stop)>;

  explicit TWorkerRun(QObject* parent = nullptr);
  ~TWorkerRun() override;

  // Runs job on a thread of its own and returns once it has ended, handling the calling
  // thread's events meanwhile; everything job posted has been handled by then. False when
  // a run is already in progress or the system gives no thread for it (job not started),
  // or job threw; *error then says why.
  bool Run(const TJob& job, QString* error = nullptr);
  // From this object's thread: the running job is asked to stop at its next step.
  // Nothing when no job runs.
  void RequestStop();
  bool Running() const { return FRunning; }
  // True once a stop was asked for during the current or last run.
  bool StopAsked() const { return FStop.load(); }
  // From the job's thread: fn runs on this object's thread, in the order posted.
  void Post(std::function<void()> fn);

 private:
  TStopFlag FStop{false};
  bool FRunning = false;
  TThreadHandOver FReports{this};  // what the job posts, run on this object's thread
};

}  // namespace zant
