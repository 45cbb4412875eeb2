// The end of a thread of ours as the thread checker sees it. A QThread ends inside Qt:
// QThread::wait and the finished signal order its end with the reader in Qt's own locks,
// which the checker does not see (Qt is not built for it; a wait that had to block is
// seen, one that found the thread ended is not), so what a worker wrote looks unordered
// with what is read after its end (its counts, its lists, its members as they are
// destroyed). The thread's function holds a TThreadEnd::TRun for its whole run; whoever
// reads after the end waits on Wait, a standard lock the checker sees.
#pragma once

#include <condition_variable>
#include <mutex>

namespace zant {

class TThreadEnd {
 public:
  // Made as the first step of a thread's function, gone as its last (also when it
  // throws): everything the thread wrote before then is seen by a Wait that follows.
  class TRun {
   public:
    explicit TRun(TThreadEnd& end);
    ~TRun();
    TRun(const TRun&) = delete;
    TRun& operator=(const TRun&) = delete;

   private:
    TThreadEnd& FEnd;
  };

  // Returns once the run that has begun has ended; at once when none has begun (the
  // thread never started, or the work ran on the calling thread) or it has ended. For a
  // reader that knows the thread has either begun or will never run (after
  // QThread::wait, after a report the thread sent).
  void Wait() const;

 private:
  mutable std::mutex FLock;
  mutable std::condition_variable FEnded;
  bool FRunning = false;
};

}  // namespace zant
